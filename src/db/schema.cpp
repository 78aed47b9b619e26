/*
 * Reads a small subset of CREATE TABLE and CREATE INDEX into a Schema and writes it out again as
 * DDL for the server in use. baselineSchema joins the embedded SQL files, has parseSchema read
 * them and keeps the result; createBaseline then creates the tables and after them the indexes, in
 * one transaction under a lock, with columnType choosing each column's type. Parsed names are
 * stored in upper case, and lookups ignore case. A statement the parser does not recognise throws,
 * so a mistake in the script stops the work before a table is made.
 */
#include "db/schema.h"

#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <stdexcept>

// Resources of a static library must be registered by name, outside any namespace.
static void initDbResources() {
    Q_INIT_RESOURCE(db);
}

namespace db {

// The pointer leads into `columns` and holds only until that list changes; null when no name
// matches.
const Column* Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Table* Schema::table(const QString& n) const {
    for (const Table& t : tables)
        if (t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

QStringList splitColumns(const QString& list) {
    QStringList out;
    // Empty entries are dropped: "a, ,b" gives A and B.
    for (const QString& c : list.split(u','))
        if (!c.trimmed().isEmpty())
            out << c.trimmed().toUpper();
    return out;
}

// Splits the body of a CREATE TABLE at the commas that are not inside parentheses.
QStringList splitDefinitions(const QString& body) {
    QStringList out;
    int depth = 0;
    QString current;
    for (QChar c : body) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // In "A NUMBER(9,2), B DATE" the first comma is met at depth 1 and stays in the text; the
        // second, at depth 0, ends the definition of A.
        if (c == u',' && depth == 0) {
            out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

[[noreturn]] void unreadable(const QString& statement) {
    throw std::runtime_error("schema: cannot read: " + statement.left(120).toStdString());
}

} // namespace

Schema parseSchema(const QString& ddl) {
    QString text;
    // Comments go before the script is split at semicolons, so one inside a comment ends no
    // statement. The line break is put back to keep the words of neighbouring lines apart.
    for (const QString& line : ddl.split(u'\n')) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        text += (comment < 0 ? line : line.left(comment)) + u'\n';
    }
    // The body is matched greedily up to the last parenthesis of the statement, so the parentheses
    // of types and keys stay inside it.
    static const QRegularExpression tableRe(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+)\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression indexRe(
        QStringLiteral(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // NOT NULL is the only thing accepted after the type; a definition with a DEFAULT, for
    // example, is refused as unreadable.
    static const QRegularExpression columnRe(
        QStringLiteral(
            R"(^(\w+)\s+((?:CHAR|VARCHAR|NUMBER)\s*\(\s*\d+\s*(?:,\s*\d+\s*)?\)|DATE|TIMESTAMP|BLOB)(\s+NOT\s+NULL)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pkRe(QStringLiteral(R"(^PRIMARY\s+KEY\s*\(([^)]*)\)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    Schema schema;
    for (const QString& raw : text.split(u';')) {
        const QString statement = raw.trimmed();
        if (statement.isEmpty())
            continue;
        if (auto m = tableRe.match(statement); m.hasMatch()) {
            Table t;
            t.name = m.captured(1).toUpper();
            for (const QString& def : splitDefinitions(m.captured(2))) {
                // Line breaks and runs of blanks become single spaces, which the patterns anchored
                // at both ends count on.
                const QString d = def.simplified();
                if (auto pk = pkRe.match(d); pk.hasMatch()) {
                    t.primaryKey = splitColumns(pk.captured(1));
                    continue;
                }
                auto c = columnRe.match(d);
                if (!c.hasMatch())
                    unreadable(t.name + QStringLiteral(": ") + d);
                // Each type is kept in one spelling: "number (9, 2)" becomes NUMBER(9,2).
                QString type = c.captured(2).toUpper();
                type.remove(u' ');
                t.columns.append({c.captured(1).toUpper(), type, !c.captured(3).isEmpty()});
            }
            // Checked once the whole body is read, since the key may be written ahead of its
            // columns.
            for (const QString& k : t.primaryKey)
                if (!t.column(k))
                    unreadable(t.name + QStringLiteral(": key column ") + k);
            if (schema.table(t.name))
                unreadable(t.name + QStringLiteral(": defined twice"));
            schema.tables.append(t);
            continue;
        }
        if (auto m = indexRe.match(statement); m.hasMatch()) {
            Index i{m.captured(2).toUpper(), m.captured(3).toUpper(), splitColumns(m.captured(4)),
                    !m.captured(1).isEmpty()};
            schema.indexes.append(i);
            continue;
        }
        unreadable(statement);
    }
    // Checked after the last statement, so an index may stand before its table in the script.
    for (const Index& i : schema.indexes) {
        const Table* t = schema.table(i.table);
        if (!t)
            unreadable(i.name + QStringLiteral(": no table ") + i.table);
        for (const QString& c : i.columns)
            if (!t->column(c))
                unreadable(i.name + QStringLiteral(": no column ") + c);
    }
    return schema;
}

QString columnType(const QString& canonicalType, Dialect dialect) {
    static const QRegularExpression numberRe(QStringLiteral(R"(^NUMBER\((\d+)(?:,(\d+))?\)$)"));
    const QString t = canonicalType.toUpper().remove(u' ');
    if (auto m = numberRe.match(t); m.hasMatch()) {
        const int p = m.captured(1).toInt();
        // A NUMBER without a scale is a whole number, the same as scale 0.
        const int s = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        switch (dialect) {
        case Dialect::Sqlite:
            return s == 0 ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC");
        case Dialect::Postgres:
            // SMALLINT ends at 32767 and INTEGER at 2147483647, so they hold any number of 4 and
            // of 9 digits: NUMBER(5) becomes INTEGER and NUMBER(10) BIGINT.
            if (s == 0)
                return p <= 4   ? QStringLiteral("SMALLINT")
                       : p <= 9 ? QStringLiteral("INTEGER")
                                : QStringLiteral("BIGINT");
            return QStringLiteral("NUMERIC(%1,%2)").arg(p).arg(s);
        case Dialect::SqlServer:
            if (s == 0)
                return p > 3 ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
            return QStringLiteral("NUMERIC(%1,%2)").arg(p).arg(s);
        default:
            return t;
        }
    }
    if (t == u"DATE")
        return dialect == Dialect::SqlServer ? QStringLiteral("DATETIME") : t;
    if (t == u"TIMESTAMP")
        return dialect == Dialect::SqlServer ? QStringLiteral("DATETIME") : t;
    if (t == u"BLOB")
        return dialect == Dialect::Postgres    ? QStringLiteral("BYTEA")
               : dialect == Dialect::SqlServer ? QStringLiteral("VARBINARY(MAX)")
                                               : t;
    // RTRIM makes SQLite ignore trailing spaces when it compares, so 'AB' equals 'AB  ' as in a
    // padded CHAR column. VARCHAR does not start with "CHAR(" and is left as it is.
    if (dialect == Dialect::Sqlite && t.startsWith(u"CHAR("))
        return t + QStringLiteral(" COLLATE RTRIM");
    return t;
}

QStringList createStatements(const Table& table, Dialect dialect) {
    QStringList defs;
    for (const Column& c : table.columns)
        defs << c.name + u' ' + columnType(c.type, dialect) +
                    (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    // The key is a clause of its own, which allows several columns and keeps their order; a table
    // without a key gets none.
    if (!table.primaryKey.isEmpty())
        defs << QStringLiteral("PRIMARY KEY (") + table.primaryKey.join(u", ") + u')';
    return {QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (\n  ") +
            defs.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)")};
}

QString createStatement(const Index& index, Dialect) {
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + index.name + QStringLiteral(" ON ") + index.table +
           QStringLiteral(" (") + index.columns.join(u", ") + u')';
}

const Schema& baselineSchema() {
    // Built at the first call and shared afterwards; if building throws, nothing is kept and the
    // next call tries again.
    static const Schema schema = [] {
        // Must come before the directory is listed: with the resources unregistered the list would
        // be empty, and the schema would come out without tables.
        initDbResources();
        // The baseline is split by area; the files are read in name order as one script.
        QDir dir(QStringLiteral(":/db/schema/baseline"));
        QString ddl;
        for (const QString& name :
             dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error("schema: cannot read " + name.toStdString());
            // The added line break keeps a comment on a file's last line from swallowing the first
            // line of the next file.
            ddl += QString::fromUtf8(f.readAll()) + u'\n';
        }
        return parseSchema(ddl);
    }();
    return schema;
}

QStringList existingTables(Database& db) {
    QStringList out;
    for (const QString& t : db.handle().tables(QSql::Tables))
        out << t.toUpper();
    return out;
}

bool hasBaseline(Database& db) {
    // One table stands for the whole schema, which holds because createBaseline commits all of it
    // together.
    return existingTables(db).contains(QStringLiteral("MANPARAM"));
}

void createBaseline(Database& db) {
    // Parsed before the transaction opens, so an unreadable script throws without the lock being
    // held.
    const Schema& schema = baselineSchema();
    // Workstations starting at once on a new database: the first creates the schema, the others
    // wait for it and find it whole. The tables are made in the transaction that holds the lock
    // (both servers undo a CREATE with the transaction), so the schema is never seen half made.
    Transaction tx(db);
    lockForWriting(db, {LockKind::Schema, QStringLiteral("baseline")});
    // Asked only once the lock is held; asked earlier, two workstations could both find no schema
    // and both create it.
    if (hasBaseline(db)) {
        tx.commit();
        return;
    }
    // Tables come first because an index needs its table. execute gets no values here, so the DDL
    // runs unprepared.
    for (const Table& t : schema.tables)
        for (const QString& sql : createStatements(t, db.dialect()))
            execute(db, sql);
    for (const Index& i : schema.indexes)
        execute(db, createStatement(i, db.dialect()));
    tx.commit();
}

} // namespace db
