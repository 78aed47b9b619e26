/*
 * Checks how an upgrade script is handled: its text is split into statements, each gets a kind, is
 * translated for the server's dialect and run, and a refusal is sorted into "already there" or
 * failure. The text steps are tested from tables of cases with no database; the others push a
 * small script or the shipped one through db::SchemaCheck on a fresh TestDb and compare its
 * counts. Several run the same script twice, since the second run must find the objects in place.
 * The tests share just the notice counter and its handler, both set anew before each one.
 */
#include "db/error_policy.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/schema_check.h"
#include "test_db.h"
#include "test_registry.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QtTest>

using db::CheckResult;
using db::StatementKind;

namespace {

// Renders the counts as done/existing/failed groups, in the order CREATE TABLE, CREATE INDEX,
// ALTER TABLE, UPDATE. So "2/35/0 1/6/0 0/95/0 49/0/0" reads: two tables made and 35 found, one
// index made and six found, 95 alterations found, 49 updates run. The expected strings below rely
// on this order of `counts`; statements of other kinds have no group.
QString summary(const CheckResult& r) {
    QStringList parts;
    for (const auto& c : r.counts)
        parts << QStringLiteral("%1/%2/%3").arg(c.done).arg(c.existing).arg(c.failed);
    return parts.join(u' ');
}

// Text for the QVERIFY2 messages, one line per failure: simplified() folds a statement of several
// lines into one.
QString failures(const CheckResult& r) {
    QStringList out;
    for (const auto& f : r.failures)
        out << f.statement.simplified() + QStringLiteral(" -> ") + f.message;
    return out.join(u'\n');
}

} // namespace

// QtTest runs a slot with a `_data` partner once per row, with init() and cleanup() around each
// run. The names and types given to addColumn must match the QFETCH lines of the test.
class TestSchemaCheck : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Any notice during a run would be a fault: the check reports refusals itself.
        notices_ = 0;
        // The handler only counts, so a notice shows up where a test compares notices_ with 0.
        db::ErrorPolicy::setNotice([this](db::Database&, const QString&) { ++notices_; });
    }
    // The handler set in init() holds a pointer to this object and must not outlive it, so it is
    // taken out after each test.
    void cleanup() { db::ErrorPolicy::setNotice({}); }

    void parsesStatements() {
        // Nine lines that hold four statements: the date comment and the blank line before the
        // first one must not become statements or join it.
        const QString script = QStringLiteral("// 12/03/2008\n"
                                              "\n"
                                              "   alter table T ADD C CHAR(3); resto ignorado\n"
                                              "CREATE TABLE X (\n"
                                              "  // comentário dentro do comando\n"
                                              "  A CHAR(3),\n"
                                              "  B DATE); -- fim\n"
                                              "SELECT 1;\n"
                                              "update T set C='' where C is null");
        const auto s = db::parseUpgradeScript(script);
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0].kind, StatementKind::AlterTable);
        // The semicolon ends the statement, and the rest of its line is dropped. The indentation
        // goes too, while the case of the words stays as written.
        QCOMPARE(s[0].lines, QStringList{QStringLiteral("alter table T ADD C CHAR(3)")});
        QCOMPARE(s[1].kind, StatementKind::CreateTable);
        // A comment line inside a statement is left out without ending it, so three trimmed lines
        // remain of four.
        QCOMPARE(s[1].lines,
                 (QStringList{QStringLiteral("CREATE TABLE X ("), QStringLiteral("A CHAR(3),"),
                              QStringLiteral("B DATE)")}));
        QCOMPARE(s[2].kind, StatementKind::Other);
        QCOMPARE(s[3].kind, StatementKind::Update);
        // The last statement has no semicolon; the end of the script closes it.
        QCOMPARE(s[3].text(), QStringLiteral("update T set C='' where C is null"));
    }

    // The kind is read from the opening words in any case, so the first line of a statement is
    // enough: "Create Table MANX (" needs no body.
    void statementKinds_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::newRow("create table") << "Create Table MANX (" << int(StatementKind::CreateTable);
        QTest::newRow("create index")
            << "create index I ON T (A)" << int(StatementKind::CreateIndex);
        // INDEX must follow CREATE directly. With UNIQUE between them the statement falls under
        // Other, the kind that the summaries do not count.
        QTest::newRow("unique index is not an index creation")
            << "CREATE UNIQUE INDEX I ON T (A)" << int(StatementKind::Other);
        QTest::newRow("alter") << "ALTER TABLE T ADD C DATE" << int(StatementKind::AlterTable);
        QTest::newRow("update") << "Update T SET C=0" << int(StatementKind::Update);
        QTest::newRow("delete") << "DELETE FROM T" << int(StatementKind::Other);
    }
    void statementKinds() {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QCOMPARE(int(db::statementKind(line)), kind);
    }

    void theScriptAsShipped() {
        const auto s = db::parseUpgradeScript(db::upgradeScript());
        // The total is the sum of the kinds below: 37 + 7 + 49 + 95 + 3 = 191. A statement added
        // to the script changes this number, the one of its kind and, unless its kind is Other,
        // the summaries expected in the baseline tests.
        QCOMPARE(s.size(), 191);
        // Indexed by the value of the kind, so the values must stay within 0 to 4; a sixth kind
        // needs a longer array.
        int n[5] = {};
        for (const auto& st : s)
            ++n[int(st.kind)];
        QCOMPARE(n[int(StatementKind::CreateTable)], 37);
        QCOMPARE(n[int(StatementKind::CreateIndex)], 7);
        QCOMPARE(n[int(StatementKind::Update)], 49);
        QCOMPARE(n[int(StatementKind::AlterTable)], 95);
        QCOMPARE(n[int(StatementKind::Other)], 3);
        // The counts stay equal when a statement is exchanged for another of its kind, so both
        // ends of the script are compared by their text too.
        QCOMPARE(s.first().text(), QStringLiteral("ALTER TABLE MANCARRO ADD C_NMOTOR VARCHAR(30)"));
        QCOMPARE(s.last().lines.first(), QStringLiteral("CREATE TABLE DVOCOMPARA_TEMP ("));
    }

    // With scale 0 the precision picks an integer type: 3 gives SMALLINT, 8 gives INTEGER. Other
    // scales keep precision and scale as NUMERIC, except for the money row below.
    void sqlServerTranslation_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3,0 smallint") << "ALTER TABLE MANPARAM ADD P_IMPS2 NUMBER(3,0)"
                                      << "ALTER TABLE MANPARAM ADD P_IMPS2 SMALLINT";
        QTest::newRow("8,0 integer") << "ALTER TABLE MANMOVIM ADD M_NRECL NUMBER(8,0)"
                                     << "ALTER TABLE MANMOVIM ADD M_NRECL INTEGER";
        // NUMBER(15,2) alone turns into MONEY here; the same precision with scale 4 stays numeric
        // in the next row. The comma after the type has to survive, since the line is part of a
        // column list.
        QTest::newRow("15,2 money") << "A_VAL NUMBER(15,2),"
                                    << "A_VAL MONEY,";
        QTest::newRow("15,4 numeric") << "ALTER TABLE MANSERVI ADD S_TE6 NUMBER(15,4)"
                                      << "ALTER TABLE MANSERVI ADD S_TE6 NUMERIC(15,4)";
        QTest::newRow("9,1 numeric") << "A_ARE NUMBER(9,1),"
                                     << "A_ARE NUMERIC(9,1),";
        QTest::newRow("rest after the number kept") << "MC_NUM NUMBER(8,0) NOT NULL,"
                                                    << "MC_NUM INTEGER NOT NULL,";
        QTest::newRow("date not null") << "MC_DAT DATE NOT NULL,"
                                       << "MC_DAT DATETIME NOT NULL,";
        QTest::newRow("timestamp") << "X_TS TIMESTAMP,"
                                   << "X_TS DATETIME,";
        // A type is replaced once per line, so column B keeps a type that was not translated. A
        // script meant for SQL Server has to put such columns on lines of their own.
        QTest::newRow("only the first date of a line") << "A DATE, B DATE,"
                                                       << "A DATETIME, B DATE,";
        QTest::newRow("only the first number of a line") << "A NUMBER(3,0), B NUMBER(8,0),"
                                                         << "A SMALLINT, B NUMBER(8,0),";
        QTest::newRow("char unchanged") << "ALTER TABLE MANBATER MODIFY B_NO CHAR(20)"
                                        << "ALTER TABLE MANBATER MODIFY B_NO CHAR(20)";
        QTest::newRow("blob unchanged") << "ALTER TABLE MANCARCE ADD A_IMA BLOB"
                                        << "ALTER TABLE MANCARCE ADD A_IMA BLOB";
        // Without a scale the type is not recognised and goes out unchanged, unlike NUMBER(8,0),
        // which gives INTEGER.
        QTest::newRow("number without scale sent as written") << "A NUMBER(8),"
                                                              << "A NUMBER(8),";
    }
    void sqlServerTranslation() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // This translation works on the list of a statement's lines, hence the list of one line on
        // each side.
        QCOMPARE(db::translateSqlServer({line}), QStringList{expected});
    }

    // Here the whole statement is translated at once, and the name of the table's present key is
    // passed along. An empty name means that none is given, and the default one is used.
    void postgresTranslation_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number scale 0") << "ALTER TABLE MANPARAM ADD P_IMPS2 NUMBER(3,0)"
                                        << ""
                                        << "ALTER TABLE MANPARAM ADD P_IMPS2 SMALLINT";
        QTest::newRow("number 8,0") << "ALTER TABLE MANCARRO ADD C_GPS NUMBER(8,0)"
                                    << ""
                                    << "ALTER TABLE MANCARRO ADD C_GPS INTEGER";
        QTest::newRow("number with scale") << "ALTER TABLE MANSERVI ADD S_TE6 NUMBER(15,4)"
                                           << ""
                                           << "ALTER TABLE MANSERVI ADD S_TE6 NUMERIC(15,4)";
        QTest::newRow("date stays") << "ALTER TABLE MANPARAM ADD P_DATA_KM DATE"
                                    << ""
                                    << "ALTER TABLE MANPARAM ADD P_DATA_KM DATE";
        QTest::newRow("blob") << "ALTER TABLE MANCARCE ADD A_IMA BLOB"
                              << ""
                              << "ALTER TABLE MANCARCE ADD A_IMA BYTEA";
        // Unlike the SQL Server translation, each type of a line is replaced: both NUMBER columns
        // of the second line change. The line breaks and the key clause stay as they are.
        QTest::newRow("every type of a line")
            << "CREATE TABLE T (\nA NUMBER(3,0), B NUMBER(15,2) NOT NULL,\nC DATE, D BLOB,\n"
               "PRIMARY KEY (A))"
            << ""
            << "CREATE TABLE T (\nA SMALLINT, B NUMERIC(15,2) NOT NULL,\nC DATE, D BYTEA,\n"
               "PRIMARY KEY (A))";
        // PostgreSQL has no MODIFY, so the clause becomes ALTER COLUMN ... TYPE. The column's type
        // is translated in the same pass, as the next row shows with NUMBER(8,0) becoming INTEGER.
        QTest::newRow("modify") << "ALTER TABLE MANBATER MODIFY B_NO CHAR(20)"
                                << ""
                                << "ALTER TABLE MANBATER ALTER COLUMN B_NO TYPE CHAR(20)";
        QTest::newRow("modify number") << "alter table T modify C NUMBER(8,0)"
                                       << ""
                                       << "alter table T ALTER COLUMN C TYPE INTEGER";
        // PostgreSQL drops a key by the name of its constraint. With no name given, the server's
        // default is built from the table: MANTACOG gives mantacog_pkey. The lower case matters,
        // because a quoted name is not folded.
        QTest::newRow("drop key, default name")
            << "ALTER TABLE MANTACOG DROP PRIMARY KEY"
            << ""
            << "ALTER TABLE MANTACOG DROP CONSTRAINT \"mantacog_pkey\"";
        QTest::newRow("drop key, given name")
            << "ALTER TABLE MANTACOG DROP PRIMARY KEY"
            << "pk_tacog"
            << "ALTER TABLE MANTACOG DROP CONSTRAINT \"pk_tacog\"";
        // A name read from the server's catalogue is an identifier, never SQL.
        QTest::newRow("drop key, name of another system")
            << "ALTER TABLE MANTACOG DROP PRIMARY KEY"
            << "Chave \"X\"; DROP TABLE USUARIOS; --"
            << "ALTER TABLE MANTACOG DROP CONSTRAINT \"Chave \"\"X\"\"; DROP TABLE USUARIOS; --\"";
        // PostgreSQL takes this form as it stands, so it must pass through unchanged.
        QTest::newRow("add key") << "ALTER TABLE MANTACOG ADD PRIMARY KEY (T_EMP,T_DAT)"
                                 << ""
                                 << "ALTER TABLE MANTACOG ADD PRIMARY KEY (T_EMP,T_DAT)";
        QTest::newRow("names holding type words") << "ALTER TABLE MANPARAM ADD P_DATA_KM DATE"
                                                  << ""
                                                  << "ALTER TABLE MANPARAM ADD P_DATA_KM DATE";
    }
    void postgresTranslation() {
        QFETCH(QString, statement);
        QFETCH(QString, keyName);
        QFETCH(QString, expected);
        QCOMPARE(db::translatePostgres(statement, keyName), expected);
    }

    void sqliteTranslation_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected"); // empty: cannot be expressed
        // SQLite does not pad CHAR values, so 'A' and 'A  ' would differ there. The RTRIM
        // collation makes them compare equal; the VARCHAR row gets none.
        QTest::newRow("char compares without trailing blanks")
            << "ALTER TABLE MANTACOG ADD T_HOR CHAR(5)"
            << "ALTER TABLE MANTACOG ADD T_HOR CHAR(5) COLLATE RTRIM";
        QTest::newRow("varchar") << "ALTER TABLE MANCARRO ADD C_COR VARCHAR(20)"
                                 << "ALTER TABLE MANCARRO ADD C_COR VARCHAR(20)";
        // Precision and scale are dropped for SQLite: scale 0 gives INTEGER, another scale gives
        // plain NUMERIC.
        QTest::newRow("numbers") << "CREATE TABLE T (A NUMBER(8,0) NOT NULL, B NUMBER(12,1))"
                                 << "CREATE TABLE T (A INTEGER NOT NULL, B NUMERIC)";
        // SQLite's ALTER TABLE can change neither a column's type nor a key, so these rows have no
        // translation. In a run such statements count as existing, which primaryKeyChange() and
        // modifyColumn() rely on.
        QTest::newRow("modify") << "ALTER TABLE MANSETOR MODIFY S_DE CHAR(40)"
                                << "";
        QTest::newRow("drop key") << "ALTER TABLE MANTACOG DROP PRIMARY KEY"
                                  << "";
        QTest::newRow("add key") << "ALTER TABLE MANTACOG ADD PRIMARY KEY (T_EMP,T_DAT)"
                                 << "";
    }
    void sqliteTranslation() {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        const auto out = db::translateSqlite(statement);
        // A missing translation becomes an empty string here, to match the empty `expected` of the
        // rows.
        QCOMPARE(out.value_or(QString()), expected);
    }

    // The verdict depends on all four inputs: the dialect says how to read the code, and the
    // statement or the message decides where the code alone is not enough.
    void classifiesRefusals_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("existing");
        const int pg = int(db::Dialect::Postgres), lite = int(db::Dialect::Sqlite);
        QTest::newRow("pg table") << pg << "CREATE TABLE T (A CHAR(1))"
                                  << "42P07"
                                  << "" << true;
        QTest::newRow("pg column") << pg << "ALTER TABLE T ADD A CHAR(1)"
                                   << "42701"
                                   << "" << true;
        // The same code gives two verdicts. On ADD PRIMARY KEY, 42P16 means that the table already
        // has a key; on the CREATE TABLE of the next row it is a faulty definition and must count
        // as a failure.
        QTest::newRow("pg second key") << pg << "ALTER TABLE T ADD PRIMARY KEY (A)"
                                       << "42P16"
                                       << "" << true;
        QTest::newRow("pg other invalid definition") << pg << "CREATE TABLE T (A CHAR(1))"
                                                     << "42P16"
                                                     << "" << false;
        QTest::newRow("pg missing table") << pg << "ALTER TABLE T ADD A CHAR(1)"
                                          << "42P01"
                                          << "" << false;
        QTest::newRow("pg syntax") << pg << "ALTER TABLE T MODIFY A"
                                   << "42601"
                                   << "" << false;
        // The three SQLite rows carry the same code 1, so only the wording tells them apart:
        // "already exists" and "duplicate column name" mean existing, "no such table" does not.
        QTest::newRow("sqlite table") << lite << "CREATE TABLE T (A)"
                                      << "1"
                                      << "table T already exists Unable" << true;
        QTest::newRow("sqlite column") << lite << "ALTER TABLE T ADD A"
                                       << "1"
                                       << "duplicate column name: A" << true;
        QTest::newRow("sqlite missing table") << lite << "ALTER TABLE T ADD A"
                                              << "1"
                                              << "no such table: T" << false;
        QTest::newRow("sql server object") << int(db::Dialect::SqlServer) << "CREATE TABLE T"
                                           << "2714"
                                           << "" << true;
        QTest::newRow("sql server syntax")
            << int(db::Dialect::SqlServer) << "ALTER TABLE T MODIFY A"
            << "102"
            << "" << false;
        // This row has no code at all; the ORA number in the message has to be enough.
        QTest::newRow("oracle column") << int(db::Dialect::Oracle) << "ALTER TABLE T ADD A"
                                       << ""
                                       << "ORA-01430: column being added already exists" << true;
    }
    void classifiesRefusals() {
        QFETCH(int, dialect);
        QFETCH(QString, statement);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, existing);
        QCOMPARE(db::refusedAsExisting(db::Dialect(dialect), statement, code, message), existing);
    }

    // A small script on an empty database: everything runs; again: everything is already there.
    void countsAndRerun() {
        TestDb t(false);
        // Five statements, one of each counted kind and an INSERT, which is neither counted nor
        // run.
        const QString script = QStringLiteral("CREATE TABLE MANX (\n"
                                              "  X_COD CHAR(3) NOT NULL,\n"
                                              "  X_DAT DATE,\n"
                                              "  PRIMARY KEY (X_COD));\n"
                                              "CREATE INDEX MANX_01 ON MANX (X_DAT);\n"
                                              "ALTER TABLE MANX ADD X_VAL NUMBER(15,4);\n"
                                              "INSERT INTO MANX (X_COD) VALUES ('001');\n"
                                              "UPDATE MANX SET X_VAL=0 WHERE X_VAL IS NULL;\n");
        QStringList statuses;
        db::SchemaCheck check(t.db(), script);
        CheckResult first =
            check.run([&](const QString& status, const CheckResult&) { statuses << status; });
        QCOMPARE(summary(first), QStringLiteral("1/0/0 1/0/0 1/0/0 1/0/0"));
        // The status of a statement of several lines is its first line followed by "...".
        QCOMPARE(statuses.first(), QStringLiteral("CREATE TABLE MANX (..."));
        QCOMPARE(statuses.size(), 5);
        // The row skipped without counting was not run either.
        QCOMPARE(db::scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM MANX")).toInt(), 0);

        // The new row has no X_VAL, so the UPDATE of the second run has a row to change.
        db::execute(t.db(), QStringLiteral("INSERT INTO MANX (X_COD) VALUES ('002')"));
        CheckResult second = check.run();
        // The table, the index and the column move from done to existing. An UPDATE has no
        // "already there", so it counts as done again.
        QCOMPARE(summary(second), QStringLiteral("0/1/0 0/1/0 0/1/0 1/0/0"));
        QVERIFY2(second.failures.isEmpty(), qPrintable(failures(second)));
        QCOMPARE(db::scalar(t.db(), QStringLiteral("SELECT X_VAL FROM MANX WHERE X_COD = '002'"))
                     .toInt(),
                 0);
        QCOMPARE(notices_, 0);
    }

    // A refusal that is not "already there" is a failure with the server's message, and the
    // run goes on.
    void otherRefusalsAreFailures() {
        TestDb t(false);
        // The first two statements name a table that does not exist. The CREATE TABLE comes last
        // so that its success proves that the run went past both failures.
        const QString script = QStringLiteral("ALTER TABLE NOSUCH ADD A CHAR(1);\n"
                                              "UPDATE NOSUCH SET A='' WHERE A IS NULL;\n"
                                              "CREATE TABLE MANY (A CHAR(1));\n");
        const CheckResult r = db::SchemaCheck(t.db(), script).run();
        // By group: the table is made, there is no index, and the ALTER TABLE and the UPDATE
        // failed once each.
        QCOMPARE(summary(r), QStringLiteral("1/0/0 0/0/0 0/0/1 0/0/1"));
        QCOMPARE(r.failures.size(), 2);
        // Failures keep the order of the script and hold the statement without its semicolon.
        QCOMPARE(r.failures[0].statement, QStringLiteral("ALTER TABLE NOSUCH ADD A CHAR(1)"));
        // PostgreSQL folds unquoted names to lower case in its messages while SQLite repeats them
        // as written, so the case is ignored.
        QVERIFY(r.failures[0].message.contains(QStringLiteral("nosuch"), Qt::CaseInsensitive));
        // A statement refused by the server must not be taken for a lost connection.
        QVERIFY(!r.connectionLost);
        QCOMPARE(notices_, 0);
    }

    // The key change of the script: when the table already has the final key nothing is dropped;
    // an older key is replaced, whatever its name.
    void primaryKeyChange_data() {
        // The second name has a blank and capitals, so the drop finds it only when the name is
        // read from the database and quoted; the default mank_pkey would miss it.
        QTest::addColumn<QString>("keyClause");
        QTest::newRow("default name") << "PRIMARY KEY (K_EMP, K_DAT)";
        QTest::newRow("name of another system")
            << "CONSTRAINT \"Chave MANK\" PRIMARY KEY (K_EMP, K_DAT)";
    }
    void primaryKeyChange() {
        QFETCH(QString, keyClause);
        TestDb t(false);
        // The table starts with the older key of two columns; K_HOR is the one that the script
        // adds.
        db::execute(t.db(), QStringLiteral("CREATE TABLE MANK (K_EMP CHAR(3) NOT NULL, K_DAT DATE "
                                           "NOT NULL, K_HOR CHAR(5) NOT NULL, %1)")
                                .arg(keyClause));
        const QString script =
            QStringLiteral("ALTER TABLE MANK DROP PRIMARY KEY;\n"
                           "ALTER TABLE MANK ADD PRIMARY KEY (K_EMP,K_DAT,K_HOR);");
        // Reads the key as it stands when called. The table was created unquoted, so PostgreSQL
        // knows it as "mank", and the column names are put in capitals for the comparison.
        const auto keyColumns = [&] {
            const QSqlIndex key = t.db().handle().primaryIndex(QStringLiteral("mank"));
            QStringList out;
            for (int i = 0; i < key.count(); ++i)
                out << key.fieldName(i).toUpper();
            return out;
        };
        const CheckResult first = db::SchemaCheck(t.db(), script).run();
        QVERIFY2(first.failures.isEmpty(), qPrintable(failures(first)));
        const CheckResult second = db::SchemaCheck(t.db(), script).run();
        QVERIFY2(second.failures.isEmpty(), qPrintable(failures(second)));
        // Both statements, the drop and the add, must count as existing. Had the second run
        // dropped the final key and built it again, this would be 0 and done would be 2.
        QCOMPARE(second[StatementKind::AlterTable].existing, 2);
        if (t.dialect() == db::Dialect::Postgres) {
            // On PostgreSQL the first run finds (K_EMP, K_DAT) instead of the three columns, so it
            // drops the key and adds the new one: two statements done.
            QCOMPARE(first[StatementKind::AlterTable].done, 2);
            QCOMPARE(keyColumns(), (QStringList{"K_EMP", "K_DAT", "K_HOR"}));
        } else {
            // SQLite cannot change a key: its tables are created with the final one.
            QCOMPARE(first[StatementKind::AlterTable].existing, 2);
        }
    }

    // A column widened by MODIFY; once it has the type, the statement finds it already there.
    void modifyColumn() {
        TestDb t(false);
        db::execute(t.db(), QStringLiteral("CREATE TABLE MANM (M_COD CHAR(3), M_DES CHAR(10))"));
        db::execute(t.db(),
                    QStringLiteral("INSERT INTO MANM (M_COD, M_DES) VALUES ('001', 'abc')"));
        const QString script = QStringLiteral("ALTER TABLE MANM MODIFY M_DES CHAR(40);");
        const CheckResult first = db::SchemaCheck(t.db(), script).run();
        QVERIFY2(first.failures.isEmpty(), qPrintable(failures(first)));
        const CheckResult second = db::SchemaCheck(t.db(), script).run();
        // Holds for both dialects: on PostgreSQL the column already has the type, and on SQLite
        // MODIFY has no translation.
        QCOMPARE(summary(second), QStringLiteral("0/0/0 0/0/0 0/1/0 0/0/0"));
        if (t.dialect() == db::Dialect::Postgres) {
            // Only here does the first run change the column, so only here are its count and the
            // new length of 40 compared. The catalogue holds the names in lower case, hence 'manm'
            // and 'm_des'.
            QCOMPARE(summary(first), QStringLiteral("0/0/0 0/0/0 1/0/0 0/0/0"));
            QCOMPARE(db::scalar(t.db(), QStringLiteral("SELECT character_maximum_length FROM "
                                                       "information_schema.columns WHERE "
                                                       "table_name = 'manm' AND column_name = "
                                                       "'m_des'"))
                         .toInt(),
                     40);
        }
        // The text must survive the change of type. PostgreSQL returns a CHAR(40) padded with
        // blanks, so they are trimmed before the comparison.
        QCOMPARE(db::scalar(t.db(), QStringLiteral("SELECT M_DES FROM MANM")).toString().trimmed(),
                 QStringLiteral("abc"));
    }

    // On a database created with the baseline every object is already there.
    void fullScriptOnBaseline() {
        TestDb t;
        const QString script = db::upgradeScript();
        // The second pass must give the same counts as the first.
        for (int run = 1; run <= 2; ++run) {
            const CheckResult r = db::SchemaCheck(t.db(), script).run();
            QVERIFY2(r.failures.isEmpty(),
                     qPrintable(QStringLiteral("run %1:\n").arg(run) + failures(r)));
            // The 139 objects are found (37 + 7 + 95) and the 49 updates run in each pass. With
            // the three statements of kind Other, which have no group, that makes the 191 of the
            // script.
            QCOMPARE(summary(r), QStringLiteral("0/37/0 0/7/0 0/95/0 49/0/0"));
        }
        QCOMPARE(notices_, 0);
    }

    // A database made before the searches by company and service, by closing date and by
    // battery vehicle had their indexes gets them from the script.
    void laterIndexesAdded() {
        TestDb t;
        const QStringList names{QStringLiteral("MANKMSER_EMP_SER"), QStringLiteral("MANMOVIM_DFE"),
                                QStringLiteral("BATERIAS_CAR")};
        for (const QString& n : names)
            db::execute(t.db(), QStringLiteral("DROP INDEX ") + n);
        const CheckResult r = db::SchemaCheck(t.db(), db::upgradeScript()).run();
        QVERIFY2(r.failures.isEmpty(), qPrintable(failures(r)));
        // The script creates seven indexes: the three dropped above are made and the other four
        // are found.
        QCOMPARE(summary(r), QStringLiteral("0/37/0 3/4/0 0/95/0 49/0/0"));
        // Run again, every index is there.
        QCOMPARE(summary(db::SchemaCheck(t.db(), db::upgradeScript()).run()),
                 QStringLiteral("0/37/0 0/7/0 0/95/0 49/0/0"));
    }

    // A CREATE line without its body takes the schema's definition; every other line stays.
    void bodilessCreatesTakeTheDefinition_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // The definition is written out from the parsed schema, not copied from its text: one
        // column per line, and "NUMBER(5, 0)" loses its blank.
        QTest::newRow("table") << "CREATE TABLE MANX;"
                               << "CREATE TABLE MANX (\n  X_COD CHAR(3) NOT NULL,\n  X_QTD "
                                  "NUMBER(5,0),\n  X_DAT DATE,\n  PRIMARY KEY (X_COD, X_QTD)\n);";
        // The name is matched in any case. The whole line is replaced, with its indentation and
        // the blank before the semicolon, and the name takes the schema's spelling.
        QTest::newRow("index, any case") << "  create index manx_01 ;"
                                         << "CREATE INDEX MANX_01 ON MANX (X_DAT);";
        // UNIQUE comes from the schema, since the line of the script does not say it.
        QTest::newRow("unique index") << "CREATE INDEX MANX_02;"
                                      << "CREATE UNIQUE INDEX MANX_02 ON MANX (X_DAT, X_COD);";
        QTest::newRow("with a body") << "CREATE TABLE MANX (X_COD CHAR(3));"
                                     << "CREATE TABLE MANX (X_COD CHAR(3));";
        // An open parenthesis means that a body follows on the next lines, so the line must stay
        // or the table would be defined twice.
        QTest::newRow("its first line") << "CREATE TABLE MANX ("
                                        << "CREATE TABLE MANX (";
        QTest::newRow("comment") << "// CREATE TABLE MANX;"
                                 << "// CREATE TABLE MANX;";
    }
    void bodilessCreatesTakeTheDefinition() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        const db::Schema schema = db::parseSchema(
            QStringLiteral("CREATE TABLE MANX (X_COD CHAR(3) NOT NULL, X_QTD NUMBER(5, 0), X_DAT "
                           "DATE, PRIMARY KEY (X_COD, X_QTD));\n"
                           "CREATE INDEX MANX_01 ON MANX (X_DAT);\n"
                           "CREATE UNIQUE INDEX MANX_02 ON MANX (X_DAT, X_COD);"));
        const QString before = QStringLiteral("ALTER TABLE MANX ADD X_VAL NUMBER(15,4);\n");
        const QString after = QStringLiteral("\nUPDATE MANX SET X_VAL=0 WHERE X_VAL IS NULL;\n");
        // The text before and after must come back character for character, line breaks included.
        QCOMPARE(db::withBaselineDefinitions(before + line + after, schema),
                 before + expected + after);
    }
    void bodilessCreateOfAnUnknownName_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("table") << "CREATE TABLE MANY;";
        QTest::newRow("index") << "CREATE INDEX MANX_09;";
    }
    // A name that the schema does not know has no body to take, so the call throws
    // std::runtime_error instead of returning a CREATE that no server could run.
    void bodilessCreateOfAnUnknownName() {
        QFETCH(QString, line);
        const db::Schema schema = db::parseSchema(
            QStringLiteral("CREATE TABLE MANX (X_COD CHAR(3));\nCREATE INDEX MANX_01 ON MANX "
                           "(X_COD);"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db::withBaselineDefinitions(line, schema));
    }

    // A database made before tables and an index that the script names without their bodies
    // gets them from the script as the baseline defines them.
    void tablesOfTheBaselineAdded() {
        TestDb t;
        for (const QString& table : {QStringLiteral("MANASSOCIA"), QStringLiteral("MANMOVCHECK")})
            db::execute(t.db(), QStringLiteral("DROP TABLE ") + table);
        db::execute(t.db(), QStringLiteral("DROP INDEX MANTEMPO2_01"));
        const CheckResult r = db::SchemaCheck(t.db(), db::upgradeScript()).run();
        QVERIFY2(r.failures.isEmpty(), qPrintable(failures(r)));
        // Two of 37 tables and one of seven indexes are made. The 95 alterations still count as
        // existing, so the tables made again already have what the script's ALTER lines would add.
        QCOMPARE(summary(r), QStringLiteral("2/35/0 1/6/0 0/95/0 49/0/0"));
        for (const QString& table : {QStringLiteral("MANASSOCIA"), QStringLiteral("MANMOVCHECK")}) {
            const db::Table* baseline = db::baselineSchema().table(table);
            // Ends the test here when the baseline lacks the table, before the pointer is used
            // below.
            QVERIFY(baseline);
            // PostgreSQL stores the unquoted name in lower case, so its lookup needs "manassocia";
            // the other dialect is asked with the name as written.
            const QSqlIndex key = t.db().handle().primaryIndex(
                t.dialect() == db::Dialect::Postgres ? table.toLower() : table);
            QStringList keyColumns;
            for (int i = 0; i < key.count(); ++i)
                keyColumns << key.fieldName(i).toUpper();
            // Compares the order of the key columns as well as their names.
            QCOMPARE(keyColumns, baseline->primaryKey);
            const QSqlRecord columns = t.db().handle().record(
                t.dialect() == db::Dialect::Postgres ? table.toLower() : table);
            // With equal counts, finding each baseline column below also rules out extra ones.
            QCOMPARE(columns.count(), baseline->columns.size());
            for (const db::Column& c : baseline->columns)
                QVERIFY2(columns.contains(c.name.toLower()) || columns.contains(c.name),
                         qPrintable(table + u'.' + c.name));
        }
        QCOMPARE(summary(db::SchemaCheck(t.db(), db::upgradeScript()).run()),
                 QStringLiteral("0/37/0 0/7/0 0/95/0 49/0/0"));
        QCOMPARE(notices_, 0);
    }

private:
    // Notices raised since init(); the run reports refusals in its result, so this stays 0.
    int notices_ = 0;
};

DARVO_TEST(TestSchemaCheck)
#include "test_schema_check.moc"
