/*
 * Builds the chassis page: an identification box over a purchase box, with the controls bound to
 * Vehicle columns by the builders they come from. The km field and its label are also kept as
 * members, and the label's events are routed to the form.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "controls/currencyedit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Tab "Chassi": the chassis's identification, km and purchase.
namespace registry {

using parts::named;

QWidget* TT_cad_veic::chassiTab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* id = new QGroupBox(QStringLiteral(" Identificação "), page);
    auto* g = new QGridLayout(id);
    catalogueField(QStringLiteral("cha_mar"), 3, QStringLiteral("Marca:"), g, 0, id);
    g->addWidget(new QLabel(QStringLiteral("Número:"), id), 1, 0);
    g->addWidget(text(&Vehicle::C_CNU, QStringLiteral("cha_num"), 20, id), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fabricação:"), id), 2, 0);
    g->addWidget(integer(&Vehicle::C_CFA, QStringLiteral("c_cfa"), 4, id), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Ano Modelo:"), id), 3, 0);
    g->addWidget(integer(&Vehicle::C_CMO, QStringLiteral("c_cmo"), 4, id), 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Cap do Tanque:"), id), 4, 0);
    g->addWidget(integer(&Vehicle::C_TAN, QStringLiteral("c_tan"), 3, id), 4, 1);
    kmLabel_ = named(new QLabel(QStringLiteral("Km Atual Chassi:"), id), QStringLiteral("Label39"));
    // A QLabel has no signal for a double click, so its events have to reach the form through
    // eventFilter().
    kmLabel_->installEventFilter(this);
    // The part of the format after the semicolon is for negative values, which show in
    // parentheses: -12.5 appears as (12.5).
    km_ = decimal(&Vehicle::C_KM, QStringLiteral("cha_km"), QStringLiteral(",0.0;(,0.0)"), id);
    g->addWidget(kmLabel_, 5, 0);
    g->addWidget(km_, 5, 1);
    v->addWidget(id);
    v->addWidget(purchase(&Vehicle::C_CNF, &Vehicle::C_CFO, &Vehicle::C_CDA, &Vehicle::C_CVD,
                          QStringLiteral("cha"), page));
    return page;
}

} // namespace registry
