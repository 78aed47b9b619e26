#include "reports/fuel/driver_average/driver_km_per_litre.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <memory>

namespace reports::fuel::driver_km_per_litre {

namespace {

namespace rpt = printing::report;

struct KmDiesel {
    Fixed km, diesel;
    void add(const KmDiesel& o) {
        km += o.km;
        diesel += o.diesel;
    }
    bool both() const { return km > Fixed() && diesel > Fixed(); }
    Fixed kml() const { return (km / diesel).rounded(4); }
};

// The chassis columns: code, model and the sums of each.
struct ChassisColumn {
    QString code, model;
    KmDiesel sums;
};
using ColumnSet = std::array<ChassisColumn, Columns>;

// The column of a chassis, taking the first free one; -1 once all thirteen are taken.
int columnFor(ColumnSet& cols, const QString& code, const QString& model) {
    for (int i = 0; i < Columns; ++i) {
        if (cols[i].code == code)
            return i;
        if (cols[i].code.isEmpty()) {
            cols[i].code = code;
            cols[i].model = model;
            return i;
        }
    }
    return -1;
}

int findColumn(const ColumnSet& cols, const QString& code) {
    for (int i = 0; i < Columns; ++i)
        if (!cols[i].code.isEmpty() && cols[i].code == code)
            return i;
    return -1;
}

// The vehicles (company and code) with their chassis, support vehicles apart.
struct VehicleChassis {
    QString chassis, model;
    bool support = false;
    bool catalogued = false; // its chassis model is registered
};
QHash<QString, VehicleChassis> vehiclesWithChassis(db::Database& db) {
    QHash<QString, VehicleChassis> vehicles; // vehicleKey
    db::Query q(db);
    readForwardOnly(q);
    q.prepare(
        QStringLiteral("SELECT C_EMP, C_COD, C_CMA, C_MO, C_TFO, C_CO FROM MANCARRO LEFT JOIN "
                       "MANCHASS ON C_CO = C_CMA"));
    q.exec();
    while (q.next())
        vehicles.insert(vehicleKey(q.text(0), q.text(1)),
                        {q.text(2).trimmed(), q.text(3), q.integer(4) == 2, !q.value(5).isNull()});
    return vehicles;
}

// What the period's fuellings say, read once: each vehicle's day summed over the companies whose
// registry row is there and is no support vehicle, with the chassis model of the first of them in
// the order read. The days are kept in date and vehicle code order, found by the date and then
// the code's number (codes numbered in code order): a year holds hundreds of thousands of them.
struct Fuel {
    struct Day {
        KmDiesel sums;
        QString model; // trimmed
        int date = 0;  // in dates
        int car = 0;   // its code's number
    };
    QList<QString> codes;           // trimmed, by number
    std::vector<qint64> dates;      // Julian days with fuellings, ascending
    std::vector<QString> dateTexts; // as printed
    std::vector<int> firstOfDate;   // the first of days on each date, and the end
    std::vector<Day> days;
    QHash<QString, int> numbers; // trimmed code -> its number

    int number(const QString& code) const { return numbers.value(code, -1); }
    // The place of a date in dates, or -1.
    int dateIndex(qint64 julian) const {
        const auto it = std::lower_bound(dates.cbegin(), dates.cend(), julian);
        return it != dates.cend() && *it == julian ? int(it - dates.cbegin()) : -1;
    }
    // The day of a vehicle number on a date of dates, or -1.
    int day(int car, int date) const {
        if (car < 0 || date < 0)
            return -1;
        const auto from = days.cbegin() + firstOfDate[size_t(date)];
        const auto to = days.cbegin() + firstOfDate[size_t(date) + 1];
        const auto it =
            std::lower_bound(from, to, car, [](const Day& d, int c) { return d.car < c; });
        return it != to && it->car == car ? int(it - days.cbegin()) : -1;
    }

    static Fuel read(db::Database& db, const Params& p) {
        using namespace reports::text;
        // The companies' registry rows of each code: support vehicles count nowhere, the others
        // with their chassis model.
        struct Registered {
            QString emp, model; // emp without trailing blanks, model trimmed
            bool counted;
        };
        QHash<QString, QList<Registered>> registered; // code without trailing blanks
        {
            const QHash<QString, VehicleChassis> vehicles = vehiclesWithChassis(db);
            for (auto it = vehicles.cbegin(); it != vehicles.cend(); ++it) {
                const qsizetype bar = it.key().indexOf(u'|');
                registered[it.key().mid(bar + 1)].append(
                    {it.key().left(bar), it->model.trimmed(), !it->support});
            }
        }
        Fuel f;
        f.codes = registered.keys();
        std::sort(f.codes.begin(), f.codes.end());
        std::vector<QList<Registered>> byNumber;
        for (int i = 0; i < f.codes.size(); ++i) {
            f.numbers.insert(f.codes.at(i), i);
            byNumber.push_back(registered.value(f.codes.at(i)));
        }
        // The counted rows as read, put in date and code order afterwards (in the order read
        // within a vehicle's day).
        struct Counted {
            qint64 julian;
            int car;
            int row;
        };
        std::vector<Counted> order;
        std::vector<Day> read;
        {
            db::Query q(db);
            readForwardOnly(q);
            q.prepare(QStringLiteral("SELECT A_EMP, A_CAR, A_DAT, SUM(A_HKM), SUM(A_ODI) FROM "
                                     "MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_EMP, "
                                     "A_CAR, A_DAT"));
            q.bind(p.dat).bind(p.dat2).exec();
            // The rows of one company's vehicle mostly follow each other: its look-up is kept.
            // Company and code are read into texts kept from row to row (`e`, `c`), compared
            // with the last ones and trimmed only when they change.
            QString e, c, emp, car, model;
            int number = -1;
            bool looked = false;
            while (q.next()) {
                e.truncate(0);
                q.appendText(0, e);
                c.truncate(0);
                q.appendText(1, c);
                if (!looked || e != emp || c != car) {
                    std::swap(e, emp);
                    std::swap(c, car);
                    const QString company = emp.trimmed();
                    const int code = f.number(car.trimmed());
                    number = -1;
                    if (code >= 0)
                        for (const Registered& r : byNumber[size_t(code)])
                            if (r.emp == company) {
                                if (r.counted) {
                                    number = code;
                                    model = r.model;
                                }
                                break;
                            }
                    looked = true;
                }
                if (number < 0)
                    continue;
                order.push_back({q.date(2).toJulianDay(), number, int(read.size())});
                read.push_back({{q.fixed(3), q.fixed(4)}, model, 0, number});
            }
        }
        std::sort(order.begin(), order.end(), [](const Counted& a, const Counted& b) {
            return a.julian != b.julian ? a.julian < b.julian
                   : a.car != b.car     ? a.car < b.car
                                        : a.row < b.row;
        });
        f.days.reserve(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const Counted& c = order[i];
            Day& d = read[size_t(c.row)];
            if (i > 0 && c.julian == order[i - 1].julian && c.car == order[i - 1].car) {
                f.days.back().sums.add(d.sums);
                continue;
            }
            if (f.dates.empty() || f.dates.back() != c.julian) {
                f.dates.push_back(c.julian);
                f.dateTexts.push_back(dateText(QDate::fromJulianDay(c.julian)));
                f.firstOfDate.push_back(int(f.days.size()));
            }
            d.date = int(f.dates.size()) - 1;
            f.days.push_back(std::move(d));
        }
        f.firstOfDate.push_back(int(f.days.size()));
        return f;
    }
};

// Each driver's fuelled days of the period's shift rows (a vehicle's day with fuellings), once
// each, in date and vehicle code order. Read as they are and put in order here: cheaper than the
// server's DISTINCT and sort on a year of rows.
using DriverDays = QHash<QString, std::vector<int>>; // driver -> Fuel::days
DriverDays shiftDays(db::Database& db, const Params& p, const Fuel& fuel) {
    DriverDays out;
    db::Query q(db);
    readForwardOnly(q);
    q.prepare(QStringLiteral("SELECT T_MOT, T_CAR, T_DAT FROM RECTROCA WHERE T_DAT >= ? AND "
                             "T_DAT <= ?"));
    q.bind(p.dat).bind(p.dat2).exec();
    // Drivers and vehicles are read into texts kept from row to row (`d`, `c`) and found by them,
    // each trimmed once; a day's rows, and a vehicle's, mostly follow each other, so the last
    // look-ups are kept.
    std::vector<std::vector<int>> lists;
    QHash<QString, int> listOf;  // a driver's code as read
    QHash<QString, int> drivers; // trimmed
    QHash<QString, int> numbers; // a vehicle code as read -> its number, -1 when unregistered
    QString d, c, driver, car;
    int list = -1, number = -1, date = -1;
    qint64 julian = 0;
    bool looked = false;
    while (q.next()) {
        d.truncate(0);
        q.appendText(0, d);
        c.truncate(0);
        q.appendText(1, c);
        const qint64 when = q.date(2).toJulianDay();
        if (!looked || d != driver) {
            std::swap(d, driver);
            auto known = listOf.constFind(driver);
            if (known == listOf.cend()) {
                const QString trimmed = driver.trimmed();
                auto same = drivers.constFind(trimmed);
                if (same == drivers.cend()) {
                    same = drivers.insert(trimmed, int(lists.size()));
                    lists.emplace_back();
                }
                known = listOf.insert(driver, *same);
            }
            list = *known;
        }
        if (!looked || c != car) {
            std::swap(c, car);
            auto known = numbers.constFind(car);
            if (known == numbers.cend())
                known = numbers.insert(car, fuel.number(car.trimmed()));
            number = *known;
        }
        if (!looked || when != julian) {
            julian = when;
            date = fuel.dateIndex(when);
        }
        looked = true;
        const int fuelled = fuel.day(number, date);
        if (fuelled >= 0)
            lists[size_t(list)].push_back(fuelled);
    }
    // The days are in date and code order already.
    for (auto it = drivers.cbegin(); it != drivers.cend(); ++it) {
        std::vector<int>& days = lists[size_t(*it)];
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        out.insert(it.key(), std::move(days));
    }
    return out;
}

// Walks the period's shift rows day by day: each driver's vehicles of the day, once each and in
// code order, handed to `each` with the day's fuellings as `fold` gathers them from `fuel` (a
// query in date order whose column `dateColumn` is the day). One day of each table is held at a
// time.
template <class DayFuel, class Fold, class Each>
void walkDriverDays(db::Database& db, const Params& p, db::Query& fuel, int dateColumn, Fold&& fold,
                    Each&& each) {
    db::Query shifts(db);
    readForwardOnly(shifts);
    shifts.prepare(QStringLiteral("SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? AND "
                                  "T_DAT <= ? ORDER BY T_DAT"));
    shifts.bind(p.dat).bind(p.dat2).exec();
    bool moreFuel = fuel.next();
    bool moreShifts = shifts.next();
    DayFuel dayFuel;
    QHash<QString, QList<QString>> drivers; // driver -> vehicles of the day
    while (moreShifts) {
        const QDate day = shifts.date(0);
        drivers.clear();
        while (moreShifts && shifts.date(0) == day) {
            drivers[shifts.text(1).trimmed()].append(shifts.text(2).trimmed());
            moreShifts = shifts.next();
        }
        dayFuel.clear();
        while (moreFuel && fuel.date(dateColumn) < day)
            moreFuel = fuel.next();
        while (moreFuel && fuel.date(dateColumn) == day) {
            fold(dayFuel, fuel);
            moreFuel = fuel.next();
        }
        for (auto it = drivers.begin(); it != drivers.end(); ++it) {
            QList<QString>& cars = it.value();
            std::sort(cars.begin(), cars.end());
            cars.erase(std::unique(cars.begin(), cars.end()), cars.end());
            for (const QString& car : std::as_const(cars))
                each(it.key(), car, std::as_const(dayFuel));
        }
    }
}

QString period(const Params& p) {
    return dateText(p.dat) + QStringLiteral(" a ") + dateText(p.dat2);
}

rpt::Band pageHeader(double width, const QString& layoutTitle, const Params& p) {
    rpt::Band h(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    h.height =
        layout::addHeader(h, width, QStringLiteral("titulo"),
                          QStringLiteral("Média de Km por Motorista no Período de: ") + period(p));
    h.add(rpt::Item::label(QStringLiteral("linhas"), {0, h.height, width, 4}, QStringLiteral(" "))
              .pointSize(7));
    h.height += 4;
    Q_UNUSED(layoutTitle);
    return h;
}

QString orderOf(const QString& prefix, int ordem, bool byCompany) {
    const QString emp = byCompany ? prefix + QStringLiteral("EMP") : QString();
    auto col = [&](const char* c) { return prefix + QString::fromLatin1(c); };
    QList<QStringList> choices = {
        {col("CCU"), col("COD")}, {col("CCU"), col("NOM")}, {col("COD")}, {col("NOM")}};
    if (byCompany)
        for (QStringList& c : choices)
            c.prepend(emp);
    return orderBy(choices, ordem);
}

// The ranges of the chosen order applied in the query (the name range is not).
ReportConditions employeeConditions(const QString& prefix, const Params& p) {
    ReportConditions c;
    c.company(prefix + QStringLiteral("EMP"), p.session.company, p.consolidar);
    c.range(prefix + QStringLiteral("COD"), p.r1.trimmed(), p.r2.trimmed());
    c.range(prefix + QStringLiteral("CCU"), p.c1.trimmed(), p.c2.trimmed());
    return c;
}

QString ratioText(Fixed sum, int count) {
    using namespace reports::text;
    return count > 0 && sum > Fixed() ? decimal2(sum / Fixed::fromInt(count), 0)
                                      : QStringLiteral(" ");
}

// The text's fuellings: the period's, of the current company unless consolidated.
ReportConditions fuellingConditions(const Params& p) {
    ReportConditions c;
    c.add(QStringLiteral("A_DAT >= ?"), {p.dat});
    c.add(QStringLiteral("A_DAT <= ?"), {p.dat2});
    c.company(QStringLiteral("A_EMP"), p.session.company, p.consolidar);
    return c;
}

// A driver's vehicles as the text counts them: his first thirteen, each with its sums.
struct DriverVehicles {
    QList<QString> cars;
    QList<KmDiesel> sums;
    void add(const QString& car, const KmDiesel& s) {
        const qsizetype i = cars.indexOf(car);
        if (i >= 0) {
            sums[i].add(s);
        } else if (cars.size() < Columns) {
            cars.append(car);
            sums.append(s);
        }
    }
};

// Each driver's vehicles of the period's shift rows, by day and then code (a vehicle's day once,
// whatever the number of his rows), with the fuellings of that vehicle's day (every company's,
// unless one is chosen). Both tables are read as they come, one after the other, and put in order
// here: a year holds hundreds of thousands of rows, which the server would sort twice and the
// program walk together.
QHash<QString, DriverVehicles> driverVehiclesOfShifts(db::Database& db, const Params& p) {
    // Drivers and vehicles numbered as first met; each text as read (blank-padded on some
    // servers) trimmed once.
    struct Names {
        QList<QString> trimmed;
        QHash<QString, int> byTrimmed, byRead;
        int number(const QString& read, bool add) {
            if (const auto known = byRead.constFind(read); known != byRead.cend())
                return *known;
            const QString t = read.trimmed();
            auto same = byTrimmed.constFind(t);
            if (same == byTrimmed.cend()) {
                if (!add)
                    return byRead.insert(read, -1).value();
                same = byTrimmed.insert(t, int(trimmed.size()));
                trimmed.append(t);
            }
            return byRead.insert(read, *same).value();
        }
    };
    Names drivers, cars;
    struct Driven {
        qint64 julian;
        int driver, car;
    };
    std::vector<Driven> driven;
    {
        db::Query q(db);
        readForwardOnly(q);
        q.prepare(QStringLiteral("SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? AND "
                                 "T_DAT <= ?"));
        q.bind(p.dat).bind(p.dat2).exec();
        while (q.next()) {
            const QSqlQuery& r = q.raw();
            driven.push_back({db::toDate(r.value(0)).toJulianDay(),
                              drivers.number(db::toText(r.value(1)), true),
                              cars.number(db::toText(r.value(2)), true)});
        }
    }
    // A vehicle's place in code order.
    std::vector<int> rank(size_t(cars.trimmed.size()));
    {
        std::vector<int> byCode(rank.size());
        for (size_t i = 0; i < byCode.size(); ++i)
            byCode[i] = int(i);
        std::sort(byCode.begin(), byCode.end(),
                  [&](int a, int b) { return cars.trimmed.at(a) < cars.trimmed.at(b); });
        for (size_t i = 0; i < byCode.size(); ++i)
            rank[size_t(byCode[i])] = int(i);
    }
    const auto drivenOrder = [&](const Driven& a, const Driven& b) {
        return a.driver != b.driver   ? a.driver < b.driver
               : a.julian != b.julian ? a.julian < b.julian
                                      : rank[size_t(a.car)] < rank[size_t(b.car)];
    };
    std::sort(driven.begin(), driven.end(), drivenOrder);
    driven.erase(std::unique(driven.begin(), driven.end(),
                             [](const Driven& a, const Driven& b) {
                                 return a.driver == b.driver && a.julian == b.julian &&
                                        a.car == b.car;
                             }),
                 driven.end());

    // The day sums of the vehicles driven, by day and vehicle.
    struct DaySums {
        qint64 julian;
        int car;
        KmDiesel sums;
    };
    std::vector<DaySums> days;
    {
        db::Query q(db);
        readForwardOnly(q);
        const ReportConditions c = fuellingConditions(p);
        c.prepare(q, QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST") +
                         c.where() + QStringLiteral(" GROUP BY A_DAT, A_CAR"));
        q.exec();
        while (q.next()) {
            const int car = cars.number(db::toText(q.raw().value(1)), false);
            if (car >= 0)
                days.push_back(
                    {db::toDate(q.raw().value(0)).toJulianDay(), car, {q.fixed(2), q.fixed(3)}});
        }
    }
    const auto dayOrder = [](const DaySums& a, const DaySums& b) {
        return a.julian != b.julian ? a.julian < b.julian : a.car < b.car;
    };
    std::sort(days.begin(), days.end(), dayOrder);

    QHash<QString, DriverVehicles> byDriver;
    DriverVehicles* his = nullptr;
    int driver = -1;
    for (const Driven& d : driven) {
        if (d.driver != driver) {
            driver = d.driver;
            his = &byDriver[drivers.trimmed.at(driver)];
        }
        // Codes read with other blanks are one vehicle: their sums add up.
        KmDiesel sums;
        for (auto it = std::lower_bound(days.cbegin(), days.cend(), DaySums{d.julian, d.car, {}},
                                        dayOrder);
             it != days.cend() && it->julian == d.julian && it->car == d.car; ++it)
            sums.add(it->sums);
        his->add(cars.trimmed.at(d.car), sums);
    }
    return byDriver;
}

} // namespace

LayoutRun summary(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QHash<QString, VehicleChassis> vehicles = vehiclesWithChassis(db);
    // The fleet's columns: the catalogued chassis models in code order, the first thirteen, with
    // the period's fuellings of every vehicle but the support ones.
    ColumnSet fleet;
    {
        QMap<QString, ChassisColumn> byChassis;
        db::Query q(db);
        ReportConditions c;
        c.range(QStringLiteral("A_DAT"), p.dat, p.dat2);
        c.company(QStringLiteral("A_EMP"), p.session.company, p.consolidar);
        c.prepare(q, QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST") +
                         c.where() + QStringLiteral(" GROUP BY A_EMP, A_CAR"));
        q.exec();
        while (q.next()) {
            const auto v = vehicles.constFind(vehicleKey(q.text(0), q.text(1)));
            if (v == vehicles.constEnd() || v->support || !v->catalogued)
                continue;
            ChassisColumn& col = byChassis[v->chassis];
            col.model = v->model;
            col.sums.add({q.fixed(2), q.fixed(3)});
        }
        for (auto it = byChassis.cbegin(); it != byChassis.cend(); ++it) {
            const int i = columnFor(fleet, it.key(), it->model);
            if (i >= 0)
                fleet[i].sums.add(it->sums);
        }
    }
    // Each driver's sums per column, gathered day by day: a driver's row needs the whole period.
    QHash<QString, std::array<KmDiesel, Columns>> perDriver;
    {
        struct CompanySums {
            QString emp;
            KmDiesel sums;
        };
        db::Query f(db);
        readForwardOnly(f);
        f.prepare(QStringLiteral("SELECT A_DAT, A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM "
                                 "MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_EMP, "
                                 "A_CAR ORDER BY A_DAT"));
        f.bind(p.dat).bind(p.dat2).exec();
        walkDriverDays<QHash<QString, QList<CompanySums>>>(
            db, p, f, 0,
            [](QHash<QString, QList<CompanySums>>& day, db::Query& q) {
                day[q.text(2).trimmed()].append({q.text(1).trimmed(), {q.fixed(3), q.fixed(4)}});
            },
            [&](const QString& driver, const QString& car,
                const QHash<QString, QList<CompanySums>>& day) {
                for (const CompanySums& e : day.value(car)) {
                    const auto v = vehicles.constFind(vehicleKey(e.emp, car));
                    if (v == vehicles.constEnd() || v->support)
                        continue;
                    const int i = findColumn(fleet, v->chassis);
                    if (i >= 0)
                        perDriver[driver][i].add(e.sums);
                }
            });
    }

    QList<rpt::Row> rows;
    db::Query e(db);
    const ReportConditions c = employeeConditions(QStringLiteral("FP_"), p);
    c.prepare(e, QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI JOIN FOLCONDI ON C_CO = "
                                "FP_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = FP_FUN") +
                     c.where() + orderOf(QStringLiteral("FP_"), p.ordem, false));
    e.exec();
    while (e.next()) {
        const auto found = perDriver.constFind(e.text(0).trimmed());
        if (found == perDriver.cend())
            continue;
        const std::array<KmDiesel, Columns>& mine = *found;
        rpt::Row row;
        row.insert(QStringLiteral("FP_COD"), e.text(0));
        row.insert(QStringLiteral("FP_NOM"), e.text(1));
        Fixed sum;
        int count = 0;
        for (int i = 0; i < Columns; ++i) {
            QString text = QStringLiteral(" ");
            if (mine[i].both()) {
                text = p.apresentar == Km       ? decimal1(mine[i].km, 0)
                       : p.apresentar == Diesel ? decimal1(mine[i].diesel, 0)
                                                : decimal2(mine[i].kml(), 0);
                sum += mine[i].kml();
                ++count;
            }
            row.insert(QStringLiteral("media") + QString::number(i + 1), text);
        }
        // The plain average of the column ratios, whatever the columns show.
        row.insert(QStringLiteral("media14"), ratioText(sum, count));
        rows.append(row);
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Média de Km por Motorista");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    r.pageHeader = pageHeader(width, r.title, p);
    QList<layout::ReportColumn> columns = {
        {QStringLiteral("FP_COD"), 48, QStringLiteral("CÓDIGO"), {}, Qt::AlignCenter},
        {QStringLiteral("FP_NOM"),
         190,
         QStringLiteral("NOME"),
         {},
         Qt::AlignLeft | Qt::AlignVCenter}};
    for (int i = 0; i < Columns; ++i)
        columns.append(
            {QStringLiteral("media") + QString::number(i + 1), 58,
             fleet[i].model.left(20).isEmpty() ? QStringLiteral(" ") : fleet[i].model.left(20),
             QStringLiteral("cha") + QString::number(i + 1)});
    columns.append({QStringLiteral("media14"), 52, QStringLiteral(" ")});
    const layout::Grid grid({{QString(), QString(), 2},
                             {QStringLiteral("chassis"), QStringLiteral("CHASSIS"), Columns},
                             {QStringLiteral("media"), QStringLiteral("MÉDIA"), 1}},
                            columns);
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhe"), rpt::BandKind::Detail, 4);
    grid.cells(r.detail, 0, 4);
    r.summary = rpt::Band(QStringLiteral("sumario"), rpt::BandKind::Summary, 9);
    r.summary.add(rpt::Item::label(QStringLiteral("total"), {0, 0.5, rpt::px(238), 4},
                                   QStringLiteral("TOTAL"))
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignCenter));
    grid.labels(r.summary, 0.5, 4, QStringLiteral("t"));
    r.summary.add(rpt::Item::label(QStringLiteral("fim"), {0, 5, width, 4},
                                   QStringLiteral("Fim de Relatório"))
                      .pointSize(7));
    QVariantMap totals;
    Fixed sum;
    int count = 0;
    for (int i = 0; i < Columns; ++i) {
        QString text = QStringLiteral(" ");
        if (fleet[i].sums.both()) {
            text = decimal2(fleet[i].sums.kml(), 0);
            sum += fleet[i].sums.kml();
            ++count;
        }
        totals.insert(QStringLiteral("tmedia") + QString::number(i + 1), text);
    }
    totals.insert(QStringLiteral("tmedia14"), ratioText(sum, count));
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) { layout::Grid::show(ev, totals); };
    run.rows = rpt::rowsOf(rows);
    return run;
}

LayoutRun detailed(db::Database& db, const Params& p) {
    using namespace reports::text;
    // A year holds hundreds of thousands of rows: each is kept as its place in what was read, and
    // the detail's hook makes its texts as the layout reaches it.
    struct Printed {
        int day; // in Fuel::days
        int employee;
        bool first;
    };
    struct Rows {
        Fuel fuel;
        QList<QPair<QString, QString>> employees; // code and name, in the chosen order
        std::vector<Printed> rows;
    };
    const auto data = std::make_shared<Rows>();
    data->fuel = Fuel::read(db, p);
    // A (vehicle, day) once per driver, whatever the number of his shift rows; each driver's
    // days together, in the chosen order (ties by code).
    const DriverDays drivers = shiftDays(db, p, data->fuel);
    db::Query q(db);
    readForwardOnly(q);
    const ReportConditions c = employeeConditions(QStringLiteral("F_"), p);
    c.prepare(q, QStringLiteral("SELECT F_COD, F_NOM FROM FREFUNCI JOIN FOLCONDI ON C_CO = F_CON "
                                "AND C_AT = 0 JOIN FOLFUNCA ON F_CO = F_FUN") +
                     c.where() + orderOf(QStringLiteral("F_"), p.ordem, true) +
                     QStringLiteral(", F_COD"));
    q.exec();
    while (q.next())
        data->employees.append({q.text(0), q.text(1)});

    Fixed sum;
    int count = 0;
    const std::vector<Fuel::Day>& days = data->fuel.days;
    for (int e = 0; e < int(data->employees.size()); ++e) {
        const auto found = drivers.constFind(data->employees.at(e).first.trimmed());
        if (found == drivers.cend())
            continue;
        bool first = true;
        for (const int fuelled : *found) {
            const KmDiesel& day = days[size_t(fuelled)].sums;
            if (day.km.isZero() && day.diesel.isZero())
                continue;
            data->rows.push_back({fuelled, e, first});
            first = false;
            // Km without diesel has no ratio: blank, and not averaged.
            if (day.both()) {
                sum += day.kml();
                ++count;
            }
        }
    }

    LayoutRun run;
    run.rows = rowPlaces(qsizetype(data->rows.size()));
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Média de Km por Motorista");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = pageHeader(width, r.title, p);
    const layout::Grid grid(
        {{QString(), QString(), 2},
         {QStringLiteral("movimentacao"), QStringLiteral("MOVIMENTAÇÃO"), 6}},
        {{QStringLiteral("F_COD"), 50, QStringLiteral("CÓDIGO"), {}, Qt::AlignCenter},
         {QStringLiteral("F_NOM"),
          220,
          QStringLiteral("NOME"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("data"), 70, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("veiculo"), 60, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("chassi"),
          110,
          QStringLiteral("CHASSI"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("km"), 70, QStringLiteral("KM")},
         {QStringLiteral("diesel"), 70, QStringLiteral("DIESEL")},
         {QStringLiteral("media"), 60, QStringLiteral("MÉDIA")}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    rpt::Band& d = r.detail;
    d = rpt::Band(QStringLiteral("detalhe"), rpt::BandKind::Detail, 4);
    d.add(rpt::Item::hline(QStringLiteral("topo"), 0, 0, grid.width(), 0.1));
    grid.cells(d, 0, 4, false);
    // The cells show texts the hook puts there, in the grid's order after the frame line.
    for (qsizetype i = 1; i < d.items.size(); ++i) {
        d.items[i].kind = rpt::ItemKind::Label;
        d.items[i].field.clear();
    }
    d.beforePrint = [data](rpt::BandEvent& ev) {
        const Printed& row = data->rows.at(size_t(rowPlace(ev)));
        const Fuel::Day& fuelled = data->fuel.days[size_t(row.day)];
        const KmDiesel& day = fuelled.sums;
        const auto& [code, name] = data->employees.at(row.employee);
        QList<rpt::Item>& items = ev.band.items;
        // Texts the row before had already are not put there again.
        const auto put = [](QString& to, const QString& text) {
            if (!to.isSharedWith(text))
                to = text;
        };
        // The frame line, code and name over a driver's first row only.
        items[0].visible = row.first;
        if (row.first) {
            items[1].text = code;
            items[2].text = name;
        } else if (!items[1].text.isNull() || !items[2].text.isNull()) {
            items[1].text.clear();
            items[2].text.clear();
        }
        put(items[3].text, data->fuel.dateTexts[size_t(fuelled.date)]);
        put(items[4].text, data->fuel.codes.at(fuelled.car));
        put(items[5].text, fuelled.model);
        // The numbers are formatted into the texts the row before left (the page keeps a copy of
        // its own): no string made per number.
        const auto number = [](QString& to, void (*append)(QString&, Fixed, int), Fixed v) {
            to.resize(0);
            append(to, v, 0);
        };
        number(items[6].text, appendDecimal1, day.km);
        number(items[7].text, appendDecimal1, day.diesel);
        if (day.both()) {
            number(items[8].text, appendDecimal2, day.kml());
        } else {
            items[8].text.resize(0);
            items[8].text += u' ';
        }
    };
    d.hooksKeepStyles = true;
    r.summary = rpt::Band(QStringLiteral("sumario"), rpt::BandKind::Summary, 5);
    r.summary.add(rpt::Item::label(QStringLiteral("tmedia_label"), {0, 0.5, rpt::px(580), 4},
                                   QStringLiteral("MÉDIA"))
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignRight | Qt::AlignVCenter));
    r.summary.add(rpt::Item::label(QStringLiteral("tmedia"), {rpt::px(650), 0.5, rpt::px(60), 4},
                                   ratioText(sum, count))
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignRight | Qt::AlignVCenter));
    return run;
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    // The vehicle-to-chassis map and the columns, in the order of the period's vehicles.
    ColumnSet cols;
    QHash<QString, QString> chassisOf; // vehicle code -> chassis code
    {
        db::Query v(db);
        v.prepare(QStringLiteral("SELECT C_COD, C_CMA, C_MO FROM MANCARRO JOIN MANCHASS ON C_CO = "
                                 "C_CMA WHERE C_CON = 'A' ORDER BY C_EMP"));
        v.exec();
        QHash<QString, QPair<QString, QString>> active;
        while (v.next())
            if (!active.contains(v.text(0).trimmed()))
                active.insert(v.text(0).trimmed(), {v.text(1).trimmed(), v.text(2)});
        db::Query q(db);
        const ReportConditions c = fuellingConditions(p);
        c.prepare(q, QStringLiteral("SELECT DISTINCT A_CAR FROM MANABAST") + c.where() +
                         QStringLiteral(" ORDER BY A_CAR"));
        q.exec();
        while (q.next()) {
            const QString car = q.text(0).trimmed();
            const auto it = active.constFind(car);
            if (it == active.constEnd())
                continue; // no chassis: its fuellings count nowhere
            chassisOf.insert(car, it->first);
            columnFor(cols, it->first, fit(it->second.left(6), 6));
        }
    }
    QString heading = QStringLiteral("CODIGO MOTORISTA") + blanks(17);
    for (const ChassisColumn& col : cols)
        heading += col.code.isEmpty() ? blanks(7) : fit(col.model, 6) + u' ';
    heading += QStringLiteral("  MEDIA");

    // A driver's fuellings: those of the (vehicle, day) pairs of his shift rows, or those naming
    // him; of the current company unless consolidated. Only his first thirteen vehicles count, so
    // their sums are all that is kept of him.
    QHash<QString, DriverVehicles> byDriver;
    if (!p.driverAtFuelling) {
        byDriver = driverVehiclesOfShifts(db, p);
    } else {
        db::Query q(db);
        readForwardOnly(q);
        const ReportConditions c = fuellingConditions(p);
        c.prepare(q, QStringLiteral("SELECT A_MOT, A_CAR, A_HKM, A_ODI FROM MANABAST") + c.where() +
                         QStringLiteral(" ORDER BY A_MOT, A_DAT, A_CAR, A_SEQ"));
        q.exec();
        while (q.next())
            byDriver[q.text(0).trimmed()].add(q.text(1).trimmed(), {q.fixed(2), q.fixed(3)});
    }

    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("MEDIA DE KM POR MOTORISTA NO PERIODO DE ") + dateText(p.dat) +
              QStringLiteral(" a ") + dateText(p.dat2) +
              (p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : blanks(14));
    l.headings = {blanks(33) +
                      QStringLiteral("--------------------------------------- C H A S S I S "
                                     "------------------------------------") +
                      blanks(8),
                  heading};
    l.width = 131;
    l.counterStart = 7;
    l.condensed = p.condensed;
    printing::TextReportWriter w(path, l, progress);
    w.open();

    db::Query f(db);
    f.prepare(
        QStringLiteral("SELECT F_COD, F_NOM, F_CCU, FREFUNCI.F_GR FROM FREFUNCI JOIN FOLCONDI ON "
                       "C_CO = F_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = F_FUN WHERE F_EMP "
                       "= ?") +
        orderOf(QStringLiteral("F_"), p.ordem, true));
    f.bind(p.session.company).exec();
    while (f.next()) {
        if (f.integer(3) != 2)
            continue; // drivers only
        const QString cod = f.text(0);
        const bool inside = p.ordem == CentreThenNumber || p.ordem == CentreThenName
                                ? withinRange(f.text(2), p.c1, p.c2)
                            : p.ordem == Number ? withinRange(cod, p.r1, p.r2)
                                                : withinRange(f.text(1), p.n1, p.n2);
        if (!inside)
            continue;
        w.breakIfFull();
        const DriverVehicles his = byDriver.value(cod.trimmed());
        if (his.cars.isEmpty())
            continue;
        std::array<KmDiesel, Columns> mine{};
        for (qsizetype v = 0; v < his.cars.size(); ++v) {
            const int i = findColumn(cols, chassisOf.value(his.cars.at(v)));
            if (i >= 0)
                mine[i].add(his.sums.at(v));
        }
        QString text = cod + u' ' + fit(f.text(1).left(25), 25) + u' ';
        KmDiesel all;
        for (const KmDiesel& s : mine) {
            text += s.both() ? valor(s.km / s.diesel, 6) + u' ' : blanks(7);
            all.add(s);
        }
        if (all.both())
            text += valor(all.km / all.diesel, 7);
        w.line(text.left(132));
    }
    w.finish();
}

} // namespace reports::fuel::driver_km_per_litre
