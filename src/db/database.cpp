#include "db/database.h"

#include "db/counters.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/reused_statements.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

// The pages a savepoint changed are kept for its rollback in a journal that SQLite writes to a
// temporary file past 64 KiB: an import line, each in a savepoint of its own, changes about that
// much, and those file writes cost more than the line's statements. Kept in memory up to 120 KiB:
// SQLite spills the journal in one write, and its writes of 128 KiB or more fail as if the disk
// were full. It takes the setting only before its first connection opens.
void keepSavepointJournalsInMemory() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 120 * 1024);
        return true;
    }();
    (void)once;
}

// SQLite's own UPPER folds the letters of ASCII only: a filter typed "manutenção" would miss
// "MANUTENÇÃO FREIO", which the other servers find. The connection's UPPER folds every letter.
void upperOfEveryLetter(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray upper =
        QString::fromUtf8(text, sqlite3_value_bytes(arguments[0])).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void foldCaseAsOtherServers(const QSqlDatabase& d) {
    const QVariant handle = d.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_create_function_v2(connection, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, upperOfEveryLetter, nullptr, nullptr, nullptr);
}

thread_local int openInThisThread = 0;
thread_local int guardedInThisThread = 0;
Database::WaitLimits limits;

// The keepalive of both sides: the first probe after 15 s of silence, then every 5 s, the peer
// given up after 3 unanswered.
constexpr int KeepaliveIdleSeconds = 15;
constexpr int KeepaliveIntervalSeconds = 5;
constexpr int KeepaliveCount = 3;
const QString Keepalive = QStringLiteral("keepalives=1;keepalives_idle=%1;keepalives_interval=%2;"
                                         "keepalives_count=%3")
                              .arg(KeepaliveIdleSeconds)
                              .arg(KeepaliveIntervalSeconds)
                              .arg(KeepaliveCount);

// libpq's options of the connection: the TLS settings named, each checked against what libpq
// takes (none named keeps libpq's defaults). False with *error naming the setting otherwise.
bool postgresOptions(const ConnectionSettings& s, QString* options, QString* error) {
    // The workstation's side of the keepalive: a server gone with the network is noticed in
    // about half a minute, not when the system gives up hours later.
    QStringList o{QStringLiteral("connect_timeout=5"), Keepalive};
    const auto refuse = [&](const QString& key, const QString& value, const QString& use) {
        *error = QStringLiteral("O valor \"%1\" de %2 (seção DataBase) não é aceito; use %3.")
                     .arg(value, key, use);
        return false;
    };
    const auto choice = [&](const QString& key, const QString& value, const QStringList& allowed) {
        if (value.isEmpty())
            return true;
        if (!allowed.contains(value.toLower()))
            return refuse(key, value, allowed.join(QStringLiteral(", ")));
        o << key + u'=' + value.toLower();
        return true;
    };
    if (!choice(QStringLiteral("sslmode"), s.sslMode,
                {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                 QStringLiteral("require"), QStringLiteral("verify-ca"),
                 QStringLiteral("verify-full")}))
        return false;
    if (!s.sslRootCert.isEmpty()) {
        // Qt turns every ";" of the options into a blank, quoted or not.
        if (s.sslRootCert.contains(u';'))
            return refuse(QStringLiteral("sslrootcert"), s.sslRootCert,
                          QStringLiteral("um caminho de arquivo sem \";\""));
        QString path = s.sslRootCert;
        path.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        o << QStringLiteral("sslrootcert='") + path + u'\'';
    }
    if (!choice(QStringLiteral("channel_binding"), s.channelBinding,
                {QStringLiteral("disable"), QStringLiteral("prefer"), QStringLiteral("require")}))
        return false;
    *options = o.join(u';');
    return true;
}

} // namespace

ConnectionSettings ConnectionSettings::fromConfiguration(const Configuration& c) {
    ConnectionSettings s;
    s.dialect = c.server();
    s.host = c.host;
    s.port = c.effectivePort();
    s.database = c.bancoDeDados;
    s.user = c.usuario;
    s.password = c.senha;
    s.oracleServiceName = c.sid == u"N";
    s.sslMode = c.sslmode;
    s.sslRootCert = c.sslrootcert;
    s.channelBinding = c.channelBinding;
    return s;
}

Database::Database(const QString& connectionName)
    : name_(connectionName) {}

Database::~Database() {
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

Database& Database::main() {
    // Never destroyed: at exit Qt's own connection list may already be gone. The program closes
    // the connection itself before it ends.
    static Database* db = new Database;
    return *db;
}

void Database::configure(const ConnectionSettings& settings) {
    close();
    settings_ = settings;
}

QString Database::providerName() const {
    switch (settings_.dialect) {
    case Dialect::Oracle:
        return QStringLiteral("Oracle");
    case Dialect::SqlServer:
        return QStringLiteral("SQL Server");
    case Dialect::Sqlite:
        return QStringLiteral("SQLite");
    case Dialect::Postgres:
        return QStringLiteral("PostgreSQL");
    case Dialect::None:
        break;
    }
    return {};
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(name_, false);
}

bool Database::open(QString* error) {
    forgetStatements();
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QString driver;
    switch (settings_.dialect) {
    case Dialect::Sqlite:
        driver = QStringLiteral("QSQLITE");
        break;
    case Dialect::Postgres:
        driver = QStringLiteral("QPSQL");
        break;
    case Dialect::Oracle:
        driver = QStringLiteral("QOCI");
        break;
    case Dialect::SqlServer:
        driver = QStringLiteral("QODBC");
        break;
    case Dialect::None:
        return fail(QStringLiteral("Nenhum servidor de banco de dados configurado (Protocolo)."));
    }
    if (!QSqlDatabase::isDriverAvailable(driver))
        return fail(QStringLiteral("O acesso ao servidor %1 não está instalado nesta estação "
                                   "(driver %2 do Qt ausente).")
                        .arg(providerName(), driver));
    // Only what makes a database creates its file (the first run's demo): a mistyped path is
    // refused rather than opened as a new, empty database.
    if (settings_.dialect == Dialect::Sqlite && !settings_.createFile &&
        !QFileInfo(settings_.database).isFile())
        return fail(QStringLiteral("O banco de dados %1 não foi encontrado.")
                        .arg(QDir::toNativeSeparators(settings_.database)));
    // Reopening keeps the same connection object, so statements that still refer to it (the one
    // whose failure opened the reconnecting notice) do not dangle.
    QSqlDatabase d;
    if (QSqlDatabase::contains(name_)) {
        d = QSqlDatabase::database(name_, false);
        d.close();
        if (d.driverName() != driver) {
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
        }
    }
    if (!d.isValid())
        d = QSqlDatabase::addDatabase(driver, name_);
    switch (settings_.dialect) {
    case Dialect::Sqlite:
        keepSavepointJournalsInMemory();
        d.setDatabaseName(settings_.database);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(limits.lockWait.count()));
        break;
    case Dialect::Postgres: {
        QString options, refused;
        if (!postgresOptions(settings_, &options, &refused))
            return fail(refused);
        d.setHostName(settings_.host);
        d.setPort(settings_.port);
        d.setDatabaseName(settings_.database);
        d.setUserName(settings_.user);
        d.setPassword(settings_.password);
        d.setConnectOptions(options);
        break;
    }
    case Dialect::Oracle: {
        d.setHostName(settings_.host);
        d.setPort(settings_.port);
        d.setDatabaseName(settings_.database);
        if (settings_.oracleServiceName)
            d.setConnectOptions(QStringLiteral("OCI_ATTR_PREFETCH_ROWS=100"));
        d.setUserName(settings_.user);
        d.setPassword(settings_.password);
        break;
    }
    case Dialect::SqlServer:
        d.setDatabaseName(
            QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=%1,%2;DATABASE=%3;")
                .arg(settings_.host)
                .arg(settings_.port)
                .arg(settings_.database));
        d.setUserName(settings_.user);
        d.setPassword(settings_.password);
        break;
    case Dialect::None:
        break;
    }
    if (!d.open())
        return fail(d.lastError().text());
    discardTransaction();
    applySessionSettings();
    lastUsed_ = std::chrono::steady_clock::now();
    return true;
}

void Database::applySessionSettings() {
    QSqlQuery q(handle());
    switch (settings_.dialect) {
    case Dialect::Oracle: {
        // Errors here are ignored: the session keeps the server's defaults.
        handle().transaction();
        const QString month = QLocale().monthName(1).trimmed().toUpper();
        q.exec(month == u"JANUARY" ? QStringLiteral("Alter SESSION set NLS_LANGUAGE = American")
                                   : QStringLiteral("Alter SESSION set NLS_LANGUAGE = Portuguese"));
        q.exec(QStringLiteral("Alter SESSION set NLS_DATE_FORMAT = 'DD/MM/YYYY'"));
        handle().commit();
        break;
    }
    case Dialect::SqlServer:
        q.exec(QStringLiteral("SET DATEFORMAT dmy"));
        break;
    case Dialect::Postgres:
        q.exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        // The program's cursors are read to their last row (db/forward_read.h): planned for all
        // of their rows, not for the first ones soon.
        q.exec(QStringLiteral("SET cursor_tuple_fraction = 1"));
        // A lock held by another workstation is waited for as long as SQLite's busy timeout,
        // then the change fails with the same busy message. A transaction whose workstation
        // froze or vanished is ended by the server, its locks with it; the server's keepalive
        // and its check of the connection during a statement find a workstation gone.
        q.exec(QStringLiteral("SET lock_timeout = %1").arg(limits.lockWait.count()));
        q.exec(QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                   .arg(limits.idleInTransaction.count()));
        q.exec(QStringLiteral("SET tcp_keepalives_idle = %1").arg(KeepaliveIdleSeconds));
        q.exec(QStringLiteral("SET tcp_keepalives_interval = %1").arg(KeepaliveIntervalSeconds));
        q.exec(QStringLiteral("SET tcp_keepalives_count = %1").arg(KeepaliveCount));
        q.exec(QStringLiteral("SET client_connection_check_interval = %1")
                   .arg(KeepaliveIntervalSeconds * 1000));
        break;
    case Dialect::Sqlite:
        foldCaseAsOtherServers(handle());
        addCounterCheck(handle());
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // Years of fuellings make indexes far larger than the default page cache.
        q.exec(QStringLiteral("PRAGMA cache_size = -131072"));
        break;
    case Dialect::None:
        break;
    }
}

void Database::close() {
    forgetStatements();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::database(name_, false).close();
    discardTransaction();
}

void Database::forgetStatements() {
    // A read under way keeps its rows; statements dropped below would lose them.
    freeConnection();
    // The session's cursors go with it.
    cursorsLeft_.clear();
    if (reused_)
        reused_->clear();
    if (kept_)
        kept_->clear();
}

void Database::takePendingRows() {
    PendingRead* read = pending_;
    setPendingRead(nullptr, nullptr);
    read->takeRest();
}

void Database::discardTransaction() {
    if (depth_ > 0)
        ++epoch_;
    depth_ = 0;
    failed_ = false;
    transactionEnded();
}

void Database::transactionBegun() {
    if (!counted_) {
        counted_ = true;
        ++openInThisThread;
    }
}

void Database::transactionEnded() {
    if (counted_) {
        counted_ = false;
        --openInThisThread;
    }
}

int Database::transactionsOpenInThisThread() {
    return openInThisThread;
}

bool Database::guardedStatementInThisThread() {
    return guardedInThisThread > 0;
}

void Database::enterGuarded() {
    ++guardedDepth_;
    ++guardedInThisThread;
}

void Database::leaveGuarded() {
    --guardedDepth_;
    --guardedInThisThread;
}

Database::WaitLimits Database::waitLimits() {
    return limits;
}

void Database::setWaitLimits(const WaitLimits& l) {
    limits = l;
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(name_) && handle().isOpen();
}

bool Database::isAlive() {
    if (!isOpen())
        return false;
    freeConnection();
    if (settings_.dialect == Dialect::Sqlite)
        return true;
    QSqlQuery q(handle());
    const QString probe = settings_.dialect == Dialect::Oracle
                              ? QStringLiteral("SELECT 1 FROM DUAL")
                              : QStringLiteral("SELECT 1");
    if (q.exec(probe))
        return true;
    // The server answered but refuses statements until the failed transaction is rolled back.
    if (settings_.dialect == Dialect::Postgres && q.lastError().nativeErrorCode() == u"25P02")
        return true;
    // A server that restarted leaves a dead socket behind; close it so the next open is real.
    q.finish();
    forgetStatements();
    handle().close();
    discardTransaction();
    return false;
}

bool Database::ensureOpen(QString* error) {
    if (isAlive())
        return true;
    return open(error);
}

void Database::begin() {
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    // Unused for a while, the connection may have outlived its server's session (a restart):
    // asked first, it is closed when the server no longer answers, and opened again below.
    if (isOpen() && std::chrono::steady_clock::now() - lastUsed_ >= idleCheck_)
        isAlive();
    // The notice leaves the connection closed when the server did not answer while it was open;
    // the server may be back by now. A server still away is a lost connection, as before.
    if (!isOpen()) {
        QString error;
        if (!open(&error))
            ErrorPolicy::report(*this, ErrorKind::ConnectionLost, error);
    }
    ++depth_;
    freeConnection();
    failed_ = false;
    ++epoch_;
    if (settings_.dialect == Dialect::Sqlite) {
        // Every change here writes: the transaction takes SQLite's one write lock as it begins,
        // waiting on the busy timeout while another workstation writes. A deferred one that read
        // first would fail at its first write at once, and would judge what it read before that
        // writer committed.
        QSqlQuery q(handle());
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            depth_ = 0;
            ErrorPolicy::report(*this, q.lastError());
        }
        noteWriteLock();
        transactionBegun();
        return;
    }
    if (!handle().transaction()) {
        depth_ = 0;
        ErrorPolicy::report(*this, handle().lastError());
    }
    transactionBegun();
}

void Database::commit() {
    if (depth_ <= 0)
        return;
    if (--depth_ > 0)
        return;
    transactionEnded();
    freeConnection();
    if (failed_) {
        failed_ = false;
        ++epoch_;
        handle().rollback();
        closeCursorsLeft();
        // Part of the change was abandoned; what remains is not written and the user is told.
        throw DbError(ErrorKind::Other, transactionUndoneMessage());
    }
    ++epoch_;
    if (!handle().commit()) {
        const QSqlError e = handle().lastError();
        handle().rollback();
        closeCursorsLeft();
        ErrorPolicy::report(*this, e);
    }
    closeCursorsLeft();
}

void Database::refuseInsideUndone() const {
    if (scopes_ > 0 && scopesEpoch_ != epoch_)
        throw DbError(ErrorKind::Other, transactionUndoneMessage());
}

void Database::rollback() noexcept {
    const bool open = depth_ > 0;
    freeConnection();
    discardTransaction();
    // With nothing open there is nothing to undo (and PostgreSQL would warn about it).
    if (open && isOpen())
        handle().rollback();
    closeCursorsLeft();
}

void Database::closeCursorsLeft() {
    if (cursorsLeft_.isEmpty())
        return;
    // A cursor declared in the transaction rolled back went with it: its CLOSE fails, harmlessly
    // outside a transaction.
    QSqlQuery q(handle());
    for (const QByteArray& name : std::exchange(cursorsLeft_, {}))
        q.exec(QStringLiteral("CLOSE ") + QString::fromLatin1(name));
}

} // namespace db
