#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A fresh database for one test: a file in a temporary folder on SQLite, or a database of its own
// on the PostgreSQL server the test script started (DARVO_TEST_BACKEND=postgres, DARVO_TEST_PG_*).
// On PostgreSQL a database the test left with the objects it started with is emptied and serves
// the program's next test; any other is dropped.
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

    // Restarts the PostgreSQL server, or starts it with its options when stopped; stops it (tests
    // that use them run alone). False when not on PostgreSQL.
    static bool restartServer();
    static bool stopServer();

    // How a PostgreSQL database stood when its test began: its tables, the count of its catalogs'
    // rows (dropping an object deletes some) and the last transaction before the test (making or
    // changing an object writes rows younger than it). No mark: the database is never reused.
    // With it the settings and prepared statements of the session that made it.
    struct State {
        QStringList tables;
        QString counts;
        QString mark;
        QString session;
    };

private:
    static bool controlServer(const QString& action);
    bool emptyForReuse(bool* keepConnection);
    QTemporaryDir dir_;
    QString pgName_;
    bool baseline_ = true;
    State made_;
    std::unique_ptr<db::Database> db_;
};
