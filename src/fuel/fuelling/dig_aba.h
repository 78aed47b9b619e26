// Menu: Digitação > Abastecimentos e Km. Rules: fuel/fuelling/fuelling_entry.h, fuel/shared/fuelling.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/closed_day.h"

#include <QLabel>
#include <QWidget>
#include <optional>

class CompanyCombo;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QPlainTextEdit;
class GivenValueActions;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;

namespace fuel {

struct EscolhaAbastecimento;

// A label that tells of a double click (the entry's two hidden functions).
class DoubleClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// "Digitação de Abastecimentos e Km": each fuelling of a vehicle with its tanks, pumps, driver,
// litres and odometer; the save and the deletion with every counter they move, the delete-all of
// a date, the vehicles not yet fuelled. A long-lived window kept on top: "&Sair" hides it and its
// fields come back with it.
class TT_dig_aba : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_aba");
    static inline const QString Caption = QStringLiteral("Digitação de Abastecimentos e Km");
    static inline const QString Interno = QStringLiteral("Abastecimento Interno");
    static inline const QString Externo = QStringLiteral("Abastecimento Externo");
    static inline const QString& DataFutura = FutureDate;
    static inline const QString InformeAData = QStringLiteral("Informe a Data");
    static inline const QString FimDoProcessamento = QStringLiteral("Fim do processamento !");
    static inline const QString& CapacidadeTanque = TankCapacityExceeded;
    static inline const QString& CapacidadeCarter = SumpCapacityExceeded;

    explicit TT_dig_aba(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void datExit();
    void ctanExit();
    void cbomExit();
    void rtanExit();
    void rbomExit();
    void carExit();
    void seqExit();
    void motExit();
    // `odi` and `arl`.
    void odiExit(bool leavingArla);
    // `rep`, the other fluids and `hqu`.
    void repExit(QWidget* field);
    // `hin` and `hfi`.
    void hinExit(bool leavingFinal);
    void medExit();
    void procurarClick();
    void fimClick();
    void IncluirClick();
    void ExcluirClick();
    void Exclusao_AllClick();
    void LimparClick();
    void SairClick() { close(); }
    void Label3DblClick();
    void Label18DblClick();
    // The look-up's return: the chosen row goes into the fields and is loaded.
    void escolhido(const EscolhaAbastecimento& e);

    // The entry mode of the parameters: 'N' until read, then '0' to '3'.
    QChar modo() const { return modo_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The panels, in the order they are built (the order of the tab key).
    QWidget* buildPeriodPanel();
    QHBoxLayout* buildPointsRow();
    QWidget* buildVehiclePanel();
    QWidget* buildFluidsPanel();
    QWidget* buildOdometerPanel();
    void buildNotFuelledPanel();
    QHBoxLayout* buildButtonRow();

    QDate data() const;
    QString veiculo() const;
    void refuse(const QString& message, QWidget* field);
    void loadVehicle(const FuellingVehicle& v);
    void forgetVehicle();
    void showProducts();
    void applyMode();
    void focusWriteButton();
    bool odometerShown() const;
    // The company's trailer hitching setting, and the shown vehicle's trailer with it.
    static bool hitching();
    HitchedTrailer trailer() const;
    void checkPoint(TTextEdit* field, bool tank, const QString& product);
    Fuelling shownRow() const;
    void openLookUp();
    void showFuelling(const Fuelling& a);

    db::Database& db_;
    QChar modo_ = u'N';
    Fixed critica1_, critica2_, critica3_;
    QString assoc_;
    // Of the vehicle shown.
    Fixed capacidadeTanque_, capacidadeCarter_, padrao_, kmVeiculo_;
    std::array<bool, 8> itens_{};
    bool itensDoVeiculo_ = false;
    // The row loaded by the sequence exit; what "&Excluir" takes back.
    std::optional<Fuelling> carregado_;
    int sequenciaProposta_ = 0;

    CompanyCombo* empresas_;
    TDataEdit* dat_;
    QPushButton* BitBtn2_;
    DoubleClickLabel* Label3_;
    DoubleClickLabel* Label18_;
    QLabel* tipo_;
    QPushButton* Exclusao_All_;
    // Deletes the fuellings of the day the clerk typed, never of one the field proposed.
    GivenValueActions* exclusaoDoDia_;
    QGroupBox* diesel_;
    QGroupBox* reposicao_;
    TTextEdit *ctan_, *cbom_, *rtan_, *rbom_;
    TTextEdit* car_;
    QLabel *car_des1_, *car_des2_, *car_des3_, *carreta_;
    TIntEdit* seq_;
    QLabel* h1_;
    THoraEdit* hor_;
    TTextEdit* mot_;
    QPushButton* b_mot_;
    QLabel* des_mot_;
    QGroupBox* abastecimento_;
    TCurrencyEdit *odi_, *rep_, *ica_, *ihi_, *ifr_, *idi_, *igr_, *arl_, *parla1_;
    QLabel *lodi_, *lrep_, *lica_, *lihi_, *lifr_, *lidi_, *ligr_, *larl_, *parla2_;
    QGroupBox* hodometro_;
    TCurrencyEdit *hin_, *hfi_, *hqu_, *med_, *perdida_;
    QLabel *lhin_, *lhfi_, *lhqu_;
    QPushButton *incluir_, *excluir_, *procurar_;
    QWidget* tela_fora_;
    QLabel* titulo_;
    QListWidget* carros_;
    QPushButton* fim_;
    QPlainTextEdit* Memo1_;
    // Keyed by the date, the vehicle and the sequence.
    // The form's part that keeps what the clerk typed and the fuelling loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace fuel
