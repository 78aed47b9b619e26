// Menu: Digitação > Gerar Saída de Estoque para Abastecimentos. Rules: fuel/stock_issue/stock_issue.h
#pragma once

#include "db/database.h"
#include "fuel/stock_issue/stock_issue.h"

#include <QDialog>
#include <array>

class CompanyCombo;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace lookups {
class StockItemEdit;
}

namespace fuel {

// The requester of the stock issue and the daily closing: `fun`, its name `des_fun` and the
// button "Consulta Funcionários" (the employee picker writes the code, no exit handler).
class RequesterField : public QObject {
    Q_OBJECT
public:
    RequesterField(db::Database& db, const QString& pickerCode, QWidget* form, QGridLayout* grid,
                   int row, const QString& caption);
    TTextEdit* fun() const { return fun_; }
    QString code() const;
    void clear();
    // `funExit`: the employee's name, or the warning; the question of an employee outside the
    // maintenance group or of another company (Cancel empties the field).
    void exit(const QString& company);

private:
    db::Database& db_;
    QWidget* form_;
    TTextEdit* fun_;
    QLabel* des_fun_;
};

// The warehouses of ESTALMOX ("A_CO A_NO"), those of company "000" and `company` only when given;
// none chosen.
void fillWarehouses(db::Database& db, QComboBox* combo, const QString& separator,
                    const QString& company = {});

// "Gerar Saída de Estoque para Abastecimentos".
class TT_I_estoque : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_I_estoque");
    explicit TT_I_estoque(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void datExit();
    void matExit(int k);
    void ccExit(int k);
    void ProcurarClick();
    void FecharClick();
    void LimparClick();

    const IssueDay& loaded() const { return loaded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void run(const std::function<void()>& handler);
    void showTotals();
    void clearGrid();
    TextPerProduct items() const;
    TextPerProduct costCentres() const;

    db::Database& db_;
    IssueDay loaded_;
    QDate loadedDay_;
    // The company the day was read in.
    QString loadedCompany_;
    CompanyCombo* empresas_;
    QComboBox* almox_;
    TDataEdit* dat_;
    RequesterField* requester_;
    std::array<lookups::StockItemEdit*, ProductCount> mat_{};
    std::array<QLabel*, ProductCount> des_mat_{};
    std::array<QList<QWidget*>, ProductCount> productWidgets_;
    std::array<TTextEdit*, ProductCount> cc_{};
    QGroupBox* centros_;
    QStandardItemModel* lanca_;
    QTableView* grid_;
    QGroupBox* total_;
    std::array<TCurrencyEdit*, ProductCount> t_{};
    QPushButton *procurar_, *fechar_;
};

} // namespace fuel
