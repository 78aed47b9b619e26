// Menu: Digitação > Troca de Hodômetro. Rules: fuel/odometer_replacement/odometer_replacement.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/shared/fuelling.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace fuel {

// "Digitação de Troca de Hodômetro": records or deletes an odometer replacement. Created per use,
// modal.
class TT_dig_troca_hodometro : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_troca_hodometro");
    explicit TT_dig_troca_hodometro(db::Database& db = db::Database::main(),
                                    QWidget* parent = nullptr);

    void datExit();
    void carExit();
    void BitBtn2Click();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The key look-up: enables "&Incluir" or, for a stored replacement, "&Excluir".
    void lookUpKey();
    // The plate of the vehicle typed; one not found is warned of and emptied.
    void showPlate();

    db::Database& db_;
    TDataEdit* dat_;
    TTextEdit* car_;
    QLabel* des_car_;
    TCurrencyEdit* hod_;
    TIntEdit* seq_;
    QPushButton *incluir_, *excluir_;
    std::optional<OdometerReplacement> record_; // the replacement found, as stored then
    // The form's part that keeps what the clerk typed and the replacement found.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace fuel
