#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "core/shown_keys.h"
#include "db/locks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

// The fuelling record (MANABAST) and the two km rules that move the counters of the vehicle
// (MANCARRO), its revision km plan (MANKMSER) and its mounted components (MANMOTOR). Every
// function here runs inside the transaction its caller opened and neither starts nor commits
// one: the fuelling entry, special km, the imports, the daily km integration and the odometer
// replacement each call them inside their own.
namespace fuel {

// One MANABAST row, in the table's column order.
struct Fuelling {
    QString A_EMP;
    QDate A_DAT;
    QString A_TAB = QStringLiteral("I"); // "I" internal, "E" external
    QString A_DTA, A_DBO, A_RTA, A_RBO;  // diesel tank and pump, top-up tank and pump
    QString A_CAR;
    int A_SEQ = 0;
    Fixed A_ODI, A_REP, A_CAM, A_HID, A_FRE, A_DIF, A_GRA;
    Fixed A_HIN, A_HFI, A_HKM;
    QString A_ORI = QStringLiteral("A");
    QString A_HOR = QStringLiteral("  :  ");
    QString A_MOT;
    Fixed A_ARL;

    bool operator==(const Fuelling&) const = default;
};

// Sequences run from 1 to 99 within company, vehicle and day.
inline constexpr int LastSequence = 99;

// The next sequence of a vehicle's day in `company` (in every company when empty), taken under
// the lock every writer of that vehicle's day takes, inside the caller's transaction; nothing
// when the day is full, to refuse with SequencesExhausted().
std::optional<int> takeSequence(db::Database& db, const QString& company, const QString& vehicle,
                                const QDate& day);
// The locks takeSequence takes: the day's fuelling sequences shared and the vehicle's day alone
// (none while the transaction holds the day's sequences alone). A writer of a fuelling takes them
// with its day and tanks (lockDayAndTanks); a job that numbers the fuellings of many vehicles of
// a day holds the day's sequences alone (daySequencesLock), taken before any row.
QList<db::LockRequest> sequenceLocks(db::Database& db, const QString& vehicle, const QDate& day);
db::LockRequest daySequencesLock(const QDate& day);
QString SequencesExhausted();

// The vehicle code as MANABAST and MANCARRO store it: blank-filled to eight.
QString storedVehicleCode(const QString& code);

std::optional<Fuelling> readFuelling(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, int seq);
// readFuelling under the row's lock, inside the caller's transaction: what a deletion compares with
// the row loaded and takes back.
std::optional<Fuelling> lockFuelling(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, int seq);
// Whether two rows are the same as stored: every column alike, codes without outer blanks. A
// fuelling is never altered in place: a row that differs from the one loaded was deleted and
// entered again under its key.
bool sameFuelling(const Fuelling& a, const Fuelling& b);
// Inserts the row positionally (codes as stored, quantities as given). A key already there
// raises db::DuplicateKey.
void insertFuelling(db::Database& db, const Fuelling& a);
// Deletes the row of the key; returns the rows deleted (0 when another workstation deleted it).
int removeFuelling(db::Database& db, const QString& company, const QDate& day,
                   const QString& vehicle, int seq);

// What the km rules move for one fuelling: company C, vehicle V, trailer T, km K, final
// odometer F (0: none), initial odometer I (the reversal's), diesel D and top-up oil R.
struct KmMovement {
    QString company;
    QString vehicle;
    // The trailer hitched to the vehicle; empty when there is none or hitching is off (see
    // postedTrailer()).
    QString trailer;
    Fixed km;
    Fixed finalOdometer;
    Fixed initialOdometer;
    Fixed diesel;
    Fixed topUp;

    // The movement that a stored row takes back when it is deleted.
    static KmMovement ofFuelling(const Fuelling& a, const QString& trailer);
};

// The vehicle's hitched trailer (C_CARRETA) with the company's trailer hitching setting
// (usa_comboio "S"), which the caller passes in.
struct HitchedTrailer {
    QString code;
    bool hitching = false;
};

// The trailer that the rules post to: its code while hitching is on, otherwise none.
QString postedTrailer(const HitchedTrailer& t);

// The work list of a posting or reversal (the fuelling entry's hidden memo): one line per km plan
// row of the vehicle that has a service, "K_SER S_CAR K_UEX" ("M" for an empty S_CAR, the date
// dd/mm/yyyy or nothing).
using WorkList = QStringList;

// km posting rule. Step 1, the revision km plan (only with K > 0): with a final odometer, every
// service not of single execution ("U") adds K and every "U" service never executed takes F,
// plan rows whose service is missing left alone; without one, every row adds K. The trailer
// takes the same step. With `workList` the vehicle's work list is read first.
void postPlanKm(db::Database& db, const KmMovement& m, WorkList* workList = nullptr);
// Step 2, the vehicle (only when D, K or R is above 0): C_KM takes F when F > 0, else adds K;
// C_MCA adds D and C_MME adds R. The trailer adds K, D and R.
void postVehicleKm(db::Database& db, const KmMovement& m);
// Step 3, the components mounted on the vehicle (only with K > 0): M_KM, M_KR and M_KT add K.
void postComponentKm(db::Database& db, const KmMovement& m);
// The three steps in their order.
void postKm(db::Database& db, const KmMovement& m, WorkList* workList = nullptr);

// km reversal rule, step by step: the vehicle and the trailer give back K, D and R (C_KM always
// by K, also when the posting set it to F); the km plan gives back K, a "U" service never
// executed taking I when there is a final odometer; the components give back K.
void reverseVehicleKm(db::Database& db, const KmMovement& m);
void reversePlanKm(db::Database& db, const KmMovement& m, WorkList* workList = nullptr);
void reverseComponentKm(db::Database& db, const KmMovement& m);
// The three steps; the km plan goes first, as in the posting, so that a posting and a reversal
// of the same vehicle on two workstations take their row locks in one order.
void reverseKm(db::Database& db, const KmMovement& m, WorkList* workList = nullptr);

// The imports' km rules. The revision km plan of the vehicle in every company, whatever the km
// and odometer: services not of single execution add `km`, single-execution services never
// executed take `odometer`, plan rows without a service stay.
void postImportedPlanKm(db::Database& db, const QString& vehicle, const Fixed& km,
                        const Fixed& odometer);
// The vehicle by code alone: C_KM takes `odometer` when above 0, else adds `km`; C_MCA adds
// `litres`; nothing else.
void postImportedVehicleKm(db::Database& db, const QString& vehicle, const Fixed& km,
                           const Fixed& odometer, const Fixed& litres);

// Plain additions of km, whatever the service, the sign or the size (special km): every km plan
// row of the vehicle, its mounted components, the vehicle's C_KM (by code alone).
void addPlanKm(db::Database& db, const QString& company, const QString& vehicle, const Fixed& km);
void addComponentKm(db::Database& db, const QString& company, const QString& vehicle,
                    const Fixed& km);
void addVehicleKm(db::Database& db, const QString& vehicle, const Fixed& km);

// The first quantity of the fuelling below zero (litres, odometer readings, km), refused on the
// fuelling entry's field that shows it: what the ledgers and counters post is never negative.
std::optional<Refusal> negativeQuantity(const Fuelling& a);

// The MANABAST column of the first quantity of the fuelling that cannot be written: one that
// its own column, or a counter it is added to or set into (the vehicle's km and litres, the
// components' and the km plan's km, the tank and pump rows), cannot take. Nothing when all fit.
std::optional<QString> columnExceeded(const Fuelling& a);

// The MANABAST column (A_ODI, A_REP or A_HKM) whose quantity would carry a running counter that
// the posting adds to past its column: the km, litres (kept until an oil change resets them) and
// top-up oil of the vehicle and its trailer, the km of their plan rows and of the vehicle's
// mounted components. One read inside the caller's transaction, before anything is written; every
// row of the vehicles is checked as if it took the addition. Nothing when all fit.
std::optional<QString> counterExceeded(db::Database& db, const KmMovement& m);

// The same read as columns of a caller's own statement, so that its other checks share it: the
// select list and its values, then the judgement from the columns at `first`.
struct CounterRead {
    QString columns;
    QVariantList values;
};
CounterRead counterRead(const KmMovement& m);
std::optional<QString> counterExceeded(const db::Query& q, int first, const KmMovement& m);
// The same columns over the vehicle whose code is the column `code` of the caller's statement
// (no trailer), and the judgement from their values as read.
inline constexpr int CounterColumnCount = 7;

QString counterColumns(const QString& code);
std::optional<QString> counterExceeded(const QVariantList& readValues, const KmMovement& m);

} // namespace fuel
