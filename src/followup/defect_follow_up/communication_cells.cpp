#include "followup/defect_follow_up/communication_cells.h"

#include "core/generic.h"

#include <QStringList>

namespace followup {

namespace {

const QColor Red(Qt::red);
const QColor Blue(Qt::blue);
const QColor Green(0, 128, 0);
const QColor DarkGreen(0, 128, 64);

// A CHAR column's letter without its blanks, with no copy made: the list asks for every cell.
QStringView letter(const QString& column) {
    return QStringView(column).trimmed();
}

} // namespace

QColor vehicleColor(const Communication& c) {
    return letter(c.CD_VAGO) == u"5" ? QColor(Qt::magenta) : QColor(Qt::black);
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

ListCell vehicleCell(const Communication& c) {
    static const QStringList tripMoments{QStringLiteral("Largando"), QStringLiteral("Retorno"),
                                         QStringLiteral("Socorro"), QStringLiteral("Revisão"),
                                         QStringLiteral("Inspeção Externa")};
    bool ok = false;
    const int n = letter(c.CD_VAGO).toInt(&ok);
    ListCell cell{c.CD_CAR, vehicleColor(c)};
    if (ok && n >= 1 && n <= 5)
        cell.text += u'\n' + tripMoments.at(n - 1);
    return cell;
}

ListCell defectsCell(const Communication& c, const DefectDescriptions& d) {
    const QColor color = defectsColor(c);
    if (letter(c.CD_OK) != u"N")
        return {QStringLiteral("Nenhum"), color};
    // One line per defect reported, made in one text.
    QString text;
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        if (letter(c.CD_DE[i]).isEmpty())
            continue;
        if (!first)
            text += u'\n';
        first = false;
        text += c.CD_DE[i];
        text += u' ';
        text += d.description(c.CD_DE[i]);
        if (!letter(c.CD_COMP[i]).isEmpty()) {
            text += QLatin1String(" - ");
            text += c.CD_COMP[i];
        }
        if (!c.CD_TEXTO[i].isEmpty())
            text += QLatin1String("...");
    }
    return {text, color};
}

ListCell actionsCell(const Communication& c) {
    const QColor color = actionsColor(c);
    if (letter(c.CD_OK) != u"N")
        return {QStringLiteral("Ok"), color};
    const QStringView sta = letter(c.CD_STA);
    const QString who = u'\n' + c.CD_OS_OBS2;
    if (sta == u"A")
        return {QStringLiteral("Em Andamento...") + who, color};
    if (sta == u"R")
        return {QStringLiteral("Serviço Programado") + who, color};
    if (sta == u"P")
        return {QStringLiteral("Solucionado em ") + generic::texto_data(c.CD_OS_DAT) +
                    QStringLiteral(" O/S Nº ") + QString::number(c.CD_OS_NUM) + who,
                color};
    if (sta == u"I")
        return {QStringLiteral("Improcedente") + who, color};
    return {QString(), color};
}

} // namespace followup
