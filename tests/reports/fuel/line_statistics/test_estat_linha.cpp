// Diesel per line over all companies: each day's fuellings split over the shift rows of the day,
// support vehicles out, the bucket of vehicles without lines, lines outside the list only in the
// total.

#include "fuel_fixture.h"
#include "reports/fuel/line_statistics/line_consumption.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_estat_linha {

using namespace reports::fuel;

using fixture::fuelling;

namespace {

const QDate D(2025, 3, 10);

// The shift's initial km is never used by this report.
void shift(db::Database& db, const QString& emp, const QString& car, const QDate& d,
           const QString& lin, double km) {
    fixture::shift(db, emp, car, d, lin, km, 99);
}

void garage(db::Database& db) {
    fixture::linha(db, "001", "101", "CENTRO - BAIRRO");
    fixture::linha(db, "001", "102", "CENTRO - PRAIA");
    fixture::linha(db, "001", "103", "SEM MOVIMENTO");
    fixture::linha(db, "001", "104", "SO KM");
    fixture::linha(db, "001", "900", "FORA DA LISTA", 1);
    fixture::linha(db, "002", "101", "IRMA CENTRO");
    for (const char* cod : {"10", "20", "30", "40", "50"}) {
        fixture::Carro c;
        c.cod = cod;
        c.tfo = QString(cod) == "30" ? 2 : 1;
        fixture::carro(db, c);
    }
    // 10: lines 101 (80 km) and 102 (40 km) with 150 km and 60 l; the next day line 101 of
    // company 002 alone; a zero-km row of 103 gives it nothing.
    fuelling(db, "001", "10", D, 100, 40);
    fuelling(db, "002", "10", D, 50, 20, 0, 2);
    shift(db, "001", "10", D, "101", 80);
    shift(db, "001", "10", D, "102", 40);
    shift(db, "001", "10", D, "103", 0);
    fuelling(db, "001", "10", D.addDays(1), 30, 10);
    shift(db, "002", "10", D.addDays(1), "101", 10);
    // 20: no shift row: the bucket. 30: support vehicle. 40: only zero-km rows: the total alone.
    fuelling(db, "001", "20", D, 70, 25);
    fuelling(db, "001", "30", D, 500, 100);
    shift(db, "001", "30", D, "101", 100);
    fuelling(db, "001", "40", D, 60, 20);
    shift(db, "001", "40", D, "101", 0);
    // 50: km without diesel on line 104, and a line outside the list.
    fuelling(db, "001", "50", D, 90, 0);
    shift(db, "001", "50", D, "104", 30);
    shift(db, "001", "50", D, "900", 60);
    // Outside the period.
    fuelling(db, "001", "10", QDate(2025, 4, 1), 999, 99);
    shift(db, "001", "10", QDate(2025, 4, 1), "101", 99);
}

} // namespace

class TestEstatLinha : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void golden() {
        TestDb t;
        garage(t.db());
        QStringList said;
        const QString path = dir_.filePath("estat_linha.txt");
        line_consumption::writeText(t.db(), {QDate(2025, 3, 1), QDate(2025, 3, 31)}, path, {},
                                    [&](const QString& s) { said << s; });
        QVERIFY(fixture::sameAsGolden(path, "estat_linha.txt"));
        // The title: 21 blanks between the period and the page, 95 columns like the rule.
        const QStringList lines = QString::fromLatin1(fixture::readFile(path)).split("\r\n");
        QCOMPARE(lines.at(3), QStringLiteral("ESTATISTICA DE CONSUMO DE OLEO DIESEL DE 01/03/2025 "
                                             "ate 31/03/2025") +
                                  QString(21, u' ') + QStringLiteral("Pag 0001"));
        QCOMPARE(lines.at(5), QString(95, u'-'));
        QCOMPARE(said.first(), QStringLiteral("Lendo Cadastro de Linhas..."));
        QVERIFY(said.contains(QStringLiteral("Lendo Movimento de Abastecimento de 11/03/2025")));
        QCOMPARE(said.last(), QString());
    }

    // Every row of the table passes the page test, printed or not: 60 listed lines with
    // movement fill the first page with 52 and the next with 8.
    void paging() {
        TestDb t;
        for (int i = 0; i < 60; ++i) {
            const QString lin = QString::number(100 + i);
            fixture::linha(t.db(), "001", lin, "LINHA " + lin);
            fixture::Carro c;
            c.cod = lin;
            fixture::carro(t.db(), c);
            fuelling(t.db(), "001", lin, D, 10, 5);
            shift(t.db(), "001", lin, D, lin, 10);
        }
        const QString path = dir_.filePath("paging");
        line_consumption::writeText(t.db(), {D, D}, path);
        const QStringList pages =
            QString::fromLatin1(fixture::readFile(path)).split(QChar(12) + QStringLiteral("\r\n"));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0).count(QStringLiteral("LINHA 1")), 52);
        QCOMPARE(pages.at(1).count(QStringLiteral("LINHA 1")), 8);
        QVERIFY(pages.at(1).contains(QStringLiteral("TOTAL")));
    }
};

DARVO_TEST(TestEstatLinha)

} // namespace test_estat_linha

#include "test_estat_linha.moc"
