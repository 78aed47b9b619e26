#pragma once

#include "controls/dataedit.h"

#include <QDate>

namespace registry::parts {

// The date a date field holds (invalid when blank), and a date shown in it.
inline QDate dateOf(const TDataEdit* field) {
    return field->date();
}
inline void showDate(TDataEdit* field, const QDate& date) {
    field->setDate(date);
}

} // namespace registry::parts
