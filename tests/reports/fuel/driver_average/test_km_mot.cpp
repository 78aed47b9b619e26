// Km per litre per driver: the summary layout's chassis columns and averages, the detailed
// layout, the text file (by shift rows or by the driver named on the fuellings), a day counted
// once whatever the number of shift rows, and the form's dispatch and ranges.

#include "controls/dataedit.h"
#include "form_driver.h"
#include "fuel_fixture.h"
#include "printing/text_report.h"
#include "reports/fuel/driver_average/driver_km_per_litre.h"
#include "reports/fuel/driver_average/dvo_km_mot.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_km_mot {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

void vehicle(db::Database& db, const QString& emp, const QString& cod, const QString& cma,
             int tfo = 1) {
    fixture::Carro c;
    c.emp = emp;
    c.cod = cod;
    c.cma = cma;
    c.tfo = tfo;
    fixture::carro(db, c);
}

void fuelling(db::Database& db, const QString& emp, const QString& car, int day, double km,
              double diesel, int seq = 1) {
    fixture::Abast a;
    a.emp = emp;
    a.car = car;
    a.dat = QDate(2024, 5, day);
    a.km = km;
    a.diesel = diesel;
    a.seq = seq;
    fixture::abast(db, a);
}

void shift(db::Database& db, const QString& mot, const QString& car, int day) {
    fixture::RevenueShift t;
    t.mot = mot;
    t.car = car;
    t.dat = QDate(2024, 5, day);
    fixture::troca(db, t);
}

void employee(db::Database& db, const QString& cod, const QString& nom, const QString& ccu,
              const QString& fun, const QString& con) {
    db::execute(db,
                "INSERT INTO FOLFUNCI (FP_EMP, FP_COD, FP_NOM, FP_FUN, FP_CON, FP_CCU) VALUES "
                "('001', ?, ?, ?, ?, ?)",
                {cod, nom, fun, con, ccu});
    db::execute(db,
                "INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_GR, F_CON, F_FUN, F_CCU) VALUES "
                "('001', ?, ?, ?, ?, ?, ?)",
                {cod, nom, fun == "0001" ? 2 : 4, con, fun, ccu});
}

// Chassis 001 (OF1721) and 002 (B10M). Company 001: 10 (001), 20 (002), 30 (001, support);
// company 002 has its own 10 (002). ANA drove 10 twice on the 2nd, 20 and 30 that day; BETO drove
// 10 on the 3rd; CARLA is dismissed; DINO is no driver.
void garage(db::Database& db) {
    fixture::twoChassis(db);
    db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('A', 0)");
    db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('D', 1)");
    db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('0001', 'MOTORISTA', 2)");
    db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('0002', 'MECANICO', 1)");
    employee(db, "000001", "ANA", "0100", "0001", "A");
    employee(db, "000002", "BETO", "0200", "0001", "A");
    employee(db, "000003", "CARLA", "0100", "0001", "D");
    employee(db, "000004", "DINO", "0100", "0002", "A");
    vehicle(db, "001", "10", "001");
    vehicle(db, "001", "20", "002");
    vehicle(db, "001", "30", "001", 2);
    vehicle(db, "002", "10", "002");
    fuelling(db, "001", "10", 2, 100, 25, 1);
    fuelling(db, "001", "10", 2, 100, 25, 2);
    fuelling(db, "001", "10", 3, 300, 100);
    fuelling(db, "001", "20", 2, 150, 50);
    fuelling(db, "001", "30", 2, 999, 9);
    fuelling(db, "002", "10", 2, 80, 20);
    fuelling(db, "001", "10", 20, 5000, 10); // nobody's day
    shift(db, "000001", "10", 2);
    shift(db, "000001", "10", 2);
    shift(db, "000001", "20", 2);
    shift(db, "000001", "30", 2);
    shift(db, "000002", "10", 3);
    shift(db, "000003", "20", 3);
}

driver_km_per_litre::Params may() {
    driver_km_per_litre::Params p;
    p.session = fixture::reportSession();
    p.dat = QDate(2024, 5, 1);
    p.dat2 = QDate(2024, 5, 31);
    return p;
}

} // namespace

class TestKmMot : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // ANA's day on 10 counts once (two shift rows) with company 002's 10 on its own chassis; the
    // support vehicle counts nowhere; MÉDIA averages the column ratios whatever is shown.
    void summary_data() {
        QTest::addColumn<int>("apresentar");
        QTest::addColumn<QStringList>("media1");
        QTest::addColumn<QStringList>("media2");
        QTest::newRow("km") << int(driver_km_per_litre::Km) << QStringList{"200.0", "300.0"}
                            << QStringList{"230.0", " "};
        QTest::newRow("diesel") << int(driver_km_per_litre::Diesel) << QStringList{"50.0", "100.0"}
                                << QStringList{"70.0", " "};
        QTest::newRow("ratio") << int(driver_km_per_litre::Average) << QStringList{"4.00", "3.00"}
                               << QStringList{"3.29", " "};
    }
    void summary() {
        QFETCH(int, apresentar);
        QFETCH(QStringList, media1);
        QFETCH(QStringList, media2);
        TestDb t;
        garage(t.db());
        driver_km_per_litre::Params p = may();
        p.apresentar = apresentar;
        const rpt::PageModel m = layOut({driver_km_per_litre::summary(t.db(), p)});
        QCOMPARE(m.texts(1, "FP_COD"), (QStringList{"000001", "000002"}));
        QCOMPARE(m.texts(1, "media1"), media1);
        QCOMPARE(m.texts(1, "media2"), media2);
        QCOMPARE(m.texts(1, "media14"), (QStringList{"3.64", "3.00"}));
        QCOMPARE(m.texts(1, "cha1"), QStringList{"OF1721"});
        QCOMPARE(m.texts(1, "cha2"), QStringList{"B10M"});
        QCOMPARE(m.texts(1, "cha3"), QStringList{" "});
        // The fleet's columns take every fuelling of the period.
        QCOMPARE(m.texts(1, "tmedia1"), QStringList{"34.38"});
        QCOMPARE(m.texts(1, "tmedia2"), QStringList{"3.29"});
        QCOMPARE(m.texts(1, "tmedia14"), QStringList{"18.83"});
        QCOMPARE(m.texts(1, "titulo"),
                 QStringList{"Média de Km por Motorista no Período de: 01/05/2024 a 31/05/2024"});
    }

    // Fourteen chassis models: the fourteenth (in code order) has no column and counts nowhere.
    void fourteenChassis() {
        TestDb t;
        garage(t.db());
        for (int i = 3; i <= 14; ++i) {
            const QString code = QString::number(i).rightJustified(3, u'0');
            db::execute(t.db(),
                        "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', ?, "
                        "'X', ?)",
                        {code, "M" + code});
            vehicle(t.db(), "001", "V" + code, code);
            fuelling(t.db(), "001", "V" + code, 4, 100, 50);
            shift(t.db(), "000002", "V" + code, 4);
        }
        const rpt::PageModel m = layOut({driver_km_per_litre::summary(t.db(), may())});
        QCOMPARE(m.texts(1, "cha13"), QStringList{"M013"});
        QVERIFY(m.pages.at(0).find("cha14") == nullptr);
        // BETO: 3.00 on OF1721, 2.00 on each of the eleven other columns, M014 nowhere.
        QCOMPARE(m.texts(1, "media13"), (QStringList{" ", "2.00"}));
        QCOMPARE(m.texts(1, "media14"), (QStringList{"3.64", "2.08"}));
    }

    // A row per driver, day and vehicle: the day's fuellings of the vehicle in every company,
    // the driver shown on his first row, days without km or diesel left out.
    void detailed() {
        TestDb t;
        garage(t.db());
        const rpt::PageModel m = layOut({driver_km_per_litre::detailed(t.db(), may())});
        QCOMPARE(m.texts(1, "veiculo"), (QStringList{"10", "20", "10"}));
        QCOMPARE(m.texts(1, "data"), (QStringList{"02/05/2024", "02/05/2024", "03/05/2024"}));
        QCOMPARE(m.texts(1, "km"), (QStringList{"280.0", "150.0", "300.0"}));
        QCOMPARE(m.texts(1, "diesel"), (QStringList{"70.0", "50.0", "100.0"}));
        QCOMPARE(m.texts(1, "media"), (QStringList{"4.00", "3.00", "3.00"}));
        QCOMPARE(m.texts(1, "F_NOM"), (QStringList{"ANA", "", "BETO"}));
        QCOMPARE(m.texts(1, "chassi"), (QStringList{"OF1721", "B10M", "OF1721"}));
        QCOMPARE(m.texts(1, "tmedia"), QStringList{"3.33"});

        // One run laid out twice (print after preview) prints the same rows and average.
        const Composite twice{driver_km_per_litre::detailed(t.db(), may())};
        QCOMPARE(layOut(twice).texts(1, "veiculo"), m.texts(1, "veiculo"));
        QCOMPARE(layOut(twice).texts(1, "tmedia"), QStringList{"3.33"});
    }

    // One code in both companies, each company's row counted, a support vehicle or missing: the
    // day sums the counted ones, its chassis is the first counted company's.
    void detailedOneCodeInTwoCompanies_data() {
        QTest::addColumn<int>("first");  // company 001's vehicle 40: 0 none, 1 counted, 2 support
        QTest::addColumn<int>("second"); // company 002's
        QTest::addColumn<QStringList>("km");
        QTest::addColumn<QStringList>("chassi");
        const QStringList km{"280.0", "150.0", "300.0"};
        const QStringList chassi{"OF1721", "B10M", "OF1721"};
        QTest::newRow("both counted")
            << 1 << 1 << km + QStringList{"160.0"} << chassi + QStringList{"OF1721"};
        QTest::newRow("first support")
            << 2 << 1 << km + QStringList{"60.0"} << chassi + QStringList{"B10M"};
        QTest::newRow("second support")
            << 1 << 2 << km + QStringList{"100.0"} << chassi + QStringList{"OF1721"};
        QTest::newRow("first missing")
            << 0 << 1 << km + QStringList{"60.0"} << chassi + QStringList{"B10M"};
        QTest::newRow("none counted") << 2 << 0 << km << chassi;
    }
    void detailedOneCodeInTwoCompanies() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, km);
        QFETCH(QStringList, chassi);
        TestDb t;
        garage(t.db());
        if (first > 0)
            vehicle(t.db(), "001", "40", "001", first == 2 ? 2 : 1);
        if (second > 0)
            vehicle(t.db(), "002", "40", "002", second == 2 ? 2 : 1);
        fuelling(t.db(), "001", "40", 5, 100, 50);
        fuelling(t.db(), "002", "40", 5, 60, 20);
        shift(t.db(), "000002", "40", 5);
        const rpt::PageModel m = layOut({driver_km_per_litre::detailed(t.db(), may())});
        QCOMPARE(m.texts(1, "km"), km);
        QCOMPARE(m.texts(1, "chassi"), chassi);
    }

    // Two drivers of one name, in name order: each one's days stay together under his code
    // rather than alternating by date.
    void detailedSameName() {
        TestDb t;
        garage(t.db());
        employee(t.db(), "000005", "ANA", "0100", "0001", "A");
        fuelling(t.db(), "001", "20", 3, 120, 40);
        fuelling(t.db(), "001", "20", 4, 90, 30);
        shift(t.db(), "000005", "20", 3);
        shift(t.db(), "000001", "20", 4);
        driver_km_per_litre::Params p = may();
        p.ordem = driver_km_per_litre::Name;
        const rpt::PageModel m = layOut({driver_km_per_litre::detailed(t.db(), p)});
        QCOMPARE(m.texts(1, "F_COD"), (QStringList{"000001", "", "", "000005", "000002"}));
        QCOMPARE(m.texts(1, "data"), (QStringList{"02/05/2024", "02/05/2024", "04/05/2024",
                                                  "03/05/2024", "03/05/2024"}));
    }

    // A driver's rows in date order, then by vehicle code as text ("100" before "9"); a vehicle's
    // day once whatever its shift rows and companies; no row for a shift on a day without
    // fuellings or on an unregistered vehicle; the period's last day prints.
    void detailedRowOrder_data() {
        QTest::addColumn<QStringList>("shifts"); // driver, vehicle and day of May
        QTest::addColumn<QStringList>("F_COD");
        QTest::addColumn<QStringList>("veiculo");
        QTest::addColumn<QStringList>("data");
        QTest::addColumn<QStringList>("km");
        QTest::newRow("codes as text")
            << QStringList{"000001 9 2", "000001 100 2", "000001 9 1"}
            << QStringList{"000001", "", ""} << QStringList{"9", "100", "9"}
            << QStringList{"01/05/2024", "02/05/2024", "02/05/2024"}
            << QStringList{"50.0", "200.0", "160.0"};
        QTest::newRow("a day once")
            << QStringList{"000001 9 2", "000001 9 2", "000001 9 2"} << QStringList{"000001"}
            << QStringList{"9"} << QStringList{"02/05/2024"} << QStringList{"160.0"};
        QTest::newRow("days without fuellings")
            << QStringList{"000001 20 2", "000001 77 2", "000001 100 3", "000001 20 31"}
            << QStringList{"000001"} << QStringList{"20"} << QStringList{"31/05/2024"}
            << QStringList{"70.0"};
        QTest::newRow("two drivers on one day")
            << QStringList{"000002 100 2", "000001 100 2", "000002 9 1"}
            << QStringList{"000001", "000002", ""} << QStringList{"100", "9", "100"}
            << QStringList{"02/05/2024", "01/05/2024", "02/05/2024"}
            << QStringList{"200.0", "50.0", "200.0"};
        QTest::newRow("nobody's day") << QStringList{"000003 9 1"} << QStringList{} << QStringList{}
                                      << QStringList{} << QStringList{};
    }
    void detailedRowOrder() {
        QFETCH(QStringList, shifts);
        TestDb t;
        db::Database& db = t.db();
        fixture::twoChassis(db);
        db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('A', 0)");
        db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('0001', 'MOTORISTA', 2)");
        employee(db, "000001", "ANA", "0100", "0001", "A");
        employee(db, "000002", "BETO", "0200", "0001", "A");
        vehicle(db, "001", "9", "001");
        vehicle(db, "001", "100", "002");
        vehicle(db, "001", "20", "001");
        vehicle(db, "002", "9", "002");
        fuelling(db, "001", "9", 1, 50, 10);
        fuelling(db, "001", "9", 2, 100, 25);
        fuelling(db, "002", "9", 2, 60, 20);
        fuelling(db, "001", "100", 2, 200, 50);
        fuelling(db, "001", "20", 31, 70, 35);
        fuelling(db, "001", "77", 2, 500, 100); // no registry row
        for (const QDate& outside : {QDate(2024, 4, 30), QDate(2024, 6, 1)}) {
            fixture::Abast a;
            a.car = QStringLiteral("9");
            a.dat = outside;
            a.km = 1000;
            a.diesel = 10;
            fixture::abast(db, a);
            fixture::RevenueShift s;
            s.car = a.car;
            s.dat = outside;
            fixture::troca(db, s);
        }
        for (const QString& s : std::as_const(shifts)) {
            const QStringList parts = s.split(u' ');
            shift(db, parts.at(0), parts.at(1), parts.at(2).toInt());
        }
        const rpt::PageModel m = layOut({driver_km_per_litre::detailed(db, may())});
        QTEST(m.texts(1, "F_COD"), "F_COD");
        QTEST(m.texts(1, "veiculo"), "veiculo");
        QTEST(m.texts(1, "data"), "data");
        QTEST(m.texts(1, "km"), "km");
    }

    // Many rows: each driver's block starts with his code, name and the frame line, also past a
    // page break and when his code is in both companies (consolidated, a block each); km without
    // diesel has a blank ratio, a day without either has no row; an empty name or a vehicle whose
    // chassis is not registered prints blank.
    void detailedPages_data() {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("bothCompanies"); // the first driver's code also in company 002
        QTest::addColumn<bool>("severalPages");
        QTest::newRow("one page") << 2 << 6 << false << false;
        QTest::newRow("a driver over page breaks") << 1 << 150 << false << true;
        QTest::newRow("drivers over page breaks") << 5 << 40 << false << true;
        QTest::newRow("one code in both companies") << 2 << 45 << true << true;
    }
    void detailedPages() {
        QFETCH(int, drivers);
        QFETCH(int, days);
        QFETCH(bool, bothCompanies);
        QFETCH(bool, severalPages);
        TestDb t;
        db::Database& db = t.db();
        fixture::twoChassis(db);
        db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('A', 0)");
        db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('0001', 'MOTORISTA', 2)");
        vehicle(db, "001", "20", "002");
        vehicle(db, "001", "50", "099");       // its chassis is not registered
        QList<QPair<QString, QString>> blocks; // code and name, in print order
        for (int k = 0; k < drivers; ++k) {
            const QString code = QStringLiteral("1000%1").arg(k, 2, 10, QLatin1Char('0'));
            const QString name = k == 1 ? QString() : QStringLiteral("MOT ") + code;
            employee(db, code, name, "0100", "0001", "A");
            blocks.append({code, name});
        }
        if (bothCompanies) {
            db::execute(db,
                        "INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_GR, F_CON, F_FUN, F_CCU) "
                        "VALUES ('002', ?, 'OUTRO', 2, 'A', '0001', '0100')",
                        {blocks.first().first});
            blocks.append({blocks.first().first, QStringLiteral("OUTRO")});
        }
        struct Day {
            QString data, veiculo, km, media, chassi;
        };
        QList<Day> printed;
        for (int d = 0; d < days; ++d) {
            fixture::Abast a;
            a.dat = QDate(2024, 1, 1).addDays(d);
            a.car = d % 4 == 0 ? QStringLiteral("50") : QStringLiteral("20");
            a.km = d % 7 == 3 ? 0 : 100 + d;
            a.diesel = d % 7 == 3 || d % 5 == 0 ? 0 : 20;
            fixture::abast(db, a);
            for (const auto& [code, name] : std::as_const(blocks).first(drivers)) {
                fixture::RevenueShift s;
                s.dat = a.dat;
                s.car = a.car;
                s.mot = code;
                fixture::troca(db, s);
            }
            if (a.km == 0 && a.diesel == 0)
                continue;
            printed.append(
                {a.dat.toString(QStringLiteral("dd/MM/yyyy")), a.car, QString::number(a.km, 'f', 1),
                 a.diesel > 0 ? QString::number(a.km / a.diesel, 'f', 2) : QStringLiteral(" "),
                 a.car == u"20" ? QStringLiteral("B10M") : QString()});
        }
        QStringList code, name, data, veiculo, km, media, chassi;
        for (const auto& [c, n] : std::as_const(blocks))
            for (qsizetype i = 0; i < printed.size(); ++i) {
                code << (i == 0 ? c : QString());
                name << (i == 0 ? n : QString());
                data << printed.at(i).data;
                veiculo << printed.at(i).veiculo;
                km << printed.at(i).km;
                media << printed.at(i).media;
                chassi << printed.at(i).chassi;
            }
        driver_km_per_litre::Params p = may();
        p.dat = QDate(2024, 1, 1);
        p.dat2 = QDate(2024, 12, 31);
        const rpt::PageModel m = layOut({driver_km_per_litre::detailed(db, p)});
        QCOMPARE(m.pageCount() > 1, severalPages);
        const auto all = [&m](const QString& item) {
            QStringList texts;
            for (int page = 1; page <= m.pageCount(); ++page)
                texts << m.texts(page, item);
            return texts;
        };
        QCOMPARE(all("F_COD"), code);
        QCOMPARE(all("F_NOM"), name);
        QCOMPARE(all("data"), data);
        QCOMPARE(all("veiculo"), veiculo);
        QCOMPARE(all("km"), km);
        QCOMPARE(all("media"), media);
        QCOMPARE(all("chassi"), chassi);
        // The frame line on each page stands over the block's first row, and only there.
        for (int page = 0; page < m.pageCount(); ++page) {
            QList<double> lines, firsts;
            for (const rpt::PageItem& item : m.pages.at(page).items) {
                if (item.name() == u"topo")
                    lines << item.rect.top();
                else if (item.name() == u"F_COD" && !item.text.isEmpty())
                    firsts << item.rect.top();
            }
            QCOMPARE(lines, firsts);
        }
        QCOMPARE(m.pagesWith("tmedia"), QList<int>{m.pageCount()});
    }

    // The text file: drivers only, each day of his counted once, or with P_MOT "S" the
    // fuellings naming him.
    void text_data() {
        QTest::addColumn<bool>("byFuelling");
        QTest::addColumn<QString>("golden");
        QTest::newRow("shift rows") << false << "km_mot.321";
        QTest::newRow("driver on the fuelling") << true << "km_mot_p_mot.321";
    }
    void text() {
        QFETCH(bool, byFuelling);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        db::execute(t.db(), "UPDATE MANABAST SET A_MOT = '000002' WHERE A_CAR = ?",
                    {QString("20").leftJustified(8)});
        driver_km_per_litre::Params p = may();
        p.driverAtFuelling = byFuelling;
        const QString path = dir_.filePath(golden);
        driver_km_per_litre::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Only a driver's first thirteen vehicles (by day, then code) count in the text, and a
    // vehicle he drove on a day without fuellings takes its place among them: ANA drove V00 (no
    // fuellings), V01..V12 (100 km, 50 l each) and V13 (1000 km, 10 l), a day each in that order,
    // or all on one day with the shift rows written from V13 down.
    void textFirstThirteenVehicles_data() {
        QTest::addColumn<bool>("oneDay");
        QTest::newRow("a day each") << false;
        QTest::newRow("one day, rows in reverse") << true;
    }
    void textFirstThirteenVehicles() {
        QFETCH(bool, oneDay);
        TestDb t;
        fixture::twoChassis(t.db());
        db::execute(t.db(), "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('A', 0)");
        db::execute(t.db(),
                    "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('0001', 'MOTORISTA', 2)");
        employee(t.db(), "000001", "ANA", "0100", "0001", "A");
        for (int n = 0; n <= 13; ++n) {
            const int k = oneDay ? 13 - n : n;
            const int day = oneDay ? 1 : k + 1;
            const QString car = QStringLiteral("V%1").arg(k, 2, 10, QChar(u'0'));
            vehicle(t.db(), "001", car, "001");
            shift(t.db(), "000001", car, day);
            if (k >= 1)
                fuelling(t.db(), "001", car, day, k == 13 ? 1000 : 100, k == 13 ? 10 : 50);
        }
        const QString path = dir_.filePath(QStringLiteral("first13.321"));
        driver_km_per_litre::writeText(t.db(), may(), path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString ana;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("000001 ANA")))
                ana = line.trimmed();
        // 1,200 km on 600 l in the chassis column and in MÉDIA; V13 counted would give 3.61.
        QCOMPARE(ana.simplified(), QStringLiteral("000001 ANA 2.00 2.00"));
    }

    // "Relatório Detalhado" is a layout even with text output; only the chosen order's range is
    // open.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_km_mot f(t.db());
        f.show();
        QVERIFY(fixture::child<QLineEdit>(f, "r1")->isEnabled());
        QVERIFY(!fixture::child<QLineEdit>(f, "n1")->isEnabled());
        fixture::child<QLineEdit>(f, "r1")->setText("000001");
        fixture::child<QRadioButton>(f, "o4")->click();
        QVERIFY(fixture::child<QLineEdit>(f, "n1")->isEnabled());
        QVERIFY(!fixture::child<QLineEdit>(f, "r1")->isEnabled());
        QCOMPARE(fixture::child<QLineEdit>(f, "r1")->text(), QString());
        fixture::typeAndLeave(f, "dat1", "01/05/2024");
        fixture::typeAndLeave(f, "dat2", "31/05/2024");
        fixture::child<QComboBox>(f, "tipo_relat")->setCurrentIndex(0);
        fixture::child<QComboBox>(f, "tipo_imp")->setCurrentIndex(1);
        fixture::click(f, "visualizar");
        QCOMPARE(d.modalForms, QStringList{"preview"});
        QCOMPARE(f.lastPageModel().texts(1, "veiculo").size(), 3);
        QVERIFY(f.lastSpoolPath().isEmpty());
    }
};

DARVO_TEST(TestKmMot)

} // namespace test_km_mot

#include "test_km_mot.moc"
