/*
 * Enters, changes and deletes retentions, each found by date, vehicle, sector and group under the
 * session's company. Leaving one of these four fields leads to lookUp, which decides the write
 * buttons: Incluir when no such record exists, Alterar and Excluir when one does. The record found
 * stays in retention_, which those last two need, so they must stay disabled until a look-up
 * succeeds. A row picked in TT_con_retidos fills the four fields through returned and ends in the
 * same look-up.
 */
#include "followup/retained_vehicles/dig_retidos.h"
#include "followup/retained_vehicles/con_retidos.h"

#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "maintenance/catalogues/classification_forms.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

namespace {

// What the refusals of a record no longer shown call it.
const QString RetentionLookedUp = QStringLiteral("a retenção consultada");
const QString RetainedTable = QStringLiteral("MANTECNI");

} // namespace

TT_dig_retidos::TT_dig_retidos(db::Database& db, QWidget* parent)
    : EntryForm(FormName, QStringLiteral("Digitação de Veículos Tecnicamente Retidos"), db,
                parent) {
    auto* layout = new QVBoxLayout(this);
    // The grid comes back with the date and vehicle fields; the sector, group and description go
    // into its rows 2 to 4, with its parent widget as theirs.
    const DayAndVehicle top = addDayAndVehicle(
        layout, QStringLiteral("consulta_retidos"), QStringLiteral("Consulta Veículos retidos"),
        QStringLiteral("des_cha1"), QStringLiteral("des_cha2"));
    companies_ = top.companies;
    dat_ = top.date;
    car_ = top.vehicle;
    desCha1_ = top.plate;
    desCha2_ = top.chassis;
    QWidget* ident = top.grid->parentWidget();
    QGridLayout* g = top.grid;
    setor_ = digitField(QStringLiteral("setor"), 2, ident);
    auto* consultaSetor =
        searchButton(QStringLiteral("consulta_setor"), QStringLiteral("Consulta Setores"), ident);
    desSetor_ = descriptionPanel(QStringLiteral("des_setor"), ident);
    addRow(g, 2, QStringLiteral("Setor:"), {setor_, consultaSetor});
    g->addWidget(desSetor_, 2, 3, 1, 3);
    grupo_ = digitField(QStringLiteral("grupo"), 2, ident);
    auto* consultaGrupo =
        searchButton(QStringLiteral("consulta_grupo"), QStringLiteral("Consulta Grupos"), ident);
    desGrupo_ = descriptionPanel(QStringLiteral("des_grupo"), ident);
    addRow(g, 3, QStringLiteral("Grupo:"), {grupo_, consultaGrupo});
    g->addWidget(desGrupo_, 3, 3, 1, 3);
    des_ = textField(QStringLiteral("des"), 60, ident);
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), ident), 4, 0);
    g->addWidget(des_, 4, 1, 1, 5);

    auto* second = new QHBoxLayout;
    auto* garagem = new QGroupBox(this);
    auto* gg = new QGridLayout(garagem);
    gar_ = digitField(QStringLiteral("gar"), 1, garagem);
    desGar_ = descriptionPanel(QStringLiteral("des_gar"), garagem);
    addRow(gg, 0, QStringLiteral("Garagem:"), {gar_, desGar_});
    second->addWidget(garagem);
    second->addWidget(radios(QStringLiteral("Turno:"),
                             {{QStringLiteral("tur1"), QStringLiteral("Manhã")},
                              {QStringLiteral("tur2"), QStringLiteral("Tarde")},
                              {QStringLiteral("tur3"), QStringLiteral("Noite")}},
                             turno_));
    second->addWidget(radios(QStringLiteral("Setor:"),
                             {{QStringLiteral("set1"), QStringLiteral("Manutenção")},
                              {QStringLiteral("set2"), QStringLiteral("Tráfego")},
                              {QStringLiteral("set3"), QStringLiteral("Administração")}},
                             area_));
    layout->addLayout(second);

    // The last argument names the four fields of the record's key, the same that keyFilled tests.
    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"),
                   [this] { IncluirClick(); }},
                  {alterar_, QStringLiteral("&Alterar"), QStringLiteral("alterar"),
                   [this] { AlterarClick(); }, KeyAction::Alteration},
                  {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"),
                   [this] { ExcluirClick(); }, KeyAction::Deletion}},
                 {dat_, car_, setor_, grupo_});
    typed().setRecordName(RetentionLookedUp);

    connect(dat_, &EditControl::exited, this, handled([this] { datExit(); }));
    connect(car_, &EditControl::exited, this, handled([this] { carExit(); }));
    connect(setor_, &EditControl::exited, this, handled([this] { setorExit(); }));
    connect(grupo_, &EditControl::exited, this, handled([this] { grupoExit(); }));
    // The garage is not part of the key, so leaving it shows its name but starts no look-up.
    connect(gar_, &EditControl::exited, this, handled([this] { garExit(); }));
    connect(top.records, &QPushButton::clicked, this, handled([this] { consultaRetidosClick(); }));
    lookups::connectPicker<registry::TT_con_veic>(top.vehicles, this, QStringLiteral("J"), car_,
                                                  setor_, database());
    registry::connectCataloguePicker(maintenance::sectorPicker(), consultaSetor, this,
                                     QStringLiteral("F"), setor_, grupo_, database());
    registry::connectCataloguePicker(maintenance::groupPicker(), consultaGrupo, this,
                                     QStringLiteral("F"), grupo_, des_, database());
    // From an area button Enter goes to the write button that is offered, else to the date.
    for (QAbstractButton* b : area_->buttons())
        keyboardrules::setEnterGoesOn(b, {incluir_, alterar_}, dat_);
    // Must come last, since it uses the fields and buttons created above. It leaves the form with
    // all three write buttons disabled.
    LimparClick();
}

void TT_dig_retidos::FormActivate() {
    companies_->refresh();
    dat_->setFocus();
}

// Checks the vehicle before the retention. An emptied field clears plate and chassis and still
// goes on to datExit, where the incomplete key disables the buttons.
void TT_dig_retidos::carExit() {
    if (!car_->text().trimmed().isEmpty()) {
        // The normalised code is written back first, so the vehicle check and the retention's key
        // use the same text.
        car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
        if (followVehicle(database(), car_, desCha1_, desCha2_, this) == VehicleExit::Refused) {
            // A vehicle that is not active is refused before any look-up of the retention.
            for (QPushButton* b : {incluir_, alterar_, excluir_})
                b->setEnabled(false);
            return;
        }
    } else {
        desCha1_->clear();
        desCha2_->clear();
    }
    datExit();
}

// The old description goes first, so it cannot stay beside an emptied code. The look-up follows
// whether or not the sector was accepted, because the code is part of the key.
void TT_dig_retidos::setorExit() {
    desSetor_->clear();
    if (!setor_->text().trimmed().isEmpty())
        showOrRefuse(sector(database(), setor_->text()), setor_, desSetor_, this);
    datExit();
}

// Works as setorExit does, with the defect group.
void TT_dig_retidos::grupoExit() {
    desGrupo_->clear();
    if (!grupo_->text().trimmed().isEmpty())
        showOrRefuse(defectGroup(database(), grupo_->text()), grupo_, desGrupo_, this);
    datExit();
}

void TT_dig_retidos::garExit() {
    desGar_->clear();
    if (gar_->text().trimmed().isEmpty())
        return;
    // The optional name is wrapped as a Shown so that a garage is shown or refused by the same
    // routine as sectors and groups.
    const auto name = garageName(gar_->text(), false);
    showOrRefuse(name ? Shown::found(*name) : Shown::refused(GarageNotFound), gar_, desGar_, this);
}

// Fields holding just blanks count as empty. Garage, shift, area and description do not belong to
// the key and are not tested.
bool TT_dig_retidos::keyFilled() const {
    return filled(dat_) && !car_->text().trimmed().isEmpty() &&
           !setor_->text().trimmed().isEmpty() && !grupo_->text().trimmed().isEmpty();
}

void TT_dig_retidos::datExit() {
    lookUp();
}

// `ofCompany` is the company of a row picked in the consultation; datExit leaves it empty, meaning
// the session's own.
void TT_dig_retidos::lookUp(const QString& ofCompany) {
    // Disabled before any test, so each early return below leaves nothing that can be written.
    for (QPushButton* b : {incluir_, alterar_, excluir_})
        b->setEnabled(false);
    if (!keyFilled())
        return;
    // A filled date can still be impossible, such as 31 February; it is reported instead of
    // searched for.
    if (!dateOf(dat_).isValid()) {
        dialogs::error(invalidDate(dat_->text()), this);
        return;
    }
    // A retention of another company is never offered for inclusion under this one.
    if (!ofCompany.isEmpty() && ofCompany != sessionCompany())
        return;
    const auto [r, show] =
        lookUpKeys([this] { return findRetention(database(), sessionCompany(), shown().key); });
    // What was typed stays for the inclusion. retention_ may still hold an earlier record, which
    // does no harm while Alterar and Excluir are disabled.
    if (!r) {
        incluir_->setEnabled(true);
        return;
    }
    // Kept as it was read, because AlterarClick and ExcluirClick pass it on to say which record is
    // meant.
    retention_ = *r;
    // When `show` is false the fields keep what is on the screen, but the record is still offered
    // for change and deletion.
    if (show) {
        des_->setText(r->T_DES);
        gar_->setText(r->T_GAR);
        // Called here to bring the garage's name up to date with the code just set.
        garExit();
        // The position in the list is the button's id, the reverse of what shown() does. A code
        // not in the list gives -1 and leaves the radios as they were.
        if (const int shift = RetentionShifts.indexOf(r->T_TUR); shift >= 0)
            turno_->button(shift)->setChecked(true);
        if (const int area = RetentionAreas.indexOf(r->T_ARE); area >= 0)
            area_->button(area)->setChecked(true);
    }
    alterar_->setEnabled(true);
    excluir_->setEnabled(true);
}

// Builds a record from the controls, for the look-up's key as well as for writing. With no radio
// chosen checkedId is -1, and the first shift or area is taken.
Retention TT_dig_retidos::shown() const {
    Retention r;
    r.key = {dateOf(dat_), car_->text(), setor_->text(), grupo_->text()};
    r.T_DES = des_->text();
    r.T_GAR = gar_->text().trimmed();
    r.T_TUR = RetentionShifts.value(turno_->checkedId(), RetentionShifts.first());
    r.T_ARE = RetentionAreas.value(area_->checkedId(), RetentionAreas.first());
    return r;
}

void TT_dig_retidos::IncluirClick() {
    // The fields are read when writeOrRefuse runs the function, not when it is passed.
    writeOrRefuse(Written::Included, generic::Inclusao, RetainedTable,
                  [this] { return includeRetention(database(), sessionCompany(), shown()); });
}

void TT_dig_retidos::AlterarClick() {
    // Written at once, without a question.
    writeOrRefuse(Written::Altered, QString(), RetainedTable, [this] {
        // Both records are handed over: the one found by the look-up and the one now on the
        // screen.
        return alterRetention(database(), sessionCompany(), retention_, shown());
    });
}

void TT_dig_retidos::ExcluirClick() {
    // The record found is what is passed, so edits made to the fields since then play no part in
    // the deletion.
    erase(RetainedTable,
          [this] { return deleteRetention(database(), sessionCompany(), retention_); });
}

// The shift and area radios keep their choice, and retention_ is not reset; the disabled buttons
// keep it out of use until the next look-up.
void TT_dig_retidos::LimparClick() {
    for (QPushButton* b : {incluir_, alterar_, excluir_})
        b->setEnabled(false);
    dat_->setText(TDataEdit::Blank);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{car_, gar_, setor_, grupo_, des_})
        e->setText(QString());
    for (QLabel* l : {desCha1_, desCha2_, desGar_, desSetor_, desGrupo_})
        l->clear();
    dat_->setFocus();
}

// The picker starts from the date and garage on the form, so preset must run before it is moved
// into pickRow. When no row comes back the form stays as it is.
void TT_dig_retidos::consultaRetidosClick() {
    auto picker = std::make_unique<TT_con_retidos>(database(), this);
    picker->preset(dat_->text(), gar_->text());
    if (const std::optional<QStringList> row = pickRow(std::move(picker), QStringLiteral("A")))
        returned(*row);
}

// Fills the key from a picked row, then goes through the checks that leaving each field would
// make.
void TT_dig_retidos::returned(const QStringList& row) {
    // DATA, VEÍCULO, ..., then the sector, group and company codes.
    dat_->setDate(QDate::fromString(row.value(0), Qt::ISODate));
    car_->setText(row.value(1));
    setor_->setText(row.value(7));
    grupo_->setText(row.value(8));
    const QString retentionCompany = row.value(9);
    // The vehicle's check first: another company's retention is shown once the program has
    // switched to it.
    if (followVehicle(database(), car_, desCha1_, desCha2_, this) == VehicleExit::Refused) {
        // Unlike in carExit, a refused vehicle does not end the look-up here: a retention of the
        // session's own company is still opened, though without the sector and group descriptions.
        lookUp(retentionCompany);
        des_->setFocus();
        return;
    }
    showOrRefuse(sector(database(), setor_->text()), setor_, desSetor_, this);
    showOrRefuse(defectGroup(database(), grupo_->text()), grupo_, desGrupo_, this);
    lookUp(retentionCompany);
    des_->setFocus();
}

} // namespace followup
