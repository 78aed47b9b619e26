#pragma once

// What a form test stands on: a checked database (checked_db.h), scripted answers to the dialogs,
// no look-up caller left from another test; and the session's companies.

#include "checked_db.h"
#include "lookups/caller_table.h"
#include "scripted_dialogs.h"
#include "session_companies.h"

namespace fixture {

// Undone on destruction, in reverse.
struct FormGround {
    CheckedDb t;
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
