/*
 * Decides whether the version text held in the database is newer than a given one: the stored text
 * is trimmed, then compared in two parts, and only a strictly greater one counts as pending.
 */
#include "app/version_check.h"

#include "db/query.h"

namespace app {

int compareVersions(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    const qsizetype dx = x.indexOf(u'.');
    const qsizetype dy = y.indexOf(u'.');
    // A leading part that is no number converts to 0, so it sorts below "1".
    const qlonglong mx = (dx < 0 ? x : x.left(dx)).toLongLong();
    const qlonglong my = (dy < 0 ? y : y.left(dy)).toLongLong();
    if (mx != my)
        return mx < my ? -1 : 1;
    // The rest keeps its dot; with no dot it is empty, which puts "2" before "2.0".
    const QString rx = dx < 0 ? QString() : x.mid(dx);
    const QString ry = dy < 0 ? QString() : y.mid(dy);
    return QString::compare(rx, ry, Qt::CaseSensitive);
}

bool versao_pendente(db::Database& db, const QString& running) {
    const QString announced =
        db::toText(db::scalar(db, QStringLiteral("SELECT V_DARVO FROM ESCVERSAO WHERE V_EMP = ?"),
                              {QStringLiteral("001")}))
            .trimmed();
    if (announced.isEmpty())
        return false;
    return compareVersions(announced, running) > 0;
}

} // namespace app
