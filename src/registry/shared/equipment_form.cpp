/*
 * Gives equipment forms a common way to confirm, write, report and reset. guard ties the save and
 * erase buttons to the loaded record, and the form's click handlers can pass their write to
 * writeRegister or eraseRegister. Both end in runCycle, which shows a refusal on the field it
 * names or, after a completed write, clears the form through LimparClick.
 */
#include "registry/shared/equipment_form.h"

#include "controls/keyboard_rules.h"
#include "core/dialogs.h"
#include "db/error_policy.h"
#include "registry/shared/catalogue_form.h"
#include "registry/shared/form_parts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

namespace registry {

EquipmentForm::EquipmentForm(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    typed().clearsOnClose([this] { LimparClick(); });
}

void EquipmentForm::guard(QWidget* code, const QList<QWidget*>& choices, QWidget* lastField,
                          QPushButton* save, const std::function<void()>& saveClick,
                          QPushButton* erase, const std::function<void()>& eraseClick) {
    typed().addKeys({code});
    typed().addChoices(choices);
    // The caption decides whether a save is an alteration: "&Alterar" without its mnemonic mark
    // matches, other captions do not. Renaming the button therefore means changing this text too.
    typed().actsOnLoaded(save, KeyAction::Alteration, saveClick,
                         [save] { return save->text().remove(u'&') == u"Alterar"; });
    typed().actsOnLoaded(erase, KeyAction::Deletion, eraseClick);
    keyboardrules::setEnterGoesOn(lastField, {save});
    setTabOrder(lastField, save);
}

QPushButton* EquipmentForm::button(const char* caption, const char* name, QWidget* parent) {
    return parts::named(new QPushButton(QString::fromUtf8(caption), parent),
                        QString::fromLatin1(name));
}

bool EquipmentForm::confirm(const QString& question) {
    return dialogs::yesNo(question, QStringLiteral("Darvo"), this);
}

void EquipmentForm::refuse(const Refusal& r) {
    dialogs::warning(r.message, this);
    // The refusal's field is matched against objectName; when no child has that name, the message
    // is shown and the focus is not moved.
    if (auto* w = findChild<QWidget*>(r.field))
        w->setFocus();
}

void EquipmentForm::writeRegister(db::Database& db, bool inclusion, const QString& table,
                                  const ui::WriteStep& op) {
    // Only an inclusion asks here; an alteration goes straight to the cycle.
    if (inclusion && !confirm(QStringLiteral("Confirmar Inclusão ?")))
        return;
    runCycle(db, table, op, inclusion ? Written::Included : Written::Altered);
}

void EquipmentForm::eraseRegister(db::Database& db, const QString& table, const ui::WriteStep& op) {
    if (!confirm(QStringLiteral("Confirmar Exclusão ?")))
        return;
    runCycle(db, table, op, Written::Deleted);
}

void EquipmentForm::runCycle(db::Database& db, const QString& table, const ui::WriteStep& op,
                             Written done) {
    const ui::WriteCycle cycle{{}, {}, op, primaryKeyGuardMessage(windowTitle(), table), done};
    // Any outcome other than Written leaves the form uncleared, so the entries can be corrected
    // and sent again.
    if (ui::runWriteCycle(
            db, cycle, [this](const Refusal& r) { refuse(r); }, this) == ui::WriteOutcome::Written)
        LimparClick();
}

void EquipmentForm::setPanels(const QList<QGroupBox*>& panels, const QList<QWidget*>& locked) {
    panels_ = panels;
    locked_ = locked;
    for (QGroupBox* p : panels_)
        p->hide();
}

// Null closes the panels: none equals it, so all are hidden and the locked widgets enabled.
// Otherwise only `panel` shows while those widgets are disabled. Before setPanels both lists are
// empty and the call changes nothing.
void EquipmentForm::openPanel(QGroupBox* panel) {
    for (QWidget* w : locked_)
        w->setEnabled(panel == nullptr);
    for (QGroupBox* p : panels_)
        p->setVisible(p == panel);
}

void EquipmentForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and do not run FormActivate again.
    if (!event->spontaneous())
        FormActivate();
}

} // namespace registry
