#pragma once

#include "fuel/web_service_import/service_answer.h"
#include "registry/shared/refusal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace db {
class Database;
}

// The fuelling web service import apart from its window: the request for a period, the answer
// read into the working list, the check of each fuelling against the fleet and the vehicle's
// latest reading, and the writing of the consistent ones on one competence date in one
// transaction (vehicle and components move; the revision km plan does not).
namespace fuel {

// Where the service is and the access token. The token is never logged or shown.
struct ServicoAbastecimento {
    QUrl base;     // scheme, host and port (8080 unless the setting names one)
    QString token; // the access token
    int esperaMs = 60000;
    qint64 limiteResposta = 16 * 1024 * 1024; // a larger answer is refused, not read on
};

inline constexpr int PortaServico = 8080;
inline const QString SecaoServico = QStringLiteral("Ipiranga");
inline const QString FalhaAcesso = QStringLiteral("Falha acessando Ipiranga");
inline const QString ServicoNaoConfigurado = QStringLiteral(
    "Informe o endereço (Host) e o token (Token) do sistema Ipiranga na seção [Ipiranga] do "
    "arquivo de configuração");
inline const QString TokenExposto = QStringLiteral(
    "O arquivo de configuração guarda o token do sistema Ipiranga e só pode ser lido pelo seu "
    "dono (permissão 600)");

// The service from the settings of section [Ipiranga]: Host (a name, host:port or a URL, https
// included) and Token. A refusal to show when a setting is missing, or when the file holding the
// token can be read by others than its owner.
struct ConfiguracaoServico {
    std::optional<ServicoAbastecimento> servico;
    std::optional<registry::Refusal> recusa; // on no field: the settings are in the file
};
ConfiguracaoServico leConfiguracaoServico(const QString& arquivoConfiguracao);
// The base URL of a Host setting: http unless it names https, port 8080 unless it names one.
QUrl urlDoServico(const QString& host);

// The request: GET /SvWebSincronizaAbastecimentos?token&data_inicio&data_fim&formato=json.
QUrl urlDaConsulta(const ServicoAbastecimento& s, const QString& inicio, const QString& fim);
// A moment of the period as the service reads it, "dd/mm/yyyy hh:mm", whatever the display
// format of dates.
QString momentoDaConsulta(const QDate& dia, const QString& hora);

// One GET on a local event loop. Nothing (with FalhaAcesso in *erro) when the transport fails,
// the server answers an HTTP error, the wait runs out or the answer passes the limit.
std::optional<QByteArray> consultaServico(const ServicoAbastecimento& s, const QUrl& url,
                                          QString* erro);

// Checks every row that names a vehicle (company, condition "A"; latest reading; km against
// the odometer difference; already imported); `consistentes` and `inconsistentes` count them.
void verificaLinhasServico(db::Database& db, const QString& empresa, QList<ServiceFuelling>& linhas,
                           int* consistentes, int* inconsistentes);

// Writes the consistent rows on `competencia` in one transaction; returns how many.
int gravaLinhasServico(db::Database& db, const QString& empresa, const QDate& competencia,
                       const QString& tanque, const QString& bomba, QList<ServiceFuelling>& linhas);

} // namespace fuel
