// Menu: Digitação > Integração de Sistemas de Abastecimento > Sistemas Shell, Petrobras e GTFROTA. Rules: fuel/card_import/fuel_card_import.h
#pragma once

#include "db/database.h"
#include "fuel/shared/import_form_parts.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataEdit;
class THoraEdit;
class TIntEdit;

namespace ui {
class RowsModel;
}

namespace fuel {

// CardImport and CardFuelling are used below by reference alone, so a declaration is enough here
// and the full types are needed only where the members are defined.
class CardImport;
struct CardImportOptions;
struct CardFuelling;

// "Integração de Sistemas de Abastecimento": imports a fuel-card network's export file. Created
// per use, modal.
class TT_i_shell : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_shell");
    static inline const QString FimDaIntegracao = QStringLiteral("Fim da Integração !");
    static inline const QString InformeTanqueLubrificante =
        QStringLiteral("Informe o Tanque de Lubrificante");
    static inline const QString InformeBombaLubrificante =
        QStringLiteral("Informe a Bomba de Lubrificante");
    static inline const QString PreenchaLocalizacao =
        QStringLiteral("Preencher a Localização e Nome do Arquivo");
    static inline const QString FiltroTxt = QStringLiteral("Arquivo Texto (*.TXT)");
    static inline const QString FiltroRtf = QStringLiteral("Arquivo Texto (*.RTF)");

    // The dialog keeps a reference to db, not a copy, so the database must outlive it.
    explicit TT_i_shell(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    ~TT_i_shell() override;

    // Exit of comp, dat1, hor1, dat2 and hor2.
    void periodoExit();
    void tanExit();
    void rtanExit();
    void rbomExit();
    void SpeedButton4Click();
    void gravarClick();
    void IncluirClick();
    void ImprimirClick();
    void LimparClick();

protected:
    // Qt also sends a show event, marked spontaneous, when a minimised window is restored, so work
    // done here has to allow for more than one call.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void mostraLeitura(const CardFuelling& r);
    void mostraRecusas(const CardImport& imp);

    db::Database& db_;
    // None of the widget pointers below has an initialiser, so the constructor must set each one
    // before a handler reads it.
    TDataEdit *comp_, *dat1_, *dat2_;
    THoraEdit *hor1_, *hor2_;
    // Held by value, unlike the widgets around them, so these three live exactly as long as the
    // dialog.
    importparts::CodeField tan_, rtan_, rbom_;
    QGroupBox* reposicao_;
    // Radio buttons under one parent exclude each other by default in Qt; moving one to another
    // parent would split the choice.
    QRadioButton *sis1_, *sis2_, *sis3_, *sis4_;
    QCheckBox *integ1_, *integ2_, *gravar_;
    QLineEdit* rota_;
    QLabel *carro_, *odometro_, *litros_, *kms_;
    QLabel *rgTitulo_, *rnTitulo_;
    TIntEdit *rl_, *rg_, *rn_;
    ui::RowsModel* rejeitados_;
    QPushButton* incluir_;
    QString filtro_;
};

} // namespace fuel
