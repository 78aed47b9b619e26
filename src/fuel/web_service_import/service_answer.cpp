#include "fuel/web_service_import/service_answer.h"

#include "fuel/shared/fuel_card_layouts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fuel {

namespace {

const QString Sucesso = QStringLiteral("001");

QString texto(const QJsonObject& o, const QString& member, int width) {
    return withoutControls(o.value(member).toVariant().toString().left(width));
}

Fixed umaCasa(const Fixed& f) {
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

Fixed brazilianNumber(const QString& text) {
    QString t = text.left(20);
    t.remove(u'.');
    t.replace(u',', u'.');
    Fixed f;
    return Fixed::parse(t, &f) ? f : Fixed();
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
    const QString codigo = status.value(QStringLiteral("codigo")).toVariant().toString();
    if (codigo != Sucesso) {
        const QString mensagem =
            status.value(QStringLiteral("mensagem")).toVariant().toString().trimmed();
        r.failure = mensagem.isEmpty() ? UnrecognisedAnswer : mensagem;
        return r;
    }
    const QJsonValue lista = root.value(QStringLiteral("abastecimentos"));
    if (!lista.isArray()) {
        r.failure = UnrecognisedAnswer;
        return r;
    }
    for (const QJsonValue& v : lista.toArray()) {
        const QJsonObject a = v.toObject();
        ServiceFuelling l;
        l.startDate = texto(a, QStringLiteral("data_inicio"), 10);
        l.startTime = texto(a, QStringLiteral("hora_inicio"), 8);
        l.endDate = texto(a, QStringLiteral("data_fim"), 10);
        l.endTime = texto(a, QStringLiteral("hora_fim"), 8);
        l.litres = umaCasa(brazilianNumber(texto(a, QStringLiteral("volume"), 20)));
        l.finalOdometer = umaCasa(brazilianNumber(texto(a, QStringLiteral("odometro"), 20)));
        l.km = umaCasa(brazilianNumber(texto(a, QStringLiteral("distancia"), 20)));
        l.vehicle = texto(a.value(QStringLiteral("veiculo")).toObject(), QStringLiteral("nome"), 8);
        r.rows.append(l);
    }
    return r;
}

} // namespace fuel
