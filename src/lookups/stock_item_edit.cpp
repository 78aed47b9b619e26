/*
 * Keeps a masked code field to digits, backspace and Enter; another key becomes a null character.
 */
#include "lookups/stock_item_edit.h"

namespace lookups {

StockItemEdit::StockItemEdit(QWidget* parent)
    : EditControl(parent) {
    setMaskTemplate(Blank);
}

QChar StockItemEdit::filterKey(QChar typed) const {
    if (isDigit09(typed) || typed == u'\b' || typed == u'\r')
        return typed;
    return {};
}

} // namespace lookups
