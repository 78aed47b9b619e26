#pragma once

#include "maintenance_fixture.h"

#include "core/generic.h"
#include "core/session.h"
#include "form_driver.h"
#include "lookups/caller_table.h"
#include "status_bar.h"

#include <QPushButton>
#include <QTest>

// What the maintenance form tests add to the rows: the form drivers and the session's companies.
namespace fixture {

// Company "001" of "VIACAO TESTE", one of the two ("001", "002") the user may enter, switched by
// the session alone. Undone on destruction.
struct TwoCompanies {
    TwoCompanies() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        Session& s = Session::instance();
        s.setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
        s.setCompanyList({QStringLiteral("001 PRIMEIRA"), QStringLiteral("002 SEGUNDA")});
        s.setSelector([](const QString& code) {
            generic::cod_empresa = code;
            return true;
        });
    }
    ~TwoCompanies() {
        lookups::CallerTable::instance().clear();
        Session::instance().setSelector({});
        Session::instance().setCompanyList({});
    }
    TwoCompanies(const TwoCompanies&) = delete;
    TwoCompanies& operator=(const TwoCompanies&) = delete;
};

} // namespace fixture
