// Menu: Digitação > Ocorrências de Pane. Rules: followup/breakdowns/occurrences.h
#pragma once

#include "core/shown_keys.h"
#include "db/database.h"
#include "followup/breakdowns/occurrences.h"
#include "followup/shared/entry_form.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;

namespace followup {

// "Digitação de Ocorrências de Pane": one breakdown occurrence by its number. A long-lived
// window kept on top; closing it clears it.
class TT_dig_ocor : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_ocor");
    explicit TT_dig_ocor(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void codExit();
    void carExit();
    void mtiExit();
    void motExit(TTextEdit* field);
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void LimparClick() override;

    // The occurrence as the form shows it.
    Occurrence shown() const;

private:
    void load(const Occurrence& o);
    // False (after saying so) when the date does not hold a date.
    bool dateHolds();
    void setButtons(bool incluir, bool found);

    // The occurrence the number's exit loaded, which "&Alterar" and "&Excluir" act on while it is
    // still stored so; its vehicle is kept when the vehicle field was refused on loading.
    Occurrence occurrence_;
    // The occurrence loaded, which "&Alterar" and "&Excluir" act on while the form shows it.

    TTextEdit *cod_, *car_, *mot_, *mti_, *mec_;
    TDataEdit* dat_;
    THoraEdit *hor1_, *lib_;
    QLineEdit *loc_, *des_;
    TIntEdit *gui_, *tem_, *pol_, *par_, *hod_;
    QCheckBox* ext_;
    QLabel *carDes1_, *desMot_, *desMti_, *desMec_;
    QButtonGroup *turno_, *tipo_, *evento_;
    QPushButton *incluir_, *excluir_, *alterar_;
};

} // namespace followup
