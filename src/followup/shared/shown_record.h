#pragma once

#include "core/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The record an entry form loaded, named by the company it was read in and its keys, against the
// keys the form shows when a deletion or an alteration is asked for: the write acts on the record
// loaded only while the screen still names it. No widgets here.
namespace followup {

struct RecordKeys {
    QString company;
    QStringList keys; // as the form shows them; compared without outer blanks
};

// A date key as compared: blank when the field holds no date.
QString dateKey(const QDate& date);

enum class Acting { Deleting, Altering };
// Nothing when `shown` names the record `loaded` (none loaded names nothing); otherwise why
// nothing is deleted or altered: the company switched since it was read, or a key shown is not
// the record's any more (emptied by a refused date, typed over).
std::optional<Refusal> refuseUnlessShown(const std::optional<RecordKeys>& loaded,
                                         const RecordKeys& shown, Acting acting);

} // namespace followup
