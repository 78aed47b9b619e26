/*
 * Writes the engine rebuild and engine exchange listings as fixed-width text. Both public
 * functions describe their report to writeRows(): table, column prefix, engine column, select
 * list, extra condition and a function that formats one row. writeRows() builds and runs the
 * query, then sends each row through that function to the text writer. The formatters read columns
 * by position, so a select list and its formatter have to be changed together.
 */
#include "reports/maintenance/engine_moves/engines.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

namespace reports::maintenance::engines {

namespace {

constexpr int Width = 80;

printing::TextReportWriter::Layout layoutOf(const QString& title, const QString& heading) {
    printing::TextReportWriter::Layout l;
    l.title = title;
    l.headings = {heading};
    l.width = Width;
    // The title is padded to 76 before "Pag ", past the report's 80 columns.
    l.titleLineWidth = 84;
    l.counterStart = 5;
    l.condensed = false;
    return l;
}

// Turns a missing date into a null variant, the form in which range() receives an open bound.
QVariant dateBound(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant();
}

// Every row of `sql` under the company, period and engine bounds, one text line each.
void writeRows(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int)>& progress,
               const printing::TextReportWriter::Layout& l, const QString& table,
               const QString& prefix, const QString& engine, const QString& columns,
               const QString& extra, const std::function<QString(const db::Query&)>& line) {
    ReportConditions c;
    // The prefix completes the column names: "R_" gives R_EMP and R_DAT. The company condition is
    // part of the query for either listing, while the other bounds may be empty.
    c.equals(prefix + QStringLiteral("EMP"), p.session.company)
        .range(prefix + QStringLiteral("DAT"), dateBound(p.dat1), dateBound(p.dat2))
        .range(engine, p.mot1, p.mot2);
    if (!extra.isEmpty())
        c.add(extra);
    // The last argument picks the list. For the rebuilds, 0 sorts by R_EMP, R_DAT, R_DOC and 1 by
    // R_EMP, R_MOT, R_DAT.
    const QString order =
        orderBy({{prefix + QStringLiteral("EMP"), prefix + QStringLiteral("DAT"),
                  prefix + QStringLiteral("DOC")},
                 {prefix + QStringLiteral("EMP"), engine, prefix + QStringLiteral("DAT")}},
                p.byEngine ? 1 : 0);
    db::Query q(db);
    // Prepared through `c` rather than directly on `q`, because `c` holds the values of the
    // conditions.
    c.prepare(q, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                     c.where() + order);
    q.exec();
    // Created after the query has run. With no rows the report is still opened and finished, just
    // without detail lines.
    printing::TextReportWriter w(path, l, progress);
    w.open();
    while (q.next())
        w.line(line(q).left(Width));
    w.finish();
}

} // namespace

void writeRebuilds(db::Database& db, const Params& p, const QString& path,
                   const std::function<void(int page)>& progress) {
    using namespace reports::text;
    // Kind::Both matches neither branch and leaves this empty, so writeRows() adds no type
    // condition.
    QString tipo;
    if (p.tipo == Kind::Rebuild)
        tipo = QStringLiteral("R_TIP = 'R'");
    else if (p.tipo == Kind::RingChange)
        tipo = QStringLiteral("R_TIP = 'T'");
    writeRows(db, p, path, progress,
              layoutOf(QStringLiteral("RETIFICA DE MOTORES"),
                       QStringLiteral("D A T A    DOCUMENTO  MOTOR  TIPO      RETIFI         VALOR "
                                      "       KM    RETIFIC")),
              QStringLiteral("MANRETIF"), QStringLiteral("R_"), QStringLiteral("R_MOT"),
              QStringLiteral("R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, R_KR, R_KT"), tipo,
              [](const db::Query& q) {
                  // The fields and gaps add up to exactly 80 columns: 47 up to the value, 12 for
                  // it, then 1 + 9 + 2 + 9. Both type texts carry two trailing blanks to fill 10
                  // columns. A type other than R prints as a ring change.
                  return q.date(0).toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                         fit(q.text(1), 10) + u' ' + fit(q.text(2), 6) + u' ' +
                         (q.text(3) == QStringLiteral("R") ? QStringLiteral("Retifica  ")
                                                           : QStringLiteral("Tr Aneis  ")) +
                         fit(q.text(4), 6) + blanks(2) + valor(q.fixed(5), 12) + u' ' +
                         milhar1(q.fixed(6), 9) + blanks(2) + milhar1(q.fixed(7), 9);
              });
}

// The engine bounds and the order by engine apply to T_RET; T_COL is only printed. `p.tipo` is not
// read here.
void writeExchanges(db::Database& db, const Params& p, const QString& path,
                    const std::function<void(int page)>& progress) {
    using namespace reports::text;
    writeRows(db, p, path, progress,
              layoutOf(QStringLiteral("TROCA DE MOTORES"),
                       QStringLiteral("D A T A    DOCUMENTO   RETIRA  VEICULO   KM.RETIFI   "
                                      "KM.ANEIS COLOCA")),
              QStringLiteral("MANTROCA"), QStringLiteral("T_"), QStringLiteral("T_RET"),
              QStringLiteral("T_DAT, T_DOC, T_RET, T_CAR, T_KR, T_KT, T_COL"), QString(),
              [](const db::Query& q) {
                  // The last column starts at offset 62, below "COLOCA" in the heading. It needs
                  // no padding, and the cut in writeRows() leaves it 18 characters.
                  return q.date(0).toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                         fit(q.text(1), 10) + blanks(2) + fit(q.text(2), 6) + blanks(2) +
                         fit(q.text(3), 8) + blanks(2) + milhar1(q.fixed(4), 9) + blanks(2) +
                         milhar1(q.fixed(5), 9) + u' ' + q.text(6);
              });
}

} // namespace reports::maintenance::engines
