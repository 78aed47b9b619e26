#pragma once

#include "core/fixed.h"
#include "core/refusal.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// Writing a fuelling brought in by an import (fuel-card file or fuelling web service): the
// fuelling row, the tank ledger and pump reading (any quantity, new day rows marked "I"), the
// vehicle and its components, and for the file import the revision km plan. Each fuelling's own
// date, time, vehicle and odometer go to MAN_INTEG_CHAVE, so one fuelling is never posted twice
// however often its file or period is imported, under whatever competence date.
namespace fuel {

// The fuelling's own identity as the network gives it.
struct ImportedKey {
    QString vehicle;
    QDate date;
    QString time;
    Fixed odometer;
};

struct ImportedFuelling {
    QString company; // A_EMP and the pump reading's company
    QString vehicle;
    QDate competence; // A_DAT
    QString tank, pump, topUpTank, topUpPump;
    QString time; // A_HOR
    Fixed litres, previousOdometer, odometer, km;
    // The file import moves the revision km plan; the web-service import leaves it.
    bool movesKmPlan = true;
    // The message of the form's pump of another product than diesel (the web service types the
    // pump on its form); empty where the pump comes from the file and is only looked up.
    QString pumpNotDiesel;
    ImportedKey key;
    // The vehicle's running counters as the caller read them with the vehicle itself
    // (counterColumns): the posting judges them without a read of its own.
    std::optional<QVariantList> counters;
};

inline const QString AlreadyImported = QStringLiteral("Abastecimento já importado");
inline const QString InconsistentDate = QStringLiteral("Data do abastecimento incoerente");
inline const QString InconsistentOdometer = QStringLiteral("Hodometro incoerente");
inline const QString InconsistentKm = QStringLiteral("Km Percorrido incoerente");
inline const QString InconsistentLitres = QStringLiteral("Abastecimento em Litros incoerente");

// The vehicle's latest reading: the final odometer of its last row, in any company, whose initial
// or final odometer has a whole part above 0; nothing when there is none.
std::optional<Fixed> latestOdometerReading(db::Database& db, const QString& vehicle);

bool alreadyImported(db::Database& db, const ImportedKey& key);

// The stored code of the company's active vehicle (C_CON "A") numbered `code` (written as
// codigoVeiculo writes it); nothing when the company has no such vehicle.
std::optional<QString> activeVehicle(db::Database& db, const QString& company, const QString& code);

// The refusal of a fuelling whose litres or odometers are negative, or whose litres, odometers or
// km do not fit the columns they are written into (the message of the litres, the odometer or the
// km check); nothing when they fit.
std::optional<Refusal> outOfLimits(const ImportedFuelling& l);

// Posts imported fuellings one after another in the caller's transactions. What it keeps
// between postings: the tanks and days locked and the tank day rows made sure of in the open
// transaction, and the last sequence it gave each vehicle day there (all taken and made sure of
// again when another transaction begins, or after a posting failed). The first fuelling of a tank
// and day takes the tank's lock and the day's fuelling sequences alone (a transaction posts one
// tank and day: another after the rows of the first would come out of the locks' order); each
// fuelling takes its vehicle day's next sequence under it, held until the transaction ends, so
// the next fuelling of the same vehicle day takes the one after, read again only if that one is
// found taken.
class ImportedPosting {
public:
    explicit ImportedPosting(db::Database& db)
        : db_(db) {}

    enum class Result { Written, AlreadyImported, SequencesExhausted, OutOfLimits, CodeRefused };
    // Posts one fuelling inside the caller's transaction. Nothing is written when outOfLimits()
    // refuses it or its km is negative (refusal() says which), its key was imported already (by
    // another workstation meanwhile), its vehicle day is full (SequencesExhausted() says so), a
    // running counter of its vehicle would outgrow its column (refusal() says which, with the
    // litres or km message), or a code the form typed fails its field's check, read once a
    // transaction after the tank's lock whatever path filled the form (refusal() has the field's
    // message): a competence date given, the tank of diesel, the top-up tank and pump of lubricant,
    // the form's pump of diesel.
    Result post(const ImportedFuelling& l);
    const QString& refusal() const { return refusal_; }

private:
    Result postOne(const ImportedFuelling& l);

    db::Database& db_;
    quint64 transaction_ = 0; // the transaction in which lockedTanks_ and tankDays_ hold
    // "tank|day" of the locks taken and of the day rows made sure of
    bool valid_ = false;
    QSet<QString> lockedTanks_;
    QSet<QString> tankDays_;
    QHash<QString, int> sequences_; // company|vehicle|day -> the last sequence given
    bool codesChecked_ = false;     // the form's codes, in this transaction
    QString refusal_;
};

} // namespace fuel
