/*
 * Lets the user pick a row of a catalogue and hands its code back to a form field. A button's
 * click leads to openCataloguePicker, which registers the caller before the modal picker runs. The
 * picker takes its SQL from catalogueList by grid column, so the titles in a spec must follow the
 * order of the catalogue's listColumns.
 */
#include "registry/shared/catalogue_picker.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "registry/shared/code_catalogues.h"

#include <memory>

namespace registry {

CataloguePicker::CataloguePicker(const CataloguePickerSpec& setup, db::Database& db,
                                 QWidget* parent)
    : Picker(setup.formName, setup.caption, setup.columns, db, parent)
    , setup_(setup) {
    resize(setup.width, 360);
}

// The catalogue pointer is null by default in the spec and must be set before the picker lists
// anything.
std::optional<db::ListRequest> CataloguePicker::listFor(int column) {
    return catalogueList(*setup_.catalogue, column);
}

int openCataloguePicker(const CataloguePickerSpec& setup, QWidget* owner, const QString& code,
                        lookups::Target target, db::Database& db) {
    generic::origem_consulta = code;
    lookups::registerCaller(setup.formName, code, std::move(target));
    return lookups::runPicker(std::make_unique<CataloguePicker>(setup, db, owner));
}

void connectCataloguePicker(const CataloguePickerSpec& setup, QPushButton* button, QWidget* owner,
                            const QString& code, EditControl* field, QWidget* next,
                            db::Database& db) {
    // The lambda keeps `setup` and `db` by reference and `code` by copy, so the spec and the
    // database must outlive the button's connection.
    lookups::connectPicker(button, owner, field, next,
                           [&setup, owner, code, &db](lookups::Target t) {
                               openCataloguePicker(setup, owner, code, std::move(t), db);
                           });
}

lookups::Picker::Column textColumn(const QString& title) {
    return {title};
}

lookups::Picker::Column numberColumn(const QString& title, int decimals) {
    return {title,
            [decimals](const QVariant& v) {
                return generic::formatFloat(Fixed::fromVariant(v, decimals).toDouble(), decimals,
                                            true);
            },
            Qt::AlignRight | Qt::AlignVCenter};
}

} // namespace registry
