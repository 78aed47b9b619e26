#pragma once

#include "db/database.h"
#include "followup/entry_form.h"
#include "lookups/picker.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TIntEdit;

namespace followup {

// "Consulta Ocorrências de Tacógrafo" of the types: every type, ordered by the clicked title.
// From the registry ("A") "&Ok" returns the code.
class Tcon_oco_tacografo : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tcon_oco_tacografo");
    explicit Tcon_oco_tacografo(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<lookups::ListRequest> listFor(int column) override;
};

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
};

} // namespace followup
