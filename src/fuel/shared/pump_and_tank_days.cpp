#include "fuel/shared/pump_and_tank_days.h"

#include "core/clock.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"

#include <QList>

namespace fuel {

namespace {

const Fixed Volta = Fixed::fromInt(1000000);

// Holds one pump reading against other writers until the transaction ends.
void travaLeitura(db::Database& db, const QString& empresa, const QString& bomba,
                  const QDate& dia) {
    db::lockRows(db, QStringLiteral("MANMOVBO"),
                 QStringLiteral("M_EMP = ? AND M_BOM = ? AND M_DAT = ?"), {empresa, bomba, dia});
}

registry::Refusal tankRefusal(const QString& message) {
    return {QStringLiteral("tan"), message};
}

} // namespace

std::optional<registry::Refusal> checaDiaMovimento(db::Database& db, const QString& empresa,
                                                   const QDate& dia) {
    if (dia > Clock::today())
        return registry::Refusal{QStringLiteral("dat"), FutureDate};
    if (dia_fechado(db, empresa, dia))
        return registry::Refusal{QStringLiteral("dat"), DayClosed};
    return std::nullopt;
}

Fixed litresPumped(const Fixed& ini, const Fixed& enc) {
    const Fixed litros = enc - ini;
    return litros < Fixed() ? litros + Volta : litros;
}

std::optional<PumpReading> readPumpReading(db::Database& db, const QString& empresa,
                                           const QString& bomba, const QDate& dia) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_INI, M_ENC, M_CAR, M_OUT, M_TAN FROM MANMOVBO WHERE M_EMP = ? "
                          "AND M_BOM = ? AND M_DAT = ?"),
           {empresa, bomba.trimmed(), dia});
    if (!q.next())
        return std::nullopt;
    return PumpReading{bomba.trimmed(), dia,        q.fixed(0), q.fixed(1),
                       q.fixed(2),      q.fixed(3), q.text(4)};
}

std::optional<Fixed> lastEndReadingBefore(db::Database& db, const QString& empresa,
                                          const QString& bomba, const QDate& dia) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_ENC FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = ? AND M_DAT < ? "
                          "ORDER BY M_DAT DESC"),
           {empresa, bomba.trimmed(), dia});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

PumpTank checkPumpTank(db::Database& db, const QString& tanque, const QString& tipoBomba) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_DES, T_TIP FROM MANTANQU WHERE T_COD = ?"), {tanque.trimmed()});
    if (!q.next())
        return {{}, tankRefusal(TankNotFound)};
    const QString tipo = q.text(1);
    if (tipoBomba == u"D" && tipo == u"L")
        return {{}, tankRefusal(TankNotDiesel)};
    if (tipoBomba == u"L" && tipo == u"D")
        return {{}, tankRefusal(TankNotLubricant)};
    return {q.text(0), {}};
}

std::optional<registry::Refusal> checkPumpReading(const PumpReading& l) {
    if (l.out > Fixed() && l.tank.trimmed().isEmpty())
        return tankRefusal(TankRequired);
    return std::nullopt;
}

std::optional<registry::Refusal> insertPumpReading(db::Database& db, const QString& empresa,
                                                   const PumpReading& l) {
    if (std::optional<registry::Refusal> recusa = checkPumpReading(l))
        return recusa;
    db::Transaction t(db);
    db::execute(db,
                QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                               "M_OUT, M_TAN, M_ORI) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                {empresa, l.pump.trimmed(), l.day, l.ini.toVariant(), l.enc.toVariant(),
                 l.out.toVariant(), l.tank.trimmed(), FormOrigin});
    if (!l.tank.trimmed().isEmpty())
        postTankIssue(db, l.tank, TankIssue::OtherUses, l.out, l.day);
    t.commit();
    return std::nullopt;
}

void updatePumpReading(db::Database& db, const QString& empresa, const PumpReading& l) {
    db::Transaction t(db);
    const QString bomba = l.pump.trimmed();
    travaLeitura(db, empresa, bomba, l.day);
    const std::optional<PumpReading> antes = readPumpReading(db, empresa, bomba, l.day);
    db::execute(db,
                QStringLiteral("UPDATE MANMOVBO SET M_INI = ?, M_ENC = ?, M_OUT = ?, M_TAN = ? "
                               "WHERE M_EMP = ? AND M_BOM = ? AND M_DAT = ?"),
                {l.ini.toVariant(), l.enc.toVariant(), l.out.toVariant(), l.tank.trimmed(), empresa,
                 bomba, l.day});
    const QString novo = l.tank.trimmed();
    const QString velho = antes ? antes->tank.trimmed() : QString();
    const Fixed saiu = antes ? antes->out : Fixed();
    // Tanks are locked in code order, as every writer of several tanks does.
    if (!velho.isEmpty() && !novo.isEmpty() && velho != novo)
        for (const QString& tq : {qMin(velho, novo), qMax(velho, novo)})
            lockTank(db, tq);
    if (!velho.isEmpty() && velho == novo) {
        if (l.out != saiu)
            postTankIssue(db, novo, TankIssue::OtherUses, l.out - saiu, l.day);
    } else {
        if (!velho.isEmpty() && !saiu.isZero())
            postTankIssue(db, velho, TankIssue::OtherUses, -saiu, l.day);
        if (!novo.isEmpty())
            postTankIssue(db, novo, TankIssue::OtherUses, l.out, l.day);
    }
    t.commit();
}

std::optional<TankMovement> readTankMovement(db::Database& db, const QString& tanque,
                                             const QDate& dia) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_SIN, M_DOC, M_ENT, M_CAR, M_OUT, M_PER, M_SFI, M_DOC2, M_ENT2 "
                          "FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT = ?"),
           {TankCompany, tanque.trimmed(), dia});
    if (!q.next())
        return std::nullopt;
    TankMovement m;
    m.tank = tanque.trimmed();
    m.day = dia;
    m.sin = q.fixed(0);
    m.doc = q.text(1);
    m.ent = q.fixed(2);
    m.car = q.fixed(3);
    m.out = q.fixed(4);
    m.per = q.fixed(5);
    m.sfi = q.fixed(6);
    m.doc2 = q.text(7);
    m.ent2 = q.fixed(8);
    return m;
}

std::optional<Fixed> previousTankBalance(db::Database& db, const QString& tanque,
                                         const QDate& dia) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_SFI FROM MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT < ? "
                          "ORDER BY M_DAT DESC"),
           {TankCompany, tanque.trimmed(), dia});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

void writeTankMovement(db::Database& db, const TankMovement& typed) {
    db::Transaction t(db);
    const QString tanque = typed.tank.trimmed();
    lockTank(db, tanque);
    createTankDay(db, tanque, typed.day);
    const std::optional<TankMovement> antes = readTankMovement(db, tanque, typed.day);
    TankMovement m = typed;
    m.sin = antes ? antes->sin : Fixed();
    m.car = antes ? antes->car : Fixed();
    m.sfi = m.fechamento();
    db::execute(db,
                QStringLiteral("UPDATE MANMOVTA SET M_DOC = ?, M_ENT = ?, M_DOC2 = ?, M_ENT2 = ?, "
                               "M_OUT = ?, M_PER = ?, M_SFI = ? WHERE M_EMP = ? AND M_TAN = ? AND "
                               "M_DAT = ?"),
                {m.doc.trimmed().toUpper(), m.ent.toVariant(), m.doc2.trimmed().toUpper(),
                 m.ent2.toVariant(), m.out.toVariant(), m.per.toVariant(), m.sfi.toVariant(),
                 TankCompany, tanque, m.day});
    moveLaterDays(db, tanque, m.day, m.sfi - (antes ? antes->sfi : Fixed()));
    t.commit();
}

int fixBalances(db::Database& db, const QString& tanque, const QDate& desde) {
    db::Transaction t(db);
    const QString tq = tanque.trimmed();
    lockTank(db, tq);
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, M_SFI FROM "
                          "MANMOVTA WHERE M_EMP = ? AND M_TAN = ? AND M_DAT >= ? ORDER BY M_DAT"),
           {TankCompany, tq, desde});
    QList<TankMovement> linhas;
    while (q.next()) {
        TankMovement m;
        m.tank = tq;
        m.day = q.date(0);
        m.sin = q.fixed(1);
        m.ent = q.fixed(2);
        m.ent2 = q.fixed(3);
        m.car = q.fixed(4);
        m.out = q.fixed(5);
        m.per = q.fixed(6);
        m.sfi = q.fixed(7);
        linhas.append(m);
    }
    q.finish();
    db::Query update(db);
    update.prepare(QStringLiteral("UPDATE MANMOVTA SET M_SIN = ?, M_SFI = ? WHERE M_EMP = ? AND "
                                  "M_TAN = ? AND M_DAT = ?"));
    Fixed abertura = linhas.isEmpty() ? Fixed() : linhas.first().sin;
    for (const TankMovement& l : linhas) {
        TankMovement reaberto = l;
        reaberto.sin = abertura;
        const Fixed fechamento = reaberto.fechamento().rounded(Fixed::Decimals);
        if (abertura != l.sin || fechamento != l.sfi)
            update.bindAll({abertura.toVariant(), fechamento.toVariant(), TankCompany, tq, l.day})
                .exec();
        abertura = fechamento;
    }
    const int lidos = int(linhas.size());
    t.commit();
    return lidos;
}

} // namespace fuel
