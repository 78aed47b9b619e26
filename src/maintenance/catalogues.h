#pragma once

#include "registry/shared/code_catalogues.h"

// The maintenance classifications: sectors, defect groups and breakdown types, shared by all
// companies and looked up by code alone.
namespace maintenance {

const registry::Catalogue& sectorCatalogue();    // MANSETOR (no company column)
const registry::Catalogue& groupCatalogue();     // MANGRUPO (no company column)
const registry::Catalogue& breakdownCatalogue(); // MANPANE, with its grouping value P_AG

} // namespace maintenance
