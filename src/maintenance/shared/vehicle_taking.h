#pragma once

#include "registry/shared/vehicles.h"

#include <QString>
#include <optional>

namespace maintenance {

// What a maintenance form's vehicle field does with the vehicle read for the code typed (any
// company): refuse it as "Veículo não encontrado", take it, or take it once the clerk has
// switched to the vehicle's company.
enum class VehicleTaking { NotFound, Take, SwitchCompany };

// `company`: the form's company. `activeOnly`: a vehicle not active counts as not found.
VehicleTaking vehicleTaking(const std::optional<registry::Vehicle>& vehicle, const QString& company,
                            bool activeOnly);

} // namespace maintenance
