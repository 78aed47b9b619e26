#pragma once

// What a form test stands on: a notice from the data layer failing the test, a fresh database,
// scripted answers to the dialogs, no look-up caller left from another test; the session's
// companies.

#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "scripted_dialogs.h"
#include "session_companies.h"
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

// The session's companies (session_companies.h), with the look-ups' callers forgotten as well.
struct TwoCompanies : SessionCompanies {
    using SessionCompanies::SessionCompanies;
    ~TwoCompanies() { lookups::CallerTable::instance().clear(); }
};

} // namespace fixture
