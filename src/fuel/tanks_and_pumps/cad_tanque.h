// Menu: Cadastro > Tanques. Rules: fuel/tanks_and_pumps/tank_registry.h
#pragma once

#include "fuel/tanks_and_pumps/fuel_point_form.h"

class QComboBox;

namespace fuel {

// "Cadastro de Tanques".
class TT_cad_tanque : public FuelPointForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_tanque");
    explicit TT_cad_tanque(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void IncluirClick() override;
    void AlterarClick() override;
    void ExcluirClick() override;

protected:
    void prepare() override;
    void lookingUp() override;
    bool showRecord(const QString& code) override;
    bool exists(const QString& code) override;
    void openPicker() override;
    void clearOwnFields() override;

private:
    lookups::Tank shown() const;
    QComboBox* alm_;
    // The tank the code's exit found, as stored then.
    std::optional<lookups::Tank> loaded_;
};

} // namespace fuel
