/*
 * Gives the demo two vehicle listings, one in the default order and one by plate. Each is a
 * Settings object plus a list of column rows, built from the designer's own catalogue by rowsOf()
 * and handed to include() with the database.
 */
#include "garage/demo_parts.h"
#include "reports/registry/vehicles/listing_designer.h"

#include <QStringList>

namespace garage {

namespace {

// The result follows the order of the requested fields, not that of the catalogue. A field the
// catalogue does not know is skipped without an error, so a misspelt name just gives a listing
// with one column fewer.
QStringList rowsOf(const QList<reports::registry::listing_designer::Attribute>& catalogue,
                   const QStringList& fields) {
    QStringList rows;
    for (const QString& field : fields)
        if (const auto a = reports::registry::listing_designer::attribute(catalogue, field))
            rows << reports::registry::listing_designer::ListingColumn::of(*a).row();
    return rows;
}

} // namespace

void addDemoVehicleListings(db::Database& db, const DemoGarage&) {
    namespace listing_designer = reports::registry::listing_designer;
    const QList<listing_designer::Attribute> catalogue = listing_designer::catalogue(false);
    listing_designer::Settings fleet;
    fleet.name = QStringLiteral("FROTA ATIVA POR Nº DE ORDEM");
    listing_designer::include(db, fleet,
                              rowsOf(catalogue, {QStringLiteral("C_EMP"), QStringLiteral("C_COD"),
                                                 QStringLiteral("C_PLA"), QStringLiteral("C_CON"),
                                                 QStringLiteral("C_KM")}));
    listing_designer::Settings plates;
    plates.name = QStringLiteral("VEÍCULOS POR PLACA");
    plates.byPlate = true;
    listing_designer::include(db, plates,
                              rowsOf(catalogue, {QStringLiteral("C_PLA"), QStringLiteral("C_COD"),
                                                 QStringLiteral("C_GARAGEM")}));
}

} // namespace garage
