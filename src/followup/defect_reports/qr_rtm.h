#pragma once

#include "followup/shared/defect_communications.h"
#include "printing/report_model.h"

namespace followup {

// "RTM - Registro Técnico de Manutenção": the sheet of one driver communication, on a narrow
// paper of its own, sent to the printer with or without defects.
printing::report::PageModel Tqr_rtm(const Communication& c, const QString& driverName,
                                    const DefectDescriptions& descriptions);

} // namespace followup
