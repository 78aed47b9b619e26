#pragma once

#include "controls/edit_control.h"

namespace lookups {

// A stock-item code field, division, group and item ("99-99-9999"): digits only, the separators
// always in place and a blank in every untyped position ("  -  -    " when empty).
class StockItemEdit : public EditControl {
    Q_OBJECT
public:
    static inline const QString Blank = QStringLiteral("  -  -    ");
    explicit StockItemEdit(QWidget* parent = nullptr);

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override { return true; }
};

} // namespace lookups
