#pragma once

#include "controls/typed_guard.h"
#include "core/refusal.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "registry/shared/record_checks.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QGroupBox;
class QPushButton;

namespace db {
class Database;
}

namespace registry {

// What the equipment registers (monitoring units, workshop equipment) share: questions asked Yes
// or No under "Darvo", the include-or-alter and delete cycle, panels shown one at a time over the
// register while the register, its lists and buttons are locked, and what the clerk typed kept
// until let go (a close clears the form, asking first).
class EquipmentForm : public QDialog {
    Q_OBJECT
public:
    virtual void FormActivate() = 0;
    virtual void LimparClick() = 0;

protected:
    EquipmentForm(const QString& formName, const QString& caption, QWidget* parent);

    static QPushButton* button(const char* caption, const char* name, QWidget* parent);
    bool confirm(const QString& question);
    void refuse(const Refusal& r);
    // An inclusion asks "Confirmar Inclusão ?" first, an alteration nothing; a refusal is shown
    // and its field focused; a key written meanwhile by another workstation gets the primary-key
    // guard message of `table`; a write clears the form.
    // It is the registry forms' write cycle (ui::runWriteCycle): one transaction, refusals
    // keep what was typed.
    void writeRegister(db::Database& db, bool inclusion, const QString& table,
                       const std::function<std::optional<Refusal>()>& op);
    // "Confirmar Exclusão ?", then the deletion in the same write cycle: a refusal (the record
    // no longer stored as loaded) is shown and the form keeps what it shows; a deletion clears
    // the form and is told on the status bar.
    void eraseRegister(db::Database& db, const QString& table,
                       const std::function<std::optional<Refusal>()>& op);

    // The form's part that keeps what the clerk typed and the record loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    // `code` looks a record up; `choices` (a print's panel) hold no values of it; Enter and Tab
    // in `lastField` go on to `save`, the include-or-alter button, which alters the record
    // loaded while its caption says "Alterar" (then it runs `saveClick` only while the form
    // shows that record), and `erase` deletes it.
    void guard(QWidget* code, const QList<QWidget*>& choices, QWidget* lastField, QPushButton* save,
               const std::function<void()>& saveClick, QPushButton* erase,
               const std::function<void()>& eraseClick);

    void setPanels(const QList<QGroupBox*>& panels, const QList<QWidget*>& locked);
    // Shows `panel` (nullptr: none) and locks the rest while one is shown.
    void openPanel(QGroupBox* panel);

    void showEvent(QShowEvent* event) override;

private:
    // `op` in the registry write cycle, the form cleared when it wrote.
    void runCycle(db::Database& db, const QString& table,
                  const std::function<std::optional<Refusal>()>& op, Written done);

    QList<QGroupBox*> panels_;
    QList<QWidget*> locked_;
};

} // namespace registry
