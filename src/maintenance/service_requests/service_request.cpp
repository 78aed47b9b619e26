/*
 * Checks, writes, deletes and lists service requests with SQL of its own, and answers two look-ups
 * on a vehicle: its odometer on a day and its last revision. A refused rule comes back as a value,
 * a Refusal or a list of warnings, and an empty optional means go on. Saving and deleting open a
 * transaction, run their checks inside it and commit as the last database step, so a refusal on
 * the way leaves the tables as they were. A request is spread over MANMOVIM for the header and
 * MANDEFEI for the defects, tied by the order number.
 */
#include "maintenance/service_requests/service_request.h"

#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "maintenance/service_catalogue/service_catalogue.h"

namespace maintenance {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The final odometers of the vehicle's fuellings of one day, last first.
QList<Fixed> fuellingOdometers(db::Database& db, const QString& vehicle, const QDate& day) {
    QList<Fixed> out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HFI FROM MANABAST WHERE A_CAR = ? AND A_DAT = ? "
                          "ORDER BY A_SEQ DESC, A_EMP DESC"),
           {vehicle, day});
    while (q.next())
        out << q.fixed(0);
    return out;
}

// The last fuelling day of the vehicle up to `day` (strictly before it with `before`).
QDate lastFuellingDay(db::Database& db, const QString& vehicle, const QDate& day, bool before) {
    return db::toDate(db::scalar(
        db,
        before ? QStringLiteral("SELECT MAX(A_DAT) FROM MANABAST WHERE A_CAR = ? AND A_DAT < ?")
               : QStringLiteral("SELECT MAX(A_DAT) FROM MANABAST WHERE A_CAR = ? AND A_DAT <= ?"),
        {vehicle, day}));
}

} // namespace

// Example: the last day has readings 0 and 5200, last first, so 5200 is returned. If that day has
// a single fuelling reading 0 and the fuelling day before it has 5100 and 5000, the answer is
// 5100.
Fixed chassisKmOn(db::Database& db, const QString& vehicle, const QDate& day) {
    if (!day.isValid() || vehicle.trimmed().isEmpty())
        return {};
    const QDate last = lastFuellingDay(db, vehicle, day, false);
    if (!last.isValid())
        return {};
    // Only the last fuelling and the one before it count: at most two reads of one day each.
    QList<Fixed> odometers = fuellingOdometers(db, vehicle, last);
    if (!odometers.first().isZero())
        return odometers.first();
    if (odometers.size() > 1)
        return odometers.at(1);
    const QDate previous = lastFuellingDay(db, vehicle, last, true);
    if (!previous.isValid())
        return {};
    return fuellingOdometers(db, vehicle, previous).first();
}

// The request's own number is left out of the search, so the check also works once its row is in
// the table, which is how saveRequest uses it.
std::optional<Refusal> refuseSimultaneousRequest(db::Database& db, const QString& P_OSS,
                                                 qint64 number, const QDate& day,
                                                 const QString& vehicle) {
    if (number <= 0 || vehicle.trimmed().isEmpty())
        return std::nullopt;
    QVariant other;
    QString text;
    if (P_OSS == u"N") {
        if (!day.isValid())
            return std::nullopt;
        other = db::scalar(db,
                           QStringLiteral("SELECT MIN(M_OSE) FROM MANMOVIM WHERE M_DAB = ? AND "
                                          "M_CAR = ? AND M_SIT = 'A' AND M_OSE <> ?"),
                           {day, vehicle, number});
        text = QStringLiteral("Nesta data, o veículo ");
    } else if (P_OSS == u"9") {
        other = db::scalar(db,
                           QStringLiteral("SELECT MIN(M_OSE) FROM MANMOVIM WHERE M_CAR = ? AND "
                                          "M_SIT IN ('A', 'P') AND M_OSE <> ?"),
                           {vehicle, number});
        text = QStringLiteral("O veículo ");
    } else {
        return std::nullopt;
    }
    // MIN over no matching rows gives NULL rather than no row, so both forms of "nothing found"
    // are tested.
    if (!other.isValid() || other.isNull())
        return std::nullopt;
    return Refusal{{},
                   text + vehicle + QStringLiteral(" já possui uma Solicitação de Serviço Aberta") +
                       Crlf + Crlf + QStringLiteral("Solicitação ") +
                       QString::number(db::toInteger(other))};
}

// A number of 0 or less gives neither acceptance nor a warning, so a caller must tell that case
// apart itself; saveRequest does so by calling only for a positive number.
ComplaintCheck checkComplaint(db::Database& db, const QString& company, qint64 number,
                              qint64 request) {
    ComplaintCheck c;
    if (number <= 0)
        return c;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT CD_OK, CD_OS_NUM, CD_DAT FROM COM_DEFEITOS WHERE CD_EMP = ? "
                          "AND CD_NUM = ?"),
           {company, number});
    if (!q.next()) {
        c.warnings << QStringLiteral("Reclamação não encontrada");
        return c;
    }
    if (q.text(0) == u"S")
        c.warnings << QStringLiteral("Reclamação negativa (sem identificação de defeitos)");
    const qint64 servedBy = q.integer(1);
    // A complaint already tied to this same request passes, and 0 means that no order has answered
    // it. This warning and the one above can both be present.
    if (servedBy > 0 && servedBy != request)
        c.warnings << QStringLiteral("Reclamação já atendida pela O/S Nº ") +
                          QString::number(servedBy);
    c.accepted = c.warnings.isEmpty();
    if (c.accepted)
        c.date = q.date(2);
    return c;
}

// Works on copies of the header and the defects and hands them back only after the commit, so a
// refused save leaves the caller's data as it was typed, number included.
SaveResult saveRequest(db::Database& db, WorkOrderHeader& header, QList<WorkOrderDefect>& defects,
                       bool autoNumber, const QString& P_OSS) {
    SaveResult r;
    WorkOrderHeader c = header;
    c.M_SIT = QStringLiteral("A");
    c.M_NAT = QStringLiteral("P");
    c.M_DFE = QDate();
    c.M_HFE.clear();
    c.M_TAN.clear();
    c.M_BOM.clear();
    QList<WorkOrderDefect> rows;
    // A line with a blank D_SET is dropped before numbering: of three lines with the second blank,
    // two are stored, with D_SEQ 1 and 2.
    for (const WorkOrderDefect& d : std::as_const(defects))
        if (!d.D_SET.trimmed().isEmpty())
            rows << d;
    db::Transaction t(db);
    const auto refused = [&](const Refusal& why) {
        r.refusal = why;
        return r;
    };
    if (auto why = refuseOrderVehicle(db, c.M_CAR, c.M_EMP, VehicleNotActive))
        return refused(*why);
    if (auto why = refuseUnknownPeople(db, c))
        return refused(*why);
    if (c.M_NRECL > 0) {
        const ComplaintCheck complaint = checkComplaint(db, c.M_EMP, c.M_NRECL, c.M_OSE);
        if (!complaint.accepted)
            return refused({QStringLiteral("reclama1"), complaint.warnings.value(0)});
        c.M_DRECL = complaint.date;
    }
    if (auto why = refuseUnknownDefectCodes(db, rows, QStringLiteral("Grupo não encontrado")))
        return refused(*why);
    try {
        // From here on c.M_OSE is the number written, which under autoNumber can differ from the
        // one proposed. The check below, the defects and the result must read it after this call.
        insertNewOrder(db, c.M_EMP, c, autoNumber);
    } catch (const db::DuplicateKey&) {
        r.refusal.message =
            QStringLiteral("Tentativa de violação de Chave Primária !\r\nSolicitação de "
                           "Serviço %1 já existe. Nada foi gravado.\r\nTabela MANMOVIM")
                .arg(c.M_OSE);
        return r;
    }
    // Checked under the numbering lock that every writer of a new request or order holds, with
    // the number taken: a second open request of the vehicle cannot slip in meanwhile.
    if (auto why = refuseSimultaneousRequest(db, P_OSS, c.M_OSE, c.M_DAB, c.M_CAR.trimmed()))
        return refused({QStringLiteral("car"), why->message});
    // Prepared once and run for each row; the six values must be bound in the order of the
    // columns, while D_NAT and D_DEF are constants in the statement.
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, "
                             "D_NAT, D_DEF) VALUES (?, ?, ?, ?, ?, ?, 'F', 0)"));
    for (int i = 0; i < rows.size(); ++i) {
        WorkOrderDefect& d = rows[i];
        d.D_SEQ = i + 1;
        d.D_NAT = QStringLiteral("F");
        d.D_DEF = 0;
        q.bind(c.M_OSE).bind(d.D_SEQ).bind(d.D_SET).bind(d.D_GRU).bind(d.D_TIP).bind(d.D_DES);
        q.exec();
        d.saved = true;
    }
    t.commit();
    header = c;
    defects = rows;
    r.saved = true;
    r.number = c.M_OSE;
    return r;
}

std::optional<Refusal> deleteRequest(db::Database& db, const WorkOrder& loaded) {
    const qint64 number = loaded.header.M_OSE;
    db::Transaction t(db);
    // Must come before the status test: once the stored order is known to match the loaded one,
    // the status in `loaded` can stand for the stored one.
    if (auto why = refuseChangedOrder(db, loaded, KeyAction::Deletion))
        return why;
    if (loaded.header.M_SIT != u"A")
        return Refusal{{},
                       QStringLiteral("Atenção !  A Solicitação de Serviço %1 não está "
                                      "mais aberta. Nada foi excluído.")
                           .arg(number)};
    // One number clears the header and its dependent rows in the four tables; all four run before
    // the commit, so either the whole request goes or nothing does.
    for (const char* sql :
         {"DELETE FROM MANMOVIM WHERE M_OSE = ?", "DELETE FROM MANDEFEI WHERE D_OSE = ?",
          "DELETE FROM MANSEXEC WHERE E_OSE = ?", "DELETE FROM MANEXECU WHERE X_OSE = ?"})
        db::execute(db, QString::fromLatin1(sql), {number});
    t.commit();
    return std::nullopt;
}

std::optional<db::ListRequest> requestList(const WorkOrderFilter& filter, int column) {
    // The position in this map is the column of the list: column 5, the vehicle, sorts by M_EMP,
    // M_CAR, M_DAB. The tenth column has no entry and so ends in nullopt. Keep the entries in step
    // with the first nine columns of the SELECT.
    static const db::OrderMap orders{
        {QStringLiteral("M_EMP"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_SIT"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_DAB"), QStringLiteral("M_CAR")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_HAB"), QStringLiteral("M_DAB")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_REV"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_CAR"), QStringLiteral("M_DAB")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_CHA"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_MOT"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_LIN"), QStringLiteral("M_OSE")},
    };
    const std::optional<QString> order = orders.orderBy(column);
    if (!order)
        return std::nullopt;
    db::ListRequest r;
    r.sql = QStringLiteral("SELECT M_OSE, M_SIT, M_DAB, M_HAB, M_REV, M_CAR, M_CHA, M_MOT, M_LIN, "
                           "D_DES FROM MANMOVIM JOIN MANDEFEI ON D_OSE = M_OSE WHERE M_EMP = ?");
    // Values are matched to the question marks by position: the company belongs to the first one,
    // and the filter's conditions are added after it. The ordering has to be appended last, after
    // every condition.
    r.values << filter.company;
    addPeriodAndVehicles(r, filter);
    // The defects of one request keep their order within it.
    r.sql += *order + QStringLiteral(", D_SEQ");
    return r;
}

LastRevision lastRevision(db::Database& db, const QString& vehicle) {
    LastRevision u;
    {
        db::Query q(db);
        // The latest closing within the highest company; an order without a closing date counts
        // as the oldest.
        q.exec(QStringLiteral(
                   "SELECT M.M_OSE, S.S_COD, S.S_DE1, M.M_DFE FROM MANMOVIM M JOIN MANSEXEC E ON "
                   "E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = E.E_SER WHERE M.M_CAR = ? AND "
                   "COALESCE(S.S_NIVEL, ' ') <> '1' AND S.S_TIP = 'R' ORDER BY M.M_EMP DESC, "
                   "CASE WHEN M.M_DFE IS NULL THEN 0 ELSE 1 END DESC, M.M_DFE DESC, M.M_OSE DESC"),
               {vehicle});
        if (!q.next())
            return u;
        u.order = q.integer(0);
        u.service = q.text(1);
        u.description = q.text(2);
        u.date = q.date(3);
    }
    db::Query q(db);
    q.exec(QStringLiteral("SELECT X_EXE FROM MANEXECU WHERE X_OSE = ? AND X_SER = ?"),
           {u.order, u.service});
    if (q.next())
        u.executor = q.text(0);
    return u;
}

// An unknown code and a known one of another type get different messages; only S_TIP "R" passes,
// the same type lastRevision looks for.
std::optional<Refusal> refuseRevisionService(db::Database& db, const QString& code) {
    const std::optional<ServiceRecord> s = readService(db, code);
    if (!s)
        return Refusal{{}, QStringLiteral("Serviço não encontrado")};
    if (s->S_TIP != u"R")
        return Refusal{{}, QStringLiteral("Serviço não é de Revisão")};
    return std::nullopt;
}

} // namespace maintenance
