#include "fuel/shared/imported_fuelling.h"

#include "db/column_fit.h"
#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/locks.h"
#include "db/query.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/ledger.h"
#include "lookups/tanks_pumps.h"

namespace fuel {

namespace {

const QString WhereKey = QStringLiteral(
    " FROM MAN_INTEG_CHAVE WHERE IC_CAR = ? AND IC_DAT = ? AND IC_HOR = ? AND IC_HOD = CAST(? AS "
    "NUMERIC(15,4))");

QVariantList keyValues(const ImportedKey& c) {
    return {storedVehicleCode(c.vehicle), c.date, c.time.trimmed(), c.odometer.toVariant()};
}

} // namespace

std::optional<Fixed> latestOdometerReading(db::Database& db, const QString& vehicle) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HFI FROM MANABAST WHERE A_CAR = ? AND (A_HIN >= 1 OR A_HFI >= "
                          "1) ORDER BY A_DAT DESC, A_SEQ DESC, A_EMP DESC LIMIT 1"),
           {storedVehicleCode(vehicle)});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

bool alreadyImported(db::Database& db, const ImportedKey& key) {
    const QVariantList v = keyValues(key);
    return db::scalar(db, QStringLiteral("SELECT 1") + WhereKey,
                      {v.at(0), v.at(1), v.at(2), v.at(3)})
        .isValid();
}

std::optional<QString> activeVehicle(db::Database& db, const QString& company,
                                     const QString& code) {
    db::Query q(db);
    q.exec(
        QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' AND C_COD = ?"),
        {company, code});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

namespace {

// The message of the check that a quantity of the column fails.
// The codes of the import's form, judged as their fields' exits judge them; the first that fails.
std::optional<Refusal> formCodesRefusal(db::Database& db, const ImportedFuelling& l) {
    // A competence date the date control refused (emptied) after the exits enabled the run.
    if (!l.competence.isValid())
        return Refusal{QStringLiteral("comp"), DayRequired};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT (SELECT T_TIP FROM MANTANQU WHERE T_COD = ?), (SELECT T_TIP FROM "
                          "MANTANQU WHERE T_COD = ?), (SELECT B_TIP FROM MANBOMBA WHERE B_COD = "
                          "?), (SELECT B_TIP FROM MANBOMBA WHERE B_COD = ?)"),
           {l.tank.trimmed(), l.topUpTank.trimmed(), l.topUpPump.trimmed(), l.pump.trimmed()});
    q.next();
    const auto type = [&q](int c) {
        return q.isNull(c) ? std::nullopt : std::optional<QString>(q.text(c));
    };
    if (auto refused = lookups::tankRefusal(type(0), lookups::Diesel))
        return refused;
    if (!l.topUpTank.trimmed().isEmpty())
        if (auto refused = lookups::tankRefusal(type(1), lookups::Lubricant))
            return refused;
    if (!l.topUpPump.trimmed().isEmpty())
        if (auto refused = lookups::pumpRefusal(type(2), lookups::Lubricant))
            return refused;
    if (!l.pumpNotDiesel.isEmpty())
        if (auto refused = lookups::pumpRefusal(type(3), lookups::Diesel))
            return type(3) ? Refusal{refused->field, l.pumpNotDiesel} : *refused;
    return std::nullopt;
}

QString columnRefusal(const QString& column) {
    if (column == QStringLiteral("A_ODI"))
        return InconsistentLitres;
    if (column == QStringLiteral("A_HKM"))
        return InconsistentKm;
    return InconsistentOdometer;
}

} // namespace

std::optional<Refusal> outOfLimits(const ImportedFuelling& l) {
    // What the ledgers and counters post is never negative (the km below zero each import refuses
    // in its own words).
    if (l.litres < Fixed())
        return Refusal{{}, InconsistentLitres};
    if (l.odometer < Fixed() || l.previousOdometer < Fixed())
        return Refusal{{}, InconsistentOdometer};
    Fuelling a;
    a.A_ODI = l.litres;
    a.A_HIN = l.previousOdometer;
    a.A_HFI = l.odometer;
    a.A_HKM = l.km;
    const std::optional<QString> column = columnExceeded(a);
    if (column == QStringLiteral("A_ODI") || column == QStringLiteral("A_HKM"))
        return Refusal{{}, columnRefusal(*column)};
    // The key keeps the network's own odometer, which an import without odometers does not post.
    if (column || !db::fitsColumn(l.key.odometer, QStringLiteral("MAN_INTEG_CHAVE"),
                                  QStringLiteral("IC_HOD")))
        return Refusal{{}, InconsistentOdometer};
    return std::nullopt;
}

ImportedPosting::Result ImportedPosting::post(const ImportedFuelling& l) {
    try {
        return postOne(l);
    } catch (...) {
        // The caller may roll this posting back to its savepoint, locks and day rows with it.
        valid_ = false;
        throw;
    }
}

ImportedPosting::Result ImportedPosting::postOne(const ImportedFuelling& l) {
    if (!valid_ || !db_.inTransaction() || db_.epoch() != transaction_) {
        lockedTanks_.clear();
        tankDays_.clear();
        sequences_.clear();
        codesChecked_ = false;
        transaction_ = db_.epoch();
        valid_ = db_.inTransaction();
    }
    const QString tank = l.tank.trimmed();
    // The tank and the day's fuelling sequences, alone, before any row: the lines of many
    // vehicles number their fuellings in one transaction, and a vehicle's own sequence lock taken
    // after the rows of the lines before it would come out of order.
    const QString tankAndDay = tank + u'|' + l.competence.toString(Qt::ISODate);
    if (!lockedTanks_.contains(tankAndDay)) {
        db::takeLocks(db_, {{tankLock(tank)}, daySequencesLock(l.competence)});
        lockedTanks_.insert(tankAndDay);
    }
    if (!codesChecked_) {
        if (const std::optional<Refusal> refused = formCodesRefusal(db_, l)) {
            refusal_ = refused->message;
            return Result::CodeRefused;
        }
        codesChecked_ = true;
    }
    // The line's own checks made again, whatever read the line.
    if (const std::optional<Refusal> refused = outOfLimits(l)) {
        refusal_ = refused->message;
        return Result::OutOfLimits;
    }
    if (l.km < Fixed()) {
        refusal_ = InconsistentKm;
        return Result::OutOfLimits;
    }
    const KmMovement m{l.company,  l.vehicle,          QString(), l.km,
                       l.odometer, l.previousOdometer, l.litres,  {}};
    if (const std::optional<QString> column =
            l.counters ? counterExceeded(*l.counters, m) : counterExceeded(db_, m)) {
        refusal_ = columnRefusal(*column);
        return Result::OutOfLimits;
    }
    QVariantList key = keyValues(l.key);
    key << l.company << l.competence;
    if (!db::insertIfAbsent(db_, QStringLiteral("MAN_INTEG_CHAVE"),
                            {QStringLiteral("IC_CAR"), QStringLiteral("IC_DAT"),
                             QStringLiteral("IC_HOR"), QStringLiteral("IC_HOD"),
                             QStringLiteral("IC_EMP"), QStringLiteral("IC_CMP")},
                            key))
        return Result::AlreadyImported;

    Fuelling a;
    a.A_EMP = l.company;
    a.A_DAT = l.competence;
    a.A_DTA = l.tank;
    a.A_DBO = l.pump;
    a.A_RTA = l.topUpTank;
    a.A_RBO = l.topUpPump;
    a.A_CAR = l.vehicle;
    a.A_ODI = l.litres;
    a.A_HIN = l.previousOdometer;
    a.A_HFI = l.odometer;
    a.A_HKM = l.km;
    a.A_ORI = ImportOrigin;
    a.A_HOR = l.time;
    const QString dayOfVehicle = l.company.trimmed() + u'|' + storedVehicleCode(l.vehicle) + u'|' +
                                 l.competence.toString(Qt::ISODate);
    const auto taken = sequences_.constFind(dayOfVehicle);
    bool inserted = false;
    if (taken != sequences_.cend() && *taken < LastSequence) {
        // The day's sequences are ours since the first line: the next one is free unless a
        // writer that does not take their lock wrote it; then it is read again.
        a.A_SEQ = *taken + 1;
        try {
            insertFuelling(db_, a);
            inserted = true;
        } catch (const db::DuplicateKey&) {
        }
    }
    if (!inserted) {
        const std::optional<int> seq = takeSequence(db_, l.company, l.vehicle, l.competence);
        if (!seq) {
            // The key goes with it, so the fuelling is posted once its day has room.
            const QVariantList v = keyValues(l.key);
            db::execute(db_, QStringLiteral("DELETE") + WhereKey,
                        {v.at(0), v.at(1), v.at(2), v.at(3)});
            return Result::SequencesExhausted;
        }
        a.A_SEQ = *seq;
        insertFuelling(db_, a);
    }
    sequences_.insert(dayOfVehicle, a.A_SEQ);
    // The rows in the fuel writers' order: the tank's and the pump's days, the vehicle's plan, the
    // vehicle, its components.
    if (!tankDays_.contains(tankAndDay)) {
        createTankDay(db_, tank, l.competence, ImportOrigin);
        tankDays_.insert(tankAndDay);
    }
    moveTankIssue(db_, tank, TankIssue::Vehicles, l.litres, l.competence);
    postPump(db_, l.company, l.pump, l.litres, l.competence, ImportOrigin);
    if (l.movesKmPlan)
        postImportedPlanKm(db_, l.vehicle, l.km, l.odometer);
    postImportedVehicleKm(db_, l.vehicle, l.km, l.odometer, l.litres);
    if (l.km > Fixed())
        addComponentKm(db_, l.company, l.vehicle, l.km);
    return Result::Written;
}

} // namespace fuel
