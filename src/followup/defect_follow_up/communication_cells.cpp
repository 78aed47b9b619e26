#include "followup/defect_follow_up/communication_cells.h"

#include "core/generic.h"

#include <QStringBuilder>
#include <QStringList>
#include <array>

namespace followup {

namespace {

const QColor Black(Qt::black);
const QColor Magenta(Qt::magenta);
const QColor Red(Qt::red);
const QColor Blue(Qt::blue);
const QColor Green(0, 128, 0);
const QColor DarkGreen(0, 128, 64);

// A CHAR column's letter without its blanks, with no copy made: the list asks for every cell.
// Mostly there is nothing to trim, which its two ends tell.
QStringView letter(const QString& column) {
    const QStringView v(column);
    if (v.isEmpty() || (!v.front().isSpace() && !v.back().isSpace()))
        return v;
    return v.trimmed();
}

} // namespace

QColor vehicleColor(const Communication& c) {
    return letter(c.CD_VAGO) == u"5" ? Magenta : Black;
}

QColor defectsColor(const Communication& c) {
    const QStringView sta = letter(c.CD_STA);
    return sta == u"A" || sta == u"R" ? DarkGreen : sta == u"P" || sta == u"I" ? Blue : Red;
}

QColor actionsColor(const Communication& c) {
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
    // One line per defect reported, in one text whose size is reckoned first.
    std::array<QString, 4> names;
    qsizetype size = 0;
    for (int i = 0; i < 4; ++i) {
        if (letter(c.CD_DE[i]).isEmpty())
            continue;
        names[i] = d.description(c.CD_DE[i]);
        size += c.CD_DE[i].size() + 2 + names[i].size() + c.CD_COMP[i].size() + 6;
    }
    QString text;
    text.reserve(size);
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        if (letter(c.CD_DE[i]).isEmpty())
            continue;
        if (!first)
            text += u'\n';
        first = false;
        text += c.CD_DE[i];
        text += u' ';
        text += names[i];
        if (!letter(c.CD_COMP[i]).isEmpty()) {
            text += QLatin1String(" - ");
            text += c.CD_COMP[i];
        }
        if (!c.CD_TEXTO[i].isEmpty())
            text += QLatin1String("...");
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
