#pragma once

#include "core/refusal.h"
#include "fuel/web_service_import/service_answer.h"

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
struct FuellingService {
    QUrl base;     // scheme, host and port (8080 unless the setting names one)
    QString token; // the access token
    int waitMs = 60000;
    qint64 answerLimit = 16 * 1024 * 1024; // a larger answer is refused, not read on
};

inline constexpr int ServicePort = 8080;
inline const QString ServiceSection = QStringLiteral("Ipiranga");
inline const QString AccessFailure = QStringLiteral("Falha acessando Ipiranga");
// The pump field's refusal of a pump of another product.
inline const QString PumpNotDiesel =
    QStringLiteral("Bomba não classificada para armazenamento de Oleo Diesel");
inline const QString ServiceNotConfigured = QStringLiteral(
    "Informe o endereço (Host) e o token (Token) do sistema Ipiranga na seção [Ipiranga] do "
    "arquivo de configuração");
inline const QString PlainHttp = QStringLiteral(
    "O endereço (Host) do sistema Ipiranga não usa https: o token iria sem criptografia. Informe "
    "https:// no Host, ou Permite_HTTP_Sem_TLS=S na seção [Ipiranga] do arquivo de configuração "
    "para aceitar http");
inline const QString TokenExposed = QStringLiteral(
    "O arquivo de configuração guarda o token do sistema Ipiranga e só pode ser lido pelo seu "
    "dono (permissão 600)");

// The service from the settings of section [Ipiranga]: Host (a name, host:port or a URL, https
// included), Token and Permite_HTTP_Sem_TLS. A refusal to show when a setting is missing, when
// the file holding the token can be read by others than its owner, or when the address is plain
// http (the token travels in it) and Permite_HTTP_Sem_TLS is not S.
struct ServiceSettings {
    std::optional<FuellingService> service;
    std::optional<Refusal> refusal; // on no field: the settings are in the file
};
ServiceSettings readServiceSettings(const QString& settingsFile);
// The base URL of a Host setting: http unless it names https, port 8080 unless it names one.
QUrl serviceUrl(const QString& host);

// The request: GET /SvWebSincronizaAbastecimentos?token&data_inicio&data_fim&formato=json.
QUrl queryUrl(const FuellingService& s, const QString& from, const QString& to);
// A moment of the period as the service reads it, "dd/mm/yyyy hh:mm", whatever the display
// format of dates.
QString queryMoment(const QDate& day, const QString& time);

// One GET on a local event loop. Nothing (with AccessFailure in *error) when the transport fails,
// the server answers an HTTP error, the wait runs out or the answer passes the limit.
std::optional<QByteArray> queryService(const FuellingService& s, const QUrl& url, QString* error);

// Checks every row (a vehicle named, of the company and condition "A"; a real start date and
// time; latest reading; km against the odometer difference; already imported); `consistent` and
// `inconsistent` count them.
void checkServiceRows(db::Database& db, const QString& company, QList<ServiceFuelling>& rows,
                      int* consistent, int* inconsistent);

// Writes the consistent rows on `competence` in one transaction; returns how many.
int writeServiceRows(db::Database& db, const QString& company, const QDate& competence,
                     const QString& tank, const QString& pump, QList<ServiceFuelling>& rows);

} // namespace fuel
