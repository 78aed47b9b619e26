#pragma once

// Rows of the sibling systems' tables for the picker tests, and a small caller form.

#include "controls/textedit.h"
#include "core/generic.h"
#include "db/query.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"

#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace fixture {

inline void employee(db::Database& db, const QString& emp, const QString& cod, const QString& nom,
                     const QString& ape, const QVariant& gr, const QString& con,
                     const QString& fun) {
    db::execute(db,
                QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_APE, F_GR, F_CON, "
                               "F_FUN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {emp, cod, nom, ape, gr, con, fun});
}

inline void condition(db::Database& db, const QString& code, int active) {
    db::execute(db, QStringLiteral("INSERT INTO FOLCONDI (C_CO, C_AT) VALUES (?, ?)"),
                {code, active});
}

inline void function(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE) VALUES (?, ?)"),
                {code, description});
}

inline void line(db::Database& db, const QString& emp, const QString& cod, const QString& des,
                 int via, const QString& pre, const QString& ativa) {
    db::execute(db,
                QStringLiteral("INSERT INTO RECLINHA (L_EMP, L_COD, L_DES, L_VIA, L_PRE, L_ATIVA) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {emp, cod, des, via, pre, ativa});
}

inline void supplier(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO ESTFORNE (F_CO, F_NO) VALUES (?, ?)"),
                {code, name});
}

inline void costCentre(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO ESTCCUST (C_CO, C_DE) VALUES (?, ?)"),
                {code, description});
}

inline void warehouse(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO ESTALMOX (A_CO, A_NO) VALUES (?, ?)"),
                {code, name});
}

inline void material(db::Database& db, const QString& code, const QString& description,
                     const QString& original, const QString& type) {
    db::execute(db,
                QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE, M_OR, M_TI) VALUES (?, ?, ?, ?)"),
                {code, description, original, type});
}

inline void stock(db::Database& db, const QString& warehouse, const QString& code, double balance) {
    db::execute(db, QStringLiteral("INSERT INTO ESTITEM (IE_AL, IE_CO, IE_SA) VALUES (?, ?, ?)"),
                {warehouse, code, balance});
}

inline void division(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO ESTMTM (MTM_CO, MTM_DE) VALUES (?, ?)"),
                {code, description});
}

// The first column of a picker's grid, as the user sees it.
inline QStringList keys(const lookups::Picker& p) {
    QStringList out;
    for (int r = 0; r < p.model()->rowCount(); ++r)
        out << p.model()->index(r, 0).data().toString();
    return out;
}

inline QStringList column(const lookups::Picker& p, int c) {
    QStringList out;
    for (int r = 0; r < p.model()->rowCount(); ++r)
        out << p.model()->index(r, c).data().toString();
    return out;
}

// A caller form: a code field whose exit handler is counted (and may refuse), and the control
// that gets the focus next.
class CallerForm : public QWidget {
public:
    CallerForm() {
        auto* l = new QVBoxLayout(this);
        field = new TTextEdit(this);
        field->setObjectName(QStringLiteral("cod"));
        field->setMaxLength(4);
        next = new QPushButton(QStringLiteral("próximo"), this);
        l->addWidget(field);
        l->addWidget(next);
        QObject::connect(field, &EditControl::exited, this, [this] {
            ++exits;
            seen << field->text();
            if (refuse)
                field->setText(QString());
        });
    }
    lookups::Target target() { return {field, lookups::leaving(field), next}; }

    TTextEdit* field;
    QPushButton* next;
    int exits = 0;
    QStringList seen; // the field's text at each exit
    bool refuse = false;
};

} // namespace fixture
