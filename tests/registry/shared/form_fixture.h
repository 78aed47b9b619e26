#pragma once

#include "display_format.h"
#include "form_driver.h"
#include "form_ground.h"
#include "registry_fixture.h"
#include "scripted_dialogs.h"
#include "test_db.h"

#include "core/generic.h"
#include "registry/shared/supplier_code.h"

#include <QTest>
#include <memory>

// What the registry form tests start from: scripted dialogs, a fresh database with the catalogue
// rows, company "001" of two the user may enter, the letter supplier mask, the form driver.
// Undone on destruction.
namespace fixture {

struct FormSession {
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<TestDb> t = std::make_unique<TestDb>();

    TwoCompanies companies;

    FormSession() {
        seedCatalogues(t->db());
        generic::mascara_fornecedor = registry::LetterSupplierMask;
    }
    ~FormSession() {
        t.reset();
        dialogs.reset();
    }
};

// Rows "format" and "typed": 4 March 2024 as a user types it under each display format.
inline void dateTypedUnderEachFormat() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "04032024";
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                << "03042024";
    QTest::newRow("dd/MM/yy") << "dd/MM/yy"
                              << "040324";
}

} // namespace fixture
