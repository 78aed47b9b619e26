// What every entry form has by being one, from its form base and not from a line of its own: what
// it showed when nothing was typed (as it opens, shows a stored record, saves, clears), the
// question "Descartar os valores digitados ?" only where typed values would go and there always,
// "&Limpar" that empties what it shows, and its actions on the record it loaded, checked against
// the record it still shows before anything else runs.

#include "app_fixture.h"
#include "controls/edit_control.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "form_window.h"
#include "session_companies.h"
#include "test_registry.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace test_form_base {

namespace {

using fixture::settle;
using fixture::typeInto;
using fixture::typeKey;

// A registered form open as the menu opens it, company 001 current on 16/12/2026.
struct BaseWindow : fixture::OpenWindow {
    BaseWindow(const QString& name, TestDb& garage, const QStringList& rows = {})
        : OpenWindow(name, garage, rows, [] {
            fixture::resetState();
            fixture::companyChosen();
            Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        }) {}

    // The steps a clerk takes: "key:field=text" (typed and left with Enter), "type:field=text"
    // (typed, not left), "click:button" (with the mouse), "enter:control" (Enter in it), "ok" (the
    // next question answered OK).
    void take(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString kind = step.section(u':', 0, 0);
            const QString what = step.section(u':', 1);
            if (kind == u"ok")
                dialogs.answer(dialogs::Answer::Ok);
            else if (kind == u"click") {
                // A check box or radio button takes clicks on its box and caption only.
                auto* b = fixture::child<QAbstractButton>(*form, what);
                QTest::mouseClick(b, Qt::LeftButton, {},
                                  b->isCheckable() && !qobject_cast<QPushButton*>(b)
                                      ? QPoint(6, b->height() / 2)
                                      : QPoint());
            } else if (kind == u"enter") {
                auto* at = fixture::child<QWidget>(*form, what);
                at->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(at, Qt::Key_Return);
            } else
                typeKey(*form, what, kind == u"key");
            settle();
        }
    }
    // What closing the form asks; "No" is the answer.
    QStringList close() {
        dialogs.clear();
        form->close();
        settle();
        const QStringList asked = dialogs.texts();
        dialogs.clear();
        return asked;
    }
    // What closing by "&Sair" (with the mouse) asks; "No" is the answer.
    QStringList sair() {
        dialogs.clear();
        QPushButton* exit = nullptr;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == u"&Sair" && b->window() == form.get() && b->isVisible())
                exit = b;
        if (!exit)
            return {QStringLiteral("<no \"&Sair\">")};
        QTest::mouseClick(exit, Qt::LeftButton);
        settle();
        const QStringList asked = dialogs.texts();
        dialogs.clear();
        return asked;
    }
    // What quitting the program asks; "No" is the answer.
    QStringList quit() {
        dialogs.clear();
        formrules::mayQuit();
        const QStringList asked = dialogs.texts();
        dialogs.clear();
        return asked;
    }
};

// A diesel pump of code `code` and its reading of 22/03/2024, 1,000 to 1,200.
QStringList pumpReading(const QString& code) {
    return {QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES "
                           "('001', '%1', 'BOMBA', '1', 'PATIO', 'D')")
                .arg(code),
            QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, M_OUT, "
                           "M_TAN, M_ORI) VALUES ('001', '%1', '2024-03-22', 1000, 1200, 0, 0, '', "
                           "'A')")
                .arg(code)};
}

// A diesel tank of code `code` and its day of 22/03/2024: 500 at the start, 100 in.
QStringList tankDay(const QString& code) {
    return {QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                           "('001', '%1', 'TANQUE', 'D', '001')")
                .arg(code),
            QStringLiteral("INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, "
                           "M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', '%1', "
                           "'2024-03-22', 500, '', 100, 0, 0, 0, 600, 'A', '', 0)")
                .arg(code)};
}

// Each company's reading of the pump on 22/03/2024: "company start end other-uses".
QStringList readingsOf(db::Database& db, const QString& pump) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_EMP, M_INI, M_ENC, M_OUT FROM MANMOVBO WHERE M_BOM = ? AND "
                          "M_DAT = ? ORDER BY M_EMP"),
           {pump, QDate(2024, 3, 22)});
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toString().trimmed(), q.fixed(1).toString(0),
                        q.fixed(2).toString(0), q.fixed(3).toString(0));
    return out;
}

} // namespace

class TestFormBase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { garage_ = fixture::formsGarage(); }
    void cleanupTestCase() { garage_.reset(); }
    void cleanup() { Clock::setFixed({}); }

    // Where nothing typed would be lost, neither "&Sair" nor the program's end asks: after a
    // save, after "&Limpar", after refusals that emptied every field, over a day alone (a key,
    // which names no row without its pump or tank), after the adjustments were made.
    void noQuestionWhereNothingIsLost_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("written"); // "query=value": the steps acted
        const auto reading = [](const QString& pump) {
            return QStringList{"key:dat=22032024", "key:bom=" + pump};
        };
        QTest::newRow("pump readings, altered")
            << "TT_dig_mbom" << pumpReading("081")
            << (reading("81") + QStringList{"type:enc=1300", "ok", "click:alterar"})
            << "SELECT M_ENC FROM MANMOVBO WHERE M_BOM = '081'=1300";
        QTest::newRow("pump readings, cleared twice")
            << "TT_dig_mbom" << pumpReading("082")
            << (reading("82") + QStringList{"type:enc=1300", "click:limpar", "click:limpar"})
            << QString();
        QTest::newRow("pump readings, a day alone")
            << "TT_dig_mbom" << QStringList{} << QStringList{"key:dat=22032024"} << QString();
        QTest::newRow("pump readings, refused day and pump")
            << "TT_dig_mbom" << pumpReading("083")
            << (reading("83") + QStringList{"ok", "key:dat=01012099", "ok", "key:bom=999"})
            << QString();
        QTest::newRow("tank movements, altered")
            << "TT_dig_odom" << tankDay("084")
            << QStringList{"key:dat=22032024", "key:tan=84", "type:ent=150", "ok", "click:alterar"}
            << "SELECT M_ENT FROM MANMOVTA WHERE M_TAN = '084'=150";
        QTest::newRow("km adjustments, adjusted")
            << "TT_i_ajuste2" << QStringList{}
            << QStringList{"type:ser1=001", "click:gravar", "click:incluir"} << QString();
        QTest::newRow("revision booking, booked")
            << "TT_dvo_agendamento"
            << QStringList{"INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP, S_CAR, S_TET, S_SET, "
                           "S_GRU, S_NIVEL) VALUES ('071', 'REVISAO', 'R', 'M', 10000, '01', "
                           "'02', '1')",
                           "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO, C_AMA, "
                           "C_PLA) VALUES ('001', 'V71', 'A', 'MBB', 0, 'CA1', 'PLA-V71')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE) "
                           "VALUES ('001', 'V71     ', '071', 10500, 'N', 0)"}
            << QStringList{"key:dat1=16122026", "key:dat2=17122026", "key:car1=V71",
                           "key:car2=V71",      "click:processar",   "enter:vencidas",
                           "click:b_agendar"}
            << "SELECT COUNT(*) FROM MANAGENDAMENTO WHERE A_CAR = 'V71'=1";
    }
    void noQuestionWhereNothingIsLost() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, steps);
        QFETCH(QString, written);
        BaseWindow f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        f.take(steps);
        if (!written.isEmpty())
            QCOMPARE(db::scalar(f.t.db(), written.section(u'=', 0, -2)).toString(),
                     written.section(u'=', -1));
        f.dialogs.clear();
        QCOMPARE(f.quit(), QStringList{});
        QCOMPARE(f.close(), QStringList{});
        QVERIFY(!f.form->isVisible());
    }

    // The vehicle record is freed when it closes: a change looked up and typed over ("Cor") is
    // asked about before Esc or "&Sair" would drop it, and "No" keeps it.
    void vehicleRecordAsksBeforeDroppingAChange() {
        BaseWindow f(QStringLiteral("TT_cad_veic"), *garage_,
                     {QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON, C_COR) "
                                     "VALUES ('001', 'V93', 'PLA9300', 'A', 'BRANCA')")});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("Ecodi=V93"));
        auto* cor = fixture::child<QLineEdit>(*w, QStringLiteral("cor"));
        QCOMPARE(cor->text(), QStringLiteral("BRANCA"));
        typeInto(cor, QStringLiteral("AZUL"));
        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(cor->text(), QStringLiteral("AZUL"));
        QCOMPARE(f.sair(), QStringList{formrules::DiscardTyped});
        QVERIFY(w->isVisible());
        QCOMPARE(cor->text(), QStringLiteral("AZUL"));
    }

    // "&Limpar" empties what the fields show, a quantity typed and never left too: the fuelling
    // entry closed over a diesel typed and not left and opened again, "&Limpar" by its Alt letter
    // twice leaves the diesel at nothing, neither in bold nor read when the field is left later.
    void clearEmptiesWhatWasTypedAndNotLeft() {
        BaseWindow f(QStringLiteral("TT_dig_aba"), *garage_,
                     {QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES "
                                     "('001', '092', 'VOLVO', 'B10M')"),
                      // Its stock item of diesel shows the diesel field.
                      QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CMA, "
                                     "C_TAN, C_MTA, C_KM, P_MAT1) VALUES ('001', 'V92', 'A', "
                                     "'PLA9200', '092', 300, 30, 1000, 'D-0001')")});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("dat=15122026"));
        typeKey(*w, QStringLiteral("car=V92"));
        auto* odi = fixture::child<EditControl>(*w, QStringLiteral("odi"));
        const QString empty = odi->text();
        typeInto(odi, QStringLiteral("66"));
        QVERIFY(odi->hasFocus() && odi->font().bold());
        QCOMPARE(f.escape(), QStringList{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.reopened());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(fixture::pressByAltLetter(*w, QStringLiteral("limpar"),
                                              QApplication::focusWidget()));
            settle();
        }
        QCOMPARE(odi->text(), empty);
        QVERIFY(!odi->font().bold());
        odi->setFocus();
        fixture::child<QWidget>(*w, QStringLiteral("dat"))->setFocus();
        QCOMPARE(odi->text(), empty);
    }

    // After "No" to the question of the program's end, the keyboard is back in the form and the
    // field it was in, not in the main window that asked.
    void noGivesTheKeyboardBackToTheField() {
        BaseWindow f(QStringLiteral("TT_dig_ocor"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* loc = fixture::child<QLineEdit>(*w, QStringLiteral("loc"));
        typeInto(loc, QStringLiteral("GARAGEM"));
        f.owner->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.owner->windowHandle());
        QCOMPARE(f.quit(), QStringList{formrules::DiscardTyped});
        QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
        QCOMPARE(QApplication::focusWidget(), loc);
        QCOMPARE(loc->text(), QStringLiteral("GARAGEM"));
    }

    // The allocation panel of the DVR and GPS units: Esc over a vehicle typed asks before it goes,
    // and "No" keeps the panel and the vehicle.
    void allocationPanelAsksOverTypedValues_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("vehicle");
        QTest::newRow("DVR") << "TT_cad_dvr"
                             << "V91";
        QTest::newRow("GPS") << "TT_cad_gps"
                             << "V90";
    }
    void allocationPanelAsksOverTypedValues() {
        QFETCH(QString, form);
        QFETCH(QString, vehicle);
        BaseWindow f(form, *garage_,
                     {QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON) VALUES "
                                     "('001', '%1', 'PLA0000', 'A')")
                          .arg(vehicle)});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QTest::mouseClick(fixture::child<QPushButton>(*w, QStringLiteral("procurar")),
                          Qt::LeftButton);
        settle();
        auto* panel = fixture::child<QWidget>(*w, QStringLiteral("alocacao"));
        QVERIFY(panel->isVisible());
        auto* car = fixture::child<QLineEdit>(*w, QStringLiteral("car2"));
        typeInto(car, vehicle);
        QCOMPARE(f.escape(), QStringList{formrules::DiscardTyped});
        QVERIFY(panel->isVisible());
        QCOMPARE(car->text(), vehicle);
        QCOMPARE(f.escape(dialogs::Answer::Yes), QStringList{formrules::DiscardTyped});
        QVERIFY(!panel->isVisible());
        QVERIFY(w->isVisible());
    }

    // A reading of company 001 on screen, company 002 chosen in another window (an open form is
    // not refreshed): "&Alterar" changes neither company's reading of that pump and day.
    void pumpReadingAfterACompanySwitch() {
        BaseWindow f(QStringLiteral("TT_dig_mbom"), *garage_,
                     pumpReading("086") +
                         QStringList{QStringLiteral(
                             "INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                             "M_OUT, M_TAN, M_ORI) VALUES ('002', '086', '2024-03-22', 7000, "
                             "7050, 0, 20, '', 'A')")});
        QVERIFY(f.main.opened && f.form && f.active);
        f.take({"key:dat=22032024", "key:bom=86", "type:enc=5200"});
        const fixture::SessionCompanies companies;
        QVERIFY(Session::instance().switchCompany(QStringLiteral("002")));
        f.dialogs.clear();
        f.take({"ok", "click:alterar"});
        QCOMPARE(readingsOf(f.t.db(), QStringLiteral("086")),
                 (QStringList{"001 1000 1200 0", "002 7000 7050 20"}));
        QCOMPARE(f.dialogs.texts().value(0).left(24), QStringLiteral("Atenção !  A empresa mud"));
    }

private:
    std::unique_ptr<TestDb> garage_;
};

DARVO_TEST(TestFormBase)

} // namespace test_form_base

#include "test_form_base.moc"
