#pragma once

#include "core/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Answers the program's dialogs from a script and keeps what was shown. Installed for the
// lifetime of the object.
class ScriptedDialogs : public dialogs::Provider {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers for the next questions, in order; a question with no answer left gets Cancel/No,
    // a plain message gets Ok.
    void answer(dialogs::Answer a) { answers_.append(a); }
    void answerFile(const QString& path) { files_.append(path); }
    // Runs instead of a modal form: drives it and returns its result code. Without one,
    // modal forms are rejected at once.
    std::function<int(QDialog*)> onModal;
    // Runs while a box or file dialog is up, before it is answered: what the window system does
    // meanwhile (the keyboard given to another window, say).
    std::function<void()> whileShown;

    QList<dialogs::Message> shown; // every message, in order
    QStringList texts() const;     // their texts
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    int beeps = 0;
    QStringList modalForms; // objectName of each modal form run
    // What names a modal form in modalForms. This file stays free of widgets so that the rules'
    // tests can use it; the programs with forms set it at start-up.
    static inline std::function<QString(QDialog*)> nameModal;
    void clear();

    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override;
    int execModal(QDialog* dialog) override;
    void beep() override { ++beeps; }

private:
    QList<dialogs::Answer> answers_;
    QStringList files_;
};
