#include "lookups/picker.h"

#include "controls/keyboard_rules.h"
#include "controls/typed_guard.h"
#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "lookups/caller_table.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lookups {

QString asText(const QVariant& value) {
    return db::toText(value);
}

QString asQuantity(const QVariant& value) {
    return generic::formatFloat(Fixed::fromVariant(value, 3).toDouble(), 3, true);
}

Picker::Picker(const QString& formName, const QString& caption, QList<Column> columns,
               db::Database& db, QWidget* parent)
    : QDialog(parent)
    , formName_(formName)
    , db_(db)
    , columns_(std::move(columns)) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Its filters choose what it lists.
    formrules::holdsNoValues(this);

    auto* layout = new QVBoxLayout(this);
    filters_ = new QVBoxLayout;
    layout->addLayout(filters_);

    model_ = new ui::RowsModel(columns_, this);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(7);
    for (int c = 0; c < columns_.size(); ++c) {
        model_->setHeaderData(c, Qt::Horizontal, columns_.at(c).title);
        model_->setHeaderData(c, Qt::Horizontal, titleFont, Qt::FontRole);
    }
    // The key column's title is centred.
    model_->setHeaderData(0, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setShowGrid(true);
    grid_->setVerticalHeader(new ui::RowNumbers(grid_));
    grid_->verticalHeader()->setVisible(true);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setFont(titleFont);
    grid_->horizontalHeader()->setSectionsClickable(true);
    ui::fitColumns(grid_);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &Picker::TitleClick);
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    bottom_ = new QHBoxLayout;
    auto* retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    retorna->setObjectName(QStringLiteral("retorna"));
    connect(retorna, &QPushButton::clicked, this, &Picker::RetornaClick);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setEnabled(false);
    // Enter where nothing else takes it returns the current row, never "&Retorna".
    ok_->setDefault(true);
    // Enter from the filters goes on to the rows, where Enter chooses.
    keyboardrules::setAnswersEnter(grid_);
    retorna->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &Picker::OkClick);
    bottom_->addWidget(retorna);
    bottom_->addStretch();
    bottom_->addWidget(ok_);
    layout->addLayout(bottom_);
    paintTitles();
}

void Picker::paintTitles() {
    // Only the titles whose colour changes: each change lays the titles out again.
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QBrush brush(c == ordered_ ? orderedTitleColour() : titleColour());
        if (model_->headerData(c, Qt::Horizontal, Qt::BackgroundRole) != QVariant(brush))
            model_->setHeaderData(c, Qt::Horizontal, brush, Qt::BackgroundRole);
    }
}

void Picker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    code_ = generic::origem_consulta.trimmed();
    activate();
}

QString Picker::currentKey() const {
    if (model_->rowCount() == 0)
        return {};
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    return model_->key(row, 0);
}

void Picker::TitleClick(int column) {
    const std::optional<db::ListRequest> request = listFor(column);
    if (!request)
        return;
    showList(*request, column);
}

void Picker::showList(const db::ListRequest& request, int orderedColumn) {
    // The titles are recoloured once the list is in: unmarking and marking the same title again
    // laid the titles out twice a list.
    model_->fill(db_, request);
    if (model_->rowCount() > 0) {
        // Where several rows may be chosen, none is chosen until the user picks.
        const bool single = grid_->selectionMode() == QAbstractItemView::SingleSelection;
        grid_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                 single ? QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows
                                                        : QItemSelectionModel::NoUpdate);
    }
    // The key of the first row decides: a list without rows cannot be chosen from.
    ok_->setEnabled(okAlwaysEnabled_ || !currentKey().isEmpty());
    ordered_ = orderedColumn;
    paintTitles();
}

void Picker::returnChoice() {
    returnTo(formName_, code_, currentKey());
}

void Picker::OkClick() {
    returnChoice();
    accept();
}

void Picker::RetornaClick() {
    cancelChoice();
    reject();
}

bool Picker::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid returns the row chosen with the arrow keys.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (ok_->isEnabled())
                OkClick();
            return true;
        }
    }
    // A double click anywhere on the grid returns, an empty grid too (its key is empty).
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at =
            grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid())
            grid_->setCurrentIndex(at);
        OkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookups
