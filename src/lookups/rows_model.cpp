#include "lookups/rows_model.h"

#include "db/query.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace lookups {

RowsModel::RowsModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns)) {
    for (const Column& c : std::as_const(columns_))
        formatted_ << (c.format ? formattedCount_++ : -1);
}

namespace {

// The value's text as db::toText gives it, appended without a copy of its own.
void appendKey(QString& texts, const QVariant& value) {
    if (value.isNull())
        return;
    QString made;
    const QString& text = value.metaType().id() == QMetaType::QString
                              ? *static_cast<const QString*>(value.constData())
                              : (made = value.toString());
    QStringView kept(text);
    while (kept.endsWith(u' '))
        kept.chop(1);
    texts.append(kept);
}

} // namespace

void RowsModel::append(TextBlock& block, const QVariant* values, int count) const {
    for (int c = 0; c < block.width; ++c) {
        if (c < count)
            appendKey(block.texts, values[c]);
        block.ends << int(block.texts.size());
    }
    for (int c = 0; c < columns_.size(); ++c) {
        if (formatted_.at(c) < 0)
            continue;
        // A row shorter than the columns shows nothing there.
        if (c < count)
            block.texts.append(columns_.at(c).format(values[c]));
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
    spare_ = std::move(block);
    foreground_.clear();
    alignment_.clear();
    endResetModel();
}

void RowsModel::setRows(const Rows& rows) {
    TextBlock block = emptyBlock();
    for (const QVariantList& row : rows)
        block.width = std::max(block.width, int(row.size()));
    block.ends.reserve(rows.size() * (block.width + formattedCount_));
    for (const QVariantList& row : rows)
        append(block, row.constData(), int(row.size()));
    take(std::move(block));
}

void RowsModel::fill(db::Database& db, const ListRequest& request) {
    TextBlock block = emptyBlock();
    forEachRow(db, request, [&](const QVariantList& row) {
        block.width = int(row.size());
        append(block, row.constData(), block.width);
    });
    take(std::move(block));
}

QStringView RowsModel::piece(int index) const {
    const int begin = index > 0 ? ends_.at(index - 1) : 0;
    return QStringView(texts_).mid(begin, ends_.at(index) - begin);
}

QStringView RowsModel::keyView(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= width_)
        return {};
    return piece(row * (width_ + formattedCount_) + column);
}

QStringView RowsModel::shown(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_.size())
        return {};
    const int slot = formatted_.at(column);
    if (slot < 0)
        return keyView(row, column);
    return piece(row * (width_ + formattedCount_) + width_ + slot);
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

class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView* grid)
        : QObject(grid)
        , grid_(grid) {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setResizeContentsPrecision(MeasuredRows);
        grid->viewport()->installEventFilter(this);
        connect(grid->model(), &QAbstractItemModel::modelReset, this, &ColumnFitter::measure);
        // A title change (its colour as the order changes) measures the titles only: the rows
        // are measured once per list.
        connect(grid->model(), &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::place);
        measure();
    }

    void measure() {
        contents_.fill(NotMeasured, grid_->model()->columnCount());
        place();
    }

    void place() {
        QHeaderView* header = grid_->horizontalHeader();
        const int columns = grid_->model()->columnCount();
        if (contents_.size() != columns)
            contents_.fill(NotMeasured, columns);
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
            widths_[c] = std::max(content, header->sectionSizeHint(c));
            // The widest text is the description; titles alone decide only in an empty list.
            if (content > widest) {
                widest = content;
                fill_ = c;
            }
        }
        if (grid_->model()->rowCount() == 0 && !widths_.isEmpty())
            fill_ = int(std::max_element(widths_.begin(), widths_.end()) - widths_.begin());
        spread();
    }

    // The width the view gives the column's rows (as sizeHintForColumn), with the style asked
    // for the widest text only: asking it for every cell lays out each text and was most of a
    // picker's fill. Cells of a font, icon or check box of their own are measured by the view.
    int widestCell(int column) const {
        const auto* view = static_cast<const QAbstractItemView*>(grid_);
        const QAbstractItemModel* model = grid_->model();
        // A list of rows has no font, icon or check box of a cell: its texts are read in place.
        const auto* list = qobject_cast<const RowsModel*>(model);
        const int precision = grid_->verticalHeader()->resizeContentsPrecision();
        const int rows =
            precision < 0 ? model->rowCount() : std::min(model->rowCount(), std::max(precision, 1));
        const QFontMetrics metrics(grid_->font());
        if (metrics.fontDpi() != measuredDpi_ || grid_->font() != measuredFont_) {
            advances_.fill(-1, 0x250);
            textWidths_.clear();
            measuredFont_ = grid_->font();
            measuredDpi_ = metrics.fontDpi();
        }
        // Laying a text out (shaping) was most of a fill: each text is first reckoned as the sum
        // of its characters' advances, in one pass, and only those that may be the widest are
        // laid out, each distinct text once while the font stays (a new order of a list shows
        // the same texts).
        struct WidthCandidate {
            int row;
            int reckoned;
            QStringView text; // in the model's block, which stays while the column is measured
        };
        QList<WidthCandidate> candidates;
        candidates.reserve(rows);
        QStringList made; // the texts of another model, kept while they are candidates
        if (!list)
            made.reserve(rows);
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
            if (text.contains(u'\n'))
                return view->sizeHintForColumn(column);
            const int reckoned = reckon(metrics, text);
            widestReckoned = std::max(widestReckoned, reckoned);
            candidates.append({r, reckoned, text});
        }
        // Kerning and shaping move a text's width by far less than this from its reckoning.
        const int slack = widestReckoned / 8 + metrics.averageCharWidth() * 2;
        int widest = -1;
        int widestText = -1;
        for (const WidthCandidate& c : std::as_const(candidates)) {
            if (c.reckoned >= 0 && c.reckoned < widestReckoned - slack)
                continue;
            const QString text = c.text.toString();
            auto known = textWidths_.constFind(text);
            if (known == textWidths_.constEnd()) {
                // Bounded: a long session of lists keeps no more than a few thousand texts.
                if (textWidths_.size() >= 20000)
                    textWidths_.clear();
                known = textWidths_.insert(text, metrics.horizontalAdvance(text));
            }
            if (*known > widestText) {
                widestText = *known;
                widest = c.row;
            }
        }
        if (widest < 0)
            return view->sizeHintForColumn(column);
        // The view counts the grid line in.
        return grid_->sizeHintForIndex(model->index(widest, column)).width() +
               (grid_->showGrid() ? 1 : 0);
    }

    // The sum of the characters' advances, each measured once per font; -1 (always laid out)
    // for a text outside the Latin letters, whose shaping may join or move its characters.
    int reckon(const QFontMetrics& metrics, QStringView text) const {
        int sum = 0;
        for (const QChar ch : text) {
            if (ch.unicode() >= advances_.size())
                return -1;
            int& advance = advances_[ch.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(ch);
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
                w = std::max(w + room, std::min(w, header->sectionSizeHint(c)));
            header->resizeSection(c, w);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_->viewport() && event->type() == QEvent::Resize)
            spread();
        return false;
    }

private:
    static constexpr int NotMeasured = -1;
    QTableView* grid_;
    QList<int> contents_; // widest text of each column's rows
    // Measures kept while the grid's font stays.
    mutable QList<int> advances_;            // by character code, -1 until measured
    mutable QHash<QString, int> textWidths_; // by text shown
    mutable QFont measuredFont_;
    mutable qreal measuredDpi_ = 0;
    QList<int> widths_;
    int fill_ = -1;
};

} // namespace

void fitColumns(QTableView* grid) {
    new ColumnFitter(grid);
}

} // namespace lookups
