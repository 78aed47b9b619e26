/*
 * Builds the form for the retained vehicles report and turns its fields into the parameters the
 * report functions take. The constructor lays out the controls and installs the test that enables
 * the buttons, activated() puts that test back to its starting state, and garExit() checks the
 * garage when its field is left. On output, runGraphic() takes one snapshot through params() and
 * builds either the listing or the summary from it.
 */
#include "reports/maintenance/retained_vehicles/dvo_retidos.h"

#include "controls/dataedit.h"
#include "controls/edit_control.h"
#include "core/dialogs.h"
#include "followup/retained_vehicles/retentions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports::maintenance {

namespace {

// A function because the options are needed in the constructor's initializer list, before the body
// could set them.
ReportForm::Options retidosOptions() {
    ReportForm::Options o;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_retidos::Tdvo_retidos(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório de Veículos Tecnicamente Retidos"), db,
                  parent, retidosOptions()) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Competência "), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    QGridLayout* choices = nullptr;
    group(QString(), &choices);
    // The button ids are used as positions further on: runGraphic() takes 0 as the detailed
    // listing, and params() looks up shift and area by id. New or reordered buttons need the same
    // change there.
    tipo_ =
        options(QStringLiteral("tipo"), QStringLiteral(" Tipo "),
                {QStringLiteral("tipo1"), QStringLiteral("tipo2")},
                {QStringLiteral("Listagem Detalhada"), QStringLiteral("Resumo")}, 0, choices, 0, 0);
    turno_ = options(QStringLiteral("turno"), QStringLiteral(" Turno "),
                     {QStringLiteral("tur1"), QStringLiteral("tur2"), QStringLiteral("tur3"),
                      QStringLiteral("tur4")},
                     {QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite"),
                      QStringLiteral("Todos")},
                     3, choices, 0, 1);
    setor_ = options(QStringLiteral("setor"), QStringLiteral("Setor:"),
                     {QStringLiteral("set1"), QStringLiteral("set2"), QStringLiteral("set3"),
                      QStringLiteral("set4")},
                     {QStringLiteral("Manutenção"), QStringLiteral("Tráfego"),
                      QStringLiteral("Administração"), QStringLiteral("Todos")},
                     3, choices, 0, 2);
    QGridLayout* garagem = nullptr;
    group(QString(), &garagem);
    gar_ = code(garagem, 0, 0, QStringLiteral("gar"), QStringLiteral("Garagem:"), 1);
    desGar_ = new QLabel(this);
    desGar_->setObjectName(QStringLiteral("des_gar"));
    garagem->addWidget(desGar_, 0, 2);
    // gar_ is held as a QLineEdit, which has no exited signal; the cast relies on code() having
    // built an EditControl.
    connect(static_cast<EditControl*>(gar_), &EditControl::exited, this, &Tdvo_retidos::garExit);
    consolidar()->setChecked(true);
    tipoImp()->setEnabled(false);
    // Both dates enable the buttons; clearing one later does not disable them.
    setEnabling([this] {
        // Once true, the flag keeps the result true until activated() resets it.
        datesTyped_ = datesTyped_ || bothDates(dat1_, dat2_);
        return datesTyped_;
    });
    clearOnActivation({dat1_, dat2_, gar_});
    setFirstField(dat1_);
    finishLayout();
}

// The flag has to fall before updateEnabling(), or the test would still answer true from the
// previous use of the form.
void Tdvo_retidos::activated() {
    ListingForm::activated();
    desGar_->clear();
    datesTyped_ = false;
    updateEnabling();
}

void Tdvo_retidos::garExit() {
    // Cleared first, so an empty or refused code never leaves the previous garage's name beside
    // it.
    desGar_->clear();
    const QString gar = gar_->text().trimmed();
    if (gar.isEmpty())
        return;
    // Named as the entry form names it; like the entry, only garage "1" is taken.
    if (const auto name = followup::garageName(gar, false)) {
        desGar_->setText(*name);
        return;
    }
    dialogs::warning(followup::GarageNotFound, this);
    // The refused code is removed and the focus brought back; leaving the field empty afterwards
    // raises no second warning, as an empty garage is accepted.
    gar_->clear();
    gar_->setFocus();
}

retained_vehicles::Params Tdvo_retidos::params() const {
    retained_vehicles::Params p;
    p.session = session();
    p.dat1 = dateOf(dat1_);
    p.dat2 = dateOf(dat2_);
    p.gar = gar_->text();
    p.turno = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("T")}
                  .at(turno_->checkedId());
    p.area = QStringList{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), {}}.at(
        setor_->checkedId());
    p.consolidar = consolidated();
    return p;
}

void Tdvo_retidos::runGraphic(Output sender) {
    // Read once, so the report is built from one consistent set of choices.
    const retained_vehicles::Params p = params();
    graphicOutput(sender,
                  {tipo_->checkedId() == 0 ? retained_vehicles::listagem(database(), p)
                                           : retained_vehicles::resumo(database(), p)},
                  true);
}

} // namespace reports::maintenance
