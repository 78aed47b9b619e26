// Menu: Digitação > Integração de Km Diária. Rules: fuel/daily_km/daily_km.h
#pragma once

#include "db/database.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TDataEdit;
class TIntEdit;

namespace fuel {

struct DailyKmResult;

// "Integração de Km Diária Rodada": integrates one day of the revenue system's km, or takes the
// last integrated day back. Created per use, modal.
class TT_i_km : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_km");
    explicit TT_i_km(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void mostra(const DailyKmResult& r, const QString& fim);

    db::Database& db_;
    TDataEdit *comp_, *data_km_;
    TIntEdit *rl_, *rg_;
    QLabel* leitura_;
    QListWidget* lanca_;
    QPushButton *incluir_, *excluir_;
};

} // namespace fuel
