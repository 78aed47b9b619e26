// Menu: Cadastro > Cadastro de Baterias. Rules: registry/batteries/batteries.h
#pragma once

#include "db/database.h"
#include "registry/batteries/batteries.h"
#include "registry/shared/form_binding.h"
#include "registry/shared/form_parts.h"

class CompanyCombo;
class QButtonGroup;
class QLabel;
class QLineEdit;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace registry {

// "Cadastro de Baterias": creates, changes and deletes the batteries of the current company. The
// rules live in batteries.h; the form gathers the controls into a Battery and shows what comes
// back. A long-lived window: closing it clears it.
class TT_cad_bateria : public parts::RegistryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_bateria");
    explicit TT_cad_bateria(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void seqExit();
    void fornExit();
    void carroExit();
    void IncluirClick() override;
    void AlterarClick() override;
    void ExcluirClick() override;
    void LimparClick() override;

    // The battery as the controls show it.
    Battery shown() const;

private:
    void fill(const Battery& b);

    db::Database& db_;
    parts::Binding<Battery> binding_;
    Battery loaded_; // as read by the number's exit, for the alteration
    CompanyCombo* empresas_;
    TTextEdit* seq_;
    QLineEdit *numNf_, *serie_, *marca_, *tipo_, *forn_, *pos_;
    parts::SupplierField* supplier_;
    QLabel* desFor_;
    TDataEdit* dtcomp_;
    TCurrencyEdit *valor_, *km_, *kt_;
    QButtonGroup* condicao_;
    TTextEdit* carro_;
};

} // namespace registry
