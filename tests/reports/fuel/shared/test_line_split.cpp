// The split of a vehicle's km and diesel over its lines: both modes as tables of cases.

#include "reports/fuel/shared/line_split.h"
#include "test_registry.h"

#include <QTest>

namespace test_line_split {

using namespace reports::fuel;

namespace {

// Every figure in the tables enters as decimal text, so a value such as 0.0001 does not pass
// through a double on its way to Fixed.
Fixed fx(const char* text) {
    Fixed f;
    Fixed::parse(QString::fromLatin1(text), &f);
    return f;
}

// "line=km" pairs; "emp/line=km" where the company matters.
QList<LineRow> rows(const QStringList& pairs) {
    QList<LineRow> out;
    for (const QString& s : pairs) {
        const QStringList kv = s.split(u'=');
        const QStringList key = kv.at(0).split(u'/');
        LineRow r;
        r.emp = key.size() > 1 ? key.at(0) : QString();
        r.line = key.last();
        Fixed::parse(kv.at(1), &r.km);
        out.append(r);
    }
    return out;
}

// "line:percentage:km:litres" per share.
QStringList shown(const QList<LineShare>& shares) {
    // The percentage is printed with all its decimals, km and litres at two, so the tables compare
    // shares as rounded to hundredths. The company prefix appears only when there is one.
    QStringList out;
    for (const LineShare& s : shares)
        out << (s.emp.isEmpty() ? QString() : s.emp + u'/') + s.line + u':' +
                   s.percentage.toString() + u':' + s.km.toString(2) + u':' + s.litres.toString(2);
    return out;
}

} // namespace

// Each slot runs once per row of the _data method of the same name, and both modes go through the
// same rows() and shown() helpers, so their tables can be compared directly.
class TestLineSplit : public QObject {
    Q_OBJECT

private slots:
    void hundredths_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("correction onto the first line")
            << "250"
            << "90" << QStringList{"101=100", "102=200"}
            << QStringList{"101:33.3333:83.34:30.00", "102:66.6667:166.66:60.00"};
        // The cut shares 83.46 + 166.93 make 250.39. Its whole part is 250, as in 250.4, so no
        // correction is made and 0.01 km belongs to no line.
        QTest::newRow("same whole part: fraction left unattributed")
            << "250.4"
            << "0" << QStringList{"101=100", "102=200"}
            << QStringList{"101:33.3333:83.46:0.00", "102:66.6667:166.93:0.00"};
        // The two rows of 102 add up to 100 of 200 km, hence one share of 50%. It stays ahead of
        // 101 because it was met first, which also decides who would take a correction.
        QTest::newRow("rows of a line added, first-seen order")
            << "300"
            << "90" << QStringList{"102=50", "101=100", "102=50"}
            << QStringList{"102:50.0000:150.00:45.00", "101:50.0000:150.00:45.00"};
        // Three times 33.33 is 99.99, and the first line gets the 0.01 although it ran nothing. In
        // this mode a line of 0 km therefore keeps its share.
        QTest::newRow("zero-km first line takes the correction")
            << "100"
            << "10" << QStringList{"100=0", "101=30", "102=30", "103=30"}
            << QStringList{"100:0.0000:0.01:0.01", "101:33.3333:33.33:3.33",
                           "102:33.3333:33.33:3.33", "103:33.3333:33.33:3.33"};
        QTest::newRow("empty list") << "250"
                                    << "90" << QStringList{} << QStringList{};
        // The percentages come from the km of the lines, so they are still worked out when there
        // is nothing to divide.
        QTest::newRow("zero totals")
            << "0"
            << "0" << QStringList{"101=100", "102=200"}
            << QStringList{"101:33.3333:0.00:0.00", "102:66.6667:0.00:0.00"};
        QTest::newRow("no diesel: only km shares")
            << "120"
            << "0" << QStringList{"101=60", "102=60"}
            << QStringList{"101:50.0000:60.00:0.00", "102:50.0000:60.00:0.00"};
    }
    void hundredths() {
        QFETCH(QString, km);
        QFETCH(QString, litres);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(rateia_por_linha(LineShareMode::Hundredths, fx(km.toLatin1()),
                                        fx(litres.toLatin1()), rows(lines))),
                 expected);
    }

    void exact_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        // The lines total 120 km, so 101 has 80 / 120 = 66.6667% and takes 100 of the 150 km and
        // 40 of the 60 litres.
        QTest::newRow("two lines of a company")
            << "150"
            << "60" << QStringList{"001/101=80", "001/102=40"}
            << QStringList{"001/101:66.6667:100.00:40.00", "001/102:33.3333:50.00:20.00"};
        // Unlike Hundredths, this mode drops the row instead of returning a share of zero.
        QTest::newRow("a row of 0 km gives nothing")
            << "100"
            << "30" << QStringList{"001/101=0", "001/102=120"}
            << QStringList{"001/102:100.0000:100.00:30.00"};
        // Rows are not added up here: each of the three has 30 of 90 km and gets its own share,
        // where Hundredths would join the first two.
        QTest::newRow("two rows of a line: two shares, same line of two companies apart")
            << "90"
            << "30" << QStringList{"001/101=30", "001/101=30", "002/101=30"}
            << QStringList{"001/101:33.3333:30.00:10.00", "001/101:33.3333:30.00:10.00",
                           "002/101:33.3333:30.00:10.00"};
        QTest::newRow("no km: only litres")
            << "0"
            << "50" << QStringList{"001/101=10"} << QStringList{"001/101:100.0000:0.00:50.00"};
        // There is no base to divide by, so the 100 km and 50 litres stay unattributed.
        QTest::newRow("line-km total zero: nothing")
            << "100"
            << "50" << QStringList{"001/101=0", "001/102=0"} << QStringList{};
        // 20 - 30 = -10: even the row with positive km gets no share.
        QTest::newRow("line-km total below zero: nothing")
            << "100"
            << "50" << QStringList{"001/101=20", "001/102=-30"} << QStringList{};
        QTest::newRow("empty list") << "100"
                                    << "50" << QStringList{} << QStringList{};
    }
    void exact() {
        QFETCH(QString, km);
        QFETCH(QString, litres);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(rateia_por_linha(LineShareMode::Exact, fx(km.toLatin1()),
                                        fx(litres.toLatin1()), rows(lines))),
                 expected);
    }

    // Quotients at four decimals round ties to even, both in the percentage and in the shares.
    void tiesToEven_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QStringList>("lines");
        // The expected value is the km of the first share. With 100 km to split, that share equals
        // the percentage, which is how the first case observes the rounding of the percentage.
        QTest::addColumn<QString>("share");
        // 1 x 100 / 128 = 0.78125: the percentage keeps 0.7812.
        QTest::newRow("percentage half to even")
            << "100" << QStringList{"001/101=1", "001/102=127"} << "0.7812";
        // 0.0001 x 50 / 100 = 0.00005 and 0.0005 x 50 / 100 = 0.00025.
        QTest::newRow("share half down to even")
            << "0.0001" << QStringList{"001/101=1", "001/102=1"} << "0.0000";
        // 0.00025 lies halfway between 0.0002 and 0.0003; the even digit 2 wins, where rounding
        // half up would give 0.0003.
        QTest::newRow("share half to even, not up")
            << "0.0005" << QStringList{"001/101=1", "001/102=1"} << "0.0002";
    }
    void tiesToEven() {
        QFETCH(QString, km);
        QFETCH(QStringList, lines);
        QFETCH(QString, share);
        const auto shares =
            rateia_por_linha(LineShareMode::Exact, fx(km.toLatin1()), Fixed(), rows(lines));
        // An empty result must stop the case here, because first() needs an element.
        QVERIFY(!shares.isEmpty());
        // Compared with all decimals: at two, each of these results would lose the digit under
        // test.
        QCOMPARE(shares.first().km.toString(), share);
    }
};

DARVO_TEST(TestLineSplit)

} // namespace test_line_split

#include "test_line_split.moc"
