/*
 * Lets the user pick several lines and writes them as text items into the caller's list. Showing
 * the window lists the lines by official number, through activate, TitleClick and listFor. Ok runs
 * returnChoice, which replaces that list's contents with chosenItems; Retorna runs cancelChoice,
 * which empties it.
 */
#include "lookups/con_linha2.h"

#include "lookups/caller_table.h"
#include "lookups/lists.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lookups {

Tcon_linha2::Tcon_linha2(db::Database& db, QWidget* parent)
    : Picker(
          FormName, QStringLiteral("Consulta Cadastro de Linhas"),
          {{QStringLiteral("ID")}, {QStringLiteral("Nº OFICIAL")}, {QStringLiteral("DESCRIÇÃO")}},
          db, parent) {
    // A window of its own with a minimise button, not a dialog frame.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(560, 420);
    grid()->setObjectName(QStringLiteral("consulta"));
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setStyleSheet(QStringLiteral("QTableView { background: palette(tool-tip-base); }"));
    selLinhas_ = new QComboBox(this);
    selLinhas_->setObjectName(QStringLiteral("sel_linhas"));
    selLinhas_->hide();
    // Ok must work with no row chosen: returning an empty choice clears the caller's list.
    setOkAlwaysEnabled(true);
}

std::optional<db::ListRequest> Tcon_linha2::listFor(int column) {
    return lineSelectionList(column);
}

QStringList Tcon_linha2::chosenItems() const {
    QList<int> rows;
    for (const QModelIndex& i : grid()->selectionModel()->selectedRows())
        rows << i.row();
    // Qt does not promise selectedRows in list order, so the row numbers are sorted to return the
    // items as shown.
    std::sort(rows.begin(), rows.end());
    QStringList items;
    for (int r : rows) {
        auto text = [&](int c) {
            return model()->data(model()->index(r, c), Qt::UserRole).toString();
        };
        // Columns 1, 2 and 0 hold the official number, the description and the ID, in the order
        // lineItem takes them.
        items << lineItem(text(1), text(2), text(0));
    }
    return items;
}

void Tcon_linha2::returnChoice() {
    selLinhas_->clear();
    selLinhas_->addItems(chosenItems());
    const std::optional<Target> t = CallerTable::instance().find(FormName, callerCode());
    if (!t || !t->list)
        return;
    t->list->clear();
    for (int i = 0; i < selLinhas_->count(); ++i)
        t->list->addItem(selLinhas_->itemText(i));
}

// Unlike the base class, which writes nothing here, this drops what the list held before.
void Tcon_linha2::cancelChoice() {
    const std::optional<Target> t = CallerTable::instance().find(FormName, callerCode());
    if (t && t->list)
        t->list->clear();
}

} // namespace lookups
