#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/bateria.h"

class QButtonGroup;

namespace reports::registry {

// "Relatório de Baterias": the current company's batteries by condition, in one of four orders.
class Tdvo_bateria : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_bateria");
    explicit Tdvo_bateria(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    bateria::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    QButtonGroup* condicao_ = nullptr;
    QButtonGroup* ordem_ = nullptr;
};

} // namespace reports::registry
