#pragma once

#include "db/list_query.h"

#include <QString>
#include <optional>

namespace registry {

// The list of the vehicle picker: vehicles of a company with their body and chassis models (a
// vehicle whose models are missing is not listed), active ones or the others, optionally of one
// chassis and one body model. Columns: Nº ORDEM, C, PLACA, LOT, Nº DO CHASSI, FABRIC, MODEL,
// MARCA DA CARROCERIA, MODELO CARROCERIA, MARCA CHASSI; the last two titles re-read the list with
// no order.
struct VehicleListFilter {
    QString company;
    bool active = true;
    QString chassis; // blank: any
    QString body;    // blank: any
};
std::optional<db::ListRequest> vehicleList(const VehicleListFilter& filter, int column);

} // namespace registry
