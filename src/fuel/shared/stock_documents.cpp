/*
 * Numbers and writes the rows of a stock exit and lowers the balance of the item issued. The
 * numbering lock and the next number use the same series key, one per company and warehouse. No
 * transaction is opened or committed here, so header, movement and balance stand or fall together
 * only inside the caller's. That caller takes the series lock before it locks any item balance, in
 * keeping with the ledger's lock order.
 */
#include "fuel/shared/stock_documents.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/counters.h"
#include "db/query.h"
#include "db/writes.h"

namespace fuel {

namespace {

const QString Blank8 = QString(8, u' ');
const QString Blank4 = QString(4, u' ');

// Blank text is stored as a fixed run of spaces, not as an empty string. Text that is present is
// trimmed and not padded to that width.
QString orBlank(const QString& text, const QString& blank) {
    return text.trimmed().isEmpty() ? blank : text.trimmed();
}

QString series(const QString& company, const QString& warehouse) {
    return company + u'.' + warehouse.trimmed();
}

} // namespace

// Lets a caller take the series lock early, ahead of the row locks, and ask for the number later.
// The table, column and key must stay identical to those in nextDocumentNumber, or the two would
// guard different series.
void lockSeries(db::Database& db, const QString& company, const QString& warehouse) {
    db::lockNumbering(db, QStringLiteral("ESTSAIDA"), QStringLiteral("S_DOC"),
                      series(company, warehouse));
}

QString nextDocumentNumber(db::Database& db, const QString& company, const QString& warehouse) {
    // Documents starting with an underscore are left out of the search. The comparison with SUBSTR
    // takes the underscore literally, where LIKE would treat it as a wildcard.
    const qint64 number =
        db::nextNumber(db, QStringLiteral("ESTSAIDA"), QStringLiteral("S_DOC"),
                       QStringLiteral("S_EMP = ? AND S_ALM = ? AND S_TIP = '0' AND "
                                      "SUBSTR(S_DOC, 1, 1) <> '_'"),
                       {company, warehouse.trimmed()}, series(company, warehouse));
    return generic::preenche_zeros(QString::number(number), 10);
}

void writeExitHeader(db::Database& db, const QString& company, const ExitHeader& c) {
    db::execute(db,
                QStringLiteral("INSERT INTO ESTSAIDA (S_EMP, S_ALM, S_DAT, S_DOC, S_REF, S_CAR, "
                               "S_CCU, S_VAL, S_TIP, S_STA, S_REQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                               "'0', 'A', ?)"),
                {company, c.warehouse.trimmed(), c.day, c.document, QString(10, u' '),
                 orBlank(c.vehicle, Blank8), orBlank(c.costCentre, Blank4), c.value.toVariant(),
                 c.requester.trimmed()});
}

void writeExitMovement(db::Database& db, const QString& company, const ExitMovement& m) {
    db::Query q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO ESTMOVIM (M_EMP, M_ALM, M_DAT, M_FOR, M_DOC, M_TIP, M_MAT, M_QTD, M_VAL, "
        "M_CCU, M_OSE, M_CAR, M_NU1, M_NU2, M_STA, M_NU3, M_NU4, M_REQ, M_DGR, M_MTM, M_TX1, "
        "M_TX2, M_SAN, M_NU5, M_DOC2, M_TX3, M_NU6, M_TX4, M_TX5, M_TX6, M_NU7, M_NU8, M_NU9, "
        "M_TX7, M_NU10, M_NU11, M_NU12, M_TX8, M_NU13, M_NU14, M_NU15) VALUES (?, ?, ?, ?, ?, "
        "'6', ?, ?, ?, ?, ?, ?, 0, 0, 'A', 0, 0, ?, ?, '', '', '', ?, 0, ?, '', 0, '', '', '', 0, "
        "0, 0, '', 0, 0, 0, '', 0, 0, 0)"));
    // The values follow the placeholders, not the column list, because literals sit in between.
    // The requester is bound twice, to M_FOR and M_REQ, and M_DGR takes today's date while M_DAT
    // keeps the day of the document.
    q.bindAll({company, m.warehouse.trimmed(), m.day, m.requester.trimmed(), m.document, m.item,
               m.quantity.toVariant(), m.cost.toVariant(), orBlank(m.costCentre, Blank4),
               QString(10, u' '), orBlank(m.vehicle, Blank8), m.requester.trimmed(), Clock::today(),
               m.previousBalance.toVariant(), m.closingDocument});
    q.exec();
}

void lowerItemBalance(db::Database& db, const QString& warehouse, const QString& item,
                      const Fixed& quantity, const Fixed& cost) {
    db::updateCounters(
        db, QStringLiteral("ESTITEM"),
        {db::addedTo(QStringLiteral("IE_SA"), -quantity),
         {QStringLiteral("IE_SF"),
          QStringLiteral(
              "ROUND((COALESCE(IE_SA, 0) - CAST(? AS NUMERIC)) * CAST(? AS NUMERIC), 4)"),
          {quantity.toVariant(), cost.toVariant()}}},
        QStringLiteral("IE_AL = ? AND IE_CO = ?"), {warehouse.trimmed(), item});
}

std::optional<ItemBalance> readItemBalance(db::Database& db, const QString& warehouse,
                                           const QString& item) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT IE_SA, IE_PM, IE_UC FROM ESTITEM WHERE IE_AL = ? AND IE_CO = ?"),
           {warehouse.trimmed(), item});
    if (!q.next())
        return std::nullopt;
    return ItemBalance{q.fixed(0), q.fixed(1), q.fixed(2)};
}

// Locks before reading, so the balance and costs returned stay current until the caller's
// transaction ends. An item without a row in the warehouse gives no value.
std::optional<ItemBalance> lockItemBalance(db::Database& db, const QString& warehouse,
                                           const QString& item) {
    db::lockRows(db, QStringLiteral("ESTITEM"), QStringLiteral("IE_AL = ? AND IE_CO = ?"),
                 {warehouse.trimmed(), item});
    return readItemBalance(db, warehouse, item);
}

// Returns the stored text uninterpreted, so the caller decides what each value means.
QString companyCostBasis(db::Database& db, const QString& company) {
    return db::toText(
        db::scalar(db, QStringLiteral("SELECT E_SFC FROM CTBPARA2 WHERE C_COD = ?"), {company}));
}

} // namespace fuel
