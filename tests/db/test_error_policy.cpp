/*
 * Provokes database errors on a small one-table database and checks which exception, message and
 * notice come of each, then drives the reconnecting notice by hand. Before each test the notice is
 * replaced by a recorder that appends to a list, so what the user would have been told can be read
 * back and counted. A test that needs another reaction sets its own handler over the recorder.
 * Message boxes and modal forms are caught by ScriptedDialogs where a test expects them. The
 * notice handler is static state, so it has to be put back after each test.
 */
#include "db/error_policy.h"
#include "db/forward_read.h"
#include "db/query.h"
#include "db/transaction.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/erro_bd.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <optional>

// What a database error does (notice, cancellation), the handler of last resort and the
// reconnecting notice itself.
class TestErrorPolicy : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around every data row, not just around every test function, so
    // each row starts with a new database and an empty list.
    void init();
    void cleanup();

    void errorsAreClassified_data();
    void errorsAreClassified();
    void noSecondNoticeWhileOneIsOpen();
    void quietShowsNoNotice();
    void handleException_data();
    void handleException();
    void runHandledReportsWhatEscapes();
    void busyDatabaseIsSaidInWordsOfTheProgram();
    void lostConnectionToldByItsCode_data();
    void lostConnectionToldByItsCode();
    void fetchFailingPartWayKeepsTheConnection_data();
    void fetchFailingPartWayKeepsTheConnection();

    void noticeClosesAtFirstTickWhenAlive();
    void noticeCountsAttemptsUntilReconnected();
    void noticeClosesOnlyThroughX();
    void defaultNoticeIsTheModalForm();

private:
    // Owned for one row only: a test may close the connection or leave a change open without the
    // next row seeing it.
    std::unique_ptr<TestDb> t_;
    // Messages in the order the notice was called; its size tells how many notices a test caused.
    QStringList notices_;
    // The name must belong to a QLabel below w, as the widget found is used directly.
    static QString label(QWidget* w, const char* name) {
        return w->findChild<QLabel*>(QLatin1String(name))->text();
    }
};

void TestErrorPolicy::init() {
    notices_.clear();
    // Set before the database is made, so that an error in the set-up is recorded instead of
    // opening a form that waits for a user.
    db::ErrorPolicy::setNotice([this](db::Database&, const QString& m) { notices_ << m; });
    // False asks for a database without the baseline tables; the one table made here is all that
    // these tests need.
    t_ = std::make_unique<TestDb>(false);
    db::execute(t_->db(), QStringLiteral("CREATE TABLE ep (id INTEGER PRIMARY KEY, "
                                         "code VARCHAR(5) NOT NULL UNIQUE)"));
    // The one row that the duplicates collide with. Tests that end with a count of 1 check that
    // nothing was added to it.
    db::execute(t_->db(), QStringLiteral("INSERT INTO ep (id, code) VALUES (1, 'A')"));
}

void TestErrorPolicy::cleanup() {
    // The database goes first, while the recorder is still in place. The recorder captures this
    // object, so it must not stay set once the test is over.
    t_.reset();
    db::ErrorPolicy::setNotice(nullptr);
}

void TestErrorPolicy::errorsAreClassified_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("duplicate");
    // Each of the first two rows breaks one constraint only: here id 1 is taken and 'B' is free,
    // in the next 'A' is taken and id 2 is free.
    QTest::newRow("primary key") << "INSERT INTO ep (id, code) VALUES (1, 'B')" << true;
    QTest::newRow("unique column") << "INSERT INTO ep (id, code) VALUES (2, 'A')" << true;
    // Also a broken constraint, but no duplicate: it has to take the general path, with a notice,
    // and not be left to the form.
    QTest::newRow("not null") << "INSERT INTO ep (id, code) VALUES (3, NULL)" << false;
    QTest::newRow("missing table") << "SELECT * FROM no_such_table" << false;
    QTest::newRow("syntax") << "SELEC 1" << false;
}

void TestErrorPolicy::errorsAreClassified() {
    QFETCH(QString, sql);
    QFETCH(bool, duplicate);
    // Both with and without bound values (prepared and direct statements).
    for (const bool bound : {false, true}) {
        // The second pass expects a list of exactly one message, so the first pass's notice has to
        // go.
        notices_.clear();
        try {
            db::Query q(t_->db());
            // The statements have no placeholders; the two passes differ in going through prepare
            // or not. A driver may refuse bad SQL while preparing it, so prepare and exec stand in
            // the same try.
            bound ? q.prepare(sql).exec() : q.exec(sql);
            QFAIL("no error raised");
        } catch (const db::DuplicateKey& e) {
            QVERIFY(duplicate);
            QCOMPARE(e.kind(), db::ErrorKind::DuplicateKey);
            QVERIFY(notices_.isEmpty()); // the form reports it in its own words
        } catch (const db::Cancelled& e) {
            QVERIFY(!duplicate);
            QCOMPARE(notices_, QStringList{e.message()}); // once, with the server's message
            QVERIFY(!e.message().isEmpty());
        }
        // The open mark must be down again even though the statement ended in an exception; left
        // up, it would silence every later notice.
        QVERIFY(!db::ErrorPolicy::noticeOpen());
    }
    // None of the refused inserts left a row, and the connection still takes statements after the
    // error.
    QCOMPARE(db::scalar(t_->db(), QStringLiteral("SELECT COUNT(*) FROM ep")).toInt(), 1);
}

// The handler itself runs a failing statement. Were the notice not held back while one is open,
// that failure would call the handler again, which would fail again, without end.
void TestErrorPolicy::noSecondNoticeWhileOneIsOpen() {
    int inner = 0;
    db::ErrorPolicy::setNotice([&](db::Database& d, const QString& m) {
        notices_ << m;
        QVERIFY(db::ErrorPolicy::noticeOpen());
        // The notice's own attempt fails too: cancelled, but no second notice.
        QVERIFY_THROWS_EXCEPTION(db::Cancelled, db::execute(d, QStringLiteral("SELEC 2")));
        ++inner;
    });
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, db::execute(t_->db(), QStringLiteral("SELEC 1")));
    // A check that fails inside the handler returns from the handler only, so the counter reaching
    // 1 shows that it ran to its end.
    QCOMPARE(inner, 1);
    QCOMPARE(notices_.size(), 1);
    QVERIFY(!db::ErrorPolicy::noticeOpen());
    // Once it is closed, the next error shows the notice again.
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, db::execute(t_->db(), QStringLiteral("SELEC 3")));
    // The two messages are those of SELEC 1 and SELEC 3; the SELEC 2 run inside each notice added
    // none.
    QCOMPARE(notices_.size(), 2);
}

void TestErrorPolicy::quietShowsNoNotice() {
    {
        db::ErrorPolicy::Quiet quiet;
        { db::ErrorPolicy::Quiet nested; }
        // The nested guard has already ended here while the outer one lives. A plain flag cleared
        // by the inner destructor would let this notice through.
        QVERIFY_THROWS_EXCEPTION(db::Cancelled, db::execute(t_->db(), QStringLiteral("SELEC 1")));
        QVERIFY(notices_.isEmpty());
    }
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, db::execute(t_->db(), QStringLiteral("SELEC 1")));
    // Exactly one, from the statement after the scope: ending the outer guard brings the notice
    // back.
    QCOMPARE(notices_.size(), 1);
}

// The number picks the exception to build. The text is both what goes into the exception and what
// the dialog must show, except in the first and last rows: a cancellation carries "x", which must
// not appear, and an int has no text, so the handler supplies its own.
void TestErrorPolicy::handleException_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("shown");
    QTest::newRow("silent cancellation") << 0 << QString();
    QTest::newRow("database error") << 1 << QStringLiteral("Falha ao gravar.");
    QTest::newRow("unhandled duplicate key") << 2 << QStringLiteral("chave duplicada");
    QTest::newRow("other exception") << 3 << QStringLiteral("Arquivo não encontrado.");
    QTest::newRow("unknown exception") << 4 << QStringLiteral("Erro desconhecido.");
}

void TestErrorPolicy::handleException() {
    QFETCH(int, which);
    QFETCH(QString, shown);
    ScriptedDialogs dialogs;
    db::Database& d = t_->db();
    d.begin(); // a change left open when the exception escaped
    // A second row inside the open change: the count of 1 at the end holds only if the handler
    // rolled it back.
    db::execute(d, QStringLiteral("INSERT INTO ep (id, code) VALUES (2, 'B')"));
    std::exception_ptr e;
    switch (which) {
    case 0:
        e = std::make_exception_ptr(db::Cancelled(db::ErrorKind::Other, QStringLiteral("x")));
        break;
    case 1:
        e = std::make_exception_ptr(db::DbError(db::ErrorKind::Other, shown));
        break;
    case 2:
        e = std::make_exception_ptr(db::DuplicateKey(db::ErrorKind::DuplicateKey, shown));
        break;
    case 3:
        // toStdString writes UTF-8, so the "ã" of the expected text survives only if the handler
        // reads what() as UTF-8 too.
        e = std::make_exception_ptr(std::runtime_error(shown.toStdString()));
        break;
    default:
        // Something that does not derive from std::exception, so only a catch for everything can
        // take it.
        e = std::make_exception_ptr(42);
    }
    db::handleException(d, e);
    // An empty expected text means no dialog at all, not a dialog with an empty text.
    QCOMPARE(dialogs.texts(), shown.isEmpty() ? QStringList() : QStringList{shown});
    if (!shown.isEmpty())
        QCOMPARE(dialogs.shown.first().icon, dialogs::Icon::Critical);
    QVERIFY(!d.inTransaction());
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM ep")).toInt(), 1);
}

// The result tells whether the function ran to its end. A cancellation gives false like any other
// exception but shows nothing, as its notice was shown when it was raised; so three runs leave one
// text.
void TestErrorPolicy::runHandledReportsWhatEscapes() {
    ScriptedDialogs dialogs;
    QVERIFY(db::runHandled([] {}));
    QVERIFY(!db::runHandled([] { throw std::runtime_error("Falhou."); }));
    QVERIFY(
        !db::runHandled([] { throw db::Cancelled(db::ErrorKind::Other, QStringLiteral("x")); }));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Falhou.")});
}

// Another workstation holds what a statement needs past the server's wait: the user reads, in
// words of the program, that the database is busy and to try again; no reconnecting notice, no
// driver text; a guarded statement does not pass it off as a statement skipped.
void TestErrorPolicy::busyDatabaseIsSaidInWordsOfTheProgram() {
    // Another workstation's change, held open beside this thread's (which shows the message).
    QSqlQuery holding(t_->db().handle());
    QVERIFY(holding.exec(QStringLiteral("BEGIN")));
    // The uncommitted update holds the row on PostgreSQL and the write lock of the whole file on
    // SQLite; both stop the other connection's update of the same row.
    QVERIFY(holding.exec(QStringLiteral("UPDATE ep SET code = 'Z' WHERE id = 1")));
    // A connection name of its own with the same settings: a second session on the same database.
    db::Database other(QStringLiteral("busy_workstation"));
    other.configure(t_->settings());
    QVERIFY(other.open());
    QSqlQuery raw(other.handle());
    if (TestDb::postgres()) {
        // Ends the wait after 200 ms. Without a limit the update would wait for the holding
        // transaction, which this same thread ends only further down.
        QVERIFY(raw.exec(QStringLiteral("SET lock_timeout = '200ms'")));
    } else {
        // A reader that goes on to write: SQLite refuses it the write lock at once.
        QVERIFY(raw.exec(QStringLiteral("BEGIN")));
        // SQLite's plain BEGIN takes no lock by itself; it is this read that makes the connection
        // a reader.
        QVERIFY(raw.exec(QStringLiteral("SELECT COUNT(*) FROM ep")) && raw.next());
        // Ends the SELECT but not the transaction, so the read lock stays for the update that
        // follows.
        raw.finish();
    }
    const QString change = QStringLiteral("UPDATE ep SET code = 'Y' WHERE id = 1");
    try {
        db::execute(other, change);
        QFAIL("no error raised");
    } catch (const db::Busy& e) {
        QCOMPARE(e.kind(), db::ErrorKind::Busy);
        QCOMPARE(e.message(), db::busyMessage());
    }
    QVERIFY_THROWS_EXCEPTION(db::Busy, db::guarded(other, [&] { db::execute(other, change); }));
    ScriptedDialogs dialogs;
    QVERIFY(!db::runHandled([&] { db::execute(other, change); }));
    // One text from three failing updates: the first two only raised db::Busy, and runHandled
    // alone turns it into a dialog.
    QCOMPARE(dialogs.texts(), QStringList{db::busyMessage()});
    QCOMPARE(notices_, QStringList());
    // On PostgreSQL no transaction was begun on this connection, so there is nothing to roll back.
    if (!TestDb::postgres())
        raw.exec(QStringLiteral("ROLLBACK"));
    // Drops the change to 'Z' and frees the lock before the connections and the database go.
    holding.exec(QStringLiteral("ROLLBACK"));
}

void TestErrorPolicy::lostConnectionToldByItsCode_data() {
    QTest::addColumn<int>("type"); // QSqlError::ErrorType
    QTest::addColumn<QString>("code");
    QTest::addColumn<ServerKind>("server");
    QTest::addColumn<bool>("lost");
    // Held as int because QtTest checks each streamed value against its column's type; the test
    // casts it back to the enum.
    const int statement = QSqlError::StatementError;
    const int connection = QSqlError::ConnectionError;
    // Drivers give a fetch that failed the type of a connection error.
    QTest::newRow("a failed fetch, PostgreSQL")
        << connection << "22012" << ServerKind::Postgres << false;
    QTest::newRow("a failed fetch, SQLite") << connection << "1" << ServerKind::Sqlite << false;
    QTest::newRow("a failed fetch, SQL Server")
        << connection << "8134" << ServerKind::SqlServer << false;
    // Codes beginning with 57 fall on both sides: 57014 leaves the connection in use, while 57P01
    // to 57P03 mean that it is gone. The first two characters alone cannot decide.
    QTest::newRow("a statement cancelled") << statement << "57014" << ServerKind::Postgres << false;
    // The three codes beginning with 08 come with the type of a statement error and still mean a
    // lost connection.
    QTest::newRow("connection failure") << statement << "08006" << ServerKind::Postgres << true;
    QTest::newRow("protocol violation") << statement << "08P01" << ServerKind::Postgres << true;
    QTest::newRow("communication link failure")
        << statement << "08S01" << ServerKind::SqlServer << true;
    QTest::newRow("administrator shutdown") << statement << "57P01" << ServerKind::Postgres << true;
    QTest::newRow("crash shutdown") << statement << "57P02" << ServerKind::Postgres << true;
    QTest::newRow("cannot connect now") << statement << "57P03" << ServerKind::Postgres << true;
}

// A lost connection is told by the server's code (or by a connection no longer open, see
// fetchFailingPartWayKeepsTheConnection), never by the driver's type of error.
void TestErrorPolicy::lostConnectionToldByItsCode() {
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(ServerKind, server);
    QFETCH(bool, lost);
    // Both texts are fillers; in these rows only the type, the code and the server vary.
    const QSqlError error(QStringLiteral("driver"), QStringLiteral("server"),
                          QSqlError::ErrorType(type), code);
    // Where the connection is not lost, any other kind will do; the test does not ask which.
    QCOMPARE(db::classify(error, server) == db::ErrorKind::ConnectionLost, lost);
}

void TestErrorPolicy::fetchFailingPartWayKeepsTheConnection_data() {
    QTest::addColumn<bool>("inChange");
    QTest::addColumn<bool>("firstRowsSoon");
    QTest::newRow("streamed") << false << false;
    QTest::newRow("in a change") << true << false;
    QTest::newRow("first rows soon") << false << true;
}

// A read that fails part way through its rows is the statement's failure, on every server: the
// notice gives the server's words, and the connection and its session stay; a change under way
// is not saved, and goes before the notice waits on the clerk.
void TestErrorPolicy::fetchFailingPartWayKeepsTheConnection() {
    QFETCH(bool, inChange);
    QFETCH(bool, firstRowsSoon);
    db::Database& d = t_->db();
    // The failing row lies past the first 1000, so that many rows must arrive first, and before
    // the last, so that the read is bound to meet it.
    constexpr int Rows = 2500;
    constexpr int Failing = 1500;
    // SQLite divides by zero into NULL; an integer that overflows fails the row. Rows in the order
    // they are made: a sort would fail before the first row.
    const QString sql =
        TestDb::postgres()
            ? QStringLiteral("SELECT g, 1 / (g - ?) FROM generate_series(1, ?) g")
            : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s "
                             "WHERE g < ?) SELECT g, abs(CASE WHEN g = ? THEN "
                             "-9223372036854775807 - 1 ELSE g END) FROM s");
    // The placeholders stand in opposite order. PostgreSQL takes the failing row first and divides
    // by 1500 - 1500 there; SQLite takes the number of rows first, then the row where abs gets the
    // lowest 64-bit integer, which has no positive counterpart.
    const QVariant first = TestDb::postgres() ? Failing : Rows;
    const QVariant second = TestDb::postgres() ? Rows : Failing;
    // A temporary table lives as long as its session, so finding it at the end shows that no
    // reconnection took place. It is made before the change begins, so rolling that back does not
    // remove it.
    db::execute(d, QStringLiteral("CREATE TEMPORARY TABLE session_mark (id INTEGER)"));
    std::optional<db::Transaction> change;
    if (inChange)
        change.emplace(d);
    db::Query q(d);
    // The plan has to be chosen before exec, which starts the read.
    db::forwardOnly(q, firstRowsSoon ? db::ReadPlan::FirstRowsSoon : db::ReadPlan::AllRows);
    int read = 0;
    QString said;
    try {
        q.exec(sql, {first, second});
        while (q.next())
            QCOMPARE(q.integer(0), ++read);
        QFAIL("the read ended without its failure");
    } catch (const db::Cancelled& e) {
        said = e.message();
    }
    // At least 1000 rows were handed out before the failure and the failing one never was. The
    // exact number is left open, as rows may be fetched in blocks and the last block lost.
    QVERIFY2(read >= 1000 && read < Failing, qPrintable(QString::number(read)));
    QCOMPARE(notices_, QStringList{said});
    // The server's own words: the text for a lost connection would send the user after the wrong
    // cause.
    QVERIFY(said != db::connectionLostMessage());
    QVERIFY(d.isOpen());
    // Checked while the Transaction object still exists: the error itself ended the change, not
    // the destructor.
    QVERIFY(!d.inTransaction());
    // The object now ends a transaction that is already gone; the count of notices below shows
    // that this raises no second one.
    change.reset();
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM session_mark")).toInt(), 0);
    QCOMPARE(notices_.size(), 1);
}

// Before the first tick the text has no number. A tick that finds the connection alive shows 0,
// makes no attempt, and closes the form as accepted.
void TestErrorPolicy::noticeClosesAtFirstTickWhenAlive() {
    ui::TT_erro_bd notice(t_->db(), QStringLiteral("mensagem do servidor"));
    QCOMPARE(notice.objectName(), QStringLiteral("T_erro_bd"));
    QCOMPARE(label(&notice, "tentativas"), QStringLiteral("Reconectando..."));
    QCOMPARE(label(&notice, "des_erro"), QStringLiteral("mensagem do servidor"));
    QCOMPARE(label(&notice, "pode_fechar"), QStringLiteral("N"));
    notice.show();
    // Called directly, so the test does not wait for time to pass.
    notice.tick();
    QCOMPARE(label(&notice, "tentativas"), QStringLiteral("Reconectando... 0"));
    QCOMPARE(label(&notice, "pode_fechar"), QStringLiteral("S"));
    QVERIFY(!notice.isVisible());
    QCOMPARE(notice.result(), int(QDialog::Accepted));
    QCOMPARE(notice.attempts(), 0);
}

void TestErrorPolicy::noticeCountsAttemptsUntilReconnected() {
    db::Database& d = t_->db();
    d.close();
    ui::TT_erro_bd notice(d, QStringLiteral("perdida"));
    notice.show();
    notice.tick(); // not open: one attempt, which opens it
    QCOMPARE(label(&notice, "tentativas"), QStringLiteral("Reconectando... 0"));
    // The text is written before the attempt is counted: it shows 0 while attempts() is already 1,
    // and the next tick shows 1.
    QCOMPARE(notice.attempts(), 1);
    // Opening the connection does not close the form; that is left to the next tick, which has to
    // find it answering.
    QVERIFY(notice.isVisible());
    QVERIFY(d.isOpen());
    notice.tick(); // the connection answers: closes
    QCOMPARE(label(&notice, "tentativas"), QStringLiteral("Reconectando... 1"));
    QVERIFY(!notice.isVisible());
    QCOMPARE(notice.attempts(), 1);
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM ep")).toInt(), 1);
}

void TestErrorPolicy::noticeClosesOnlyThroughX() {
    // A server that never answers: a database in a folder that does not exist.
    db::Database unreachable(QStringLiteral("unreachable"));
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Sqlite;
    // SQLite would create a missing file but not a missing folder, so each attempt to open fails.
    s.database = QStringLiteral("/nonexistent-folder/x/y.db");
    unreachable.configure(s);
    ui::TT_erro_bd notice(unreachable, QStringLiteral("sem servidor"));
    notice.show();
    for (int i = 0; i < 3; ++i) {
        notice.tick();
        QCOMPARE(label(&notice, "tentativas"), QStringLiteral("Reconectando... %1").arg(i));
    }
    QCOMPARE(notice.attempts(), 3);
    // Escape, close() and reject() are the usual ways out of a QDialog, and each has to leave the
    // form on the screen.
    QTest::keyClick(&notice, Qt::Key_Escape);
    QVERIFY(notice.isVisible());
    notice.close();
    QVERIFY(notice.isVisible());
    notice.reject();
    QVERIFY(notice.isVisible());
    auto* x = notice.findChild<QPushButton*>(QStringLiteral("bt_fechar"));
    QVERIFY(x);
    QCOMPARE(x->text(), QStringLiteral("x"));
    QCOMPARE(x->toolTip(), QStringLiteral("Encerrar o Aplicativo"));
    x->click();
    QVERIFY(!notice.isVisible());
    // The result tells the two endings apart: rejected when the user gives up, accepted when the
    // connection is back. The pode_fechar label reads S after both.
    QCOMPARE(notice.result(), int(QDialog::Rejected));
    QCOMPARE(label(&notice, "pode_fechar"), QStringLiteral("S"));
}

void TestErrorPolicy::defaultNoticeIsTheModalForm() {
    // Takes out the recorder set by init, so that the default notice answers.
    db::ErrorPolicy::setNotice(nullptr);
    ScriptedDialogs dialogs;
    QString message;
    // Plays the user's part: it gets each modal form instead of the form being run and returns its
    // result. The message has to be copied here, while the form exists.
    dialogs.onModal = [&](QDialog* dialog) {
        auto* notice = qobject_cast<ui::TT_erro_bd*>(dialog);
        if (!notice)
            return int(QDialog::Rejected);
        message = label(notice, "des_erro");
        // The connection is alive, since only the statement was wrong, so one tick closes the
        // form.
        notice->tick();
        return notice->result();
    };
    try {
        db::execute(t_->db(), QStringLiteral("SELECT * FROM no_such_table"));
        QFAIL("no error raised");
    } catch (const db::Cancelled& e) {
        QCOMPARE(message, e.message());
    }
    QCOMPARE(dialogs.modalForms, QStringList{QStringLiteral("T_erro_bd")});
    QVERIFY(dialogs.shown.isEmpty()); // no message box of its own
}

DARVO_TEST(TestErrorPolicy)
#include "test_error_policy.moc"
