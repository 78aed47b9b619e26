#pragma once

#include "core/fixed.h"
#include "db/database.h"
#include "garage/garage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Query;
}

class QSqlQuery;
struct pg_conn;
struct pg_result;

// What every benchmark program shares: the servers it measures on, each giving a fresh database
// per measurement, and the command line that chooses them.
namespace bench {

// DARVO_BENCH_REPORT=<text>[|<text>...] times only the pairs whose name holds one of the texts
// (to profile one, or measure a few); the others and their bare sides are not run.
inline bool chosen(const QString& name) {
    const QString only = qEnvironmentVariable("DARVO_BENCH_REPORT");
    if (only.isEmpty())
        return true;
    const QStringList parts = only.split(u'|', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QString& part) { return name.contains(part); });
}

class Server {
public:
    virtual ~Server() = default;
    virtual QString name() const = 0;
    virtual db::ConnectionSettings fresh() = 0;
    // A new database holding what `s` holds; nothing may be connected to `s` meanwhile.
    virtual db::ConnectionSettings copyOf(const db::ConnectionSettings& s) = 0;
    virtual void drop(const db::ConnectionSettings&) {}
    // The databases made so far outlive the process.
    virtual void keep() {}
};

class SqliteServer : public Server {
public:
    QString name() const override { return QStringLiteral("SQLite"); }
    db::ConnectionSettings fresh() override;
    db::ConnectionSettings copyOf(const db::ConnectionSettings& s) override;
    void keep() override { dir_.setAutoRemove(false); }

private:
    QTemporaryDir dir_;
    int n_ = 0;
};

// Databases on a PostgreSQL server, created per measurement and dropped afterwards.
class PostgresServer : public Server {
public:
    explicit PostgresServer(db::ConnectionSettings admin)
        : admin_(std::move(admin)) {}
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    db::ConnectionSettings fresh() override;
    db::ConnectionSettings copyOf(const db::ConnectionSettings& s) override;
    void drop(const db::ConnectionSettings& s) override;

private:
    void adminRun(const QString& sql);
    db::ConnectionSettings admin_;
    int n_ = 0;
};

// "host:port:user", else DARVO_BENCH_PG_HOST/PORT/USER/PASSWORD; nothing when neither is set.
std::optional<db::ConnectionSettings> postgresFromEnvironment(const QString& spec);

// --pg, --no-pg, --no-sqlite and --scale.
class ServerOptions {
public:
    explicit ServerOptions(QCommandLineParser& cli);
    int divisor(const QCommandLineParser& cli) const;
    // The chosen servers, SQLite first; says so when PostgreSQL is not configured.
    QList<Server*> servers(const QCommandLineParser& cli);

private:
    QCommandLineOption pg_, noPg_, noSqlite_, scale_;
    std::vector<std::unique_ptr<Server>> owned_;
};

// The benchmark garage: three companies, 1,500 vehicles, 150 services, 300 employees and two
// years of fuellings and work orders (vehicles and employees divided by `divisor`).
garage::Size benchmarkGarage(int divisor);

// This thread's processor time, in milliseconds.
qint64 threadMsecs();
// The clock's and this thread's processor time of one side of a pair, in milliseconds.
struct Timed {
    qint64 msecs = 0, cpuMsecs = 0;
};
// The median of three runs of `work`, in microseconds.
qint64 median(const std::function<void()>& work);
// Under callgrind (DARVO_BENCH_PROFILE set, callgrind started with --instr-atstart=no): the
// instructions between its making and end() go to a dump named `label` ("program <server>
// <pair>" or "bare <server> <pair>"), as Pairs names the sides of a report; the dumps of a name
// add up. Nothing without DARVO_BENCH_PROFILE.
class CountedSide {
public:
    explicit CountedSide(QByteArray label);
    ~CountedSide() { end(); }
    CountedSide(const CountedSide&) = delete;
    CountedSide& operator=(const CountedSide&) = delete;
    void end();

private:
    QByteArray label_; // empty once ended, or when not profiling
};
// "SQLite" or "PostgreSQL", as the tables name the server of `db`.
QString serverName(const db::Database& db);

// The program and its bare side timed in turn, `rounds` rounds, the side that starts a round
// changing from round to round (bare, program, program, bare, bare, ...), and the median of each
// side in microseconds: a burst of load then moves both alike, and neither side always meets the
// caches the other left. With `threadTime` both sides are timed by this thread's processor time
// (work that runs all in this thread, as SQLite's does, and loses the processor more often the
// longer it runs).
// Timed by the clock, each side's median of this thread's processor time too: on PostgreSQL the
// client's share of the side's time (the rest is the server's and the waits between them).
struct SideBySide {
    qint64 program = 0;
    qint64 bare = 0;
    qint64 programCpu = 0;
    qint64 bareCpu = 0;
};
SideBySide sideBySide(const std::function<void()>& program, const std::function<void()>& bare,
                      int rounds = 3, bool threadTime = false);
// `sql` with `values` bound, read forward only through the driver alone, as an engineer reads
// it. On PostgreSQL through libpq on the same connection, as the program's own reads go: the
// statement and its values in one message (no statement prepared first), the rows streamed one at
// a time, each value the server's text. On SQLite through Qt's driver, forward only (a scrollable
// result keeps a copy of every row). A failure throws std::runtime_error with the server's message.
class BareRows {
public:
    BareRows(db::Database& db, const QString& sql, const QVariantList& values);
    ~BareRows();
    BareRows(const BareRows&) = delete;
    BareRows& operator=(const BareRows&) = delete;
    bool next();
    int columns() const;
    // Value `i` of the row: on PostgreSQL the server's text in place (valid until the next row),
    // invalid for NULL; on SQLite the driver's value.
    QVariant value(int i) const;

private:
    // The rows still on their way, dropped.
    void drain();
    std::unique_ptr<db::Query> query_; // SQLite
    pg_conn* conn_ = nullptr;          // PostgreSQL
    pg_result* row_ = nullptr;
    bool ended_ = false;
};
// Reads every value of every row of `sql` (BareRows), as the bare cost of the rows; gives the
// row count.
qint64 bareRead(db::Database& db, const QString& sql, const QVariantList& values);
// A read of the program: its statement and the values it bound.
struct OwnRead {
    QString sql;
    QVariantList values;
};
// The reads `work` runs through the data layer (every SELECT, and every WITH that changes nothing,
// in order, as many times as it runs each), taken from the connection's statement trace while
// `work` runs once.
QList<OwnRead> ownReads(db::Database& db, const std::function<void()>& work);
// Each of `reads` read as bareRead reads: the program's own statements without the program; gives
// the rows.
qint64 bareReads(db::Database& db, const QList<OwnRead>& reads);
// A report's stored rows as they stand: the rows of `table` matching `where` (its values bound),
// every column. A report that sends several rows a statement (`severalAStatement`) is matched with
// as many rows to each INSERT as it sends, the last ones in a statement of their own.
struct StoredRows {
    QString table;
    QString where;
    QVariantList values;
    bool severalAStatement = false;
    QStringList columns;
    QList<QVariantList> rows;
};
StoredRows storedRows(db::Database& db, const QString& table, const QString& where,
                      const QVariantList& values, bool severalAStatement = false);
// The bare write of stored rows: those rows deleted and inserted again through one prepared
// INSERT, in one transaction; gives their number.
qint64 rewriteStored(db::Database& db, const StoredRows& stored);
// The table of a report benchmark: its heading, and one row per measurement; `rows` is what
// the bare side touched (rows read, written and updated), so a bare that does less shows.
void printHeading();
void printRow(const QString& server, const QString& report, qint64 rows, qint64 program,
              qint64 bare);
// Under a row timed by the clock: each side's processor time in this thread (the client's share)
// and their ratio.
void printClientShare(const QString& server, const SideBySide& t);
// An active vehicle of a generated garage, as the fuel benchmarks post to it.
struct ActiveVehicle {
    QString company;
    QString code;
    Fixed odometer;
};
// The garage's active vehicles, by code; throws std::runtime_error when there is none.
QList<ActiveVehicle> activeVehicles(db::Database& db);
// The day after the garage's last fuelling.
QDate dayAfterLastFuelling(db::Database& db);
// Runs a prepared bare statement; throws std::runtime_error with the driver's message.
void execOrThrow(QSqlQuery& q);

// A bare statement of a side-by-side benchmark, prepared once, that counts the rows it touched
// (written, or read for a SELECT, every value taken), so that a bare side doing less work than the
// program shows.
class BareStatement {
public:
    BareStatement(db::Database& db, QString name, const QString& sql);
    ~BareStatement();
    // Binds `values` in order and runs it; throws std::runtime_error with the driver's message.
    void run(std::initializer_list<QVariant> values);
    // Rows touched per `units` (fuellings or lines) since the last reset.
    double rowsPer(qint64 units) const { return units > 0 ? double(rows_) / double(units) : 0; }
    // Microseconds spent running it per unit since the last reset.
    double microsecondsPer(qint64 units) const {
        return units > 0 ? double(nsecs_) / 1e3 / double(units) : 0;
    }
    void reset() { rows_ = nsecs_ = 0; }
    const QString& name() const { return name_; }

private:
    QString name_;
    std::unique_ptr<QSqlQuery> q_;
    qint64 rows_ = 0;
    qint64 nsecs_ = 0;
};

// "name rows, ..." of each bare statement: the rows it touched per unit.
QString rowsTouched(const std::vector<const BareStatement*>& statements, qint64 units);
// "name microseconds, ..." of each bare statement: its time per unit.
QString timePerUnit(const std::vector<const BareStatement*>& statements, qint64 units);

// The bare fuel statements both fuel benchmarks run: the lock of tank "001" on the dialect (on
// SQLite the program's write that changes nothing, which takes the database's write lock), a
// fuelling row of tank and pump "001" with the origin given (bound: company, day, vehicle,
// sequence, litres, initial and final odometer, km), and the km plan's service rule (bound: the
// odometer, the km, the company when `byCompany`, the vehicle).
QString bareTankLock(db::Dialect dialect);
QString bareFuellingRow(const QString& origin);
QString barePlanRule(bool byCompany);
// Moves the km plan `moves` times, untimed, with the bare plan statement (the values of move `i`:
// odometer, km, vehicle), in transactions of 500: a generated plan has never been updated and
// its rows sit packed, so the first side to move it would pay alone for spreading them (on
// PostgreSQL a new page and an entry in every index for each row) and the second meet the room
// it left. After this both meet the plan as a garage in use has it.
struct PlanMove {
    QVariant odometer, km, vehicle;
};
void warmUpPlan(db::Database& db, qint64 moves, const std::function<PlanMove(qint64)>& move);

// Configures and opens `db` on `s` and creates the baseline schema; throws when it cannot open.
void openWithBaseline(db::Database& db, const db::ConnectionSettings& s);
// Database errors printed on stderr: a benchmark has no window for the notice.
void printDatabaseErrors();
// Generates `size` on a fresh database of every chosen server and runs `measure` on it; prints
// the error and gives 1 when something fails.
int onEveryServer(const char* program, ServerOptions& options, const QCommandLineParser& cli,
                  const garage::Size& size,
                  const std::function<void(const QString& server, db::Database& db)>& measure);

} // namespace bench
