// Menu: Cadastro > Agrupamento de Serviços para Emissão de ROT. Rules:
// maintenance/service_grouping/service_grouping.h
#pragma once

#include "db/database.h"

#include <QDialog>

class QLabel;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// "Agrupamento de Serviços para Emissão de O/S": the services grouped under a periodic revision.
class Tass_servicos : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tass_servicos");

    explicit Tass_servicos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void codExit();
    void LimparClick();
    void disponiveisDblClick();
    void agrupadosDblClick();
    ui::RowsGrid* disponiveis() const { return disponiveis_; }
    ui::RowsGrid* agrupados() const { return agrupados_; }

private:
    void leDisponiveis();
    void leAgrupados();

    db::Database& db_;
    QString revisao_; // the revision accepted by the last exit; empty while none
    TTextEdit* cod_;
    QLabel* desCod_;
    ui::RowsGrid *disponiveis_, *agrupados_;
};

} // namespace maintenance
