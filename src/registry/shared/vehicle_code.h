#pragma once

#include <QString>

namespace registry {

// Width of a fleet number (C_COD).
inline constexpr int VehicleCodeWidth = 8;

// The vehicle code normalisation of the fleet-number fields: trimmed, filled with blanks to eight
// characters and cut there; when the company's name contains "KOVA", a code of digits only is
// zero-filled to seven digits instead (a longer one stays whole). Empty stays empty.
QString normaliseVehicleCode(const QString& typed, const QString& companyName);

// The plain form used by the component, battery, condition-change and exclusion fields: trimmed,
// filled with blanks to eight characters and cut there. Empty stays empty.
QString padVehicleCode(const QString& typed);

// Whether a typed code holds digits 0-9 only (and at least one).
bool digitsOnly(const QString& s);

} // namespace registry
