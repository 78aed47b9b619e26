// Menu: Cadastro > Componentes > Componente. Rules: registry/components/components.h
#pragma once

#include "db/database.h"
#include "registry/components/components.h"
#include "registry/shared/form_parts.h"

class CompanyCombo;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCurrencyEdit;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace lookups {
class StockItemEdit;
}

namespace registry {

// "Cadastro de Componente": creates, changes and deletes the tracked components of the current
// company. The rules live in components.h; the form gathers the controls into a Component and
// shows what comes back. A long-lived window: closing it clears it.
class TT_cad_componente : public parts::RegistryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_componente");
    enum Tab { Identificacao, Medidas };

    explicit TT_cad_componente(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void codiExit();
    void marcExit();
    void fornExit();
    void carExit();
    void matExit();
    void tipoChange(int index);
    void almChange(int index);
    void IncluirClick() override;
    void AlterarClick() override;
    void ExcluirClick() override;
    void LimparClick() override;

    // The component as the controls show it.
    Component shown() const;

private:
    void fill(const Component& c);
    void refuse(const Refusal& r) override;
    // A look-up that refused its field: the first tab, the warning, the field emptied and focused.
    void refuseField(QLineEdit* field, const QString& message);
    void showMeasures(bool on);

    db::Database& db_;
    Component loaded_; // as read by the code's exit, for the alteration
    CompanyCombo* empresas_;
    QTabWidget* paginas_;
    TTextEdit *codi_, *marc_, *car_;
    parts::SupplierField* supplier_;
    QLabel *desMar_, *desFor_, *desMat_;
    QComboBox *tipo_, *alm_;
    TIntEdit* ano_;
    QButtonGroup* condicao_;
    QLineEdit *nf_, *forn_;
    TDataEdit *comp_, *col_;
    TCurrencyEdit *vlr_, *km_, *kr_, *kt_;
    lookups::StockItemEdit* mat_;
    QPushButton* btMat_;
    QList<QGroupBox*> measureGroups_;
    QList<QLineEdit*> measures_; // bci, bac, afi, amo, cfi, cmo, ccc
};

} // namespace registry
