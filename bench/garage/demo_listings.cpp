#include "garage/demo_parts.h"
#include "reports/registry/veic_layout.h"

#include <QStringList>

namespace garage {

namespace {

QStringList rowsOf(const QList<reports::registry::veic::Attribute>& catalogue,
                   const QStringList& fields) {
    QStringList rows;
    for (const QString& field : fields)
        if (const auto a = reports::registry::veic::attribute(catalogue, field))
            rows << reports::registry::veic::ListingColumn::of(*a).row();
    return rows;
}

} // namespace

void addDemoVehicleListings(db::Database& db, const DemoGarage&) {
    namespace veic = reports::registry::veic;
    const QList<veic::Attribute> catalogue = veic::catalogue(false);
    veic::Settings fleet;
    fleet.nome = QStringLiteral("FROTA ATIVA POR Nº DE ORDEM");
    veic::include(db, fleet,
                  rowsOf(catalogue,
                         {QStringLiteral("C_EMP"), QStringLiteral("C_COD"), QStringLiteral("C_PLA"),
                          QStringLiteral("C_CON"), QStringLiteral("C_KM")}));
    veic::Settings plates;
    plates.nome = QStringLiteral("VEÍCULOS POR PLACA");
    plates.porPlaca = true;
    veic::include(db, plates,
                  rowsOf(catalogue, {QStringLiteral("C_PLA"), QStringLiteral("C_COD"),
                                     QStringLiteral("C_GARAGEM")}));
}

} // namespace garage
