// An older database brought up to date by the program's start and the upgrade script: the work
// tables they create, or the ones an earlier script left in another form, take the baseline's
// columns and key, and the program's own writes to them succeed afterwards, two sessions side by
// side included.

#include "db/query.h"
#include "db/schema.h"
#include "db/schema_check.h"
#include "db/scratch.h"
#include "followup/service_scheduling/revision_scheduling.h"
#include "report_fixture.h"
#include "reports/maintenance/revision_orders/revision_work_orders.h"
#include "reports/maintenance/work_order_hours/order_and_worked_hours.h"
#include "test_db.h"
#include "test_registry.h"
#include "workstations.h"

#include <QSqlIndex>
#include <QSqlRecord>
#include <QtTest>

namespace test_upgrade {

namespace {

const QStringList WorkTables{QStringLiteral("MANTEMPO2"), QStringLiteral("MANSEXEC_TEMP"),
                             QStringLiteral("MANAGENDAMENTO_TEMP"),
                             QStringLiteral("DVOCOMPARA_TEMP")};

// The work tables as an earlier upgrade script created them: the baseline's, but with the session
// in a column named SESSAO and left out of the key, and the proposed services without E_ZKM.
void createFormerWorkTables(db::Database& db) {
    for (const QString& name : WorkTables) {
        db::Table t = *db::baselineSchema().table(name);
        t.columns.removeIf([](const db::Column& c) { return c.name == u"E_ZKM"; });
        for (db::Column& c : t.columns)
            if (c.name.endsWith(QStringLiteral("_SESSAO"))) {
                t.primaryKey.removeAll(c.name);
                c.name = QStringLiteral("SESSAO");
            }
        for (const QString& sql : db::createStatements(t, db.dialect()))
            db::execute(db, sql);
    }
    db::execute(db, "CREATE INDEX MANTEMPO2_01 ON MANTEMPO2 (T_EMP, T_SER, T_CAR, S_SET, A_CODA)");
}

QString failures(const db::CheckResult& r) {
    QStringList out;
    for (const auto& f : r.failures)
        out << f.statement.simplified() + QStringLiteral(" -> ") + f.message;
    return out.join(u'\n');
}

QString nativeName(db::Database& db, const QString& table) {
    return db.dialect() == db::Dialect::Postgres ? table.toLower() : table;
}

QStringList columnsOf(db::Database& db, const QString& table) {
    const QSqlRecord r = db.handle().record(nativeName(db, table));
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i).toUpper();
    out.sort();
    return out;
}

QStringList keyOf(db::Database& db, const QString& table) {
    const QSqlIndex key = db.handle().primaryIndex(nativeName(db, table));
    QStringList out;
    for (int i = 0; i < key.count(); ++i)
        out << key.fieldName(i).toUpper();
    out.sort(); // SQLite tells them in the table's order
    return out;
}

int count(db::Database& db, const QString& sql, std::initializer_list<QVariant> params = {}) {
    return db::scalar(db, sql, params).toInt();
}

const QDate Day(2025, 3, 3);

// Vehicle 100 of company 001 booked for revision 010 on Day, which comprises service 020; the
// revision typed for the vehicle's work order; a mechanic with a day's attendance.
void garage(db::Database& db) {
    db::execute(db, "INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP, S_SET, S_GRU, S_NIVEL) VALUES "
                    "('010', 'REVISAO 010', 'R', '01', '02', '1'), ('020', 'TROCA DE FILTRO', "
                    "'M', '01', '02', '1')");
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '020')");
    db::execute(db, "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO, C_PLA) VALUES "
                    "('001', '100     ', 'A', 'MBB', 0, 'ABC1234')");
    db::execute(db,
                "INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, A_TET, A_ATU, "
                "A_MAR, A_TIP, A_OSE, A_NUM) VALUES ('001', ?, '100     ', '010', 'A', 10000, "
                "10100, 100, '0', 'N', 0)",
                {Day});
    db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('001', 'MECANICO', 4)");
    db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('001', 0)");
    db::execute(db, "INSERT INTO FOLFUNCI (FP_EMP, FP_COD, FP_NOM, FP_FUN, FP_CON) VALUES ('001', "
                    "'000010', 'JOAO DA SILVA', '001', '001')");
    db::execute(db,
                "INSERT INTO FREDIARI (D_EMP, D_DAT, D_COD, D_CHO) VALUES ('001', ?, '000010', "
                "'07:30')",
                {Day});
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    // Workstations starting at once on a database whose work tables are missing or in the earlier
    // form: each one starts, and the tables end in the baseline's form.
    void workstationsStartingAtOnce_data() {
        QTest::addColumn<bool>("formerForm");
        QTest::newRow("made before the work tables") << false;
        QTest::newRow("work tables left by an earlier script") << true;
    }
    void workstationsStartingAtOnce() {
        QFETCH(bool, formerForm);
        TestDb t;
        db::Database& db = t.db();
        for (const QString& table : WorkTables)
            db::execute(db, QStringLiteral("DROP TABLE ") + table);
        if (formerForm)
            createFormerWorkTables(db);
        const QStringList failed =
            testsupport::onWorkstations(t, 6, [](db::Database& station, int i) {
                db::beginScratchSession(station, QStringLiteral("station %1").arg(i));
            });
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
        for (const QString& table : {QStringLiteral("MANTEMPO2"), QStringLiteral("DVOCOMPARA_TEMP"),
                                     QStringLiteral("MANAGENDAMENTO_TEMP")}) {
            QVERIFY2(!db::scratchTableOutdated(db, table), qPrintable(table));
            QCOMPARE(columnsOf(db, table).size(),
                     db::baselineSchema().table(table)->columns.size());
        }
    }

    void workTablesTakeTheBaselineForm_data() {
        QTest::addColumn<bool>("formerForm");
        QTest::addColumn<bool>("startFirst"); // the program started on it before the check
        QTest::newRow("made before the work tables") << false << false;
        QTest::newRow("work tables left by an earlier script") << true << false;
        QTest::newRow("made before the work tables, started") << false << true;
        QTest::newRow("work tables left by an earlier script, started") << true << true;
    }
    void workTablesTakeTheBaselineForm() {
        QFETCH(bool, formerForm);
        QFETCH(bool, startFirst);
        TestDb t;
        db::Database& db = t.db();
        for (const QString& table : WorkTables)
            db::execute(db, QStringLiteral("DROP TABLE ") + table);
        if (formerForm)
            createFormerWorkTables(db);
        if (startFirst)
            QVERIFY_THROWS_NO_EXCEPTION(db::beginScratchSession(db, db::sessionKey()));
        const db::CheckResult r = db::SchemaCheck(db, db::upgradeScript()).run();
        QVERIFY2(r.failures.isEmpty(), qPrintable(failures(r)));

        garage(db);

        // The revision work orders of two sessions.
        namespace rwo = reports::maintenance::revision_work_orders;
        for (const QString& key : {QStringLiteral("A"), QStringLiteral("B")}) {
            QVERIFY_THROWS_NO_EXCEPTION(
                rwo::storeSectorisedEntries(db, {{"001", "010", "100     ", ""}}, false, Day, key));
            rwo::WorkOrderSelection s;
            s.tipo = rwo::Kind::Sectorised;
            s.session = fixture::reportSession();
            s.scratchKey = key;
            s.obs = QStringList{QString(), QString(), QString()};
            QVERIFY_THROWS_NO_EXCEPTION(rwo::layout1(db, s));
            QCOMPARE(count(db, "SELECT COUNT(*) FROM MANTEMPO2 WHERE T_SESSAO = ?", {key}), 1);
        }

        // The hours comparison of two sessions over the same day: the same sequence numbers.
        namespace owh = reports::maintenance::order_and_worked_hours;
        for (const QString& key : {QStringLiteral("A"), QStringLiteral("B")}) {
            owh::Params p;
            p.session = fixture::reportSession();
            p.dat = p.dat2 = Day;
            p.scratchKey = key;
            QVERIFY_THROWS_NO_EXCEPTION(owh::gerarComparativo(db, p));
            QCOMPARE(count(db, "SELECT COUNT(*) FROM DVOCOMPARA_TEMP WHERE T_SESSAO = ?", {key}),
                     2);
        }

        // The day's booking sheet while another session holds the same booking.
        db::execute(db,
                    "INSERT INTO MANAGENDAMENTO_TEMP (A_EMP, A_DAT, A_CAR, A_SER, A_SEQ, A_SESSAO) "
                    "VALUES ('001', ?, '100     ', '010', 0, 'other')",
                    {Day});
        QVERIFY_THROWS_NO_EXCEPTION(followup::Preparar_Impressao(db, "001", Day, {}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANAGENDAMENTO_TEMP WHERE A_SESSAO <> 'other'"),
                 1);

        // The booking turned into a work order proposes its service.
        followup::GenerationResult g;
        QVERIFY_THROWS_NO_EXCEPTION(g = followup::generateOrders(db, "001", Day, {}));
        QCOMPARE(g.orders.size(), 1);
        QCOMPARE(count(db,
                       "SELECT COUNT(*) FROM MANSEXEC_TEMP WHERE E_OSE = ? AND E_SER = '010' "
                       "AND E_ZKM = 'N'",
                       {g.orders.first()}),
                 1);

        // Beyond what these writes touch: every column and the key as the baseline has them.
        for (const QString& table : WorkTables) {
            const db::Table* baseline = db::baselineSchema().table(table);
            QVERIFY(baseline);
            QStringList expected;
            for (const db::Column& c : baseline->columns)
                expected << c.name;
            expected.sort();
            QCOMPARE(columnsOf(db, table), expected);
            QStringList key = baseline->primaryKey;
            key.sort();
            QCOMPARE(keyOf(db, table), key);
        }
    }

    // A script's drop is for an outdated work table only: one in the baseline's form keeps the
    // rows of the sessions running meanwhile, and any other table is refused untouched.
    void dropsOnlyOutdatedWorkTables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("formerForm");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("refused");
        QTest::newRow("work table as the baseline has it")
            << "MANTEMPO2" << false << false << false;
        QTest::newRow("work table of an earlier script") << "MANTEMPO2" << true << true << false;
        QTest::newRow("keyed work table as the baseline has it")
            << "DVOCOMPARA_TEMP" << false << false << false;
        QTest::newRow("keyed work table of an earlier script")
            << "DVOCOMPARA_TEMP" << true << true << false;
        QTest::newRow("proposed services") << "MANSEXEC_TEMP" << true << false << true;
        QTest::newRow("vehicles") << "MANCARRO" << false << false << true;
    }
    void dropsOnlyOutdatedWorkTables() {
        QFETCH(QString, table);
        QFETCH(bool, formerForm);
        QFETCH(bool, dropped);
        QFETCH(bool, refused);
        TestDb t;
        db::Database& db = t.db();
        if (formerForm) {
            for (const QString& work : WorkTables)
                db::execute(db, QStringLiteral("DROP TABLE ") + work);
            createFormerWorkTables(db);
        }
        const QString row = formerForm ? QStringLiteral("SESSAO") : QStringLiteral("T_SESSAO");
        if (table == u"MANTEMPO2")
            db::execute(db, QStringLiteral("INSERT INTO MANTEMPO2 (T_EMP, T_CAR, T_SER, %1) "
                                           "VALUES ('001', '100', '010', 'running')")
                                .arg(row));
        const db::CheckResult r =
            db::SchemaCheck(db, QStringLiteral("DROP TABLE %1;").arg(table)).run();
        QCOMPARE(r.failures.size(), refused ? 1 : 0);
        QCOMPARE(!db::existingTables(db).contains(table), dropped);
        if (table == u"MANTEMPO2" && !dropped)
            QCOMPARE(count(db, "SELECT COUNT(*) FROM MANTEMPO2"), 1);
        // Nothing is counted among the four kinds the form shows.
        for (const db::KindCounts& c : r.counts)
            QCOMPARE(c.done + c.existing + c.failed, 0);
    }
};

DARVO_TEST(TestUpgrade)

} // namespace test_upgrade

#include "test_upgrade.moc"
