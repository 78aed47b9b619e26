#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace fuel {

// dia_fechado: true when that day of `company` is closed by the daily closing
// (MANFECHAMENTO with F_STA "F"). The parameter P_ASSOC_ABA_EST "N" leaves every day open.
bool dia_fechado(db::Database& db, const QString& company, const QDate& day);
// The same for a date as typed in the program's display format; a text that is not a date throws
// std::invalid_argument (callers pass a date their date field has accepted).
bool dia_fechado(db::Database& db, const QString& company, const QString& typed);

inline const QString DayClosed = QStringLiteral("Movimento encontra-se fechado !");

} // namespace fuel
