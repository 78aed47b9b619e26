// The diesel tax refund file: the month's records byte for byte, the vehicles left out, the total
// shown, and a period of two months refused with no file touched.

#include "controls/dataedit.h"
#include "core/generic.h"
#include "form_driver.h"
#include "fuel_fixture.h"
#include "printing/text_report.h"
#include "reports/fuel/diesel_tax_refund/dvo_ressarcimento_icms.h"
#include "reports/fuel/diesel_tax_refund/tax_refund_file.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_ressarcimento {

using namespace reports::fuel;

namespace {

// Checks the monthly tax refund file against a small set of vehicles, fuellings and shift rows
// whose sums can be worked out by hand. march() fills a fresh TestDb, and the tests then either
// call tax_refund_file::generate directly and inspect the returned path, refusal, list and total,
// or drive the form to the same results. Output goes to a temporary folder shared by the tests, so
// init() clears the month files before each one. Month names and the formatting of the total are
// checked apart, without a database.
void chassisNumber(db::Database& db, const QString& emp, const QString& car, const QString& cnu) {
    // The code is padded to eight characters, the same width at which it appears in the list of
    // vehicles left out.
    db::execute(db, "UPDATE MANCARRO SET C_CNU = ? WHERE C_EMP = ? AND C_COD = ?",
                {cnu, emp, car.leftJustified(8)});
}

void fuelling(db::Database& db, const QString& emp, const QDate& d, const QString& car, double km,
              double diesel, int seq = 1) {
    fixture::Abast a;
    a.emp = emp;
    a.dat = d;
    a.car = car;
    a.km = km;
    a.diesel = diesel;
    a.seq = seq;
    fixture::abast(db, a);
}

void shift(db::Database& db, const QString& emp, const QDate& d, const QString& car,
           const QString& lin, double km, double kmi = 0) {
    fixture::RevenueShift t;
    t.emp = emp;
    t.dat = d;
    t.car = car;
    t.lin = lin;
    t.km = km;
    t.kmi = kmi;
    fixture::troca(db, t);
}

// March 2024 of company 001:
// 100: 300 km, 90 l over lines 101 (200 km on two days) and 102 (100 km);
// 200: no chassis number; 300: no shift rows; 400: 250 km over 102 (200) and 101 (100), the
// correction on line 101; 500 of company 002 and a fuelling of April stay out.
void march(db::Database& db) {
    for (const char* cod : {"100", "200", "300", "400"}) {
        fixture::Carro c;
        c.cod = cod;
        fixture::carro(db, c);
    }
    fixture::Carro other;
    other.emp = "002";
    other.cod = "500";
    fixture::carro(db, other);
    chassisNumber(db, "001", "100", "9BM3840731B123456");
    chassisNumber(db, "001", "300", "9BM3840731B300300");
    chassisNumber(db, "001", "400", "9BWZZZ377VT004251ABC");
    // This vehicle has a chassis number, so only the company filter can keep it out of the file
    // and the list.
    chassisNumber(db, "002", "500", "9BM0000000000500");
    const QDate d(2024, 3, 4);
    fuelling(db, "001", d, "100", 200, 60);
    fuelling(db, "001", d.addDays(1), "100", 100, 30);
    // The list shows these 120.50 km from the fuelling, not the 120 km of the shift row below.
    // Counted by mistake, they would raise the total from 630 to 750.5.
    fuelling(db, "001", d, "200", 120.5, 40);
    fuelling(db, "001", d, "300", 80, 20);
    fuelling(db, "001", d, "400", 250, 90);
    fuelling(db, "002", d, "500", 999, 99);
    // Falls one day after the period. If it leaked in, the total would be 1130 instead of 630.
    fuelling(db, "001", QDate(2024, 4, 1), "100", 500, 100);
    shift(db, "001", d, "100", "101", 150, 0);
    shift(db, "001", d.addDays(1), "100", "101", 40, 10);
    shift(db, "001", d, "100", "102", 100, 0);
    shift(db, "001", d, "200", "101", 120, 0);
    shift(db, "001", d, "400", "102", 200, 0);
    shift(db, "001", d, "400", "101", 100, 0);
    shift(db, "002", d, "500", "101", 999, 0);
    shift(db, "002", d, "400", "101", 999, 0); // another company's rows of the code
}

} // namespace

class TestRessarcimento : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test would still be there for the
    // next.
    QTemporaryDir dir_;

private slots:
    // Qt Test calls this before each test function and each data row. Without the removal, a
    // MAR2024.ICMS left by monthFile() would break the folder listing in twoMonthsRefused().
    void init() {
        fixture::reportSettings(dir_.path());
        QDir d(dir_.path());
        for (const QString& f : d.entryList({"*.ICMS"}, QDir::Files))
            d.remove(f);
    }
    void cleanup() { Clock::setFixed({}); }

    // The days differ (31, 1, 5) because only month and year may matter. March keeps its Ç in the
    // label, while the file name stays plain ASCII.
    void monthNames_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("file");
        QTest::newRow("January") << QDate(2024, 1, 31) << "JANEIRO/2024"
                                 << "JAN2024.ICMS";
        QTest::newRow("March") << QDate(2024, 3, 1) << "MARÇO/2024"
                               << "MAR2024.ICMS";
        QTest::newRow("December") << QDate(2025, 12, 5) << "DEZEMBRO/2025"
                                  << "DEZ2025.ICMS";
    }
    void monthNames() {
        QFETCH(QDate, date);
        QFETCH(QString, label);
        QFETCH(QString, file);
        QCOMPARE(tax_refund_file::monthLabel(date), label);
        QCOMPARE(tax_refund_file::fileName(date), file);
    }

    // The records in Windows-1252 with CR LF, litres before km, the correction on the first line
    // in line-code order; vehicles without chassis number listed and left out of the total.
    void monthFile() {
        TestDb t;
        march(t.db());
        const tax_refund_file::Result r = tax_refund_file::generate(
            t.db(), QStringLiteral("001"), QDate(2024, 3, 1), QDate(2024, 3, 31), dir_.path());
        QVERIFY(r.refusal.isEmpty());
        QCOMPARE(r.path, dir_.filePath("MAR2024.ICMS"));
        QVERIFY(fixture::sameAsGolden(r.path, "icms_mar2024.txt"));
        const QByteArray bytes = fixture::readFile(r.path);
        // Ç is the single byte C7 in Windows-1252 but two bytes in UTF-8. The escape ends before
        // the O, which is not a hex digit.
        QVERIFY(bytes.contains("MAR\xC7O/2024\r\n"));
        QCOMPARE(r.localizados,
                 QStringLiteral("200     ") + QStringLiteral("   ") + QStringLiteral("    120.50"));
        // 300 km of vehicle 100, 80 of 300 and 250 of 400. Vehicle 300 counts although it has no
        // shift rows.
        QCOMPARE(tax_refund_file::totalText(r.total), QStringLiteral("630"));
    }

    // Another month's file already there is not touched by a refused period.
    void twoMonthsRefused() {
        TestDb t;
        march(t.db());
        // Named after the month in which the refused period starts, the file most at risk if
        // output were opened before the dates are checked.
        QFile old(dir_.filePath("FEV2024.ICMS"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\r\n");
        old.close();
        const tax_refund_file::Result r = tax_refund_file::generate(
            t.db(), QStringLiteral("001"), QDate(2024, 2, 25), QDate(2024, 3, 3), dir_.path());
        QCOMPARE(r.refusal, QStringLiteral("Indique um período dentro do mesmo Mês e Ano"));
        QVERIFY(r.path.isEmpty());
        QCOMPARE(QDir(dir_.path()).entryList({"*.ICMS"}, QDir::Files), QStringList{"FEV2024.ICMS"});
        QCOMPARE(fixture::readFile(dir_.filePath("FEV2024.ICMS")), QByteArray("kept\r\n"));
        // The same month in two different years: comparing month numbers alone would accept it.
        const tax_refund_file::Result y = tax_refund_file::generate(
            t.db(), QStringLiteral("001"), QDate(2023, 3, 1), QDate(2024, 3, 31), dir_.path());
        QCOMPARE(y.refusal, r.refusal);
    }

    void emptyMonth() {
        TestDb t;
        march(t.db());
        const tax_refund_file::Result r = tax_refund_file::generate(
            t.db(), QStringLiteral("001"), QDate(2024, 5, 1), QDate(2024, 5, 31), dir_.path());
        QCOMPARE(fixture::readFile(r.path), QByteArray());
        // Empty contents alone would not prove that a file was created, so its existence is
        // checked separately.
        QVERIFY(QFile::exists(dir_.filePath("MAI2024.ICMS")));
        QCOMPARE(tax_refund_file::totalText(r.total), QStringLiteral("0"));
    }

    // Trailing zeros are dropped, up to four decimals survive, and zero prints as 0 rather than
    // blank.
    void totalText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << "912.5"
                                  << "912.5";
        QTest::newRow("whole") << "630"
                               << "630";
        QTest::newRow("four decimals") << "0.0625"
                                       << "0.0625";
        QTest::newRow("zero") << "0"
                              << "0";
    }
    void totalText() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        Fixed f;
        // Stops the row here if the text does not parse, so that a default value is never
        // compared.
        QVERIFY(Fixed::parse(value, &f));
        QCOMPARE(tax_refund_file::totalText(f), text);
    }

    // The form: the button waits for both dates; the refusal, then the total, the list of
    // vehicles left out and the viewer.
    void form() {
        TestDb t;
        march(t.db());
        ScriptedDialogs d;
        Tdvo_ressarcimento_icms f(t.db());
        auto* gerar = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!gerar->isEnabled());
        auto type = [&](const char* name, const QString& text) {
            fixture::typeAndLeave(f, name, text);
        };
        type("dat", "25/02/2024");
        QVERIFY(!gerar->isEnabled());
        type("dat2", "03/03/2024");
        QVERIFY(gerar->isEnabled());
        QTest::mouseClick(gerar, Qt::LeftButton);
        QCOMPARE(d.texts(),
                 QStringList{QStringLiteral("Indique um período dentro do mesmo Mês e Ano")});
        QVERIFY(d.modalForms.isEmpty());
        // Forgets the refusal message, so the checks below see only what the second click brings
        // up.
        d.clear();
        type("dat", "01/03/2024");
        type("dat2", "31/03/2024");
        QTest::mouseClick(gerar, Qt::LeftButton);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("630")});
        QCOMPARE(d.modalForms.size(), 1);
        QCOMPARE(f.findChild<QPlainTextEdit*>("localizados")->toPlainText(),
                 QStringLiteral("200     ") + QStringLiteral("   ") + QStringLiteral("    120.50"));
        // The form takes no folder from the test: it writes to the current user's spool folder.
        QVERIFY(QFile::exists(
            QDir(printing::spoolFolder(generic::cod_usuario)).filePath("MAR2024.ICMS")));
    }
};

DARVO_TEST(TestRessarcimento)

} // namespace test_ressarcimento

#include "test_ressarcimento.moc"
