// Menu: Digitação > Movimentação de Troca de Motores. Rules: followup/engine_moves/engine_moves.h
#pragma once

#include "followup/engine_moves/engine_forms.h"

namespace followup {

// "Digitação de Trocas de Motores": an exchange by date and document; recording it takes the
// removed engine to stock and mounts the fitted one on the vehicle. A long-lived window.
class TT_dig_troc : public EngineEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_troc");
    explicit TT_dig_troc(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void docExit() override;
    void retExit();
    void colExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void consultaTrocClick();

private:
    QLineEdit *ret_, *car_, *col_;
    EngineCounters removed_, fitted_;
    QGroupBox *ident_, *fittedBox_;
    // The record the key found, which "&Excluir" acts on while it is still stored so.
    Exchange exchange_;
};

} // namespace followup
