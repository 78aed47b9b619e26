#pragma once

#include "printing/report_model.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace followup {

// "Ordem de Serviço para Revisão": this session's prepared copy of the day's bookings (see
// Preparar_Impressao), a page per vehicle, grouped by sector.
printing::report::PageModel Tqr_agendamento(db::Database& db, const QString& company,
                                            const QDate& day, const QString& vehicle);
// The back page of the sheet: the tyre positions on arrival and on leaving.
printing::report::PageModel Tqr_agendamento2();
// "Calendário de Agendamento": the bookings of a period by day, vehicle and service.
printing::report::PageModel Tqr_calendario(db::Database& db, const QString& company,
                                           const QDate& first, const QDate& last);

} // namespace followup
