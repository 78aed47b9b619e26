/*
 * Lets a clerk register, alter, delete, list, print and allocate to vehicles the units of one kind
 * of monitoring equipment; the kind decides which fields exist, their code width and their titles.
 * Leaving the code field looks the unit up, keeps the stored record in unit_ and sets the caption
 * of the include button, from which the later click tells an inclusion from an alteration. The
 * allocation panel gathers a vehicle, the unit on it and a new unit, and hands them over in one
 * call. Clearing the form or leaving a panel reads the unit list again in the order last marked.
 */
#include "registry/monitoring_equipment/cad_monitoring.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "db/system_parameters.h"
#include "registry/monitoring_equipment/monitoring_prints.h"
#include "registry/shared/date_field.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/panel_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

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

using parts::label;
using parts::named;

namespace {

QString conditionText(const QVariant& v) {
    return unitConditionWord(int(db::toInteger(v)));
}

QLineEdit* display(const char* name, QWidget* parent) {
    auto* e = parts::textField(name, 20, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Only the register's own code field is given tag 1; those of the allocation and print panels get
// 0.
TTextEdit* unitCode(const char* name, const MonitoringKind& k, int tag, QWidget* parent) {
    auto* e = named(new TTextEdit(parent), QString::fromLatin1(name));
    e->setTag(tag);
    e->setMaxLength(k.codeWidth);
    return e;
}

} // namespace

// The three build methods must run before setPanels, connect and guard, which use the widgets they
// create. Kinds without an ID or an expiry leave idi_ or ven_ null, and the rest of the form tests
// these pointers instead of the kind. The guard takes the last typed field of the register: the
// expiry if there is one, else the ID, else the serial number.
MonitoringRegisterForm::MonitoringRegisterForm(MonitoringKindId kind, db::Database& db,
                                               QWidget* parent)
    : EquipmentForm(monitoringKind(kind).formName, monitoringKind(kind).caption, parent)
    , kind_(monitoringKind(kind))
    , db_(db) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRegister());

    QList<ui::RowsGrid::Column> columns;
    for (const QString& t : unitListTitles(kind_))
        columns.append({t});
    columns[unitListConditionColumn(kind_)].format = conditionText;
    // Date columns are recognised by their title, so a title reworded in unitListTitles loses its
    // date format without any error.
    const QStringList titles = unitListTitles(kind_);
    for (int i = 0; i < titles.size(); ++i)
        if (titles.at(i) == u"ULT MOVIMENTO" || titles.at(i) == u"VENCIMENTO")
            columns[i].format = parts::dateText;
    consulta_ = new ui::RowsGrid(QStringLiteral("consulta"), columns, this, ui::RegistryList);
    layout->addWidget(consulta_);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    incluir_ = button("&Incluir", "incluir", buttons_);
    excluir_ = button("&Excluir", "excluir", buttons_);
    auto* procurar = button("Alo&Cação...", "procurar", buttons_);
    auto* imprimir = button("Im&primir...", "Imprimir2", buttons_);
    auto* limpar = button("&Limpar", "limpar", buttons_);
    for (QPushButton* b : {incluir_, excluir_, procurar, imprimir, limpar})
        row->addWidget(b);
    layout->addWidget(buttons_);
    layout->addWidget(buildAllocation());
    layout->addWidget(buildPrint());
    setPanels({alocacao_, impressao_}, {cadastro_, consulta_, buttons_});

    connect(consulta_, &ui::RowsGrid::titleClicked, this,
            &MonitoringRegisterForm::consultaTitleClick);
    connect(consulta_, &ui::RowsGrid::rowActivated, this,
            &MonitoringRegisterForm::consultaDblClick);
    connect(cod_, &EditControl::exited, this, &MonitoringRegisterForm::codExit);
    connect(procurar, &QPushButton::clicked, this, &MonitoringRegisterForm::procurarClick);
    connect(imprimir, &QPushButton::clicked, this, &MonitoringRegisterForm::Imprimir2Click);
    connect(limpar, &QPushButton::clicked, this, &MonitoringRegisterForm::LimparClick);
    // Nothing can be written until codExit has looked a code up and enabled the buttons.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    // The allocation and the print panels are actions of their own, not values of the unit.
    guard(
        cod_, {impressao_},
        ven_   ? ven_
        : idi_ ? idi_
               : ser_,
        incluir_, [this] { IncluirClick(); }, excluir_, [this] { ExcluirClick(); });
    // The units are the garage's, whichever company reads them.
    typed().recordsOfNoCompany();
}

QGroupBox* MonitoringRegisterForm::buildRegister() {
    cadastro_ =
        named(new QGroupBox(QStringLiteral(" Cadastro "), this), QStringLiteral("cadastro"));
    auto* g = new QGridLayout(cadastro_);
    cod_ = unitCode("cod", kind_, 1, cadastro_);
    mar_ = parts::textField("mar", 20, cadastro_);
    ser_ = parts::textField("ser", 20, cadastro_);
    con_ = named(new QComboBox(cadastro_), QStringLiteral("con"));
    con_->addItems(unitConditionWords());
    // The clerk cannot change the condition here: codExit and LimparClick set it, and shown()
    // still reads its index into the unit.
    con_->setEnabled(false);
    car_ = display("car", cadastro_);
    ult_ = display("ult", cadastro_);
    QList<parts::FieldRow> rows = {{QStringLiteral("Código:"), cod_},
                                   {QStringLiteral("Marca/Modelo:"), mar_},
                                   {QStringLiteral("Nº de Série:"), ser_}};
    if (kind_.isGps()) {
        idi_ = parts::textField("idi", 4, cadastro_);
        rows.append({QStringLiteral("ID:"), idi_});
    }
    if (kind_.isExtinguisher()) {
        ven_ = named(new TDataEdit(cadastro_), QStringLiteral("ven"));
        rows.append({QStringLiteral("Vencimento:"), ven_});
    }
    parts::addFieldRows(g, rows);
    parts::addFieldRows(g,
                        {{QStringLiteral("Condição:"), con_},
                         {QStringLiteral("Veículo:"), car_},
                         {QStringLiteral("Ultima Movimentação:"), ult_}},
                        0, 2);
    return cadastro_;
}

QGroupBox* MonitoringRegisterForm::buildAllocation() {
    alocacao_ = named(new QGroupBox(kind_.panelTitle, this), QStringLiteral("alocacao"));
    auto* g = new QGridLayout(alocacao_);
    dat_ = named(new TDataEdit(alocacao_), QStringLiteral("dat"));
    dat_->setFocusPolicy(Qt::ClickFocus);
    car2_ = parts::freeCodeField("car2", VehicleCodeWidth, alocacao_);
    g->addWidget(label("Data:", alocacao_), 0, 0);
    g->addWidget(dat_, 0, 1);
    g->addWidget(label("Veículo:", alocacao_), 1, 0);
    g->addWidget(car2_, 1, 1);
    g->addWidget(new QLabel(kind_.currentLabel, alocacao_), 2, 0);
    // Just one of mod2List_ and mod2Text_ is created. The other methods choose between them by
    // testing mod2Text_, which must therefore stay null for a kind with several units per vehicle.
    if (kind_.severalPerVehicle) {
        mod2List_ = named(new QComboBox(alocacao_), QStringLiteral("mod2"));
        g->addWidget(mod2List_, 2, 1);
    } else {
        mod2Text_ = display("mod2", alocacao_);
        g->addWidget(mod2Text_, 2, 1);
    }
    auto* stockBox = new QGroupBox(kind_.stockCaption, alocacao_);
    auto* sv = new QVBoxLayout(stockBox);
    QList<ui::RowsGrid::Column> columns;
    for (const QString& t : kind_.stockTitles)
        columns.append({t, t == u"VENCIMENTO" ? parts::dateText : nullptr});
    stock_ = new ui::RowsGrid(QStringLiteral("DBGrid1"), columns, stockBox, ui::RegistryList);
    sv->addWidget(stock_);
    // The stock takes rows 0 to 5 of the third column, beside the six fields, and the buttons take
    // row 6 across all three columns. A further field needs both the span and the button row
    // raised.
    g->addWidget(stockBox, 0, 2, 6, 1);
    mod3_ = unitCode("mod3", kind_, 0, alocacao_);
    des3_ = named(new QComboBox(alocacao_), QStringLiteral("des3"));
    // BitBtn1Click passes on the position, 0 for Estoque and 1 for Sucata, and not the word, so
    // reordering these items changes the destination of an allocation.
    des3_->addItems({QStringLiteral("Estoque"), QStringLiteral("Sucata")});
    mot3_ = parts::textField("mot3", 60, alocacao_);
    g->addWidget(new QLabel(kind_.newLabel, alocacao_), 3, 0);
    g->addWidget(mod3_, 3, 1);
    g->addWidget(label("Destino:", alocacao_), 4, 0);
    g->addWidget(des3_, 4, 1);
    g->addWidget(label("Motivo:", alocacao_), 5, 0);
    g->addWidget(mot3_, 5, 1);
    auto* row = new QHBoxLayout;
    auto* alocar = button("Alo&Car", "BitBtn1", alocacao_);
    auto* sair = button("&Sair", "sair_alocacao", alocacao_);
    row->addStretch();
    row->addWidget(alocar);
    row->addWidget(sair);
    g->addLayout(row, 6, 0, 1, 3);

    connect(car2_, &EditControl::exited, this, &MonitoringRegisterForm::car2Exit);
    connect(mod3_, &EditControl::exited, this, &MonitoringRegisterForm::mod3Exit);
    // A double click takes a unit of the stock; Enter there moves on, as in any list, so that no
    // unit is taken unseen. The list comes after the reason in the Tab order: from the vehicle,
    // the keyboard goes on to the units to take off and put on.
    connect(stock_, &ui::RowsGrid::rowActivated, this, &MonitoringRegisterForm::DBGrid1DblClick);
    setTabOrder(mot3_, stock_);
    connect(alocar, &QPushButton::clicked, this, &MonitoringRegisterForm::BitBtn1Click);
    connect(sair, &QPushButton::clicked, this, &MonitoringRegisterForm::SairClick);
    return alocacao_;
}

QGroupBox* MonitoringRegisterForm::buildPrint() {
    impressao_ =
        named(new QGroupBox(QStringLiteral("IMPRESSÃO"), this), QStringLiteral("impressao"));
    auto* v = new QVBoxLayout(impressao_);
    imp1_ = named(new QRadioButton(kind_.registerChoice, impressao_), QStringLiteral("imp1"));
    imp2_ = named(new QRadioButton(QStringLiteral("Movimento de Alocação"), impressao_),
                  QStringLiteral("imp2"));
    v->addWidget(imp1_);
    v->addWidget(imp2_);

    filtro1_ =
        named(new QGroupBox(QStringLiteral(" Filtro "), impressao_), QStringLiteral("filtro1"));
    auto* g = new QGridLayout(filtro1_);
    con10_ = named(new QComboBox(filtro1_), QStringLiteral("con10"));
    con10_->addItems(unitConditionWords() << QStringLiteral("<todos>"));
    mod10_ = unitCode("mod10", kind_, 0, filtro1_);
    mod11_ = unitCode("mod11", kind_, 0, filtro1_);
    ord10_ = named(new QComboBox(filtro1_), QStringLiteral("ord10"));
    ord10_->addItems(kind_.registerOrders);
    parts::addFieldRows(g, {{QStringLiteral("Condição:"), con10_},
                            {kind_.rangeFirst, mod10_},
                            {kind_.rangeLast, mod11_},
                            {QStringLiteral("Ordem:"), ord10_}});
    v->addWidget(filtro1_);

    filtro2_ =
        named(new QGroupBox(QStringLiteral(" Filtro "), impressao_), QStringLiteral("filtro2"));
    g = new QGridLayout(filtro2_);
    dat20_ = named(new TDataEdit(filtro2_), QStringLiteral("dat20"));
    dat21_ = named(new TDataEdit(filtro2_), QStringLiteral("dat21"));
    mod20_ = unitCode("mod20", kind_, 0, filtro2_);
    mod21_ = unitCode("mod21", kind_, 0, filtro2_);
    ord20_ = named(new QComboBox(filtro2_), QStringLiteral("ord20"));
    // The position chosen here is what movementPrint receives: 0 by date, 1 by the kind's own
    // item, 2 by vehicle.
    ord20_->addItems(
        {QStringLiteral("Por Data"), kind_.movementOrderItem, QStringLiteral("Por Veículo")});
    parts::addFieldRows(g, {{QStringLiteral("Data Inicial:"), dat20_},
                            {QStringLiteral("Data Final:"), dat21_},
                            {kind_.rangeFirst, mod20_},
                            {kind_.rangeLast, mod21_},
                            {QStringLiteral("Ordem:"), ord20_}});
    v->addWidget(filtro2_);

    auto* row = new QHBoxLayout;
    auto* visualizar = button("&Visualizar", "visualizar", impressao_);
    auto* imprimir = button("&Imprimir", "imprimir", impressao_);
    auto* sair = button("&Sair", "sair_impressao", impressao_);
    for (QPushButton* b : {visualizar, imprimir, sair})
        row->addWidget(b);
    v->addLayout(row);
    // Both order lists open on their first item; the extinguisher's with none chosen.
    const int first = kind_.ordersOpenEmpty ? -1 : 0;
    // Set after addItems, because an empty combo box makes its first item current when items
    // arrive, which would undo the -1.
    ord10_->setCurrentIndex(first);
    ord20_->setCurrentIndex(first);
    con10_->setCurrentIndex(3);
    // Checking a radio button from code does not emit clicked, so imp1Click does not run here and
    // the second filter has to be hidden by hand.
    imp1_->setChecked(true);
    filtro2_->hide();

    connect(imp1_, &QRadioButton::clicked, this, &MonitoringRegisterForm::imp1Click);
    connect(imp2_, &QRadioButton::clicked, this, &MonitoringRegisterForm::imp1Click);
    connect(visualizar, &QPushButton::clicked, this, [this] { visualizarClick(true); });
    connect(imprimir, &QPushButton::clicked, this, [this] { visualizarClick(false); });
    connect(sair, &QPushButton::clicked, this, &MonitoringRegisterForm::SairClick);
    return impressao_;
}

// For extinguishers the parameter is read again on each call, so a changed setting takes effect in
// a form that stays open; when no parameters are found it counts as off. The list then returns to
// the order of its first column.
void MonitoringRegisterForm::FormActivate() {
    db::runHandled(
        [&] {
            if (kind_.isExtinguisher()) {
                const auto p = db::loadParameters(db_);
                copyToVehicle_ = p && db::SystemParameters::isOn(p->P_COMP_EXT);
            }
            consultaTitleClick(0);
        },
        this);
}

// A column for which unitList gives no request leaves the list as it is. The title is marked only
// after the rows have arrived, so a fetch that throws does not mark an order the list does not
// show. LimparClick and SairClick later ask the grid for this mark to repeat the same order.
void MonitoringRegisterForm::consultaTitleClick(int column) {
    const auto request = unitList(kind_, column);
    if (!request)
        return;
    db::runHandled(
        [&] {
            consulta_->setRows(db::fetch(db_, *request));
            consulta_->markOrdered(column);
        },
        this);
}

void MonitoringRegisterForm::consultaDblClick() {
    const QString code = db::toText(consulta_->current(0));
    if (code.trimmed().isEmpty())
        return;
    cod_->setText(code);
    // Called directly so that the unit is looked up and shown before the focus goes to the brand.
    codExit();
    mar_->setFocus();
}

// Three outcomes: an empty code leaves both buttons disabled; a known code fills the fields and
// enables alteration and exclusion; an unknown one enables inclusion only. For an unknown code the
// brand, serial number, ID and expiry are left as they stand, while the condition, vehicle and
// last movement, which the clerk cannot type, are reset.
void MonitoringRegisterForm::codExit() {
    db::runHandled(
        [&] {
            const bool given = !cod_->text().trimmed().isEmpty();
            if (given)
                cod_->setText(normaliseUnitCode(kind_, cod_->text()));
            const std::optional<Unit> u =
                given ? findUnit(db_, kind_, cod_->text()) : std::optional<Unit>();
            // Asked before anything is reset: when the answer is no, unit_, the buttons and the
            // other fields still belong together. Only the code field has been rewritten by then,
            // in its normalised form.
            if (!typed().mayShow(u.has_value()))
                return;
            incluir_->setEnabled(false);
            excluir_->setEnabled(false);
            // Forgets the previous unit first, so that an exclusion or alteration can never act on
            // a record left from another code.
            unit_ = Unit{};
            if (!given)
                return;
            if (u) {
                unit_ = *u;
                // The caption is also state, since IncluirClick compares it with "Incluir". The
                // initial "&Incluir", with its ampersand, would not match, but the button is
                // disabled while it shows; each path that enables it sets one of the two plain
                // captions first.
                incluir_->setText(QStringLiteral("Alterar"));
                excluir_->setEnabled(true);
                mar_->setText(u->brand);
                ser_->setText(u->serial);
                if (idi_)
                    idi_->setText(u->id);
                if (ven_)
                    parts::showDate(ven_, u->expiry);
                // The stored number serves directly as the list index, and shown() reads it back
                // the same way, so the order of unitConditionWords must agree with the condition
                // values.
                con_->setCurrentIndex(u->condition);
                car_->setText(u->vehicle);
                ult_->setText(parts::dateText(u->last));
                typed().recordShown();
            } else {
                incluir_->setText(QStringLiteral("Incluir"));
                con_->setCurrentIndex(InStock);
                car_->clear();
                ult_->clear();
            }
            incluir_->setEnabled(true);
        },
        this);
}

// Collects what the register shows as a Unit. The vehicle and the last movement are left at their
// defaults, as are the ID and the expiry for a kind without those fields.
Unit MonitoringRegisterForm::shown() const {
    Unit u;
    u.code = cod_->text();
    u.brand = mar_->text();
    u.serial = ser_->text();
    if (idi_)
        u.id = idi_->text();
    if (ven_)
        u.expiry = parts::dateOf(ven_);
    u.condition = con_->currentIndex();
    return u;
}

void MonitoringRegisterForm::IncluirClick() {
    const Unit u = shown();
    const bool inclusion = incluir_->text() == u"Incluir";
    // A new unit must start in stock; it gets to a vehicle through the allocation panel.
    if (inclusion && u.condition != InStock) {
        refuse({QStringLiteral("con"), kind_.newUnitMessage});
        return;
    }
    writeRegister(db_, inclusion, kind_.table, [&] {
        // An alteration passes both the record as codExit read it and the values now on the form.
        return inclusion ? includeUnit(db_, kind_, u) : alterUnit(db_, kind_, unit_, u);
    });
}

void MonitoringRegisterForm::ExcluirClick() {
    // Deletes the record found by codExit, whatever has since been typed over the fields.
    eraseRegister(db_, kind_.table, [&] { return deleteUnit(db_, kind_, unit_); });
}

// Returns the register to its state before any code was given: the loaded record is dropped and
// both buttons are disabled, so the next write needs a new lookup.
void MonitoringRegisterForm::LimparClick() {
    unit_ = Unit{};
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    incluir_->setText(QStringLiteral("&Incluir"));
    cod_->setText(QString());
    // The list may contain a null idi_, hence the test in the loop.
    for (QLineEdit* e : {mar_, ser_, idi_, car_, ult_})
        if (e)
            e->clear();
    if (ven_)
        ven_->setText(QString());
    con_->setCurrentIndex(InStock);
    cod_->setFocus();
    // Keeps the order in use, for example column 2 again; when the grid reports a negative column,
    // the list falls back to column 0.
    consultaTitleClick(std::max(0, consulta_->orderedColumn()));
}

// Empties the panel for the next allocation, with today's date and a freshly read stock. It
// queries the database without an error handler of its own, so callers run it inside
// db::runHandled.
void MonitoringRegisterForm::resetAllocation() {
    parts::showDate(dat_, Clock::today());
    car2_->setText(QString());
    if (mod2Text_)
        mod2Text_->clear();
    else
        mod2List_->clear();
    mod3_->setText(QString());
    mot3_->clear();
    des3_->setCurrentIndex(0);
    stock_->setRows(db::fetch(db_, stockList(kind_)));
    // A new allocation begins: what the panel shows now is nothing typed.
    typed().keepShown(formrules::valueFields(alocacao_));
}

void MonitoringRegisterForm::procurarClick() {
    openPanel(alocacao_);
    db::runHandled([&] { resetAllocation(); }, this);
    car2_->setFocus();
}

// The units of the previous vehicle are removed before any check, so an emptied or unknown vehicle
// code cannot leave them on show and have currentUnit() return one of them.
void MonitoringRegisterForm::car2Exit() {
    if (mod2Text_)
        mod2Text_->clear();
    else
        mod2List_->clear();
    if (car2_->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            if (!vehicleExists(db_, car2_->text())) {
                dialogs::warning(AllocationVehicleNotFound, this);
                car2_->setText(QString());
                car2_->setFocus();
                return;
            }
            const QStringList units = unitsOnVehicle(db_, kind_, car2_->text());
            if (mod2Text_) {
                // value(0) gives an empty text when the vehicle carries no unit of this kind,
                // where at(0) would fail.
                mod2Text_->setText(units.value(0));
                return;
            }
            // A blank entry comes first and is selected, so no unit is chosen for the clerk. A
            // vehicle with two units gives three entries, and currentUnit() trims the six spaces
            // to an empty text until one of the two is picked.
            mod2List_->addItem(QString(6, u' '));
            mod2List_->addItems(units);
            mod2List_->setCurrentIndex(0);
        },
        this);
}

// An empty code passes without a check, so the clerk can leave the field blank; a code that
// checkNewUnit refuses is reported on the field itself.
void MonitoringRegisterForm::mod3Exit() {
    if (mod3_->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            if (auto refused = checkNewUnit(db_, kind_, mod3_->text()))
                ui::refuseTyped(*refused, mod3_, this);
        },
        this);
}

// Copies the code from the first column of the stock row. An extinguisher is checked at once; for
// the other kinds nothing is checked here, and the check is left to the exit of the field.
void MonitoringRegisterForm::DBGrid1DblClick() {
    const QString code = db::toText(stock_->current(0));
    if (code.trimmed().isEmpty())
        return;
    mod3_->setText(code);
    if (kind_.isExtinguisher())
        mod3Exit();
}

QString MonitoringRegisterForm::currentUnit() const {
    return (mod2Text_ ? mod2Text_->text() : mod2List_->currentText()).trimmed();
}

// Requires a vehicle, asks for confirmation and then hands everything to allocate. Declining or
// being refused leaves the panel as typed, so the clerk can correct it; only success empties it.
void MonitoringRegisterForm::BitBtn1Click() {
    if (car2_->text().trimmed().isEmpty()) {
        dialogs::warning(AllocationVehicleMissing, this);
        car2_->setFocus();
        return;
    }
    db::runHandled(
        [&] {
            if (!confirm(QStringLiteral("Confirmar a Alocação ?")))
                return;
            // The values are matched to the members of Allocation by position: date, vehicle,
            // current unit, new unit, reason, destination. Several are texts, so swapping two of
            // them would still compile.
            const Allocation a{parts::dateOf(dat_), car2_->text(), currentUnit(),
                               mod3_->text(),       mot3_->text(), des3_->currentIndex()};
            const AllocationResult r = allocate(db_, kind_, a, copyToVehicle_);
            if (r.refusal) {
                refuse(*r.refusal);
                return;
            }
            // Reads the stock again as well, so that the list reflects the allocation just made
            // before the next one is typed.
            resetAllocation();
            car2_->setFocus();
        },
        this);
}

void MonitoringRegisterForm::Imprimir2Click() {
    openPanel(impressao_);
    // Brings the visible filter into line with the checked choice each time the panel opens.
    imp1Click();
}

void MonitoringRegisterForm::imp1Click() {
    filtro1_->setVisible(imp1_->isChecked());
    filtro2_->setVisible(imp2_->isChecked());
}

// Builds one page model from the chosen report, then shows it when preview is true or prints it
// otherwise. The filter values go to the report as they stand, except that the movement report
// insists on both dates.
void MonitoringRegisterForm::visualizarClick(bool preview) {
    db::runHandled(
        [&] {
            printing::report::PageModel model;
            if (imp1_->isChecked()) {
                model = registerPrint(db_, kind_,
                                      {con10_->currentIndex(), mod10_->text(), mod11_->text(),
                                       ord10_->currentIndex()});
            } else {
                const QDate from = parts::dateOf(dat20_);
                const QDate to = parts::dateOf(dat21_);
                // One missing or invalid date is enough to stop. The return leaves the lambda, so
                // showOrPrint is not reached with an empty model.
                if (!from.isValid() || !to.isValid()) {
                    dialogs::warning(MovementPeriodMissing, this);
                    dat20_->setFocus();
                    return;
                }
                model = movementPrint(
                    db_, kind_, {from, to, mod20_->text(), mod21_->text(), ord20_->currentIndex()});
            }
            parts::showOrPrint(model, preview, this);
        },
        this);
}

// Serves the Sair buttons of both panels. The question about typed values is asked only while the
// allocation panel is visible, so this test has to come before openPanel hides it; the print panel
// closes without asking.
void MonitoringRegisterForm::SairClick() {
    // The allocation typed and not made goes only when the clerk lets it go.
    if (alocacao_->isVisible() && !typed().mayLose(formrules::valueFields(alocacao_)))
        return;
    openPanel(nullptr);
    stock_->clearRows();
    // Allocations made in the panel may have changed the condition and vehicle of listed units, so
    // the list is read again, in the order it had.
    consultaTitleClick(std::max(0, consulta_->orderedColumn()));
}

} // namespace registry
