#pragma once

#include "db/query.h"

#include <QDate>
#include <QList>
#include <QString>

// Service requests written straight into the tables for the request report tests.
namespace fixture {

struct Defeito {
    int tip;
    const char* set;
    const char* gru;
    const char* nat;
};

inline QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// A request on line 010, revised by 000500, with its defects numbered from 1 and described
// "DEFEITO <n> DA SOLICITACAO <ose>"; an invalid date is left empty.
inline void pedido(db::Database& db, const char* emp, qint64 ose, const char* car, const char* mot,
                   const QDate& dab, const QDate& dfe, const QList<Defeito>& defeitos) {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_MOT, M_LIN, M_DAB, M_DFE, "
                "M_REV) VALUES (?, ?, 'A', ?, ?, '010', ?, ?, '000500')",
                {emp, ose, QString::fromLatin1(car).leftJustified(8), mot, dateOrNull(dab),
                 dateOrNull(dfe)});
    int seq = 1;
    for (const Defeito& d : defeitos) {
        db::execute(db,
                    "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_TIP, D_SET, D_GRU, D_DES, D_NAT) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {ose, seq, d.tip, d.set, d.gru,
                     QStringLiteral("DEFEITO %1 DA SOLICITACAO %2").arg(seq).arg(ose), d.nat});
        ++seq;
    }
}

} // namespace fixture
