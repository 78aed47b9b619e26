// Menu: Relatórios > Movimentação > Resumos e Comparativos > Custo Operacional por Tipo/Modelo de Veículo, Custo Operacional por Veículo, Custo de Manutenção por períodos (Viação Tessalin). Rules: reports/registry/costs/fleet_cost.h, reports/registry/costs/vehicle_cost.h, reports/registry/costs/maintenance_cost.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/costs/fleet_cost.h"
#include "reports/registry/costs/maintenance_cost.h"
#include "reports/registry/costs/vehicle_cost.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTextEdit;

namespace reports::registry {

// What the cost forms share: the vehicle filter (fleet numbers, chassis models with their
// look-ups, years of manufacture); graphic output only.
class CostForm : public GraphicReportForm {
    Q_OBJECT
public:
    CostForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent,
             const Options& options);

    cost::VehicleFilter filter() const;

protected:
    // The filter's fields on `grid` from `row`; the chassis look-ups use the caller codes
    // `first` and `second`.
    void addVehicleFilter(QGridLayout* grid, int row, const QString& first, const QString& second);

    QLineEdit *car1_ = nullptr, *car2_ = nullptr;
    TTextEdit *cha1_ = nullptr, *cha2_ = nullptr, *ano1_ = nullptr, *ano2_ = nullptr;
};

// "Custo Operacional por Veículo": both dates before output.
class Tdvo_custo2_por_carro : public CostForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_custo2_por_carro");
    explicit Tdvo_custo2_por_carro(db::Database& db = db::Database::main(),
                                   QWidget* parent = nullptr);

    vehicle_cost::Params params() const;

protected:
    void runGraphic(Output sender) override;

private:
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    QComboBox* lay_ = nullptr;
    QCheckBox* tipos_[5] = {};
};

// "Custo de Manutenção por períodos": up to three periods; the output buttons wait for one
// complete period.
class Tdvo_custo_manut_tessa : public CostForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_custo_manut_tessa");
    explicit Tdvo_custo_manut_tessa(db::Database& db = db::Database::main(),
                                    QWidget* parent = nullptr);

    maintenance_cost::Params params() const;

protected:
    void activated() override;
    void runGraphic(Output sender) override;

private:
    TDataEdit* periods_[3][2] = {};
    QComboBox* ordem_ = nullptr;
    QPlainTextEdit* exceto_ = nullptr;
};

// "Custo Operacional por Tipo/Modelo de Veículo": one month; the output buttons follow the year.
class Tdvo_custo_frota : public GraphicReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_custo_frota");
    explicit Tdvo_custo_frota(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    fleet_cost::Params params() const;

protected:
    void activated() override;
    void runGraphic(Output sender) override;

private:
    QComboBox* mes_ = nullptr;
    TTextEdit* ano_ = nullptr;
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
};

} // namespace reports::registry
