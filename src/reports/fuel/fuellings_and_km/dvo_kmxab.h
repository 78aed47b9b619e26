// Menu: Relatórios > Movimentação > Abastecimentos e Km. Rules: reports/fuel/fuellings_and_km/fuelling_records.h
#pragma once

#include "reports/fuel/fuellings_and_km/fuelling_records.h"
#include "reports/fuel/shared/fuel_form.h"

class QCheckBox;
class QRadioButton;

namespace reports::fuel {

// "Relatório de Abastecimentos e Km".
class Tdvo_kmXab : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_kmXab");

    explicit Tdvo_kmXab(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    fuelling_records::Params params() const;

protected:
    void closing() override;
    // Graphic only for "Impressão Gráfica" with "Relatório"; "Gerar Arquivo" always writes the
    // file.
    bool graphicChosen() const override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    QCheckBox *guias_, *naoAbastecido_;
    QRadioButton *tipo1_, *tipo2_, *ord1_, *ord2_;
};

} // namespace reports::fuel
