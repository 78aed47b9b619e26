#pragma once

#include "core/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A deletion or an alteration acts on the record a form loaded only while the form still shows
// it: the keys on the screen (a key typed over and not left, a field emptied by a refused date)
// and the current company (switched elsewhere since the load) must still be those the record was
// read by. Otherwise nothing is written and the form says why, before any question is asked.
// No widgets here.

enum class KeyAction { Deletion, Alteration, Storing };

// The keys of a record: the company it was read in (empty where records belong to no company:
// then not compared) and its keys as the form shows them, compared and named without outer
// blanks.
struct ShownKeys {
    QString company;
    QStringList keys;
};

// A date key as the form shows it; blank when the field holds no date.
QString dateKey(const QDate& date);

// What a form calls its record when it has no name of its own.
inline const QString RecordLookedUp = QStringLiteral("o registro consultado");

// Nothing when `shown` names the record `loaded`; otherwise the refusal, on `field`. `what` is
// what the form calls the record, article first ("o abastecimento consultado"); the message names
// it by the keys loaded. A company switched is told apart from keys that changed, and none
// loaded names nothing.
std::optional<Refusal> refuseUnlessShown(const std::optional<ShownKeys>& loaded,
                                         const ShownKeys& shown, KeyAction action,
                                         const QString& what, const QString& field = {});

// The refusal of an alteration or a deletion whose record is no longer stored as the form loaded
// it: changed, deleted, or deleted and entered again under the same keys at another workstation.
// The write reads the stored row again under its locks and compares it with the one loaded.
Refusal changedElsewhere(KeyAction action, const QString& field = {});

// Nothing when `stored` (nothing: no row under the keys) is the record `loaded` as `same` compares
// them (the columns shown, written or taken back); otherwise `gone` for a row not there, when
// given, else changedElsewhere. The write makes this judgement on the row read again under its
// locks; the form may make it before it asks anything.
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
