#pragma once

#include "registry/shared/refusal.h"

#include "lookups/list_query.h"
#include "maintenance/shared/service_ceiling.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// One MANSERVI row, every column. The defaults are those of a cleared registry form.
struct Servico : ServiceLimits {
    QString S_SET, S_GRU;
    QString S_DE1, S_DE2;
    QString S_TEM = QStringLiteral("  :  ");
    QString S_TOL = QStringLiteral("N");
    QString S_ZKM = QStringLiteral("N");
    int S_DIA = 1;
    QString S_OSE = QStringLiteral("N");
    QString S_NIVEL = QStringLiteral("2");
    QString S_OMI = QStringLiteral("N");
    QString S_ACAO1, S_ACAO2;
};

std::optional<Servico> leServico(db::Database& db, const QString& codigo);

// Why an inclusion was refused: the message and the objectName of the field to focus.
using Recusa = registry::Refusal;

// The sector and group an inclusion requires.
std::optional<Recusa> validaInclusao(const Servico& servico);

// Inserts the service and, for every vehicle of every company and condition, its km plan row
// under the vehicle's own company, all in one transaction. Refused (nothing written) by the checks
// of validaInclusao.
std::optional<Recusa> incluiServico(db::Database& db, const Servico& servico);

// Rewrites every column but the code, and copies the new sector and group into the associations
// that name the service as the associated one; one transaction. No checks.
void alteraServico(db::Database& db, const Servico& servico);

// Deletes the service's km plan rows of every company, its own associations (as A_COD) and the
// service; one transaction. Associations naming it as A_CODA and its revision groupings stay.
void excluiServico(db::Database& db, const QString& codigo);

// ---- Services executed automatically with another ("2 - Execução Automática")

// The service types listed as available for association.
enum class TipoAssociavel { Servicos, Revisoes, Tarefas };
QString codigoTipo(TipoAssociavel tipo); // "N", "R", "T"

// What a service of type S_TIP may have associated: a normal service services and tasks, a
// periodic revision all three, a revision task tasks only.
QSet<TipoAssociavel> tiposPermitidos(const QString& S_TIP);
// The type left chosen after the service's type changed: the chosen one when still allowed,
// otherwise "Serviços" for a normal service and "Tarefas" for a task.
TipoAssociavel tipoEscolhido(const QString& S_TIP, TipoAssociavel escolhido);

struct LinhaServico {
    QString setor, grupo, codigo, descricao; // S_SET/A_SETA, S_GRU/A_GRUA, S_COD/A_CODA, S_DE1
};
// Sort columns of both grids: "SETOR", "GRUPO", "CODIGO", "DESCRICAO".
enum class OrdemAssociacao { Setor, Grupo, Codigo, Descricao };

// The associated grid: MANASSOC rows of A_COD = the code with their service's description.
QList<LinhaServico> servicosAssociados(db::Database& db, const QString& codigo,
                                       OrdemAssociacao ordem);
// The available grid: services of the chosen type, other than the service itself, not yet
// associated with it.
QList<LinhaServico> servicosDisponiveis(db::Database& db, const QString& codigo,
                                        TipoAssociavel tipo, OrdemAssociacao ordem);

// Associates `associado` with `codigo`, copying its sector and group; one transaction. False
// (nothing written) when either service is missing, they are the same, the pair exists, or the
// associated service's type is not allowed for the service's type.
bool associaServico(db::Database& db, const QString& codigo, const QString& associado);
void desassociaServico(db::Database& db, const QString& codigo, const QString& associado);

// ---- The service picker

enum class TipoConsulta { Normal, Revisao, Tarefa, Todos };
enum class OrdemConsultaServico { Setor, Grupo, Codigo, Descricao };
struct FiltroServicos {
    TipoConsulta tipo = TipoConsulta::Todos;
    QString descricao; // prefix of S_DE1
    QString set1, set2, gru1, gru2;
    OrdemConsultaServico ordem = OrdemConsultaServico::Descricao;
};
// The picker's statement and its bound values (the description as an escaped prefix pattern).
lookups::ListRequest pedidoConsultaServicos(const FiltroServicos& filtro);
QList<LinhaServico> consultaServicos(db::Database& db, const FiltroServicos& filtro);

} // namespace maintenance
