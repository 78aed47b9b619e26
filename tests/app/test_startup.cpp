#include "app/startup.h"
#include "core/generic.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Start-up on an embedded database file named by a configuration file. Runs on SQLite whatever
// the backend: the file is the point of it.
class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString writeConfiguration(const QString& databaseFile, const QString& more = {}) {
        const QString path = dir_.filePath(QStringLiteral("darvo.ini"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(QStringLiteral("[DataBase]\nProtocolo=SQLITE\nBanco_de_Dados=%1\n%2")
                    .arg(databaseFile, more)
                    .toUtf8());
        // As the README installs it: its owner's alone.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    // A database file as the first run's demo leaves it: there, and empty.
    QString existingFile(const QString& name) {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::WriteOnly) ? name : QString();
    }

private slots:
    // The display format is program-wide: the next tests find the usual one.
    void cleanup() { generic::formato_data = QStringLiteral("dd/MM/yyyy"); }

    // Qt's own buttons and menus speak Portuguese once the program starts.
    void loadsQtPortugueseTexts() {
        QVERIFY(app::loadQtTranslations(dir_.path()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
    }

    void createsTheBaselineOnAnEmptyFile() {
        db::Database database(QStringLiteral("startup_empty"));
        QString message;
        QVERIFY2(app::startUp(dir_.path(), writeConfiguration(existingFile("empty.db")), database,
                              &message),
                 qPrintable(message));
        QVERIFY(db::hasBaseline(database));
        database.close();
    }

    // The file holds the database's login and password: one that others may read (or change,
    // pointing the program at another server) ends the program, saying how to mend it.
    void configurationMustBeItsOwnersAlone_data() {
        QTest::addColumn<int>("others"); // permission bits besides the owner's read and write
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner only") << 0 << true;
        QTest::newRow("group reads") << int(QFileDevice::ReadGroup) << false;
        QTest::newRow("everyone reads")
            << int(QFileDevice::ReadGroup | QFileDevice::ReadOther) << false;
        QTest::newRow("others read") << int(QFileDevice::ReadOther) << false;
        QTest::newRow("group writes") << int(QFileDevice::WriteGroup) << false;
        QTest::newRow("others write") << int(QFileDevice::WriteOther) << false;
    }

    void configurationMustBeItsOwnersAlone() {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the rights of the folder");
#endif
        QFETCH(int, others);
        QFETCH(bool, accepted);
        const QString path = writeConfiguration(existingFile("private.db"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::Permissions(others)));
        db::Database database(QStringLiteral("startup_private"));
        QString message;
        QCOMPARE(app::startUp(dir_.path(), path, database, &message), accepted);
        if (accepted) {
            database.close();
            return;
        }
        QCOMPARE(message, app::exposedConfiguration(path));
        QVERIFY(message.contains(QStringLiteral("chmod 600 ") + path));
        QVERIFY(!database.isOpen());
    }

    // The TLS settings of the configuration reach the PostgreSQL connection as libpq's own
    // options; none named leaves libpq's defaults. The connection's own limits come first: a
    // server that does not answer, or one gone with the network, is given up in seconds.
    void tlsSettingsReachTheConnection_data() {
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("options");
        const QString always = QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=15;"
                                              "keepalives_interval=5;keepalives_count=3");
        QTest::newRow("none named") << QString() << always;
        QTest::newRow("verified server")
            << "sslmode=verify-full\nsslrootcert=/etc/darvo/raiz.crt\nchannel_binding=require\n"
            << always + ";sslmode=verify-full;sslrootcert='/etc/darvo/raiz.crt';"
                        "channel_binding=require";
        QTest::newRow("mode alone") << "SSLMODE=require\n" << always + ";sslmode=require";
        QTest::newRow("quotes in the path") << "sslrootcert=/etc/d'arvo\\raiz.crt\n"
                                            << always + ";sslrootcert='/etc/d\\'arvo\\\\raiz.crt'";
    }

    void tlsSettingsReachTheConnection() {
        QFETCH(QString, more);
        QFETCH(QString, options);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        const QString path = dir_.filePath(QStringLiteral("tls.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[DataBase]\nProtocolo=POSTGRES\nHost=127.0.0.1\nPorta=%1\n"
                               "Banco_de_Dados=darvo\nUsuario=darvo\n%2")
                    .arg(port)
                    .arg(more)
                    .toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        db::Database database(QStringLiteral("startup_tls"));
        QString message;
        // Nothing listens there: the connection is refused once its options are set.
        QVERIFY(!app::startUp(dir_.path(), path, database, &message));
        QCOMPARE(database.handle().connectOptions(), options);
    }

    // A TLS setting that libpq does not take ends the program naming it.
    void tlsSettingsRefused_data() {
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("key");
        QTest::newRow("mode") << "sslmode=verify\n"
                              << "sslmode";
        QTest::newRow("channel binding") << "channel_binding=always\n"
                                         << "channel_binding";
        QTest::newRow("semicolon in the path") << "sslrootcert=/etc/a;sslmode=disable\n"
                                               << "sslrootcert";
    }

    void tlsSettingsRefused() {
        QFETCH(QString, more);
        QFETCH(QString, key);
        const QString path = dir_.filePath(QStringLiteral("tls.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[DataBase]\nProtocolo=POSTGRES\nHost=127.0.0.1\nPorta=1\n%1")
                    .arg(more)
                    .toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        db::Database database(QStringLiteral("startup_tls_refused"));
        QString message;
        QVERIFY(!app::startUp(dir_.path(), path, database, &message));
        QVERIFY2(message.contains(key) && message.contains(QStringLiteral("(seção DataBase)")),
                 qPrintable(message));
        QVERIFY(!database.isOpen());
    }

    // A mistyped path ends the program with a message naming the file; no database is made.
    void missingDatabaseFileIsRefused_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("named");
        QTest::newRow("relative") << "dados/darvoo.db" << dir_.filePath("dados/darvoo.db");
        QTest::newRow("absolute") << dir_.filePath("darvoo.db") << dir_.filePath("darvoo.db");
    }

    void missingDatabaseFileIsRefused() {
        QFETCH(QString, configured);
        QFETCH(QString, named);
        QDir(dir_.path()).mkdir(QStringLiteral("dados"));
        db::Database database(QStringLiteral("startup_missing"));
        QString message;
        QVERIFY(!app::startUp(dir_.path(), writeConfiguration(configured), database, &message));
        QCOMPARE(message, QStringLiteral("O banco de dados %1 não foi encontrado.")
                              .arg(QDir::toNativeSeparators(named)));
        QVERIFY(!QFileInfo::exists(named));
        QVERIFY(!database.isOpen());
    }

    // The date fields show and read dates in the display format: one they cannot hold ends the
    // program at start, before any connection.
    void dateDisplayMustBeADateFormat_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QString() << true << "09/06/2025";
        QTest::newRow("day first") << "dd/mm/yyyy" << true << "09/06/2025";
        QTest::newRow("upper case, dashes") << "DD-MM-YYYY" << true << "09-06-2025";
        QTest::newRow("month first") << "mm/dd/yyyy" << true << "06/09/2025";
        QTest::newRow("two-digit year") << "dd.mm.yy" << true << "09.06.25";
        QTest::newRow("not a date") << "abc" << false << QString();
        QTest::newRow("no year") << "dd/mm" << false << QString();
        QTest::newRow("a time") << "hh:mm:ss" << false << QString();
        QTest::newRow("date and time") << "dd/mm/yyyy hh:mm" << false << QString();
        QTest::newRow("year first") << "yyyy-mm-dd" << false << QString();
        QTest::newRow("one-digit day") << "d/m/yyyy" << false << QString();
        QTest::newRow("day twice") << "dd/dd/yyyy" << false << QString();
        QTest::newRow("letters between") << "ddxmmxyyyy" << false << QString();
    }

    void dateDisplayMustBeADateFormat() {
        QFETCH(QString, mask);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        const QString more =
            mask.isNull() ? QString() : QStringLiteral("[Mascaras]\nData_display=%1\n").arg(mask);
        db::Database database(QStringLiteral("startup_mask"));
        QString message;
        QCOMPARE(app::startUp(dir_.path(), writeConfiguration(existingFile("mask.db"), more),
                              database, &message),
                 accepted);
        if (accepted) {
            QCOMPARE(QDate(2025, 6, 9).toString(generic::formato_data), shown);
            database.close();
            return;
        }
        QCOMPARE(message,
                 QStringLiteral("O formato de data \"%1\" de Data_display (seção Mascaras) "
                                "não é um formato de data aceito; use, por exemplo, "
                                "dd/mm/yyyy.")
                     .arg(mask));
        QVERIFY(!database.isOpen());
    }

    // A database that a sibling system already uses (its tables there, ours not): the baseline
    // cannot be created, and the program ends with the server's message instead of aborting.
    void baselineFailureEndsWithAMessage() {
        const QString file = QStringLiteral("shared.db");
        {
            db::Database sibling(QStringLiteral("startup_sibling"));
            db::ConnectionSettings s;
            s.dialect = db::Dialect::Sqlite;
            s.database = dir_.filePath(file);
            s.createFile = true;
            sibling.configure(s);
            QVERIFY(sibling.open());
            db::execute(sibling, QStringLiteral("CREATE TABLE USUARIOS (U_COD CHAR(10))"));
            sibling.close();
        }
        ScriptedDialogs dialogs;
        db::Database database(QStringLiteral("startup_shared"));
        QString message;
        QVERIFY(!app::startUp(dir_.path(), writeConfiguration(file), database, &message));
        QVERIFY2(message.contains(QStringLiteral("USUARIOS"), Qt::CaseInsensitive),
                 qPrintable(message));
        QVERIFY(!database.isOpen());
    }
};

DARVO_TEST(TestStartup)
#include "test_startup.moc"
