#pragma once

#include "core/fixed.h"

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
// Two workstations posting at once both land: a tank's postings are serialised by a lock named
// after the tank, taken first (the later-day shift must see every day row), and a missing day row
// is inserted "unless present" before the change is made in SQL.
namespace fuel {

inline const QString TankCompany = QStringLiteral("001");
inline const QString FormOrigin = QStringLiteral("A");
inline const QString ImportOrigin = QStringLiteral("I");

// Litres issued from tank `tank` to vehicles on `day`; `origin` marks a day row it creates.
void Incluir_Tanque(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
                    const QString& origin = FormOrigin);
// Incluir_Tanque for a caller that holds the tank (lockTank) in its transaction.
void issueFromHeldTank(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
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
// closing of every later day moved by the same amount. Takes the tank's lock; no minimum.
void postTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day, const QString& origin = FormOrigin);
// The same rule for a caller that holds the tank and has made sure of the day row
// (createTankDay) in its transaction.
void moveTankIssue(db::Database& db, const QString& tank, TankIssue issue, const Fixed& litres,
                   const QDate& day);

// Moves the opening and closing of every row of the tank after `day` by `change`.
void moveLaterDays(db::Database& db, const QString& tank, const QDate& day, const Fixed& change);

// Holds the tank's postings of other workstations until the caller's transaction ends. The
// ledger functions take it themselves; a writer that changes several tanks, or a tank and the
// counters of a vehicle, takes its tanks first (in code order) so that every writer locks in the
// same order.
void lockTank(db::Database& db, const QString& tank);

// What every write of a day that the daily closing closes takes first, in one statement and
// before it reads whether the day is closed: the closing lock of the company's day, shared
// (closingLockOfDay), then the tanks it changes (empty codes left out), in code order.
//
// The one lock order of the fuel writers: the company's closing (the daily closing and its
// reopening), the day (its writers share it, the closing takes it alone), the tanks in code order,
// the vehicle day's sequence, then rows (pump days, vehicles, the km plan, components); the daily
// closing and the stock issue then take the stock series and the items in code order, which no
// writer of a day takes.
void lockDayAndTanks(db::Database& db, const QString& company, const QDate& day, QStringList tanks);

} // namespace fuel
