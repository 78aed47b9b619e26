// Menu: Digitação > Veículos Tecnicamente Retidos. Rules: followup/retained_vehicles/retentions.h
#pragma once

#include "core/shown_keys.h"
#include "db/database.h"
#include "followup/retained_vehicles/retentions.h"
#include "followup/shared/entry_form.h"
#include "followup/shared/row_picker.h"

class CompanyCombo;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class TTextEdit;

namespace followup {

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

    Retention shown() const;

private:
    bool keyFilled() const;
    // The record look-up under the current company; with `company` set, only when it is the
    // current one.
    void lookUp(const QString& company = {});

    CompanyCombo* companies_;
    TDataEdit* dat_;
    TTextEdit *car_, *setor_, *grupo_, *gar_;
    QLineEdit* des_;
    QLabel *desCha1_, *desCha2_, *desSetor_, *desGrupo_, *desGar_;
    QButtonGroup *turno_, *area_;
    QPushButton *incluir_, *alterar_, *excluir_;
    // The retention loaded, which "&Alterar" and "&Excluir" act on while the form shows it and
    // it is still stored so.
    Retention retention_;
};

} // namespace followup
