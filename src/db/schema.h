#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// The schema defined once as data: tables written in the canonical column vocabulary CHAR(n),
// VARCHAR(n), NUMBER(p,s), DATE, TIMESTAMP, BLOB, and rendered for each server.
struct Column {
    QString name;
    QString type; // canonical, upper case: "CHAR(8)", "NUMBER(15,4)" ...
    bool notNull = false;
};

struct Index {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    const Column* column(const QString& name) const;
};

struct Schema {
    QList<Table> tables;
    QList<Index> indexes;
    const Table* table(const QString& name) const;
};

// Parses "CREATE TABLE t (col TYPE [NOT NULL], ..., PRIMARY KEY (a, b));" and
// "CREATE [UNIQUE] INDEX i ON t (a, b);" statements; "--" starts a comment. Throws
// std::runtime_error naming the statement it cannot read.
Schema parseSchema(const QString& ddl);

// The canonical type as this server declares it. SQLite CHAR columns compare ignoring
// trailing blanks, like PostgreSQL's.
QString columnType(const QString& canonicalType, Dialect dialect);
QStringList createStatements(const Table& table, Dialect dialect);
QString createStatement(const Index& index, Dialect dialect);

// The baseline: every table the program reads or writes, with its keys and indexes.
const Schema& baselineSchema();

// True when the database already holds the baseline (its parameter table exists).
bool hasBaseline(Database& db);
// Creates every table and index of the baseline on an empty database, in one transaction, under
// a lock that workstations starting at once wait for; nothing when the database holds the
// baseline once the lock is held (another workstation made it meanwhile).
void createBaseline(Database& db);
// The tables present in the database, upper case.
QStringList existingTables(Database& db);

} // namespace db
