/*
 * Builds the SQL text and bound values for the daily movement grids; nothing here runs a query.
 * Three of the lists go through one helper that checks the clicked column, adds the period and
 * then the order, while the turnstile list has its own conditions and a fixed order. An empty
 * optional means there is no list for that column or filter. Values are appended in the order of
 * their question marks, which a new condition must keep.
 */
#include "fuel/movement_queries/movement_lists.h"

#include <QStringList>

namespace fuel {

namespace {

// The period of `column` (each end only when given) after the fixed conditions.
void period(const MovementFilter& f, const QString& column, QString& sql, QVariantList& values) {
    // An invalid date adds neither text nor value, so that end stays open and the placeholders
    // still match; both ends are inclusive.
    if (f.dat1.isValid()) {
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ?");
        values << f.dat1;
    }
    if (f.dat2.isValid()) {
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" <= ?");
        values << f.dat2;
    }
}

std::optional<db::ListRequest> ordered(QString sql, QVariantList values, const MovementFilter& f,
                                       const QString& dateColumn, const QString& prefix,
                                       const QStringList& order, int column) {
    // An empty entry in the order list marks a title that does not sort; it is refused like a
    // column out of range.
    if (column < 0 || column >= order.size() || order.at(column).isEmpty())
        return std::nullopt;
    period(f, dateColumn, sql, values);
    // The prefix repeats fields the conditions already fix to one value, so the rows in effect
    // sort by the chosen column.
    return db::ListRequest{sql + QStringLiteral(" ORDER BY ") + prefix + order.at(column), values};
}

// Litres pumped with the meter's turn-over at 1,000,000.
const QString Pumped =
    QStringLiteral("CASE WHEN COALESCE(M_ENC, 0) - COALESCE(M_INI, 0) < 0 THEN COALESCE(M_ENC, "
                   "0) - COALESCE(M_INI, 0) + 1000000 ELSE COALESCE(M_ENC, 0) - COALESCE(M_INI, "
                   "0) END");

} // namespace

std::optional<db::ListRequest> pumpMovementList(const MovementFilter& f, int column) {
    // Pumped is used twice, as the quantity and inside the difference. With M_INI 999990 and M_ENC
    // 15 the raw result is -999975, and adding 1000000 gives 25 litres; with M_CAR 20 and M_OUT 5
    // the difference is then 0.
    return ordered(QStringLiteral("SELECT M_DAT, M_INI, M_ENC, ") + Pumped +
                       QStringLiteral(", M_CAR, M_OUT, ROUND(") + Pumped +
                       QStringLiteral(" - COALESCE(M_CAR, 0) - COALESCE(M_OUT, 0), 4) FROM "
                                      "MANMOVBO WHERE M_EMP = ? AND M_BOM = ?"),
                   {f.company, f.code.trimmed()}, f, QStringLiteral("M_DAT"),
                   QStringLiteral("M_EMP, M_BOM, "),
                   {"M_DAT", "M_INI", "M_ENC", "", "M_CAR", "M_OUT", ""}, column);
}

std::optional<db::ListRequest> tankMovementList(const MovementFilter& f, int column) {
    return ordered(QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, M_SFI "
                                  "FROM MANMOVTA WHERE M_EMP = '001' AND M_TAN = ?"),
                   {f.code.trimmed()}, f, QStringLiteral("M_DAT"), QStringLiteral("M_EMP, M_TAN, "),
                   {"M_DAT", "M_SIN", "M_ENT", "M_ENT2", "M_CAR", "M_OUT", "M_PER", "M_SFI"},
                   column);
}

std::optional<db::ListRequest> dieselBalanceList(const MovementFilter& f, int column) {
    return ordered(QStringLiteral("SELECT S_DAT, S_SAN, S_ENT, S_SAI, S_SFI FROM MANSALDO WHERE "
                                  "S_EMP = ?"),
                   {f.company}, f, QStringLiteral("S_DAT"), QStringLiteral("S_EMP, "),
                   {"S_DAT", "S_SAN", "S_ENT", "S_SAI", "S_SFI"}, column);
}

std::optional<db::ListRequest> turnstileReadingList(const MovementFilter& f) {
    if (!f.dat1.isValid() || !f.dat2.isValid())
        return std::nullopt;
    QString sql = QStringLiteral("SELECT RO_DAT, RO_CAR, RO_ROL, RO_HOD FROM RECROLETAS WHERE "
                                 "RO_EMP = ? AND RO_DAT >= ? AND RO_DAT <= ?");
    QVariantList values{f.company, f.dat1, f.dat2};
    // The two vehicle ends are independent: a blank one is left out, so code alone means from that
    // vehicle onwards.
    if (!f.code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND RO_CAR >= ?");
        values << f.code.trimmed();
    }
    if (!f.lastCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND RO_CAR <= ?");
        values << f.lastCode.trimmed();
    }
    return db::ListRequest{sql + QStringLiteral(" ORDER BY RO_EMP, RO_DAT, RO_CAR, RO_SEQ"),
                           values};
}

} // namespace fuel
