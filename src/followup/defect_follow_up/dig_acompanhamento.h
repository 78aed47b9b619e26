// Menu: Digitação > Acompanhamento dos Defeitos Relatados. Rules: followup/defect_follow_up/defect_follow_up.h
#pragma once

#include "controls/typed_guard.h"
#include "followup/defect_follow_up/communication_cells.h"
#include "followup/defect_follow_up/defect_follow_up.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTabWidget;
class QTimer;
class TDataEdit;
class TIntEdit;

namespace db {
class Database;
}

namespace followup {

// The follow-up list: seven columns of multi-line, coloured cells.
class FollowUpModel : public QAbstractTableModel {
    Q_OBJECT
public:
    FollowUpModel(const DefectDescriptions& descriptions, QObject* parent);
    void setRows(QList<Communication> rows);
    const QList<Communication>& rows() const { return rows_; }
    // Rows in ascending order of one column, ties kept in the order read.
    void sortBy(int column);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static constexpr int Columns = 7;
    // The text a cell shows; its colour separately (communication_cells.h).
    QString text(const Communication& c, int column) const;
    const DefectDescriptions& descriptions_;
    QList<Communication> rows_;
    // The text of the last day shown.
    mutable QDate shownDay_;
    mutable QString shownDayText_;
};

// "Acompanhamento dos Defeitos Relatados": the communications of a period with what was done
// about them, refreshed after 30 seconds without input, and the panel that answers one.
class TT_dig_acompanhamento : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_acompanhamento");
    explicit TT_dig_acompanhamento(db::Database& db, QWidget* parent = nullptr);
    ~TT_dig_acompanhamento() override;

    void dat1Exit();
    void consulta2ClickCell(int column);
    void consulta2DblClickCell(int row);
    void tempo_ociosidadeTimer();
    void bt_acertoClick();
    // The panel.
    void FecharClick();
    void BitBtn1Click();
    void Label6Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PageControls {
        std::array<QRadioButton*, 4> sta{};
        TDataEdit* date = nullptr;
        TIntEdit* number = nullptr;
        QLabel *def = nullptr, *des = nullptr, *com = nullptr, *liv = nullptr;
        QWidget* groups = nullptr;
    };
    Answer panelAnswer() const;
    void closePanel();
    void centrePanel();

    db::Database& db_;
    DefectDescriptions descriptions_;
    bool detailed_ = false;
    FollowUpFilter filter_;
    Answer answer_;
    QDateTime lastInput_;

    QGroupBox* gb1_;
    TDataEdit *dat1_, *dat2_;
    QLineEdit* terminal_;
    QCheckBox* sem_;
    QComboBox* somente_;
    QPushButton* acerto_;
    std::array<QLabel*, 5> contadores_{};
    FollowUpModel* model_;
    QTableView* consulta2_;
    QLabel* status_;
    QTimer* tempo_ociosidade_;
    QGroupBox* dig_;
    QLabel* num2_;
    QTabWidget* telas_;
    std::array<PageControls, 4> paginas_;
    // The answer typed in the panel; the period and filters above choose the list only.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace followup
