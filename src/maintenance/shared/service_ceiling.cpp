/*
 * Works out when a service falls due for a vehicle, by km and by days. Teto_Servico() picks the km
 * ceiling, dueKmLimit() applies the execution multiplier, and Servico_Vencido() compares the
 * result with the plan row. A revision warning uses the plain ceiling instead, with the km from
 * planKm(). Days are handled apart by timeCeiling(), whose result also supplies the label texts. A
 * km limit of 0 means "none" throughout, so it must be tested before any comparison.
 */
#include "maintenance/shared/service_ceiling.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/system_parameters.h"

#include <QStringList>

namespace maintenance {

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

// Seconds from `from` to `to` as wall-clock time: a daylight-saving change never makes a day
// 23 or 25 hours long here.
qint64 secondsBetween(const QDateTime& from, const QDateTime& to) {
    // From the 10th at 00:00 to the 11th at 06:00 this gives 86400 + 21600 = 108000 seconds. The
    // result is negative when `to` is earlier.
    return from.date().daysTo(to.date()) * SecondsPerDay +
           (to.time().msecsSinceStartOfDay() - from.time().msecsSinceStartOfDay()) / 1000;
}

} // namespace

CeilingMode ceilingMode(const QString& P_TETO) {
    return P_TETO.trimmed() == u"P" ? CeilingMode::PerFloor : CeilingMode::PerChassis;
}

CeilingMode loadCeilingMode(db::Database& db) {
    const auto parameters = db::loadParameters(db);
    return ceilingMode(parameters ? parameters->P_TETO : QString());
}

// read() takes these columns by position, so a change of order or number must be made in both, and
// in ColumnCount: 5 + 2 * 15 + 5 = 40.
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

// A caller may select other columns ahead of these: with `first` = 2, columns 2 to 41 are read.
ServiceLimits ServiceLimits::read(const db::Query& q, int first) {
    ServiceLimits s;
    int i = first;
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

Fixed Teto_Servico(const ServiceLimits& service, const VehicleCeiling& vehicle, CeilingMode mode) {
    Fixed ceiling = service.S_TET;
    if (mode == CeilingMode::PerFloor) {
        const int n = vehicle.C_PISO;
        // Floor types count from 1, the array from 0. With S_TET 10000 and S_PI2 8000, floor 2
        // gets 8000; a floor of 0 or 6, or one whose own ceiling is 0, keeps 10000.
        if (n >= 1 && n <= ServiceLimits::Floors && service.S_PI[n - 1] > Fixed())
            ceiling = service.S_PI[n - 1];
        return ceiling;
    }
    // Codes compared without trailing blanks; an unused row (no chassis code) matches no
    // vehicle, not even one whose chassis type is blank.
    const QString chassis = vehicle.C_CMA.trimmed();
    if (chassis.isEmpty())
        return ceiling;
    for (int k = 0; k < ServiceLimits::Chassis; ++k) {
        if (service.S_CH[k].trimmed() == chassis && service.S_TE[k] > Fixed())
            ceiling = service.S_TE[k]; // a later row overrides an earlier one
    }
    return ceiling;
}

Fixed dueKmLimit(const ServiceLimits& service, const PlanCounters& plan,
                 const VehicleCeiling& vehicle, CeilingMode mode, Multiplier multiplier) {
    const Fixed ceiling = Teto_Servico(service, vehicle, mode);
    if (ceiling <= Fixed())
        return {};
    const bool sequential = service.S_CAR.trimmed() == u"S";
    // A ceiling of 10000 after 3 executions becomes 30000 when the multiplier applies. With no
    // executions the plain ceiling stands; multiplying by 0 would give the value that means "never
    // due".
    const bool multiplies =
        plan.K_EXE > 0 && ((multiplier == Multiplier::AllButSequential && !sequential) ||
                           (multiplier == Multiplier::SequentialOnly && sequential));
    // A single-execution service that was executed is never due again.
    if (service.S_CAR.trimmed() == u"U" && plan.K_UEX.isValid())
        return {};
    return multiplies ? ceiling * Fixed::fromInt(plan.K_EXE) : ceiling;
}

bool Servico_Vencido(const ServiceLimits& service, const PlanCounters& plan,
                     const VehicleCeiling& vehicle, CeilingMode mode, Multiplier multiplier) {
    const Fixed limit = dueKmLimit(service, plan, vehicle, mode, multiplier);
    // Reaching the limit exactly already counts as due. Without the first test, a service with no
    // ceiling would be due at 0 km.
    return limit > Fixed() && plan.K_KM >= limit;
}

std::optional<TimeCeiling> timeCeiling(int S_DIAS, const QDate& K_UEX, const QDateTime& now) {
    if (S_DIAS <= 0 || !K_UEX.isValid())
        return std::nullopt;
    TimeCeiling t;
    t.dueDate = K_UEX.addDays(S_DIAS);
    // Executed on 1 March with 30 days, the row is due on 31 March. At that midnight it is not
    // overdue and has 0 days left; at noon it is overdue by 0 days; on 2 April at 06:00 it is
    // overdue by 2, the part day being dropped.
    const qint64 elapsed = secondsBetween(QDateTime(t.dueDate, QTime(0, 0)), now);
    t.overdue = elapsed > 0;
    t.days = (t.overdue ? elapsed : -elapsed) / SecondsPerDay;
    return t;
}

QString TimeCeiling::dueDateText() const {
    return QStringLiteral("Data de Vencimento: ") + dueDate.toString(DateFormat);
}

QString TimeCeiling::lastExecutionText(const QDate& K_UEX) {
    return QStringLiteral("Última Execução: ") + K_UEX.toString(DateFormat);
}

QString TimeCeiling::daysText() const {
    return overdue ? QStringLiteral("Vencida em %1 dias").arg(days)
                   : QStringLiteral("Faltam %1 dias para vencer").arg(days);
}

QString TimeCeiling::nextExecution() const {
    return overdue ? QStringLiteral("Vencida") : dueDate.toString(DateFormat);
}

std::optional<RevisionCeiling> revisionCeilingNotReached(const ServiceLimits& service,
                                                         const VehicleCeiling& vehicle,
                                                         CeilingMode mode,
                                                         const std::optional<Fixed>& planKmValue) {
    if (service.S_TIP.trimmed() != u"R" || !planKmValue)
        return std::nullopt;
    const Fixed ceiling = Teto_Servico(service, vehicle, mode);
    // A km equal to the ceiling has reached it and gives no warning.
    if (ceiling <= Fixed() || *planKmValue < Fixed() || *planKmValue >= ceiling)
        return std::nullopt;
    return RevisionCeiling{ceiling, *planKmValue};
}

QString ceilingNotReachedMessage(const RevisionCeiling& ceiling) {
    QString ceilingKm, currentKm;
    // The conversion to double serves only the printed text; the comparison was made in Fixed.
    generic::formata_milhar_1_decimal(10, ceilingKm, ceiling.ceiling.toDouble());
    generic::formata_milhar_1_decimal(10, currentKm, ceiling.current.toDouble());
    const QString lineBreak = QStringLiteral("\r\n");
    return QStringLiteral("Km Teto desta Revisão não foi atingido.") + lineBreak +
           QStringLiteral("Km Teto : ") + ceilingKm + lineBreak + QStringLiteral("Km Atual: ") +
           currentKm + lineBreak + QStringLiteral("Confirme !");
}

std::optional<Fixed> planKm(db::Database& db, const QString& vehicle, const QString& service) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = ?"),
           {vehicle.trimmed(), service.trimmed()});
    // No row must stay distinct from 0 km: revisionCeilingNotReached() would warn on a 0 but stays
    // silent on an empty value.
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

} // namespace maintenance
