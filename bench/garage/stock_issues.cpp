/*
 * Fills ESTMOVIM with stock movements and MANPRECOS with monthly price periods, both from a seeded
 * generator. generateCosts reads the vehicles, then runs the prices and the movements as two
 * steps, each in its own transaction and reported with its rows and time. The two seeds differ by
 * one, so the steps do not share a sequence. Each draw moves the generator on, so adding, dropping
 * or reordering one changes the rows that follow.
 */
#include "garage/stock_issues.h"

#include "core/fixed.h"
#include "db/query.h"
#include "db/transaction.h"
#include "garage/batch_insert.h"
#include "garage/random.h"

#include <QElapsedTimer>
#include <stdexcept>

namespace garage {

namespace {

// What goes out of the warehouse to a vehicle: item, unit value in cents, the largest quantity
// of one issue and how often it is drawn against the others.
struct IssuedItem {
    const char* code;
    qint64 cents;
    int most;
    int weight;
};
// The weights add up to 68, so the item with weight 14 comes up in about one draw of five. They
// need not reach a round total, as draw sums them itself.
const QList<IssuedItem> IssuedItems = {
    {"01-01-0001", 589, 200, 3},   {"01-02-0001", 2450, 20, 12}, {"01-02-0002", 3100, 10, 4},
    {"02-01-0001", 4500, 2, 14},   {"02-01-0002", 12000, 1, 8},  {"02-01-0003", 6000, 2, 8},
    {"03-01-0001", 215000, 2, 5},  {"03-02-0001", 98000, 1, 3},  {"04-01-0001", 3800000, 1, 1},
    {"04-01-0002", 2100000, 1, 1}, {"05-01-0001", 185000, 1, 3}, {"09-01-0001", 4200, 3, 6}};

// The values of both add calls in addStockIssues follow this order; a new column needs a value at
// the same place in each.
const QStringList MovementColumns = {"M_EMP", "M_ALM", "M_DAT", "M_FOR", "M_DOC", "M_TIP",
                                     "M_MAT", "M_QTD", "M_VAL", "M_CCU", "M_OSE", "M_CAR",
                                     "M_STA", "M_REQ", "M_DGR", "M_MTM"};

const IssuedItem& draw(Random& rnd) {
    static const int total = [] {
        int t = 0;
        for (const IssuedItem& i : IssuedItems)
            t += i.weight;
        return t;
    }();
    // Each weight is taken off n until nothing is left. With n = 17: 17 - 3 = 14, 14 - 12 = 2, 2 -
    // 4 = -2, so the third item is drawn. As n is at most the total, the loop finds an item by the
    // end of the list.
    int n = rnd.between(1, total);
    for (const IssuedItem& i : IssuedItems)
        if ((n -= i.weight) <= 0)
            return i;
    return IssuedItems.last();
}

// "01-02-0001" gives "0102": the first two groups without the dash.
QString division(const QString& item) {
    return item.left(2) + item.mid(3, 2);
}

} // namespace

qint64 addStockIssues(db::Database& db, const QList<IssueVehicle>& vehicles, const QDate& first,
                      const QDate& last, int per100, quint64 seed) {
    if (vehicles.isEmpty() || per100 <= 0 || !first.isValid() || last < first)
        return 0;
    Random rnd(seed);
    BatchInsert movements(db, QStringLiteral("ESTMOVIM"), MovementColumns);
    // Adding 50 before the division rounds to the nearest whole: at 20 per hundred, 7 vehicles
    // give 190 / 100 = 1 and 8 give 210 / 100 = 2. A small garage still gets one issue a day.
    const qint64 perDay = std::max<qint64>(1, (qint64(vehicles.size()) * per100 + 50) / 100);
    int document = 0;
    const QString blankOrder = QString(10, u' ');
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (qint64 n = 0; n < perDay; ++n) {
            // Vehicles are drawn anew for each issue, so one may get several on a day and another
            // none.
            const IssueVehicle& v = vehicles.at(rnd.between(0, int(vehicles.size()) - 1));
            const IssuedItem& item = draw(rnd);
            const QString doc = QString::number(++document).rightJustified(10, u'0');
            // Most issues are requisitions ("6"), some go through a work order ("8").
            const QString type = rnd.chance(80) ? QStringLiteral("6") : QStringLiteral("8");
            // An issue leaves M_FOR null. M_OSE repeats the document number for type "8" and is
            // ten blanks for type "6".
            movements.add(
                {v.company, QStringLiteral("001"), day, QVariant(QMetaType::fromType<QString>()),
                 doc, type, QString::fromLatin1(item.code),
                 Fixed::fromInt(rnd.between(1, item.most)).toVariant(),
                 Fixed::fromRaw(item.cents * 100).toVariant(), QStringLiteral("0002"),
                 type == u"8" ? QString::number(document).rightJustified(10, u'0') : blankOrder,
                 v.code, QStringLiteral("N"), QStringLiteral("000001"), day,
                 division(QString::fromLatin1(item.code))});
        }
        // A receipt from a supplier now and then, which no cost counts.
        if (day.day() % 10 == 1) {
            // Reached on days 1, 11, 21 and 31. The receipt shares the document counter with the
            // issues, so no number repeats within a run, and it brings in ten times the largest
            // issue, with a blank vehicle.
            const IssuedItem& item = draw(rnd);
            movements.add(
                {vehicles.first().company, QStringLiteral("001"), day, QStringLiteral("000001"),
                 QString::number(++document).rightJustified(10, u'0'), QStringLiteral("1"),
                 QString::fromLatin1(item.code), Fixed::fromInt(item.most * 10).toVariant(),
                 Fixed::fromRaw(item.cents * 100).toVariant(), QStringLiteral("0002"), blankOrder,
                 QString(8, u' '), QStringLiteral("N"), QStringLiteral("000001"), day,
                 division(QString::fromLatin1(item.code))});
        }
    }
    movements.flush();
    return movements.rows();
}

qint64 addPricePeriods(db::Database& db, const QDate& first, const QDate& last, quint64 seed) {
    if (!first.isValid() || last < first)
        return 0;
    Random rnd(seed);
    BatchInsert prices(db, QStringLiteral("MANPRECOS"),
                       {"P_EMP", "P_DAT1", "P_DAT2", "P_ODI", "P_MOT", "P_CAM", "P_HID", "P_FRE",
                        "P_DIF", "P_GRA", "P_GAS", "P_OUT"});
    // Prices in tenths of a cent, so that the third decimal is used.
    qint64 diesel = 5490, oil = 23800;
    for (QDate start = first; start <= last;) {
        // A period ends the day before the next month starts. Starting on 15 March, the first runs
        // to 31 March and the next begins on 1 April. The period that reaches `last` stays open,
        // with a null end date.
        const QDate next = QDate(start.year(), start.month(), 1).addMonths(1);
        // Fixed's raw value counts ten-thousandths: 5490 tenths of a cent become 54900, which is
        // 5.49.
        const auto price = [](qint64 mills) { return Fixed::fromRaw(mills * 10).toVariant(); };
        prices.add(
            {QStringLiteral("001"), start,
             next <= last ? QVariant(next.addDays(-1)) : QVariant(QMetaType::fromType<QDate>()),
             price(diesel), price(oil), price(oil + 4100), price(oil - 1500), price(oil + 7000),
             price(oil + 3900), price(oil - 5600), price(0), price(0)});
        // Diesel rises by at most 6 cents a month and oil by at most 40; the prices derived from
        // oil keep their distance from it.
        diesel += rnd.between(0, 60);
        oil += rnd.between(0, 400);
        start = next;
    }
    prices.flush();
    return prices.rows();
}

qint64 generateCosts(db::Database& db, const Size& size, const CostSize& cost,
                     const StepReport& report) {
    if (cost.days < 1 || cost.per100 < 0)
        throw std::runtime_error("garage: cost size out of range");
    const QDate first = size.lastDay.addDays(1 - cost.days);
    QList<IssueVehicle> vehicles;
    {
        // The block ends the query before the steps open transactions on the same connection.
        db::Query q(db);
        q.exec(QStringLiteral("SELECT C_EMP, C_COD FROM MANCARRO ORDER BY C_EMP, C_COD"));
        while (q.next())
            vehicles.append({q.text(0), q.text(1)});
    }
    qint64 rows = 0;
    // When body throws, the commit, the sum and the report are all skipped, but a step committed
    // earlier stays. The time reported includes the commit.
    const auto step = [&](const QString& name, auto&& body) {
        QElapsedTimer timer;
        timer.start();
        db::Transaction tx(db);
        const qint64 n = body();
        tx.commit();
        rows += n;
        if (report)
            report({name, n, timer.elapsed()});
    };
    // The price periods start with the fuellings, so that every fuelling day has its price.
    step(QStringLiteral("preços de combustível"), [&] {
        return addPricePeriods(db, size.lastDay.addDays(1 - size.days), size.lastDay, size.seed);
    });
    step(QStringLiteral("saídas de estoque"), [&] {
        return addStockIssues(db, vehicles, first, size.lastDay, cost.per100, size.seed + 1);
    });
    return rows;
}

} // namespace garage
