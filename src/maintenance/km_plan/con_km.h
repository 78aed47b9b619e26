// Menu: Consultas > Cadastro > Km de Serviços e Agregados. Rules: maintenance/km_plan/km_plan.h
#pragma once

#include "db/database.h"
#include "maintenance/km_plan/km_plan.h"

#include <QDialog>

class CompanyCombo;
class QCheckBox;
class QRadioButton;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// "Consulta de Km de Serviços e Agregados": the km plan rows by vehicle or by service, the due
// ones in red, with the next execution by the time ceiling.
class TT_con_km : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_km");
    // Columns of the grid.
    enum Coluna { Codigo, Descricao, Veiculo, Km, Pen, Exec, UltimaExec, ProximaExec };
    static QColor vermelho() { return Qt::red; }

    explicit TT_con_km(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void SelecionarClick();
    KmLookupFilter filtro() const;
    ui::RowsGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& db_;
    CeilingMode modo_ = CeilingMode::PerChassis;
    CompanyCombo* empresas_;
    QRadioButton *ord1_, *ord2_;
    QCheckBox *consolidar_, *pendentes_, *somente_;
    TTextEdit *car1_, *car2_, *ser1_, *ser2_;
    ui::RowsGrid* grid_;
};

} // namespace maintenance
