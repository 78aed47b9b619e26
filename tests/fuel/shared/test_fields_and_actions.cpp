// What the fuel forms' fields give their writes: every field of a quantity that a ledger or
// counter posts refuses a negative value when it is left, and every action that works on a whole
// day or period from a date field acts only on a date the clerk gave, never on today's date that
// the empty field fills in when left.

#include "controls/currencyedit.h"
#include "controls/edit_control.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/refusal.h"
#include "form_driver.h"
#include "fuel/card_import/i_shell.h"
#include "fuel/daily_closing/fechamento.h"
#include "fuel/daily_km/i_km.h"
#include "fuel/fuelling/dig_aba.h"
#include "fuel/odometer_replacement/dig_troca_hodometro.h"
#include "fuel/special_km/dig_esp.h"
#include "fuel/stock_issue/i_estoque.h"
#include "fuel/tank_and_pump_moves/dig_mbom.h"
#include "fuel/tank_and_pump_moves/dig_odom.h"
#include "fuel/web_service_import/ipiranga.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"

#include <QTest>
#include <memory>

namespace test_fields_and_actions {

using fixture::child;
using fixture::typeAndLeave;

namespace {

const QDate Today(2024, 3, 10);

std::unique_ptr<QWidget> openForm(const QString& name, db::Database& db) {
    std::unique_ptr<QWidget> f;
    if (name == fuel::TT_dig_aba::FormName)
        f = std::make_unique<fuel::TT_dig_aba>(db);
    else if (name == fuel::TT_dig_mbom::FormName)
        f = std::make_unique<fuel::TT_dig_mbom>(db);
    else if (name == fuel::TT_dig_odom::FormName)
        f = std::make_unique<fuel::TT_dig_odom>(db);
    else if (name == fuel::TT_dig_esp::FormName)
        f = std::make_unique<fuel::TT_dig_esp>(db);
    else if (name == fuel::TT_dig_troca_hodometro::FormName)
        f = std::make_unique<fuel::TT_dig_troca_hodometro>(db);
    else if (name == fuel::TT_i_km::FormName)
        f = std::make_unique<fuel::TT_i_km>(db);
    else if (name == fuel::TT_I_estoque::FormName)
        f = std::make_unique<fuel::TT_I_estoque>(db);
    else if (name == fuel::TT_fechamento::FormName)
        f = std::make_unique<fuel::TT_fechamento>(db);
    else if (name == fuel::TT_i_shell::FormName)
        f = std::make_unique<fuel::TT_i_shell>(db);
    else if (name == fuel::TT_ipiranga::FormName)
        f = std::make_unique<fuel::TT_ipiranga>(db);
    else
        qFatal("no form %s", qPrintable(name));
    return f;
}

// The parameters, diesel tank and pump 001 and vehicle 100.
void garage(db::Database& db) {
    fixture::parameters(db, {});
    fixture::chassis(db);
    fixture::vehicle(db, {.cod = "100", .km = 1000});
    fixture::tank(db, "001", "D");
    fixture::pump(db, "001", "D");
}

} // namespace

class TestFieldsAndActions : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::cod_usuario = QStringLiteral("TORVAL");
        generic::arquivo_configuracao = QString();
        Clock::setFixed(QDateTime(Today, QTime(8, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    // "-50" typed and left: the message, and the field keeps the value it had.
    void negativeQuantityRefused_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        for (const char* f :
             {"odi", "rep", "ica", "ihi", "ifr", "idi", "igr", "arl", "hin", "hfi", "hqu"})
            QTest::addRow("fuelling, %s", f) << fuel::TT_dig_aba::FormName << f;
        for (const char* f : {"ini", "enc", "cdi"})
            QTest::addRow("pump reading, %s", f) << fuel::TT_dig_mbom::FormName << f;
        for (const char* f : {"ent", "ent2", "cdi", "per"})
            QTest::addRow("tank movement, %s", f) << fuel::TT_dig_odom::FormName << f;
        QTest::newRow("special km") << fuel::TT_dig_esp::FormName << "od";
        QTest::newRow("odometer replacement") << fuel::TT_dig_troca_hodometro::FormName << "hod";
    }
    void negativeQuantityRefused() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        const std::unique_ptr<QWidget> f = openForm(form, t.db());
        QVERIFY(fixture::opened(*f));
        auto* e = child<TCurrencyEdit>(*f, field);
        e->setValue(fixture::fx(7));
        typeAndLeave(*f, field, "-50");
        QCOMPARE(d.texts(), QStringList{NegativeQuantity});
        QCOMPARE(e->value(), fixture::fx(7));
    }

    // Left empty, the date field shows today's date, its own proposal: the action stays
    // disabled. A date typed enables it; emptied again (by a refusal, by "&Limpar"), it is
    // disabled again.
    void dayActionsActOnADateTyped_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("daily km, integrate") << fuel::TT_i_km::FormName << "comp"
                                             << "Incluir" << QStringList{};
        QTest::newRow("daily km, take back") << fuel::TT_i_km::FormName << "comp"
                                             << "Excluir" << QStringList{};
        QTest::newRow("stock issue, search") << fuel::TT_I_estoque::FormName << "dat"
                                             << "procurar" << QStringList{};
        QTest::newRow("stock issue, issue") << fuel::TT_I_estoque::FormName << "dat"
                                            << "fechar" << QStringList{};
        QTest::newRow("daily closing") << fuel::TT_fechamento::FormName << "dat"
                                       << "fechar" << QStringList{};
        QTest::newRow("card import") << fuel::TT_i_shell::FormName << "comp"
                                     << "Incluir" << QStringList{"tan=001"};
        QTest::newRow("web-service import")
            << fuel::TT_ipiranga::FormName << "comp"
            << "Incluir" << QStringList{"dat1=09/03/2024", "hor1=0000", "dat2=09/03/2024",
                                        "hor2=2359",       "tan=001",   "bom=001"};
        QTest::newRow("fuellings of a day deleted") << fuel::TT_dig_aba::FormName << "dat"
                                                    << "Exclusao_All" << QStringList{};
        QTest::newRow("tank balances from a day") << fuel::TT_dig_odom::FormName << "dat"
                                                  << "saldos" << QStringList{"tan=001"};
    }
    void dayActionsActOnADateTyped() {
        QFETCH(QString, form);
        QFETCH(QString, date);
        QFETCH(QString, action);
        QFETCH(QStringList, first);
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        const std::unique_ptr<QWidget> f = openForm(form, t.db());
        QVERIFY(fixture::opened(*f));
        for (const QString& step : first)
            typeAndLeave(*f, step.section(u'=', 0, 0), step.section(u'=', 1));
        typeAndLeave(*f, date, QString());
        QCOMPARE(fixture::text(*f, date), Today.toString("dd/MM/yyyy"));
        QVERIFY(!fixture::enabled(*f, action));
        typeAndLeave(*f, date, "09/03/2024");
        QCOMPARE(d.texts(), QStringList{});
        QVERIFY(fixture::enabled(*f, action));
        child<EditControl>(*f, date)->setText(QString());
        QVERIFY(!fixture::enabled(*f, action));
    }
};

DARVO_TEST(TestFieldsAndActions)

} // namespace test_fields_and_actions

#include "test_fields_and_actions.moc"
