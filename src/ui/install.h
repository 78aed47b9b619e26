#pragma once

namespace dialogs {
class Provider;
}

namespace ui {

// The real message boxes and file dialogs.
dialogs::Provider& widgetsProvider();

// Puts the widget side of core and db in place: the real boxes, giving the keyboard back after
// them, and the reconnecting notice. The program and the test programs call it at start-up.
void install();

} // namespace ui
