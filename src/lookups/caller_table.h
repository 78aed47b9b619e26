#pragma once

#include "core/dialogs.h"
#include "core/generic.h"
#include "db/database.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class EditControl;
class QPushButton;

namespace lookups {

// Where the keyboard goes after a pick, as the caller's table says ("focus afterwards"): the
// control it names (the field itself where the table says the same field), nowhere (`Unchanged`:
// none or unchanged, the keyboard stays in whatever field it was in when the picker opened), or,
// where the table names none, the next field to fill (no control).
struct Focus {
    Focus(QWidget* named = nullptr)
        : control(named) {}
    QPointer<QWidget> control;
    bool unchanged = false;
};
inline const Focus Unchanged = [] {
    Focus f;
    f.unchanged = true;
    return f;
}();

// Where a picker returns its choice for one caller code: the field it writes, the exit handler
// it runs after writing (empty: none), and where the keyboard goes then. A form registers its
// targets itself; a picker never touches a form's widgets other than through this.
struct Target {
    QPointer<QLineEdit> field;
    std::function<void()> exit;
    Focus focus;
    // The caller's list, for the pickers that return several rows.
    QPointer<QComboBox> list;
};

// The exit handler of a code field: everything leaving the field does (its normalisation, then
// the form's handler connected to exited()).
std::function<void()> leaving(EditControl* field);

// The caller code of the main menu: the picker only shows.
inline const QString Browse = QStringLiteral("Z");

// The caller table of every picker: one row per picker (form name) and caller code. The opener
// registers its row right before opening, so where two forms share a code the one that opened
// the picker is the one that gets the answer.
class CallerTable {
public:
    static CallerTable& instance();

    // "Z" and empty codes are never registered: they write nothing.
    void registerCaller(const QString& picker, const QString& code, Target target);
    void unregister(const QString& picker, const QString& code);
    // The row of a code; nothing when there is none or its field and list are gone.
    std::optional<Target> find(const QString& picker, const QString& code) const;
    void clear() { rows_.clear(); }

private:
    QHash<QString, Target> rows_;
};

inline void registerCaller(const QString& picker, const QString& code, Target target) {
    CallerTable::instance().registerCaller(picker, code, std::move(target));
}

// The return of a picker: writes `value` into the target of `code`, runs its exit handler and
// puts the keyboard where the target says (keyboardAfterPick), its text selected so that the
// next key replaces it. False (nothing written) when the code has no row.
bool returnTo(const QString& picker, const QString& code, const QString& value);

// Where the keyboard goes once a pick was written into `target`'s field and its exit ran: where
// it is (in the caller's window) when the focus is unchanged; back to the field when it was left
// empty (nothing chosen, or the code refused) or when the focus goes to the field itself, else
// the target's control when it takes the keyboard then (one named only while enabled may not),
// else the next field to fill: the control after the field that takes input, never the company
// chooser (a tab bar passed over: the page it shows comes next).
QWidget* keyboardAfterPick(const Target& target);

// Runs a picker modally through the dialog seam and frees it, also when the run ends by an
// exception. A picker closed with nothing chosen runs what its owner's window set with
// whenNothingPicked().
int runPicker(std::unique_ptr<QDialog> picker);

// What `form` does when a picker it opened closes with nothing chosen ("&Retorna", Esc, the
// window's close): where its activation, which runs again then, sends the keyboard. A pick goes
// where its caller says instead.
void whenNothingPicked(QWidget* form, std::function<void()> then);

// The opener's side: sets `origem_consulta`, registers the target (when the code has one),
// creates the picker `P` with `owner` as parent, runs it modally and frees it.
template <class P>
int openPicker(QWidget* owner, const QString& code, Target target,
               db::Database& db = db::Database::main()) {
    generic::origem_consulta = code;
    registerCaller(P::FormName, code, std::move(target));
    return runPicker(std::make_unique<P>(db, owner));
}

// A "..." button that opens the picker of a code field: a click (or F4 in the field) hands
// `open` the field's target (the field, its exit, then `next`: Target::focus) and runs it the
// way the event loop runs a handler, so a database error ends only that click. A click leaves
// the keyboard where it was.
void connectPicker(QPushButton* button, QWidget* owner, EditControl* field, Focus next,
                   std::function<void(Target)> open);

// The same for a picker `P` opened under the caller `code`.
template <class P>
void connectPicker(QPushButton* button, QWidget* owner, const QString& code, EditControl* field,
                   Focus next, db::Database& db) {
    connectPicker(button, owner, field, next,
                  [owner, code, &db](Target t) { openPicker<P>(owner, code, std::move(t), db); });
}

} // namespace lookups
