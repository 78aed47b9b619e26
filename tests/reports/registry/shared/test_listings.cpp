// The service catalogue and the battery listing: text lines and paging, the layouts' selection
// and labels, the forms.

#include "../fuel/fuel_fixture.h"
#include "form_driver.h"
#include "printing/text_report.h"
#include "reports/registry/batteries/battery_listing.h"
#include "reports/registry/batteries/dvo_bateria.h"
#include "reports/registry/services/dvo_serv.h"
#include "reports/registry/services/service_listing.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace test_listings {

using namespace reports;
using namespace reports::registry;

namespace {

// The first three characters of `flags` fill S_TOL, S_ZKM and S_OSE in that order, so "SNS" sets
// the first and last and leaves S_ZKM at N. The description runs to 49 characters with a
// three-digit code, to put the column width under strain.
void service(db::Database& db, const QString& set, const QString& gru, const QString& cod,
             const QString& tip, const QString& car, int dia, const QString& flags, double tet) {
    db::execute(db,
                "INSERT INTO MANSERVI (S_SET, S_GRU, S_COD, S_DE1, S_TIP, S_CAR, S_DIA, S_TOL, "
                "S_ZKM, S_OSE, S_TET) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {set, gru, cod, "SERVICO " + cod + " COM UMA DESCRICAO BEM COMPRIDA DEMAIS", tip,
                 car, dia, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), tet});
}

// The rows go in so that no two orders agree: by code they read 005, 010, 020, 030, by sector and
// group exactly the reverse, and the insertion order matches neither. A listing sorted on the
// wrong key therefore fails its test.
void services(db::Database& db) {
    service(db, "02", "01", "010", "N", "M", 3, "SNS", 12345.6);
    service(db, "01", "05", "020", "R", "S", 0, "NSN", 10000);
    service(db, "01", "01", "030", "T", "U", 0, "SSS", 0);
    service(db, "03", "01", "005", "X", "Z", 0, "NNN", 999999.9); // unknown type and kind
}

// `co` is the condition and `ca` the vehicle code. The vehicle is stored whatever the condition
// is, so leaving it blank is up to the listing.
void battery(db::Database& db, const QString& emp, const QString& no, const QString& ma,
             const QString& co, const QString& ca, double km) {
    db::execute(db,
                "INSERT INTO MANBATER (B_EM, B_NO, B_MA, B_TI, B_CO, B_CA, B_KM) VALUES (?, ?, ?, "
                "?, ?, ?, ?)",
                {emp, no, ma, "TIPO " + ma, co, ca, km});
}

// All five batteries carry a vehicle code, but only B0001 and A9 of company 001 have condition 1.
// The makes sort differently from the numbers, which tells the two orders apart.
void batteries(db::Database& db) {
    battery(db, "001", "B0001", "MOURA", "1", "100", 12345.5);
    battery(db, "001", "12345678901234567890", "ACDELCO", "0", "200", 1234567.8);
    battery(db, "001", "C77", "HELIAR", "4", "300", 0);
    battery(db, "001", "A9", "ZETA", "1", "050", 10);
    // Shares make, condition and vehicle code with B0001, so only the company filter keeps it out
    // of the expected lists.
    battery(db, "002", "B0002", "MOURA", "1", "100", 5);
}

} // namespace

// Each test fills its own TestDb, so rows of one never reach another. Qt Test runs a `_data` slot
// first and then its partner once per row; the column names and types there must match the QFETCH
// calls.
class TestListings : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // Empty bounds take "00"-"99" and "000"-"999" and the order is sector, group, code; a type
    // keeps its services only; an unknown type or kind prints nothing in its columns.
    void servicoText_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("set2");
        QTest::addColumn<QString>("golden");
        // `tipo` 3 stands for every type and 1 for the services stored with type R, which here is
        // 020 alone.
        QTest::newRow("every type") << 3 << ""
                                    << "servico_todos.txt";
        QTest::newRow("revision, sector up to 01") << 1 << "01"
                                                   << "servico_revisao.txt";
    }
    void servicoText() {
        QFETCH(int, tipo);
        QFETCH(QString, set2);
        QFETCH(QString, golden);
        TestDb t;
        services(t.db());
        service_listing::Params p;
        p.tipo = tipo;
        p.set2 = set2;
        const QString path = dir_.filePath(golden);
        service_listing::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Services of another type take no line: a page still holds 52 of the chosen type.
    void servicoPaging() {
        TestDb t;
        // Odd codes are of type R and even ones of type N, giving 60 of each. Zero padding keeps
        // the codes in numeric order when they are compared as text.
        for (int i = 1; i <= 120; ++i)
            service(t.db(), "01", "01", QString::number(i).rightJustified(3, u'0'),
                    i % 2 ? "R" : "N", "U", 0, "NNN", 1);
        service_listing::Params p;
        p.tipo = 1;
        p.condensed = false;
        const QString path = dir_.filePath("paging");
        service_listing::writeText(t.db(), p, path);
        const QStringList lines = QString::fromLatin1(fixture::readFile(path)).split("\r\n");
        QCOMPARE(lines.at(0), QString("'N'"));
        // The nth chosen service has code 2n - 1, so the 52nd is 103. With the first service at
        // index 6, it lands on index 57; the form feed follows on a line of its own, and the 53rd,
        // 105, opens the next page. If the skipped N services used up lines, the page would break
        // at a lower code.
        QVERIFY(lines.at(57).startsWith("01  01   103  "));
        QCOMPARE(lines.at(58), QString(QChar(12)));
        QVERIFY(lines.at(65).startsWith("01  01   105  "));
    }

    // The layout: sector at least "00", the other bounds only when typed, the type in the query,
    // ordered by code; labels blank where the code is unknown.
    void servicoLayout() {
        TestDb t;
        services(t.db());
        service_listing::Params p;
        printing::report::PageModel m = layOut({service_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "S_COD"), (QStringList{"005", "010", "020", "030"}));
        QCOMPARE(m.texts(1, "v1"), (QStringList{"", "NOR", "REV", "TAR"}));
        QCOMPARE(m.texts(1, "v2"), (QStringList{"", "MULTIPLA", "SEQUENCIAL", "ÚNICA"}));
        QCOMPARE(m.texts(1, "v3"), (QStringList{"", "3", "", ""}));
        // This column follows S_ZKM, the middle flag: 020 (NSN) and 030 (SSS) show "Sim", while
        // 010 (SNS) stays blank.
        QCOMPARE(m.texts(1, "v5"), (QStringList{"", "", "Sim", "Sim"}));
        QCOMPARE(m.texts(1, "S_TET"), (QStringList{"999,999.9", "12,345.6", "10,000.0", "0.0"}));
        // Type 0 selects N. Group 01 holds 010, 030 and 005, of types N, T and X, so only 010 is
        // left.
        p.tipo = 0;
        p.gru1 = "01";
        p.gru2 = "01";
        m = layOut({service_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "S_COD"), QStringList{"010"});
        // The group bounds set above still apply: 020 falls out by its group 05 and 030 by its
        // sector 01, leaving 005 and 010.
        p.tipo = 3;
        p.set1 = "02";
        m = layOut({service_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "S_COD"), (QStringList{"005", "010"}));
    }

    // The current company's batteries by number; a 20-character number keeps its km whole;
    // the vehicle only for condition 1.
    void bateriaText() {
        TestDb t;
        batteries(t.db());
        battery_listing::Params p;
        p.session = fixture::reportSession();
        const QString path = dir_.filePath("bateria.txt");
        battery_listing::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, "bateria.txt"));
        const QStringList lines = QString::fromLatin1(fixture::readFile(path)).split("\r\n");
        // Numbers sort as text, so the one starting with a digit comes first, at index 6, and
        // B0001 is third, at index 8.
        QVERIFY(lines.at(6).endsWith("12345678901234567890      1,234,567.8"));
        QCOMPARE(lines.at(8).length(), 121); // a five-character number ends under "KM"
    }

    void bateriaSelection_data() {
        QTest::addColumn<int>("condicao");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("cars");
        QTest::newRow("every condition, by number")
            << 5 << 0 << QStringList{"12345678901234567890", "A9", "B0001", "C77"}
            << QStringList{"", "050", "100", ""};
        QTest::newRow("on a vehicle, by vehicle")
            << 1 << 3 << QStringList{"A9", "B0001"} << QStringList{"050", "100"};
        // By make the order is ACDELCO, HELIAR, MOURA, ZETA.
        QTest::newRow("by make") << 5 << 1
                                 << QStringList{"12345678901234567890", "C77", "B0001", "A9"}
                                 << QStringList{"", "", "100", "050"};
        QTest::newRow("sold") << 4 << 0 << QStringList{"C77"} << QStringList{""};
    }
    void bateriaSelection() {
        QFETCH(int, condicao);
        QFETCH(int, ordem);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, cars);
        TestDb t;
        batteries(t.db());
        battery_listing::Params p;
        p.session = fixture::reportSession();
        p.condicao = condicao;
        p.ordem = ordem;
        const printing::report::PageModel m = layOut({battery_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "B_NO"), numbers);
        QCOMPARE(m.texts(1, "car"), cars);
        QCOMPARE(m.texts(1, "fim"), QStringList{"Fim de Relatório"});
    }

    // The forms pass their choices on: radio indexes, bounds as typed; the service form empties
    // the sector and group bounds at activation.
    void forms() {
        TestDb t;
        services(t.db());
        batteries(t.db());
        ScriptedDialogs d;
        Tdvo_serv serv(t.db());
        QVERIFY(fixture::enabled(serv, "visualizar"));
        // Both bounds are typed before activation, to show that it clears the sector but leaves
        // the service code.
        fixture::child<QLineEdit>(serv, "set1")->setText("01");
        fixture::child<QLineEdit>(serv, "ser1")->setText("020");
        QVERIFY(fixture::opened(serv));
        QCOMPARE(fixture::text(serv, "set1"), QString());
        QCOMPARE(serv.params().ser1, QString("020"));
        QCOMPARE(serv.params().tipo, 3);
        // Index 1 leads to the text output, which is why a spool path and the condensed flag are
        // checked instead of a page model.
        fixture::child<QComboBox>(serv, "tipo_imp")->setCurrentIndex(1);
        fixture::click(serv, "visualizar");
        QCOMPARE(serv.lastSpoolPath(), printing::spoolPath(5, QStringLiteral("JOSE")));
        QVERIFY(generic::impressao_condensada);

        Tdvo_bateria bat(t.db());
        // The button is picked by its place among the form's radio buttons, so adding one ahead of
        // it would change which condition this click selects.
        QTest::mouseClick(bat.findChildren<QRadioButton*>().at(1), Qt::LeftButton);
        QCOMPARE(bat.params().condicao, 1);
        fixture::click(bat, "visualizar");
        QCOMPARE(bat.lastPageModel().texts(1, "B_NO"), (QStringList{"A9", "B0001"}));
        QVERIFY(fixture::child<QPushButton>(bat, "BitBtn3"));
        // `d` gathers the modal forms of both clicks in order: the text viewer from the service
        // form, then the preview from the battery form.
        QCOMPARE(d.modalForms, (QStringList{"T_Visualizar", "preview"}));
    }
};

DARVO_TEST(TestListings)

} // namespace test_listings

#include "test_listings.moc"
