#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "fuel/shared/closed_day.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// What the pump readings entry and the tank movements entry read and write: one MANMOVBO row of
// the current company, one MANMOVTA row of company "001", and the tank ledger postings that keep
// the balance chain whole.
namespace fuel {

// The meter turns over at 1,000,000: litres pumped in a day.
Fixed litresPumped(const Fixed& ini, const Fixed& enc);

struct PumpReading {
    QString pump;
    QDate day;
    Fixed ini, enc;
    Fixed car; // put into vehicles by the fuellings; never written here
    Fixed out; // other uses
    QString tank;
};

std::optional<PumpReading> readPumpReading(db::Database& db, const QString& company,
                                           const QString& pump, const QDate& day);
// The end reading of the pump's latest row before `day`.
std::optional<Fixed> lastEndReadingBefore(db::Database& db, const QString& company,
                                          const QString& pump, const QDate& day);

inline const QString PumpNotFound = QStringLiteral("Bomba não encontrada");
inline const QString TankNotFound = QStringLiteral("Tanque não encontrado");
inline const QString TankNotDiesel = QStringLiteral("Tanque não é para Armazenagem de Diesel");
inline const QString TankNotLubricant =
    QStringLiteral("Tanque não é para Armazenagem de Lubrificante");
inline const QString TankRequired = QStringLiteral("Indique um Tanque para Saídas");
inline const QString ReadingNotFound =
    QStringLiteral("Movimento da bomba não encontrado nesta data: nada foi alterado.");

// The tank of a pump's other uses: refused when missing or holding the other product of a
// diesel ("D") or lubricant ("L") pump. Its description otherwise.
struct PumpTank {
    QString description;
    std::optional<Refusal> refusal; // on the tank field
};
PumpTank checkPumpTank(db::Database& db, const QString& tank, const QString& pumpType);

// "&Incluir" refuses other uses without a tank, on the tank field.
std::optional<Refusal> checkPumpReading(const PumpReading& l);
// "&Incluir": refused, with nothing written, for a negative reading or other uses
// (negativeQuantity()) and as checkPumpReading says. Inserts the row and posts its
// other uses to the tank ledger, in one transaction. Inside it the form's exits are made again,
// whatever path filled the form: the day (checaDiaMovimento of `company`), the pump, and the
// tank for the pump's product, each refused with the exit's message and nothing written.
std::optional<Refusal> insertPumpReading(db::Database& db, const QString& company,
                                         const PumpReading& l);
// "&Alterar": writes the readings, other uses and tank (not the fuellings' litres); refused for a
// negative reading or other uses. The other
// uses stored in the row (read under a lock, not as the form loaded them) leave their tank and the
// new ones go to the new tank; with the same tank only the difference moves. Refused as the
// inclusion is, after the row's lock, and when the pump has no row of that day (ReadingNotFound).
std::optional<Refusal> updatePumpReading(db::Database& db, const QString& company,
                                         const PumpReading& l);

struct TankMovement {
    QString tank;
    QDate day;
    Fixed sin;
    QString doc;
    Fixed ent;
    Fixed car;
    Fixed out;
    Fixed per;
    Fixed sfi;
    QString doc2;
    Fixed ent2;

    // closing = opening + entries - issues
    Fixed fechamento() const { return sin + ent + ent2 - car - out - per; }
};

// A pump reading's first reading or other uses below zero, a tank movement's first entry, other
// uses or losses below zero, refused on its field: what the tank ledger posts is never negative.
std::optional<Refusal> negativeQuantity(const PumpReading& l);
std::optional<Refusal> negativeQuantity(const TankMovement& m);

std::optional<TankMovement> readTankMovement(db::Database& db, const QString& tank,
                                             const QDate& day);
// The closing of the tank's latest row before `day`.
std::optional<Fixed> previousTankBalance(db::Database& db, const QString& tank, const QDate& day);

// "&Incluir" and "&Alterar" of the tank movements: writes the typed documents, entries, other
// uses and losses of the day (the opening and the vehicles' litres stay as the ledger holds them,
// read under the tank's lock), the closing that follows, and moves every later day of the tank by
// the change of the closing. A row created meanwhile by a fuelling is updated, not doubled. After
// the day's and the tank's locks (lockDayAndTanks) the day (checaDiaMovimento of `company`) and
// the tank are checked again: refused with the exit's message, nothing written. A negative entry,
// other uses or losses is refused first.
std::optional<Refusal> writeTankMovement(db::Database& db, const QString& company,
                                         const TankMovement& typed);

// "&Saldos": rewrites the chain of the tank from `since` on, trusting the opening of the first
// row read; only rows that disagree are written; `read` takes the rows read. Refused as
// writeTankMovement is for the day `since`.
std::optional<Refusal> fixBalances(db::Database& db, const QString& company, const QString& tank,
                                   const QDate& since, int* read = nullptr);

} // namespace fuel
