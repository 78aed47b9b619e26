#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

// The locks a writing transaction takes against the other workstations, in one order that is
// checked where each lock is taken, by keys of the server that no two names share.
namespace db {

class Database;

// Every lock of the program is of one of these kinds, and a transaction takes its locks in this
// order: a lock of a kind only while it holds none of a later kind, and within a kind in the
// order of their names. Rows come last: once a transaction locked rows (lockRows, forUpdate, the
// counters statement) it takes no named lock. Within the rows, the fuel writers change a day's
// pump readings, then a vehicle's km plan, the vehicle and its components; a tank's ledger rows
// are covered by the tank's lock.
enum class LockKind : quint8 {
    Schema,          // making the baseline, the session table or the table of lock names
    CompanyClosings, // a company's daily closings and their reopening
    ClosingDay,      // a company's day: its writers share it, its daily closing takes it alone
    Tank,            // a tank's ledger
    Fleet,           // the fleet numbers
    Trailers,        // the trailers hitched to vehicles
    VehicleKm,       // the km adjustments of a vehicle
    Book,            // a company's book of revision bookings
    Numbering,       // a numbered series (db::takeNumber) and the rows numbered together in it
    Lines,           // the lines numbered within a numbered document (an order's defects)
    Replacing,       // a stored result replaced whole (db::deleteForReplacing)
    Rows,            // rows of tables, locked until the transaction ends
};

// A lock: its kind, the codes that name what it protects within the kind (a company, a tank, a
// series) and a number that narrows them (a day's dayNumber, an order's number; 0 for none).
// Ordered by kind, then key, then number.
struct LockName {
    LockKind kind = LockKind::Schema;
    QString key;
    qint64 number = 0;

    bool operator==(const LockName& other) const {
        return kind == other.kind && number == other.number && key == other.key;
    }
    bool operator<(const LockName& other) const;
};

// A day as the number of a lock's name (0 for none).
qint64 dayNumber(const QDate& day);

// What a lock lets others do while it is held: exclusive, nobody else takes it; shared, others
// share it and only an exclusive taker waits.
enum class LockMode { Exclusive, Shared };

struct LockRequest {
    LockName name;
    LockMode mode = LockMode::Exclusive;
};

// Takes `locks` until the open transaction ends, in the one order whatever the order given (a
// name asked both ways is taken exclusive), in one statement: on PostgreSQL transaction advisory
// locks whose keys are the name's entry in the table of lock names (registered at its first use)
// and its number, so two names never share a key; on SQLite the database's write lock, which
// covers every name. Those the transaction holds already are not taken again. A lock that comes
// before one held (or any after rows) is a fault of the code, reported as setLockOrderFault says.
// A wait longer than the connection's lock-wait limit fails with db::Busy.
void takeLocks(Database& db, QList<LockRequest> locks);

// takeLocks of one exclusive lock. Call it first in the writing transaction, before the check it
// protects (a uniqueness rule with no unique index, a MAX + 1), so two workstations cannot both
// pass the check.
void lockForWriting(Database& db, const LockName& name);

// Whether the open transaction holds `name` in `mode` (an exclusive lock holds both modes).
bool holdsLock(Database& db, const LockName& name, LockMode mode = LockMode::Exclusive);

// A change that the lock `name` must cover: a fault of the code (setLockOrderFault) unless the
// open transaction holds it. The ledgers' postings ask it of their callers rather than take the
// lock themselves, which would take it after the caller's rows.
void requireLock(Database& db, const LockName& name);

// Locks the rows of `table` that `where` selects until the open transaction ends (SELECT ... FOR
// UPDATE on PostgreSQL, the database's write lock on SQLite): a value read from them afterwards
// and written back in the same transaction cannot be changed by another workstation meanwhile.
// `table` and `where` are text of the code; every value is bound.
void lockRows(Database& db, const QString& table, const QString& where,
              const QVariantList& whereValues);

// The dialect fragment that locks the rows a SELECT reads until the transaction ends:
// " FOR UPDATE" on PostgreSQL, empty on SQLite (a transaction there holds the one write lock from
// its start). The transaction counts as holding rows from here on.
QString forUpdate(Database& db);

// The open transaction locked rows by a statement of its own (the counters statement).
void noteRowsLocked(Database& db);

// What happens to a lock taken out of the one order, or a change made without the lock that must
// cover it: `fault` gets what was done. By default it is logged and the work goes on (the server
// ends a deadlock it causes with db::Busy); the tests make it fail loudly. An empty function
// restores the default.
using LockOrderFault = std::function<void(const QString& what)>;
void setLockOrderFault(LockOrderFault fault);

// The locks the transaction under way holds, as takeLocks kept them (sorted).
struct HeldLocks {
    quint64 epoch = 0;
    QList<LockRequest> locks;
    bool rows = false;
};

// Creates the table of lock names when the database has none (one made before it existed).
void ensureLockNames(Database& db);

} // namespace db
