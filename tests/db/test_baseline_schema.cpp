// The baseline schema on a fresh database: every table and column exists on the server with the
// declared type, the upgrade script finds everything it adds already there, tables written
// positionally have their columns in the written order, and padded and trimmed codes compare
// equal. Workstations starting at once on an empty database create it once.
#include "test_db.h"
#include "test_registry.h"
#include "workstations.h"

#include "db/query.h"
#include "db/schema.h"
#include "db/scratch.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

// Columns that the upgrade script adds to (or widens in) the tables of the registry and the
// maintenance catalogue, with the type it gives them.
struct ScriptColumn {
    const char* table;
    const char* column;
    // Written in the schema's own spelling, before any translation for a server, because it is
    // compared as text with Column::type: "NUMBER(3,0)" needs its ",0" and takes no space.
    const char* type;
};

// Table and column together also name the test row, as in MANCARRO.C_NMOTOR, so a failure points
// at its entry here. A column added to the script is covered once it has a line in this list.
const ScriptColumn scriptColumns[] = {
    {"MANCARRO", "C_NMOTOR", "VARCHAR(30)"},
    {"MANPARAM", "P_DATA_KM", "DATE"},
    {"MANPARAM", "P_IMPS2", "NUMBER(3,0)"},
    {"MANPARAM", "P_DIG_RECLAMACAO", "CHAR(1)"},
    {"MANMOVIM", "M_NRECL", "NUMBER(8,0)"},
    {"MANMOVIM", "M_DRECL", "DATE"},
    {"MANBATER", "B_NO", "CHAR(20)"},
    {"MANCARRO", "C_GPS", "NUMBER(8,0)"},
    {"MANCARCE", "A_LOT", "NUMBER(3,0)"},
    {"MANCARCE", "A_ARE", "NUMBER(9,1)"},
    {"MANSERVI", "S_CH6", "CHAR(3)"},
    {"MANSERVI", "S_CH7", "CHAR(3)"},
    {"MANSERVI", "S_CH8", "CHAR(3)"},
    {"MANSERVI", "S_CH9", "CHAR(3)"},
    {"MANSERVI", "S_CH10", "CHAR(3)"},
    {"MANSERVI", "S_TE6", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE7", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE8", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE9", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE10", "NUMBER(15,4)"},
    {"MANCARRO", "C_ANTERIOR", "CHAR(8)"},
    {"MANCARRO", "C_GARAGEM", "NUMBER(3,0)"},
    {"MANTEMPO", "T_UEX", "DATE"},
    {"MANCARRO", "C_VEN_TAC", "DATE"},
    {"MANCARRO", "C_SOP", "DATE"},
    {"MANPARAM", "P_COMBOIO", "CHAR(1)"},
    {"MANCARRO", "C_TIPO", "NUMBER(3,0)"},
    {"MANCARRO", "C_CARRETA", "CHAR(8)"},
    {"MANPANE", "P_AG", "NUMBER(2,0)"},
    {"MANPANE", "P_COMP1", "VARCHAR(30)"},
    {"MANPANE", "P_COMP2", "VARCHAR(30)"},
    {"MANPANE", "P_COMP3", "VARCHAR(30)"},
    {"MANPANE", "P_COMP4", "VARCHAR(30)"},
    {"MANCADEXT", "E_VEN", "DATE"},
    {"MANPARAM", "P_ARL", "CHAR(1)"},
    {"MANPARAM", "P_MAT8", "CHAR(10)"},
    {"MANPARAM", "P_CC8", "CHAR(4)"},
    {"MANCARRO", "C_BUSDOOR", "NUMBER(2,0)"},
    {"MANCARRO", "C_COR", "VARCHAR(20)"},
    {"MANPARAM", "P_COMP_EXT", "CHAR(1)"},
    {"MANCARRO", "C_BIL2", "NUMBER(8,0)"},
    {"MANPARAM", "P_OUTROS1", "VARCHAR(30)"},
    {"MANPARAM", "P_OUTROS2", "VARCHAR(30)"},
    {"MANPARAM", "P_OUTROS3", "VARCHAR(30)"},
    {"MANPARAM", "P_OUTROS4", "VARCHAR(30)"},
    {"MANCARRO", "C_OUTROS", "NUMBER(2,0)"},
    {"MANSETOR", "S_DE", "CHAR(40)"},
    {"MANCARCE", "A_COD_IMA", "CHAR(3)"},
    {"MANSERVI", "S_DIAS", "NUMBER(4,0)"},
    {"MANPARAM", "P_ASSOC_ABA_EST", "CHAR(1)"},
    {"MANPARAM", "P_MEDIA1", "NUMBER(12,1)"},
    {"MANPARAM", "P_TOLER1", "NUMBER(12,1)"},
    {"MANPARAM", "P_TOLER2", "NUMBER(12,1)"},
    {"MANCARRO", "P_MAT1", "CHAR(10)"},
    {"MANCARRO", "P_MAT2", "CHAR(10)"},
    {"MANCARRO", "P_MAT3", "CHAR(10)"},
    {"MANCARRO", "P_MAT4", "CHAR(10)"},
    {"MANCARRO", "P_MAT5", "CHAR(10)"},
    {"MANCARRO", "P_MAT6", "CHAR(10)"},
    {"MANCARRO", "P_MAT7", "CHAR(10)"},
    {"MANCARRO", "P_MAT8", "CHAR(10)"},
    {"MANSERVI", "S_CH11", "CHAR(3)"},
    {"MANSERVI", "S_CH12", "CHAR(3)"},
    {"MANSERVI", "S_CH13", "CHAR(3)"},
    {"MANSERVI", "S_CH14", "CHAR(3)"},
    {"MANSERVI", "S_CH15", "CHAR(3)"},
    {"MANSERVI", "S_TE11", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE12", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE13", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE14", "NUMBER(15,4)"},
    {"MANSERVI", "S_TE15", "NUMBER(15,4)"},
    {"MANCARCE", "A_IMA", "BLOB"},
    {"MANCARRO", "C_ARCOND", "NUMBER(2,0)"},
    {"MANCARRO", "C_NUM_TAC", "VARCHAR(15)"},
    {"MANCARRO", "C_TIP_PED", "VARCHAR(15)"},
    {"MANCARRO", "C_NUM_PED", "VARCHAR(15)"},
    {"MANCARRO", "C_SER_VAL", "VARCHAR(21)"},
    {"MANCARRO", "C_MOD_VAL", "VARCHAR(15)"},
    {"MANDEFEI", "D_DES", "VARCHAR(120)"},
    {"MANDEFEI", "D_DEF", "NUMBER(8,0)"},
    {"MANCADCHECK", "CC_VAG", "NUMBER(3,0)"},
    {"MANMOVCHECK", "MC_DAT", "DATE"},
    {"MANIMAGEMCARROCERIA", "I_IMA", "BLOB"},
};

// The type of a column as the server reports it, in the spelling of db::columnType.
QString serverType(db::Database& db, const QString& table, const QString& column) {
    // An empty result means that the column was not found or the query failed. Callers compare it
    // with a real type or test it for emptiness, so both cases fail the test.
    QSqlQuery q(db.handle());
    if (db.dialect() == db::Dialect::Postgres) {
        // format_type gives the type with its length or precision, which the bare type name would
        // lack. Dropped columns stay in pg_attribute, marked attisdropped, and have to be left
        // out.
        q.prepare(QStringLiteral(
            "SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a JOIN pg_class c "
            "ON c.oid = a.attrelid WHERE c.relname = ? AND a.attname = ? AND NOT a.attisdropped"));
        // PostgreSQL folds unquoted identifiers to lower case, so its catalogue holds mancarro
        // where the schema says MANCARRO.
        q.addBindValue(table.toLower());
        q.addBindValue(column.toLower());
        if (!q.exec() || !q.next())
            return {};
        // PostgreSQL spells types in full: "character varying(30)" becomes "CHARACTER VARYING(30)"
        // here and then "VARCHAR(30)", while "character(8)" ends as "CHAR(8)". The longer name has
        // to be replaced first, or the second replacement would turn it into "CHAR VARYING(30)".
        QString t = q.value(0).toString().toUpper();
        t.replace(QStringLiteral("CHARACTER VARYING"), QStringLiteral("VARCHAR"));
        t.replace(QStringLiteral("CHARACTER"), QStringLiteral("CHAR"));
        return t;
    }
    // Table names cannot be bound in a PRAGMA; these come from the schema, never from input.
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + table + u')'))
        return {};
    // In a table_info row, value 1 is the column name and value 2 the declared type. SQLite
    // answers with no rows for a table it does not know, so that case leaves the loop at once and
    // returns an empty string.
    while (q.next())
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return q.value(2).toString().toUpper();
    return {};
}

// The declared type without SQLite's collation clause, which is not part of the type.
QString expectedType(const QString& canonical, db::Dialect dialect) {
    // The clause has to go because table_info reports the declared type without its collation.
    // Where columnType adds no such clause, remove changes nothing.
    QString t = db::columnType(canonical, dialect);
    t.remove(QStringLiteral(" COLLATE RTRIM"));
    return t;
}

// The indexes the program created (keys' own indexes left out), upper case and sorted.
QStringList indexesOf(db::Database& db) {
    db::Query q(db);
    // Both queries leave out the indexes that come with a key. PostgreSQL names a primary key's
    // index with the ending _pkey by default, and SQLite stores no SQL text for the indexes it
    // makes by itself.
    q.exec(db.dialect() == db::Dialect::Postgres
               ? QStringLiteral("SELECT UPPER(indexname) FROM pg_indexes WHERE schemaname = "
                                "current_schema() AND indexname NOT LIKE '%_pkey'")
               : QStringLiteral("SELECT UPPER(name) FROM sqlite_master WHERE type = 'index' "
                                "AND sql IS NOT NULL"));
    QStringList names;
    while (q.next())
        names << q.text(0);
    // Neither query asks for an order, so the names are sorted here and the caller sorts its
    // expected list the same way.
    names.sort();
    return names;
}

} // namespace

// Tests that only read the schema share one database, t_, and so can run in any order. The two
// that need an empty database or insert rows, workstationsStartingAtOnceOnAnEmptyDatabase and
// trimmedCodesMatchPadded, build their own TestDb and leave the shared one as it was. A new test
// that writes should do likewise.
class TestBaselineSchema : public QObject {
    Q_OBJECT

private:
    // Null outside the run: QtTest calls initTestCase before the first test and cleanupTestCase
    // after the last, so the database is open just between the two.
    std::unique_ptr<TestDb> t_;

private slots:
    void initTestCase() { t_ = std::make_unique<TestDb>(); }
    void cleanupTestCase() { t_.reset(); }

    // Workstations starting for the first time at once on an empty database (on SQLite a file
    // that exists, empty): every one starts, the others waiting for the one that creates the
    // schema, and the schema is there once and whole.
    void workstationsStartingAtOnceOnAnEmptyDatabase_data() {
        QTest::addColumn<int>("stations");
        QTest::newRow("two") << 2;
        QTest::newRow("four") << 4;
    }
    void workstationsStartingAtOnceOnAnEmptyDatabase() {
        QFETCH(int, stations);
        // A database of its own, without the schema, because creating the schema is what the
        // stations compete for. The shared t_ already has it.
        TestDb t(false);
        const QStringList failed =
            testsupport::onWorkstations(t, stations, [](db::Database& station, int i) {
                // Every station gets its own connection and its own name, built from i.
                // prepareSession is the whole start-up under test: it has to create the schema or
                // wait for the station that does.
                db::prepareSession(station, QStringLiteral("station %1").arg(i));
            });
        // The failures are joined one to a line, so that a run of four stations reports every
        // station that failed and not just the first.
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
        db::Database& db = t.db();
        const db::Schema& schema = db::baselineSchema();
        QStringList tables, indexes;
        for (const db::Table& table : schema.tables)
            tables << table.name;
        for (const db::Index& index : schema.indexes)
            indexes << index.name;
        tables.sort();
        indexes.sort();
        // Whole lists are compared, not mere presence, so a table too many fails as surely as one
        // too few. The same holds for the indexes below.
        QStringList present = db::existingTables(db);
        present.sort();
        QCOMPARE(present, tables);
        QCOMPARE(indexesOf(db), indexes);
        // One session row for each station, 2 or 4, shows that the stations that waited were also
        // registered and that creating the schema did not wipe the row of another.
        QCOMPARE(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM DVOSESSAO")).toInt(),
                 stations);
    }

    void everyTableAndColumnExists() {
        const db::Schema& schema = db::baselineSchema();
        const QStringList present = db::existingTables(t_->db());
        for (const db::Table& table : schema.tables) {
            QVERIFY2(present.contains(table.name), qPrintable(table.name));
            QStringList names;
            for (const db::Column& c : table.columns)
                names << c.name;
            // Naming all the columns in one SELECT makes the server resolve each of them, while
            // WHERE 1=0 keeps it from returning rows. A single unknown column fails the statement,
            // and the server's error, shown after the table name, says which.
            QSqlQuery q(t_->db().handle());
            const QString sql = QStringLiteral("SELECT ") + names.join(u", ") +
                                QStringLiteral(" FROM ") + table.name +
                                QStringLiteral(" WHERE 1=0");
            QVERIFY2(q.exec(sql), qPrintable(table.name + u' ' + q.lastError().text()));
        }
    }

    void scriptColumnsAlreadyThere_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        // addRow takes a format, unlike newRow, and so can build the row name from two parts.
        for (const ScriptColumn& c : scriptColumns)
            QTest::addRow("%s.%s", c.table, c.column)
                << QString::fromLatin1(c.table) << QString::fromLatin1(c.column)
                << QString::fromLatin1(c.type);
    }

    // Each column the upgrade script adds or widens is declared with the script's type and the
    // server holds it with that type, so the script has nothing left to change.
    void scriptColumnsAlreadyThere() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        const db::Table* t = db::baselineSchema().table(table);
        // QVERIFY leaves the test function when it fails, so a table or column absent from the
        // schema is reported here and the pointer is not followed.
        QVERIFY(t);
        const db::Column* c = t->column(column);
        QVERIFY(c);
        // Two separate comparisons: first the declaration against the script, in the schema's
        // spelling, then what the server holds against that type translated for its dialect. The
        // first catches a wrong declaration, the second a wrong translation or creation.
        QCOMPARE(c->type, type);
        QCOMPARE(serverType(t_->db(), table, column), expectedType(type, t_->dialect()));
    }

    void scriptTablesKeyed_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("key");
        // The key is written as one comma-separated string: "ED_EMP,ED_COD,ED_SEQ" becomes a list
        // of three. The order counts, since the lists are compared element by element.
        const auto row = [](const char* table, const QString& key) {
            QTest::newRow(table) << QString::fromLatin1(table) << key.split(u',');
        };
        row("MANASSOCIA", QStringLiteral("A_COD,A_ASS"));
        row("MANCADGPS", QStringLiteral("G_COD"));
        row("MANMOVGPS", QStringLiteral("MG_DAT,MG_CAR,MG_SEQ"));
        row("MANCADDVR", QStringLiteral("D_COD"));
        row("MANMOVDVR", QStringLiteral("MD_DAT,MD_CAR,MD_SEQ"));
        row("MANCADCAM", QStringLiteral("C_COD"));
        row("MANMOVCAM", QStringLiteral("MC_DAT,MC_CAR,MC_SEQ"));
        row("MANCADEXT", QStringLiteral("E_COD"));
        row("MANMOVEXT", QStringLiteral("EX_DAT,EX_CAR,EX_SEQ"));
        row("MANEQUIPA_MASTER", QStringLiteral("EM_EMP,EM_COD"));
        row("MANEQUIPA_DETALHES", QStringLiteral("ED_EMP,ED_COD,ED_SEQ"));
        row("MANCADCHECK", QStringLiteral("CC_EMP,CC_COD"));
        row("MANMOVCHECK", QStringLiteral("MC_EMP,MC_DAT,MC_HOR,MC_CAR,MC_FUN,MC_NUM"));
        row("MANCADBRELUM", QStringLiteral("C_COD"));
        row("MANMOVBRELUM", QStringLiteral("MC_DAT,MC_CAR,MC_SEQ"));
        row("MANIMAGEMCARROCERIA", QStringLiteral("I_COD"));
        row("MANSEXEC_TEMP", QStringLiteral("E_OSE,E_SER"));
        row("MANDOCTIPO", QStringLiteral("DT_COD"));
        row("MANIMAGE_DOC", QStringLiteral("ID_EMP,ID_COD,ID_SEQ"));
    }

    // The tables the upgrade script creates exist with the script's key, which the server
    // enforces.
    void scriptTablesKeyed() {
        QFETCH(QString, table);
        QFETCH(QStringList, key);
        const db::Table* t = db::baselineSchema().table(table);
        QVERIFY(t);
        // This compares the declared key. The loop below then asks that each key column be
        // declared NOT NULL and be present on the server, whatever its type there.
        QCOMPARE(t->primaryKey, key);
        for (const QString& k : key) {
            QVERIFY(t->column(k)->notNull);
            QVERIFY(!serverType(t_->db(), table, k).isEmpty());
        }
    }

    void positionalOrder_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("positions"); // "n:NAME", 1-based
        // Positions are separated by blanks, so "1:C_EMP 3:C_COD" becomes two entries. Only chosen
        // columns are named, and count fixes the length of the table.
        const auto row = [](const char* table, int count, const QString& positions) {
            QTest::newRow(table) << QString::fromLatin1(table) << count << positions.split(u' ');
        };
        row("MANCARRO", 90, QStringLiteral("1:C_EMP 3:C_COD 90:C_MOD_VAL"));
        // The numbers follow the script's order: S_CH6 to S_CH10 and S_TE6 to S_TE10 fill 33 to
        // 42, S_DIAS comes at 43, and the ten columns from S_CH11 to S_TE15 end at 53. A column
        // put in between would shift those after it.
        row("MANSERVI", 53, QStringLiteral("3:S_COD 33:S_CH6 43:S_DIAS 53:S_TE15"));
        row("MANKMSER", 9, QStringLiteral("4:K_KM 8:K_DAT 9:K_UEX"));
        row("MANMOVIM", 24, QStringLiteral("2:M_OSE 14:M_CAR 21:M_TAN 24:M_DRECL"));
        row("MANDEFEI", 8, QStringLiteral("6:D_DES 8:D_DEF"));
        row("MANSEXEC", 15, QStringLiteral("9:E_HKM 14:E_REP 15:E_ZKM"));
        // Same count and positions as MANSEXEC above; a change to the column order of one table
        // has to be made in the other too.
        row("MANSEXEC_TEMP", 15, QStringLiteral("9:E_HKM 14:E_REP 15:E_ZKM"));
        row("MANEXECU", 7, QStringLiteral("3:X_EXE 7:X_HFI"));
        row("MANASSOC", 4, QStringLiteral("1:A_COD 4:A_CODA"));
        row("MANCARCE", 8, QStringLiteral("5:A_LOT 8:A_IMA"));
        row("MANCADEXT", 7, QStringLiteral("6:E_ULT 7:E_VEN"));
        row("MANEQUIPA_MASTER", 9, QStringLiteral("2:EM_COD 9:EM_ULT"));
        row("ESTMOVIM", 41,
            QStringLiteral("1:M_EMP 7:M_MAT 9:M_VAL 11:M_OSE 12:M_CAR 20:M_MTM 41:M_NU15"));
        row("ESTSAIDA", 11, QStringLiteral("1:S_EMP 4:S_DOC 6:S_CAR 9:S_TIP"));
    }

    // Rows written by position need the columns in that order on the server.
    void positionalOrder() {
        QFETCH(QString, table);
        QFETCH(int, count);
        QFETCH(QStringList, positions);
        QSqlQuery q(t_->db().handle());
        // SELECT * returns the columns in table order, the same order an INSERT without a column
        // list relies on. No row is needed, as the record describes the result even when it is
        // empty.
        QVERIFY2(q.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0")),
                 qPrintable(q.lastError().text()));
        const QSqlRecord r = q.record();
        QCOMPARE(r.count(), count);
        for (const QString& p : positions) {
            // The list counts from 1 and fieldName from 0: "3:C_COD" gives n = 3 and reads field
            // 2. The name is put in upper case because PostgreSQL reports it in lower case.
            const int n = p.section(u':', 0, 0).toInt();
            QCOMPARE(r.fieldName(n - 1).toUpper(), p.section(u':', 1));
        }
    }

    void trimmedCodesMatchPadded_data() {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("column");
        // Each row pairs an INSERT that has one placeholder, for the vehicle code, with the
        // qualified column that receives it. The test takes the table name from the part before
        // the dot.
        QTest::newRow("ESTMOVIM.M_CAR")
            << QStringLiteral("INSERT INTO ESTMOVIM (M_EMP, M_CAR) VALUES ('001', ?)")
            << QStringLiteral("ESTMOVIM.M_CAR");
        QTest::newRow("PNEPNEU.P_CA")
            << QStringLiteral("INSERT INTO PNEPNEU (P_EM, P_NUM, P_CA) VALUES ('001', '1', ?)")
            << QStringLiteral("PNEPNEU.P_CA");
        QTest::newRow("MANTEMPO.T_CAR")
            << QStringLiteral("INSERT INTO MANTEMPO (T_SESSAO, T_CAR) VALUES ('s', ?)")
            << QStringLiteral("MANTEMPO.T_CAR");
    }

    // A vehicle code written trimmed joins the padded fleet number, on both servers and in both
    // operand orders, and a padded bound value finds the trimmed row.
    void trimmedCodesMatchPadded() {
        QFETCH(QString, insert);
        QFETCH(QString, column);
        // A fresh database for each row, because the counts below must be exactly 1 and rows left
        // by another case would change them.
        TestDb t;
        QSqlQuery q(t.db().handle());
        // The fleet number is stored as eight characters, "12" and six blanks, while the other
        // table gets the bare "12" bound below.
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD) VALUES ('001', '12      ')")));
        QVERIFY(q.prepare(insert));
        q.addBindValue(QStringLiteral("12"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        const QString table = column.section(u'.', 0, 0);
        // Both orders matter on SQLite: when two columns are compared, the collation of the left
        // one decides. If one of the two columns lacked RTRIM, the join would still match with the
        // other on the left and fail only when they were swapped.
        for (const QString& on : {column + QStringLiteral(" = MANCARRO.C_COD"),
                                  QStringLiteral("MANCARRO.C_COD = ") + column}) {
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM MANCARRO JOIN ") + table +
                           QStringLiteral(" ON ") + on));
            QVERIFY(q.next());
            // One row on each side makes 1 the sole right answer; 0 means that the blanks were
            // taken as part of the code.
            QCOMPARE(q.value(0).toInt(), 1);
        }
        // Here the comparison is with a bound value, which on SQLite has no collation of its own,
        // so the column's collation has to make "12" equal to the padded "12      ".
        QVERIFY(q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                          QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?")));
        q.addBindValue(QStringLiteral("12      "));
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
};

DARVO_TEST(TestBaselineSchema)
#include "test_baseline_schema.moc"
