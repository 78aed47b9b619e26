#include "fuel/web_service_import/fuelling_service.h"

#include "db/reused_statements.h"
#include "db/transaction.h"
#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

namespace fuel {

namespace {

Fixed umaCasa(const Fixed& f) {
    return f.rounded(1);
}

} // namespace

QUrl urlDoServico(const QString& host) {
    const QString h = host.trimmed();
    QUrl url = h.contains(QStringLiteral("://")) ? QUrl(h) : QUrl(QStringLiteral("http://") + h);
    if (url.port() < 0)
        url.setPort(PortaServico);
    url.setPath(QString());
    url.setQuery(QString());
    return url;
}

ConfiguracaoServico leConfiguracaoServico(const QString& arquivoConfiguracao) {
    ConfiguracaoServico c;
    QSettings ini(arquivoConfiguracao, QSettings::IniFormat);
    const QString host = ini.value(SecaoServico + QStringLiteral("/Host")).toString().trimmed();
    const QString token = ini.value(SecaoServico + QStringLiteral("/Token")).toString().trimmed();
    if (host.isEmpty() || token.isEmpty()) {
        c.recusa = registry::Refusal{{}, ServicoNaoConfigurado};
        return c;
    }
#ifndef Q_OS_WIN
    const QFileDevice::Permissions p = QFile(arquivoConfiguracao).permissions();
    if (p & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        c.recusa = registry::Refusal{{}, TokenExposto};
        return c;
    }
#endif
    const QUrl url = urlDoServico(host);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        c.recusa = registry::Refusal{{}, ServicoNaoConfigurado};
        return c;
    }
    c.servico = ServicoAbastecimento{url, token};
    return c;
}

QUrl urlDaConsulta(const ServicoAbastecimento& s, const QString& inicio, const QString& fim) {
    QUrl url = s.base;
    url.setPath(QStringLiteral("/SvWebSincronizaAbastecimentos"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("token"), s.token);
    q.addQueryItem(QStringLiteral("data_inicio"), inicio);
    q.addQueryItem(QStringLiteral("data_fim"), fim);
    q.addQueryItem(QStringLiteral("formato"), QStringLiteral("json"));
    url.setQuery(q);
    return url;
}

QString momentoDaConsulta(const QDate& dia, const QString& hora) {
    return dia.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + hora;
}

std::optional<QByteArray> consultaServico(const ServicoAbastecimento& s, const QUrl& url,
                                          QString* erro) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/plain");
    request.setRawHeader("Accept-Encoding", "identity");
    // The token travels in the address: never to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(s.esperaMs);
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool grande = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > s.limiteResposta) {
            grande = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(s.esperaMs + 1000);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!grande)
        body += reply->readAll();
    const bool ok =
        !grande && reply->error() == QNetworkReply::NoError && body.size() <= s.limiteResposta;
    reply->deleteLater();
    if (!ok) {
        if (erro)
            *erro = FalhaAcesso;
        return std::nullopt;
    }
    return body;
}

namespace {

// What a row of the list posts.
ImportedFuelling lancamento(const ServiceFuelling& l, const QString& empresa,
                            const QDate& competencia, const QString& tanque, const QString& bomba) {
    ImportedFuelling x;
    x.company = empresa;
    x.vehicle = l.vehicle;
    x.competence = competencia;
    x.tank = tanque;
    x.pump = bomba;
    x.time = QStringLiteral("00:00");
    x.litres = l.litres;
    x.previousOdometer = l.initialOdometer;
    x.odometer = l.finalOdometer;
    x.km = l.km;
    x.movesKmPlan = false;
    x.key = {l.vehicle, strictDate(l.startDate).value_or(QDate()), l.startTime, l.finalOdometer};
    return x;
}

} // namespace

void verificaLinhasServico(db::Database& db, const QString& empresa, QList<ServiceFuelling>& linhas,
                           int* consistentes, int* inconsistentes) {
    *consistentes = *inconsistentes = 0;
    db::ReusedStatements reused(db);
    const Fixed umKm = Fixed::fromInt(1);
    for (ServiceFuelling& l : linhas) {
        if (l.vehicle.trimmed().isEmpty())
            continue;
        const std::optional<QString> carro =
            activeVehicle(db, empresa, storedVehicleCode(l.vehicle));
        const bool encontrado = carro.has_value();
        if (encontrado)
            l.vehicle = *carro;
        else
            l.inconsistency = QStringLiteral("Carro não encontrado");
        l.initialOdometer = umaCasa(latestOdometerReading(db, l.vehicle).value_or(Fixed()));
        if (const std::optional<QString> excede = outOfLimits(lancamento(l, {}, {}, {}, {}))) {
            if (l.inconsistency.isEmpty())
                l.inconsistency = *excede;
            ++*inconsistentes;
            continue;
        }
        const Fixed o = l.finalOdometer;
        const Fixed k = l.km;
        if (k < Fixed()) {
            l.inconsistency = QStringLiteral("Km rodado negativo");
            continue;
        }
        // A fuelling already brought in says so: its own reading has moved the vehicle's since.
        if (encontrado) {
            const std::optional<QDate> dia = strictDate(l.startDate);
            if (!dia)
                l.inconsistency = InconsistentDate;
            else if (alreadyImported(db, {l.vehicle, *dia, l.startTime, l.finalOdometer}))
                l.inconsistency = AlreadyImported;
            if (!l.inconsistency.isEmpty()) {
                ++*inconsistentes;
                continue;
            }
        }
        const Fixed d = o - l.initialOdometer;
        if (k < d && d - k > umKm)
            l.inconsistency = QStringLiteral("Diferença Hodometro (") + decimalText(d) +
                              QStringLiteral(" e ") + decimalText(k) + u')';
        else if (d < k && k - d > umKm)
            l.inconsistency = QStringLiteral("Diferença Hodometro (") + decimalText(k) +
                              QStringLiteral(" e ") + decimalText(d) + u')';
        ++(l.inconsistency.isEmpty() ? *consistentes : *inconsistentes);
    }
}

int gravaLinhasServico(db::Database& db, const QString& empresa, const QDate& competencia,
                       const QString& tanque, const QString& bomba,
                       QList<ServiceFuelling>& linhas) {
    db::ReusedStatements reused(db);
    db::Transaction tx(db);
    ImportedPosting postagem(db);
    int gravadas = 0;
    for (ServiceFuelling& l : linhas) {
        if (l.vehicle.trimmed().isEmpty() || !l.inconsistency.isEmpty())
            continue;
        switch (postagem.post(lancamento(l, empresa, competencia, tanque, bomba))) {
        case ImportedPosting::Result::Written:
            ++gravadas;
            break;
        case ImportedPosting::Result::AlreadyImported:
            l.inconsistency = AlreadyImported;
            break;
        case ImportedPosting::Result::SequencesExhausted:
            // Only this row waits for its day to have room; the period goes on.
            l.inconsistency = SequencesExhausted();
            break;
        case ImportedPosting::Result::OutOfLimits:
            l.inconsistency = postagem.refusal();
            break;
        }
    }
    tx.commit();
    return gravadas;
}

} // namespace fuel
