#pragma once

#include "core/shown_keys.h"

#include <optional>

class QWidget;

namespace ui {

// For a form that holds no values (a process run on a day it read): true when `shown` names what
// it read, `loaded`; otherwise `form` shows why nothing is done (the focus on `field` when it
// names one) and false. Called before any question is asked. An entry form's actions are checked
// by its guard (formrules::TypedGuard::actsOnLoaded()).
bool showsLoaded(const std::optional<ShownKeys>& loaded, const ShownKeys& shown, KeyAction action,
                 const QString& what, QWidget* form, const QString& field = {});

} // namespace ui
