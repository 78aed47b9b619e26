/*
 * Builds a page of two parts, one above the other: a grid with the brake and transmission
 * catalogue fields, and a box with two amounts. Of these inputs only mec_med has a handler
 * connected here, which runs when the field is left.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "controls/currencyedit.h"
#include "controls/intedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Tab "Mecânica": brake, transmission and what was used since the last oil change.
namespace registry {

QWidget* TT_cad_veic::mecanicaTab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    auto* g = new QGridLayout(top);
    // The helper receives the grid and a row number and returns nothing used here, so rows 0 and 1
    // belong to these two calls.
    catalogueField(QStringLiteral("mec_fre"), 3, QStringLiteral("Freio:"), g, 0, top);
    catalogueField(QStringLiteral("mec_tra"), 3, QStringLiteral("Transmissão:"), g, 1, top);
    v->addWidget(top);
    auto* oleo = new QGroupBox(QStringLiteral(" Acumalado desde a última troca de óleo "), page);
    auto* go = new QGridLayout(oleo);
    go->addWidget(new QLabel(QStringLiteral("Combustível:"), oleo), 0, 0);
    go->addWidget(integer(&Vehicle::C_MCA, QStringLiteral("mec_car"), 6, oleo), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Lts."), oleo), 0, 2);
    go->addWidget(new QLabel(QStringLiteral("Reposição:"), oleo), 1, 0);
    // Both halves of this pattern are alike, whereas the decimals of the engine tab put their
    // second half in parentheses.
    TCurrencyEdit* mecMed =
        decimal(&Vehicle::C_MME, QStringLiteral("mec_med"), QStringLiteral(",0.0;,0.0"), oleo);
    go->addWidget(mecMed, 1, 1);
    connect(mecMed, &EditControl::exited, this, &TT_cad_veic::mec_medExit);
    v->addWidget(oleo);
    return page;
}

} // namespace registry
