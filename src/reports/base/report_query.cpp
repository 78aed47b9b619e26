/*
 * Builds the SQL conditions of the reports with their values bound rather than written into the
 * text. ReportConditions collects condition texts and values side by side; where or andClause
 * renders the texts, and prepare binds the values in the same order. The other functions are small
 * reads and checks that reports share.
 */
#include "reports/base/report_query.h"

#include "db/forward_read.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <stdexcept>

namespace reports {

namespace {

// Identifiers written in the code only; anything else is a programming error, never SQL.
const QString& checkedIdentifier(const QString& name) {
    // The dot admits a qualified name such as `A.K_CAR`; an expression such as `MAX(K_KM)` is
    // refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("not a column name: " + name.toStdString());
    return name;
}

} // namespace

// A partly typed date such as "01/  /" is not empty.
bool isEmptyDate(const QString& text) {
    return text.trimmed().isEmpty() || text.trimmed() == QStringLiteral("/  /");
}

// Blank text and an invalid date count as not filled, while a number counts even when it is 0.
bool ReportConditions::filled(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().isValid();
    if (value.typeId() == QMetaType::QString)
        return !value.toString().trimmed().isEmpty();
    return true;
}

// Unlike range, this adds the condition even for an empty value.
ReportConditions& ReportConditions::equals(const QString& column, const QVariant& value) {
    return add(checkedIdentifier(column) + QStringLiteral(" = ?"), {value});
}

// Each limit stands alone and is inclusive: a lower limit with a blank upper one gives just
// `column >= ?`.
ReportConditions& ReportConditions::range(const QString& column, const QVariant& lower,
                                          const QVariant& upper) {
    if (filled(lower))
        add(checkedIdentifier(column) + QStringLiteral(" >= ?"), {lower});
    if (filled(upper))
        add(checkedIdentifier(column) + QStringLiteral(" <= ?"), {upper});
    return *this;
}

ReportConditions& ReportConditions::company(const QString& column, const QString& company,
                                            bool consolidated) {
    if (!consolidated)
        equals(column, company);
    return *this;
}

// `condition` needs one placeholder for each entry of `values`, in the same order, because prepare
// binds by position. One containing OR needs its own parentheses, since the parts are joined with
// AND.
ReportConditions& ReportConditions::add(const QString& condition, const QList<QVariant>& values) {
    parts_.append(condition);
    values_.append(values);
    return *this;
}

QString ReportConditions::where() const {
    return parts_.isEmpty() ? QString()
                            : QStringLiteral(" WHERE ") + parts_.join(QStringLiteral(" AND "));
}

// For SQL that already has its WHERE.
QString ReportConditions::andClause() const {
    return parts_.isEmpty() ? QString()
                            : QStringLiteral(" AND ") + parts_.join(QStringLiteral(" AND "));
}

// The placeholders in `sql` must come in this order: those of `leading`, then the conditions, then
// `trailing`.
void ReportConditions::prepare(db::Query& q, const QString& sql, const QList<QVariant>& leading,
                               const QList<QVariant>& trailing) const {
    readForwardOnly(q);
    q.prepare(sql);
    for (const QVariant& v : leading)
        q.bind(v);
    for (const QVariant& v : values_)
        q.bind(v);
    for (const QVariant& v : trailing)
        q.bind(v);
}

// An index outside `choices` throws, while a choice with no columns gives no ORDER BY.
QString orderBy(const QList<QStringList>& choices, int choice) {
    if (choice < 0 || choice >= choices.size())
        throw std::invalid_argument("no such ordering");
    QStringList columns;
    for (const QString& c : choices.at(choice))
        columns << checkedIdentifier(c);
    return columns.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + columns.join(u", ");
}

QVariant parameter(db::Database& db, const QString& column) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + checkedIdentifier(column) +
               QStringLiteral(" FROM MANPARAM WHERE P_EMP = ?"),
           {SharedCompany});
    // Without a row for the shared company the result is an invalid variant.
    return q.next() ? q.value(0) : QVariant();
}

QHash<QString, Fixed> serviceKmByVehicle(db::Database& db, const QString& service) {
    QHash<QString, Fixed> km;
    if (service.trimmed().isEmpty())
        return km;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_CAR, K_KM FROM MANKMSER WHERE K_SER = ? ORDER BY K_EMP"),
           {service.trimmed()});
    while (q.next()) {
        const QString car = q.text(0).trimmed();
        // The first row of a vehicle wins, which by the ordering is the one with the lowest K_EMP.
        // Keys are trimmed, so look-ups must use trimmed codes.
        if (!km.contains(car))
            km.insert(car, q.fixed(1));
    }
    return km;
}

// Splits a long IN list over several queries: 900 values run as 400, 400 and 100, and none run for
// an empty list. An ORDER BY or aggregate in `tail` therefore holds only within one group.
void inGroups(db::Database& db, const QString& head, const QList<QVariant>& values,
              const QString& tail, const std::function<void(db::Query&)>& row) {
    constexpr qsizetype Group = 400;
    for (qsizetype i = 0; i < values.size(); i += Group) {
        const QList<QVariant> part = values.mid(i, Group);
        QStringList marks;
        marks.fill(QStringLiteral("?"), part.size());
        db::Query q(db);
        readForwardOnly(q);
        q.prepare(head + u'(' + marks.join(u',') + u')' + tail);
        for (const QVariant& v : part)
            q.bind(v);
        q.exec();
        while (q.next())
            row(q);
    }
}

void readForwardOnly(db::Query& q) {
    db::forwardOnly(q);
}

// Compares as text, so "10" lies below "9"; a blank limit is open.
bool withinRange(const QString& code, const QString& lower, const QString& upper) {
    const QString c = code.trimmed();
    const QString lo = lower.trimmed();
    const QString hi = upper.trimmed();
    return (lo.isEmpty() || c >= lo) && (hi.isEmpty() || c <= hi);
}

} // namespace reports
