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
