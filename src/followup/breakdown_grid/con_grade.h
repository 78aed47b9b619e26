// Menu: Consultas > Movimentação > Grade de Consulta de Ocorrências de Pane > Ocorrências de Pane; Consultas > Movimentação > Grade de Consulta de Ocorrências de Pane > Ordem de Serviço (O/S). Rules: followup/breakdown_grid/occurrence_grid.h
#pragma once

#include "db/database.h"
#include "followup/breakdown_grid/occurrence_grid.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QMap>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace followup {

// The matrix as a table model: the header row is the view's horizontal header, the vehicle rows
// are the model's rows.
class GridMatrixModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setMatrix(GridMatrix matrix);
    const GridMatrix& matrix() const { return matrix_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    GridMatrix matrix_;
};

// The grids of vehicles against codes over a period: the breakdown occurrences
// (Tdvo_grade_ocor) and the services of closed work orders (Tdvo_grade_os). They only read.
class OccurrenceGridForm : public QDialog {
    Q_OBJECT
public:
    void FormActivate();
    // Leaving either date: "&Procurar" needs both.
    void dat1Exit();
    void carExit(TTextEdit* field);
    void LimparClick();
    void ProcurarClick();
    // A cell chosen: the code's description; a cell double-clicked: the records behind it.
    void LancaClick(int row, int column);
    void LancaDblClick(int row, int column);

    const GridMatrix& matrix() const { return model_->matrix(); }
    QTableView* lanca() const { return lanca_; }
    ui::RowsGrid* list() const { return list_; }
    GridFilter filter() const;
    GridSource source() const;

protected:
    OccurrenceGridForm(bool workOrders, const QString& formName, const QString& caption,
                       db::Database& db, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool workOrders_;
    db::Database& db_;
    QMap<QString, QString> descriptions_;
    QButtonGroup *evento_, *tipo_;
    QGroupBox *eventBox_, *typeBox_, *filterBox_;
    TDataEdit *dat1_, *dat2_;
    TTextEdit *car1_, *car2_, *oco1_, *oco2_;
    TIntEdit* minima_;
    QLabel* status_;
    QTableView* lanca_;
    GridMatrixModel* model_;
    ui::RowsGrid* list_;
    QPushButton* search_;
};

class Tdvo_grade_ocor : public OccurrenceGridForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_grade_ocor");
    explicit Tdvo_grade_ocor(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
};

class Tdvo_grade_os : public OccurrenceGridForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_grade_os");
    explicit Tdvo_grade_os(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
};

} // namespace followup
