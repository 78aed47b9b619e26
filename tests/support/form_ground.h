#pragma once

// What a form test stands on: a notice from the data layer failing the test, a fresh database,
// scripted answers to the dialogs, no look-up caller left from another test; the session's
// companies.

#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "scripted_dialogs.h"
#include "test_db.h"

#include <QTest>

namespace fixture {

struct FailingNotice {
    FailingNotice() {
        db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
    }
    ~FailingNotice() { db::ErrorPolicy::setNotice({}); }
    FailingNotice(const FailingNotice&) = delete;
    FailingNotice& operator=(const FailingNotice&) = delete;
};

// Undone on destruction, in reverse.
struct FormGround {
    FailingNotice notice;
    TestDb t;
    ScriptedDialogs dialogs;

    FormGround() { lookups::CallerTable::instance().clear(); }
    ~FormGround() { lookups::CallerTable::instance().clear(); }
    FormGround(const FormGround&) = delete;
    FormGround& operator=(const FormGround&) = delete;

    db::Database& db() { return t.db(); }
};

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
