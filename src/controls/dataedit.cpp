#include "controls/dataedit.h"

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"

#include <algorithm>
#include <array>

namespace {

const QString TwoBlanks = QStringLiteral("  ");
const QString FourBlanks = QStringLiteral("    ");

enum class Part { Day, Month, Year };

// The parts of the field's three slots, in the order the display format writes them. A format
// with the year first keeps the day-month-year slots: the field's shape has the year last.
std::array<Part, 3> slotOrder() {
    const QString& f = generic::formato_data;
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
    if (d < 0 || m < 0 || y < 0 || y < d || y < m)
        return {Part::Day, Part::Month, Part::Year};
    return m < d ? std::array{Part::Month, Part::Day, Part::Year}
                 : std::array{Part::Day, Part::Month, Part::Year};
}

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

int partOf(const QDate& day, Part p) {
    return p == Part::Day ? day.day() : p == Part::Month ? day.month() : day.year();
}

} // namespace

TDataEdit::TDataEdit(QWidget* parent)
    : EditControl(parent) {
    resize(80, 23);
    setMaskTemplate(Blank);
}

std::optional<QDate> TDataEdit::read(const QString& text, const QDate& today) {
    const std::array<Part, 3> order = slotOrder();
    QString t = text.leftJustified(10, u' ');
    if (today.isValid()) {
        // Completion: a missing year, then a missing second part, from today.
        const QString year = QString::number(today.year()).rightJustified(4, u'0');
        if (t.mid(0, 2) != TwoBlanks && t.mid(3, 2) != TwoBlanks && t.mid(6, 4) == FourBlanks)
            t = t.left(6) + year;
        if (t.mid(0, 2) != TwoBlanks && t.mid(3, 2) == TwoBlanks && t.mid(6, 4) == FourBlanks)
            t = t.left(3) + QString::number(partOf(today, order[1])).rightJustified(2, u'0') +
                u'/' + year;
    }
    const std::optional<int> typed[3] = {number(t.mid(0, 2), {1, 2}), number(t.mid(3, 2), {1, 2}),
                                         number(t.mid(6, 4), {2, 4})};
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        if (!typed[i])
            return std::nullopt;
        (order[size_t(i)] == Part::Day ? d : order[size_t(i)] == Part::Month ? m : y) = *typed[i];
    }
    // Century pivot 50. The date is checked with the year it will have, so 29/02/00 is the
    // leap day of 2000.
    if (y < 100)
        y += y > 50 ? 1900 : 2000;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QString> TDataEdit::completed(const QString& text, int tag, const QDate& today) {
    if (text.trimmed() == QStringLiteral("/  /"))
        return tag == 0 ? today.toString(generic::formato_data) : Blank;
    const std::optional<QDate> date = read(text, today);
    if (!date)
        return std::nullopt;
    return date->toString(generic::formato_data);
}

QDate TDataEdit::date() const {
    return read(text()).value_or(QDate());
}

void TDataEdit::setDate(const QDate& date) {
    setText(date.isValid() ? date.toString(generic::formato_data) : QString());
}

QChar TDataEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

bool TDataEdit::normalise() {
    // Today's date that this field proposed, left again as it was, stays its proposal.
    if (showsProposal())
        return true;
    const auto done = completed(text(), tag(), Clock::today());
    if (done) {
        // Today's date in a day left empty is the field's own proposal.
        if (text().trimmed() == QStringLiteral("/  /") && *done != Blank)
            propose(*done);
        else
            setText(*done);
        return true;
    }
    dialogs::information(QStringLiteral("Data informada, incoerente..."), this);
    setText(Blank);
    dialogs::beep();
    keepFocus();
    return false;
}
