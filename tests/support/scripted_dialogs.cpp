#include "scripted_dialogs.h"

#include "db/database.h"

#include <QtGlobal>

namespace {

// A clerk may take as long as he likes to answer: no transaction, and none of its locks, waits on
// a box or a modal form, but for the notice of a statement skipped inside a change that goes on.
void noTransactionOpen(const QString& what) {
    if (db::Database::transactionsOpenInThisThread() > 0 &&
        !db::Database::guardedStatementInThisThread())
        qFatal("a dialog shown inside an open transaction: %s", qPrintable(what));
}

} // namespace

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
    noTransactionOpen(m.text);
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
    noTransactionOpen(QStringLiteral("a file to open"));
    if (whileShown)
        whileShown();
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    noTransactionOpen(QStringLiteral("a file to save"));
    if (whileShown)
        whileShown();
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

int ScriptedDialogs::execModal(QDialog* dialog) {
    modalForms << (nameModal ? nameModal(dialog) : QString());
    noTransactionOpen(QStringLiteral("the modal form ") + modalForms.last());
    if (onModal)
        return onModal(dialog);
    return 0; // QDialog::Rejected
}
