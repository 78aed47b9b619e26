// Opened from: Digitação > Ordem de Serviço. Rules: followup/shared/defect_communications.h
#pragma once

#include "followup/shared/defect_communications.h"
#include "maintenance/work_orders/dig_serv2a.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QTableView;
class QWidget;

namespace db {
class Database;
}

namespace followup {

// A complaint as the picker lists it: the texts of its four defects and which of them go to the
// work order.
struct ComplaintRow {
    Communication c;
    std::array<QString, 4> texts;
    bool ticked = false;
    std::array<bool, 4> chosen{};
};

// The complaints' grid: the tick column, number, date, time and the first defect's text; a
// complaint already scheduled ("R") is written in red.
class ComplaintsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<ComplaintRow> rows);
    QList<ComplaintRow>& rows() { return rows_; }
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void ticked(int row, bool on);

private:
    QList<ComplaintRow> rows_;
};

// "Consulta Reclamações": the open complaints of the work order's vehicle; the defects ticked
// become defect lines of the order.
class TT_con_reclamacoes : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_reclamacoes");
    TT_con_reclamacoes(db::Database& db, const QString& vehicle, QWidget* parent = nullptr);

    void FormActivate();
    void reclamacoesCheckBoxClick(int row, bool on);
    void BitBtn6Click(); // "Confirmar" of the selection panel
    void ed_fecharClick();
    void todasClick();
    void SairClick();

    // The chosen defects, complaint by complaint, once "Confirmar" closed the picker.
    QList<maintenance::ChosenComplaint> chosenComplaints() const;
    const QList<ComplaintRow>& rows() const { return model_->rows(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeSelection();

    db::Database& db_;
    QString vehicle_;
    DefectDescriptions descriptions_;
    ComplaintsModel* model_;
    QWidget* topRow_;
    QCheckBox* all_;
    QTableView* grid_;
    QWidget* telaSel_;
    std::array<QCheckBox*, 4> items_{};
    int selectedRow_ = -1;
};

// What the work-order form runs for "Associar Reclamações", on `db`.
maintenance::ComplaintPicker complaintPicker(db::Database& db);

} // namespace followup
