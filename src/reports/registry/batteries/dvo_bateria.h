// Menu: Relatórios > Movimentação > Baterias. Rules: reports/registry/batteries/battery_listing.h
#pragma once

#include "reports/registry/batteries/battery_listing.h"
#include "reports/registry/shared/listing_form.h"

class QButtonGroup;

namespace reports::registry {

// "Relatório de Baterias": the current company's batteries by condition, in one of four orders.
class Tdvo_bateria : public listing::Form<battery_listing::Params> {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_bateria");
    explicit Tdvo_bateria(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    battery_listing::Params params() const override;

private:
    QButtonGroup* condicao_ = nullptr;
    QButtonGroup* ordem_ = nullptr;
};

} // namespace reports::registry
