// Menu: Relatórios > Cadastro > Serviços e Agregados. Rules: reports/registry/services/service_listing.h
#pragma once

#include "reports/registry/services/service_listing.h"
#include "reports/registry/shared/listing_form.h"

class QButtonGroup;
class QLineEdit;

namespace reports::registry {

// "Emissão do Cadastro de Serviços e Agregados": services by type and by ranges of sector, group
// and code.
class Tdvo_serv : public listing::Form<service_listing::Params> {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_serv");
    explicit Tdvo_serv(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    service_listing::Params params() const override;

protected:
    void activated() override;

private:
    QButtonGroup* tipo_ = nullptr;
    QLineEdit *set1_ = nullptr, *set2_ = nullptr, *gru1_ = nullptr, *gru2_ = nullptr;
    QLineEdit *ser1_ = nullptr, *ser2_ = nullptr;
};

} // namespace reports::registry
