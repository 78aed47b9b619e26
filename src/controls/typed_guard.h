#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QLineEdit;
class QObject;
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

// The filter that opens and closes the windows' guards; formrules::install() creates it on the
// application.
QObject* guardFilter(QObject* parent);

} // namespace formrules
