/*
 * Builds the engine page as one grid filled from top to bottom: two catalogue fields, then a
 * caption and an input in each row, and last the two radio groups side by side. The inputs are
 * made by helpers that take the Vehicle member and the widget name, so the code here only decides
 * the order, the number patterns and the places in the grid.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "controls/currencyedit.h"
#include "controls/intedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

// Tab "Motor": the engine, sizes, consumption, fuel and engine position.
namespace registry {

QWidget* TT_cad_veic::motorTab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // Catalogue fields are given the grid and their row, here 0 and 1; the rows placed by hand
    // therefore start at 2.
    catalogueField(QStringLiteral("mot_mar"), 3, QStringLiteral("Marca:"), g, 0, page);
    catalogueField(QStringLiteral("mot_tip"), 2, QStringLiteral("Tipo:"), g, 1, page);
    g->addWidget(new QLabel(QStringLiteral("Potência:"), page), 2, 0);
    g->addWidget(integer(&Vehicle::C_POT, QStringLiteral("mot_pot"), 8, page), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Cap do Cárter:"), page), 3, 0);
    g->addWidget(integer(&Vehicle::C_MTA, QStringLiteral("c_mta"), 3, page), 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Comprimento:"), page), 4, 0);
    g->addWidget(
        decimal(&Vehicle::C_COM, QStringLiteral("c_com"), QStringLiteral(",0.0;(,0.0)"), page), 4,
        1);
    g->addWidget(new QLabel(QStringLiteral("Nº Motor:"), page), 5, 0);
    g->addWidget(text(&Vehicle::C_NMOTOR, QStringLiteral("c_nmotor"), 30, page), 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Média de Km/Lt:"), page), 6, 0);
    // The pattern has two decimal places, where those of C_COM and C_DIS have one.
    g->addWidget(
        decimal(&Vehicle::C_MED, QStringLiteral("c_med"), QStringLiteral(",0.00;(,0.00)"), page), 6,
        1);
    g->addWidget(new QLabel(QStringLiteral("Dist entre Eixos:"), page), 7, 0);
    g->addWidget(
        decimal(&Vehicle::C_DIS, QStringLiteral("c_dis"), QStringLiteral(",0.0;(,0.0)"), page), 7,
        1);
    // No codes are passed beside the captions, so their order and wording are all that tells the
    // options apart here. The group covers columns 0 and 1, leaving columns 2 and 3 of the same
    // row for the position.
    g->addWidget(radios(&Vehicle::C_TDC, QStringLiteral("c_tdc"),
                        QStringLiteral(" Tipo de Combustível "),
                        {QStringLiteral("Diesel"), QStringLiteral("Gasolina"),
                         QStringLiteral("Alcool"), QStringLiteral("Gás"), QStringLiteral("Outros")},
                        0, false, page),
                 8, 0, 1, 2);
    g->addWidget(
        radios(&Vehicle::C_POS, QStringLiteral("c_pos"), QStringLiteral(" Posição"),
               {QStringLiteral("Dianteiro"), QStringLiteral("Traseiro"), QStringLiteral("Central")},
               0, false, page),
        8, 2, 1, 2);
    return page;
}

} // namespace registry
