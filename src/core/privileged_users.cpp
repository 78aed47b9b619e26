/*
 * Looks a user code up in a configured list, loading the configuration file again at each call
 * with a non-blank user.
 */
#include "core/privileged_users.h"

#include "core/generic.h"
#include "core/ini_file.h"

#include <QRegularExpression>

bool userListedIn(const QString& section, const QString& key, const QString& fallback,
                  const QString& user) {
    const QString u = user.trimmed();
    if (u.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    IniFile ini;
    // A key that is present but empty replaces the fallback too, and then nobody is listed.
    const QString setting = !generic::arquivo_configuracao.isEmpty() &&
                                    ini.load(generic::arquivo_configuracao) &&
                                    ini.contains(section, key)
                                ? ini.value(section, key)
                                : fallback;
    // Codes match whole and by case: "12" is not found in "123;45".
    return setting.split(separators, Qt::SkipEmptyParts).contains(u);
}
