#pragma once

#include "garage/garage.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace garage {

// What the person starting the program for the first time needs to log in.
struct Login {
    QString company;
    QString user;
    QString password; // as typed
};

// "Empresa 001, usuário ADMIN, senha 12345678".
QString loginText(const Login& login);

// The small garage of the demo: three companies, thirty vehicles, four weeks of fuellings up to
// yesterday.
Size demoSize(const QDate& today);

// Adds the user ADMIN with a random password and the right to enter the first `companies`
// companies (at most ten).
Login addAdministrator(db::Database& db, int companies);

// Fills a database holding the empty baseline with the garage, the parts of demoParts() and the
// user ADMIN.
Login createDemoData(db::Database& db, const Size& size);

// The text of the configuration file written on first run: every section and key the README
// documents, with their defaults, opening the SQLite file `database`.
QString configurationText(const QString& database);

// Writes the configuration file that opens the SQLite file `database` (named relative to the
// file's folder when it lies inside it). False with *error when the file exists already or
// cannot be written.
bool writeConfiguration(const QString& path, const QString& database, QString* error);

// The first-run set-up: configuration file, database with the baseline and the demo garage.
// Refuses (false with *error) when either file exists; nothing is overwritten.
bool createDemo(const QString& configPath, const QString& databasePath, const QDate& today,
                Login* login, QString* error);

} // namespace garage
