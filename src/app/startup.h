#pragma once

#include "core/configuration.h"

#include <QString>

namespace db {
class Database;
}

namespace app {

// The start-up steps that need no window: program-wide formats and print defaults, the
// configuration file (refused when others than its owner may read or change it), the connection and
// its session settings, the baseline schema on an empty database, and this run's scratch session
// (clearing the rows of sessions that are gone). False with *message set when the program must end.
bool startUp(const QString& programFolder, const QString& configurationPath, db::Database& db,
             QString* message);

// The refusal of a configuration file that others than its owner may read or change.
QString exposedConfiguration(const QString& path);

// Loads Qt's own Brazilian Portuguese texts (standard buttons, context menus, file dialogs): from
// a "translations" folder beside the program when there is one, else from Qt's installation.
// False when none was found; the program then runs with Qt's English texts.
bool loadQtTranslations(const QString& programFolder);

// Applies the configuration to the shared state (date display, print route and control codes).
void applyConfiguration(const Configuration& c);

} // namespace app
