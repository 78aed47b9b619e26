/*
 * Reads one company's refused fuel-card records and turns each row into a map keyed by column
 * name, so the report can pick its fields by name.
 */
#include "fuel/card_import/import_inconsistencies.h"

#include "db/query.h"

#include <QSqlRecord>

namespace fuel {

QList<QVariantMap> importInconsistencies(db::Database& db, const QString& company) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT IA_DAT, IA_CAR, IA_HD1, IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA "
                          "FROM MAN_INTEG_ABAST WHERE IA_EMP = ? ORDER BY IA_EMP, IA_DAT, IA_SEQ"),
           {company});
    QList<QVariantMap> rows;
    while (q.next()) {
        const QSqlRecord record = q.raw().record();
        QVariantMap row;
        // Upper-casing the names keeps keys such as IA_DAT valid whatever case the driver reports.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), q.value(i));
        rows << row;
    }
    return rows;
}

} // namespace fuel
