/*
 * Builds a picker that can fetch more columns than it shows, and hands back a whole row as text
 * once its modal run is accepted.
 */
#include "followup/shared/row_picker.h"

#include "core/dialogs.h"
#include "core/generic.h"

#include <QTableView>

namespace followup {

RowPicker::RowPicker(const QString& formName, const QString& caption, QList<Column> columns,
                     int shown, db::Database& db, QWidget* parent)
    : Picker(formName, caption, columns, db, parent) {
    grid()->setObjectName(QStringLiteral("DBGrid1"));
    for (int c = shown; c < columns.size(); ++c)
        grid()->setColumnHidden(c, true);
}

void RowPicker::returnChoice() {
    // Cleared first, so an empty list cannot leave an earlier choice behind.
    chosen_.reset();
    if (model()->rowCount() == 0)
        return;
    // With no current row, the first one is taken.
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    QStringList values;
    // Goes by the model's columns, so the hidden ones are returned too.
    for (int c = 0; c < model()->columnCount(); ++c)
        values << model()->data(model()->index(row, c), Qt::UserRole).toString();
    chosen_ = values;
}

std::optional<QStringList> pickRow(std::unique_ptr<RowPicker> picker, const QString& code) {
    // This is a global and stays set after the dialog closes.
    generic::origem_consulta = code;
    if (dialogs::execModal(picker.get()) != QDialog::Accepted)
        return std::nullopt;
    return picker->chosen();
}

} // namespace followup
