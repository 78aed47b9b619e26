// Menu: Digitação > Impedimentos de Carros. Rules: followup/vehicle_impediments/impediments.h
#pragma once

#include "core/shown_keys.h"
#include "db/database.h"
#include "followup/shared/entry_form.h"
#include "followup/vehicle_impediments/impediments.h"

class CompanyCombo;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace followup {

// "Digitação de Impedimentos de Carros": the day's impediments of the current company, in a
// grid coloured by class; one is included or excluded at a time.
class TT_carros_impedidos : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_carros_impedidos");
    explicit TT_carros_impedidos(db::Database& db = db::Database::main(),
                                 QWidget* parent = nullptr);

    void FormActivate() override;
    // The day (and, with a vehicle typed, its impediment that day).
    void datExit();
    void carExit();
    // A click on either class label (0 priority, 1 if possible).
    void op1Click(int impedimentClass);
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void DBGrid1DblClick();

    // The class chosen, read back from the filled shape; -1 for none.
    int chosenClass() const { return class_; }
    ui::RowsGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showClass(int impedimentClass);

    CompanyCombo* companies_;
    TTextEdit* car_;
    TDataEdit* dat_;
    QLineEdit* mot_;
    QLabel *desCar_, *op1_, *op2_;
    QFrame *cl1_, *cl2_;
    ui::RowsGrid* grid_;
    QPushButton *incluir_, *excluir_;
    int class_ = -1;
    // The impediment the keys found, which "&Excluir" deletes while the form shows its day and
    // vehicle and it is still stored so.
    Impediment impediment_;
};

} // namespace followup
