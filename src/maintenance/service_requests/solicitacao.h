#pragma once

#include "core/fixed.h"
#include "lookups/list_query.h"
#include "maintenance/shared/ordem_servico.h"
#include "maintenance/shared/ordem_servico_impressao.h"
#include "registry/shared/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Service requests: the first stage of a work order, a header in status "A" with the defects the
// reviser recorded. The entry form and its look-up gather and show; the rules and the prints live
// here.
namespace maintenance {

// ---- entry

// The chassis km of the vehicle on `dia`: the final odometer of its last fuelling on or before
// that day (any company); when that one reads 0, the fuelling before it. 0 without fuellings.
Fixed kmChassiNaData(db::Database& db, const QString& veiculo, const QDate& dia);

// The rule of simultaneous requests by P_OSS: "N" refuses a second open request of the vehicle on
// the same day, "9" any open or partially closed one; "S" checks nothing. The message that
// refuses, nothing when the request may go on.
std::optional<registry::Refusal> recusaDataSolicitacao(db::Database& db, const QString& P_OSS,
                                                       qint64 numero, const QDate& dia,
                                                       const QString& veiculo);

// The driver's complaint a request answers: what to warn about (in order) and, when it may be
// taken, its date.
struct ConferenciaReclamacao {
    QStringList avisos;
    bool aceita = false;
    QDate data;
};
ConferenciaReclamacao confereReclamacao(db::Database& db, const QString& empresa, qint64 numero,
                                        qint64 solicitacao);

// Saves a new request: its header (status "A", nature "P", no closing) and one defect per line in
// line order (sequence from 1, pending), in one transaction. With `automatico` the number is
// taken while writing (the form only proposed one) and the number written is returned;
// otherwise cab.M_OSE is written as typed and a number taken meanwhile is refused.
ResultadoGravacao gravaSolicitacao(db::Database& db, CabecalhoOS& cab, QList<DefeitoOS>& defeitos,
                                   bool automatico);

// Deletes an open request with its defects, executed services and executors, in one transaction.
// The message that refuses when the request is no longer open (another workstation moved it on);
// nothing is deleted then.
std::optional<registry::Refusal> excluiSolicitacao(db::Database& db, qint64 numero);

// ---- look-up

// Rows of MANMOVIM with their defects (one row per defect) for the company, period and vehicle
// range. Columns: Nº, SIT, ABERTURA, HORA, REVISADOR, VEÍCULO, CHASSI, MOTORISTA, LINHA,
// DESCRIÇÃO; the last one does not order the list (nothing is returned for it).
std::optional<lookups::ListRequest> consultaSolicitacoes(const FiltroConsultaOS& filtro,
                                                         int coluna);

// ---- prints

// The last periodic revision executed on the vehicle (any company): the order, the service, its
// description, the first executor recorded for it and the order's closing date. Empty when none.
struct UltimaRevisao {
    qint64 ordem = 0;
    QString servico, descricao, executor;
    QDate data;
};
UltimaRevisao ultimaRevisao(db::Database& db, const QString& veiculo);

// A service typed for the revision sheet: the warning that refuses it, nothing when it is a
// revision service.
std::optional<registry::Refusal> recusaServicoRevisao(db::Database& db, const QString& codigo);

// What the text print of a request shows: the sheet's header fields, the line and the defects.
struct ImpressaoSolicitacao {
    FolhaOS folha;
    QString linha, nomeLinha;
    QList<DefeitoOS> defeitos;
};
// The 79-column boxed form, line by line (the page break of raw printing not included).
QStringList textoSolicitacao(const ImpressaoSolicitacao& s);
// Writes the lines to the spool file `path` (no page header, a last page break when raw
// printing); throws std::runtime_error when the file cannot be written.
void gravaTextoSolicitacao(const QString& path, const QStringList& linhas);
inline constexpr int RelatorioSolicitacao = 29;

} // namespace maintenance
