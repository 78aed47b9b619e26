#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Every message box, confirmation, file dialog and modal form of the program goes through here,
// so that tests can answer them from a script and read back what was shown, word for word.
namespace dialogs {

enum class Icon { Information, Warning, Critical, Question, None };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    Icon icon = Icon::Information;
    QString caption;
    QString text;
    Buttons buttons = Buttons::Ok;
    bool defaultNo = false; // a Yes/No question that Enter answers No
};

class Provider {
public:
    virtual ~Provider() = default;
    virtual Answer message(QWidget* parent, const Message& m) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // Runs a modal form and returns its result code (QDialog::Accepted / Rejected).
    virtual int execModal(QDialog* dialog) = 0;
    virtual void beep() = 0;
};

// The window in use when a box or modal form opens, and what gives it the keyboard back once
// that closed (without a window manager nothing else does).
struct CallingWindow {
    QWidget* window = nullptr;
    std::function<void()> giveBack;
};
// `owner`: the owner of a box or file dialog; `modal`: the modal form about to run.
using WindowTracker = std::function<CallingWindow(QWidget* owner, QDialog* modal)>;

// The widget side installs the real boxes and its window tracker at start-up; before that, or in
// a program without windows, messages go to the log and questions are answered no.
void setStandardProvider(Provider* provider);
void setWindowTracker(WindowTracker tracker);
void setProvider(Provider* provider); // a test's script; nullptr restores the standard one
Provider& provider();

Answer message(QWidget* parent, const Message& m);
void information(const QString& text, QWidget* parent = nullptr);
void warning(const QString& text, QWidget* parent = nullptr);
void error(const QString& text, QWidget* parent = nullptr);
// OK/Cancel question with the information icon; true when OK.
bool okCancel(const QString& text, QWidget* parent = nullptr, Icon icon = Icon::Information);
// Yes/No question; true when Yes. `defaultNo`: Enter answers No, for a step that is hard to undo.
bool yesNo(const QString& text, const QString& caption = {}, QWidget* parent = nullptr,
           bool defaultNo = false);
QString openFileName(const QString& caption, const QString& dir = {}, const QString& filter = {},
                     QWidget* parent = nullptr);
QString saveFileName(const QString& caption, const QString& dir = {}, const QString& filter = {},
                     QWidget* parent = nullptr);
int execModal(QDialog* dialog);
void beep();
// How many messages, beeps and modal forms the program has shown so far: what a step said is the
// difference across it (a field's exit that said something refused, warned or asked).
unsigned long said();

} // namespace dialogs
