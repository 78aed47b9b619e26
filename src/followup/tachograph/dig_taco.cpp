/*
 * Runs the entry of a vehicle's tachograph occurrences: the date and vehicle open the list of that
 * day, and a time then either picks a listed occurrence for deletion or starts a new one. Leaving
 * a field drives the flow: carExit ends in datExit, datExit opens the list through openDay, and
 * horExit compares the time with the rows of that list, so the day has to be listed before the
 * time is left. A new time gets its line and driver from the vehicle's shifts, checked by linExit
 * and motExit as typed ones are. The database work is done by the functions of tachograph.h.
 */
#include "followup/tachograph/dig_taco.h"
#include "followup/tachograph/con_taco.h"

#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "lookups/caller_table.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

namespace {

const QString TachographTable = QStringLiteral("MANTACOG");

// Colons and blanks alone do not count as a time: "  :  " is empty, while "07:  " is filled.
bool timeFilled(const THoraEdit* field) {
    return !QString(field->text()).remove(u':').trimmed().isEmpty();
}

} // namespace

TT_dig_taco::TT_dig_taco(db::Database& db, QWidget* parent)
    : EntryForm(FormName, QStringLiteral("Digitação de Ocorrências de Tacógrafo"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    const DayAndVehicle top =
        addDayAndVehicle(layout, QStringLiteral("consulta_taco"),
                         QStringLiteral("Consulta Ocorrências de Tacógrafo"),
                         QStringLiteral("car_des1"), QStringLiteral("car_des2"));
    companies_ = top.companies;
    dat_ = top.date;
    car_ = top.vehicle;
    carDes1_ = top.plate;
    carDes2_ = top.chassis;

    auto* ocorrencia = new QGroupBox(QStringLiteral(" Ocorrência "), this);
    auto* o = new QGridLayout(ocorrencia);
    hor_ = timeField(QStringLiteral("hor"), ocorrencia);
    addRow(o, 0, QStringLiteral("Horário:"), {hor_});
    lin_ = digitField(QStringLiteral("lin"), 3, ocorrencia);
    desLin_ = descriptionPanel(QStringLiteral("des_lin"), ocorrencia);
    addRow(o, 1, QStringLiteral("Linha:"), {lin_, desLin_});
    mot_ = digitField(QStringLiteral("mot"), 6, ocorrencia);
    desMot_ = descriptionPanel(QStringLiteral("des_mot"), ocorrencia);
    addRow(o, 2, QStringLiteral("Motorista:"), {mot_, desMot_});
    oco_ = new QComboBox(ocorrencia);
    oco_->setObjectName(QStringLiteral("oco"));
    // Filled as the form is shown, after the combo first measured itself.
    oco_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Shows the kind of the type chosen in oco_; it is disabled because its row only follows the
    // other combo's.
    oco2_ = new QComboBox(ocorrencia);
    oco2_->setObjectName(QStringLiteral("oco2"));
    oco2_->setEnabled(false);
    addRow(o, 3, QStringLiteral("Descrição:"), {oco_, oco2_});
    obs_ = textField(QStringLiteral("obs"), 40, ocorrencia);
    o->addWidget(new QLabel(QStringLiteral("Observação:"), ocorrencia), 4, 0);
    o->addWidget(obs_, 4, 1, 1, 2);
    layout->addWidget(ocorrencia);

    list_ = new ui::RowsGrid(
        QStringLiteral("DBGrid1"),
        {{QStringLiteral("HORA")},
         {QStringLiteral("LINHA")},
         {QStringLiteral("MOTORISTA")},
         {QStringLiteral("OCORRÊNCIA"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          {},
          -1,
          [](const QVariantList& row) {
              // The query's fields 3 and 4 share this column, so the grid's fifth column has to
              // name field 5. A row with T_OCO 7 and OT_DES "Freada" shows "7 Freada".
              return QString::number(db::toInteger(row.value(3))) + u' ' + db::toText(row.value(4));
          }},
         {QStringLiteral("OBSERVAÇÃO"), {}, Qt::AlignLeft | Qt::AlignVCenter, {}, 5}},
        this, ui::FetchedRows);
    layout->addWidget(list_, 1);

    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"),
                   [this] { IncluirClick(); }}},
                 {dat_, car_, hor_});

    connect(dat_, &EditControl::exited, this, handled([this] { datExit(); }));
    connect(car_, &EditControl::exited, this, handled([this] { carExit(); }));
    connect(hor_, &EditControl::exited, this, handled([this] { horExit(); }));
    connect(lin_, &EditControl::exited, this, handled([this] { linExit(); }));
    connect(mot_, &EditControl::exited, this, handled([this] { motExit(); }));
    connect(oco_, &QComboBox::activated, this, [this] { ocoClick(); });
    connect(list_, &ui::RowsGrid::rowActivated, this, handled([this] { DBGrid1DblClick(); }));
    connect(top.records, &QPushButton::clicked, this, handled([this] { consultaTacoClick(); }));
    lookups::connectPicker<registry::TT_con_veic>(top.vehicles, this, QStringLiteral("G"), car_,
                                                  oco_, database());
    // Within this class only horExit enables the button, once the time is known not to be in the
    // list.
    incluir_->setEnabled(false);
}

// Fills the types only while none is selected, so coming back to the form keeps the user's choice.
// If the table gave no types, the index stays at -1 and the next activation reads them again.
void TT_dig_taco::FormActivate() {
    companies_->refresh();
    if (oco_->currentIndex() >= 0)
        return;
    oco_->clear();
    oco2_->clear();
    // oco_, oco2_ and typeCodes_ are parallel: one row number stands for the same type in all
    // three, so they are cleared and filled together.
    typeCodes_.clear();
    for (const TachographType& t : tachographTypes(database())) {
        oco_->addItem(tachographTypeItem(t));
        oco2_->addItem(tachographKind(t.OT_TIP));
        typeCodes_.append(t.OT_COD);
    }
    if (oco_->count() > 0) {
        oco_->setCurrentIndex(0);
        oco2_->setCurrentIndex(0);
    }
}

// Connected to activated, which Qt emits only for a user's choice; code that sets oco_ has to move
// oco2_ itself, as FormActivate does.
void TT_dig_taco::ocoClick() {
    oco2_->setCurrentIndex(oco_->currentIndex());
}

bool TT_dig_taco::dayFilled() const {
    return filled(dat_) && !car_->text().trimmed().isEmpty();
}

// The field is trimmed before the vehicle is looked up, and datExit comes last so that the list
// opens for the vehicle text left in the field.
void TT_dig_taco::carExit() {
    car_->setText(car_->text().trimmed());
    followVehicle(database(), car_, carDes1_, carDes2_, this);
    datExit();
}

void TT_dig_taco::datExit() {
    // Closed before the checks, so the rows of the previous day or vehicle do not stay visible
    // beside an incomplete or invalid key.
    list_->close();
    if (!dayFilled())
        return;
    const QDate day = dateOf(dat_);
    if (!day.isValid()) {
        dialogs::error(invalidDate(dat_->text()), this);
        return;
    }
    openDay(day);
}

// Remembers the company, day and vehicle the rows were read for. DBGrid1DblClick deletes with
// these and not with the fields, which may have been edited since the list was opened.
void TT_dig_taco::openDay(const QDate& day) {
    listCompany_ = sessionCompany();
    listDay_ = day;
    listVehicle_ = car_->text().trimmed();
    list_->open(database(), tachographDay(listCompany_, listDay_, listVehicle_));
}

// Decides between deletion and inclusion. The button is switched off first, so an incomplete key
// or a time already listed leaves it off.
void TT_dig_taco::horExit() {
    incluir_->setEnabled(false);
    if (!dayFilled() || !timeFilled(hor_))
        return;
    const QString time = hor_->text();
    const db::Rows& rows = list_->rowsModel()->values();
    for (int r = 0; r < rows.size(); ++r)
        if (db::toText(rows.at(r).value(0)) == time) {
            // A time already listed offers its deletion.
            list_->setCurrentIndex(list_->model()->index(r, 0));
            DBGrid1DblClick();
            return;
        }
    // A new time starts with an empty line and driver, so values proposed for an earlier time are
    // not carried over when no shift holds this one.
    incluir_->setEnabled(true);
    for (TTextEdit* e : {lin_, mot_})
        e->setText(QString());
    desLin_->clear();
    desMot_->clear();
    if (const auto shift =
            proposeShift(shiftsOf(database(), car_->text(), dateOf(dat_)), minutesOf(time))) {
        mot_->setText(shift->T_MOT);
        lin_->setText(shift->T_LIN);
    }
    // Both exits run even without a proposal: blank fields just end with blank descriptions, and
    // proposed codes get the same checks and questions as typed ones.
    linExit();
    motExit();
}

void TT_dig_taco::linExit() {
    desLin_->clear();
    if (lin_->text().trimmed().isEmpty())
        return;
    const auto description = lineDescription(database(), lin_->text(), sessionCompany());
    showOrRefuse(description ? Shown::found(*description) : Shown::refused(LineNotFound), lin_,
                 desLin_, this);
}

// Checks in three steps: an unknown code is refused, an employee whose group is not 2 needs a
// confirmation, and so does one of another company. Someone of group 3 from another company is
// therefore asked about twice. A blank driver is accepted.
void TT_dig_taco::motExit() {
    desMot_->clear();
    if (mot_->text().trimmed().isEmpty())
        return;
    const std::optional<Driver> d = findDriver(database(), mot_->text(), sessionCompany());
    if (!showOrRefuse(d ? Shown::found(d->name) : Shown::refused(DriverNotFound), mot_, desMot_,
                      this))
        return;
    // A declined question empties the code along with the name and returns to the field, so the
    // unconfirmed driver is not left to be included.
    const auto refuse = [this] {
        mot_->setText(QString());
        desMot_->clear();
        mot_->setFocus();
    };
    if (d->group != 2 && !dialogs::okCancel(NotADriver, this, dialogs::Icon::Warning)) {
        refuse();
        return;
    }
    // The company is not switched for a driver.
    if (d->company != sessionCompany() &&
        !dialogs::okCancel(driverCompanyQuestion(d->company), this, dialogs::Icon::Warning))
        refuse();
}

// The date is checked again because an invalid one makes datExit show an error without switching
// this button off.
void TT_dig_taco::IncluirClick() {
    const QDate day = dateOf(dat_);
    if (!day.isValid()) {
        dialogs::error(invalidDate(dat_->text()), this);
        return;
    }
    TachographOccurrence o;
    o.T_DAT = day;
    o.T_CAR = car_->text();
    // The combo's row is not the code: with types 1, 5 and 9 stored, row 2 writes 9.
    o.T_OCO = typeCodes_.value(oco_->currentIndex());
    o.T_MOT = mot_->text();
    o.T_HOR = hor_->text();
    o.T_LIN = lin_->text();
    o.T_OBS = obs_->text();
    writeOrRefuse(Written::Included, generic::Inclusao, TachographTable,
                  [&] { return includeTachograph(database(), sessionCompany(), o); });
}

// Reached from a double click and from horExit. The occurrence is rebuilt from the listed row, so
// deleteTachograph can compare what the user saw with what is stored.
void TT_dig_taco::DBGrid1DblClick() {
    if (!list_->isOpen() || !list_->currentIndex().isValid())
        return;
    // The occurrence as the list shows it: columns HORA, LINHA, MOTORISTA, T_OCO, OT_DES,
    // OBSERVAÇÃO.
    const TachographOccurrence listed{listDay_,
                                      listVehicle_,
                                      int(db::toInteger(list_->current(3))),
                                      db::toText(list_->current(2)),
                                      db::toText(list_->current(0)),
                                      db::toText(list_->current(1)),
                                      db::toText(list_->current(5))};
    erase(TachographTable, [&] { return deleteTachograph(database(), listCompany_, listed); });
}

// Reopening the list first shows what is stored now. The date and the chosen type are kept at both
// stages; the vehicle goes only when the time is already blank.
void TT_dig_taco::LimparClick() {
    if (dayFilled() && dateOf(dat_).isValid())
        openDay(dateOf(dat_));
    incluir_->setEnabled(false);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{lin_, mot_, obs_})
        e->setText(QString());
    desLin_->clear();
    desMot_->clear();
    // First the time, keeping the day and the vehicle for the next occurrence; then the vehicle.
    if (timeFilled(hor_)) {
        hor_->setText(THoraEdit::Blank);
        hor_->setFocus();
        return;
    }
    list_->close();
    car_->setText(QString());
    carDes1_->clear();
    carDes2_->clear();
    car_->setFocus();
}

// The form changes only when a row comes back; closing the look-up without a choice leaves every
// field as it was.
void TT_dig_taco::consultaTacoClick() {
    auto picker = std::make_unique<TT_con_taco>(database(), this);
    picker->preset(dat_->text());
    if (const std::optional<QStringList> row = pickRow(std::move(picker), QStringLiteral("A")))
        returned(*row);
}

// All three fields are set before carExit, which needs the date and the vehicle together to list
// the day. The date comes as ISO text, and another format would give an invalid date.
void TT_dig_taco::returned(const QStringList& row) {
    dat_->setDate(QDate::fromString(row.value(0), Qt::ISODate));
    hor_->setText(row.value(1));
    car_->setText(row.value(2));
    carExit();
}

} // namespace followup
