#include "maintenance/shared/service_ceiling.h"

#include "core/generic.h"
#include "db/parametros.h"
#include "db/query.h"

#include <QStringList>

namespace maintenance {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
constexpr qint64 SegundosDia = 24 * 60 * 60;

// Seconds from `de` to `ate` as wall-clock time: a daylight-saving change never makes a day
// 23 or 25 hours long here.
qint64 segundosEntre(const QDateTime& de, const QDateTime& ate) {
    return de.date().daysTo(ate.date()) * SegundosDia +
           (ate.time().msecsSinceStartOfDay() - de.time().msecsSinceStartOfDay()) / 1000;
}

} // namespace

CeilingMode ceilingMode(const QString& P_TETO) {
    return P_TETO.trimmed() == u"P" ? CeilingMode::PerFloor : CeilingMode::PerChassis;
}

CeilingMode loadCeilingMode(db::Database& db) {
    const auto parametros = db::carregaParametros(db);
    return ceilingMode(parametros ? parametros->P_TETO : QString());
}

QString ServiceLimits::columns() {
    QStringList c{QStringLiteral("S_COD"), QStringLiteral("S_TIP"), QStringLiteral("S_CAR"),
                  QStringLiteral("S_TET"), QStringLiteral("S_DIAS")};
    for (int k = 1; k <= Chassis; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 1; k <= Chassis; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    for (int k = 1; k <= Floors; ++k)
        c << QStringLiteral("S_PI%1").arg(k);
    return c.join(QStringLiteral(", "));
}

ServiceLimits ServiceLimits::read(const db::Query& q, int primeira) {
    ServiceLimits s;
    int i = primeira;
    s.S_COD = q.text(i++);
    s.S_TIP = q.text(i++);
    s.S_CAR = q.text(i++);
    s.S_TET = q.fixed(i++);
    s.S_DIAS = int(q.integer(i++));
    for (QString& ch : s.S_CH)
        ch = q.text(i++);
    for (Fixed& te : s.S_TE)
        te = q.fixed(i++);
    for (Fixed& pi : s.S_PI)
        pi = q.fixed(i++);
    return s;
}

Fixed Teto_Servico(const ServiceLimits& servico, const VehicleCeiling& veiculo, CeilingMode modo) {
    Fixed teto = servico.S_TET;
    if (modo == CeilingMode::PerFloor) {
        const int n = veiculo.C_PISO;
        if (n >= 1 && n <= ServiceLimits::Floors && servico.S_PI[n - 1] > Fixed())
            teto = servico.S_PI[n - 1];
        return teto;
    }
    // Codes compared without trailing blanks; an unused row (no chassis code) matches no
    // vehicle, not even one whose chassis type is blank.
    const QString chassi = veiculo.C_CMA.trimmed();
    if (chassi.isEmpty())
        return teto;
    for (int k = 0; k < ServiceLimits::Chassis; ++k) {
        if (servico.S_CH[k].trimmed() == chassi && servico.S_TE[k] > Fixed())
            teto = servico.S_TE[k]; // a later row overrides an earlier one
    }
    return teto;
}

Fixed dueKmLimit(const ServiceLimits& servico, const PlanCounters& plano,
                 const VehicleCeiling& veiculo, CeilingMode modo, Multiplier multiplicador) {
    const Fixed teto = Teto_Servico(servico, veiculo, modo);
    if (teto <= Fixed())
        return {};
    const bool sequencial = servico.S_CAR.trimmed() == u"S";
    const bool multiplica =
        plano.K_EXE > 0 && ((multiplicador == Multiplier::AllButSequential && !sequencial) ||
                            (multiplicador == Multiplier::SequentialOnly && sequencial));
    // A single-execution service that was executed is never due again.
    if (servico.S_CAR.trimmed() == u"U" && plano.K_UEX.isValid())
        return {};
    return multiplica ? teto * Fixed::fromInt(plano.K_EXE) : teto;
}

bool Servico_Vencido(const ServiceLimits& servico, const PlanCounters& plano,
                     const VehicleCeiling& veiculo, CeilingMode modo, Multiplier multiplicador) {
    const Fixed limite = dueKmLimit(servico, plano, veiculo, modo, multiplicador);
    return limite > Fixed() && plano.K_KM >= limite;
}

std::optional<TimeCeiling> timeCeiling(int S_DIAS, const QDate& K_UEX, const QDateTime& agora) {
    if (S_DIAS <= 0 || !K_UEX.isValid())
        return std::nullopt;
    TimeCeiling t;
    t.dueDate = K_UEX.addDays(S_DIAS);
    const qint64 decorrido = segundosEntre(QDateTime(t.dueDate, QTime(0, 0)), agora);
    t.overdue = decorrido > 0;
    t.days = (t.overdue ? decorrido : -decorrido) / SegundosDia;
    return t;
}

QString TimeCeiling::dueDateText() const {
    return QStringLiteral("Data de Vencimento: ") + dueDate.toString(FormatoData);
}

QString TimeCeiling::lastExecutionText(const QDate& K_UEX) {
    return QStringLiteral("Última Execução: ") + K_UEX.toString(FormatoData);
}

QString TimeCeiling::daysText() const {
    return overdue ? QStringLiteral("Vencida em %1 dias").arg(days)
                   : QStringLiteral("Faltam %1 dias para vencer").arg(days);
}

QString TimeCeiling::nextExecution() const {
    return overdue ? QStringLiteral("Vencida") : dueDate.toString(FormatoData);
}

std::optional<RevisionCeiling> revisionCeilingNotReached(const ServiceLimits& servico,
                                                         const VehicleCeiling& veiculo,
                                                         CeilingMode modo,
                                                         const std::optional<Fixed>& kmPlano) {
    if (servico.S_TIP.trimmed() != u"R" || !kmPlano)
        return std::nullopt;
    const Fixed teto = Teto_Servico(servico, veiculo, modo);
    if (teto <= Fixed() || *kmPlano < Fixed() || *kmPlano >= teto)
        return std::nullopt;
    return RevisionCeiling{teto, *kmPlano};
}

QString ceilingNotReachedMessage(const RevisionCeiling& teto) {
    QString kmTeto, kmAtual;
    generic::formata_milhar_1_decimal(10, kmTeto, teto.ceiling.toDouble());
    generic::formata_milhar_1_decimal(10, kmAtual, teto.current.toDouble());
    const QString quebra = QStringLiteral("\r\n");
    return QStringLiteral("Km Teto desta Revisão não foi atingido.") + quebra +
           QStringLiteral("Km Teto : ") + kmTeto + quebra + QStringLiteral("Km Atual: ") + kmAtual +
           quebra + QStringLiteral("Confirme !");
}

std::optional<Fixed> planKm(db::Database& db, const QString& veiculo, const QString& servico) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = ?"),
           {veiculo.trimmed(), servico.trimmed()});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

} // namespace maintenance
