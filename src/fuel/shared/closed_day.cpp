#include "fuel/shared/closed_day.h"

#include "core/generic.h"
#include "db/query.h"

#include <stdexcept>

namespace fuel {

bool dia_fechado(db::Database& db, const QString& company, const QDate& day) {
    const QString assoc = db::toText(
        db::scalar(db, QStringLiteral("SELECT P_ASSOC_ABA_EST FROM MANPARAM WHERE P_EMP = ?"),
                   {QStringLiteral("001")}));
    if (assoc == u"N")
        return false;
    const QVariant status = db::scalar(
        db, QStringLiteral("SELECT F_STA FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
        {company, day});
    return status.isValid() && db::toText(status) == u"F";
}

bool dia_fechado(db::Database& db, const QString& company, const QString& typed) {
    const QDate day = QDate::fromString(typed.trimmed(), generic::formato_data);
    if (!day.isValid())
        throw std::invalid_argument("dia_fechado: not a date");
    return dia_fechado(db, company, day);
}

} // namespace fuel
