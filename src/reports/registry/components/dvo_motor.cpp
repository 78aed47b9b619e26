/*
 * Builds the form that gathers the choices for the component register and sends them to graphic or
 * text output. The chosen condition steers the form: the service, band and margin fields show, and
 * the order by vehicle is open, only for components on a vehicle. Both outputs start from
 * params(), which reads the controls afresh at each run, so the form keeps no second copy of the
 * choices. The service description is filled when the service field is left, and the type list is
 * loaded at construction and again at each activation.
 */
#include "reports/registry/components/dvo_motor.h"

#include "controls/currencyedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "registry/components/components.h"
#include "reports/base/text_columns.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports::registry {

Tdvo_motor::Tdvo_motor(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório do Cadastro de Componentes"), db, parent) {
    // The button ids follow the order of these captions and go into Params as the condition, so
    // "Veículo" has to stay second to match NoVeiculo.
    condicao_ =
        options(QStringLiteral("condicao"), QStringLiteral(" Condição "),
                {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                 QStringLiteral("c4"), QStringLiteral("c5")},
                {QStringLiteral("Estoque"), QStringLiteral("Veículo"), QStringLiteral("Retífica"),
                 QStringLiteral("Sucata"), QStringLiteral("Vendido")},
                0);
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    // Component codes may hold letters: plain edits, taken as typed.
    mot_ = bounds(g, 0, QStringLiteral("mot"), QStringLiteral("Componente"), 6, true);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem "),
                     {QStringLiteral("o1"), QStringLiteral("o2")},
                     {QStringLiteral("Por Componente"), QStringLiteral("Por Veículo")}, 0);
    QGridLayout* t = nullptr;
    group(QStringLiteral(" Tipo de Componente "), &t);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("tipo"));
    t->addWidget(tipo_, 0, 0);

    QGridLayout* s = nullptr;
    gp1_ = group(QString(), &s);
    gp1_->setObjectName(QStringLiteral("gp1"));
    ser_ = code(s, 0, 0, QStringLiteral("ser"), QStringLiteral("Serviço:"), 3);
    desSer_ = new QLabel(this);
    desSer_->setObjectName(QStringLiteral("des_ser"));
    desSer_->setFrameShape(QFrame::Panel);
    desSer_->setFrameShadow(QFrame::Sunken);
    s->addWidget(desSer_, 0, 3);
    fai_ = new TCurrencyEdit(this);
    fai_->setObjectName(QStringLiteral("fai"));
    fai_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    fai_->setMaxLength(8);
    mar_ = new TCurrencyEdit(this);
    mar_->setObjectName(QStringLiteral("mar"));
    mar_->setDisplayFormat(QStringLiteral(",0;(,0)"));
    mar_->setMaxLength(8);
    // The button is made after fai_ because the pointer is passed by value here; made earlier, it
    // would get null.
    s->addWidget(lookupButton(
                     ser_, QStringLiteral("Consulta Serviços e Agregados"),
                     [this](lookups::Target target) {
                         // Hands the picker the same check that leaving the field by hand runs, so
                         // that code and description stay together.
                         target.exit = [this] { serExit(); };
                         lookups::openPicker<::maintenance::TT_con_serv>(this, QStringLiteral("I"),
                                                                         target, database());
                     },
                     fai_),
                 0, 2);
    s->addWidget(new QLabel(QStringLiteral("Faixa:"), this), 1, 0);
    s->addWidget(fai_, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Margem:"), this), 2, 0);
    s->addWidget(mar_, 2, 1);
    // A band of 0 marks nothing. With a band of 10000 and a margin of 500, a component at 9800 km
    // is marked and one at 10600 km is not.
    fai_->setValue(Fixed());
    mar_->setValue(Fixed());

    // ser_ is held as a QLineEdit, so the cast is needed to reach exited. It is not checked at run
    // time and holds only while code() builds an EditControl.
    connect(static_cast<EditControl*>(ser_), &EditControl::exited, this, &Tdvo_motor::serExit);
    connect(condicao_, &QButtonGroup::idClicked, this, &Tdvo_motor::condicaoClick);
    // Called once by hand, since setting up the buttons sends no click: the service group must
    // already be hidden for the initial "Estoque".
    condicaoClick();
    setFirstField(condicao_->button(0));
    // The list is there when the form is laid out, so that the combo takes the width of its
    // widest item.
    loadTypes();
    finishLayout();
}

void Tdvo_motor::activated() {
    ListingForm::activated();
    loadTypes();
}

void Tdvo_motor::loadTypes() {
    // Emptied first because the constructor and each activation both fill the list; without this
    // the types would appear twice. A type picked before an activation is not kept.
    tipo_->clear();
    tipo_->addItem(QStringLiteral("<todos>"), QString());
    for (const ::registry::ComponentType& t : ::registry::componentTypes(database())) {
        QString item = text::asChar(t.code, 2) + QStringLiteral("  ") + t.description;
        if (t.engine)
            item += QStringLiteral("   (motor)");
        tipo_->addItem(item, t.code);
    }
    tipo_->setCurrentIndex(0);
}

void Tdvo_motor::condicaoClick() {
    const bool vehicle = condicao_->checkedId() == component_listing::NoVeiculo;
    gp1_->setVisible(vehicle);
    // Disabling a button does not uncheck it. Without the move back to the first order, going from
    // "Veículo" to "Sucata" would leave byVehicle true for parts that are on no vehicle.
    ordem_->button(1)->setEnabled(vehicle);
    if (!vehicle)
        ordem_->button(0)->setChecked(true);
}

// Clears the old description first, so that an empty or unknown code never leaves the text of the
// previous service behind. An unknown code is also erased and the focus goes back to the field.
void Tdvo_motor::serExit() {
    desSer_->clear();
    if (ser_->text().trimmed().isEmpty())
        return;
    if (const auto s = ::maintenance::readService(database(), ser_->text().trimmed())) {
        desSer_->setText(s->S_DE1);
    } else {
        dialogs::information(QStringLiteral("Serviço/Agregado não encontrado"), this);
        ser_->clear();
        ser_->setFocus();
    }
}

component_listing::Params Tdvo_motor::params() const {
    component_listing::Params p;
    p.session = session();
    p.condicao = condicao_->checkedId();
    p.consolidated = consolidated();
    mot_.into(p.mot1, p.mot2);
    p.byVehicle = ordem_->checkedId() == 1;
    // The item carries its type code, whatever its text shows.
    p.tipo = tipo_->currentData().toString();
    p.ser = ser_->text().trimmed();
    // Takes the text serExit last put in the label; the service is not read again here. Service,
    // band and margin are passed even while their group is hidden, so the report must look at
    // condicao before using them.
    p.serviceDescription = desSer_->text();
    p.fai = fai_->value();
    p.mar = mar_->value();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_motor::runGraphic(Output sender) {
    graphicOutput(sender, {component_listing::layout(database(), params())});
}

void Tdvo_motor::runText(Output sender) {
    // Read once, so that the condensed flag given to the output and the one inside the parameters
    // agree.
    const component_listing::Params p = params();
    textOutput(sender, component_listing::Spool, &component_listing::writeText, p, p.condensed);
}

} // namespace reports::registry
