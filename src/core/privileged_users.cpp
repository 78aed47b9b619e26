#include "core/privileged_users.h"

#include "core/generic.h"
#include "core/ini_file.h"

#include <QRegularExpression>

bool usuarioNaLista(const QString& secao, const QString& chave, const QString& padrao,
                    const QString& usuario) {
    const QString u = usuario.trimmed();
    if (u.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    IniFile ini;
    const QString setting = !generic::arquivo_configuracao.isEmpty() &&
                                    ini.load(generic::arquivo_configuracao) &&
                                    ini.contains(secao, chave)
                                ? ini.value(secao, chave)
                                : padrao;
    return setting.split(separators, Qt::SkipEmptyParts).contains(u);
}
