#pragma once

#include "db/database.h"
#include "followup/entry_form.h"
#include "followup/row_picker.h"
#include "followup/tachograph.h"

class CompanyCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class THoraEdit;
class TTextEdit;

namespace followup {

class RowsGrid;

// "Consulta Ocorrências de Tacógrafo": the occurrences of the current company by date,
// vehicle, driver, line and type ranges and the kind of the type. From the entry ("A") "&Ok"
// gives the date, time and vehicle back; from the menu it only lists.
class TT_con_taco : public RowPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_taco");
    explicit TT_con_taco(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The entry's date, before it is shown.
    void preset(const QString& date);
    // Any filter field left, a choice in the kind list: the list again in date order.
    void dat1Exit();
    TachographFilter filter() const;

protected:
    std::optional<lookups::ListRequest> listFor(int column) override;

private:
    TDataEdit *dat1_, *dat2_;
    TTextEdit *car1_, *car2_, *ser1_, *ser2_, *lin1_, *lin2_, *oco1_, *oco2_;
    QComboBox* tip_;
};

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

    RowsGrid* list() const { return list_; }

private:
    bool dayFilled() const;

    CompanyCombo* empresas_;
    TDataEdit* dat_;
    TTextEdit *car_, *lin_, *mot_;
    THoraEdit* hor_;
    QComboBox *oco_, *oco2_;
    QLineEdit* obs_;
    QLabel *carDes1_, *carDes2_, *desLin_, *desMot_;
    RowsGrid* list_;
    QPushButton* incluir_;
    QList<int> typeCodes_;
};

} // namespace followup
