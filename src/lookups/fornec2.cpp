/*
 * Lists suppliers, all at first and then by the first letter of their code. Since listFor returns
 * nothing, title clicks change nothing; activate and TabSet1Click call showList themselves, both
 * marking column 0.
 */
#include "lookups/fornec2.h"

#include "lookups/lists.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lookups {

TT_fornec2::TT_fornec2(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Fornecedores"),
             {{QStringLiteral("CÓDIGO")}, {QStringLiteral("DESCRIÇÃO")}}, db, parent) {
    resize(520, 400);
    letras_ = new QTabBar(this);
    letras_->setObjectName(QStringLiteral("TabSet1"));
    letras_->setShape(QTabBar::RoundedSouth);
    letras_->setExpanding(false);
    for (char c = 'A'; c <= 'Z'; ++c)
        letras_->addTab(QString(QChar(c)));
    // Below the grid, above the buttons.
    auto* main = static_cast<QVBoxLayout*>(layout());
    // The cast relies on Picker's constructor having installed a QVBoxLayout.
    main->insertWidget(main->indexOf(grid()) + 1, letras_);
    // tabBarClicked fires for the current tab too, so clicking A narrows the full list shown at
    // first.
    connect(letras_, &QTabBar::tabBarClicked, this, &TT_fornec2::TabSet1Click);
}

void TT_fornec2::activate() {
    {
        const QSignalBlocker quiet(letras_);
        letras_->setCurrentIndex(0);
    }
    showList(supplierList(), 0);
}

void TT_fornec2::TabSet1Click(int index) {
    // Qt passes -1 for a click beside the tabs.
    if (index < 0 || index >= letras_->count())
        return;
    letras_->setCurrentIndex(index);
    showList(supplierList(letras_->tabText(index)), 0);
}

} // namespace lookups
