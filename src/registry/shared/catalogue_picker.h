#pragma once

#include "db/database.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"

#include <QList>
#include <QString>

namespace registry {

struct Catalogue;

// A catalogue's picker: its name, caption and grid titles; the rows and the order of each title
// come from the catalogue.
struct CataloguePickerSpec {
    QString formName;
    QString caption;
    const Catalogue* catalogue = nullptr;
    QList<lookups::Picker::Column> columns;
    int width = 420;
};

// Every row of the catalogue, ordered by the clicked title; "&Ok" returns the code through the
// caller table under the code the caller set.
class CataloguePicker : public lookups::Picker {
    Q_OBJECT
public:
    CataloguePicker(const CataloguePickerSpec& setup, db::Database& db = db::Database::main(),
                    QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    const CataloguePickerSpec& setup_;
};

// The opener's side (as lookups::openPicker): sets `origem_consulta`, registers the target,
// runs the picker modally and frees it.
int openCataloguePicker(const CataloguePickerSpec& setup, QWidget* owner, const QString& code,
                        lookups::Target target, db::Database& db = db::Database::main());

// A "..." button that opens the catalogue picker `setup` for `field` (lookups::connectPicker).
void connectCataloguePicker(const CataloguePickerSpec& setup, QPushButton* button, QWidget* owner,
                            const QString& code, EditControl* field, QWidget* next,
                            db::Database& db);

// Grid column formats of the catalogues.
lookups::Picker::Column textColumn(const QString& title);
lookups::Picker::Column numberColumn(const QString& title, int decimals = 0);

} // namespace registry
