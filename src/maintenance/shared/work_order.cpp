/*
 * Reads maintenance work orders and writes them through their whole life: opening, adding and
 * judging lines, closing in full or in part, cancelling and reopening. An order is a header row in
 * MANMOVIM with defect lines in MANDEFEI, executed services in MANSEXEC and executors in MANEXECU,
 * and a loaded WorkOrder carries all four. The functions that change a stored order open a
 * transaction, lock the header row, compare what is stored with what the user loaded or named,
 * write, and commit last, so a refusal on the way returns before the commit. Where lines are to be
 * numbered, the numbering lock is taken before the header row. Executing a service also moves the
 * vehicle's counters in MANKMSER and MANCARRO; the MANSEXEC row records what was taken, so that
 * deleting the service or cancelling the order can give it back.
 */
#include "maintenance/shared/work_order.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/counters.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "lookups/tanks_pumps.h"
#include "maintenance/catalogues/catalogues.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/vehicles.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <tuple>

namespace maintenance {

namespace {

// An invalid date becomes a null that still carries the date type, so the column receives NULL and
// the parameter keeps its type.
QVariant dateValue(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// The grid's hours are "hh:mm"; a blank one is stored empty, as an open order's closing time.
QString timeText(const QString& h) {
    // Only a value that is exactly ":" after trimming counts as blank: " : " becomes empty, while
    // "08:30" and a half-filled "08:" pass through unchanged.
    return h.trimmed() == u":" ? QString() : h;
}

const QString OrderField = QStringLiteral("ose");

// The table name is filled in because MANSEXEC and MANSEXEC_TEMP are read with the same columns.
// serviceOfRow takes these columns by position, so a column added or moved here has to be matched
// there.
const QString SelectServices =
    QStringLiteral("SELECT E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, E_ZER, E_TOL, E_HKM, "
                   "E_HEX, E_COM, E_REP, E_ZKM FROM %1 WHERE E_OSE = ? ORDER BY E_OSE, E_SER");

WorkOrderService serviceOfRow(const db::Query& q, bool saved) {
    WorkOrderService s;
    s.E_SER = q.text(0);
    s.E_DES = q.text(1);
    s.E_TIP = int(q.integer(2));
    s.E_DIN = q.date(3);
    s.E_HIN = q.text(4);
    s.E_DFI = q.date(5);
    s.E_HFI = q.text(6);
    // Anything but "N" counts as applying to the plan, an empty text included. The raw text is
    // kept in `recorded`, so this reading does not hide a change of the stored value.
    s.appliesToPlan = q.text(7) != u"N";
    // The column holds more than the two actions shown: Baixar_Km_Servico also writes "S" and "N"
    // into it, and both read back as "T" here.
    s.action = q.text(8) == u"V" ? QStringLiteral("V") : QStringLiteral("T");
    // The stored values of the execution, kept unconverted for columnsOf to compare. Their order
    // follows the members of `recorded`, not the SELECT, hence the positions 9, 11, 12 and then
    // 10.
    s.recorded = {q.fixed(9), q.fixed(11), q.fixed(12), q.integer(10),
                  q.text(7),  q.text(8),   q.text(13)};
    s.saved = saved;
    return s;
}

// The readings of an order's rows; `suffix` locks them (forUpdate) inside a writing transaction.
std::optional<WorkOrderHeader> headerRow(db::Database& db, qint64 number,
                                         const QString& suffix = {}) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, M_ME1, "
                          "M_ME2, M_ME3, M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_TAN, M_BOM, "
                          "M_NRECL, M_DRECL FROM MANMOVIM WHERE M_OSE = ?") +
               suffix,
           {number});
    if (!q.next())
        return std::nullopt;
    WorkOrderHeader c;
    c.M_EMP = q.text(0);
    c.M_OSE = q.integer(1);
    c.M_SIT = q.text(2);
    c.M_NAT = q.text(3);
    c.M_DAB = q.date(4);
    c.M_HAB = q.text(5);
    // A null type becomes -1 because 0 is a real type, the first entry of orderTypes();
    // orderTypeText then gives an empty text for it.
    c.M_TIP = q.isNull(6) ? -1 : int(q.integer(6));
    c.M_REV = q.text(7);
    c.M_ME1 = int(q.integer(8));
    c.M_ME2 = int(q.integer(9));
    c.M_ME3 = int(q.integer(10));
    c.M_CAR = q.text(11);
    c.M_CHA = q.fixed(12);
    c.M_MOT = q.text(13);
    c.M_LIN = q.text(14);
    c.M_DFE = q.date(15);
    c.M_HFE = q.text(16);
    c.M_TAN = q.text(17);
    c.M_BOM = q.text(18);
    c.M_NRECL = q.integer(19);
    c.M_DRECL = q.date(20);
    return c;
}

// The rows come out marked saved, which is what makes closeOrder pass over them and sameLines
// compare them. With `suffix` from forUpdate the rows read stay locked until the caller's
// transaction ends.
QList<WorkOrderDefect> defectRows(db::Database& db, qint64 number, const QString& suffix = {}) {
    QList<WorkOrderDefect> out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT D_SEQ, D_SET, D_GRU, D_DES, D_TIP, D_NAT, D_DEF FROM MANDEFEI "
                          "WHERE D_OSE = ? ORDER BY D_OSE, D_SEQ") +
               suffix,
           {number});
    while (q.next()) {
        WorkOrderDefect d;
        d.D_SEQ = q.integer(0);
        d.D_SET = q.text(1);
        d.D_GRU = q.text(2);
        d.D_DES = q.text(3);
        d.D_TIP = int(q.integer(4));
        d.D_NAT = q.text(5);
        d.D_DEF = q.integer(6);
        d.saved = true;
        out.append(d);
    }
    return out;
}

// `table` is spliced into the statement and cannot be bound, so it must be a fixed table name and
// not something typed.
QList<WorkOrderService> serviceRows(db::Database& db, const QString& table, qint64 number,
                                    const QString& suffix = {}) {
    // Rows of MANSEXEC_TEMP are not executions yet. Left unsaved, they are ignored when an order
    // is compared with the database and are written to MANSEXEC when it is closed.
    const bool saved = table == u"MANSEXEC";
    QList<WorkOrderService> out;
    db::Query q(db);
    q.exec(SelectServices.arg(table) + suffix, {number});
    while (q.next())
        out.append(serviceOfRow(q, saved));
    return out;
}

QList<WorkOrderExecutor> executorRows(db::Database& db, qint64 number, const QString& suffix = {}) {
    QList<WorkOrderExecutor> out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT X_SER, X_EXE, X_DIN, X_HIN, X_DFI, X_HFI FROM MANEXECU "
                          "WHERE X_OSE = ? ORDER BY X_OSE, X_SER") +
               suffix,
           {number});
    while (q.next()) {
        WorkOrderExecutor x;
        x.X_SER = q.text(0);
        x.X_EXE = q.text(1);
        // MANEXECU holds the executor's code but not the name, so a single blank stands in its
        // place. columnsOf leaves the name out for the same reason: filling it in later must not
        // look like a change.
        x.name = QStringLiteral(" ");
        x.X_DIN = q.date(2);
        x.X_HIN = q.text(3);
        x.X_DFI = q.date(4);
        x.X_HFI = q.text(5);
        x.saved = true;
        out.append(x);
    }
    return out;
}

// The columns of a stored line that the forms show or its undo uses.
auto columnsOf(const WorkOrderDefect& d) {
    // std::tie holds references to the line's members, so the tuple is good only while the line
    // lives. sameLines builds and compares two of them in one expression.
    return std::tie(d.D_SEQ, d.D_SET, d.D_GRU, d.D_DES, d.D_TIP, d.D_NAT, d.D_DEF);
}
auto columnsOf(const WorkOrderService& s) {
    // appliesToPlan and action are absent because both are derived from `recorded`, which is
    // compared in its raw form.
    return std::tie(s.E_SER, s.E_DES, s.E_TIP, s.E_DIN, s.E_HIN, s.E_DFI, s.E_HFI, s.recorded);
}
auto columnsOf(const WorkOrderExecutor& x) {
    return std::tie(x.X_SER, x.X_EXE, x.X_DIN, x.X_HIN, x.X_DFI, x.X_HFI);
}

// The stored lines `stored` are those of `loaded` marked saved that `isLine` takes, in any order
// (executors of one code have no order of their own). With `needed`, there must be one.
template <class Line, class Take>
bool sameLines(QList<Line> stored, const QList<Line>& loaded, const Take& isLine,
               bool needed = false) {
    // `stored` is the function's own copy, so lines can be dropped from it and struck off as they
    // are matched.
    stored.removeIf([&](const Line& l) { return !isLine(l); });
    bool any = false;
    for (const Line& l : loaded) {
        // A line not yet saved exists only in the caller's memory, so its absence from the
        // database is no difference.
        if (!l.saved || !isLine(l))
            continue;
        any = true;
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const Line& now) {
            return columnsOf(now) == columnsOf(l);
        });
        if (same == stored.end())
            return false;
        // Each match is used up, which makes the comparison count duplicates. Stored A, A against
        // loaded A leaves one A over and the answer is false; loaded A, A against stored A fails
        // at the second search.
        stored.erase(same);
    }
    // Lines left over were added or altered elsewhere since the load. With `needed`, a line that
    // is missing from both sides is refused too, so nobody acts on a line that the loaded order
    // never held.
    return stored.isEmpty() && (any || !needed);
}

// The filter for comparing a whole order; it is generic so that one object serves defects,
// services and executors.
const auto everyLine = [](const auto&) { return true; };

// The refusal of `action` unless the header of the order loaded, read again with its row locked
// until the transaction ends, is stored as loaded.
std::optional<Refusal> refuseChangedHeader(db::Database& db, const WorkOrderHeader& loaded,
                                           KeyAction action) {
    std::optional<Refusal> r =
        unlessAsLoaded(headerRow(db, loaded.M_OSE, db::forUpdate(db)), loaded, action);
    // The refusal is pointed at the order number, since the order as a whole is out of date and no
    // single field is to blame.
    if (r)
        r->field = OrderField;
    return r;
}

void insertHeader(db::Database& db, const WorkOrderHeader& c) {
    db::Query q(db);
    // M_ME4, M_ME5 and M_ME6 are written as the literal 0. The other 21 columns are bound strictly
    // in the order listed, so a column added here needs its placeholder and its bind at the same
    // position.
    q.prepare(QStringLiteral(
        "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, M_ME1, "
        "M_ME2, M_ME3, M_ME4, M_ME5, M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_ME6, M_TAN, "
        "M_BOM, M_NRECL, M_DRECL) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    q.bind(c.M_EMP).bind(c.M_OSE).bind(c.M_SIT).bind(c.M_NAT).bind(c.M_DAB).bind(c.M_HAB);
    q.bind(c.M_TIP).bind(c.M_REV).bind(c.M_ME1).bind(c.M_ME2).bind(c.M_ME3);
    q.bind(c.M_CAR).bind(c.M_CHA).bind(c.M_MOT).bind(c.M_LIN).bind(c.M_DFE).bind(c.M_HFE);
    q.bind(c.M_TAN).bind(c.M_BOM).bind(c.M_NRECL).bind(c.M_DRECL);
    q.exec();
}

// Number and sequence come from the caller, which holds the numbering, and not from the line:
// d.D_SEQ is ignored.
void insertDefect(db::Database& db, qint64 number, qint64 seq, const WorkOrderDefect& d) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, "
                               "D_NAT, D_DEF) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {number, seq, d.D_SET, d.D_GRU, d.D_TIP, d.D_DES, d.D_NAT, d.D_DEF});
}

// An order closed or cancelled no longer changes in the entry: the words its load shows.
std::optional<Refusal> refuseClosedStatus(const QString& status) {
    // "F" is closed in full and "C" cancelled. A partially closed order, "P", passes, which is why
    // closeOrder can be run on it again, while refuseNotOpen has to rule it out by itself.
    if (status == u"F")
        return Refusal{QStringLiteral("ose"),
                       QStringLiteral("Ordem de Serviço TOTALMENTE encerrada ")};
    if (status == u"C")
        return Refusal{QStringLiteral("ose"),
                       QStringLiteral("Ordem de Serviço encontra-se CANCELADA ")};
    return std::nullopt;
}

// What the header's exits refuse, for a header about to be written: an opening date after
// today, the vehicle (active, of the order's company), the people and the line, a top-up tank or
// pump that is not one of lubricant.
std::optional<Refusal> refuseOrderHeader(db::Database& db, const WorkOrderHeader& h) {
    // An invalid opening date is let through here; only a real date later than today is refused.
    if (h.M_DAB.isValid() && h.M_DAB > Clock::today())
        return Refusal{QStringLiteral("daa"), FutureDate};
    // VehicleNotFound is also given as the text for an inactive vehicle, so from here an inactive
    // vehicle and an unknown one read the same to the user.
    if (auto r = refuseOrderVehicle(db, h.M_CAR, h.M_EMP, registry::VehicleNotFound))
        return r;
    if (auto r = refuseUnknownPeople(db, h))
        return r;
    // The lookup's message is kept but the field is replaced, so that the refusal points at this
    // form's tank field. The pump below is treated alike.
    if (auto r = lookups::checkTank(db, h.M_TAN, lookups::Lubricant))
        return Refusal{QStringLiteral("rtan"), r->message};
    if (auto r = lookups::checkPump(db, h.M_BOM, lookups::Lubricant))
        return Refusal{QStringLiteral("rbom"), r->message};
    return std::nullopt;
}

// What the lines' exits refuse, for the lines about to be written: a defect's sector or group,
// a service's date after today, an executor not registered.
std::optional<Refusal> refuseOrderLines(db::Database& db, const WorkOrder& o) {
    if (auto r = refuseUnknownDefectCodes(db, o.defects, DefectGroupNotFound))
        return r;
    // Only lines that closeOrder will insert are judged: unsaved and with a service code. A stored
    // line is not held against today's rules again, and an invalid start or end date is not
    // refused.
    for (const WorkOrderService& s : o.services)
        if (!s.saved && !s.E_SER.trimmed().isEmpty() &&
            ((s.E_DIN.isValid() && s.E_DIN > Clock::today()) ||
             (s.E_DFI.isValid() && s.E_DFI > Clock::today())))
            return Refusal{QStringLiteral("Lanca2"), FutureDate};
    // An executor without a code is not looked up, since closeOrder does not write it. A line
    // carrying the ExecutorWithoutService mark does have a code, so its employee is checked like
    // the others.
    for (const WorkOrderExecutor& x : o.executors)
        if (!x.saved && !x.X_SER.trimmed().isEmpty() && !readEmployee(db, x.X_EXE))
            return Refusal{QStringLiteral("Lanca3"), QStringLiteral("Executante não encontrado")};
    return std::nullopt;
}

// The lines of an order are numbered under a lock of their own, after the order's number and
// before the order's row.
db::NumberScope orderLines(qint64 number) {
    // The order's number is the key of the lock, so numbering the lines of one order does not hold
    // up another. Two writers that took this lock and the header row in opposite orders could
    // block each other.
    return {{}, number, db::LockKind::Lines};
}

// The highest line of the order, read under the lock every writer of its lines takes until its
// transaction ends, so the lines numbered after it cannot clash with another workstation's.
qint64 highestSequence(db::Database& db, qint64 number) {
    return db::nextNumber(db, QStringLiteral("MANDEFEI"), QStringLiteral("D_SEQ"),
                          QStringLiteral("D_OSE = ?"), {number}, orderLines(number)) -
           1;
}

} // namespace

const QStringList& orderTypes() {
    // The position in this list is what the rows store, not the digit in the text: 0 is "1 -
    // Largando" and 4 is "5 - Garagem (Corretiva)". Inserting or reordering an entry would change
    // the meaning of every stored type after it; new ones belong at the end.
    static const QStringList types{
        QStringLiteral("1 - Largando"),
        QStringLiteral("2 - Retorno a Garagem"),
        QStringLiteral("3 - Socorro"),
        QStringLiteral("4 - Revisao (Preventiva)"),
        QStringLiteral("5 - Garagem (Corretiva)"),
        QStringLiteral("6 - Reforma"),
    };
    return types;
}

QString orderTypeText(int type) {
    // Values outside the list, such as the -1 that stands for a null type, give an empty text
    // instead of reading past its end.
    return type >= 0 && type < orderTypes().size() ? orderTypes().at(type) : QString();
}

// This and the readers below take no lock, so what they return may be out of date by the time the
// user acts on it. The writing functions therefore read the rows again under lock and compare.
std::optional<WorkOrderHeader> readHeader(db::Database& db, qint64 number) {
    return headerRow(db, number);
}

QList<WorkOrderDefect> readDefects(db::Database& db, qint64 number) {
    return defectRows(db, number);
}

QList<WorkOrderService> readServices(db::Database& db, qint64 number) {
    // Executed services come first and win: a row of MANSEXEC_TEMP appears only while its code has
    // no row in MANSEXEC. With S1 executed and S1 and S2 in the temporary table, the result is S1
    // saved and S2 unsaved.
    QList<WorkOrderService> out = serviceRows(db, QStringLiteral("MANSEXEC"), number);
    QSet<QString> codes;
    for (const WorkOrderService& s : std::as_const(out))
        codes.insert(s.E_SER);
    for (const WorkOrderService& s : serviceRows(db, QStringLiteral("MANSEXEC_TEMP"), number))
        if (!codes.contains(s.E_SER)) {
            // Recording the code here as well keeps a second temporary row of the same service out
            // of the list.
            codes.insert(s.E_SER);
            out.append(s);
        }
    return out;
}

QList<WorkOrderExecutor> readExecutors(db::Database& db, qint64 number) {
    return executorRows(db, number);
}

// The header decides: without it nothing else is read, even if lines exist under that number. The
// braces are evaluated from left to right and follow the member order of WorkOrder.
std::optional<WorkOrder> readWorkOrder(db::Database& db, qint64 number) {
    std::optional<WorkOrderHeader> c = readHeader(db, number);
    if (!c)
        return std::nullopt;
    return WorkOrder{*c, readDefects(db, number), readServices(db, number),
                     readExecutors(db, number)};
}

// A number to show, not to use: it is read without a lock and another workstation may take it. The
// number that is stored comes from takeOrderNumber inside the transaction.
qint64 nextOrderNumber(db::Database& db) {
    return db::toInteger(db::scalar(db, QStringLiteral("SELECT MAX(M_OSE) FROM MANMOVIM"))) + 1;
}

// Decides what leaving the number field means. With 120 typed, a stored order 120 gives Stored
// with its header; otherwise automatic numbering gives NotFound, as the user may not choose
// numbers, and manual numbering gives NewTyped.
OrderNumberExit orderNumberExit(db::Database& db, qint64 typed, bool automatic, bool proposes) {
    using Kind = OrderNumberExit::Kind;
    if (typed > 0) {
        if (std::optional<WorkOrderHeader> c = readHeader(db, typed))
            return {Kind::Stored, std::move(c), typed};
        return {automatic ? Kind::NotFound : Kind::NewTyped, std::nullopt, typed};
    }
    // With nothing typed, a number is proposed only if numbering is automatic and the caller wants
    // a proposal; in the other cases the default result is returned.
    if (automatic && proposes)
        return {Kind::Proposed, std::nullopt, nextOrderNumber(db)};
    return {};
}

// The condition 1 = 1 makes the numbering run over all of MANMOVIM, so orders of different
// companies share one sequence. It must be called inside the transaction that inserts the order,
// because the lock is what keeps the number free until then.
qint64 takeOrderNumber(db::Database& db) {
    return db::nextNumber(db, QStringLiteral("MANMOVIM"), QStringLiteral("M_OSE"),
                          QStringLiteral("1 = 1"), {});
}

// Changes `header` before the insert has succeeded, so openOrder and closeOrder hand in a local
// copy; otherwise a failed insert would leave the caller's order with a number that was not
// stored.
qint64 insertNewOrder(db::Database& db, const QString& company, WorkOrderHeader& header,
                      bool autoNumber) {
    header.M_EMP = company;
    // A typed number takes the numbering lock too, so an automatic number read after it waits
    // for its commit and never clashes with it; a clash left is a true one and is not retried.
    const qint64 next = takeOrderNumber(db);
    if (autoNumber)
        header.M_OSE = next;
    insertHeader(db, header);
    return header.M_OSE;
}

// Looks for another open or partially closed order of the vehicle, on the given day or, with an
// invalid date, on any day. The order `number` is left out so that it does not find itself, and
// the lowest of several is returned.
std::optional<qint64> openOrderOfVehicle(db::Database& db, const QString& vehicle, qint64 number,
                                         const QDate& day) {
    QString sql = QStringLiteral("SELECT MIN(M_OSE) FROM MANMOVIM WHERE M_CAR = ? AND M_SIT IN "
                                 "('A', 'P') AND M_OSE <> ?");
    db::Query q(db);
    if (day.isValid()) {
        sql += QStringLiteral(" AND M_DAB = ?");
        q.prepare(sql).bind(vehicle).bind(number).bind(day).exec();
    } else {
        q.prepare(sql).bind(vehicle).bind(number).exec();
    }
    // MIN over no rows still returns one row, holding NULL, so the null test is the one that tells
    // that there is no such order.
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    return q.integer(0);
}

std::optional<OpenOrderRefusal> refuseOpenOrder(db::Database& db, const QString& P_OSS,
                                                const WorkOrderHeader& header) {
    // The message names the vehicle as given (the form's field, blanks and all).
    const QString vehicle = header.M_CAR;
    // Without a number there is no order to leave out of the search, and without a vehicle there
    // is nothing to search for. The caller must therefore have numbered the order first.
    if (header.M_OSE <= 0 || vehicle.trimmed().isEmpty())
        return std::nullopt;
    const QString crlf = QStringLiteral("\r\n");
    std::optional<qint64> other;
    QString text;
    // P_OSS chooses the rule. "N" allows one unfinished order per vehicle and opening date, and
    // "9" one per vehicle whatever the date; any other value sets no limit. Under "N" an order
    // without a valid opening date is not checked.
    if (P_OSS == u"N" && header.M_DAB.isValid()) {
        other = openOrderOfVehicle(db, vehicle.trimmed(), header.M_OSE, header.M_DAB);
        text = QStringLiteral("Nesta data, o veículo ") + vehicle +
               QStringLiteral(" já possui uma Ordem de Serviço Aberta ou Fechada Parcialmente");
    } else if (P_OSS == u"9") {
        other = openOrderOfVehicle(db, vehicle.trimmed(), header.M_OSE);
        text = QStringLiteral("O veículo ") + vehicle +
               QStringLiteral(" já possui uma Ordem de Serviço Aberta");
    }
    if (!other)
        return std::nullopt;
    return OpenOrderRefusal{
        {QStringLiteral("car"),
         text + crlf + QStringLiteral("Ordem de Serviço ") + QString::number(*other)},
        *other};
}

// Counts the complaints still waiting for an order. writeComplaintDefect sets CD_STA to 'A' when
// an order takes one, which removes it from this count.
qint64 openComplaints(db::Database& db, const QString& company, const QString& vehicle) {
    return db::toInteger(db::scalar(
        db,
        QStringLiteral("SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_CAR = ? AND "
                       "CD_OK = 'N' AND CD_STA IN ('0', 'R')"),
        {company, vehicle}));
}

// The inner join means that a code without its FOLFUNCA row counts as not found. If several
// companies share the code, the row of the lowest F_EMP is returned, whichever company the order
// belongs to.
std::optional<Employee> readEmployee(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F.F_EMP, F.F_NOM, FU.F_GR FROM FREFUNCI F JOIN FOLFUNCA FU ON "
                          "FU.F_CO = F.F_FUN WHERE F.F_COD = ? ORDER BY F.F_EMP"),
           {code});
    if (!q.next())
        return std::nullopt;
    return Employee{q.text(0), q.text(1), int(q.integer(2))};
}

namespace {
// `sql` must take one parameter and select three text columns in the order of BusLine's members;
// the first row wins, so the statement's ORDER BY settles which one that is.
std::optional<BusLine> readCode(db::Database& db, const QString& sql, const QString& code) {
    db::Query q(db);
    q.exec(sql, {code});
    if (!q.next())
        return std::nullopt;
    return BusLine{q.text(0), q.text(1), q.text(2)};
}
} // namespace

// The active flag is returned but not judged here, and refuseUnknownPeople tests only that the
// line exists, so an inactive line does not stop an order.
std::optional<BusLine> readBusLine(db::Database& db, const QString& code) {
    return readCode(
        db,
        QStringLiteral("SELECT L_EMP, L_DES, L_ATIVA FROM RECLINHA WHERE L_COD = ? ORDER BY L_EMP"),
        code);
}

// The tests run from the general to the particular: found, active, then of the order's company.
// The caller supplies the text for an inactive vehicle, as the forms word that case differently.
std::optional<Refusal> refuseOrderVehicle(db::Database& db, const QString& vehicle,
                                          const QString& company, const QString& inactive) {
    const std::optional<registry::Vehicle> v = registry::findVehicle(db, vehicle);
    const QString field = QStringLiteral("car");
    if (!v)
        return Refusal{field, registry::VehicleNotFound};
    if (v->C_CON != u"A")
        return Refusal{field, inactive};
    if (v->company() != company.trimmed())
        return Refusal{field, QStringLiteral("Veículo pertence a empresa ") + v->company()};
    return std::nullopt;
}

// Blank codes are allowed, so these fields are optional; a code that is filled in has to exist.
// The first failure is returned, in the order reviewer, bus line, driver.
std::optional<Refusal> refuseUnknownPeople(db::Database& db, const WorkOrderHeader& header) {
    if (!header.M_REV.trimmed().isEmpty() && !readEmployee(db, header.M_REV))
        return Refusal{QStringLiteral("rev"), QStringLiteral("Revisador não encontrado")};
    if (!header.M_LIN.trimmed().isEmpty() && !readBusLine(db, header.M_LIN))
        return Refusal{QStringLiteral("lin"), QStringLiteral("Linha não encontrada")};
    if (!header.M_MOT.trimmed().isEmpty() && !readEmployee(db, header.M_MOT))
        return Refusal{QStringLiteral("mot"), QStringLiteral("Motorista não encontrado")};
    return std::nullopt;
}

std::optional<Refusal> refuseUnknownDefectCodes(db::Database& db,
                                                const QList<WorkOrderDefect>& defects,
                                                const QString& groupNotFound,
                                                const QString& sectorField,
                                                const QString& groupField) {
    for (const WorkOrderDefect& d : defects) {
        // Stored lines are not checked again, and a blank sector means the row is not filled in. A
        // line with D_DEF above 0 comes from a complaint, and writeComplaintDefect gives it the
        // codes "00" whatever it holds, so its codes are not looked up.
        if (d.saved || d.D_SET.trimmed().isEmpty() || d.D_DEF > 0)
            continue;
        if (!registry::findInCatalogue(db, sectorCatalogue(), d.D_SET.trimmed()))
            return Refusal{sectorField, QStringLiteral("Setor não encontrado")};
        // The group is looked up even when blank, so a line with a sector but no group is refused
        // unless the catalogue has a blank entry.
        if (!registry::findInCatalogue(db, groupCatalogue(), d.D_GRU.trimmed()))
            return Refusal{groupField, groupNotFound};
    }
    return std::nullopt;
}

// The type is a position in orderTypes(), so 0 to 5 are accepted and the -1 of an empty choice is
// refused. The refusal names no field; serviceRefusal works in the same way.
std::optional<Refusal> defectRefusal(const WorkOrderDefect& d) {
    if (d.D_TIP < 0 || d.D_TIP >= orderTypes().size())
        return Refusal{{}, QStringLiteral("Informe o Tipo do Defeito")};
    return std::nullopt;
}

std::optional<Refusal> serviceRefusal(const WorkOrderService& s) {
    if (s.E_TIP < 0 || s.E_TIP >= orderTypes().size())
        return Refusal{{}, QStringLiteral("Informe o Tipo do Serviço")};
    return std::nullopt;
}

// `line` is the number the new executor would have, counted from 1, so the line numbered
// MaxExecutors is still accepted and the next one is not.
std::optional<Refusal> executorRefusal(int line) {
    if (line > MaxExecutors)
        return Refusal{{},
                       QStringLiteral("Atenção !  Esta Ordem de Serviço já tem o número máximo de "
                                      "executantes (%1).")
                           .arg(MaxExecutors)};
    return std::nullopt;
}

// Must run inside the caller's transaction, because the row locks it takes are what keep the order
// unchanged between this check and the writes. The header is locked before the lines, the same
// order refuseChangedLines uses.
std::optional<Refusal> refuseChangedOrder(db::Database& db, const WorkOrder& loaded,
                                          KeyAction action) {
    const qint64 number = loaded.header.M_OSE;
    const QString lock = db::forUpdate(db);
    if (auto why = refuseChangedHeader(db, loaded.header, action))
        return why;
    // Only MANSEXEC is read for the services. Temporary rows are loaded as unsaved and sameLines
    // passes over them, so a change in MANSEXEC_TEMP does not count as a change of the order.
    if (!sameLines(defectRows(db, number, lock), loaded.defects, everyLine) ||
        !sameLines(serviceRows(db, QStringLiteral("MANSEXEC"), number, lock), loaded.services,
                   everyLine) ||
        !sameLines(executorRows(db, number, lock), loaded.executors, everyLine))
        return changedElsewhere(action, OrderField);
    return std::nullopt;
}

namespace {

// The open order named by `order` (its number, company and opening date), its row locked until
// the transaction ends: a line added to it goes to that order only while it is open there.
std::optional<Refusal> refuseNotOpen(db::Database& db, const WorkOrderHeader& order) {
    const std::optional<WorkOrderHeader> now = headerRow(db, order.M_OSE, db::forUpdate(db));
    // A closed or cancelled order gets its own message first; what remains, such as a deleted or
    // partially closed order, falls to the general one below.
    if (now)
        if (auto why = refuseClosedStatus(now->M_SIT))
            return why;
    // The company and opening date are compared as well as the number, so that a line does not
    // land on an order that was altered under the same number since the user chose it.
    if (!now || now->M_SIT != u"A" || now->M_EMP != order.M_EMP.trimmed() ||
        now->M_DAB != order.M_DAB)
        return changedElsewhere(KeyAction::Storing, OrderField);
    return std::nullopt;
}

// The stored line of sequence `seq`, as stored.
WorkOrderDefect storedDefect(db::Database& db, qint64 number, qint64 seq) {
    // Read back instead of reusing what was sent, so the caller's line holds the columns exactly
    // as the database returns them and a later sameLines finds them equal. An unknown sequence
    // gives a default line.
    for (const WorkOrderDefect& d : defectRows(db, number))
        if (d.D_SEQ == seq)
            return d;
    return {};
}

// A line of the order loaded (the lines of the order that `isLine` takes, read under their
// locks by `stored`) is acted on only while the order's header and those lines are stored as
// loaded.
template <class Line, class Take>
std::optional<Refusal> refuseChangedLines(db::Database& db, const WorkOrder& loaded,
                                          const QList<Line>& lines, const Take& isLine,
                                          const std::function<QList<Line>()>& stored,
                                          KeyAction action) {
    // The header is locked first, and only then does `stored` run: it is passed as a function so
    // that the lines are read after the lock and not before it. Callers name Line explicitly
    // because it cannot be deduced from a lambda.
    if (auto why = refuseChangedHeader(db, loaded.header, action))
        return why;
    // Only the lines that `isLine` takes are compared, so a change to another line of the same
    // order does not block this action.
    if (!sameLines(stored(), lines, isLine, true))
        return changedElsewhere(action, OrderField);
    return std::nullopt;
}

} // namespace

// There are two ways to get nothing back. A refusal fills `refused`; a failed insert, caught by
// db::guarded, leaves it untouched. A caller has to treat an empty result with no refusal as a
// database failure.
std::optional<WorkOrderDefect> addDefect(db::Database& db, const WorkOrderHeader& order,
                                         const WorkOrderDefect& d,
                                         std::optional<Refusal>* refused) {
    db::Transaction t(db);
    const auto refuse = [&](const Refusal& why) -> std::optional<WorkOrderDefect> {
        if (refused)
            *refused = why;
        return std::nullopt;
    };
    // Runs before any lock is taken, so an unknown code is turned down without holding up other
    // workstations.
    if (auto why = refuseUnknownDefectCodes(db, {d}, DefectGroupNotFound, QStringLiteral("setor"),
                                            QStringLiteral("grupo")))
        return refuse(*why);
    // The order's numbering is locked before its row.
    const qint64 seq = highestSequence(db, order.M_OSE) + 1;
    if (auto why = refuseNotOpen(db, order))
        return refuse(*why);
    if (!db::guarded(db, [&] { insertDefect(db, order.M_OSE, seq, d); }))
        return std::nullopt;
    // Read before the commit, while this transaction still holds the order's locks, so the line
    // returned is the one just written.
    const WorkOrderDefect stored = storedDefect(db, order.M_OSE, seq);
    t.commit();
    return stored;
}

// The sequence numbers of the remaining lines are left as they are. `loaded` is not changed, so
// the caller has to drop the line from its own copy or read the order again.
std::optional<Refusal> deleteDefect(db::Database& db, const WorkOrder& loaded, qint64 seq) {
    const qint64 number = loaded.header.M_OSE;
    db::Transaction t(db);
    if (auto why = refuseChangedLines<WorkOrderDefect>(
            db, loaded, loaded.defects, [seq](const WorkOrderDefect& d) { return d.D_SEQ == seq; },
            [&] { return defectRows(db, number, db::forUpdate(db)); }, KeyAction::Deletion))
        return why;
    db::execute(db, QStringLiteral("DELETE FROM MANDEFEI WHERE D_OSE = ? AND D_SEQ = ?"),
                {number, seq});
    t.commit();
    return std::nullopt;
}

// Only D_NAT is written. Since `loaded` stays as it was and D_NAT is one of the compared columns,
// a second judgement of the same line with the same copy would be refused as changed elsewhere;
// the caller must refresh it in between.
std::optional<Refusal> judgeDefect(db::Database& db, const WorkOrder& loaded, qint64 seq,
                                   const QString& nat) {
    const qint64 number = loaded.header.M_OSE;
    db::Transaction t(db);
    if (auto why = refuseChangedLines<WorkOrderDefect>(
            db, loaded, loaded.defects, [seq](const WorkOrderDefect& d) { return d.D_SEQ == seq; },
            [&] { return defectRows(db, number, db::forUpdate(db)); }, KeyAction::Alteration))
        return why;
    db::execute(db, QStringLiteral("UPDATE MANDEFEI SET D_NAT = ? WHERE D_OSE = ? AND D_SEQ = ?"),
                {nat, number, seq});
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteExecutedService(db::Database& db, const WorkOrder& loaded,
                                             const QString& service, bool withExecutors) {
    const qint64 number = loaded.header.M_OSE;
    // Codes are compared trimmed on both sides, so padding in a stored or typed code does not hide
    // a match.
    const QString code = service.trimmed();
    db::Transaction t(db);
    if (auto why = refuseChangedLines<WorkOrderService>(
            db, loaded, loaded.services,
            [&](const WorkOrderService& s) { return s.E_SER.trimmed() == code; },
            [&] { return serviceRows(db, QStringLiteral("MANSEXEC"), number, db::forUpdate(db)); },
            KeyAction::Deletion))
        return why;
    // The executors that go with it, as loaded too.
    if (withExecutors &&
        !sameLines(executorRows(db, number, db::forUpdate(db)), loaded.executors,
                   [&](const WorkOrderExecutor& x) { return x.X_SER.trimmed() == code; }))
        return changedElsewhere(KeyAction::Deletion, OrderField);
    // Has to come before the DELETE: the undo reads the km, count and kind from the MANSEXEC row
    // that is about to go. Called without `cancel`, it also works out the date of the last
    // execution anew.
    Estornar_Km_Servico(db, number, code);
    db::execute(db, QStringLiteral("DELETE FROM MANSEXEC WHERE E_OSE = ? AND E_SER = ?"),
                {number, code});
    if (withExecutors)
        db::execute(db, QStringLiteral("DELETE FROM MANEXECU WHERE X_OSE = ? AND X_SER = ?"),
                    {number, code});
    t.commit();
    return std::nullopt;
}

// Executors are removed by service code, so all those sharing the code go together. One added to
// that code on another workstation since the load makes the comparison fail, and nothing is
// deleted.
std::optional<Refusal> deleteExecutors(db::Database& db, const WorkOrder& loaded,
                                       const QString& ser) {
    const qint64 number = loaded.header.M_OSE;
    const QString code = ser.trimmed();
    db::Transaction t(db);
    if (auto why = refuseChangedLines<WorkOrderExecutor>(
            db, loaded, loaded.executors,
            [&](const WorkOrderExecutor& x) { return x.X_SER.trimmed() == code; },
            [&] { return executorRows(db, number, db::forUpdate(db)); }, KeyAction::Deletion))
        return why;
    db::execute(db, QStringLiteral("DELETE FROM MANEXECU WHERE X_OSE = ? AND X_SER = ?"),
                {number, code});
    t.commit();
    return std::nullopt;
}

// Settles one execution against the vehicle's counter and returns what closeOrder records in
// MANSEXEC for the undo. The sum is the km run after the execution's end date; km of that day
// itself count as consumed. With K_KM at 9500 and 300 km since, 9200 are consumed and 300 stay on
// the counter.
KmExecution Baixar_Km_Servico(db::Database& db, const ExecutionLine& line, bool P_ZER) {
    Fixed kmSince = Fixed::fromVariant(db::scalar(
        db,
        QStringLiteral("SELECT SUM(A_HKM) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ? AND "
                       "A_DAT > ?"),
        {line.company, line.vehicle, dateValue(line.end)}));
    Fixed before;
    Fixed ceiling;
    qint64 executions = 0;
    QString oil = QStringLiteral("N");
    QString resets = QStringLiteral("N");
    bool counted = false; // a multiple service counted one more execution
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT K.K_KM, K.K_EXE, S.S_TET, S.S_TOL, S.S_ZKM, S.S_CAR, "
                              "S.S_DIA FROM MANKMSER K JOIN MANSERVI S ON S.S_COD = K.K_SER "
                              "WHERE K.K_CAR = ? AND K.K_SER = ?"),
               {line.vehicle, line.service});
        // A vehicle without a counter row for the service keeps the defaults: zero km, no count
        // and no reset. The updates further down then match no row.
        if (q.next()) {
            before = q.fixed(0);
            executions = q.integer(1);
            ceiling = q.fixed(2);
            oil = q.text(3) == u"S" ? QStringLiteral("S") : QStringLiteral("N");
            resets = q.text(4) == u"S" ? QStringLiteral("S") : QStringLiteral("N");
            // A service of kind "M" resets only at its S_DIA-th execution. With S_DIA 3, K_EXE
            // goes from 0 to 1 and from 1 to 2 without a reset; at 2 the test 3 < 3 fails and
            // S_ZKM decides as for other services.
            if (q.text(5) == u"M" && executions + 1 < q.integer(6)) {
                resets = QStringLiteral("N");
                ++executions;
                counted = true;
            }
        }
    }
    // With P_ZER only the excess over the ceiling is carried on, in place of the km since the
    // execution. A counter of 12000 with a ceiling of 10000 keeps 2000, and 10000 are recorded as
    // consumed.
    if (P_ZER && before > ceiling)
        kmSince = before - ceiling;

    KmExecution e;
    // The count recorded already includes this execution when it was counted as a multiple one;
    // otherwise it is the count before the reset. Estornar_Km_Servico relies on this when it
    // restores hex - 1 for "M" and hex for the rest.
    e.E_HEX = executions;
    e.E_ZER = line.appliesToPlan ? QStringLiteral("S") : QStringLiteral("N");
    e.E_TOL = line.isCheck ? QStringLiteral("V") : oil;
    const Fixed consumed = before - kmSince;
    // When more km were run since than the counter held, say 300 against 200, consumed would be
    // -100; the whole counter, 200, is recorded instead, and the reset below sets K_KM to 300
    // outright.
    e.E_HKM = consumed >= Fixed() ? consumed : before;
    e.E_ZKM = QStringLiteral("N");
    // A line outside the plan is recorded with E_ZER "N" and leaves the counters alone; that same
    // "N" later keeps the undo away from MANKMSER.
    if (!line.appliesToPlan)
        return e;

    if (resets == u"S") {
        e.E_ZKM = QStringLiteral("S");
        // Km run since the count was read stay on the counter: only what the execution consumed
        // leaves it.
        if (consumed >= Fixed())
            db::updateCounters(
                db, QStringLiteral("MANKMSER"), {db::addedTo(QStringLiteral("K_KM"), -consumed)},
                QStringLiteral("K_CAR = ? AND K_SER = ?"), {line.vehicle, line.service},
                {{QStringLiteral("K_PEN"), QStringLiteral("N")},
                 {QStringLiteral("K_EXE"), 0},
                 {QStringLiteral("K_UEX"), dateValue(line.end)}});
        else
            db::execute(db,
                        QStringLiteral("UPDATE MANKMSER SET K_PEN = 'N', K_KM = ?, K_EXE = 0, "
                                       "K_UEX = ? WHERE K_CAR = ? AND K_SER = ?"),
                        {kmSince.toVariant(), dateValue(line.end), line.vehicle, line.service});
    } else {
        // E_ZKM tells the undo what happened: "S" the km were reset, "M" one execution was
        // counted, "N" neither of the two.
        if (counted)
            e.E_ZKM = QStringLiteral("M");
        db::execute(db,
                    QStringLiteral("UPDATE MANKMSER SET K_PEN = 'N', K_EXE = ?, K_UEX = ? WHERE "
                                   "K_CAR = ? AND K_SER = ?"),
                    {executions, dateValue(line.end), line.vehicle, line.service});
    }
    // A check carries "V" in E_TOL, so checking an oil service does not reset the vehicle's oil
    // counters; only carrying it out does.
    if (e.E_TOL == u"S")
        db::execute(db, QStringLiteral("UPDATE MANCARRO SET C_MCA = 0, C_MME = 0 WHERE C_COD = ?"),
                    {line.vehicle});
    return e;
}

// Gives back what one execution took, using only what its MANSEXEC row recorded. It must run
// inside the caller's transaction and while that row and its MANMOVIM header, which supplies the
// vehicle, still exist. Returns false if there is no such execution.
bool Estornar_Km_Servico(db::Database& db, qint64 number, const QString& service,
                         const std::optional<OrderCancel>& cancel) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M.M_CAR, E.E_HKM, E.E_HEX, E.E_ZER, E.E_TOL, E.E_COM, E.E_REP, "
                          "E.E_ZKM FROM MANSEXEC E JOIN MANMOVIM M ON M.M_OSE = E.E_OSE "
                          "WHERE E.E_OSE = ? AND E.E_SER = ?"),
           {number, service.trimmed()});
    if (!q.next())
        return false;
    const QString vehicle = q.text(0);
    const Fixed hkm = q.fixed(1);
    const qint64 hex = q.integer(2);
    const bool applied = q.text(3) == u"S";
    const bool oil = q.text(4) == u"S";
    const Fixed com = q.fixed(5);
    const Fixed rep = q.fixed(6);
    // Rows written before the kind was recorded are undone as a zeroing.
    const QString kind = q.isNull(7) || q.text(7).isEmpty() ? QStringLiteral("S") : q.text(7);
    // The values are copied out and the read is ended before the same connection is used for the
    // writes below.
    q.finish();

    if (applied) {
        // A counted execution recorded the count after itself, so one is taken off: 2 goes back to
        // 1. A reset recorded the count it wiped, which is restored as it stands.
        QList<db::ColumnValue> sets{{QStringLiteral("K_EXE"), kind == u"M" ? hex - 1 : hex}};
        // When an order is cancelled K_UEX is left as it is; only the deletion of a single service
        // recomputes it. If no other applied execution is left, it becomes a null date.
        if (!cancel) {
            // The last execution left is the latest applied one of the vehicle and service on
            // any other order.
            const QVariant last = db::scalar(
                db,
                QStringLiteral("SELECT MAX(E.E_DFI) FROM MANSEXEC E JOIN MANMOVIM M ON M.M_OSE = "
                               "E.E_OSE WHERE M.M_CAR = ? AND E.E_SER = ? AND E.E_OSE <> ? AND "
                               "COALESCE(E.E_TOL, 'N') <> 'V'"),
                {vehicle, service.trimmed(), number});
            sets.append({QStringLiteral("K_UEX"), db::toDate(last).isValid()
                                                      ? QVariant(db::toDate(last))
                                                      : QVariant(QMetaType::fromType<QDate>())});
        }
        // The vehicle's row in every company, or in the cancelling one.
        QString where = QStringLiteral("K_CAR = ? AND K_SER = ?");
        QVariantList whereValues{vehicle, service.trimmed()};
        if (cancel) {
            where += QStringLiteral(" AND K_EMP = ?");
            whereValues << cancel->company;
        }
        // Only a reset took km off the counter, so only then are they added back. The amount is
        // added and not set, so km run since survive: 9200 added to a counter that now stands at
        // 450 gives 9650.
        if (kind == u"S")
            db::updateCounters(db, QStringLiteral("MANKMSER"),
                               {db::addedTo(QStringLiteral("K_KM"), hkm)}, where, whereValues,
                               sets);
        else
            db::updateGuarded(db, QStringLiteral("MANKMSER"), sets, where, whereValues);
    }
    // com and rep are the oil counters as closeOrder read them before the reset. They are added to
    // the present values, so 5000 recorded and 400 run since give 5400.
    if (oil)
        db::updateCounters(
            db, QStringLiteral("MANCARRO"),
            {db::addedTo(QStringLiteral("C_MCA"), com), db::addedTo(QStringLiteral("C_MME"), rep)},
            QStringLiteral("C_COD = ?"), {vehicle});
    return true;
}

namespace {

QString defectName(const WorkOrderDefect& d) {
    return QStringLiteral("Defeito %1/%2 %3").arg(d.D_SET, d.D_GRU, d.D_DES.trimmed());
}

// A complaint's defect line and the complaint marked as taken by the order; the caller runs both
// as one unit. The complaint is claimed first, only while no other order has taken it: one that
// another workstation's order took meanwhile throws, and the unit writes nothing.
void writeComplaintDefect(db::Database& db, const WorkOrderHeader& header, qint64 seq,
                          const WorkOrderDefect& d, const QString& user) {
    db::Query claim(db);
    // An order may claim a complaint that already carries its own number, so the claim can be
    // repeated for the same order without failing.
    claim.exec(QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = 'A', CD_OS_DAT = ?, "
                              "CD_OS_NUM = ?, CD_OS_OBS2 = ? WHERE CD_EMP = ? AND CD_NUM = ? AND "
                              "(CD_OS_NUM IS NULL OR CD_OS_NUM = 0 OR CD_OS_NUM = ?)"),
               {dateValue(header.M_DAB), header.M_OSE, user.trimmed(), header.M_EMP, d.D_DEF,
                header.M_OSE});
    // No row touched means that the complaint is gone or belongs to another order. The exception
    // is meant for the db::guarded around the call, which turns it into a skipped line.
    if (claim.rowsAffected() != 1)
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("Reclamação %1 já atendida por outra O/S.").arg(d.D_DEF));
    // The line is stored with sector and group "00" and type 0 whatever the form holds; D_DEF
    // stays as the link to the complaint. Only this copy is changed, not the caller's line.
    WorkOrderDefect ofComplaint = d;
    ofComplaint.D_SET = ofComplaint.D_GRU = QStringLiteral("00");
    ofComplaint.D_TIP = 0;
    insertDefect(db, header.M_OSE, seq, ofComplaint);
}

} // namespace

// A complaint that cannot be written is skipped and named in the result while the others go on. An
// empty list can also mean that the whole order was refused, so the caller must look at `refused`
// first.
QStringList addComplaintDefects(db::Database& db, const WorkOrderHeader& order,
                                QList<WorkOrderDefect>& defects, const QString& user,
                                std::optional<Refusal>* refused) {
    QStringList skipped;
    db::Transaction t(db);
    qint64 seq = highestSequence(db, order.M_OSE);
    if (auto why = refuseNotOpen(db, order)) {
        if (refused)
            *refused = why;
        return skipped;
    }
    for (WorkOrderDefect& d : defects) {
        // The sequence advances only after a success, which leaves no gap: from 4, with the second
        // of three complaints failing, the lines get 5 and 6. A written line is replaced by its
        // stored form.
        if (db::guarded(db, [&] { writeComplaintDefect(db, order, seq + 1, d, user); }))
            d = storedDefect(db, order.M_OSE, ++seq);
        else
            skipped << defectName(d);
    }
    t.commit();
    return skipped;
}

SaveResult openOrder(db::Database& db, WorkOrder& order, const QString& user,
                     const QString& P_OSS) {
    SaveResult r;
    // Header and defects are worked on as copies and handed back only after the commit, so a
    // refusal leaves the caller's order as it was.
    WorkOrderHeader header = order.header;
    // Whatever the form carried over, a new order starts open, with no closing date or time and no
    // M_NRECL or M_DRECL.
    header.M_SIT = QStringLiteral("A");
    header.M_DFE = QDate();
    header.M_HFE.clear();
    header.M_NRECL = 0;
    header.M_DRECL = QDate();
    QList<WorkOrderDefect> defects = order.defects;
    db::Transaction t(db);
    const auto refused = [&](const Refusal& why) {
        r.refusal = why;
        return r;
    };
    if (auto why = refuseOrderHeader(db, header))
        return refused(*why);
    if (auto why = refuseUnknownDefectCodes(db, defects, DefectGroupNotFound))
        return refused(*why);
    // The header goes in before the check for another open order, because that check needs the
    // number to leave this order out. A refusal after this point returns without a commit.
    insertNewOrder(db, header.M_EMP, header, true);
    // Under the numbering lock every writer of a new order holds, with the number taken.
    if (auto why = refuseOpenOrder(db, P_OSS, header))
        return refused(why->refusal);
    for (int i = 0; i < defects.size(); ++i) {
        WorkOrderDefect& d = defects[i];
        // The order has just been created in this transaction and has no lines, so its positions
        // serve as sequence numbers. A line that fails leaves a gap: with the second of three
        // skipped, 1 and 3 are stored.
        const qint64 seq = i + 1;
        const bool ok = db::guarded(db, [&] {
            if (d.D_DEF > 0) {
                writeComplaintDefect(db, header, seq, d, user);
            } else {
                insertDefect(db, header.M_OSE, seq, d);
            }
        });
        if (ok) {
            d.D_SEQ = seq;
            d.saved = true;
        } else {
            r.skipped << defectName(d);
        }
    }
    t.commit();
    order.header = header;
    order.defects = defects;
    r.saved = true;
    r.number = header.M_OSE;
    return r;
}

SaveResult closeOrder(db::Database& db, WorkOrder& order, const OrderClosing& f) {
    SaveResult r;
    WorkOrderHeader header = order.header;
    // A blank status means that the order has not been stored yet. This choice governs the rest: a
    // new order is inserted and numbered, a stored one is compared, locked and updated.
    const bool isNew = header.M_SIT.trimmed().isEmpty();
    header.M_SIT = f.total ? QStringLiteral("F") : QStringLiteral("P");
    header.M_DFE = f.date;
    header.M_HFE = timeText(f.time);
    db::Transaction t(db);
    const auto refused = [&](const Refusal& why) {
        r.refusal = why;
        return r;
    };
    // A stored order's numbering of lines is locked before its rows.
    qint64 seq = isNew ? 0 : highestSequence(db, header.M_OSE);
    // The stored status is looked at first so that an order closed or cancelled meanwhile gets its
    // own message. A row that has disappeared is left to refuseChangedOrder.
    if (!isNew) {
        // Loaded open or partially closed: another workstation may have closed or cancelled it,
        // or changed it otherwise, since.
        if (const std::optional<WorkOrderHeader> now =
                headerRow(db, header.M_OSE, db::forUpdate(db)))
            if (auto why = refuseClosedStatus(now->M_SIT))
                return refused(*why);
        // The comparison uses f.loaded because order.header already holds the user's edits and
        // would differ from the stored row. The lines need no second copy: the new ones are
        // unsaved and are passed over.
        if (auto why =
                refuseChangedOrder(db, {f.loaded, order.defects, order.services, order.executors},
                                   KeyAction::Alteration))
            return refused(*why);
        if (auto why = refuseClosedStatus(f.loaded.M_SIT))
            return refused(*why);
    }
    if (auto why = refuseOrderHeader(db, header))
        return refused(*why);
    if (auto why = refuseOrderLines(db, order))
        return refused(*why);
    // The header must be written or nothing is, so its errors end the closing. The lines further
    // down are guarded one by one, and a failure there only skips that line.
    try {
        if (isNew) {
            header.M_NRECL = 0;
            header.M_DRECL = QDate();
            insertNewOrder(db, header.M_EMP, header, f.autoNumber);
            // Under the numbering lock every writer of a new order holds, the number taken.
            if (auto why = refuseOpenOrder(db, f.P_OSS, header))
                return refused(why->refusal);
        } else {
            db::Query q(db);
            // M_EMP, M_ME1 to M_ME3, M_NRECL and M_DRECL are not in the list, so closing leaves
            // their stored values as they are.
            q.prepare(QStringLiteral(
                "UPDATE MANMOVIM SET M_SIT = ?, M_NAT = ?, M_DAB = ?, M_HAB = ?, M_TIP = ?, "
                "M_REV = ?, M_CAR = ?, M_CHA = ?, M_MOT = ?, M_LIN = ?, M_DFE = ?, M_HFE = ?, "
                "M_TAN = ?, M_BOM = ? WHERE M_OSE = ?"));
            q.bind(header.M_SIT)
                .bind(header.M_NAT)
                .bind(header.M_DAB)
                .bind(header.M_HAB)
                .bind(header.M_TIP);
            q.bind(header.M_REV)
                .bind(header.M_CAR)
                .bind(header.M_CHA)
                .bind(header.M_MOT)
                .bind(header.M_LIN);
            q.bind(header.M_DFE)
                .bind(header.M_HFE)
                .bind(header.M_TAN)
                .bind(header.M_BOM)
                .bind(header.M_OSE);
            q.exec();
            if (q.rowsAffected() != 1) {
                r.refusal.message =
                    QStringLiteral("Atenção !  A Ordem de Serviço %1 não existe mais. "
                                   "Nada foi gravado.")
                        .arg(header.M_OSE);
                return r;
            }
        }
    } catch (const db::DuplicateKey&) {
        // This is reached when a typed number is already in use. It has a handler of its own
        // because the user can put it right by choosing another number.
        r.refusal.message =
            QStringLiteral("Tentativa de violação de Chave Primária !\r\nOrdem de Serviço "
                           "%1 já existe. Nada foi gravado.\r\nTabela MANMOVIM")
                .arg(header.M_OSE);
        return r;
    } catch (const db::DbError&) {
        // The notice has shown the server's message.
        r.refusal.message = QStringLiteral("Atenção !  A Ordem de Serviço não pôde ser gravada. "
                                           "Nada foi gravado.");
        return r;
    }
    const qint64 number = header.M_OSE;

    QList<WorkOrderDefect> defects = order.defects;
    // A new order has its number only now, so its lines are locked here: after the order's number,
    // as orderLines asks. For a stored order the sequence was read at the start.
    if (isNew)
        seq = highestSequence(db, number);
    for (WorkOrderDefect& d : defects) {
        if (d.saved || d.D_SET.trimmed().isEmpty())
            continue;
        // The number is used up even if the insert fails, so a skipped defect leaves a gap in the
        // sequence.
        const qint64 nextSeq = ++seq;
        if (db::guarded(db, [&] { insertDefect(db, number, nextSeq, d); })) {
            d.D_SEQ = nextSeq;
            d.saved = true;
        } else {
            r.skipped << defectName(d);
        }
    }

    // The oil counters as they stand before any line resets them.
    Fixed mca, mme;
    {
        // Read once for all lines, so that each service records the same starting values even if
        // an earlier one in the loop has set the counters to zero. Without an active vehicle row
        // both stay at their defaults.
        db::Query q(db);
        q.exec(QStringLiteral("SELECT C_MCA, C_MME FROM MANCARRO WHERE C_COD = ? AND C_CON = 'A'"),
               {header.M_CAR});
        if (q.next()) {
            mca = q.fixed(0, 0);
            mme = q.fixed(1, 2);
        }
    }
    QList<WorkOrderService> services = order.services;
    for (WorkOrderService& s : services) {
        // Services loaded from MANSEXEC_TEMP are unsaved and so are executed here. Their temporary
        // rows are not deleted, but readServices hides them once MANSEXEC has the code.
        if (s.saved || s.E_SER.trimmed().isEmpty())
            continue;
        // The execution and its row are one unit: both stay or neither.
        const bool ok = db::guarded(db, [&] {
            // Runs before the INSERT because its result fills the row. Should the INSERT fail, the
            // guard takes the counter changes back with it, so no km are consumed without a
            // record.
            const KmExecution e = Baixar_Km_Servico(db,
                                                    {header.M_EMP, header.M_CAR, s.E_SER.trimmed(),
                                                     s.E_DFI, s.appliesToPlan, s.action == u"V"},
                                                    f.P_ZER);
            db::Query q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, "
                "E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP, E_ZKM) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            q.bind(number).bind(s.E_SER.trimmed()).bind(s.E_DES).bind(s.E_TIP).bind(s.E_DIN);
            q.bind(s.E_HIN).bind(s.E_DFI).bind(s.E_HFI).bind(e.E_HKM).bind(e.E_HEX);
            q.bind(e.E_ZER).bind(e.E_TOL).bind(mca).bind(mme).bind(e.E_ZKM);
            q.exec();
        });
        if (ok)
            s.saved = true;
        else
            r.skipped << QStringLiteral("Serviço %1 %2").arg(s.E_SER, s.E_DES.trimmed());
    }

    QList<WorkOrderExecutor> executors = order.executors;
    for (int i = 0; i < executors.size(); ++i) {
        WorkOrderExecutor& x = executors[i];
        if (x.saved || x.X_SER.trimmed().isEmpty())
            continue;
        // An executor without a service gets a code made from its place in the whole list, counted
        // from 1: the first becomes A01, the twelfth A12. Saved lines are counted too, so the code
        // depends on the order of the list.
        if (x.X_SER == ExecutorWithoutService)
            x.X_SER = QStringLiteral("A") + generic::preenche_zeros(QString::number(i + 1), 2);
        const bool ok = db::guarded(db, [&] {
            db::execute(db,
                        QStringLiteral("INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE, X_DIN, X_HIN, "
                                       "X_DFI, X_HFI) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {number, x.X_SER, x.X_EXE, dateValue(x.X_DIN), x.X_HIN, dateValue(x.X_DFI),
                         x.X_HFI});
        });
        if (ok)
            x.saved = true;
        else
            r.skipped << QStringLiteral("Executante %1 (%2)").arg(x.X_EXE, x.X_SER);
    }
    t.commit();
    // The caller's order takes the new state only after the commit. Lines that were skipped stay
    // unsaved in it, so closing a partially closed order again tries them once more.
    order.header = header;
    order.defects = defects;
    order.services = services;
    order.executors = executors;
    r.saved = true;
    r.number = number;
    return r;
}

// `saved` can be true while some lines were skipped; this text tells the user which ones are not
// in the database.
QString skippedLinesMessage(const QStringList& skipped) {
    return QStringLiteral("Atenção !  Não foram gravados:\r\n") +
           skipped.join(QStringLiteral("\r\n"));
}

namespace {

Refusal notClosed(qint64 number) {
    return {{},
            QStringLiteral("Atenção !  A Ordem de Serviço %1 não está mais encerrada. Nada foi "
                           "alterado.")
                .arg(number)};
}

// A closed order as loaded, locked until the transaction ends; the refusal when it is not.
std::optional<Refusal> refuseNotClosedAsLoaded(db::Database& db, const WorkOrder& loaded) {
    if (auto why = refuseChangedOrder(db, loaded, KeyAction::Alteration))
        return why;
    // The stored order has just been found equal to the loaded one, so testing the loaded status
    // is as good as testing the row. Both a partial and a full closing qualify.
    if (loaded.header.M_SIT != u"P" && loaded.header.M_SIT != u"F")
        return notClosed(loaded.header.M_OSE);
    return std::nullopt;
}

// Sets the status without looking at the present one; the callers have checked the order and hold
// its row locked.
void changeStatus(db::Database& db, qint64 number, const QString& status) {
    db::execute(db, QStringLiteral("UPDATE MANMOVIM SET M_SIT = ? WHERE M_OSE = ?"),
                {status, number});
}

} // namespace

// Cancelling gives back what each execution took and then removes services and executors. The
// header stays with status "C", and the defect lines are not deleted.
std::optional<Refusal> cancelOrder(db::Database& db, const WorkOrder& loaded) {
    const qint64 number = loaded.header.M_OSE;
    db::Transaction t(db);
    if (auto why = refuseNotClosedAsLoaded(db, loaded))
        return why;
    // What each execution recorded, as stored (the same rows as loaded).
    for (const WorkOrderService& s : loaded.services)
        if (s.saved)
            Estornar_Km_Servico(db, number, s.E_SER, OrderCancel{loaded.header.M_EMP});
    // Comes after the undo loop, as do the deletions: Estornar_Km_Servico reads each MANSEXEC row,
    // and once those are deleted there is nothing left to restore from.
    changeStatus(db, number, QStringLiteral("C"));
    db::execute(db, QStringLiteral("DELETE FROM MANSEXEC WHERE E_OSE = ?"), {number});
    db::execute(db, QStringLiteral("DELETE FROM MANEXECU WHERE X_OSE = ?"), {number});
    t.commit();
    return std::nullopt;
}

// The status becomes "P" whether the order was closed in full or in part. Services, executors,
// counters and the closing date stay as they are, so the order can be worked on and closed again
// without executing its services twice.
std::optional<Refusal> reopenOrder(db::Database& db, const WorkOrder& loaded) {
    db::Transaction t(db);
    if (auto why = refuseNotClosedAsLoaded(db, loaded))
        return why;
    changeStatus(db, loaded.header.M_OSE, QStringLiteral("P"));
    t.commit();
    return std::nullopt;
}

// The test is case-sensitive and matches anywhere in the name, so the name must be passed in the
// capitals used here.
bool keepsServiceTimes(const QString& companyName) {
    return companyName.contains(QStringLiteral("MIRVA"));
}

} // namespace maintenance
