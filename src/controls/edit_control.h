#pragma once

#include "core/refusal.h"

#include <QLineEdit>
#include <QString>

// What the five data-entry controls have in common: bold while focused, whole text selected on
// entry, a per-class key filter, the control's own normalisation when the focus leaves it before
// the form hears of the exit, and the author's note behind the keys K, V and T.
//
// Forms connect to exited() (not to focus events): it is emitted after the normalisation, so the
// form always sees the finished value. keyTyped() gives the form each typed character after the
// filter; a refused character arrives as the null character. Enter, once the form has seen it,
// goes to the keyboard rules, which move the keyboard on to the next field in a form
// (keyboardrules::moveOn()); elsewhere the line has it.
//
// Masked controls (date, time) keep their separators and a blank in every untyped position, so
// their text always has the full width ("  /  /    " for an empty date). Editing overwrites.
class EditControl : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    int tag() const { return tag_; }
    void setTag(int tag);
    // 0 means no limit. A field of digits (a whole number, a numeric code) takes one digit more
    // than its length as it is typed and refuses the value on exit, with tooManyDigits(): 150 is
    // never cut to code 15 without a word.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    static QString tooManyDigits(int digits);

    // Writing the text from code runs no normalisation; a masked control keeps its shape.
    void setText(const QString& text);
    // Does everything leaving the field does: the control's own normalisation, then exited()
    // unless the control refused the value. Look-ups call it after writing the field.
    void leave();

    static bool isDigit09(QChar c) { return c >= u'0' && c <= u'9'; }
    // A field is running its exit now.
    static bool leavingNow() { return leaving_ != nullptr; }

    // Number fields of counts and quantities that cannot be negative (km, tyres, executions, the
    // litres and readings the ledgers post) refuse a negative value on exit: the message, the
    // previous value, the focus kept. Their writes refuse one again (refuseNegative()).
    bool acceptsNegative() const { return acceptsNegative_; }
    void setAcceptsNegative(bool on) { acceptsNegative_ = on; }
    static inline const QString& NegativeRefused = NegativeQuantity;

    // The field shows what its own exit wrote into it when it was left empty (today's date in a
    // day left blank): the program's value, not the clerk's typing.
    bool showsProposal() const { return !proposal_.isEmpty() && QLineEdit::text() == proposal_; }
    // The field holds a value the clerk gave (typed, picked, or loaded by the form): neither blank
    // (a masked field with every position blank) nor what its own exit proposed.
    bool holdsGivenValue() const;

    // What Enter does once the form has seen it: true when it moved the keyboard on. The keyboard
    // rules set it when they are put on the application.
    static void setEnterMovesOn(bool (*moveOn)(EditControl* field)) { enterMovesOn_ = moveOn; }
    // What follows each exit, once the form has heard it: the guard of typed values sets it.
    static void setAfterExit(void (*afterExit)(EditControl* field)) { afterExit_ = afterExit; }

    // What was typed and never left goes, as a form's clear wants: the field shows its value
    // again and is no longer in bold. The field that has the keyboard keeps what it holds.
    void dropTyping();

    // The blank text of a masked control; empty for the others.
    const QString& maskTemplate() const { return template_; }
    // The author's-note key state: empty at first, else three slots for K, V and T.
    const QString& authorKeys() const { return keys_; }

signals:
    void exited();
    void keyTyped(QChar key);

protected:
    explicit EditControl(QWidget* parent);

    // Makes the control masked: `blankTemplate` holds the separators and a blank where a digit
    // goes, e.g. "  :  ".
    void setMaskTemplate(const QString& blankTemplate);
    // Fits any text to the mask: kept position by position when it has the mask's shape, else its
    // digits fill the positions in order.
    QString conformToMask(const QString& text) const;
    // Settings of the author's note of this class.
    void setNoteScroll(int range, int wrapAt) {
        noteRange_ = range;
        noteWrapAt_ = wrapAt;
    }
    // The time control leaves the key state alone on entry and exit.
    void setKeysSurviveFocus(bool survive) { keysSurviveFocus_ = survive; }

    // The character that goes on for a typed one: itself, another one, or null (discarded).
    virtual QChar filterKey(QChar typed) const = 0;
    // The exit writes a value of the control's own into a field left empty.
    void propose(const QString& text);
    // A refused value keeps the focus in the field, which counts as entered again.
    void keepFocus();
    // The refusal of a negative value where none is accepted: the message, then keepFocus().
    void refuseNegative();
    // Shows the control's value over what was typed (the number fields keep a value apart).
    virtual void showValue() {}
    // Whether the field holds digits only, counted against its length on exit.
    virtual bool countsDigits() const { return false; }
    // The field holds more digits than its length: the message, then keepFocus(). The control
    // shows its previous value again first.
    bool digitsBeyondLength() const;
    void refuseDigitsBeyondLength();
    // The text the field showed when it was entered.
    const QString& enteredText() const { return enteredText_; }
    // Extra work on entry, before the text is selected.
    virtual void enterField() {}
    // The exit normalisation; false when the value was refused and the form must not hear of it.
    virtual bool normalise() = 0;
    // Cleans text that reached the field other than by typing (paste, drop).
    virtual QString sanitize(const QString& text) const;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enterNow();
    void setBold(bool bold);
    void watchAuthorKeys(QChar typed);
    void forgetCompleteKeys();
    void typeIntoMask(QChar digit);
    void blankInMask(bool backwards);

    int tag_ = 0;
    int maxLength_ = 0;
    QString template_;
    QString keys_;
    QString proposal_;
    QString enteredText_;
    int noteRange_ = 830;
    int noteWrapAt_ = 552;
    bool keysSurviveFocus_ = false;
    bool acceptsNegative_ = true;
    bool entered_ = false;
    static inline bool (*enterMovesOn_)(EditControl*) = nullptr;
    static inline void (*afterExit_)(EditControl*) = nullptr;
    // The field running its exit; focus moves that it causes are not entries or exits of others.
    static inline EditControl* leaving_ = nullptr;
};
