#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// The layout and keyboard rules every window of the program follows. install() puts them on the
// application once; from then on each window gets them when it is shown, so a form does nothing
// to have them:
// - an edit field is as wide as its longest allowed text (its mask, or MaxLength characters) in
//   its own font, and a tab bar shows all its tabs;
// - a window opens at a size that holds its layout and its full title, centred on the window
//   that owns it (else on the screen), and never larger than the screen;
// - a read-only field looks read-only (the window's colour, not a box to type in) and is no stop
//   of Tab;
// - F4 or Alt+Down in a field opens the picker of the "..." button beside it;
// - Ctrl+Tab and Ctrl+Shift+Tab turn the page of the window's tabs from any field;
// - Tab and Shift+Tab take the keyboard out of a grid or list, to the controls around it; there
//   Ctrl+Tab and Ctrl+Shift+Tab move between its cells;
// - a click in an empty masked field (dates, times, supplier codes) puts the cursor on the first
//   position of the mask;
// - Enter, Esc and F1 as keyboard_rules.h says.
namespace formrules {

// The widest text a field can hold, as it shows it: its mask with every position filled (digits
// as "0", letters as "W"), or as many characters as its limit (the control's length, else the
// line's), each the widest character it may take: digits for number and numeric code fields,
// capitals (accented ones too) and digits for free text (a free text longer than 80 characters
// shows 80 and scrolls); a password shows its dots. Empty when the field has no limit.
QString longestText(const QLineEdit* field);
// The width that shows longestText() whole: the text in the field's font plus its frame and
// margins. 0 when the field has no limit.
int neededWidth(const QLineEdit* field);
// The width a field has for its text (its width less frame and margins).
int textRoom(const QLineEdit* field);

// Fields as wide as they need, tab bars that show every tab.
void fitFields(QWidget* window);
// Size and place as a window opens.
void place(QWidget* window);
// The "..." button that opens the picker of a field: the one named on the field by
// setSearchButton(), else the "..." button right of the field on its row. Null when none.
QPushButton* searchButtonOf(const QLineEdit* field);
void setSearchButton(QLineEdit* field, QPushButton* button);

// Whether the rules apply to a window: forms and pickers, not Qt's own boxes, menus or the
// main window.
bool appliesTo(const QWidget* window);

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
    // Shows again what was kept.
    void restore() const;

private:
    QList<QPointer<QWidget>> fields_;
    QStringList texts_;
};

// A control whose value the program sets for itself (the company combo follows the company the
// program works in): never among the value fields, so no guard takes it for typing.
void setNotTyped(QWidget* control);
bool notTyped(const QWidget* control);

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

// What the clerk typed over a form's values, kept until let go: the form keeps what it shows
// each time it loads or clears its fields (keepShown()), and asks before a close, a reload or
// the program's end would lose what was typed since. Every entry form has one (guardOf()), by
// being an entry form: what it shows as its window opens is kept, and closing the window, by
// "&Sair", Esc, its close box or the program's end, asks first. `keys` (the fields, or the groups
// of fields, that look a record up) are not values of the record; the panels beside them
// describe the keys looked up last, and go back with them. Keys that name a stored record lose
// nothing when the form closes; keys typed for no stored record (a new record begun) are asked
// about as values are. What the program proposes (propose()) is never typing.
class TypedGuard {
public:
    explicit TypedGuard(QWidget* form, const QList<QWidget*>& keys = {});
    ~TypedGuard();
    TypedGuard(const TypedGuard&) = delete;
    TypedGuard& operator=(const TypedGuard&) = delete;

    QWidget* form() const { return form_; }
    void addKeys(const QList<QWidget*>& keys);
    // Fields that choose what a list shows, what the keys are looked up among or how a print
    // goes (periods, filters, a condition, copies): neither values of the record nor its keys,
    // inside a group of keys too.
    void addChoices(const QList<QWidget*>& choices);
    // A value the form holds outside its fields (the rows of a grid), as text.
    void alsoKeep(std::function<QString()> value) { extra_ = std::move(value); }
    void keepShown();
    // What `fields` show now counts as shown, the rest of the form as kept before: a line taken
    // from its boxes leaves nothing typed in them.
    void keepShown(const QList<QWidget*>& fields);
    // The program writes a proposal into `fields` (the next sequence, an odometer reading,
    // today's date, dates emptied for a new period) by `write`: what they show then is no
    // typing, whatever the clerk typed elsewhere.
    template <class Write> void propose(const QList<QWidget*>& fields, const Write& write) {
        write();
        keepShown(fields);
    }
    // The values the clerk typed since they were kept (not the keys).
    bool typedOver() const;
    // What closing or quitting would lose: typed values, or keys typed for no stored record.
    bool wouldLose() const;
    // Nothing typed over the values would be lost, or the clerk lets it go: before another
    // record or company replaces them.
    bool mayLose();
    // At each look-up by the keys, with whether it found a record: true when the record may
    // be shown (nothing typed would be lost, or the clerk lets it go). False when the typed
    // values stay: the keys are those looked up last (no question), or the clerk keeps the
    // values and the keys, with their panels, go back to those looked up last.
    bool mayShow(bool found);
    // A look-up by the keys through `read` (an optional record): the record and whether it may
    // be shown; when it may not, the record the keys hold now (the one shown, or none).
    template <class Read> auto lookUp(const Read& read) -> std::pair<decltype(read()), bool> {
        auto found = read();
        const bool show = mayShow(found.has_value());
        if (!show)
            found = read();
        else if (found)
            keysFound();
        return {std::move(found), show};
    }
    // The keys as they are now name a stored record (a look-up found it and replaces nothing
    // typed): closing loses nothing typed in them.
    void keysFound();

    // What closing the window does once the clerk lets typed values go: `clear` (the form's
    // "&Limpar"), what it leaves not typed. By default the form shows again what was kept.
    void clearsOnClose(std::function<void()> clear);
    // The form keeps what it shows across a close, for the next time it is opened: closing
    // asks nothing, the program's end does.
    void keepsOnClose() { keepsOnClose_ = true; }
    // The start of a close: false when the clerk keeps what was typed.
    bool closing();
    // The program ends: false when the clerk keeps what was typed (the form shown with it).
    bool quitting();

    // The window opens: what it shows then is kept, unless it still holds what was typed before
    // it was last closed.
    void opening();
    void opened();

private:
    QList<QWidget*> keyFields() const;
    void keepLookedUp();

    QWidget* form_;
    QList<QPointer<QWidget>> keys_, choices_;
    ShownValues shown_, lookedUp_, keyPanels_, keysShown_;
    std::function<QString()> extra_;
    QString keptExtra_;
    // Nothing was kept yet: nothing can have been typed over it.
    bool kept_ = false;
    std::function<void()> clear_;
    bool keepsOnClose_ = false;
    bool typedAtOpening_ = false;
};

// The guard of `form`'s window: the one the form made, else one made now, which the form owns.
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

// Puts the rules on the application (the program's start and the test programs call it once).
void install();

} // namespace formrules
