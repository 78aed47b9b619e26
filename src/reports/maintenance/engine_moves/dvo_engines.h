// Menu: Relatórios > Movimentação > Retífica de Motores, Troca de Componentes. Rules: reports/maintenance/engine_moves/engines.h
#pragma once

#include "reports/maintenance/engine_moves/engines.h"
#include "reports/maintenance/shared/report_parts.h"

namespace reports::maintenance {

// The frame of the two engine listings: text only, the current company only, every filter
// optional and emptied at every activation, "Por Data" chosen again.
class EngineListingForm : public ListingForm {
    Q_OBJECT
public:
    engines::Params params() const;

protected:
    EngineListingForm(const QString& formName, const QString& caption, db::Database& db,
                      QWidget* parent, bool condensed, int engineWidth);
    bool graphicChosen() const override { return false; }
    void runGraphic(Output) override {}
    void activated() override;

    QButtonGroup* ordem_ = nullptr;
    QButtonGroup* tipo_ = nullptr; // the rebuilds only
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    Bounds mot_;
};

// "Relatório de Retíficas de Motores": text report 021.
class Tdvo_retif : public EngineListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_retif");
    explicit Tdvo_retif(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    void runText(Output sender) override;
};

// "Relatório de Trocas de Motores": text report 022.
class Tdvo_troca : public EngineListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_troca");
    explicit Tdvo_troca(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    void runText(Output sender) override;
};

} // namespace reports::maintenance
