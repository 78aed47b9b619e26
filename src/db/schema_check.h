#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace db {

struct Schema;

// The program's own upgrade script: the tables, indexes, columns and data fixes added over the
// versions, written in the Oracle form. Every statement can be run again: what already exists is
// refused by the server.
QString upgradeScript();
// A table or index created as the baseline defines it is written in the script without its body
// ("CREATE TABLE name;"): each such line replaced by the definition in `schema`. A name the
// schema lacks is a fault of the script (std::runtime_error).
QString withBaselineDefinitions(const QString& script, const Schema& schema);

enum class StatementKind { CreateTable = 0, CreateIndex = 1, AlterTable = 2, Update = 3, Other };

struct ScriptStatement {
    StatementKind kind = StatementKind::Other;
    QStringList lines; // trimmed, comments dropped, each cut at its ";"
    QString text() const { return lines.join(u'\n'); }
};

// The kind, read from the first characters of the statement's first line in any letter case.
StatementKind statementKind(const QString& firstLine);
// Splits the script: blank and "//" lines are skipped, a statement ends at the first line holding
// ";", and a last statement without ";" still counts.
QList<ScriptStatement> parseUpgradeScript(const QString& script);

// Translations of a script statement for the server that runs it. Only table creations and
// alterations are translated; the others run as written.
//
// SQL Server, line by line: the first " DATE" / " TIMESTAMP" of a line becomes " DATETIME", the
// first " NUMBER(p,s)" INTEGER, SMALLINT, MONEY or NUMERIC(p,s).
QStringList translateSqlServer(const QStringList& lines);
// PostgreSQL: types as the baseline declares them; MODIFY becomes ALTER COLUMN ... TYPE; DROP
// PRIMARY KEY drops the named constraint, quoted (PostgreSQL's default name when none is given).
QString translatePostgres(const QString& statement, const QString& primaryKeyName = {});
// SQLite: types as the baseline declares them. It can neither change a column's type nor a
// table's key: those statements give nullopt.
std::optional<QString> translateSqlite(const QString& statement);

// True when the server refused the statement because what it adds is already there (table,
// index, column or primary key); any other refusal is a real failure.
bool refusedAsExisting(Dialect dialect, const QString& statement, const QString& nativeCode,
                       const QString& message);

struct KindCounts {
    int done = 0;     // ran ("REALIZADA")
    int existing = 0; // already there ("OK")
    int failed = 0;   // refused for another reason
};

struct StatementFailure {
    QString statement;
    QString message;
};

struct CheckResult {
    std::array<KindCounts, 4> counts{}; // indexed by StatementKind
    QList<StatementFailure> failures;
    bool connectionLost = false; // the run stopped there
    const KindCounts& operator[](StatementKind k) const { return counts[size_t(k)]; }
};

// Runs every statement of the script, one by one and each on its own (no transaction), counting
// per kind what ran, what was already there and what failed. "DROP TABLE name" drops a scratch
// table (db/scratch.h) only when it is outdated, for the script's next line to create it again;
// it is counted under no kind, and naming any other table is a failure. Other statements are
// skipped. Then it creates the unique indexes of the baseline that the database lacks; one that
// existing rows break is reported among the failures with the key values that repeat (not
// counted by kind: the script's counts stay).
class SchemaCheck {
public:
    // Called before each statement with its first line followed by "...", and the counts so far.
    using Progress = std::function<void(const QString& status, const CheckResult& sofar)>;

    SchemaCheck(Database& db, QString script);
    CheckResult run(const Progress& progress = {});

private:
    enum class Outcome { Done, Existing, Failed, Lost };
    Outcome execute(const ScriptStatement& s, const ScriptStatement* next, QString* error);
    Outcome dropOutdated(const QString& table, QString* error);
    void addUniqueRules(CheckResult& result);
    Outcome attempt(const ScriptStatement& s, const ScriptStatement* next, const QString& text);
    std::optional<QString> translated(const ScriptStatement& s);
    Database& db_;
    QString script_;
};

} // namespace db
