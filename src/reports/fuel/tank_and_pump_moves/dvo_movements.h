// Menu: Relatórios > Movimentação > Movimentação de Tanques, Movimentação de Bombas. Rules: reports/fuel/tank_and_pump_moves/movements.h
#pragma once

#include "reports/fuel/shared/fuel_form.h"
#include "reports/fuel/tank_and_pump_moves/movements.h"

class QCheckBox;
class TTextEdit;

namespace reports::fuel {

// "Relatório de Movimentação de Bombas": one pump of the current company.
class Tdvo_mbom : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_mbom");
    explicit Tdvo_mbom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    movements::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TTextEdit* bom1_;
    QCheckBox* consolidar2_;
};

// "Relatório de Movimentação de Tanques": the ledger of one tank.
class Tdvo_odom : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_odom");
    explicit Tdvo_odom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    movements::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TTextEdit* tan_;
};

} // namespace reports::fuel
