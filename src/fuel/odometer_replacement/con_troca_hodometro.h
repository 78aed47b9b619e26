// Opened from: Digitação > Troca de Hodômetro. Rules: fuel/odometer_replacement/odometer_replacement.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"

#include <QDate>
#include <functional>

namespace fuel {

// "Consulta Trocas de Hodômetro": the company's replacements; "&Ok" with the caller code "A"
// hands the day and vehicle back to the entry form.
class TT_con_troca_hodometro : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_troca_hodometro");
    explicit TT_con_troca_hodometro(db::Database& db = db::Database::main(),
                                    QWidget* parent = nullptr);
    std::function<void(const QDate&, const QString&)> onChoose;

protected:
    std::optional<db::ListRequest> listFor(int column) override;
    void returnChoice() override;
};

} // namespace fuel
