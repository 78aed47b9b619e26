/*
 * Lists stock items by warehouse, narrowed by division and group, description or original code.
 * activate() fills the choosers and shows a first list by warehouse; after that, changed filters
 * take effect only through SelecionaClick(). The warehouse is not passed between the methods but
 * kept in generic::almoxarifado_atual, which almChange() writes and both listings read. The
 * choosers are connected by activated, so filling them from code runs none of their handlers.
 */
#include "lookups/con_itens.h"

#include "core/generic.h"
#include "lookups/lists.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lookups {

namespace {

// The stock item's code: the quantity needs three decimals and thousands.
QList<Picker::Column> itemColumns() {
    return {{QStringLiteral("CODIGO")},
            {QStringLiteral("DESCRICAO")},
            {QStringLiteral("ORIGINAL")},
            {QStringLiteral("SALDO FISICO"), asQuantity, Qt::AlignRight | Qt::AlignVCenter}};
}

} // namespace

TT_con_itens::TT_con_itens(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta Cadastro de Itens de Estoque"), itemColumns(), db,
             parent) {
    resize(640, 460);
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filtro);
    auto add = [&](int row, const QString& caption, QWidget* control, int span = 1) {
        auto* l = new QLabel(caption, filtro);
        l->setBuddy(control);
        g->addWidget(l, row, 0);
        g->addWidget(control, row, 1, 1, span);
    };
    alm_ = new QComboBox(filtro);
    alm_->setObjectName(QStringLiteral("alm"));
    alm_->setStyleSheet(QStringLiteral("QComboBox { background: #FFFFE1; }"));
    add(0, QStringLiteral("Almoxarifado:"), alm_);
    mtm_ = new QComboBox(filtro);
    mtm_->setObjectName(QStringLiteral("mtm"));
    mtm_->installEventFilter(this);
    add(1, QStringLiteral("Divisão:"), mtm_);
    d1_ = new QComboBox(filtro);
    d1_->setObjectName(QStringLiteral("d1"));
    d1_->installEventFilter(this);
    add(2, QStringLiteral("Grupo:"), d1_);
    desc_ = new QLineEdit(filtro);
    desc_->setObjectName(QStringLiteral("desc"));
    desc_->setMaxLength(50);
    // setText moves the cursor to the end, so its place is saved and put back for typing in
    // mid-text. textEdited is not emitted for setText, so the handler does not call itself.
    connect(desc_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = desc_->cursorPosition();
        desc_->setText(t.toUpper());
        desc_->setCursorPosition(cursor);
    });
    add(3, QStringLiteral("Descrição:"), desc_);
    original_ = new QLineEdit(filtro);
    original_->setObjectName(QStringLiteral("original"));
    original_->setMaxLength(20);
    add(4, QStringLiteral("Cód  Original:"), original_);
    auto* seleciona = new QPushButton(QStringLiteral("&Seleciona"), filtro);
    seleciona->setObjectName(QStringLiteral("seleciona"));
    g->addWidget(seleciona, 4, 2);
    filterArea()->addWidget(filtro);

    connect(alm_, &QComboBox::activated, this, &TT_con_itens::almChange);
    connect(mtm_, &QComboBox::activated, this, &TT_con_itens::mtmChange);
    connect(seleciona, &QPushButton::clicked, this, &TT_con_itens::SelecionaClick);
}

QString TT_con_itens::codeOf(const QComboBox* list) {
    const QString item = list->currentText();
    return item.isEmpty() || item == Todos ? QString() : item.left(2);
}

void TT_con_itens::activate() {
    desc_->clear();
    original_->clear();
    // Emptied before filling, since addItems appends and a second activation would double the
    // entries.
    alm_->clear();
    alm_->addItems(warehouseItems(database()));
    // With no warehouses to offer, the current one is left as it was and the first list still uses
    // it.
    if (alm_->count() > 0) {
        alm_->setCurrentIndex(0);
        generic::almoxarifado_atual = alm_->currentText().left(3);
    }
    ItemSelection first;
    first.warehouse = generic::almoxarifado_atual.trimmed();
    first.onlyType1 = callerCode() == u"I";
    list(first);
    mtm_->clear();
    mtm_->addItems(divisionItems(database()));
    mtm_->setCurrentIndex(0);
    d1_->clear();
    // Setting the division from code does not run mtmChange(), so the group chooser gets its
    // single entry here and its real groups once the user picks a division.
    d1_->addItem(Todos);
    d1_->setCurrentIndex(0);
}

void TT_con_itens::list(const ItemSelection& selection) {
    const ItemList l = itemList(selection);
    showList(l.request, l.orderColumn);
}

// Only records the warehouse; the rows on show stay until the next selection.
void TT_con_itens::almChange() {
    if (alm_->currentIndex() >= 0)
        generic::almoxarifado_atual = alm_->currentText().left(3);
}

void TT_con_itens::mtmChange() {
    // Groups belong to a division, so a group chosen under the previous one is discarded and the
    // first entry selected.
    d1_->clear();
    d1_->addItems(groupItems(database(), codeOf(mtm_)));
    d1_->setCurrentIndex(0);
}

void TT_con_itens::SelecionaClick() {
    ItemSelection s;
    // Taken from the shared value, not from the chooser, so it also holds when the chooser is
    // empty.
    s.warehouse = generic::almoxarifado_atual.trimmed();
    s.description = desc_->text().trimmed();
    s.original = original_->text().trimmed();
    s.range = itemRange(codeOf(mtm_), codeOf(d1_));
    list(s);
}

// Entering the division or group chooser blanks both text filters, so a description typed earlier
// does not narrow the next selection unnoticed. The event is not consumed: it goes on to the base
// class's filter.
bool TT_con_itens::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == mtm_ || watched == d1_) && event->type() == QEvent::FocusIn) {
        desc_->clear();
        original_->clear();
    }
    return Picker::eventFilter(watched, event);
}

} // namespace lookups
