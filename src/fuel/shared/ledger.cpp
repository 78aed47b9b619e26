#include "fuel/shared/ledger.h"

#include "db/counters.h"
#include "db/database.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/writes.h"
#include "fuel/shared/closed_day.h"

namespace fuel {

namespace {

// A tank's new day row, up to its opening; the opening and closing are the closing of the
// tank's latest earlier day (0 when there is none).
const QString NewDayRow = QStringLiteral(
    "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, M_OUT, M_PER, M_SFI, "
    "M_ORI, M_DOC2, M_ENT2) VALUES (?, ?, ?, ");
const QString ClosingBefore =
    QStringLiteral("COALESCE((SELECT M_SFI FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT "
                   "< ? ORDER BY M_DAT DESC LIMIT 1), 0)");

bool lessThanOneLitre(const Fixed& litres) {
    return litres.raw() / Fixed::Scale == 0;
}

// Moves the tank's day `day` by `change` litres in `column` (an issue column, or an entry column
// with the change negated) and every later day by the same change of balance, in one statement.
void shiftTank(db::Database& db, const QString& tank, const QString& column, const Fixed& change,
               const QDate& day) {
    db::requireLock(db, tankLock(tank));
    const QVariant c = change.toVariant();
    db::updateCounters(db, QStringLiteral("MANMOVTA"),
                       {{column,
                         QStringLiteral("COALESCE(%1, 0) + CASE WHEN M_DAT = ? THEN ").arg(column) +
                             db::BoundNumber + QStringLiteral(" ELSE 0 END"),
                         {day, c}},
                        {QStringLiteral("M_SIN"),
                         QStringLiteral("COALESCE(M_SIN, 0) - CASE WHEN M_DAT = ? THEN 0 ELSE ") +
                             db::BoundNumber + QStringLiteral(" END"),
                         {day, c}},
                        db::addedTo(QStringLiteral("M_SFI"), -change)},
                       QStringLiteral("M_EMP = ? AND M_TAN = ? AND M_DAT >= ?"),
                       {TankCompany, tank, day});
}

// Adds `litres` to the pump's issue of the day; the rows changed (0 when the day has no row).
int addToPump(db::Database& db, const QString& company, const QString& pump, const Fixed& litres,
              const QDate& day) {
    return db::updateCounters(
        db, QStringLiteral("MANMOVBO"), {db::addedTo(QStringLiteral("M_CAR"), litres)},
        QStringLiteral("M_EMP = ? AND M_BOM = ? AND M_DAT = ?"), {company, pump.trimmed(), day});
}

} // namespace

// By the tank's name, not its register row: a ledger outlives a tank deleted from the register,
// and a row lock on no row would let two writers shift the same days at once.
db::LockName tankLock(const QString& tank) {
    return {db::LockKind::Tank, tank.trimmed()};
}

void lockDayAndTanks(db::Database& db, const QString& company, const QDate& day,
                     const QStringList& tanks, const QList<db::LockRequest>& more) {
    QList<db::LockRequest> locks = more;
    locks.append({closingLockOfDay(company, day), db::LockMode::Shared});
    for (const QString& t : tanks)
        if (!t.trimmed().isEmpty())
            locks.append({tankLock(t), db::LockMode::Exclusive});
    db::takeLocks(db, locks);
}

bool createTankDay(db::Database& db, const QString& tank, const QDate& day, const QString& origin) {
    const QString t = tank.trimmed();
    db::requireLock(db, tankLock(t));
    // The day row, when missing, opens and closes at the closing of the tank's latest earlier
    // day (0 when there is none); the change itself is made in SQL afterwards.
    db::Query insert(db);
    insert.prepare(NewDayRow + ClosingBefore + QStringLiteral(", '', 0, 0, 0, 0, ") +
                   ClosingBefore + QStringLiteral(", ?, '', 0)") +
                   db::keepExistingRow(db.dialect()));
    insert.bindAll({TankCompany, t, day});
    for (int i = 0; i < 2; ++i)
        insert.bindAll({TankCompany, t, day});
    insert.bind(origin);
    return db::insertKeepingExisting(db, insert) > 0;
}

void postTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day, const QString& origin) {
    const QString t = tank.trimmed();
    createTankDay(db, t, day, origin);
    moveTankIssue(db, t, issue, litres, day);
}

void moveTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day) {
    shiftTank(db, tank.trimmed(),
              issue == TankIssue::Vehicles ? QStringLiteral("M_CAR") : QStringLiteral("M_OUT"),
              litres, day);
}

void moveLaterDays(db::Database& db, const QString& tank, const QDate& day, const Fixed& change) {
    if (change.isZero())
        return;
    db::requireLock(db, tankLock(tank));
    db::updateCounters(db, QStringLiteral("MANMOVTA"),
                       {db::addedTo(QStringLiteral("M_SIN"), change),
                        db::addedTo(QStringLiteral("M_SFI"), change)},
                       QStringLiteral("M_EMP = ? AND M_TAN = ? AND M_DAT > ?"),
                       {TankCompany, tank.trimmed(), day});
}

void Incluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
                    const QString& origin) {
    if (lessThanOneLitre(litres))
        return;
    createTankDay(db, tank, day, origin);
    moveTankIssue(db, tank, TankIssue::Vehicles, litres, day);
}

void Excluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day) {
    if (lessThanOneLitre(litres))
        return;
    shiftTank(db, tank.trimmed(), QStringLiteral("M_CAR"), -litres, day);
}

void Incluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day, const QString& origin) {
    if (lessThanOneLitre(litres))
        return;
    postPump(db, company, pump, litres, day, origin);
}

void postPump(db::Database& db, const QString& company, const QString& pump, const Fixed& litres,
              const QDate& day, const QString& origin) {
    if (addToPump(db, company, pump, litres, day) > 0)
        return;
    const QString b = pump.trimmed();
    // The new day row opens and closes at the pump's latest earlier end reading (0 when none).
    const QString readingColumn = QStringLiteral(
        "(SELECT COALESCE((SELECT M_ENC FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = ? AND M_DAT = "
        "(SELECT MAX(M_DAT) FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = ? AND M_DAT < ?)), 0))");
    db::Query insert(db);
    insert.prepare(QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                                  "M_OUT, M_TAN, M_ORI) VALUES (?, ?, ?, ") +
                   readingColumn + QStringLiteral(", ") + readingColumn +
                   QStringLiteral(", 0, 0, '', ?)") + db::keepExistingRow(db.dialect()));
    insert.bindAll({company, b, day});
    for (int i = 0; i < 2; ++i)
        insert.bindAll({company, b, company, b, day});
    insert.bind(origin);
    db::insertKeepingExisting(db, insert);
    addToPump(db, company, pump, litres, day);
}

void Excluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day) {
    if (lessThanOneLitre(litres))
        return;
    addToPump(db, company, pump, -litres, day);
}

} // namespace fuel
