#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// What a registry or entry form wrote without a message.
enum class Written { Included, Altered, Deleted };

// The logged-in session as the forms see it: which companies the user may enter, the list of
// those companies for the forms' company combos, and the one way to switch company. The main
// window installs the selector that actually selects a company and listens to nothing else, so a
// form never reaches into the main window.
class Session : public QObject {
    Q_OBJECT
public:
    static Session& instance();

    // Selects the company (three characters); false when it could not be selected. The current
    // company must stay as it was when false is returned.
    using Selector = std::function<bool(const QString& code)>;
    void setSelector(Selector selector) { selector_ = std::move(selector); }

    // The companies of the logged-in user (U_EMP1..U_EMP10); blank codes are dropped.
    void setAllowedCompanies(const QStringList& codes);
    QStringList allowedCompanies() const { return allowed_; }
    bool mayEnter(const QString& code) const;
    bool loggedIn() const { return loggedIn_; }

    // Every company of the database as "code name", in code order (set by each selection); the
    // forms get only the ones the user may enter.
    void setCompanyList(const QStringList& items);
    QStringList companyItems() const;

    // Switches to another company: refused with a message when the user may not enter it, false
    // when the selector did not find it. Emits companyChanged() on success.
    bool switchCompany(const QString& code);
    // A form reading a record of another company switches to it; with a question, the user is
    // asked first (OK/Cancel) and Cancel switches nothing.
    bool switchForRecord(const QString& code, const QString& question = {});
    // The question the vehicle fields ask before switching to a vehicle's company.
    static QString vehicleQuestion(const QString& code);
    static QString refusedMessage();

    // Admission and log-off, called by the main window.
    void logIn(const QStringList& allowedCompanies);
    void logOff();
    // Hides `form` at every log-off (long-lived forms register themselves here).
    void hideOnLogOff(QObject* form);

    // What a form did that shows no message (a save, a closing, a reopening): the main window
    // writes it on its status bar.
    void tellDone(const QString& what);
    // The same for a record included, altered or deleted: "Registro incluído." and the like.
    void tellDone(Written what);

signals:
    void companyChanged();
    void loggedOff();
    void done(const QString& what);

private:
    Session() = default;
    Selector selector_;
    QStringList allowed_;
    QStringList items_;
    bool loggedIn_ = false;
};
