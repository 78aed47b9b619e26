#include "controls/edit_control.h"

#include "controls/author_note.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

namespace {

constexpr QChar Backspace{u'\b'};
constexpr QChar Enter{u'\r'};
// QLineEdit's own "no limit".
constexpr int Unlimited = 32767;

// The character a key types, as the key filters see it: printable text, Backspace and Enter.
// Shortcuts, navigation, Tab and Escape type nothing and keep their usual meaning.
QChar typedChar(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace)
        return Backspace;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return Enter;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return {};
    return text.at(0);
}

bool isMaskSlot(const QString& blankTemplate, qsizetype i) {
    return blankTemplate.at(i) == u' ';
}

// Blanks the selected slots of a masked text `t`; what is typed next goes at the selection's
// start. False without a selection.
bool blankSelection(const QLineEdit& field, const QString& blankTemplate, QString& t, int& pos) {
    if (!field.hasSelectedText())
        return false;
    pos = field.selectionStart();
    for (qsizetype i = pos; i < pos + field.selectedText().size(); ++i)
        if (isMaskSlot(blankTemplate, i))
            t[i] = u' ';
    return true;
}

} // namespace

EditControl::EditControl(QWidget* parent)
    : QLineEdit(parent) {
    QLineEdit::setMaxLength(Unlimited);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        proposal_.clear();
        const QString clean = sanitize(edited);
        if (clean == edited)
            return;
        const int cursor = cursorPosition();
        QLineEdit::setText(clean);
        setCursorPosition(qMin<int>(cursor, clean.size()));
    });
}

void EditControl::setTag(int tag) {
    tag_ = tag;
    // The tag may make the field one of digits.
    if (maxLength_ > 0)
        setMaxLength(maxLength_);
}

void EditControl::setMaxLength(int length) {
    maxLength_ = length;
    // Limits typing; what the field already shows stays whole. A digit too many gets in, so that
    // the exit says it does not fit rather than the key going nowhere.
    const int typed = length + (countsDigits() ? 1 : 0);
    if (template_.isEmpty())
        QLineEdit::setMaxLength(length > 0 ? std::max(typed, int(QLineEdit::text().size()))
                                           : Unlimited);
}

QString EditControl::tooManyDigits(int digits) {
    return digits == 1 ? QStringLiteral("O campo aceita no máximo 1 dígito.")
                       : QStringLiteral("O campo aceita no máximo %1 dígitos.").arg(digits);
}

bool EditControl::digitsBeyondLength() const {
    if (maxLength_ <= 0 || !countsDigits())
        return false;
    const QString t = QLineEdit::text();
    return std::count_if(t.begin(), t.end(), [](QChar c) { return isDigit09(c); }) > maxLength_;
}

void EditControl::refuseDigitsBeyondLength() {
    dialogs::warning(tooManyDigits(maxLength_), this);
    keepFocus();
}

void EditControl::setText(const QString& text) {
    proposal_.clear();
    if (template_.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    QLineEdit::setText(conformToMask(text));
    if (QLineEdit::text() == template_)
        setCursorPosition(0);
}

void EditControl::propose(const QString& text) {
    // Known as the proposal before the text changes: whoever follows the text sees it as such.
    proposal_ = template_.isEmpty() ? text : conformToMask(text);
    QLineEdit::setText(proposal_);
}

bool EditControl::holdsGivenValue() const {
    if (showsProposal())
        return false;
    const QString t = QLineEdit::text();
    if (template_.isEmpty())
        return !t.trimmed().isEmpty();
    for (qsizetype i = 0; i < t.size() && i < template_.size(); ++i)
        if (isMaskSlot(template_, i) && t.at(i) != u' ')
            return true;
    return false;
}

void EditControl::setMaskTemplate(const QString& blankTemplate) {
    template_ = blankTemplate;
    QLineEdit::setMaxLength(int(blankTemplate.size()));
    QLineEdit::setText(blankTemplate);
}

QString EditControl::conformToMask(const QString& text) const {
    if (text.size() <= template_.size()) {
        bool sameShape = true;
        for (qsizetype i = 0; i < text.size() && sameShape; ++i) {
            const QChar c = text.at(i);
            sameShape =
                isMaskSlot(template_, i) ? (isDigit09(c) || c == u' ') : c == template_.at(i);
        }
        if (sameShape)
            return text + template_.mid(text.size());
    }
    QString out = template_;
    qsizetype slot = 0;
    for (QChar c : text) {
        if (!isDigit09(c))
            continue;
        while (slot < out.size() && !isMaskSlot(template_, slot))
            ++slot;
        if (slot >= out.size())
            break;
        out[slot++] = c;
    }
    return out;
}

QString EditControl::sanitize(const QString& text) const {
    if (!template_.isEmpty())
        return conformToMask(text);
    QString out;
    for (QChar c : text) {
        const QChar kept = filterKey(c);
        if (!kept.isNull())
            out += kept;
    }
    return out;
}

void EditControl::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void EditControl::forgetCompleteKeys() {
    if (!keysSurviveFocus_ && keys_ == QStringLiteral("KVT"))
        keys_.clear();
}

void EditControl::enterNow() {
    entered_ = true;
    enteredText_ = QLineEdit::text();
    setBold(true);
    forgetCompleteKeys();
    enterField();
    selectAll();
}

void EditControl::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from another window or a menu to a field already entered is no new entry;
    // neither is a focus that only passes by while another field finishes its exit.
    if (entered_ || (leaving_ && leaving_ != this))
        return;
    enterNow();
}

void EditControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!entered_ || (leaving_ && leaving_ != this))
        return;
    leave();
}

void EditControl::leave() {
    entered_ = false;
    setBold(false);
    forgetCompleteKeys();
    if (!template_.isEmpty())
        QLineEdit::setText(conformToMask(QLineEdit::text()));

    EditControl* const outer = leaving_;
    leaving_ = this;
    QPointer<EditControl> self(this);
    if (normalise())
        emit exited();
    leaving_ = outer;
    if (!self)
        return;
    if (afterExit_ && !leaving_)
        afterExit_(this);
    // Where the focus went while this field was busy (past a message box, say), the field
    // holding it now is entered.
    auto* now = qobject_cast<EditControl*>(QApplication::focusWidget());
    if (now && now != this && !now->entered_ && !leaving_)
        now->enterNow();
}

void EditControl::dropTyping() {
    if (!entered_ || hasFocus())
        return;
    entered_ = false;
    setBold(false);
    forgetCompleteKeys();
    showValue();
}

void EditControl::keepFocus() {
    setFocus(Qt::OtherFocusReason);
    enterNow();
}

void EditControl::refuseNegative() {
    dialogs::warning(NegativeRefused, this);
    keepFocus();
}

void EditControl::watchAuthorKeys(QChar typed) {
    static const QString initials = QStringLiteral("KVT");
    const qsizetype slot = initials.indexOf(typed);
    if (keys_.isEmpty() || slot < 0)
        keys_ = QStringLiteral("   ");
    if (slot < 0)
        return;
    keys_[slot] = typed;
    if (keys_ == initials) {
        AuthorNote note(window(), noteRange_, noteWrapAt_);
        dialogs::execModal(&note);
    }
}

void EditControl::keyPressEvent(QKeyEvent* event) {
    const QChar typed = typedChar(event);
    if (typed.isNull()) {
        if (!template_.isEmpty() && event->key() == Qt::Key_Delete && event->modifiers() == 0) {
            proposal_.clear();
            blankInMask(false);
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    watchAuthorKeys(typed);
    const QChar passed = filterKey(typed);
    emit keyTyped(passed);
    if (passed.isNull()) {
        event->accept();
        return;
    }
    // What the clerk types is theirs, the same text as the proposal too.
    if (passed != Enter)
        proposal_.clear();
    if (passed == Enter) {
        // In a form Enter moves on to the next field, as Tab does; elsewhere the line has it.
        if (enterMovesOn_ && enterMovesOn_(this)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    } else if (!template_.isEmpty()) {
        if (passed == Backspace)
            blankInMask(true);
        else if (isDigit09(passed))
            typeIntoMask(passed);
    } else if (passed != typed) {
        insert(QString(passed));
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void EditControl::typeIntoMask(QChar digit) {
    QString t = QLineEdit::text();
    int pos = cursorPosition();
    // An empty field fills from its start wherever the cursor was left (emptied by code while it
    // had the keyboard, or sent to the end): a digit typed is never lost.
    if (!blankSelection(*this, template_, t, pos) && t == template_)
        pos = 0;
    while (pos < t.size() && !isMaskSlot(template_, pos))
        ++pos;
    if (pos < t.size()) {
        t[pos++] = digit;
        while (pos < t.size() && !isMaskSlot(template_, pos))
            ++pos;
    }
    QLineEdit::setText(t);
    setCursorPosition(pos);
}

void EditControl::blankInMask(bool backwards) {
    QString t = QLineEdit::text();
    int pos = cursorPosition();
    if (!blankSelection(*this, template_, t, pos)) {
        if (backwards) {
            do
                --pos;
            while (pos >= 0 && !isMaskSlot(template_, pos));
            if (pos < 0)
                return;
        } else {
            while (pos < t.size() && !isMaskSlot(template_, pos))
                ++pos;
            if (pos >= t.size())
                return;
        }
        t[pos] = u' ';
    }
    QLineEdit::setText(t);
    setCursorPosition(pos);
}
