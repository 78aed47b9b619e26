// Menu: Consultas > Cadastro > Serviços e Agregados. Rules:
// maintenance/service_catalogue/service_catalogue.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"
#include "maintenance/service_catalogue/service_catalogue.h"

#include <array>

class QLineEdit;
class QRadioButton;
class TTextEdit;

namespace maintenance {

// "Consulta de Serviços e Agregados": the catalogue filtered by type, description prefix and
// sector and group ranges. The key returned is the service code (third column).
class TT_con_serv : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_serv");
    explicit TT_con_serv(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The filters as the controls hold them, ordered by `column`.
    ServiceFilter filtro(int column) const;
    // A filter changed: the list is rebuilt ordered by description.
    void filtroAlterado();
    // The code of the current row; empty when the list is empty.
    QString codigoAtual() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;
    void activate() override;
    void returnChoice() override;

private:
    void ajustaOk();

    std::array<QRadioButton*, 4> tipo_; // s1..s4
    QLineEdit* razao_;
    TTextEdit *set1_, *set2_, *gru1_, *gru2_;
};

} // namespace maintenance
