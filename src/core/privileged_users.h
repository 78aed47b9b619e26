#pragma once

#include <QString>

// Whether `usuario` is among the user codes of a setting of the configuration file (codes
// separated by commas, semicolons or blanks), `padrao` when the key is absent. A blank user never
// is.
bool usuarioNaLista(const QString& secao, const QString& chave, const QString& padrao,
                    const QString& usuario);
