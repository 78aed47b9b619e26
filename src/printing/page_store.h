#pragma once

#include "printing/report_model.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRectF>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace printing::report {

// A page of a long report writes thousands of small values, too many to append one at a time.
// Here, not in the store's source, so that a layout's placing of items inlines its writes.
class PageWriter {
public:
    static constexpr qsizetype MaxVarint = 10;
    static constexpr qsizetype Real = sizeof(double);
    // The most an item's style and place take.
    static constexpr qsizetype Place = MaxVarint + 1 + 4 * Real;
    static qsizetype room(const QString& text) {
        return MaxVarint + text.size() * qsizetype(sizeof(QChar));
    }

    explicit PageWriter(char* p)
        : p_(p) {}

    void varint(quint64 v) {
        while (v >= 0x80) {
            *p_++ = char(quint8(v) | 0x80);
            v >>= 7;
        }
        *p_++ = char(v);
    }
    void real(double v) {
        std::memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
    }
    void byte(quint8 b) { *p_++ = char(b); }
    void fixed32(quint32 v) {
        std::memcpy(p_, &v, sizeof v);
        p_ += sizeof v;
    }
    void text(QStringView text) {
        varint(quint64(text.size()));
        const size_t n = size_t(text.size()) * sizeof(QChar);
        if (n > 0)
            std::memcpy(p_, text.constData(), n);
        p_ += n;
    }
    char* end() const { return p_; }

private:
    char* p_;
};

// The place on the page of an item at `inBand` in a band at `left`, `top`, `height` tall, cut
// at `foot`; false for an item below it. The layout and the stamps read back place alike, to the
// bit.
inline bool placeInBand(const QRectF& inBand, double height, double left, double top, double foot,
                        QRectF* onPage) {
    QRectF rect(left + inBand.x(), top + inBand.y(), inBand.width(), height);
    if (rect.top() > foot + 1e-6)
        return false;
    if (rect.bottom() > foot)
        rect.setBottom(std::max(rect.top(), foot));
    *onPage = rect;
    return true;
}

// Whether `style` is that of `item`, of the band named `band`, as the item stands.
bool styleFits(const ItemStyle& style, const Item& item, const QString& band);

// A text that waits for the page count: "N de M" or "M" after its prefix.
struct PendingCount {
    qsizetype item;
    QString prefix;
    QString mask;
    bool withNumber;
};

// An item of a band placed as a whole (PageStore::addStamped): its style, its place in the band,
// and its text when that is the same on every row (`varies` false).
struct StampItem {
    int style = -1;
    QRectF rect;
    QString text;
    bool varies = false;
};

// Where the pages of a model live: each page is written compact as its items are placed (their
// texts, the parts of their places that differ from the item before it of the same style, and an
// index into a table of shared styles), in memory up to a budget and in a temporary file after it,
// and built back into items when read, a few dozen pages at most at a time. A store fed lazily asks
// its producer for more pages when a page not yet laid out is read.
class PageStore {
public:
    // Lays out a little more, handing finished pages to append(); false once everything is laid
    // out.
    using Producer = std::function<bool(PageStore&)>;

    explicit PageStore(Producer producer = {});
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    // A page is written item by item between beginPage() and endPage(); it is read only once
    // ended. A page begun again before its end is dropped.
    void beginPage(const QSizeF& size, QPageLayout::Orientation orientation,
                   QPageSize::PageSizeId sizeId);
    // The place in the table of styles of the style of `item` of the band named `band`, entered
    // there when there is none: the layouts of a composite (and a report laid out again) share
    // their styles. The place is the caller's to keep for as long as it places items of that
    // style.
    int styleIndex(const Item& item, const QString& band);
    const ItemStyle& style(int index) const { return *styles_.at(index); }
    void addItem(const QRectF& rect, int style, const QString& text);
    // An item whose text waits for the page count: `count.item` is not read.
    void addItem(const QRectF& rect, int style, const PendingCount& count);
    // A band's items as a whole, those of `stamp` (addStamp) at `left`, `top` of the page, cut
    // at `foot` as a band's items are placed, the texts that vary from row to row written after
    // it with addStampText in the stamp's order: a band printed row after row is written with
    // its place and the texts that change.
    int addStamp(std::vector<StampItem> items);
    void beginStamped(int stamp, double left, double top, double foot);
    void addStampText(const QString& text) { addStampText(QStringView(text)); }
    void addStampText(QStringView text) {
        PageWriter w(room(PageWriter::MaxVarint + text.size() * qsizetype(sizeof(QChar))));
        w.text(text);
        at_ = w.end();
    }
    // Records (items, or bands placed as a whole) written on the page begun so far.
    qsizetype itemsOnPage() const { return pageItems_; }
    void endPage();
    // No page follows: the page count is known.
    void finish();

    bool has(qsizetype index);
    const Page& at(qsizetype index);
    qsizetype size();
    qsizetype laidOut() const { return qsizetype(spans_.size()); }
    bool complete() const { return complete_; }
    bool layOutMore(int pages);
    qsizetype pagesHeld() const { return qsizetype(cache_.size()); }

    qint64 bytesInMemory() const { return memoryUsed_; }
    qsizetype stylesHeld() const { return styles_.size(); }

    static constexpr qsizetype CachedPages = 32;
    static constexpr qsizetype BlockSize = 256 * 1024;
    // The first block is small: most reports are a few pages, and a block the size of the
    // others costs them more to get and give back than laying their pages out.
    static constexpr qsizetype FirstBlockSize = 16 * 1024;
    // How many bytes of compact pages a store holds in memory before it writes them to a file;
    // tests make it small.
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes);

private:
    struct Span {
        qint64 offset;
        qint64 size;
        int block; // -1: in the file
    };
    struct Cached {
        qsizetype index;
        std::unique_ptr<Page> page;
        QList<PendingCount> pending;
        bool countFilled;
    };
    // Runs the producer once; false when it had nothing more.
    bool produce();
    // Room for `bytes` more at the end of the page being written; where they go.
    char* room(qsizetype bytes) { return limit_ - at_ >= bytes ? at_ : grow(bytes); }
    char* grow(qsizetype bytes);
    // Which parts of an item's place are written; the others are those of the item before it of
    // the same style on the page.
    enum : quint8 {
        HasX = 1,
        HasY = 2,
        HasWidth = 4,
        HasHeight = 8,
        WaitsForCount = 16,
        WithNumber = 32,
        Stamped = 64
    };
    // The item's style and the parts of its place that differ from those it is read against,
    // written at `at`; where they end.
    char* writePlace(char* at, const QRectF& rect, int style, quint8 flags);
    QByteArray read(const Span& span) const;
    std::unique_ptr<Page> decode(const QByteArray& bytes, QList<PendingCount>& pending) const;
    void fillCounts(Cached& cached) const;

    Producer producer_;
    bool producing_ = false;
    bool complete_ = false;
    std::vector<Span> spans_;
    // The pages in memory, in blocks that are never moved once written: growing one array would
    // copy every page held again and again.
    std::vector<QByteArray> blocks_;
    qsizetype blockUsed_ = 0; // of the last block
    std::unique_ptr<QTemporaryFile> file_;
    qint64 fileEnd_ = 0;
    QList<std::shared_ptr<const ItemStyle>> styles_;
    std::vector<std::vector<StampItem>> stamps_;
    // The entries of each name, a chain from the latest: the entry of the name's latest plus one,
    // and for each entry the one before it of the same name (-1: none), by place in `styles_`.
    QHash<QString, int> lastNamed_;
    std::vector<int> previousNamed_;
    std::vector<Cached> cache_; // most recently read last
    // The page being written: at the end of the last block while the pages are within the
    // budget, else in `buffer_` until it goes to the file.
    QByteArray buffer_;
    qint64 memoryUsed_ = 0;
    QByteArray* page_ = nullptr;
    qsizetype pageStart_ = 0;
    // Where the page's next byte goes, and the end of the room there; both null with no page
    // begun.
    char* at_ = nullptr;
    char* limit_ = nullptr;
    qsizetype countAt_ = 0;
    qsizetype pageItems_ = 0;
    // While a page is written: the place of the last item of each style, and on which page.
    struct LastPlace {
        QRectF rect;
        quint64 page = 0;
    };
    std::vector<LastPlace> lastPlaces_;
    quint64 pageStamp_ = 0;
};

inline char* PageStore::writePlace(char* at, const QRectF& rect, int style, quint8 flags) {
    PageWriter w(at);
    LastPlace& last = lastPlaces_[size_t(style)];
    const bool before = last.page == pageStamp_;
    const QRectF& previous = last.rect;
    if (!before || previous.x() != rect.x())
        flags |= HasX;
    if (!before || previous.y() != rect.y())
        flags |= HasY;
    if (!before || previous.width() != rect.width())
        flags |= HasWidth;
    if (!before || previous.height() != rect.height())
        flags |= HasHeight;
    last = {rect, pageStamp_};
    w.varint(quint64(style));
    w.byte(flags);
    if (flags & HasX)
        w.real(rect.x());
    if (flags & HasY)
        w.real(rect.y());
    if (flags & HasWidth)
        w.real(rect.width());
    if (flags & HasHeight)
        w.real(rect.height());
    return w.end();
}

inline void PageStore::beginStamped(int stamp, double left, double top, double foot) {
    PageWriter w(room(PageWriter::MaxVarint + 1 + 3 * PageWriter::Real));
    w.varint(quint64(stamp));
    w.byte(Stamped);
    w.real(left);
    w.real(top);
    w.real(foot);
    at_ = w.end();
    ++pageItems_;
}

inline void PageStore::addItem(const QRectF& rect, int style, const QString& text) {
    PageWriter w(writePlace(room(PageWriter::Place + PageWriter::room(text)), rect, style, 0));
    w.text(text);
    at_ = w.end();
    ++pageItems_;
}

} // namespace printing::report
