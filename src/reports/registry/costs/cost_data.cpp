/*
 * Reads the data that the cost reports work from. Prices and stock divisions are loaded whole by
 * their constructors, and later lookups are answered from memory without a query. Vehicles and
 * issues are queried at each call and returned as lists in the order the database gives the rows.
 * Columns are read by position, so each SELECT list and the code that reads its rows must change
 * together.
 */
#include "reports/registry/costs/cost_data.h"

#include "core/generic.h"
#include "db/query.h"
#include "reports/base/report_query.h"

namespace reports::registry::cost {

// The map sorts the periods by start date, which on() relies on, so the query needs no ORDER BY.
// Two rows with the same date leave only the one read last.
PriceList::PriceList(db::Database& db) {
    db::Query q(db);
    readForwardOnly(q);
    q.prepare(QStringLiteral("SELECT P_DAT1, P_ODI, P_MOT FROM MANPRECOS WHERE P_EMP = ?"));
    q.bind(SharedCompany);
    q.exec();
    while (q.next())
        periods_.insert(q.date(0), {q.fixed(1, 3), q.fixed(2, 3)});
}

Prices PriceList::on(const QDate& day) const {
    // Finds the first period that starts after the day and steps back one. With starts on 1 and 10
    // March, 9 March gives the period of the 1st and 10 March its own. An empty map also ends in
    // the zero prices, as begin and end are then equal.
    auto it = periods_.upperBound(day);
    if (it == periods_.constBegin())
        return {};
    return std::prev(it).value();
}

Divisions::Divisions(db::Database& db) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(QStringLiteral("SELECT MTM_CO, MTM_TI FROM ESTMTM ORDER BY MTM_CO"));
    while (q.next()) {
        const QString co = q.text(0);
        // The table holds the code without a hyphen while item codes have one: "0102" becomes
        // "01-02", the five characters typeOf() cuts from an item code. Longer codes such as
        // "010203" give the same key, and the ORDER BY makes the shortest, read first, win.
        const QString code = co.left(2) + u'-' + co.mid(2, 2);
        if (!types_.contains(code))
            types_.insert(code, q.text(1).isEmpty() ? QChar(u' ') : q.text(1).at(0));
    }
}

QChar Divisions::typeOf(const QString& item) const {
    return types_.value(item.left(5), QChar(u' '));
}

void VehicleFilter::apply(ReportConditions& c) const {
    c.range(QStringLiteral("C_COD"), car1.trimmed(), car2.trimmed())
        .range(QStringLiteral("C_CMA"), cha1.trimmed(), cha2.trimmed());
    // An empty year becomes an invalid QVariant and not 0, which would be a bound like any other
    // number.
    const auto year = [](const QString& text) {
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed().toInt());
    };
    c.range(QStringLiteral("C_CFA"), year(ano1), year(ano2));
}

QList<CostVehicle> vehicles(db::Database& db, const VehicleFilter& f, const QString& company,
                            bool allCompanies, const QString& order, bool withoutSupport) {
    ReportConditions c;
    // The join drops vehicles whose chassis code has no row in MANCHASS.
    c.add(QStringLiteral("C_CO = C_CMA")).company(QStringLiteral("C_EMP"), company, allCompanies);
    f.apply(c);
    // In SQL a comparison with NULL is not true, so vehicles without a C_TFO are left out here
    // too.
    if (withoutSupport)
        c.add(QStringLiteral("C_TFO <> ?"), {2});
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT C_EMP, C_COD, C_PLA, C_CMA, C_MA, C_MO, C_CFA, C_CMO, "
                                "C_TFO FROM MANCARRO, MANCHASS") +
                     c.where() + QStringLiteral(" ORDER BY ") + order);
    q.exec();
    QList<CostVehicle> out;
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5),
                    int(q.integer(6)), int(q.integer(7)), int(q.integer(8))});
    return out;
}

// Gives one entry per movement, ungrouped, so totals are up to the caller. Both days belong to the
// period. The value is quantity times M_VAL: 4 at 2.50 gives 10.00. `extra` is appended as it
// stands and must begin with a space and its own AND.
QList<Issue> issues(db::Database& db, const QString& from, const QDate& first, const QDate& last,
                    const QString& extra, const QList<QVariant>& values) {
    db::Query q(db);
    readForwardOnly(q);
    q.prepare(QStringLiteral("SELECT ESTMOVIM.M_EMP, M_CAR, M_MAT, M_QTD, M_VAL FROM ") + from +
              QStringLiteral(" WHERE M_DAT >= ? AND M_DAT <= ? AND M_TIP IN ('6', '8')") + extra);
    // Placeholders are filled by position: the two dates, then `values` in the order `extra` uses
    // them. A placeholder inside `from` would take the first date.
    q.bind(first);
    q.bind(last);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QList<Issue> out;
    while (q.next()) {
        const Fixed quantity = q.fixed(3);
        out.append({q.text(0), q.text(1), q.text(2), quantity * q.fixed(4), quantity});
    }
    return out;
}

} // namespace reports::registry::cost
