#pragma once

#include "core/generic.h"

#include <QString>

namespace fixture {

// The display date format for one test, put back however the test ends.
struct DisplayFormat {
    const QString kept = generic::formato_data;
    explicit DisplayFormat(const QString& format) { generic::formato_data = format; }
    ~DisplayFormat() { generic::formato_data = kept; }
};

} // namespace fixture
