#pragma once

#include "bench_output.h"
#include "bench_servers.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "reports/base/report_query.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace bench {

// The log-in a benchmark set last, as a form hands it to the report's rules.
inline reports::ReportSession session() {
    return {generic::cod_empresa.trimmed(), generic::nome_empresa.str(),
            generic::cod_usuario.trimmed()};
}

// The bare side of a pair: the same work through the driver alone; gives the rows it touched
// (read, written and updated), so that a bare side doing less than the program shows.
using Bare = std::function<qint64()>;

// `sql` read forward only, every value taken.
inline Bare reading(db::Database& db, const QString& sql, const QVariantList& values = {}) {
    return [&db, sql, values] { return bareRead(db, sql, values); };
}

// Bare sides run one after another, their rows summed.
inline Bare together(const QList<Bare>& sides) {
    return [sides] {
        qint64 rows = 0;
        for (const Bare& side : sides)
            rows += side();
        return rows;
    };
}

// A report that groups in SQL against its own reads: at the first call (the pair's warm-up) the
// statements `program` runs are taken from the connection's trace while it runs once; every call
// reads each of them again as it is.
inline Bare ownReadsOf(db::Database& db, const std::function<void()>& program) {
    auto reads = std::make_shared<std::optional<QList<OwnRead>>>();
    return [&db, program, reads] {
        if (!*reads)
            *reads = ownReads(db, program);
        return bareReads(db, **reads);
    };
}

// The rows a report stores (`table` where `where`), written as the bare side writes them: taken at
// the first call, after the program's warm-up stored them; every call deletes them and inserts
// them again in one transaction.
inline Bare rewriting(db::Database& db, const QString& table, const QString& where,
                      const QVariantList& values, bool severalAStatement = false) {
    auto stored = std::make_shared<std::optional<StoredRows>>();
    return [&db, table, where, values, severalAStatement, stored] {
        if (!*stored)
            *stored = storedRows(db, table, where, values, severalAStatement);
        return rewriteStored(db, **stored);
    };
}

// A bare side that writes the program's file writes the same bytes: said when it does not.
inline void sameFile(const QString& server, const QString& program, const QString& bare) {
    QFile a(program), b(bare);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
        a.readAll() != b.readAll()) {
        std::printf("%-11s   THE BARE SIDE'S FILE DIFFERS FROM THE PROGRAM'S (%s, %s)\n",
                    qPrintable(server), qPrintable(program), qPrintable(bare));
    } else {
        std::printf("%-11s   the bare side's file: the same bytes as the program's\n",
                    qPrintable(server));
    }
}

// The pairs of a benchmark on one server: each program and its bare side run once untimed, then
// timed in turn over rounds (bare, program, program, bare, ...), each side's median printed with
// their ratio. SQLite runs in this thread: both sides are timed by the thread's processor time
// there, which a loaded machine does not stretch; PostgreSQL's work is in the server's process,
// timed by the clock. A short pair runs more rounds; DARVO_BENCH_REPORT_ROUNDS raises every
// pair's rounds.
//
// DARVO_BENCH_PROFILE=<n> counts instructions in place of timing, for callgrind started with
// --instr-atstart=no: each chosen pair's program runs n times, then its bare side n times, each
// side in a dump of its own named after it (callgrind.out.<pid>.<k>); the garage is made without
// instrumentation.
class Pairs {
public:
    Pairs(QString server, db::Database& db)
        : server_(std::move(server))
        , db_(db) {}

    // `name` timed over `rounds` rounds when chosen; with `statements` each side's statements a
    // run are printed under it.
    void time(const QString& name, const std::function<void()>& program, const Bare& bare,
              int rounds = 5, bool statements = false) const {
        if (!chosen(name))
            return;
        rounds = std::max(rounds, qEnvironmentVariableIntValue("DARVO_BENCH_REPORT_ROUNDS"));
        qint64 rows = 0;
        quint64 programStatements = 0, bareStatements = 0;
        const auto programSide = [&] {
            const quint64 before = db_.statementCount();
            program();
            programStatements = db_.statementCount() - before;
        };
        const auto bareSide = [&] {
            const quint64 before = db_.statementCount();
            rows = bare();
            bareStatements = db_.statementCount() - before;
        };
        if (qEnvironmentVariableIsSet("DARVO_BENCH_SHOW_READS")) {
            // Each side's statements listed, to set the bare side's beside the program's.
            for (const auto& [side, work] :
                 {std::pair<const char*, std::function<void()>>{"program", programSide},
                  {"bare", bareSide}}) {
                std::printf("%-11s %s, %s:\n", qPrintable(server_), qPrintable(name), side);
                db_.setStatementTrace([](const QString& sql, const QList<QVariant>& values) {
                    QStringList shown;
                    for (const QVariant& v : values.mid(0, 8))
                        shown << v.toString();
                    std::printf("  (%lld values: %s) %s\n", qlonglong(values.size()),
                                qPrintable(shown.join(u',')), qPrintable(sql.simplified()));
                });
                work();
                db_.setStatementTrace({});
            }
        } else {
            // A short pair runs more rounds, about two seconds of them (at most 101): a pair of a
            // few milliseconds is moved by a burst of load as much as by what it measures.
            QElapsedTimer warmUp;
            warmUp.start();
            programSide();
            const qint64 programNs = warmUp.nsecsElapsed();
            bareSide();
            const qint64 longer = std::max(programNs, warmUp.nsecsElapsed() - programNs);
            if (longer > 0)
                rounds = std::max(rounds, int(std::min<qint64>(101, 2'000'000'000 / longer)) | 1);
        }
        if (const int runs = qEnvironmentVariableIntValue("DARVO_BENCH_PROFILE"); runs > 0) {
            const QByteArray label = (server_ + u' ' + name).toUtf8();
            {
                CountedSide counted("program " + label);
                for (int i = 0; i < runs; ++i)
                    programSide();
            }
            {
                CountedSide counted("bare " + label);
                for (int i = 0; i < runs; ++i)
                    bareSide();
            }
            std::printf("%-11s %s: profiled, %d runs of each side\n", qPrintable(server_),
                        qPrintable(name), runs);
            return;
        }
        const SideBySide t =
            sideBySide(programSide, bareSide, rounds, db_.dialect() == db::Dialect::Sqlite);
        printRow(server_, name, rows, t.program, t.bare);
        if (db_.dialect() != db::Dialect::Sqlite)
            printClientShare(server_, t);
        if (statements)
            std::printf("%-11s   statements a run: program %llu, bare %llu\n", qPrintable(server_),
                        programStatements, bareStatements);
        // DARVO_BENCH_OUTPUT: what the program gives, once more, to compare builds.
        if (!output::folder().isEmpty()) {
            output::begin(server_, name);
            program();
            output::end();
        }
    }

private:
    QString server_;
    db::Database& db_;
};

// The main of a benchmark over the benchmark garage: the garage on every chosen server, `measure`
// run on each with the garage's size and a folder for the spool files, the table printed under
// `what` (a line on the garage's size is put before it).
inline int garageBenchMain(
    int argc, char* argv[], const char* program, const char* what,
    const std::function<void(const QString& server, db::Database& db, const garage::Size& size,
                             const QString& spool)>& measure) {
    // The layouts measure their texts: a GUI application on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    ServerOptions options(cli);
    cli.process(app);
    db::ErrorPolicy::setNotice([](db::Database&, const QString& message) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(message));
    });
    const garage::Size size = benchmarkGarage(options.divisor(cli));
    // Outputs kept to be compared show the same moment whenever they are made.
    if (!output::folder().isEmpty())
        Clock::setFixed(QDateTime(size.lastDay, QTime(12, 0)));
    std::printf("garage: %d companies, %d vehicles, %d days; %s\n", size.companies, size.vehicles,
                size.days, what);
    std::printf("each pair timed in turn, medians of its rounds: SQLite by the thread's processor "
                "time, PostgreSQL by the clock\n\n");
    printHeading();
    QTemporaryDir spool;
    return onEveryServer(program, options, cli, size, [&](const QString& server, db::Database& db) {
        measure(server, db, size, spool.path());
    });
}

// The same for a report benchmark, which needs only the garage's last day.
inline int
reportBenchMain(int argc, char* argv[], const char* program, const char* what,
                const std::function<void(const QString& server, db::Database& db,
                                         const QDate& lastDay, const QString& spool)>& measure) {
    return garageBenchMain(argc, argv, program, what,
                           [&](const QString& server, db::Database& db, const garage::Size& size,
                               const QString& spool) { measure(server, db, size.lastDay, spool); });
}

} // namespace bench
