/*
 * Builds the page header and the detail cells of banded reports in millimetres, and lays a report
 * out over the rows of a query. The header and the cells are placed by walking a column list with
 * the same running x, so both must be given the same list for the headings to stand above their
 * cells.
 */
#include "registry/shared/registry_prints.h"

#include "core/generic.h"
#include "db/named_rows.h"
#include "printing/report_layout.h"

namespace registry::prints {

using printing::report::Item;
using printing::report::SystemValue;

namespace {
constexpr double Line = 4.5;
constexpr double HeadingRow = 4;
constexpr double RightColumn = 40; // firm, issue date and page
constexpr double Pad = 0.8;        // between a cell's text and its neighbours
} // namespace

void setPageHeader(Report& r, const QString& system, const QString& subtitle,
                   const QList<PrintSpan>& spans, const QList<PrintColumn>& columns) {
    r.printIfEmpty = true;
    // The width between the margins is read here, so paper size and margins must be set on `r`
    // before this call.
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    const double right = width - RightColumn;
    Band& h = r.pageHeader;
    h.add(Item::label(QStringLiteral("empresa"), {0, 0, right, Line},
                      generic::nome_empresa.str().trimmed())
              .bold()
              .pointSize(10));
    h.add(Item::label(QStringLiteral("sistema"), {0, Line, right, Line}, system));
    h.add(Item::label(QStringLiteral("subtitulo"), {0, 2 * Line, right, Line}, subtitle)
              .bold()
              .pointSize(9));
    const Qt::Alignment toRight = Qt::AlignRight | Qt::AlignVCenter;
    h.add(Item::label(QStringLiteral("firma"), {right, 0, width - right, Line}, FirmName)
              .bold()
              .align(toRight));
    h.add(Item::systemField(QStringLiteral("emissao"), {right, Line, width - right, Line},
                            SystemValue::Date, QStringLiteral("Emissão: "))
              .align(toRight));
    h.add(Item::systemField(QStringLiteral("pagina"), {right, 2 * Line, width - right, Line},
                            SystemValue::PageNumber, QStringLiteral("Página: "))
              .align(toRight));
    double y = 3 * Line + 1;
    if (!spans.isEmpty()) {
        double x = 0;
        int column = 0;
        for (int i = 0; i < spans.size(); ++i) {
            double w = 0;
            // `column` runs on from span to span: a first span of 2 over widths 20 and 30 is 50
            // wide, and the next one starts at column 2. The bound stops spans that claim more
            // columns than the list has.
            for (int c = 0; c < spans.at(i).columns && column < columns.size(); ++c)
                w += columns.at(column++).width;
            h.add(Item::label(QStringLiteral("span%1").arg(i), {x, y, w, HeadingRow},
                              spans.at(i).text)
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignCenter));
            x += w;
        }
        // The column headings start at 14.5 mm without spans and at 18.5 mm with them.
        y += HeadingRow;
    }
    double x = 0;
    for (const PrintColumn& c : columns) {
        h.add(Item::label(c.name + QStringLiteral("_cab"),
                          {x + Pad, y, c.width - 2 * Pad, HeadingRow}, c.title)
                  .bold()
                  .pointSize(7)
                  .align(c.align));
        x += c.width;
    }
    y += HeadingRow;
    h.add(Item::hline(QStringLiteral("linha_cab"), 0, y + 0.5, width));
    // Taken from the final y, so the band grows with the span row: 20 mm high without spans, 24 mm
    // with them.
    h.height = y + 1.5;
}

void addCells(Band& band, const QList<PrintColumn>& columns, double height) {
    double x = 0;
    for (const PrintColumn& c : columns) {
        // The pad comes off both sides, so a 20 mm column gives an 18.4 mm cell starting 0.8 mm
        // in, while x still advances by the full width.
        band.add(Item::label(c.name, {x + Pad, 0, c.width - 2 * Pad, height}, {})
                     .pointSize(7)
                     .align(c.align));
        x += c.width;
    }
    band.height = height;
}

printing::report::PageModel layOut(db::Database& db, const Report& r,
                                   const db::ListRequest& request) {
    return printing::report::layout(
        r, printing::report::rowsOf(db::namedRows(db, request.sql, request.values)));
}

} // namespace registry::prints
