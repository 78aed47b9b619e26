/*
 * Starts from the default form options and switches off two, keeping the rest.
 */
#include "reports/registry/shared/listing_form.h"

namespace reports::registry::listing {

ReportForm::Options formOptions() {
    ReportForm::Options o;
    o.companyCombo = false;
    o.consolidarEnabled = false;
    return o;
}

} // namespace reports::registry::listing
