// Menu: Consultas > Movimentação > Solicitação de Serviços. Rules:
// maintenance/service_requests/service_request.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"
#include "maintenance/shared/period_filter.h"

class CompanyCombo;

namespace maintenance {

// "Consulta de Solicitação de Serviços": the requests of the current company with their defects
// (one row per defect) by period and vehicle range; "&Ok" returns the chosen number to the
// request form (caller "A").
class TT_con_mov : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_mov");
    explicit TT_con_mov(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    void ajustaOk();

    CompanyCombo* empresas_;
    PeriodFilter filtro_;
};

} // namespace maintenance
