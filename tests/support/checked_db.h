#pragma once

// A fresh test database during whose life a notice from the data layer fails the test.

#include "db/error_policy.h"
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

// The notice is failing before the database opens and until it is gone.
struct CheckedDb : private FailingNotice, public TestDb {};

} // namespace fixture
