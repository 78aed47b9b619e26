// Menu: Consultas > Movimentação > Ocorrências de Pane. Rules: followup/breakdowns/occurrences.h
#pragma once

#include "db/database.h"
#include "followup/breakdowns/occurrences.h"
#include "lookups/picker.h"

class QButtonGroup;
class TDataEdit;
class TTextEdit;

namespace followup {

// "Consulta de Ocorrências de Pane": the occurrences of the current company by date, vehicle,
// driver and breakdown-type ranges, one event and a type. The entry's number button ("A")
// returns the number; from the menu ("Z") it only lists.
class TT_con_ocor : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_ocor");
    explicit TT_con_ocor(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Leaving any filter field or clicking a radio button: the list again, in number order.
    void dat1Exit();
    OccurrenceFilter filter() const;

protected:
    void activate() override;
    std::optional<db::ListRequest> listFor(int column) override;

private:
    TDataEdit *dat1_, *dat2_;
    TTextEdit *car1_, *car2_, *mot1_, *mot2_, *oco1_, *oco2_;
    QButtonGroup *evento_, *tipo_;
};

} // namespace followup
