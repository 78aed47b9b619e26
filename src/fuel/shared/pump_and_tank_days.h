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
    QString company; // the company it was read in (the pump registry is shared)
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
inline const QString ReadingAlreadySaved =
    QStringLiteral("Movimento da bomba já gravado nesta data: nada foi gravado.");

// What "&Incluir" (`loaded` none: the pump had no row of the day when the form looked) and
// "&Alterar" (`loaded` the row read in `company`) find stored now, in one judgement that the form
// shows before it asks and the write makes again under its locks: for an inclusion, a row there
// (ReadingAlreadySaved); for an alteration, none (ReadingNotFound), or one whose readings, other
// uses or tank are no longer those loaded, or that was read in another company (changedElsewhere).
// The fuellings' litres (M_CAR) move all day and are not compared.
std::optional<Refusal> pumpReadingChanged(db::Database& db, const QString& company,
                                          const QString& pump, const QDate& day,
                                          const std::optional<PumpReading>& loaded);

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
// tank for the pump's product, each refused with the exit's message and nothing written; so is a
// row of the pump and day already there (pumpReadingChanged).
std::optional<Refusal> insertPumpReading(db::Database& db, const QString& company,
                                         const PumpReading& l);
// "&Alterar" of the row `loaded` (read in `company`) to `l`: writes the readings, other uses and
// tank (not the fuellings' litres). The other uses stored in the row leave their tank and the new
// ones go to the new tank; with the same tank only the difference moves. Refused for a negative
// reading or other uses, as the inclusion is, and, after the row's lock, as pumpReadingChanged
// says.
std::optional<Refusal> updatePumpReading(db::Database& db, const QString& company,
                                         const PumpReading& loaded, const PumpReading& l);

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

// What "&Incluir" (`loaded` none: the tank had no row of the day when the form looked) and
// "&Alterar" (`loaded` the row read) find stored now, in one judgement that the form shows before
// it asks and the write makes again under its locks: the documents, entries, other uses and losses
// of the day (what the form shows and writes) no longer those loaded, none for a day that had no
// row, refuse (changedElsewhere). The opening, the vehicles' litres and the closing move with
// every posting of the tank and are not compared: a row a fuelling created meanwhile is still the
// day the form found empty.
std::optional<Refusal> tankDayChanged(db::Database& db, const QString& tank, const QDate& day,
                                      const std::optional<TankMovement>& loaded);

// "&Incluir" and "&Alterar" of the tank movements: writes the typed documents, entries, other
// uses and losses of the day (the opening and the vehicles' litres stay as the ledger holds them,
// read under the tank's lock), the closing that follows, and moves every later day of the tank by
// the change of the closing. A row created meanwhile by a fuelling is updated, not doubled. After
// the day's and the tank's locks (lockDayAndTanks) the day (checaDiaMovimento of `company`) and
// the tank are checked again: refused with the exit's message, nothing written; so is a day no
// longer as `loaded` (tankDayChanged). A negative entry, other uses or losses is refused first.
std::optional<Refusal> writeTankMovement(db::Database& db, const QString& company,
                                         const std::optional<TankMovement>& loaded,
                                         const TankMovement& typed);

// "&Saldos": rewrites the chain of the tank from `since` on, trusting the opening of the first
// row read; only rows that disagree are written; `read` takes the rows read. Refused as
// writeTankMovement is for the day `since`.
std::optional<Refusal> fixBalances(db::Database& db, const QString& company, const QString& tank,
                                   const QDate& since, int* read = nullptr);

} // namespace fuel
