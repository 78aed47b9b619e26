#pragma once

#include "core/fixed.h"
#include "lookups/list_query.h"
#include "maintenance/shared/work_order_lookup.h"
#include "printing/report_model.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// The two prints around an order: the listing of the look-up and the sheet of one request or
// order. Their rows come from maintenance/shared/work_order_lookup.h.
namespace maintenance {

// "ORDENS DE SERVIÇO": the rows of the look-up's list, in its order. `periodo` and the status
// text are printed as the look-up shows them.
printing::report::PageModel Tqr_os_kova(db::Database& db, const lookups::ListRequest& lista,
                                        const QString& periodo, const QString& situacao);

// ---- the sheet of a request ("A") or an order ("B")

struct FolhaOS {
    QString origem = QStringLiteral("B");
    QString empresa, nomeEmpresa;
    QString abertura, hora; // as typed on the calling form
    qint64 numero = 0;
    int tipo = -1;
    QString veiculo, descricaoVeiculo;
    Fixed kmChassi;
    QString motorista, nomeMotorista;
    QString revisador, nomeRevisador;
    int temperatura = 0, pressaoAr = 0, pressaoOleo = 0;
    QString ultimaRevisao, executorUltima, dataUltima;
};
printing::report::PageModel Tqr_ss(db::Database& db, const FolhaOS& folha);

} // namespace maintenance
