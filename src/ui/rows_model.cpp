#include "ui/rows_model.h"

#include "controls/layout_rules.h"
#include "db/query.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace ui {

RowsModel::RowsModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns)) {
    for (const Column& c : std::as_const(columns_)) {
        formatted_ << (c.format || c.text || c.source >= 0 ? formattedCount_++ : -1);
        valuesShown_ = valuesShown_ || c.background;
    }
    valuesShown_ = valuesShown_ || formattedCount_ > 0;
}

void RowsModel::append(TextBlock& block, const QVariantList& row) const {
    const int count = int(row.size());
    for (int c = 0; c < block.width; ++c) {
        if (c < count)
            db::appendText(block.texts, row.at(c));
        block.ends << int(block.texts.size());
    }
    appendShown(block, row);
}

void RowsModel::appendShown(TextBlock& block, const QVariantList& row) const {
    const int count = int(row.size());
    for (int c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_.at(c);
        if (column.background) {
            const QColor colour = column.background(row);
            if (colour.isValid())
                block.background.insert(cell(block.rows, c), colour);
        }
        if (formatted_.at(c) < 0)
            continue;
        const int at = column.source >= 0 ? column.source : c;
        if (column.text)
            block.texts.append(column.text(row));
        // A row shorter than the columns shows nothing there.
        else if (at < count)
            block.texts.append(column.format ? column.format(row.at(at)) : db::toText(row.at(at)));
        block.ends << int(block.texts.size());
    }
    ++block.rows;
}

RowsModel::TextBlock RowsModel::emptyBlock() {
    TextBlock block = std::move(spare_);
    spare_ = {};
    // Emptied keeping their room.
    block.texts.resize(0);
    block.ends.clear();
    block.rows = 0;
    block.width = 0;
    block.background.clear();
    // The last list's size is the best guess of the next one's (the same list in a new order).
    block.texts.reserve(texts_.size());
    block.ends.reserve(ends_.size());
    return block;
}

void RowsModel::take(TextBlock&& block) {
    beginResetModel();
    texts_.swap(block.texts);
    ends_.swap(block.ends);
    rows_ = block.rows;
    width_ = block.width;
    background_.swap(block.background);
    spare_ = std::move(block);
    foreground_.clear();
    alignment_.clear();
    endResetModel();
}

void RowsModel::setRows(const db::Rows& rows) {
    TextBlock block = emptyBlock();
    for (const QVariantList& row : rows)
        block.width = std::max(block.width, int(row.size()));
    block.ends.reserve(rows.size() * (block.width + formattedCount_));
    for (const QVariantList& row : rows)
        append(block, row);
    values_ = keepValues_ ? rows : db::Rows();
    take(std::move(block));
}

void RowsModel::fill(db::Database& db, const db::ListRequest& request) {
    TextBlock block = emptyBlock();
    db::Rows values;
    db::Query q(db);
    db::runForward(q, request);
    block.width = int(q.raw().record().count());
    // Each key is read into the block in place; a row of values is made only for the columns that
    // show something else, and for a form that reads the values back.
    QVariantList row;
    if (valuesShown_ || keepValues_)
        row.resize(block.width);
    while (q.next()) {
        for (int c = 0; c < block.width; ++c) {
            q.appendText(c, block.texts);
            block.ends << int(block.texts.size());
        }
        for (int c = 0; c < row.size(); ++c)
            row[c] = q.value(c);
        appendShown(block, row);
        if (keepValues_)
            values << row;
    }
    // No row, no values: as a list set empty.
    if (block.rows == 0)
        block.width = 0;
    values_ = std::move(values);
    take(std::move(block));
}

void RowsModel::setCellForeground(int row, int column, const QColor& colour) {
    foreground_.insert(cell(row, column), colour);
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::ForegroundRole});
}

QColor RowsModel::cellForeground(int row, int column) const {
    return foreground_.value(cell(row, column));
}

void RowsModel::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    alignment_.insert(cell(row, column), alignment);
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::TextAlignmentRole});
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::UserRole:
        return key(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const auto it = alignment_.constFind(cell(index.row(), index.column()));
        return int(it != alignment_.constEnd() ? *it : columns_.at(index.column()).align);
    }
    case Qt::ForegroundRole: {
        const auto it = foreground_.constFind(cell(index.row(), index.column()));
        return it != foreground_.constEnd() ? QVariant(*it) : QVariant();
    }
    case Qt::BackgroundRole: {
        const auto it = background_.constFind(cell(index.row(), index.column()));
        return it != background_.constEnd() ? QVariant(*it) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columns_.size()) {
        const auto it = header_.constFind(role);
        if (it != header_.constEnd() && it->contains(section))
            return it->value(section);
        if (role == Qt::DisplayRole)
            return columns_.at(section).title;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RowsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                              int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return false;
    header_[role == Qt::EditRole ? int(Qt::DisplayRole) : role].insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QSize RowNumbers::sizeHint() const {
    const int n = count();
    if (n == 0)
        return QHeaderView::sizeHint();
    // The last number has the most digits.
    return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(n - 1));
}

namespace {

// Rows read to measure a column: enough to see the widths of a list, few enough to keep a long
// list quick to show.
constexpr int MeasuredRows = 300;

// The laid-out width of each distinct text, in one flat table that grows as texts come: a
// look-up by a view of the text reads one slot, where a node per text missed the cache on most.
class TextWidths {
public:
    void clear() {
        slots_.fill(Slot{}, FirstCapacity);
        texts_.resize(0);
        count_ = 0;
    }

    // The text's width; `measure` lays it out when the text is new.
    template <typename Measure> int width(QStringView text, const Measure& measure) {
        if (slots_.isEmpty() || count_ >= MaxTexts)
            clear();
        const quint32 hash = hashOf(text);
        const qsizetype mask = slots_.size() - 1;
        Slot* table = slots_.data();
        for (qsizetype i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = table[i];
            if (slot.length < 0) {
                slot = {hash, measure(text), int(texts_.size()), int(text.size())};
                texts_.append(text);
                const int width = slot.width;
                // Kept under half full, so a look-up reads a slot or two.
                if (++count_ * 2 > slots_.size())
                    grow();
                return width;
            }
            if (slot.hash == hash && slot.length == text.size() &&
                QStringView(texts_).sliced(slot.begin, slot.length) == text)
                return slot.width;
        }
    }

private:
    // FNV-1a over the characters: a few instructions a character, where Qt's seeded hash of a
    // short text cost as much as the rest of its look-up.
    static quint32 hashOf(QStringView text) {
        quint32 h = 2166136261u;
        for (const QChar c : text)
            h = (h ^ c.unicode()) * 16777619u;
        return h;
    }
    struct Slot {
        quint32 hash = 0;
        int width = 0;
        int begin = 0;
        int length = -1; // -1: empty
    };
    // Bounded: a long session of lists keeps no more than a few thousand texts.
    static constexpr int MaxTexts = 20000;
    static constexpr qsizetype FirstCapacity = 1024;

    void grow() {
        QList<Slot> old;
        old.swap(slots_);
        slots_.fill(Slot{}, old.size() * 2);
        const qsizetype mask = slots_.size() - 1;
        for (const Slot& slot : std::as_const(old)) {
            if (slot.length < 0)
                continue;
            qsizetype i = slot.hash & mask;
            while (slots_.at(i).length >= 0)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    QList<Slot> slots_;
    QString texts_; // every text kept, one after another
    int count_ = 0;
};

class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView* grid)
        : QObject(grid)
        , grid_(grid) {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setResizeContentsPrecision(MeasuredRows);
        grid->viewport()->installEventFilter(this);
        // Row numbers that come with the rows narrow the view without it always hearing of it.
        grid->verticalHeader()->installEventFilter(this);
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &ColumnFitter::measure);
        // A title change (its colour as the order changes) measures that title only: the rows
        // are measured once per list.
        connect(grid->model(), &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    if (orientation == Qt::Horizontal)
                        for (int c = std::max(first, 0); c <= last && c < titles_.size(); ++c)
                            titles_[c] = NotMeasured;
                    titlesHeight_ = NotMeasured;
                    place();
                });
        measure();
    }

    void measure() {
        contents_.fill(NotMeasured, grid_->model()->columnCount());
        // A list of rows changes its titles only through setHeaderData, which tells; another
        // model may answer other titles after a reset.
        if (!qobject_cast<const RowsModel*>(grid_->model())) {
            titles_.clear();
            titlesHeight_ = NotMeasured;
        }
        place();
    }

    void place() {
        const int columns = grid_->model()->columnCount();
        if (contents_.size() != columns)
            contents_.fill(NotMeasured, columns);
        keepMeasures();
        widths_.resize(columns);
        fill_ = -1;
        int widest = -1;
        for (int c = 0; c < columns; ++c) {
            if (grid_->isColumnHidden(c)) {
                widths_[c] = 0;
                continue;
            }
            int& content = contents_[c];
            if (content == NotMeasured)
                content = grid_->model()->rowCount() > 0 ? widestCell(c) : 0;
            widths_[c] = std::max(content, title(c));
            // The widest text is the description; titles alone decide only in an empty list.
            if (content > widest) {
                widest = content;
                fill_ = c;
            }
        }
        if (grid_->model()->rowCount() == 0 && !widths_.isEmpty())
            fill_ = int(std::max_element(widths_.begin(), widths_.end()) - widths_.begin());
        askForRoom();
        spread();
    }

    // The grid asks a layout for the room of its columns (the description at its title) and of
    // three rows, so that no column lies off to the right of a grid squeezed beside wider
    // controls and no list shrinks to a line. The room asked only grows: a shorter list does not
    // make the window jump.
    void askForRoom() {
        const int frame = 2 * grid_->frameWidth();
        int width = frame;
        for (int c = 0; c < widths_.size(); ++c)
            width += c == fill_ ? title(c) : widths_.at(c);
        QHeaderView* rows = grid_->verticalHeader();
        if (!rows->isHidden())
            width += rows->sizeHint().width();
        if (grid_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            width += grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
        if (grid_->minimumWidth() < width)
            grid_->setMinimumWidth(width);
        const int height = frame + titlesHeight() + 3 * rows->defaultSectionSize();
        if (grid_->minimumHeight() < height)
            grid_->setMinimumHeight(height);
    }

    // Measures stay while the grid's and the titles' fonts and style stay; a new font, screen or
    // style forgets them.
    void keepMeasures() {
        QHeaderView* header = grid_->horizontalHeader();
        const int columns = grid_->model()->columnCount();
        const qreal dpi = QFontMetricsF(grid_->font()).fontDpi();
        if (dpi != measuredDpi_ || grid_->font() != measuredFont_ || header->font() != titleFont_ ||
            grid_->style() != measuredStyle_) {
            advances_.fill(-1, 0x250);
            textWidths_.clear();
            cells_.clear();
            titles_.clear();
            titlesHeight_ = NotMeasured;
            measuredFont_ = grid_->font();
            measuredDpi_ = dpi;
            titleFont_ = header->font();
            measuredStyle_ = grid_->style();
        }
        if (titles_.size() != columns) {
            titles_.fill(NotMeasured, columns);
            titlesHeight_ = NotMeasured;
        }
        if (cells_.size() != columns)
            cells_.resize(columns);
    }

    // The header's height, which measures every title: once until a title or the fonts change.
    int titlesHeight() {
        if (titlesHeight_ == NotMeasured)
            titlesHeight_ = grid_->horizontalHeader()->sizeHint().height();
        return titlesHeight_;
    }

    // The header's measure of a title, once until the title or the fonts change.
    int title(int column) {
        int& width = titles_[column];
        if (width == NotMeasured)
            width = grid_->horizontalHeader()->sectionSizeHint(column);
        return width;
    }

    // The width the view gives the column's rows (as sizeHintForColumn), with the style asked
    // for the widest text only: asking it for every cell lays out each text and was most of a
    // picker's fill. Cells of a font, icon or check box of their own are measured by the view.
    int widestCell(int column) {
        const auto* view = static_cast<const QAbstractItemView*>(grid_);
        const QAbstractItemModel* model = grid_->model();
        // A list of rows has no font, icon or check box of a cell: its texts are read in place.
        const auto* list = qobject_cast<const RowsModel*>(model);
        const int precision = grid_->verticalHeader()->resizeContentsPrecision();
        const int rows =
            precision < 0 ? model->rowCount() : std::min(model->rowCount(), std::max(precision, 1));
        const QFontMetrics metrics(grid_->font());
        // Laying a text out (shaping) was most of a fill: each text is first reckoned as the sum
        // of its characters' advances, in one pass, and only those that may be the widest are
        // laid out, each distinct text once while the font stays (a new order of a list shows
        // the same texts).
        candidates_.clear();
        candidates_.reserve(rows);
        QStringList made; // the texts of another model, kept while they are candidates
        if (!list)
            made.reserve(rows);
        int* advances = advances_.data();
        int widestReckoned = 0;
        for (int r = 0; r < rows; ++r) {
            QStringView text;
            if (list) {
                text = list->shown(r, column);
            } else {
                const QModelIndex at = model->index(r, column);
                if (at.data(Qt::FontRole).isValid() || at.data(Qt::DecorationRole).isValid() ||
                    at.data(Qt::CheckStateRole).isValid())
                    return view->sizeHintForColumn(column);
                made << at.data(Qt::DisplayRole).toString();
                text = made.constLast();
            }
            const int reckoned = reckon(metrics, advances, text);
            if (reckoned == Lines)
                return view->sizeHintForColumn(column);
            widestReckoned = std::max(widestReckoned, reckoned);
            candidates_.append({r, reckoned, text});
        }
        // Kerning and shaping move a text's width by far less than this from its reckoning.
        const int slack = widestReckoned / 8 + metrics.averageCharWidth() * 2;
        int widest = -1;
        int widestText = -1;
        QStringView widestShown;
        for (const WidthCandidate& c : std::as_const(candidates_)) {
            if (c.reckoned >= 0 && c.reckoned < widestReckoned - slack)
                continue;
            // Looked up by the text in place: no copy unless it is new.
            const int laidOut = textWidths_.width(c.text, [&metrics](QStringView text) {
                return metrics.horizontalAdvance(text.toString());
            });
            if (laidOut > widestText) {
                widestText = laidOut;
                widest = c.row;
                widestShown = c.text;
            }
        }
        if (widest < 0)
            return view->sizeHintForColumn(column);
        // The view's measure of a list's widest text is kept: the same list in a new order has
        // the same widest text. Another model's cells may differ in more than their text.
        CellMeasure& kept = cells_[column];
        QAbstractItemDelegate* delegate = grid_->itemDelegateForIndex(model->index(widest, column));
        if (list && kept.width >= 0 && kept.delegate == delegate && kept.text == widestShown)
            return kept.width;
        // The view counts the grid line in.
        const int width = grid_->sizeHintForIndex(model->index(widest, column)).width() +
                          (grid_->showGrid() ? 1 : 0);
        kept = {widestShown.toString(), delegate, list ? width : NotMeasured};
        return width;
    }

    // The sum of the characters' advances, each measured once per font; Unreckoned (always laid
    // out) for a text outside the Latin letters, whose shaping may join or move its characters;
    // Lines for a text of more than one line.
    static int reckon(const QFontMetrics& metrics, int* advances, QStringView text) {
        int sum = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            if (ch >= AdvancesKept)
                return text.sliced(i).contains(u'\n') ? Lines : Unreckoned;
            if (ch == u'\n')
                return Lines;
            int& advance = advances[ch];
            if (advance < 0)
                advance = metrics.horizontalAdvance(QChar(ch));
            sum += advance;
        }
        return sum;
    }

    void spread() {
        QHeaderView* header = grid_->horizontalHeader();
        int total = 0;
        for (int w : widths_)
            total += w;
        const int room = grid_->viewport()->width() - total;
        for (int c = 0; c < widths_.size(); ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            int w = widths_.at(c);
            // The description takes what is left: more room widens it; too little cuts its
            // text (down to its title) so that the code and flag columns stay in sight.
            if (c == fill_)
                w = std::max(w + room, std::min(w, title(c)));
            if (header->sectionSize(c) != w)
                header->resizeSection(c, w);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == grid_->viewport() || watched == grid_->verticalHeader()) &&
            event->type() == QEvent::Resize) {
            keepMeasures();
            spread();
        }
        return false;
    }

private:
    static constexpr int NotMeasured = -1;
    static constexpr int Unreckoned = -1;
    static constexpr int Lines = -2;
    static constexpr int AdvancesKept = 0x250;

    struct WidthCandidate {
        int row;
        int reckoned;
        QStringView text; // in the model's block, which stays while the column is measured
    };
    struct CellMeasure {
        QString text;
        const QAbstractItemDelegate* delegate = nullptr;
        int width = NotMeasured;
    };

    QTableView* grid_;
    QList<int> contents_; // widest text of each column's rows
    QList<int> titles_;   // the header's measure of each title
    int titlesHeight_ = NotMeasured;
    // Measures kept while the grid's font stays.
    QList<int> advances_;      // by character code, -1 until measured
    TextWidths textWidths_;    // by text shown
    QList<CellMeasure> cells_; // the view's measure of each column's widest text
    QList<WidthCandidate> candidates_;
    QFont measuredFont_;
    QFont titleFont_;
    const QStyle* measuredStyle_ = nullptr;
    qreal measuredDpi_ = 0;
    QList<int> widths_;
    int fill_ = -1;
};

} // namespace

void fitColumns(QTableView* grid) {
    layoutrules::setFitsItsColumns(grid);
    new ColumnFitter(grid);
}

} // namespace ui
