// Menu: Relatórios > Cadastro > Componentes > Equipamentos de Monitoramento e Controle por Veículo. Rules: registry/monitoring_equipment/monitoring.h
#pragma once

#include "db/database.h"

#include <QDialog>

class QCheckBox;

namespace registry {

// "Equipamentos de Monitoramento e Controle": the per-vehicle print of the GPS modules, DVRs and
// cameras installed on the active vehicles (monitoring_prints.h lays it out). Always graphic.
class Tdvo_gpsdvrcam : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_gpsdvrcam");
    explicit Tdvo_gpsdvrcam(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // "&Visualizar" (preview) and "&Imprimir".
    void ButtonClick(bool preview);

private:
    db::Database& db_;
    QCheckBox* consolidar_;
};

} // namespace registry
