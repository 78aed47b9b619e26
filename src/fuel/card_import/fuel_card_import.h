#pragma once

#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/imported_fuelling.h"

#include "db/reused_statements.h"
#include "db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The fuel-card file import apart from its window: every line of a network's export file that
// falls in the period (and, for the layouts that carry one, in the form's tank) is checked and,
// when accepted, posted as a fuelling on the competence date in a transaction of its own; refused
// records are listed and, at the end, stored in MAN_INTEG_ABAST for the inconsistency print.
namespace fuel {

struct CardImportOptions {
    CardLayout layout = CardLayout::GtFrota;
    QString company;     // the current company
    QString companyName; // its name ("MIRVA" switches the plate look-up and the reading window)
    QDate competence;
    QString tank;
    QString topUpTank, topUpPump; // empty when the top-up group is hidden
    bool integrateOdometer = true;
    bool integrateFuelling = true;
    bool write = true;
    // Period keys, "yyyymmdd" + "hh:mm" (see periodKey).
    QString periodStart, periodEnd;
};

// One line of the file the import refused, its texts as the refused list shows them.
struct RefusedCardLine {
    QString date, vehicle, finalOdometer, initialOdometer, km, pump, litres, message;
    bool operator==(const RefusedCardLine&) const = default;
};

inline const QString VehicleMissing = QStringLiteral("Veiculo nao existe");
inline const QString PumpMissing = QStringLiteral("Bomba inexistente");
inline const QString KmRunTooHigh = QStringLiteral("Excesso de Km Percorrido");
inline const QString KmRunBelowZero = QStringLiteral("Km Percorrido menor que 0");
inline const QString RefusalStoreError = QStringLiteral("Erro: 7922 - Insert");

class CardImport {
public:
    // A batch ends at this many records or after this long, whichever comes first.
    static constexpr int RecordsPerBatch = 500;
    static constexpr qint64 MsecsPerBatch = 250;

    CardImport(db::Database& db, CardImportOptions options);

    enum class Line { Skipped, Accepted, Refused };
    // One line of the file (without its line break). `counted` receives the record of a line that
    // was counted, as the reading labels show it.
    Line processLine(const QString& line, CardFuelling* counted = nullptr);
    // A line past CardLineLimit: counted and refused, whatever its period or tank, with the
    // record its first `start` characters hold (when the layout reads one) in the list.
    Line refuseOverlong(int lineNumber, const QString& start, CardFuelling* counted = nullptr);

    int readCount() const { return read_; }
    // Records written and committed (in a dry run, records accepted); a batch still open, or
    // lost with the connection, is not counted.
    int acceptedCount() const { return accepted_; }
    int refusedCount() const { return int(refusals_.size()); }
    const QList<RefusedCardLine>& refusals() const { return refusals_; }

    // Commits the records written since the last commit. Records are written in batches, each
    // record in a savepoint of its own: a database error rolls back that record, commits the
    // ones before it and ends the import (db::Cancelled); a run killed half-way leaves whole
    // records only, and importing the file again posts just the ones missing.
    void endBatch();

    // Replaces the company's MAN_INTEG_ABAST rows by this run's refusals, in one transaction; a
    // row that cannot be stored is skipped. Returns how many were skipped.
    int storeRefusals();

private:
    Line process(CardFuelling& r);
    Line refuse(const CardFuelling& r, const QString& vehicle, const Fixed& previousOdometer,
                const QString& message);

    db::Database& db_;
    // The run prepares each statement of the checks and the posting once.
    db::ReusedStatements reused_;
    CardImportOptions o_;
    ImportedPosting posting_;
    QHash<QString, bool> pumps_; // pump code -> registered
    std::optional<db::Transaction> batch_;
    int inBatch_ = 0;
    QDateTime batchStart_;
    bool mirva_ = false;
    int read_ = 0;
    int accepted_ = 0;
    QList<RefusedCardLine> refusals_;
};

// The longest line read (CR LF apart): the layouts' lines are a few hundred characters at most.
inline constexpr int CardLineLimit = 16384;
// The largest file read: years of a large garage's fuellings.
inline constexpr qint64 CardFileLimit = 128 * 1024 * 1024;
// The refusal of a line longer than CardLineLimit (`line` counted from 1).
QString overlongCardLine(int line);

// Why the file is not read: it is not there ("Arquivo " + the path + "não encontrado"), or it
// is larger than CardFileLimit; nothing when it can be imported.
std::optional<QString> cardFileRefusal(const QString& path);

// Reads the file line by line (CR LF or LF) through `cardImport`; `onRead` runs after every line
// (the record when it was counted, else null) so the window can repaint and stay responsive. A
// line longer than CardLineLimit is not read whole: it is counted and refused
// (CardImport::refuseOverlong), and the next line is read as usual. Stores the refusals at the
// end; returns the rows that could not be stored. A file that cannot be opened, or is larger than
// CardFileLimit, raises std::runtime_error.
int importCardFile(const QString& path, CardImport& cardImport,
                   const std::function<void(const CardFuelling*)>& onRead = {});

} // namespace fuel
