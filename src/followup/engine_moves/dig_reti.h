// Menu: Digitação > Retífica/Troca de Anéis de Motores. Rules: followup/engine_moves/engine_moves.h
#pragma once

#include "followup/engine_moves/engine_forms.h"

namespace followup {

// "Digitação de Retífica/Troca de Anéis de Motores": a rebuild or ring change by date and
// document; recording it takes the engine back from the rebuilder. A long-lived window.
class TT_dig_reti : public EngineEntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_reti");
    explicit TT_dig_reti(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void docExit() override;
    void motExit();
    void retExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    void consultaRetiClick();

private:
    void lockGroups(bool locked);

    QLineEdit *mot_, *ret_;
    EngineCounters counters_;
    TCurrencyEdit* vlr_;
    QButtonGroup *tipo_, *destinationGroup_;
    QLabel* desRet_;
    QList<QGroupBox*> groups_;
    // The record the key found, which "&Excluir" acts on while it is still stored so.
    Rebuild rebuild_;
};

} // namespace followup
