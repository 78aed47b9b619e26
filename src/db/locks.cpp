#include "db/locks.h"

#include "db/database.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace db {

namespace {

LockOrderFault orderFault;

void fault(const QString& what) {
    if (orderFault)
        orderFault(what);
    else
        qWarning("lock order: %s", qPrintable(what));
}

const char* kindName(LockKind kind) {
    switch (kind) {
    case LockKind::Schema:
        return "Schema";
    case LockKind::CompanyClosings:
        return "CompanyClosings";
    case LockKind::ClosingDay:
        return "ClosingDay";
    case LockKind::Tank:
        return "Tank";
    case LockKind::Fleet:
        return "Fleet";
    case LockKind::Trailers:
        return "Trailers";
    case LockKind::VehicleKm:
        return "VehicleKm";
    case LockKind::Book:
        return "Book";
    case LockKind::Numbering:
        return "Numbering";
    case LockKind::Lines:
        return "Lines";
    case LockKind::Replacing:
        return "Replacing";
    case LockKind::Rows:
        return "Rows";
    }
    return "?";
}

QString describe(const LockName& name) {
    QString text = QString::fromLatin1(kindName(name.kind)) + u' ' + name.key;
    if (name.number != 0)
        text += u'#' + QString::number(name.number);
    return text;
}

const QString LockNames = QStringLiteral("DVOTRAVA");

// The names of the making of the schema, which cannot wait for the table of lock names: keys of
// their own (0, n), which that table never gives.
const QStringList& schemaNames() {
    static const QStringList names{QStringLiteral("baseline"), QStringLiteral("DVOSESSAO"),
                                   LockNames};
    return names;
}

int schemaKey(const QString& name) {
    const qsizetype i = schemaNames().indexOf(name);
    if (i < 0)
        throw std::logic_error("no schema lock named " + name.toStdString());
    return int(i) + 1;
}

// What the table of lock names holds for a name: the kind and key, and the number where it does
// not fit the second key of the server.
QString registeredName(const LockName& name) {
    QString text = QString::fromLatin1(kindName(name.kind)) + u':' + name.key;
    if (name.number != qint64(qint32(name.number)))
        text += u'#' + QString::number(name.number);
    return text;
}

qint32 secondKey(const LockName& name) {
    return name.number == qint64(qint32(name.number)) ? qint32(name.number) : 0;
}

// The first key tried for a name (FNV-1a of its UTF-8 bytes): the same on every workstation, so
// two of them registering different names rarely meet. 0 belongs to the schema's locks.
qint32 firstKey(const QString& text) {
    quint32 h = 2166136261u;
    for (const char c : text.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h == 0 ? 1 : qint32(h);
}

// Gives `text` its key in the table of lock names, unless it has one: the first key free from
// firstKey on. The row goes with the transaction; a workstation registering the same name at the
// same time waits for it, as it would for the lock (and, once, one registering a name of the same
// first key).
void registerName(Database& db, const QString& text) {
    if (text.size() > 240)
        throw std::logic_error("lock name too long: " + text.toStdString());
    qint32 key = firstKey(text);
    for (int tries = 0; tries < 1000; ++tries) {
        if (scalar(db, QStringLiteral("SELECT TR_CHAVE FROM DVOTRAVA WHERE TR_NOME = ?"), {text})
                .isValid())
            return;
        Query insert(db);
        insert.prepare(QStringLiteral("INSERT INTO DVOTRAVA (TR_CHAVE, TR_NOME) VALUES (?, ?)") +
                       keepExistingRow(db.dialect()));
        insert.bindAll({key, text});
        if (insertKeepingExisting(db, insert) > 0)
            return;
        key = key == -1 ? 1 : key + 1;
    }
    throw std::runtime_error("no free key for the lock " + text.toStdString());
}

// SQLite's one write lock, which a transaction there holds from its start and which covers every
// lock: outside one, a write that changes nothing waits for the writer that holds it.
void sqliteWriteLock(Database& db) {
    if (db.holdsWriteLock())
        return;
    execute(db, QStringLiteral("UPDATE MANPARAM SET P_EMP = P_EMP WHERE 1 = 0"));
    db.noteWriteLock();
}

// The held locks of the transaction under way; those of an earlier one are forgotten.
HeldLocks& held(Database& db) {
    HeldLocks& h = db.heldLocks();
    if (h.epoch != db.epoch()) {
        h = HeldLocks{};
        h.epoch = db.epoch();
    }
    return h;
}

const LockRequest* findHeld(const HeldLocks& h, const LockName& name) {
    for (const LockRequest& r : h.locks)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Takes the locks of `wanted` (sorted, none held) on PostgreSQL: one statement that takes them in
// order and stops at the first name not registered yet, which is registered before the statement
// goes on from it.
void takeOnPostgres(Database& db, const QList<LockRequest>& wanted) {
    qsizetype from = 0;
    while (from < wanted.size()) {
        QStringList cases;
        QVariantList values;
        for (qsizetype i = from; i < wanted.size(); ++i) {
            const LockRequest& r = wanted.at(i);
            const QString function = r.mode == LockMode::Shared
                                         ? QStringLiteral("pg_advisory_xact_lock_shared")
                                         : QStringLiteral("pg_advisory_xact_lock");
            QString taken;
            if (r.name.kind == LockKind::Schema) {
                taken =
                    QStringLiteral("(%1(0, %2) IS NULL)").arg(function).arg(schemaKey(r.name.key));
            } else {
                taken = QStringLiteral("(SELECT %1(CAST(TR_CHAVE AS INTEGER), CAST(? AS INTEGER)) "
                                       "IS NULL FROM DVOTRAVA WHERE TR_NOME = ?)")
                            .arg(function);
                values << secondKey(r.name) << registeredName(r.name);
            }
            // CASE stops at the first name that is not there: none after it is taken before it.
            cases << QStringLiteral("WHEN %1 IS NULL THEN %2").arg(taken).arg(i - from + 1);
        }
        Query q(db);
        q.prepare(QStringLiteral("SELECT CASE ") + cases.join(u' ') +
                  QStringLiteral(" ELSE 0 END"));
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        const qsizetype missing = q.next() ? qsizetype(q.integer(0)) : 0;
        q.finish();
        if (missing == 0)
            return;
        from += missing - 1;
        registerName(db, registeredName(wanted.at(from).name));
    }
}

} // namespace

bool LockName::operator<(const LockName& other) const {
    if (kind != other.kind)
        return kind < other.kind;
    if (const int c = key.compare(other.key); c != 0)
        return c < 0;
    return number < other.number;
}

qint64 dayNumber(const QDate& day) {
    return day.isValid() ? day.toJulianDay() : 0;
}

void takeLocks(Database& db, QList<LockRequest> locks) {
    // Sorted by name, the exclusive side of a name first; a name taken once, its strongest way.
    std::sort(locks.begin(), locks.end(), [](const LockRequest& a, const LockRequest& b) {
        if (a.name == b.name)
            return a.mode == LockMode::Exclusive && b.mode == LockMode::Shared;
        return a.name < b.name;
    });
    locks.erase(
        std::unique(locks.begin(), locks.end(),
                    [](const LockRequest& a, const LockRequest& b) { return a.name == b.name; }),
        locks.end());
    if (locks.isEmpty())
        return;
    QList<LockRequest> wanted;
    if (db.inTransaction()) {
        HeldLocks& h = held(db);
        for (const LockRequest& r : locks) {
            if (const LockRequest* taken = findHeld(h, r.name)) {
                if (taken->mode == LockMode::Exclusive || r.mode == LockMode::Shared)
                    continue;
                fault(QStringLiteral("%1 taken alone while the transaction shares it")
                          .arg(describe(r.name)));
                h.locks.removeIf([&](const LockRequest& l) { return l.name == r.name; });
                wanted << r;
                continue;
            }
            if (h.rows)
                fault(QStringLiteral("%1 taken after rows").arg(describe(r.name)));
            else if (!h.locks.isEmpty() && r.name < h.locks.last().name)
                fault(QStringLiteral("%1 taken after %2")
                          .arg(describe(r.name), describe(h.locks.last().name)));
            wanted << r;
        }
        for (const LockRequest& r : wanted)
            h.locks.insert(std::lower_bound(h.locks.begin(), h.locks.end(), r,
                                            [](const LockRequest& a, const LockRequest& b) {
                                                return a.name < b.name;
                                            }),
                           r);
    } else {
        wanted = locks;
    }
    if (wanted.isEmpty())
        return;
    switch (db.dialect()) {
    case Dialect::Postgres:
        takeOnPostgres(db, wanted);
        break;
    case Dialect::Sqlite:
        sqliteWriteLock(db);
        break;
    default:
        break;
    }
}

void lockForWriting(Database& db, const LockName& name) {
    takeLocks(db, {{name, LockMode::Exclusive}});
}

bool holdsLock(Database& db, const LockName& name, LockMode mode) {
    if (!db.inTransaction())
        return false;
    const LockRequest* taken = findHeld(held(db), name);
    return taken && (mode == LockMode::Shared || taken->mode == LockMode::Exclusive);
}

void requireLock(Database& db, const LockName& name) {
    if (!holdsLock(db, name))
        fault(QStringLiteral("%1 not held by the change it covers").arg(describe(name)));
}

void noteRowsLocked(Database& db) {
    if (db.inTransaction())
        held(db).rows = true;
}

QString forUpdate(Database& db) {
    noteRowsLocked(db);
    return db.dialect() == Dialect::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

void lockRows(Database& db, const QString& table, const QString& where,
              const QVariantList& whereValues) {
    QString sql;
    switch (db.dialect()) {
    case Dialect::Postgres:
    case Dialect::Oracle:
        sql = QStringLiteral("SELECT 1 FROM %1 WHERE (%2) FOR UPDATE");
        break;
    case Dialect::SqlServer:
        sql = QStringLiteral("SELECT 1 FROM %1 WITH (UPDLOCK, HOLDLOCK) WHERE (%2)");
        break;
    default:
        if (db.dialect() == Dialect::Sqlite)
            sqliteWriteLock(db);
        noteRowsLocked(db);
        return;
    }
    noteRowsLocked(db);
    Query q(db);
    q.prepare(sql.arg(table, where));
    for (const QVariant& v : whereValues)
        q.bind(v);
    q.exec();
}

void setLockOrderFault(LockOrderFault f) {
    orderFault = std::move(f);
}

void ensureLockNames(Database& db) {
    if (existingTables(db).contains(LockNames))
        return;
    const Table* table = baselineSchema().table(LockNames);
    if (!table)
        throw std::logic_error("table missing from the baseline: DVOTRAVA");
    Transaction tx(db);
    // Workstations starting at once: the first creates it, the others find it made.
    lockForWriting(db, {LockKind::Schema, LockNames});
    if (!existingTables(db).contains(LockNames)) {
        for (const QString& sql : createStatements(*table, db.dialect()))
            execute(db, sql);
        for (const Index& i : baselineSchema().indexes)
            if (i.table.compare(LockNames, Qt::CaseInsensitive) == 0)
                execute(db, createStatement(i, db.dialect()));
    }
    tx.commit();
}

} // namespace db
