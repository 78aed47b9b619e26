#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Query;
}

// The banded-report engine: a report is a set of bands holding named items; laying it out over a
// data set gives a page model (pages of positioned items with their final texts), which is
// painted for preview, printing and PDF, exported to text, and read by tests.
//
// Every length is in millimetres. Layouts drawn at 96 dpi convert with px().
namespace printing::report {

constexpr double px(double designPixels) {
    return designPixels * 25.4 / 96.0;
}

// One row of the data set: column name -> value. Look-ups try the name as given, then in upper
// case (servers differ in the case of the column names they return).
using Row = QVariantMap;
QVariant rowValue(const Row& row, const QString& field);

// The data set: each call gives the next row, or nothing at the end.
using RowSource = std::function<std::optional<Row>()>;
RowSource rowsOf(QList<Row> rows);
// The rows of an executed query, column names in upper case.
RowSource rowsOf(db::Query& query);
// The rows of a list, each made from its item as the layout reads it (an item for which `make`
// gives nothing is skipped): one row is alive at a time, not one per item. `make` is called on
// the items in order.
template <typename T, typename Make> RowSource rowsMadeFrom(QList<T> items, Make make) {
    return [items = std::move(items), make = std::move(make),
            next = qsizetype(0)]() mutable -> std::optional<Row> {
        while (next < items.size())
            if (std::optional<Row> row = make(items.at(next++)))
                return row;
        return std::nullopt;
    };
}

enum class ItemKind { Label, Field, Memo, Rectangle, Line, Picture, System };
enum class SystemValue { Date, Time, DateTime, PageNumber, PageCount, PageOfPages };

// Formats a value by a display mask: number masks ("#,##0.0", ",0.0", "000#") through the shared
// number formatting, date masks ("dd/mm/yyyy", "hh:nn") on dates and date texts. Null and empty
// values give an empty text; without a mask dates show in the program's date format.
QString formatValue(const QVariant& value, const QString& mask);

struct Item {
    QString name;
    ItemKind kind = ItemKind::Label;
    QRectF rect;   // relative to the band's top left corner
    QString text;  // caption of a label or memo; prefix of a system field
    QString field; // data field of a Field (or of a Memo bound to a field)
    QString mask;
    SystemValue system = SystemValue::Date;
    QFont font = defaultFont();
    QColor color{Qt::black};
    QColor background; // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;        // memos wrap at the item's width
    bool autoStretch = false;     // grows (and its band with it) to hold all of its text
    bool stretchWithBand = false; // rules and boxes that follow a band grown by its memos
    double penWidth = 0.2;
    QImage picture;
    bool visible = true;

    static Item label(const QString& name, const QRectF& rect, const QString& text);
    static Item dataField(const QString& name, const QRectF& rect, const QString& field,
                          const QString& mask = {});
    // Multi-line, word-wrapped text that grows to fit; `field` empty: the text is `text`.
    static Item memo(const QString& name, const QRectF& rect, const QString& text = {},
                     const QString& field = {});
    static Item rectangle(const QString& name, const QRectF& rect, double penWidth = 0.2);
    static Item hline(const QString& name, double x, double y, double width, double penWidth = 0.2);
    static Item vline(const QString& name, double x, double y, double height,
                      double penWidth = 0.2);
    static Item image(const QString& name, const QRectF& rect, const QImage& picture);
    // Text `prefix` followed by the value (page number, "N de M", date, time).
    static Item systemField(const QString& name, const QRectF& rect, SystemValue value,
                            const QString& prefix = {}, const QString& mask = {});

    // Arial 8 pt, made once: a font made from its family's name costs more than a whole item, and
    // a layout makes hundreds of items.
    static const QFont& defaultFont();

    // A copy in this item's style under another name, place and text: the cells of a row made
    // from one styled item share its font rather than each making one of their own.
    Item copy(const QString& newName, const QRectF& newRect, const QString& newText = {}) const {
        Item i = *this;
        i.name = newName;
        i.rect = newRect;
        i.text = newText;
        return i;
    }

    Item& align(Qt::Alignment a) {
        alignment = a;
        return *this;
    }
    Item& bold(bool on = true) {
        font.setBold(on);
        return *this;
    }
    Item& pointSize(double size) {
        font.setPointSizeF(size);
        return *this;
    }
    Item& fill(const QColor& c) {
        background = c;
        return *this;
    }
    Item& colored(const QColor& c) {
        color = c;
        return *this;
    }
};

} // namespace printing::report

// Every member of an item moves with its bytes: a band's list of items grows without copying
// each item (and counting its font's and texts' users up and down) at every step.
Q_DECLARE_TYPEINFO(printing::report::Item, Q_RELOCATABLE_TYPE);

namespace printing::report {

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter
};

struct Band;

// What a band's hook sees. The hook may change the band itself (item texts, colours, fonts,
// visibility, height); those changes last for the rest of the run, as the band is the run's
// own copy. Setting `print` false skips the band this time.
struct BandEvent {
    Band& band;
    const Row& row; // the row being printed (the group's last row in a footer)
    int page;       // the page the band is about to go on
    bool print = true;
    bool newPageBefore = false;
    bool newPageAfter = false;
    // The place of the run's row among those its source gave, from 0 (a sub-detail's band: its
    // master's); -1 before the first.
    qsizetype rowIndex = -1;

    QVariant value(const QString& field) const { return rowValue(row, field); }
    // The named item of the band; throws std::invalid_argument when there is none.
    Item& item(const QString& name) const;
    void setText(const QString& name, const QString& text) const { item(name).text = text; }
    void setVisible(const QString& name, bool visible) const { item(name).visible = visible; }
};

using BandHook = std::function<void(BandEvent&)>;

// The texts of a layout's rows, made as the rows are read: each cell's text written at room()
// (or put by append()), then endCell(); each row ended by endRow(), `columns` cells a row. The
// texts lie in blocks that are never copied as they fill: a row stays in one block, and a block
// is started, not grown, when a row does not fit.
class CellTexts {
public:
    explicit CellTexts(qsizetype columns);
    CellTexts(const CellTexts&) = delete;
    CellTexts& operator=(const CellTexts&) = delete;

    // Room for `n` more characters of the cell being made, where they are written; wrote() then
    // tells how many were.
    char16_t* room(qsizetype n) { return end_ - at_ >= n ? at_ : newBlock(n); }
    void wrote(qsizetype n) { at_ += n; }
    void append(QStringView text) {
        std::copy_n(text.utf16(), text.size(), room(text.size()));
        wrote(text.size());
    }
    // Ends the cell whose text was put; a cell beyond the row's columns is not kept.
    void endCell() {
        if (cell_ < columns_)
            ends_[size_t(cell_++)] = quint32(at_ - rowStart_);
    }
    void add(QStringView text) {
        append(text);
        endCell();
    }
    // Ends the row (its cells not ended are empty).
    void endRow();
    // An empty text to make a cell's text in, for append(); its room kept from cell to cell.
    QString& scratch() {
        scratch_.truncate(0);
        return scratch_;
    }

    qsizetype columns() const { return columns_; }
    qsizetype rows() const { return qsizetype(rowTexts_.size()); }

    // A row ended: its text and each cell's end from its start.
    struct Row {
        const char16_t* text = nullptr;
        const quint32* ends = nullptr;
        // The characters of a cell.
        QStringView view(qsizetype column) const {
            const quint32 from = column > 0 ? ends[column - 1] : 0, to = ends[column];
            return QStringView(text + from, qsizetype(to - from));
        }
    };
    Row row(qsizetype row) const {
        return {rowTexts_[size_t(row)],
                endChunks_[size_t(row / rowsPerChunk_)].get() + (row % rowsPerChunk_) * columns_};
    }

    // The characters of a row's cell; none outside the cells made.
    QStringView cell(qsizetype row, qsizetype column) const {
        if (row < 0 || row >= rows() || column < 0 || column >= columns_)
            return {};
        return this->row(row).view(column);
    }

private:
    char16_t* newBlock(qsizetype n);

    qsizetype columns_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    qsizetype blockSize_ = 0;
    char16_t* rowStart_ = nullptr; // the row being made
    char16_t* at_ = nullptr;       // where its next character goes
    char16_t* end_ = nullptr;      // of the last block
    std::vector<const char16_t*> rowTexts_;
    // The cells' ends, rowsPerChunk_ rows a chunk; ends_ the row being made's.
    std::vector<std::unique_ptr<quint32[]>> endChunks_;
    qsizetype rowsPerChunk_;
    quint32* ends_ = nullptr;
    qsizetype cell_ = 0;
    QString scratch_;
};

// Items of a band that show the cells of the row it prints (the row's place among the run's rows,
// BandEvent::rowIndex): each pair, an item's place in the band and its cell in the row.
struct BandCells {
    std::shared_ptr<const CellTexts> texts;
    QList<std::pair<qsizetype, qsizetype>> items;
};

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0;
    QList<Item> items;
    bool enabled = true;
    bool newPageBefore = false; // always start on a new page (not when the page has no body yet)
    BandHook beforePrint;
    BandHook afterPrint;
    // The hooks change no item's style (kind, font, colours, alignment, wrapping, pen, picture),
    // only texts, places, heights and visibility: the items' styles are then not compared again
    // on every row.
    bool hooksKeepStyles = false;
    // Texts its items show row by row, put there before its hooks run; the buffer is shared, not
    // copied, and stays as made, so that the run can be laid out again (print after preview).
    std::shared_ptr<const BandCells> cells;

    Band() = default;
    Band(const QString& n, BandKind k, double h)
        : name(n)
        , kind(k)
        , height(h) {}
    Band& add(const Item& item) {
        items.append(item);
        return *this;
    }
    Item* find(const QString& itemName);
};

// A level of grouping: a new group starts where the key of a row differs from the previous row's
// (texts compared without trailing blanks). Groups nest in the order of Report::groups.
struct Group {
    QString name;
    std::function<QVariant(const Row&)> key;
    Band header;
    Band footer;
    bool newPage = false; // each new group (but the first on a page) starts a new page

    // A group on one column of the data set.
    static Group onField(const QString& name, const QString& field);
};

// A child data set printed under each detail row.
struct SubDetail {
    Band band;
    std::function<QList<Row>(const Row& master)> rows;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    // A paper of its own size in millimetres (portrait), in place of `size` when valid.
    QSizeF custom;

    QSizeF paperSize() const; // millimetres, after orientation
};

struct Report {
    QString title;
    PageSetup page;
    bool printIfEmpty = false;
    bool pageHeaderOnFirstPage = true;
    // Body bands flow down `columns` columns side by side before a new page starts; the column
    // header heads each column, the page header and title span the page.
    int columns = 1;
    double columnSpacing = 0;

    Band titleBand{QStringLiteral("title"), BandKind::Title, 0};
    Band pageHeader{QStringLiteral("pageHeader"), BandKind::PageHeader, 0};
    Band columnHeader{QStringLiteral("columnHeader"), BandKind::ColumnHeader, 0};
    QList<Group> groups; // outermost first
    Band detail{QStringLiteral("detail"), BandKind::Detail, 0};
    QList<SubDetail> subDetails;
    Band summary{QStringLiteral("summary"), BandKind::Summary, 0};
    Band pageFooter{QStringLiteral("pageFooter"), BandKind::PageFooter, 0};
};

// ---- the page model ----

// What the items placed from one report item have in common: all but their place and text. A
// long report places millions of items, so they share this rather than each holding a copy.
struct ItemStyle {
    QString name;
    QString band;
    ItemKind kind = ItemKind::Label;
    QFont font;
    QColor color;
    QColor background;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    double penWidth = 0;
    QImage picture;
    SystemValue system = SystemValue::Date;
};

struct PageItem {
    QRectF rect; // on the page, from the paper's top left corner
    QString text;
    std::shared_ptr<const ItemStyle> style;

    const QString& name() const { return style->name; }
    const QString& band() const { return style->band; }
    ItemKind kind() const { return style->kind; }
    const QFont& font() const { return style->font; }
    const QColor& color() const { return style->color; }
    const QColor& background() const { return style->background; }
    Qt::Alignment alignment() const { return style->alignment; }
    bool wordWrap() const { return style->wordWrap; }
    double penWidth() const { return style->penWidth; }
    const QImage& picture() const { return style->picture; }
    SystemValue system() const { return style->system; }
};

struct Page {
    QSizeF size; // millimetres
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId sizeId = QPageSize::A4;
    QList<PageItem> items;

    // The first item of that name, or nullptr.
    const PageItem* find(const QString& name) const;
    // The texts of every item of that name, top to bottom as laid out.
    QStringList texts(const QString& name) const;
};

class PageStore;

// The pages of a model, read as a list. Pages are kept compact and built into items when read;
// a model laid out lazily lays out a page the first time it is read. A reference to a page stays
// valid while a few dozen other pages are read after it.
class PageList {
public:
    PageList() = default;
    explicit PageList(std::shared_ptr<PageStore> store)
        : store_(std::move(store)) {}

    // Lays the whole report out.
    qsizetype size() const;
    qsizetype count() const { return size(); }
    // Lays out the first page only.
    bool isEmpty() const { return !has(0); }
    // Lays out no further than the page asked for; throws std::out_of_range past the last one.
    const Page& at(qsizetype index) const;
    const Page& operator[](qsizetype index) const { return at(index); }
    const Page& first() const { return at(0); }
    const Page& last() const { return at(size() - 1); }
    // Whether the page exists (from 0), laying out no further than it.
    bool has(qsizetype index) const;
    // Pages laid out so far, and whether they are all; neither lays out anything.
    qsizetype laidOut() const;
    bool complete() const;
    // Lays out up to `pages` more pages; false once the report is laid out to its end.
    bool layOutMore(int pages) const;
    // Pages held as items right now, and the bytes of compact pages held in memory.
    qsizetype pagesHeld() const;
    qint64 bytesInMemory() const;
    // Styles the pages refer to, kept until the list goes.
    qsizetype stylesHeld() const;

    class const_iterator {
    public:
        using value_type = Page;
        using difference_type = qsizetype;
        using reference = const Page&;
        using pointer = const Page*;
        using iterator_category = std::input_iterator_tag;
        const_iterator(const PageList* list, qsizetype index)
            : list_(list)
            , index_(index) {}
        const Page& operator*() const { return list_->at(index_); }
        const Page* operator->() const { return &list_->at(index_); }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        // The end (index -1) is reached where there is no page.
        bool operator==(const const_iterator& o) const {
            const bool atEnd = index_ < 0 || !list_->has(index_);
            const bool otherAtEnd = o.index_ < 0 || !o.list_->has(o.index_);
            return atEnd && otherAtEnd ? true : index_ == o.index_;
        }

    private:
        const PageList* list_;
        qsizetype index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, -1}; }

private:
    std::shared_ptr<PageStore> store_;
};

struct PageModel {
    QString title;
    PageList pages;

    int pageCount() const { return int(pages.size()); }
    // Pages counted from 1; empty list when the page does not exist.
    QStringList texts(int page, const QString& name) const;
    // The pages (from 1) holding at least one item of that name.
    QList<int> pagesWith(const QString& name) const;
};

} // namespace printing::report
