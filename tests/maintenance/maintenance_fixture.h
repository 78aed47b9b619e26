/*
 * Seeds rows, builds service records, reads back counts and the km plan, and drives form controls
 * for the maintenance tests. Setup and checks use plain SQL on the db layer, so a test can compare
 * the tables with what the code under test claims to have done. The control helpers find their
 * target by objectName through one lookup, which aborts the run on a missing name instead of
 * handing back null.
 */
#pragma once

#include "db/query.h"
#include "maintenance/service_catalogue.h"
#include "test_db.h"

#include "controls/edit_control.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

// Vehicles, services and km plan rows written straight into the tables, for the maintenance
// tests.
namespace fixture {

inline void veiculo(db::Database& db, const QString& emp, const QString& cod,
                    const QString& con = QStringLiteral("A"), const QString& cma = QString(),
                    int piso = 0) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {emp, cod, con, cma, piso});
}

inline maintenance::Servico servico(const QString& cod, const QString& tip = QStringLiteral("N"),
                                    const QString& set = QStringLiteral("01"),
                                    const QString& gru = QStringLiteral("02")) {
    // Built in memory and not stored; the caller inserts it. The description is derived from the
    // code, so "010" gives "SERVICO 010", and tests compare against that text.
    maintenance::Servico s;
    s.S_COD = cod;
    s.S_TIP = tip;
    s.S_SET = set;
    s.S_GRU = gru;
    s.S_DE1 = QStringLiteral("SERVICO ") + cod;
    return s;
}

inline qint64 conta(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    return db::scalar(db, sql, v).toLongLong();
}

// "emp/car/ser" of every km plan row, sorted.
inline QStringList plano(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_EMP, K_CAR, K_SER FROM MANKMSER ORDER BY K_EMP, K_CAR, K_SER"));
    while (q.next())
        out << q.text(0) + u'/' + q.text(1) + u'/' + q.text(2);
    return out;
}

// The forms' controls by objectName, typed into and left, and clicked.
template <class W = QWidget> W* child(QWidget& form, const QString& name) {
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline void typeAndLeave(QWidget& form, const QString& name, const QString& text) {
    auto* e = child<EditControl>(form, name);
    // The text goes in before leave(), so the exit logic sees the new value.
    e->setText(text);
    e->leave();
}

inline void click(QWidget& form, const QString& name) {
    QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
}

} // namespace fixture
