/*
 * A whole-number field that converts between its text and the stored value, which stays unchanged
 * when the text cannot be read.
 */
#include "controls/intedit.h"

#include "core/dialogs.h"

TIntEdit::TIntEdit(QWidget* parent)
    : NumberEditOf(parent, 50) {
    MostraValor();
}

void TIntEdit::MostraValor() {
    setText(QString::number(value_));
}

std::optional<qint32> TIntEdit::parse(const QString& text) {
    bool ok = false;
    // toInt() fails on "1.500" and on 3000000000, which exceeds 32 bits.
    const qint32 number = numberChars(text, u"-.").toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

void TIntEdit::LeTexto() {
    if (const auto number = parse(text()))
        value_ = *number;
    else
        dialogs::beep();
}
