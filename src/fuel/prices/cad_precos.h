// Menu: Cadastro > Tabela de Preço de Combustível e Lubrificante. Rules: fuel/prices/prices.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "fuel/prices/prices.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;

namespace ui {
class RowsGrid;
}

namespace fuel {

// "Tabela de Preços de Combustível e Lubrificantes": the validity periods with their prices; a
// new period ends the last one the day before it starts, and a period's prices can be altered.
// Created per use and run modally.
class TT_cad_precos : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_precos");
    explicit TT_cad_precos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void gridClick();
    void IncluirClick(); // "&Novo"
    void dat1Exit();
    void AlterarClick();
    void GravarClick();

    ui::RowsGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPeriod(const PricePeriod& v);
    void displayMode();
    void editMode(bool newPeriod);
    PricePeriod shown() const;

    db::Database& db_;
    QList<PricePeriod> vigencias_;
    // The period shown, as stored when the table was read.
    std::optional<PricePeriod> shownPeriod_;
    ui::RowsGrid* grid_;
    QGroupBox *t1_, *t4_;
    TDataEdit *dat1_, *dat2_;
    std::array<TCurrencyEdit*, 7> precos_{};
    QPushButton *novo_, *alterar_, *gravar_;
    // The form's part that keeps what the clerk typed and the period shown.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace fuel
