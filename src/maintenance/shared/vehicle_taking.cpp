/*
 * Sorts a looked-up vehicle into refuse, take or switch company, without prompting; absence and
 * inactivity are tested first, so an inactive vehicle never prompts a switch when `activeOnly` is
 * set.
 */
#include "maintenance/shared/vehicle_taking.h"

namespace maintenance {

VehicleTaking vehicleTaking(const std::optional<registry::Vehicle>& vehicle, const QString& company,
                            bool activeOnly) {
    if (!vehicle || (activeOnly && vehicle->C_CON != u"A"))
        return VehicleTaking::NotFound;
    return vehicle->company() == company.trimmed() ? VehicleTaking::Take
                                                   : VehicleTaking::SwitchCompany;
}

} // namespace maintenance
