#include "test_db.h"

#include "db/schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <stdexcept>
#include <vector>

namespace {
std::atomic<int> counter{0};

QString env(const char* name, const QString& fallback = {}) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

db::ConnectionSettings serverSettings(const QString& database) {
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Postgres;
    s.host = env("DARVO_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    s.port = env("DARVO_TEST_PG_PORT", QStringLiteral("5432")).toInt();
    s.user = env("DARVO_TEST_PG_USER", QStringLiteral("postgres"));
    s.password = env("DARVO_TEST_PG_PASSWORD");
    s.database = database;
    return s;
}

// A database a finished test left with the objects it was made with, emptied for the program's
// next test, with the test's connection when the test left its session as opened.
struct Spare {
    QString name;
    bool baseline;
    TestDb::State made;
    std::unique_ptr<db::Database> connection;
};

std::vector<Spare>& spares() {
    static std::vector<Spare> list;
    return list;
}

// The program's one connection to the server's own database, which makes and drops its test
// databases. A new connection costs the server more than most tests' statements (a process of its
// own: tens of milliseconds of a busy machine's processor), and a program makes hundreds of
// databases. Never destroyed but at the application's end: Qt's connection list goes before
// statics do.
db::Database* adminConnection = nullptr;
bool programEnding = false;

void dropSpares() {
    for (Spare& s : spares())
        s.connection.reset();
    if (adminConnection && adminConnection->ensureOpen()) {
        QSqlQuery q(adminConnection->handle());
        for (const Spare& s : spares())
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + s.name +
                   QStringLiteral(" WITH (FORCE)"));
    }
    spares().clear();
    delete adminConnection;
    adminConnection = nullptr;
    programEnding = true;
}

db::Database& admin() {
    if (!adminConnection) {
        adminConnection = new db::Database(QStringLiteral("darvo_test_admin"));
        adminConnection->configure(serverSettings(QStringLiteral("postgres")));
        if (!programEnding)
            qAddPostRoutine(dropSpares);
    }
    // A test may have restarted the server.
    QString error;
    if (!adminConnection->ensureOpen(&error))
        throw std::runtime_error("test server: " + error.toStdString());
    return *adminConnection;
}

int serverVersion() {
    static int version = 0;
    if (version == 0) {
        QSqlQuery q(admin().handle());
        version =
            q.exec(QStringLiteral("SHOW server_version_num")) && q.next() ? q.value(0).toInt() : -1;
    }
    return version;
}

// The server waits for a connection it ends from version 14; from 15 it copies a template's files
// rather than its pages one by one through its log, a tenth of the time.
bool reusable() {
    return serverVersion() >= 150000;
}

// Building the baseline takes the server about a second, and most tests start from it; copying a
// database that holds it is far cheaper. The template's name carries a digest of the statements, so
// a changed schema gets a template of its own; one test program at a time builds it.
QString baselineTemplate(db::Database& admin) {
    static QString name;
    if (!name.isEmpty())
        return name;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const db::Schema& schema = db::baselineSchema();
    for (const db::Table& t : schema.tables)
        for (const QString& sql : db::createStatements(t, db::Dialect::Postgres))
            digest.addData(sql.toUtf8());
    for (const db::Index& i : schema.indexes)
        digest.addData(db::createStatement(i, db::Dialect::Postgres).toUtf8());
    const QString tpl =
        QStringLiteral("darvo_tpl_") + QString::fromLatin1(digest.result().toHex().left(16));

    QSqlQuery q(admin.handle());
    if (!q.exec(QStringLiteral("SELECT pg_advisory_lock(73019)")))
        throw std::runtime_error("test server: " + q.lastError().text().toStdString());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(tpl);
    const bool exists = q.exec() && q.next();
    QString failure;
    if (!exists) {
        // Built under another name and renamed when whole, so a program stopped halfway leaves
        // nothing that looks finished.
        const QString building = tpl + QStringLiteral("_b");
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + building);
        if (!q.exec(QStringLiteral("CREATE DATABASE ") + building))
            failure = q.lastError().text();
        if (failure.isEmpty()) {
            db::Database d(QStringLiteral("darvo_template_build"));
            d.configure(serverSettings(building));
            if (d.open(&failure))
                db::createBaseline(d);
        }
        if (failure.isEmpty() && !q.exec(QStringLiteral("ALTER DATABASE ") + building +
                                         QStringLiteral(" RENAME TO ") + tpl))
            failure = q.lastError().text();
    }
    q.exec(QStringLiteral("SELECT pg_advisory_unlock(73019)"));
    if (!failure.isEmpty())
        throw std::runtime_error("test server: " + failure.toStdString());
    name = tpl;
    return name;
}

const QString userSchema =
    QStringLiteral("n.nspname <> 'information_schema' AND n.nspname !~ '^pg_'");

// How the database's catalogs stand against `mark` (a transaction id): the count of their rows,
// which dropping an object lowers, and whether a row was written after the mark (a younger age),
// as making or changing an object does (its own row, its columns, its dependencies), ANALYZE with
// its statistics and ALTER DATABASE with the database's settings. Temporary schemas, which stay
// after their tables go, do not count. With them, the tables of the schemas of the database's
// own that hold rows, quoted. False when the server cannot tell.
struct Catalogs {
    QString counts;
    bool written = false;
    QStringList filled;
};

bool readCatalogs(QSqlQuery& q, const QString& mark, Catalogs* out) {
    const QString newer =
        QStringLiteral("coalesce(bool_or(age(xmin) < age('%1'::xid)), false)").arg(mark);
    QStringList counts, written, from;
    int i = 0;
    for (const char* catalog :
         {"pg_class", "pg_attribute", "pg_type", "pg_depend", "pg_proc", "pg_constraint",
          "pg_index", "pg_attrdef", "pg_statistic", "pg_rewrite", "pg_trigger", "pg_description",
          "pg_sequence", "pg_extension", "pg_policy", "pg_largeobject_metadata", "pg_namespace"}) {
        const QString c = QStringLiteral("c%1").arg(i++);
        counts << c + QStringLiteral(".n");
        written << c + QStringLiteral(".w");
        const bool ns = qstrcmp(catalog, "pg_namespace") == 0;
        from << QStringLiteral("(SELECT count(*) AS n, %1 AS w FROM pg_catalog.%2 %3) %4")
                    .arg(newer, QLatin1String(catalog),
                         ns ? QStringLiteral("n WHERE ") + userSchema : QString(), c);
    }
    written << QStringLiteral("EXISTS (SELECT 1 FROM pg_catalog.pg_database d WHERE d.datname = "
                              "current_database() AND (age(d.xmin) < age('%1'::xid) OR EXISTS "
                              "(SELECT 1 FROM pg_catalog.pg_db_role_setting s WHERE "
                              "s.setdatabase = d.oid)))")
                   .arg(mark);
    // Prepared transactions keep their locks and rows past their connection.
    written << QStringLiteral("EXISTS (SELECT 1 FROM pg_catalog.pg_prepared_xacts WHERE database "
                              "= current_database())");
    const QString filled =
        QStringLiteral(
            "(SELECT string_agg(quote_ident(n.nspname) || '.' || quote_ident(c.relname), ',') FROM "
            "pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
            "c.relkind = 'r' AND %1 AND pg_relation_size(c.oid) > 0)")
            .arg(userSchema);
    if (!q.exec(QStringLiteral("SELECT concat_ws(' ', %1), %2, %3 FROM %4")
                    .arg(counts.join(u','), written.join(QStringLiteral(" OR ")), filled,
                         from.join(QStringLiteral(", ")))) ||
        !q.next())
        return false;
    out->counts = q.value(0).toString();
    out->written = q.value(1).toBool();
    out->filled = q.value(2).toString().split(u',', Qt::SkipEmptyParts);
    return true;
}

// The transaction's own id: what it writes is not younger than it.
QString transactionMark(QSqlQuery& q) {
    return q.exec(QStringLiteral("SELECT pg_current_xact_id()::text")) && q.next()
               ? QString::number(q.value(0).toULongLong() % (quint64(1) << 32))
               : QString();
}

// The tables of the public schema, quoted.
QStringList publicTables(QSqlQuery& q, bool* ok) {
    QStringList out;
    *ok = q.exec(QStringLiteral("SELECT quote_ident(relname) FROM pg_class WHERE relnamespace = "
                                "'public'::regnamespace AND relkind IN ('r', 'p') ORDER BY 1"));
    while (*ok && q.next())
        out << q.value(0).toString();
    return out;
}

// What a session carries from one statement to the next beyond its transaction: the settings it
// changed (those the connection set on opening among them) and its prepared statements. Empty
// when the server cannot tell.
QString sessionState(QSqlQuery& q) {
    return q.exec(QStringLiteral(
               "SELECT concat_ws(' ', (SELECT string_agg(name || '=' || setting, ',' ORDER BY "
               "name) "
               "FROM pg_catalog.pg_settings WHERE source = 'session'), (SELECT count(*) FROM "
               "pg_catalog.pg_prepared_statements))")) &&
                   q.next()
               ? q.value(0).toString()
               : QString();
}

// How a database just made stands, before the test runs; no mark when the server cannot tell.
TestDb::State describe(db::Database& d) {
    TestDb::State made;
    QSqlQuery q(d.handle());
    if (!q.exec(QStringLiteral("BEGIN")))
        return {};
    bool ok = false;
    made.tables = publicTables(q, &ok);
    const QString mark = ok ? transactionMark(q) : QString();
    Catalogs catalogs;
    if (!mark.isEmpty() && readCatalogs(q, mark, &catalogs)) {
        made.counts = catalogs.counts;
        made.mark = mark;
    }
    q.exec(QStringLiteral("COMMIT"));
    made.session = sessionState(q);
    return made;
}

} // namespace

bool TestDb::postgres() {
    return env("DARVO_TEST_BACKEND") == u"postgres";
}

TestDb::TestDb(bool withBaseline)
    : baseline_(withBaseline) {
    const int n = ++counter;
    db::ConnectionSettings s;
    bool made = false;
    if (postgres()) {
        db::Database& a = admin();
        std::vector<Spare>& pool = spares();
        for (auto i = pool.begin(); i != pool.end(); ++i)
            if (i->baseline == withBaseline) {
                pgName_ = i->name;
                made_ = i->made;
                db_ = std::move(i->connection);
                pool.erase(i);
                break;
            }
        if (pgName_.isEmpty()) {
            pgName_ =
                QStringLiteral("darvo_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
            QSqlQuery q(a.handle());
            QString create = QStringLiteral("CREATE DATABASE ") + pgName_;
            if (withBaseline)
                create += QStringLiteral(" TEMPLATE ") + baselineTemplate(a);
            if (reusable())
                create += QStringLiteral(" STRATEGY FILE_COPY");
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_);
            if (!q.exec(create))
                throw std::runtime_error("test server: " + q.lastError().text().toStdString());
            made = true;
        }
        s = serverSettings(pgName_);
    } else {
        s.dialect = db::Dialect::Sqlite;
        s.database = dir_.filePath(QStringLiteral("test%1.db").arg(n));
        s.createFile = true;
    }
    // A spare's connection is already open on it: opening a new one costs the server a process.
    if (db_ && db_->isOpen())
        return;
    db_ = std::make_unique<db::Database>(QStringLiteral("darvo_test_%1").arg(n));
    db_->configure(s);
    QString error;
    if (!db_->open(&error))
        throw std::runtime_error("test database: " + error.toStdString());
    if (withBaseline && !postgres())
        db::createBaseline(*db_);
    if (made && reusable())
        made_ = describe(*db_);
}

// The test's own connection, as the database gave it, empties the database when the test left
// its objects as they were: the tables it added dropped, the tables holding rows truncated (new,
// empty files, as in a database just made). False, with nothing emptied, when anything else
// differs; the database is then dropped. *keepConnection tells whether the session, cleared of
// what it held, is as it was opened and can serve the next test too.
bool TestDb::emptyForReuse(bool* keepConnection) {
    *keepConnection = false;
    if (made_.mark.isEmpty() || !db_->isOpen() || db_->inTransaction() ||
        db_->settings().database != pgName_)
        return false;
    QSqlQuery q(db_->handle());
    // A transaction opened by hand (a savepoint fails outside one), and the session's temporary
    // tables.
    if (q.exec(QStringLiteral("SAVEPOINT emptying")) || q.lastError().nativeErrorCode() == u"25P02")
        q.exec(QStringLiteral("ROLLBACK"));
    // Connections the test left open would keep locks and temporary tables: they are ended; one
    // still going holds up the emptying until it has gone.
    // What else a session holds past its transactions: cursors kept open, channels listened to,
    // advisory locks, sequence values read ahead.
    bool ok = q.exec(QStringLiteral(
        "CLOSE ALL; UNLISTEN *; SELECT pg_advisory_unlock_all(); DISCARD SEQUENCES; "
        "DISCARD TEMP; BEGIN; SET LOCAL client_min_messages = error; SET LOCAL lock_timeout = "
        "'10s'; SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
        "current_database() AND pid <> pg_backend_pid()"));
    const QStringList tables = ok ? publicTables(q, &ok) : QStringList();
    QStringList added;
    for (const QString& t : tables)
        if (!made_.tables.contains(t))
            added << t;
    if (ok && !added.isEmpty())
        ok = q.exec(QStringLiteral("DROP TABLE ") + added.join(u',') + QStringLiteral(" CASCADE"));
    Catalogs now;
    ok = ok && readCatalogs(q, made_.mark, &now) && !now.written && now.counts == made_.counts;
    if (ok && !now.filled.isEmpty())
        ok = q.exec(QStringLiteral("TRUNCATE ") + now.filled.join(u','));
    // What the emptying wrote is the database as made.
    const QString mark = ok ? transactionMark(q) : QString();
    ok = !mark.isEmpty() && q.exec(QStringLiteral("COMMIT"));
    if (ok)
        made_.mark = mark;
    else
        q.exec(QStringLiteral("ROLLBACK"));
    *keepConnection = ok && !made_.session.isEmpty() && sessionState(q) == made_.session;
    return ok;
}

TestDb::~TestDb() {
    if (pgName_.isEmpty()) {
        db_.reset();
        return;
    }
    bool reuse = false;
    bool keepConnection = false;
    try {
        reuse = !programEnding && emptyForReuse(&keepConnection);
    } catch (const std::exception&) {
    }
    if (reuse) {
        std::unique_ptr<db::Database> connection;
        if (keepConnection) {
            db_->setStatementTrace({});
            connection = std::move(db_);
        }
        db_.reset();
        spares().push_back({pgName_, baseline_, made_, std::move(connection)});
        return;
    }
    db_.reset();
    try {
        QSqlQuery q(admin().handle());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ +
               QStringLiteral(" WITH (FORCE)"));
    } catch (const std::exception&) {
    }
}

bool TestDb::restartServer() {
    return controlServer(QStringLiteral("restart"));
}

bool TestDb::stopServer() {
    return controlServer(QStringLiteral("stop"));
}

// pg_ctl's restart reads the options the server was started with, and starts a stopped one.
bool TestDb::controlServer(const QString& action) {
    if (!postgres())
        return false;
    const QString ctl = env("DARVO_TEST_PG_CTL");
    const QString data = env("DARVO_TEST_PG_DATA");
    if (ctl.isEmpty() || data.isEmpty())
        return false;
    QStringList args{QStringLiteral("-u"),   QStringLiteral("postgres"),
                     QStringLiteral("--"),   ctl,
                     QStringLiteral("-D"),   data,
                     QStringLiteral("-w"),   QStringLiteral("-m"),
                     QStringLiteral("fast"), action};
    // The restarted server writes to a log of its own: left on our output it would keep the test
    // runner's pipe open after the test ends.
    args << QStringLiteral("-l") << data + QStringLiteral("/restart.log");
    QProcess ctlProcess;
    ctlProcess.setStandardOutputFile(QProcess::nullDevice());
    ctlProcess.setStandardErrorFile(QProcess::nullDevice());
    ctlProcess.start(QStringLiteral("runuser"), args);
    return ctlProcess.waitForFinished(120000) && ctlProcess.exitStatus() == QProcess::NormalExit &&
           ctlProcess.exitCode() == 0;
}
