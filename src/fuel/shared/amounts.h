#pragma once

#include "core/fixed.h"

namespace fuel {

// Whether a quantity or value was given: above zero.
inline bool positive(const Fixed& f) {
    return f > Fixed();
}

} // namespace fuel
