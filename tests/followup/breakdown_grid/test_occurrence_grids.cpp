// The grids of vehicles against codes: placing the counts, the three sources and their filters,
// and the form's search, description and drill-down.

#include "controls/intedit.h"
#include "db/query.h"
#include "db/transaction.h"
#include "followup/breakdown_grid/con_grade.h"
#include "followup/breakdown_grid/occurrence_grid.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QHeaderView>

// Drives the vehicle-against-code grids from stored rows up to the forms. Small helpers insert
// occurrences, communications and work orders, pairCounts reduces them to vehicle, code and count,
// and placeCounts lays those out in a GridMatrix whose row 0 and column 0 hold the headers. The
// early tests check placement and counting on their own, and the later ones run the same path
// through the forms' fields and buttons and then open the drill-down list. Each database test
// starts with its own FollowUp fixture, so the expected counts come only from the rows it inserts.
Q_DECLARE_METATYPE(QList<followup::PairCount>)

namespace test_occurrence_grids {

using namespace followup;
using namespace fixture::drive;

namespace {

// Counts down from n, so V20 comes first and the placement has to sort the vehicles itself. The
// two-digit padding makes text order agree with numeric order, V02 before V10, which holds up to n
// = 99.
QList<PairCount> manyVehicles(int n) {
    QList<PairCount> out;
    for (int i = n; i >= 1; --i)
        out.append({QStringLiteral("V%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("301"), 1});
    return out;
}

// One vehicle with n distinct codes from 401 upwards, each counted once, so only the number of
// columns can grow.
QList<PairCount> manyCodes(int n) {
    QList<PairCount> out;
    for (int i = 1; i <= n; ++i)
        out.append({QStringLiteral("100"), QString::number(400 + i), 1});
    return out;
}

// "vehicle:code=count" of every filled cell, row by row.
QStringList cells(const GridMatrix& m) {
    QStringList out;
    for (int r = 1; r < m.rows; ++r)
        for (int c = 1; c < m.columns; ++c)
            if (!m.cell(r, c).isEmpty())
                out << m.vehicle(r) + u':' + m.code(c) + u'=' + m.cell(r, c);
    return out;
}

// The defaults describe a row that may() accepts whenever its date lies in May 2024: company 001,
// event P, type 0. A test spells out only the argument whose filter it is exercising.
void occurrence(db::Database& db, const QString& num, const QDate& dat, const QString& vei,
                const QString& mt1, const QString& eve = "P", int tip = 0,
                const QString& mec = "000009", const QString& emp = "001") {
    fixture::run(db,
                 "INSERT INTO MANOCORR (B_EMP, B_NUM, B_DAT, B_VEI, B_MT1, B_EVE, B_TIP, B_MEC) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {emp, num, dat, vei, mt1, eve, tip, mec});
}

void communication(db::Database& db, int num, const QDate& dat, const QString& car,
                   const QString& de1, const QString& vago) {
    fixture::run(db,
                 "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_CAR, CD_DE1, CD_VAGO) "
                 "VALUES ('001', ?, ?, ?, ?, ?)",
                 {num, dat, car, de1, vago});
}

// Every order is stored with situation F, even one without a closing date, so when an order is
// missing from the counts the situation cannot be the reason.
void order(db::Database& db, int ose, const QDate& closed, const QString& car,
           const QStringList& services, const QString& emp = "001") {
    // An invalid date is bound as a typed null. In Qt 6 a QVariant holding an invalid QDate is not
    // itself null, so the missing closing date has to be made explicit.
    fixture::run(db,
                 "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DFE) VALUES "
                 "(?, ?, 'F', ?, ?)",
                 {emp, ose, car,
                  closed.isValid() ? QVariant(closed) : QVariant(QMetaType(QMetaType::QDate))});
    // The service rows carry the order number but no company, so a test that uses two companies
    // must give their orders different numbers, or the services would belong to both.
    for (const QString& s : services)
        fixture::run(db, "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES) VALUES (?, ?, ?)",
                     {ose, s, "SERVICO " + s});
}

// The filter for company 001 over May 2024, both end days included. An empty event and type -1
// mean no restriction, and the vehicle and code ranges stay unset until a test assigns a bound.
GridFilter may(const QString& event = {}, int type = -1) {
    GridFilter f;
    f.company = "001";
    f.dat1 = QDate(2024, 5, 1);
    f.dat2 = QDate(2024, 5, 31);
    f.event = event;
    f.type = type;
    return f;
}

// Puts the pairs into text order, because the order in which pairCounts returns them is not part
// of what is tested. The texts are not trimmed here, so padding left on a vehicle or code would
// show up as a mismatch.
QStringList sorted(QList<PairCount> pairs) {
    QStringList out;
    for (const PairCount& p : pairs)
        out << p.vehicle + u':' + p.code + u'=' + QString::number(p.count);
    out.sort();
    return out;
}

} // namespace

class TestOccurrenceGrids : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<QList<PairCount>>("pairs");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QStringList>("vehicles");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QSize>("size"); // columns x rows

        // Deliberately out of order in both vehicles and codes, with counts of 1, 2 and 3 so that
        // a threshold can separate them.
        const QList<PairCount> mixed = {{"300", "302", 2},
                                        {"100", "301", 1},
                                        {"100", "303", 3},
                                        {"200", "301", 2},
                                        {"200", "302", 2}};
        QTest::newRow("minimum 1: every pair, vehicles and codes in order")
            << mixed << 1 << QStringList{"100", "200", "300"} << QStringList{"301", "302", "303"}
            << QStringList{"100:301=1", "100:303=3", "200:301=2", "200:302=2", "300:302=2"}
            << QSize(18, 16);
        // The minimum applies to each pair, not to a vehicle's or code's total: vehicle 200 adds
        // up to 4 over two codes and still drops out, because neither count reaches 3. A vehicle
        // or code left without any pair gets no header either.
        QTest::newRow("threshold keeps a vehicle out and a code out")
            << mixed << 3 << QStringList{"100"} << QStringList{"303"} << QStringList{"100:303=3"}
            << QSize(18, 16);
        // The vehicle's total is 4, but each pair has only 2, so nothing passes.
        QTest::newRow("two of every code under a minimum of 3: nothing")
            << QList<PairCount>{{"100", "301", 2}, {"100", "302", 2}} << 3 << QStringList{}
            << QStringList{} << QStringList{} << QSize(18, 16);
        QTest::newRow("empty search: the start size, headers only")
            << QList<PairCount>{} << 1 << QStringList{} << QStringList{} << QStringList{}
            << QSize(18, 16);
        // Built outside the rows because the twenty-vehicle case uses the whole list and the
        // fifteen-vehicle case its first fifteen names.
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << QStringLiteral("V%1").arg(i, 2, 10, QChar(u'0'));
        // Row 0 is the header, so twenty vehicles need 21 rows, while the single code leaves the
        // 18 starting columns as they are.
        QTest::newRow("twenty vehicles grow the rows one by one") << manyVehicles(20) << 1 << twenty
                                                                  << QStringList{"301"} <<
            [&] {
                QStringList c;
                for (const QString& v : twenty)
                    c << v + ":301=1";
                return c;
            }() << QSize(18, 21);
        // The upper edge of the start size: 15 vehicles plus the header row fill exactly 16 rows,
        // so nothing grows.
        QTest::newRow("fifteen vehicles still fit") << manyVehicles(15) << 1 << twenty.mid(0, 15)
                                                    << QStringList{"301"} <<
            [&] {
                QStringList c;
                for (int i = 0; i < 15; ++i)
                    c << twenty.at(i) + ":301=1";
                return c;
            }() << QSize(18, 16);
        // Column 0 holds the vehicles, so the 18 starting columns take 17 codes; 19 codes need 20
        // columns.
        QStringList codes;
        QStringList codeCells;
        for (int i = 1; i <= 19; ++i) {
            codes << QString::number(400 + i);
            codeCells << "100:" + QString::number(400 + i) + "=1";
        }
        QTest::newRow("nineteen codes grow the columns")
            << manyCodes(19) << 1 << QStringList{"100"} << codes << codeCells << QSize(20, 16);
        // The pair without a code has a count of 4, well over the minimum, and is still dropped.
        // Vehicle 100 has no other pair and so gets no row.
        QTest::newRow("pairs without a code or a vehicle have no place")
            << QList<PairCount>{{"100", "", 4}, {"", "301", 2}, {"200", "301", 1}} << 1
            << QStringList{"200"} << QStringList{"301"} << QStringList{"200:301=1"}
            << QSize(18, 16);
    }
    // Rows and columns placed in order, the threshold, and growth past the start size.
    void placement() {
        QFETCH(QList<PairCount>, pairs);
        QFETCH(int, minimum);
        QFETCH(QStringList, vehicles);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, cells);
        QFETCH(QSize, size);
        const GridMatrix m = placeCounts(pairs, minimum);
        QCOMPARE(m.vehicles, vehicles);
        QCOMPARE(m.codes, codes);
        // Qualified because the fetched column named cells hides the helper function of the same
        // name.
        QCOMPARE(test_occurrence_grids::cells(m), cells);
        QCOMPARE(QSize(m.columns, m.rows), size);
        QCOMPARE(m.cell(0, 0), QStringLiteral("VEÍCULO"));
        // Reads one column past the last one, which must give an empty text instead of reaching
        // into another row.
        QCOMPARE(m.cell(m.rows - 1, m.columns), QString());
    }

    // The occurrence counts: company, period, event and type filters; ranges each bound alone.
    void occurrenceCounts() {
        // The third row lies on the last day of the period and must count. The fourth is a day too
        // late and the fifth belongs to company 002, so neither appears under any of the filters.
        fixture::FollowUp f;
        occurrence(f.db(), "000001", QDate(2024, 5, 2), "100", "301");
        occurrence(f.db(), "000002", QDate(2024, 5, 3), "100", "301", "I");
        occurrence(f.db(), "000003", QDate(2024, 5, 31), "200", "302", "P", 2);
        occurrence(f.db(), "000004", QDate(2024, 6, 1), "200", "302");
        occurrence(f.db(), "000005", QDate(2024, 5, 5), "200", "302", "P", 0, "1", "002");
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, may())),
                 QStringList({"100:301=2", "200:302=1"}));
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, may("P"))),
                 QStringList({"100:301=1", "200:302=1"}));
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, may({}, 2))),
                 QStringList{"200:302=1"});
        GridFilter upTo = may();
        upTo.car2 = "150";
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, upTo)),
                 QStringList{"100:301=2"});
        GridFilter codeFrom = may();
        codeFrom.oco1 = "302";
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, codeFrom)),
                 QStringList{"200:302=1"});
    }

    // Many vehicles and codes read interleaved, new codes still coming after every vehicle has
    // counts; hundreds of distinct texts, some a prefix of another: each pair counted as a grouped
    // statement counts it.
    void countsOfManyPairs_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("vehicles");
        QTest::addColumn<int>("codes");
        // Vehicles run through 100, 102, 104, 101, 103 in the first five rows, so all five are
        // known by i = 4. Row 5 then brings code 25 % 11 = 3 for the first time.
        QTest::newRow("few texts") << 60 << 5 << 11;
        // Since 7 divides 700, i * 7 % 700 gives 100 different vehicles, and the squares modulo
        // 997 give 499 different codes. Among these are texts such as 1 and 10, where one begins
        // the other.
        QTest::newRow("hundreds of texts") << 3000 << 700 << 997;
    }
    void countsOfManyPairs() {
        QFETCH(int, rows);
        QFETCH(int, vehicles);
        QFETCH(int, codes);
        fixture::FollowUp f;
        db::Transaction t(f.db());
        // The day stays between 1 and 28, so every row falls inside may(). This matters because
        // the grouped statement used for comparison has no filter at all.
        for (int i = 0; i < rows; ++i)
            occurrence(f.db(), QString::number(i).rightJustified(6, u'0'),
                       QDate(2024, 5, 1 + i % 28), QString::number(100 + i * 7 % vehicles),
                       QString::number(i * i % codes));
        t.commit();
        QStringList grouped;
        db::Query q(f.db());
        q.exec(QStringLiteral("SELECT B_VEI, B_MT1, COUNT(*) FROM MANOCORR GROUP BY B_VEI, B_MT1"));
        while (q.next())
            grouped << q.text(0).trimmed() + u':' + q.text(1).trimmed() + u'=' +
                           QString::number(q.integer(2));
        grouped.sort();
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Occurrences, may())), grouped);
    }

    // The communications: the first defect code, blanks kept out, the type by CD_VAGO, events
    // ignored.
    void communicationCounts() {
        fixture::FollowUp f;
        communication(f.db(), 1, QDate(2024, 5, 2), "100", "301", "1");
        communication(f.db(), 2, QDate(2024, 5, 2), "100", "301", "3");
        communication(f.db(), 3, QDate(2024, 5, 2), "100", "", "1");
        communication(f.db(), 4, QDate(2024, 4, 30), "100", "301", "1");
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Communications, may("I"))),
                 QStringList{"100:301=2"});
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::Communications, may({}, 2))),
                 QStringList{"100:301=1"});
        QCOMPARE(breakdownGridSource("VIACAO MIRVA LTDA"), GridSource::Communications);
        QCOMPARE(breakdownGridSource("VIACAO TESTE"), GridSource::Occurrences);
    }

    // The work orders: services of the orders closed in the period, and the drill-down.
    void workOrderCounts() {
        // Order 12 has no closing date and order 13 belongs to company 002, so service 010 counts
        // 2 and not 4. The drill-down for the same pair must list exactly the two orders behind
        // that number.
        fixture::FollowUp f;
        order(f.db(), 10, QDate(2024, 5, 3), "100", {"010", "020"});
        order(f.db(), 11, QDate(2024, 5, 20), "100", {"010"});
        order(f.db(), 12, QDate(), "100", {"010"});
        order(f.db(), 13, QDate(2024, 5, 20), "200", {"010"}, "002");
        QCOMPARE(sorted(pairCounts(f.db(), GridSource::WorkOrders, may())),
                 QStringList({"100:010=2", "100:020=1"}));
        QStringList orders;
        for (const QVariantList& row :
             db::fetch(f.db(), drillDown(GridSource::WorkOrders, may(), "100", "010")))
            orders << db::toText(row.at(0)) + u' ' + db::toDate(row.at(1)).toString(Qt::ISODate);
        QCOMPARE(orders, QStringList({"10 2024-05-03", "11 2024-05-20"}));
    }

    // The form: "&Procurar" needs both dates; the search fills the matrix; a code column shows
    // its description, column 0 changes nothing; "&Limpar" shrinks the grid.
    void searchesAndClears() {
        fixture::FollowUp f;
        fixture::breakdownType(f.db(), "301", "SUPERAQUECIMENTO DO MOTOR");
        // Seventeen vehicles, 101 to 117, are two more than the start size holds, so the search
        // has to grow the grid and clearing has to shrink it again.
        for (int i = 1; i <= 17; ++i)
            occurrence(f.db(), QString::number(i).rightJustified(6, u'0'), QDate(2024, 5, 2),
                       QString::number(100 + i), "301");
        Tdvo_grade_ocor form(f.db());
        form.show();
        QVERIFY(!fixture::enabled(form, "procurar"));
        typeAndLeave(form, "dat1", "01/05/2024");
        QVERIFY(!fixture::enabled(form, "procurar"));
        typeAndLeave(form, "dat2", "31/05/2024");
        QVERIFY(fixture::enabled(form, "procurar"));
        click(form, "procurar");
        QCOMPARE(form.matrix().rows, 18);
        // The matrix counts its header row and the view's model does not: 18 matrix rows are 17
        // model rows, and model row 0 is matrix row 1.
        QCOMPARE(form.lanca()->model()->rowCount(), 17);
        QCOMPARE(form.lanca()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("301"));
        QCOMPARE(form.lanca()->model()->data(form.lanca()->model()->index(0, 0)).toString(),
                 QStringLiteral("101"));
        form.LancaClick(1, 0);
        QCOMPARE(fixture::text(form, "status"), QString());
        form.LancaClick(1, 1);
        QCOMPARE(fixture::text(form, "status"), QStringLiteral("SUPERAQUECIMENTO DO MOTOR"));
        form.LancaClick(1, 2); // an empty header keeps what is shown
        QCOMPARE(fixture::text(form, "status"), QStringLiteral("SUPERAQUECIMENTO DO MOTOR"));
        // The arguments are matrix row and column, so row 3 is vehicle 103, whose single
        // occurrence carries the helper's default mechanic 000009.
        form.LancaDblClick(3, 1);
        QCOMPARE(form.list()->rowCount(), 1);
        QCOMPARE(form.list()->current(1).toString().trimmed(), QStringLiteral("000009"));
        // Clearing also closes the drill-down list opened just before and empties the description,
        // but leaves the typed dates in place.
        click(form, "limpar");
        QCOMPARE(form.matrix().rows, GridMatrix::StartRows);
        QCOMPARE(form.matrix().columns, GridMatrix::StartColumns);
        QCOMPARE(fixture::text(form, "status"), QString());
        QVERIFY(!form.list()->isOpen());
        QCOMPARE(fixture::text(form, "dat1"), QStringLiteral("01/05/2024"));
    }

    // For the client's company the matrix counts communications, while the drill-down lists the
    // occurrences under the event chosen.
    void clientGridDrillsIntoOccurrences() {
        fixture::FollowUp f;
        generic::nome_empresa = QStringLiteral("EXPRESSO MIRVA");
        communication(f.db(), 1, QDate(2024, 5, 2), "100", "301", "1");
        communication(f.db(), 2, QDate(2024, 5, 3), "100", "301", "1");
        occurrence(f.db(), "000001", QDate(2024, 5, 2), "100", "301", "P", 0, "000011");
        occurrence(f.db(), "000002", QDate(2024, 5, 4), "100", "301", "I", 0, "000012");
        Tdvo_grade_ocor form(f.db());
        form.show();
        typeAndLeave(form, "dat1", "01/05/2024");
        typeAndLeave(form, "dat2", "31/05/2024");
        click(form, "p2");
        click(form, "procurar");
        // The 2 can only come from the communications: under the event chosen with p2 the
        // occurrences would give 1. The list then shows that one occurrence, recognised by its
        // mechanic 000012.
        QCOMPARE(form.matrix().cell(1, 1), QStringLiteral("2"));
        form.LancaDblClick(1, 1);
        QCOMPARE(form.list()->rowCount(), 1);
        QCOMPARE(form.list()->current(1).toString().trimmed(), QStringLiteral("000012"));
    }

    // The work-order grid has no events or types, shows a service's description cut to 30
    // characters and lists orders with their description.
    void workOrderForm() {
        fixture::FollowUp f;
        fixture::run(f.db(), "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('010', 'TROCA DE OLEO DO "
                             "MOTOR E DOS FILTROS DE AR')");
        order(f.db(), 10, QDate(2024, 5, 3), "100", {"010"});
        Tdvo_grade_os form(f.db());
        form.show();
        QVERIFY(!fixture::child<QWidget>(form, "p1")->isEnabled());
        QVERIFY(!fixture::child<QWidget>(form, "b1")->isEnabled());
        typeAndLeave(form, "dat1", "01/05/2024");
        typeAndLeave(form, "dat2", "31/05/2024");
        // The only service has a count of 1, so a higher minimum would leave the matrix without
        // the cell that is clicked next.
        fixture::child<TIntEdit>(form, "minima")->setValue(1);
        click(form, "procurar");
        form.LancaClick(1, 1);
        QCOMPARE(fixture::text(form, "status"), QStringLiteral("TROCA DE OLEO DO MOTOR E DOS F"));
        form.LancaDblClick(1, 1);
        QCOMPARE(form.list()->current(0).toInt(), 10);
        // The list shows the description stored with the order's service, not the longer one from
        // MANSERVI that the status line cuts.
        QCOMPARE(
            form.list()->rowsModel()->data(form.list()->rowsModel()->index(0, 2), Qt::DisplayRole),
            QVariant(QStringLiteral("SERVICO 010")));
    }
};

DARVO_TEST(TestOccurrenceGrids)

} // namespace test_occurrence_grids

#include "test_occurrence_grids.moc"
