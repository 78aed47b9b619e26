/*
 * Runs database benchmarks that time the program's own database work against the same statements
 * run with as little code around them as possible. onEveryServer takes SQLite and PostgreSQL in
 * turn, has a new database made, opened and filled with generated data, and hands it to the
 * caller's measurement. There, sideBySide times two pieces of work in alternating rounds. The bare
 * side can be a replay of reads recorded by ownReads, a rewrite of rows held by storedRows, or
 * hand-written statements in BareStatement. Results go to stdout as aligned text, and failures
 * travel as exceptions up to onEveryServer, which turns them into an exit code.
 */
#include "bench_servers.h"

#include "db/error_policy.h"
#include "db/forward_read.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <libpq-fe.h>
#include <stdexcept>
#include <utility>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
// Without the Valgrind header the macros do nothing; this one still evaluates its argument, so the
// label counts as used and draws no warning.
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

namespace bench {

// The counter goes up before it is used, so no two calls on this object name the same file.
// Nothing is created yet: createFile leaves that to the opening.
db::ConnectionSettings SqliteServer::fresh() {
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Sqlite;
    s.database = dir_.filePath(QStringLiteral("bench%1.db").arg(++n_));
    s.createFile = true;
    return s;
}

// QFile::copy never overwrites, so the copy needs the unused name that fresh() gives. The source
// must have no open connection when this is called.
db::ConnectionSettings SqliteServer::copyOf(const db::ConnectionSettings& s) {
    db::ConnectionSettings copy = fresh();
    // Closed, the database is whole in its file (the write-ahead log emptied into it).
    if (!QFile::copy(s.database, copy.database))
        throw std::runtime_error("SQLite: cannot copy " + s.database.toStdString());
    return copy;
}

// The server makes the copy itself from the template. PostgreSQL refuses this while another
// session is connected to the source database, so connections to it must be closed first. Host,
// port and user carry over from the source settings.
db::ConnectionSettings PostgresServer::copyOf(const db::ConnectionSettings& s) {
    db::ConnectionSettings copy = s;
    copy.database =
        QStringLiteral("darvo_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n_);
    adminRun(QStringLiteral("CREATE DATABASE ") + copy.database + QStringLiteral(" TEMPLATE ") +
             s.database);
    return copy;
}

// Only the database name differs from the administrator's settings. The process id keeps two runs
// on one server apart, and the counter separates databases within a run: process 4711 with the
// counter at 2 gives darvo_bench_4711_2.
db::ConnectionSettings PostgresServer::fresh() {
    db::ConnectionSettings s = admin_;
    // Made of the process id and a counter only, so it can stand in the statement.
    s.database =
        QStringLiteral("darvo_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n_);
    adminRun(QStringLiteral("CREATE DATABASE ") + s.database);
    return s;
}

// FORCE ends sessions still connected to the database, which would otherwise make the server
// refuse the drop. A database that is already gone is no error.
void PostgresServer::drop(const db::ConnectionSettings& s) {
    adminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + s.database +
             QStringLiteral(" WITH (FORCE)"));
}

// Connects with the administrator's settings for this one statement, since a database can be
// neither created nor dropped through a connection to itself. The statement must also run outside
// a transaction, as PostgreSQL requires for CREATE and DROP DATABASE.
void PostgresServer::adminRun(const QString& sql) {
    db::Database admin(QStringLiteral("bench_admin"));
    admin.configure(admin_);
    QString error;
    if (!admin.open(&error))
        throw std::runtime_error("PostgreSQL: " + error.toStdString());
    db::execute(admin, sql);
}

// A spec given on the command line wins over the environment, except that the password comes from
// the environment in both cases. The result is empty when the spec does not split into exactly
// three parts or when no host is set, and servers() then leaves PostgreSQL out.
std::optional<db::ConnectionSettings> postgresFromEnvironment(const QString& spec) {
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Postgres;
    // The administrative connection needs a database that already exists; a standard PostgreSQL
    // installation has this one.
    s.database = QStringLiteral("postgres");
    if (!spec.isEmpty()) {
        const QStringList parts = spec.split(u':');
        if (parts.size() != 3)
            return std::nullopt;
        s.host = parts.at(0);
        s.port = parts.at(1).toInt();
        s.user = parts.at(2);
    } else {
        s.host = qEnvironmentVariable("DARVO_BENCH_PG_HOST");
        if (s.host.isEmpty())
            return std::nullopt;
        s.port = qEnvironmentVariableIntValue("DARVO_BENCH_PG_PORT");
        s.user = qEnvironmentVariable("DARVO_BENCH_PG_USER", QStringLiteral("postgres"));
    }
    // A missing or unreadable port arrives here as 0 from either source, so "localhost::bench"
    // ends up with 5432.
    if (s.port == 0)
        s.port = 5432;
    s.password = qEnvironmentVariable("DARVO_BENCH_PG_PASSWORD");
    return s;
}

// The options must be registered before the parser processes the arguments; divisor() and
// servers() read their values only after that.
ServerOptions::ServerOptions(QCommandLineParser& cli)
    : pg_(QStringLiteral("pg"),
          QStringLiteral("PostgreSQL server host:port:user (else "
                         "DARVO_BENCH_PG_HOST/PORT/USER/PASSWORD)."),
          QStringLiteral("spec"))
    , noPg_(QStringLiteral("no-pg"), QStringLiteral("SQLite only."))
    , noSqlite_(QStringLiteral("no-sqlite"), QStringLiteral("PostgreSQL only."))
    , scale_(QStringLiteral("scale"),
             QStringLiteral("Divides vehicles and employees (quick runs)."), QStringLiteral("N"),
             QStringLiteral("1")) {
    cli.addOptions({pg_, noPg_, noSqlite_, scale_});
}

// Text that is no number converts to 0, and the lower bound of 1 keeps benchmarkGarage() from
// dividing by zero.
int ServerOptions::divisor(const QCommandLineParser& cli) const {
    return std::max(1, cli.value(scale_).toInt());
}

// The pointers are borrowed: owned_ keeps the servers alive, so the list must not outlive this
// object. Another call creates further servers instead of returning the earlier ones.
QList<Server*> ServerOptions::servers(const QCommandLineParser& cli) {
    QList<Server*> out;
    if (!cli.isSet(noSqlite_)) {
        owned_.push_back(std::make_unique<SqliteServer>());
        out << owned_.back().get();
    }
    if (!cli.isSet(noPg_)) {
        if (const auto admin = postgresFromEnvironment(cli.value(pg_))) {
            owned_.push_back(std::make_unique<PostgresServer>(*admin));
            out << owned_.back().get();
        } else {
            std::printf("PostgreSQL    skipped: set DARVO_BENCH_PG_HOST or pass --pg\n");
        }
    }
    return out;
}

// Only vehicles and employees shrink, by whole-number division: a divisor of 10 gives 150 and 30,
// while one above 300 leaves no employees. The divisor must not be 0.
garage::Size benchmarkGarage(int divisor) {
    garage::Size size;
    size.companies = 3;
    size.vehicles = 1500 / divisor;
    size.services = 150;
    size.employees = 300 / divisor;
    size.days = 730;
    size.seed = 42;
    size.workOrders = true;
    size.shifts = true;
    return size;
}

// Processor time of the calling thread alone, so waiting for a server does not count. The starting
// point means nothing by itself; only the difference between two calls does.
qint64 threadMsecs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Runs the work three times and returns the middle time in whole microseconds, so one slow run,
// such as a first one with cold caches, does not decide the result. The work must therefore bear
// being repeated.
qint64 median(const std::function<void()>& work) {
    QList<qint64> t;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t << timer.nsecsElapsed() / 1000;
    }
    std::sort(t.begin(), t.end());
    return t.at(1);
}

// An empty label_ is the switched-off state, in which end() does nothing. The counters are zeroed
// after instrumentation starts, so the dump covers only what follows this constructor.
CountedSide::CountedSide(QByteArray label) {
    if (qEnvironmentVariableIntValue("DARVO_BENCH_PROFILE") <= 0)
        return;
    label_ = std::move(label);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
}

// The counts are dumped under the label before instrumentation stops. Clearing the label makes a
// second call harmless.
void CountedSide::end() {
    if (label_.isEmpty())
        return;
    CALLGRIND_DUMP_STATS_AT(label_.constData());
    CALLGRIND_STOP_INSTRUMENTATION;
    label_.clear();
}

QString serverName(const db::Database& db) {
    return db.dialect() == db::Dialect::Postgres ? QStringLiteral("PostgreSQL")
                                                 : QStringLiteral("SQLite");
}

// Each side's elapsed and processor times are collected per round, and the median of each list is
// returned in microseconds. With threadTime set, the elapsed figures are processor time as well.
// At least one round is needed, since the median reads an element of the list.
SideBySide sideBySide(const std::function<void()>& program, const std::function<void()>& bare,
                      int rounds, bool threadTime) {
    QList<qint64> p, b, pCpu, bCpu;
    const clockid_t clock = threadTime ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC;
    // The nanosecond part may be negative and still comes out right: from 10.9 s to 11.1 s gives
    // 1000000 - 800000 = 200000 microseconds.
    const auto micros = [](const timespec& from, const timespec& to) {
        return qint64(to.tv_sec - from.tv_sec) * 1000000 + (to.tv_nsec - from.tv_nsec) / 1000;
    };
    const auto timed = [&](const std::function<void()>& work, QList<qint64>& times,
                           QList<qint64>& cpuTimes) {
        timespec start{}, end{}, cpuStart{}, cpuEnd{};
        // The processor clock is read outside the elapsed pair, so the cost of reading it does not
        // fall into the elapsed time.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        clock_gettime(clock, &start);
        work();
        clock_gettime(clock, &end);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        times << micros(start, end);
        cpuTimes << micros(cpuStart, cpuEnd);
    };
    for (int i = 0; i < rounds; ++i) {
        // The side that goes first changes every round, so neither one always profits from caches
        // the other has just filled.
        if (i % 2 == 0) {
            timed(bare, b, bCpu);
            timed(program, p, pCpu);
        } else {
            timed(program, p, pCpu);
            timed(bare, b, bCpu);
        }
    }
    const auto median = [rounds](QList<qint64>& times) {
        std::sort(times.begin(), times.end());
        // Five rounds take index 2, the true middle; four also take index 2, the upper of the two
        // middle values.
        return times.at(rounds / 2);
    };
    return {median(p), median(b), median(pCpu), median(bCpu)};
}

// SQLite reads through db::Query, PostgreSQL straight through libpq. Whether query_ is set decides
// the path in next(), columns() and value(). The PostgreSQL side borrows the connection of db, so
// db must stay open for as long as this object lives.
BareRows::BareRows(db::Database& db, const QString& sql, const QVariantList& values) {
    if (db.dialect() != db::Dialect::Postgres) {
        query_ = std::make_unique<db::Query>(db);
        // Must be set before the statement runs; it spares Qt from keeping rows already passed.
        query_->raw().setForwardOnly(true);
        query_->prepare(sql);
        for (const QVariant& v : values)
            query_->bind(v);
        query_->exec();
        return;
    }
    // Counted and traced as the program's statements are, so the two sides compare.
    db.countStatement();
    if (db.statementTrace())
        db.statementTrace()(sql, values);
    // libpq accepts no new command on a connection until the results of the previous one have been
    // read to the end.
    db.freeConnection();
    conn_ = static_cast<PGconn*>(db::postgresConnection(db.handle().driver()));
    if (!conn_)
        throw std::runtime_error("PostgreSQL: no connection for a bare read");
    drain(); // what a statement of Qt's driver left unread
    // texts owns the bytes and params points into them, so texts is sized once and must not grow
    // afterwards. An entry left as a null pointer is sent as SQL NULL, which differs from an empty
    // string.
    std::vector<QByteArray> texts(size_t(values.size()));
    std::vector<const char*> params(size_t(values.size()), nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
        const QVariant& v = values.at(qsizetype(i));
        if (db::boundAsNull(v))
            continue;
        texts[i] = db::parameterText(v);
        params[i] = texts[i].constData();
    }
    // libpq knows placeholders as $1, $2 and not as question marks. The null type list leaves
    // parameter types to the server, and the final 0 asks for results as text. Single-row mode can
    // only be chosen right after sending, before the first result is fetched; without it the whole
    // result would be gathered in memory first.
    if (!PQsendQueryParams(conn_, db::numberedParameters(sql).toUtf8().constData(),
                           int(params.size()), nullptr, params.data(), nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(conn_)) {
        // The destructor does not run when a constructor throws, so the connection is emptied
        // here.
        drain();
        throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(conn_));
    }
}

// A read abandoned halfway still has its remaining rows fetched and thrown away, so that the
// connection can take another command. PQclear accepts the null left when there is no current row.
BareRows::~BareRows() {
    PQclear(row_);
    if (conn_)
        drain();
}

// PQgetResult returns null once the command is finished, and blocks until then.
void BareRows::drain() {
    while (PGresult* r = PQgetResult(conn_))
        PQclear(r);
}

// Frees the current row before fetching another, which ends the life of what value() returned for
// it. After the end it keeps returning false without touching the connection.
bool BareRows::next() {
    if (query_)
        return query_->next();
    // row_ becomes null at once, so the destructor cannot free the same result twice if this call
    // ends or throws.
    PQclear(std::exchange(row_, nullptr));
    if (ended_)
        return false;
    PGresult* r = PQgetResult(conn_);
    // In single-row mode, three rows arrive as three results with this status, followed by an
    // empty one with PGRES_TUPLES_OK. An error can therefore still come after rows have been
    // handed out.
    if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        row_ = r;
        return true;
    }
    // The end of the rows, or the failure that stopped them.
    ended_ = true;
    const bool failed = !r || PQresultStatus(r) != PGRES_TUPLES_OK;
    // Copied into a string because PQclear frees the result's own message. The connection is
    // drained before the throw, so it is left idle.
    const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    PQclear(r);
    drain();
    if (failed)
        throw std::runtime_error("PostgreSQL: " + message);
    return false;
}

// On PostgreSQL the count comes from the current row, so it is 0 before the first next() and after
// the last.
int BareRows::columns() const {
    return query_ ? query_->raw().record().count() : row_ ? PQnfields(row_) : 0;
}

// On PostgreSQL the returned bytes are not copied: they belong to the current row and are valid
// only until next() is called again or this object goes. They are the server's text form,
// unconverted. NULL becomes an invalid QVariant.
QVariant BareRows::value(int i) const {
    if (query_)
        return query_->value(i);
    if (!row_ || PQgetisnull(row_, 0, i))
        return {};
    return QByteArray::fromRawData(PQgetvalue(row_, 0, i), PQgetlength(row_, 0, i));
}

// Values are fetched and dropped so that the cost of taking them is part of the measurement. The
// columns are counted inside the loop because PostgreSQL has none to report until a row is there.
qint64 bareRead(db::Database& db, const QString& sql, const QVariantList& values) {
    BareRows r(db, sql, values);
    qint64 rows = 0;
    while (r.next()) {
        for (int i = 0, n = r.columns(); i < n; ++i)
            (void)r.value(i);
        ++rows;
    }
    return rows;
}

// A statement that only reads: a SELECT, or a WITH whose parts change nothing.
static bool onlyReads(const QString& sql) {
    // Whole words only, so a column such as UPDATED_AT does not count as a change. The word inside
    // a quoted text does count, and such a WITH statement is left out.
    static const QRegularExpression change(QStringLiteral("\\b(INSERT|UPDATE|DELETE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           (s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive) &&
            !change.match(s).hasMatch());
}

// Runs the work once for real and records its reads in order, repeats included, with their values,
// ready for bareReads(). It replaces whatever trace was set before and leaves none behind.
QList<OwnRead> ownReads(db::Database& db, const std::function<void()>& work) {
    QList<OwnRead> reads;
    db.setStatementTrace([&reads](const QString& sql, const QVariantList& values) {
        if (onlyReads(sql))
            reads.append({sql, values});
    });
    try {
        work();
    } catch (...) {
        // The trace holds a reference to the local list, so it has to go before the exception
        // leaves this function.
        db.setStatementTrace({});
        throw;
    }
    db.setStatementTrace({});
    // DARVO_BENCH_SHOW_READS=1 lists them (to see what a bare side runs).
    if (qEnvironmentVariableIsSet("DARVO_BENCH_SHOW_READS"))
        for (const OwnRead& r : reads)
            std::printf("  read (%lld values): %s\n", qlonglong(r.values.size()),
                        qPrintable(r.sql.left(160)));
    return reads;
}

// A statement the program ran three times is run three times here too, so both sides ask the
// server for the same reads.
qint64 bareReads(db::Database& db, const QList<OwnRead>& reads) {
    qint64 rows = 0;
    for (const OwnRead& r : reads)
        rows += bareRead(db, r.sql, r.values);
    return rows;
}

// Holds the matching rows in memory together with the condition that selected them, so that
// rewriteStored() can delete and insert exactly these rows. The values must follow the order of
// the placeholders in the condition.
StoredRows storedRows(db::Database& db, const QString& table, const QString& where,
                      const QVariantList& values, bool severalAStatement) {
    StoredRows stored{table, where, values, severalAStatement, {}, {}};
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    const QSqlRecord record = q.raw().record();
    // Names come from the result's description, so they are filled in even when no row matches,
    // and they keep the order in which the values are read below.
    for (int i = 0; i < record.count(); ++i)
        stored.columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < stored.columns.size(); ++i)
            row << q.value(i);
        stored.rows << row;
    }
    return stored;
}

// Deletes the rows and puts the same ones back in a single transaction, so the work can be
// repeated on unchanged contents. It returns the number of rows held in memory, not a count
// reported by the database.
qint64 rewriteStored(db::Database& db, const StoredRows& stored) {
    db::Transaction t(db);
    db::Query del(db);
    del.prepare(QStringLiteral("DELETE FROM ") + stored.table + QStringLiteral(" WHERE ") +
                stored.where);
    for (const QVariant& v : stored.values)
        del.bind(v);
    del.exec();
    if (stored.severalAStatement) {
        db::InsertRows ins(db, stored.table, stored.columns);
        for (const QVariantList& row : stored.rows)
            ins.add(row);
        // Has to come before the commit, so that rows still waiting in the batch belong to this
        // transaction.
        ins.flush();
    } else {
        db::Query ins(db);
        // Prepared once and executed per row. Three columns give "?" plus ", ?" twice, so at least
        // one column is needed.
        ins.prepare(QStringLiteral("INSERT INTO ") + stored.table + QStringLiteral(" (") +
                    stored.columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                    QStringLiteral(", ?").repeated(stored.columns.size() - 1) + u')');
        for (const QVariantList& row : stored.rows) {
            for (const QVariant& v : row)
                ins.bind(v);
            ins.exec();
        }
    }
    t.commit();
    return stored.rows.size();
}

void printRow(const QString& server, const QString& report, qint64 rows, qint64 program,
              qint64 bare) {
    // A program time of 1500000 against a bare 1000000 microseconds prints 1.500, 1.000 and 1.50.
    // A bare time of 0 leaves the ratio blank instead of dividing by it.
    const QString ratio =
        bare > 0 ? QString::number(double(program) / double(bare), 'f', 2) : QString();
    // Padded as text: report names carry accented letters.
    const QString line = server.leftJustified(11) + u' ' + report.leftJustified(46) + u' ' +
                         QString::number(rows).rightJustified(9) + u' ' +
                         QString::number(double(program) / 1e6, 'f', 3).rightJustified(9) + u' ' +
                         QString::number(double(bare) / 1e6, 'f', 3).rightJustified(9) + u' ' +
                         ratio.rightJustified(7);
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe or file is buffered in blocks; flushing shows each result during a long
    // run.
    std::fflush(stdout);
}

// Sets the client's processor time beside the elapsed time, which tells work in the client from
// waiting on the server. The ratio prints as 0.00 when the bare processor time is 0.
void printClientShare(const QString& server, const SideBySide& t) {
    std::printf("%-11s   client's processor time: program %.3f s of %.3f, bare %.3f s of %.3f; "
                "ratio %.2f\n",
                qPrintable(server), double(t.programCpu) / 1e6, double(t.program) / 1e6,
                double(t.bareCpu) / 1e6, double(t.bare) / 1e6,
                t.bareCpu > 0 ? double(t.programCpu) / double(t.bareCpu) : 0.0);
    std::fflush(stdout);
}

// The widths must match those in printRow(), or the columns no longer line up.
void printHeading() {
    std::printf("%-11s %-46s %9s %9s %9s %7s\n", "server", "report", "bare rows", "program s",
                "bare s", "ratio");
}

// Throws instead of returning an empty list, so callers can take an element without checking.
// Sorting by code gives the same order on repeated runs.
QList<ActiveVehicle> activeVehicles(db::Database& db) {
    QList<ActiveVehicle> vehicles;
    db::Query q(db);
    q.exec(
        QStringLiteral("SELECT C_EMP, C_COD, C_KM FROM MANCARRO WHERE C_CON = 'A' ORDER BY C_COD"));
    while (q.next())
        vehicles.append({q.text(0), q.text(1), q.fixed(2)});
    if (vehicles.isEmpty())
        throw std::runtime_error("the garage has no active vehicle");
    return vehicles;
}

// Later than any fuelling stored, so rows a measurement adds for this day do not mix with existing
// ones.
QDate dayAfterLastFuelling(db::Database& db) {
    return db::toDate(db::scalar(db, QStringLiteral("SELECT MAX(A_DAT) FROM MANABAST"))).addDays(1);
}

// QSqlQuery reports failure only through its return value; as an exception it stops the
// measurement.
void execOrThrow(QSqlQuery& q) {
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// Prepared here, outside the timed part, so run() measures only binding, execution and reading.
// The query uses the connection of db and has to be destroyed before that closes.
BareStatement::BareStatement(db::Database& db, QString name, const QString& sql)
    : name_(std::move(name))
    , q_(std::make_unique<QSqlQuery>(db.handle())) {
    q_->setForwardOnly(true);
    if (!q_->prepare(sql))
        throw std::runtime_error(q_->lastError().text().toStdString());
}

BareStatement::~BareStatement() = default;

// Values are bound in placeholder order. Time and rows add up over the calls; a failing execution
// throws before its time is added.
void BareStatement::run(std::initializer_list<QVariant> values) {
    QElapsedTimer t;
    t.start();
    for (const QVariant& v : values)
        q_->addBindValue(v);
    execOrThrow(*q_);
    if (q_->isSelect()) {
        // Every value taken, as the program takes them.
        const int columns = q_->record().count();
        while (q_->next()) {
            for (int i = 0; i < columns; ++i)
                (void)q_->value(i);
            ++rows_;
        }
        // Releases the result while keeping the statement prepared, so a finished read holds
        // nothing open on the connection before the next run.
        q_->finish();
    } else {
        // Qt reports -1 when the number of affected rows is unknown, and that must not lower the
        // total.
        rows_ += std::max(0, q_->numRowsAffected());
    }
    nsecs_ += t.nsecsElapsed();
}

QString rowsTouched(const std::vector<const BareStatement*>& statements, qint64 units) {
    QStringList out;
    for (const BareStatement* s : statements)
        out << s->name() + u' ' + QString::number(s->rowsPer(units), 'f', 2);
    return out.join(QStringLiteral(", "));
}

QString timePerUnit(const std::vector<const BareStatement*>& statements, qint64 units) {
    QStringList out;
    for (const BareStatement* s : statements)
        out << s->name() + u' ' + QString::number(s->microsecondsPer(units), 'f', 0);
    return out.join(QStringLiteral(", "));
}

// SQLite has no FOR UPDATE, so an UPDATE that matches no row takes the database's write lock
// without changing anything. Either lock lasts only until the transaction ends, so the statement
// belongs inside one.
QString bareTankLock(db::Dialect dialect) {
    return dialect == db::Dialect::Postgres
               ? QStringLiteral("SELECT 1 FROM MANTANQU WHERE T_COD = '001' FOR UPDATE")
               : QStringLiteral("UPDATE MANPARAM SET P_EMP = P_EMP WHERE 1 = 0");
}

// The eight placeholders stand for A_EMP, A_DAT, A_CAR, A_SEQ, A_ODI, A_HIN, A_HFI and A_HKM, in
// that order. The origin becomes part of the statement's text and is not bound.
QString bareFuellingRow(const QString& origin) {
    return QStringLiteral(
               "INSERT INTO MANABAST (A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, "
               "A_SEQ, A_ODI, A_REP, A_CAM, A_HID, A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, "
               "A_ORI, "
               "A_HOR, A_MOT, A_ARL) VALUES (?, ?, 'I', '001', '001', '', '', ?, ?, ?, 0, 0, 0, 0, "
               "0, 0, ?, ?, ?, '%1', '18:30', '', 0)")
        .arg(origin);
}

// Placeholders are the odometer, the distance, the company if asked for, then the vehicle. With
// K_KM 1000, odometer 82000 and distance 50, a row whose service has S_CAR 'U' and whose K_UEX is
// null becomes 82000, and one of another kind becomes 1050. A 'U' row with K_UEX set is left out
// by the WHERE and stays at 1000.
QString barePlanRule(bool byCompany) {
    return QStringLiteral(
               "UPDATE MANKMSER SET K_KM = CASE WHEN K_UEX IS NULL AND EXISTS (SELECT 1 FROM "
               "MANSERVI S WHERE S.S_COD = MANKMSER.K_SER AND S.S_CAR = 'U') THEN CAST(? AS "
               "NUMERIC(15,4)) ELSE K_KM + CAST(? AS NUMERIC(15,4)) END WHERE %1K_CAR = ? AND "
               "EXISTS (SELECT 1 FROM MANSERVI S WHERE S.S_COD = MANKMSER.K_SER AND (S.S_CAR IS "
               "NULL OR S.S_CAR <> 'U' OR MANKMSER.K_UEX IS NULL))")
        .arg(byCompany ? QStringLiteral("K_EMP = ? AND ") : QString());
}

// Applies the moves before the real measurement, and the time spent is discarded with the local
// statement. The values are passed in the order barePlanRule(false) expects.
void warmUpPlan(db::Database& db, qint64 moves, const std::function<PlanMove(qint64)>& move) {
    BareStatement warm(db, QStringLiteral("warm-up"), barePlanRule(false));
    for (qint64 i = 0; i < moves; ++i) {
        if (i % 500 == 0)
            db.handle().transaction();
        const PlanMove m = move(i);
        warm.run({m.odometer, m.km, m.vehicle});
        // Commits in batches of 500 to avoid the cost of a commit per move. With 1200 moves that
        // is after 500, 1000 and 1200, the second condition closing the last, shorter batch.
        if ((i + 1) % 500 == 0 || i + 1 == moves)
            db.handle().commit();
    }
}

void openWithBaseline(db::Database& db, const db::ConnectionSettings& s) {
    db.configure(s);
    QString error;
    if (!db.open(&error))
        throw std::runtime_error(error.toStdString());
    db::createBaseline(db);
}

// Writes to stderr, so messages stay out of the result table on stdout.
void printDatabaseErrors() {
    db::ErrorPolicy::setNotice([](db::Database&, const QString& message) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(message));
    });
}

// Returns 0 when all servers were measured, and 1 at the first exception, which also skips the
// servers not yet reached.
int onEveryServer(const char* program, ServerOptions& options, const QCommandLineParser& cli,
                  const garage::Size& size,
                  const std::function<void(const QString& server, db::Database& db)>& measure) {
    try {
        for (Server* server : options.servers(cli)) {
            const db::ConnectionSettings s = server->fresh();
            {
                // The inner block closes this connection before the database is dropped, and frees
                // the connection name for the next server.
                db::Database db(QStringLiteral("bench"));
                openWithBaseline(db, s);
                garage::generate(db, size);
                measure(server->name(), db);
            }
            // DARVO_BENCH_KEEP=1 keeps each database as the measurements left it (to look into
            // a statement's plan, or profile a report on its own).
            if (qEnvironmentVariableIsSet("DARVO_BENCH_KEEP")) {
                server->keep();
                std::printf("%-11s kept: %s\n", qPrintable(server->name()), qPrintable(s.database));
                continue;
            }
            server->drop(s);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
