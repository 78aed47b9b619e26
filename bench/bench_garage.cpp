// Times the baseline schema and the generation of a large garage on SQLite and PostgreSQL and
// prints one table. Run by bench/run, never by the test suite.
#include "db/database.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "db/schema.h"
#include "garage/garage.h"
#include "maintenance/km_plan.h"
#include "maintenance/service_catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Row {
    QString server;
    QString step;
    qint64 rows = -1; // -1: not a row count
    qint64 msecs = 0;
};

void printRow(const Row& r) {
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

// A fresh database for each measurement; PostgreSQL ones are dropped afterwards.
class Server {
public:
    virtual ~Server() = default;
    virtual QString name() const = 0;
    virtual db::ConnectionSettings fresh() = 0;
    virtual void drop(const db::ConnectionSettings&) {}
};

class SqliteServer : public Server {
public:
    QString name() const override { return QStringLiteral("SQLite"); }
    db::ConnectionSettings fresh() override {
        db::ConnectionSettings s;
        s.dialect = db::Dialect::Sqlite;
        s.database = dir_.filePath(QStringLiteral("bench%1.db").arg(++n_));
        return s;
    }

private:
    QTemporaryDir dir_;
    int n_ = 0;
};

class PostgresServer : public Server {
public:
    explicit PostgresServer(db::ConnectionSettings admin)
        : admin_(std::move(admin)) {}
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    db::ConnectionSettings fresh() override {
        db::ConnectionSettings s = admin_;
        // Made of the process id and a counter only, so it can stand in the statement.
        s.database =
            QStringLiteral("darvo_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n_);
        adminRun(QStringLiteral("CREATE DATABASE ") + s.database);
        return s;
    }
    void drop(const db::ConnectionSettings& s) override {
        adminRun(QStringLiteral("DROP DATABASE IF EXISTS ") + s.database +
                 QStringLiteral(" WITH (FORCE)"));
    }

private:
    void adminRun(const QString& sql) {
        db::Database admin(QStringLiteral("bench_admin"));
        admin.configure(admin_);
        QString error;
        if (!admin.open(&error))
            throw std::runtime_error("PostgreSQL: " + error.toStdString());
        db::execute(admin, sql);
    }
    db::ConnectionSettings admin_;
    int n_ = 0;
};

std::optional<db::ConnectionSettings> postgresFromEnvironment(const QString& spec) {
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Postgres;
    s.database = QStringLiteral("postgres");
    if (!spec.isEmpty()) {
        // host:port:user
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
    if (s.port == 0)
        s.port = 5432;
    s.password = qEnvironmentVariable("DARVO_BENCH_PG_PASSWORD");
    return s;
}

// The maintenance catalogue on the full garage: one new service writes a km plan row for every
// vehicle; the verification then finds every pair present.
void benchCatalogue(Server& server, db::Database& db) {
    maintenance::Servico servico;
    servico.S_COD = QStringLiteral("999");
    servico.S_DE1 = QStringLiteral("SERVICO DE MEDICAO");
    servico.S_SET = db::toText(db::scalar(db, QStringLiteral("SELECT MIN(S_CO) FROM MANSETOR")));
    servico.S_GRU = db::toText(db::scalar(db, QStringLiteral("SELECT MIN(G_CO) FROM MANGRUPO")));
    servico.S_TET = Fixed::fromInt(10000);
    const qint64 vehicles =
        db::toInteger(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MANCARRO")));
    QElapsedTimer t;
    t.start();
    if (const auto refused = maintenance::incluiServico(db, servico))
        throw std::runtime_error(refused->message.toStdString());
    printRow({server.name(), QStringLiteral("inclusão de um serviço"), vehicles, t.elapsed()});
    t.restart();
    const qint64 added = maintenance::verificaPlanoKm(db);
    printRow({server.name(), QStringLiteral("verificação do plano de km"), added, t.elapsed()});
}

void bench(Server& server, const garage::Size& size, int schemaRuns) {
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
        benchCatalogue(server, db);
    }
    server.drop(s);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("PostgreSQL server host:port:user (else "
                                               "DARVO_BENCH_PG_HOST/PORT/USER/PASSWORD)."),
                                QStringLiteral("spec"));
    const QCommandLineOption noPg(QStringLiteral("no-pg"), QStringLiteral("SQLite only."));
    const QCommandLineOption noSqlite(QStringLiteral("no-sqlite"),
                                      QStringLiteral("PostgreSQL only."));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Divides vehicles and employees (quick runs)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    cli.addOptions({pg, noPg, noSqlite, scale});
    cli.process(app);

    db::ErrorPolicy::setNotice([](db::Database&, const QString& message) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(message));
    });

    // Three companies, 1,500 vehicles, 150 services, 300 employees and two years of fuellings.
    garage::Size size;
    const int divide = std::max(1, cli.value(scale).toInt());
    size.companies = 3;
    size.vehicles = 1500 / divide;
    size.services = 150;
    size.employees = 300 / divide;
    size.days = 730;
    size.seed = 42;

    std::printf("garage: %d companies, %d vehicles, %d services, %d employees, %d days\n\n",
                size.companies, size.vehicles, size.services, size.employees, size.days);
    std::printf("%-11s %-36s %10s %10s %10s\n", "server", "step", "rows", "seconds", "rows/s");
    try {
        if (!cli.isSet(noSqlite)) {
            SqliteServer sqlite;
            bench(sqlite, size, 5);
        }
        if (!cli.isSet(noPg)) {
            const auto admin = postgresFromEnvironment(cli.value(pg));
            if (!admin) {
                std::printf("PostgreSQL    skipped: set DARVO_BENCH_PG_HOST or pass --pg\n");
            } else {
                PostgresServer postgres(*admin);
                bench(postgres, size, 5);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_garage: %s\n", e.what());
        return 1;
    }
    return 0;
}
