/*
 * Sets up the right-aligned box of the number fields and sifts their characters, key by key and in
 * whole texts.
 */
#include "controls/number_edit.h"

NumberEdit::NumberEdit(QWidget* parent, int width)
    : EditControl(parent) {
    resize(width, 23);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Order is kept and nothing is validated: "1-2" with "-" among `others` stays "1-2".
QString NumberEdit::numberChars(const QString& text, QStringView others) {
    QString kept;
    for (QChar c : text)
        if (isDigit09(c) || others.contains(c))
            kept += c;
    return kept;
}

QChar NumberEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'-' || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}
