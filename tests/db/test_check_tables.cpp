/*
 * Drives the Tcheck_tables form as a user would: it clicks SpeedButton1 to run the script and
 * reads the result from the counter labels, found by object name. Each test has its own TestDb and
 * form, and ScriptedDialogs records the messages of the tests that run the script. The object
 * names and captions are therefore part of what is tested, and renaming a widget breaks these
 * tests.
 */
#include "controls/label3d.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "db/schema.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/check_tables.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

class TestCheckTables : public QObject {
    Q_OBJECT

    static QString counter(QWidget& form, const char* name) {
        // A label that cannot be found gives a text no counter shows, so the comparison fails with
        // a readable value and no null pointer is followed.
        auto* l = form.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }

private slots:
    void init() {
        notices_ = 0;
        // The notice handler is global and captures this test object, so cleanup has to replace it
        // after each test, or it could be called once the object is gone.
        db::ErrorPolicy::setNotice([this](db::Database&, const QString&) { ++notices_; });
    }
    void cleanup() { db::ErrorPolicy::setNotice({}); }

    void layoutBeforeRun() {
        TestDb t;
        db::Tcheck_tables form(t.db());
        // The form has to be shown first: children of a hidden window report isVisible() as false,
        // and the checks below that counters and script box are hidden would then prove nothing.
        form.show();
        QCOMPARE(form.objectName(), QStringLiteral("Tcheck_tables"));
        QCOMPARE(form.findChild<TMyLabel3D*>("cabeca")->text(), t.db().providerName());
        QCOMPARE(form.findChild<QPushButton*>("SpeedButton1")->text(),
                 QStringLiteral("Verificar agora"));
        QCOMPARE(form.findChild<TMyLabel3D*>("MyLabel3D1")->text(),
                 QStringLiteral("RESULTADO  DA  VERIFICAÇÃO"));
        for (const char* name : {"ct1", "ct2", "ci1", "ci2", "at1", "at2", "up1", "up2"})
            QVERIFY2(!form.findChild<QLabel*>(name)->isVisible(), name);
        QVERIFY(!form.findChild<QPlainTextEdit*>("oracle")->isVisible());
        // The title's captions show whole, the accent of "Índices" too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A label smaller than its size hint would cut its text. The sizes are read after the
        // pending layout requests have been delivered, as before that they might not be final.
        for (const char* name : {"MyLabel3D5", "cabeca"}) {
            auto* caption = form.findChild<TMyLabel3D*>(name);
            QVERIFY2(caption->height() >= caption->sizeHint().height(), name);
            QVERIFY2(caption->width() >= caption->sizeHint().width(), name);
        }
    }

    // On the baseline every object is there: all under "OK", updates under "REALIZADA".
    void runOnBaseline() {
        TestDb t;
        ScriptedDialogs dialogs;
        db::Tcheck_tables form(t.db());
        form.show();
        // The second run must give the same figures as the first: the counters start again from
        // zero, so ct2 is 37 and not 74, and the first run leaves nothing behind that changes the
        // second.
        for (int run = 0; run < 2; ++run) {
            dialogs.clear();
            QTest::mouseClick(form.findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
            QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Fim da Verificação")});
            const QStringList got{counter(form, "ct1"), counter(form, "ct2"), counter(form, "ci1"),
                                  counter(form, "ci2"), counter(form, "at1"), counter(form, "at2"),
                                  counter(form, "up1"), counter(form, "up2")};
            // Read in pairs: nothing new was done for ct, ci and at, whose 37, 7 and 95 statements
            // found their objects there. The updates are the reverse, 49 and 0, because they are
            // carried out again on every run. A statement added to the script changes these
            // numbers.
            QCOMPARE(got, (QStringList{"0", "37", "0", "7", "0", "95", "49", "0"}));
            QVERIFY(form.findChild<QLabel*>("ct1")->isVisible());
            QVERIFY(form.findChild<QStatusBar*>()->currentMessage().isEmpty());
        }
        QCOMPARE(notices_, 0);
    }

    // The script box is shown by a double click on "AÇÃO"; its edited text is what runs, and a
    // real refusal is shown with the server's message before the end.
    void editedScriptAndFailures() {
        TestDb t;
        ScriptedDialogs dialogs;
        db::Tcheck_tables form(t.db());
        form.show();
        auto* acao = form.findChild<TMyLabel3D*>("MyLabel3D2");
        QTest::mouseDClick(acao, Qt::LeftButton, {}, {3, 3});
        auto* oracle = form.findChild<QPlainTextEdit*>("oracle");
        QVERIFY(oracle->isVisible());
        QVERIFY(oracle->toPlainText().contains(QStringLiteral("// 12/03/2008")));
        // Three statements, the last without a semicolon. The first succeeds, the second names a
        // table that does not exist, and the third needs the table made by the first, so it also
        // shows that the run goes on after a refusal.
        oracle->setPlainText(QStringLiteral("CREATE TABLE MANNOVA (N_COD CHAR(3));\n"
                                            "ALTER TABLE MANNADA ADD N_X CHAR(1);\n"
                                            "UPDATE MANNOVA SET N_COD='' WHERE N_COD IS NULL"));
        QTest::mouseClick(form.findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
        // Exactly two dialogs, in this order: the refusal of the ALTER TABLE, then the end of the
        // run. The two statements that succeed show none.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[0].icon, dialogs::Icon::Critical);
        QVERIFY2(
            dialogs.shown[0].text.contains(QStringLiteral("ALTER TABLE MANNADA ADD N_X CHAR(1)")),
            qPrintable(dialogs.shown[0].text));
        QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("mannada"), Qt::CaseInsensitive));
        QCOMPARE(dialogs.lastText(), QStringLiteral("Fim da Verificação"));
        QCOMPARE(counter(form, "ct1"), QStringLiteral("1"));
        QCOMPARE(counter(form, "at1"), QStringLiteral("0"));
        QCOMPARE(counter(form, "at2"), QStringLiteral("0")); // a failure is not "OK"
        // MANNOVA was created a moment ago and is empty, so the update changes no row, yet it
        // counts as done because the server accepted it.
        QCOMPARE(counter(form, "up1"), QStringLiteral("1"));
        QVERIFY(db::existingTables(t.db()).contains(QStringLiteral("MANNOVA")));
        // The form reports the refusal in its own dialog; a notice from ErrorPolicy as well would
        // tell the user twice.
        QCOMPARE(notices_, 0);
    }

private:
    int notices_ = 0;
};

DARVO_TEST(TestCheckTables)
#include "test_check_tables.moc"
