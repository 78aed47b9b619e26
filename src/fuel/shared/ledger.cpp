#include "fuel/shared/ledger.h"

#include "db/database.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/writes.h"

namespace fuel {

namespace {

const QString Amount = QStringLiteral("CAST(? AS NUMERIC(15,4))");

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
    db::Query q(db);
    q.exec(QStringLiteral("UPDATE MANMOVTA SET %1 = COALESCE(%1, 0) + CASE WHEN M_DAT = ? THEN ")
                   .arg(column) +
               Amount +
               QStringLiteral(" ELSE 0 END, M_SIN = COALESCE(M_SIN, 0) - CASE WHEN M_DAT = ? "
                              "THEN 0 ELSE ") +
               Amount + QStringLiteral(" END, M_SFI = COALESCE(M_SFI, 0) - ") + Amount +
               QStringLiteral(" WHERE M_EMP = ? AND M_TAN = ? AND M_DAT >= ?"),
           {day, change.toVariant(), day, change.toVariant(), change.toVariant(), TankCompany, tank,
            day});
}

} // namespace

void lockTank(db::Database& db, const QString& tank) {
    db::lockRows(db, QStringLiteral("MANTANQU"), QStringLiteral("T_COD = ?"), {tank.trimmed()});
}

bool createTankDay(db::Database& db, const QString& tank, const QDate& day, const QString& origin) {
    const QString t = tank.trimmed();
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
    lockTank(db, t);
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
    db::execute(db,
                QStringLiteral("UPDATE MANMOVTA SET M_SIN = COALESCE(M_SIN, 0) + ") + Amount +
                    QStringLiteral(", M_SFI = COALESCE(M_SFI, 0) + ") + Amount +
                    QStringLiteral(" WHERE M_EMP = ? AND M_TAN = ? AND M_DAT > ?"),
                {change.toVariant(), change.toVariant(), TankCompany, tank.trimmed(), day});
}

void Incluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
                    const QString& origin) {
    if (lessThanOneLitre(litres))
        return;
    lockTank(db, tank);
    issueFromHeldTank(db, tank, litres, day, origin);
}

void issueFromHeldTank(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
                       const QString& origin) {
    if (lessThanOneLitre(litres))
        return;
    if (db.dialect() != db::Dialect::Postgres) {
        createTankDay(db, tank, day, origin);
        moveTankIssue(db, tank, TankIssue::Vehicles, litres, day);
        return;
    }
    // One round trip: the later days move in the statement's own UPDATE, and the day row is
    // created already moved or moved in place. Both see the rows as the statement began, and
    // touch different days.
    const QString t = tank.trimmed();
    db::Query q(db);
    q.prepare(
        QStringLiteral("WITH seguintes AS (UPDATE MANMOVTA SET M_SIN = COALESCE(M_SIN, 0) - ") +
        Amount + QStringLiteral(", M_SFI = COALESCE(M_SFI, 0) - ") + Amount +
        QStringLiteral(" WHERE M_EMP = ? AND M_TAN = ? AND M_DAT > ?) ") + NewDayRow +
        ClosingBefore + QStringLiteral(", '', 0, ") + Amount + QStringLiteral(", 0, 0, ") +
        ClosingBefore + QStringLiteral(" - ") + Amount +
        QStringLiteral(", ?, '', 0) ON CONFLICT (M_EMP, M_TAN, M_DAT) DO UPDATE SET M_CAR = "
                       "COALESCE(MANMOVTA.M_CAR, 0) + ") +
        Amount + QStringLiteral(", M_SFI = COALESCE(MANMOVTA.M_SFI, 0) - ") + Amount);
    const QVariant l = litres.toVariant();
    q.bindAll({l, l, TankCompany, t, day, TankCompany, t, day, TankCompany, t, day, l, TankCompany,
               t, day, l, origin, l, l});
    q.exec();
}

void Excluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day) {
    if (lessThanOneLitre(litres))
        return;
    const QString t = tank.trimmed();
    lockTank(db, t);
    shiftTank(db, t, QStringLiteral("M_CAR"), -litres, day);
}

void Incluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day, const QString& origin) {
    if (lessThanOneLitre(litres))
        return;
    postPump(db, company, pump, litres, day, origin);
}

void postPump(db::Database& db, const QString& company, const QString& pump, const Fixed& litres,
              const QDate& day, const QString& origin) {
    const QString b = pump.trimmed();
    db::Query add(db);
    add.prepare(QStringLiteral("UPDATE MANMOVBO SET M_CAR = COALESCE(M_CAR, 0) + ? WHERE M_EMP = ? "
                               "AND M_BOM = ? AND M_DAT = ?"));
    add.bindAll({litres.toVariant(), company, b, day}).exec();
    if (add.rowsAffected() > 0)
        return;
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
    add.bindAll({litres.toVariant(), company, b, day}).exec();
}

void Excluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day) {
    if (lessThanOneLitre(litres))
        return;
    db::execute(db,
                QStringLiteral("UPDATE MANMOVBO SET M_CAR = COALESCE(M_CAR, 0) - ? WHERE M_EMP = ? "
                               "AND M_BOM = ? AND M_DAT = ?"),
                {litres.toVariant(), company, pump.trimmed(), day});
}

} // namespace fuel
