/*
 * Keeps the pages of a report as compact byte records and turns them back into Page objects when
 * they are asked for. Asking for a page runs the producer until that page exists; the producer in
 * turn begins a page, adds its items and ends it, in that order. Finished pages stay in memory
 * blocks until the budget is reached, and later ones go to a temporary file. Records name their
 * style or stamp by its index in tables shared by the whole report, so those tables only grow.
 * Texts that need the total page count are completed once the producer has finished.
 */
#include "printing/page_store.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace printing::report {

namespace {

// Reads a page's bytes in exactly the order they were written; nothing in them marks where a value
// starts, so one read too many or too few garbles the rest. Running out of bytes throws.
class PageReader {
public:
    explicit PageReader(const QByteArray& bytes)
        : p_(bytes.constData())
        , end_(bytes.constData() + bytes.size()) {}

    // Seven bits a byte, lowest first, with the high bit set on all but the last: AC 02 gives 0x2C
    // + (2 << 7) = 44 + 256 = 300.
    quint64 varint() {
        quint64 v = 0;
        for (int shift = 0; p_ < end_; shift += 7) {
            const auto b = quint8(*p_++);
            v |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw std::runtime_error("truncated page");
    }
    double real() {
        double v;
        need(sizeof v);
        // Copied bytewise because values follow each other without padding, so a double may start
        // at any address.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    quint8 byte() {
        need(1);
        return quint8(*p_++);
    }
    quint32 fixed32() {
        quint32 v;
        need(sizeof v);
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    QString text() {
        // The length counts QChars, not bytes: a text of 5 takes 10 bytes after its length.
        const auto n = qsizetype(varint());
        need(n * qsizetype(sizeof(QChar)));
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), p_, n * sizeof(QChar));
        p_ += n * qsizetype(sizeof(QChar));
        return s;
    }

private:
    void need(qsizetype n) const {
        if (end_ - p_ < n)
            throw std::runtime_error("truncated page");
    }
    const char* p_;
    const char* end_;
};

// One limit for all stores, read as each page ends; changing it does not move pages already
// stored.
qint64 budget = 8 * 1024 * 1024;

} // namespace

// Every member has to match, since a decoded item takes its whole look from the style it shares
// with others.
bool styleFits(const ItemStyle& style, const Item& item, const QString& band) {
    // The plain members first: a font or a picture takes many times as long to compare.
    return style.kind == item.kind && style.alignment == item.alignment &&
           style.wordWrap == item.wordWrap && style.penWidth == item.penWidth &&
           style.system == item.system && style.name == item.name && style.band == band &&
           style.color == item.color && style.background == item.background &&
           style.font == item.font && style.picture == item.picture;
}

qint64 PageStore::memoryBudget() {
    return budget;
}

void PageStore::setMemoryBudget(qint64 bytes) {
    budget = bytes;
}

PageStore::PageStore(Producer producer)
    : producer_(std::move(producer))
    , complete_(!producer_) {}

PageStore::~PageStore() = default;

// Styles of one name form a chain from the latest to the earliest. With styles 3 and 7 under a
// name, its entry holds 8, previousNamed_[7] is 3 and previousNamed_[3] is -1, which ends the
// search. A new name's entry starts at 0, so its search ends at once.
int PageStore::styleIndex(const Item& item, const QString& band) {
    // The name's entry holds its latest style's place plus one: one look-up finds the chain and,
    // for a new style, takes its place.
    int& latest = lastNamed_[item.name];
    for (int i = latest - 1; i >= 0; i = previousNamed_[size_t(i)])
        if (styleFits(*styles_.at(i), item, band))
            return i;
    const int index = int(styles_.size());
    styles_.append(std::make_shared<const ItemStyle>(
        ItemStyle{item.name, band, item.kind, item.font, item.color, item.background,
                  item.alignment, item.wordWrap, item.penWidth, item.picture, item.system}));
    // styles_, previousNamed_ and lastPlaces_ share one index, so a new style must add an entry to
    // all three.
    previousNamed_.push_back(latest - 1);
    lastPlaces_.emplace_back();
    latest = index + 1;
    return index;
}

// The styles are checked here once, which lets decode() look them up without checking each item.
// The index returned stands in a stamped record where others have their style.
int PageStore::addStamp(std::vector<StampItem> items) {
    for (const StampItem& item : items)
        if (item.style < 0 || item.style >= styles_.size())
            throw std::logic_error("a band placed as a whole with an item of no style");
    stamps_.push_back(std::move(items));
    return int(stamps_.size()) - 1;
}

// Makes room for at least `bytes` more on the current page and returns where to write them. The
// page's bytes may move, so a pointer taken earlier must not be used afterwards.
char* PageStore::grow(qsizetype bytes) {
    if (!page_)
        throw std::logic_error("an item placed with no page begun");
    const qsizetype written = at_ - (page_->constData() + pageStart_);
    if (page_ != &buffer_ && pageStart_ > 0) {
        // The page goes on in a new block, what it has so far moved there: the pages before it
        // stay where they are.
        QByteArray block(std::max(BlockSize, 2 * (written + bytes)), Qt::Uninitialized);
        // Copied before the block joins blocks_, because page_ points at an element of blocks_ and
        // adding one can move them.
        std::memcpy(block.data(), page_->constData() + pageStart_, size_t(written));
        // countAt_ is counted from the start of the block, and the page now starts at 0 there.
        countAt_ -= pageStart_;
        blocks_.push_back(std::move(block));
        page_ = &blocks_.back();
        blockUsed_ = 0;
        pageStart_ = 0;
    } else {
        // A page larger than a block, or the buffer, grows by doubling.
        page_->resize(std::max(pageStart_ + written + bytes, 2 * page_->size()));
    }
    at_ = page_->data() + pageStart_ + written;
    limit_ = page_->data() + page_->size();
    return at_;
}

void PageStore::beginPage(const QSizeF& size, QPageLayout::Orientation orientation,
                          QPageSize::PageSizeId sizeId) {
    // Past the budget the pages go to the file, each through the buffer; before it they are
    // written where they stay.
    if (file_) {
        page_ = &buffer_;
        pageStart_ = 0;
    } else {
        if (blocks_.empty())
            blocks_.emplace_back(FirstBlockSize, Qt::Uninitialized);
        page_ = &blocks_.back();
        pageStart_ = blockUsed_;
    }
    at_ = page_->data() + pageStart_;
    limit_ = page_->data() + page_->size();
    pageItems_ = 0;
    // The place of the item before of each style is this page's only.
    ++pageStamp_;
    // Room for the longest possible header is asked for at once, so the page cannot move between
    // these writes.
    PageWriter w(room(2 * PageWriter::Real + 2 * PageWriter::MaxVarint + sizeof(quint32)));
    w.real(size.width());
    w.real(size.height());
    w.varint(quint64(orientation));
    w.varint(quint64(sizeId));
    // The count of items, written when the page ends.
    countAt_ = w.end() - page_->constData();
    // Four bytes whatever the count, so endPage() can write the real number over them without
    // shifting the items.
    w.fixed32(0);
    at_ = w.end();
}

// The total is not known yet, so the prefix and the mask are stored in place of the finished text;
// fillCounts() puts it together from them.
void PageStore::addItem(const QRectF& rect, int style, const PendingCount& count) {
    PageWriter w(writePlace(
        room(PageWriter::Place + PageWriter::room(count.prefix) + PageWriter::room(count.mask)),
        rect, style, WaitsForCount | (count.withNumber ? WithNumber : 0)));
    w.text(count.prefix);
    w.text(count.mask);
    at_ = w.end();
    ++pageItems_;
}

void PageStore::endPage() {
    if (!page_)
        return;
    const auto items = quint32(pageItems_);
    std::memcpy(page_->data() + countAt_, &items, sizeof items);
    const qsizetype pageEnd = at_ - page_->constData();
    const qsizetype size = pageEnd - pageStart_;
    Span span{pageStart_, size, int(blocks_.size()) - 1};
    // With the 8 MiB budget (8388608 bytes), a page of 1000 bytes after 8388000 goes to the file,
    // and so do all pages after it. If the file cannot be opened, the page stays in memory and the
    // next one tries again.
    if (!file_ && memoryUsed_ + size > budget) {
        auto file = std::make_unique<QTemporaryFile>();
        if (file->open())
            file_ = std::move(file);
    }
    if (file_) {
        // Its end kept here: asking the file its size costs a call to the system each page.
        span.offset = fileEnd_;
        span.block = -1;
        // Reading a page back leaves the file's position elsewhere, so it is moved to the end
        // again when needed.
        if ((file_->pos() != fileEnd_ && !file_->seek(fileEnd_)) ||
            file_->write(page_->constData() + pageStart_, size) != size)
            throw std::runtime_error("the pages of the report could not be written to " +
                                     file_->fileName().toStdString());
        fileEnd_ += size;
    } else {
        blockUsed_ = pageEnd;
        memoryUsed_ += size;
    }
    page_ = nullptr;
    at_ = limit_ = nullptr;
    // Added last: a page whose writing failed is never counted.
    spans_.push_back(span);
}

// complete_ must be set first, as fillCounts() does nothing before it. Dropping the producer also
// frees whatever it holds, so this runs only after a call to it has ended.
void PageStore::finish() {
    complete_ = true;
    producer_ = {};
    for (Cached& c : cache_)
        fillCounts(c);
}

// Runs the producer once, which may lay out several pages or none. False means that nothing more
// will come, or that the producer itself is asking while it runs.
bool PageStore::produce() {
    if (complete_ || producing_)
        return false;
    producing_ = true;
    bool more = false;
    try {
        more = producer_(*this);
    } catch (...) {
        // What was laid out stays readable; the rest is not tried again.
        producing_ = false;
        finish();
        throw;
    }
    producing_ = false;
    if (!more)
        finish();
    return more;
}

bool PageStore::has(qsizetype index) {
    if (index < 0)
        return false;
    // A false from produce() with producing_ still set is the producer's own question: the loop
    // stops and answers from the pages laid out so far instead of waiting for itself.
    while (qsizetype(spans_.size()) <= index && !complete_)
        if (!produce() && producing_)
            break;
    return index < qsizetype(spans_.size());
}

// Lays out the whole report to count it.
qsizetype PageStore::size() {
    while (!complete_)
        if (!produce() && producing_)
            break;
    return qsizetype(spans_.size());
}

// May go past the target, since one run of the producer can end several pages. True means the
// producer has not finished yet.
bool PageStore::layOutMore(int pages) {
    const qsizetype target = qsizetype(spans_.size()) + pages;
    while (!complete_ && qsizetype(spans_.size()) < target)
        produce();
    return !complete_;
}

QByteArray PageStore::read(const Span& span) const {
    if (span.block >= 0)
        return blocks_.at(size_t(span.block)).mid(span.offset, span.size);
    if (!file_->seek(span.offset))
        throw std::runtime_error("the pages of the report could not be read back");
    const QByteArray bytes = file_->read(span.size);
    if (bytes.size() != span.size)
        throw std::runtime_error("the pages of the report could not be read back");
    return bytes;
}

std::unique_ptr<Page> PageStore::decode(const QByteArray& bytes,
                                        QList<PendingCount>& pending) const {
    PageReader in(bytes);
    auto page = std::make_unique<Page>();
    // Read into a variable first: C++ does not fix the order in which two arguments are evaluated,
    // and the height would otherwise be able to take the width's bytes.
    const double width = in.real();
    page->size = QSizeF(width, in.real());
    page->orientation = QPageLayout::Orientation(in.varint());
    page->sizeId = QPageSize::PageSizeId(in.varint());
    const auto count = qsizetype(in.fixed32());
    page->items.reserve(count);
    // The last rectangle of each style on this page; a record holds only the parts that differ
    // from it.
    QHash<int, QRectF> last;
    for (qsizetype record = 0; record < count; ++record) {
        // The item's own place, not the record's number: a stamped record can give several items
        // or none. After a first record that placed three, the second has i = 3.
        const qsizetype i = page->items.size();
        const auto style = int(in.varint());
        const quint8 flags = in.byte();
        if (flags & Stamped) {
            if (style < 0 || size_t(style) >= stamps_.size())
                throw std::runtime_error("damaged page");
            const double left = in.real();
            const double top = in.real();
            const double foot = in.real();
            for (const StampItem& s : stamps_[size_t(style)]) {
                // The text is read even when the item is then left out, or the next read would
                // start in the middle of it.
                QString text = s.varies ? in.text() : s.text;
                QRectF rect;
                if (!placeInBand(s.rect, s.rect.height(), left, top, foot, &rect))
                    continue;
                page->items.append(PageItem{rect, std::move(text), styles_.at(s.style)});
            }
            continue;
        }
        if (style < 0 || style >= styles_.size())
            throw std::runtime_error("damaged page");
        QRectF rect = last.value(style);
        // Moving keeps the size and resizing keeps the corner, so each flag changes one number:
        // after (10, 20, 30, 5), a record with only HasY and 25 gives (10, 25, 30, 5).
        if (flags & HasX)
            rect.moveLeft(in.real());
        if (flags & HasY)
            rect.moveTop(in.real());
        if (flags & HasWidth)
            rect.setWidth(in.real());
        if (flags & HasHeight)
            rect.setHeight(in.real());
        last.insert(style, rect);
        QString text = in.text();
        // Two texts follow here, prefix and mask. Until the count is known the item shows the
        // prefix alone.
        if (flags & WaitsForCount)
            pending.append({i, text, in.text(), bool(flags & WithNumber)});
        page->items.append(PageItem{rect, std::move(text), styles_.at(style)});
    }
    return page;
}

void PageStore::fillCounts(Cached& cached) const {
    if (cached.countFilled || !complete_)
        return;
    const auto count = qsizetype(spans_.size());
    for (const PendingCount& p : std::as_const(cached.pending)) {
        QString text = p.prefix;
        // The third page of twelve has index 2 and, with a mask for plain whole numbers, reads "3
        // de 12" after its prefix.
        if (p.withNumber)
            text += formatValue(cached.index + 1, p.mask) + QStringLiteral(" de ");
        text += formatValue(count, p.mask);
        cached.page->items[p.item].text = text;
    }
    cached.countFilled = true;
}

// The reference stays good while its page is cached, even when entries change places, because each
// entry only points to its page. Asking for enough other pages drops it.
const Page& PageStore::at(qsizetype index) {
    // The page after it laid out too: the last page then knows that it is the last, and its
    // "N de M" texts their count.
    has(index + 1);
    if (!has(index))
        throw std::out_of_range("no such page in the report");
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->index == index) {
            // The cache runs from least to most recently used: with A, B, C held, asking for A
            // gives B, C, A, and B is the next to go.
            if (std::next(it) != cache_.end()) {
                Cached c = std::move(*it);
                cache_.erase(it);
                cache_.push_back(std::move(c));
            }
            fillCounts(cache_.back());
            return *cache_.back().page;
        }
    if (qsizetype(cache_.size()) >= CachedPages)
        cache_.erase(cache_.begin());
    Cached c{index, nullptr, {}, false};
    // Decoded before it joins the cache, so a page that cannot be read leaves no entry behind.
    c.page = decode(read(spans_.at(size_t(index))), c.pending);
    cache_.push_back(std::move(c));
    fillCounts(cache_.back());
    return *cache_.back().page;
}

// ---- the list ----

qsizetype PageList::size() const {
    // A list without a store acts as an empty, complete report. With one, this call lays out every
    // page; the method is const, yet the store behind the pointer changes.
    return store_ ? store_->size() : 0;
}

const Page& PageList::at(qsizetype index) const {
    if (!store_)
        throw std::out_of_range("no such page in the report");
    return store_->at(index);
}

bool PageList::has(qsizetype index) const {
    return store_ && store_->has(index);
}

qsizetype PageList::laidOut() const {
    return store_ ? store_->laidOut() : 0;
}

bool PageList::complete() const {
    return !store_ || store_->complete();
}

bool PageList::layOutMore(int pages) const {
    return store_ && store_->layOutMore(pages);
}

qsizetype PageList::pagesHeld() const {
    return store_ ? store_->pagesHeld() : 0;
}

qint64 PageList::bytesInMemory() const {
    return store_ ? store_->bytesInMemory() : 0;
}

qsizetype PageList::stylesHeld() const {
    return store_ ? store_->stylesHeld() : 0;
}

} // namespace printing::report
