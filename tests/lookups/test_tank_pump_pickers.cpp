// The pickers of tanks and pumps: which rows each caller code lists, the order of a title, and the
// return into the caller.

#include "core/generic.h"
#include "lookup_form_fixture.h"
#include "lookups/con_tanque.h"
#include "test_db.h"
#include "test_registry.h"

#include <QTest>

namespace test_tank_pump_pickers {

using namespace lookups;

class TestTankPumpPickers : public QObject {
    Q_OBJECT

private slots:
    void init() { CallerTable::instance().clear(); }

    // Every tank for the other callers, lubricant tanks only for "H"; a title orders by its
    // column.
    void tankList_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("title");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("menu by code") << "Z" << 0 << QStringList{"001", "002", "003", "1"};
        QTest::newRow("diesel field by description")
            << "B" << 1 << QStringList{"003", "002", "001", "1"};
        QTest::newRow("by product") << "B" << 2 << QStringList{"003", "002", "1", "001"};
        QTest::newRow("import's lubricant tank") << "H" << 0 << QStringList{"001"};
    }
    void tankList() {
        QFETCH(QString, code);
        QFETCH(int, title);
        QFETCH(QStringList, listed);
        TestDb t;
        fixture::installation(t.db());
        generic::origem_consulta = code;
        TT_con_tanque p(t.db());
        p.show();
        p.TitleClick(title);
        QCOMPARE(fixture::keys(p), listed);
        QCOMPARE(p.orderedColumn(), title);
        QCOMPARE(fixture::column(p, 3).size(), listed.size());
    }

    void pumpList_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("byCode");
        QTest::addColumn<QStringList>("byDescription");
        QTest::newRow("work order's lubricant pump lists every pump")
            << "G" << QStringList{"001", "002"} << QStringList{"002", "001"};
        QTest::newRow("import's lubricant pump") << "F" << QStringList{"001"} << QStringList{"001"};
    }
    void pumpList() {
        QFETCH(QString, code);
        QFETCH(QStringList, byCode);
        QFETCH(QStringList, byDescription);
        TestDb t;
        fixture::installation(t.db());
        generic::origem_consulta = code;
        TT_con_bomb p(t.db());
        p.show();
        QCOMPARE(fixture::keys(p), byCode);
        p.TitleClick(1);
        QCOMPARE(fixture::keys(p), byDescription);
    }

    // "&Ok" writes the chosen code into the caller's field, runs its exit and moves the focus;
    // an empty register leaves "&Ok" disabled.
    void returnsIntoTheCaller() {
        TestDb t;
        fixture::CallerForm form;
        form.show();
        {
            generic::origem_consulta = QStringLiteral("B");
            TT_con_bomb empty(t.db());
            empty.show();
            QVERIFY(!empty.okButton()->isEnabled());
        }
        fixture::installation(t.db());
        registerCaller(TT_con_tanque::FormName, QStringLiteral("B"), form.target());
        generic::origem_consulta = QStringLiteral("B");
        TT_con_tanque p(t.db(), &form);
        p.show();
        p.TitleClick(1);
        QVERIFY(p.okButton()->isEnabled());
        p.OkClick();
        QCOMPARE(form.field->text(), QStringLiteral("0003"));
        QCOMPARE(form.exits, 1);
    }
};

DARVO_TEST(TestTankPumpPickers)

} // namespace test_tank_pump_pickers

#include "test_tank_pump_pickers.moc"
