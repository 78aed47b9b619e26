/*
 * Fills report bands with the items layouts have in common: the header lines, and a table whose
 * headings, data cells and total labels line up. Grid keeps one list of columns, and its drawing
 * methods walk it from left_, adding up the same converted widths, so whatever they place at
 * different heights shares the same column edges. The item names set here are the link to the
 * values, which come from a row's fields or from show().
 */
#include "printing/layout_kit.h"

#include "core/generic.h"

namespace reports::layout {

using printing::report::px;
using printing::report::SystemValue;

// Works in lines of 4.5 mm: company and firm at 0, system and date at 4.5, title and page number
// at 9. The title is 5.5 mm high and ends at 14.5; the height returned is 15.5, which leaves 1 mm
// free before whatever the caller places next.
double addHeader(Band& band, double width, const QString& titleName, const QString& title,
                 bool pageNumber) {
    const double line = 4.5;
    band.add(Item::label(QStringLiteral("empresa"), {0, 0, width * 0.6, line},
                         generic::nome_empresa.str())
                 .bold()
                 .pointSize(10));
    band.add(Item::label(QStringLiteral("firma"), {width * 0.6, 0, width * 0.4, line}, FirmName)
                 .align(Qt::AlignRight | Qt::AlignVCenter)
                 .pointSize(7));
    band.add(Item::label(QStringLiteral("sistema"), {0, line, width * 0.6, line},
                         QStringLiteral("DARVO"))
                 .pointSize(7));
    band.add(Item::systemField(QStringLiteral("emissao"), {width * 0.6, line, width * 0.4, line},
                               SystemValue::Date, QStringLiteral("Emissão: "))
                 .align(Qt::AlignRight | Qt::AlignVCenter)
                 .pointSize(7));
    double y = 2 * line;
    if (pageNumber) {
        // Beside the title, not under it: the title takes the first four fifths of the line.
        band.add(Item::systemField(QStringLiteral("pagina"), {width * 0.8, y, width * 0.2, line},
                                   SystemValue::PageNumber, QStringLiteral("Página: "))
                     .align(Qt::AlignRight | Qt::AlignVCenter)
                     .pointSize(7));
    }
    band.add(Item::label(titleName, {0, y, width * 0.8, line + 1}, title).bold().pointSize(9));
    return y + line + 2;
}

Grid::Grid(QList<Span> spans, QList<ReportColumn> columns, double left)
    : spans_(std::move(spans))
    , columns_(std::move(columns))
    , left_(left) {}

// Leaves left_ out: this is the width of the columns alone, not the position of the right edge.
double Grid::width() const {
    double w = 0;
    for (const ReportColumn& c : columns_)
        w += px(c.px);
    return w;
}

double Grid::headings(Band& band, double y, double rowHeight) const {
    const QColor silver(192, 192, 192);
    double top = y;
    if (!spans_.isEmpty()) {
        double x = left_;
        // Runs on across the spans, so each span starts at the column where the one before it
        // stopped. A span asking for more columns than remain takes the width of those that are
        // left.
        qsizetype col = 0;
        for (const Span& s : spans_) {
            double w = 0;
            for (int i = 0; i < s.columns && col < columns_.size(); ++i, ++col)
                w += px(columns_.at(col).px);
            if (!s.name.isEmpty())
                band.add(Item::label(s.name, {x, top, w, rowHeight}, s.text)
                             .bold()
                             .pointSize(7)
                             .fill(silver)
                             .align(Qt::AlignCenter));
            // An unnamed span draws nothing but still moves x on, which keeps the next span over
            // its own columns.
            x += w;
        }
        top += rowHeight;
    }
    double x = left_;
    const Item heading =
        Item::label({}, {}, {}).bold().pointSize(7).fill(silver).align(Qt::AlignCenter);
    for (const ReportColumn& c : columns_) {
        const double w = px(c.px);
        const QString name =
            c.headingName.isEmpty() ? c.name + QStringLiteral("_cab") : c.headingName;
        band.add(heading.copy(name, {x, top, w, rowHeight}, c.heading));
        x += w;
    }
    // The height used, not a position: with the default 4 mm rows, 8 with spans and 4 without.
    return top + rowHeight - y;
}

void Grid::cells(Band& band, double y, double height, Boxes boxes, const QString& prefix) const {
    double x = left_;
    const Item box = Item::rectangle({}, {}, 0.1);
    const Item field = Item::dataField({}, {}, {}).pointSize(7);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const ReportColumn& c = columns_.at(i);
        const double w = px(c.px);
        const QString name = prefix + c.name;
        if (boxes == Boxes::Every || (boxes == Boxes::Alternate && i % 2 == 0))
            band.add(box.copy(name + QStringLiteral("_box"), {x, y, w, height}));
        // Half a millimetre is kept free on each side so that the text does not touch the box
        // lines.
        Item cell = field.copy(name, {x + 0.5, y, w - 1.0, height});
        // The prefix is part of the field too: with prefix "t", a column "valor" reads the row's
        // value "tvalor".
        cell.field = name;
        band.add(cell.align(c.align));
        x += w;
    }
}

void Grid::labels(Band& band, double y, double height, const QString& prefix, bool bold) const {
    double x = left_;
    const Item label = Item::label({}, {}, {}).pointSize(7).bold(bold);
    for (const ReportColumn& c : columns_) {
        const double w = px(c.px);
        // The same inset as in cells(), so a total stands exactly under the figures of its column.
        Item cell = label.copy(prefix + c.name, {x + 0.5, y, w - 1.0, height});
        band.add(cell.align(c.align));
        x += w;
    }
}

// The keys must be whole item names, prefix included, since nothing is added to them here.
void Grid::show(const printing::report::BandEvent& ev, const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ev.setText(it.key(), it.value().toString());
}

} // namespace reports::layout
