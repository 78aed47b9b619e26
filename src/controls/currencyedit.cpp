#include "controls/currencyedit.h"

#include "core/dialogs.h"
#include "core/number_format.h"

#include <algorithm>

TCurrencyEdit::TCurrencyEdit(QWidget* parent)
    : NumberEditOf(parent, 100) {
    MostraValor();
}

void TCurrencyEdit::setDisplayFormat(const QString& mask) {
    if (mask == displayFormat_)
        return;
    displayFormat_ = mask;
    MostraValor();
}

void TCurrencyEdit::MostraValor() {
    // The length limits what is typed; the value shown with its separators is never cut.
    const QString shown = controls::formatNumber(value_, displayFormat_);
    if (maxLength() > 0)
        QLineEdit::setMaxLength(std::max(maxLength(), int(shown.size())));
    setText(shown);
}

std::optional<Fixed> TCurrencyEdit::parse(const QString& text) {
    const bool negative = text.contains(u'-') || text.contains(u'(');
    Fixed number;
    if (!Fixed::parse(numberChars(text, u"."), &number))
        return std::nullopt;
    return negative ? -number : number;
}

void TCurrencyEdit::LeTexto() {
    const auto number = parse(text());
    // A number the display cannot round to its places is refused like one that does not convert.
    bool shown = false;
    if (number) {
        try {
            controls::formatNumber(*number, displayFormat_);
            shown = true;
        } catch (const FixedOverflow&) {
        }
    }
    if (shown)
        value_ = *number;
    else
        dialogs::beep();
}

QChar TCurrencyEdit::filterKey(QChar typed) const {
    if (typed == u',' || typed == u'.')
        return u'.';
    return NumberEdit::filterKey(typed);
}

QString TCurrencyEdit::sanitize(const QString& text) const {
    // What the display itself writes may stay; parse() reads it.
    return numberChars(text, u".,-() ");
}
