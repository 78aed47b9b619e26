#pragma once

#include <QString>

namespace controls {

// Gives a new widget the object name the keyboard rules and the tests find it by, where it is made:
// `auto* e = named(new QLineEdit(this), "cod");`.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

} // namespace controls
