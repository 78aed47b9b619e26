#include "controls/intedit.h"

#include "core/dialogs.h"

TIntEdit::TIntEdit(QWidget* parent)
    : EditControl(parent) {
    resize(50, 23);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MostraValor();
}

void TIntEdit::setValue(qint32 value) {
    if (value == value_)
        return;
    value_ = value;
    MostraValor();
}

void TIntEdit::MostraValor() {
    setText(QString::number(value_));
}

std::optional<qint32> TIntEdit::parse(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (isDigit09(c) || c == u'-' || c == u'.')
            kept += c;
    bool ok = false;
    const qint32 number = kept.toInt(&ok, 10);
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

QChar TIntEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'-' || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

bool TIntEdit::normalise() {
    const qint32 before = value_;
    LeTexto();
    const bool refused = !acceptsNegative() && value_ < 0;
    if (refused)
        value_ = before;
    MostraValor();
    if (refused)
        refuseNegative();
    return !refused;
}
