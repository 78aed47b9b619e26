#pragma once

#include "core/fixed.h"

#include <QString>

namespace db {

// Whether the baseline's numeric column table.column takes `value` as the servers judge it
// (rounded to its scale, within its precision). Checked before a value from a file, an answer
// or a form is written, so that a line is refused alike on every server instead of being stored
// on one and failing the whole run on another. A column that is not a numeric column of the
// baseline is a mistake of the caller: std::logic_error.
bool fitsColumn(const Fixed& value, const QString& table, const QString& column);

// The precision and scale of the baseline's numeric column table.column (std::logic_error for
// any other column).
struct NumericColumn {
    int precision = 0;
    int scale = 0;
};
NumericColumn numericColumn(const QString& table, const QString& column);

} // namespace db
