// Opened from: Digitação > Veículos Tecnicamente Retidos. Rules: followup/retained_vehicles/retentions.h
#pragma once

#include "db/database.h"
#include "followup/retained_vehicles/retentions.h"
#include "followup/shared/row_picker.h"

class QButtonGroup;
class QLabel;
class TDataEdit;
class TTextEdit;

namespace followup {

// "Consulta de Veículos Tecnicamente Retidos": retentions of every company by garage, period,
// shift and area. Opened from the entry only; "&Ok" gives the row back to it.
class TT_con_retidos : public RowPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_retidos");
    explicit TT_con_retidos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The entry's date and garage, before it is shown.
    void preset(const QString& date, const QString& garage);
    // Activation, every radio click and leaving either date: the list again.
    void FormActivate();
    void garExit();
    RetentionFilter filter() const;

protected:
    void activate() override { FormActivate(); }
    std::optional<db::ListRequest> listFor(int column) override;

private:
    QButtonGroup *turno_, *setor_;
    TTextEdit* gar_;
    QLabel* desGar_;
    TDataEdit *dat1_, *dat2_;
};

} // namespace followup
