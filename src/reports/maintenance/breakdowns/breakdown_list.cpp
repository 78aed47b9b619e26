/*
 * Produces the breakdown occurrences either as fixed-width text or as a graphic report. Both
 * outputs draw on eachRow(), which turns the parameters into one joined query and passes the rows
 * one by one to a callback. writeText() sends them straight to the writer between open() and
 * finish(), while layout() gathers them into a list under the names its grid cells use. The two
 * differ on an occurrence whose type is not registered: the text prints it with a blank
 * description, the layout drops it.
 */
#include "reports/maintenance/breakdowns/breakdown_list.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <functional>
#include <optional>

namespace reports::maintenance::breakdown_list {

namespace {

namespace rpt = printing::report;

// Width of the text line, and so of the closing description and the dashes under it.
constexpr int Width = 131;

// One occurrence as read. eachRow() refills a single instance, so a callback must copy whatever it
// wants to keep.
struct OccurrenceRow {
    QDate dat;
    QString tur, vei, ent, mot, mec, loc, mt1, eve, lib, des;
    std::optional<QString> pde; // the breakdown type's description, when company 001 has one
    qint64 tip = -1;
};

QVariant dateBound(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant();
}

// The occurrences with the description of their breakdown type of company "001" (where the
// registry keeps the types), so a code is never counted once per company that holds it.
void eachRow(db::Database& db, const Params& p,
             const std::function<void(const OccurrenceRow&)>& each) {
    ReportConditions c;
    c.company(QStringLiteral("B_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("B_DAT"), dateBound(p.dat1), dateBound(p.dat2))
        .range(QStringLiteral("B_VEI"), p.car1, p.car2)
        .range(QStringLiteral("B_MOT"), p.mot1, p.mot2)
        .range(QStringLiteral("B_MT1"), p.oco1, p.oco2);
    if (!p.evento.isEmpty())
        c.equals(QStringLiteral("B_EVE"), p.evento);
    // 0 is a real type, so the test is for a negative value and not for zero.
    if (p.tipo >= 0)
        c.equals(QStringLiteral("B_TIP"), p.tipo);
    // The lists are picked by the number of the SortOrder, so they must stay in the enum's order:
    // Driver is 2 and takes the third, B_MOT. B_EMP leads each one, which keeps a company's
    // occurrences together, and B_NUM, added to the query below, settles ties.
    const QString order =
        orderBy({{QStringLiteral("B_EMP"), QStringLiteral("B_DAT"), QStringLiteral("B_TUR"),
                  QStringLiteral("B_VEI"), QStringLiteral("B_ENT")},
                 {QStringLiteral("B_EMP"), QStringLiteral("B_VEI"), QStringLiteral("B_DAT"),
                  QStringLiteral("B_TUR")},
                 {QStringLiteral("B_EMP"), QStringLiteral("B_MOT"), QStringLiteral("B_DAT"),
                  QStringLiteral("B_TUR")},
                 {QStringLiteral("B_EMP"), QStringLiteral("B_MT1"), QStringLiteral("B_DAT"),
                  QStringLiteral("B_TUR")}},
                int(p.ordem));
    db::Query q(db);
    // The left join keeps occurrences whose type is not registered. SharedCompany fills the
    // placeholder inside the join; put in the where clause, that condition would drop those
    // occurrences.
    c.prepare(q,
              QStringLiteral("SELECT B_DAT, B_TUR, B_VEI, B_ENT, B_MOT, B_MEC, B_LOC, B_MT1, "
                             "B_EVE, B_LIB, B_DES, B_TIP, P_CO, P_DE FROM MANOCORR LEFT JOIN "
                             "MANPANE ON P_CO = B_MT1 AND P_EM = ?") +
                  c.where() + order + QStringLiteral(", B_NUM"),
              {SharedCompany});
    q.exec();
    // Each row handed over as it is read: a year of occurrences is not held.
    OccurrenceRow r;
    while (q.next()) {
        // Every field is set again on each pass, since r still holds the previous row; a field
        // added to the struct must be set here too.
        r.dat = q.date(0);
        r.tur = q.text(1);
        r.vei = q.text(2);
        r.ent = q.text(3);
        r.mot = q.text(4);
        r.mec = q.text(5);
        r.loc = q.text(6);
        r.mt1 = q.text(7);
        r.eve = q.text(8);
        r.lib = q.text(9);
        r.des = q.text(10);
        // A null type becomes -1, because 0 would print as "Largando".
        r.tip = q.isNull(11) ? -1 : q.integer(11);
        // The join is tested on P_CO, which is null only when no type matched; a null P_DE could
        // also be a registered type without a description.
        r.pde = q.isNull(12) ? std::nullopt : std::optional<QString>(q.text(13));
        each(r);
    }
}

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Any code other than "P" and "I", "S" included, gives a single blank.
QString eventText(const QString& code) {
    if (code == QStringLiteral("P"))
        return QStringLiteral("Procedente");
    if (code == QStringLiteral("I"))
        return QStringLiteral("Improcedente");
    return QStringLiteral(" ");
}

// The position in the list is the stored number: 3 gives "Revisão", while -1 for a null type fails
// the range test and gives a blank.
QString occurrenceTypeText(int type) {
    static const QStringList names = {QStringLiteral("Largando"), QStringLiteral("Retorno"),
                                      QStringLiteral("Socorro"), QStringLiteral("Revisão")};
    return type >= 0 && type < names.size() ? names.at(type) : QStringLiteral(" ");
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("OCORRENCIA DE PANE");
    l.headings = {QStringLiteral(
        "D A T A    T VEICULO  MOTORI LOCAL                COD OCORRENCIA                         "
        "ENTRA EXECUT EVENTO         TIPO     LIBER")};
    l.width = Width;
    l.firmLineWidth = 149; // the firm name is placed past the report's width
    l.counterStart = 5;
    l.condensed = p.condensed;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    // Names are padded to 15 characters here and to 9 in the types below, so the columns that
    // follow keep their place.
    static const QStringList eventNames = {QStringLiteral("Procedente     "),
                                           QStringLiteral("Improcedente   "),
                                           QStringLiteral("Sem Ocorrencia ")};
    static const QStringList tipos = {QStringLiteral("Largando "), QStringLiteral("Retorno  "),
                                      QStringLiteral("Socorro  "), QStringLiteral("Revisao  ")};
    // Each line built in one string kept for the next row.
    QString line;
    eachRow(db, p, [&](const OccurrenceRow& r) {
        // Position in "PIS" is the index into eventNames: "I" gives 1. An empty code is replaced
        // by '?', which is not found and gives -1, as at(0) needs at least one character.
        const qsizetype e = QStringLiteral("PIS").indexOf(r.eve.isEmpty() ? u'?' : r.eve.at(0));
        line.truncate(0);
        line += generic::texto_data(r.dat);
        line += u' ';
        line += r.tur;
        line += u' ';
        // The widths follow the heading, with a blank after each column: 11 for the date, 2 for
        // the shift, then 9, 7, 21, 4, 35, 6, 7, 15 and 9, and 5 for the last, 131 in all. Change
        // the heading and the widths together.
        appendColumn(line, r.vei, 8);
        appendColumn(line, r.mot, 6);
        appendColumn(line, r.loc, 20);
        appendColumn(line, r.mt1, 3);
        if (r.pde) {
            appendColumn(line, *r.pde, 34);
        } else {
            // 35 blanks stand for the 34 characters of the description and the blank after it.
            appendBlanks(line, 35);
        }
        appendColumn(line, r.ent, 5);
        appendColumn(line, r.mec, 6);
        // The lookup used the first character alone, so the length is tested too: a longer code
        // such as "PX" is not taken for "P".
        if (r.eve.size() == 1 && e >= 0)
            line += eventNames.at(e);
        if (r.tip >= 0 && r.tip < 4)
            line += tipos.at(r.tip);
        appendFit(line, r.lib, 5);
        // B_TUR goes in at its own length, so a longer value could push the line past its width.
        line.truncate(132);
        if (p.detalhado)
            w.lines({line, r.des.left(Width), QString(Width, u'-')});
        else
            w.line(line);
    });
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Ocorrências de Pane");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height = layout::addHeader(r.pageHeader, width, QStringLiteral("titulo"),
                                            QStringLiteral("Ocorrências de Pane"));
    // The group spans, 6 and 5, must add up to the eleven columns listed. The column names are the
    // keys under which the rows below supply their values.
    const layout::Grid grid(
        {{QStringLiteral("identificacao"), QStringLiteral("IDENTIFICAÇÃO"), 6},
         {QStringLiteral("ocorrencia"), QStringLiteral("OCORRÊNCIA"), 5}},
        {{QStringLiteral("B_DAT"), 62, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("B_TUR"), 16, QStringLiteral("T"), {}, Qt::AlignCenter},
         {QStringLiteral("B_ENT"), 36, QStringLiteral("HORA"), {}, Qt::AlignCenter},
         {QStringLiteral("B_VEI"), 52, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("B_MOT"), 46, QStringLiteral("MOT"), {}, Qt::AlignCenter},
         {QStringLiteral("B_LOC"), 110, QStringLiteral("LOCAL"), {}, Qt::AlignLeft},
         {QStringLiteral("B_MT1"), 28, QStringLiteral("COD"), {}, Qt::AlignCenter},
         {QStringLiteral("P_DE"), 170, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
         {QStringLiteral("evento"), 70, QStringLiteral("EVENTO"), {}, Qt::AlignLeft},
         {QStringLiteral("tipo"), 50, QStringLiteral("TIPO"), {}, Qt::AlignLeft},
         {QStringLiteral("B_LIB"), 36, QStringLiteral("LIB"), {}, Qt::AlignCenter}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    // With the closing description the band is 28 pixels high and draws its bottom line.
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail,
                         rpt::px(p.detalhado ? 28 : 17));
    grid.cells(r.detail, 0, rpt::px(16), false);
    if (p.detalhado) {
        // 114 is the sum of the first three column widths, 62 + 16 + 36, so it has to change with
        // them.
        r.detail.add(rpt::Item::dataField(
                         QStringLiteral("comp"),
                         {rpt::px(114), rpt::px(14), grid.width() - rpt::px(114), rpt::px(13)},
                         QStringLiteral("B_DES"))
                         .pointSize(7));
        r.detail.add(rpt::Item::hline(QStringLiteral("linha"), 0, rpt::px(27.5), grid.width()));
    }
    r.summary = rpt::Band(QStringLiteral("QRBand4"), rpt::BandKind::Summary, 7);
    r.summary.add(rpt::Item::label(QStringLiteral("fim"), {0, 2, grid.width(), 4.5},
                                   QStringLiteral("Fim  de  Relatório"))
                      .bold()
                      .align(Qt::AlignCenter));
    QList<rpt::Row> out;
    eachRow(db, p, [&](const OccurrenceRow& row) {
        if (!row.pde)
            return; // the layout joins the breakdown types: an unknown code is not listed
        // These keys must match the grid's column names. B_DES has no column; the detail band's
        // extra field reads it when the closing description is requested.
        out.append({{QStringLiteral("B_DAT"), dayText(row.dat)},
                    {QStringLiteral("B_TUR"), row.tur},
                    {QStringLiteral("B_ENT"), row.ent},
                    {QStringLiteral("B_VEI"), row.vei.trimmed()},
                    {QStringLiteral("B_MOT"), row.mot},
                    {QStringLiteral("B_LOC"), row.loc},
                    {QStringLiteral("B_MT1"), row.mt1},
                    {QStringLiteral("P_DE"), *row.pde},
                    {QStringLiteral("evento"), eventText(row.eve)},
                    {QStringLiteral("tipo"), occurrenceTypeText(int(row.tip))},
                    {QStringLiteral("B_LIB"), row.lib},
                    {QStringLiteral("B_DES"), row.des}});
    });
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::breakdown_list
