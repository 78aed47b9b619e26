/*
 * Turns the service's JSON bytes into rows of cut text and one-decimal numbers, or into a failure
 * text. The status is judged before the list is touched, so a refused answer carries no rows. A
 * number too large for the fixed-point type does not end the reading: the row keeps 0 in its place
 * and the refusal text in unreadNumber.
 */
#include "fuel/web_service_import/service_answer.h"

#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/imported_fuelling.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fuel {

namespace {

const QString Sucesso = QStringLiteral("001");

// Going through QVariant accepts a member sent as a string or as a number; a missing one gives an
// empty text.
QString text(const QJsonObject& o, const QString& member, int width) {
    return withoutControls(o.value(member).toVariant().toString().left(width));
}

Fixed oneDecimal(const Fixed& f) {
    try {
        return f.rounded(1);
    } catch (const FixedOverflow&) {
        return f; // beyond every column: the check of the row refuses it
    }
}

} // namespace

QString ServiceFuelling::timeSpan() const {
    return startDate + u' ' + startTime + QStringLiteral(" a ") + endDate + u' ' + endTime;
}

std::optional<Fixed> brazilianNumber(const QString& text) {
    QString t = text.left(20);
    // The dots go before the comma is turned into one, or the decimal point would be dropped too:
    // "1.234,56" becomes "1234,56", then "1234.56".
    t.remove(u'.');
    t.replace(u',', u'.');
    try {
        return Fixed::fromVariant(t);
    } catch (const FixedOverflow&) {
        return std::nullopt;
    }
}

ServiceAnswer readServiceAnswer(const QByteArray& answer) {
    ServiceAnswer r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        r.failure = UnrecognisedAnswer;
        return r;
    }
    const QJsonObject root = doc.object();
    const QJsonObject status = root.value(QStringLiteral("status")).toObject();
    // Compared as text, so a bare JSON number 1 does not match "001". Without a status object the
    // code and the message are both empty, which ends as UnrecognisedAnswer.
    const QString code = status.value(QStringLiteral("codigo")).toVariant().toString();
    if (code != Sucesso) {
        const QString message =
            withoutControls(status.value(QStringLiteral("mensagem")).toVariant().toString())
                .simplified()
                .left(ServiceMessageLength);
        r.failure = message.isEmpty() ? UnrecognisedAnswer : message;
        return r;
    }
    const QJsonValue fuellings = root.value(QStringLiteral("abastecimentos"));
    if (!fuellings.isArray()) {
        r.failure = UnrecognisedAnswer;
        return r;
    }
    for (const QJsonValue& v : fuellings.toArray()) {
        // An element that is not an object reads as an empty one and still adds a row, with blank
        // texts.
        const QJsonObject a = v.toObject();
        ServiceFuelling l;
        l.startDate = text(a, QStringLiteral("data_inicio"), 10);
        l.startTime = text(a, QStringLiteral("hora_inicio"), 8);
        l.endDate = text(a, QStringLiteral("data_fim"), 10);
        l.endTime = text(a, QStringLiteral("hora_fim"), 8);
        // In the order the checks of the columns judge them.
        const auto number = [&](const QString& member, const QString& refusal) {
            const std::optional<Fixed> n = brazilianNumber(text(a, member, 20));
            // Only the first refusal is kept: with volume and odometro both too large, the row
            // says InconsistentLitres.
            if (!n && l.unreadNumber.isEmpty())
                l.unreadNumber = refusal;
            return oneDecimal(n.value_or(Fixed()));
        };
        l.litres = number(QStringLiteral("volume"), InconsistentLitres);
        l.finalOdometer = number(QStringLiteral("odometro"), InconsistentOdometer);
        l.km = number(QStringLiteral("distancia"), InconsistentKm);
        l.vehicle = text(a.value(QStringLiteral("veiculo")).toObject(), QStringLiteral("nome"), 8);
        r.rows.append(l);
    }
    return r;
}

} // namespace fuel
