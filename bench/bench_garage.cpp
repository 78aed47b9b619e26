// Times the baseline schema and the generation of a large garage on SQLite and PostgreSQL and
// prints one table. Run by bench/run, never by the test suite.
#include "bench_servers.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "followup/breakdown_grid/occurrence_grid.h"
#include "fuel_import.h"
#include "fuel_posting.h"
#include "garage/followup.h"
#include "garage/garage.h"
#include "maintenance/km_plan/km_plan.h"
#include "maintenance/service_catalogue/service_catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct TimingRow {
    QString server;
    QString step;
    qint64 rows = -1; // -1: not a row count
    qint64 msecs = 0;
};

void printRow(const TimingRow& r) {
    const double s = double(r.msecs) / 1000.0;
    const QString rows = r.rows < 0 ? QString() : QString::number(r.rows);
    const QString rate =
        r.rows > 0 && r.msecs > 0 ? QString::number(qint64(double(r.rows) / s)) : QString();
    // Padded as text: step names carry accented letters.
    const QString line = r.server.leftJustified(11) + u' ' + r.step.leftJustified(36) + u' ' +
                         rows.rightJustified(10) + u' ' +
                         QString::number(s, 'f', 2).rightJustified(10) + u' ' +
                         rate.rightJustified(10);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

using bench::Server;

// The maintenance catalogue on the full garage: one new service writes a km plan row for every
// vehicle; the verification then finds every pair present.
void benchCatalogue(Server& server, db::Database& db) {
    maintenance::ServiceRecord servico;
    servico.S_COD = QStringLiteral("999");
    servico.S_DE1 = QStringLiteral("SERVICO DE MEDICAO");
    servico.S_SET = db::toText(db::scalar(db, QStringLiteral("SELECT MIN(S_CO) FROM MANSETOR")));
    servico.S_GRU = db::toText(db::scalar(db, QStringLiteral("SELECT MIN(G_CO) FROM MANGRUPO")));
    servico.S_TET = Fixed::fromInt(10000);
    const qint64 vehicles =
        db::toInteger(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MANCARRO")));
    QElapsedTimer t;
    t.start();
    if (const auto refused = maintenance::insertService(db, servico))
        throw std::runtime_error(refused->message.toStdString());
    printRow({server.name(), QStringLiteral("inclusão de um serviço"), vehicles, t.elapsed()});
    t.restart();
    const qint64 added = maintenance::completeKmPlan(db);
    printRow({server.name(), QStringLiteral("verificação do plano de km"), added, t.elapsed()});
}

// The median of `runs` runs of `work`, in milliseconds (fractions kept).
template <typename F> double medianMsecs(F&& work, int runs = 5) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(runs / 2);
}

void printRatio(const QString& server, const QString& step, qint64 rows, double program,
                double bare) {
    const QString line = server.leftJustified(11) + u' ' + step.leftJustified(36) + u' ' +
                         QString::number(rows).rightJustified(10) + u' ' +
                         QString::number(program / 1000.0, 'f', 3).rightJustified(10) + u' ' +
                         QString::number(bare / 1000.0, 'f', 3).rightJustified(10) +
                         QStringLiteral("   razão ") +
                         QString::number(bare > 0 ? program / bare : 0.0, 'f', 2);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Both grids of a company over the last year, against a bare read of the rows they count (one
// statement over the same period, read forward only): seconds of each, medians of rounds in turn.
void benchGrids(Server& server, db::Database& db, const garage::Size& size) {
    garage::FollowUpSize year;
    garage::generateFollowUp(db, size, year, [&](const garage::Step& step) {
        printRow({server.name(), QStringLiteral("  ") + step.name, step.rows, step.msecs});
    });
    followup::GridFilter f;
    f.company = garage::companyCode(0);
    f.dat2 = size.lastDay;
    f.dat1 = size.lastDay.addDays(1 - year.days);
    const struct {
        followup::GridSource source;
        const char* name;
        const char* bare;
    } grids[] = {
        {followup::GridSource::Occurrences, "grade de ocorrências de pane",
         "SELECT B_VEI, B_MT1 FROM MANOCORR WHERE B_EMP = ? AND B_DAT >= ? AND B_DAT <= ?"},
        {followup::GridSource::WorkOrders, "grade de ordens de serviço",
         "SELECT M.M_CAR, E.E_SER FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE "
         "WHERE M.M_EMP = ? AND M.M_DFE >= ? AND M.M_DFE <= ?"},
    };
    std::printf("%-11s %-36s %10s %10s %10s\n", "", "grid (program / bare read)", "bare rows",
                "program", "bare");
    for (const auto& g : grids) {
        if (!bench::chosen(QString::fromUtf8(g.name)))
            continue;
        qint64 rows = 0;
        const auto program = [&] {
            const followup::GridMatrix m =
                followup::placeCounts(followup::pairCounts(db, g.source, f), f.minimum);
            if (m.vehicles.isEmpty())
                throw std::runtime_error("empty grid");
        };
        // The rows the grid counts, read through the driver alone, every value taken.
        const auto bare = [&] {
            rows = bench::bareRead(db, QString::fromLatin1(g.bare), {f.company, f.dat1, f.dat2});
        };
        // DARVO_BENCH_GRID_LOOPS: each side that many times, for a profiler.
        if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_GRID_LOOPS"); loops > 0) {
            for (int i = 0; i < loops; ++i) {
                program();
                bare();
            }
            continue;
        }
        // In turn, after a run of each: a server still settling after the load (statistics,
        // vacuum) weighs on both sides alike. Eleven rounds (DARVO_BENCH_REPORT_ROUNDS for more),
        // so that a burst of load moves both sides alike; SQLite runs in this thread, timed by
        // its processor time.
        program();
        bare();
        const bench::SideBySide t = bench::sideBySide(
            program, bare, std::max(11, qEnvironmentVariableIntValue("DARVO_BENCH_REPORT_ROUNDS")),
            db.dialect() == db::Dialect::Sqlite);
        printRatio(server.name(), QString::fromUtf8(g.name), rows, double(t.program) / 1000,
                   double(t.bare) / 1000);
    }
}

// What each side did per unit (a fuelling, a line): the rows and time of every bare statement,
// and the rows each side wrote, so that a side doing more or less than the other shows.
void printCounts(const Server& server, const QString& unit, const QString& program,
                 const QString& bareRows, const QString& bareTime, const QString& programWritten,
                 const QString& bareWritten) {
    const QString name = server.name().leftJustified(11) + u' ';
    const QString per = QStringLiteral(" per ") + unit;
    for (const auto& [label, text] :
         {std::pair{QStringLiteral("bare rows touched") + per, bareRows},
          {QStringLiteral("bare microseconds") + per, bareTime},
          {QStringLiteral("rows written") + per + QStringLiteral(", ") + program, programWritten},
          {QStringLiteral("rows written") + per + QStringLiteral(", bare"), bareWritten}})
        std::printf("%s%s: %s\n", qPrintable(name), qPrintable(label), qPrintable(text));
}

// Fuellings saved as the entry form saves them (sequence, row, work list, km plan, tank and pump
// ledgers, vehicle and components), against the bare statements the same work implies.
void benchFuel(Server& server, db::Database& db, qint64 fuellings, bool bareFirst) {
    const PostingFigures f = benchFuelPosting(db, fuellings, bareFirst);
    printRow({server.name(), QStringLiteral("lançamentos, 1 transação cada"), f.fuellings,
              f.programMsecs});
    printRow(
        {server.name(), QStringLiteral("lançamentos, lotes de 1000"), f.fuellings, f.batchedMsecs});
    printRow(
        {server.name(), QStringLiteral("SQL puro, 1 transação cada"), f.fuellings, f.bareMsecs});
    printRow({server.name(), QStringLiteral("SQL puro, lotes de 1000"), f.fuellings,
              f.bareBatchedMsecs});
    std::printf("%-11s %-36s %10s %10s %10s\n", "", "fuellings (program / bare)", "rows", "program",
                "bare");
    printRatio(server.name(), QStringLiteral("lançamento, 1 transação cada"), f.fuellings,
               double(f.programMsecs), double(f.bareMsecs));
    printRatio(server.name(), QStringLiteral("lançamento, lotes de 1000"), f.fuellings,
               double(f.batchedMsecs), double(f.bareBatchedMsecs));
    if (db.dialect() == db::Dialect::Sqlite) {
        printRatio(server.name(), QStringLiteral("lançamento, 1 transação cada (CPU)"), f.fuellings,
                   double(f.programCpuMsecs), double(f.bareCpuMsecs));
        printRatio(server.name(), QStringLiteral("lançamento, lotes de 1000 (CPU)"), f.fuellings,
                   double(f.batchedCpuMsecs), double(f.bareBatchedCpuMsecs));
    }
    std::printf("%-11s statements per fuelling: %.2f, of them prepared %.2f (bare: %d, prepared "
                "once)\n",
                qPrintable(server.name()), f.statementsEach, f.preparedEach, f.bareStatements);
    printCounts(server, QStringLiteral("fuelling"), QStringLiteral("program"), f.bareRows,
                f.bareMicroseconds, f.programRows, f.bareRowsWritten);
    std::fflush(stdout);
}

// A fuel-card file imported (checks, look-ups, each record in a savepoint, short batches),
// against the bare writes its postings imply.
void printImport(Server& server, const ImportFigures& f, const ImportRun& run) {
    printRow({server.name(), QStringLiteral("importação de arquivo de cartão"), f.lines,
              f.programMsecs});
    printRow({server.name(), QStringLiteral("SQL puro equivalente"), f.lines, f.bareMsecs});
    std::printf("%-11s %-36s %10s %10s %10s\n", "", "import lines (program / bare)", "rows",
                "program", "bare");
    printRatio(server.name(), run.pair(), f.lines, double(f.programMsecs), double(f.bareMsecs));
    if (server.name() == u"SQLite")
        printRatio(server.name(), QStringLiteral("importação (CPU)"), f.lines,
                   double(f.programCpuMsecs), double(f.bareCpuMsecs));
    std::printf("%-11s statements per line: %.2f (bare: %d)\n", qPrintable(server.name()),
                f.statementsEach, ImportFigures::BareStatements);
    std::printf("%-11s commits: program %lld, bare %lld (%s side first)\n",
                qPrintable(server.name()), qlonglong(f.programTransactions),
                qlonglong(f.bareTransactions), run.bareFirst ? "bare" : "program");
    printCounts(server, QStringLiteral("line"), QStringLiteral("import"), f.bareRows,
                f.bareMicroseconds, f.programRows, f.bareRowsWritten);
    std::fflush(stdout);
}

// The import without the km plan's warm-up: each side on a copy of the garage as it was made,
// the one `bareFirst` names first (the other then commits after the same lines).
void importOnCopies(Server& server, const db::ConnectionSettings& garage, qint64 lines,
                    ImportRun run) {
    const auto onCopy = [&](ImportRun::Sides sides) {
        const db::ConnectionSettings copy = server.copyOf(garage);
        ImportFigures f;
        {
            db::Database db(QStringLiteral("bench"));
            db.configure(copy);
            QString error;
            if (!db.open(&error))
                throw std::runtime_error(error.toStdString());
            run.sides = sides;
            f = benchFuelImport(db, lines, run);
        }
        server.drop(copy);
        return f;
    };
    const auto sides = run.bareFirst ? std::pair{ImportRun::Sides::Bare, ImportRun::Sides::Program}
                                     : std::pair{ImportRun::Sides::Program, ImportRun::Sides::Bare};
    const ImportFigures first = onCopy(sides.first);
    run.commitsAt = first.commitsAt;
    const ImportFigures second = onCopy(sides.second);
    ImportFigures f = run.bareFirst ? second : first;
    const ImportFigures& b = run.bareFirst ? first : second;
    f.bareMsecs = b.bareMsecs;
    f.bareCpuMsecs = b.bareCpuMsecs;
    f.bareTransactions = b.bareTransactions;
    f.bareRows = b.bareRows;
    f.bareMicroseconds = b.bareMicroseconds;
    f.bareRowsWritten = b.bareRowsWritten;
    printImport(server, f, run);
}

// `imports`: the import's comparisons, one after another (with the warm-up on the garage the
// posting left, without it on copies of the garage as made).
void benchGarage(Server& server, const garage::Size& size, int schemaRuns, qint64 fuellings,
                 qint64 importLines, bool fuelOnly, bool bareFirst,
                 const QList<ImportRun>& imports) {
    // The baseline on an empty database, several times; the median is printed.
    QList<qint64> times;
    for (int i = 0; i < schemaRuns; ++i) {
        const db::ConnectionSettings s = server.fresh();
        {
            db::Database db(QStringLiteral("bench"));
            db.configure(s);
            QString error;
            if (!db.open(&error))
                throw std::runtime_error(error.toStdString());
            QElapsedTimer t;
            t.start();
            db::createBaseline(db);
            times << t.elapsed();
        }
        server.drop(s);
    }
    std::sort(times.begin(), times.end());
    printRow({server.name(), QStringLiteral("baseline schema (median of %1)").arg(schemaRuns),
              qint64(db::baselineSchema().tables.size()), times.at(times.size() / 2)});

    const db::ConnectionSettings s = server.fresh();
    {
        db::Database db(QStringLiteral("bench"));
        db.configure(s);
        QString error;
        if (!db.open(&error))
            throw std::runtime_error(error.toStdString());
        db::createBaseline(db);
        QElapsedTimer t;
        t.start();
        qint64 rows = 0;
        garage::generate(db, size, [&](const garage::Step& step) {
            rows += step.rows;
            printRow({server.name(), QStringLiteral("  ") + step.name, step.rows, step.msecs});
        });
        printRow({server.name(), QStringLiteral("garage generation, total"), rows, t.elapsed()});
        if (!fuelOnly) {
            benchCatalogue(server, db);
            benchGrids(server, db, size);
        }
        if (fuellings > 0)
            benchFuel(server, db, fuellings, bareFirst);
        for (const ImportRun& run : imports)
            if (importLines > 0 && run.warmUp)
                printImport(server, benchFuelImport(db, importLines, run), run);
    }
    for (const ImportRun& run : imports)
        if (importLines > 0 && !run.warmUp)
            importOnCopies(server, s, importLines, run);
    server.drop(s);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    bench::ServerOptions options(cli);
    const QCommandLineOption fuellings(QStringLiteral("fuellings"),
                                       QStringLiteral("Fuellings posted by the fuel benchmark."),
                                       QStringLiteral("N"), QStringLiteral("100000"));
    cli.addOption(fuellings);
    const QCommandLineOption importLines(QStringLiteral("import"),
                                         QStringLiteral("Lines of the fuel-card file imported."),
                                         QStringLiteral("N"), QStringLiteral("100000"));
    cli.addOption(importLines);
    const QCommandLineOption fuelOnly(
        QStringLiteral("fuel-only"),
        QStringLiteral("After the garage, only the posting and import (no catalogue, no grids)."));
    cli.addOption(fuelOnly);
    const QCommandLineOption bareFirst(
        QStringLiteral("bare-first"),
        QStringLiteral(
            "The bare side before the program in each pair of the posting and the import "
            "(order check)."));
    cli.addOption(bareFirst);
    const QCommandLineOption importClock(
        QStringLiteral("import-clock"),
        QStringLiteral("real (batches end at 500 lines or a quarter of a second, as a clerk's "
                       "import), held (at 500 lines) or both (real, then held)."),
        QStringLiteral("clock"), QStringLiteral("real"));
    cli.addOption(importClock);
    const QCommandLineOption noWarmUp(
        QStringLiteral("no-warm-up"),
        QStringLiteral("The import on the km plan as generated, each side on a copy of the "
                       "garage (as the first import after a conversion)."));
    cli.addOption(noWarmUp);
    cli.process(app);

    bench::printDatabaseErrors();

    const garage::Size size = bench::benchmarkGarage(options.divisor(cli));

    std::printf("garage: %d companies, %d vehicles, %d services, %d employees, %d days\n\n",
                size.companies, size.vehicles, size.services, size.employees, size.days);
    std::printf("%-11s %-36s %10s %10s %10s\n", "server", "step", "rows", "seconds", "rows/s");
    QList<ImportRun> imports;
    for (const bool held : {false, true}) {
        const QString clock = cli.value(importClock);
        if (clock != u"both" && (clock == u"held") != held)
            continue;
        ImportRun run;
        run.bareFirst = cli.isSet(bareFirst);
        run.heldClock = held;
        run.warmUp = !cli.isSet(noWarmUp);
        imports << run;
    }
    try {
        for (Server* server : options.servers(cli))
            benchGarage(*server, size, 5, cli.value(fuellings).toLongLong(),
                        cli.value(importLines).toLongLong(), cli.isSet(fuelOnly),
                        cli.isSet(bareFirst), imports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_garage: %s\n", e.what());
        return 1;
    }
    return 0;
}
