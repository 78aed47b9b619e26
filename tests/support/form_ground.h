#pragma once

// What a form test stands on: a notice from the data layer fails the test, a fresh database,
// scripted answers to the dialogs, and no look-up caller left from another test. Undone on
// destruction, in reverse.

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

} // namespace fixture
