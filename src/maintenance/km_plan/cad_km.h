// Menu: Cadastro > Km de Serviços e Agregados. Rules: maintenance/km_plan/km_plan.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "maintenance/km_plan/km_plan.h"

#include <QWidget>

class CompanyCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace maintenance {

// "Cadastro de Km de Serviços e Agregados": one km plan row by service and vehicle, and the
// verification that adds the missing rows.
class TT_cad_km : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_km");
    static inline const QString Sucesso = QStringLiteral("Verificação realizada com sucesso !");
    static inline const QString NaoEncontrada =
        QStringLiteral("Km do Serviço deste carro não encontrada");

    explicit TT_cad_km(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void codExit();
    void carExit();
    void AlterarClick();
    void LimparClick();
    void VerificaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carrega();
    // Before a service and vehicle both given reload the row (or clear the form when there is
    // none): what was typed over the row stays unless the clerk lets it go.
    bool mayReload();

    db::Database& db_;
    KmPlanRow lida_;      // the row as loaded, for the alteration
    int diasServico_ = 0; // the time ceiling of the service shown

    CompanyCombo* empresas_;
    TTextEdit *cod_, *car_;
    QLabel *desSer_, *desCar1_, *desCar2_;
    TCurrencyEdit* km_;
    QCheckBox* pen_;
    TIntEdit* dia_;
    TDataEdit *dat_, *uex_;
    QGroupBox* teto_;
    QLabel *data1_, *data2_, *data3_;
    QPushButton* alterar_;
    // The form's part that keeps what the clerk typed and the row loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace maintenance
