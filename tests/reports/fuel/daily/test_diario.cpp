// The daily report: the text output (vehicle lines, both headers, the summaries and where they
// start), the per-vehicle layout and the summary layouts, and the parameter form.

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "fuel_fixture.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "reports/fuel/daily/daily_consumption.h"
#include "reports/fuel/daily/dvo_diario.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_diario {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

const QDate D1(2025, 3, 1);
const QDate D2(2025, 3, 10);

// Two companies; vehicle 100 is in both. In 001: 100 (fuelled on the day), 1000 (support, not
// on the day), 200 (no record), 30, 150 (left out of reports, under a km), 9 (sold).
void garage(db::Database& db) {
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES (?, ?, ?, ?)",
                {"001", "001", "MERCEDES-BENZ BRASIL", "OF-1721 EURO V"});
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES (?, ?, ?, ?)",
                {"001", "002", "VOLKSWAGEN", "17.230 OD"});
    db::execute(db, "INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO) VALUES (?, ?, ?, ?)",
                {"001", "010", "CAIO", "APACHE VIP"});
    db::execute(db, "INSERT INTO MANMOTTI (T_EM, T_CO, T_DE) VALUES (?, ?, ?)",
                {"001", "01", "DIESEL ELETRONICO"});
    db::execute(db, "INSERT INTO MANPARAM (P_EMP, P_OUTROS1) VALUES (?, ?)", {"001", "ARTICULADO"});
    db::execute(db, "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES (?, ?)", {"010", "LUBRIFICACAO"});
    db::execute(db, "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES (?, ?, ?, ?)",
                {"001", "100     ", "010", 5000.5});
    using fixture::Carro;
    Carro c;
    c.cod = "100", c.tfo2 = 1, c.outros = 1, c.mca = 1500, c.mme = 12.5, c.med = 2.5;
    c.km = 123456.7;
    fixture::carro(db, c);
    c = {};
    c.cod = "1000", c.cfa = 2018, c.cma = "002", c.tfo = 2, c.mca = 800, c.med = 3;
    fixture::carro(db, c);
    c = {};
    c.cod = "200", c.mca = 300, c.mme = 2, c.med = 2.8;
    fixture::carro(db, c);
    c = {};
    c.cod = "30", c.cfa = 2012, c.tip = "02", c.med = 2.2, c.tfo = 9, c.tfo2 = 7;
    fixture::carro(db, c);
    c = {};
    c.cod = "150", c.rel = 1, c.med = 2;
    fixture::carro(db, c);
    c = {};
    c.cod = "9", c.con = "V", c.med = 2;
    fixture::carro(db, c);
    c = {};
    c.emp = "002", c.cod = "100", c.cfa = 2010, c.mca = 100, c.med = 2.6;
    fixture::carro(db, c);

    using fixture::Abast;
    auto a = [&](const QString& emp, const QDate& d, const QString& car, int seq, double km,
                 double diesel, double rep, double hfi, double agua = 0, double arla = 0) {
        Abast x;
        x.emp = emp, x.dat = d, x.car = car, x.seq = seq, x.km = km, x.diesel = diesel;
        x.rep = rep, x.hin = hfi - km, x.hfi = hfi, x.agua = agua, x.arla = arla;
        fixture::abast(db, x);
    };
    a("001", QDate(2025, 2, 28), "100", 1, 500, 200, 0, 1000);
    a("001", QDate(2025, 3, 3), "100", 1, 250, 100, 1.5, 1250);
    a("001", D2, "100", 1, 300, 120, 0, 1550, 2, 5);
    a("001", D2, "100", 2, 0.5, 0, 0, 1550.5);
    a("001", QDate(2025, 3, 5), "1000", 1, 400, 160, 0, 90400);
    a("001", D2, "30", 1, 100, 40, 0.5, 5100);
    a("001", D2, "150", 1, 0.9, 0.5, 0, 300.9);
    a("002", D2, "100", 1, 999, 333, 3, 77999);
}

daily_consumption::Params base() {
    daily_consumption::Params p;
    p.session = fixture::reportSession();
    p.dat1 = D1;
    p.dat2 = D2;
    return p;
}

// The vehicle lines of a text report: lines that start with a vehicle code.
QStringList vehicleLinesOf(const QString& path) {
    QStringList lines;
    for (const QString& l : printing::readTextReport(path)) {
        const QString code = l.left(9).trimmed();
        if (!code.isEmpty() && code.at(0).isDigit() && l.size() >= 120)
            lines << l;
    }
    return lines;
}

} // namespace

class TestDiario : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) { return dir_.filePath(name); }

private slots:
    void init() { fixture::reportSettings(dir_.path()); }
    void cleanup() {
        Clock::setFixed({});
        generic::linhas_por_pagina = 56;
    }

    // The bytes of spool file 023: vehicle lines with both headers, every text summary, and the
    // summaries placed by the line counter.
    void goldenText_data() {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<bool>("detalhado");
        QTest::addColumn<bool>("trocas");
        QTest::addColumn<bool>("hodometro");
        QTest::addColumn<int>("linhas");
        QTest::newRow("one company, odometer and oil columns")
            << "diario_empresa.txt" << false << true << true << true << 56;
        QTest::newRow("consolidated, summaries only")
            << "diario_consolidado.txt" << true << false << false << false << 56;
        QTest::newRow("summaries across pages")
            << "diario_paginas.txt" << false << true << true << false << 13;
    }
    void goldenText() {
        QFETCH(QString, golden);
        QFETCH(bool, consolidar);
        QFETCH(bool, detalhado);
        QFETCH(bool, trocas);
        QFETCH(bool, hodometro);
        QFETCH(int, linhas);
        TestDb t;
        garage(t.db());
        generic::linhas_por_pagina = linhas;
        daily_consumption::Params p = base();
        p.consolidar = consolidar;
        p.detalhado = detalhado;
        p.trocas = trocas;
        p.hodometro = hodometro;
        p.cod1 = "010";
        p.cod2 = "020";
        p.condicao = VehicleCondition::All;
        daily_consumption::writeText(t.db(), p, path(golden));
        QVERIFY(fixture::sameAsGolden(path(golden), golden));
    }

    // Vehicle lines: the range compares codes as text; a vehicle with less than a whole km and
    // litre is left out; one company's lines take only that company's records. Consolidated, a
    // code of two companies is listed for each, and every line takes the code's records of every
    // company, also those kept under a company where the code is not registered (30's under 003).
    void vehicleLines_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("car1");
        QTest::addColumn<QString>("car2");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("period"); // km and diesel of the period, as printed
        QTest::newRow("one company")
            << false << ""
            << "" << QStringList{"100", "1000", "30"}
            << QStringList{"      551       220", "      400       160", "      100        40"};
        QTest::newRow("range 100 to 200 as text")
            << false << "100"
            << "200" << QStringList{"100", "1000"}
            << QStringList{"      551       220", "      400       160"};
        QTest::newRow("consolidated") << true << ""
                                      << "" << QStringList{"100", "100", "1000", "30"}
                                      << QStringList{"    1,550       553", "    1,550       553",
                                                     "      400       160", "      150        60"};
    }
    void vehicleLines() {
        QFETCH(bool, consolidar);
        QFETCH(QString, car1);
        QFETCH(QString, car2);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, period);
        TestDb t;
        garage(t.db());
        fixture::Abast elsewhere;
        elsewhere.emp = "003", elsewhere.dat = QDate(2025, 3, 4), elsewhere.car = "30";
        elsewhere.km = 50, elsewhere.diesel = 20;
        fixture::abast(t.db(), elsewhere);
        daily_consumption::Params p = base();
        p.consolidar = consolidar;
        p.car1 = car1;
        p.car2 = car2;
        p.resumos.fill(false);
        daily_consumption::writeText(t.db(), p, path("linhas"));
        QStringList listed, periods;
        for (const QString& l : vehicleLinesOf(path("linhas"))) {
            listed << l.left(9).trimmed();
            periods << l.mid(87, 19);
        }
        QCOMPARE(listed, codes);
        QCOMPARE(periods, period);
    }

    // The per-vehicle layout: day and period figures, blanks where a ratio, water or ARLA has
    // nothing, service km, and the vehicles the graphic leaves out.
    void vehicleLayout() {
        TestDb t;
        garage(t.db());
        daily_consumption::Params p = base();
        p.resumos.fill(false);
        p.cod1 = "010";
        p.apoio = true;
        p.trocas = true;
        const rpt::PageModel m = layOut(daily_consumption::graphic(t.db(), p));
        QCOMPARE(m.pageCount(), 1);
        // 1000 is a support vehicle, 150 is left out of reports, 200 prints with zeros.
        QCOMPARE(m.texts(1, "C_COD"), (QStringList{"100", "200", "30"}));
        QCOMPARE(m.texts(1, "cabec"),
                 QStringList{"Relatório Diário no Período de 01/03/2025 a 10/03/2025"});
        QCOMPARE(m.texts(1, "cabec2"), QStringList{"NO DIA 10/03/2025"});
        QCOMPARE(m.texts(1, "ser1"), QStringList{"010"});
        QCOMPARE(m.texts(1, "vser1"), (QStringList{"5,001", " ", " "}));
        QCOMPARE(m.texts(1, "C_KM"), (QStringList{"123,456.7", "0.0", "0.0"}));
        QCOMPARE(m.texts(1, "tro1"), (QStringList{"1,500", "300", "0"}));
        QCOMPARE(m.texts(1, "dia1"), (QStringList{"301", "0", "100"}));
        QCOMPARE(m.texts(1, "dia2"), (QStringList{"120.0", "0.0", "40.0"}));
        QCOMPARE(m.texts(1, "dia4"), (QStringList{"2.50", " ", "2.50"}));
        QCOMPARE(m.texts(1, "agua1"), (QStringList{"2.0", " ", " "}));
        QCOMPARE(m.texts(1, "arla1"), (QStringList{"5.0", " ", " "}));
        QCOMPARE(m.texts(1, "mes1"), (QStringList{"551", "0", "100"}));
        QCOMPARE(m.texts(1, "mes4"), (QStringList{"2.50", " ", "2.50"}));
        QCOMPARE(m.texts(1, "C_MED"), (QStringList{"2.50", "2.80", "2.20"}));

        p.trocas = false;
        p.apoio = false;
        const rpt::PageModel plain = layOut(daily_consumption::graphic(t.db(), p));
        QCOMPARE(plain.texts(1, "C_COD"), (QStringList{"100", "1000", "200", "30"}));
        QCOMPARE(plain.texts(1, "troca"), QStringList{" "});
        QCOMPARE(plain.texts(1, "tro1"), QStringList(4, QString()));
    }

    // The per-vehicle layout of one company orders by condition before the code, so with "Todos"
    // the sold and scrapped vehicles follow the active ones, each line with its company's
    // records; consolidated, by code alone, each line with the code's records of every company.
    void vehicleLayoutOrder_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("periodKm");
        QTest::newRow("one company") << false << QStringList{"100", "1000", "200", "30", "05", "9"}
                                     << QStringList{"551", "400", "0", "100", "0", "0"};
        QTest::newRow("consolidated")
            << true << QStringList{"05", "100", "100", "1000", "200", "30", "9"}
            << QStringList{"0", "1,550", "1,550", "400", "0", "100", "0"};
    }
    void vehicleLayoutOrder() {
        QFETCH(bool, consolidar);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, periodKm);
        TestDb t;
        garage(t.db());
        fixture::Carro c;
        c.cod = "05", c.con = "S";
        fixture::carro(t.db(), c);
        daily_consumption::Params p = base();
        p.resumos.fill(false);
        p.condicao = VehicleCondition::All;
        p.consolidar = consolidar;
        const rpt::PageModel m = layOut(daily_consumption::graphic(t.db(), p));
        QCOMPARE(m.texts(1, "C_COD"), codes);
        QCOMPARE(m.texts(1, "mes1"), periodKm);
    }

    // The odometer column reads the vehicle code's fuellings of every company, also when one
    // company is listed: 100 of 001 shows the 77,999 its code reached under 002.
    void odometerAnyCompany() {
        TestDb t;
        garage(t.db());
        daily_consumption::Params p = base();
        p.resumos.fill(false);
        p.hodometro = true;
        daily_consumption::writeText(t.db(), p, path("hod.txt"));
        QString line;
        for (const QString& l : printing::readTextReport(path("hod.txt")))
            if (l.startsWith(QStringLiteral("100      ")))
                line = l;
        QCOMPARE(line.mid(25, 8), QStringLiteral(" 77,999 "));
    }

    // Each summary layout: one line per group with records, vehicles counted once per company,
    // descriptions from the catalogues, the ideal as the mean of the vehicles' own, and totals.
    void summaryLayouts_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("first"); // the group column's item
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("quant");
        QTest::addColumn<QStringList>("ideal");
        QTest::addColumn<QString>("totalIdeal");
        QTest::newRow("year") << 0 << "ano" << QStringList{"2012", "2015", "2018"} << QStringList{}
                              << QStringList{"1", "1", "1"} << QStringList{"2.20", "2.50", "3.00"}
                              << "2.57";
        QTest::newRow("chassis") << 1 << "cod" << QStringList{"001", "002"}
                                 << QStringList{"MERCEDES-BENZ BRASIL - OF-1721 EURO V",
                                                "VOLKSWAGEN - 17.230 OD"}
                                 << QStringList{"2", "1"} << QStringList{"2.35", "3.00"} << "2.57";
        QTest::newRow("body") << 2 << "cod" << QStringList{"010"}
                              << QStringList{"CAIO - APACHE VIP"} << QStringList{"3"}
                              << QStringList{"2.57"} << "2.57";
        QTest::newRow("motor") << 3 << "cod" << QStringList{"01", "02"}
                               << QStringList{"DIESEL ELETRONICO ", " "} << QStringList{"2", "1"}
                               << QStringList{"2.75", "2.20"} << "2.57";
        QTest::newRow("fleet type, 9 has no label")
            << 4 << "cod" << QStringList{"1", "2", "9"} << QStringList{"MUNICIPAL", "APOIO", ""}
            << QStringList{"1", "1", "1"} << QStringList{"2.50", "3.00", "2.20"} << "2.57";
        QTest::newRow("fleet model")
            << 5 << "cod" << QStringList{"0", "1", "7"}
            << QStringList{"CONVENCIONAL", "CONVENCIONAL COM AR", ""} << QStringList{"1", "1", "1"}
            << QStringList{"3.00", "2.50", "2.20"} << "2.57";
        QTest::newRow("other characteristic, 0 has none")
            << 6 << "cod" << QStringList{"0", "1"} << QStringList{"", "ARTICULADO"}
            << QStringList{"2", "1"} << QStringList{"2.60", "2.50"} << "2.57";
    }
    void summaryLayouts() {
        QFETCH(int, member);
        QFETCH(QString, first);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, quant);
        QFETCH(QStringList, ideal);
        QFETCH(QString, totalIdeal);
        TestDb t;
        garage(t.db());
        daily_consumption::Params p = base();
        p.detalhado = false;
        p.resumos.fill(false);
        p.resumos[member] = true;
        p.trocas = true;
        const rpt::PageModel m = layOut(daily_consumption::graphic(t.db(), p));
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.texts(1, first), groups);
        if (member > 0)
            QCOMPARE(m.texts(1, "des"), descriptions);
        QCOMPARE(m.texts(1, "num"), quant);
        QCOMPARE(m.texts(1, "med"), ideal);
        QCOMPARE(m.texts(1, "tnum"), QStringList{"3"});
        QCOMPARE(m.texts(1, "tmed"), QStringList{totalIdeal});
        // Day: 100 (301 km, 120 l) and 30 (100 km, 40 l); 1000 has no record on the day.
        QCOMPARE(m.texts(1, "tdia1"), QStringList{"401"});
        QCOMPARE(m.texts(1, "tmes1"), QStringList{"1,051"});
        QCOMPARE(m.texts(1, "ttro1"), QStringList{"2,300"});
        const bool waterArla = member <= 1;
        QCOMPARE(m.texts(1, "tdia5"), QStringList{waterArla ? "2.0" : "0.31"});
        QCOMPARE(m.pagesWith("tot"), QList<int>{1});
    }

    // Graphic output asks for the per-vehicle layout and the checked summaries in order; with
    // summaries only and none checked nothing is laid out; the seventh summary has no text.
    void composite() {
        TestDb t;
        garage(t.db());
        daily_consumption::Params p = base();
        p.detalhado = false;
        p.resumos.fill(false);
        QVERIFY(daily_consumption::graphic(t.db(), p).isEmpty());
        p.resumos[6] = true;
        QCOMPARE(daily_consumption::graphic(t.db(), p).size(), 1);
        daily_consumption::writeText(t.db(), p, path("so7"));
        const QStringList lines = printing::readTextReport(path("so7"));
        QCOMPARE(lines.size(), 8); // page 1 header and the last form feed only
        p.detalhado = true;
        p.resumos.fill(true);
        const rpt::PageModel m = layOut(daily_consumption::graphic(t.db(), p));
        QCOMPARE(m.pagesWith("QRBand2").size(), 0);
        QCOMPARE(m.pagesWith("tot"), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
    }

    // The form: an unknown service is refused and emptied; an empty one says nothing; closing
    // empties the period; the print handler follows tipo_imp.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_diario f(t.db());
        f.show();
        auto* cod1 = f.findChild<TTextEdit*>("cod1");
        cod1->setText("99");
        cod1->leave();
        QCOMPARE(d.texts(), QStringList{Tdvo_diario::ServicoNaoEncontrado});
        QCOMPARE(cod1->text(), QString());
        d.clear();
        cod1->leave();
        cod1->setText("10");
        cod1->leave();
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(cod1->text(), QStringLiteral("010"));

        auto* vis = f.findChild<QPushButton*>("visualizar");
        f.findChild<TDataEdit*>("dat1")->setText("01/03/2025");
        f.findChild<TDataEdit*>("dat1")->leave();
        QVERIFY(!vis->isEnabled());
        f.findChild<TDataEdit*>("dat2")->setText("10/03/2025");
        f.findChild<TDataEdit*>("dat2")->leave();
        QVERIFY(vis->isEnabled());
        QVERIFY(f.findChild<QCheckBox*>("res7")->isChecked());
        QVERIFY(f.findChild<QRadioButton*>("tipo_a")->isChecked());

        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(23, QStringLiteral("JOSE")));
        QVERIFY(generic::impressao_condensada);
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(0);
        f.findChild<QRadioButton*>("tip_1")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, (QStringList{"T_Visualizar", "preview"}));
        QCOMPARE(f.lastPageModel().pageCount(), 7);

        f.reject();
        QCOMPARE(f.findChild<TDataEdit*>("dat1")->text(), TDataEdit::Blank);
        QVERIFY(!vis->isEnabled());
    }
};

DARVO_TEST(TestDiario)

} // namespace test_diario

#include "test_diario.moc"
