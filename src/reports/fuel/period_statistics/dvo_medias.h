// Menu: Relatórios > Movimentação > Estatística de Consumo por Período. Rules: reports/fuel/period_statistics/period_consumption.h, reports/fuel/shared/references.h
#pragma once

#include "reports/fuel/period_statistics/period_consumption.h"
#include "reports/fuel/shared/fuel_form.h"

#include <array>

class QCheckBox;
class QToolButton;

namespace reports::fuel {

class ColorPanel;

// "Estatística de Consumo por Período": up to six references, ordered with the arrows, each
// level printed in the colours of its row.
class Tdvo_medias : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_medias");

    explicit Tdvo_medias(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    period_consumption::Params params() const;
    // The arrows: the reference of the focused row changes places with the one above (-1) or
    // below (+1); the colours stay with the rows and the focus follows the reference.
    void move(int step);

protected:
    bool graphicChosen() const override { return true; }
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QCheckBox*, 6> ref_{};
    std::array<ColorPanel*, 6> fon_{};
    std::array<ColorPanel*, 6> fun_{};
};

} // namespace reports::fuel
