#include "fuel/shared/fuel_card_layouts.h"

#include <QStringList>
#include <cmath>

namespace fuel {

namespace {

// Characters `from`..`to` (counted from 1) of a line; what lies beyond its end reads as nothing.
QString columns(const QString& line, int from, int to) {
    return line.mid(from - 1, to - from + 1);
}

bool startsWithDayDigit(const QString& line) {
    return !line.isEmpty() && line.at(0) >= u'0' && line.at(0) <= u'3';
}

// A number field of the tab-separated layout: trimmed, "0" when it is not a number. A number
// too large for any column stays as it is, for the checks to refuse its line.
QString numberOrZero(const QString& field) {
    const QString t = field.trimmed();
    Fixed f;
    if (Fixed::parse(t, &f))
        return t;
    bool number = false;
    const double d = t.toDouble(&number);
    return number && std::isfinite(d) ? t : QStringLiteral("0");
}

CardFuelling shell(const QString& l) {
    CardFuelling r;
    r.date = columns(l, 1, 10);
    r.time = columns(l, 12, 16);
    r.vehicle = columns(l, 37, 44).trimmed();
    r.odometer = columns(l, 53, 59);
    r.litres = columns(l, 61, 70);
    r.km = columns(l, 72, 81);
    r.tank = u'0' + columns(l, 94, 95);
    r.pump = QStringLiteral("00") + columns(l, 97, 97);
    return r;
}

CardFuelling petrobras(const QString& l) {
    CardFuelling r;
    r.pump = QStringLiteral("00") + columns(l, 40, 40);
    r.vehicle = columns(l, 71, 77).trimmed();
    r.odometer = columns(l, 100, 106).trimmed();
    r.litres = columns(l, 108, 117).trimmed();
    r.date = columns(l, 154, 163);
    r.time = columns(l, 165, 169);
    return r;
}

CardFuelling gtFrota(const QString& l) {
    QStringList f = l.split(u'\t');
    if (f.size() > 31)
        f = f.mid(0, 31);
    for (QString& s : f)
        s.truncate(30);
    const auto field = [&f](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    CardFuelling r;
    r.pump = QStringLiteral("00") + field(8).left(1);
    r.odometer = numberOrZero(field(13));
    // "dd/mm/yyyy hh:mm", seconds allowed; a date of another shape is kept whole, so that the
    // date check refuses it rather than reading a part of it.
    const QString when = field(18).trimmed();
    const bool wellFormed = when.size() >= 16 && when.at(10) == u' ' &&
                            (when.size() == 16 || (when.size() == 19 && when.at(16) == u':'));
    r.date = wellFormed ? when.left(10) : when.section(u' ', 0, 0);
    r.time = wellFormed ? when.mid(11, 5) : when.section(u' ', 1);
    r.km = numberOrZero(field(22));
    r.litres = field(23);
    r.vehicle = field(29);
    // Odometer - km as whole numbers; a reading that is not whole leaves it unknown, and the
    // odometer check refuses the record.
    const std::optional<qint64> o = wholeNumber(r.odometer);
    const std::optional<qint64> k = wholeNumber(r.km);
    if (o && k) {
        try {
            r.previousOdometer = Fixed::fromInt(*o - *k);
        } catch (const FixedOverflow&) {
            // Beyond every odometer column: unknown, and the odometer check refuses the line.
        }
    }
    return r;
}

CardFuelling gtFrota2(const QString& l) {
    CardFuelling r;
    r.date = columns(l, 1, 10);
    r.time = columns(l, 12, 16);
    r.odometer = columns(l, 51, 57);
    const QString hundredths = columns(l, 59, 68);
    if (const std::optional<qint64> n = wholeNumber(hundredths))
        r.litres =
            *n < 1 ? QStringLiteral("0.0") : Fixed::fromRaw(*n * (Fixed::Scale / 100)).toString(1);
    else
        r.litres = hundredths; // refused by the litres check
    r.vehicle = columns(l, 81, 88).trimmed();
    r.tank = u'0' + columns(l, 94, 95);
    r.pump = QStringLiteral("00") + columns(l, 97, 97);
    return r;
}

} // namespace

QString withoutControls(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c != u'\t' && (c.category() == QChar::Other_Control || c == QChar(0x7f)))
            c = u' ';
    return out;
}

namespace {

bool digitsAt(const QString& text, std::initializer_list<int> positions) {
    for (int i : positions)
        if (i >= text.size() || text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    return true;
}

} // namespace

std::optional<QDate> strictDate(const QString& text) {
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/' ||
        !digitsAt(text, {0, 1, 3, 4, 6, 7, 8, 9}))
        return std::nullopt;
    const QDate d(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> strictTime(const QString& text) {
    if (text.size() != 5 || text.at(2) != u':' || !digitsAt(text, {0, 1, 3, 4}))
        return std::nullopt;
    const QTime t(text.left(2).toInt(), text.mid(3, 2).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<CardFuelling> readCardLine(CardLayout layout, const QString& readLine) {
    const QString line = withoutControls(readLine);
    // A blank line (a file's last line, a gap between blocks) holds no fuelling on any layout;
    // its date is no date, and the import would list it refused.
    if (line.trimmed().isEmpty())
        return std::nullopt;
    std::optional<CardFuelling> r;
    switch (layout) {
    case CardLayout::Shell:
        if (startsWithDayDigit(line))
            r = shell(line);
        break;
    case CardLayout::Petrobras:
        if (!line.startsWith(u'I'))
            r = petrobras(line);
        break;
    case CardLayout::GtFrota:
        if (!line.section(u'\t', 0, 0).left(10).startsWith(QStringLiteral("SEQUENCIAL")))
            r = gtFrota(line);
        break;
    case CardLayout::GtFrota2:
        if (startsWithDayDigit(line))
            r = gtFrota2(line);
        break;
    }
    if (r)
        r->litres.replace(u',', u'.');
    return r;
}

bool layoutHasTank(CardLayout layout) {
    return layout == CardLayout::Shell || layout == CardLayout::GtFrota2;
}

bool layoutComputesKm(CardLayout layout) {
    return layout == CardLayout::Petrobras || layout == CardLayout::GtFrota2;
}

QString periodKey(const QString& date, const QString& time) {
    return date.mid(6, 4) + date.mid(3, 2) + date.left(2) + time;
}

std::optional<qint64> wholeNumber(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.isEmpty() || t.size() > 15)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return negative ? -v : v;
}

QString decimalText(const Fixed& value) {
    QString s = value.toString(Fixed::Decimals);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

} // namespace fuel
