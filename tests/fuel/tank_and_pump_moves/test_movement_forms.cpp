// The movement forms driven as a user does (offscreen): pump readings, tank movements with the
// balance correction, their look-ups, the read-only balance and turnstile look-ups, the stock
// issue and the daily closing with its password panels.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/list_query.h"
#include "form_driver.h"
#include "fuel/daily_closing/fechamento.h"
#include "fuel/movement_queries/con_dig_rol_hod.h"
#include "fuel/movement_queries/con_mbom.h"
#include "fuel/movement_queries/con_odom.h"
#include "fuel/movement_queries/con_oleo.h"
#include "fuel/shared/closed_day.h"
#include "fuel/stock_issue/i_estoque.h"
#include "fuel/tank_and_pump_moves/dig_mbom.h"
#include "fuel/tank_and_pump_moves/dig_odom.h"
#include "lookups/caller_table.h"
#include "lookups/con_func.h"
#include "scripted_dialogs.h"
#include "shared/stock_fixture.h"
#include "test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace test_movement_forms {

using fixture::child;
using fixture::click;
using fixture::enabled;
using fixture::focusName;
using fixture::fx;
using fixture::keys;
using fixture::opened;
using fixture::typeAndLeave;

namespace {

const QDate D(2024, 3, 10);

Fixed value(QWidget& f, const QString& name) {
    return child<TCurrencyEdit>(f, name)->value();
}

QStringList column(const db::Rows& rows, int c) {
    QStringList out;
    for (const QVariantList& r : rows)
        out << (r.at(c).metaType().id() == QMetaType::QDate || c == 0
                    ? db::toDate(r.at(c)).toString("dd/MM")
                    : Fixed::fromVariant(r.at(c)).toString(1));
    return out;
}

QString cell(QAbstractItemModel* m, int row, int c) {
    return m->index(row, c).data().toString();
}

// A look-up's rows as shown, cells joined by "|"; or one column of them.
QStringList shown(const lookups::Picker& p, int c = -1) {
    QStringList out;
    QAbstractItemModel* m = p.model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < m->columnCount(); ++i)
            if (c < 0 || i == c)
                cells << cell(m, r, i);
        out << cells.join(u'|');
    }
    return out;
}

// A day D that the daily closing can close: a fuelling of 100 litres against pumps of 200, which
// asks for the release password "LIBERA"; employee 000123 may sign it.
void closableDay(db::Database& db) {
    fixture::stockSide(db);
    fixture::Parameters p;
    fixture::parameters(db, p);
    db::execute(db, "UPDATE MANPARAM SET P_TOLER1 = 15, P_TOLER2 = 5");
    db::execute(db, "INSERT INTO SEGURANCA (S_EMP, S_COD2) VALUES ('001', 'LIBERA')");
    fixture::vehicle(db, {.cod = "1001"});
    db::execute(db, "UPDATE MANCARRO SET P_MAT1 = ?", {fixture::Diesel});
    fixture::pump(db, "001", "D");
    fixture::fuelling(db, D, {.car = "1001", .odi = 100, .hkm = 300});
    fixture::pumpDay(db, "001", "001", D, 0, 200, 100);
}

void chooseWarehouse(QWidget& f) {
    auto* almox = child<QComboBox>(f, "todos_os_almox");
    almox->setCurrentIndex(0);
    emit almox->activated(0);
}

} // namespace

class TestMovementForms : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture::aprilFirstMorning();
        generic::cod_usuario = QStringLiteral("ANA");
    }
    void cleanup() { Clock::setFixed({}); }

    // An emptied date takes what is typed next: after "&Limpar" pressed by its letter (the
    // keyboard stays in the date) and in the form opened again from the menu.
    void pumpReadingsKeepTheTypedDate_data() {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("after Limpar") << false;
        QTest::newRow("opened again") << true;
    }
    void pumpReadingsKeepTheTypedDate() {
        QFETCH(bool, reopened);
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        ScriptedDialogs d;
        fuel::TT_dig_mbom f(t.db());
        QVERIFY(opened(f));
        if (reopened) {
            // A day and a pump typed for no row are asked about as the form closes (a day alone
            // begins nothing); let go, they go.
            keys("10032024\r2");
            d.answer(dialogs::Answer::Yes);
            f.close();
            QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
            d.clear();
            QVERIFY(opened(f));
        } else {
            keys("10032024");
            child<QPushButton>(f, "limpar")->click();
        }
        QTRY_COMPARE(focusName(), QString("dat"));
        QCOMPARE(fixture::text(f, "dat"), TDataEdit::Blank);
        keys("09032024\r");
        QCOMPARE(fixture::text(f, "dat"), QString("09/03/2024"));
        QCOMPARE(focusName(), QString("bom"));
        QVERIFY(d.shown.isEmpty());
    }

    // From the last field, Enter and Tab go on to the button that saves what is shown, not back
    // to the day (whose Enter would load the row again over the typing).
    void pumpReadingsLastFieldGoesOnToTheSave_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("save");
        QTest::newRow("Enter, stored row") << "\r" << true << "alterar";
        QTest::newRow("Tab, stored row") << "\t" << true << "alterar";
        QTest::newRow("Enter, new row") << "\r" << false << "incluir";
        QTest::newRow("Tab, new row") << "\t" << false << "incluir";
    }
    void pumpReadingsLastFieldGoesOnToTheSave() {
        QFETCH(QString, key);
        QFETCH(bool, stored);
        QFETCH(QString, save);
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        fixture::tank(t.db(), "001", "D");
        if (stored)
            fixture::pumpDay(t.db(), "001", "001", D, 100, 200, 0);
        ScriptedDialogs d;
        fuel::TT_dig_mbom f(t.db());
        QVERIFY(opened(f));
        keys("10032024\r1\r");
        QCOMPARE(focusName(), QString("ini"));
        keys("100\r350\r\r1" + key);
        QCOMPARE(focusName(), save);
        QCOMPARE(value(f, "enc"), fx(350));
        d.answer(dialogs::Answer::Ok);
        keys("\r");
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"10/03 100.0 350.0 0.0"});
    }

    // Passing through the day and pump of the row shown keeps what was typed; another row is
    // loaded over it, and the form closed, only when the clerk lets the typing go.
    void pumpReadingsAskBeforeLosingTheTyping() {
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        fixture::pumpDay(t.db(), "001", "001", D.addDays(-1), 100, 150, 0);
        fixture::pumpDay(t.db(), "001", "001", D, 150, 200, 0);
        ScriptedDialogs d;
        fuel::TT_dig_mbom f(t.db());
        QVERIFY(opened(f));
        keys("10032024\r1\r\r350\r");
        QCOMPARE(value(f, "enc"), fx(350));
        child<QWidget>(f, "dat")->setFocus();
        keys("\r\r");
        QCOMPARE(value(f, "enc"), fx(350));
        QVERIFY(enabled(f, "alterar"));
        QVERIFY(d.shown.isEmpty());

        child<QWidget>(f, "dat")->setFocus();
        keys("09032024\r");
        QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(fixture::text(f, "dat"), QString("10/03/2024"));
        QCOMPARE(value(f, "enc"), fx(350));
        QVERIFY(enabled(f, "alterar"));

        d.clear();
        d.answer(dialogs::Answer::Yes);
        child<QWidget>(f, "dat")->setFocus();
        keys("09032024\r");
        QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(value(f, "enc"), fx(150));

        child<QWidget>(f, "enc")->setFocus();
        keys("175\r");
        d.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
        QVERIFY(f.isVisible());
        QCOMPARE(value(f, "enc"), fx(175));
        d.answer(dialogs::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"),
                 QStringList({"09/03 100.0 150.0 0.0", "10/03 150.0 200.0 0.0"}));
    }

    // A new reading starts at the last end reading; the total follows the meter's turn-over;
    // other uses need a tank; the saved row comes back for "&Alterar".
    void pumpReadingEntry() {
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        fixture::tank(t.db(), "001", "D");
        fixture::tank(t.db(), "002", "L");
        fixture::pumpDay(t.db(), "001", "001", D.addDays(-2), 999000, 999950, 0);
        ScriptedDialogs d;
        fuel::TT_dig_mbom f(t.db());
        f.show();
        typeAndLeave(f, "dat", "10/03/2024");
        typeAndLeave(f, "bom", "1");
        QCOMPARE(child<QLabel>(f, "des_bom")->text(), QString("BOMBA 001"));
        QVERIFY(enabled(f, "incluir"));
        QVERIFY(!enabled(f, "alterar"));
        QCOMPARE(value(f, "ini"), fx(999950));
        typeAndLeave(f, "enc", "120");
        QCOMPARE(value(f, "tot"), fx(170));
        typeAndLeave(f, "tan", "2");
        QCOMPARE(d.texts(), QStringList{fuel::TankNotDiesel});
        QCOMPARE(fixture::text(f, "tan"), QString());
        typeAndLeave(f, "cdi", "30");
        click(f, "incluir");
        QCOMPARE(d.lastText(), fuel::TankRequired);
        typeAndLeave(f, "tan", "1");
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        QCOMPARE(d.lastText(), QString("Você Confirma a Inclusão ?"));
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001").last(),
                 QString("10/03 999950.0 120.0 0.0"));
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"10/03 0.0 0.0 -30.0"});
        // "&Limpar" left the date for the next pump.
        QCOMPARE(fixture::text(f, "bom"), QString());
        typeAndLeave(f, "bom", "001");
        QVERIFY(enabled(f, "alterar"));
        QCOMPARE(value(f, "cdi"), fx(30));
        QCOMPARE(child<QLabel>(f, "des_tan")->text(), QString("TANQUE 001"));
    }

    // The date and code exits refuse a closed day, an unknown code and a tank of the other
    // product; the writes refuse them again, whatever path passed the exits by: the day closed
    // after the row was loaded, or a value typed and the button pressed while its field still has
    // the keyboard. Nothing is written to the pump readings or the tank ledger.
    void writesRefuseWhatTheExitsRefuse_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const QString altered = QStringLiteral("Atenção !  A tela não mostra o movimento "
                                               "consultado (09/03/2024, 001). Nada foi alterado.");
        QTest::newRow("pumps, closed meanwhile") << "TT_dig_mbom"
                                                 << "closed meanwhile"
                                                 << "alterar" << fuel::DayClosed;
        QTest::newRow("pumps, closed day not left") << "TT_dig_mbom"
                                                    << "closed day not left"
                                                    << "alterar" << altered;
        QTest::newRow("pumps, lubricant tank not left") << "TT_dig_mbom"
                                                        << "tan 002 not left"
                                                        << "incluir" << fuel::TankNotDiesel;
        QTest::newRow("tanks, closed meanwhile") << "TT_dig_odom"
                                                 << "closed meanwhile"
                                                 << "alterar" << fuel::DayClosed;
        QTest::newRow("tanks, closed day not left") << "TT_dig_odom"
                                                    << "closed day not left"
                                                    << "alterar" << altered;
        QTest::newRow("tanks, balances of a day closed meanwhile") << "TT_dig_odom"
                                                                   << "closed meanwhile"
                                                                   << "saldos" << fuel::DayClosed;
        QTest::newRow("tanks, unknown tank not left") << "TT_dig_odom"
                                                      << "tan 009 not left"
                                                      << "alterar" << altered;
        QTest::newRow("tanks, a stored day not left")
            << "TT_dig_odom"
            << "stored day not left"
            << "incluir"
            << "Atenção !  A tela não mostra o movimento consultado (08/03/2024, 001). Nada foi "
               "gravado.";
    }
    void writesRefuseWhatTheExitsRefuse() {
        QFETCH(QString, form);
        QFETCH(QString, path);
        QFETCH(QString, button);
        QFETCH(QString, message);
        const QDate before = D.addDays(-1);
        TestDb t;
        fixture::parameters(t.db(), {.assoc = "S"});
        fixture::tank(t.db(), "001", "D");
        fixture::tank(t.db(), "002", "L");
        fixture::pump(t.db(), "001", "D");
        fixture::tankDay(t.db(), "001", before, 0, 1000, 0);
        if (button != u"incluir")
            fixture::pumpDay(t.db(), "001", "001", before, 100, 500, 0);
        const auto close = [&] {
            db::execute(t.db(),
                        "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES ('001', ?, 'F')",
                        {path == u"closed meanwhile" ? before : D});
        };
        if (path != u"closed meanwhile")
            close();
        const QStringList pumps = fixture::pumpReadings(t.db(), "001", "001");
        const QStringList ledger = fixture::tankLedger(t.db(), "001") +
                                   fixture::tankLedger(t.db(), "002") +
                                   fixture::tankLedger(t.db(), "009");
        ScriptedDialogs d;
        std::unique_ptr<QWidget> f;
        const bool pumpForm = form == u"TT_dig_mbom";
        if (pumpForm)
            f = std::make_unique<fuel::TT_dig_mbom>(t.db());
        else
            f = std::make_unique<fuel::TT_dig_odom>(t.db());
        QVERIFY(opened(*f));
        typeAndLeave(*f, "dat", path == u"stored day not left" ? "08/03/2024" : "09/03/2024");
        typeAndLeave(*f, pumpForm ? "bom" : "tan", "001");
        QVERIFY(enabled(*f, button));
        typeAndLeave(*f, pumpForm ? "cdi" : "per", "30");
        if (pumpForm)
            typeAndLeave(*f, "tan", "001");
        QVERIFY(d.shown.isEmpty());
        // Typed as the clerk types, the button pressed while the field still has the keyboard.
        if (path == u"closed meanwhile")
            close();
        else if (path == u"closed day not left")
            fixture::typeInto(*f, "dat", "10032024");
        else if (path == u"stored day not left")
            fixture::typeInto(*f, "dat", "09032024");
        else
            fixture::typeInto(*f, "tan", path.mid(4, 3));
        d.answer(dialogs::Answer::Ok);
        child<QPushButton>(*f, button)->click();
        QCOMPARE(d.lastText(), message);
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), pumps);
        QCOMPARE(fixture::tankLedger(t.db(), "001") + fixture::tankLedger(t.db(), "002") +
                     fixture::tankLedger(t.db(), "009"),
                 ledger);
    }

    void futureOrClosedDayIsCleared_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        for (const char* form : {"TT_dig_mbom", "TT_dig_odom"}) {
            QTest::addRow("%s future", form) << form << "02/04/2024" << fuel::FutureDate;
            QTest::addRow("%s closed", form) << form << "10/03/2024" << fuel::DayClosed;
        }
    }
    void futureOrClosedDayIsCleared() {
        QFETCH(QString, form);
        QFETCH(QString, day);
        QFETCH(QString, message);
        TestDb t;
        fixture::Parameters p;
        p.assoc = QStringLiteral("S");
        fixture::parameters(t.db(), p);
        db::execute(t.db(),
                    "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES ('001', ?, "
                    "'F')",
                    {D});
        ScriptedDialogs d;
        std::unique_ptr<QWidget> f;
        if (form == "TT_dig_mbom")
            f = std::make_unique<fuel::TT_dig_mbom>(t.db());
        else
            f = std::make_unique<fuel::TT_dig_odom>(t.db());
        f->show();
        typeAndLeave(*f, "dat", day);
        QCOMPARE(d.texts(), QStringList{message});
        QCOMPARE(fixture::text(*f, "dat").trimmed(), QString("/  /"));
    }

    // A new tank day opens at the last closing; leaving the losses recomputes the closing;
    // "&Saldos" repairs the chain from the day and counts the rows read.
    void tankMovementEntryAndBalances() {
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::tankDay(t.db(), "001", D.addDays(-1), 0, 1000, 0);
        fixture::tankDay(t.db(), "001", D.addDays(1), 1000, 0, 100);
        ScriptedDialogs d;
        fuel::TT_dig_odom f(t.db());
        f.show();
        typeAndLeave(f, "dat", "10/03/2024");
        typeAndLeave(f, "tan", "1");
        QVERIFY(enabled(f, "incluir"));
        QVERIFY(enabled(f, "saldos"));
        QCOMPARE(value(f, "ini"), fx(1000));
        typeAndLeave(f, "doc", "nf123");
        typeAndLeave(f, "ent", "5000");
        typeAndLeave(f, "per", "10");
        QCOMPARE(value(f, "fin"), fx(5990));
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        QCOMPARE(fixture::tankLedger(t.db(), "001"),
                 (QStringList{"09/03 0.0 0.0 1000.0", "10/03 1000.0 0.0 5990.0",
                              "11/03 5990.0 100.0 5890.0"}));
        db::execute(t.db(), "UPDATE MANMOVTA SET M_SIN = 1 WHERE M_DAT = ?", {D.addDays(1)});
        typeAndLeave(f, "tan", "001");
        QVERIFY(enabled(f, "alterar"));
        d.clear();
        d.answer(dialogs::Answer::Ok);
        click(f, "saldos");
        QCOMPARE(d.texts(), (QStringList{"Confirme a correção de Saldos a partir de 10/03/2024",
                                         "Fim das correções !\nTotal de registro lidos: 2"}));
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
    }

    // The pump look-up's quantity and difference apply the meter's turn-over; "&Ok" hands the
    // row to the entry form, which loads it.
    void pumpLookUp() {
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        fixture::pumpDay(t.db(), "001", "001", D.addDays(-1), 999950, 120, 100);
        fixture::pumpDay(t.db(), "001", "001", D, 120, 1120, 990);
        ScriptedDialogs d;
        fuel::TT_dig_mbom entry(t.db());
        entry.show();
        typeAndLeave(entry, "dat", "09/03/2024");
        typeAndLeave(entry, "bom", "1");
        d.onModal = [&](QDialog* dialog) {
            auto& l = *static_cast<fuel::TT_con_mbom*>(dialog);
            l.show();
            auto* m = l.model();
            [&] {
                QCOMPARE(m->rowCount(), 1);
                QCOMPARE(cell(m, 0, 3), QString("170.0"));
                QCOMPARE(cell(m, 0, 6), QString("70.0"));
            }();
            typeAndLeave(l, "dat2", "10/03/2024");
            [&] { QCOMPARE(m->rowCount(), 2); }();
            l.grid()->setCurrentIndex(m->index(1, 0));
            l.OkClick();
            return int(QDialog::Accepted);
        };
        click(entry, "consulta_movimentos");
        QCOMPARE(fixture::text(entry, "dat"), QString("10/03/2024"));
        QVERIFY(enabled(entry, "alterar"));
        QCOMPARE(value(entry, "enc"), fx(1120));
    }

    // The tank look-up opened from the entry form starts at the entry's day and tank; a wider
    // period lists the earlier day; "&Ok" hands the chosen day back and the entry loads it. From
    // the menu it starts at today and tank "001" and hands nothing back.
    void tankLookUp() {
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::tank(t.db(), "002", "D");
        fixture::tankDay(t.db(), "001", D.addDays(-1), 0, 1000, 0);
        fixture::tankDay(t.db(), "001", D, 1000, 5000, 1234.5);
        fixture::tankDay(t.db(), "002", D, 7, 0, 0);
        fixture::tankDay(t.db(), "001", Clock::today(), 4765.5, 0, 0);
        ScriptedDialogs d;
        fuel::TT_dig_odom entry(t.db());
        entry.show();
        typeAndLeave(entry, "dat", "10/03/2024");
        typeAndLeave(entry, "tan", "1");
        QStringList filters, rows;
        d.onModal = [&](QDialog* dialog) {
            auto* l = qobject_cast<fuel::TT_con_odom*>(dialog);
            if (!l)
                return int(QDialog::Rejected);
            l->show();
            filters << fixture::text(*l, "dat1") << fixture::text(*l, "dat2")
                    << fixture::text(*l, "tan");
            rows << shown(*l);
            typeAndLeave(*l, "dat1", "09/03/2024");
            rows << shown(*l);
            l->grid()->setCurrentIndex(l->model()->index(0, 0));
            l->OkClick();
            return int(QDialog::Accepted);
        };
        click(entry, "consulta_movimentos");
        QCOMPARE(filters, (QStringList{"10/03/2024", "10/03/2024", "001"}));
        QCOMPARE(rows, (QStringList{"10/03/2024|1,000.0|5,000.0|0.0|1,234.5|0.0|0.0|4,765.5",
                                    "09/03/2024|0.0|1,000.0|0.0|0.0|0.0|0.0|1,000.0",
                                    "10/03/2024|1,000.0|5,000.0|0.0|1,234.5|0.0|0.0|4,765.5"}));
        QCOMPARE(d.modalForms, QStringList{fuel::TT_con_odom::FormName});
        QCOMPARE(fixture::text(entry, "dat"), QString("09/03/2024"));
        QCOMPARE(fixture::text(entry, "tan"), QString("001"));
        QVERIFY(enabled(entry, "alterar"));
        QCOMPARE(value(entry, "fin"), fx(1000));

        generic::origem_consulta = QStringLiteral("Z");
        fuel::TT_con_odom menu(t.db());
        menu.show();
        QCOMPARE(fixture::text(menu, "dat1"), QString("01/04/2024"));
        QCOMPARE(fixture::text(menu, "tan"), QString("001"));
        QCOMPARE(shown(menu), QStringList{"01/04/2024|4,765.5|0.0|0.0|0.0|0.0|0.0|4,765.5"});
        menu.OkClick();
        QCOMPARE(fixture::text(entry, "dat"), QString("09/03/2024"));
    }

    // The daily diesel balance: with both dates empty every day of the company in date order; a
    // click on "SAÍDAS" orders by the issues; a date typed narrows the list; "&Ok" closes.
    void dieselBalanceLookUp() {
        TestDb t;
        for (int d = 1; d <= 3; ++d)
            db::execute(t.db(),
                        "INSERT INTO MANSALDO (S_EMP, S_DAT, S_SAN, S_ENT, S_SAI, S_SFI) "
                        "VALUES ('001', ?, 1000, 2500, ?, 3000)",
                        {QDate(2024, 3, d), 400 - 100 * d});
        db::execute(t.db(), "INSERT INTO MANSALDO (S_EMP, S_DAT, S_SAI) VALUES ('002', ?, 1)",
                    {QDate(2024, 3, 1)});
        generic::origem_consulta = QStringLiteral("Z");
        fuel::TT_con_oleo l(t.db());
        l.show();
        QCOMPARE(fixture::text(l, "dat1").trimmed(), QString("/  /"));
        QCOMPARE(shown(l), (QStringList{"01/03/2024|1,000.0|2,500.0|300.0|3,000.0",
                                        "02/03/2024|1,000.0|2,500.0|200.0|3,000.0",
                                        "03/03/2024|1,000.0|2,500.0|100.0|3,000.0"}));
        emit l.grid()->horizontalHeader()->sectionClicked(3);
        QCOMPARE(shown(l, 0), (QStringList{"03/03/2024", "02/03/2024", "01/03/2024"}));
        QCOMPARE(l.orderedColumn(), 3);
        // Leaving a date reloads the list as a click on "DATA".
        typeAndLeave(l, "dat2", "02/03/2024");
        QCOMPARE(shown(l, 0), (QStringList{"01/03/2024", "02/03/2024"}));
        QCOMPARE(l.orderedColumn(), 0);
        click(l, "ok");
        QCOMPARE(l.result(), int(QDialog::Accepted));
        QVERIFY(!l.isVisible());
    }

    void diesel_balance_list() {
        TestDb t;
        for (int d = 1; d <= 3; ++d)
            db::execute(t.db(),
                        "INSERT INTO MANSALDO (S_EMP, S_DAT, S_SAN, S_ENT, S_SAI, S_SFI) "
                        "VALUES ('001', ?, 0, 0, ?, 0)",
                        {QDate(2024, 3, d), 400 - 100 * d});
        db::execute(t.db(), "INSERT INTO MANSALDO (S_EMP, S_DAT, S_SAI) VALUES ('002', ?, 1)",
                    {QDate(2024, 3, 1)});
        fuel::MovementFilter f{"001", {}, {}, {}, {}};
        QCOMPARE(column(db::fetch(t.db(), *fuel::dieselBalanceList(f, 0)), 0),
                 (QStringList{"01/03", "02/03", "03/03"}));
        QCOMPARE(column(db::fetch(t.db(), *fuel::dieselBalanceList(f, 3)), 0),
                 (QStringList{"03/03", "02/03", "01/03"}));
        f.dat1 = QDate(2024, 3, 2);
        QCOMPARE(column(db::fetch(t.db(), *fuel::dieselBalanceList(f, 0)), 0),
                 (QStringList{"02/03", "03/03"}));
    }

    // Vehicles compare as text from the first on; two readings of a day come in sequence order;
    // without both dates nothing is listed.
    void turnstileReadings() {
        TestDb t;
        const auto reading = [&](const QDate& d, const QString& car, int seq, int rol) {
            db::execute(t.db(),
                        "INSERT INTO RECROLETAS (RO_EMP, RO_DAT, RO_CAR, RO_SEQ, RO_ROL, "
                        "RO_HOD) VALUES ('001', ?, ?, ?, ?, 1000)",
                        {d, car, seq, rol});
        };
        reading(D, "20", 1, 1);
        reading(D, "100", 2, 3);
        reading(D, "100", 1, 2);
        reading(D, "3", 1, 4);
        fuel::MovementFilter f{"001", D, D, "100", {}};
        QStringList got;
        for (const QVariantList& r : db::fetch(t.db(), *fuel::turnstileReadingList(f)))
            got << db::toText(r.at(1)) + u'/' + QString::number(db::toInteger(r.at(2)));
        QCOMPARE(got, (QStringList{"100/2", "100/3", "20/1", "3/4"}));
        f.dat2 = {};
        QVERIFY(!fuel::turnstileReadingList(f));
    }

    // The turnstile view lists nothing until both dates are typed; the vehicle range narrows it;
    // the odometer shows one decimal, the turnstile right-aligned.
    void turnstileView() {
        TestDb t;
        const auto reading = [&](const QString& car, int seq, int rol, int hod) {
            db::execute(t.db(),
                        "INSERT INTO RECROLETAS (RO_EMP, RO_DAT, RO_CAR, RO_SEQ, RO_ROL, "
                        "RO_HOD) VALUES ('001', ?, ?, ?, ?, ?)",
                        {D, car, seq, rol, hod});
        };
        reading("20", 1, 11, 1000);
        reading("100", 2, 13, 123456);
        reading("100", 1, 12, 120000);
        reading("3", 1, 14, 5);
        generic::origem_consulta = QStringLiteral("Z");
        fuel::TT_con_dig_rol_hod l(t.db());
        l.show();
        QVERIFY(!child<QWidget>(l, "ok")->isVisibleTo(&l));
        typeAndLeave(l, "dat1", "10/03/2024");
        QCOMPARE(l.model()->rowCount(), 0);
        typeAndLeave(l, "dat2", "10/03/2024");
        QCOMPARE(shown(l, 1), (QStringList{"100", "100", "20", "3"}));
        typeAndLeave(l, "car1", "100");
        typeAndLeave(l, "car2", "20");
        QCOMPARE(shown(l),
                 (QStringList{"10/03/2024|100|12|120,000.0", "10/03/2024|100|13|123,456.0",
                              "10/03/2024|20|11|1,000.0"}));
        QCOMPARE(l.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
        child<QLineEdit>(l, "dat2")->setText(TDataEdit::Blank);
        typeAndLeave(l, "car2", "");
        QCOMPARE(l.model()->rowCount(), 0);
    }

    // The stock issue loads the day and generates it, reporting success only after the commit.
    void stockIssueForm() {
        TestDb t;
        fixture::stockSide(t.db());
        fixture::Parameters p;
        fixture::parameters(t.db(), p);
        db::execute(t.db(), "UPDATE MANPARAM SET P_MAT1 = ?, P_MAT2 = ?",
                    {fixture::Diesel, fixture::TopUp});
        fixture::fuelling(t.db(), D, {.car = "1001", .odi = 100, .rep = 2});
        ScriptedDialogs d;
        fuel::TT_I_estoque f(t.db());
        f.show();
        QCOMPARE(fixture::text(f, "mat1"), fixture::Diesel);
        QVERIFY(!child<QWidget>(f, "mat3")->isVisible());
        typeAndLeave(f, "dat", "10/03/2024");
        click(f, "procurar");
        QCOMPARE(d.texts(), QStringList{"Defina o Almoxarifado de saída"});
        child<QComboBox>(f, "todos_os_almox")->setCurrentIndex(0);
        click(f, "procurar");
        auto* grid = child<QTableView>(f, "Lanca")->model();
        QCOMPARE(cell(grid, 0, 0), QString("1001"));
        QCOMPARE(cell(grid, 0, 1), QString("D01"));
        QCOMPARE(cell(grid, 0, 2), QString("100.00"));
        QCOMPARE(cell(grid, 0, 3), QString("L01"));
        QCOMPARE(grid->rowCount(), 12);
        d.clear();
        click(f, "fechar");
        QCOMPARE(d.texts(), QStringList{"Indique o Número de Registro do requisitante"});
        typeAndLeave(f, "fun", "123");
        click(f, "fechar");
        // The message names the document made.
        QCOMPARE(d.lastText(),
                 fuel::IssuesDone + QStringLiteral("\nDocumento 0000000042 do almoxarifado D01."));
        QCOMPARE(fixture::exitHeaders(t.db()),
                 QStringList{"D01 0000000042 1001  540.00 000123 0A"});
        QCOMPARE(fixture::text(f, "dat").trimmed(), QString("/  /"));
        // The same day again asks first, No by default: nothing is issued twice unasked.
        typeAndLeave(f, "dat", "10/03/2024");
        click(f, "procurar");
        typeAndLeave(f, "fun", "123");
        d.clear();
        click(f, "fechar");
        QCOMPARE(d.shown.size(), 1);
        QVERIFY(d.lastText().contains("documento 0000000042 do almoxarifado D01"));
        QCOMPARE(d.shown.last().buttons, dialogs::Buttons::YesNo);
        QVERIFY(d.shown.last().defaultNo);
        QCOMPARE(fixture::exitHeaders(t.db()).size(), 1);
        d.answer(dialogs::Answer::Yes);
        click(f, "fechar");
        QVERIFY(d.lastText().startsWith(fuel::IssuesDone + QStringLiteral("\nDocumento ")));
        QCOMPARE(fixture::exitHeaders(t.db()).size(), 2);
    }

    // Warnings ask for the release password: a wrong one is refused, the right one closes the
    // day "com senha"; reopening asks for it again.
    void closingWithPassword() {
        TestDb t;
        closableDay(t.db());
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        f.show();
        QCOMPARE(value(f, "toler1"), fx(15));
        typeAndLeave(f, "dat", "10/03/2024");
        click(f, "fechar");
        QCOMPARE(d.texts(), QStringList{fuel::NoWarehouseGiven});
        chooseWarehouse(f);
        typeAndLeave(f, "fun", "123");
        click(f, "fechar");
        QVERIFY(child<QFrame>(f, "status")->isVisible());
        QCOMPARE(child<QPlainTextEdit>(f, "memo")->toPlainText(), fuel::PumpsWarning);
        QCOMPARE(value(f, "con_bom"), fx(200));
        QVERIFY(!enabled(f, "fechar"));
        child<QLineEdit>(f, "sen1")->setText("LIBERO");
        d.clear();
        click(f, "fechar_status");
        QCOMPARE(d.texts(), QStringList{fuel::WrongPassword});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 0);
        child<QLineEdit>(f, "sen1")->setText("LIBERA");
        click(f, "fechar_status");
        QCOMPARE(d.texts(), QStringList{fuel::WrongPassword});
        QVERIFY(!child<QFrame>(f, "status")->isVisible());
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO WHERE F_SEN = 'S' AND "
                                        "F_USU = 'ANA'"),
                 1);
        typeAndLeave(f, "dat", "10/03/2024");
        QCOMPARE(child<QLabel>(f, "des_dat")->text(),
                 QString("Fechamento realizado por ANA (com senha)"));
        QVERIFY(enabled(f, "reabrir"));
        click(f, "reabrir");
        QVERIFY(child<QFrame>(f, "reabertura")->isVisible());
        child<QLineEdit>(f, "sen2")->setText("LIBERA");
        click(f, "reabrir_senha");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM"), 0);
        QCOMPARE(child<QLabel>(f, "des_dat")->text(), QString());
    }

    // The day released by the password is the day reviewed, in the company it was reviewed in: a
    // company switched in another window while the panel asked closes nothing.
    void closingKeepsToTheCompanyReviewed() {
        TestDb t;
        closableDay(t.db());
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        f.show();
        typeAndLeave(f, "dat", "10/03/2024");
        chooseWarehouse(f);
        typeAndLeave(f, "fun", "123");
        click(f, "fechar");
        QVERIFY(child<QFrame>(f, "status")->isVisible());
        generic::cod_empresa = QStringLiteral("002"); // from the main window, under the form
        child<QLineEdit>(f, "sen1")->setText("LIBERA");
        click(f, "fechar_status");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM"), 0);
        QCOMPARE(d.texts(), QStringList{"Atenção !  A empresa mudou para 002: o dia apurado "
                                        "(10/03/2024) é da empresa 001. Nada foi gravado."});
    }

    // The day typed after "&Limpar" (pressed by its letter, the keyboard still in the date) is
    // the day closed, not today.
    void closingTheTypedDay() {
        TestDb t;
        closableDay(t.db());
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        QVERIFY(opened(f));
        QCOMPARE(focusName(), QString("dat"));
        keys("01042024");
        child<QPushButton>(f, "limpar")->click();
        QCOMPARE(focusName(), QString("dat"));
        keys("10032024\r123\r");
        QCOMPARE(fixture::text(f, "dat"), QString("10/03/2024"));
        chooseWarehouse(f);
        click(f, "fechar");
        QVERIFY(child<QFrame>(f, "status")->isVisible());
        QCOMPARE(focusName(), QString("sen1"));
        keys("LIBERA\r");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 1);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO WHERE F_DAT = ?", {D}),
                 1);
    }

    // Esc in the password panel closes the panel only: the form stays with the checks' results.
    // Enter moves on from "Consolidar" and both tolerances, and the check box reached so shows
    // its focus. After the employee picker the keyboard stays on "Registro", its number
    // selected, and typed values stay.
    void closingKeys() {
        TestDb t;
        closableDay(t.db());
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        QVERIFY(opened(f));
        keys("10032024\r123\r");
        chooseWarehouse(f);
        click(f, "fechar");
        QVERIFY(child<QFrame>(f, "status")->isVisible());
        keys("LIB");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QVERIFY(!child<QFrame>(f, "status")->isVisible());
        QCOMPARE(value(f, "con_bom"), fx(200));
        QCOMPARE(value(f, "con_car"), fx(100));
        QVERIFY(enabled(f, "fechar"));
        QVERIFY(f.isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 0);

        for (const char* field : {"consolidar", "toler1", "toler2"}) {
            child<QWidget>(f, field)->setFocus();
            keys("\r");
            QVERIFY2(focusName() != field, field);
        }
        auto* box = child<QCheckBox>(f, "consolidar");
        child<QWidget>(f, "fun")->setFocus();
        keys("\r");
        QCOMPARE(focusName(), QString("consolidar"));
        const QImage focused = box->grab().toImage();
        child<QWidget>(f, "dat")->setFocus();
        QVERIFY2(box->grab().toImage() != focused, "the check box looks the same with the focus");

        child<QWidget>(f, "toler1")->setFocus();
        keys("25\r");
        child<QWidget>(f, "fun")->setFocus();
        d.onModal = [](QDialog*) {
            lookups::returnTo(lookups::TT_con_func::FormName, fuel::TT_fechamento::CallerCode,
                              "000123");
            return int(QDialog::Accepted);
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(d.modalForms, QStringList{lookups::TT_con_func::FormName});
        QCOMPARE(fixture::text(f, "fun"), QString("000123"));
        QCOMPARE(focusName(), QString("fun"));
        QCOMPARE(child<QLineEdit>(f, "fun")->selectedText(), QString("000123"));
        QCOMPARE(value(f, "toler1"), fx(25));
    }
};

DARVO_TEST(TestMovementForms)

} // namespace test_movement_forms

#include "test_movement_forms.moc"
