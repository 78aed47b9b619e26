// The baseline tables of fuel operations, vehicle follow-up and the report tables: what the
// forms and the upgrade script expect to find on a freshly created database.

#include "test_db.h"
#include "test_registry.h"

#include "db/error_policy.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/schema.h"

#include <QDate>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// Runs one statement where a failure is a test failure, not a notice on screen.
bool runQuietly(db::Database& db, const QString& sql, const QVariantList& values, QString* error) {
    // Declared ahead of the try block so that it covers prepare, bind and exec alike and is still
    // in force while the handler copies the message.
    db::ErrorPolicy::Quiet quiet;
    try {
        db::Query q(db);
        q.prepare(sql);
        // Values go to the markers in list order, the first value to the first "?". An empty list
        // binds nothing, which is how the column probe calls this.
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        return true;
    } catch (const db::DbError& e) {
        *error = e.message();
        // The text is written only on this path and a success leaves the caller's string
        // untouched, so it means something only when the result is false. The pointer is
        // dereferenced unchecked and must not be null.
        return false;
    }
}

// Builds the marker list of a VALUES clause: 3 gives "?, ?, ?", 1 gives "?" with no comma, and 0
// gives an empty string.
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(u", ");
}

} // namespace

// One database serves the whole run, so rows written by one test are still there for the next. A
// test that depends on a table's contents has to clear it first, as keysRefuseDuplicates does.
// Some checks read the schema description from baselineSchema() and others send SQL to the
// database; a column or key is well covered only where both are done.
class TestOperationsSchema : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, not
    // around each data row.
    void initTestCase() { t_ = std::make_unique<TestDb>(); }
    void cleanupTestCase() { t_.reset(); }

    // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once
    // for each row that one adds. Renaming one without the other breaks the pair.
    void tablesHaveTheirColumns_data();
    void tablesHaveTheirColumns();
    void upgradeColumnsAreThere_data();
    void upgradeColumnsAreThere();
    void upgradeKeysAreThere_data();
    void upgradeKeysAreThere();
    void upgradeIndexIsThere();
    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();

private:
    // Null until initTestCase has run; the tests dereference it without a check.
    std::unique_ptr<TestDb> t_;
};

void TestOperationsSchema::tablesHaveTheirColumns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The names are split at every single blank, so a list continued on a second literal needs the
    // blank at the end of the first: without it two names would fuse into one, and a doubled blank
    // would add an empty name. The table name is also the row's tag in the test report.
    const auto row = [](const char* table, const QString& columns) {
        QTest::newRow(table) << QString::fromLatin1(table) << columns.split(u' ');
    };
    row("MANABAST", "A_EMP A_DAT A_TAB A_DTA A_DBO A_RTA A_RBO A_CAR A_SEQ A_ODI A_REP A_CAM "
                    "A_HID A_FRE A_DIF A_GRA A_HIN A_HFI A_HKM A_ORI A_HOR A_MOT A_ARL");
    row("MANTANQU", "T_EMP T_COD T_DES T_TIP T_ALM");
    row("MANBOMBA", "B_EMP B_COD B_DES B_NUM B_LOC B_TIP");
    row("MANMOVTA", "M_EMP M_TAN M_DAT M_SIN M_DOC M_ENT M_CAR M_OUT M_PER M_SFI M_ORI M_DOC2 "
                    "M_ENT2");
    row("MANMOVBO", "M_EMP M_BOM M_DAT M_INI M_ENC M_CAR M_OUT M_TAN M_ORI");
    row("MANSALDO", "S_EMP S_DAT S_SAN S_ENT S_SAI S_SFI");
    row("MANFECHAMENTO", "F_EMP F_DAT F_STA F_USU F_SEN F_DOC");
    row("MAN_INTEG_ABAST", "IA_EMP IA_DAT IA_SEQ IA_CAR IA_HD1 IA_HD2 IA_KM IA_BOM IA_LTS IA_STA");
    row("MAN_TROCA_HODOMETRO", "TH_EMP TH_DAT TH_CAR TH_HOD TH_IND");
    row("MANPRECOS", "P_EMP P_DAT1 P_DAT2 P_ODI P_MOT P_CAM P_HID P_FRE P_DIF P_GRA P_GAS P_OUT");
    row("R1_KM_DIESEL", "KD_CLI KD_EMP KD_DAT KD_KM KD_ODI KD_REP KD_DSE KD_ANM");
    row("MANOCORR", "B_EMP B_NUM B_DAT B_TUR B_GUI B_SIT B_VEI B_ENT B_MOT B_LOC B_TIP B_TEM "
                    "B_POL B_PAR B_HOD B_EXT B_MT1 B_MT2 B_MT3 B_MT4 B_DES B_MEC B_LIB B_EVE");
    row("MANTECNI", "T_EMP T_DAT T_CAR T_SET T_GRU T_DES T_GAR T_TUR T_ARE");
    row("MANTACOG", "T_EMP T_DAT T_TUR T_SIT T_CAR T_OCO T_MOT T_HOR T_LIN T_OBS");
    row("MANOCOTACOG", "OT_COD OT_DES OT_TIP");
    row("MANEVENTOS", "EF_EMP EF_DAT EF_EV1 EF_EV2 EF_EV3 EF_EV4 EF_EV5");
    row("MANAGENDAMENTO", "A_EMP A_DAT A_CAR A_SER A_SIT A_TET A_ATU A_MAR A_TIP A_OSE A_NUM");
    // The same eleven columns as MANAGENDAMENTO in the same order, with A_SEQ and A_SESSAO added
    // at the end.
    row("MANAGENDAMENTO_TEMP", "A_EMP A_DAT A_CAR A_SER A_SIT A_TET A_ATU A_MAR A_TIP A_OSE "
                               "A_NUM A_SEQ A_SESSAO");
    row("MANCARROS_IMPEDIDOS", "CI_EMP CI_DAT CI_CAR CI_CLA CI_MOT CI_DIG CI_HOR");
    row("MANRETIF", "R_EMP R_DAT R_DOC R_MOT R_TIP R_RET R_VLR R_KM R_KR R_KT");
    row("MANTROCA", "T_EMP T_DAT T_DOC T_RET T_CON T_CAR T_KM T_KR T_KT T_COL T_KM2 T_KR2 T_KT2");
    row("MANTEMPO2", "T_EMP T_CAR T_SER T_KM T_OSE A_SETA A_COD A_CODA S_SET S_DE1 S_TIP "
                     "S_NIVEL S_OMI T_SESSAO");
    row("MANTEMP_SOLIC", "TS_SS_USU TS_SS_DAT TS_SS_CAR TS_SS_MOT TS_SS_OSE TS_SS_TIP TS_SS_SET "
                         "TS_SS_GRU TS_SS_DES TS_SS_NAT TS_SE_SER TS_SE_DES TS_SE_INI TS_SE_FIM "
                         "TS_SE_EXE TS_MA_MAT TS_MA_QTD TS_MA_VLR TS_SEQ TS_SESSAO");
    row("DVOCOMPARA_TEMP", "T_EMP T_SEQ T_GRU T_COD T_DAT T_NOM T_FUN T_HOS T_HFR T_TOT T_SESSAO");
    row("REL_KM_LITRO_LINHA", "R_EMP R_USU R_LIN R_DES R_CAR R_PLA R_ANO R_MOD R_KM R_OD");
    // The month columns are generated: DC_A01 to DC_A14, then DC_B01 to DC_B14, the number padded
    // to two digits. With the three names here that makes 31 columns. Each piece starts with a
    // blank, so the whole still splits like the lists written by hand.
    QString diesel = QStringLiteral("DC_EMP DC_AN0 DC_AN1");
    for (const char* year : {"A", "B"})
        for (int month = 1; month <= 14; ++month)
            diesel +=
                QStringLiteral(" DC_%1%2").arg(QLatin1String(year)).arg(month, 2, 10, QChar(u'0'));
    row("MAN_DIESEL_CONSUMIDO", diesel);
    row("MAN_CONSUMO_MENSAL", "C_EMP C_USU C_DA1 C_DA2 C_CAR C_KM C_OD C_KL");
    row("MANRELAT_VEICULOS", "VE_NUM VE_SEQ VE_NOM VE_CAM VE_DES VE_TIP VE_TAM VE_DEC VE_ALI "
                             "VE_ORDEM VE_FINAL VE_TIPOF VE_CONDI VE_TIPOR VE_VEIC1 VE_VEIC2 "
                             "VE_GARAG VE_ORIEN");
}

// Checks each table twice. The SELECT shows that the database knows every listed name, but it
// would pass with the columns in another order or with extra ones, so the schema description is
// then compared by count and position.
void TestOperationsSchema::tablesHaveTheirColumns() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QString error;
    // The condition is never true, so no row is read whatever the table holds; the statement still
    // fails if the table or one of the columns does not exist.
    QVERIFY2(runQuietly(t_->db(),
                        QStringLiteral("SELECT ") + columns.join(u", ") + QStringLiteral(" FROM ") +
                            table + QStringLiteral(" WHERE 1 = 0"),
                        {}, &error),
             qPrintable(error));
    // Inserts by position rely on the column order.
    const db::Table* t = db::baselineSchema().table(table);
    // A failed QVERIFY returns from the test, so the lines below never follow a null pointer.
    QVERIFY(t);
    // Comes before the loop because it keeps at(i) within both lists, and because it catches a
    // column the schema has and the list lacks.
    QCOMPARE(t->columns.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        QCOMPARE(t->columns.at(i).name, columns.at(i));
}

// Columns the upgrade script adds: already there with its type, and its back-fill runs.
void TestOperationsSchema::upgradeColumnsAreThere_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    // A QVariant because the fill is text for some columns and a number for others; it is bound as
    // it stands.
    QTest::addColumn<QVariant>("fill");
    QTest::newRow("MANTACOG.T_HOR") << "MANTACOG"
                                    << "T_HOR"
                                    << "CHAR(5)" << QVariant("00:00");
    QTest::newRow("MANTACOG.T_LIN") << "MANTACOG"
                                    << "T_LIN"
                                    << "CHAR(3)" << QVariant("");
    QTest::newRow("MANTACOG.T_OBS") << "MANTACOG"
                                    << "T_OBS"
                                    << "VARCHAR(40)" << QVariant("");
    QTest::newRow("MANTANQU.T_ALM") << "MANTANQU"
                                    << "T_ALM"
                                    << "CHAR(3)" << QVariant("001");
    QTest::newRow("MANABAST.A_ARL") << "MANABAST"
                                    << "A_ARL"
                                    << "NUMBER(15,4)" << QVariant(0);
    QTest::newRow("MANAGENDAMENTO.A_TIP") << "MANAGENDAMENTO"
                                          << "A_TIP"
                                          << "CHAR(1)" << QVariant("0");
    QTest::newRow("MANAGENDAMENTO.A_OSE") << "MANAGENDAMENTO"
                                          << "A_OSE"
                                          << "CHAR(1)" << QVariant("N");
    QTest::newRow("MANAGENDAMENTO.A_NUM") << "MANAGENDAMENTO"
                                          << "A_NUM"
                                          << "NUMBER(8,0)" << QVariant(0);
    QTest::newRow("MANFECHAMENTO.F_DOC") << "MANFECHAMENTO"
                                         << "F_DOC"
                                         << "CHAR(10)" << QVariant("");
}

// The type is compared as the text written in the schema description, so "NUMBER(15,4)" has to
// match to the letter; it is not read back from the server.
void TestOperationsSchema::upgradeColumnsAreThere() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QVariant, fill);
    const db::Table* t = db::baselineSchema().table(table);
    QVERIFY2(t, qPrintable(table));
    const db::Column* c = t->column(column);
    QVERIFY2(c, qPrintable(column));
    QCOMPARE(c->type, type);
    QString error;
    // Only the fill value can be a bound parameter; table and column names have to be part of the
    // statement's text. Where no row has a null the update changes nothing, yet the database must
    // still accept the statement.
    QVERIFY2(runQuietly(t_->db(),
                        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                            QStringLiteral(" = ? WHERE ") + column + QStringLiteral(" IS NULL"),
                        {fill}, &error),
             qPrintable(error));
}

// Tables the upgrade script creates, with the key it gives them. The scratch tables shared by
// every workstation lead their key with the session.
void TestOperationsSchema::upgradeKeysAreThere_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("key");
    // SkipEmptyParts turns "" into an empty list. A plain split would give a list holding one
    // empty name, which would never equal the key of a table declared without one.
    const auto row = [](const char* table, const char* key) {
        QTest::newRow(table) << QString::fromLatin1(table)
                             << QString::fromLatin1(key).split(u' ', Qt::SkipEmptyParts);
    };
    row("MANOCOTACOG", "OT_COD");
    row("MANTACOG", "T_EMP T_DAT T_HOR T_CAR");
    // The empty string expects a table declared with no primary key; MANTEMPO2 below is the same.
    row("MANTEMP_SOLIC", "");
    row("MAN_DIESEL_CONSUMIDO", "DC_EMP DC_AN0");
    row("MANPRECOS", "P_EMP P_DAT1");
    row("MAN_CONSUMO_MENSAL", "C_EMP C_USU C_DA1 C_DA2 C_CAR");
    row("MANTEMPO2", "");
    row("MANRELAT_VEICULOS", "VE_NUM VE_SEQ");
    row("MANEVENTOS", "EF_EMP EF_DAT");
    row("MAN_INTEG_ABAST", "IA_EMP IA_DAT IA_SEQ");
    row("MANFECHAMENTO", "F_EMP F_DAT");
    row("MANAGENDAMENTO", "A_EMP A_DAT A_CAR A_SER");
    // Key order is not column order: A_SESSAO is the last column of this table and the first of
    // its key.
    row("MANAGENDAMENTO_TEMP", "A_SESSAO A_EMP A_DAT A_CAR A_SER");
    row("DVOCOMPARA_TEMP", "T_SESSAO T_EMP T_SEQ");
    row("MANCARROS_IMPEDIDOS", "CI_EMP CI_DAT CI_CAR");
}

// The lists are compared in order, so the same columns arranged differently fail. The key is read
// from the schema description, while the database is asked only whether the table exists;
// keysRefuseDuplicates tries some of these keys with real rows.
void TestOperationsSchema::upgradeKeysAreThere() {
    QFETCH(QString, table);
    QFETCH(QStringList, key);
    const db::Table* t = db::baselineSchema().table(table);
    QVERIFY2(t, qPrintable(table));
    QCOMPARE(t->primaryKey, key);
    QVERIFY(db::existingTables(t_->db()).contains(table));
}

// Looks only at the schema description, not at the index in the database. The order of the columns
// is part of the comparison, since an index mainly serves searches on its leading columns.
void TestOperationsSchema::upgradeIndexIsThere() {
    const db::Schema& s = db::baselineSchema();
    const auto it = std::find_if(s.indexes.begin(), s.indexes.end(),
                                 [](const db::Index& i) { return i.name == u"MANTEMPO2_01"; });
    // Must come before the lines below: when no index has the name, find_if returns end(), which
    // may not be dereferenced.
    QVERIFY(it != s.indexes.end());
    QCOMPARE(it->table, QStringLiteral("MANTEMPO2"));
    QCOMPARE(it->columns, QStringList({"T_EMP", "T_SER", "T_CAR", "S_SET", "A_CODA"}));
}

// Two rows into an empty table: the second is refused as a duplicate key, or stored beside the
// first.
void TestOperationsSchema::keysRefuseDuplicates_data() {
    // Each case lists only the columns it needs, and both of its rows give values in that order.
    // Where a duplicate is expected, the rows mostly differ in columns outside the key, to show
    // that those do not make a row distinct.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariantList>("first");
    QTest::addColumn<QVariantList>("second");
    QTest::addColumn<bool>("duplicate");

    const QDate day(2024, 3, 1);
    // T_TUR and T_OCO are not in the key of MANTACOG. The first case changes both, 0 to 1 and 1 to
    // 2, and is still refused; the second changes only T_HOR, 10:15 to 10:16, and is stored.
    const QStringList tacog{"T_EMP", "T_DAT", "T_HOR", "T_CAR", "T_TUR", "T_OCO"};
    QTest::newRow("tachograph: same company, day, time and vehicle")
        << "MANTACOG" << tacog << QVariantList{"001", day, "10:15", "00000123", 0, 1}
        << QVariantList{"001", day, "10:15", "00000123", 1, 2} << true;
    QTest::newRow("tachograph: another time")
        << "MANTACOG" << tacog << QVariantList{"001", day, "10:15", "00000123", 0, 1}
        << QVariantList{"001", day, "10:16", "00000123", 0, 1} << false;

    const QStringList abast{"A_EMP", "A_DAT", "A_CAR", "A_SEQ", "A_ODI"};
    QTest::newRow("fuelling: same sequence")
        << "MANABAST" << abast << QVariantList{"001", day, "00000123", 1, 10.5}
        << QVariantList{"001", day, "00000123", 1, 20.0} << true;
    // "123" against the same code filled with blanks to eight characters: the key must take them
    // as one vehicle on whichever database the tests run.
    QTest::newRow("fuelling: code differing only by trailing blanks")
        << "MANABAST" << abast << QVariantList{"001", day, "123", 1, 10.5}
        << QVariantList{"001", day, "123     ", 1, 20.0} << true;
    QTest::newRow("fuelling: next sequence")
        << "MANABAST" << abast << QVariantList{"001", day, "00000123", 1, 10.5}
        << QVariantList{"001", day, "00000123", 2, 20.0} << false;

    // Company and type both differ and only T_COD repeats, so the refusal shows that the company
    // does not separate tank codes.
    QTest::newRow("tank code is unique across companies")
        << "MANTANQU" << QStringList{"T_EMP", "T_COD", "T_TIP"} << QVariantList{"001", "010", "D"}
        << QVariantList{"002", "010", "L"} << true;

    // The first case changes T_GRU and keeps the session, and is refused; the second changes only
    // T_SESSAO, and both rows stay.
    const QStringList compara{"T_EMP", "T_SEQ", "T_GRU", "T_SESSAO"};
    QTest::newRow("hours comparison: same session")
        << "DVOCOMPARA_TEMP" << compara << QVariantList{"001", 1, "0", "ws-a"}
        << QVariantList{"001", 1, "1", "ws-a"} << true;
    QTest::newRow("hours comparison: two sessions")
        << "DVOCOMPARA_TEMP" << compara << QVariantList{"001", 1, "0", "ws-a"}
        << QVariantList{"001", 1, "0", "ws-b"} << false;

    const QStringList agenda{"A_EMP", "A_DAT", "A_CAR", "A_SER", "A_SEQ", "A_SESSAO"};
    QTest::newRow("schedule sheet: two sessions")
        << "MANAGENDAMENTO_TEMP" << agenda << QVariantList{"001", day, "00000123", "R01", 0, "a"}
        << QVariantList{"001", day, "00000123", "R01", 0, "b"} << false;
    QTest::newRow("schedule sheet: service already on the sheet")
        << "MANAGENDAMENTO_TEMP" << agenda << QVariantList{"001", day, "00000123", "R01", 0, "a"}
        << QVariantList{"001", day, "00000123", "R01", 0, "a"} << true;

    // Only DC_AN1 differs, 2023 against 2022. The key is DC_EMP with DC_AN0, so the second row is
    // refused.
    QTest::newRow("diesel consumed: one row per company and year")
        << "MAN_DIESEL_CONSUMIDO" << QStringList{"DC_EMP", "DC_AN0", "DC_AN1"}
        << QVariantList{"001", "2024", "2023"} << QVariantList{"001", "2024", "2022"} << true;
}

// Empties the table, stores the first row, tries the second with the same statement, then checks
// both the outcome and the number of rows left.
void TestOperationsSchema::keysRefuseDuplicates() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QVariantList, first);
    QFETCH(QVariantList, second);
    QFETCH(bool, duplicate);
    db::Database& db = t_->db();
    // Rows of the previous case are still in the shared database. Both tachograph cases start with
    // the same row, so without this the second one would fail on its first insert.
    db::execute(db, QStringLiteral("DELETE FROM ") + table);
    // For the tank case this gives "INSERT INTO MANTANQU (T_EMP, T_COD, T_TIP) VALUES (?, ?, ?)".
    // Columns left out are not given a value, so they must be ones the table lets an insert omit.
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                           columns.join(u", ") + QStringLiteral(") VALUES (") +
                           placeholders(columns.size()) + u')';
    QString error;
    // The first row has to go in, or a refusal of the second would prove nothing about the key.
    QVERIFY2(runQuietly(db, insert, first, &error), qPrintable(error));
    bool refused = false;
    // Not done through runQuietly, which reduces a failure to false and a message. Here the kind
    // of error matters: only DuplicateKey counts as a refusal, and any other error leaves the
    // function instead of passing for one.
    try {
        db::ErrorPolicy::Quiet quiet;
        db::Query q(db);
        q.prepare(insert);
        for (const QVariant& v : second)
            q.bind(v);
        q.exec();
    } catch (const db::DuplicateKey&) {
        refused = true;
    }
    QCOMPARE(refused, duplicate);
    // The count confirms the outcome in the table itself: a refused row leaves just the first, an
    // accepted one makes two. It would catch a second row that replaced the first without an
    // error.
    QCOMPARE(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(),
             duplicate ? 1 : 2);
}

DARVO_TEST(TestOperationsSchema)
#include "test_operations_schema.moc"
