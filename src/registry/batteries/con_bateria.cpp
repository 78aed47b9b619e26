/*
 * Sets up the battery picker: six columns, a condition filter above the grid, and a list request
 * built anew from the current company, the chosen condition and the clicked column.
 */
#include "registry/batteries/con_bateria.h"

#include "core/generic.h"
#include "registry/batteries/batteries.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/form_parts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QTableView>
#include <QVBoxLayout>

namespace registry {

TT_con_bateria::TT_con_bateria(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Baterias"),
             {textColumn(QStringLiteral("NUMERO")), textColumn(QStringLiteral("Nº FOGO")),
              textColumn(QStringLiteral("MARCA")), textColumn(QStringLiteral("TIPO")),
              textColumn(QStringLiteral("VEÍCULO")), numberColumn(QStringLiteral("KM"), 1)},
             db, parent) {
    resize(720, 420);
    grid()->setObjectName(QStringLiteral("DBGrid1"));
    QGroupBox* box = parts::radioGroup(QStringLiteral("condicao"), QStringLiteral(" Condição "),
                                       {QStringLiteral("Estoque"), QStringLiteral("Carro"),
                                        QStringLiteral("Reformador"), QStringLiteral("Sucata"),
                                        QStringLiteral("Vendido"), QStringLiteral("Todos")},
                                       condicao_, this);
    // A widget holds one layout at a time, so the one made by radioGroup goes before the row is
    // installed; the buttons belong to the box and survive it.
    delete box->layout();
    auto* row = new QHBoxLayout(box);
    for (QAbstractButton* b : condicao_->buttons())
        row->addWidget(b);
    filterArea()->addWidget(box);
    condicao_->button(Todos)->setChecked(true);
    // idClicked comes from the user's click, not from the setChecked above, so that initial choice
    // starts no read. Column 0 is the number.
    connect(condicao_, &QButtonGroup::idClicked, this, [this] { TitleClick(0); });
}

int TT_con_bateria::condition() const {
    // Positions 0 to 4 are the stored conditions themselves; 5 has no stored counterpart and
    // becomes -1, for which batteryList adds no filter.
    const int id = condicao_->checkedId();
    return id == Todos ? -1 : id;
}

std::optional<db::ListRequest> TT_con_bateria::listFor(int column) {
    return batteryList(generic::cod_empresa.trimmed(), condition(), column);
}

} // namespace registry
