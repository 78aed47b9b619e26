#pragma once

// What the follow-up tests start from, forms apart: scripted dialogs, a fresh database, company
// "001" of the two the user may enter, and rows of the other subsystems' tables written straight
// in.

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/refusal.h"
#include "core/session.h"
#include "db/query.h"
#include "scripted_dialogs.h"
#include "session_companies.h"
#include "test_db.h"

#include <QSqlRecord>
#include <QStringList>
#include <memory>
#include <optional>

// The answers a test gives to the questions, as a column of cases.
Q_DECLARE_METATYPE(QList<dialogs::Answer>)

namespace fixture {

// What a rule refused with; empty when it wrote.
inline QString refusalText(const std::optional<Refusal>& r) {
    return r ? r->message : QString();
}

// The database, the session and the clock of a follow-up test, without forms.
struct FollowUpRules {
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<TestDb> t = std::make_unique<TestDb>();

    SessionCompanies companies{threeListed()};

    FollowUpRules() { Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(10, 30))); }
    ~FollowUpRules() {
        t.reset();
        dialogs.reset();
        Clock::setFixed({});
    }
    db::Database& db() { return t->db(); }
    ScriptedDialogs& d() { return *dialogs; }
};

inline void run(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    db::execute(db, sql, v);
}

inline void vehicle(db::Database& db, const QString& emp, const QString& cod,
                    const QString& con = QStringLiteral("A"), const QString& pla = QString(),
                    const QString& cnu = QString()) {
    run(db,
        QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CNU) VALUES "
                       "(?, ?, ?, ?, ?)"),
        {emp, cod, con, pla, cnu});
}

inline void employee(db::Database& db, const QString& emp, const QString& cod, const QString& nom,
                     int gr = 2, const QString& fun = QStringLiteral("001")) {
    run(db,
        QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_GR, F_CON, F_FUN) VALUES "
                       "(?, ?, ?, ?, '001', ?)"),
        {emp, cod, nom, gr, fun});
}

inline void breakdownType(db::Database& db, const QString& cod, const QString& des) {
    run(db, QStringLiteral("INSERT INTO MANPANE (P_EM, P_CO, P_DE) VALUES ('001', ?, ?)"),
        {cod, des});
}

// The texts of every row of a query, columns joined by "|", blanks at the right trimmed, dates
// as yyyy-MM-dd; the columns in `decimais` with one decimal (servers return decimals
// differently).
inline QStringList rows(db::Database& db, const QString& sql,
                        std::initializer_list<QVariant> v = {}, const QList<int>& decimais = {}) {
    db::Query q(db);
    q.exec(sql, v);
    QStringList out;
    const int n = q.raw().record().count();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < n; ++i) {
            const QVariant value = q.value(i);
            if (decimais.contains(i)) {
                cells << q.fixed(i).toString(1);
            } else if (value.typeId() == QMetaType::QDate ||
                       value.typeId() == QMetaType::QDateTime) {
                cells << value.toDate().toString(Qt::ISODate);
            } else if (value.typeId() == QMetaType::Double) {
                // Plain decimals, whatever the server's number type: 100000, 1234.56.
                QString number = QString::number(value.toDouble(), 'f', 4);
                while (number.endsWith(u'0'))
                    number.chop(1);
                if (number.endsWith(u'.'))
                    number.chop(1);
                cells << number;
            } else
                cells << db::toText(value);
        }
        out << cells.join(u'|');
    }
    return out;
}

} // namespace fixture
