// Menu: Relatórios > Cadastro > Chassi, Carroceria, Freio, Transmissão, Tanques, Bombas de Abastecimento, Marca de Componentes, Tipo de Componentes. Rules: reports/registry/catalogues/catalogue.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/catalogues/catalogue.h"

namespace reports::registry {

// The parameter form of one catalogue listing (`Tdvo_chas`, `Tdvo_carce`, `Tdvo_freio`,
// `Tdvo_trans`, `Tdvo_tanque`, `Tdvo_bomb`, `Tdvo_motm`, `Tdvo_mott`, named after its member): no
// company, period or filter; the output buttons are enabled at every activation exactly when the
// catalogue's first row has a code.
class CatalogueReportForm : public ReportForm {
    Q_OBJECT
public:
    CatalogueReportForm(const catalogue::CatalogueMember& member,
                        db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    void activated() override;
    bool graphicChosen() const override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    const catalogue::CatalogueMember& member_;
};

} // namespace reports::registry
