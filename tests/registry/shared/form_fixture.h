#pragma once

#include "display_format.h"
#include "registry_fixture.h"
#include "scripted_dialogs.h"
#include "test_db.h"

#include "controls/edit_control.h"
#include "core/generic.h"
#include "core/session.h"
#include "lookups/caller_table.h"
#include "registry/shared/supplier_code.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>

// What the registry form tests start from: scripted dialogs, a fresh database with the catalogue
// rows, company "001" of two the user may enter, the letter supplier mask. Undone on destruction.
namespace fixture {

struct FormSession {
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<TestDb> t = std::make_unique<TestDb>();

    FormSession() {
        seedCatalogues(t->db());
        generic::cod_empresa = QStringLiteral("001");
        generic::mascara_fornecedor = registry::LetterSupplierMask;
        Session& s = Session::instance();
        s.setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
        s.setCompanyList({QStringLiteral("001 PRIMEIRA"), QStringLiteral("002 SEGUNDA")});
        s.setSelector([](const QString& code) {
            generic::cod_empresa = code;
            return true;
        });
    }
    ~FormSession() {
        t.reset();
        dialogs.reset();
        lookups::CallerTable::instance().clear();
        Session::instance().setSelector({});
        Session::instance().setCompanyList({});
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

template <class W> W* get(QWidget& form, const char* name) {
    auto* w = form.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Types into an edit control and leaves it.
inline void type(QWidget& form, const char* field, const QString& text) {
    auto* e = get<EditControl>(form, field);
    e->setText(text);
    e->leave();
}

inline bool enabled(QWidget& form, const char* button) {
    return get<QPushButton>(form, button)->isEnabled();
}

} // namespace fixture
