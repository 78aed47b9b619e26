#pragma once

#include "core/fixed.h"
#include "reports/base/report_form.h"
#include "reports/fuel/shared/fuel_data.h"

class QLineEdit;
class QRadioButton;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace reports::fuel {

// The controls the fuel report forms share besides the frame: the " Filtro " group (period and
// vehicle range), the deviation choice and the vehicle condition.
class FuelForm : public ReportForm {
    Q_OBJECT
public:
    using ReportForm::ReportForm;

protected:
    // Dates named `first` and "dat2"; with `range` the vehicle bounds car1 and car2 (trimmed and
    // blank-filled to 8 on exit when `padRange`). The output buttons wait for both dates.
    void addFilter(const QString& first, bool range, bool padRange,
                   const QString& title = QStringLiteral(" Filtro "));
    // Empties both dates (closing) and disables the output again.
    void clearPeriod();
    // The " Filtro " group of the pump and tank reports: dat1, dat2 and a three-digit code field
    // (zero-filled on exit), which takes the first focus; the output buttons wait for all three.
    TTextEdit* addCodeFilter(const QString& name, const QString& caption);
    // The frame of those reports: no company combo, "Consolidar Empresas" and "Impressão
    // Condensada" disabled for good.
    static Options codeReportOptions();

    // "Somente veículos com Média INFERIOR a" (`somente`, `desvio`) and "... SUPERIOR a"
    // (`somente2`, `desvio2`): one percentage at a time; choosing a button resets both.
    void addDeviation(const QString& inferior, const QString& superior);
    void somenteClick();
    // " Veículo " or " Condição do Veículo ": tipo_a (checked), tipo_v, tipo_s, tipo_t.
    void addCondition(const QString& title);
    VehicleCondition condicao() const;
    // The period, range, company scope and percentages as typed.
    ConsumptionFilter consumptionFilter() const;

    TDataEdit* dat1_ = nullptr;
    TDataEdit* dat2_ = nullptr;
    QLineEdit* car1_ = nullptr;
    QLineEdit* car2_ = nullptr;
    QRadioButton* somente_ = nullptr;
    QRadioButton* somente2_ = nullptr;
    TCurrencyEdit* desvio_ = nullptr;
    TCurrencyEdit* desvio2_ = nullptr;
    QRadioButton *tipoA_ = nullptr, *tipoV_ = nullptr, *tipoS_ = nullptr, *tipoT_ = nullptr;
};

} // namespace reports::fuel
