/*
 * Keeps the unit registers of five equipment kinds and moves units between stock, vehicles and
 * scrap. One row of makeKinds supplies the table names, column prefixes and texts, and the
 * functions build their SQL from that row while typed values travel as bound parameters. A caller
 * loads a unit with findUnit and hands that copy back to alterUnit or deleteUnit, which compare it
 * with the stored row before writing. Only allocate changes condition, vehicle and last movement,
 * together with the movement row that records it. Refusals found inside a transaction return
 * before its commit.
 */
#include "registry/monitoring_equipment/monitoring.h"

#include "core/generic.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

// One row a kind, every text as the forms and prints show it.
QList<MonitoringKind> makeKinds() {
    // The texts are plain literals with accented letters, so this source must stay in UTF-8 for
    // them to come out right.
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    const QStringList plainOrders = {u("Por Código"), u("Por Marca/Modelo"), u("Por Nº de Série"),
                                     u("Por Condição"), u("Por Veículo")};
    const QStringList brandStock = {u("CÓDIGO"), u("MARCA/MODELO"), u("Nº DE SÉRIE")};
    // Designated initialisers must follow the order in which the struct declares its fields, and a
    // field left out takes its default. Camera and Brelum share the prefixes C_ and MC_, so their
    // tables alone tell their columns apart. Forms and prints also match some of these texts, as
    // registerPrintQuery does with the order captions.
    return {
        {.id = MonitoringKindId::Gps,
         .formName = u("TT_cad_gps"),
         .caption = u("Módulo GPS"),
         .table = u("MANCADGPS"),
         .prefix = u("G_"),
         .movementTable = u("MANMOVGPS"),
         .movementPrefix = u("MG_"),
         .ownColumn = u("G_ID"),
         .panelTitle = u("MOVIMENTAÇÃO DE MÓDULOS GPS"),
         .stockCaption = u(" Módulos GPS em Estoque "),
         .currentLabel = u("Módulo Atual:"),
         .newLabel = u("Novo Módulo:"),
         .stockTitles = {u("CÓDIGO"), u("Nº DE SÉRIE"), u("ID")},
         .newUnitMessage =
             u("Novos Módulos de GPS deverão, obrigatóriamente, serem alocados em Estoque"),
         .notFoundMessage = u("Módulo GPS não encontrado."),
         .installedMessage = u("Módulo GPS encontra-se alocado no Veículo "),
         .scrappedMessage = u("Módulo GPS encontra-se na Sucata."),
         .registerChoice = u("Cadastro dos Módulos GPS"),
         .registerOrders = {u("Por Código"), u("Por Marca/Modelo"), u("Por Nº de Série"),
                            u("Por ID"), u("Por Condição"), u("Por Veículo")},
         .movementOrderItem = u("Por Módulo"),
         .rangeFirst = u("Módulo Inicial:"),
         .rangeLast = u("Módulo Final:"),
         .registerTitle = u("Cadastro de Módulos GPS"),
         .movementTitle = u("Movimento de Alocação de Módulos GPS"),
         .movementHeading = u("MÓDULO")},
        {.id = MonitoringKindId::Dvr,
         .formName = u("TT_cad_dvr"),
         .caption = u("DVR"),
         .table = u("MANCADDVR"),
         .prefix = u("D_"),
         .movementTable = u("MANMOVDVR"),
         .movementPrefix = u("MD_"),
         .panelTitle = u("MOVIMENTAÇÃO DE DVR"),
         .stockCaption = u(" DVR em Estoque "),
         .currentLabel = u("DVR Atual:"),
         .newLabel = u("Novo DVR:"),
         .stockTitles = brandStock,
         .newUnitMessage = u("Novo DVR deverá, obrigatóriamente, ser alocado em Estoque"),
         .notFoundMessage = u("DVR não encontrado."),
         .installedMessage = u("DVR encontra-se alocado no Veículo "),
         .scrappedMessage = u("DVR encontra-se na Sucata."),
         .registerChoice = u("Cadastro de DVR"),
         .registerOrders = plainOrders,
         .movementOrderItem = u("Por DVR"),
         .rangeFirst = u("Módulo Inicial:"),
         .rangeLast = u("Módulo Final:"),
         .registerTitle = u("Cadastro de DVR"),
         .movementTitle = u("Movimento de Alocação de DVR"),
         .movementHeading = u("DVR")},
        {.id = MonitoringKindId::Camera,
         .formName = u("TT_cad_cam"),
         .caption = u("CÂMERAS"),
         .table = u("MANCADCAM"),
         .prefix = u("C_"),
         .movementTable = u("MANMOVCAM"),
         .movementPrefix = u("MC_"),
         .severalPerVehicle = true,
         .panelTitle = u("MOVIMENTAÇÃO DE CÂMERAS"),
         .stockCaption = u(" Câmeras em Estoque "),
         .currentLabel = u("Câmeras a Retirar:"),
         .newLabel = u("Nova Câmera:"),
         .stockTitles = brandStock,
         .newUnitMessage = u("Nova Câmera deverá, obrigatóriamente, ser alocada em Estoque"),
         .notFoundMessage = u("Câmera não encontrada."),
         .installedMessage = u("Câmera encontra-se alocada no Veículo "),
         .scrappedMessage = u("Câmera encontra-se na Sucata."),
         .registerChoice = u("Cadastro de Câmeras"),
         .registerOrders = plainOrders,
         .movementOrderItem = u("Por Câmeras"),
         .rangeFirst = u("Módulo Inicial:"),
         .rangeLast = u("Módulo Final:"),
         .registerTitle = u("Cadastro de Câmeras"),
         .movementTitle = u("Movimento de Alocação de Câmeras"),
         .movementHeading = u("CÂMERA")},
        {.id = MonitoringKindId::Extinguisher,
         .formName = u("TT_cad_extintor"),
         .caption = u("Extintor de Incêndio"),
         .table = u("MANCADEXT"),
         .prefix = u("E_"),
         .movementTable = u("MANMOVEXT"),
         .movementPrefix = u("EX_"),
         .ownColumn = u("E_VEN"),
         .panelTitle = u("MOVIMENTAÇÃO DO EXTINTOR DE INCÊNDIO"),
         .stockCaption = u(" Extintor em Estoque "),
         .currentLabel = u("Extintor Atual:"),
         .newLabel = u("Novo Extintor:"),
         .stockTitles = {u("CÓDIGO"), u("Nº DE SÉRIE"), u("VENCIMENTO")},
         .newUnitMessage =
             u("Novos Extintores deverão, obrigatóriamente, serem alocados em Estoque"),
         .notFoundMessage = u("Extintor de Incêndio não encontrado."),
         .installedMessage = u("Extintor de Incêndio encontra-se alocado no Veículo "),
         .scrappedMessage = u("Extintor de Incêndio encontra-se na Sucata."),
         .registerChoice = u("Cadastro dos Extintores de Incêndio"),
         .registerOrders = {u("Por Código"), u("Por Marca/Modelo"), u("Por Nº de Série"),
                            u("Por Vencimento"), u("Por Condição"), u("Por Veículo")},
         .movementOrderItem = u("Por Extintor"),
         .rangeFirst = u("Extintor Inicial:"),
         .rangeLast = u("Extintor Final:"),
         .ordersOpenEmpty = true,
         .registerTitle = u("Cadastro de Extintores de Incêndio"),
         .movementTitle = u("Movimento de Alocação de Extintores de Incêndio"),
         .movementHeading = u("MOVIMENTAÇÃO")},
        {.id = MonitoringKindId::Brelum,
         .formName = u("TT_cad_brelum"),
         .caption = u("Módulo Brelum"),
         .table = u("MANCADBRELUM"),
         .prefix = u("C_"),
         .movementTable = u("MANMOVBRELUM"),
         .movementPrefix = u("MC_"),
         .codeWidth = 15,
         .severalPerVehicle = true,
         .panelTitle = u("MOVIMENTAÇÃO"),
         .stockCaption = u(" Módulos em Estoque "),
         .currentLabel = u("Módulos a Retirar:"),
         .newLabel = u("Novo Módulo:"),
         .stockTitles = brandStock,
         .newUnitMessage = u("Novo Módulo deverá, obrigatóriamente, ser alocado em Estoque"),
         .notFoundMessage = u("Módulo não encontrado."),
         .installedMessage = u("Módulo encontra-se alocado no Veículo "),
         .scrappedMessage = u("Módulo encontra-se em Sucata."),
         .registerChoice = u("Cadastro dos Módulos Brelum"),
         .registerOrders = plainOrders,
         .movementOrderItem = u("Por Módulo"),
         .rangeFirst = u("Módulo Inicial:"),
         .rangeLast = u("Módulo Final:"),
         .registerTitle = u("Cadastro de Módulos Brelum"),
         .movementTitle = u("Movimento de Alocação de Módulos Brelum"),
         .movementHeading = u("MÓDULOS")},
    };
}

// The register list's columns in order: each with the columns its title orders by.
struct ListColumn {
    QString title;
    QString column;
    // The list's own column comes first and the rest settle ties, so equal brands still come out
    // by code.
    QStringList order;
};

// Titles, selected columns and the clicked column number all come from this one list, so a column
// added here moves in step everywhere. Each kind ends up with six columns: a GPS module has ID in
// fourth place, while a DVR has no own column and closes with the last movement.
QList<ListColumn> listColumns(const MonitoringKind& k) {
    const QString cod = k.column("COD");
    auto by = [&](const QString& c) { return QStringList{c, cod}; };
    QList<ListColumn> l = {
        {QStringLiteral("CÓDIGO"), cod, {cod}},
        {QStringLiteral("MARCA/MODELO"), k.column("MAR"), by(k.column("MAR"))},
        {QStringLiteral("Nº DE SÉRIE"), k.column("SER"), by(k.column("SER"))},
    };
    if (k.isGps())
        l.append({QStringLiteral("ID"), k.ownColumn, by(k.ownColumn)});
    if (k.isExtinguisher())
        l.append({QStringLiteral("VENCIMENTO"), k.ownColumn, by(k.ownColumn)});
    // Ties on the condition go by vehicle, which brings the installed units of one vehicle
    // together.
    l.append({QStringLiteral("CONDIÇÃO"), k.column("CON"), {k.column("CON"), k.column("CAR")}});
    l.append({QStringLiteral("VEÍCULO"), k.column("CAR"), by(k.column("CAR"))});
    // The last movement takes the place of the own column: a kind shows one or the other, never
    // both.
    if (k.ownColumn.isEmpty())
        l.append({QStringLiteral("ULT MOVIMENTO"), k.column("ULT"), by(k.column("ULT"))});
    return l;
}

// findUnit reads these columns by position, 0 to 6. The own column is last so that its absence
// shifts none of the others; a new column must be added with its reading there.
QString selectUnit(const MonitoringKind& k) {
    QStringList c = {k.column("COD"), k.column("MAR"), k.column("SER"),
                     k.column("CON"), k.column("CAR"), k.column("ULT")};
    if (!k.ownColumn.isEmpty())
        c << k.ownColumn;
    return QStringLiteral("SELECT %1 FROM %2").arg(c.join(QStringLiteral(", ")), k.table);
}

// Reports the first text over its limit: 20 for brand and serial, 4 for the GPS ID. The
// extinguisher's own column is a date and has no width to check. Both includeUnit and alterUnit
// call it before opening their transaction.
std::optional<Refusal> refuseWideTexts(const MonitoringKind& k, const Unit& u) {
    if (auto r = refuseTooLong(QStringLiteral("mar"), QStringLiteral("Marca/Modelo"), u.brand, 20))
        return r;
    if (auto r = refuseTooLong(QStringLiteral("ser"), QStringLiteral("Nº de Série"), u.serial, 20))
        return r;
    if (k.isGps())
        return refuseTooLong(QStringLiteral("idi"), QStringLiteral("ID"), u.id, 4);
    return std::nullopt;
}

// The brand, serial and own column, in that order, for both writes.
QStringList dataColumns(const MonitoringKind& k) {
    // The order here is a contract with bindData, which supplies the values by position.
    QStringList c = {k.column("MAR"), k.column("SER")};
    if (!k.ownColumn.isEmpty())
        c << k.ownColumn;
    return c;
}

void bindData(db::Query& q, const MonitoringKind& k, const Unit& u) {
    // Must bind exactly one value for each name in dataColumns, in the same order. A new kind with
    // an own column needs its branch here too, or the placeholders and values stop matching.
    q.bind(u.brand.trimmed()).bind(u.serial.trimmed());
    if (k.isGps())
        q.bind(u.id.trimmed());
    else if (k.isExtinguisher())
        q.bind(u.expiry);
}

// Adds each condition together with its value, so the placeholders keep the order of the values. A
// blank limit leaves its side open: with only a first code the result is a single ">= ?", and with
// neither the range adds nothing. Both limits are inclusive.
void rangeCondition(const QString& column, const QString& first, const QString& last,
                    QVariantList& values, QStringList& where) {
    if (!first.trimmed().isEmpty()) {
        where << column + QStringLiteral(" >= ?");
        values << first;
    }
    if (!last.trimmed().isEmpty()) {
        where << column + QStringLiteral(" <= ?");
        values << last;
    }
}

// The leading blank lets the result be appended straight after the table name. No conditions means
// no WHERE at all, hence every row.
QString whereClause(const QStringList& where) {
    return where.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

} // namespace

const QList<MonitoringKind>& monitoringKinds() {
    // Built on the first call and kept until the program ends. References to its rows therefore
    // stay valid, which MonitoringRegisterForm relies on by holding one as a member.
    static const QList<MonitoringKind> kinds = makeKinds();
    return kinds;
}

// An id without a row yields the first one, GPS, because a reference has to be returned.
const MonitoringKind& monitoringKind(MonitoringKindId id) {
    for (const MonitoringKind& k : monitoringKinds())
        if (k.id == id)
            return k;
    return monitoringKinds().first();
}

// The position of each word is the condition number in the tables: 0 Estoque, 1 Instalado, 2
// Sucata. Reordering them would mislabel stored units.
QStringList unitConditionWords() {
    return {QStringLiteral("Estoque"), QStringLiteral("Instalado"), QStringLiteral("Sucata")};
}

QString unitConditionWord(int condition) {
    // value() gives an empty text for a number outside the list, such as -1 or 3, instead of
    // failing.
    return unitConditionWords().value(condition);
}

// Brings a typed code to the kind's width, 15 for Brelum, so that it compares with stored codes.
// Blank input stays empty and is not filled, because callers take an empty code as "no unit" or
// "no limit".
QString normaliseUnitCode(const MonitoringKind& kind, const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : generic::preenche_zeros(t, kind.codeWidth);
}

// Gives no unit both for a blank code, without touching the database, and for one that is not
// registered. With RowRead::Locked the caller should already have its transaction open, since a
// row lock lasts only as long as that.
std::optional<Unit> findUnit(db::Database& db, const MonitoringKind& k, const QString& code,
                             RowRead how) {
    const QString c = normaliseUnitCode(k, code);
    if (c.isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(selectUnit(k) + QStringLiteral(" WHERE %1 = ?").arg(k.column("COD")) +
               lockClause(db, how),
           {c});
    if (!q.next())
        return std::nullopt;
    // The numbers follow the column order of selectUnit. Position 6 exists only for kinds with an
    // own column, so it is read only under those kinds.
    Unit u{q.text(0), q.text(1), q.text(2)};
    u.condition = int(q.integer(3));
    u.vehicle = q.text(4);
    u.last = q.date(5);
    if (k.isGps())
        u.id = q.text(6);
    else if (k.isExtinguisher())
        u.expiry = q.date(6);
    return u;
}

std::optional<Refusal> includeUnit(db::Database& db, const MonitoringKind& k, const Unit& u) {
    // A unit reaches a vehicle or the scrap through allocate, which also writes the movement.
    // Including it directly as installed would leave it without that record.
    if (u.condition != InStock)
        return Refusal{QStringLiteral("con"), k.newUnitMessage};
    if (auto r = refuseWideTexts(k, u))
        return r;
    const QStringList data = dataColumns(k);
    db::Transaction t(db);
    db::Query q(db);
    // %7 repeats ", ?" once for each data column. For GPS these are G_MAR, G_SER and G_ID, so the
    // values read (?, ?, ?, ?, 0, '', NULL): code, three data values, then in stock, no vehicle
    // and no last movement. Those last three are fixed, whatever the Unit carries.
    q.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?%7, 0, '', NULL)")
                  .arg(k.table, k.column("COD"), data.join(QStringLiteral(", ")), k.column("CON"),
                       k.column("CAR"), k.column("ULT"),
                       QStringLiteral(", ?").repeated(int(data.size()))));
    q.bind(normaliseUnitCode(k, u.code));
    bindData(q, k, u);
    q.exec();
    t.commit();
    return std::nullopt;
}

namespace {

const QString UnitCodeField = QStringLiteral("cod");

// The unit of `code` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedUnit(db::Database& db, const MonitoringKind& k,
                                              const QString& code, const Unit& loaded,
                                              KeyAction action) {
    // A code retyped after loading no longer names the loaded unit, so it is refused before any
    // read. Both sides are normalised, so blanks around the code make no difference.
    if (normaliseUnitCode(k, code) != normaliseUnitCode(k, loaded.code))
        return changedElsewhere(action, UnitCodeField);
    // The lock holds the row between this comparison and the caller's write; called outside a
    // transaction it would not protect that gap.
    return refuseUnlessLoaded(findUnit(db, k, code, RowRead::Locked), loaded, action,
                              UnitCodeField);
}

} // namespace

// Writes the brand, serial and own column only. Condition, vehicle and last movement are left to
// allocate, so changes to them in the Unit are not saved here.
std::optional<Refusal> alterUnit(db::Database& db, const MonitoringKind& k, const Unit& loaded,
                                 const Unit& u) {
    if (auto r = refuseWideTexts(k, u))
        return r;
    db::Transaction t(db);
    if (auto r = refuseUnlessLoadedUnit(db, k, u.code, loaded, KeyAction::Alteration))
        return r;
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(k.table, db::assignments(dataColumns(k)), k.column("COD")));
    // The SET values go first and the code last, as the placeholders stand in the statement.
    bindData(q, k, u);
    q.bind(normaliseUnitCode(k, u.code));
    // No row touched means the unit is no longer there under that code; the return skips the
    // commit.
    if (q.exec().rowsAffected() == 0)
        return changedElsewhere(KeyAction::Alteration, UnitCodeField);
    t.commit();
    return std::nullopt;
}

// Passes the loaded code as both codes, so the code comparison holds by itself and the check rests
// on the stored row. Only the register row is removed; the movement table is left as it is.
std::optional<Refusal> deleteUnit(db::Database& db, const MonitoringKind& k, const Unit& loaded) {
    db::Transaction t(db);
    if (auto r = refuseUnlessLoadedUnit(db, k, loaded.code, loaded, KeyAction::Deletion))
        return r;
    if (db::execute(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(k.table, k.column("COD")),
                    {normaliseUnitCode(k, loaded.code)}) == 0)
        return changedElsewhere(KeyAction::Deletion, UnitCodeField);
    t.commit();
    return std::nullopt;
}

QStringList unitListTitles(const MonitoringKind& kind) {
    QStringList titles;
    for (const ListColumn& c : listColumns(kind))
        titles << c.title;
    return titles;
}

// The position differs by kind: 4 for GPS and extinguishers, where the own column comes before it,
// and 3 for the others. Callers should ask here instead of fixing a number.
int unitListConditionColumn(const MonitoringKind& kind) {
    const QList<ListColumn> l = listColumns(kind);
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i).column == kind.column("CON"))
            return i;
    return -1;
}

// The column number is the position in unitListTitles. For a DVR, column 1 orders by D_MAR, D_COD;
// a number outside the list gives no request. The ORDER BY text comes from listColumns, not from
// the caller.
std::optional<db::ListRequest> unitList(const MonitoringKind& kind, int column) {
    const QList<ListColumn> l = listColumns(kind);
    if (column < 0 || column >= l.size())
        return std::nullopt;
    QStringList shown;
    for (const ListColumn& c : l)
        shown << c.column;
    return db::ListRequest{QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(shown.join(QStringLiteral(", ")), kind.table,
                                    l.at(column).order.join(QStringLiteral(", "))),
                           {}};
}

db::ListRequest stockList(const MonitoringKind& k) {
    // The three columns must match the kind's stockTitles. GPS lists G_COD, G_SER, G_ID, while a
    // DVR, having no own column, lists D_COD, D_MAR, D_SER.
    const QString third = k.ownColumn.isEmpty() ? k.column("SER") : k.ownColumn;
    const QString second = k.ownColumn.isEmpty() ? k.column("MAR") : k.column("SER");
    return {QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 0 ORDER BY %1")
                .arg(k.column("COD"), second, third, k.table, k.column("CON")),
            {}};
}

QStringList unitsOnVehicle(db::Database& db, const MonitoringKind& k, const QString& vehicle) {
    QStringList codes;
    // Units off a vehicle are stored with an empty vehicle, so a blank one names no vehicle and is
    // answered without a query.
    if (vehicle.trimmed().isEmpty())
        return codes;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 1 ORDER BY %1")
               .arg(k.column("COD"), k.table, k.column("CAR"), k.column("CON")),
           {vehicle.trimmed()});
    while (q.next())
        codes << q.text(0);
    return codes;
}

// Explains why a unit can't be installed, for the field of the new unit. A pass here is no
// reservation: the unit may be taken afterwards, so allocate tests the stock condition again in
// its own UPDATE.
std::optional<Refusal> checkNewUnit(db::Database& db, const MonitoringKind& k,
                                    const QString& code) {
    const auto refuse = [](const QString& message) {
        return Refusal{QStringLiteral("mod3"), message};
    };
    const std::optional<Unit> u = findUnit(db, k, code);
    if (!u)
        return refuse(k.notFoundMessage);
    // The message text ends in a blank, ready for the vehicle's number.
    if (u->condition == Installed)
        return refuse(k.installedMessage + u->vehicle);
    if (u->condition == Scrapped)
        return refuse(k.scrappedMessage);
    return std::nullopt;
}

// Installs one unit, removes another, or does both as a swap, then records a single movement. An
// empty code skips its half. The order matters: plain checks come first, then the two claims on
// units, and the movement is numbered and written only once both have succeeded.
AllocationResult allocate(db::Database& db, const MonitoringKind& k, const Allocation& a,
                          bool copyToVehicle) {
    AllocationResult result;
    // Returns a copy of the result with the refusal set; the sequence has not been assigned yet at
    // any of these calls.
    auto refuse = [&](const char* field, const QString& message) {
        result.refusal = Refusal{QString::fromLatin1(field), message};
        return result;
    };
    const QString vehicle = a.vehicle.trimmed();
    const QString removed = normaliseUnitCode(k, a.removed);
    const QString installed = normaliseUnitCode(k, a.installed);
    if (vehicle.isEmpty())
        return refuse("car2", AllocationVehicleMissing);
    if (!a.date.isValid())
        return refuse("dat", AllocationDateMissing);
    if (auto r = refuseTooLong(QStringLiteral("mot3"), QStringLiteral("Motivo"), a.reason, 60)) {
        result.refusal = r;
        return result;
    }
    if (!vehicleExists(db, vehicle))
        return refuse("car2", AllocationVehicleNotFound);

    db::Transaction t(db);
    if (!installed.isEmpty()) {
        // Taken only while still in stock: of two workstations installing it, one wins.
        db::Query q(db);
        q.exec(
            QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ?, %4 = ? WHERE %5 = ? AND %2 = 0")
                .arg(k.table, k.column("CON"), k.column("CAR"), k.column("ULT"), k.column("COD")),
            {vehicle, a.date, installed});
        // Anything but one row means the unit was not free. checkNewUnit then finds the reason,
        // and the fallback message serves when the unit turns out free by the time it is read
        // again.
        if (q.rowsAffected() != 1)
            return refuse(
                "mod3",
                checkNewUnit(db, k, installed).value_or(Refusal{{}, k.notFoundMessage}).message);
    }
    // The unit must still be installed on this same vehicle. If it was moved meanwhile, the
    // refusal leaves before the commit, so the installation above isn't committed alone.
    // Destination 1 sends the unit to scrap and any other value to stock; either way its vehicle
    // is cleared.
    if (!removed.isEmpty()) {
        db::Query q(db);
        q.exec(
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = '', %4 = ? WHERE %5 = ? AND %2 = 1 AND "
                           "%3 = ?")
                .arg(k.table, k.column("CON"), k.column("CAR"), k.column("ULT"), k.column("COD")),
            {int(a.destination == 1 ? Scrapped : InStock), a.date, removed, vehicle});
        if (q.rowsAffected() != 1)
            return refuse("mod2", AllocationRemovedGone);
    }
    const QString mov = k.movementTable;
    const QString dat = k.movementColumn("DAT");
    const QString car = k.movementColumn("CAR");
    // Numbers run within one date and vehicle, so a sequence identifies a movement only together
    // with those two.
    result.sequence =
        int(db::nextNumber(db, mov, k.movementColumn("SEQ"),
                           QStringLiteral("%1 = ? AND %2 = ?").arg(dat, car), {a.date, vehicle}));
    // SAI takes the unit removed and ENT the one installed; the side not used is stored as an
    // empty text.
    db::execute(
        db,
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, ?, "
                       "?, ?, ?)")
            .arg(mov, dat, car, k.movementColumn("SEQ"), k.movementColumn("SAI"),
                 k.movementColumn("ENT"), k.movementColumn("MOT"), k.movementColumn("DES")),
        {a.date, vehicle, result.sequence, removed, installed, a.reason.trimmed(), a.destination});
    if (k.isExtinguisher() && copyToVehicle && !installed.isEmpty()) {
        // The allocation carries only the code, so the expiry date is read from the register
        // within the same transaction.
        const std::optional<Unit> u = findUnit(db, k, installed);
        // Every company's row of the number: the registers know vehicles by number alone.
        db::Query q(db);
        q.prepare(QStringLiteral("UPDATE MANCARRO SET C_NEX = ?, C_DEX = ? WHERE C_COD = ?"));
        q.bind(installed).bind(u ? u->expiry : QDate()).bind(vehicle);
        q.exec();
    }
    // Unit conditions, movement and vehicle copy take effect together here.
    t.commit();
    return result;
}

db::ListRequest registerPrintQuery(const MonitoringKind& k, const RegisterPrintFilter& f) {
    // The aliases give the print the same field names for every kind, whatever the prefix. OWN is
    // present only for kinds with an own column.
    QStringList select = {
        k.column("COD") + QStringLiteral(" AS COD"), k.column("MAR") + QStringLiteral(" AS MAR"),
        k.column("SER") + QStringLiteral(" AS SER"), k.column("CON") + QStringLiteral(" AS CON"),
        k.column("CAR") + QStringLiteral(" AS CAR"), k.column("ULT") + QStringLiteral(" AS ULT")};
    if (!k.ownColumn.isEmpty())
        select << k.ownColumn + QStringLiteral(" AS OWN");
    db::ListRequest r;
    QStringList where;
    // A condition outside 0 to 2, such as 3, sets no filter and lists every unit.
    if (f.condition >= 0 && f.condition <= 2) {
        where << k.column("CON") + QStringLiteral(" = ?");
        r.values << f.condition;
    }
    // Comes after the condition because the values are bound by position and must follow the order
    // of the WHERE parts.
    rangeCondition(k.column("COD"), normaliseUnitCode(k, f.first), normaliseUnitCode(k, f.last),
                   r.values, where);
    r.sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), k.table) +
            whereClause(where);
    // The order items by their caption: the kinds list different items.
    const QString item = k.registerOrders.value(f.order);
    const QString cod = k.column("COD");
    // The same index means different things by kind: 3 is "Por ID" for GPS but "Por Condição" for
    // a DVR. A caption changed in makeKinds must be changed here too, or that choice loses its
    // ordering.
    QStringList order;
    if (item == u"Por Código")
        order = {cod};
    else if (item == u"Por Marca/Modelo")
        order = {k.column("MAR"), cod};
    else if (item == u"Por Nº de Série")
        order = {k.column("SER"), cod};
    else if (item == u"Por ID" || item == u"Por Vencimento")
        order = {k.ownColumn, cod};
    else if (item == u"Por Condição")
        order = {k.column("CON"), k.column("CAR"), cod};
    else if (item == u"Por Veículo")
        order = {k.column("CAR"), cod};
    // An index outside the kind's list, such as -1 for nothing chosen, gives an empty caption and
    // so no ORDER BY.
    if (!order.isEmpty())
        r.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return r;
}

db::ListRequest movementPrintQuery(const MonitoringKind& k, const MovementPrintFilter& f) {
    auto c = [&](const char* s) { return k.movementColumn(s); };
    db::ListRequest r;
    // The period is not optional: both dates are always bound, and both days are included. They
    // come before the code limits, matching the order of the values.
    QStringList where = {c("DAT") + QStringLiteral(" >= ?"), c("DAT") + QStringLiteral(" <= ?")};
    r.values << f.from << f.to;
    // The code range looks at SAI, the unit taken off.
    rangeCondition(c("SAI"), normaliseUnitCode(k, f.first), normaliseUnitCode(k, f.last), r.values,
                   where);
    r.sql = QStringLiteral("SELECT %1 AS DAT, %2 AS CAR, %3 AS SEQ, %4 AS SAI, %5 AS ENT, %6 AS "
                           "MOT, %7 AS DES FROM %8")
                .arg(c("DAT"), c("CAR"), c("SEQ"), c("SAI"), c("ENT"), c("MOT"), c("DES"),
                     k.movementTable) +
            whereClause(where);
    // Position is the chosen order: 0 by date, 1 by removed unit, 2 by vehicle. The sequence comes
    // last since it counts within a date and vehicle. Any other index leaves the rows unordered.
    const QList<QStringList> orders = {{c("DAT"), c("CAR"), c("SEQ")},
                                       {c("SAI"), c("CAR"), c("SEQ")},
                                       {c("CAR"), c("DAT"), c("SEQ")}};
    if (f.order >= 0 && f.order < orders.size())
        r.sql += QStringLiteral(" ORDER BY ") + orders.at(f.order).join(QStringLiteral(", "));
    return r;
}

QList<InstalledUnit> installedUnits(db::Database& db, const MonitoringKind& k) {
    db::Query q(db);
    // The condition is the same in every row, so the effective order is vehicle, last movement,
    // then code. Units of one vehicle thus arrive together, which lets a reader group them in one
    // pass.
    q.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 1 ORDER BY %5, %1, %3, %2")
               .arg(k.column("CAR"), k.column("COD"), k.column("ULT"), k.table, k.column("CON")));
    QList<InstalledUnit> units;
    while (q.next())
        units.append({q.text(0), q.text(1), q.date(2)});
    return units;
}

db::ListRequest activeVehiclesList(const QString& company, bool consolidate) {
    db::ListRequest vehicles{
        QStringLiteral("SELECT C_EMP, C_COD, C_PLA FROM MANCARRO WHERE C_CON = 'A'"), {}};
    // Consolidating drops the company filter; the ordering by C_EMP first still keeps each
    // company's vehicles together.
    if (!consolidate) {
        vehicles.sql += QStringLiteral(" AND C_EMP = ?");
        vehicles.values << company.trimmed();
    }
    vehicles.sql += QStringLiteral(" ORDER BY C_EMP, C_COD");
    return vehicles;
}

} // namespace registry
