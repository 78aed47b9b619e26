// Menu: Cadastro > Bombas de Abastecimento. Rules: fuel/tanks_and_pumps/tank_registry.h
#pragma once

#include "fuel/tanks_and_pumps/fuel_point_form.h"

class QLineEdit;

namespace fuel {

// "Cadastro de Bombas".
class TT_cad_bomb : public FuelPointForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_bomb");
    explicit TT_cad_bomb(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void IncluirClick() override;
    void AlterarClick() override;
    void ExcluirClick() override;

protected:
    void lookingUp() override;
    bool showRecord(const QString& code) override;
    bool exists(const QString& code) override;
    void openPicker() override;
    void clearOwnFields() override;

private:
    lookups::Pump shown() const;
    QLineEdit* num_;
    QLineEdit* loc_;
    // The pump the code's exit found, as stored then.
    std::optional<lookups::Pump> loaded_;
};

} // namespace fuel
