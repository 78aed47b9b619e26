#pragma once

#include "core/fixed.h"
#include "db/locks.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The daily tank ledger (MANMOVTA, always company "001") and pump readings (MANMOVBO, per
// company). Every writer follows one rule: a change of an entry or issue of a tank on day D
// updates the row of D (created with the previous closing as opening when missing), moves the
// closing of D by the net change, and the opening and closing of every later row of the tank by
// the same amount. The functions run inside the caller's transaction; a quantity whose whole
// part is 0 (under one litre) changes nothing.
//
// Two workstations posting at once both land: a tank's postings are serialised by the tank's lock
// (tankLock), which the caller takes with the rest of its locks before any row (lockDayAndTanks):
// the later-day shift must see every day row. A posting to a tank that the caller does not hold
// is a fault of the code (db::requireLock). A missing day row is inserted "unless present" before
// the change is made in SQL.
namespace fuel {

inline const QString TankCompany = QStringLiteral("001");
inline const QString FormOrigin = QStringLiteral("A");
inline const QString ImportOrigin = QStringLiteral("I");

// Litres issued from tank `tank` to vehicles on `day`; `origin` marks a day row it creates.
void Incluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
                    const QString& origin = FormOrigin);
// Takes back an earlier Incluir_Tanque of the same tank, day and litres.
void Excluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day);
// Litres pumped into vehicles by pump `pump` of `company` on `day`. A new day row opens and
// closes at the pump's previous end reading; later days are not touched.
void Incluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day, const QString& origin = FormOrigin);
// Incluir_Bomba without its minimum: any quantity, 0 included (the imports).
void postPump(db::Database& db, const QString& company, const QString& pump, const Fixed& litres,
              const QDate& day, const QString& origin);
// Takes back an earlier Incluir_Bomba; nothing when the day row is gone.
void Excluir_Bomba(db::Database& db, const QString& company, const QString& pump,
                   const Fixed& litres, const QDate& day);

// The issue columns of a tank's day: litres put into vehicles (M_CAR) and other uses (M_OUT).
enum class TankIssue { Vehicles, OtherUses };

// Creates the tank's day row when missing, opening and closing at the closing of the tank's
// latest earlier row (0 when none); true when it was created here. The caller holds the tank.
bool createTankDay(db::Database& db, const QString& tank, const QDate& day,
                   const QString& origin = FormOrigin);
// The general posting rule for an issue column: `litres` (negative to take back) added to the
// column of the day row (created when missing), the closing of that day and the opening and
// closing of every later day moved by the same amount. No minimum.
void postTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day, const QString& origin = FormOrigin);
// The same rule for a caller that holds the tank and has made sure of the day row
// (createTankDay) in its transaction.
void moveTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day);

// Moves the opening and closing of every row of the tank after `day` by `change`.
void moveLaterDays(db::Database& db, const QString& tank, const QDate& day, const Fixed& change);

// The lock of a tank's ledger.
db::LockName tankLock(const QString& tank);

// What every write of a day that the daily closing closes takes first, in one statement and
// before it reads anything it judges: the closing lock of the company's day, shared
// (closingLockOfDay), the tanks it changes (empty codes left out) and the locks of `more` (a
// vehicle day's sequence), each in the one order of db/locks.h whatever the order
// given. The fuel writers' locks come in that order: the company's closings (the daily closing
// and its reopening), the day, the tanks, the day's fuelling sequences, the stock
// series (the daily closing and the stock issue); then rows: a day's pump readings, a vehicle's
// km plan, the vehicle, its components, and the stock items.
void lockDayAndTanks(db::Database& db, const QString& company, const QDate& day,
                     const QStringList& tanks, const QList<db::LockRequest>& more = {});

} // namespace fuel
