/*
 * Brings stored km counters into line with the fuellings in MANABAST, and removes executed
 * services for good. KmAdjustment hands out vehicles() for adjust() to treat one at a time; the
 * odometer settled first feeds the plan rows of single-execution services. ExecutionKmCalculation
 * measures the km between consecutive executions, and saveExecutions writes those it marked
 * inconsistent. The corrections share one scheme: compare in whole km, update only while the value
 * read still stands, otherwise ask alreadyHolds whether the target is there already.
 * deleteExecutedServices runs in separately committed steps, the later ones relying on what the
 * earlier ones left.
 */
#include "maintenance/km_adjustments/km_adjustment.h"

#include "maintenance/service_catalogue/service_catalogue.h"

#include "core/generic.h"
#include "core/number_format.h"
#include "db/transaction.h"
#include "db/writes.h"

namespace maintenance {

namespace {

// The width is a minimum that aligns the list columns: rightJustified does not cut here, so a
// longer number keeps its digits and pushes the rest of the line to the right.
QString number(Fixed value, const QString& mask, int width) {
    return controls::formatNumber(value, mask).rightJustified(width, u' ');
}

QString thousands1(Fixed value) {
    return number(value, QStringLiteral("#,##0.0"), 11);
}

QString decimal1(Fixed value) {
    return number(value, QStringLiteral("#0.0"), 9);
}

// A missing date gives ten blanks, the width of dd/MM/yyyy, so the columns after it stay aligned.
QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, u' ');
}

QString blanks(int n) {
    return QString(n, u' ');
}

// " AND <coluna> >= ?" / " AND <coluna> <= ?" for the bounds given, in the order they are bound.
QString rangeClause(const QString& column, const QString& from, const QString& to) {
    // The column name goes into the SQL text as it is, so it must be a constant of the code; the
    // bounds travel as parameters. With from "010", to empty and column S_COD the result is " AND
    // S_COD >= ?", with one placeholder to bind.
    QString sql;
    if (!from.isEmpty())
        sql += QStringLiteral(" AND %1 >= ?").arg(column);
    if (!to.isEmpty())
        sql += QStringLiteral(" AND %1 <= ?").arg(column);
    return sql;
}

// After a guarded correction matched nothing: whether the counter already holds `target`, the
// same correction made first by another workstation, rather than a change of another kind.
bool alreadyHolds(db::Database& db, const QString& sql, std::initializer_list<QVariant> key,
                  Fixed target) {
    // Compared in whole km, so a counter at 1200.4 already holds a target of 1200.9. A row that is
    // gone gives false, and the callers then report it as changed.
    db::Query q(db);
    q.exec(sql, key);
    return q.next() && wholeKm(q.fixed(0)) == wholeKm(target);
}

// Workstations adjusting the same vehicle wait here for one another until the commit: the later
// one then finds its counters adjusted. Fuellings take no part: the corrections stay guarded by
// the values read.
void lockAdjustment(db::Database& db, const AdjustedVehicle& v) {
    // The company is part of the key, so equal fleet numbers of two companies do not wait for one
    // another. The code is trimmed so that padded and unpadded forms meet on the same lock.
    db::lockForWriting(db, {db::LockKind::VehicleKm, v.C_EMP + u'|' + v.C_COD.trimmed()});
}

// Must test the bounds exactly as rangeClause does, and be called after the parameters that stand
// before the clause. Placeholders are filled by position, so a different test here would leave one
// unbound or shift the others.
void bindRange(db::Query& q, const QString& from, const QString& to) {
    if (!from.isEmpty())
        q.bind(from);
    if (!to.isEmpty())
        q.bind(to);
}

} // namespace

// Integer division of the scaled value drops the fraction: 1234.9 gives 1234 and -0.5 gives 0.
// Compared this way, 1234.1 and 1234.9 are equal, while 1234.9 and 1235.0 are not.
qint64 wholeKm(Fixed km) {
    return km.raw() / Fixed::Scale;
}

// ---- odometer and km plan

KmAdjustment::KmAdjustment(db::Database& db, const KmAdjustmentFilter& filter)
    : db_(db)
    , filter_(filter)
    , referenceRead_(db)
    , planRead_(db)
    , lastExecutionRead_(db)
    , kmRunRead_(db) {
    // A vehicle bound of blanks becomes empty, which rangeClause reads as no bound; any other
    // keeps its padding, because vehicle codes are compared as stored. Service bounds are trimmed.
    // This must come before planRead_ is prepared, since the SQL text depends on which service
    // bounds are empty.
    filter_.firstVehicle =
        filter_.firstVehicle.trimmed().isEmpty() ? QString() : filter_.firstVehicle;
    filter_.lastVehicle = filter_.lastVehicle.trimmed().isEmpty() ? QString() : filter_.lastVehicle;
    filter_.firstService = filter_.firstService.trimmed();
    filter_.lastService = filter_.lastService.trimmed();
    // The highest odometer of the vehicle's last fuelling day; no row counted: no fuelling.
    referenceRead_.prepare(QStringLiteral(
        "SELECT MAX(A.A_HFI), COUNT(*) FROM MANABAST A WHERE A.A_EMP = ? AND A.A_CAR = ? AND "
        "A.A_DAT = (SELECT MAX(B.A_DAT) FROM MANABAST B WHERE B.A_EMP = ? AND B.A_CAR = ?)"));
    // The km plan rows of the vehicle's own company: the rows of a fleet number in another
    // company belong to that company's vehicle.
    planRead_.prepare(
        QStringLiteral("SELECT K.K_SER, K.K_KM, K.K_UEX FROM MANKMSER K JOIN MANSERVI "
                       "S ON S.S_COD = K.K_SER WHERE K.K_EMP = ? AND K.K_CAR = ? AND "
                       "S.S_CAR = ?") +
        rangeClause(QStringLiteral("K.K_SER"), filter_.firstService, filter_.lastService) +
        QStringLiteral(" ORDER BY K.K_SER"));
    // A null E_TOL counts as 'N' and takes part; 'V' is left out. MAX without GROUP BY returns a
    // row even when nothing matches, with a null date that adjust() sees as invalid.
    lastExecutionRead_.prepare(QStringLiteral(
        "SELECT MAX(E.E_DFI) FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE WHERE "
        "M.M_EMP = ? AND M.M_CAR = ? AND E.E_SER = ? AND COALESCE(E.E_TOL, 'N') <> 'V'"));
    // The day of the last execution is included and there is no upper limit.
    kmRunRead_.prepare(
        QStringLiteral("SELECT A_HKM FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                       "A_DAT >= ?"));
}

// The C_KM read here is also the guard of the odometer update in adjust(): a vehicle whose
// odometer moves between the two calls is not overwritten.
QList<AdjustedVehicle> KmAdjustment::vehicles() {
    db::Query q(db_);
    q.prepare(QStringLiteral("SELECT C_EMP, C_COD, C_KM FROM MANCARRO WHERE C_CON = 'A'") +
              rangeClause(QStringLiteral("C_COD"), filter_.firstVehicle, filter_.lastVehicle) +
              QStringLiteral(" ORDER BY C_EMP, C_COD"));
    bindRange(q, filter_.firstVehicle, filter_.lastVehicle);
    q.exec();
    QList<AdjustedVehicle> out;
    while (q.next())
        out.append({q.text(0), q.text(1), q.fixed(2)});
    return out;
}

// Works in two transactions, odometer first and km plan second, because the plan comparison needs
// the odometer that resulted. Without filter_.save the lines are still built but nothing is
// written. The prepared queries are reused from one vehicle to the next, so each is finished as
// soon as its rows are taken.
VehicleAdjustment KmAdjustment::adjust(const AdjustedVehicle& v) {
    VehicleAdjustment out;
    out.vehicle = v;
    Fixed odometer = v.C_KM;
    std::optional<Fixed> reference;
    referenceRead_.bindAll({v.C_EMP, v.C_COD, v.C_EMP, v.C_COD}).exec();
    // The aggregate returns one row even for a vehicle never fuelled, so the count is what tells a
    // missing reference from a reference of zero.
    if (referenceRead_.next() && referenceRead_.integer(1) > 0)
        reference = referenceRead_.fixed(0);
    referenceRead_.finish();

    if (reference) {
        OdometerAdjustment h{v.C_KM, *reference};
        // An odometer of 120000.4 against a reference of 120000.9 is left alone: both are 120000
        // in whole km.
        if (filter_.save && wholeKm(h.current) != wholeKm(h.reference)) {
            db::Transaction t(db_);
            lockAdjustment(db_, v);
            h.corrected =
                db::updateGuarded(db_, QStringLiteral("MANCARRO"),
                                  {{QStringLiteral("C_KM"), h.reference.toVariant()}},
                                  QStringLiteral("C_EMP = ? AND C_COD = ?"), {v.C_EMP, v.C_COD},
                                  {{QStringLiteral("C_KM"), v.C_KM.toVariant()}}) > 0;
            // When the guarded update matches no row, either the counter already holds the
            // reference, which is as good as having written it, or it holds something else and the
            // vehicle goes into `changed`.
            const bool done =
                h.corrected ||
                alreadyHolds(db_,
                             QStringLiteral("SELECT C_KM FROM MANCARRO WHERE C_EMP = ? AND "
                                            "C_COD = ?"),
                             {v.C_EMP, v.C_COD}, h.reference);
            t.commit();
            // The plan rows below are compared with this value. It moves only once the stored
            // odometer is known to hold the reference; when nothing is saved, or after a conflict,
            // it stays at the km read by vehicles().
            if (done)
                odometer = h.reference;
            else
                out.changed << QStringLiteral("%1 (hodômetro)").arg(v.C_COD.trimmed());
        }
        out.odometer = h;
    }

    struct PlanRow {
        QString K_SER;
        Fixed K_KM;
        QDate K_UEX;
    };
    // The rows are copied out and planRead_ finished before the loop runs other statements. They
    // are read before the second lock is taken, so another workstation may change one in between;
    // the K_KM kept here guards each update against that.
    QList<PlanRow> rows;
    planRead_.bindAll(
        {v.C_EMP, v.C_COD, filter_.sequential ? QStringLiteral("S") : QStringLiteral("U")});
    bindRange(planRead_, filter_.firstService, filter_.lastService);
    planRead_.exec();
    while (planRead_.next())
        rows.append({planRead_.text(0), planRead_.fixed(1), planRead_.date(2)});
    planRead_.finish();

    // One transaction covers the plan corrections of the vehicle, so they are committed together.
    // It is optional because a run that does not save opens none and takes no lock.
    std::optional<db::Transaction> t;
    if (filter_.save) {
        t.emplace(db_);
        lockAdjustment(db_, v);
    }
    for (const PlanRow& l : std::as_const(rows)) {
        // Both values start equal, so a single-execution service already executed shows no
        // difference and is not written. One not yet executed, with K_KM 49200 and the odometer at
        // 50000, gets current 49200 below and is corrected to 50000.
        ServiceKmAdjustment s{l.K_SER, odometer, odometer};
        if (!filter_.sequential) {
            // A single-execution service not yet executed counts towards the odometer.
            if (!l.K_UEX.isValid())
                s.current = l.K_KM;
        } else {
            // A sequential service counts the km run since its last execution. If that was on
            // 10/03 and the vehicle has A_HKM 300.5 that day and 450.0 on 15/03, the counter
            // should hold 750.5.
            s.current = l.K_KM;
            lastExecutionRead_.bindAll({v.C_EMP, v.C_COD, l.K_SER}).exec();
            QDate last;
            if (lastExecutionRead_.next())
                last = lastExecutionRead_.date(0);
            lastExecutionRead_.finish();
            if (last.isValid()) {
                // Summed here in fixed point: the server's sum of decimals may carry noise.
                Fixed sum;
                kmRunRead_.bindAll({v.C_EMP, v.C_COD, QVariant(last)}).exec();
                while (kmRunRead_.next())
                    sum += kmRunRead_.fixed(0);
                kmRunRead_.finish();
                s.corrected = sum;
            } else if (reference) {
                // Never executed, so the full distance of the vehicle counts. The reference itself
                // is used, not `odometer`, which may still be the uncorrected value.
                s.corrected = *reference;
            } else {
                continue; // never executed on a vehicle never fuelled: nothing to compare with
            }
        }
        // Whenever the two differ, s.current is the K_KM read, the same value that guards the
        // update. `saved` stays false when another workstation made the same correction first, and
        // nothing is reported then.
        if (filter_.save && wholeKm(s.current) != wholeKm(s.corrected)) {
            s.saved = db::updateGuarded(db_, QStringLiteral("MANKMSER"),
                                        {{QStringLiteral("K_KM"), s.corrected.toVariant()}},
                                        QStringLiteral("K_EMP = ? AND K_CAR = ? AND K_SER = ?"),
                                        {v.C_EMP, v.C_COD, l.K_SER},
                                        {{QStringLiteral("K_KM"), l.K_KM.toVariant()}}) > 0;
            if (!s.saved && !alreadyHolds(db_,
                                          QStringLiteral("SELECT K_KM FROM MANKMSER WHERE K_EMP = "
                                                         "? AND K_CAR = ? AND K_SER = ?"),
                                          {v.C_EMP, v.C_COD, l.K_SER}, s.corrected))
                out.changed << QStringLiteral("%1 serviço %2").arg(v.C_COD.trimmed(), l.K_SER);
        }
        // Appended whether or not it differed or was saved, so the caller has to compare current
        // and corrected to pick out the adjusted services.
        out.services.append(s);
    }
    if (t)
        t->commit();
    return out;
}

// The last column is reference minus current: 1000.0 against 1200.0 shows 200.0, so a positive
// figure means the odometer is behind the fuellings.
QString odometerLine(const QString& vehicle, const OdometerAdjustment& h) {
    return generic::ajusta_texto(vehicle, 8) + blanks(3) + thousands1(h.current) + blanks(3) +
           thousands1(h.reference) + blanks(3) + thousands1(h.reference - h.current);
}

// The difference is corrected minus current, the same direction as in odometerLine. The closing
// asterisk is unconditional: it does not tell whether the service differed or was saved.
QString serviceKmLine(const QString& vehicle, const ServiceKmAdjustment& s) {
    return generic::ajusta_texto(vehicle, 8) + blanks(3) + s.K_SER + blanks(3) +
           thousands1(s.current) + blanks(2) + thousands1(s.corrected) + blanks(2) +
           thousands1(s.corrected - s.current) + QStringLiteral("  *");
}

// ---- km recorded on past executions

QList<AdjustableService> servicesToAdjust(db::Database& db, const QString& ser1,
                                          const QString& ser2) {
    // Trimmed once for both the SQL text and the binding, so the two agree on which bounds exist.
    // WHERE 1 = 1 gives the range clause something to follow, as each of its parts starts with
    // AND, and stands alone when there are no bounds.
    const QString from = ser1.trimmed(), to = ser2.trimmed();
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT S_COD, S_ZKM FROM MANSERVI WHERE 1 = 1") +
              rangeClause(QStringLiteral("S_COD"), from, to) + QStringLiteral(" ORDER BY S_COD"));
    bindRange(q, from, to);
    q.exec();
    QList<AdjustableService> out;
    while (q.next())
        out.append({q.text(0), q.text(1) == u"S"});
    return out;
}

ExecutionKmCalculation::ExecutionKmCalculation(db::Database& db, const QString& company)
    : company_(company.trimmed())
    , executionsRead_(db)
    , kmRunRead_(db) {
    // executions() depends on this order: by vehicle and then end date, the row before is the
    // previous execution on the same vehicle. E_OSE settles executions that ended on the same day.
    executionsRead_.prepare(QStringLiteral(
        "SELECT E.E_OSE, E.E_DFI, M.M_CAR, E.E_SER, E.E_DES, E.E_HKM FROM MANMOVIM M JOIN "
        "MANSEXEC E ON E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = E.E_SER WHERE M.M_EMP = ? "
        "AND E.E_SER = ? AND COALESCE(E.E_TOL, 'N') <> 'V' ORDER BY M.M_EMP, M.M_CAR, E.E_SER, "
        "E.E_DFI, E.E_OSE"));
    kmRunRead_.prepare(
        QStringLiteral("SELECT A_HKM FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                       "A_DAT >= ? AND A_DAT <= ?"));
}

// Two passes: the executions are first read into the list and the query finished, then each is
// measured against its neighbour in the list. An execution whose predecessor is on another vehicle
// keeps an invalid `previous`, zero measured km and is not marked inconsistent.
QList<ExecutionAdjustment> ExecutionKmCalculation::executions(const QString& service) {
    QList<ExecutionAdjustment> out;
    executionsRead_.bindAll({company_, service}).exec();
    while (executionsRead_.next()) {
        ExecutionAdjustment e;
        e.E_OSE = executionsRead_.integer(0);
        e.E_DFI = executionsRead_.date(1);
        e.M_CAR = executionsRead_.text(2);
        e.E_SER = executionsRead_.text(3);
        e.E_DES = executionsRead_.text(4);
        e.recorded = executionsRead_.fixed(5);
        out.append(e);
    }
    executionsRead_.finish();
    for (int i = 0; i < out.size(); ++i) {
        ExecutionAdjustment& e = out[i];
        if (i == 0 || out.at(i - 1).M_CAR != e.M_CAR)
            continue; // the first execution on a vehicle has nothing to compare with
        e.previous = out.at(i - 1).E_DFI;
        Fixed sum;
        // The day of the previous execution is left out and the day of this one included, so a
        // fuelling on a boundary day counts in one interval only. Executions on 01/03 and 20/03
        // add up the fuellings from 02/03 to 20/03; two on the same day give an empty interval and
        // a sum of zero.
        kmRunRead_.bindAll({company_, e.M_CAR, QVariant(e.previous.addDays(1)), QVariant(e.E_DFI)})
            .exec();
        while (kmRunRead_.next())
            sum += kmRunRead_.fixed(0);
        kmRunRead_.finish();
        e.measured = sum;
        // A measured distance below one whole km, as when there were no fuellings in between, says
        // nothing against the recorded one. Recorded 500.0 against measured 812.5 is inconsistent;
        // recorded 812.0 is not, since both are 812.
        e.inconsistent = wholeKm(e.measured) != 0 && wholeKm(e.recorded) != wholeKm(e.measured);
    }
    return out;
}

// Here the difference is recorded minus measured, the opposite direction from the odometer and
// plan lines: positive means too much km was recorded. The first execution on a vehicle shows a
// blank previous date, and its difference is the recorded km.
QString executionAdjustmentLine(const ExecutionAdjustment& e) {
    return QStringList{generic::ajusta_texto(QString::number(e.E_OSE), 8),
                       dateText(e.E_DFI),
                       generic::ajusta_texto(e.M_CAR, 8),
                       generic::ajusta_texto(e.E_SER, 3),
                       generic::ajusta_texto(e.E_DES, 40),
                       decimal1(e.recorded),
                       dateText(e.previous),
                       decimal1(e.measured),
                       e.inconsistent ? QStringLiteral("*") : QStringLiteral(" "),
                       decimal1(e.recorded - e.measured)}
        .join(u' ');
}

// A row that cannot be written does not stop the others: it is noted in `changed` and the loop
// goes on to the single commit. `saved` counts the rows written here, not those another
// workstation had already corrected.
ExecutionSaveResult saveExecutions(db::Database& db, const QList<ExecutionAdjustment>& executions) {
    ExecutionSaveResult out;
    db::Transaction t(db);
    for (const ExecutionAdjustment& e : executions) {
        if (!e.inconsistent)
            continue;
        // The guard is the E_HKM read by executions(). The value is rounded to one decimal, and
        // alreadyHolds must be given the same rounded value, since rounding can carry it to the
        // next whole km: 99.96 becomes 100.0.
        if (db::updateGuarded(db, QStringLiteral("MANSEXEC"),
                              {{QStringLiteral("E_HKM"), e.measured.rounded(1).toVariant()}},
                              QStringLiteral("E_OSE = ? AND E_SER = ?"), {e.E_OSE, e.E_SER},
                              {{QStringLiteral("E_HKM"), e.recorded.toVariant()}}) > 0)
            ++out.saved;
        else if (!alreadyHolds(db,
                               QStringLiteral("SELECT E_HKM FROM MANSEXEC WHERE E_OSE = ? AND "
                                              "E_SER = ?"),
                               {e.E_OSE, e.E_SER}, e.measured.rounded(1)))
            out.changed << QStringLiteral("O/S %1 serviço %2").arg(e.E_OSE).arg(e.E_SER);
    }
    t.commit();
    return out;
}

// ---- definitive deletion of executed services

QString deletionLine(const DeletionLine& l) {
    // With each field at its width the line has 94 characters, the description ending at the 93rd.
    // For a deleted order left(93) drops the closing blank, so the asterisk lands right after the
    // description column.
    const QString line = generic::ajusta_texto(QString::number(l.E_OSE), 8) + u' ' +
                         dateText(l.E_DFI) + u' ' + generic::ajusta_texto(l.M_CAR, 8) + u' ' +
                         generic::ajusta_texto(l.E_SER, 3) + u' ' +
                         generic::ajusta_texto(l.E_DES, 60) + u' ';
    return l.orderDeleted ? line.left(93) + QStringLiteral(" *") : line;
}

// Both bounds are checked for being filled before either is looked up, so a missing second code is
// reported ahead of an unknown first one. The order of the bounds is not tested: a reversed range
// passes and then matches no row.
std::optional<Refusal> checkServiceDeletion(db::Database& db, const ServiceDeletion& request) {
    const std::pair<QString, const char*> bounds[] = {{request.firstService, "ser1"},
                                                      {request.lastService, "ser2"}};
    for (const auto& [code, field] : bounds)
        if (code.trimmed().isEmpty())
            return Refusal{QString::fromLatin1(field), ServiceRangeMissing};
    for (const auto& [code, field] : bounds)
        if (!readService(db, code))
            return Refusal{QString::fromLatin1(field), QStringLiteral("Serviço não encontrado.")};
    return std::nullopt;
}

QString nothingDeletedMessage(const ServiceDeletion& request) {
    return QStringLiteral("Nenhum Serviço Executado entre os Serviços %1 e %2. Nada foi excluído.")
        .arg(request.firstService.trimmed(), request.lastService.trimmed());
}

// `lines` changes meaning along the way: the rows found, then the rows actually deleted, then with
// orderDeleted settled. A failure in a later step leaves the earlier ones committed.
ServiceDeletionResult deleteExecutedServices(db::Database& db, const ServiceDeletion& request,
                                             const DeletionStep& step) {
    const QString from = request.firstService.trimmed(), to = request.lastService.trimmed();
    ServiceDeletionResult result;
    if ((result.refusal = checkServiceDeletion(db, request)))
        return result;
    QList<DeletionLine>& rows = result.lines;
    // The callback is optional, and an empty std::function must not be called. It gets the live
    // list: empty at 1/7, the rows found at 2/7 and the deleted ones from 3/7 on.
    const auto announce = [&](const char* text) {
        if (step)
            step(QString::fromUtf8(text), rows);
    };

    announce("Lendo Serviços Executados...1/7");
    {
        // Each row is read in the transaction that deletes it, under its lock: the rows listed
        // are the rows deleted, as they were when deleted.
        db::Transaction t(db);
        const QString company = request.company.trimmed();
        // Locks by the same conditions as the SELECT below and inside the same transaction; taken
        // after the read, the lock would let a row change between being listed and being deleted.
        db::lockRows(db, QStringLiteral("MANSEXEC"),
                     QStringLiteral("E_OSE IN (SELECT M_OSE FROM MANMOVIM WHERE M_EMP = ?) AND "
                                    "E_SER >= ? AND E_SER <= ?"),
                     {company, from, to});
        db::Query q(db);
        q.exec(QStringLiteral("SELECT E.E_OSE, E.E_DFI, M.M_CAR, E.E_SER, E.E_DES FROM MANMOVIM M "
                              "JOIN MANSEXEC E ON E.E_OSE = M.M_OSE WHERE M.M_EMP = ? AND "
                              "E.E_SER >= ? AND E.E_SER <= ? ORDER BY E.E_OSE, E.E_SER"),
               {company, from, to});
        while (q.next())
            rows.append({q.integer(0), q.date(1), q.text(2), q.text(3), q.text(4)});
        q.finish();
        announce("Excluindo Serviços Executados...2/7");
        db::Query d(db);
        d.prepare(QStringLiteral("DELETE FROM MANSEXEC WHERE E_OSE = ? AND E_SER = ?"));
        QList<DeletionLine> deleted;
        for (const DeletionLine& l : std::as_const(rows)) {
            d.bindAll({l.E_OSE, l.E_SER}).exec();
            // A row that went meanwhile is not said deleted.
            if (d.rowsAffected() > 0)
                deleted.append(l);
        }
        t.commit();
        // Replaced only after the commit, so the order steps and the caller work from deletions
        // that are final.
        rows = deleted;
    }

    announce("Lendo Ordem de Serviço...3/7");
    QList<qint64> orders;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = ?"));
        // Order 1500 with services 010 and 020 keeps one row when the range is 010 to 010, and so
        // stays. With 010 to 020 its two lines are both flagged, but the order enters `orders`
        // once.
        for (DeletionLine& l : rows) {
            q.bindAll({l.E_OSE}).exec();
            l.orderDeleted = q.next() && q.integer(0) == 0;
            q.finish();
            if (l.orderDeleted && !orders.contains(l.E_OSE))
                orders << l.E_OSE;
        }
    }

    announce("Excluindo Ordem de Serviço e Executantes...4/7");
    {
        db::Transaction t(db);
        db::Query headers(db), executors(db), defeitos(db);
        // Checked again here: a service stored meanwhile keeps the order, and an order entered
        // again under its number, of another company or vehicle, is not the one emptied.
        headers.prepare(QStringLiteral("DELETE FROM MANMOVIM WHERE M_OSE = ? AND M_EMP = ? AND "
                                       "M_CAR = ? AND NOT EXISTS (SELECT 1 FROM MANSEXEC WHERE "
                                       "E_OSE = ?)"));
        // MANEXECU and MANDEFEI are matched by order number alone, with none of the checks in the
        // header statement. They may run only after the header was deleted, or they would strip an
        // order that stays.
        executors.prepare(QStringLiteral("DELETE FROM MANEXECU WHERE X_OSE = ?"));
        defeitos.prepare(QStringLiteral("DELETE FROM MANDEFEI WHERE D_OSE = ?"));
        for (qint64 order : std::as_const(orders)) {
            QString vehicle;
            for (const DeletionLine& l : std::as_const(rows))
                if (l.E_OSE == order)
                    vehicle = l.M_CAR;
            headers.bindAll({order, request.company.trimmed(), vehicle, order}).exec();
            // The header did not match, so the order stays with its executors and defects. The
            // flag is withdrawn from each of its lines, or the list would mark it as deleted.
            if (headers.rowsAffected() == 0) {
                for (DeletionLine& l : rows)
                    if (l.E_OSE == order)
                        l.orderDeleted = false;
                continue;
            }
            executors.bindAll({order}).exec();
            defeitos.bindAll({order}).exec();
        }
        t.commit();
    }

    if (request.deleteFromCatalogue) {
        // Each step in a transaction of its own; every pair of "?" takes the range.
        // Returns the rows the last statement deleted.
        const auto deleteAll = [&](const QStringList& statements) {
            db::Transaction t(db);
            db::Query q(db);
            qint64 deleted = 0;
            for (const QString& sql : statements) {
                q.prepare(sql);
                // The MANASSOC statement has four placeholders, so it takes from, to, from, to. A
                // statement added here must keep its placeholders in such pairs.
                for (qsizetype i = sql.count(u'?') / 2; i > 0; --i)
                    q.bind(from).bind(to);
                q.exec();
                deleted = q.rowsAffected();
            }
            t.commit();
            return deleted;
        };
        // A service can stand on either side of an association, hence the two ranges in each
        // statement. The catalogue goes last: a run stopped between steps leaves services without
        // associations or plan rows, not the reverse.
        announce("Excluindo Associações...5/7");
        deleteAll({QStringLiteral("DELETE FROM MANASSOC WHERE (A_COD >= ? AND A_COD <= ?) OR "
                                  "(A_CODA >= ? AND A_CODA <= ?)"),
                   QStringLiteral("DELETE FROM MANASSOCIA WHERE (A_COD >= ? AND A_COD <= ?) OR "
                                  "(A_ASS >= ? AND A_ASS <= ?)")});
        announce("Excluindo Km dos Veículos...6/7");
        // Unlike the executed services, these rows are not limited to request.company: the range
        // leaves the km plan of every company.
        deleteAll({QStringLiteral("DELETE FROM MANKMSER WHERE K_SER >= ? AND K_SER <= ?")});
        announce("Excluindo Cadastro do Serviço...7/7");
        result.catalogueRows =
            deleteAll({QStringLiteral("DELETE FROM MANSERVI WHERE S_COD >= ? AND S_COD <= ?")});
    }
    return result;
}

} // namespace maintenance
