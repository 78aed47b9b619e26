#include "app/startup.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Start-up on an embedded database file named by a configuration file. Runs on SQLite whatever
// the backend: the file is the point of it.
class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString writeConfiguration(const QString& databaseFile) {
        const QString path = dir_.filePath(QStringLiteral("darvo.ini"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(QStringLiteral("[DataBase]\nProtocolo=SQLITE\nBanco_de_Dados=%1\n")
                    .arg(databaseFile)
                    .toUtf8());
        return path;
    }

private slots:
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
        QVERIFY2(app::startUp(dir_.path(), writeConfiguration(QStringLiteral("empty.db")), database,
                              &message),
                 qPrintable(message));
        QVERIFY(db::hasBaseline(database));
        database.close();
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
