/*
 * Keeps the engines' whereabouts and counters in step with the rebuild and exchange records. An
 * inclusion checks the engines, saves their counters in the record, moves them and inserts the
 * row; a deletion locks the stored row, compares it with the one the form loaded, moves the
 * engines back and removes the row. Each of these runs in one transaction with the commit as its
 * last step, so a refusal on the way returns with nothing committed. The find and list functions
 * only read, and serve the forms and pickers.
 */
#include "followup/engine_moves/engine_moves.h"

#include "db/counters.h"
#include "db/query.h"
#include "db/transaction.h"
#include "followup/shared/ranges.h"
#include "registry/shared/supplier_code.h"

namespace followup {

namespace {

// The engine of the company with its type's engine mark; nothing when the component is missing.
struct MovedPart {
    Engine engine;
    bool isEngine = false;
};

std::optional<MovedPart> readComponent(db::Database& db, const QString& company,
                                       const QString& code) {
    db::Query q(db);
    // The left join keeps a component whose type has no row; its mark then reads as empty and it
    // is refused as not being an engine, instead of as not found.
    q.exec(QStringLiteral("SELECT M.M_COD, M.M_CON, M.M_CAR, M.M_KM, M.M_KR, M.M_KT, T.T_MO "
                          "FROM MANMOTOR M LEFT JOIN MANMOTTI T ON T.T_CO = M.M_TIP "
                          "WHERE M.M_EMP = ? AND M.M_COD = ?"),
           {company, engineCode(code)});
    if (!q.next())
        return std::nullopt;
    MovedPart c;
    // The values are taken by position, so the column order of the SELECT and the field order of
    // Engine must change together.
    c.engine = {q.text(0), int(q.integer(1)), q.text(2), q.fixed(3), q.fixed(4), q.fixed(5)};
    c.isEngine = q.text(6) == u"S";
    return c;
}

// Why a component read (or missing) is not the engine an entry needs in `condition`; empty when
// it is.
QString engineRefusal(const std::optional<MovedPart>& c, int condition,
                      const QString& wrongCondition) {
    // The order matters: the later tests read through c, and a part that is no engine is reported
    // as such before its condition is looked at.
    if (!c)
        return EngineNotFound;
    if (!c->isEngine)
        return NotAnEngine;
    if (c->engine.condition != condition)
        return wrongCondition;
    return {};
}

// Moves one engine when it is where `condition` says (and, when given, on `vehicle`); false
// when it is not, so the caller refuses and nothing of its transaction is committed.
bool moveEngine(db::Database& db, const QString& company, const QString& code,
                const QString& assignments, const QVariantList& values, const QString& condition,
                const QVariantList& conditionValues) {
    db::Query q(db);
    // Assignments and condition are SQL text joined into the statement, so callers pass fixed text
    // there and put their data in the value lists.
    q.prepare(QStringLiteral("UPDATE MANMOTOR SET ") + assignments +
              QStringLiteral(" WHERE M_EMP = ? AND M_COD = ? AND ") + condition);
    // The bind order must follow the question marks: new values, company, engine code, then the
    // values of the condition.
    for (const QVariant& v : values)
        q.bind(v);
    q.bind(company).bind(engineCode(code));
    for (const QVariant& v : conditionValues)
        q.bind(v);
    q.exec();
    // Checking the condition inside the UPDATE closes the gap between reading the engine and
    // moving it: if another user moved it in between, no row matches and the result is false.
    return q.rowsAffected() == 1;
}

} // namespace

QString engineCode(const QString& typed) {
    return typed.trimmed().toUpper();
}

EngineLookUp engineIn(db::Database& db, const QString& company, const QString& code, int condition,
                      const QString& wrongCondition) {
    // This read takes no lock and serves the form's preview, so the inclusions repeat the same
    // checks before they write.
    const std::optional<MovedPart> c = readComponent(db, company, code);
    const QString refusal = engineRefusal(c, condition, wrongCondition);
    if (!refusal.isEmpty())
        return {std::nullopt, refusal};
    return {c->engine, {}};
}

// ---- rebuilds ----

QString rebuildDocument(const QString& typed) {
    // Brings the document to exactly ten characters: "123" gets seven trailing spaces, and a text
    // of twelve loses its last two. Searching, inserting and deleting all go through here, so the
    // key matches itself.
    return typed.trimmed().leftJustified(10, u' ', true);
}

std::optional<QString> rebuilderCode(const QString& typed) {
    // Looked up only when the letter is there.
    if (typed.isEmpty() || typed.at(0).isSpace() || typed.at(0) == u'-')
        return std::nullopt;
    return registry::completeSupplierCode(typed, registry::LetterSupplierMask);
}

std::optional<Rebuild> findRebuild(db::Database& db, const QString& company, const QDate& date,
                                   const QString& document, registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, R_KM, R_KR, R_KT "
                          "FROM MANRETIF WHERE R_EMP = ? AND R_DAT = ? AND R_DOC = ?") +
               registry::lockClause(db, how),
           {company, date, rebuildDocument(document)});
    if (!q.next())
        return std::nullopt;
    Rebuild r;
    r.R_DAT = q.date(0);
    // Padded again after reading, so the key has the same ten characters whether or not the
    // database returns the trailing spaces.
    r.R_DOC = rebuildDocument(q.text(1));
    r.R_MOT = q.text(2);
    r.R_TIP = q.text(3);
    r.R_RET = q.text(4);
    r.R_VLR = q.fixed(5, 2);
    r.R_KM = q.fixed(6);
    r.R_KR = q.fixed(7);
    r.R_KT = q.fixed(8);
    return r;
}

std::optional<Refusal> includeRebuild(db::Database& db, const QString& company, Rebuild r,
                                      bool toScrap) {
    // Opened before the first read, so the checks, the move and the insert belong to one
    // transaction.
    db::Transaction tx(db);
    const std::optional<MovedPart> c = readComponent(db, company, r.R_MOT);
    if (const QString refused = engineRefusal(c, AtRebuilder, EngineNotAtRebuilder);
        !refused.isEmpty())
        return Refusal{QStringLiteral("mot"), refused};
    // The rebuilder as its field's exit completes and finds it.
    const std::optional<QString> rebuilder = rebuilderCode(r.R_RET);
    // The code is checked here as well as in the form, and the refusal names the field "ret" it
    // concerns.
    if (!rebuilder || !registry::supplierName(db, *rebuilder))
        return Refusal{QStringLiteral("ret"), RebuilderNotFound};
    r.R_RET = *rebuilder;
    // The counters are saved from the read made before the engine is updated, because the update
    // below sets some of them to zero and deleteRebuild needs the old figures.
    r.R_KM = c->engine.km;
    r.R_KR = c->engine.kr;
    r.R_KT = c->engine.kt;
    // Any type other than "R" is handled as a ring change. With 80000 km since the rebuild and
    // 30000 since the ring change, a rebuild zeroes both, while a ring change keeps the 80000 and
    // zeroes the 30000. The total is untouched in either case.
    const bool rebuild = r.R_TIP == u"R";
    // A ring change leaves the rebuild counter as it is.
    const QString set = rebuild ? QStringLiteral("M_CON = ?, M_KR = 0, M_KT = 0")
                                : QStringLiteral("M_CON = ?, M_KT = 0");
    // The engine leaves the rebuilder for stock or for scrap, and only if it is still at the
    // rebuilder when the update runs.
    if (!moveEngine(db, company, r.R_MOT, set, {toScrap ? Scrapped : InStock},
                    QStringLiteral("M_CON = ?"), {AtRebuilder}))
        return Refusal{{}, EngineNotAtRebuilder};
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP, R_RET, "
                             "R_VLR, R_KM, R_KR, R_KT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The binds follow the column list of the INSERT, with document and engine code normalised as
    // the searches expect them.
    q.bind(company).bind(r.R_DAT).bind(rebuildDocument(r.R_DOC)).bind(engineCode(r.R_MOT));
    q.bind(r.R_TIP).bind(r.R_RET).bind(r.R_VLR.rounded(2)).bind(r.R_KM).bind(r.R_KR).bind(r.R_KT);
    q.exec();
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteRebuild(db::Database& db, const QString& company,
                                     const Rebuild& loaded) {
    const QDate date = loaded.R_DAT;
    const QString document = loaded.R_DOC;
    db::Transaction tx(db);
    // The row is read with a lock, so it cannot be changed or deleted by others between the
    // comparison and the DELETE.
    const std::optional<Rebuild> r =
        findRebuild(db, company, date, document, registry::RowRead::Locked);
    // Refuses when the row is gone or no longer equals the one the user was shown; past this point
    // r holds a record.
    if (auto changed = registry::refuseUnlessLoaded(r, loaded, KeyAction::Deletion))
        return changed;
    // The engine goes back to the rebuilder with the km the rebuild took from it (a ring change
    // only the life counter's).
    QList<db::CounterValue> counters{db::addedTo(QStringLiteral("M_KT"), r->R_KT)};
    // The saved km are added rather than put back, so distance run since then is kept: a counter
    // now at 500 with 30000 saved becomes 30500. The rebuild counter is included only for type
    // "R", as a ring change never zeroed it.
    if (r->R_TIP == u"R")
        counters.prepend(db::addedTo(QStringLiteral("M_KR"), r->R_KR));
    // Stock and scrap are the two places includeRebuild can leave an engine, so both are accepted.
    // An engine found elsewhere, such as on a vehicle, has moved since, and the deletion is
    // refused.
    if (db::updateCounters(db, QStringLiteral("MANMOTOR"), counters,
                           QStringLiteral("M_EMP = ? AND M_COD = ? AND M_CON IN (?, ?)"),
                           {company, engineCode(r->R_MOT), InStock, Scrapped},
                           {{QStringLiteral("M_CON"), AtRebuilder}}) != 1)
        return Refusal{{}, EnginesMovedSince};
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANRETIF WHERE R_EMP = ? AND R_DAT = ? AND R_DOC "
                                   "= ?"),
                    {company, date, rebuildDocument(document)}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    tx.commit();
    return std::nullopt;
}

db::ListRequest rebuildList(const RebuildFilter& f) {
    Conditions c(QStringLiteral("R_EMP = ?"), {f.company});
    c.range(QStringLiteral("R_DAT"), f.dat1, f.dat2);
    c.range(QStringLiteral("R_MOT"), engineCode(f.mot1), engineCode(f.mot2));
    // An empty type adds no condition, so rebuilds and ring changes are both listed.
    if (!f.type.isEmpty())
        c.equal(QStringLiteral("R_TIP"), f.type);
    // Date and document stay in the first two columns because pickRecord reads the chosen key from
    // there. The values are returned in the order the conditions were added, which is the order of
    // their question marks.
    return {QStringLiteral("SELECT R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, R_KR, R_KT FROM "
                           "MANRETIF") +
                c.where() +
                (f.byEngine ? QStringLiteral(" ORDER BY R_EMP, R_MOT, R_DAT, R_DOC")
                            : QStringLiteral(" ORDER BY R_EMP, R_DAT, R_DOC")),
            c.values()};
}

// ---- exchanges ----

std::optional<Exchange> findExchange(db::Database& db, const QString& company, const QDate& date,
                                     const QString& document, registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_DAT, T_DOC, T_RET, T_CAR, T_KM, T_KR, T_KT, T_COL, T_KM2, "
                          "T_KR2, T_KT2 FROM MANTROCA WHERE T_EMP = ? AND T_DAT = ? AND T_DOC = "
                          "?") +
               registry::lockClause(db, how),
           {company, date, document.trimmed()});
    // The document is searched trimmed, unlike that of a rebuild, which is padded; includeExchange
    // and deleteExchange trim it the same way.
    if (!q.next())
        return std::nullopt;
    // Filled by position: the SELECT lists the columns in the field order of Exchange, so a new
    // column has to be placed alike in both.
    return Exchange{q.date(0),  q.text(1), q.text(2),  q.text(3),  q.fixed(4), q.fixed(5),
                    q.fixed(6), q.text(7), q.fixed(8), q.fixed(9), q.fixed(10)};
}

std::optional<Refusal> includeExchange(db::Database& db, const QString& company, Exchange t) {
    db::Transaction tx(db);
    const std::optional<MovedPart> removed = readComponent(db, company, t.T_RET);
    QString refused = engineRefusal(removed, OnVehicle, EngineNotOnVehicle);
    // On the vehicle the form shows.
    if (refused.isEmpty() && removed->engine.vehicle != t.T_CAR.trimmed())
        refused = EngineNotOnVehicle;
    // Covers a removed engine that is missing, of the wrong kind, not mounted, or mounted on
    // another vehicle than the one the form showed.
    if (!refused.isEmpty())
        return Refusal{QStringLiteral("ret"), refused};
    // The fitted engine must be in stock, which also refuses the same code typed in both fields,
    // since that engine has just been found on a vehicle.
    const std::optional<MovedPart> fitted = readComponent(db, company, t.T_COL);
    refused = engineRefusal(fitted, InStock, EngineNotInStock);
    if (!refused.isEmpty())
        return Refusal{QStringLiteral("col"), refused};
    // Any counters in the record passed in are overwritten with those just read, so the stored
    // exchange holds the engines' own figures.
    t.T_KM = removed->engine.km;
    t.T_KR = removed->engine.kr;
    t.T_KT = removed->engine.kt;
    t.T_KM2 = fitted->engine.km;
    t.T_KR2 = fitted->engine.kr;
    t.T_KT2 = fitted->engine.kt;
    // The removed engine keeps the vehicle it came off.
    if (!moveEngine(db, company, t.T_RET, QStringLiteral("M_CON = ?"), {InStock},
                    QStringLiteral("M_CON = ? AND M_CAR = ?"), {OnVehicle, t.T_CAR.trimmed()}))
        return Refusal{{}, EngineNotOnVehicle};
    // Mounting writes the vehicle together with the condition, so the engine no longer carries the
    // vehicle it may have kept from an earlier removal.
    if (!moveEngine(db, company, t.T_COL, QStringLiteral("M_CON = ?, M_CAR = ?"),
                    {OnVehicle, t.T_CAR.trimmed()}, QStringLiteral("M_CON = ?"), {InStock}))
        return Refusal{{}, EngineNotInStock};
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, T_CON, T_CAR, "
                             "T_KM, T_KR, T_KT, T_COL, T_KM2, T_KR2, T_KT2) VALUES (?, ?, ?, ?, "
                             "'A', ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bind(company).bind(t.T_DAT).bind(t.T_DOC.trimmed()).bind(engineCode(t.T_RET));
    // The vehicle is stored trimmed, the form in which it was compared and written to the engine,
    // so a deletion can match it again.
    q.bind(t.T_CAR.trimmed()).bind(t.T_KM).bind(t.T_KR).bind(t.T_KT).bind(engineCode(t.T_COL));
    q.bind(t.T_KM2).bind(t.T_KR2).bind(t.T_KT2);
    q.exec();
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteExchange(db::Database& db, const QString& company,
                                      const Exchange& loaded) {
    // The key comes from the loaded record, not from the form's fields.
    const QDate date = loaded.T_DAT;
    const QString document = loaded.T_DOC;
    db::Transaction tx(db);
    const std::optional<Exchange> t =
        findExchange(db, company, date, document, registry::RowRead::Locked);
    if (auto changed = registry::refuseUnlessLoaded(t, loaded, KeyAction::Deletion))
        return changed;
    // Both engines must still be where the exchange left them: the removed one in stock, the
    // fitted one on this same vehicle. If the second move fails, the first is not committed
    // either. The counters are left alone because the exchange did not change them.
    if (!moveEngine(db, company, t->T_RET, QStringLiteral("M_CON = ?, M_CAR = ?"),
                    {OnVehicle, t->T_CAR}, QStringLiteral("M_CON = ?"), {InStock}) ||
        !moveEngine(db, company, t->T_COL, QStringLiteral("M_CON = ?"), {InStock},
                    QStringLiteral("M_CON = ? AND M_CAR = ?"), {OnVehicle, t->T_CAR}))
        return Refusal{{}, EnginesMovedSince};
    // A count of zero means the row was not there to delete; returning before the commit also
    // leaves both engine moves uncommitted.
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANTROCA WHERE T_EMP = ? AND T_DAT = ? AND T_DOC "
                                   "= ?"),
                    {company, date, document.trimmed()}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    tx.commit();
    return std::nullopt;
}

db::ListRequest exchangeList(const ExchangeFilter& f) {
    Conditions c(QStringLiteral("T_EMP = ?"), {f.company});
    c.range(QStringLiteral("T_DAT"), f.dat1, f.dat2);
    // The engine range applies to the removed engine, and so does the order by engine; the fitted
    // engine is listed but not filtered on.
    c.range(QStringLiteral("T_RET"), engineCode(f.mot1), engineCode(f.mot2));
    return {QStringLiteral("SELECT T_DAT, T_DOC, T_RET, T_CAR, T_KR, T_KT, T_COL FROM MANTROCA") +
                c.where() +
                (f.byEngine ? QStringLiteral(" ORDER BY T_EMP, T_RET, T_DAT, T_DOC")
                            : QStringLiteral(" ORDER BY T_EMP, T_DAT, T_DOC")),
            c.values()};
}

} // namespace followup
