/*
 * Reads and writes a pump's day row and a tank's day row, and keeps the tank ledger in step with
 * both. Each write opens its own transaction, takes the locks of the day and the tanks, and only
 * then repeats the checks of day, pump and tank and compares the stored row with the one the form
 * loaded. The rows change after that, and the commit comes last. A refusal returns before the
 * commit, carrying the field it concerns and its message. Pump rows belong to the caller's
 * company, while tank rows are kept under TankCompany, so the company passed to the tank writes
 * serves the locks and the closed-day check.
 */
#include "fuel/shared/pump_and_tank_days.h"

#include "core/shown_keys.h"
#include "db/keep_existing.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"

#include <QList>

namespace fuel {

namespace {

// Added once to a negative difference by litresPumped, so a pair of readings accounts for one
// turnover of the meter at most.
const Fixed Rollover = Fixed::fromInt(1000000);

// Holds one pump reading against other writers until the transaction ends.
void lockReading(db::Database& db, const QString& company, const QString& pump, const QDate& day) {
    // Taken inside the caller's transaction before the row is read, so that the values compared
    // and the amount taken back from the tank are those the update replaces.
    db::lockRows(db, QStringLiteral("MANMOVBO"),
                 QStringLiteral("M_EMP = ? AND M_BOM = ? AND M_DAT = ?"), {company, pump, day});
}

Refusal tankRefusal(const QString& message) {
    return {QStringLiteral("tan"), message};
}

// The tank of a pump's other uses as read (nothing: no such tank), against the pump's product.
std::optional<Refusal> pumpTankRefusal(const std::optional<QString>& type,
                                       const QString& pumpType) {
    // An absent type means that the tank row was not found. Only the opposite product refuses: a
    // "D" pump rejects an "L" tank and the reverse, and any other pairing passes, including a pump
    // or tank of neither type.
    if (!type)
        return tankRefusal(TankNotFound);
    if (pumpType == u"D" && *type == u"L")
        return tankRefusal(TankNotDiesel);
    if (pumpType == u"L" && *type == u"D")
        return tankRefusal(TankNotLubricant);
    return std::nullopt;
}

// A scalar subselect that finds no row yields NULL, so null has to stay apart from an empty text:
// the first means not found, the second a registered row without a type.
std::optional<QString> typeRead(const db::Query& q, int column) {
    return q.isNull(column) ? std::nullopt : std::optional<QString>(q.text(column));
}

// What the date, pump and tank exits refuse, made again inside the writing transaction in one
// read: the day (none, after today, closed for the company), the pump, and the tank of its other
// uses for the pump's product.
std::optional<Refusal> readingRefusal(db::Database& db, const QString& company,
                                      const PumpReading& l) {
    const ClosedDayRead closed = closedDayRead(company, l.day);
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT (SELECT B_TIP FROM MANBOMBA WHERE B_COD = ?), (SELECT T_TIP "
                             "FROM MANTANQU WHERE T_COD = ?), ") +
              closed.column);
    // The values go in the order of the placeholders: pump, tank, then whatever the closed-day
    // column needs. A column added to the statement must keep both this order and the indexes 0, 1
    // and 2 read below.
    q.bind(l.pump.trimmed()).bind(l.tank.trimmed());
    for (const QVariant& v : closed.values)
        q.bind(v);
    q.exec();
    // The result of next() is not tested because a SELECT made only of subselects and an
    // expression gives one row even when pump and tank are both unknown.
    q.next();
    // The day is judged first, then the pump, then the tank, so when several are wrong the user is
    // told of the earliest one.
    if (auto refused = checaDiaMovimento(l.day, q.integer(2) == 1))
        return refused;
    const std::optional<QString> pumpType = typeRead(q, 0);
    if (!pumpType)
        return Refusal{QStringLiteral("bom"), PumpNotFound};
    // A reading without a tank is accepted here. Whether it needs one depends on its other uses,
    // which checkPumpReading judges.
    if (!l.tank.trimmed().isEmpty())
        return pumpTankRefusal(typeRead(q, 1), *pumpType);
    return std::nullopt;
}

// The columns of a pump's day that its entry shows and writes, with its keys and company.
bool sameReading(const PumpReading& a, const PumpReading& b) {
    // The litres put into vehicles are left out on purpose: a fuelling posted while the form is
    // open changes them and must not block the alteration. Keys and tank are compared trimmed,
    // since stored text may carry padding.
    return a.company.trimmed() == b.company.trimmed() && a.pump.trimmed() == b.pump.trimmed() &&
           a.day == b.day && a.ini == b.ini && a.enc == b.enc && a.out == b.out &&
           a.tank.trimmed() == b.tank.trimmed();
}

// pumpReadingChanged's judgement of the row stored now.
std::optional<Refusal> readingChange(const std::optional<PumpReading>& stored,
                                     const std::optional<PumpReading>& loaded) {
    // With nothing loaded the caller is including, so a stored row is the conflict. With a row
    // loaded it is altering, and then a missing row or a differing one is.
    if (!loaded)
        return stored ? std::optional<Refusal>(Refusal{QStringLiteral("dat"), ReadingAlreadySaved})
                      : std::nullopt;
    return unlessAsLoaded(stored, *loaded, KeyAction::Alteration, sameReading,
                          Refusal{QStringLiteral("dat"), ReadingNotFound});
}

} // namespace

std::optional<Refusal> pumpReadingChanged(db::Database& db, const QString& company,
                                          const QString& pump, const QDate& day,
                                          const std::optional<PumpReading>& loaded) {
    return readingChange(readPumpReading(db, company, pump, day), loaded);
}

// The plain difference of the readings, corrected when the meter turned over in between. From
// 999,950 to 120 the difference is -999,830, which becomes 170 litres. Equal readings give 0, not
// a full turn.
Fixed litresPumped(const Fixed& ini, const Fixed& enc) {
    const Fixed litres = enc - ini;
    return litres < Fixed() ? litres + Rollover : litres;
}

std::optional<PumpReading> readPumpReading(db::Database& db, const QString& company,
                                           const QString& pump, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_INI, M_ENC, M_CAR, M_OUT, M_TAN FROM MANMOVBO WHERE M_EMP = ? "
                          "AND M_BOM = ? AND M_DAT = ?"),
           {company, pump.trimmed(), day});
    if (!q.next())
        return std::nullopt;
    return PumpReading{pump.trimmed(), day,        q.fixed(0), q.fixed(1),
                       q.fixed(2),     q.fixed(3), q.text(4),  company.trimmed()};
}

// Takes the first row of a descending date order, so gaps between days do not matter. No value
// means that the pump has no earlier row, which differs from a last reading of 0.
std::optional<Fixed> lastEndReadingBefore(db::Database& db, const QString& company,
                                          const QString& pump, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_ENC FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = ? AND M_DAT < ? "
                          "ORDER BY M_DAT DESC"),
           {company, pump.trimmed(), day});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

// The form's version of the tank check, made without locks. It shares pumpTankRefusal with
// readingRefusal, so the form and the write cannot disagree on which products match.
PumpTank checkPumpTank(db::Database& db, const QString& tank, const QString& pumpType) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_DES, T_TIP FROM MANTANQU WHERE T_COD = ?"), {tank.trimmed()});
    if (!q.next())
        return {{}, tankRefusal(TankNotFound)};
    if (auto refused = pumpTankRefusal(q.text(1), pumpType))
        return {{}, refused};
    return {q.text(0), {}};
}

std::optional<Refusal> negativeQuantity(const PumpReading& l) {
    return refuseNegative({{l.ini, "ini"}, {l.enc, "enc"}, {l.out, "cdi"}});
}

// Only the typed quantities are tested. The opening, the vehicles' litres and the closing come
// from the ledger, and writeTankMovement replaces whatever the caller left in them.
std::optional<Refusal> negativeQuantity(const TankMovement& m) {
    return refuseNegative({{m.ent, "ent"}, {m.ent2, "ent2"}, {m.out, "cdi"}, {m.per, "per"}});
}

std::optional<Refusal> checkPumpReading(const PumpReading& l) {
    // Other uses of 0 need no tank, because there is nothing to take out of one.
    if (l.out > Fixed() && l.tank.trimmed().isEmpty())
        return tankRefusal(TankRequired);
    return std::nullopt;
}

std::optional<Refusal> insertPumpReading(db::Database& db, const QString& company,
                                         const PumpReading& l) {
    if (auto refused = negativeQuantity(l))
        return refused;
    if (std::optional<Refusal> refusal = checkPumpReading(l))
        return refusal;
    db::Transaction t(db);
    // Comes before the checks so that the day cannot be closed between being found open and the
    // commit.
    lockDayAndTanks(db, company, l.day, {l.tank});
    if (auto refused = readingRefusal(db, company, l))
        return refused;
    if (auto refused = pumpReadingChanged(db, company, l.pump, l.day, std::nullopt))
        return refused;
    // Another workstation's row inserted since the look just above is kept, and said the same way.
    db::Query insert(db);
    insert.prepare(QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                                  "M_OUT, M_TAN, M_ORI) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)") +
                   db::keepExistingRow(db.dialect()));
    insert.bindAll({company, l.pump.trimmed(), l.day, l.ini.toVariant(), l.enc.toVariant(),
                    l.out.toVariant(), l.tank.trimmed(), FormOrigin});
    // The locks above cover the day and the tank but not the pump's row, and the day's lock is
    // shared, so two workstations can both get this far. The loser inserts 0 rows and must leave
    // before the posting below, or the tank would be charged for a reading that was not stored.
    if (db::insertKeepingExisting(db, insert) == 0)
        return pumpReadingChanged(db, company, l.pump, l.day, std::nullopt);
    if (!l.tank.trimmed().isEmpty())
        postTankIssue(db, l.tank, TankIssue::OtherUses, l.out, l.day);
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> updatePumpReading(db::Database& db, const QString& company,
                                         const PumpReading& loaded, const PumpReading& l) {
    if (auto refused = negativeQuantity(l))
        return refused;
    db::Transaction t(db);
    const QString pump = l.pump.trimmed();
    // The day and both tanks before the row, in the writers' order (a fuelling holds its tanks
    // when it adds to the pump's day): the tank loaded is the one stored, or nothing is written.
    lockDayAndTanks(db, company, l.day, {loaded.tank, l.tank});
    // The row is found by the pump and day of the new values. The loaded reading is compared by
    // its keys too, so one of another pump or day is refused instead of overwriting this row.
    lockReading(db, company, pump, l.day);
    if (auto refused = readingRefusal(db, company, l))
        return refused;
    const std::optional<PumpReading> before = readPumpReading(db, company, pump, l.day);
    if (auto refused = readingChange(before, loaded))
        return refused;
    db::execute(db,
                QStringLiteral("UPDATE MANMOVBO SET M_INI = ?, M_ENC = ?, M_OUT = ?, M_TAN = ? "
                               "WHERE M_EMP = ? AND M_BOM = ? AND M_DAT = ?"),
                {l.ini.toVariant(), l.enc.toVariant(), l.out.toVariant(), l.tank.trimmed(), company,
                 pump, l.day});
    // What the stored row posted goes back from its tank, read under the row's lock.
    const QString newTank = l.tank.trimmed();
    // The row exists here, since readingChange refuses a missing one. Its tank equals the loaded
    // tank for the same reason, so its lock is already held, as the ledger requires.
    const QString oldTank = before->tank.trimmed();
    const Fixed issued = before->out;
    // With 30 litres stored and 50 typed for the same tank, 20 are posted. If the tank changed, 30
    // go back to the old one and 50 are issued from the new one. When neither reading has a tank,
    // the second branch posts nothing.
    if (!oldTank.isEmpty() && oldTank == newTank) {
        if (l.out != issued)
            postTankIssue(db, newTank, TankIssue::OtherUses, l.out - issued, l.day);
    } else {
        if (!oldTank.isEmpty() && !issued.isZero())
            postTankIssue(db, oldTank, TankIssue::OtherUses, -issued, l.day);
        if (!newTank.isEmpty())
            postTankIssue(db, newTank, TankIssue::OtherUses, l.out, l.day);
    }
    t.commit();
    return std::nullopt;
}

std::optional<TankMovement> readTankMovement(db::Database& db, const QString& tank,
                                             const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_SIN, M_DOC, M_ENT, M_CAR, M_OUT, M_PER, M_SFI, M_DOC2, M_ENT2 "
                          "FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT = ?"),
           {TankCompany, tank.trimmed(), day});
    if (!q.next())
        return std::nullopt;
    TankMovement m;
    m.tank = tank.trimmed();
    m.day = day;
    m.sin = q.fixed(0);
    m.doc = q.text(1);
    m.ent = q.fixed(2);
    m.car = q.fixed(3);
    m.out = q.fixed(4);
    m.per = q.fixed(5);
    m.sfi = q.fixed(6);
    m.doc2 = q.text(7);
    m.ent2 = q.fixed(8);
    return m;
}

// The latest earlier row may be many days back. Its closing still holds, because a day without a
// row had no movement in the ledger.
std::optional<Fixed> previousTankBalance(db::Database& db, const QString& tank, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_SFI FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT < ? "
                          "ORDER BY M_DAT DESC"),
           {TankCompany, tank.trimmed(), day});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

namespace {

// What the date and tank exits of the tank movements refuse, made again after the day's and the
// tank's locks: the day (none, after today, closed for the company) and the tank.
std::optional<Refusal> movementRefusal(db::Database& db, const QString& company,
                                       const QString& tank, const QDate& day) {
    const ClosedDayRead closed = closedDayRead(company, day);
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM MANTANQU WHERE T_COD = ?), ") +
              closed.column);
    // The tank is bound as given, so callers pass it already trimmed.
    q.bind(tank);
    for (const QVariant& v : closed.values)
        q.bind(v);
    q.exec();
    q.next();
    if (auto refused = checaDiaMovimento(day, q.integer(1) == 1))
        return refused;
    if (q.integer(0) == 0)
        return Refusal{QStringLiteral("tan"), TankNotFound};
    return std::nullopt;
}

// tankDayChanged's judgement of the row stored now; a day without a row reads as one with nothing
// entered.
std::optional<Refusal> dayChange(const std::optional<TankMovement>& stored,
                                 const std::optional<TankMovement>& loaded, const QString& tank,
                                 const QDate& day) {
    // Stands for a day without a row, with zero quantities and blank documents. If a fuelling
    // creates the row while the form is open, only the vehicles' litres, opening and closing
    // differ from this, and the inclusion goes on.
    TankMovement empty;
    empty.tank = tank.trimmed();
    empty.day = day;
    const auto sameEntries = [](const TankMovement& a, const TankMovement& b) {
        return a.tank.trimmed() == b.tank.trimmed() && a.day == b.day &&
               a.doc.trimmed() == b.doc.trimmed() && a.ent == b.ent &&
               a.doc2.trimmed() == b.doc2.trimmed() && a.ent2 == b.ent2 && a.out == b.out &&
               a.per == b.per;
    };
    return unlessAsLoaded(std::optional<TankMovement>(stored.value_or(empty)),
                          loaded.value_or(empty),
                          loaded ? KeyAction::Alteration : KeyAction::Storing, sameEntries);
}

} // namespace

std::optional<Refusal> tankDayChanged(db::Database& db, const QString& tank, const QDate& day,
                                      const std::optional<TankMovement>& loaded) {
    return dayChange(readTankMovement(db, tank, day), loaded, tank, day);
}

std::optional<Refusal> writeTankMovement(db::Database& db, const QString& company,
                                         const std::optional<TankMovement>& loaded,
                                         const TankMovement& typed) {
    if (auto refused = negativeQuantity(typed))
        return refused;
    db::Transaction t(db);
    const QString tank = typed.tank.trimmed();
    lockDayAndTanks(db, company, typed.day, {tank});
    if (auto refused = movementRefusal(db, company, tank, typed.day))
        return refused;
    if (auto refused = tankDayChanged(db, tank, typed.day, loaded))
        return refused;
    // Done after every check, so that the update below has a row to change and its opening already
    // carries the previous closing. A row that exists is kept.
    createTankDay(db, tank, typed.day);
    const std::optional<TankMovement> before = readTankMovement(db, tank, typed.day);
    TankMovement m = typed;
    // Opening and vehicles' litres are taken from the ledger as it stands under the lock, not from
    // the form, which may have been opened before other fuellings were posted.
    m.sin = before ? before->sin : Fixed();
    m.car = before ? before->car : Fixed();
    m.sfi = m.fechamento();
    db::execute(db,
                QStringLiteral("UPDATE MANMOVTA SET M_DOC = ?, M_ENT = ?, M_DOC2 = ?, M_ENT2 = ?, "
                               "M_OUT = ?, M_PER = ?, M_SFI = ? WHERE M_EMP = ? AND M_TAN = ? AND "
                               "M_DAT = ?"),
                {m.doc.trimmed().toUpper(), m.ent.toVariant(), m.doc2.trimmed().toUpper(),
                 m.ent2.toVariant(), m.out.toVariant(), m.per.toVariant(), m.sfi.toVariant(),
                 TankCompany, tank, m.day});
    // Later days move by the change of the closing, not by the typed amounts. With an opening of
    // 1,000, 200 to vehicles and a closing of 800, typing an entry of 500 and a loss of 10 closes
    // the day at 1,290 and moves later days by 490.
    moveLaterDays(db, tank, m.day, m.sfi - (before ? before->sfi : Fixed()));
    t.commit();
    return std::nullopt;
}

// Recomputes the chain from the stored movements instead of shifting it: each closing becomes the
// opening of the next row. It repairs openings and closings only and leaves entries and issues as
// they are.
std::optional<Refusal> fixBalances(db::Database& db, const QString& company, const QString& tank,
                                   const QDate& since, int* read) {
    db::Transaction t(db);
    const QString tq = tank.trimmed();
    lockDayAndTanks(db, company, since, {tq});
    if (auto refused = movementRefusal(db, company, tq, since))
        return refused;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, M_SFI FROM "
                          "MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT >= ? ORDER BY M_DAT"),
           {TankCompany, tq, since});
    QList<TankMovement> rows;
    while (q.next()) {
        TankMovement m;
        m.tank = tq;
        m.day = q.date(0);
        m.sin = q.fixed(1);
        m.ent = q.fixed(2);
        m.ent2 = q.fixed(3);
        m.car = q.fixed(4);
        m.out = q.fixed(5);
        m.per = q.fixed(6);
        m.sfi = q.fixed(7);
        rows.append(m);
    }
    // The rows are held in memory and the read is ended before the updates start, so the table is
    // not written under an open cursor.
    q.finish();
    db::Query update(db);
    update.prepare(QStringLiteral("UPDATE MANMOVTA SET M_SIN = ?, M_SFI = ? WHERE M_EMP = ? AND "
                                  "M_TAN = ? AND M_DAT = ?"));
    // The first opening is the anchor of the whole chain and is never changed, so an error before
    // the starting day is carried through.
    Fixed opening = rows.isEmpty() ? Fixed() : rows.first().sin;
    for (const TankMovement& l : rows) {
        TankMovement recomputed = l;
        recomputed.sin = opening;
        // Rounded to the decimals of Fixed before the comparison, so that digits beyond them do
        // not make a correct row look wrong.
        const Fixed closing = recomputed.fechamento().rounded(Fixed::Decimals);
        // If a row opens at 100 and issues 30, it closes at 70, and a next row stored with an
        // opening of 75 is rewritten to open at 70. The closing is passed on whether or not the
        // row was written.
        if (opening != l.sin || closing != l.sfi)
            update.bindAll({opening.toVariant(), closing.toVariant(), TankCompany, tq, l.day})
                .exec();
        opening = closing;
    }
    // Counts the rows examined, not those corrected, and is left untouched when the call is
    // refused.
    if (read)
        *read = int(rows.size());
    t.commit();
    return std::nullopt;
}

} // namespace fuel
