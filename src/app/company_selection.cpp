/*
 * Makes a company current from its code. The lookups and the company list are read first into
 * locals and the result; the shared values in generic are assigned together at the end, so an
 * early return leaves the previous company in place.
 */
#include "app/company_selection.h"

#include "core/generic.h"
#include "db/query.h"

namespace app {

namespace {
const QString parameterRow = QStringLiteral("001");
const QString defaultFormat = QStringLiteral("A-9999");

// The supplier format of a company's accounting parameters; the default when it has none.
QString supplierFormat(db::Database& db, const QString& company) {
    const QString f = db::toText(
        db::scalar(db, QStringLiteral("SELECT MASK_FOR FROM CTBPARA2 WHERE C_COD = ?"), {company}));
    return f.isEmpty() ? defaultFormat : f.left(12);
}
} // namespace

QString supplierMask(const QString& format) {
    // The two known formats become edit masks; another format is returned as it stands. A company
    // without a format gets "A-9999" from supplierFormat() and so ends with the mask ">c-9999;1;
    // ".
    if (format == u"A-9999")
        return QStringLiteral(">c-9999;1; ");
    if (format == u"999999")
        return QStringLiteral("999999;1; ");
    return format;
}

CompanySelection selectCompany(db::Database& db, const QString& code) {
    CompanySelection r;
    const QString c = code.trimmed().left(3);
    if (c.isEmpty())
        return r;

    db::Query q(db);
    // The two tables are not joined on a column: each condition picks its own row, and a result
    // comes back only when both rows exist.
    q.exec(QStringLiteral("SELECT E.E_NO, P.P_COMBOIO FROM CTBEMPR2 E, MANPARAM P "
                          "WHERE E.E_CO = ? AND P.P_EMP = ?"),
           {c, parameterRow});
    if (!q.next())
        return r;
    r.found = true;
    r.name = q.text(0);
    const QString comboio = q.text(1).left(1);
    // The flag is already copied out, so the query can be closed and used again for the list.
    q.finish();

    q.exec(QStringLiteral("SELECT E_CO, E_NO FROM CTBEMPR2 ORDER BY E_CO"));
    while (q.next())
        r.items.append(q.text(0) + u' ' + q.text(1));
    const QString mask = supplierMask(supplierFormat(db, c));

    // Everything is read: the company becomes current in one step.
    generic::cod_empresa = c;
    generic::nome_empresa = generic::ajusta_texto(r.name, 40);
    generic::usa_comboio = comboio;
    generic::mascara_fornecedor = mask;
    return r;
}

} // namespace app
