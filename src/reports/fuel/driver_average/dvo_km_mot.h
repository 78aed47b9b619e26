// Menu: Relatórios > Movimentação > Média de Km/Lt por Motorista. Rules: reports/fuel/driver_average/driver_km_per_litre.h
#pragma once

#include "reports/fuel/driver_average/driver_km_per_litre.h"
#include "reports/fuel/shared/fuel_form.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports::fuel {

// "Média de Km por Motorista".
class Tdvo_km_mot : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_km_mot");

    explicit Tdvo_km_mot(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    driver_km_per_litre::Params params() const;

protected:
    void activated() override;
    bool graphicChosen() const override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    void o1Click();

    QComboBox* tipoRelat_ = nullptr;
    QComboBox* apresentar_ = nullptr;
    std::array<QRadioButton*, 4> o_{};
    std::array<QLineEdit*, 6> range_{}; // c1, c2, r1, r2, n1, n2
    bool pMot_ = false;
};

} // namespace reports::fuel
