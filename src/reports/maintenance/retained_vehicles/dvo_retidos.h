// Menu: Relatórios > Movimentação > Veículos Tecnicamente Retidos. Rules: reports/maintenance/retained_vehicles/retained_vehicles.h
#pragma once

#include "reports/maintenance/retained_vehicles/retained_vehicles.h"
#include "reports/maintenance/shared/report_parts.h"

class QLabel;

namespace reports::maintenance {

// "Relatório de Veículos Tecnicamente Retidos": graphic only, the detailed listing or the
// summary. The buttons wait for both dates after every activation.
class Tdvo_retidos : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_retidos");
    explicit Tdvo_retidos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    retained_vehicles::Params params() const;

protected:
    bool graphicChosen() const override { return true; }
    void runGraphic(Output sender) override;
    void runText(Output) override {}
    void activated() override;

private:
    void garExit();

    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    QButtonGroup *tipo_ = nullptr, *turno_ = nullptr, *setor_ = nullptr;
    QLineEdit* gar_ = nullptr;
    QLabel* desGar_ = nullptr;
    bool datesTyped_ = false;
};

} // namespace reports::maintenance
