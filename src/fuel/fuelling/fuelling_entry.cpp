/*
 * Saves, deletes and checks vehicle fuellings, and keeps the tank, pump and odometer records in
 * step with them. A save goes through saveFuelling to post, which locks the day, reads the
 * registry again, inserts the row and moves the counters in one transaction. A deletion goes
 * through deleteStored, which takes the same day lock first, requires the row to be as it was
 * loaded and reverses the same movements. The form's rules, such as checkSave, completeOdometer
 * and the averages, work on values not yet written, while the remaining functions read or publish
 * day totals and lists.
 */
#include "fuel/fuelling/fuelling_entry.h"

#include "core/generic.h"
#include "core/privileged_users.h"
#include "core/shown_keys.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/reused_statements.h"
#include "db/transaction.h"
#include "fuel/shared/amounts.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/vehicles.h"

#include <tuple>

namespace fuel {

namespace {

// The products in the deviation functions multiply raw values of Fixed, themselves scaled, by one
// another and then by up to 1000000, which can pass 64 bits. The 128-bit type keeps them exact
// until the single division in halfEven.
__extension__ typedef __int128 Wide;

// n / d in ten-thousandths, halves to the even neighbour (d > 0).
Fixed halfEven(Wide n, Wide d) {
    // The sign is set aside because C++ division truncates toward zero and gives the remainder the
    // sign of n, which would spoil the comparison with half of d below.
    const bool negative = n < 0;
    if (negative)
        n = -n;
    Wide q = n / d;
    const Wide r = n % d;
    // An exact half moves up only when q is odd: 5 / 2 gives q = 2 with remainder 1 and stays 2,
    // while 7 / 2 gives q = 3 and becomes 4. With the sign put back, -7 / 2 becomes -4.
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return Fixed::fromRaw(static_cast<std::int64_t>(negative ? -q : q));
}

// Locks the fuelling's day against its closing, its tanks and its vehicle's day of sequences
// before anything else, in one statement (see lockDayAndTanks).
void lockFuellingDay(db::Database& db, const Fuelling& a, bool posting) {
    // A posting names only the tanks whose quantity is above zero, as post moves no others; a
    // deletion names both tanks of the loaded row whatever their quantities.
    QStringList tanks;
    if (!posting || positive(a.A_ODI))
        tanks << a.A_DTA;
    if (!posting || positive(a.A_REP))
        tanks << a.A_RTA;
    lockDayAndTanks(db, a.A_EMP, a.A_DAT, tanks, sequenceLocks(db, a.A_CAR, a.A_DAT));
}

// Every code the row names, read again inside the writing transaction (the form's exits may have
// been passed by or be stale: another workstation may have changed the registry meanwhile), the
// closing of its day and the running counters the posting adds to, all in one read.
std::optional<Refusal> readingRefusal(db::Database& db, const Fuelling& a, const KmMovement& m) {
    // The order here fixes both the binding of the first four placeholders and the result columns
    // 1 to 4, so it must follow the subselects in the statement. The flag tells a tank from a
    // pump, and the last member is the product the code must hold.
    const std::tuple<QString, bool, QString> codes[] = {{a.A_DTA, true, lookups::Diesel},
                                                        {a.A_DBO, false, lookups::Diesel},
                                                        {a.A_RTA, true, lookups::Lubricant},
                                                        {a.A_RBO, false, lookups::Lubricant}};
    const ClosedDayRead closed = closedDayRead(a.A_EMP, a.A_DAT);
    const CounterRead counters = counterRead(m);
    db::Query q(db);
    // Result columns: 0 the vehicle's state, 1 to 4 the tank and pump types, 5 the driver count, 6
    // to 8 company and capacities, 9 the closing, and from 10 on the counters. A column added in
    // the middle shifts the fixed indexes used below.
    q.prepare(QStringLiteral(
                  "SELECT C_CON, (SELECT T_TIP FROM MANTANQU WHERE T_COD = ?), (SELECT B_TIP FROM "
                  "MANBOMBA WHERE B_COD = ?), (SELECT T_TIP FROM MANTANQU WHERE T_COD = ?), "
                  "(SELECT B_TIP FROM MANBOMBA WHERE B_COD = ?), (SELECT COUNT(*) FROM FREFUNCI F "
                  "JOIN FOLFUNCA U ON U.F_CO = F.F_FUN WHERE F.F_COD = ?), C_EMP, C_TAN, C_MTA, ") +
              closed.column + QStringLiteral(", ") + counters.columns +
              QStringLiteral(" FROM MANCARRO WHERE C_COD = ?"));
    for (const auto& [code, tank, product] : codes)
        q.bind(code.trimmed());
    // Placeholders are bound in the order of the text: the four codes, the driver, the values of
    // the closing, those of the counters, and last the vehicle of the WHERE clause.
    q.bind(a.A_MOT.trimmed());
    for (const QVariant& v : closed.values + counters.values)
        q.bind(v);
    q.bind(storedVehicleCode(a.A_CAR));
    q.exec();
    // The tank, pump and driver lookups are subselects, so an unknown code there still returns a
    // row. No row at all therefore means that the vehicle itself is missing.
    if (!q.next())
        return vehicleRefusal(std::nullopt);
    if (auto refused = checaDiaMovimento(a.A_DAT, q.integer(9) == 1))
        return refused;
    FuellingVehicle v;
    v.C_CON = q.text(0);
    v.C_EMP = q.text(6);
    v.C_TAN = q.fixed(7);
    v.C_MTA = q.fixed(8);
    if (auto refused = vehicleRefusal(v, a.A_EMP))
        return refused;
    int column = 1;
    for (const auto& [code, tank, product] : codes) {
        // The column advances before a blank code is skipped; otherwise the codes after it would
        // be checked against the type of their neighbour.
        const QVariant type = q.value(column++);
        if (code.trimmed().isEmpty())
            continue;
        // A null type, as an unknown code gives, is handed on as no value and not as an empty
        // text, so the check can tell the two apart.
        const std::optional<QString> readCode =
            type.isNull() ? std::nullopt : std::optional<QString>(db::toText(type));
        if (auto refused = tank ? lookups::tankRefusal(readCode, product)
                                : lookups::pumpRefusal(readCode, product))
            return refused;
    }
    // The driver is optional, but a code that is given must exist and have its function in
    // FOLFUNCA, the same join that readFuellingDriver uses.
    if (!a.A_MOT.trimmed().isEmpty() && q.integer(5) == 0)
        return Refusal{{}, UnknownDriver};
    if (auto refused = capacityRefusal(a.A_ODI, a.A_REP, v.C_TAN, v.C_MTA))
        return refused;
    if (counterExceeded(q, 10, m))
        return Refusal{{}, QString::fromUtf8(FixedOverflow().what())};
    return std::nullopt;
}

// A refusal, with nothing written, when the day may not be written, a reference fails its check
// again, a running counter would outgrow its column, or a sequence is to be taken and the day has
// none left.
std::optional<Refusal> post(db::Database& db, Fuelling& a, const HitchedTrailer& trailer,
                            bool renumber, WorkList* workList) {
    // A date the form never checked (none, or one after today) refuses before anything is read.
    if (auto refused = checaDiaMovimento(a.A_DAT, false))
        return refused;
    if (auto refused = negativeQuantity(a))
        return refused;
    // Every refusal from here on returns before insertFuelling, and the only commit is at the end,
    // so the row and its counters are written together or not at all.
    db::Transaction tx(db);
    lockFuellingDay(db, a, true);
    // Built before the renumbering, which is sound because the movement does not carry the
    // sequence. The same object serves the overflow check and the three postings below, so what
    // was checked is what is added.
    const KmMovement m{a.A_EMP, a.A_CAR, postedTrailer(trailer), a.A_HKM, a.A_HFI, a.A_HIN,
                       a.A_ODI, a.A_REP};
    if (auto refused = readingRefusal(db, a, m))
        return refused;
    // The sequence under the lock taken with the day.
    if (renumber) {
        // The number goes into the caller's row, so after a save the caller can see which sequence
        // was used. Without renumber the row keeps the sequence it came with.
        const std::optional<int> seq = takeSequence(db, a.A_EMP, a.A_CAR, a.A_DAT);
        if (!seq)
            return Refusal{{}, SequencesExhausted()};
        a.A_SEQ = *seq;
    }
    insertFuelling(db, a);
    // The rows in the writers' order: the tanks' days (under the tanks' locks), the pumps' days,
    // then the vehicle's plan, the vehicle and its components.
    if (!a.A_DTA.trimmed().isEmpty() && positive(a.A_ODI))
        Incluir_Tanque(db, a.A_DTA, a.A_ODI, a.A_DAT);
    if (!a.A_RTA.trimmed().isEmpty() && positive(a.A_REP))
        Incluir_Tanque(db, a.A_RTA, a.A_REP, a.A_DAT);
    if (!a.A_DBO.trimmed().isEmpty() && positive(a.A_ODI))
        Incluir_Bomba(db, a.A_EMP, a.A_DBO, a.A_ODI, a.A_DAT);
    if (!a.A_RBO.trimmed().isEmpty() && positive(a.A_REP))
        Incluir_Bomba(db, a.A_EMP, a.A_RBO, a.A_REP, a.A_DAT);
    // Unlike the tanks and pumps, these run for every fuelling, including one without litres,
    // because the odometer may have moved all the same.
    postPlanKm(db, m, workList);
    postVehicleKm(db, m);
    postComponentKm(db, m);
    tx.commit();
    return std::nullopt;
}

// The deletion of the row `loaded` inside the caller's transaction: after the day's lock and its
// tanks', the row read again under its lock must be the one loaded; then it goes with what it
// posted, as stored.
Deletion deleteStored(db::Database& db, const Fuelling& loaded, const HitchedTrailer& trailer,
                      WorkList* workList) {
    // The lock rests on the loaded row, as the stored one has not been read yet. The comparison
    // further down makes sure that the tanks locked here are those of the row removed.
    lockFuellingDay(db, loaded, false);
    // After the day's lock, as the save: whatever the form showed, a closed day stays whole.
    if (dia_fechado(db, loaded.A_EMP, loaded.A_DAT))
        return {false, Refusal{QStringLiteral("dat"), DayClosed}};
    const std::optional<Fuelling> stored =
        lockFuelling(db, loaded.A_EMP, loaded.A_DAT, loaded.A_CAR, loaded.A_SEQ);
    // Must refuse an absent row as well as a changed one, since stored is dereferenced right after
    // it.
    if (auto refused = unlessAsLoaded(stored, loaded, KeyAction::Deletion, sameFuelling))
        return {false, refused};
    const Fuelling& a = *stored;
    removeFuelling(db, a.A_EMP, a.A_DAT, a.A_CAR, a.A_SEQ);
    // These conditions mirror those in post: a quantity is taken back only where the save would
    // have posted it. Changing one side alone would leave the tank or pump totals out of step.
    if (!a.A_DTA.trimmed().isEmpty() && positive(a.A_ODI))
        Excluir_Tanque(db, a.A_DTA, a.A_ODI, a.A_DAT);
    if (!a.A_RTA.trimmed().isEmpty() && positive(a.A_REP))
        Excluir_Tanque(db, a.A_RTA, a.A_REP, a.A_DAT);
    if (!a.A_DBO.trimmed().isEmpty() && positive(a.A_ODI))
        Excluir_Bomba(db, a.A_EMP, a.A_DBO, a.A_ODI, a.A_DAT);
    if (!a.A_RBO.trimmed().isEmpty() && positive(a.A_REP))
        Excluir_Bomba(db, a.A_EMP, a.A_RBO, a.A_REP, a.A_DAT);
    reverseKm(db, KmMovement::ofFuelling(a, postedTrailer(trailer)), workList);
    return {true, {}};
}

} // namespace

// An index outside the array gives false. A text that trims to the bare separators, such as \" -
// - \", counts as no item, just as a blank one does.
bool FuellingVehicle::hasItem(int i) const {
    if (i < 0 || i >= int(P_MAT.size()))
        return false;
    const QString item = P_MAT.at(std::size_t(i)).trimmed();
    return !item.isEmpty() && item != u"-  -";
}

// The checks run from missing to inactive to belonging to another company, and the first that
// fails is reported. A blank company leaves out the last check.
std::optional<Refusal> vehicleRefusal(const std::optional<FuellingVehicle>& v,
                                      const QString& company) {
    const QString car = QStringLiteral("car");
    if (!v)
        return Refusal{car, registry::VehicleNotFound};
    if (v->C_CON != u"A")
        return Refusal{car, registry::VehicleNotActive};
    if (!company.trimmed().isEmpty() && v->C_EMP.trimmed() != company.trimmed())
        return Refusal{car, vehicleOfCompany(v->C_EMP)};
    return std::nullopt;
}

// A quantity equal to its capacity passes. A capacity of zero is taken literally, so with it any
// quantity above zero is refused.
std::optional<Refusal> capacityRefusal(const Fixed& diesel, const Fixed& topUp,
                                       const Fixed& tankCapacity, const Fixed& sumpCapacity) {
    if (diesel > tankCapacity)
        return Refusal{QStringLiteral("odi"), TankCapacityExceeded};
    if (topUp > sumpCapacity)
        return Refusal{QStringLiteral("rep"), SumpCapacityExceeded};
    return std::nullopt;
}

// The inner join with MANCHASS means that a vehicle whose C_CMA matches no row there is reported
// as not found, although it exists in MANCARRO.
std::optional<FuellingVehicle> readFuellingVehicle(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT V.C_EMP, V.C_COD, V.C_CON, V.C_PLA, H.C_MO, V.C_MED, V.C_TAN, "
                          "V.C_MTA, V.C_KM, V.C_CARRETA, V.P_MAT1, V.P_MAT2, V.P_MAT3, V.P_MAT4, "
                          "V.P_MAT5, V.P_MAT6, V.P_MAT7, V.P_MAT8 FROM MANCARRO V JOIN MANCHASS H "
                          "ON H.C_CO = V.C_CMA WHERE V.C_COD = ?"),
           {storedVehicleCode(code)});
    if (!q.next())
        return std::nullopt;
    FuellingVehicle v;
    v.C_EMP = q.text(0);
    v.C_COD = q.text(1);
    v.C_CON = q.text(2);
    v.C_PLA = q.text(3);
    v.C_MO = q.text(4);
    v.C_MED = q.fixed(5);
    v.C_TAN = q.fixed(6);
    v.C_MTA = q.fixed(7);
    v.C_KM = q.fixed(8);
    v.C_CARRETA = q.text(9);
    for (int i = 0; i < 8; ++i)
        v.P_MAT[std::size_t(i)] = q.text(10 + i);
    return v;
}

// Only proposes a number: it takes no lock, so another workstation may use it first, and post
// draws the final one through takeSequence when asked to renumber. Gaps are not filled: rows 1, 2
// and 5, all below LastSequence, give 6. Rows numbered LastSequence or higher are left out of the
// maximum.
int nextSequence(db::Database& db, const QString& company, const QString& vehicle,
                 const QDate& day) {
    const QVariant max =
        db::scalar(db,
                   QStringLiteral("SELECT MAX(A_SEQ) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? "
                                  "AND A_DAT = ? AND A_SEQ < ?"),
                   {company, storedVehicleCode(vehicle), day, LastSequence});
    return int(db::toInteger(max)) + 1;
}

// Takes the latest day up to the given one that has a final reading, and walks its rows in
// sequence order keeping the highest. Without such a day the vehicle's own km is proposed.
Fixed proposedInitialOdometer(db::Database& db, const QString& company, const QString& vehicle,
                              const QDate& day, const Fixed& vehicleKm) {
    const QString car = storedVehicleCode(vehicle);
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HIN, A_HFI FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                          "A_DAT = (SELECT MAX(A_DAT) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? "
                          "AND A_DAT <= ? AND A_HFI > 0) ORDER BY A_SEQ"),
           {company, car, company, car, day});
    bool found = false;
    Fixed hin;
    while (q.next()) {
        found = true;
        const Fixed initial = q.fixed(0);
        const Fixed final = q.fixed(1);
        // Equal readings restart the count even when lower than before. Finals of 90500, then a
        // row from 10 to 10, then one from 10 to 150 set hin to 90500, 10 and 150, so 150 is
        // proposed.
        if (positive(final) && final == initial)
            hin = final; // the odometer was replaced: older readings no longer count
        else if (final > hin)
            hin = final;
    }
    return found ? hin : vehicleKm;
}

// Also returns nothing for a driver whose function is missing from FOLFUNCA, so a driver found
// here meets the check that readingRefusal makes at the save.
std::optional<FuellingDriver> readFuellingDriver(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F.F_EMP, F.F_COD, F.F_NOM, F.F_GR FROM FREFUNCI F JOIN FOLFUNCA "
                          "U ON U.F_CO = F.F_FUN WHERE F.F_COD = ?"),
           {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return FuellingDriver{q.text(0), q.text(1), q.text(2), int(q.integer(3))};
}

// Worded as a question to confirm, not as a refusal: readingRefusal checks that the driver exists
// but does not compare companies.
QString driverOfAnotherCompany(const QString& company) {
    return QStringLiteral("Motorista pertence a empresa ") + company +
           QStringLiteral(" Confirme !");
}

// Adds up all the sequences stored for the vehicle on that day; a fuelling still being typed is
// not part of the sum.
Fixed dieselOfTheDay(db::Database& db, const QString& company, const QString& vehicle,
                     const QDate& day) {
    return Fixed::fromVariant(db::scalar(
        db,
        QStringLiteral(
            "SELECT SUM(A_ODI) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND A_DAT = ?"),
        {company, storedVehicleCode(vehicle), day}));
}

// Multiplies by 100 before dividing, so the percentage keeps its decimals: 1 litre over 3 gives
// 33.3333, where dividing first would leave 33.33. Either quantity at zero or below gives zero and
// avoids the division.
Fixed arlaShare(const Fixed& arla, const Fixed& dieselBase) {
    if (!positive(arla) || !positive(dieselBase))
        return {};
    return Fixed::fromInt(100) * arla / dieselBase;
}

Fixed shownStandard(const Fixed& standard) {
    return standard.rounded(2);
}

// Negative when the final reading is below the initial one; checkSave refuses a negative distance.
Fixed kmRun(const Fixed& initial, const Fixed& final) {
    return final - initial;
}

// Without both km and diesel the result stays at its defaults. With 300 km on 100 litres and a
// standard of 4, the average is 3, the expected distance 400 and the lost km 100; a vehicle at or
// above its standard has no lost km.
Averages computeAverages(const Fixed& km, const Fixed& diesel, const Fixed& standard) {
    Averages m;
    if (!positive(km) || !positive(diesel))
        return m;
    m.average = km / diesel;
    const Fixed expected = standard * diesel;
    if (positive(standard) && expected > km)
        m.lostKm = expected - km;
    return m;
}

// Percentage by which the average exceeds the standard, or nothing when it does not. With 500 km,
// 100 litres and a standard of 4, the average is 5 and the result 100 - 100 * 4 / 5 = 20.
std::optional<Fixed> deviationAbove(const Fixed& km, const Fixed& diesel, const Fixed& standard) {
    if (!positive(km) || !positive(diesel) || !positive(standard))
        return std::nullopt;
    // One factor of Scale brings km to the same double scale as standard times diesel, so the two
    // compare exactly, without a rounded average in between.
    const Wide k = Wide(km.raw()) * Fixed::Scale;
    const Wide sd = Wide(standard.raw()) * diesel.raw();
    if (k <= sd)
        return std::nullopt;
    // 100 - 100 * standard / (km / diesel)
    return halfEven(100 * (k - sd), km.raw());
}

// The counterpart of deviationAbove, measured against the standard and not the average. With 300
// km, 100 litres and a standard of 4, the average is 3 and the result 100 - 100 * 3 / 4 = 25. At
// most one of the two functions returns a value for the same input.
std::optional<Fixed> deviationBelow(const Fixed& km, const Fixed& diesel, const Fixed& standard) {
    if (!positive(km) || !positive(diesel) || !positive(standard))
        return std::nullopt;
    const Wide k = Wide(km.raw()) * Fixed::Scale;
    const Wide sd = Wide(standard.raw()) * diesel.raw();
    // Also keeps the divisor sd above zero.
    if (sd <= k)
        return std::nullopt;
    // 100 - 100 * (km / diesel) / standard
    return halfEven(Wide(1000000) * (sd - k), sd);
}

// Returns the first refusal only, with the field to go back to, and writes nothing. Rules tied to
// a group apply only while that group is shown. Capacities and the existence of the codes are left
// to readingRefusal, inside the saving transaction.
std::optional<Refusal> checkSave(db::Database& db, const FuellingToSave& i) {
    const Fuelling& a = i.row;
    const auto on = [](const char* field, const QString& message) {
        return Refusal{QString::fromLatin1(field), message};
    };
    // An empty field name means that the refusal belongs to no single field.
    if (columnExceeded(a))
        return on("", QString::fromUtf8(FixedOverflow().what()));
    if (i.internal && i.dieselGroupShown) {
        if (a.A_DTA.trimmed().isEmpty())
            return on("ctan", QStringLiteral("Informe o Tanque de Combustível"));
        if (a.A_DBO.trimmed().isEmpty())
            return on("cbom", QStringLiteral("Informe a Bomba de Combustível"));
    }
    if (i.topUpGroupShown && positive(a.A_REP)) {
        if (a.A_RTA.trimmed().isEmpty())
            return on("rtan", QStringLiteral("Informe o Tanque de Lubrificante"));
        if (a.A_RBO.trimmed().isEmpty())
            return on("rbom", QStringLiteral("Informe a Bomba de Lubrificante"));
    }
    if (a.A_HKM < Fixed())
        return on("hqu", QStringLiteral("Km Percorrido menor que zero "));
    if (auto refused = negativeQuantity(a))
        return refused;
    // Distance without diesel or top-up is refused; the other fluids do not count as a fuelling
    // here.
    if (i.quantitiesGroupShown && positive(a.A_HKM) && a.A_ODI.isZero() && a.A_REP.isZero())
        return on("odi", QStringLiteral("Informe Abastecimento "));
    if (i.odometerGroupShown) {
        // A limit of zero switches its check off; this holds for the two deviation limits below as
        // well. A value equal to its limit passes.
        if (positive(i.maxKm) && a.A_HKM > i.maxKm)
            return on("hqu", QStringLiteral("Total de Km percorrido ACIMA do estabelecido"));
        if (positive(i.maxDeviationAbove))
            if (const auto d = deviationAbove(a.A_HKM, a.A_ODI, i.standard);
                d && *d > i.maxDeviationAbove)
                return on("hqu", QStringLiteral("Média de Km/litro ACIMA do padrão estabelecido"));
        if (positive(i.maxDeviationBelow))
            if (const auto d = deviationBelow(a.A_HKM, a.A_ODI, i.standard);
                d && *d > i.maxDeviationBelow)
                return on("hqu", QStringLiteral("Média de Km/litro ABAIXO do padrão estabelecido"));
    }
    if (i.companyName.contains(QStringLiteral("KOVA"))) {
        // The closing of the tank's latest ledger day from the fuelling date on.
        const auto balance = [&](const QString& tank, const Fixed& litres, const char* field,
                                 const QString& message) -> std::optional<Refusal> {
            // With no tank or no litres there is nothing to draw, so the ledger is not read.
            if (tank.trimmed().isEmpty() || litres.isZero())
                return std::nullopt;
            db::Query q(db);
            // The ledger is looked up under TankCompany, not under the fuelling's own company.
            q.exec(QStringLiteral("SELECT M_DAT, M_SFI FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? "
                                  "AND M_DAT = (SELECT MAX(M_DAT) FROM MANMOVTA WHERE M_EMP = ? "
                                  "AND M_TAN = ? AND M_DAT >= ?)"),
                   {TankCompany, tank.trimmed(), TankCompany, tank.trimmed(), a.A_DAT});
            // Drawing exactly the whole balance is allowed: with 500 litres left, 500 pass and 501
            // are refused. No ledger day from the fuelling date on means no refusal.
            if (q.next() && q.fixed(1) - litres < Fixed())
                return on(field, message + q.date(0).toString(QStringLiteral("dd/MM/yyyy")));
            return std::nullopt;
        };
        if (auto m = balance(a.A_DTA, a.A_ODI, "odi",
                             QStringLiteral("Saldo insuficiente no Tanque Diesel em ")))
            return m;
        if (i.topUpGroupShown)
            if (auto m = balance(a.A_RTA, a.A_REP, "rep",
                                 QStringLiteral("Saldo insuficiente no Tanque Reposicao em ")))
                return m;
    }
    return std::nullopt;
}

// Fills in missing readings in the row itself, so it has to run before saveFuelling, which stores
// the row as it stands.
void completeOdometer(FuellingToSave& i) {
    Fuelling& a = i.row;
    // A final reading left at zero takes the initial one, and the distance is cleared so that the
    // estimate below can apply.
    if (i.finalOdometerInUse && a.A_HFI.isZero()) {
        a.A_HFI = a.A_HIN;
        a.A_HKM = Fixed();
    }
    // Uses the standard as rounded for display, so the estimate agrees with the figure on screen:
    // 2.50 with 100 litres gives 250 km. A distance already present is kept, and the final reading
    // is not moved by the estimate.
    const Fixed standard = shownStandard(i.standard);
    if (positive(standard) && positive(a.A_ODI) && positive(a.A_HFI) && a.A_HKM.isZero())
        a.A_HKM = standard * a.A_ODI;
}

std::optional<Refusal> saveFuelling(db::Database& db, Fuelling& a, const HitchedTrailer& trailer,
                                    bool renumber, WorkList* workList) {
    // The entry form saves one fuelling at a time: its statements are parsed at the first save
    // of the session, not at every save.
    const db::ReusedStatements kept(db, db::ReusedStatements::Keep::Connection);
    // Filled apart and handed over only after post has committed, so on a refusal the caller's
    // list keeps its former content.
    WorkList readList;
    if (auto refused = post(db, a, trailer, renumber, workList ? &readList : nullptr))
        return refused;
    if (workList)
        *workList = readList;
    return std::nullopt;
}

// An early check without a lock, useful before asking the clerk to confirm. It does not replace
// the comparison in deleteStored, since the row can still change in between.
std::optional<Refusal> fuellingChanged(db::Database& db, const Fuelling& loaded) {
    return unlessAsLoaded(
        readFuelling(db, loaded.A_EMP.trimmed(), loaded.A_DAT, loaded.A_CAR, loaded.A_SEQ), loaded,
        KeyAction::Deletion, sameFuelling);
}

Deletion deleteFuelling(db::Database& db, const Fuelling& loaded, const HitchedTrailer& trailer,
                        WorkList* workList) {
    db::Transaction tx(db);
    WorkList readList;
    Deletion d = deleteStored(db, loaded, trailer, workList ? &readList : nullptr);
    // Leaves without a commit and without touching the caller's list.
    if (!d)
        return d;
    tx.commit();
    if (workList)
        *workList = readList;
    return d;
}

QString vehicleOfCompany(const QString& company) {
    return QStringLiteral("Veículo pertence a empresa ") + company.trimmed();
}

// deleteFuellingsOfDay asks this again itself, so hiding or disabling a button is not what
// protects the day.
bool mayDeleteDay(const QString& user) {
    return userListedIn(DayDeletionSection, DayDeletionKey, QStringLiteral("TORVAL"), user);
}

// Each row goes in its own transaction, so a refusal stops the run but keeps what was already
// deleted. If the third of five rows is refused, the result is 2 deleted together with the
// refusal.
DayDeletion deleteFuellingsOfDay(db::Database& db, const QString& company, const QDate& day,
                                 const QString& user, bool hitching,
                                 const std::function<void(const Fuelling&)>& progresso) {
    // -1 tells a user without permission apart from 0, a day with nothing deleted.
    if (!mayDeleteDay(user))
        return {-1, {}};
    // The keys are collected first and the query is closed at the end of the block, so no cursor
    // stays open over MANABAST while its rows are being deleted.
    QList<std::pair<QString, int>> keys;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT A_CAR, A_SEQ FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? "
                              "ORDER BY A_CAR, A_SEQ"),
               {company, day});
        while (q.next())
            keys.append({q.text(0), int(q.integer(1))});
    }
    DayDeletion done;
    for (const auto& [car, seq] : keys) {
        // A row that has gone since the keys were read is passed over: it is neither counted nor
        // reported as a refusal.
        std::optional<Fuelling> a = readFuelling(db, company, day, car, seq);
        if (!a)
            continue;
        if (progresso)
            progresso(*a);
        // The row goes as its own transaction reads it: the tanks it locks first are those of
        // the row read there, which the read under the row's lock must still find; a row entered
        // again by another workstation between the two is read once more.
        Deletion d;
        // Stops at the first success. Any refusal, a closed day included, is tried up to three
        // times, each attempt with a new transaction and a new reading of the row.
        for (int attempt = 0; attempt < 3 && a && !d; ++attempt) {
            db::Transaction tx(db);
            a = readFuelling(db, company, day, car, seq);
            if (!a)
                break;
            // The trailer comes from the vehicle's registration as it is now, read inside the same
            // transaction as the deletion.
            const QString trailer = db::toText(db::scalar(
                db, QStringLiteral("SELECT C_CARRETA FROM MANCARRO WHERE C_COD = ?"), {a->A_CAR}));
            d = deleteStored(db, *a, {trailer, hitching}, nullptr);
            if (d)
                tx.commit();
        }
        if (d) {
            // When a is empty here the row vanished between attempts, and the loop simply goes on
            // to the next key.
            ++done.deleted;
        } else if (a) {
            done.refusal = d.refusal;
            break;
        }
    }
    return done;
}

// Follows the order of the stored codes and skips vehicles that are not active; after the last one
// MIN finds no row and yields null.
QString nextActiveVehicle(db::Database& db, const QString& code) {
    return db::toText(db::scalar(
        db, QStringLiteral("SELECT MIN(C_COD) FROM MANCARRO WHERE C_CON = ? AND C_COD > ?"),
        {QStringLiteral("A"), storedVehicleCode(code)}));
}

bool goesToNextVehicle(const QString& companyName) {
    return companyName.contains(QStringLiteral("SERRAVAL"));
}

// Only diesel under the vehicle's own company counts, so a vehicle that had just a top-up that day
// is still listed.
QStringList unfuelledVehicles(db::Database& db, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT V.C_EMP, V.C_COD FROM MANCARRO V WHERE V.C_CON = ? AND NOT "
                          "EXISTS (SELECT 1 FROM MANABAST A WHERE A.A_EMP = V.C_EMP AND A.A_CAR = "
                          "V.C_COD AND A.A_DAT = ? AND A.A_ODI > 0) ORDER BY V.C_EMP, V.C_COD"),
           {QStringLiteral("A"), day});
    QStringList lines;
    QString line;
    int entries = 0;
    while (q.next()) {
        // A full line is stored when the next vehicle arrives, and the last one after the loop, so
        // no empty line is added: seven vehicles give lines of 3, 3 and 1.
        if (entries == 3) {
            lines << line.trimmed();
            line.clear();
            entries = 0;
        }
        line += q.text(0) + QStringLiteral("  ") + generic::ajusta_texto(q.text(1), 8) +
                QString(5, u' ');
        ++entries;
    }
    if (entries > 0)
        lines << line.trimmed();
    return lines;
}

// Days without fuellings are absent from the list, not returned as zero.
QList<DailyKmDiesel> sumsPerDay(db::Database& db, const QString& company, const QDate& since) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_DAT, SUM(A_ODI), SUM(A_HKM), SUM(A_REP) FROM MANABAST WHERE "
                          "A_EMP = ? AND A_DAT >= ? GROUP BY A_DAT ORDER BY A_DAT"),
           {company, since});
    QList<DailyKmDiesel> days;
    // The statement selects diesel before km while the structure takes km first, hence the order
    // 2, 1, 3 of the columns.
    while (q.next())
        days.append({q.date(0), q.fixed(2), q.fixed(1), q.fixed(3)});
    return days;
}

// Replaces the day's row instead of adding to it, so it can be run again for the same day.
// Deleting and inserting share one transaction, so other sessions do not see the day missing.
void updateKmDiesel(db::Database& db, const QString& company, const QString& companyName,
                    const DailyKmDiesel& d, const QString& yearMonth) {
    if (!companyName.contains(QStringLiteral("MIRVA")))
        return;
    const QString client = QStringLiteral("001");
    db::Transaction tx(db);
    db::execute(
        db,
        QStringLiteral("DELETE FROM R1_KM_DIESEL WHERE KD_CLI = ? AND KD_EMP = ? AND KD_DAT = ?"),
        {client, company, d.day});
    // Day of the week from 1 (Sunday) to 7 (Saturday).
    const int weekDay = d.day.dayOfWeek() % 7 + 1;
    // Qt numbers Monday as 1 and Sunday as 7, so the remainder by 7 plus 1 turns Sunday into 1,
    // Monday into 2 and Saturday into 7.
    db::execute(db,
                QStringLiteral("INSERT INTO R1_KM_DIESEL (KD_CLI, KD_EMP, KD_DAT, KD_KM, KD_ODI, "
                               "KD_REP, KD_DSE, KD_ANM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {client, company, d.day, d.km.toVariant(), d.diesel.toVariant(),
                 d.topUp.toVariant(), weekDay, yearMonth});
    tx.commit();
}

} // namespace fuel
