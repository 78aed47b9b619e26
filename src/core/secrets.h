#pragma once

#include <QString>
#include <algorithm>

namespace secrets {

// Compares a typed secret with the stored one in time that does not depend on where they differ.
inline bool sameSecret(const QString& a, const QString& b) {
    const qsizetype n = std::max(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = i < a.size() ? a.at(i).unicode() : 0;
        const char16_t y = i < b.size() ? b.at(i).unicode() : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

} // namespace secrets
