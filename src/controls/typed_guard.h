#pragma once

#include "core/shown_keys.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QWidget;

// What the clerk typed into a form, never dropped without asking: the guard every entry form has,
// put on the application once by formrules::install(), which keeps what a window shows as it
// opens and asks before a close or the program's end would lose what was typed since.
namespace formrules {

// What a form's value fields showed when it last loaded or cleared them, to tell whether the
// clerk has typed over them since; a form asks before a reload or a close would lose that. A
// field is a line edit (its text; an empty mask reads as no text), a check box or radio button
// (checked or not) or a combo (its choice); a label (its text) is kept to be shown again.
class ShownValues {
public:
    // Remembers what `fields` show now (and which fields they are).
    void keep(const QList<QWidget*>& fields);
    void keep(const QList<QLineEdit*>& fields);
    // Remembers what those of `fields` already kept show now; the others stay as kept.
    void keepAgain(const QList<QWidget*>& fields);
    // Something shown differs from what was kept in a field the clerk can type into (enabled,
    // not read-only); a field kept empty that shows what its own exit proposed
    // (EditControl::showsProposal()) does not.
    bool typedOver() const;
    // The fields (of `among`; all when empty) typed over so.
    QList<QWidget*> typedFields(const QList<QWidget*>& among = {}) const;
    // Shows again what was kept.
    void restore() const;

private:
    QList<QPointer<QWidget>> fields_;
    QStringList texts_;
};

// The value fields of `form`'s own window (line edits, check boxes, radio buttons, combos),
// less those in `except`, the parts of them (a combo's line) and those set not typed.
QList<QWidget*> valueFields(QWidget* form, const QList<QWidget*>& except = {});
// The panels that describe `field` (a vehicle's plate, a sector's name): the framed labels right
// of it on its row, before the next field.
QList<QWidget*> panelsBeside(const QWidget* field);

inline const QString DiscardTyped =
    QStringLiteral("Os valores digitados não foram gravados. Descartar os valores digitados ?");
// Asks DiscardTyped (Enter answers No); true when the clerk lets them go.
bool discardTyped(QWidget* form);

// What every entry form has by being one, kept once for the form by its form base (guardOf()),
// never by the form itself:
// - what it showed when nothing was typed: taken as its window opens, and at the end of the
//   handling in which it showed a stored record (recordShown(), lookUp()), wrote one (written()),
//   was cleared ("&Limpar", or a replacement the clerk let go: mayLose()), so that the program's
//   own writes (a record shown, the fields a clear empties, a proposal) are never typing;
// - the question DiscardTyped before a close, a reload or the program's end would lose what was
//   typed since, and only then. `keys` (the fields, or groups of fields, that look a record up)
//   are not values of the record; the panels beside them describe the keys looked up last, and
//   go back with them. Keys that name a stored record lose nothing when the form closes; codes
//   typed for no stored record (a new record begun) are asked about as values are, a date alone
//   begins nothing. What the program proposes (propose()) is never typing;
// - "&Limpar" that leaves nothing typed: a field typed into and not left shows its value again
//   and is no longer in bold;
// - the record it loaded (its company and its keys as shown), and its actions on that record
//   (actsOnLoaded()), which run only while the form still shows it: the keys on the screen and
//   the company the program works in must be those it was read by, else the form says why and
//   nothing runs, before any question.
class TypedGuard : public QObject {
public:
    // Made by guardOf() as a part of the form.
    explicit TypedGuard(QWidget* form);
    ~TypedGuard() override;
    TypedGuard(const TypedGuard&) = delete;
    TypedGuard& operator=(const TypedGuard&) = delete;

    QWidget* form() const { return form_; }

    // What the form is made of, as its base builds it.
    void addKeys(const QList<QWidget*>& keys);
    // Fields that choose what a list shows, what the keys are looked up among or how a print
    // goes (periods, filters, a condition, copies): neither values of the record nor its keys,
    // inside a group of keys too.
    void addChoices(const QList<QWidget*>& choices);
    // A value the form holds outside its fields (the rows of a grid), as text.
    void alsoKeep(std::function<QString()> value) { extra_ = std::move(value); }
    // The keys of the record loaded when they are not what the key fields show (a booking chosen
    // from a list).
    void keysShownBy(std::function<QStringList()> keys) { keysOf_ = std::move(keys); }
    // The form's records belong to no company (a catalogue): a company switched elsewhere leaves
    // the record shown the one loaded.
    void recordsOfNoCompany() { companyOwned_ = false; }
    bool recordsOfACompany() const { return companyOwned_; }
    // What the form calls its record in a refusal, article first ("o abastecimento consultado").
    void setRecordName(const QString& what) { recordName_ = what; }

    // An action on the record loaded (an alteration, a deletion, a storing of the keys looked
    // up): pressed, `handler` runs only while the form shows that record. `applies`, when given,
    // says whether the button acts on the record loaded now (a button that includes a new record
    // and alters one found).
    void actsOnLoaded(QAbstractButton* button, KeyAction action, std::function<void()> handler,
                      std::function<bool()> applies = {});
    struct Action {
        QPointer<QAbstractButton> button;
        KeyAction action;
        std::function<bool()> applies;
    };
    // The actions on the record loaded, as declared.
    QList<Action> actions() const { return actions_; }
    // The check the actions pass, for an action that is no button (a grid's row removed): true
    // while the form shows the record loaded; otherwise says why and false.
    bool showsLoaded(KeyAction action);
    std::optional<Refusal> refuseUnlessShown(KeyAction action);
    // The record loaded: the company it was read in and its keys as the form showed them.
    std::optional<ShownKeys> loaded();

    // A stored record is shown: at the end of the handling, what shows is not typed and the keys
    // shown name the record loaded, read in `company` (the program's, when not given).
    void recordShown(const QString& company = {});
    // The keys name a stored record, now the record loaded, in the company the program works in;
    // what the form shows besides (a procedure's own values) is as typed as it was.
    void keysFound();
    // A write went through: at the end of the handling, what shows is not typed; the keys shown,
    // when they are all given, name the record written.
    void written();
    // The form cleared itself (its "&Limpar" pressed, or its clear run by its base after a
    // deletion or a cancelled question): what was typed and never left goes, and at the end of
    // the handling what shows is not typed and no record is loaded.
    void cleared();
    // The program writes into `fields` (a proposal, a refused value taken back, a panel opened
    // anew): what they show now is no typing, whatever the clerk typed elsewhere.
    void keepShown(const QList<QWidget*>& fields);
    // The program writes a proposal into `fields` (the next sequence, an odometer reading,
    // today's date, dates emptied for a new period) by `write`.
    template <class Write> void propose(const QList<QWidget*>& fields, const Write& write) {
        write();
        keepShown(fields);
    }
    // The values the clerk typed since they were kept (not the keys).
    bool typedOver();
    // The same in `fields` only (a panel's).
    bool typedOver(const QList<QWidget*>& fields);
    // What closing or quitting would lose: typed values, or codes typed for no stored record.
    bool wouldLose();
    // Nothing typed over the values would be lost, or the clerk lets it go: before another
    // record or company replaces them, which leaves nothing typed.
    bool mayLose();
    // The same for the values of `fields` (a panel about to close).
    bool mayLose(const QList<QWidget*>& fields);
    // At each look-up by the keys, with whether it found a record: true when the record may
    // be shown (nothing typed would be lost, or the clerk lets it go). False when the typed
    // values stay: the keys are those looked up last (no question), or the clerk keeps the
    // values and the keys, with their panels, go back to those looked up last.
    bool mayShow(bool found);
    // A look-up by the keys through `read` (an optional record): the record and whether it may
    // be shown; when it may not, the record the keys hold now (the one shown, or none). A record
    // found and shown is the record loaded (recordShown()).
    template <class Read> auto lookUp(const Read& read) -> std::pair<decltype(read()), bool> {
        auto found = read();
        const bool show = mayShow(found.has_value());
        if (!show)
            found = read();
        else if (found)
            recordShown();
        else
            loaded_.reset();
        return {std::move(found), show};
    }

    // What closing the window does once the clerk lets typed values go: `clear` (the form's
    // "&Limpar"), what it leaves not typed. By default the form shows again what was kept.
    void clearsOnClose(std::function<void()> clear);
    // The form keeps what it shows across a close, for the next time it is opened: closing
    // asks nothing, the program's end does.
    void keepsOnClose() { keepsOnClose_ = true; }
    bool keptOnClose() const { return keepsOnClose_; }
    // The start of a close: false when the clerk keeps what was typed.
    bool closing();
    // The program ends: false when the clerk keeps what was typed (the form shown with it, the
    // keyboard back in it).
    bool quitting();

    // The window opens: what it shows then is kept, unless it still holds what was typed before
    // it was last closed.
    void opening();
    void opened();
    // The moment's snapshot, once the handling that made it has ended: the exit of a field or the
    // action of a button that made it, else before the next key or click reaches the form, or
    // anything asks what was typed.
    void settle();

    // The fields that hold the keys (the line of a group of keys).
    QList<QWidget*> keyFields() const;

private:
    enum class Moment { None, Opened, Shown, Written, Cleared };
    void keepShown();
    void mark(Moment moment);
    QStringList keysNow() const;
    ShownKeys shownNow() const;
    bool keysBeginARecord();
    void keepLookedUp();
    void watchButtons();
    void giveKeyboardBack(QWidget* field);

    QWidget* form_;
    QList<QPointer<QWidget>> keys_, choices_;
    ShownValues shown_, lookedUp_, keyPanels_, keysShown_;
    std::function<QString()> extra_;
    std::function<QStringList()> keysOf_;
    QString keptExtra_;
    // Nothing was kept yet: nothing can have been typed over it.
    bool kept_ = false;
    Moment pending_ = Moment::None;
    std::optional<ShownKeys> loaded_;
    bool companyOwned_ = true;
    QString recordName_ = RecordLookedUp;
    QList<Action> actions_;
    std::function<void()> clear_;
    bool keepsOnClose_ = false;
    bool typedAtOpening_ = false;
};

// The guard of `form`'s window: the one its base made, else one made now, a part of the form.
TypedGuard& guardOf(QWidget* form);
// The guard of `window`; null when it has none.
TypedGuard* findGuard(const QWidget* window);
// A form whose fields choose what it shows or does (a look-up, a report, a process run on a
// day) rather than hold values to store: it has no guard, and asks nothing when it closes.
void holdsNoValues(QWidget* form);
// What makes `form` an entry form, applied to every form the program opens from its menu: its
// guard, unless it holds no values. Enter, Esc and F1 come with every window (keyboard_rules.h).
void entryForm(QWidget* form);
// The program ends: every form that would lose typed values asks, each shown to the clerk;
// false when the clerk keeps them (the program stays).
bool mayQuit();

// The filter that opens and closes the windows' guards; formrules::install() creates it on the
// application.
QObject* guardFilter(QObject* parent);

} // namespace formrules
