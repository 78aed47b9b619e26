// Menu: Digitação > Km Especial. Rules: fuel/special_km/special_km.h
#pragma once

#include "controls/typed_guard.h"
#include "core/fixed.h"
#include "db/database.h"

#include "fuel/shared/fuelling.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace fuel {

// "Digitação de Km Especial": km typed by hand for a vehicle and day, added to the vehicle's km
// plan, components and km; the special-km record of a vehicle and day can be taken back. A
// long-lived window: closing it clears it, asking first over a typed, unsaved km.
class TT_dig_esp : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_esp");
    explicit TT_dig_esp(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void datExit();
    void carExit();
    void IncluirClick();
    // "&Excluir".
    void AlterarClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lookUp();
    // The plate and chassis number of the vehicle typed; one not found is warned of and emptied.
    void showVehicle();
    // The form's part that keeps what the clerk typed and the record found.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }

    db::Database& db_;
    std::optional<Fuelling> record_; // the record found, as stored then
    TDataEdit* dat_;
    TTextEdit* car_;
    TCurrencyEdit* od_;
    QLabel *des_cha1_, *des_cha2_;
    QPushButton *incluir_, *alterar_;
};

} // namespace fuel
