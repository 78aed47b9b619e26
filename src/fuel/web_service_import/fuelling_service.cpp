/*
 * Fetches fuellings for a period from a web service, checks them against the fleet and posts the
 * accepted ones. The settings file yields a FuellingService, queryUrl turns it and the period into
 * an address, and queryService returns the raw answer. The rows read from that answer then go
 * through checkServiceRows and writeServiceRows, which share the list: the check fills in vehicle
 * code, initial odometer and inconsistency, and the writing posts just the rows whose
 * inconsistency is still empty. The check therefore has to run before the writing.
 */
#include "fuel/web_service_import/fuelling_service.h"

#include "core/configuration.h"
#include "db/reused_statements.h"
#include "db/transaction.h"
#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

namespace fuel {

namespace {

Fixed roundedToOneDecimal(const Fixed& f) {
    return f.rounded(1);
}

// A start time as the service gives it, "hh:mm" or "hh:mm:ss", read strictly.
bool realTime(const QString& time) {
    if (!strictTime(time.left(5)))
        return false;
    if (time.size() == 5)
        return true;
    const QString seconds = time.mid(6);
    // The length is tested first because a shorter text such as "12:30:5" would have no second
    // digit to read. "12:30:60" fails on the last condition.
    return time.size() == 8 && time.at(5) == u':' && seconds.at(0).isDigit() &&
           seconds.at(1).isDigit() && seconds.toInt() < 60;
}

const QString VehicleNotFound = QStringLiteral("Carro não encontrado");

} // namespace

QUrl serviceUrl(const QString& host) {
    const QString h = host.trimmed();
    // The scheme is added before parsing because QUrl would otherwise take the name in "name:9000"
    // for a scheme.
    QUrl url = h.contains(QStringLiteral("://")) ? QUrl(h) : QUrl(QStringLiteral("http://") + h);
    // A missing port becomes 8080 for https as well, not the usual port of the scheme.
    if (url.port() < 0)
        url.setPort(ServicePort);
    url.setPath(QString());
    url.setQuery(QString());
    return url;
}

ServiceSettings readServiceSettings(const QString& settingsFile) {
    ServiceSettings c;
    QSettings ini(settingsFile, QSettings::IniFormat);
    const QString host = ini.value(ServiceSection + QStringLiteral("/Host")).toString().trimmed();
    const QString token = ini.value(ServiceSection + QStringLiteral("/Token")).toString().trimmed();
    // The checks run in a fixed order and the first that fails decides the message. `service` is
    // set only after the last one, so the result holds either a service or a refusal.
    if (host.isEmpty() || token.isEmpty()) {
        c.refusal = Refusal{{}, ServiceNotConfigured};
        return c;
    }
    if (openToOthers(settingsFile)) {
        c.refusal = Refusal{{}, TokenExposed};
        return c;
    }
    const QUrl url = serviceUrl(host);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        c.refusal = Refusal{{}, ServiceNotConfigured};
        return c;
    }
    // The setting is trimmed and put in capitals first, so " s " also accepts plain http.
    if (url.scheme() == QStringLiteral("http") &&
        ini.value(ServiceSection + QStringLiteral("/Permite_HTTP_Sem_TLS"))
                .toString()
                .trimmed()
                .toUpper() != u"S") {
        c.refusal = Refusal{{}, PlainHttp};
        return c;
    }
    c.service = FuellingService{url, token};
    return c;
}

QUrl queryUrl(const FuellingService& s, const QString& from, const QString& to) {
    QUrl url = s.base;
    url.setPath(QStringLiteral("/SvWebSincronizaAbastecimentos"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("token"), s.token);
    q.addQueryItem(QStringLiteral("data_inicio"), from);
    q.addQueryItem(QStringLiteral("data_fim"), to);
    q.addQueryItem(QStringLiteral("formato"), QStringLiteral("json"));
    url.setQuery(q);
    return url;
}

QString queryMoment(const QDate& day, const QString& time) {
    return day.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + time;
}

std::optional<QByteArray> queryService(const FuellingService& s, const QUrl& url, QString* error) {
    // Declared first so that it is destroyed last, taking the reply with it. The loop is gone by
    // then, and with it the connection whose lambda uses these local variables.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/plain");
    // Asks for an uncompressed answer. Setting this header by hand also turns off Qt's own
    // decompression, so the size limit counts the bytes as they arrive.
    request.setRawHeader("Accept-Encoding", "identity");
    // The token travels in the address: never to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    // This limit is on silence: it runs out when no bytes move for waitMs, so a slow but steady
    // answer does not trigger it.
    request.setTransferTimeout(s.waitMs);
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > s.answerLimit) {
            // Set before the abort, which closes the reply and emits finished, so that the code
            // after the loop knows not to read any further.
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    // Caps the whole request, however steadily it trickles: 61 seconds with the default wait of
    // 60000 ms. The extra second lets the transfer timeout act first on a silent server.
    guard.start(s.waitMs + 1000);
    // A reply that had already finished would not emit finished again, and the loop would wait for
    // nothing. Clicks and keys are held back until the loop ends.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Picks up bytes that arrived after the last readyRead; the limit is tested again below
    // because this read bypasses the lambda.
    if (!tooLarge)
        body += reply->readAll();
    const bool ok =
        !tooLarge && reply->error() == QNetworkReply::NoError && body.size() <= s.answerLimit;
    reply->deleteLater();
    if (!ok) {
        if (error)
            *error = AccessFailure;
        return std::nullopt;
    }
    return body;
}

namespace {

// What a row of the list posts.
ImportedFuelling posting(const ServiceFuelling& l, const QString& company, const QDate& competence,
                         const QString& tank, const QString& pump) {
    ImportedFuelling x;
    x.company = company;
    x.vehicle = l.vehicle;
    x.competence = competence;
    x.tank = tank;
    x.pump = pump;
    x.time = QStringLiteral("00:00");
    x.litres = l.litres;
    x.previousOdometer = l.initialOdometer;
    x.odometer = l.finalOdometer;
    x.km = l.km;
    x.movesKmPlan = false;
    x.pumpNotDiesel = PumpNotDiesel;
    // These four values identify a fuelling already brought in. checkServiceRows looks it up by
    // the same four, so both places must change together.
    x.key = {l.vehicle, strictDate(l.startDate).value_or(QDate()), l.startTime, l.finalOdometer};
    return x;
}

} // namespace

void checkServiceRows(db::Database& db, const QString& company, QList<ServiceFuelling>& rows,
                      int* consistent, int* inconsistent) {
    *consistent = *inconsistent = 0;
    db::ReusedStatements reused(db);
    const Fixed oneKm = Fixed::fromInt(1);
    for (ServiceFuelling& l : rows) {
        // A fuelling naming no vehicle is not written: the list says so and counts it.
        if (l.vehicle.trimmed().isEmpty()) {
            l.inconsistency = VehicleNotFound;
            ++*inconsistent;
            continue;
        }
        const std::optional<QString> vehicle =
            activeVehicle(db, company, storedVehicleCode(l.vehicle));
        const bool found = vehicle.has_value();
        // From here on the row carries the code activeVehicle returned, which the odometer lookup,
        // the duplicate check and the posting use.
        if (found)
            l.vehicle = *vehicle;
        else
            l.inconsistency = VehicleNotFound;
        // A vehicle with no reading starts from zero: a final odometer of 1000 with 50 km driven
        // then gives a difference of 1000 and is flagged below.
        l.initialOdometer =
            roundedToOneDecimal(latestOdometerReading(db, l.vehicle).value_or(Fixed()));
        // Only the limits matter here, so company, date, tank and pump are left blank. A number
        // that could not be read is reported in place of the limits check.
        if (const std::optional<Refusal> exceeded =
                l.unreadNumber.isEmpty() ? outOfLimits(posting(l, {}, {}, {}, {}))
                                         : std::optional<Refusal>(Refusal{{}, l.unreadNumber})) {
            // Keeps the vehicle message when there is one, as the earlier cause.
            if (l.inconsistency.isEmpty())
                l.inconsistency = exceeded->message;
            ++*inconsistent;
            continue;
        }
        const Fixed o = l.finalOdometer;
        const Fixed k = l.km;
        if (k < Fixed()) {
            l.inconsistency = QStringLiteral("Km rodado negativo");
            continue;
        }
        // A fuelling already brought in says so: its own reading has moved the vehicle's since.
        if (found) {
            const std::optional<QDate> day = strictDate(l.startDate);
            if (!day || !realTime(l.startTime))
                l.inconsistency = InconsistentDate;
            else if (alreadyImported(db, {l.vehicle, *day, l.startTime, l.finalOdometer}))
                l.inconsistency = AlreadyImported;
            if (!l.inconsistency.isEmpty()) {
                ++*inconsistent;
                continue;
            }
        }
        // One km of disagreement is tolerated. From 10000 to 10050 the difference is 50: 49 km
        // passes, 48.9 km is flagged. The message puts the larger figure first in both branches.
        const Fixed d = o - l.initialOdometer;
        if (k < d && d - k > oneKm)
            l.inconsistency = QStringLiteral("Diferença Hodometro (") + decimalText(d) +
                              QStringLiteral(" e ") + decimalText(k) + u')';
        else if (d < k && k - d > oneKm)
            l.inconsistency = QStringLiteral("Diferença Hodometro (") + decimalText(k) +
                              QStringLiteral(" e ") + decimalText(d) + u')';
        ++(l.inconsistency.isEmpty() ? *consistent : *inconsistent);
    }
}

int writeServiceRows(db::Database& db, const QString& company, const QDate& competence,
                     const QString& tank, const QString& pump, QList<ServiceFuelling>& rows) {
    db::ReusedStatements reused(db);
    db::Transaction tx(db);
    ImportedPosting poster(db);
    int written = 0;
    for (ServiceFuelling& l : rows) {
        if (l.vehicle.trimmed().isEmpty() || !l.inconsistency.isEmpty())
            continue;
        switch (poster.post(posting(l, company, competence, tank, pump))) {
        case ImportedPosting::Result::Written:
            ++written;
            break;
        case ImportedPosting::Result::AlreadyImported:
            // The check writes nothing, so a fuelling listed twice in one answer can pass it both
            // times and be turned down only here.
            l.inconsistency = AlreadyImported;
            break;
        case ImportedPosting::Result::SequencesExhausted:
            // Only this row waits for its day to have room; the period goes on.
            l.inconsistency = SequencesExhausted();
            break;
        case ImportedPosting::Result::OutOfLimits:
        case ImportedPosting::Result::CodeRefused:
            // Read straight after the post it belongs to, before the next row uses the same
            // poster.
            l.inconsistency = poster.refusal();
            break;
        }
    }
    // The single commit comes after the last row. A refused row does not stop the others, but an
    // exception leaves the function before anything is committed.
    tx.commit();
    return written;
}

} // namespace fuel
