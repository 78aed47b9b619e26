#pragma once

#include "core/fixed.h"

#include <QString>

namespace controls {

// Formats a number with a display mask of the format-float kind: "positive;negative;zero".
// In a section, "0" is a digit always shown, "#" a digit shown when needed, the first "." the
// decimal point, a "," anywhere asks for thousands grouping, and text before the first and after
// the last of these (plain, or quoted) is shown as it is. An empty negative or zero section falls
// back to the positive one; a negative value shown through the positive section gets a "-".
// Thousands are separated by "," and decimals by ".". Rounds half away from zero.
QString formatNumber(Fixed value, const QString& mask);

// The same mask parsed once, for the many values of a report column.
class NumberMask {
public:
    explicit NumberMask(const QString& mask);
    QString format(Fixed value) const;
    // The same text put at the end of `line`, right-aligned in `width` characters (a longer text
    // is kept whole): a text report's line is built without a string per number.
    void appendTo(QString& line, Fixed value, int width = 0) const;

    struct Section {
        QString prefix;
        QString suffix;
        int minIntDigits = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool thousands = false;
        bool empty = true;

        bool showsSign() const;
    };

private:
    Section positive_;
    Section negative_;
    Section zero_;
};

} // namespace controls
