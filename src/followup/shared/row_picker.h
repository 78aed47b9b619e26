#pragma once

#include "lookups/picker.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace followup {

// A look-up whose choice is several values of a row (a date and a vehicle, a date and a
// document): "&Ok" keeps the current row's values, and the form that opened it reads them once
// the run is over. Columns after `shown` are fetched but hidden.
class RowPicker : public lookups::Picker {
    Q_OBJECT
public:
    // The chosen row's values as text (dates as yyyy-MM-dd); nothing before "&Ok".
    const std::optional<QStringList>& chosen() const { return chosen_; }

protected:
    RowPicker(const QString& formName, const QString& caption, QList<Column> columns, int shown,
              db::Database& db, QWidget* parent);
    void returnChoice() override;

private:
    std::optional<QStringList> chosen_;
};

// Runs the look-up modally under caller code `code` and gives the row chosen with "&Ok".
std::optional<QStringList> pickRow(std::unique_ptr<RowPicker> picker, const QString& code);

} // namespace followup
