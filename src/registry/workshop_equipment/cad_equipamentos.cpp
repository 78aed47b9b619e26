/*
 * Form for workshop equipment and the revision services of each item, with two side panels for
 * editing services and for printing. Leaving the code field looks the equipment up, fills the
 * fields and decides whether the main button includes or alters. Moving through the equipment list
 * reloads the service list below it, and activating a row opens the item or the service for
 * editing. The records as loaded are kept in members and handed to the alteration and the
 * deletions. Database work started here runs inside runHandled or goes through writeRegister and
 * eraseRegister.
 */
#include "registry/workshop_equipment/cad_equipamentos.h"

#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "registry/shared/date_field.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/panel_parts.h"
#include "registry/workshop_equipment/workshop.h"
#include "registry/workshop_equipment/workshop_prints.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace registry {

using parts::named;

namespace {

// Changes only what the grid shows. The cell keeps its number, which consulta2DblClick reads back
// to set the frequency combo.
QString frequencyText(const QVariant& v) {
    return frequencyWord(int(db::toInteger(v)));
}

} // namespace

// Builds the widgets first and connects them last. The order counts: the two panels are created by
// buildServices and buildPrint, and setPanels and guard need them afterwards.
TT_cad_equipamentos::TT_cad_equipamentos(db::Database& db, QWidget* parent)
    : EquipmentForm(FormName, QStringLiteral("Equipamentos da Manutenção"), parent)
    , db_(db) {
    auto* layout = new QVBoxLayout(this);

    cadastro_ =
        named(new QGroupBox(QStringLiteral(" Cadastro "), this), QStringLiteral("cadastro"));
    auto* g = new QGridLayout(cadastro_);
    cod_ = named(new TIntEdit(cadastro_), QStringLiteral("cod"));
    cod_->setCodeDigits(4);
    des_ = parts::textField("des", 20, cadastro_);
    mar_ = parts::textField("mar", 20, cadastro_);
    ser_ = parts::textField("ser", 20, cadastro_);
    aqu_ = named(new TDataEdit(cadastro_), QStringLiteral("aqu"));
    con_ = named(new QComboBox(cadastro_), QStringLiteral("con"));
    // The position in this list is the stored condition: codExit sets the index from the record
    // and IncluirClick saves the index back. Reordering the words would change the meaning of
    // stored rows.
    con_->addItems(equipmentConditionWords());
    parts::addFieldRows(g, {{QStringLiteral("Código:"), cod_},
                            {QStringLiteral("Descrição:"), des_},
                            {QStringLiteral("Marca/Modelo:"), mar_},
                            {QStringLiteral("Nº de Série:"), ser_}});
    parts::addFieldRows(
        g, {{QStringLiteral("Aquisição:"), aqu_}, {QStringLiteral("Condição:"), con_}}, 0, 2);
    layout->addWidget(cadastro_);

    layout->addWidget(new QLabel(QStringLiteral("EQUIPAMENTOS"), this));
    // The columns follow the order of the fields in equipmentList. The code must stay first,
    // because currentEquipment reads column 0.
    consulta1_ = new ui::RowsGrid(QStringLiteral("consulta1"),
                                  {{QStringLiteral("CÓDIGO")},
                                   {QStringLiteral("EQUIPAMENTO")},
                                   {QStringLiteral("MARCA/MODELO")},
                                   {QStringLiteral("Nº DE SÉRIE")},
                                   {QStringLiteral("AQUISIÇÃO"), parts::dateText}},
                                  this, ui::RegistryList);
    layout->addWidget(consulta1_);
    layout->addWidget(new QLabel(QStringLiteral("SERVIÇOS DE REVISÃO"), this));
    // Sequence, description, frequency and last execution, in that order. consulta2DblClick
    // rebuilds the service from these four positions.
    consulta2_ = new ui::RowsGrid(QStringLiteral("consulta2"),
                                  {{QStringLiteral("SEQ")},
                                   {QStringLiteral("DESCRIÇÃO")},
                                   {QStringLiteral("FREQUENCIA"), frequencyText},
                                   {QStringLiteral("ULT EXECUÇÃO"), parts::dateText}},
                                  this, ui::RegistryList);
    layout->addWidget(consulta2_);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    incluir_ = button("&Incluir", "incluir", buttons_);
    excluir_ = button("&Excluir", "excluir", buttons_);
    auto* limpar = button("&Limpar", "limpar", buttons_);
    imprimir2_ = button("Im&primir...", "Imprimir2", buttons_);
    for (QPushButton* b : {incluir_, excluir_, limpar, imprimir2_})
        row->addWidget(b);
    layout->addWidget(buttons_);
    layout->addWidget(buildServices());
    layout->addWidget(buildPrint());
    // Must come after both build functions, which assign the panel members passed here.
    setPanels({servicos_, impressao_}, {cadastro_, consulta1_, consulta2_, buttons_});
    // Nothing can be written until codExit has looked a code up, and nothing printed until the
    // list has a current row.
    for (QPushButton* b : {incluir_, excluir_, imprimir2_})
        b->setEnabled(false);

    connect(cod_, &EditControl::exited, this, &TT_cad_equipamentos::codExit);
    connect(consulta1_, &ui::RowsGrid::titleClicked, this,
            &TT_cad_equipamentos::consulta1TitleClick);
    // The service list has no ordering of its own. Its titles run the same reload as those of the
    // equipment list, which reads the services again too.
    connect(consulta2_, &ui::RowsGrid::titleClicked, this,
            &TT_cad_equipamentos::consulta1TitleClick);
    // Keeps the service list in step with the selected equipment, whether the user moves by mouse
    // or keyboard.
    connect(consulta1_, &ui::RowsGrid::currentRowChanged, this,
            &TT_cad_equipamentos::Query1AfterScroll);
    connect(consulta1_, &ui::RowsGrid::rowActivated, this, &TT_cad_equipamentos::consulta1DblClick);
    connect(consulta2_, &ui::RowsGrid::rowActivated, this, &TT_cad_equipamentos::consulta2DblClick);
    connect(limpar, &QPushButton::clicked, this, &TT_cad_equipamentos::LimparClick);
    connect(imprimir2_, &QPushButton::clicked, this, &TT_cad_equipamentos::Imprimir2Click);
    // The two writing buttons are not connected directly like the others. Their handlers are given
    // to guard together with the code field and the last field of the form.
    guard(
        cod_, {impressao_}, con_, incluir_, [this] { IncluirClick(); }, excluir_,
        [this] { ExcluirClick(); });
}

// Creates the panel that edits one service. Equipment and sequence are shown as plain panels,
// since setServiceKey fills them and the user never types them.
QGroupBox* TT_cad_equipamentos::buildServices() {
    servicos_ = named(new QGroupBox(QStringLiteral("SERVIÇOS DE REVISÃO"), this),
                      QStringLiteral("servicos"));
    auto* g = new QGridLayout(servicos_);
    serEqu_ = parts::panel(QStringLiteral("ser_equ"), servicos_);
    serSeq_ = parts::panel(QStringLiteral("ser_seq"), servicos_);
    serDes_ = parts::textField("ser_des", 80, servicos_);
    serPer_ = named(new QComboBox(servicos_), QStringLiteral("ser_per"));
    // As with the condition, the index in this list is the number stored as the frequency.
    serPer_->addItems(frequencyWords());
    parts::addFieldRows(g, {{QStringLiteral("Equipamento:"), serEqu_},
                            {QStringLiteral("Sequencial:"), serSeq_},
                            {QStringLiteral("Serviço:"), serDes_},
                            {QStringLiteral("Frequencia:"), serPer_}});
    auto* row = new QHBoxLayout;
    serIn_ = button("&Incluir", "ser_in", servicos_);
    serEx_ = button("&Excluir", "ser_ex", servicos_);
    auto* close = button("X", "ser_sa", servicos_);
    for (QPushButton* b : {serIn_, serEx_, close})
        row->addWidget(b);
    // The four field rows take grid rows 0 to 3, so the buttons go in row 4 across both columns.
    g->addLayout(row, 4, 0, 1, 2);
    connect(serIn_, &QPushButton::clicked, this, &TT_cad_equipamentos::ser_inClick);
    connect(serEx_, &QPushButton::clicked, this, &TT_cad_equipamentos::ser_exClick);
    connect(close, &QPushButton::clicked, this, &TT_cad_equipamentos::ser_saClick);
    return servicos_;
}

// Creates the print panel with the equipment listing chosen. The date filter starts hidden because
// only the other report asks for a date.
QGroupBox* TT_cad_equipamentos::buildPrint() {
    impressao_ =
        named(new QGroupBox(QStringLiteral("IMPRESSÃO"), this), QStringLiteral("impressao"));
    auto* v = new QVBoxLayout(impressao_);
    imp1_ = named(new QRadioButton(QStringLiteral("Listagem de Equipamentos"), impressao_),
                  QStringLiteral("imp1"));
    imp2_ = named(new QRadioButton(QStringLiteral("Serviços de Revisão"), impressao_),
                  QStringLiteral("imp2"));
    imp1_->setChecked(true);
    v->addWidget(imp1_);
    v->addWidget(imp2_);
    filtro_ =
        named(new QGroupBox(QStringLiteral(" Filtro "), impressao_), QStringLiteral("filtro"));
    auto* g = new QGridLayout(filtro_);
    dat20_ = named(new TDataEdit(filtro_), QStringLiteral("dat20"));
    parts::addFieldRows(g, {{QStringLiteral("Data:"), dat20_}});
    filtro_->hide();
    v->addWidget(filtro_);
    auto* row = new QHBoxLayout;
    auto* visualizar = button("&Visualizar", "visualizar", impressao_);
    auto* imprimir = button("&Imprimir", "imprimir", impressao_);
    auto* sair = button("&Sair", "Label15", impressao_);
    for (QPushButton* b : {visualizar, imprimir, sair})
        row->addWidget(b);
    v->addLayout(row);
    // Both options share one slot, which looks at imp2_ to decide, so it does not matter which of
    // them was clicked.
    connect(imp1_, &QRadioButton::clicked, this, &TT_cad_equipamentos::imp1Click);
    connect(imp2_, &QRadioButton::clicked, this, &TT_cad_equipamentos::imp1Click);
    // Preview and printing run the same code and differ only in this flag.
    connect(visualizar, &QPushButton::clicked, this, [this] { visualizarClick(true); });
    connect(imprimir, &QPushButton::clicked, this, [this] { visualizarClick(false); });
    connect(sair, &QPushButton::clicked, this, &TT_cad_equipamentos::Label15Click);
    return impressao_;
}

// Read from the global at each call instead of being kept, so a query made after a company switch
// uses the new company.
QString TT_cad_equipamentos::company() const {
    return generic::cod_empresa.trimmed();
}

// Gives the code in the current row of the equipment list. Callers treat zero or less as no
// equipment selected.
int TT_cad_equipamentos::currentEquipment() const {
    return int(db::toInteger(consulta1_->current(0)));
}

// The list is read again each time the form is activated, so changes made elsewhere in the
// meantime appear.
void TT_cad_equipamentos::FormActivate() {
    consulta1TitleClick();
}

void TT_cad_equipamentos::consulta1TitleClick() {
    db::runHandled(
        [&] {
            // Only the code orders the list; the other titles read it again in that order.
            consulta1_->markOrdered(0);
            // Filling the grid moves its current row, and each move would start a service query.
            // Signals are held back until the rows are in, and Query1AfterScroll is then called
            // once below.
            const QSignalBlocker quiet(consulta1_);
            consulta1_->setRows(db::fetch(db_, equipmentList(company())));
        },
        this);
    Query1AfterScroll();
}

// The old services and the print button are cleared before anything else, so an empty list or a
// failed read does not leave the services of the previous equipment on screen.
void TT_cad_equipamentos::Query1AfterScroll() {
    imprimir2_->setEnabled(false);
    consulta2_->clearRows();
    const int code = currentEquipment();
    if (code <= 0)
        return;
    imprimir2_->setEnabled(true);
    db::runHandled([&] { consulta2_->setRows(db::fetch(db_, serviceList(company(), code))); },
                   this);
}

// Puts the code in the field and calls codExit itself, so a record opened from the list goes
// through the same look-up as a typed one.
void TT_cad_equipamentos::consulta1DblClick() {
    const int code = currentEquipment();
    if (code <= 0)
        return;
    cod_->setValue(code);
    codExit();
    des_->setFocus();
}

// Looks up the typed code and sets the form to one of three states: no code, with both buttons
// disabled; a stored equipment, ready to alter or delete; or a free code, ready to include. For a
// free code the fields keep what has been typed.
void TT_cad_equipamentos::codExit() {
    db::runHandled(
        [&] {
            const std::optional<Equipment> e =
                cod_->value() > 0 ? findEquipment(db_, company(), cod_->value()) : std::nullopt;
            // When the answer is no, the form stays exactly as it was, including the loaded record
            // and the state of the buttons. This must therefore come before anything is reset.
            if (!typed().mayShow(e.has_value()))
                return;
            incluir_->setEnabled(false);
            excluir_->setEnabled(false);
            // Forgets the previous record before the new one is known, so that a later alteration
            // or deletion cannot refer to it.
            equipment_ = Equipment{};
            if (cod_->value() <= 0)
                return;
            if (e) {
                equipment_ = *e;
                // The caption doubles as the mode of the button: IncluirClick reads it to choose
                // between including and altering.
                incluir_->setText(QStringLiteral("Alterar"));
                excluir_->setEnabled(true);
                des_->setText(e->description);
                mar_->setText(e->brand);
                ser_->setText(e->serial);
                parts::showDate(aqu_, e->acquired);
                con_->setCurrentIndex(e->condition);
                typed().recordShown();
            } else {
                incluir_->setText(QStringLiteral("Incluir"));
            }
            incluir_->setEnabled(true);
        },
        this);
}

// Collects the fields and writes them. An alteration also passes equipment_, the record as it was
// loaded, next to the new values.
void TT_cad_equipamentos::IncluirClick() {
    const Equipment e{cod_->value(), des_->text(),        mar_->text(),
                      ser_->text(),  parts::dateOf(aqu_), con_->currentIndex()};
    // The comparison is exact, without the ampersand of the initial caption. It works because
    // codExit sets one of its two captions before it enables the button.
    const bool inclusion = incluir_->text() == u"Incluir";
    writeRegister(db_, inclusion, QStringLiteral("MANEQUIPA_MASTER"), [&] {
        return inclusion ? includeEquipment(db_, company(), e)
                         : alterEquipment(db_, company(), equipment_, e);
    });
}

// Deletes the record as it was loaded, not what the fields hold now, so unsaved edits have no
// influence.
void TT_cad_equipamentos::ExcluirClick() {
    eraseRegister(db_, QStringLiteral("MANEQUIPA_MASTER"),
                  [&] { return deleteEquipment(db_, company(), equipment_); });
}

// Returns the form to its starting state, with code 0 and both writing buttons disabled until the
// next look-up. The list is read again at the end, so rows just written or deleted are up to date.
void TT_cad_equipamentos::LimparClick() {
    equipment_ = Equipment{};
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    incluir_->setText(QStringLiteral("&Incluir"));
    cod_->setValue(0);
    for (QLineEdit* e : {des_, mar_, ser_})
        e->clear();
    aqu_->setText(QString());
    con_->setCurrentIndex(0);
    cod_->setFocus();
    consulta1TitleClick();
}

// Sets the key members and the texts that show them together, so the panel cannot show one service
// while another is being edited. Sequence 0 stands for a service that has no number yet.
void TT_cad_equipamentos::setServiceKey(int equipment, int sequence) {
    serviceEquipment_ = equipment;
    serviceSequence_ = sequence;
    serEqu_->setText(QString::number(equipment));
    serSeq_->setText(QString::number(sequence));
}

// Keeps the equipment and clears the rest, so several services can be entered for it one after
// another. The focus goes back to the description for the next one.
void TT_cad_equipamentos::resetService() {
    setServiceKey(serviceEquipment_, 0);
    serDes_->clear();
    serPer_->setCurrentIndex(0);
    serDes_->setFocus();
}

// Opens the service panel for the current equipment. With a service row selected its data are
// loaded and deletion is allowed; with none, as when the equipment has no services, the panel
// opens empty for a first one.
void TT_cad_equipamentos::consulta2DblClick() {
    if (currentEquipment() <= 0)
        return;
    setServiceKey(currentEquipment(), 0);
    if (consulta2_->currentRow() >= 0) {
        // The service is rebuilt from the raw cells without another query. This copy is later
        // given to deleteService as the row the user saw.
        service_ = {int(db::toInteger(consulta2_->current(0))), db::toText(consulta2_->current(1)),
                    int(db::toInteger(consulta2_->current(2))), db::toDate(consulta2_->current(3))};
        setServiceKey(currentEquipment(), service_.sequence);
        serDes_->setText(service_.description);
        serPer_->setCurrentIndex(service_.frequency);
        serEx_->setEnabled(true);
    } else {
        resetService();
        serEx_->setEnabled(false);
    }
    serIn_->setEnabled(true);
    openPanel(servicos_);
    serDes_->setFocus();
}

// Adds the typed text as a new service, even when the panel was opened on an existing one. The
// sequence number is given by addService.
void TT_cad_equipamentos::ser_inClick() {
    db::runHandled(
        [&] {
            if (!confirm(QStringLiteral("Confirmar Inclusão ?")))
                return;
            const ServiceAdded added = addService(db_, company(), serviceEquipment_,
                                                  serDes_->text(), serPer_->currentIndex());
            // Leaves before the panel is cleared, so the typed service stays there to be
            // corrected.
            if (added.refusal) {
                refuse(*added.refusal);
                return;
            }
            setServiceKey(serviceEquipment_, added.sequence);
            // The list and the panel are refreshed before the message, so the new service is
            // already visible behind it.
            Query1AfterScroll();
            resetService();
            Session::instance().tellDone(Written::Included);
        },
        this);
}

// Deletes the service that was loaded when the panel was opened. Text typed since then is ignored.
void TT_cad_equipamentos::ser_exClick() {
    db::runHandled(
        [&] {
            if (!confirm(QStringLiteral("Confirmar Exclusão ?")))
                return;
            const std::optional<Refusal> refused =
                deleteService(db_, company(), serviceEquipment_, service_);
            // Done for a refusal as well, so the list shows the rows as they are now stored before
            // the user reads why nothing was deleted.
            Query1AfterScroll();
            resetService();
            if (refused)
                refuse(*refused);
            else
                Session::instance().tellDone(Written::Deleted);
        },
        this);
}

void TT_cad_equipamentos::ser_saClick() {
    openPanel(nullptr);
}

// The radio buttons keep their choice from the last time, so the filter is brought into line with
// it after the panel opens.
void TT_cad_equipamentos::Imprimir2Click() {
    openPanel(impressao_);
    imp1Click();
}

void TT_cad_equipamentos::imp1Click() {
    filtro_->setVisible(imp2_->isChecked());
}

// The equipment listing goes out at once. The checklist needs a valid date first, and without one
// the panel stays open with the cursor in the date field.
void TT_cad_equipamentos::visualizarClick(bool preview) {
    db::runHandled(
        [&] {
            if (imp1_->isChecked()) {
                parts::showOrPrint(equipmentListing(db_, company()), preview, this, false);
                return;
            }
            // The date is asked for only; the checklist neither prints nor filters by it.
            if (!parts::dateOf(dat20_).isValid()) {
                dialogs::warning(ReferenceDateMissing, this);
                dat20_->setFocus();
                return;
            }
            parts::showOrPrint(equipmentChecklist(db_, company()), preview, this, false);
        },
        this);
}

void TT_cad_equipamentos::Label15Click() {
    openPanel(nullptr);
}

} // namespace registry
