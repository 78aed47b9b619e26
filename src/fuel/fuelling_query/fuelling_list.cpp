/*
 * Turns the look-up's filter and clicked column into one parameterised SELECT on MANABAST.
 * Conditions and their values grow side by side, so the placeholders and the bound list keep the
 * same order.
 */
#include "fuel/fuelling_query/fuelling_list.h"

#include <QStringList>

namespace fuel {

std::optional<db::ListRequest> fuellingList(const FuellingListFilter& f, int column) {
    static const QStringList fields = {"A_CAR", "A_SEQ", "A_ODI", "A_REP", "A_GRA",
                                       "A_ARL", "A_HIN", "A_HFI", "A_HKM"};
    // Only the nine visible columns can be sorted by; the key and code columns after them give no
    // request.
    if (column < 0 || column >= fields.size())
        return std::nullopt;
    QString sql = QStringLiteral(
        "SELECT A_CAR, A_SEQ, A_ODI, A_REP, A_GRA, A_ARL, A_HIN, A_HFI, A_HKM, A_EMP, A_DAT, "
        "A_DTA, A_DBO, A_RTA, A_RBO FROM MANABAST WHERE A_DAT = ?");
    // An invalid day is bound as a typed null, and since equality with null is never true the list
    // comes back empty.
    QVariantList values{f.day.isValid() ? QVariant(f.day) : QVariant(QMetaType(QMetaType::QDate))};
    // A blank value adds neither condition nor placeholder, so a blank company lists all companies
    // even without consolidation.
    const auto bound = [&](const QString& condition, const QString& value) {
        if (value.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" AND ") + condition;
        values << value.trimmed();
    };
    if (!f.consolidar)
        bound(QStringLiteral("A_EMP = ?"), f.company);
    bound(QStringLiteral("A_DTA >= ?"), f.tan1);
    bound(QStringLiteral("A_DTA <= ?"), f.tan2);
    bound(QStringLiteral("A_DBO >= ?"), f.bom1);
    bound(QStringLiteral("A_DBO <= ?"), f.bom2);
    QStringList order;
    if (!f.consolidar)
        order << QStringLiteral("A_EMP");
    order << QStringLiteral("A_DAT");
    // Vehicle or sequence breaks ties: column 2 unconsolidated sorts by A_EMP, A_DAT, A_ODI,
    // A_CAR.
    if (column == 0)
        order << QStringLiteral("A_CAR") << QStringLiteral("A_SEQ");
    else if (column == 1)
        order << QStringLiteral("A_SEQ") << QStringLiteral("A_CAR");
    else
        order << fields.at(column) << QStringLiteral("A_CAR");
    return db::ListRequest{sql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")),
                           values};
}

} // namespace fuel
