#include "controls/form_rules.h"

#include "controls/keyboard_rules.h"
#include "controls/layout_rules.h"
#include "controls/typed_guard.h"

#include <QApplication>

namespace formrules {

void install() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // The filter installed last sees an event first: a window is fitted and placed before its
    // guard keeps what it shows, and the keys go to the keyboard rules before anything else.
    qApp->installEventFilter(guardFilter(qApp));
    qApp->installEventFilter(layoutrules::create(qApp));
    qApp->installEventFilter(keyboardrules::create(qApp));
}

} // namespace formrules
