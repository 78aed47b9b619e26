/*
 * Lays out the body's page, with the make and number above the purchase box; the shared builders
 * bind the controls to the vehicle's columns.
 */
#include "registry/vehicle_record/cad_veic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Tab "Carroceria": the body's identification and purchase.
namespace registry {

QWidget* TT_cad_veic::carroceriaTab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* id = new QWidget(page);
    auto* g = new QGridLayout(id);
    catalogueField(QStringLiteral("car_mar"), 3, QStringLiteral("Marca:"), g, 0, id);
    g->addWidget(new QLabel(QStringLiteral("Número:"), id), 1, 0);
    g->addWidget(text(&Vehicle::C_ANU, QStringLiteral("car_num"), 20, id), 1, 1);
    v->addWidget(id);
    // The columns go in as invoice, supplier, date and value; the first two share a type, so the
    // compiler would accept them swapped.
    v->addWidget(purchase(&Vehicle::C_ANF, &Vehicle::C_AFO, &Vehicle::C_ADA, &Vehicle::C_AVA,
                          QStringLiteral("car"), page));
    return page;
}

} // namespace registry
