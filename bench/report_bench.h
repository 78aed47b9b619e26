#pragma once

#include "bench_servers.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "reports/base/report_query.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace bench {

// The log-in a benchmark set last, as a form hands it to the report's rules.
inline reports::ReportSession session() {
    return {generic::cod_empresa.trimmed(), generic::nome_empresa.str(),
            generic::cod_usuario.trimmed()};
}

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
    std::printf("garage: %d companies, %d vehicles, %d days; %s\n\n", size.companies, size.vehicles,
                size.days, what);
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
