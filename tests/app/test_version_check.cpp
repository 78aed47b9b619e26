/*
 * Checks how an announced version is ordered against the running one, and whether a version stored
 * in ESCVERSAO counts as pending. Both tests are table-driven, with rows written around a running
 * version of 2.17, so they must be revised when app::RunningVersion changes.
 */
#include "app/version_check.h"
#include "db/query.h"
#include "test_db.h"
#include "test_registry.h"

#include <QTest>

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void versionOrder_data() {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "2.17" << false;
        QTest::newRow("next") << "2.18" << true;
        QTest::newRow("major") << "3.0" << true;
        // After the point the order is that of text: "2" sorts after "17" because '2' is greater
        // than '1', though 2 is less than 17.
        QTest::newRow("text order of the rest") << "2.2" << true;
        QTest::newRow("2.9 against 2.17") << "2.9" << true;
        // Before the point the order is numeric; as text, "10" would sort before "2".
        QTest::newRow("ten is newer than two") << "10.0" << true;
        QTest::newRow("older") << "2.16" << false;
        QTest::newRow("older major") << "1.99" << false;
        QTest::newRow("blanks around") << " 2.17 " << false;
    }
    void versionOrder() {
        QFETCH(QString, announced);
        QFETCH(bool, newer);
        QCOMPARE(app::compareVersions(announced, app::RunningVersion) > 0, newer);
    }

    void pendingVersionFromDatabase_data() {
        // An empty string is a case of its own, a row with no version.
        QTest::addColumn<QString>("row"); // "none" for no row
        QTest::addColumn<bool>("pending");
        QTest::newRow("no row") << "none" << false;
        QTest::newRow("empty value") << "" << false;
        QTest::newRow("same version") << "2.17" << false;
        QTest::newRow("newer version") << "2.18" << true;
    }
    void pendingVersionFromDatabase() {
        QFETCH(QString, row);
        QFETCH(bool, pending);
        TestDb t;
        if (row != u"none")
            db::execute(t.db(),
                        QStringLiteral("INSERT INTO ESCVERSAO (V_EMP, V_DARVO) VALUES (?, ?)"),
                        {QStringLiteral("001"), row});
        QCOMPARE(app::versao_pendente(t.db()), pending);
    }
};

DARVO_TEST(TestVersionCheck)
#include "test_version_check.moc"
