#pragma once

#include "controls/dataedit.h"
#include "core/generic.h"

#include <QDate>

namespace registry::parts {

// The date a date field holds (invalid when blank), and a date shown in it.
inline QDate dateOf(const TDataEdit* field) {
    return QDate::fromString(field->text().trimmed(), generic::formato_data);
}
inline void showDate(TDataEdit* field, const QDate& date) {
    field->setText(date.isValid() ? date.toString(generic::formato_data) : QString());
}

} // namespace registry::parts
