/*
 * Builds one page of the vehicle form as a two-column grid, with the restriction radios on the
 * left and the financing box above the insurance box on the right. Each input comes from a helper
 * that is handed the Vehicle member it stands for, so no value is loaded or stored in this code.
 */
#include "registry/vehicle_record/cad_veic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

// Tab "Financiamento/Seguro": restrictions, financing and insurance.
namespace registry {

QWidget* TT_cad_veic::financiamentoTab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The row span of 2 lets the radios stand beside both boxes, financing at row 0 and insurance
    // at row 1 of column 1.
    g->addWidget(radios(&Vehicle::C_SIT, QStringLiteral("c_sit"), QStringLiteral(" Situação "),
                        {QStringLiteral("Sem Restrição"), QStringLiteral("Alienado"),
                         QStringLiteral("Arrendado"), QStringLiteral("Penhorado")},
                        0, false, page),
                 0, 0, 2, 1);
    auto* fin = new QGroupBox(QStringLiteral(" Financiamento "), page);
    auto* gf = new QGridLayout(fin);
    gf->addWidget(new QLabel(QStringLiteral("Banco:"), fin), 0, 0);
    gf->addWidget(text(&Vehicle::C_FBA, QStringLiteral("c_fba"), 20, fin), 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Modalidade:"), fin), 1, 0);
    gf->addWidget(
        suggestions(&Vehicle::C_FMO, QStringLiteral("c_fmo"),
                    {QStringLiteral("LEASING"), QStringLiteral("FINAME"), QStringLiteral("OUTROS")},
                    10, fin),
        1, 1);
    // Both boxes have a "Vencimento:" row: this one belongs to C_FVE, the one under insurance to
    // C_VSE.
    gf->addWidget(new QLabel(QStringLiteral("Vencimento:"), fin), 2, 0);
    gf->addWidget(date(&Vehicle::C_FVE, QStringLiteral("c_fve"), fin), 2, 1);
    g->addWidget(fin, 0, 1);
    auto* seg = new QGroupBox(QStringLiteral(" Seguro "), page);
    auto* gs = new QGridLayout(seg);
    gs->addWidget(new QLabel(QStringLiteral("Nº Apólice:"), seg), 0, 0);
    gs->addWidget(text(&Vehicle::C_NAP, QStringLiteral("c_nap"), 15, seg), 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Seguradora:"), seg), 1, 0);
    gs->addWidget(text(&Vehicle::C_SEG, QStringLiteral("c_seg"), 30, seg), 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Vencimento:"), seg), 2, 0);
    gs->addWidget(date(&Vehicle::C_VSE, QStringLiteral("c_vse"), seg), 2, 1);
    g->addWidget(seg, 1, 1);
    return page;
}

} // namespace registry
