#pragma once

// What the maintenance form tests stand on: the rows, the form drivers, the session's companies and
// the status bar.

#include "maintenance_fixture.h"

#include "form_driver.h"
#include "form_ground.h"
#include "status_bar.h"

namespace fixture {

// A fresh database and the session's two companies, for one test function.
struct TwoCompanyDb {
    TestDb t;
    TwoCompanies companies;
    db::Database& db() { return t.db(); }
};

} // namespace fixture
