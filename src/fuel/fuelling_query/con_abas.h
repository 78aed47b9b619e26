// Menu: Consultas > Movimentação > Km  x  Abastecimentos. Rules: fuel/fuelling_query/fuelling_list.h
#pragma once

#include "db/database.h"
#include "fuel/fuelling_query/fuelling_list.h"
#include "lookups/picker.h"

#include <QDate>
#include <functional>

class CompanyCombo;
class QCheckBox;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;

namespace fuel {

// The row chosen in the fuelling look-up, as the fuelling entry takes it.
struct EscolhaAbastecimento {
    QString A_EMP;
    QDate A_DAT;
    QString A_DTA, A_DBO, A_RTA, A_RBO, A_CAR;
    int A_SEQ = 0;
};

// "Consulta Abastecimentos e Km": from the menu it only shows; from the fuelling entry (caller
// code "A") "&Ok" hands the chosen row to `onChoose`.
class TT_con_abas : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_abas");
    explicit TT_con_abas(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The fuelling entry's date, taken at activation by the caller "A" (today when invalid).
    void setCallerDate(const QDate& date) { callerDate_ = date; }
    std::function<void(const EscolhaAbastecimento&)> onChoose;

    FuellingListFilter filter() const;
    // Reads the list again ordered by the column last clicked.
    void refresh();

protected:
    std::optional<db::ListRequest> listFor(int column) override;
    void activate() override;
    void returnChoice() override;

private:
    void showTotals();

    QDate callerDate_;
    int column_ = 0;
    CompanyCombo* empresas_;
    TDataEdit* dat_;
    QCheckBox* consolidar_;
    TTextEdit *tan1_, *tan2_, *bom1_, *bom2_;
    TCurrencyEdit *tot1_, *tot2_, *tot3_, *tot4_, *tot5_;
};

} // namespace fuel
