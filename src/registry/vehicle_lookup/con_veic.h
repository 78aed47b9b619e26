// Menu: Consultas > Cadastro > Veiculos. Rules: registry/shared/code_catalogues.h
#pragma once

#include "lookups/picker.h"

#include "db/database.h"

class CompanyCombo;
class QGroupBox;
class QLabel;
class QRadioButton;
class TTextEdit;

namespace registry {

// The list of the vehicle picker, apart from its window: vehicles of a company with their body
// and chassis models (a vehicle whose models are missing is not listed), active ones or the
// others, optionally of one chassis and one body model. Columns: Nº ORDEM, C, PLACA, LOT,
// Nº DO CHASSI, FABRIC, MODEL, MARCA DA CARROCERIA, MODELO CARROCERIA, MARCA CHASSI; the last two
// titles re-read the list with no order.
struct VehicleFilter {
    QString company;
    bool active = true;
    QString chassis; // blank: any
    QString body;    // blank: any
};
std::optional<lookups::ListRequest> vehicleList(const VehicleFilter& filter, int column);

// "Consulta de Veículos": the vehicles of the current company. Callers other than the vehicle
// registry and the menu see active vehicles only.
class TT_con_veic : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_veic");
    explicit TT_con_veic(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Exit of both filter fields and click of both situation radios.
    void chaExit();
    VehicleFilter filter() const;

protected:
    std::optional<lookups::ListRequest> listFor(int column) override;
    void activate() override;
    void done(int result) override;

private:
    void showModel(TTextEdit* field, QLabel* panel, bool chassis);
    void reset();

    CompanyCombo* empresas_;
    QGroupBox* situacao_;
    QRadioButton* ativo_;
    QRadioButton* outras_;
    TTextEdit* cha_;
    TTextEdit* car_;
    QLabel* chaDes_;
    QLabel* carDes_;
};

} // namespace registry
