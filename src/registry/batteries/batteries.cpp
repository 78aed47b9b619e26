/*
 * Reads, checks and writes the battery rows of one company in MANBATER. An inclusion or alteration
 * first runs the checks that need no database, then opens a transaction, checks there what depends
 * on stored rows, and commits as its last step, so a refusal returns before the commit.
 * BatteryColumns and dataValues form a pair used by the writes, and findBattery reads in the same
 * order. Battery numbers pass through normaliseBatteryNumber on their way to the table, which
 * makes a short typed number and its zero-filled form the same key.
 */
#include "registry/batteries/batteries.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "registry/shared/company_rows.h"
#include "registry/shared/record_checks.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

// Every column but B_EM and B_NO, in the order both writes bind them.
const QString BatteryColumns =
    QStringLiteral("B_NF, B_SE, B_MA, B_TI, B_FO, B_DA, B_VA, B_CO, B_CA, B_PO, B_KM, B_KT");

// The values of BatteryColumns as they are bound.
QVariantList dataValues(const Battery& b) {
    // Position i here must hold the value of column i in BatteryColumns: a column added to one
    // list alone shifts what is bound after it. An invalid date becomes a null that still carries
    // the QDate type. Money is rounded to 2 places and km to 1, the scales findBattery reads them
    // with.
    return {b.B_NF,
            b.B_SE,
            b.B_MA,
            b.B_TI,
            b.B_FO,
            b.B_DA.isValid() ? QVariant(b.B_DA) : QVariant(QMetaType::fromType<QDate>()),
            b.B_VA.rounded(2).toVariant(),
            b.B_CO.trimmed(),
            padVehicleCode(b.B_CA),
            b.B_PO.trimmed().toUpper(),
            b.B_KM.rounded(1).toVariant(),
            b.B_KT.rounded(1).toVariant()};
}

// Only what the user changed is written: km posted meanwhile elsewhere stays.
const CompanyTable Batteries{QStringLiteral("MANBATER"),
                             QStringLiteral("B_EM"),
                             QStringLiteral("B_NO"),
                             BatteryColumns,
                             {{QStringLiteral("B_KM"), QStringLiteral("Km Total"), 1},
                              {QStringLiteral("B_KT"), QStringLiteral("Km de Troca"), 1}},
                             QStringLiteral("seq")};

} // namespace

// A typed " 123 " becomes seventeen zeros followed by 123. Blank input returns empty before the
// fill, and checkBattery then refuses it as a missing number.
QString normaliseBatteryNumber(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : generic::preenche_zeros(t, BatteryNumberWidth);
}

std::optional<Battery> findBattery(db::Database& db, const QString& company, const QString& number,
                                   RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT B_NO, ") + BatteryColumns +
               QStringLiteral(" FROM MANBATER WHERE B_EM = ? AND B_NO = ?") + lockClause(db, how),
           {company.trimmed(), normaliseBatteryNumber(number)});
    if (!q.next())
        return std::nullopt;
    Battery b;
    // The running index follows the SELECT: B_NO at 0, then BatteryColumns from 1 on, so the date
    // is at 6 and the last km at 12. Reordering the column list needs the same change here.
    int i = 0;
    for (QString* t : {&b.B_NO, &b.B_NF, &b.B_SE, &b.B_MA, &b.B_TI, &b.B_FO})
        *t = q.text(i++);
    b.B_DA = q.date(i++);
    b.B_VA = q.fixed(i++, 2);
    b.B_CO = q.text(i++);
    b.B_CA = q.text(i++);
    b.B_PO = q.text(i++);
    b.B_KM = q.fixed(i++, 1);
    b.B_KT = q.fixed(i++, 1);
    return b;
}

std::optional<Refusal> checkBatteryVehicle(db::Database& db, const QString& vehicle) {
    const QString code = padVehicleCode(vehicle);
    if (code.isEmpty())
        return std::nullopt;
    db::Query q(db);
    // An active row in any company accepts it.
    q.exec(QStringLiteral("SELECT C_CON FROM MANCARRO WHERE C_COD = ? ORDER BY C_CON"),
           {code.trimmed()});
    // Tells the two refusals apart: rows read but none with C_CON "A" gives VehicleNotActive, no
    // row at all gives VehicleNotFound.
    bool found = false;
    while (q.next()) {
        found = true;
        if (q.text(0) == u"A")
            return std::nullopt;
    }
    return Refusal{QStringLiteral("carro"), found ? VehicleNotActive : VehicleNotFound};
}

std::optional<Refusal> checkBattery(const Battery& b) {
    if (b.B_CO.trimmed() == u"1") {
        if (b.B_CA.trimmed().isEmpty())
            return Refusal{QStringLiteral("carro"),
                           QStringLiteral("Atenção! Condição da Bateria exige alocação num Carro")};
        if (b.B_PO.trimmed().isEmpty())
            return Refusal{QStringLiteral("pos"),
                           QStringLiteral("Atenção! Condição da Bateria exige posição num Carro")};
    }
    const QString number = normaliseBatteryNumber(b.B_NO);
    if (number.isEmpty() || !digitsOnly(number))
        return Refusal{QStringLiteral("seq"), QStringLiteral("Informe o número da Bateria.")};
    if (auto r = refuseTooLong(QStringLiteral("seq"), QStringLiteral("Número"), number,
                               BatteryNumberWidth))
        return r;
    return refuseFirstTooLong({
        {&b.B_NF, "num_nf", "Nº de Fogo", 8},
        {&b.B_SE, "serie", "Série", 20},
        {&b.B_MA, "marca", "Marca", 20},
        {&b.B_TI, "tipo", "Tipo", 20},
        {&b.B_FO, "forn", "Fornecedor", 6},
        {&b.B_CA, "carro", "Carro", 8},
        {&b.B_PO, "pos", "Lado", 1},
        {&b.B_CO, "", "Condição", 1},
    });
}

namespace {

// What the supplier's and the vehicle's exits refuse, for what the write writes: all of an
// inclusion, what an alteration changed from `loaded`.
std::optional<Refusal> refuseUnknownReferences(db::Database& db, const Battery& b,
                                               const Battery* loaded) {
    // With `loaded` null, as includeBattery passes it, both references are checked. In an
    // alteration an untouched supplier or vehicle is skipped, so a battery whose vehicle has since
    // become inactive can still have its other fields changed.
    if (!loaded || b.B_FO.trimmed() != loaded->B_FO.trimmed())
        if (auto r = refuseUnknownSupplier(db, b.B_FO, QStringLiteral("forn")))
            return r;
    if (!loaded || b.B_CA.trimmed() != loaded->B_CA.trimmed())
        return checkBatteryVehicle(db, b.B_CA);
    return std::nullopt;
}

// The battery as stored under the write's lock is still the one loaded; its km counters do not
// count, as other postings move them.
std::optional<Refusal> refuseUnlessLoadedBattery(db::Database& db, const QString& company,
                                                 const Battery& loaded, KeyAction action) {
    return refuseUnlessLoaded(findBattery(db, company, loaded.B_NO, RowRead::Locked), loaded,
                              action, QStringLiteral("seq"), [](Battery stored, const Battery& l) {
                                  // `stored` is a copy, so its km can be overwritten with the
                                  // loaded ones before the comparison. With 1000.0 loaded and
                                  // 1050.0 stored meanwhile, the row still counts as the same
                                  // battery; a changed brand does not.
                                  stored.B_KM = l.B_KM;
                                  stored.B_KT = l.B_KT;
                                  return stored == l;
                              });
}

} // namespace

std::optional<Refusal> includeBattery(db::Database& db, const QString& company, const Battery& b) {
    if (auto r = checkBattery(b))
        return r;
    db::Transaction t(db);
    if (auto r = refuseUnknownReferences(db, b, nullptr))
        return r;
    insertCompanyRow(db, Batteries, company, normaliseBatteryNumber(b.B_NO), dataValues(b));
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> alterBattery(db::Database& db, const QString& company, const Battery& loaded,
                                    const Battery& edited) {
    if (auto r = checkBattery(edited))
        return r;
    db::Transaction t(db);
    // The number is the key, and an alteration does not move a battery to another one: a number
    // retyped after the load is refused before a row is read. Both sides are padded first, so 123
    // and its zero-filled form compare equal.
    if (normaliseBatteryNumber(edited.B_NO) != normaliseBatteryNumber(loaded.B_NO))
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("seq"));
    if (auto r = refuseUnlessLoadedBattery(db, company, loaded, KeyAction::Alteration))
        return r;
    if (auto r = refuseUnknownReferences(db, edited, &loaded))
        return r;
    if (auto r = alterCompanyRow(db, Batteries, company, normaliseBatteryNumber(edited.B_NO),
                                 dataValues(loaded), dataValues(edited)))
        return r;
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteBattery(db::Database& db, const QString& company,
                                     const Battery& loaded) {
    return deleteCompanyRow(db, Batteries, company, normaliseBatteryNumber(loaded.B_NO), [&] {
        return refuseUnlessLoadedBattery(db, company, loaded, KeyAction::Deletion);
    });
}

std::optional<db::ListRequest> batteryList(const QString& company, int condition, int column) {
    static const char* const Order[] = {"B_NO", "B_NF", "B_MA", "B_TI", "B_CA", nullptr};
    // Index 5 is the KM column: it is in range but has a null entry in Order, so it gets the list
    // without a sort column. An index outside 0 to 5 gives no request.
    if (column < 0 || column >= 6)
        return std::nullopt;
    db::ListRequest r;
    r.sql =
        QStringLiteral("SELECT B_NO, B_NF, B_MA, B_TI, B_CA, B_KM FROM MANBATER WHERE B_EM = ?");
    r.values << company.trimmed();
    if (condition >= 0) {
        r.sql += QStringLiteral(" AND B_CO = ?");
        r.values << QString::number(condition);
    }
    // The WHERE clause fixes B_EM, so sorting by it changes nothing by itself; it gives the clause
    // a first term to which the chosen column is appended with a comma.
    r.sql += QStringLiteral(" ORDER BY B_EM");
    if (Order[column])
        r.sql += QStringLiteral(", ") + QString::fromLatin1(Order[column]);
    return r;
}

} // namespace registry
