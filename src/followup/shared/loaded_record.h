#pragma once

#include "followup/shared/shown_record.h"

#include <optional>

class QWidget;

namespace followup {

// The record an entry form loaded, kept by its company and keys, and the check a deletion or an
// alteration makes first: the form still shows it.
class LoadedRecord {
public:
    void keep(RecordKeys keys) { keys_ = std::move(keys); }
    void forget() { keys_.reset(); }
    // True when `shown` names the record kept; otherwise `form` shows why nothing is written.
    bool shownIn(const RecordKeys& shown, Acting acting, QWidget* form) const;

private:
    std::optional<RecordKeys> keys_;
};

} // namespace followup
