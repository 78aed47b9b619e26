/*
 * Decides whether a company's day still takes movements, and names the locks that order those
 * writes against the closing. The closed test exists once, as the SQL column of closedDayRead:
 * dia_fechado runs it alone, while a writer can read it in its own statement and pass the result
 * to checaDiaMovimento.
 */
#include "fuel/shared/closed_day.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"

#include <stdexcept>

namespace fuel {

ClosedDayRead closedDayRead(const QString& company, const QDate& day) {
    // The parameter wins over the closing: a closed day gives 0 when the 'N' row exists and 1 when
    // it does not.
    return {QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM MANFECHAMENTO WHERE F_EMP = ? AND "
                           "F_DAT = ? AND F_STA = 'F') AND NOT EXISTS (SELECT 1 FROM MANPARAM "
                           "WHERE P_EMP = '001' AND P_ASSOC_ABA_EST = 'N') THEN 1 ELSE 0 END"),
            {company, day}};
}

db::LockName closingLockOfDay(const QString& company, const QDate& day) {
    // Trimmed so that "001" and "001 " name the same lock.
    return {db::LockKind::ClosingDay, company.trimmed(), db::dayNumber(day)};
}

db::LockName companyClosingsLock(const QString& company) {
    return {db::LockKind::CompanyClosings, company.trimmed()};
}

bool dia_fechado(db::Database& db, const QString& company, const QDate& day) {
    const ClosedDayRead r = closedDayRead(company, day);
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + r.column);
    for (const QVariant& v : r.values)
        q.bind(v);
    q.exec();
    return q.next() && q.integer(0) == 1;
}

bool dia_fechado(db::Database& db, const QString& company, const QString& typed) {
    const QDate day = QDate::fromString(typed.trimmed(), generic::formato_data);
    if (!day.isValid())
        throw std::invalid_argument("dia_fechado: not a date");
    return dia_fechado(db, company, day);
}

std::optional<Refusal> checaDiaMovimento(const QDate& day, bool closed) {
    const QString field = QStringLiteral("dat");
    if (!day.isValid())
        return Refusal{field, DayRequired};
    if (day > Clock::today())
        return Refusal{field, FutureDate};
    if (closed)
        return Refusal{field, DayClosed};
    return std::nullopt;
}

std::optional<Refusal> checaDiaMovimento(db::Database& db, const QString& company,
                                         const QDate& day) {
    // Settles a missing or future day first, without a query.
    if (auto refused = checaDiaMovimento(day, false))
        return refused;
    return checaDiaMovimento(day, dia_fechado(db, company, day));
}

} // namespace fuel
