/*
 * Reads single tank and pump rows by trimmed code, judges whether a stored type fits the wanted
 * product, and builds the pickers' list queries. The check functions run a find and pass on just
 * the type, or nothing when no row came back, to the refusal functions, which decide without
 * touching the database. Both lists share one helper that joins the select, an optional type
 * filter and the order text.
 */
#include "lookups/tanks_pumps.h"

#include "db/query.h"

namespace lookups {

namespace {

// Relies on callers passing "D" or "L": whatever is not Lubricant is worded as diesel.
QString productName(const QString& product) {
    return product == Lubricant ? QStringLiteral("Lubrificante") : QStringLiteral("Diesel");
}

// `select` must come without WHERE or ORDER BY, since both are appended here in that order. The
// type value is bound as a parameter, but typeColumn becomes part of the SQL text and so has to be
// a fixed column name.
std::optional<db::ListRequest> ordered(const db::OrderMap& order, int column, QString select,
                                       const QString& typeColumn, bool lubricantOnly) {
    const std::optional<QString> by = order.orderBy(column);
    if (!by)
        return std::nullopt;
    QVariantList values;
    if (lubricantOnly) {
        select += QStringLiteral(" WHERE ") + typeColumn + QStringLiteral(" = ?");
        values << Lubricant;
    }
    return db::ListRequest{select + *by, values};
}

} // namespace

std::optional<Tank> findTank(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_EMP, T_COD, T_DES, T_TIP, T_ALM FROM MANTANQU WHERE T_COD = ?"),
           {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    // The positions follow the SELECT list and the member order of Tank; a change to one needs the
    // other two.
    return Tank{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
}

std::optional<Pump> findPump(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral(
               "SELECT B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP FROM MANBOMBA WHERE B_COD = ?"),
           {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return Pump{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

std::optional<Refusal> checkTank(db::Database& db, const QString& code, const QString& product) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Tank> t = findTank(db, code);
    // A missing tank goes on as nullopt, not as an empty type, which would be reported as the
    // wrong product instead of as not found.
    return tankRefusal(t ? std::optional<QString>(t->T_TIP) : std::nullopt, product);
}

std::optional<Refusal> checkPump(db::Database& db, const QString& code, const QString& product) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Pump> p = findPump(db, code);
    return pumpRefusal(p ? std::optional<QString>(p->B_TIP) : std::nullopt, product);
}

std::optional<Refusal> tankRefusal(const std::optional<QString>& type, const QString& product) {
    if (!type)
        return Refusal{{}, QStringLiteral("Tanque não encontrado")};
    if (*type != product)
        return Refusal{{},
                       QStringLiteral("Tanque não classificado para armazenamento de ") +
                           productName(product)};
    return std::nullopt;
}

std::optional<Refusal> pumpRefusal(const std::optional<QString>& type, const QString& product) {
    if (!type)
        return Refusal{{}, QStringLiteral("Bomba não encontrada")};
    if (*type != product)
        return Refusal{{},
                       QStringLiteral("Bomba não classificada para armazenamento de ") +
                           productName(product)};
    return std::nullopt;
}

std::optional<db::ListRequest> tankList(const QString& callerCode, int column) {
    // Entries stand in the order of the selected columns. T_COD as second key gives tanks with
    // equal values a fixed order.
    static const db::OrderMap order{
        {"T_COD"}, {"T_DES", "T_COD"}, {"T_TIP", "T_COD"}, {"T_ALM", "T_COD"}};
    return ordered(order, column, QStringLiteral("SELECT T_COD, T_DES, T_TIP, T_ALM FROM MANTANQU"),
                   QStringLiteral("T_TIP"), callerCode.trimmed() == u"H");
}

std::optional<db::ListRequest> pumpList(const QString& callerCode, int column) {
    static const db::OrderMap order{
        {"B_COD"}, {"B_DES", "B_COD"}, {"B_LOC", "B_COD"}, {"B_TIP", "B_COD"}};
    // The code is trimmed before the comparison, so "F " also narrows the list to B_TIP = "L",
    // while "f" leaves it whole.
    return ordered(order, column, QStringLiteral("SELECT B_COD, B_DES, B_LOC, B_TIP FROM MANBOMBA"),
                   QStringLiteral("B_TIP"), callerCode.trimmed() == u"F");
}

} // namespace lookups
