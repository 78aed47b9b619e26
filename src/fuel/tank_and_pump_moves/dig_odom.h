// Menu: Digitação > Movimentação de Tanques. Rules: fuel/shared/pump_and_tank_days.h
#pragma once

#include "fuel/tank_and_pump_moves/daily_entry_form.h"

class GivenValueActions;

namespace fuel {

// "Digitação de Movimentação de Tanques".
class TT_dig_odom : public DailyEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_odom");
    explicit TT_dig_odom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void tanExit();
    void recalcula();
    void perExit();
    void IncluirClick() override;
    void AlterarClick() override;
    void SaldosClick();

protected:
    void beforeLoad() override;
    void load() override;
    void clearFields() override;

private:
    // The day as the fields show it.
    TankMovement shown() const;
    void save(const QString& operation);
    void openMovements();

    // The day's row the look-up found; none when the tank had none.
    std::optional<TankMovement> stored_;
    QPushButton* saldos_;
    // Rewrites the balances from the day the clerk typed, never from one the field proposed.
    GivenValueActions* saldosAcao_;
    TTextEdit *doc_, *doc2_;
    TCurrencyEdit *ent_, *ent2_, *car_, *cdi_, *per_, *ini_, *fin_;
};

} // namespace fuel
