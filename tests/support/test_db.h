#pragma once

#include "db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database for one test: a file in a temporary folder on SQLite, or a new database on
// the PostgreSQL server the test script started (DARVO_TEST_BACKEND=postgres, DARVO_TEST_PG_*).
// The database is dropped when the fixture goes.
class TestDb {
public:
    explicit TestDb(bool withBaseline = true);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    db::Database& db() { return *db_; }
    db::Dialect dialect() const { return db_->dialect(); }
    static bool postgres();
    // The settings that open this database (for a second connection or a configuration file).
    db::ConnectionSettings settings() const { return db_->settings(); }

    // Restarts the PostgreSQL server (tests that use it run alone). False when not on PostgreSQL.
    static bool restartServer();

private:
    static db::ConnectionSettings serverSettings(const QString& database);
    static QString baselineTemplate(db::Database& admin);
    QTemporaryDir dir_;
    QString pgName_;
    std::unique_ptr<db::Database> db_;
};
