#include "maintenance/service_requests/revision_sheet.h"

#include "db/query.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace maintenance {

QList<QVariantMap> revisionSheetRows(db::Database& db, QList<RevisionItem> itens) {
    std::sort(itens.begin(), itens.end(), [](const RevisionItem& a, const RevisionItem& b) {
        return std::tie(a.company, a.vehicle, a.service) <
               std::tie(b.company, b.vehicle, b.service);
    });
    // Many vehicles share one revision: its grouped services are read once.
    QHash<QString, QList<QVariantMap>> agrupados;
    db::Query servicos(db);
    servicos.prepare(QStringLiteral(
        "SELECT A.A_ASS, S.S_GRU, S.S_DE1, G.G_DE FROM MANASSOCIA A JOIN MANSERVI S ON S.S_COD = "
        "A.A_ASS LEFT JOIN MANGRUPO G ON G.G_CO = S.S_GRU WHERE A.A_COD = ? ORDER BY S.S_GRU, "
        "A.A_ASS"));
    db::Query veiculo(db);
    veiculo.prepare(QStringLiteral("SELECT C.C_PLA, H.C_MA, H.C_MO FROM MANCARRO C LEFT JOIN "
                                   "MANCHASS H ON H.C_CO = C.C_CMA WHERE C.C_COD = ?"));
    QList<QVariantMap> out;
    for (const RevisionItem& item : std::as_const(itens)) {
        const QString servico = item.service.trimmed();
        if (!agrupados.contains(servico)) {
            QList<QVariantMap> rows;
            servicos.bind(servico).exec();
            while (servicos.next())
                rows << QVariantMap{{QStringLiteral("A_ASS"), servicos.text(0)},
                                    {QStringLiteral("S_GRU"), servicos.text(1)},
                                    {QStringLiteral("S_DE1"), servicos.text(2)},
                                    {QStringLiteral("G_DE"), servicos.text(3)}};
            agrupados.insert(servico, rows);
        }
        const QList<QVariantMap>& rows = agrupados.value(servico);
        if (rows.isEmpty())
            continue;
        QVariantMap base{{QStringLiteral("T_EMP"), item.company},
                         {QStringLiteral("T_CAR"), item.vehicle.trimmed()},
                         {QStringLiteral("T_SER"), servico}};
        veiculo.bind(item.vehicle).exec();
        if (veiculo.next()) {
            base.insert(QStringLiteral("C_PLA"), veiculo.text(0));
            base.insert(QStringLiteral("C_MA"), veiculo.text(1));
            base.insert(QStringLiteral("C_MO"), veiculo.text(2));
        }
        for (const QVariantMap& r : rows) {
            QVariantMap linha = base;
            linha.insert(r);
            out << linha;
        }
    }
    return out;
}

} // namespace maintenance
