/*
 * Turns the refusal refuseUnlessShown() may return into a yes or no for the caller, showing it on
 * the form first.
 */
#include "ui/loaded_record.h"

#include "ui/write_cycle.h"

namespace ui {

bool showsLoaded(const std::optional<ShownKeys>& loaded, const ShownKeys& shown, KeyAction action,
                 const QString& what, QWidget* form, const QString& field) {
    const std::optional<Refusal> refused = refuseUnlessShown(loaded, shown, action, what, field);
    if (refused)
        showRefusal(*refused, form);
    return !refused;
}

} // namespace ui
