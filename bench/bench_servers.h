#pragma once

#include "db/database.h"
#include "garage/garage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

// What every benchmark program shares: the servers it measures on, each giving a fresh database
// per measurement, and the command line that chooses them.
namespace bench {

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
    db::ConnectionSettings fresh() override;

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
// years of fuellings (vehicles and employees divided by `divisor`).
garage::Size benchmarkGarage(int divisor);

} // namespace bench
