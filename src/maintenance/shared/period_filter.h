#pragma once

#include "maintenance/shared/work_order_lookup.h"

#include <QList>

class EditControl;
class QGridLayout;
class QGroupBox;
class QWidget;
class TDataEdit;
class TTextEdit;

namespace maintenance {

// The " Filtro " box of the order and request look-ups: "Data Inicial:", "Data Final:" (today in
// both at first), "Veículo Inicial:" and "Veículo Final:"; column 4 of its grid is free for what a
// look-up adds.
struct PeriodFilter {
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    TDataEdit* dat1 = nullptr;
    TDataEdit* dat2 = nullptr;
    TTextEdit* car1 = nullptr;
    TTextEdit* car2 = nullptr;

    // The current company with the dates and vehicles as typed.
    WorkOrderFilter filter() const;
    QList<EditControl*> fields() const;
};
PeriodFilter periodFilter(QWidget* parent);

} // namespace maintenance
