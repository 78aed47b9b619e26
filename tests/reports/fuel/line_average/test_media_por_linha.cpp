// Km per litre per line: the stored shares per company and user (replaced on a new run, kept on
// a failure), the ticketing-map client, and the layout with its line totals and summary mode.

#include "db/transaction.h"
#include "fuel_fixture.h"
#include "reports/fuel/line_average/line_km_per_litre.h"
#include "scripted_dialogs.h"
#include "test_registry.h"
#include "workstations.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_media_por_linha {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

using fixture::fuelling;
using fixture::shift;

namespace {

const QDate D(2025, 3, 10);

// 100 runs 101 (200 km) and, in company 002's rows, 102 (100 km) on two days with 300 km and
// 90 l each day (the hundredth left over goes to 101); 200 runs 103, not in the line list; 300
// has no shift row; 050 is below the range.
void garage(db::Database& db) {
    fixture::linha(db, "001", "101", "CENTRO - BAIRRO");
    fixture::linha(db, "001", "102", "CENTRO - PRAIA");
    for (const char* cod : {"050", "100", "200", "300"}) {
        fixture::Carro c;
        c.cod = cod;
        fixture::carro(db, c);
    }
    db::execute(db, "UPDATE MANCARRO SET C_PLA = 'ABC1D23' WHERE C_COD = ?",
                {QString("100").leftJustified(8)});
    for (const QDate& d : {D, D.addDays(1)}) {
        fuelling(db, "001", "100", d, 300, 90);
        shift(db, "001", "100", d, "101", 150, 50);
        shift(db, "002", "100", d, "102", 100);
    }
    fuelling(db, "001", "200", D, 100, 30);
    shift(db, "001", "200", D, "103", 100);
    fuelling(db, "001", "300", D, 80, 20);
    fuelling(db, "001", "050", D, 80, 20);
    shift(db, "001", "050", D, "101", 80);
}

line_km_per_litre::Params params(bool resumo = false) {
    return {QDate(2025, 3, 1), QDate(2025, 3, 31), "100", "", resumo, fixture::reportSession()};
}

QStringList stored(db::Database& db) {
    db::Query q(db);
    q.exec("SELECT R_USU, R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD, R_KM, R_OD FROM "
           "REL_KM_LITRO_LINHA ORDER BY R_USU, R_CAR, R_LIN, R_KM");
    QStringList out;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 7; ++i)
            r << q.text(i);
        r << q.fixed(7).toString(2) << q.fixed(8).toString(2);
        out << r.join(u'|');
    }
    return out;
}

} // namespace

class TestMediaPorLinha : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // One row per vehicle, line and day; another user's rows stay; a new run replaces the user's
    // rows; a failing insert leaves them.
    void storedRows() {
        TestDb t;
        ScriptedDialogs d;
        garage(t.db());
        db::execute(t.db(), "INSERT INTO REL_KM_LITRO_LINHA (R_EMP, R_USU, R_LIN, R_CAR, R_KM) "
                            "VALUES ('001', 'MARIA', '101', '100', 5)");
        line_km_per_litre::fill(t.db(), params());
        line_km_per_litre::fill(t.db(), params());
        const QStringList expected = {"JOSE|101|CENTRO - BAIRRO|100|ABC1D23|2015|2016|200.01|60.01",
                                      "JOSE|101|CENTRO - BAIRRO|100|ABC1D23|2015|2016|200.01|60.01",
                                      "JOSE|102|CENTRO - PRAIA|100|ABC1D23|2015|2016|99.99|29.99",
                                      "JOSE|102|CENTRO - PRAIA|100|ABC1D23|2015|2016|99.99|29.99",
                                      "JOSE|103||200||2015|2016|100.00|30.00",
                                      "MARIA|101||100||||5.00|0.00"};
        QCOMPARE(stored(t.db()), expected);
        if (TestDb::postgres()) {
            db::execute(t.db(), "CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'forced'; END $$ LANGUAGE plpgsql");
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON REL_KM_LITRO_LINHA "
                                "FOR EACH ROW EXECUTE FUNCTION forced_failure()");
        } else {
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON REL_KM_LITRO_LINHA "
                                "BEGIN SELECT RAISE(ABORT, 'forced'); END");
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, line_km_per_litre::fill(t.db(), params()));
        QCOMPARE(stored(t.db()), expected);
    }

    // Two workstations of the user store the shares at once: the second waits for the first and
    // replaces its rows; none doubled.
    void storedByTwoAtOnce() {
        TestDb t;
        garage(t.db());
        db::Transaction held(t.db());
        line_km_per_litre::fill(t.db(), params());
        const QStringList rows = stored(t.db());
        QCOMPARE(
            testsupport::whileHeld(
                t, held, [](db::Database& station) { line_km_per_litre::fill(station, params()); }),
            QString());
        QCOMPARE(stored(t.db()), rows);
    }

    // The client that keeps ticketing maps: each map entry gives its line's trip km.
    void ticketingMaps() {
        TestDb t;
        fixture::linha(t.db(), "001", "101", "CENTRO", 0, 20);
        fixture::linha(t.db(), "001", "102", "PRAIA", 0, 40);
        fixture::Carro c;
        c.cod = "100";
        fixture::carro(t.db(), c);
        fuelling(t.db(), "001", "100", D, 100, 50);
        shift(t.db(), "001", "100", D, "101", 100); // not read for this client
        for (const char* lin : {"101", "101", "101", "102"})
            db::execute(t.db(),
                        "INSERT INTO BILMAPAV (V_EMP, V_CAR, V_DAT, V_LIN) VALUES "
                        "('001', ?, ?, ?)",
                        {QString("100").leftJustified(8), D, QString(lin)});
        line_km_per_litre::Params p = params();
        p.session.companyName = QStringLiteral("VIACAO VILAR DORNE LTDA");
        line_km_per_litre::fill(t.db(), p);
        QCOMPARE(stored(t.db()), (QStringList{"JOSE|101|CENTRO|100||2015|2016|60.00|30.00",
                                              "JOSE|102|PRAIA|100||2015|2016|40.00|20.00"}));
    }

    void layout_data() {
        QTest::addColumn<bool>("resumo");
        QTest::newRow("detailed") << false;
        QTest::newRow("summary only") << true;
    }
    void layout() {
        QFETCH(bool, resumo);
        TestDb t;
        garage(t.db());
        line_km_per_litre::fill(t.db(), params(resumo));
        const rpt::PageModel m = layOut({line_km_per_litre::graphic(t.db(), params(resumo))});
        if (resumo) {
            QVERIFY(m.texts(1, "R_CAR").isEmpty());
            QCOMPARE(m.texts(1, "tot0"), (QStringList{"101  CENTRO - BAIRRO", "102  CENTRO - PRAIA",
                                                      "103  ", "TOTAL GERAL"}));
        } else {
            QCOMPARE(m.texts(1, "R_CAR"), (QStringList{"100", "100", "200"}));
            QCOMPARE(m.texts(1, "km"), (QStringList{"400.0", "200.0", "100.0"}));
            QCOMPARE(m.texts(1, "media"), (QStringList{"3.33", "3.33", "3.33"}));
            QCOMPARE(m.texts(1, "tot0").first(), QStringLiteral("TOTAL DESTA LINHA"));
        }
        QCOMPARE(m.texts(1, "tkm"), (QStringList{"400.0", "200.0", "100.0", "700.0"}));
        QCOMPARE(m.texts(1, "tod"), (QStringList{"120.0", "60.0", "30.0", "210.0"}));
        QCOMPARE(m.texts(1, "subtitulo"),
                 QStringList{"Média de Km/Litro por Linha no Período de 01/03/2025 a 31/03/2025"});
    }
};

DARVO_TEST(TestMediaPorLinha)

} // namespace test_media_por_linha

#include "test_media_por_linha.moc"
