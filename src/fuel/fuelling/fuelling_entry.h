#pragma once

#include "core/refusal.h"
#include "fuel/shared/fuelling.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// What the fuelling entry (TT_dig_aba) reads, checks and writes, apart from its window.
namespace fuel {

// The vehicle as the entry shows it (MANCARRO with its chassis model).
struct FuellingVehicle {
    QString C_EMP, C_COD, C_CON, C_PLA;
    QString C_MO; // the chassis model's text
    Fixed C_MED;  // standard km per litre
    Fixed C_TAN;  // fuel tank capacity
    Fixed C_MTA;  // sump capacity
    Fixed C_KM;
    QString C_CARRETA;
    std::array<QString, 8> P_MAT; // the vehicle's stock item per product

    // Whether the vehicle has its own stock item for product `i` (0 diesel .. 7 ARLA).
    bool hasItem(int i) const;
};
// By code alone, in any company; a vehicle without a chassis model is not found.
std::optional<FuellingVehicle> readFuellingVehicle(db::Database& db, const QString& code);

inline const QString TankCapacityExceeded =
    QStringLiteral("Capacidade do Tanque inferior ao informado !");
inline const QString SumpCapacityExceeded =
    QStringLiteral("Capacidade do Cárter inferior ao informado !");

// The vehicle of a fuelling as read (nothing: no such code), on the vehicle field: refused when
// missing or not active, and, when `company` is given, when it belongs to another company. The
// vehicle's exit shows it (offering first to switch to the vehicle's company) and the save
// returns it.
std::optional<Refusal> vehicleRefusal(const std::optional<FuellingVehicle>& v,
                                      const QString& company = {});
// Diesel beyond the vehicle's fuel tank, or top-up oil beyond its sump, on the quantity's field:
// the quantity exits show it and the save returns it.
std::optional<Refusal> capacityRefusal(const Fixed& diesel, const Fixed& topUp,
                                       const Fixed& tankCapacity, const Fixed& sumpCapacity);

// One more than the highest sequence below 99 of the company, vehicle and day; 1 for the first.
int nextSequence(db::Database& db, const QString& company, const QString& vehicle,
                 const QDate& day);

// The initial odometer proposed for a new row: the readings of the latest day up to `day` on
// which the vehicle has a final odometer, taken in sequence order, the greatest final odometer
// winning and an odometer reset (final = initial > 0) starting again from its reading; without
// such a day, the vehicle's km.
Fixed proposedInitialOdometer(db::Database& db, const QString& company, const QString& vehicle,
                              const QDate& day, const Fixed& vehicleKm);

// The driver field's employee (FREFUNCI with its function), by code in any company.
struct FuellingDriver {
    QString F_EMP, F_COD, F_NOM;
    int F_GR = 0;
};
std::optional<FuellingDriver> readFuellingDriver(db::Database& db, const QString& code);
inline const QString UnknownDriver = QStringLiteral("Motorista não encontrado");
inline const QString ConfirmNotADriver =
    QStringLiteral("Funcionário não é um Motorista. Você Confirma ?");
QString driverOfAnotherCompany(const QString& company);

// Litres of diesel the company already stored for the vehicle on the day.
Fixed dieselOfTheDay(db::Database& db, const QString& company, const QString& vehicle,
                     const QDate& day);
// The ARLA share in percent of the diesel base; 0 unless both are above 0.
Fixed arlaShare(const Fixed& arla, const Fixed& dieselBase);

// km per litre and the km lost against the standard shown (two decimals): "Média Apurada" and
// "Km Perdida".
struct Averages {
    Fixed average;
    Fixed lostKm;
};
Averages computeAverages(const Fixed& km, const Fixed& diesel, const Fixed& shownStandard);
// The km between two odometer readings; below zero when the final one is lower (the save refuses
// it).
Fixed kmRun(const Fixed& initial, const Fixed& final);
// The standard km per litre as the vehicle panel shows it ("#0.00").
Fixed shownStandard(const Fixed& standard);

// How far the measured km per litre (km / diesel) lies above (below) the standard, in percent,
// rounded to four decimals with halves to even; nothing unless it lies above (below) and km,
// diesel and standard are above 0.
std::optional<Fixed> deviationAbove(const Fixed& km, const Fixed& diesel, const Fixed& standard);
std::optional<Fixed> deviationBelow(const Fixed& km, const Fixed& diesel, const Fixed& standard);

// Everything "&Incluir" checks, as the form shows it.
struct FuellingToSave {
    Fuelling row;
    HitchedTrailer trailer;       // posted only with hitching on
    bool internal = true;         // "Abastecimento Interno"
    bool dieselGroupShown = true; // the diesel tank group is shown
    bool topUpGroupShown = true;
    bool quantitiesGroupShown = true;
    bool odometerGroupShown = true;
    bool finalOdometerInUse = true; // the final odometer field is in use (every mode but "3")
    Fixed standard;                 // the vehicle's C_MED
    Fixed maxKm, maxDeviationAbove, maxDeviationBelow;
    QString companyName;
};

// The checks of the save, in order; the first failure, on the field it is about (nothing is
// written).
std::optional<Refusal> checkSave(db::Database& db, const FuellingToSave& i);
// Completes the odometer: no final reading means no km run (final := initial), and a row with a
// final reading but no km gets the km the vehicle should have run on its diesel.
void completeOdometer(FuellingToSave& i);

// The save, in one transaction: the MANABAST row, the km plan, the tank and pump postings, the
// vehicle and the components. Its day (none, after today, or closed for the row's company), the
// vehicle (active, of the row's company, with room for the diesel and top-up oil), the tanks and
// pumps (each of its product) and the driver are read again first: one that fails refuses the save
// with the entry's message for it, and nothing is written, whatever path filled the form. When
// `renumber` is set (the proposed sequence was kept) the row takes the vehicle day's next sequence
// under its lock, written back into `a.A_SEQ`, or the refusal SequencesExhausted() comes back when
// the day is full; otherwise a sequence already there raises db::DuplicateKey.
[[nodiscard]] std::optional<Refusal> saveFuelling(db::Database& db, Fuelling& a,
                                                  const HitchedTrailer& trailer,
                                                  bool renumber = false,
                                                  WorkList* workList = nullptr);
// The save's refusal of a vehicle of another company than the row's.
QString vehicleOfCompany(const QString& company);

// What a deletion did: the row deleted, or refused with nothing changed.
struct Deletion {
    bool deleted = false;
    std::optional<Refusal> refusal;
    explicit operator bool() const { return deleted; }
};
// The refusal of the deletion of the fuelling `loaded` when the row stored under its key is no
// longer it (changedElsewhere): deleted, or deleted and entered again under the same key at
// another workstation. The form shows it before it asks; deleteFuelling makes it again.
std::optional<Refusal> fuellingChanged(db::Database& db, const Fuelling& loaded);
// The deletion of a loaded row, in one transaction: the row, the tank and pump postings it made,
// then its km, each as the row is stored, read again under its lock after the day's and its
// tanks' locks. Refused, nothing changed, when the daily closing closed its day (read after the
// day's lock, whatever the form showed) and as fuellingChanged says.
Deletion deleteFuelling(db::Database& db, const Fuelling& loaded, const HitchedTrailer& trailer,
                        WorkList* workList = nullptr);

// The delete-all of a date is allowed to the users of this setting of the configuration file
// (codes separated by commas, semicolons or blanks; "TORVAL" when the key is absent).
inline const QString DayDeletionSection = QStringLiteral("Abastecimentos");
inline const QString DayDeletionKey = QStringLiteral("Usuarios_Exclusao_Dia");
bool mayDeleteDay(const QString& user);
inline const QString DayDeletionQuestion =
    QStringLiteral("Tem certeza que deseja destruir TODOS os lançamentos nesta data ?");
// Deletes every row of the company and day, each in its own transaction with its own trailer
// (taken back only with `hitching` on), `progresso` told before each; refused (nothing, -1) for a
// user not allowed. Each row goes as that transaction reads it under its lock: one deleted
// meanwhile is passed over, one entered again under its key goes as stored. `deleted` counts the
// rows deleted; a failure stops at that row, the rows before it staying deleted, and a closed day
// refuses (nothing deleted).
struct DayDeletion {
    int deleted = 0;
    std::optional<Refusal> refusal;
};
DayDeletion deleteFuellingsOfDay(db::Database& db, const QString& company, const QDate& day,
                                 const QString& user, bool hitching,
                                 const std::function<void(const Fuelling&)>& progresso = {});

// The next active vehicle code after `code`, over all companies; empty after the last.
QString nextActiveVehicle(db::Database& db, const QString& code);
// Whether the entry goes on to the next active vehicle after a save (SERRAVAL).
bool goesToNextVehicle(const QString& companyName);

// "&Procurar": the active vehicles of every company without diesel on the day, as the list
// shows them (three entries of "EMP  CODE     " to a line, each line trimmed).
QStringList unfuelledVehicles(db::Database& db, const QDate& day);

// The client's daily km and diesel summary (R1_KM_DIESEL).
struct DailyKmDiesel {
    QDate day;
    Fixed km, diesel, topUp;
};
// The company's sums per day from `since` on, in date order.
QList<DailyKmDiesel> sumsPerDay(db::Database& db, const QString& company, const QDate& since);
// Atualizar_Km_Diesel: replaces the summary row of the company and day, in one transaction, when
// the company's name holds "MIRVA"; otherwise does nothing. `yearMonth` is the "yyyymm" text.
void updateKmDiesel(db::Database& db, const QString& company, const QString& companyName,
                    const DailyKmDiesel& d, const QString& yearMonth);

} // namespace fuel
