#pragma once

#include "printing/report_model.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

// The revision sheet: for each vehicle and periodic revision service, the services grouped under
// that revision (by defect group, in two columns) with the equipment checklist and the boxes the
// workshop fills in. Fed by rows, so any form can print it for its own list of vehicles.
namespace maintenance {

// One vehicle and revision service to print.
struct ItemRevisao {
    QString empresa, veiculo, servico;
};

// The sheet's rows for the items: one per grouped service, ordered by company, vehicle, revision
// service, group and grouped service. Columns: T_EMP, T_CAR, T_SER, S_GRU, G_DE (the group's
// description), A_ASS, S_DE1 (the grouped service's description), C_PLA, C_MA and C_MO (the
// vehicle's plate, chassis brand and model). An item without grouped services gives no row.
QList<printing::report::Row> linhasRevisao3(db::Database& db, QList<ItemRevisao> itens);

struct CabecalhoRevisao3 {
    QString nomeEmpresa; // a name holding MIRVA titles the sheet as a technical occurrence record
    QString nos;         // the order number shown in "Nº O/S"
};

// "Ordem de Serviço para Revisão": every vehicle starts a page whose header holds the checklist;
// its further pages carry only the top of the header, with the page count starting again at 1
// for each vehicle. Printed even without rows (the top of the header and the footer).
printing::report::PageModel Tqr_revisao3(const CabecalhoRevisao3& cabecalho,
                                         printing::report::RowSource rows);

} // namespace maintenance
