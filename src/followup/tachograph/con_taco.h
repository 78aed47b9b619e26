// Menu: Consultas > Movimentação > Ocorrências de Tacógrafo. Rules: followup/tachograph/tachograph.h
#pragma once

#include "db/database.h"
#include "followup/shared/row_picker.h"
#include "followup/tachograph/tachograph.h"

class QComboBox;
class TDataEdit;
class TTextEdit;

namespace followup {

// "Consulta Ocorrências de Tacógrafo": the occurrences of the current company by date,
// vehicle, driver, line and type ranges and the kind of the type. From the entry ("A") "&Ok"
// gives the date, time and vehicle back; from the menu it only lists.
class TT_con_taco : public RowPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_taco");
    explicit TT_con_taco(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The entry's date, before it is shown.
    void preset(const QString& date);
    // Any filter field left, a choice in the kind list: the list again in date order.
    void dat1Exit();
    TachographFilter filter() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    TDataEdit *dat1_, *dat2_;
    TTextEdit *car1_, *car2_, *ser1_, *ser2_, *lin1_, *lin2_, *oco1_, *oco2_;
    QComboBox* tip_;
};

} // namespace followup
