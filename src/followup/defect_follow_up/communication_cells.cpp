/*
 * Turns a stored communication into the text and colour of the list's cells. The vehicle, defects
 * and actions columns each have a tone function that picks an entry of one fixed table, and both
 * the colour and its ready-made QVariant come from that entry, so they agree. The texts are built
 * apart from the colours, reading the one-letter columns through views that leave blanks out.
 */
#include "followup/defect_follow_up/communication_cells.h"

#include "core/generic.h"

#include <QStringBuilder>
#include <QStringList>
#include <array>

namespace followup {

namespace {

// A colour of the list with its value as the grid hands it over, made once.
struct Tone {
    QColor color;
    QVariant value;
    explicit Tone(const QColor& c)
        : color(c)
        , value(c) {}
};
enum ToneOf { Black, Magenta, Red, Blue, Green, DarkGreen };
// ToneOf values index this table, so both must keep the same order.
const Tone Tones[] = {Tone(Qt::black), Tone(Qt::magenta),       Tone(Qt::red),
                      Tone(Qt::blue),  Tone(QColor(0, 128, 0)), Tone(QColor(0, 128, 64))};
const Tone& tone(ToneOf t) {
    return Tones[t];
}

// A whole number's digits, made in place: the list shows two numbers a row.
class Digits {
public:
    // Digits are written backwards from the end of the buffer, and at_ marks where the text
    // begins. For -45 the 5 goes to position 19, the 4 to 18 and the sign to 17. The do loop makes
    // zero give one digit, and negating as unsigned keeps the lowest qint64 from overflowing.
    explicit Digits(qint64 n) {
        quint64 v = n < 0 ? 0 - quint64(n) : quint64(n);
        do {
            text_[--at_] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (n < 0)
            text_[--at_] = u'-';
    }
    QStringView view() const { return QStringView(text_.data() + at_, text_.size() - at_); }

private:
    // 20 places hold the longest qint64, 19 digits and a sign. view() points into this array, so
    // it is valid only while the object lives.
    std::array<char16_t, 20> text_;
    size_t at_ = text_.size();
};

// A CHAR column's letter without its blanks, with no copy made: the list asks for every cell.
// Mostly there is nothing to trim, which its two ends tell.
inline QStringView letter(const QString& column) {
    // The view shares the column's characters, so the string must outlive it. The empty test comes
    // first because front() and back() need a character.
    const QStringView v(column);
    if (v.isEmpty() || (!v.front().isSpace() && !v.back().isSpace()))
        return v;
    return v.trimmed();
}

// Whether a letter is that one.
inline bool isLetter(QStringView v, char16_t one) {
    return v.size() == 1 && v.front() == one;
}

// Whether a CHAR column holds that one letter, blanks aside.
inline bool holds(const QString& column, char16_t one) {
    return isLetter(letter(column), one);
}

ToneOf vehicleTone(const Communication& c) {
    return holds(c.CD_VAGO, u'5') ? Magenta : Black;
}

// Status A is dark green here but plain green in actionsTone, which also looks at CD_OK first.
ToneOf defectsTone(const Communication& c) {
    const QStringView sta = letter(c.CD_STA);
    return isLetter(sta, u'A') || isLetter(sta, u'R')   ? DarkGreen
           : isLetter(sta, u'P') || isLetter(sta, u'I') ? Blue
                                                        : Red;
}

ToneOf actionsTone(const Communication& c) {
    if (!holds(c.CD_OK, u'N'))
        return Red;
    const QStringView sta = letter(c.CD_STA);
    if (isLetter(sta, u'A'))
        return Green;
    if (isLetter(sta, u'R'))
        return DarkGreen;
    if (isLetter(sta, u'P') || isLetter(sta, u'I'))
        return Blue;
    return Red;
}

} // namespace

QColor vehicleColor(const Communication& c) {
    return tone(vehicleTone(c)).color;
}

QColor defectsColor(const Communication& c) {
    return tone(defectsTone(c)).color;
}

QColor actionsColor(const Communication& c) {
    return tone(actionsTone(c)).color;
}

// The reference is to an entry of the static table, so it stays valid between calls.
const QVariant& plainColorValue() {
    return tone(Black).value;
}

const QVariant& vehicleColorValue(const Communication& c) {
    return tone(vehicleTone(c)).value;
}

const QVariant& defectsColorValue(const Communication& c) {
    return tone(defectsTone(c)).value;
}

const QVariant& actionsColorValue(const Communication& c) {
    return tone(actionsTone(c)).value;
}

QString vehicleText(const Communication& c) {
    static const QStringList tripMoments{QStringLiteral("Largando"), QStringLiteral("Retorno"),
                                         QStringLiteral("Socorro"), QStringLiteral("Revisão"),
                                         QStringLiteral("Inspeção Externa")};
    // A one-letter column: its digit read as it is, anything else as a number.
    const QStringView vago = letter(c.CD_VAGO);
    bool ok = false;
    int n = 0;
    // The digit 3 gives 3 and the text Socorro, at index 2. A letter falls outside 0 to 9, and an
    // empty column fails in toInt; both leave the vehicle alone in the cell.
    if (vago.size() == 1) {
        n = vago.front().unicode() - u'0';
        ok = n >= 0 && n <= 9;
    } else {
        n = vago.toInt(&ok);
    }
    if (ok && n >= 1 && n <= 5)
        return c.CD_CAR % u'\n' % tripMoments.at(n - 1);
    return c.CD_CAR;
}

QString numberText(const Communication& c) {
    return Digits(c.CD_NUM).view().toString();
}

ListCell vehicleCell(const Communication& c) {
    return {vehicleText(c), vehicleColor(c)};
}

QString defectsText(const Communication& c, const DefectDescriptions& d) {
    if (!holds(c.CD_OK, u'N'))
        return QStringLiteral("Nenhum");
    // One line per defect reported, written into one text whose size is reckoned first.
    static constexpr QStringView Complement = u" - ", Told = u"...";
    // The first pass keeps names and flags so that the second writes exactly what was measured,
    // with one description look-up per defect.
    std::array<QString, 4> names;
    std::array<bool, 4> shown{}, completed{};
    qsizetype size = 0;
    for (int i = 0; i < 4; ++i) {
        if (letter(c.CD_DE[i]).isEmpty())
            continue;
        shown[i] = true;
        names[i] = d.description(c.CD_DE[i]);
        completed[i] = !letter(c.CD_COMP[i]).isEmpty();
        size += (size > 0 ? 1 : 0) + c.CD_DE[i].size() + 1 + names[i].size() +
                (completed[i] ? Complement.size() + c.CD_COMP[i].size() : 0) +
                (c.CD_TEXTO[i].isEmpty() ? 0 : Told.size());
    }
    if (size == 0)
        return QString();
    // The buffer has no spare room, so any change to the parts written must be made in the size
    // sum too. Code 12, name Freio, complement LE and a told text take 2 + 1 + 5 + 3 + 2 + 3 = 16
    // characters.
    QString text(size, Qt::Uninitialized);
    QChar* to = text.data();
    const auto put = [&to](QStringView part) {
        std::copy(part.begin(), part.end(), to);
        to += part.size();
    };
    for (int i = 0; i < 4; ++i) {
        if (!shown[i])
            continue;
        // A line break goes before each defect except the first one shown, as counted above, even
        // when earlier positions are empty.
        if (to != text.constData())
            *to++ = u'\n';
        put(c.CD_DE[i]);
        *to++ = u' ';
        put(names[i]);
        if (completed[i]) {
            put(Complement);
            put(c.CD_COMP[i]);
        }
        if (!c.CD_TEXTO[i].isEmpty())
            put(Told);
    }
    return text;
}

ListCell defectsCell(const Communication& c, const DefectDescriptions& d) {
    return {defectsText(c, d), defectsColor(c)};
}

QString actionsText(const Communication& c) {
    if (!holds(c.CD_OK, u'N'))
        return QStringLiteral("Ok");
    const QStringView sta = letter(c.CD_STA);
    if (isLetter(sta, u'A'))
        return u"Em Andamento...\n" % c.CD_OS_OBS2;
    if (isLetter(sta, u'R'))
        return u"Serviço Programado\n" % c.CD_OS_OBS2;
    // The temporary Digits lives until the whole expression has become a QString, so its view is
    // still valid when copied.
    if (isLetter(sta, u'P'))
        return u"Solucionado em " % generic::texto_data(c.CD_OS_DAT) % u" O/S Nº " %
               Digits(c.CD_OS_NUM).view() % u'\n' % c.CD_OS_OBS2;
    if (isLetter(sta, u'I'))
        return u"Improcedente\n" % c.CD_OS_OBS2;
    return QString();
}

ListCell actionsCell(const Communication& c) {
    return {actionsText(c), actionsColor(c)};
}

} // namespace followup
