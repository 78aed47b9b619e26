#include "followup/defect_follow_up/communication_cells.h"

#include "core/generic.h"

#include <QStringList>

namespace followup {

namespace {

const QColor Vermelho(Qt::red);
const QColor Azul(Qt::blue);
const QColor Verde(0, 128, 0);
const QColor VerdeEscuro(0, 128, 64);

} // namespace

Celula celulaCarro(const Comunicacao& c) {
    static const QStringList momentos{QStringLiteral("Largando"), QStringLiteral("Retorno"),
                                      QStringLiteral("Socorro"), QStringLiteral("Revisão"),
                                      QStringLiteral("Inspeção Externa")};
    const QString vago = c.CD_VAGO.trimmed();
    bool ok = false;
    const int n = vago.toInt(&ok);
    Celula cel{c.CD_CAR, vago == u"5" ? QColor(Qt::magenta) : QColor(Qt::black)};
    if (ok && n >= 1 && n <= 5)
        cel.texto += u'\n' + momentos.at(n - 1);
    return cel;
}

Celula celulaDefeitos(const Comunicacao& c, const DescricoesDefeito& d) {
    const QString sta = c.CD_STA.trimmed();
    const QColor cor = sta == u"A" || sta == u"R"   ? VerdeEscuro
                       : sta == u"P" || sta == u"I" ? Azul
                                                    : Vermelho;
    if (c.CD_OK.trimmed() != u"N")
        return {QStringLiteral("Nenhum"), cor};
    QStringList linhas;
    for (int i = 0; i < 4; ++i) {
        if (c.CD_DE[i].trimmed().isEmpty())
            continue;
        QString l = c.CD_DE[i] + u' ' + d.descricao(c.CD_DE[i]);
        if (!c.CD_COMP[i].trimmed().isEmpty())
            l += QStringLiteral(" - ") + c.CD_COMP[i];
        if (!c.CD_TEXTO[i].isEmpty())
            l += QStringLiteral("...");
        linhas << l;
    }
    return {linhas.join(u'\n'), cor};
}

Celula celulaProvidencias(const Comunicacao& c) {
    if (c.CD_OK.trimmed() != u"N")
        return {QStringLiteral("Ok"), Vermelho};
    const QString sta = c.CD_STA.trimmed();
    const QString quem = u'\n' + c.CD_OS_OBS2;
    if (sta == u"A")
        return {QStringLiteral("Em Andamento...") + quem, Verde};
    if (sta == u"R")
        return {QStringLiteral("Serviço Programado") + quem, VerdeEscuro};
    if (sta == u"P")
        return {QStringLiteral("Solucionado em ") + c.CD_OS_DAT.toString(generic::formato_data) +
                    QStringLiteral(" O/S Nº ") + QString::number(c.CD_OS_NUM) + quem,
                Azul};
    if (sta == u"I")
        return {QStringLiteral("Improcedente") + quem, Azul};
    return {QString(), Vermelho};
}

} // namespace followup
