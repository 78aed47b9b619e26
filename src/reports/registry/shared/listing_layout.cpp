/*
 * Builds the parts that plain registry listings share. One function makes a report run with its
 * header, detail and summary bands, one adds a totals row to a band, and one fills the layout of
 * the text version. The same grid places headings, detail cells and totals, so a caller must pass
 * one grid to both graphic functions for the columns to line up.
 */
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::listing {

namespace rpt = printing::report;

LayoutRun portrait(const QString& title, const QString& subtitle, const layout::Grid& grid,
                   QPageLayout::Orientation orientation) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = title;
    r.printIfEmpty = true;
    r.page.orientation = orientation;
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    const double h = layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"), subtitle);
    // The headings start at h, right under the title block, and the band grows by the height they
    // return.
    r.pageHeader.height = h + grid.headings(r.pageHeader, h);
    const double rowHeight = 4.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, rowHeight);
    grid.cells(r.detail, 0, rowHeight, true);
    // The rule sits at 4.4 in a row of 4.5, so it stays inside its own band.
    r.detail.add(rpt::Item::hline(QStringLiteral("linha"), 0, rowHeight - 0.1, grid.width()));
    r.summary = rpt::Band(QStringLiteral("sumario"), rpt::BandKind::Summary, 5);
    return run;
}

void totals(rpt::Band& band, const layout::Grid& grid, double y, const QString& prefix,
            const QHash<QString, QString>& texts, const QString& caption) {
    // Items already on the band keep their look: only the cells appended from here on are
    // rewritten.
    const qsizetype first = band.items.size();
    grid.cells(band, y, 4.5, false, prefix);
    rpt::Item* captionItem = nullptr;
    bool figures = false;
    for (qsizetype i = first; i < band.items.size(); ++i) {
        rpt::Item& item = band.items[i];
        if (item.kind != rpt::ItemKind::Field)
            continue;
        item.kind = rpt::ItemKind::Label;
        item.font.setBold(true);
        if (!captionItem) {
            item.text = caption;
            captionItem = &item;
            continue;
        }
        // The lookup uses the cell's full name, so the keys of texts must carry the prefix too.
        item.text = texts.value(item.name);
        // The caption runs on over the empty cells before the first figure, so that a narrow
        // first column does not cut it.
        figures = figures || !item.text.isEmpty();
        if (!figures)
            captionItem->rect.setRight(item.rect.right());
    }
    // The band only ever grows: a row at y 5 on a band 5 high makes it 10.
    band.height = std::max(band.height, y + 5);
}

printing::TextReportWriter::Layout text(const QString& title, int width, const QString& heading,
                                        bool condensed) {
    printing::TextReportWriter::Layout l;
    l.title = title;
    l.width = width;
    l.headings = {heading};
    l.counterStart = 5;
    l.condensed = condensed;
    return l;
}

} // namespace reports::registry::listing
