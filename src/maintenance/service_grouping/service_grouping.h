#pragma once

#include "registry/shared/refusal.h"
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// Services grouped under a periodic revision (MANASSOCIA), printed under it when it is due.

struct LinhaAgrupamento {
    QString codigo, descricao, tipo; // S_COD (A_ASS), S_DE1, S_TIP
};
// Sort columns of both grids: "COD", "DESCRIÇÃO", "TIP".
enum class OrdemAgrupamento { Codigo, Descricao, Tipo };

// The revision typed: its description, or the refusal to show.
struct Revisao {
    QString descricao;
    std::optional<registry::Refusal> recusa; // none when the code is a periodic revision
    bool aceita() const { return !recusa; }
};
// Empty when the trimmed code is empty (nothing to look up).
std::optional<Revisao> verificaRevisao(db::Database& db, const QString& codigo);

// Every service of the catalogue, of every type.
QList<LinhaAgrupamento> servicosParaAgrupar(db::Database& db, OrdemAgrupamento ordem);
QList<LinhaAgrupamento> servicosAgrupados(db::Database& db, const QString& revisao,
                                          OrdemAgrupamento ordem);

enum class ResultadoAgrupamento {
    Agrupado,
    SemRevisao, // no periodic revision to group under: nothing is stored
    JaAgrupado, // "Serviço/Agregado já agrupado"
};
inline const QString MensagemJaAgrupado = QStringLiteral("Serviço/Agregado já agrupado");

// Groups `servico` under `revisao` in one transaction. Never stores a row with an empty
// revision, nor under a code that is not a periodic revision.
ResultadoAgrupamento agrupaServico(db::Database& db, const QString& revisao,
                                   const QString& servico);
void desagrupaServico(db::Database& db, const QString& revisao, const QString& servico);

} // namespace maintenance
