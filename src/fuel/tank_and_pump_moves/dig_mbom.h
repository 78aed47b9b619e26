// Menu: Digitação > Movimentação de Bombas. Rules: fuel/shared/pump_and_tank_days.h
#pragma once

#include "fuel/tank_and_pump_moves/daily_entry_form.h"

namespace fuel {

// "Digitação de Movimentação de Bombas".
class TT_dig_mbom : public DailyEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_mbom");
    explicit TT_dig_mbom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void bomExit();
    void tanExit();
    void iniExit();
    void IncluirClick() override;
    void AlterarClick() override;

protected:
    void load() override;
    void clearFields() override;

private:
    PumpReading reading() const;
    void openReadings();

    QString tipoBomba_;
    // The row the look-up found; none when the pump had none of the day.
    std::optional<PumpReading> stored_;
    TCurrencyEdit *ini_, *enc_, *tot_, *cdi_;
    TTextEdit* tan_;
    QLabel* des_tan_;
};

} // namespace fuel
