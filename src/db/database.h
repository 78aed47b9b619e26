#pragma once

#include "core/configuration.h"
#include "db/locks.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>

namespace db {

class StatementStore;

// A read under way on the connection whose rows still come from the server (a forward-only read
// on PostgreSQL, db/forward_read.h): the connection runs nothing else until it has them all.
class PendingRead {
public:
    // Takes the rest of the rows into the read's own memory; the connection is then free.
    virtual void takeRest() = 0;

protected:
    ~PendingRead() = default;
};

using Dialect = ServerKind;

struct ConnectionSettings {
    Dialect dialect = Dialect::None;
    QString host;
    int port = 0;
    QString database; // SQLite: the file; Oracle: SID or service; others: the database name
    QString user;
    QString password;
    bool oracleServiceName = false;
    // PostgreSQL: libpq's sslmode, sslrootcert and channel_binding; empty: libpq's default.
    QString sslMode;
    QString sslRootCert;
    QString channelBinding;
    // SQLite: whether opening may create a missing file (a new database). The program's own
    // connection never does: a mistyped path would open an empty database.
    bool createFile = false;

    static ConnectionSettings fromConfiguration(const Configuration& c);
};

// The one connection of the program (tests may open more, each under its own name).
class Database {
public:
    explicit Database(const QString& connectionName = QStringLiteral("darvo"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The program's connection.
    static Database& main();

    void configure(const ConnectionSettings& settings);
    const ConnectionSettings& settings() const { return settings_; }
    // Opens the connection and sets the session's date settings. False with *error filled when
    // the server cannot be reached or no server was configured.
    bool open(QString* error = nullptr);
    void close();
    // Open as far as Qt knows; a server that went away is only noticed by isAlive().
    bool isOpen() const;
    // Asks the server; closes the handle when it no longer answers.
    bool isAlive();
    // Opens again when the server does not answer (or the handle is closed).
    bool ensureOpen(QString* error = nullptr);
    // How long the connection stays unused before the next outermost transaction asks the server
    // whether it still answers (isAlive), and opens it again when it does not: a server restarted
    // overnight would otherwise fail the morning's first save. A connection in use is not asked.
    static constexpr std::chrono::milliseconds IdleCheckAfter{30000};
    void setIdleCheck(std::chrono::milliseconds after) { idleCheck_ = after; }

    // How long a statement waits for a lock that another workstation holds before it fails with
    // db::Busy (SQLite's busy timeout, PostgreSQL's lock_timeout), and, on PostgreSQL, how long
    // the server keeps a transaction whose workstation sends nothing (one frozen, or gone with
    // its network) before it ends that session and frees its locks; the connection's keepalive
    // finds a peer that is gone. No transaction of the program waits on the clerk. Connections
    // opened afterwards take them; tests may set them shorter.
    struct WaitLimits {
        std::chrono::milliseconds lockWait{10000};
        std::chrono::milliseconds idleInTransaction{50000};
    };
    static WaitLimits waitLimits();
    static void setWaitLimits(const WaitLimits& limits);
    // Outermost transactions open on the connections of the calling thread, and whether a
    // statement run by db::guarded is under way there: the one thing that may keep a transaction
    // open while the clerk reads its notice (the change goes on after the statement it skips; the
    // server's limit of a transaction left open bounds how long its locks wait on the clerk).
    static int transactionsOpenInThisThread();
    static bool guardedStatementInThisThread();

    Dialect dialect() const { return settings_.dialect; }
    // "Oracle", "SQL Server", "SQLite" or "PostgreSQL".
    QString providerName() const;
    QSqlDatabase handle() const;
    QString connectionName() const { return name_; }

    // Transaction state; use db::Transaction rather than these.
    void begin();
    void commit();
    void rollback() noexcept; // errors ignored: there may be nothing to roll back
    bool inTransaction() const { return depth_ > 0; }
    int depth() const { return depth_; }
    // Changes whenever an outermost transaction begins or the open one is lost (rollback, close,
    // reopening): a scope that sees another value knows its transaction is gone.
    quint64 epoch() const { return epoch_; }
    // Whether the open transaction took the database's write lock already (SQLite keeps it until
    // the transaction ends, savepoints rolled back included), and the note that it did.
    bool holdsWriteLock() const { return depth_ > 0 && writeLockEpoch_ == epoch_; }
    void noteWriteLock() {
        if (depth_ > 0)
            writeLockEpoch_ = epoch_;
    }
    // Whether a statement run by db::guarded is under way: its failure is undone alone and the
    // transaction goes on.
    bool inGuardedStatement() const { return guardedDepth_ > 0; }
    // The locks the open transaction holds, as db/locks.cpp keeps them.
    HeldLocks& heldLocks() { return heldLocks_; }
    // Statements run through db::Query on this connection since it was made (benchmarks report
    // statements per operation), and those it prepared (parsed, on PostgreSQL a round trip).
    quint64 statementCount() const { return statements_; }
    void countStatement() {
        ++statements_;
        lastUsed_ = std::chrono::steady_clock::now();
    }
    quint64 preparedCount() const { return prepared_; }
    void countPrepared() { ++prepared_; }
    // Benchmarks: told of every statement db::Query runs on this connection, its text and bound
    // values, before it runs (a bare side then runs the program's own statements). None by default.
    using StatementTrace = std::function<void(const QString& sql, const QList<QVariant>& values)>;
    void setStatementTrace(StatementTrace trace) { trace_ = std::move(trace); }
    const StatementTrace& statementTrace() const { return trace_; }
    // The statements kept by an open ReusedStatements scope; null when there is none.
    StatementStore* reusedStatements() const { return reused_; }

    // The read under way whose rows still come from the server; `owner` is its result. Cleared by
    // the read when it ends, or here when the read is told to take the rest of its rows.
    void setPendingRead(PendingRead* read, const void* owner) {
        pending_ = read;
        pendingOwner_ = owner;
    }
    void clearPendingRead(const void* owner) {
        if (pendingOwner_ == owner)
            setPendingRead(nullptr, nullptr);
    }
    // A cursor of a read (db/forward_read.h) that the failed transaction under way refused to
    // close: closed once that transaction ends.
    void closeCursorAfterTransaction(const QByteArray& name) { cursorsLeft_ << name; }
    // Called before anything runs on the connection: the read under way, unless it is `owner`'s
    // own (run again or closed by it), takes the rest of its rows first.
    void freeConnection(const void* owner = nullptr) {
        if (pending_ && pendingOwner_ != owner)
            takePendingRows();
    }

private:
    friend class Transaction;
    friend class ReusedStatements;
    friend bool guarded(Database&, const std::function<void()>&, QString*);
    void applySessionSettings();
    // Throws inside scopes whose transaction went without them (lost with the connection, or
    // rolled back from outside) until they end: a scope or guarded statement begun there would
    // run in a transaction of its own and commit part of a change that is not saved.
    void refuseInsideUndone() const;
    // A scope began in the transaction under way; a scope ended (committed or left).
    void scopeBegun() {
        if (scopes_++ == 0)
            scopesEpoch_ = epoch_;
    }
    void scopeEnded() { --scopes_; }
    void discardTransaction();
    // The outermost transaction began on the server, or ended (counted once each).
    void transactionBegun();
    void transactionEnded();
    // The connection was closed or opened anew: statements prepared on the old one are void.
    void forgetStatements();
    void takePendingRows();
    // Closes the cursors left by reads in the transaction that just ended.
    void closeCursorsLeft();
    QString name_;
    ConnectionSettings settings_;
    int depth_ = 0;
    bool failed_ = false; // an inner scope was left without commit
    // The scopes alive and not ended, all of the transaction that began in scopesEpoch_ (none
    // begins inside scopes whose transaction went).
    int scopes_ = 0;
    quint64 scopesEpoch_ = 0;
    quint64 epoch_ = 0;
    quint64 writeLockEpoch_ = 0;
    quint64 statements_ = 0;
    quint64 prepared_ = 0;
    StatementTrace trace_;
    StatementStore* reused_ = nullptr;
    // The statements a ReusedStatements scope keeps for the connection's life.
    std::unique_ptr<StatementStore> kept_;
    PendingRead* pending_ = nullptr;
    const void* pendingOwner_ = nullptr;
    QList<QByteArray> cursorsLeft_;
    std::chrono::milliseconds idleCheck_ = IdleCheckAfter;
    HeldLocks heldLocks_;
    bool counted_ = false;
    int guardedDepth_ = 0;
    void enterGuarded();
    void leaveGuarded();
    std::chrono::steady_clock::time_point lastUsed_;
};

} // namespace db
