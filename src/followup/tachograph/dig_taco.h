// Menu: Digitação > Tacógrafo. Rules: followup/tachograph/tachograph.h
#pragma once

#include "db/database.h"
#include "followup/shared/entry_form.h"
#include "followup/shared/row_picker.h"
#include "followup/tachograph/tachograph.h"

class CompanyCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class THoraEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace followup {

// "Digitação de Ocorrências de Tacógrafo": the day's occurrences of a vehicle, one per time;
// the driver and the line are proposed from the revenue system's shifts.
class TT_dig_taco : public EntryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_taco");
    explicit TT_dig_taco(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void ocoClick();
    void carExit();
    void datExit();
    void horExit();
    void linExit();
    void motExit();
    void IncluirClick();
    // A double click on a listed occurrence offers its deletion.
    void DBGrid1DblClick();
    void LimparClick() override;
    void consultaTacoClick();
    // What the look-up gives back: date, time and vehicle.
    void returned(const QStringList& row);

    ui::RowsGrid* list() const { return list_; }

private:
    bool dayFilled() const;
    // Lists the day's occurrences of the vehicle shown, of the current company.
    void openDay(const QDate& day);

    CompanyCombo* companies_;
    TDataEdit* dat_;
    TTextEdit *car_, *lin_, *mot_;
    THoraEdit* hor_;
    QComboBox *oco_, *oco2_;
    QLineEdit* obs_;
    QLabel *carDes1_, *carDes2_, *desLin_, *desMot_;
    ui::RowsGrid* list_;
    QPushButton* incluir_;
    QList<int> typeCodes_;
    // The company, day and vehicle whose occurrences the list shows.
    QString listCompany_;
    QDate listDay_;
    QString listVehicle_;
};

} // namespace followup
