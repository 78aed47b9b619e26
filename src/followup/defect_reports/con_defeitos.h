// Menu: Consultas > Movimentação > Comunicação de Defeitos (Motorista). Rules: followup/shared/defect_communications.h
#pragma once

#include "followup/shared/defect_communications.h"

#include <QDialog>

class QCheckBox;
class QTimer;
class TDataEdit;

namespace ui {
class RowsGrid;
}

namespace db {
class Database;
}

namespace followup {

// "Comunicação de Defeitos (Motorista)": the communications of a period that reported defects,
// each printable on its technical-record sheet.
class TT_con_defeitos : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_defeitos");
    explicit TT_con_defeitos(db::Database& db, QWidget* parent = nullptr);

    void dat1Exit();
    void DBGrid1DblClick();
    void automaticoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& db_;
    DefectDescriptions descriptions_;
    TDataEdit *dat1_, *dat2_;
    QCheckBox* automatico_;
    ui::RowsGrid* grid_;
    QTimer* timer_;
};

} // namespace followup
