#include "maintenance/km_adjustments/km_adjustment.h"

#include "core/generic.h"
#include "core/number_format.h"
#include "db/transaction.h"

namespace maintenance {

namespace {

// A counter read back equals the value loaded: the servers may keep a sum of km with binary
// noise below the fourth decimal.
const QString MesmoValor = QStringLiteral("ABS(COALESCE(%1, 0) - ?) < 0.00005");

QString numero(Fixed value, const QString& mask, int width) {
    return controls::formatNumber(value, mask).rightJustified(width, u' ');
}

QString milhar1(Fixed value) {
    return numero(value, QStringLiteral("#,##0.0"), 11);
}

QString decimal1(Fixed value) {
    return numero(value, QStringLiteral("#0.0"), 9);
}

QString data(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, u' ');
}

QString blanks(int n) {
    return QString(n, u' ');
}

// " AND <coluna> >= ?" / " AND <coluna> <= ?" for the bounds given, in the order they are bound.
QString faixa(const QString& coluna, const QString& de, const QString& ate) {
    QString sql;
    if (!de.isEmpty())
        sql += QStringLiteral(" AND %1 >= ?").arg(coluna);
    if (!ate.isEmpty())
        sql += QStringLiteral(" AND %1 <= ?").arg(coluna);
    return sql;
}

void bindFaixa(db::Query& q, const QString& de, const QString& ate) {
    if (!de.isEmpty())
        q.bind(de);
    if (!ate.isEmpty())
        q.bind(ate);
}

} // namespace

qint64 wholeKm(Fixed km) {
    return km.raw() / Fixed::Scale;
}

// ---- odometer and km plan

KmAdjustment::KmAdjustment(db::Database& db, const KmAdjustmentFilter& filtro)
    : db_(db)
    , filtro_(filtro)
    , referencia_(db)
    , plano_(db)
    , ultimaExecucao_(db)
    , rodado_(db) {
    filtro_.firstVehicle =
        filtro_.firstVehicle.trimmed().isEmpty() ? QString() : filtro_.firstVehicle;
    filtro_.lastVehicle = filtro_.lastVehicle.trimmed().isEmpty() ? QString() : filtro_.lastVehicle;
    filtro_.firstService = filtro_.firstService.trimmed();
    filtro_.lastService = filtro_.lastService.trimmed();
    // The highest odometer of the vehicle's last fuelling day; no row counted: no fuelling.
    referencia_.prepare(QStringLiteral(
        "SELECT MAX(A.A_HFI), COUNT(*) FROM MANABAST A WHERE A.A_EMP = ? AND A.A_CAR = ? AND "
        "A.A_DAT = (SELECT MAX(B.A_DAT) FROM MANABAST B WHERE B.A_EMP = ? AND B.A_CAR = ?)"));
    // The km plan rows of the vehicle's own company: the rows of a fleet number in another
    // company belong to that company's vehicle.
    plano_.prepare(QStringLiteral("SELECT K.K_SER, K.K_KM, K.K_UEX FROM MANKMSER K JOIN MANSERVI "
                                  "S ON S.S_COD = K.K_SER WHERE K.K_EMP = ? AND K.K_CAR = ? AND "
                                  "S.S_CAR = ?") +
                   faixa(QStringLiteral("K.K_SER"), filtro_.firstService, filtro_.lastService) +
                   QStringLiteral(" ORDER BY K.K_SER"));
    ultimaExecucao_.prepare(QStringLiteral(
        "SELECT MAX(E.E_DFI) FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE WHERE "
        "M.M_EMP = ? AND M.M_CAR = ? AND E.E_SER = ? AND COALESCE(E.E_TOL, 'N') <> 'V'"));
    rodado_.prepare(QStringLiteral("SELECT A_HKM FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                                   "A_DAT >= ?"));
}

QList<AdjustedVehicle> KmAdjustment::vehicles() {
    db::Query q(db_);
    q.prepare(QStringLiteral("SELECT C_EMP, C_COD, C_KM FROM MANCARRO WHERE C_CON = 'A'") +
              faixa(QStringLiteral("C_COD"), filtro_.firstVehicle, filtro_.lastVehicle) +
              QStringLiteral(" ORDER BY C_EMP, C_COD"));
    bindFaixa(q, filtro_.firstVehicle, filtro_.lastVehicle);
    q.exec();
    QList<AdjustedVehicle> out;
    while (q.next())
        out.append({q.text(0), q.text(1), q.fixed(2)});
    return out;
}

VehicleAdjustment KmAdjustment::adjust(const AdjustedVehicle& v) {
    VehicleAdjustment out;
    out.vehicle = v;
    Fixed odometro = v.C_KM;
    std::optional<Fixed> referencia;
    referencia_.bindAll({v.C_EMP, v.C_COD, v.C_EMP, v.C_COD}).exec();
    if (referencia_.next() && referencia_.integer(1) > 0)
        referencia = referencia_.fixed(0);
    referencia_.finish();

    if (referencia) {
        OdometerAdjustment h{v.C_KM, *referencia};
        if (filtro_.save && wholeKm(h.current) != wholeKm(h.reference)) {
            db::Transaction t(db_);
            db::Query u(db_);
            u.exec(QStringLiteral("UPDATE MANCARRO SET C_KM = ? WHERE C_EMP = ? AND C_COD = ? "
                                  "AND ") +
                       MesmoValor.arg(QStringLiteral("C_KM")),
                   {h.reference.toVariant(), v.C_EMP, v.C_COD, v.C_KM.toVariant()});
            h.corrected = u.rowsAffected() > 0;
            t.commit();
            if (h.corrected)
                odometro = h.reference;
            else
                out.changed << QStringLiteral("%1 (hodômetro)").arg(v.C_COD.trimmed());
        }
        out.odometer = h;
    }

    struct Linha {
        QString K_SER;
        Fixed K_KM;
        QDate K_UEX;
    };
    QList<Linha> linhas;
    plano_.bindAll(
        {v.C_EMP, v.C_COD, filtro_.sequential ? QStringLiteral("S") : QStringLiteral("U")});
    bindFaixa(plano_, filtro_.firstService, filtro_.lastService);
    plano_.exec();
    while (plano_.next())
        linhas.append({plano_.text(0), plano_.fixed(1), plano_.date(2)});
    plano_.finish();

    std::optional<db::Transaction> t;
    if (filtro_.save)
        t.emplace(db_);
    for (const Linha& l : std::as_const(linhas)) {
        ServiceKmAdjustment s{l.K_SER, odometro, odometro};
        if (!filtro_.sequential) {
            // A single-execution service not yet executed counts towards the odometer.
            if (!l.K_UEX.isValid())
                s.current = l.K_KM;
        } else {
            s.current = l.K_KM;
            ultimaExecucao_.bindAll({v.C_EMP, v.C_COD, l.K_SER}).exec();
            QDate ultima;
            if (ultimaExecucao_.next())
                ultima = ultimaExecucao_.date(0);
            ultimaExecucao_.finish();
            if (ultima.isValid()) {
                // Summed here in fixed point: the server's sum of decimals may carry noise.
                Fixed soma;
                rodado_.bindAll({v.C_EMP, v.C_COD, QVariant(ultima)}).exec();
                while (rodado_.next())
                    soma += rodado_.fixed(0);
                rodado_.finish();
                s.corrected = soma;
            } else if (referencia) {
                s.corrected = *referencia;
            } else {
                continue; // never executed on a vehicle never fuelled: nothing to compare with
            }
        }
        if (filtro_.save && wholeKm(s.current) != wholeKm(s.corrected)) {
            db::Query u(db_);
            u.exec(QStringLiteral("UPDATE MANKMSER SET K_KM = ? WHERE K_EMP = ? AND K_CAR = ? AND "
                                  "K_SER = ? AND ") +
                       MesmoValor.arg(QStringLiteral("K_KM")),
                   {s.corrected.toVariant(), v.C_EMP, v.C_COD, l.K_SER, l.K_KM.toVariant()});
            s.saved = u.rowsAffected() > 0;
            if (!s.saved)
                out.changed << QStringLiteral("%1 serviço %2").arg(v.C_COD.trimmed(), l.K_SER);
        }
        out.services.append(s);
    }
    if (t)
        t->commit();
    return out;
}

QString odometerLine(const QString& veiculo, const OdometerAdjustment& h) {
    return generic::ajusta_texto(veiculo, 8) + blanks(3) + milhar1(h.current) + blanks(3) +
           milhar1(h.reference) + blanks(3) + milhar1(h.reference - h.current);
}

QString serviceKmLine(const QString& veiculo, const ServiceKmAdjustment& s) {
    return generic::ajusta_texto(veiculo, 8) + blanks(3) + s.K_SER + blanks(3) +
           milhar1(s.current) + blanks(2) + milhar1(s.corrected) + blanks(2) +
           milhar1(s.corrected - s.current) + QStringLiteral("  *");
}

// ---- km recorded on past executions

QList<AdjustableService> servicesToAdjust(db::Database& db, const QString& ser1,
                                          const QString& ser2) {
    const QString de = ser1.trimmed(), ate = ser2.trimmed();
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT S_COD, S_ZKM FROM MANSERVI WHERE 1 = 1") +
              faixa(QStringLiteral("S_COD"), de, ate) + QStringLiteral(" ORDER BY S_COD"));
    bindFaixa(q, de, ate);
    q.exec();
    QList<AdjustableService> out;
    while (q.next())
        out.append({q.text(0), q.text(1) == u"S"});
    return out;
}

ExecutionKmCalculation::ExecutionKmCalculation(db::Database& db, const QString& empresa)
    : empresa_(empresa.trimmed())
    , execucoes_(db)
    , rodado_(db) {
    execucoes_.prepare(QStringLiteral(
        "SELECT E.E_OSE, E.E_DFI, M.M_CAR, E.E_SER, E.E_DES, E.E_HKM FROM MANMOVIM M JOIN "
        "MANSEXEC E ON E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = E.E_SER WHERE M.M_EMP = ? "
        "AND E.E_SER = ? AND COALESCE(E.E_TOL, 'N') <> 'V' ORDER BY M.M_EMP, M.M_CAR, E.E_SER, "
        "E.E_DFI, E.E_OSE"));
    rodado_.prepare(QStringLiteral("SELECT A_HKM FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                                   "A_DAT >= ? AND A_DAT <= ?"));
}

QList<ExecutionAdjustment> ExecutionKmCalculation::executions(const QString& servico) {
    QList<ExecutionAdjustment> out;
    execucoes_.bindAll({empresa_, servico}).exec();
    while (execucoes_.next()) {
        ExecutionAdjustment e;
        e.E_OSE = execucoes_.integer(0);
        e.E_DFI = execucoes_.date(1);
        e.M_CAR = execucoes_.text(2);
        e.E_SER = execucoes_.text(3);
        e.E_DES = execucoes_.text(4);
        e.recorded = execucoes_.fixed(5);
        out.append(e);
    }
    execucoes_.finish();
    for (int i = 0; i < out.size(); ++i) {
        ExecutionAdjustment& e = out[i];
        if (i == 0 || out.at(i - 1).M_CAR != e.M_CAR)
            continue; // the first execution on a vehicle has nothing to compare with
        e.previous = out.at(i - 1).E_DFI;
        Fixed soma;
        rodado_.bindAll({empresa_, e.M_CAR, QVariant(e.previous.addDays(1)), QVariant(e.E_DFI)})
            .exec();
        while (rodado_.next())
            soma += rodado_.fixed(0);
        rodado_.finish();
        e.measured = soma;
        e.inconsistent = wholeKm(e.measured) != 0 && wholeKm(e.recorded) != wholeKm(e.measured);
    }
    return out;
}

QString executionAdjustmentLine(const ExecutionAdjustment& e) {
    return QStringList{generic::ajusta_texto(QString::number(e.E_OSE), 8),
                       data(e.E_DFI),
                       generic::ajusta_texto(e.M_CAR, 8),
                       generic::ajusta_texto(e.E_SER, 3),
                       generic::ajusta_texto(e.E_DES, 40),
                       decimal1(e.recorded),
                       data(e.previous),
                       decimal1(e.measured),
                       e.inconsistent ? QStringLiteral("*") : QStringLiteral(" "),
                       decimal1(e.recorded - e.measured)}
        .join(u' ');
}

ExecutionSaveResult saveExecutions(db::Database& db, const QList<ExecutionAdjustment>& execucoes) {
    ExecutionSaveResult out;
    db::Transaction t(db);
    db::Query u(db);
    u.prepare(QStringLiteral("UPDATE MANSEXEC SET E_HKM = ? WHERE E_OSE = ? AND E_SER = ? AND ") +
              MesmoValor.arg(QStringLiteral("E_HKM")));
    for (const ExecutionAdjustment& e : execucoes) {
        if (!e.inconsistent)
            continue;
        u.bindAll({e.measured.rounded(1).toVariant(), e.E_OSE, e.E_SER, e.recorded.toVariant()})
            .exec();
        if (u.rowsAffected() > 0)
            ++out.saved;
        else
            out.changed << QStringLiteral("O/S %1 serviço %2").arg(e.E_OSE).arg(e.E_SER);
    }
    t.commit();
    return out;
}

// ---- definitive deletion of executed services

QString deletionLine(const DeletionLine& l) {
    const QString linha = generic::ajusta_texto(QString::number(l.E_OSE), 8) + u' ' +
                          data(l.E_DFI) + u' ' + generic::ajusta_texto(l.M_CAR, 8) + u' ' +
                          generic::ajusta_texto(l.E_SER, 3) + u' ' +
                          generic::ajusta_texto(l.E_DES, 60) + u' ';
    return l.orderDeleted ? linha.left(93) + QStringLiteral(" *") : linha;
}

QList<DeletionLine> deleteExecutedServices(db::Database& db, const ServiceDeletion& pedido,
                                           const DeletionStep& etapa) {
    const QString de = pedido.firstService.trimmed(), ate = pedido.lastService.trimmed();
    QList<DeletionLine> linhas;
    if (de.isEmpty() || ate.isEmpty())
        return linhas;
    const auto anuncia = [&](const char* texto) {
        if (etapa)
            etapa(QString::fromUtf8(texto), linhas);
    };

    anuncia("Lendo Serviços Executados...1/7");
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT E.E_OSE, E.E_DFI, M.M_CAR, E.E_SER, E.E_DES FROM MANMOVIM M "
                              "JOIN MANSEXEC E ON E.E_OSE = M.M_OSE WHERE M.M_EMP = ? AND "
                              "E.E_SER >= ? AND E.E_SER <= ? ORDER BY E.E_OSE, E.E_SER"),
               {pedido.company.trimmed(), de, ate});
        while (q.next())
            linhas.append({q.integer(0), q.date(1), q.text(2), q.text(3), q.text(4)});
    }

    anuncia("Excluindo Serviços Executados...2/7");
    {
        db::Transaction t(db);
        db::Query d(db);
        d.prepare(QStringLiteral("DELETE FROM MANSEXEC WHERE E_OSE = ? AND E_SER = ?"));
        for (const DeletionLine& l : std::as_const(linhas))
            d.bindAll({l.E_OSE, l.E_SER}).exec();
        t.commit();
    }

    anuncia("Lendo Ordem de Serviço...3/7");
    QList<qint64> ordens;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = ?"));
        for (DeletionLine& l : linhas) {
            q.bindAll({l.E_OSE}).exec();
            l.orderDeleted = q.next() && q.integer(0) == 0;
            q.finish();
            if (l.orderDeleted && !ordens.contains(l.E_OSE))
                ordens << l.E_OSE;
        }
    }

    anuncia("Excluindo Ordem de Serviço e Executantes...4/7");
    {
        db::Transaction t(db);
        db::Query cabecalho(db), executantes(db), defeitos(db);
        // Checked again here: a service stored meanwhile keeps the order.
        cabecalho.prepare(QStringLiteral("DELETE FROM MANMOVIM WHERE M_OSE = ? AND NOT EXISTS "
                                         "(SELECT 1 FROM MANSEXEC WHERE E_OSE = ?)"));
        executantes.prepare(QStringLiteral("DELETE FROM MANEXECU WHERE X_OSE = ?"));
        defeitos.prepare(QStringLiteral("DELETE FROM MANDEFEI WHERE D_OSE = ?"));
        for (qint64 ordem : std::as_const(ordens)) {
            cabecalho.bindAll({ordem, ordem}).exec();
            if (cabecalho.rowsAffected() == 0) {
                for (DeletionLine& l : linhas)
                    if (l.E_OSE == ordem)
                        l.orderDeleted = false;
                continue;
            }
            executantes.bindAll({ordem}).exec();
            defeitos.bindAll({ordem}).exec();
        }
        t.commit();
    }

    if (pedido.deleteFromCatalogue) {
        // Each step in a transaction of its own; every pair of "?" takes the range.
        const auto exclui = [&](const QStringList& comandos) {
            db::Transaction t(db);
            db::Query q(db);
            for (const QString& sql : comandos) {
                q.prepare(sql);
                for (qsizetype i = sql.count(u'?') / 2; i > 0; --i)
                    q.bind(de).bind(ate);
                q.exec();
            }
            t.commit();
        };
        anuncia("Excluindo Associações...5/7");
        exclui({QStringLiteral("DELETE FROM MANASSOC WHERE (A_COD >= ? AND A_COD <= ?) OR "
                               "(A_CODA >= ? AND A_CODA <= ?)"),
                QStringLiteral("DELETE FROM MANASSOCIA WHERE (A_COD >= ? AND A_COD <= ?) OR "
                               "(A_ASS >= ? AND A_ASS <= ?)")});
        anuncia("Excluindo Km dos Veículos...6/7");
        exclui({QStringLiteral("DELETE FROM MANKMSER WHERE K_SER >= ? AND K_SER <= ?")});
        anuncia("Excluindo Cadastro do Serviço...7/7");
        exclui({QStringLiteral("DELETE FROM MANSERVI WHERE S_COD >= ? AND S_COD <= ?")});
    }
    return linhas;
}

} // namespace maintenance
