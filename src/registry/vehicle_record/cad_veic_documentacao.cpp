/*
 * Builds the documents page on one grid: rows of number and due date on the left, the
 * extinguishers' list beside them and the validator box underneath. The counter r runs through the
 * whole layout, so the list's height and the validator's place follow from the rows added before
 * them. The text, date and suggestion fields are bound to the vehicle as they are created, while
 * the extinguishers' grid is only set up here and gets no rows.
 */
#include "registry/shared/date_field.h"
#include "registry/vehicle_record/cad_veic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Tab "Documentação/Vencimentos": the vehicle's documents, their due dates and extinguishers.
namespace registry {

using parts::named;

QWidget* TT_cad_veic::documentacaoTab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // Each entry pairs a number column with its date column through pointers to members, so one
    // loop can create and bind both fields. A new document of this shape needs only a new entry,
    // and the rows below move down by themselves.
    const struct {
        const char* caption;
        QString Vehicle::*number;
        const char* numberName;
        QDate Vehicle::*date;
        const char* dateName;
    } rows[] = {{"Vistoria (Detro):", &Vehicle::C_NCE, "c_nce", &Vehicle::C_DAT_VIST, "c_dat_vist"},
                {"Registro (Dut-Recibo):", &Vehicle::C_NUM_REGI, "c_num_regi", &Vehicle::C_DAT_REGI,
                 "c_dat_regi"},
                {"Licenciamento (CRLV):", &Vehicle::C_NUM_LICE, "c_num_lice", &Vehicle::C_DAT_LICE,
                 "c_dat_lice"},
                {"Renavan:", &Vehicle::C_NRE, "c_nre", &Vehicle::C_DRE, "c_dre"},
                {"C.A.T.:", &Vehicle::C_NCA, "c_nca", &Vehicle::C_DCA, "c_dca"},
                {"Extintor:", &Vehicle::C_NEX, "c_nex", &Vehicle::C_DEX, "c_dex"},
                {"Tacógrafo:", &Vehicle::C_NUM_TAC, "c_num_tac", &Vehicle::C_VEN_TAC, "c_ven_tac"}};
    // The seven entries take rows 0 to 6, which leaves r at 7 for the toll and 8 for the IPVA.
    int r = 0;
    for (const auto& row : rows) {
        g->addWidget(new QLabel(QString::fromUtf8(row.caption), page), r, 0);
        g->addWidget(text(row.number, QString::fromLatin1(row.numberName), 15, page), r, 1);
        g->addWidget(date(row.date, QString::fromLatin1(row.dateName), page), r, 2);
        ++r;
    }
    g->addWidget(new QLabel(QStringLiteral("Pedágio:"), page), r, 0);
    g->addWidget(text(&Vehicle::C_TIP_PED, QStringLiteral("c_tip_ped"), 15, page), r, 1);
    // The toll has a second text instead of a date, so it alone reaches column 3; the
    // extinguishers therefore start at column 4.
    g->addWidget(new QLabel(QStringLiteral("Nº"), page), r, 2);
    g->addWidget(text(&Vehicle::C_NUM_PED, QStringLiteral("c_num_ped"), 15, page), r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("IPVA Pagamento:"), page), r, 0);
    g->addWidget(date(&Vehicle::C_DCE, QStringLiteral("c_dce"), page), r, 1);
    ++r;
    auto* ext = new QGroupBox(QStringLiteral(" Extintores "), page);
    extintores_ = ext;
    auto* ve = new QVBoxLayout(ext);
    // The third column passes its values through parts::dateText, so its cells are given as dates
    // and not as ready text.
    gradeExt_ = new ui::RowsGrid(QStringLiteral("grade_ext"),
                                 {{QStringLiteral("CODIGO")},
                                  {QStringLiteral("Nº SÉRIE")},
                                  {QStringLiteral("VENCIMENTO"), parts::dateText}},
                                 ext, ui::RegistryList);
    ve->addWidget(gradeExt_);
    // Here r is 9, the number of rows filled so far, so the box spans rows 0 to 8. It has to be
    // added after the last increment, or it would stop short of the final row.
    g->addWidget(ext, 0, 4, r, 1);
    // The extinguishers' list takes the room the short fields leave.
    g->setColumnStretch(4, 1);
    auto* val = new QGroupBox(QStringLiteral(" Validador "), page);
    auto* gv = new QGridLayout(val);
    gv->addWidget(new QLabel(QStringLiteral("Nº de Série:"), val), 0, 0);
    gv->addWidget(text(&Vehicle::C_SER_VAL, QStringLiteral("c_ser_val"), 21, val), 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("Modelo:"), val), 1, 0);
    gv->addWidget(
        suggestions(&Vehicle::C_MOD_VAL, QStringLiteral("c_mod_val"),
                    {QStringLiteral("3680"), QStringLiteral("3681"), QStringLiteral("3695")}, 15,
                    val),
        1, 1);
    // Row 9, across the four columns of the fields, so the validator stays clear of the
    // extinguishers' column.
    g->addWidget(val, r, 0, 1, 4);
    return page;
}

} // namespace registry
