#include "followup/defect_follow_up/communication_cells.h"

#include "core/generic.h"

#include <QStringList>

namespace followup {

namespace {

const QColor Vermelho(Qt::red);
const QColor Azul(Qt::blue);
const QColor Verde(0, 128, 0);
const QColor VerdeEscuro(0, 128, 64);

// A CHAR column's letter without its blanks, with no copy made: the list asks for every cell.
QStringView letra(const QString& coluna) {
    return QStringView(coluna).trimmed();
}

} // namespace

QColor corCarro(const Comunicacao& c) {
    return letra(c.CD_VAGO) == u"5" ? QColor(Qt::magenta) : QColor(Qt::black);
}

QColor corDefeitos(const Comunicacao& c) {
    const QStringView sta = letra(c.CD_STA);
    return sta == u"A" || sta == u"R" ? VerdeEscuro : sta == u"P" || sta == u"I" ? Azul : Vermelho;
}

QColor corProvidencias(const Comunicacao& c) {
    if (letra(c.CD_OK) != u"N")
        return Vermelho;
    const QStringView sta = letra(c.CD_STA);
    if (sta == u"A")
        return Verde;
    if (sta == u"R")
        return VerdeEscuro;
    if (sta == u"P" || sta == u"I")
        return Azul;
    return Vermelho;
}

Celula celulaCarro(const Comunicacao& c) {
    static const QStringList momentos{QStringLiteral("Largando"), QStringLiteral("Retorno"),
                                      QStringLiteral("Socorro"), QStringLiteral("Revisão"),
                                      QStringLiteral("Inspeção Externa")};
    bool ok = false;
    const int n = letra(c.CD_VAGO).toInt(&ok);
    Celula cel{c.CD_CAR, corCarro(c)};
    if (ok && n >= 1 && n <= 5)
        cel.texto += u'\n' + momentos.at(n - 1);
    return cel;
}

Celula celulaDefeitos(const Comunicacao& c, const DescricoesDefeito& d) {
    const QColor cor = corDefeitos(c);
    if (letra(c.CD_OK) != u"N")
        return {QStringLiteral("Nenhum"), cor};
    // One line per defect reported, made in one text.
    QString texto;
    bool primeira = true;
    for (int i = 0; i < 4; ++i) {
        if (letra(c.CD_DE[i]).isEmpty())
            continue;
        if (!primeira)
            texto += u'\n';
        primeira = false;
        texto += c.CD_DE[i];
        texto += u' ';
        texto += d.descricao(c.CD_DE[i]);
        if (!letra(c.CD_COMP[i]).isEmpty()) {
            texto += QLatin1String(" - ");
            texto += c.CD_COMP[i];
        }
        if (!c.CD_TEXTO[i].isEmpty())
            texto += QLatin1String("...");
    }
    return {texto, cor};
}

Celula celulaProvidencias(const Comunicacao& c) {
    const QColor cor = corProvidencias(c);
    if (letra(c.CD_OK) != u"N")
        return {QStringLiteral("Ok"), cor};
    const QStringView sta = letra(c.CD_STA);
    const QString quem = u'\n' + c.CD_OS_OBS2;
    if (sta == u"A")
        return {QStringLiteral("Em Andamento...") + quem, cor};
    if (sta == u"R")
        return {QStringLiteral("Serviço Programado") + quem, cor};
    if (sta == u"P")
        return {QStringLiteral("Solucionado em ") + generic::texto_data(c.CD_OS_DAT) +
                    QStringLiteral(" O/S Nº ") + QString::number(c.CD_OS_NUM) + quem,
                cor};
    if (sta == u"I")
        return {QStringLiteral("Improcedente") + quem, cor};
    return {QString(), cor};
}

} // namespace followup
