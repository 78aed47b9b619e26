// Menu: Ajuda > Verificação de Tabelas e Índices. Rules: db/schema_check.h
#pragma once

#include "db/schema_check.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class TMyLabel3D;

namespace db {
class Database;
}

namespace ui {

// "Verificação de Tabelas e Índices": runs the upgrade script against the connection and shows,
// per statement kind, how many statements ran and how many found their object already there.
class Tcheck_tables : public QDialog {
    Q_OBJECT
public:
    explicit Tcheck_tables(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // "Verificar agora".
    void SpeedButton1Click();
    // Double click on the "AÇÃO" title: the script box, editable, over the grid.
    void MyLabel3D2DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showCounts(const db::CheckResult& result);
    void reportFailures(const db::CheckResult& result);
    db::Database& db_;
    TMyLabel3D* cabeca_;
    QStackedWidget* stack_;
    QPlainTextEdit* oracle_;
    QPushButton* verificar_;
    QStatusBar* status_;
    QLabel* counters_[4][2];
};

} // namespace ui
