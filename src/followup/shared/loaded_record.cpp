/*
 * Compares the kept record with the keys on screen and shows a refusal on the form, returning only
 * whether to proceed.
 */
#include "followup/shared/loaded_record.h"

#include "ui/write_cycle.h"

namespace followup {

bool LoadedRecord::shownIn(const RecordKeys& shown, Acting acting, QWidget* form) const {
    const std::optional<Refusal> refused = refuseUnlessShown(keys_, shown, acting);
    if (refused)
        ui::showRefusal(*refused, form);
    return !refused;
}

} // namespace followup
