#pragma once

// Rows and shared-state resets for the log-in and company-switch tests.

#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"

#include <QStringList>

namespace fixture {

inline void company(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO CTBEMPR2 (E_CO, E_NO) VALUES (?, ?)"),
                {code, name});
}

inline void parameters(db::Database& db, const QString& comboio = QStringLiteral("N"),
                       const QString& assocAbaEst = QStringLiteral("S")) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANPARAM (P_EMP, P_COMBOIO, P_ASSOC_ABA_EST) "
                               "VALUES ('001', ?, ?)"),
                {comboio, assocAbaEst});
}

inline void supplierFormat(db::Database& db, const QString& company, const QString& format) {
    db::execute(db, QStringLiteral("INSERT INTO CTBPARA2 (C_COD, MASK_FOR) VALUES (?, ?)"),
                {company, format});
}

// A user with up to ten companies (blank codes where fewer are given).
inline void user(db::Database& db, const QString& code, const QString& name,
                 const QString& password, const QString& released, const QString& rights,
                 const QStringList& companies) {
    QList<QVariant> emp;
    for (int i = 0; i < 10; ++i)
        emp << (i < companies.size() ? companies.at(i) : QStringLiteral("   "));
    db::Query q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO USUARIOS (U_COD, U_NOM, U_SEN, U_LIB, U_SI5, U_EMP1, U_EMP2, U_EMP3, U_EMP4, "
        "U_EMP5, U_EMP6, U_EMP7, U_EMP8, U_EMP9, U_EMP10) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bindAll({code.leftJustified(10, u' '), name, password, released, rights});
    for (const QVariant& v : emp)
        q.bind(v);
    q.exec();
}

// The companies 001 and 002 (allowed to AB) and 003 (not), with the parameter row.
inline void garage(db::Database& db) {
    company(db, QStringLiteral("001"), QStringLiteral("VIACAO PRIMEIRA"));
    company(db, QStringLiteral("002"), QStringLiteral("EXPRESSO SEGUNDA"));
    company(db, QStringLiteral("003"), QStringLiteral("TURISMO TERCEIRA"));
    parameters(db);
    user(db, QStringLiteral("AB"), QStringLiteral("ANA BEATRIZ"), QStringLiteral("0000000123"),
         QStringLiteral("S"), QString(160, u'1'), {QStringLiteral("001"), QStringLiteral("002")});
}

// Shared state as a freshly started program has it.
inline void resetState() {
    Session::instance().logOff();
    Session::instance().setCompanyList({});
    generic::cod_empresa = QString();
    generic::nome_empresa = QString();
    generic::cod_usuario = QString();
    generic::usa_comboio = QString();
    generic::mascara_fornecedor = QString();
}

} // namespace fixture

#include "app/menu_princ.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fixture {

// A control as a failure names it: its objectName, else its class.
inline QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The main window as a user meets it: fields are typed into and left with Tab.
struct Desk {
    explicit Desk(db::Database& db)
        : window(db) {
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
    }
    template <class T = QWidget> T* find(const QString& name) const {
        return window.findChild<T*>(name);
    }
    QString text(const QString& name) const {
        if (auto* e = find<QLineEdit>(name))
            return e->text();
        return window.findChild<QLabel*>(name)->text();
    }
    // Types into a field and leaves it with Tab, as a user does.
    void type(const QString& field, const QString& text) {
        auto* e = find<QLineEdit>(field);
        e->setFocus(Qt::OtherFocusReason);
        e->clear();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    void click(const QString& button) {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    void logIn(const QString& company, const QString& user, const QString& password) {
        type(QStringLiteral("cod_emp"), company);
        type(QStringLiteral("cod_usu"), user);
        type(QStringLiteral("senha2"), password);
        click(QStringLiteral("Seguir"));
    }
    app::TMenuPrinc window;
    bool active = false;
};

} // namespace fixture

#include "app/form_registry.h"
#include "scripted_dialogs.h"
#include "test_db.h"

#include <QStandardPaths>
#include <memory>

namespace fixture {

// The menu's forms registered and a garage for them, the program's files kept out of the user's.
inline std::unique_ptr<TestDb> formsGarage() {
    QStandardPaths::setTestModeEnabled(true);
    app::registerForms();
    auto t = std::make_unique<TestDb>();
    garage(t->db());
    return t;
}

// AB logged in to company 001 of the garage, dialogs answered from a script.
struct LoggedIn {
    LoggedIn() {
        garage(t.db());
        desk = std::make_unique<Desk>(t.db());
        desk->logIn(QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("123"));
    }
    TestDb t;
    ScriptedDialogs dialogs;
    std::unique_ptr<Desk> desk;
};

} // namespace fixture
