#include "test_db.h"

#include "db/query.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <stdexcept>

namespace {
std::atomic<int> counter{0};

QString env(const char* name, const QString& fallback = {}) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

// Building the baseline takes the server about a second, and most tests start from it; copying a
// database that holds it is far cheaper. The template's name carries a digest of the statements, so
// a changed schema gets a template of its own; one test program at a time builds it.
QString TestDb::baselineTemplate(db::Database& admin) {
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

bool TestDb::postgres() {
    return env("DARVO_TEST_BACKEND") == u"postgres";
}

db::ConnectionSettings TestDb::serverSettings(const QString& database) {
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Postgres;
    s.host = env("DARVO_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    s.port = env("DARVO_TEST_PG_PORT", QStringLiteral("5432")).toInt();
    s.user = env("DARVO_TEST_PG_USER", QStringLiteral("postgres"));
    s.password = env("DARVO_TEST_PG_PASSWORD");
    s.database = database;
    return s;
}

TestDb::TestDb(bool withBaseline) {
    const int n = ++counter;
    db::ConnectionSettings s;
    if (postgres()) {
        pgName_ = QStringLiteral("darvo_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        db::Database admin(QStringLiteral("darvo_admin_%1").arg(n));
        admin.configure(serverSettings(QStringLiteral("postgres")));
        QString error;
        if (!admin.open(&error))
            throw std::runtime_error("test server: " + error.toStdString());
        QSqlQuery q(admin.handle());
        QString create = QStringLiteral("CREATE DATABASE ") + pgName_;
        if (withBaseline)
            create += QStringLiteral(" TEMPLATE ") + baselineTemplate(admin);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_);
        if (!q.exec(create))
            throw std::runtime_error("test server: " + q.lastError().text().toStdString());
        s = serverSettings(pgName_);
    } else {
        s.dialect = db::Dialect::Sqlite;
        s.database = dir_.filePath(QStringLiteral("test%1.db").arg(n));
        s.createFile = true;
    }
    db_ = std::make_unique<db::Database>(QStringLiteral("darvo_test_%1").arg(n));
    db_->configure(s);
    QString error;
    if (!db_->open(&error))
        throw std::runtime_error("test database: " + error.toStdString());
    if (withBaseline && !postgres())
        db::createBaseline(*db_);
}

TestDb::~TestDb() {
    db_.reset();
    if (pgName_.isEmpty())
        return;
    db::Database admin(QStringLiteral("darvo_admin_drop"));
    admin.configure(serverSettings(QStringLiteral("postgres")));
    if (admin.open()) {
        QSqlQuery q(admin.handle());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ +
               QStringLiteral(" WITH (FORCE)"));
    }
}

bool TestDb::restartServer() {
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
                     QStringLiteral("fast"), QStringLiteral("restart")};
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
