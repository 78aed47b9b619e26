#pragma once

#include "core/refusal.h"
#include "core/session.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace db {
class Database;
}

namespace ui {

// The one write cycle of every form: `check` (may be empty), then the question of
// `confirmation` (a confirma_operacao code; none when empty), then `write` inside one
// transaction, committed only when it returns no refusal. A refusal goes to `refuse` and the form
// keeps what was typed; a key stored meanwhile elsewhere shows `duplicateKey` (the form's own
// words, never the server's text) and keeps it too; any other failure, and a duplicate key when
// the write maps its own, is reported by the error policy. Only Written lets the form clear itself;
// it also puts `done` on the status bar (none: the form says the outcome itself, with what the
// write took, a number or a sequence).
enum class WriteOutcome { Written, Refused, Cancelled, Failed };
using WriteStep = std::function<std::optional<Refusal>()>;
struct WriteCycle {
    WriteStep check;
    QString confirmation;
    WriteStep write;
    QString duplicateKey;
    std::optional<Written> done = Written::Altered;
};
WriteOutcome runWriteCycle(db::Database& db, const WriteCycle& cycle,
                           const std::function<void(const Refusal&)>& refuse, QWidget* form);
// A refusal as a form shows it: the warning, then the focus on its field when it names one.
void showRefusal(const Refusal& r, QWidget* form);
// A refusal of what was typed into `field`: the warning, then the field holds `kept` (empty by
// default) and takes the focus.
void refuseTyped(const Refusal& r, QLineEdit* field, QWidget* form,
                 const QString& kept = QString());

} // namespace ui
