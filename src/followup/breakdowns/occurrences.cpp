/*
 * Reads, writes and lists the rows of MANOCORR and holds the rules a write must meet. Each write
 * opens a transaction, makes its checks inside it and commits only at the end; a rule that fails
 * comes back as a Refusal naming the form field concerned. Alteration and deletion first read the
 * row again under a lock and compare it with the record the user loaded. The column lists and the
 * value list are matched by position, so they have to change together.
 */
#include "followup/breakdowns/occurrences.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "followup/shared/checks.h"
#include "followup/shared/ranges.h"

#include <QStringList>

namespace followup {

namespace {

// The table's columns in its order; the insert names them all.
const QStringList BreakdownColumns = {"B_EMP", "B_NUM", "B_DAT", "B_TUR", "B_GUI", "B_SIT",
                                      "B_VEI", "B_ENT", "B_MOT", "B_LOC", "B_TIP", "B_TEM",
                                      "B_POL", "B_PAR", "B_HOD", "B_EXT", "B_MT1", "B_MT2",
                                      "B_MT3", "B_MT4", "B_DES", "B_MEC", "B_LIB", "B_EVE"};

// The columns an alteration writes, and their values.
const QStringList Altered = {"B_DAT", "B_TUR", "B_GUI", "B_VEI", "B_ENT", "B_MOT", "B_LOC",
                             "B_TIP", "B_TEM", "B_POL", "B_PAR", "B_HOD", "B_EXT", "B_MT1",
                             "B_MT2", "B_MT3", "B_MT4", "B_DES", "B_MEC", "B_LIB", "B_EVE"};

// Gives 21 values in exactly the order of Altered; the three blanks in a row are B_MT2 to B_MT4.
// The insert builds on the same list.
QVariantList alteredValues(const Occurrence& o) {
    return {o.B_DAT, o.B_TUR, o.B_GUI,   o.B_VEI,   o.B_ENT,   generic::ajusta_texto(o.B_MOT, 6),
            o.B_LOC, o.B_TIP, o.B_TEM,   o.B_POL,   o.B_PAR,   o.B_HOD,
            o.B_EXT, o.B_MT1, QString(), QString(), QString(), o.B_DES,
            o.B_MEC, o.B_LIB, o.B_EVE};
}

// placeholders(3) gives "?, ?, ?"; zero gives an empty string.
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The look-up's orderings by column, from this fixed list.
const db::OrderMap Orders = {
    {"B_EMP", "B_NUM"},
    {"B_EMP", "B_DAT", "B_TUR", "B_VEI", "B_ENT"},
    {"B_EMP", "B_TUR", "B_DAT", "B_VEI", "B_ENT"},
    {"B_EMP", "B_EVE", "B_DAT"},
    {"B_EMP", "B_VEI", "B_DAT", "B_TUR"},
    {"B_EMP", "B_ENT", "B_DAT", "B_TUR"},
    {"B_EMP", "B_MOT", "B_DAT", "B_TUR"},
};

// The codes an occurrence writes, checked as their fields' exits check them; the vehicle only
// when it is not `kept`, the one stored.
std::optional<Refusal> codesRefusal(db::Database& db, const QString& company, const Occurrence& o,
                                    const QString& kept) {
    // A blank code passes without a query; a filled one must belong to an employee of the company.
    const auto employee = [&](const QString& code, const QString& field) {
        return code.trimmed().isEmpty() ? std::nullopt
                                        : refusalOf(employeeOf(db, company, code), field);
    };
    // An unchanged vehicle is not judged again, so an occurrence can still be altered after its
    // vehicle stops being accepted. An inclusion passes an empty `kept`, so a filled vehicle is
    // always checked there.
    if (!o.B_VEI.trimmed().isEmpty() && o.B_VEI.trimmed() != kept.trimmed())
        if (auto r =
                vehicleRefusal(db, company, o.B_VEI, VehicleScope::Company, QStringLiteral("car")))
            return r;
    if (auto r = employee(o.B_MOT, QStringLiteral("mot")))
        return r;
    if (!o.B_MT1.trimmed().isEmpty())
        if (auto r = refusalOf(breakdownType(db, o.B_MT1), QStringLiteral("mti")))
            return r;
    return employee(o.B_MEC, QStringLiteral("mec"));
}

} // namespace

// A blank entry stays empty instead of becoming "000000", which lets the form tell "no number"
// from a real one.
QString occurrenceNumber(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : generic::preenche_zeros(t, 6);
}

// With RowRead::Locked the query gets a lock clause and belongs inside the caller's transaction.
// B_SIT and B_MT2 to B_MT4 are selected but not carried in Occurrence, so they take no part in
// comparing records.
std::optional<Occurrence> findOccurrence(db::Database& db, const QString& company,
                                         const QString& number, registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANOCORR WHERE B_EMP = ? AND B_NUM = ?")
                   .arg(BreakdownColumns.join(QStringLiteral(", "))) +
               registry::lockClause(db, how),
           {company, number});
    if (!q.next())
        return std::nullopt;
    Occurrence o;
    o.B_NUM = q.text(QStringLiteral("B_NUM"));
    o.B_DAT = q.date(QStringLiteral("B_DAT"));
    o.B_TUR = int(q.integer(QStringLiteral("B_TUR")));
    o.B_GUI = q.integer(QStringLiteral("B_GUI"));
    o.B_VEI = q.text(QStringLiteral("B_VEI"));
    o.B_ENT = q.text(QStringLiteral("B_ENT"));
    o.B_MOT = q.text(QStringLiteral("B_MOT"));
    o.B_LOC = q.text(QStringLiteral("B_LOC"));
    o.B_TIP = int(q.integer(QStringLiteral("B_TIP")));
    o.B_TEM = q.integer(QStringLiteral("B_TEM"));
    o.B_POL = q.integer(QStringLiteral("B_POL"));
    o.B_PAR = q.integer(QStringLiteral("B_PAR"));
    o.B_HOD = q.integer(QStringLiteral("B_HOD"));
    o.B_EXT = int(q.integer(QStringLiteral("B_EXT")));
    o.B_MT1 = q.text(QStringLiteral("B_MT1"));
    o.B_DES = q.text(QStringLiteral("B_DES"));
    o.B_MEC = q.text(QStringLiteral("B_MEC"));
    o.B_LIB = q.text(QStringLiteral("B_LIB"));
    o.B_EVE = q.text(QStringLiteral("B_EVE"));
    return o;
}

std::optional<Refusal> includeOccurrence(db::Database& db, const QString& company,
                                         const Occurrence& o) {
    // Starts from the 21 altered values and adds the three that an alteration leaves alone.
    QVariantList values = alteredValues(o);
    // Key and status in their places of the table's order.
    values.insert(0, company);
    // The insertions must run in ascending order, since each moves the later values along. After
    // company and number the list begins B_EMP, B_NUM, B_DAT, B_TUR, B_GUI, so index 5 is the
    // place of B_SIT and the total becomes 24.
    values.insert(1, o.B_NUM);
    values.insert(5, QStringLiteral("A"));
    db::Transaction tx(db);
    // No stored vehicle exists yet, hence the empty last argument. Returning here leaves before
    // the INSERT is even prepared.
    if (auto refused = codesRefusal(db, company, o, {}))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANOCORR (%1) VALUES (%2)")
                  .arg(BreakdownColumns.join(QStringLiteral(", ")),
                       placeholders(BreakdownColumns.size())));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    tx.commit();
    return std::nullopt;
}

namespace {

// The occurrence of `number` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedOccurrence(db::Database& db, const QString& company,
                                                    const QString& number, const Occurrence& loaded,
                                                    KeyAction action) {
    // The number on the form may differ from the one loaded; the values must not land on another
    // row, so this is refused without a query.
    if (number != loaded.B_NUM)
        return changedElsewhere(action, QStringLiteral("cod"));
    return registry::refuseUnlessLoaded(
        findOccurrence(db, company, number, registry::RowRead::Locked), loaded, action,
        QStringLiteral("cod"));
}

} // namespace

// The order matters: the locked read proves the row is still the loaded one, then the codes are
// checked, then the row is written, all in one transaction.
std::optional<Refusal> alterOccurrence(db::Database& db, const QString& company,
                                       const Occurrence& loaded, const Occurrence& o) {
    db::Transaction tx(db);
    if (auto r = refuseUnlessLoadedOccurrence(db, company, o.B_NUM, loaded, KeyAction::Alteration))
        return r;
    if (auto refused = codesRefusal(db, company, o, loaded.B_VEI))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANOCORR SET %1 WHERE B_EMP = ? AND B_NUM = ?")
                  .arg(db::assignments(Altered)));
    // Bound in the order of the SET list; the two key values come last, as in the WHERE clause.
    for (const QVariant& v : alteredValues(o))
        q.bind(v);
    q.bind(company).bind(o.B_NUM);
    // No row touched means there was nothing to alter; it is refused before the commit.
    if (q.exec().rowsAffected() == 0)
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("cod"));
    tx.commit();
    return std::nullopt;
}

// Checks no codes, since none is written, so an occurrence with outdated codes can still be
// deleted.
std::optional<Refusal> deleteOccurrence(db::Database& db, const QString& company,
                                        const Occurrence& loaded) {
    db::Transaction tx(db);
    if (auto r =
            refuseUnlessLoadedOccurrence(db, company, loaded.B_NUM, loaded, KeyAction::Deletion))
        return r;
    if (db::execute(db, QStringLiteral("DELETE FROM MANOCORR WHERE B_EMP = ? AND B_NUM = ?"),
                    {company, loaded.B_NUM}) == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("cod"));
    tx.commit();
    return std::nullopt;
}

std::optional<db::ListRequest> occurrenceList(const OccurrenceFilter& f, int column) {
    // The column is an index into Orders, so its seven entries follow the first seven columns of
    // the grid. Ordering by event in effect orders by date, because the filter admits a single
    // event.
    const std::optional<QString> order = Orders.orderBy(column);
    if (!order)
        return std::nullopt;
    // Conditions collects the SQL and its values together, which keeps each placeholder in step
    // with its value.
    Conditions c(QStringLiteral("B_EMP = ?"), {f.company});
    c.range(QStringLiteral("B_DAT"), f.dat1, f.dat2);
    c.range(QStringLiteral("B_VEI"), f.car1, f.car2);
    c.range(QStringLiteral("B_MOT"), f.mot1, f.mot2);
    c.range(QStringLiteral("B_MT1"), f.oco1, f.oco2);
    c.equal(QStringLiteral("B_EVE"), f.event);
    // Type 0 is a real choice, "Largando", so the test is for a negative value and not for zero.
    if (f.type >= 0)
        c.equal(QStringLiteral("B_TIP"), f.type);
    return db::ListRequest{
        QStringLiteral("SELECT B_NUM, B_DAT, B_TUR, B_EVE, B_VEI, B_ENT, B_MOT, B_LOC, B_MEC, "
                       "B_TIP, B_DES FROM MANOCORR") +
            c.where() + *order,
        c.values()};
}

} // namespace followup
