/*
 * Runs a form's write as one sequence of check, question, transaction and follow-up, all inside
 * db::runHandled, and returns how far it got. The steps share `outcome`, which the lambda captures
 * by reference and sets before each early return. Refusals go to the caller's `refuse`; the two
 * helpers below are ready-made ways of showing one, message first and focus after.
 */
#include "ui/write_cycle.h"

#include "controls/edit_control.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/transaction.h"

#include <QLineEdit>
#include <QWidget>

namespace ui {

WriteOutcome runWriteCycle(db::Database& db, const WriteCycle& cycle,
                           const std::function<void(const Refusal&)>& refuse, QWidget* form) {
    // Failed is the starting value, so an exception that leaves the lambda before another value is
    // set needs no assignment of its own.
    WriteOutcome outcome = WriteOutcome::Failed;
    db::runHandled(
        [&] {
            if (cycle.check) {
                if (auto r = cycle.check()) {
                    outcome = WriteOutcome::Refused;
                    refuse(*r);
                    return;
                }
            }
            if (!cycle.confirmation.isEmpty() && !generic::confirma_operacao(cycle.confirmation)) {
                outcome = WriteOutcome::Cancelled;
                return;
            }
            // Lives outside the try so that it outlives `t`: the transaction object is gone before
            // `refuse` runs, and no dialog waits on the user with it open.
            std::optional<Refusal> refused;
            try {
                db::Transaction t(db);
                refused = cycle.write();
                if (!refused)
                    t.commit();
            } catch (const db::DuplicateKey&) {
                if (cycle.duplicateKey.isEmpty())
                    throw;
                // Stored meanwhile from another workstation: nothing was written.
                outcome = WriteOutcome::Refused;
                dialogs::error(cycle.duplicateKey, form);
                return;
            }
            if (refused) {
                outcome = WriteOutcome::Refused;
                refuse(*refused);
                return;
            }
            // Reached only once commit has returned, so the guard and the status bar are never
            // told of a write that did not happen.
            outcome = WriteOutcome::Written;
            // What the form shows once it is done with the write is nothing typed.
            if (formrules::TypedGuard* g = form ? formrules::findGuard(form->window()) : nullptr)
                g->written();
            if (cycle.done)
                Session::instance().tellDone(*cycle.done);
        },
        form);
    return outcome;
}

void showRefusal(const Refusal& r, QWidget* form) {
    dialogs::warning(r.message, form);
    // An empty name would match any child.
    if (r.field.isEmpty())
        return;
    if (auto* w = form->findChild<QWidget*>(r.field))
        w->setFocus();
}

void refuseTyped(const Refusal& r, QLineEdit* field, QWidget* form, const QString& kept) {
    dialogs::warning(r.message, form);
    // A masked control keeps its shape.
    if (auto* e = qobject_cast<EditControl*>(field))
        e->setText(kept);
    else
        field->setText(kept);
    // What the refusal put back is no typing.
    if (formrules::TypedGuard* g = formrules::findGuard(field->window()))
        g->keepShown({field});
    field->setFocus();
}

} // namespace ui
