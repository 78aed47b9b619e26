/*
 * Gathers SQL conditions and their bound values in parallel, then joins the conditions with AND
 * behind the keyword the statement still needs. The placeholders are positional, so values() must
 * be bound in the order the conditions were added.
 */
#include "followup/shared/ranges.h"

namespace followup {

void Conditions::add(const QString& condition, const QVariantList& values) {
    conditions_ << condition;
    values_ << values;
}

void Conditions::equal(const QString& column, const QVariant& value) {
    add(column + QStringLiteral(" = ?"), {value});
}

void Conditions::range(const QString& column, const QString& low, const QString& high) {
    // The two ends are independent: a low of "10" with a blank high adds only "column >= ?" bound
    // to "10".
    if (!low.trimmed().isEmpty())
        add(column + QStringLiteral(" >= ?"), {low.trimmed()});
    if (!high.trimmed().isEmpty())
        add(column + QStringLiteral(" <= ?"), {high.trimmed()});
}

void Conditions::range(const QString& column, const QDate& low, const QDate& high) {
    if (low.isValid())
        add(column + QStringLiteral(" >= ?"), {low});
    if (high.isValid())
        add(column + QStringLiteral(" <= ?"), {high});
}

QString Conditions::where() const {
    if (conditions_.isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + conditions_.join(QStringLiteral(" AND "));
}

QString Conditions::andWhere() const {
    if (conditions_.isEmpty())
        return {};
    return QStringLiteral(" AND ") + conditions_.join(QStringLiteral(" AND "));
}

} // namespace followup
