// Menu: Relatórios > Cadastro > Serviços e Agregados. Rules: reports/registry/servico.h
#pragma once

#include "reports/registry/listing_form.h"
#include "reports/registry/servico.h"

class QButtonGroup;
class QLineEdit;

namespace reports::registry {

// "Emissão do Cadastro de Serviços e Agregados": services by type and by ranges of sector, group
// and code.
class Tdvo_serv : public listing::Form<servico::Params> {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_serv");
    explicit Tdvo_serv(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    servico::Params params() const override;

protected:
    void activated() override;

private:
    QButtonGroup* tipo_ = nullptr;
    QLineEdit *set1_ = nullptr, *set2_ = nullptr, *gru1_ = nullptr, *gru2_ = nullptr;
    QLineEdit *ser1_ = nullptr, *ser2_ = nullptr;
};

} // namespace reports::registry
