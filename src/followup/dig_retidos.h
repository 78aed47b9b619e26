#pragma once

#include "db/database.h"
#include "followup/entry_form.h"
#include "followup/retentions.h"
#include "followup/row_picker.h"

class CompanyCombo;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class TTextEdit;

namespace followup {

// "Consulta de Veículos Tecnicamente Retidos": retentions of every company by garage, period,
// shift and area. Opened from the entry only; "&Ok" gives the row back to it.
class TT_con_retidos : public RowPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_retidos");
    explicit TT_con_retidos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The entry's date and garage, before it is shown.
    void preset(const QString& date, const QString& garage);
    // Activation, every radio click and leaving either date: the list again.
    void FormActivate();
    void garExit();
    RetentionFilter filter() const;

protected:
    void activate() override { FormActivate(); }
    std::optional<lookups::ListRequest> listFor(int column) override;

private:
    QButtonGroup *turno_, *setor_;
    TTextEdit* gar_;
    QLabel* desGar_;
    TDataEdit *dat1_, *dat2_;
};

// "Digitação de Veículos Tecnicamente Retidos": one retention by day, vehicle, sector and group.
// A long-lived window kept on top; closing it clears it.
class TT_dig_retidos : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_retidos");
    explicit TT_dig_retidos(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void carExit();
    void setorExit();
    void grupoExit();
    void garExit();
    // The record look-up (leaving the date, and the end of the code exits).
    void datExit();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void LimparClick() override;
    // "Consulta Veículos retidos": the chosen retention comes back into the form.
    void consultaRetidosClick();
    // What the look-up gives back: date, vehicle, sector, group and the retention's company.
    void returned(const QStringList& row);

    Retencao shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyFilled() const;
    // The record look-up under the current company; with `company` set, only when it is the
    // current one.
    void lookUp(const QString& company = {});

    CompanyCombo* empresas_;
    TDataEdit* dat_;
    TTextEdit *car_, *setor_, *grupo_, *gar_;
    QLineEdit* des_;
    QLabel *desCha1_, *desCha2_, *desSetor_, *desGrupo_, *desGar_;
    QButtonGroup *turno_, *area_;
    QPushButton *incluir_, *alterar_, *excluir_;
};

} // namespace followup
