#pragma once

#include "printing/report_model.h"

#include <QList>
#include <QString>

// The revision sheet: for each vehicle and periodic revision service, the services grouped under
// that revision (by defect group, in two columns) with the equipment checklist and the boxes the
// workshop fills in. Fed by rows (maintenance/service_requests/revision_sheet.h), so any form can
// print it for its own list of vehicles.
namespace maintenance {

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
