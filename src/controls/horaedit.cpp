/*
 * A masked time field: typed keys are filtered first, and on exit checked() either completes the
 * text or refuses it.
 */
#include "controls/horaedit.h"

#include "core/dialogs.h"

THoraEdit::THoraEdit(QWidget* parent)
    : EditControl(parent) {
    resize(121, 25);
    setMaskTemplate(Blank);
    setKeysSurviveFocus(true);
}

std::optional<QString> THoraEdit::checked(const QString& text, int tag) {
    if (text.trimmed() == QStringLiteral(":")) {
        if (tag == 2)
            return std::nullopt;
        return text;
    }
    // A blank counts as a zero where it stands: "7 " is 70.
    const QString hour = text.mid(0, 2).replace(u' ', u'0');
    // Positions are fixed by the mask, so " 7:3 " gives hour 07 and minute 30.
    const QString minute = text.mid(3, 2).replace(u' ', u'0');
    const QString time = hour + u':' + minute;
    const int h = hour.toInt();
    const int m = minute.toInt();
    if (tag == 2 && time == QStringLiteral("99:99"))
        return time;
    // Minutes stop at 59 whatever the tag: 25:30 passes with tag 1 but not with tag 0.
    if (m <= 59 && (h <= 23 || (tag != 0 && tag != 2)))
        return time;
    return std::nullopt;
}

QChar THoraEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

bool THoraEdit::normalise() {
    if (const auto time = checked(text(), tag())) {
        setText(*time);
    } else {
        setText(Blank);
        dialogs::information(Refused, this);
        dialogs::beep();
        keepFocus();
    }
    // True even after a refusal, since false would keep the exit from the form.
    return true;
}
