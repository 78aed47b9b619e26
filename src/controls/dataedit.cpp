#include "controls/dataedit.h"

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"

#include <algorithm>

namespace {

const QString TwoBlanks = QStringLiteral("  ");
const QString FourBlanks = QStringLiteral("    ");

// A part of the date as typed: digits, possibly with blanks around them, but not between.
std::optional<int> number(const QString& part, std::initializer_list<qsizetype> lengths) {
    const QString t = part.trimmed();
    if (std::find(lengths.begin(), lengths.end(), t.size()) == lengths.end())
        return std::nullopt;
    for (QChar c : t)
        if (!EditControl::isDigit09(c))
            return std::nullopt;
    return t.toInt();
}

} // namespace

TDataEdit::TDataEdit(QWidget* parent)
    : EditControl(parent) {
    resize(80, 23);
    setMaskTemplate(Blank);
}

std::optional<QString> TDataEdit::completed(const QString& text, int tag, const QDate& today) {
    QString t = text;
    if (t.trimmed() == QStringLiteral("/  /"))
        return tag == 0 ? today.toString(generic::formato_data) : Blank;

    const QString year = QString::number(today.year()).rightJustified(4, u'0');
    if (t.mid(0, 2) != TwoBlanks && t.mid(3, 2) != TwoBlanks && t.mid(6, 4) == FourBlanks)
        t = t.left(6) + year;
    if (t.mid(0, 2) != TwoBlanks && t.mid(3, 2) == TwoBlanks && t.mid(6, 4) == FourBlanks)
        t = t.left(3) + QString::number(today.month()).rightJustified(2, u'0') + u'/' + year;

    const auto d = number(t.mid(0, 2), {1, 2});
    const auto m = number(t.mid(3, 2), {1, 2});
    auto y = number(t.mid(6, 4), {2, 4});
    if (!d || !m || !y)
        return std::nullopt;
    // Century pivot 50. The date is checked with the year it will have, so 29/02/00 is the
    // leap day of 2000.
    if (*y < 100)
        *y += *y > 50 ? 1900 : 2000;
    const QDate date(*y, *m, *d);
    if (!date.isValid())
        return std::nullopt;
    return date.toString(generic::formato_data);
}

QChar TDataEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

bool TDataEdit::normalise() {
    const auto done = completed(text(), tag(), Clock::today());
    if (done) {
        setText(*done);
        return true;
    }
    dialogs::information(QStringLiteral("Data informada, incoerente..."), this);
    setText(Blank);
    dialogs::beep();
    keepFocus();
    return false;
}
