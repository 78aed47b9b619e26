#pragma once

#include "registry/shared/code_catalogues.h"

#include <QString>
#include <optional>

// The maintenance classifications: sectors, defect groups and breakdown types, shared by all
// companies and looked up by code alone.
namespace maintenance {

const registry::Catalogue& sectorCatalogue();    // MANSETOR (no company column)
const registry::Catalogue& groupCatalogue();     // MANGRUPO (no company column)
const registry::Catalogue& breakdownCatalogue(); // MANPANE, with its grouping value P_AG

// The description of `code` exactly as given in a catalogue without company column; nothing when
// it is not registered.
std::optional<QString> catalogueDescription(db::Database& db, const registry::Catalogue& catalogue,
                                            const QString& code);

} // namespace maintenance
