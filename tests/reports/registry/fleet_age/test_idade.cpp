// The fleet summary: year and model columns (ten at most), the averages over every vehicle of
// the scope, support vehicles left out, the title block inside a composite.

#include "idade_fleet.h"
#include "page_checks.h"
#include "reports/registry/fleet_age/fleet_age.h"
#include "test_registry.h"

#include <QTest>

namespace test_idade {

using namespace reports;
using namespace reports::registry;

namespace {

QStringList cells(const printing::report::PageModel& m, const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << m.texts(1, prefix + QString::number(i)).value(0);
    return out;
}

} // namespace

class TestIdade : public fixture::ReportTestCase {
    Q_OBJECT

    void prepare() override { fixture::idade::serial = 0; }

private slots:
    // Layout 1: the ten oldest years are the columns; totals and averages count all twelve.
    void byYear() {
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        p.list[1] = p.list[2] = p.list[3] = false;
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(cells(m, "c", 1, 10).first(), QString("2010"));
        QCOMPARE(cells(m, "c", 1, 10).last(), QString("2019"));
        QCOMPARE(m.texts(1, "ti"), (QStringList{"INTERMUNICIPAL", "MUNICIPAL"}));
        QCOMPARE(m.texts(1, "tot"), (QStringList{"2", "12"}));
        // (15 + 14 + ... + 4) / 12 = 9.5; with the intermunicipal pair of 2015: 134 / 14.
        QCOMPARE(m.texts(1, "med"), (QStringList{"10.00", "9.50"}));
        QCOMPARE(m.texts(1, "a6"), (QStringList{"2", "1"}));
        QCOMPARE(cells(m, "t", 1, 10),
                 (QStringList{"1", "1", "1", "1", "1", "3", "1", "1", "1", "1"}));
        QCOMPARE(m.texts(1, "tg"), QStringList{"14"});
        QCOMPARE(m.texts(1, "mg"), QStringList{"9.57"});
        QCOMPARE(m.texts(1, "nome_relat"), QStringList{"RESUMO GERAL DA FROTA"});
    }

    // Every column of a line is boxed alike: the company, the type, each year (a blank one too),
    // the total and the average.
    void everyColumnBoxed() {
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QStringList faults;
        for (qsizetype i = 0; i < m.pages.size(); ++i)
            faults << fixture::unevenFrames(m.pages.at(i));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The same layouts laid out twice (print after preview) show the same lines on every page:
    // the lines' texts stay with the layouts, not with their first layout.
    void laidOutTwice() {
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        const Composite runs = fleet_age::layouts(t.db(), p);
        const printing::report::PageModel first = layOut(runs);
        const printing::report::PageModel second = layOut(runs);
        QCOMPARE(first.texts(1, "tot"), (QStringList{"2", "12"}));
        QCOMPARE(second.pageCount(), first.pageCount());
        for (int page = 1; page <= first.pageCount(); ++page)
            for (const char* name : {"em", "ti", "a1", "a6", "a10", "tot", "med"})
                QCOMPARE(second.texts(page, name), first.texts(page, name));
    }

    // The rule counts the company the form hands over, whatever company is logged in: 002 has
    // one vehicle, of 2001.
    void companyOfTheHandedSession() {
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        p.session.company = QStringLiteral("002");
        p.list[1] = p.list[2] = p.list[3] = false;
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(cells(m, "c", 1, 2), (QStringList{"2001", ""}));
        QCOMPARE(m.texts(1, "tg"), QStringList{"1"});
    }

    // Layout 2: eleven-plus body models give ten columns; a code outside the catalogue has a
    // blank heading; tg and mg cover every vehicle of the scope, like layout 1.
    void byBody() {
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        p.list[0] = p.list[2] = p.list[3] = false;
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(cells(m, "c", 1, 3), (QStringList{"URBANO", "", ""}));
        QCOMPARE(cells(m, "t", 1, 3), (QStringList{"2", "2", "1"}));
        QCOMPARE(m.texts(1, "tg"), QStringList{"14"});
        QCOMPARE(m.texts(1, "mg"), QStringList{"9.57"});
        // B01: 2010 and 2015 -> (15 + 10) / 2.
        QCOMPARE(cells(m, "m", 1, 2), (QStringList{"12.50", "12.00"}));
        QCOMPARE(m.pagesWith("empresa"), QList<int>{1});
    }

    // Layouts after the first of a composite hide their title block, but keep their headings.
    void composite_data() {
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QList<int>>("pagesWithTitle");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 and 2") << QList<bool>{true, true, false, false} << QList<int>{1} << 2;
        QTest::newRow("2 and 3") << QList<bool>{false, true, true, false} << QList<int>{} << 2;
        QTest::newRow("4 alone") << QList<bool>{false, false, false, true} << QList<int>{1} << 1;
        QTest::newRow("none") << QList<bool>{false, false, false, false} << QList<int>{} << 0;
    }
    void composite() {
        QFETCH(QList<bool>, ticked);
        QFETCH(QList<int>, pagesWithTitle);
        QFETCH(int, pages);
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        for (int i = 0; i < 4; ++i)
            p.list[i] = ticked.at(i);
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(m.pageCount(), pages);
        QCOMPARE(m.pagesWith("nome_relat"), pagesWithTitle);
        QCOMPARE(m.pagesWith("c1_cab").size() + m.pagesWith("c1").size() > 0, pages > 0);
    }

    // Scope: condition, consolidation, the model year; a fleet of this year averages 0.00.
    void scope_data() {
        QTest::addColumn<QChar>("condicao");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("tg");
        QTest::addColumn<QStringList>("companies");
        QTest::newRow("active") << QChar('A') << false << "14" << QStringList{"001", "001"};
        QTest::newRow("every condition")
            << QChar('T') << false << "15" << QStringList{"001", "001"};
        QTest::newRow("sold") << QChar('V') << false << "1" << QStringList{"001"};
        QTest::newRow("consolidated")
            << QChar('A') << true << "15" << QStringList{"001", "001", "002"};
    }
    void scope() {
        QFETCH(QChar, condicao);
        QFETCH(bool, consolidar);
        QFETCH(QString, tg);
        QFETCH(QStringList, companies);
        TestDb t;
        fixture::idade::fleet(t.db());
        fleet_age::Params p;
        p.session = fixture::reportSession();
        p.list[1] = p.list[2] = p.list[3] = false;
        p.condicao = condicao;
        p.consolidar = consolidar;
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(m.texts(1, "tg"), QStringList{tg});
        QCOMPARE(m.texts(1, "em"), companies);
        QCOMPARE(m.texts(1, "nome_relat").value(0).endsWith(" (CONSOLIDADO)"), consolidar);
    }

    void newFleet() {
        TestDb t;
        fixture::idade::vehicle(t.db(), 2025, "B01");
        fixture::idade::vehicle(t.db(), 2025, "B01", 1, 4);
        fleet_age::Params p;
        p.session = fixture::reportSession();
        p.list[1] = p.list[2] = false;
        const printing::report::PageModel m = layOut(fleet_age::layouts(t.db(), p));
        QCOMPARE(m.texts(1, "mg"), (QStringList{"0.00"}));
        QCOMPARE(m.texts(2, "med"), (QStringList{"0.00", "0.00"}));
        QCOMPARE(m.texts(2, "ti"), (QStringList{"CONVENCIONAL", "RODOVIÁRIO"}));
    }
};

DARVO_TEST(TestIdade)

} // namespace test_idade

#include "test_idade.moc"
