/*
 * Screens the keys of a code field as they are typed, then pads or refuses its text as the field
 * is left.
 */
#include "controls/textedit.h"

TTextEdit::TTextEdit(QWidget* parent)
    : EditControl(parent) {
    resize(80, 23);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setNoteScroll(910, 632);
}

QString TTextEdit::zeroFilled(const QString& text, int maxLength, int tag) {
    const QString t = text.trimmed();
    // An empty field stays empty instead of becoming all zeros, and a text already at maxLength or
    // beyond is not cut.
    if (t.isEmpty() || maxLength <= 0 || t.size() >= maxLength)
        return t;
    // With maxLength 4, "7" becomes "0007" for tag 0 and "7000" for tag -1.
    return tag < 0 ? t.leftJustified(maxLength, u'0') : t.rightJustified(maxLength, u'0');
}

QChar TTextEdit::filterKey(QChar typed) const {
    if (tag() != 0 || isDigit09(typed) || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

bool TTextEdit::normalise() {
    if (digitsBeyondLength()) {
        setText(enteredText());
        refuseDigitsBeyondLength();
        return false;
    }
    setText(zeroFilled(text(), maxLength(), tag()));
    return true;
}
