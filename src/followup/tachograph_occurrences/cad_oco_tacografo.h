// Menu: Cadastro > Ocorrências de Tacógrafo. Rules: followup/tachograph/tachograph.h
#pragma once

#include "db/database.h"
#include "followup/shared/entry_form.h"
#include "followup/tachograph/tachograph.h"
#include "lookups/picker.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TIntEdit;

namespace followup {

// "Cadastro de Ocorrências de Tacógrafo": the types, shared by all companies. Codes are limited
// to two digits, as the entry's list and the look-up's range show them.
class TT_cad_oco_tacografo : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_oco_tacografo");
    explicit TT_cad_oco_tacografo(db::Database& db = db::Database::main(),
                                  QWidget* parent = nullptr);

    void FormActivate() override;
    void codExit();
    void IncluirClick();
    void ExcluirClick();
    void AlterarClick();
    void LimparClick() override;
    void consultaClick();

private:
    TIntEdit* cod_;
    QLineEdit* des_;
    QComboBox* tip_;
    QPushButton *incluir_, *excluir_, *alterar_;
    // The type the code's exit loaded, which "&Alterar" and "&Excluir" act on while it is still
    // stored so.
    TachographType type_;
};

} // namespace followup
