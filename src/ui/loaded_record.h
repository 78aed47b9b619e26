#pragma once

#include "core/shown_keys.h"

#include <optional>

class QWidget;

namespace ui {

// True when `shown` names the record `loaded`; otherwise `form` shows why nothing is done (the
// focus on `field` when it names one) and false. Called before any question is asked.
bool showsLoaded(const std::optional<ShownKeys>& loaded, const ShownKeys& shown, KeyAction action,
                 const QString& what, QWidget* form, const QString& field = {});

} // namespace ui
