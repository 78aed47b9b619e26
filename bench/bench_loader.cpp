// The garage generator's loader against a bare loader of the same rows: fuellings written into a
// fresh MANABAST (baseline schema, with its indexes) by garage::BatchInsert in the generator's
// transactions, and by the server's own client library alone (SQLite: one prepared INSERT in one
// transaction; PostgreSQL: COPY of text formatted straight from the numbers). Run by bench/run,
// never by the test suite.
//   bench_loader [--rows N]                  both loaders in turn, three times, medians and ratio
//   bench_loader --loader garage|bare        one load per server, for timing the whole process
#include "bench_servers.h"
#include "db/database.h"
#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/garage.h"
#include "garage/random.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times two ways of filling one table with identical rows and compares them. main builds the
// fuellings as plain integers, and the code tables they index, once, before anything is timed.
// loadOnce then takes a new database for each load, passes the same rows to one of the loaders,
// checks the row count and returns the seconds. The three loaders write the columns of this list
// by position, so its order must match the value list in loadGarage, the bind numbers in
// loadBareSqlite and the field order in loadBarePostgres. With no --loader, main alternates the
// two sides and prints medians and their ratio.
const QStringList Columns = {"A_EMP", "A_DAT", "A_TAB", "A_DTA", "A_DBO", "A_RTA", "A_RBO", "A_CAR",
                             "A_SEQ", "A_ODI", "A_REP", "A_CAM", "A_HID", "A_FRE", "A_DIF", "A_GRA",
                             "A_HIN", "A_HFI", "A_HKM", "A_ORI", "A_HOR", "A_MOT", "A_ARL"};

// A vehicle's company is its index modulo this, so vehicle 4 belongs to company 1 on each of its
// days.
constexpr int Companies = 3;
// Also the number of rows in one day: row n falls on day n / Vehicles, so row 3001 is vehicle 1 on
// day 2.
constexpr int Vehicles = 1500;

// One fuelling as numbers; the codes are indexes into the tables below.
struct FuellingNumbers {
    int company;
    int day; // days after FirstDay
    int vehicle;
    // Fixed at 1 by fuellings(), since a vehicle appears once a day.
    int seq;
    qint64 litres; // hundredths
    qint64 oil;    // hundredths
    // Integer tenths keep the odometer sums exact; 1000000 stands for 100000.0 km. The loaders
    // divide or format only when they write.
    qint64 start;  // tenths of km
    qint64 end;
    int minute; // of the day
    int driver;
};

const QDate FirstDay(2023, 1, 1);

// The texts that FuellingNumbers points into, held twice: as Qt strings and dates for BatchInsert,
// and as std::string for the C libraries. Converting them here keeps that cost out of the timed
// loops, where a loader only looks up by index.
struct Codes {
    QStringList companies, vehicles, drivers, times;
    std::vector<std::string> companiesU8, vehiclesU8, driversU8, timesU8, days;
    QVector<QDate> dates;
};

// `days` must exceed the largest day index in the rows, because the loaders index dates and days
// without a check of their own.
Codes codes(int days) {
    Codes c;
    for (int i = 0; i < Companies; ++i)
        c.companies << garage::companyCode(i);
    for (int i = 0; i < Vehicles; ++i)
        c.vehicles << garage::vehicleCode(i);
    // Six digits, zero-padded: "000001" to "000300". The count has to cover the driver indexes
    // drawn in fuellings(), whose upper bound is 299.
    for (int i = 0; i < 300; ++i)
        c.drivers << QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0'));
    // One entry per minute of the day, so the index is the minute itself: 1025 gives "17:05".
    for (int m = 0; m < 24 * 60; ++m)
        c.times << QStringLiteral("%1:%2")
                       .arg(m / 60, 2, 10, QChar(u'0'))
                       .arg(m % 60, 2, 10, QChar(u'0'));
    const auto u8 = [](const QStringList& l) {
        std::vector<std::string> out;
        for (const QString& s : l)
            out.push_back(s.toStdString());
        return out;
    };
    c.companiesU8 = u8(c.companies);
    c.vehiclesU8 = u8(c.vehicles);
    c.driversU8 = u8(c.drivers);
    c.timesU8 = u8(c.times);
    for (int d = 0; d < days; ++d) {
        c.dates << FirstDay.addDays(d);
        // ISO text, "2023-01-01" for day 0, the form both bare loaders send as the date.
        c.days.push_back(c.dates.last().toString(Qt::ISODate).toStdString());
    }
    return c;
}

// Day by day, every vehicle once, as the generator writes them.
std::vector<FuellingNumbers> fuellings(qint64 count) {
    // A fixed seed, so that separate runs, such as one with --loader garage and one with --loader
    // bare, draw from the same starting point.
    garage::Random rnd(42);
    std::vector<FuellingNumbers> rows;
    rows.reserve(size_t(count));
    // Each vehicle starts at 100000.0 km, and its next fuelling starts where the last one ended.
    std::vector<qint64> odometer(Vehicles, 1000000);
    for (qint64 n = 0; n < count; ++n) {
        const int v = int(n % Vehicles);
        const qint64 km = rnd.between(1200, 3800);
        const bool topUp = rnd.chance(8);
        // The divisor is hundredths of a km per litre: 2500 (250.0 km) * 1000 / 250 gives 10000,
        // or 100.00 litres. The braces make the random draws happen left to right; moving a field
        // that draws changes the data that follows. Oil is zero or 0.50 to 4.00 in steps of 0.50.
        rows.push_back({v % Companies, int(n / Vehicles), v, 1, km * 1000 / rnd.between(225, 275),
                        topUp ? rnd.between(1, 8) * 50 : 0, odometer[size_t(v)],
                        odometer[size_t(v)] + km, rnd.between(17 * 60, 23 * 60 + 59),
                        rnd.between(0, 299)});
        odometer[size_t(v)] += km;
    }
    return rows;
}

// The generator's loader, as garage.cpp uses it.
void loadGarage(const db::ConnectionSettings& s, const std::vector<FuellingNumbers>& rows,
                const Codes& c) {
    // Opens its own connection inside the timed span, as the bare loaders do, so that connecting
    // counts on both sides.
    db::Database db(QStringLiteral("loader"));
    db.configure(s);
    QString error;
    if (!db.open(&error))
        throw std::runtime_error(error.toStdString());
    garage::BatchInsert insert(db, QStringLiteral("MANABAST"), Columns,
                               garage::BatchInsert::Sending::Streamed);
    // Holds a pointer to `insert`, so it is declared after it and destroyed before it.
    garage::CommitEvery batches(db, garage::Size().rowsPerTransaction, {&insert});
    for (const FuellingNumbers& f : rows) {
        // One value per entry of Columns, in that order. The two oil codes are filled only when
        // oil was added and are otherwise empty strings.
        insert.add({c.companies.at(f.company),
                    c.dates.at(f.day),
                    "I",
                    "001",
                    "001",
                    f.oil ? "002" : "",
                    f.oil ? "002" : "",
                    c.vehicles.at(f.vehicle),
                    f.seq,
                    double(f.litres) / 100.0,
                    double(f.oil) / 100.0,
                    0.0,
                    0.0,
                    0.0,
                    0.0,
                    0.0,
                    double(f.start) / 10.0,
                    double(f.end) / 10.0,
                    double(f.end - f.start) / 10.0,
                    "A",
                    c.times.at(f.minute),
                    c.drivers.at(f.driver),
                    0.0});
        batches.wrote();
    }
    // Needed after the loop because the row count need not be a multiple of rowsPerTransaction.
    batches.finish();
}

// Builds one "?" per column, so the statement follows Columns in length; the bind numbers in
// loadBareSqlite do not and must be changed by hand.
std::string insertText() {
    return ("INSERT INTO MANABAST (" + Columns.join(u',') + ") VALUES (" +
            QStringList(Columns.size(), QStringLiteral("?")).join(u',') + ")")
        .toStdString();
}

// `expected` is there for sqlite3_step, which reports a finished INSERT as SQLITE_DONE and not
// SQLITE_OK.
void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

// SQLite's own interface: the connection settings of the data layer, one prepared statement,
// one transaction.
void loadBareSqlite(const db::ConnectionSettings& s, const std::vector<FuellingNumbers>& rows,
                    const Codes& c) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error: the database and its baseline must
    // already exist.
    if (sqlite3_open_v2(s.database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("SQLite: cannot open " + s.database.toStdString());
    check(db, sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                           "PRAGMA cache_size = -131072; BEGIN",
                           nullptr, nullptr, nullptr));
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, insertText().c_str(), -1, &st, nullptr));
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay alive
    // through the step. That holds for the entries of `c`, but would not for a temporary.
    const auto text = [st](int i, const std::string& v) {
        sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_STATIC);
    };
    const auto literal = [st](int i, const char* v) {
        sqlite3_bind_text(st, i, v, -1, SQLITE_STATIC);
    };
    for (const FuellingNumbers& f : rows) {
        text(1, c.companiesU8[size_t(f.company)]);
        text(2, c.days[size_t(f.day)]);
        literal(3, "I");
        literal(4, "001");
        literal(5, "001");
        literal(6, f.oil ? "002" : "");
        literal(7, f.oil ? "002" : "");
        text(8, c.vehiclesU8[size_t(f.vehicle)]);
        sqlite3_bind_int(st, 9, f.seq);
        sqlite3_bind_double(st, 10, double(f.litres) / 100.0);
        sqlite3_bind_double(st, 11, double(f.oil) / 100.0);
        // Parameters count from 1, so 12 to 16 are A_CAM to A_GRA.
        for (int i = 12; i <= 16; ++i)
            sqlite3_bind_double(st, i, 0.0);
        sqlite3_bind_double(st, 17, double(f.start) / 10.0);
        sqlite3_bind_double(st, 18, double(f.end) / 10.0);
        sqlite3_bind_double(st, 19, double(f.end - f.start) / 10.0);
        literal(20, "A");
        text(21, c.timesU8[size_t(f.minute)]);
        text(22, c.driversU8[size_t(f.driver)]);
        sqlite3_bind_double(st, 23, 0.0);
        check(db, sqlite3_step(st), SQLITE_DONE);
        // A stepped statement must be reset before it takes new bindings; the prepared plan is
        // kept for the next row.
        sqlite3_reset(st);
    }
    // Finalized before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(st);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// A fixed-point number as text: `value` in units of 10^-decimals.
void fixedText(std::string& out, qint64 value, int decimals) {
    char b[32];
    const qint64 scale = decimals == 1 ? 10 : 100;
    auto r = std::to_chars(b, b + sizeof b, value / scale);
    *r.ptr++ = '.';
    const qint64 frac = value % scale;
    // Without this zero, 1205 would come out as "12.5".
    if (decimals == 2 && frac < 10)
        *r.ptr++ = '0';
    r = std::to_chars(r.ptr, b + sizeof b, frac);
    out.append(b, size_t(r.ptr - b));
}

// COPY ... FROM STDIN answers PGRES_COPY_IN, hence the `expected` parameter. The error text
// belongs to the connection, so it is still readable after the result is cleared.
void pgRun(PGconn* conn, const char* sql, ExecStatusType expected = PGRES_COMMAND_OK) {
    PGresult* r = PQexec(conn, sql);
    const bool ok = PQresultStatus(r) == expected;
    PQclear(r);
    if (!ok)
        throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(conn));
}

// libpq alone: its own connection, one transaction, COPY of text made straight from the numbers.
void loadBarePostgres(const db::ConnectionSettings& s, const std::vector<FuellingNumbers>& rows,
                      const Codes& c) {
    // Named variables because `values` holds pointers into them, which must last until the
    // connection call.
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port),
                     name = s.database.toUtf8(), user = s.user.toUtf8(),
                     password = s.password.toUtf8();
    // Parallel to `values`, both ended by a null. A null password entry is skipped by libpq, which
    // then falls back on its own defaults.
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {host.constData(),
                            port.constData(),
                            name.constData(),
                            user.constData(),
                            password.isEmpty() ? nullptr : password.constData(),
                            nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the text along with the connection.
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("PostgreSQL: " + message);
    }
    pgRun(conn, "BEGIN");
    pgRun(conn, ("COPY MANABAST (" + Columns.join(u',').toStdString() + ") FROM STDIN").c_str(),
          PGRES_COPY_IN);
    std::string buffer;
    // Clearing after each send lets one string serve for the whole load.
    const auto send = [&] {
        if (PQputCopyData(conn, buffer.data(), int(buffer.size())) != 1)
            throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(conn));
        buffer.clear();
    };
    char number[16];
    // Each row is one line of COPY text with tabs between fields. Nothing is escaped, so the codes
    // must hold no tab, newline or backslash.
    for (const FuellingNumbers& f : rows) {
        buffer += c.companiesU8[size_t(f.company)];
        buffer += '\t';
        buffer += c.days[size_t(f.day)];
        // Two adjacent tabs give an empty string, not NULL, which COPY text writes as \N; this
        // matches the empty codes of the other loaders.
        buffer += f.oil ? "\tI\t001\t001\t002\t002\t" : "\tI\t001\t001\t\t\t";
        buffer += c.vehiclesU8[size_t(f.vehicle)];
        buffer += '\t';
        buffer.append(number, size_t(std::to_chars(number, number + 16, f.seq).ptr - number));
        buffer += '\t';
        fixedText(buffer, f.litres, 2);
        buffer += '\t';
        fixedText(buffer, f.oil, 2);
        buffer += "\t0\t0\t0\t0\t0\t";
        fixedText(buffer, f.start, 1);
        buffer += '\t';
        fixedText(buffer, f.end, 1);
        buffer += '\t';
        fixedText(buffer, f.end - f.start, 1);
        buffer += "\tA\t";
        buffer += c.timesU8[size_t(f.minute)];
        buffer += '\t';
        buffer += c.driversU8[size_t(f.driver)];
        buffer += "\t0\n";
        // Sends about 1 MiB at a time, checked after a full row, which also keeps the size well
        // within the int that PQputCopyData takes.
        if (buffer.size() >= (1u << 20))
            send();
    }
    // The rows left since the last full buffer.
    send();
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(conn));
    bool ok = true;
    // A value or constraint error in the rows shows up here, not while sending. Reading until null
    // ends the COPY, so that COMMIT can follow.
    while (PGresult* r = PQgetResult(conn)) {
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (!ok)
        throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(conn));
    pgRun(conn, "COMMIT");
    PQfinish(conn);
}

enum class Loader { Garage, Bare };

// One load into a fresh database holding the baseline; the seconds of the load alone, after the
// row count was checked.
double loadOnce(bench::Server& server, Loader loader, const std::vector<FuellingNumbers>& rows,
                const Codes& c) {
    // The inner block closes `db` before the database is dropped. The baseline is built before the
    // timer starts, while the loader's connecting and committing fall inside it.
    const db::ConnectionSettings s = server.fresh();
    double seconds = 0;
    {
        db::Database db(QStringLiteral("bench"));
        bench::openWithBaseline(db, s);
        QElapsedTimer t;
        t.start();
        if (loader == Loader::Garage)
            loadGarage(s, rows, c);
        else if (s.dialect == db::Dialect::Postgres)
            loadBarePostgres(s, rows, c);
        else
            loadBareSqlite(s, rows, c);
        seconds = double(t.nsecsElapsed()) / 1e9;
        // Read through the first connection, so it sees only what the loader committed, and run
        // after the time was taken.
        const qint64 written =
            db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MANABAST")).toLongLong();
        if (written != qint64(rows.size()))
            throw std::runtime_error("loaded " + std::to_string(written) + " rows of " +
                                     std::to_string(rows.size()));
    }
    server.drop(s);
    return seconds;
}

// Takes a copy, so the sort leaves the caller's list alone. The list must not be empty; of three
// runs 0.9, 0.7 and 0.8 it returns 0.8, and for an even count the upper of the middle two.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Column widths repeat those of the heading printed in main. The last column is whole rows per
// second: 1000000 rows in 3.2 seconds print 312500.
void printLine(const QString& server, const QString& what, qint64 rows, double seconds) {
    const QString line = server.leftJustified(11) + u' ' + what.leftJustified(36) + u' ' +
                         QString::number(rows).rightJustified(10) + u' ' +
                         QString::number(seconds, 'f', 2).rightJustified(10) + u' ' +
                         QString::number(qint64(double(rows) / seconds)).rightJustified(10);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    const QCommandLineOption rowsOption(QStringLiteral("rows"),
                                        QStringLiteral("Fuellings loaded (default 1,000,000)."),
                                        QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption loaderOption(QStringLiteral("loader"),
                                          QStringLiteral("Only this loader, once: garage or bare."),
                                          QStringLiteral("name"));
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({rowsOption, loaderOption});
    bench::ServerOptions options(cli);
    cli.addHelpOption();
    cli.process(app);
    bench::printDatabaseErrors();

    // The divisor shrinks the load: 1000000 with a divisor of 10 loads 100000. Text that is not a
    // number reads as 0 and is raised to one row.
    const qint64 count =
        std::max<qint64>(1, cli.value(rowsOption).toLongLong() / std::max(1, options.divisor(cli)));
    const std::vector<FuellingNumbers> rows = fuellings(count);
    // The last row's day is (count - 1) / Vehicles, so one more than count / Vehicles is enough:
    // 1000000 rows reach day 666 and get 667 days.
    const Codes c = codes(int(count / Vehicles) + 1);
    const QString only = cli.value(loaderOption);
    // Rejected before a server is touched, with exit code 2; a failed load ends with 1.
    if (!only.isEmpty() && only != u"garage" && only != u"bare") {
        std::fprintf(stderr, "bench_loader: --loader is garage or bare\n");
        return 2;
    }
    try {
        if (!only.isEmpty()) {
            for (bench::Server* server : options.servers(cli))
                printLine(
                    server->name(), QStringLiteral("MANABAST, ") + only, count,
                    loadOnce(*server, only == u"garage" ? Loader::Garage : Loader::Bare, rows, c));
            return 0;
        }
        std::printf("%-11s %-36s %10s %10s %10s\n", "server", "loader (median of 3)", "rows",
                    "seconds", "rows/s");
        for (bench::Server* server : options.servers(cli)) {
            QList<double> garageRuns, bareRuns;
            // In turn, so a change in the machine's load falls on both.
            for (int i = 0; i < 3; ++i) {
                garageRuns << loadOnce(*server, Loader::Garage, rows, c);
                bareRuns << loadOnce(*server, Loader::Bare, rows, c);
            }
            const double g = median(garageRuns), b = median(bareRuns);
            printLine(server->name(), QStringLiteral("gerador (BatchInsert)"), count, g);
            printLine(server->name(), QStringLiteral("carga pura"), count, b);
            // Above 1 the generator's loader is the slower: 2.6 seconds against 2.0 prints 1.30.
            std::printf("%-11s ratio generator / bare: %.2f\n", qPrintable(server->name()), g / b);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_loader: %s\n", e.what());
        return 1;
    }
    return 0;
}
