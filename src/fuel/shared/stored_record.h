#pragma once

#include "core/refusal.h"
#include "core/shown_keys.h"

#include <functional>
#include <optional>

// An alteration or a deletion acts on a record only while it is stored as the form loaded it. The
// write reads the row again in its transaction, under the locks it takes, and compares it with
// the record loaded: a row gone, changed, or deleted and entered again under the same keys at
// another workstation is another record, and nothing is done. The form makes the same judgement
// before it asks anything.
namespace fuel {

// Nothing when `stored` (nothing: no row under the keys) is the record `loaded` as `same` compares
// them (the columns shown, written or taken back); otherwise `gone` for a row not there, when
// given, else changedElsewhere.
template <class Record, class Same = std::equal_to<>>
std::optional<Refusal> unlessAsLoaded(const std::optional<Record>& stored, const Record& loaded,
                                      KeyAction action, Same same = {},
                                      const std::optional<Refusal>& gone = std::nullopt) {
    if (!stored && gone)
        return gone;
    if (stored && same(*stored, loaded))
        return std::nullopt;
    return changedElsewhere(action);
}

} // namespace fuel
