#include "fuel/shared/fuel_card_layouts.h"

#include <QStringList>

namespace fuel {

namespace {

// Characters `from`..`to` (counted from 1) of a line; what lies beyond its end reads as nothing.
QString columns(const QString& line, int from, int to) {
    return line.mid(from - 1, to - from + 1);
}

bool startsWithDayDigit(const QString& line) {
    return !line.isEmpty() && line.at(0) >= u'0' && line.at(0) <= u'3';
}

// A number field of the tab-separated layout: trimmed, "0" when it is not a number.
QString numberOrZero(const QString& field) {
    const QString t = field.trimmed();
    Fixed f;
    return Fixed::parse(t, &f) ? t : QStringLiteral("0");
}

RegistroCartao shell(const QString& l) {
    RegistroCartao r;
    r.data = columns(l, 1, 10);
    r.hora = columns(l, 12, 16);
    r.veiculo = columns(l, 37, 44).trimmed();
    r.odometro = columns(l, 53, 59);
    r.litros = columns(l, 61, 70);
    r.km = columns(l, 72, 81);
    r.tanque = u'0' + columns(l, 94, 95);
    r.bomba = QStringLiteral("00") + columns(l, 97, 97);
    return r;
}

RegistroCartao petrobras(const QString& l) {
    RegistroCartao r;
    r.bomba = QStringLiteral("00") + columns(l, 40, 40);
    r.veiculo = columns(l, 71, 77).trimmed();
    r.odometro = columns(l, 100, 106).trimmed();
    r.litros = columns(l, 108, 117).trimmed();
    r.data = columns(l, 154, 163);
    r.hora = columns(l, 165, 169);
    return r;
}

RegistroCartao gtFrota(const QString& l) {
    QStringList f = l.split(u'\t');
    if (f.size() > 31)
        f = f.mid(0, 31);
    for (QString& s : f)
        s.truncate(30);
    const auto field = [&f](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    RegistroCartao r;
    r.bomba = QStringLiteral("00") + field(8).left(1);
    r.odometro = numberOrZero(field(13));
    // "dd/mm/yyyy hh:mm", seconds allowed; a date of another shape is kept whole, so that the
    // date check refuses it rather than reading a part of it.
    const QString quando = field(18).trimmed();
    const bool forma = quando.size() >= 16 && quando.at(10) == u' ' &&
                       (quando.size() == 16 || (quando.size() == 19 && quando.at(16) == u':'));
    r.data = forma ? quando.left(10) : quando.section(u' ', 0, 0);
    r.hora = forma ? quando.mid(11, 5) : quando.section(u' ', 1);
    r.km = numberOrZero(field(22));
    r.litros = field(23);
    r.veiculo = field(29);
    // Odometer - km as whole numbers; a reading that is not whole leaves it unknown, and the
    // odometer check refuses the record.
    const std::optional<qint64> o = numeroInteiro(r.odometro);
    const std::optional<qint64> k = numeroInteiro(r.km);
    if (o && k)
        r.anterior = Fixed::fromInt(*o - *k);
    return r;
}

RegistroCartao gtFrota2(const QString& l) {
    RegistroCartao r;
    r.data = columns(l, 1, 10);
    r.hora = columns(l, 12, 16);
    r.odometro = columns(l, 51, 57);
    const QString hundredths = columns(l, 59, 68);
    if (const std::optional<qint64> n = numeroInteiro(hundredths))
        r.litros =
            *n < 1 ? QStringLiteral("0.0") : Fixed::fromRaw(*n * (Fixed::Scale / 100)).toString(1);
    else
        r.litros = hundredths; // refused by the litres check
    r.veiculo = columns(l, 81, 88).trimmed();
    r.tanque = u'0' + columns(l, 94, 95);
    r.bomba = QStringLiteral("00") + columns(l, 97, 97);
    return r;
}

} // namespace

QString semControles(const QString& text) {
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

std::optional<QDate> dataEstrita(const QString& text) {
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/' ||
        !digitsAt(text, {0, 1, 3, 4, 6, 7, 8, 9}))
        return std::nullopt;
    const QDate d(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> horaEstrita(const QString& text) {
    if (text.size() != 5 || text.at(2) != u':' || !digitsAt(text, {0, 1, 3, 4}))
        return std::nullopt;
    const QTime t(text.left(2).toInt(), text.mid(3, 2).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<RegistroCartao> leLinhaCartao(LayoutCartao layout, const QString& linhaLida) {
    const QString linha = semControles(linhaLida);
    std::optional<RegistroCartao> r;
    switch (layout) {
    case LayoutCartao::Shell:
        if (startsWithDayDigit(linha))
            r = shell(linha);
        break;
    case LayoutCartao::Petrobras:
        if (!linha.startsWith(u'I'))
            r = petrobras(linha);
        break;
    case LayoutCartao::GtFrota:
        if (!linha.section(u'\t', 0, 0).left(10).startsWith(QStringLiteral("SEQUENCIAL")))
            r = gtFrota(linha);
        break;
    case LayoutCartao::GtFrota2:
        if (startsWithDayDigit(linha))
            r = gtFrota2(linha);
        break;
    }
    if (r)
        r->litros.replace(u',', u'.');
    return r;
}

bool layoutTemTanque(LayoutCartao layout) {
    return layout == LayoutCartao::Shell || layout == LayoutCartao::GtFrota2;
}

bool layoutCalculaKm(LayoutCartao layout) {
    return layout == LayoutCartao::Petrobras || layout == LayoutCartao::GtFrota2;
}

QString chavePeriodo(const QString& data, const QString& hora) {
    return data.mid(6, 4) + data.mid(3, 2) + data.left(2) + hora;
}

std::optional<qint64> numeroInteiro(const QString& text) {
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

QString textoDecimal(const Fixed& value) {
    QString s = value.toString(Fixed::Decimals);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

} // namespace fuel
