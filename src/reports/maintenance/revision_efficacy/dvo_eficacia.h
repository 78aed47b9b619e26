// Menu: Relatórios > Movimentação > Eficácia de Revisão. Rules: reports/maintenance/revision_efficacy/revision_efficacy.h
#pragma once

#include "reports/maintenance/revision_efficacy/revision_efficacy.h"
#include "reports/maintenance/shared/report_parts.h"

class QLabel;

namespace reports::maintenance {

// "Eficácia de Revisão": graphic only; the revision service and both sector bounds are required.
class Tdvo_eficacia : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_eficacia");
    explicit Tdvo_eficacia(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    revision_efficacy::Params params() const;

protected:
    bool graphicChosen() const override { return true; }
    void runGraphic(Output sender) override;
    void runText(Output) override {}

private:
    void codExit();

    QLineEdit* cod_ = nullptr;
    Bounds set_;
    QLabel* desSer_ = nullptr;
};

} // namespace reports::maintenance
