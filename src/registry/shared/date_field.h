#pragma once

#include "controls/dataedit.h"
#include "core/generic.h"
#include "db/query.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace registry::parts {

// The date a date field holds (invalid when blank), and a date shown in it.
inline QDate dateOf(const TDataEdit* field) {
    return field->date();
}
inline void showDate(TDataEdit* field, const QDate& date) {
    field->setDate(date);
}

// A stored date as the lists show it (the display format); blank when there is none.
inline QString dateText(const QVariant& value) {
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(generic::formato_data) : QString();
}

} // namespace registry::parts
