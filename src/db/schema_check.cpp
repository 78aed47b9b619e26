/*
 * Runs the upgrade script against a live database one statement at a time and sorts each server
 * answer into done, already there or failed. The script's bodiless CREATE lines are first filled
 * in from the baseline, the text is split into statements, and run() passes each to execute() and
 * attempt(), which put it in the server's dialect. With no transaction around the whole, a
 * repeated run relies on refusedAsExisting() to recognise what an earlier run left in place. A
 * refused statement is recorded and the run goes on, while a lost connection ends it. Unique
 * indexes come last, once the script has created tables and updated rows.
 */
#include "db/schema_check.h"

#include "db/error_policy.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/scratch.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlIndex>
#include <algorithm>
#include <stdexcept>

// Resources of a static library must be registered by name, outside any namespace.
static void initUpgradeResources() {
    Q_INIT_RESOURCE(db);
}

namespace db {

QString upgradeScript() {
    initUpgradeResources();
    QFile f(QStringLiteral(":/db/upgrade_script.sql"));
    // Stops here because an empty script would parse to no statements and pass for a check that
    // found nothing to do.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("upgrade script missing from the resources");
    return withBaselineDefinitions(QString::fromUtf8(f.readAll()), baselineSchema());
}

QString withBaselineDefinitions(const QString& script, const Schema& schema) {
    // The pattern must cover the whole line, so "CREATE TABLE T;" is expanded while "CREATE TABLE
    // T (" opens an ordinary statement and is copied through. The trailing \s* also accepts a
    // carriage return left by the split on newlines.
    static const QRegularExpression bodiless(
        QStringLiteral(R"(^\s*CREATE\s+(TABLE|INDEX)\s+(\w+)\s*;\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& line : script.split(u'\n')) {
        const auto m = bodiless.match(line);
        if (!m.hasMatch()) {
            out << line;
            continue;
        }
        const QString name = m.captured(2);
        if (m.captured(1).compare(QStringLiteral("TABLE"), Qt::CaseInsensitive) == 0) {
            const Table* t = schema.table(name);
            if (!t)
                throw std::runtime_error("upgrade script: no table " + name.toStdString());
            // Always rendered in the Oracle form, whatever server is connected, because
            // translated() later expects script text in that form. A table may need several
            // statements: A and B become "A;", newline, "B;", so each ends on its own line, as
            // parseUpgradeScript() requires.
            out << createStatements(*t, Dialect::Oracle).join(QStringLiteral(";\n")) + u';';
            continue;
        }
        const auto index =
            std::find_if(schema.indexes.begin(), schema.indexes.end(), [&](const Index& i) {
                return i.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (index == schema.indexes.end())
            throw std::runtime_error("upgrade script: no index " + name.toStdString());
        out << createStatement(*index, Dialect::Oracle) + u';';
    }
    return out.join(u'\n');
}

// The prefixes need exactly one space between the words. "CREATE UNIQUE INDEX" matches none of
// them and comes out as Other, which run() skips; unique indexes are left to addUniqueRules().
StatementKind statementKind(const QString& firstLine) {
    if (firstLine.left(12).toUpper() == u"CREATE TABLE")
        return StatementKind::CreateTable;
    if (firstLine.left(12).toUpper() == u"CREATE INDEX")
        return StatementKind::CreateIndex;
    if (firstLine.left(11).toUpper() == u"ALTER TABLE")
        return StatementKind::AlterTable;
    if (firstLine.left(6).toUpper() == u"UPDATE")
        return StatementKind::Update;
    return StatementKind::Other;
}

// Collects lines in a buffer until one holds ";". The lines "CREATE TABLE T (" and "A DATE);"
// become one statement whose lines are "CREATE TABLE T (" and "A DATE)". Lines are kept apart, not
// joined, because the SQL Server translation works on one line at a time.
QList<ScriptStatement> parseUpgradeScript(const QString& script) {
    QList<ScriptStatement> out;
    QStringList buffer;
    auto flush = [&] {
        // The final flush finds an empty buffer when the last statement ended in ";", and first()
        // below must not be called on an empty list.
        if (buffer.isEmpty())
            return;
        ScriptStatement s;
        for (const QString& line : std::as_const(buffer)) {
            // Whatever follows the first ";" on a line is dropped, so two statements cannot share
            // a line, and a ";" inside a quoted value would end the statement there.
            const qsizetype semi = line.indexOf(u';');
            s.lines << (semi < 0 ? line : line.left(semi));
        }
        s.kind = statementKind(s.lines.first());
        out << s;
        buffer.clear();
    };
    for (const QString& raw : script.split(u'\n')) {
        const QString line = raw.trimmed();
        // Comment lines go before the search for ";", so one inside a comment cannot end the
        // statement being collected.
        if (line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        buffer << line;
        if (line.contains(u';'))
            flush();
    }
    flush();
    return out;
}

namespace {

// Anchored at the start because it is applied to the text right after the word NUMBER. Both
// figures are required: "(15,4)" matches, "(15)" does not.
const QRegularExpression& numberPairRe() {
    static const QRegularExpression re(QStringLiteral(R"(^\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))"));
    return re;
}

QString translateSqlServerLine(QString line) {
    // The leading space is part of the search, so a name ending in the same letters, such as
    // T_DATE, is left alone. Capitals are required too; a lower-case type is not translated.
    if (const qsizetype i = line.indexOf(QStringLiteral(" DATE")); i >= 0)
        line.replace(i, 5, QStringLiteral(" DATETIME"));
    if (const qsizetype i = line.indexOf(QStringLiteral(" TIMESTAMP")); i >= 0)
        line.replace(i, 10, QStringLiteral(" DATETIME"));
    const qsizetype i = line.indexOf(QStringLiteral(" NUMBER"));
    if (i < 0)
        return line;
    // Position just past " NUMBER", whose seven characters include the space.
    const qsizetype after = i + 7;
    const auto m = numberPairRe().match(line.mid(after));
    if (!m.hasMatch())
        return line; // a NUMBER without its (p,s) is sent as written
    const int p = m.captured(1).toInt();
    const int s = m.captured(2).toInt();
    // NUMBER(3,0) becomes SMALLINT, NUMBER(8,0) INTEGER and NUMBER(15,2) MONEY, each losing its
    // parentheses. For NUMBER(15,4) only the word changes, giving NUMERIC(15,4).
    QString type;
    if (s < 1)
        type = p > 3 ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
    else if (s == 2)
        type = QStringLiteral("MONEY");
    else
        return line.replace(i, 7, QStringLiteral(" NUMERIC"));
    // left(i + 1) keeps the space before the type, and the tail starts after the closing
    // parenthesis, so "A NUMBER(8,0) NOT NULL" becomes "A INTEGER NOT NULL".
    return line.left(i + 1) + type + line.mid(after + m.capturedLength());
}

// Canonical types of a statement in the form this server declares them.
QString mapTypes(const QString& statement, Dialect dialect) {
    // The word boundaries keep DATE from matching inside UPDATE or T_DATE. NUMBER, VARCHAR and
    // CHAR count as types only with parentheses after them, which are handed to columnType()
    // together with the word.
    static const QRegularExpression typeRe(
        QStringLiteral(R"(\b(?:(?:NUMBER|VARCHAR|CHAR)\s*\([^)]*\)|(?:DATE|TIMESTAMP|BLOB)\b))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = typeRe.globalMatch(statement); it.hasNext();) {
        const auto m = it.next();
        // Copies the text between the previous type and this one unchanged, so names, NOT NULL and
        // line breaks survive the mapping.
        out += statement.mid(at, m.capturedStart() - at);
        out += columnType(m.captured(), dialect);
        at = m.capturedEnd();
    }
    return out + statement.mid(at);
}

// Group 1 is the "ALTER TABLE t " prefix reused as written, 2 the table, 3 the column and 4 the
// new type. The dot also matches newlines because a statement's lines are joined with them. Only
// the single-column form without parentheses matches.
const QRegularExpression& modifyRe() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*ALTER\s+TABLE\s+(\w+)\s+)MODIFY\s+(\w+)\s+(.+?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Anchored at the end, so a DROP PRIMARY KEY with anything after it is not recognised and is sent
// on as written.
const QRegularExpression& dropKeyRe() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*ALTER\s+TABLE\s+(\w+)\s+)DROP\s+PRIMARY\s+KEY\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A drop with further words, such as CASCADE, does not match, and run() then skips it like other
// unlisted statements.
const QRegularExpression& dropTableRe() {
    static const QRegularExpression re(QStringLiteral(R"(^\s*DROP\s+TABLE\s+(\w+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Matches only the unnamed form, ADD PRIMARY KEY (a, b); one written with ADD CONSTRAINT is not
// taken for a key.
const QRegularExpression& addKeyRe() {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+PRIMARY\s+KEY\s*\(([^)]*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Keeps the order of the list, since the caller compares key columns position by position: " a, B"
// gives A, B.
QStringList columnList(const QString& list) {
    QStringList out;
    for (const QString& c : list.split(u','))
        out << c.trimmed().toUpper();
    return out;
}

// PostgreSQL's own spelling of a declared type, as format_type() writes it.
QString postgresTypeName(const QString& declared) {
    static const QRegularExpression sized(QStringLiteral(R"(^(CHAR|VARCHAR|NUMERIC)\((.*)\)$)"));
    // Spaces go first so that "NUMERIC(15, 4)" compares equal to the server's "numeric(15,4)".
    // Likewise "VARCHAR(40)" becomes "character varying(40)".
    const QString t = declared.toUpper().remove(u' ');
    if (auto m = sized.match(t); m.hasMatch()) {
        const QString base = m.captured(1) == u"CHAR"      ? QStringLiteral("character")
                             : m.captured(1) == u"VARCHAR" ? QStringLiteral("character varying")
                                                           : QStringLiteral("numeric");
        return base + u'(' + m.captured(2) + u')';
    }
    if (t == u"TIMESTAMP")
        return QStringLiteral("timestamp without time zone");
    return t.toLower();
}

} // namespace

QStringList translateSqlServer(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out << translateSqlServerLine(line);
    return out;
}

QString translatePostgres(const QString& statement, const QString& primaryKeyName) {
    if (auto m = dropKeyRe().match(statement); m.hasMatch()) {
        // Unquoted names are folded to lower case by PostgreSQL while quoted ones are taken
        // exactly, so the default for table T must be written t_pkey.
        QString name = primaryKeyName.isEmpty() ? m.captured(2).toLower() + QStringLiteral("_pkey")
                                                : primaryKeyName;
        // A name read from the server's catalogue, whatever another system called the key.
        name.replace(u'"', QStringLiteral("\"\""));
        return m.captured(1) + QStringLiteral("DROP CONSTRAINT \"") + name + u'"';
    }
    // Types are mapped before the MODIFY rewrite, so group 4 already holds the PostgreSQL type
    // when it is placed after TYPE.
    const QString typed = mapTypes(statement, Dialect::Postgres);
    if (auto m = modifyRe().match(typed); m.hasMatch())
        return m.captured(1) + QStringLiteral("ALTER COLUMN ") + m.captured(3) +
               QStringLiteral(" TYPE ") + m.captured(4);
    return typed;
}

std::optional<QString> translateSqlite(const QString& statement) {
    if (modifyRe().match(statement).hasMatch() || dropKeyRe().match(statement).hasMatch() ||
        addKeyRe().match(statement).hasMatch())
        return std::nullopt;
    return mapTypes(statement, Dialect::Sqlite);
}

bool refusedAsExisting(Dialect dialect, const QString& statement, const QString& nativeCode,
                       const QString& message) {
    // The statement is consulted only for PostgreSQL's 42P16, which covers other bad definitions
    // as well; without an ADD PRIMARY KEY it stays a real failure.
    switch (dialect) {
    case Dialect::Postgres:
        // duplicate_table (tables and indexes), duplicate_column, duplicate_object; a second
        // primary key is an invalid_table_definition.
        return nativeCode == u"42P07" || nativeCode == u"42701" || nativeCode == u"42710" ||
               (nativeCode == u"42P16" && addKeyRe().match(statement).hasMatch());
    case Dialect::Sqlite:
        // SQLite reports these refusals under its general error code, so only the message text
        // tells them apart.
        return message.contains(QStringLiteral("already exists")) ||
               message.contains(QStringLiteral("duplicate column name"));
    case Dialect::SqlServer:
        return nativeCode == u"2714" || nativeCode == u"1913" || nativeCode == u"2705" ||
               nativeCode == u"1779";
    case Dialect::Oracle:
        return message.contains(QStringLiteral("ORA-00955")) ||
               message.contains(QStringLiteral("ORA-01430")) ||
               message.contains(QStringLiteral("ORA-02260")) ||
               message.contains(QStringLiteral("ORA-01408"));
    case Dialect::None:
        break;
    }
    return false;
}

// Holds the database by reference, so it must outlive the check.
SchemaCheck::SchemaCheck(Database& db, QString script)
    : db_(db)
    , script_(std::move(script)) {}

CheckResult SchemaCheck::run(const Progress& progress) {
    // Refusals are counted and reported here, not by the reconnecting notice.
    ErrorPolicy::Quiet quiet;
    CheckResult result;
    const QList<ScriptStatement> statements = parseUpgradeScript(script_);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const ScriptStatement& s = statements[i];
        if (progress)
            progress(s.lines.first() + QStringLiteral("..."), result);
        const auto drop = s.kind == StatementKind::Other ? dropTableRe().match(s.text())
                                                         : QRegularExpressionMatch();
        if (s.kind == StatementKind::Other && !drop.hasMatch())
            continue;
        // Lets attempt() look ahead from a DROP PRIMARY KEY to the ADD that may follow it
        // directly.
        const ScriptStatement* next = i + 1 < statements.size() ? &statements[i + 1] : nullptr;
        QString error;
        // A drop is none of the four kinds the form counts; only its failure is shown.
        KindCounts uncounted;
        // Other has the value 4 and counts holds four entries, so it must not be used as an index.
        // Non-drop statements of that kind have already been skipped, and drops go to the local
        // counter.
        KindCounts& counts = drop.hasMatch() ? uncounted : result.counts[size_t(s.kind)];
        switch (drop.hasMatch() ? dropOutdated(drop.captured(1), &error)
                                : execute(s, next, &error)) {
        case Outcome::Done:
            ++counts.done;
            break;
        case Outcome::Existing:
            ++counts.existing;
            break;
        case Outcome::Failed:
            ++counts.failed;
            result.failures.append({s.text(), error});
            break;
        case Outcome::Lost:
            ++counts.failed;
            result.failures.append({s.text(), error});
            result.connectionLost = true;
            // Returns before the unique indexes, which would need the same connection.
            return result;
        }
    }
    addUniqueRules(result);
    return result;
}

void SchemaCheck::addUniqueRules(CheckResult& result) {
    const QStringList tables = existingTables(db_);
    for (const Index& index : baselineSchema().indexes) {
        // The lookup is case-sensitive and existingTables() gives upper case, so the baseline must
        // name its tables in upper case. An index whose table is absent is passed over, not
        // reported.
        if (!index.unique || !tables.contains(index.table))
            continue;
        const QString statement = createStatement(index, db_.dialect());
        try {
            db::execute(db_, statement);
        } catch (const DbError& e) {
            if (e.kind() == ErrorKind::ConnectionLost) {
                result.failures.append({statement, e.message()});
                result.connectionLost = true;
                return;
            }
            if (refusedAsExisting(db_.dialect(), statement, e.nativeCode(), e.message()))
                continue;
            // The rows that break the rule, for whoever has to mend them.
            const QString columns = index.columns.join(QStringLiteral(", "));
            Query q(db_);
            // For columns A, B this selects A, B, COUNT(*), grouped and ordered by both, giving
            // one row for each key held by more than one row.
            q.exec(QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 "
                                  "ORDER BY %1")
                       .arg(columns, index.table));
            QStringList repeated;
            while (q.next()) {
                QStringList key;
                for (int i = 0; i < index.columns.size(); ++i)
                    key << q.text(i);
                // The count follows the key columns, so its position equals their number: 2 for a
                // key of A and B. Values 7 and X found three times read "7, X (3 linhas)".
                repeated << QStringLiteral("%1 (%2 linhas)")
                                .arg(key.join(QStringLiteral(", ")))
                                .arg(q.integer(int(index.columns.size())));
            }
            // With no repeated key the refusal had another cause, and the server's own message is
            // reported instead.
            result.failures.append(
                {statement, repeated.isEmpty() ? e.message()
                                               : QStringLiteral("Valores repetidos em %1 de %2: %3")
                                                     .arg(columns, index.table,
                                                          repeated.join(QStringLiteral("; ")))});
        }
    }
}

SchemaCheck::Outcome SchemaCheck::dropOutdated(const QString& table, QString* error) {
    // Must come before scratchTableOutdated(), which throws std::invalid_argument for other names,
    // and the handler below catches only DbError.
    if (!isScratchTable(table)) {
        *error = QStringLiteral("%1 não é tabela de trabalho: não é apagada").arg(table);
        return Outcome::Failed;
    }
    try {
        // A table that does not exist is not outdated either, so it also ends as Existing.
        if (!scratchTableOutdated(db_, table))
            return Outcome::Existing;
        db::execute(db_, QStringLiteral("DROP TABLE ") + table);
        return Outcome::Done;
    } catch (const DbError& e) {
        *error = e.message();
        return e.kind() == ErrorKind::ConnectionLost ? Outcome::Lost : Outcome::Failed;
    }
}

std::optional<QString> SchemaCheck::translated(const ScriptStatement& s) {
    if (s.kind != StatementKind::CreateTable && s.kind != StatementKind::AlterTable)
        return s.text();
    switch (db_.dialect()) {
    case Dialect::SqlServer:
        return translateSqlServer(s.lines).join(u'\n');
    case Dialect::Sqlite:
        return translateSqlite(s.text());
    case Dialect::Postgres: {
        const QString text = s.text();
        // The key may carry a name other than PostgreSQL's default, so the real one is read from
        // the server. An empty name falls back to the default in translatePostgres().
        if (auto m = dropKeyRe().match(text); m.hasMatch())
            return translatePostgres(text,
                                     db_.handle().primaryIndex(m.captured(2).toLower()).name());
        return translatePostgres(text);
    }
    default:
        return s.text();
    }
}

SchemaCheck::Outcome SchemaCheck::execute(const ScriptStatement& s, const ScriptStatement* next,
                                          QString* error) {
    // The script's own wording, not the translated SQL, is used to classify a refusal, because
    // addKeyRe() is written for that form.
    const QString text = s.text();
    try {
        return attempt(s, next, text);
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::ConnectionLost) {
            *error = e.message();
            return Outcome::Lost;
        }
        if (refusedAsExisting(db_.dialect(), text, e.nativeCode(), e.message()))
            return Outcome::Existing;
        *error = e.message();
        return Outcome::Failed;
    }
}

SchemaCheck::Outcome SchemaCheck::attempt(const ScriptStatement& s, const ScriptStatement* next,
                                          const QString& text) {
    // PostgreSQL would carry out these statements even where they change nothing, so the current
    // state is looked up first to count them as already there.
    if (db_.dialect() == Dialect::Postgres) {
        // A key that already has its final form is not dropped only to be added back.
        if (auto m = dropKeyRe().match(text); m.hasMatch()) {
            const QSqlIndex key = db_.handle().primaryIndex(m.captured(2).toLower());
            // Nothing is left to drop, for instance when an earlier run stopped between the drop
            // and the add.
            if (key.isEmpty())
                return Outcome::Existing;
            const auto add = next ? addKeyRe().match(next->text()) : QRegularExpressionMatch();
            if (add.hasMatch() &&
                add.captured(1).compare(m.captured(2), Qt::CaseInsensitive) == 0) {
                QStringList current;
                for (int i = 0; i < key.count(); ++i)
                    current << key.fieldName(i).toUpper();
                // Order counts: a key on A, B differs from one on B, A. When the lists agree the
                // drop is skipped, and the ADD that follows is refused with 42P16 and counted as
                // existing too.
                if (current == columnList(add.captured(2)))
                    return Outcome::Existing;
            }
        }
        // ALTER COLUMN ... TYPE succeeds even when the type is unchanged.
        if (auto m = modifyRe().match(text); m.hasMatch()) {
            // Names are bound in lower case, as the catalogue stores unquoted ones, and
            // pg_table_is_visible() leaves out tables of the same name in schemas off the search
            // path.
            const QString current = toText(scalar(
                db_,
                QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                               "JOIN pg_class c ON c.oid = a.attrelid "
                               "WHERE c.relname = ? AND a.attname = ? AND NOT a.attisdropped "
                               "AND pg_table_is_visible(c.oid)"),
                {m.captured(2).toLower(), m.captured(3).toLower()}));
            if (current == postgresTypeName(columnType(m.captured(4), Dialect::Postgres)))
                return Outcome::Existing;
        }
    }
    const std::optional<QString> sql = translated(s);
    if (!sql) // the server cannot express it; its baseline is created in the final form
        return Outcome::Existing;
    Query q(db_);
    q.exec(*sql);
    return Outcome::Done;
}

} // namespace db
