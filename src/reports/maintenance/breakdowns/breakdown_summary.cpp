/*
 * Counts breakdown occurrences per type and prints them as a text table or a graphic report. Both
 * outputs take the figures from counts() and the list of types from types(), then match them by
 * trimmed code. The list of types drives the printing, so a type without occurrences still gets
 * its line, and occurrences under an unlisted code enter neither the lines nor the totals. The
 * text report needs one pass, whereas layout() first gathers a whole group, because its rows must
 * already carry the subtotals.
 */
#include "reports/maintenance/breakdowns/breakdown_summary.h"

#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

namespace reports::maintenance::breakdown_summary {

namespace {

namespace rpt = printing::report;

// One registered type; types() cuts the code to three characters.
struct Type {
    QString code, description;
};

// The breakdown types of company "001", where the registry keeps them.
QList<Type> types(db::Database& db) {
    // The order by code matters: it puts title "100" ahead of "101" in the text report, and
    // layout() finds its groups as runs of neighbouring codes with the same first character.
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_CO, P_DE FROM MANPANE WHERE P_EM = ? ORDER BY P_EM, P_CO"),
           {SharedCompany});
    QList<Type> out;
    while (q.next())
        out.append({q.text(0).left(3), q.text(1)});
    return out;
}

void add(Cells& to, const Cells& from) {
    for (std::size_t i = 0; i < to.size(); ++i)
        to[i] += from[i];
}

// The P, I and S sums over the four types.
std::array<qint64, 3> sums(const Cells& c) {
    std::array<qint64, 3> s{};
    for (std::size_t i = 0; i < c.size(); ++i)
        s[i % 3] += c[i];
    return s;
}

// The twelve counts and the three sums of a text line.
QString countColumns(const Cells& c) {
    using namespace reports::text;
    // Columns are 5 wide with one blank between them and two after each type: 4 * 19 + 17 = 93
    // characters. With the 35 that come before them, the line fills the report's 128.
    QString line;
    for (std::size_t i = 0; i < c.size(); ++i)
        line += milhar(Fixed::fromInt(c[i]), 5) + (i % 3 == 2 ? blanks(2) : QStringLiteral(" "));
    const auto s = sums(c);
    return line + milhar(Fixed::fromInt(s[0]), 5) + u' ' + milhar(Fixed::fromInt(s[1]), 5) + u' ' +
           milhar(Fixed::fromInt(s[2]), 5);
}

// Field names in cell order: the letters a to d are the four types and e the sums, the digit is
// the event. "c2" is index 7, Socorro with event I.
const QStringList CellNames = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"),
                               QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"),
                               QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                               QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"),
                               QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")};

// The graphic cells: a value below 1 is a blank.
void putCells(rpt::Row& row, const QString& prefix, const Cells& c) {
    // Indexes 0 to 11 are the counts and 12 to 14 the three sums. The prefix keeps the detail,
    // subtotal and total values apart within a row.
    const auto s = sums(c);
    for (int i = 0; i < 15; ++i) {
        const qint64 v = i < 12 ? c[std::size_t(i)] : s[std::size_t(i - 12)];
        row.insert(prefix + CellNames.at(i), v < 1 ? QStringLiteral(" ") : QString::number(v));
    }
}

} // namespace

// Looks at the second and third characters: "200" is a title, "201" is not, and a code of fewer
// than three characters cannot be one.
bool isGroupTitle(const QString& code) {
    return code.mid(1, 2) == QStringLiteral("00");
}

QHash<QString, Cells> counts(db::Database& db, const Params& p) {
    ReportConditions c;
    // The last two conditions also keep the array index below in range: type 0 to 3 and event 0 to
    // 2 give at most 3 * 3 + 2 = 11.
    c.range(QStringLiteral("B_DAT"), p.dat1, p.dat2)
        .company(QStringLiteral("B_EMP"), p.session.company, p.consolidar)
        .add(QStringLiteral("B_TIP BETWEEN 0 AND 3"))
        .add(QStringLiteral("B_EVE IN ('P', 'I', 'S')"));
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT B_MT1, B_TIP, B_EVE, COUNT(*) FROM MANOCORR") + c.where() +
                     QStringLiteral(" GROUP BY B_MT1, B_TIP, B_EVE"));
    q.exec();
    QHash<QString, Cells> out;
    while (q.next()) {
        // A code seen for the first time starts with zeroed cells. The counts are added and not
        // assigned, because codes the query grouped apart may become equal once trimmed.
        Cells& cells = out[q.text(0).trimmed()];
        const int event = int(QStringLiteral("PIS").indexOf(q.text(2)));
        cells[std::size_t(q.integer(1) * 3 + event)] += q.integer(3);
    }
    return out;
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QHash<QString, Cells> cells = counts(db, p);
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("RESUMO DAS OCORRENCIAS DE PANE ENTRE ") + p.dat1Text +
              QStringLiteral(" e ") + p.dat2Text;
    l.headings = {
        QStringLiteral("                                        LARGANDO           RETORNO       "
                       "     SOCORRO            REVISAO             TOTAL"),
        QStringLiteral("COD MOTIVO DE PANE                 PROCE IMPRO VAZIO  PROCE IMPRO VAZIO  "
                       "PROCE IMPRO VAZIO  PROCE IMPRO VAZIO  PROCE IMPRO VAZIO")};
    l.width = 128;
    l.titleLineWidth = int(l.title.size()) + 60 + 8; // 60 blanks before "Pag "
    l.counterStart = 6;
    l.condensed = p.condensed;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    Cells total{};
    for (const Type& t : types(db)) {
        const QString head = t.code + u' ' + fit(t.description.left(26), 26);
        // A title line has no figures; occurrences recorded under the title's own code are left
        // out of the total.
        if (isGroupTitle(t.code)) {
            w.line(head);
            continue;
        }
        // Trimmed as the keys of counts() are. A type without occurrences is printed with zeros.
        const Cells c = cells.value(t.code.trimmed(), Cells{});
        w.line(blanks(4) + head + u' ' + countColumns(c));
        add(total, c);
    }
    w.write(QStringLiteral(" "));
    // The label is padded to 35 characters, the same as 4 blanks, the 30 of code and description
    // and one more blank on a type's line.
    w.write(QStringLiteral("    TOTAL NESTE PERIODO            ") + countColumns(total));
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    const QHash<QString, Cells> cells = counts(db, p);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Resumo das Ocorrências de Pane");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                          QStringLiteral("Resumo das Ocorrências de Pane no Período de ") +
                              p.dat1Text + QStringLiteral(" a ") + p.dat2Text);
    // Must come after addHeader(), which puts this item into the band; find() would have nothing
    // to return before that.
    r.pageHeader.find(QStringLiteral("sistema"))->text =
        QStringLiteral("Sistema de Darvo e Abastecimento");

    // One grid serves the detail, the group footer and the summary: only the names differ.
    const auto grid = [](const QString& code, const QString& description, const QString& prefix) {
        // For the cell "a1" the detail reads "a1", the group footer "sa1" and the summary "ta1".
        // The two leading columns and the fifteen cells match the spans below, 2 + 5 * 3 = 17.
        QList<layout::ReportColumn> columns = {
            {code, 60, QStringLiteral("CÓDIGO"), {}, Qt::AlignCenter},
            {description, 250, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft}};
        for (int i = 0; i < 15; ++i)
            columns.append(
                {prefix + CellNames.at(i), 44,
                 QStringList{QStringLiteral("PROC"), QStringLiteral("IMPR"), QStringLiteral("SEM")}
                     .at(i % 3),
                 QStringLiteral("cab_") + CellNames.at(i)});
        return layout::Grid({{QStringLiteral("identificacao"), QStringLiteral("IDENTIFICAÇÃO"), 2},
                             {QStringLiteral("largando"), QStringLiteral("LARGANDO"), 3},
                             {QStringLiteral("retorno"), QStringLiteral("RETORNO"), 3},
                             {QStringLiteral("socorro"), QStringLiteral("SOCORRO"), 3},
                             {QStringLiteral("revisao"), QStringLiteral("REVISÃO"), 3},
                             {QStringLiteral("total"), QStringLiteral("TOTAL"), 3}},
                            columns);
    };
    const layout::Grid detail = grid(QStringLiteral("cod2"), QStringLiteral("P_DE"), {});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = detail.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    detail.cells(r.detail, 0, 4, false);
    // Title rows stay in the data but are not printed as details, so a group holding nothing but
    // its title still gets a footer. Other rows lack the "titulo" key, which reads as false.
    r.detail.beforePrint = [](rpt::BandEvent& ev) {
        ev.print = !ev.value(QStringLiteral("titulo")).toBool();
    };
    for (int i = 12; i < 15; ++i)
        r.detail.find(CellNames.at(i))->bold();

    rpt::Group g;
    g.name = QStringLiteral("subtot");
    g.key = [](const rpt::Row& row) { return rpt::rowValue(row, QStringLiteral("grupo")); };
    g.header = rpt::Band(QStringLiteral("subtot"), rpt::BandKind::GroupHeader, 0);
    g.footer = rpt::Band(QStringLiteral("subtot2"), rpt::BandKind::GroupFooter, 4.5);
    grid(QStringLiteral("cod"), QStringLiteral("des"), QStringLiteral("s"))
        .cells(g.footer, 0, 4.5, true);
    for (rpt::Item& item : g.footer.items)
        item.bold();
    // The list takes a copy of g, so the group must be complete by now.
    r.groups.append(g);

    r.summary = rpt::Band(QStringLiteral("totalizador"), rpt::BandKind::Summary, 6);
    grid(QStringLiteral("tcod"), QStringLiteral("tdes"), QStringLiteral("t"))
        .cells(r.summary, 1, 4.5, true);
    for (rpt::Item& item : r.summary.items)
        item.bold();

    // Each row carries its group's title and subtotals for the footer printed after it; a group
    // without its title takes the previous group's, the first one "0".
    QList<rpt::Row> out;
    Cells total{};
    QString titleCode = QStringLiteral("0"), titleDescription = QStringLiteral("0");
    const QList<Type> list = types(db);
    // No increment here: i jumps to the end of the group. The inner loop takes at least the row at
    // i, whose key is its own, so the outer loop moves on.
    for (qsizetype i = 0; i < list.size();) {
        // Empty codes have no first character; the null QChar makes them a group of their own.
        const QChar key = list.at(i).code.isEmpty() ? QChar() : list.at(i).code.at(0);
        qsizetype end = i;
        Cells sub{};
        QList<rpt::Row> group;
        for (; end < list.size() &&
               (list.at(end).code.isEmpty() ? QChar() : list.at(end).code.at(0)) == key;
             ++end) {
            const Type& t = list.at(end);
            rpt::Row row;
            row.insert(QStringLiteral("grupo"), QString(key));
            row.insert(QStringLiteral("cod2"), t.code);
            row.insert(QStringLiteral("P_DE"), t.description);
            if (isGroupTitle(t.code)) {
                titleCode = t.code;
                titleDescription = t.description;
                row.insert(QStringLiteral("titulo"), true);
            } else {
                const Cells c = cells.value(t.code.trimmed(), Cells{});
                putCells(row, {}, c);
                add(sub, c);
            }
            group.append(row);
        }
        // A second pass, since title and subtotals are known only once the group has been read.
        // With 2 and 3 occurrences in "a1" under codes 101 and 102, each row of group 1 gets "sa1"
        // = 5.
        for (rpt::Row& row : group) {
            row.insert(QStringLiteral("cod"), titleCode);
            row.insert(QStringLiteral("des"), titleDescription);
            putCells(row, QStringLiteral("s"), sub);
        }
        out.append(group);
        add(total, sub);
        i = end;
    }
    rpt::Row totals;
    totals.insert(QStringLiteral("tdes"), QStringLiteral("TOTAL NESTE PERÍODO"));
    putCells(totals, QStringLiteral("t"), total);
    // The totals belong to no data row, so the summary's fields are turned into labels with their
    // text just before printing. The lambda holds its own copy of totals because it outlives this
    // function. "tcod" has no value and comes out empty.
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) {
        for (rpt::Item& item : ev.band.items)
            if (item.kind == rpt::ItemKind::Field) {
                item.kind = rpt::ItemKind::Label;
                item.text = totals.value(item.field).toString();
            }
    };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::breakdown_summary
