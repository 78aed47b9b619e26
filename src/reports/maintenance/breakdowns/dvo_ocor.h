// Menu: Relatórios > Movimentação > Ocorrência de Pane, Resumo Ocorrências de Pane. Rules: reports/maintenance/breakdowns/breakdown_list.h, reports/maintenance/breakdowns/breakdown_summary.h
#pragma once

#include "reports/maintenance/breakdowns/breakdown_list.h"
#include "reports/maintenance/breakdowns/breakdown_summary.h"
#include "reports/maintenance/shared/report_parts.h"

namespace reports::maintenance {

// The frame of the breakdown reports: no company combo (the current company, or every company
// with "Consolidar Empresas"), the filter fields emptied at every activation.
class BreakdownForm : public ListingForm {
    Q_OBJECT
protected:
    BreakdownForm(const QString& formName, const QString& caption, db::Database& db,
                  QWidget* parent);
};

// "Relatório de Ocorrências de Pane": every filter optional, text report 591.
class Tdvo_ocor : public BreakdownForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_ocor");
    explicit Tdvo_ocor(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    breakdown_list::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    QButtonGroup *ordem_ = nullptr, *evento_ = nullptr, *tipo_ = nullptr;
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    Bounds car_, mot_, oco_;
    QCheckBox* detalhado_ = nullptr;
};

// "Resumo dos Defeitos Relatados": the period is required, text report 020.
class Tdvo_resumo : public BreakdownForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_resumo");
    explicit Tdvo_resumo(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    breakdown_summary::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;
    void activated() override;

private:
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
};

} // namespace reports::maintenance
