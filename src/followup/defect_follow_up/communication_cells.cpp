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
};
enum ToneOf { Black, Magenta, Red, Blue, Green, DarkGreen };
const Tone& tone(ToneOf t) {
    static const std::array<Tone, 6> tones = [] {
        const QColor colors[] = {Qt::black, Qt::magenta,       Qt::red,
                                 Qt::blue,  QColor(0, 128, 0), QColor(0, 128, 64)};
        std::array<Tone, 6> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = {colors[i], QVariant(colors[i])};
        return out;
    }();
    return tones[size_t(t)];
}

// A CHAR column's letter without its blanks, with no copy made: the list asks for every cell.
// Mostly there is nothing to trim, which its two ends tell.
QStringView letter(const QString& column) {
    const QStringView v(column);
    if (v.isEmpty() || (!v.front().isSpace() && !v.back().isSpace()))
        return v;
    return v.trimmed();
}

ToneOf vehicleTone(const Communication& c) {
    return letter(c.CD_VAGO) == u"5" ? Magenta : Black;
}

ToneOf defectsTone(const Communication& c) {
    const QStringView sta = letter(c.CD_STA);
    return sta == u"A" || sta == u"R" ? DarkGreen : sta == u"P" || sta == u"I" ? Blue : Red;
}

ToneOf actionsTone(const Communication& c) {
    if (letter(c.CD_OK) != u"N")
        return Red;
    const QStringView sta = letter(c.CD_STA);
    if (sta == u"A")
        return Green;
    if (sta == u"R")
        return DarkGreen;
    if (sta == u"P" || sta == u"I")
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

ListCell vehicleCell(const Communication& c) {
    return {vehicleText(c), vehicleColor(c)};
}

QString defectsText(const Communication& c, const DefectDescriptions& d) {
    if (letter(c.CD_OK) != u"N")
        return QStringLiteral("Nenhum");
    // One line per defect reported, written into one text whose size is reckoned first.
    static constexpr QStringView Complement = u" - ", Told = u"...";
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
    QString text(size, Qt::Uninitialized);
    QChar* to = text.data();
    const auto put = [&to](QStringView part) {
        std::copy(part.begin(), part.end(), to);
        to += part.size();
    };
    for (int i = 0; i < 4; ++i) {
        if (!shown[i])
            continue;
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
    if (letter(c.CD_OK) != u"N")
        return QStringLiteral("Ok");
    const QStringView sta = letter(c.CD_STA);
    if (sta == u"A")
        return u"Em Andamento...\n" % c.CD_OS_OBS2;
    if (sta == u"R")
        return u"Serviço Programado\n" % c.CD_OS_OBS2;
    if (sta == u"P")
        return u"Solucionado em " % generic::texto_data(c.CD_OS_DAT) % u" O/S Nº " %
               QString::number(c.CD_OS_NUM) % u'\n' % c.CD_OS_OBS2;
    if (sta == u"I")
        return u"Improcedente\n" % c.CD_OS_OBS2;
    return QString();
}

ListCell actionsCell(const Communication& c) {
    return {actionsText(c), actionsColor(c)};
}

} // namespace followup
