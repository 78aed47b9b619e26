/*
 * Builds eight like rows from two parallel arrays, one of captions and one of Vehicle members. The
 * loop index ties everything in a row together: the bound editor in mat_, its description panel in
 * matDes_, the search button and the argument given to mat1Exit() when the editor is left.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "lookups/caller_table.h"
#include "lookups/con_itens.h"
#include "lookups/picker.h"
#include "lookups/stock_item_edit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Tab "Integração": the stock items of the vehicle's oils and fluids.
namespace registry {

using parts::named;
using parts::panel;
using parts::searchButton;

QWidget* TT_cad_veic::integracaoTab() {
    integracao_ = new QWidget(this);
    auto* v = new QVBoxLayout(integracao_);
    auto* box = new QGroupBox(QStringLiteral(" Item de Estoque "), integracao_);
    auto* g = new QGridLayout(box);
    const char* const captions[8] = {"Oleo Diesel:",   "Reposição:",   "Câmbio:", "Hidráulico:",
                                     "Oleo de Freio:", "Diferencial:", "Agua:",   "Arla:"};
    // Must stay in the order of the captions: index 4, "Oleo de Freio:", is stored in P_MAT5.
    QString Vehicle::*const columns[8] = {&Vehicle::P_MAT1, &Vehicle::P_MAT2, &Vehicle::P_MAT3,
                                          &Vehicle::P_MAT4, &Vehicle::P_MAT5, &Vehicle::P_MAT6,
                                          &Vehicle::P_MAT7, &Vehicle::P_MAT8};
    for (int i = 0; i < 8; ++i) {
        // Widget names count from 1 and the arrays from 0, so mat_[0] is the widget "mat1", with
        // "des_mat1" and "bot1" beside it.
        const QString n = QString::number(i + 1);
        auto* e = named(new lookups::StockItemEdit(box), QStringLiteral("mat") + n);
        mat_[size_t(i)] = e;
        binding_.bind(e, columns[i]);
        matDes_[size_t(i)] = panel(QStringLiteral("des_mat") + n, box);
        auto* button = searchButton(QStringLiteral("bot") + n, QString(), box);
        g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i, 0);
        g->addWidget(e, i, 1);
        g->addWidget(button, i, 2);
        g->addWidget(matDes_[size_t(i)], i, 3);
        // The index is captured by value; a reference would dangle once the loop has ended.
        connect(e, &EditControl::exited, this, [this, i] { mat1Exit(i); });
        lookups::connectPicker<lookups::TT_con_itens>(button, this, n, e, e, db_);
    }
    v->addWidget(box);
    return integracao_;
}

} // namespace registry
