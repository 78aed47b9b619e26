#include "scripted_dialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    dialogs::setProvider(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    dialogs::setProvider(nullptr);
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& m : shown)
        out << m.text;
    return out;
}

void ScriptedDialogs::clear() {
    shown.clear();
    answers_.clear();
    files_.clear();
    modalForms.clear();
    beeps = 0;
}

dialogs::Answer ScriptedDialogs::message(QWidget*, const dialogs::Message& m) {
    shown.append(m);
    if (whileShown)
        whileShown();
    if (m.buttons == dialogs::Buttons::Ok)
        return dialogs::Answer::Ok;
    if (answers_.isEmpty())
        return m.buttons == dialogs::Buttons::OkCancel ? dialogs::Answer::Cancel
                                                       : dialogs::Answer::No;
    return answers_.takeFirst();
}

QString ScriptedDialogs::openFileName(QWidget*, const QString&, const QString&, const QString&) {
    if (whileShown)
        whileShown();
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    if (whileShown)
        whileShown();
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

int ScriptedDialogs::execModal(QDialog* dialog) {
    modalForms << (nameModal ? nameModal(dialog) : QString());
    if (onModal)
        return onModal(dialog);
    return 0; // QDialog::Rejected
}
