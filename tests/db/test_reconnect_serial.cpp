#include "db/error_policy.h"
#include "db/query.h"
#include "db/transaction.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/erro_bd.h"
#include "ui/write_cycle.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <optional>
#include <stdexcept>

// The connection after the PostgreSQL server restarts: the failing query shows the notice, whose
// tick opens the connection again and closes it; the next query works. Restarts the server, so
// it runs alone and only against a server the test script owns (DARVO_TEST_PG_CTL/_DATA).
class TestReconnect : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reconnectsAfterServerRestart_data();
    void reconnectsAfterServerRestart();
    void savesAfterServerRestart_data();
    void savesAfterServerRestart();
};

void TestReconnect::init() {
    if (!TestDb::postgres())
        QSKIP("needs PostgreSQL (DARVO_TEST_BACKEND=postgres)");
    if (qEnvironmentVariableIsEmpty("DARVO_TEST_PG_CTL") ||
        qEnvironmentVariableIsEmpty("DARVO_TEST_PG_DATA"))
        QSKIP("the server cannot be restarted here (DARVO_TEST_PG_CTL, DARVO_TEST_PG_DATA)");
}

void TestReconnect::reconnectsAfterServerRestart_data() {
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("single statement") << false;
    QTest::newRow("inside a transaction") << true;
}

void TestReconnect::reconnectsAfterServerRestart() {
    QFETCH(bool, inTransaction);
    TestDb t(false);
    db::Database& d = t.db();
    db::execute(d, QStringLiteral("CREATE TABLE rc (id INTEGER PRIMARY KEY)"));
    db::execute(d, QStringLiteral("INSERT INTO rc (id) VALUES (?)"), {1});
    QVERIFY(d.isAlive());

    ScriptedDialogs dialogs;
    QStringList ticks;
    QString shownMessage;
    int result = -1;
    dialogs.onModal = [&](QDialog* dialog) {
        auto* notice = qobject_cast<ui::TT_erro_bd*>(dialog);
        if (!notice)
            return int(QDialog::Rejected);
        shownMessage = notice->findChild<QLabel*>(QStringLiteral("des_erro"))->text();
        auto* pode = notice->findChild<QLabel*>(QStringLiteral("pode_fechar"));
        auto* tentativas = notice->findChild<QLabel*>(QStringLiteral("tentativas"));
        for (int i = 0; i < 5 && pode->text() != u"S"; ++i) {
            notice->tick();
            ticks << tentativas->text();
        }
        result = notice->result();
        return result;
    };

    try {
        // The restart comes in the middle of a change: its first statement already ran.
        std::optional<db::Transaction> tx;
        if (inTransaction) {
            tx.emplace(d);
            db::execute(d, QStringLiteral("INSERT INTO rc (id) VALUES (?)"), {2});
        }
        QVERIFY(TestDb::restartServer());
        QVERIFY(d.isOpen()); // Qt still thinks so: only a statement finds the dead socket
        db::Query q(d);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM rc WHERE id > ?"), {0});
        if (tx)
            tx->commit();
        QFAIL("the statement on the dead connection did not fail");
    } catch (const db::Cancelled& e) {
        QCOMPARE(shownMessage, e.message());
    }
    QCOMPARE(dialogs.modalForms, QStringList{QStringLiteral("T_erro_bd")});
    // First tick: the connection is dead, so it is opened again; second tick: it answers.
    QCOMPARE(ticks, (QStringList{QStringLiteral("Reconectando... 0"),
                                 QStringLiteral("Reconectando... 1")}));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!d.inTransaction());

    // The operation is not repeated; the next one works on the new connection.
    db::execute(d, QStringLiteral("INSERT INTO rc (id) VALUES (?)"), {3});
    db::Query q(d);
    q.exec(QStringLiteral("SELECT id FROM rc ORDER BY id"));
    QList<int> ids;
    while (q.next())
        ids << int(q.integer(0));
    QCOMPARE(ids, (QList<int>{1, 3}));
    QVERIFY(d.isAlive());
}

void TestReconnect::savesAfterServerRestart_data() {
    QTest::addColumn<bool>("midSave");       // the restart comes between two statements of a save
    QTest::addColumn<bool>("noticeWaits");   // the notice runs until reconnected; else "x" at once
    QTest::addColumn<bool>("downMeanwhile"); // the server is down until the notice is closed
    QTest::addColumn<bool>("idle");          // the connection idle past its check before each save
    QTest::newRow("between saves, notice closed through x") << false << false << false << false;
    QTest::newRow("between saves, notice waits") << false << true << false << false;
    QTest::newRow("in a save, notice closed through x") << true << false << false << false;
    QTest::newRow("in a save, notice waits") << true << true << false << false;
    // The notice leaves the connection closed; the server is back before the next save.
    QTest::newRow("in a save, server down until the notice closes")
        << true << false << true << false;
    // A workstation left open while the server restarted: its first save is written.
    QTest::newRow("between saves, idle") << false << false << false << true;
}

// A run of saves through the forms' write cycle while the server restarts: the save that meets
// the lost connection leaves nothing of itself and says in Portuguese what to do, and the next
// one is written on the connection opened again, whether the notice waited for it or the user
// closed it at once. A connection idle for a while is checked before a change begins, and opened
// again when the server no longer answers it; one in use goes on unchecked.
void TestReconnect::savesAfterServerRestart() {
    QFETCH(bool, midSave);
    QFETCH(bool, noticeWaits);
    QFETCH(bool, downMeanwhile);
    QFETCH(bool, idle);
    TestDb t(false);
    db::Database& d = t.db();
    db::execute(d, QStringLiteral("CREATE TABLE rs (id INTEGER PRIMARY KEY, part INTEGER)"));
    // Idle: every save comes after the check's time; in use: none does, however slow the restart.
    d.setIdleCheck(idle ? std::chrono::milliseconds(0) : std::chrono::hours(1));

    ScriptedDialogs dialogs;
    QStringList shown;
    dialogs.onModal = [&](QDialog* dialog) {
        auto* notice = qobject_cast<ui::TT_erro_bd*>(dialog);
        if (!notice)
            return int(QDialog::Rejected);
        shown << notice->findChild<QLabel*>(QStringLiteral("des_erro"))->text();
        auto* pode = notice->findChild<QLabel*>(QStringLiteral("pode_fechar"));
        // The first notice only: a later one would leave the server down after a failure.
        if (downMeanwhile && shown.size() == 1 && !TestDb::stopServer())
            throw std::runtime_error("the server did not stop");
        for (int i = 0; noticeWaits && i < 10 && pode->text() != u"S"; ++i)
            notice->tick();
        if (pode->text() != u"S")
            notice->findChild<QPushButton*>(QStringLiteral("bt_fechar"))->click();
        return notice->result();
    };
    // A save of two rows, `id` and `id` + 100; the server restarts between them when asked.
    const auto save = [&](int id, bool restartBetween) {
        const ui::WriteCycle cycle{
            {},
            {},
            [&]() -> std::optional<Refusal> {
                db::execute(d, QStringLiteral("INSERT INTO rs (id, part) VALUES (?, 1)"), {id});
                if (restartBetween && !TestDb::restartServer())
                    throw std::runtime_error("the server did not restart");
                db::execute(d, QStringLiteral("INSERT INTO rs (id, part) VALUES (?, 2)"),
                            {id + 100});
                return std::nullopt;
            },
            {},
            std::nullopt};
        return ui::runWriteCycle(
            d, cycle, [](const Refusal&) {}, nullptr);
    };

    QCOMPARE(save(1, false), ui::WriteOutcome::Written);
    if (!midSave)
        QVERIFY(TestDb::restartServer());
    // The save that meets the restart.
    const bool written = idle && !midSave;
    const ui::WriteOutcome met = save(2, midSave);
    QCOMPARE(met, written ? ui::WriteOutcome::Written : ui::WriteOutcome::Failed);
    QCOMPARE(shown, written ? QStringList() : QStringList{db::connectionLostMessage()});
    QCOMPARE(dialogs.texts(), QStringList()); // no other box, no server text
    if (downMeanwhile) {
        QVERIFY(!d.isOpen());
        QVERIFY(TestDb::restartServer());
    }
    // The next saves are written.
    QCOMPARE(save(3, false), ui::WriteOutcome::Written);
    QCOMPARE(save(4, false), ui::WriteOutcome::Written);
    QCOMPARE(shown.size(), written ? 0 : 1);

    db::Query q(d);
    q.exec(QStringLiteral("SELECT id FROM rs ORDER BY id"));
    QList<int> ids;
    while (q.next())
        ids << int(q.integer(0));
    QCOMPARE(ids, written ? (QList<int>{1, 2, 3, 4, 101, 102, 103, 104})
                          : (QList<int>{1, 3, 4, 101, 103, 104}));
    QVERIFY(!d.inTransaction());
}

DARVO_TEST(TestReconnect)
#include "test_reconnect_serial.moc"
