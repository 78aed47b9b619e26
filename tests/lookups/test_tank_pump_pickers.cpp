// Tanks and pumps as the fields that name them look them up, and their pickers: which rows each
// caller code lists, the order of a title, and the return into the caller.

#include "core/generic.h"
#include "lookup_fixture.h"
#include "lookups/con_tanque.h"
#include "lookups/tanks_pumps.h"
#include "test_db.h"
#include "test_registry.h"

#include <QTest>

using namespace lookups;

namespace {

void tank(db::Database& db, const QString& cod, const QString& des, const QString& tip,
          const QString& alm) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                               "('001', ?, ?, ?, ?)"),
                {cod, des, tip, alm});
}

void pump(db::Database& db, const QString& cod, const QString& des, const QString& loc,
          const QString& tip) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) "
                               "VALUES ('001', ?, ?, '1', ?, ?)"),
                {cod, des, loc, tip});
}

void installation(db::Database& db) {
    tank(db, "002", "DIESEL NORTE", "D", "001");
    tank(db, "001", "OLEO MOTOR", "L", "002");
    tank(db, "003", "ARLA", "A", "001");
    tank(db, "1", "TANQUE UM", "D", "001");
    pump(db, "001", "BOMBA OLEO", "OFICINA", "L");
    pump(db, "002", "BOMBA DIESEL", "PATIO", "D");
}

} // namespace

class TestTankPumpPickers : public QObject {
    Q_OBJECT

private slots:
    void init() { CallerTable::instance().clear(); }

    // The exit checks of the fields that take one product.
    void checks_data() {
        QTest::addColumn<bool>("isTank");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("diesel tank") << true << "002"
                                     << "D"
                                     << "";
        QTest::newRow("lubricant tank in a diesel field")
            << true << "001"
            << "D"
            << "Tanque não classificado para armazenamento de Diesel";
        QTest::newRow("ARLA tank in a lubricant field")
            << true << "003"
            << "L"
            << "Tanque não classificado para armazenamento de Lubrificante";
        QTest::newRow("unknown tank") << true << "009"
                                      << "D"
                                      << "Tanque não encontrado";
        QTest::newRow("code as typed: 1 is not 001") << true << "1"
                                                     << "L"
                                                     << "Tanque não classificado para "
                                                        "armazenamento de Lubrificante";
        QTest::newRow("blank code is not checked") << true << "   "
                                                   << "D"
                                                   << "";
        QTest::newRow("lubricant pump") << false << "001"
                                        << "L"
                                        << "";
        QTest::newRow("diesel pump in a lubricant field")
            << false << "002"
            << "L"
            << "Bomba não classificada para armazenamento de Lubrificante";
        QTest::newRow("lubricant pump in a diesel field")
            << false << "001"
            << "D"
            << "Bomba não classificada para armazenamento de Diesel";
        QTest::newRow("unknown pump") << false << "007"
                                      << "D"
                                      << "Bomba não encontrada";
    }
    void checks() {
        QFETCH(bool, isTank);
        QFETCH(QString, code);
        QFETCH(QString, product);
        QFETCH(QString, refusal);
        TestDb t;
        installation(t.db());
        const std::optional<QString> r =
            isTank ? checkTank(t.db(), code, product) : checkPump(t.db(), code, product);
        QCOMPARE(r.value_or(QString()), refusal);
    }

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
        installation(t.db());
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
        installation(t.db());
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
        installation(t.db());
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
#include "test_tank_pump_pickers.moc"
