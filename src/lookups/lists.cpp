/*
 * Builds the SQL behind the pickers and reads small code tables. Functions that take a column hand
 * a select and an OrderMap to ordered, and the picker later runs the request they return;
 * supplierList and itemList write their own ORDER BY. Typed text and codes travel as bound values,
 * which must follow the order of the question marks. The warehouse, division and group lists and
 * the two description lookups query the database at once.
 */
#include "lookups/lists.h"

#include "core/generic.h"
#include "db/query.h"

namespace lookups {

namespace {

const QString Active = QStringLiteral("S");

// The select must not carry an ORDER BY yet, as one is appended here. A column the map does not
// order by gives nothing, and Picker::TitleClick then keeps the current list.
std::optional<db::ListRequest> ordered(const db::OrderMap& order, int column, const QString& select,
                                       const QVariantList& values) {
    const std::optional<QString> by = order.orderBy(column);
    if (!by)
        return std::nullopt;
    return db::ListRequest{select + *by, values};
}

} // namespace

// The comparison is exact and case-sensitive; other codes, an empty one too, list all employees.
EmployeeGroup employeeGroupFor(const QString& callerCode) {
    if (callerCode == u"A")
        return EmployeeGroup::NonDrivers;
    if (callerCode == u"B")
        return EmployeeGroup::Drivers;
    return EmployeeGroup::All;
}

std::optional<db::ListRequest> employeeList(const QString& company, EmployeeGroup group,
                                            int column) {
    // Entries follow the grid's columns, as the clicked index picks one. Column 3 sorts by
    // function, then by code among employees who share it.
    static const db::OrderMap order{{"F.F_EMP", "F.F_COD"},
                                    {"F.F_EMP", "F.F_NOM"},
                                    {"F.F_EMP", "F.F_APE"},
                                    {"F.F_EMP", "FU.F_DE", "F.F_COD"}};
    // The inner joins leave out an employee whose condition or function has no matching row. In
    // SQL, NULL NOT IN (2, 3) is not true, hence the separate IS NULL test for non-drivers below.
    QString select =
        QStringLiteral("SELECT F.F_COD, F.F_NOM, F.F_APE, FU.F_DE FROM FREFUNCI F "
                       "JOIN FOLCONDI C ON C.C_CO = F.F_CON JOIN FOLFUNCA FU ON FU.F_CO = F.F_FUN "
                       "WHERE F.F_EMP = ? AND C.C_AT = 0");
    // Drivers are groups 2 and 3; every other employee, one without a group too, is not.
    if (group == EmployeeGroup::Drivers)
        select += QStringLiteral(" AND F.F_GR IN (2, 3)");
    else if (group == EmployeeGroup::NonDrivers)
        select += QStringLiteral(" AND (F.F_GR IS NULL OR F.F_GR NOT IN (2, 3))");
    return ordered(order, column, select, {company});
}

std::optional<db::ListRequest> lineList(int column) {
    static const db::OrderMap order{{"L_EMP", "L_COD"}, {"L_EMP", "L_DES"}, {"L_EMP", "L_VIA"}};
    return ordered(order, column,
                   QStringLiteral("SELECT L_COD, L_DES, L_VIA FROM RECLINHA WHERE L_ATIVA = ?"),
                   {Active});
}

std::optional<db::ListRequest> lineSelectionList(int column) {
    // Unlike in lineList, the company plays no part here: the clicked column alone decides the
    // order.
    static const db::OrderMap order{{"L_COD"}, {"L_PRE"}, {"L_DES"}};
    return ordered(order, column,
                   QStringLiteral("SELECT L_COD, L_PRE, L_DES FROM RECLINHA WHERE L_ATIVA = ?"),
                   {Active});
}

QString lineItem(const QString& officialNumber, const QString& description, const QString& code) {
    // The true argument makes leftJustified cut as well as pad: "12" gets three blanks and
    // "123456" becomes "12345", so the description starts at the same position in each item.
    return officialNumber.leftJustified(5, u' ', true) + u' ' +
           generic::ajusta_texto(description, 50) + generic::preenche_zeros(code, 3);
}

db::ListRequest supplierList(const QString& letter) {
    if (letter.isEmpty())
        return {QStringLiteral("SELECT F_CO, F_NO FROM ESTFORNE ORDER BY F_CO"), {}};
    // The doubled backslash reaches the database as a single one, the escape character of the LIKE
    // pattern.
    return {QStringLiteral("SELECT F_CO, F_NO FROM ESTFORNE WHERE F_CO LIKE ? ESCAPE '\\' "
                           "ORDER BY F_CO"),
            {db::likePattern(letter, false, true)}};
}

std::optional<db::ListRequest> costCentreList(int column) {
    static const db::OrderMap order{{"C_CO"}, {"C_DE"}};
    return ordered(order, column, QStringLiteral("SELECT C_CO, C_DE FROM ESTCCUST"), {});
}

// The bounds are compared as text, so the parts must keep their widths of 2, 2 and 4. Division
// "01" without a group gives "01-00-0000" to "01-99-9999"; with group "02" it gives "01-02-0000"
// to "01-02-9999".
ItemRange itemRange(const QString& division, const QString& group) {
    ItemRange r;
    r.low = division.isEmpty() ? QStringLiteral("00-") : division + u'-';
    r.high = division.isEmpty() ? QStringLiteral("99-") : division + u'-';
    if (group.isEmpty()) {
        r.low += QStringLiteral("00-0000");
        r.high += QStringLiteral("99-9999");
    } else {
        r.low += group + QStringLiteral("-0000");
        r.high += group + QStringLiteral("-9999");
    }
    return r;
}

ItemList itemList(const ItemSelection& s) {
    ItemList out;
    QString sql = QStringLiteral("SELECT I.IE_CO, M.M_DE, M.M_OR, I.IE_SA FROM ESTITEM I "
                                 "JOIN ESTMATER M ON M.M_CO = I.IE_CO WHERE I.IE_AL = ?");
    QVariantList values{s.warehouse};
    if (s.onlyType1) {
        sql += QStringLiteral(" AND M.M_TI = ?");
        values << QStringLiteral("1");
    }
    // Typed text takes precedence: the range is read only when description and original are both
    // empty.
    if (!s.description.isEmpty() || !s.original.isEmpty()) {
        if (!s.description.isEmpty()) {
            // This is a starting point, not a prefix match: the list runs on from the typed
            // description to the last item.
            sql += QStringLiteral(" AND M.M_DE >= ?");
            values << s.description;
        }
        if (!s.original.isEmpty()) {
            sql += QStringLiteral(" AND M.M_OR LIKE ? ESCAPE '\\'");
            values << db::likePattern(s.original, false, true);
        }
        const bool byDescription = !s.description.isEmpty();
        sql +=
            byDescription ? QStringLiteral(" ORDER BY M.M_DE") : QStringLiteral(" ORDER BY M.M_OR");
        out.orderColumn = byDescription ? 1 : 2;
    } else {
        if (s.range) {
            sql += QStringLiteral(" AND I.IE_CO BETWEEN ? AND ?");
            values << s.range->low << s.range->high;
        }
        sql += QStringLiteral(" ORDER BY I.IE_AL, I.IE_CO");
        out.orderColumn = 0;
    }
    out.request = {sql, values};
    return out;
}

QStringList warehouseItems(db::Database& db) {
    QStringList items;
    for (const QVariantList& row :
         db::fetch(db, {QStringLiteral("SELECT A_CO, A_NO FROM ESTALMOX ORDER BY A_CO"), {}}))
        items << db::toText(row.at(0)) + QStringLiteral("  ") + db::toText(row.at(1));
    return items;
}

QStringList divisionItems(db::Database& db) {
    QStringList items{Todos};
    for (const QVariantList& row :
         db::fetch(db, {QStringLiteral("SELECT MTM_CO, MTM_DE FROM ESTMTM ORDER BY MTM_CO"), {}})) {
        const QString code = db::toText(row.at(0));
        // Code "0100" is division 01 and is kept; "0102" is one of its groups and is skipped.
        if (code.mid(2, 2) == u"00")
            items << code.left(2) + u' ' + db::toText(row.at(1));
    }
    return items;
}

QStringList groupItems(db::Database& db, const QString& division) {
    QStringList items{Todos};
    if (division.isEmpty())
        return items;
    for (const QVariantList& row :
         db::fetch(db, {QStringLiteral("SELECT MTM_CO, MTM_DE FROM ESTMTM WHERE MTM_CO LIKE ? "
                                       "ESCAPE '\\' ORDER BY MTM_CO"),
                        {db::likePattern(division, false, true)}})) {
        const QString code = db::toText(row.at(0));
        items << code.mid(2, 2) + u' ' + db::toText(row.at(1));
    }
    return items;
}

} // namespace lookups

namespace lookups {

std::optional<QString> completeStockItemCode(const QString& typed) {
    // Padding to 10 characters gives short input fixed positions: division at 0, group at 3, item
    // at 6. For "01-02-35" the first six characters "01-02-" are kept and the item "35" becomes
    // "0035". A blank item part goes through the same filling.
    const QString t = typed.leftJustified(10, u' ');
    if (t.mid(0, 2).trimmed().isEmpty() || t.mid(3, 2).trimmed().isEmpty())
        return std::nullopt;
    const QString item = t.mid(6, 4).trimmed();
    if (item.size() < 4)
        return t.left(6) + generic::preenche_zeros(item, 4);
    return t;
}

namespace {

// The code is the only bound value, and only the first row is read. Nothing means that no row
// matched; a row with an empty description still gives a value.
std::optional<QString> description(db::Database& db, const QString& sql, const QString& code) {
    db::Query q(db);
    q.exec(sql, {code});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

} // namespace

std::optional<QString> stockItemDescription(db::Database& db, const QString& code) {
    return description(db, QStringLiteral("SELECT M_DE FROM ESTMATER WHERE M_CO = ?"), code);
}

std::optional<QString> costCentreDescription(db::Database& db, const QString& code) {
    return description(db, QStringLiteral("SELECT C_DE FROM ESTCCUST WHERE C_CO = ?"), code);
}

} // namespace lookups
