#pragma once

#include <QString>

// Whether `user` is among the user codes of a setting of the configuration file (codes separated
// by commas, semicolons or blanks), `fallback` when the key is absent. A blank user never is.
bool userListedIn(const QString& section, const QString& key, const QString& fallback,
                  const QString& user);
