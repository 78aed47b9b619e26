/*
 * Common base of the equipment dialogs: it asks for confirmation, runs the write or deletion a
 * form passes in, reports what went wrong and clears the form after success. Forms supply
 * LimparClick and FormActivate, and can register panels that lock other controls while open.
 */
#include "registry/equipment_form.h"

#include "core/dialogs.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "registry/catalogue_form.h"
#include "registry/form_parts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

namespace registry {

EquipmentForm::EquipmentForm(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
}

QPushButton* EquipmentForm::button(const char* caption, const char* name, QWidget* parent) {
    return parts::named(new QPushButton(QString::fromUtf8(caption), parent),
                        QString::fromLatin1(name));
}

bool EquipmentForm::confirm(const QString& question) {
    return dialogs::yesNo(question, QStringLiteral("Darvo"), this);
}

// r.field is matched against object names, so a control must be named as the rules name its field.
// When none matches, the focus stays where it is.
void EquipmentForm::refuse(const Refusal& r) {
    dialogs::warning(r.message, this);
    if (auto* w = findChild<QWidget*>(r.field))
        w->setFocus();
}

void EquipmentForm::writeRegister(bool inclusion, const QString& table,
                                  const std::function<std::optional<Refusal>()>& op) {
    db::runHandled(
        [&] {
            // An alteration is written without a question.
            if (inclusion && !confirm(QStringLiteral("Confirmar Inclusão ?")))
                return;
            std::optional<Refusal> refused;
            // A duplicate key is caught here, ahead of runHandled, to name the table in its
            // message. As after a refusal, the form keeps what was typed.
            try {
                refused = op();
            } catch (const db::DuplicateKey&) {
                dialogs::error(primaryKeyGuardMessage(windowTitle(), table), this);
                return;
            }
            if (refused) {
                refuse(*refused);
                return;
            }
            LimparClick();
        },
        this);
}

void EquipmentForm::eraseRegister(const std::function<void()>& op) {
    db::runHandled(
        [&] {
            if (!confirm(QStringLiteral("Confirmar Exclusão ?")))
                return;
            op();
            LimparClick();
        },
        this);
}

void EquipmentForm::setPanels(const QList<QGroupBox*>& panels, const QList<QWidget*>& locked) {
    panels_ = panels;
    locked_ = locked;
    for (QGroupBox* p : panels_)
        p->hide();
}

// One panel is visible at a time; nullptr hides them all and enables the locked controls again.
void EquipmentForm::openPanel(QGroupBox* panel) {
    for (QWidget* w : locked_)
        w->setEnabled(panel == nullptr);
    for (QGroupBox* p : panels_)
        p->setVisible(p == panel);
}

void EquipmentForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not activate the form anew.
    if (!event->spontaneous())
        FormActivate();
}

} // namespace registry
