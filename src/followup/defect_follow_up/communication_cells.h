#pragma once

#include "followup/shared/comunicacoes.h"

#include <QColor>
#include <QString>

// How the follow-up list shows a communication: the text and colour of its cells.
namespace followup {

// A cell of the list: its text and colour.
struct Celula {
    QString texto;
    QColor cor = Qt::black;
};
Celula celulaCarro(const Comunicacao& c);
// The colours alone, without making the texts.
QColor corCarro(const Comunicacao& c);
QColor corDefeitos(const Comunicacao& c);
QColor corProvidencias(const Comunicacao& c);
Celula celulaDefeitos(const Comunicacao& c, const DescricoesDefeito& d);
Celula celulaProvidencias(const Comunicacao& c);

} // namespace followup
