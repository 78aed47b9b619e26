// Menu: Cadastro > Parâmetros Gerais. Rules: db/system_parameters.h
#pragma once

#include "app/cad_para_rules.h"
#include "controls/typed_guard.h"
#include "db/database.h"
#include "db/system_parameters.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace lookups {
class StockItemEdit;
}

namespace app {

// "Cadastro de Parâmetros": the parameter row "001" on four tabs, written back by "&Alterar".
// It does not open without the row.
class TT_cad_para : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_para");
    static inline const QString NoRow = ParameterRowMissing;

    explicit TT_cad_para(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Reads the row and fills the controls; false (after the message, the editor closing) when
    // the row is not there.
    bool FormActivate();
    // The exits of the stock-item and cost-centre rows (0..7).
    void matExit(int row);
    void ccExit(int row);
    // The look-up buttons of those rows.
    void botClick(int row);
    void bccClick(int row);
    void AlterarClick();
    void SairClick();

    // The row as the controls show it.
    db::SystemParameters shown() const;

protected:
    void showEvent(QShowEvent* event) override;
    // "&Sair", Esc or the window's close over changed values asks first.

private:
    void fill(const db::SystemParameters& p);
    void refuse();
    // The exit of a stock item or cost centre: its description, or the refusal with the field
    // emptied.
    void codeExit(QLineEdit* field, QLabel* description, const StockCode& judged);

    db::Database& db_;
    db::SystemParameters loaded_;
    bool hasRow_ = false;

    QTabWidget* paginas_;
    std::array<QRadioButton*, 2> aba_;
    std::array<QRadioButton*, 4> tdi_;
    QCheckBox *mot_, *hor_, *hodIni_, *ica_, *ihi_, *ifr_, *idi_, *igr_, *arl_, *tan_;
    TCurrencyEdit *critica1_, *critica2_, *critica3_;
    TDataEdit* dataKm_;
    QCheckBox *digs_, *numa_, *imps_, *digd_, *infe_, *zer_, *reclama_;
    QComboBox *imps2_, *oss_;
    QRadioButton *teto1_, *teto2_;
    std::array<lookups::StockItemEdit*, 8> mat_;
    std::array<QLabel*, 8> desMat_;
    std::array<TTextEdit*, 8> cc_;
    std::array<QLabel*, 8> desCc_;
    QCheckBox* assocAbaEst_;
    TCurrencyEdit *media1_, *toler1_, *toler2_;
    QCheckBox *comboio_, *compExt_;
    std::array<QLineEdit*, 4> outros_;
    QPushButton* alterar_;
    // The form's part that keeps what the clerk typed over the parameters loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace app
