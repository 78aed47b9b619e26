// Menu: Consultas > Cadastro > Média de Consumo por Carro. Rules: reports/fuel/shared/fuel_data.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/fuel/vehicle_average_lookup/fuelling_lines.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class TDataEdit;

namespace reports::fuel {

namespace con_med {

// The grid's model: "DATA", "VEÍCULO", "KM", "DIESEL", "REPOSIÇÃO", "ÁGUA", "MÉDIA".
class FuellingLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setLines(QList<FuellingLine> lines);
    const QList<FuellingLine>& lines() const { return lines_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<FuellingLine> lines_;
};

} // namespace con_med

// "Consulta Média de Consumo por Carro": the query runs again whenever a parameter changes.
class TT_con_med : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_med");

    explicit TT_con_med(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void dat1Exit();
    void carExit();
    void ord1Click();
    const con_med::FuellingLinesModel& model() const { return model_; }

protected:
    void runGraphic(Output) override {}
    void runText(Output) override {}

private:
    TDataEdit *dat1_, *dat2_;
    QLineEdit* car_;
    QCheckBox* consolidar_;
    QRadioButton *ord1_, *ord2_;
    QTableView* grid_;
    con_med::FuellingLinesModel model_;
};

} // namespace reports::fuel
