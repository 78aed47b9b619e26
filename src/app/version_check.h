#pragma once

#include <QString>

namespace db {
class Database;
}

namespace app {

inline const QString RunningVersion = QStringLiteral("2.17");

// Orders two version texts: the part before the first "." as a number, the rest as text, so
// "2.18" > "2.17", "2.9" > "2.17", "10.0" > "2.17". Negative, zero or positive.
int compareVersions(const QString& a, const QString& b);

// True when ESCVERSAO (company "001") announces a version newer than `running`.
bool versao_pendente(db::Database& db, const QString& running = RunningVersion);

} // namespace app
