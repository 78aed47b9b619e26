#pragma once

// The program's company and the session's, as the tests set them: company "001" of "VIACAO
// TESTE", one of the two ("001", "002") the user may enter among those listed, switched by the
// session alone. The session forgets them on destruction.

#include "core/generic.h"
#include "core/session.h"

#include <QStringList>

namespace fixture {

struct SessionCompanies {
    explicit SessionCompanies(const QStringList& listed = {QStringLiteral("001 PRIMEIRA"),
                                                           QStringLiteral("002 SEGUNDA")}) {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        Session& s = Session::instance();
        s.setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
        s.setCompanyList(listed);
        s.setSelector([](const QString& code) {
            generic::cod_empresa = code;
            return true;
        });
    }
    ~SessionCompanies() {
        Session::instance().setSelector({});
        Session::instance().setCompanyList({});
    }
    SessionCompanies(const SessionCompanies&) = delete;
    SessionCompanies& operator=(const SessionCompanies&) = delete;
};

// A third company listed that the user may not enter.
inline QStringList threeListed() {
    return {QStringLiteral("001 PRIMEIRA"), QStringLiteral("002 SEGUNDA"),
            QStringLiteral("003 TERCEIRA")};
}

} // namespace fixture
