#include "printing/report_layout.h"

#include "core/clock.h"
#include "printing/page_store.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace printing::report {

namespace {

// Texts are measured on a fine grid so that the heights do not depend on the screen.
constexpr int MeasureDpi = 720;

const QPaintDevice& measuringDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

constexpr double toMeasure(double mm) {
    return mm * MeasureDpi / 25.4;
}
constexpr double fromMeasure(double dots) {
    return dots * 25.4 / MeasureDpi;
}

// Group keys compare as texts without trailing blanks (CHAR codes read alike on every server).
QString keyText(const QVariant& v) {
    QString s = v.toString();
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    s.truncate(n);
    return s;
}

bool isBody(BandKind k) {
    return k != BandKind::PageHeader && k != BandKind::Title && k != BandKind::ColumnHeader &&
           k != BandKind::PageFooter;
}

// Lays one report out a row at a time, writing each item into the store's page as it is placed.
class Layouter {
public:
    Layouter(const Report& report, RowSource rows)
        : r_(report)
        , rows_(std::move(rows))
        , pageSize_(r_.page.paperSize()) {}

    // Lays out the next row (the first call starts, the last ends the report); false once done.
    bool step(PageStore& store);

private:
    void row();
    void end();
    QStringList keysOf(const Row& row) const;
    void startPage();
    void finishPage();
    void newPage();
    void body(Band& band, bool forceNewPage = false);
    // Runs the hook, and places the band at y when it prints; false when it was skipped.
    bool fixed(Band& band);
    // The heights of a band's items, on the stack for the bands of usual size (a record's sheet
    // has a few hundred items); none when every item keeps the height it was made with.
    using Heights = QVarLengthArray<double, 256>;
    double measure(const Band& band, Heights* itemHeights) const;
    void place(Band& band, const Heights& itemHeights, double height);
    // Moves on to the next column, or to a new page after the last one.
    void nextColumnOrPage();
    double columnOffset(const Band& band) const;
    // What placing a band's items learns once and reuses on every row, item by item.
    struct BandCache {
        // The place in the store's table of the style last given to the item (-1: none yet).
        std::vector<int> style;
        // Every style a hook has given each item: a hook that recolours an item row by row goes
        // back to one of a few.
        std::vector<QList<int>> seen;
        std::vector<qsizetype> fieldAt; // where the item's field was in the last row's fields
        // The band as last placed whole (PageStore::addStamped): each item as it stood then, and
        // the store's stamp (-1: none). A row whose items stand as they did is written as the
        // stamp's place and the texts that vary.
        struct Mark {
            QRectF rect;
            // A caption's text or a system field's prefix, in a copy of its own that a hook
            // writing over the item's characters leaves as it was; the system field's mask and
            // value.
            QString text;
            QString mask;
            SystemValue system = SystemValue::Date;
            ItemKind kind = ItemKind::Label;
            bool visible = false;
            bool varies = false;
        };
        std::vector<Mark> marks;
        std::vector<qsizetype> varying; // the visible items whose texts vary, in band order
        std::vector<qsizetype> cellAt;  // the item's cell in a row of the band's cells (-1: none)
        int stamp = -1;
        int stamps = 0; // made for the band; past a few, items change too often to stamp
        int placed = 0; // item by item
        bool stampable = true;
    };
    // Whether the band's items stand as they stood when its stamp was made.
    static bool asStamped(const Item* items, qsizetype n, const BandCache& cache);
    // A new stamp of the band as it stands; placed once by place(), which resolved the styles.
    void makeStamp(Band& band, BandCache& cache, bool kept);
    // Whether the band, which has no hooks, is placed as its stamp.
    bool stamped(const Band& band) const;
    // The texts of the band's cells on the row in hand put in its items.
    void showCells(Band& band) const;
    // The item's text: a caption as the item holds it, any other made into `made`.
    const QString& resolve(const Item& item, int pageIndex, qsizetype& fieldAt, QString& made);
    // The place in the store's table of the style of the band's item as it stands: the one it
    // had while it is alike, else one it had before, else the store's.
    int styleOf(const Band& band, qsizetype index, BandCache& cache, bool kept);
    void setCurrent(const Row& row) {
        current_ = row;
        ++rowSerial_;
    }
    // The current row's value of a field, looked for first where it was in the row before: the
    // rows of a data set hold the same fields, so one comparison finds it.
    const QVariant& fieldValue(const QString& field, qsizetype& at);
    int pageNumber() const { return int(store_->laidOut()) + (hasPage_ ? 1 : 0); }
    // Read once a run: every page shows the same moment, and reading the clock costs a look at
    // the time zone each time.
    const QDateTime& printedAt() {
        if (!printedAt_.isValid())
            printedAt_ = Clock::now();
        return printedAt_;
    }

    Report r_;
    RowSource rows_;
    PageStore* store_ = nullptr;
    enum class Stage { Start, Rows, Done } stage_ = Stage::Start;
    std::optional<Row> next_;
    qsizetype pulled_ = 0;    // rows taken from the source
    qsizetype rowIndex_ = -1; // the current row's place among them
    QStringList previousKeys_;
    // Of every page: no hook changes the page setup, and the paper's size is found through a
    // look-up of its own each time it is asked.
    QSizeF pageSize_;
    bool hasPage_ = false;
    Row current_;
    double y_ = 0;
    double bottom_ = 0;
    bool pageHasBody_ = false;
    bool columnHasBody_ = false;
    int column_ = 0;
    double columnTop_ = 0; // where each column's header starts
    bool breakPending_ = false;
    bool firstPage_ = true;
    QHash<const Band*, BandCache> bands_;
    // The current row's fields in key order, listed once a row.
    QVarLengthArray<Row::const_iterator, 64> fields_;
    quint64 rowSerial_ = 0;
    quint64 fieldsSerial_ = ~quint64(0);
    QDateTime printedAt_;
};

QStringList Layouter::keysOf(const Row& row) const {
    QStringList keys;
    for (const Group& g : r_.groups)
        keys.append(g.key ? keyText(g.key(row)) : QString());
    return keys;
}

bool Layouter::step(PageStore& store) {
    // The places of the styles are the store's own.
    if (store_ != &store)
        bands_.clear();
    store_ = &store;
    switch (stage_) {
    case Stage::Start:
        next_ = rows_ ? rows_() : std::nullopt;
        pulled_ = next_ ? 1 : 0;
        if (!next_ && !r_.printIfEmpty) {
            stage_ = Stage::Done;
            return false;
        }
        if (next_) {
            setCurrent(*next_);
            rowIndex_ = 0;
        }
        startPage();
        stage_ = Stage::Rows;
        return true;
    case Stage::Rows:
        if (next_)
            row();
        else
            end();
        return true;
    case Stage::Done:
        break;
    }
    return false;
}

void Layouter::row() {
    const qsizetype levels = r_.groups.size();
    setCurrent(*next_);
    rowIndex_ = pulled_ - 1;
    next_ = rows_();
    if (next_)
        ++pulled_;
    const QStringList keys = keysOf(current_);
    qsizetype changed = 0;
    if (!previousKeys_.isEmpty())
        while (changed < levels && keys.at(changed) == previousKeys_.at(changed))
            ++changed;
    for (qsizetype i = changed; i < levels; ++i)
        body(r_.groups[i].header, r_.groups.at(i).newPage);
    body(r_.detail);
    for (SubDetail& sub : r_.subDetails) {
        if (!sub.rows)
            continue;
        const Row master = current_;
        for (const Row& child : sub.rows(master)) {
            setCurrent(child);
            body(sub.band);
        }
        setCurrent(master);
    }
    // Footers close every level whose key changes with the next row (all of them at the end).
    qsizetype closeFrom = 0;
    if (next_) {
        const QStringList nextKeys = keysOf(*next_);
        while (closeFrom < levels && nextKeys.at(closeFrom) == keys.at(closeFrom))
            ++closeFrom;
    }
    for (qsizetype i = levels - 1; i >= closeFrom; --i)
        body(r_.groups[i].footer);
    previousKeys_ = keys;
}

void Layouter::end() {
    body(r_.summary);
    finishPage();
    store_->endPage();
    hasPage_ = false;
    stage_ = Stage::Done;
}

void Layouter::startPage() {
    if (hasPage_)
        store_->endPage();
    store_->beginPage(pageSize_, r_.page.orientation,
                      r_.page.custom.isValid() ? QPageSize::Custom : r_.page.size);
    hasPage_ = true;
    y_ = r_.page.margins.top();
    bottom_ = pageSize_.height() - r_.page.margins.bottom() -
              (r_.pageFooter.enabled ? r_.pageFooter.height : 0);
    pageHasBody_ = false;
    columnHasBody_ = false;
    column_ = 0;
    const bool first = firstPage_;
    firstPage_ = false;
    if (!first || r_.pageHeaderOnFirstPage)
        fixed(r_.pageHeader);
    if (first)
        fixed(r_.titleBand);
    columnTop_ = y_;
    fixed(r_.columnHeader);
}

void Layouter::nextColumnOrPage() {
    if (column_ + 1 >= r_.columns) {
        newPage();
        return;
    }
    ++column_;
    columnHasBody_ = false;
    y_ = columnTop_;
    fixed(r_.columnHeader);
}

double Layouter::columnOffset(const Band& band) const {
    if (r_.columns <= 1 || band.kind == BandKind::PageHeader || band.kind == BandKind::Title ||
        band.kind == BandKind::PageFooter)
        return 0;
    const double usable = pageSize_.width() - r_.page.margins.left() - r_.page.margins.right();
    const double width = (usable - r_.columnSpacing * (r_.columns - 1)) / r_.columns;
    return column_ * (width + r_.columnSpacing);
}

void Layouter::finishPage() {
    if (!r_.pageFooter.enabled)
        return;
    y_ = pageSize_.height() - r_.page.margins.bottom() - r_.pageFooter.height;
    fixed(r_.pageFooter);
}

void Layouter::newPage() {
    finishPage();
    startPage();
}

bool Layouter::stamped(const Band& band) const {
    if (band.beforePrint || band.afterPrint)
        return false;
    const auto it = bands_.constFind(&band);
    return it != bands_.cend() && it->stamp >= 0;
}

void Layouter::showCells(Band& band) const {
    const BandCells& cells = *band.cells;
    if (!cells.texts)
        return;
    const qsizetype n = band.items.size();
    Item* const items = band.items.data();
    for (const auto& [item, cell] : cells.items) {
        if (item < 0 || item >= n)
            continue;
        const QStringView text = cells.texts->cell(rowIndex_, cell);
        items[item].text =
            text.isEmpty() ? QString() : QString::fromRawData(text.data(), text.size());
    }
}

bool Layouter::fixed(Band& band) {
    if (!band.enabled)
        return false;
    // A band without hooks stands as it was made: once stamped, it is placed as its stamp, its
    // cells' texts read where they are kept.
    const bool asStamp = stamped(band);
    if (band.cells && !asStamp)
        showCells(band);
    BandEvent ev{band, current_, pageNumber()};
    ev.rowIndex = rowIndex_;
    if (band.beforePrint)
        band.beforePrint(ev);
    if (!ev.print)
        return false;
    Heights heights;
    const double h = asStamp ? band.height : measure(band, &heights);
    place(band, heights, h);
    y_ += h;
    return true;
}

void Layouter::body(Band& band, bool forceNewPage) {
    if (!band.enabled)
        return;
    const bool asStamp = stamped(band);
    if (band.cells && !asStamp)
        showCells(band);
    BandEvent ev{band, current_, pageNumber() + (breakPending_ && pageHasBody_ ? 1 : 0)};
    ev.rowIndex = rowIndex_;
    ev.newPageBefore = band.newPageBefore || forceNewPage;
    if (band.beforePrint)
        band.beforePrint(ev);
    if (!ev.print)
        return;
    Heights heights;
    const double h = asStamp ? band.height : measure(band, &heights);
    // An empty band (a group header of height 0) still starts the page it asks for, but neither
    // takes a pending break nor overflows.
    const bool empty = h <= 0 && std::none_of(band.items.begin(), band.items.end(),
                                              [](const Item& i) { return i.visible; });
    if (!empty && breakPending_) {
        ev.newPageBefore = true;
        breakPending_ = false;
    }
    if (ev.newPageBefore && pageHasBody_)
        newPage();
    // A band taller than a whole page goes on the fresh page all the same, cut at its foot.
    if (!empty && y_ + h > bottom_ + 1e-6 && pageHasBody_ && columnHasBody_)
        nextColumnOrPage();
    place(band, heights, h);
    y_ += h;
    pageHasBody_ = pageHasBody_ || (!empty && isBody(band.kind));
    columnHasBody_ = columnHasBody_ || (!empty && isBody(band.kind));
    if (band.afterPrint) {
        BandEvent after{band, current_, pageNumber()};
        after.rowIndex = rowIndex_;
        band.afterPrint(after);
        ev.newPageAfter = ev.newPageAfter || after.newPageAfter;
    }
    if (ev.newPageAfter)
        breakPending_ = true;
}

double Layouter::measure(const Band& band, Heights* itemHeights) const {
    itemHeights->clear();
    // Most bands have no item that grows or follows the band: their items keep their heights,
    // and no list of them is made.
    if (std::none_of(band.items.cbegin(), band.items.cend(), [](const Item& item) {
            return (item.visible && item.autoStretch) || item.stretchWithBand;
        }))
        return band.height;
    double growth = 0;
    for (const Item& item : band.items) {
        double h = item.rect.height();
        if (item.visible && item.autoStretch) {
            const QString text = item.field.isEmpty()
                                     ? item.text
                                     : formatValue(rowValue(current_, item.field), item.mask);
            h = std::max(h, textHeight(item.font, item.rect.width(), text, item.wordWrap));
            growth = std::max(growth, h - item.rect.height());
        }
        itemHeights->append(h);
    }
    for (qsizetype i = 0; i < band.items.size(); ++i)
        if (band.items.at(i).stretchWithBand)
            (*itemHeights)[i] += growth;
    return band.height + growth;
}

void Layouter::place(Band& band, const Heights& itemHeights, double height) {
    const qsizetype n = band.items.size();
    if (n == 0)
        return;
    const double left = r_.page.margins.left() + columnOffset(band);
    const double top = y_;
    const double pageBottom = pageSize_.height() - r_.page.margins.bottom();
    BandCache& cache = bands_[&band];
    if (qsizetype(cache.style.size()) != n) {
        cache.style.assign(size_t(n), -1);
        cache.seen.assign(size_t(n), {});
        cache.fieldAt.assign(size_t(n), -1);
        cache.marks.clear();
        cache.stamp = -1;
    }
    QString made;
    // Nothing is drawn below the band nor past the printable foot of the page.
    const double foot = std::min(top + height, pageBottom);
    const int pageIndex = pageNumber() - 1;
    // The cache's lists taken once, not looked up item by item: a sheet places a hundred items
    // a band.
    int* const styleAt = cache.style.data();
    qsizetype* const fieldAt = cache.fieldAt.data();
    const Item* const items = band.items.constData();
    // Without stretching items every item is as tall as it was made.
    const double* const heights = itemHeights.isEmpty() ? nullptr : itemHeights.constData();
    const bool stylesKept = band.hooksKeepStyles || (!band.beforePrint && !band.afterPrint);
    // A band placed row after row whose items stand as before: its place and the texts that vary.
    // A band without hooks is as its stamp was made, but for the texts of its cells, read where
    // they are kept.
    const bool still = !band.beforePrint && !band.afterPrint;
    const bool stamps = stylesKept && !heights && cache.stampable;
    if (stamps && cache.stamp >= 0 && (still || asStamped(items, n, cache))) {
        store_->beginStamped(cache.stamp, left, top, foot);
        const CellTexts* const cells = still && band.cells ? band.cells->texts.get() : nullptr;
        // The row's cells, when the texts hold it: none past the rows made.
        const bool rowMade = cells && rowIndex_ >= 0 && rowIndex_ < cells->rows();
        const CellTexts::Row row = rowMade ? cells->row(rowIndex_) : CellTexts::Row{};
        const qsizetype columns = rowMade ? cells->columns() : 0;
        const qsizetype* const cellAt = cache.cellAt.data();
        for (const qsizetype i : std::as_const(cache.varying)) {
            const Item& item = items[i];
            if (cells && cellAt[i] >= 0)
                store_->addStampText(cellAt[i] < columns ? row.view(cellAt[i]) : QStringView());
            else
                store_->addStampText(item.kind == ItemKind::Label
                                         ? item.text
                                         : resolve(item, pageIndex, fieldAt[i], made));
        }
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const Item& item = items[i];
        if (!item.visible)
            continue;
        QRectF rect;
        if (!placeInBand(item.rect, heights ? heights[i] : item.rect.height(), left, top, foot,
                         &rect))
            continue;
        // An item whose style its band's hooks keep has the place in the store it had.
        int& style = styleAt[i];
        if (!stylesKept || style < 0)
            style = styleOf(band, i, cache, stylesKept);
        // Written straight into the store: a long report places millions of items.
        if (item.kind == ItemKind::Label)
            store_->addItem(rect, style, item.text);
        else if (item.kind == ItemKind::System &&
                 (item.system == SystemValue::PageCount || item.system == SystemValue::PageOfPages))
            store_->addItem(rect, style,
                            PendingCount{store_->itemsOnPage(), item.text, item.mask,
                                         item.system == SystemValue::PageOfPages});
        else
            store_->addItem(rect, style, resolve(item, pageIndex, fieldAt[i], made));
    }
    // A band placed once (a title, a summary) is not worth a stamp: one is made from its second
    // placing on.
    if (stamps && cache.placed++ > 0)
        makeStamp(band, cache, stylesKept);
}

namespace {

// The same text to the character: a text shared with the one kept is the same at once.
bool sameText(const QString& held, const QString& kept) {
    return held.size() == kept.size() && (held.constData() == kept.constData() ||
                                          std::memcmp(held.constData(), kept.constData(),
                                                      size_t(held.size()) * sizeof(QChar)) == 0);
}

// Compared to the bit: a place written as a stamp is the one the layout would write.
bool samePlace(const QRectF& a, const QRectF& b) {
    quint64 x[4], y[4];
    static_assert(sizeof x == sizeof(QRectF));
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

// An item whose text is the same row after row unless a hook changes it: its own, or the moment
// of the run (read once a run).
bool fixedKind(const Item& item) {
    switch (item.kind) {
    case ItemKind::Label:
    case ItemKind::Rectangle:
    case ItemKind::Line:
    case ItemKind::Picture:
        return true;
    case ItemKind::System:
        return item.system == SystemValue::Date || item.system == SystemValue::Time ||
               item.system == SystemValue::DateTime;
    case ItemKind::Field:
    case ItemKind::Memo:
        break;
    }
    return false;
}

// Its own copy: a text made from another's characters may be written over in place.
QString ownCopy(const QString& text) {
    return text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
}

} // namespace

bool Layouter::asStamped(const Item* items, qsizetype n, const BandCache& cache) {
    const BandCache::Mark* const marks = cache.marks.data();
    for (qsizetype i = 0; i < n; ++i) {
        const Item& item = items[i];
        const BandCache::Mark& m = marks[i];
        if (item.visible != m.visible || item.kind != m.kind || !samePlace(item.rect, m.rect))
            return false;
        if (!m.visible || m.varies)
            continue;
        // Mostly the very text kept (makeStamp), compared here without a call.
        if ((item.text.constData() != m.text.constData() || item.text.size() != m.text.size()) &&
            !sameText(item.text, m.text))
            return false;
        if (m.kind == ItemKind::System && (item.system != m.system || !sameText(item.mask, m.mask)))
            return false;
    }
    return true;
}

void Layouter::makeStamp(Band& band, BandCache& cache, bool kept) {
    // A hook that moves, hides or rewrites captions row by row: its band is placed item by item.
    constexpr int MostStamps = 16;
    if (++cache.stamps > MostStamps) {
        cache.stampable = false;
        cache.stamp = -1;
        return;
    }
    const qsizetype n = band.items.size();
    Item* const items = band.items.data();
    cache.cellAt.assign(size_t(n), -1);
    if (band.cells)
        for (const auto& [item, cell] : band.cells->items)
            if (item >= 0 && item < n)
                cache.cellAt[size_t(item)] = cell;
    std::vector<BandCache::Mark> marks(static_cast<size_t>(n));
    std::vector<StampItem> stamped;
    std::vector<qsizetype> varying;
    for (qsizetype i = 0; i < n; ++i) {
        Item& item = items[i];
        BandCache::Mark& m = marks[size_t(i)];
        m.rect = item.rect;
        m.kind = item.kind;
        m.visible = item.visible;
        if (!item.visible)
            continue;
        // The page count's text waits for the last page: such a band goes item by item.
        if (item.kind == ItemKind::System &&
            (item.system == SystemValue::PageCount || item.system == SystemValue::PageOfPages)) {
            cache.stampable = false;
            cache.stamp = -1;
            return;
        }
        // A caption that changed since the last stamp varies from now on.
        const BandCache::Mark* before = cache.stamp >= 0 && qsizetype(cache.marks.size()) == n
                                            ? &cache.marks[size_t(i)]
                                            : nullptr;
        m.varies =
            !fixedKind(item) || cache.cellAt[size_t(i)] >= 0 ||
            (before && before->visible && (before->varies || !sameText(item.text, before->text)));
        QString text;
        if (!m.varies) {
            m.text = ownCopy(item.text);
            // The item shows the copy from now on: its text is then known at a glance.
            if (m.text.constData() != item.text.constData())
                item.text = m.text;
            if (item.kind == ItemKind::System) {
                m.mask = ownCopy(item.mask);
                m.system = item.system;
            }
            qsizetype unused = -1;
            QString made;
            text = item.kind == ItemKind::Label ? m.text : resolve(item, 0, unused, made);
        }
        int& style = cache.style[size_t(i)];
        if (style < 0)
            style = styleOf(band, i, cache, kept);
        stamped.push_back({style, item.rect, text, m.varies});
        if (m.varies)
            varying.push_back(i);
    }
    cache.marks = std::move(marks);
    cache.varying = std::move(varying);
    cache.stamp = store_->addStamp(std::move(stamped));
}

int Layouter::styleOf(const Band& band, qsizetype index, BandCache& cache, bool kept) {
    const Item& item = band.items.at(index);
    const int current = cache.style[size_t(index)];
    if (current >= 0 && styleFits(store_->style(current), item, band.name))
        return current;
    // Only a band's own hooks change its items' styles: a band whose hooks keep them looks
    // once, and keeps no list.
    QList<int>& seen = cache.seen[size_t(index)];
    if (!kept)
        for (const int s : std::as_const(seen))
            if (styleFits(store_->style(s), item, band.name))
                return s;
    const int style = store_->styleIndex(item, band.name);
    if (!kept) {
        // A few dozen looked through at most, should a hook give an item a style of its own per
        // row.
        if (seen.size() >= 64)
            seen.removeFirst();
        seen.append(style);
    }
    return style;
}

const QVariant& Layouter::fieldValue(const QString& field, qsizetype& at) {
    if (fieldsSerial_ != rowSerial_) {
        fields_.clear();
        for (auto it = current_.cbegin(); it != current_.cend(); ++it)
            fields_.append(it);
        fieldsSerial_ = rowSerial_;
    }
    if (at >= 0 && at < fields_.size() && fields_[at].key() == field)
        return fields_[at].value();
    // As rowValue looks: the name as given, then in upper case.
    const auto find = [this](const QString& name) -> qsizetype {
        const auto it = std::lower_bound(
            fields_.cbegin(), fields_.cend(), name,
            [](const Row::const_iterator& f, const QString& n) { return f.key() < n; });
        return it != fields_.cend() && (*it).key() == name ? it - fields_.cbegin() : -1;
    };
    at = find(field);
    if (at < 0)
        at = find(field.toUpper());
    static const QVariant none;
    return at < 0 ? none : fields_[at].value();
}

const QString& Layouter::resolve(const Item& item, int pageIndex, qsizetype& fieldAt,
                                 QString& made) {
    switch (item.kind) {
    case ItemKind::Label:
        return item.text;
    case ItemKind::Field:
        return made = formatValue(fieldValue(item.field, fieldAt), item.mask);
    case ItemKind::Memo:
        if (item.field.isEmpty())
            return item.text;
        return made = formatValue(fieldValue(item.field, fieldAt), item.mask);
    case ItemKind::System:
        switch (item.system) {
        case SystemValue::Date:
            return made = item.text + formatValue(printedAt().date(), item.mask);
        case SystemValue::Time:
            return made = item.text +
                          formatValue(printedAt().time(),
                                      item.mask.isEmpty() ? QStringLiteral("hh:nn:ss") : item.mask);
        case SystemValue::DateTime:
            return made = item.text +
                          formatValue(printedAt(), item.mask.isEmpty()
                                                       ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                       : item.mask);
        case SystemValue::PageNumber:
            return made = item.text + formatValue(pageIndex + 1, item.mask);
        case SystemValue::PageCount:
        case SystemValue::PageOfPages:
            // Its text waits for the page count: only its prefix is known.
            return item.text;
        }
        break;
    case ItemKind::Rectangle:
    case ItemKind::Line:
    case ItemKind::Picture:
        break;
    }
    made.clear();
    return made;
}

} // namespace

double textHeight(const QFont& font, double width, const QString& text, bool wordWrap) {
    const QFontMetricsF fm(font, &measuringDevice());
    if (text.isEmpty())
        return fromMeasure(fm.height());
    const int flags = wordWrap ? int(Qt::TextWordWrap) : 0;
    const QRectF r = fm.boundingRect(QRectF(0, 0, toMeasure(width), 1e7), flags, text);
    return fromMeasure(std::max(r.height(), fm.height()));
}

double textWidth(const QFont& font, const QString& text) {
    return fromMeasure(QFontMetricsF(font, &measuringDevice()).horizontalAdvance(text));
}

PageModel layout(const Report& report, RowSource rows) {
    return layoutAll({ReportRun{&report, std::move(rows)}});
}

PageModel layoutAll(const QList<ReportRun>& runs) {
    // Laid out to the end here: the hooks may hold what lives only as long as the caller.
    PageModel model = layoutLazily(runs);
    model.pages.size();
    return model;
}

PageModel layoutLazily(const QList<ReportRun>& runs) {
    PageModel model;
    auto layouters = std::make_shared<std::vector<std::unique_ptr<Layouter>>>();
    for (const ReportRun& run : runs) {
        if (!run.report)
            continue;
        if (model.title.isEmpty())
            model.title = run.report->title;
        layouters->push_back(std::make_unique<Layouter>(*run.report, run.rows));
    }
    qsizetype next = 0;
    model.pages = PageList(std::make_shared<PageStore>([layouters, next](PageStore& store) mutable {
        while (next < qsizetype(layouters->size())) {
            if (layouters->at(size_t(next))->step(store))
                return true;
            layouters->at(size_t(next++)).reset();
        }
        return false;
    }));
    return model;
}

} // namespace printing::report
