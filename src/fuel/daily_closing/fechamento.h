// Menu: Digitação > Fechamento Diário da Movimentação. Rules: fuel/daily_closing/daily_closing.h
#pragma once

#include "db/database.h"
#include "fuel/daily_closing/daily_closing.h"

#include <QDialog>

class CompanyCombo;
class GivenValueActions;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class TCurrencyEdit;
class TDataEdit;

namespace fuel {

class RequesterField;

// "Fechamento da Movimentação Diária".
class TT_fechamento : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_fechamento");
    // The employee picker's caller code of this form.
    static inline const QString CallerCode = QStringLiteral("K");
    explicit TT_fechamento(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate();
    void datExit();
    void FecharClick();
    // "&Fechar " of the panel `status`: the closing released by password.
    void LiberarClick();
    void ReabrirClick();
    // "&Reabrir" of the panel `reabertura`.
    void ConfirmaReaberturaClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What refuses to reopen the closing shown: none read, another company's, or no longer
    // stored as read.
    std::optional<Refusal> reopeningRefusal() const;
    void run(const std::function<void()>& handler);
    ClosingParameters parametros() const;
    void showApuracao();
    void write(bool comSenha);
    // Disables the company and the groups while a panel asks for the password.
    void showPanel(QFrame* panel, QLineEdit* password);
    void hidePanels();

    db::Database& db_;
    ClosingReview apuracao_;
    // What the review was made of: the closing writes that company's day or nothing.
    std::optional<ClosingParameters> reviewed_;
    // The closing of the day shown, as read when the date was left.
    std::optional<DayClosing> closing_;
    CompanyCombo* empresas_;
    QComboBox* almox_;
    TDataEdit* dat_;
    RequesterField* requester_;
    QLabel* des_dat_;
    QPushButton *reabrir_, *fechar_;
    // Each acts on the day the clerk typed, never on one the field proposed; "&Reabrir" on a day
    // that has a closing.
    GivenValueActions *fecharAcao_, *reabrirAcao_;
    QCheckBox* consolidar_;
    TCurrencyEdit *toler1_, *toler2_, *con_bom_, *con_car_;
    QListWidget* veic_fora_;
    QStandardItemModel* insuficiencias_;
    QLabel* andamento_;
    QList<QWidget*> groups_;
    QFrame *status_, *reabertura_;
    QPlainTextEdit* memo_;
    QLineEdit *sen1_, *sen2_;
};

} // namespace fuel
