/*
 * Reads the defects of service requests for a period and turns them into either a text report with
 * a closing count or a graphic layout. Both writeText() and layout() draw their rows from
 * eachRow(), so filters, joins and sort order are decided in one place. writeText() prints and
 * counts in a single pass, then walks the sector and group catalogues to write the counts;
 * layout() has no such summary and ignores the resumo flag. The tag functions turn stored types
 * and natures into short words for both outputs.
 */
#include "reports/maintenance/request_summary/request_defects.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <array>
#include <functional>

namespace reports::maintenance::request_defects {

namespace {

namespace rpt = printing::report;

// Text width in characters. A summary row fills it exactly: 42 for the sector and group part, then
// fifteen counts of 5 with 14 blanks between them, 42 + 89 = 131.
constexpr int Width = 131;

// One defect joined to its request. A tip of -1 stands for a null type, which keeps it apart from
// the real type 0.
struct BreakdownRow {
    QDate dab;
    QString car, mot, lin, ose, set, gru, des, nat, rev;
    int tip = -1;
};

// Each row in the report's order, handed over as it is read: a year of requests is not held.
void eachRow(db::Database& db, const Params& p,
             const std::function<void(const BreakdownRow&)>& each) {
    // The dates filter M_DAB, the same column the listing shows as the date, while the sort below
    // works on M_DFE.
    ReportConditions c;
    c.company(QStringLiteral("M_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("M_DAB"), p.dat1, p.dat2)
        .range(QStringLiteral("M_CAR"), p.car1, p.car2)
        .range(QStringLiteral("M_MOT"), p.mot1, p.mot2)
        .range(QStringLiteral("D_SET"), p.set1, p.set2)
        .range(QStringLiteral("D_GRU"), p.gru1, p.gru2);
    // An empty nature adds no condition, so every nature passes.
    if (!p.nature.isEmpty())
        c.equals(QStringLiteral("D_NAT"), p.nature);
    // Type 0 is a real choice, so the test is for negative values and not for zero.
    if (p.tipo >= 0)
        c.equals(QStringLiteral("D_TIP"), p.tipo);
    // Requests still open (no closing date) come first on both servers.
    static const QString dfe = QStringLiteral("CASE WHEN M_DFE IS NULL THEN 0 ELSE 1 END, M_DFE");
    // Indexed by the value of SortOrder, so the entries must stay in the order Date, Vehicle,
    // Driver. Each starts with the company, which keeps companies together in a consolidated run.
    const QString orders[] = {QStringLiteral("M_EMP, ") + dfe + QStringLiteral(", M_CAR"),
                              QStringLiteral("M_EMP, M_CAR, ") + dfe,
                              QStringLiteral("M_EMP, M_MOT, ") + dfe};
    db::Query q(db);
    readForwardOnly(q);
    // The inner join gives one row per defect: a request with three defects comes three times, and
    // one with none does not come at all. M_OSE and D_SEQ close the sort so that the defects of a
    // request keep a fixed order among equal keys.
    c.prepare(q,
              QStringLiteral("SELECT M_DAB, M_CAR, M_MOT, M_LIN, M_OSE, D_SET, D_GRU, D_DES, "
                             "D_NAT, M_REV, D_TIP FROM MANMOVIM JOIN MANDEFEI ON D_OSE = M_OSE") +
                  c.where() + QStringLiteral(" ORDER BY ") + orders[int(p.ordem)] +
                  QStringLiteral(", M_OSE, D_SEQ"));
    q.exec();
    // One row object is refilled for each record, so a callback must copy what it wants to keep
    // after it returns.
    BreakdownRow r;
    while (q.next()) {
        r = {q.date(0),
             q.text(1),
             q.text(2),
             q.text(3),
             q.text(4),
             q.text(5),
             q.text(6),
             q.text(7),
             q.text(8),
             q.text(9),
             q.isNull(10) ? -1 : int(q.integer(10))};
        // Called while the query is still open, in sort order; the callback does its printing or
        // counting here.
        each(r);
    }
}

// A null or invalid date gives an empty string, since QDate formats it that way.
QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Request types 0..3 by natures P, I, F.
using Cells = std::array<qint64, 12>;

// Writes the twelve cells followed by three totals, one per nature. Natures repeat every three
// cells, so i % 3 picks the total: cell 8 (type 2, nature F) goes to sums[2].
QString countColumns(const Cells& c) {
    using namespace reports::text;
    std::array<qint64, 3> sums{};
    QStringList parts;
    for (std::size_t i = 0; i < c.size(); ++i) {
        parts << milhar(Fixed::fromInt(c[i]), 5);
        sums[i % 3] += c[i];
    }
    for (qint64 s : sums)
        parts << milhar(Fixed::fromInt(s), 5);
    return parts.join(u' ');
}

struct Code {
    QString code, description;
};

// Rows keep the order of the SQL given, and the statement must select the code first and the
// description second.
QList<Code> catalogue(db::Database& db, const QString& sql) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(sql);
    QList<Code> out;
    while (q.next())
        out.append({q.text(0), q.text(1)});
    return out;
}

} // namespace

// Knows five types, 0 to 4, one more than the summary counts: type 4 is tagged in the listing but
// adds to no cell.
QString typeTag(int type) {
    static const QStringList tags = {QStringLiteral("Lar"), QStringLiteral("Ret"),
                                     QStringLiteral("Soc"), QStringLiteral("Rev"),
                                     QStringLiteral("Gar")};
    return type >= 0 && type < tags.size() ? tags.at(type) : QString();
}

QString natureTag(const QString& nature) {
    static const QStringList tags = {QStringLiteral("PROC"), QStringLiteral("IMPR"),
                                     QStringLiteral("PEND")};
    // The length test is needed because indexOf() looks for a substring: an empty nature would be
    // found at 0 and tagged PROC, and "IF" would be found at 1.
    const qsizetype i = nature.size() == 1 ? QStringLiteral("PIF").indexOf(nature) : -1;
    return i < 0 ? QString() : tags.at(i);
}

// Sends each row to the page and to the counts in the same pass, so the table is ready when the
// query ends. With resumo set only the counting takes place and the file holds just the table.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("SOLICITACAO DE SERVICO");
    l.headings = {QStringLiteral("D A T A    VEICULO  MOTORI LIN O/S      TIP SET GRU DESCRICAO DO "
                                 "DEFEITO                                               NAT  "
                                 "REVISAD")};
    l.width = Width;
    l.titleLineWidth = 135; // the title is padded to 127 before "Pag "
    l.counterStart = 5;
    l.condensed = p.condensed;
    printing::TextReportWriter w(path, l, progress);
    // Without a listing the file is opened bare, and the summary further down brings its own
    // header.
    if (p.resumo) {
        w.openBare();
        w.setPage(0);
    } else {
        w.open();
    }
    // Counted per sector and group in order of first appearance, without a cap.
    QHash<QString, Cells> counts;
    // Each line and key built in one string kept for the next row.
    QString line, key;
    eachRow(db, p, [&](const BreakdownRow& r) {
        if (!p.resumo) {
            line.truncate(0);
            line += generic::texto_data(r.dab);
            line += u' ';
            appendColumn(line, r.car, 8);
            appendColumn(line, r.mot, 6);
            appendColumn(line, r.lin, 3);
            appendColumn(line, r.ose, 8);
            line += typeTag(r.tip);
            appendBlanks(line, 2);
            appendFit(line, r.set, 2);
            appendBlanks(line, 2);
            appendColumn(line, r.gru, 2);
            appendFit(line, r.des, 60);
            appendBlanks(line, 7);
            const QString nat = natureTag(r.nat);
            if (!nat.isEmpty()) {
                line += nat;
                appendBlanks(line, 2);
            }
            appendFit(line, r.rev, 6);
            line.truncate(150);
            w.line(line);
        }
        key.truncate(0);
        appendFit(key, r.set, 2);
        appendFit(key, r.gru, 2);
        // The entry is created, with zeros, before the type and nature are checked. A pair whose
        // defects all have other types or natures therefore still gets a summary row of zeros.
        Cells& cells = counts[key];
        const qsizetype n = r.nat.size() == 1 ? QStringLiteral("PIF").indexOf(r.nat) : -1;
        // Type and nature share one index: type 1 with nature F is 1 * 3 + 2 = 5.
        if (r.tip >= 0 && r.tip <= 3 && n >= 0)
            ++cells[std::size_t(r.tip * 3 + n)];
    });
    const QStringList summary = {
        QStringLiteral("                                          -----LARGANDO---- -----RETORNO--"
                       "--- -----SOCORRO----- -----REVISAO----- ------TOTAL------"),
        QStringLiteral("SETOR                GRUPO                PROCE IMPRO PENDE PROCE IMPRO PE"
                       "NDE PROCE IMPRO PENDE PROCE IMPRO PENDE PROCE IMPRO PENDE")};
    // Title and headings change before the summary's header is written, as the listing's own no
    // longer apply.
    w.setTitle(QStringLiteral("RESUMO DAS SOLICITACOES DE SERVICO"));
    if (p.resumo)
        w.headerWithoutBreak(summary);
    else
        w.newPage(summary);
    const QList<Code> sectors =
        catalogue(db, QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR ORDER BY S_CO"));
    const QList<Code> groups =
        catalogue(db, QStringLiteral("SELECT G_CO, G_DE FROM MANGRUPO ORDER BY G_CO"));
    // Adds up only the rows written below, so the last line agrees with the table above it.
    Cells total{};
    for (const Code& s : sectors)
        for (const Code& g : groups) {
            // Built like the key in the row callback, with both codes fitted to 2; the fixed width
            // keeps sector 1 with group 23 apart from sector 12 with group 3. Rows follow
            // catalogue order, and a pair without requests is skipped.
            const auto it = counts.constFind(fit(s.code, 2) + fit(g.code, 2));
            if (it == counts.constEnd())
                continue;
            w.write(fit(s.code, 2) + u' ' + fit(s.description.left(17), 17) + u' ' +
                    fit(g.code, 2) + u' ' + fit(g.description.left(17), 17) + u' ' +
                    countColumns(*it));
            for (std::size_t i = 0; i < total.size(); ++i)
                total[i] += (*it)[i];
        }
    w.write(QString(Width, u'-'));
    w.write(fit(QStringLiteral("TOTAL"), 42) + countColumns(total));
    w.write(QString(Width, u'-'));
    // The summary ends the file without a page break.
    w.close();
}

// Unlike the text report, this collects the whole listing in memory before returning it.
LayoutRun layout(db::Database& db, const Params& p) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Solicitação de Serviços");
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height = layout::addHeader(r.pageHeader, width, QStringLiteral("titulo"),
                                            QStringLiteral("Solicitação de Serviços"));
    // The item must already be in the band, so the rename comes after addHeader().
    r.pageHeader.find(QStringLiteral("firma"))->name = QStringLiteral("QRLabel6");
    // The two group captions span 6 and 5 columns, eleven in all; adding or removing a column
    // means changing these spans too. The column names are the keys the rows below are filled
    // with.
    const layout::Grid grid(
        {{QStringLiteral("identificacao"), QStringLiteral("IDENTIFICAÇÃO"), 6},
         {QStringLiteral("detalhe"), QStringLiteral("DETALHE"), 5}},
        {{QStringLiteral("M_DAB"), 62, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("M_CAR"), 52, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("M_MOT"), 46, QStringLiteral("MOTOR"), {}, Qt::AlignCenter},
         {QStringLiteral("M_LIN"), 34, QStringLiteral("LINHA"), {}, Qt::AlignCenter},
         {QStringLiteral("M_OSE"), 52, QStringLiteral("O/S"), {}, Qt::AlignCenter},
         {QStringLiteral("tip"), 26, QStringLiteral("TIP"), {}, Qt::AlignCenter},
         {QStringLiteral("D_SET"), 26, QStringLiteral("SET"), {}, Qt::AlignCenter},
         {QStringLiteral("D_GRU"), 26, QStringLiteral("GRU"), {}, Qt::AlignCenter},
         {QStringLiteral("D_DES"), 290, QStringLiteral("DESCRICAO DO DEFEITO"), {}, Qt::AlignLeft},
         {QStringLiteral("nat"), 34, QStringLiteral("NAT"), {}, Qt::AlignCenter},
         {QStringLiteral("M_REV"), 52, QStringLiteral("REVISAD"), {}, Qt::AlignCenter}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);
    QList<rpt::Row> out;
    eachRow(db, p, [&](const BreakdownRow& row) {
        const QString tag = typeTag(row.tip);
        const QString nat = natureTag(row.nat);
        out.append({{QStringLiteral("M_DAB"), dayText(row.dab)},
                    {QStringLiteral("M_CAR"), row.car.trimmed()},
                    {QStringLiteral("M_MOT"), row.mot},
                    {QStringLiteral("M_LIN"), row.lin},
                    {QStringLiteral("M_OSE"), row.ose},
                    {QStringLiteral("tip"), tag.isEmpty() ? QStringLiteral(" ") : tag},
                    {QStringLiteral("D_SET"), row.set},
                    {QStringLiteral("D_GRU"), row.gru},
                    {QStringLiteral("D_DES"), row.des},
                    {QStringLiteral("nat"), nat.isEmpty() ? QStringLiteral(" ") : nat},
                    {QStringLiteral("M_REV"), row.rev}});
    });
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::request_defects
