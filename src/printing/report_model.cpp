/*
 * Turns row values into printed text, builds the items and bands of a report, and answers
 * questions about its finished pages. Row sources hand out one row per call; a column is looked up
 * in a row and its value formatted by the kind of value first, then by the mask. The item
 * factories build on one another, each changing what sets its kind apart. Cell texts for whole
 * runs are packed into large blocks, with each cell's end kept as an offset from its row's start,
 * which demands the order text, end of cell, end of row.
 */
#include "printing/report_model.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "core/number_format.h"
#include "db/named_rows.h"
#include "db/query.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace printing::report {

// A column the row lacks gives an invalid QVariant, which formatValue() prints as empty text, so a
// misspelt field shows as a blank rather than an error. A key held in lower case is found only
// when asked for exactly so.
QVariant rowValue(const Row& row, const QString& field) {
    auto it = row.constFind(field);
    if (it == row.constEnd())
        it = row.constFind(field.toUpper());
    return it == row.constEnd() ? QVariant() : *it;
}

// The list and the position both live in the closure: a source is read through once, and a copy of
// it carries on by itself from where it was copied.
RowSource rowsOf(QList<Row> rows) {
    qsizetype next = 0;
    return [rows = std::move(rows), next]() mutable -> std::optional<Row> {
        if (next >= rows.size())
            return std::nullopt;
        return rows.at(next++);
    };
}

// The query is held by reference, so it must outlive the source, and copies of the source advance
// the same cursor.
RowSource rowsOf(db::Query& query) {
    return [&query]() -> std::optional<Row> {
        if (!query.next())
            return std::nullopt;
        return db::namedRow(query);
    };
}

namespace {

// Letters of a date or time mask, outside quoted literals.
bool isDateMask(const QString& mask) {
    // A null QChar means outside a literal; inside one, only the same quote character closes it.
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        // "m" alone does not make a date mask: "dd/mm" counts through its "d", while "mm" by
        // itself goes to the number formatting.
        switch (c.toLower().unicode()) {
        case u'd':
        case u'y':
        case u'h':
        case u'n':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

// "dd/mm/yyyy hh:nn" as Qt writes it: months are "M", minutes "m".
QString qtDateMask(const QString& mask) {
    QString out = mask;
    // Months must be changed before minutes: the other way round, the "m" just made from "n" would
    // become "M" too, and minutes would print as months.
    out.replace(u'm', u'M');
    out.replace(u'n', u'm');
    return out;
}

// Number masks parsed once each: a report formats whole columns under a handful of them.
const controls::NumberMask& numberMask(const QString& mask) {
    // One table per thread, so no lock is needed. The reference returned holds only until the next
    // call, which may clear or rehash the table.
    thread_local QHash<QString, controls::NumberMask> masks;
    auto it = masks.constFind(mask);
    if (it == masks.cend()) {
        if (masks.size() >= 256)
            masks.clear();
        it = masks.insert(mask, controls::NumberMask(mask));
    }
    return *it;
}

QString formatDate(const QVariant& value, const QString& mask) {
    const QString qtMask = mask.isEmpty() ? generic::formato_data : qtDateMask(mask);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(qtMask);
    case QMetaType::QTime:
        return value.toTime().toString(qtMask);
    default:
        break;
    }
    const QDate d = db::toDate(value);
    // Text under a date mask that does not convert to a date is shown unchanged.
    return d.isValid() ? generic::texto_data(d, qtMask) : value.toString();
}

bool isDateValue(const QVariant& value) {
    const int t = value.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

} // namespace

QString formatValue(const QVariant& value, const QString& mask) {
    if (value.isNull())
        return {};
    // Date values come here whatever their mask; other values need a mask holding a date letter.
    if (isDateValue(value) || (!mask.isEmpty() && isDateMask(mask)))
        return formatDate(value, mask);
    if (mask.isEmpty())
        return value.toString();
    if (value.typeId() == QMetaType::QString) {
        // A text column under a number mask: numbers are formatted, anything else shows as is.
        Fixed f;
        // Blanks are trimmed for the parse only; text that is no number keeps them.
        if (!Fixed::parse(value.toString().trimmed(), &f))
            return value.toString();
        return numberMask(mask).format(f);
    }
    return numberMask(mask).format(Fixed::fromVariant(value));
}

const QFont& Item::defaultFont() {
    static const QFont font(QStringLiteral("Arial"), 8);
    return font;
}

Item Item::label(const QString& name, const QRectF& rect, const QString& text) {
    Item i;
    i.name = name;
    i.kind = ItemKind::Label;
    i.rect = rect;
    i.text = text;
    return i;
}

Item Item::dataField(const QString& name, const QRectF& rect, const QString& field,
                     const QString& mask) {
    Item i = label(name, rect, {});
    i.kind = ItemKind::Field;
    i.field = field;
    i.mask = mask;
    return i;
}

Item Item::memo(const QString& name, const QRectF& rect, const QString& text,
                const QString& field) {
    Item i = label(name, rect, text);
    i.kind = ItemKind::Memo;
    i.field = field;
    i.alignment = Qt::AlignLeft | Qt::AlignTop;
    i.wordWrap = true;
    i.autoStretch = true;
    return i;
}

Item Item::rectangle(const QString& name, const QRectF& rect, double penWidth) {
    Item i = label(name, rect, {});
    i.kind = ItemKind::Rectangle;
    i.penWidth = penWidth;
    return i;
}

// A line is a rectangle with one side zero: no height here, no width in vline().
Item Item::hline(const QString& name, double x, double y, double width, double penWidth) {
    Item i = rectangle(name, QRectF(x, y, width, 0), penWidth);
    i.kind = ItemKind::Line;
    return i;
}

Item Item::vline(const QString& name, double x, double y, double height, double penWidth) {
    Item i = rectangle(name, QRectF(x, y, 0, height), penWidth);
    i.kind = ItemKind::Line;
    return i;
}

Item Item::image(const QString& name, const QRectF& rect, const QImage& picture) {
    Item i = label(name, rect, {});
    i.kind = ItemKind::Picture;
    i.picture = picture;
    return i;
}

Item Item::systemField(const QString& name, const QRectF& rect, SystemValue value,
                       const QString& prefix, const QString& mask) {
    Item i = label(name, rect, prefix);
    i.kind = ItemKind::System;
    i.system = value;
    i.mask = mask;
    return i;
}

// The first item wins when names repeat. The pointer leads into the band's list, so adding items
// may leave it dangling.
Item* Band::find(const QString& itemName) {
    for (Item& i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

Item& BandEvent::item(const QString& name) const {
    if (Item* i = band.find(name))
        return *i;
    throw std::invalid_argument(
        QStringLiteral("band %1 has no item %2").arg(band.name, name).toStdString());
}

Group Group::onField(const QString& name, const QString& field) {
    Group g;
    g.name = name;
    g.key = [field](const Row& row) { return rowValue(row, field); };
    g.header = Band(name, BandKind::GroupHeader, 0);
    g.footer = Band(name + QStringLiteral("Footer"), BandKind::GroupFooter, 0);
    return g;
}

QSizeF PageSetup::paperSize() const {
    // A default QSizeF is -1 by -1 and so invalid, which lets the named size apply. Landscape
    // swaps the sides of either: 100 x 150 becomes 150 x 100.
    const QSizeF s = custom.isValid() ? custom : QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

const PageItem* Page::find(const QString& name) const {
    for (const PageItem& i : items)
        if (i.name() == name)
            return &i;
    return nullptr;
}

QStringList Page::texts(const QString& name) const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.name() == name)
            out.append(i.text);
    return out;
}

QStringList PageModel::texts(int page, const QString& name) const {
    // Pages count from 1 here and from 0 in the list; has() is asked first because at() throws
    // past the end.
    if (page < 1 || !pages.has(page - 1))
        return {};
    return pages.at(page - 1).texts(name);
}

QList<int> PageModel::pagesWith(const QString& name) const {
    QList<int> out;
    // Reaching the end means a lazily laid out model is laid out in full by this call.
    for (qsizetype p = 0; pages.has(p); ++p)
        if (pages.at(p).find(name))
            out.append(int(p + 1));
    return out;
}

// A chunk holds about 4096 ends in whole rows: 10 columns give 409 rows, more than 4096 columns
// give one. The first chunk is made at once because endCell() writes through ends_; text blocks
// wait for the first text.
CellTexts::CellTexts(qsizetype columns)
    : columns_(std::max(columns, qsizetype(1)))
    , rowsPerChunk_(std::max(qsizetype(4096) / columns_, qsizetype(1))) {
    endChunks_.push_back(
        std::make_unique_for_overwrite<quint32[]>(size_t(rowsPerChunk_ * columns_)));
    ends_ = endChunks_.back().get();
}

char16_t* CellTexts::newBlock(qsizetype n) {
    // Larger blocks as the rows come, up to a bound; room for the row so far twice over.
    const qsizetype made = at_ - rowStart_;
    blockSize_ = std::max(std::min(2 * blockSize_, qsizetype(1) << 15), qsizetype(1024));
    const qsizetype size = std::max(blockSize_, 2 * (made + n));
    auto block = std::make_unique_for_overwrite<char16_t[]>(size_t(size));
    // The unfinished row moves along so that it stays in one piece. Its cell ends remain right,
    // being offsets from the row's start; the old block is kept because finished rows point into
    // it.
    std::copy_n(rowStart_, made, block.get());
    rowStart_ = block.get();
    at_ = rowStart_ + made;
    end_ = rowStart_ + size;
    blocks_.push_back(std::move(block));
    return at_;
}

void CellTexts::endRow() {
    const quint32 end = quint32(at_ - rowStart_);
    // Cells left open all end where the text ends: "ab" and "c" in a row of 4 give ends 2, 3, 3,
    // 3, the last two empty.
    while (cell_ < columns_)
        ends_[size_t(cell_++)] = end;
    rowTexts_.push_back(rowStart_);
    rowStart_ = at_;
    cell_ = 0;
    // The row just pushed is already counted, so with 409 rows a chunk the new one is made as the
    // 409th row ends, before the next row's cells need it.
    if (rows() % rowsPerChunk_ == 0)
        endChunks_.push_back(
            std::make_unique_for_overwrite<quint32[]>(size_t(rowsPerChunk_ * columns_)));
    ends_ = endChunks_.back().get() + (rows() % rowsPerChunk_) * columns_;
}

} // namespace printing::report
