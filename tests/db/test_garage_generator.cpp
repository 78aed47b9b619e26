/*
 * Fills fresh databases with a small generated garage and checks by SQL that the rows agree with
 * one another: keys, companies, odometers, prices and breakdowns. The bulk loader is then set
 * against ordinary bound inserts, with plain values, awkward ones, many rows and duplicate keys.
 * The last tests take the path of a first run: the administrator's password, the configuration
 * file and the demo, with the README read as the statement of what these must produce. Each garage
 * comes from the sizes and seed in tiny(), so a test can compare two of them.
 */
#include "core/configuration.h"
#include "core/ini_file.h"
#include "db/errors.h"
#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo.h"
#include "garage/followup.h"
#include "garage/garage.h"
#include "garage/stock_issues.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestGarageGenerator : public QObject {
    Q_OBJECT

private:
    // "Section/Key" -> value of an ini text; comments and blank lines skipped.
    static QMap<QString, QString> keys(const QString& ini) {
        // A map, so two texts compare equal whatever the order of their sections and keys.
        QMap<QString, QString> out;
        QString section;
        for (QString line : ini.split(u'\n')) {
            // Also takes off the carriage return that is left when a file with Windows line ends
            // is split at the newline.
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[')) {
                // For "[DataBase]" the bracket closes at position 9, so eight characters are taken
                // from position 1: "DataBase".
                section = line.mid(1, line.indexOf(u']') - 1);
                continue;
            }
            // The first equals sign divides the line, so a value may contain others.
            const qsizetype eq = line.indexOf(u'=');
            out.insert(section + u'/' + line.left(eq), line.mid(eq + 1));
        }
        return out;
    }

    // Small enough to generate in many tests, yet with two companies, so that a row put under the
    // wrong one is noticed. The fixed seed makes the results repeatable.
    static garage::Size tiny() {
        garage::Size s;
        s.companies = 2;
        s.vehicles = 5;
        s.services = 3;
        s.employees = 6;
        s.days = 5;
        s.seed = 7;
        s.rowsPerTransaction = 4; // several batches even in a tiny garage
        return s;
    }
    // For statements that return a single number. Most checks count the rows that break a rule and
    // expect 0.
    static qint64 count(db::Database& db, const QString& sql) {
        return db::scalar(db, sql).toLongLong();
    }

private slots:
    void baselineHasEveryColumnWritten() {
        // A list rather than a yes or no, so that the failure names the columns.
        const QStringList missing = garage::missingColumns();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    void tinyGarage() {
        // Declared before the database, so it is still there to catch a dialog while the database
        // is being closed.
        ScriptedDialogs dialogs;
        TestDb t;
        db::Database& db = t.db();
        const garage::Totals totals = garage::generate(db, tiny());
        QCOMPARE(totals.vehicles, 5);

        // The km plan: every vehicle with every service, under the vehicle's company.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANKMSER"), 5 * 3);
        // The joined count equals the plain one only if every row finds exactly one vehicle and
        // one service: a row without a partner would lower it, a repeated partner would raise it.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANKMSER JOIN MANCARRO ON C_EMP = K_EMP AND "
                           "C_COD = K_CAR JOIN MANSERVI ON S_COD = K_SER"),
                 5 * 3);
        // Five vehicles over two companies: two of them fall to 002.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANCARRO WHERE C_EMP = '002'"), 2);

        // Fuellings: unique key, within the vehicle's company, odometer running on without gaps.
        QVERIFY(totals.fuellings > 5);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANABAST"), totals.fuellings);
        // As many distinct keys as rows: no two fuellings share company, date, vehicle and
        // sequence.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM (SELECT DISTINCT A_EMP, A_DAT, A_CAR, A_SEQ "
                           "FROM MANABAST) k"),
                 totals.fuellings);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANABAST JOIN MANCARRO ON C_EMP = A_EMP AND "
                           "C_COD = A_CAR"),
                 totals.fuellings);
        db::Query q(db);
        // Ordered by vehicle and then by time, so that each row follows the one whose closing
        // odometer it must continue.
        q.exec("SELECT A_CAR, A_DAT, A_SEQ, A_HIN, A_HFI, A_HKM, A_ODI FROM MANABAST "
               "ORDER BY A_CAR, A_DAT, A_SEQ");
        // The closing odometer of the latest fuelling seen so far for each vehicle.
        QHash<QString, Fixed> last;
        while (q.next()) {
            const QString car = q.text(0);
            const Fixed hin = q.fixed(3), hfi = q.fixed(4), hkm = q.fixed(5);
            const QString where = car + u' ' + q.date(1).toString(Qt::ISODate);
            // Strictly greater: a fuelling without any distance run would fail here.
            QVERIFY2(hfi > hin, qPrintable(where));
            QCOMPARE(hfi - hin, hkm);
            QVERIFY2(q.fixed(6) > Fixed::fromInt(0), qPrintable(where));
            // The first fuelling of a vehicle has nothing before it; from the second on, the
            // opening reading must equal the closing one of the row before.
            if (last.contains(car))
                QCOMPARE(hin, last.value(car));
            last.insert(car, hfi);
        }
        // All five vehicles were fuelled, and their codes differ across the companies, which is
        // what lets the map and the query below go by the code alone.
        QCOMPARE(last.size(), 5);
        // The vehicle's km is its last odometer, and the km plan carries the km run.
        for (auto it = last.cbegin(); it != last.cend(); ++it)
            QCOMPARE(Fixed::fromVariant(
                         db::scalar(db, "SELECT C_KM FROM MANCARRO WHERE C_COD = ?", {it.key()})),
                     it.value());
        // Services with S_CAR 'U' are left out; under all others the km must be above zero.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANKMSER JOIN MANSERVI ON S_COD = K_SER "
                           "WHERE S_CAR <> 'U' AND K_KM <= 0"),
                 0);
    }

    void sameSeedSameGarage() {
        ScriptedDialogs dialogs;
        // Each call generates into a database of its own, so nothing but the sizes and the seed
        // can shape the result. The count and sums over all fuellings stand in for comparing row
        // by row.
        auto fingerprint = [](garage::Size s) {
            TestDb t;
            garage::generate(t.db(), s);
            db::Query q(t.db());
            q.exec("SELECT COUNT(*), SUM(A_ODI), SUM(A_HKM), MAX(A_HFI) FROM MANABAST");
            q.next();
            return QStringList{q.text(0), q.fixed(1).toString(2), q.fixed(2).toString(1),
                               q.fixed(3).toString(1)};
        };
        const QStringList a = fingerprint(tiny());
        QCOMPARE(fingerprint(tiny()), a);
        garage::Size other = tiny();
        // The seed is all that differs, 8 against 7, so a different fingerprint can only come from
        // it.
        other.seed = 8;
        QVERIFY(fingerprint(other) != a);
    }

    // The drivers' communications: each on a vehicle of its company, defects only where some
    // were reported and with known codes, solved ones with their order and date; adding them
    // leaves the breakdowns written before as they were.
    void followUpCommunications() {
        ScriptedDialogs dialogs;
        // The breakdowns as lines of text in the order of their key, so that two databases can be
        // compared directly.
        const auto breakdowns = [](db::Database& db) {
            db::Query q(db);
            q.exec("SELECT B_EMP, B_NUM, B_DAT, B_VEI, B_HOD, B_MT1, B_MOT FROM MANOCORR ORDER BY "
                   "B_EMP, B_NUM");
            QStringList rows;
            while (q.next())
                rows << q.text(0) + q.text(1) + q.date(2).toString(Qt::ISODate) + q.text(3) +
                            q.text(4) + q.text(5) + q.text(6);
            return rows;
        };
        QStringList before;
        {
            TestDb t;
            garage::generate(t.db(), tiny());
            // The two calls differ in the last value alone: 0 writes no communication, 100 writes
            // the 25 expected below. The breakdowns are taken after this call, as the state to
            // compare with.
            QCOMPARE(garage::generateFollowUp(t.db(), tiny(), {5, 40, 0, 0}).communications, 0);
            before = breakdowns(t.db());
        }
        TestDb t;
        db::Database& db = t.db();
        // The same sizes and seed as above, so the breakdowns must come out the same before any
        // communication is added.
        garage::generate(db, tiny());
        const qint64 written = garage::generateFollowUp(db, tiny(), {5, 40, 0, 100}).communications;
        QCOMPARE(written, 5 * 5);
        // Two empty lists would be equal as well, and the comparison would then prove nothing.
        QVERIFY(!before.isEmpty());
        QCOMPARE(breakdowns(db), before);
        // Joined on company and vehicle together: a communication under another company than its
        // vehicle's would be missing from the count.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COM_DEFEITOS JOIN MANCARRO ON C_EMP = CD_EMP AND "
                           "C_COD = CD_CAR"),
                 written);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_OK = 'S' AND (CD_STA <> '0' "
                           "OR CD_DE1 <> '')"),
                 0);
        // NULL is asked for separately, because NOT IN gives neither true nor false for it and the
        // row would slip through.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_OK = 'N' AND (CD_DE1 IS "
                           "NULL OR CD_DE1 NOT IN (SELECT P_CO FROM MANPANE))"),
                 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_STA = 'P' AND (CD_OS_NUM "
                           "<= 0 OR CD_OS_DAT IS NULL)"),
                 0);
        // Without any reported defect the check of the codes would pass over no rows at all.
        QVERIFY(count(db, "SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_OK = 'N'") > 0);
    }

    // The costs read what the generator writes: each issue names a vehicle of its own company
    // and the division its item begins with, and every fuelling day has a price in force.
    void stockIssuesAndPrices() {
        TestDb t;
        db::Database& db = t.db();
        garage::Size size = tiny();
        // No month is longer than 31 days, so 45 days in a row always contain a first of the
        // month.
        size.days = 45; // prices change on the first of the month
        garage::generate(db, size);
        QVERIFY(garage::generateCosts(db, size, {size.days, 200}) > 0);
        // At least nine issues for each of the 45 days, 405 in all. Types 6 and 8 are the
        // movements that these checks take as issues.
        QVERIFY(count(db, "SELECT COUNT(*) FROM ESTMOVIM WHERE M_TIP IN ('6', '8')") >= 9 * 45);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM ESTMOVIM M WHERE M_TIP IN ('6', '8') AND NOT "
                           "EXISTS (SELECT 1 FROM MANCARRO C WHERE C.C_EMP = M.M_EMP AND "
                           "C.C_COD = M.M_CAR)"),
                 0);
        // The division is characters 1-2 and 4-5 of the item, the third being skipped: an item
        // that begins "12.34" belongs to "1234". The left join keeps an issue whose division does
        // not exist, so that it is counted as wrong instead of dropping out.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM ESTMOVIM M LEFT JOIN ESTMTM D ON D.MTM_CO = "
                           "M.M_MTM WHERE D.MTM_TI IS NULL OR M.M_MTM <> SUBSTR(M.M_MAT, 1, 2) "
                           "|| SUBSTR(M.M_MAT, 4, 2)"),
                 0);
        // Parts, outside services, lubricants, tyres and others are all issued.
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT D.MTM_TI) FROM ESTMOVIM M JOIN ESTMTM D ON "
                           "D.MTM_CO = M.M_MTM WHERE M.M_TIP IN ('6', '8')"),
                 5);
        // A price holds from P_DAT1 up to and including P_DAT2, or without end when that is NULL.
        // The fuellings of every company are looked up in the prices of 001.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANABAST A WHERE NOT EXISTS (SELECT 1 FROM "
                           "MANPRECOS P WHERE P.P_EMP = '001' AND P.P_DAT1 <= A.A_DAT AND "
                           "(P.P_DAT2 IS NULL OR P.P_DAT2 >= A.A_DAT))"),
                 0);
        // Just one price has no end; a second would leave two in force on the same day.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM MANPRECOS WHERE P_DAT2 IS NULL"), 1);
    }

    // The loader writes through the servers' own interfaces (COPY text on PostgreSQL, SQLite's
    // binding): every value must read back as the data layer's own bound INSERT stores it.
    void loaderWritesAsBoundInsert_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("null");
        QTest::newRow("text") << "T" << QVariant(QStringLiteral("ÔNIBUS 12 - SÃO JOSÉ")) << false;
        // These characters divide or escape fields in COPY's text form, and the last backslash
        // stands where the field ends.
        QTest::newRow("tab, newline, return, backslash")
            << "T" << QVariant(QStringLiteral("a\tb\nc\\d\re\\")) << false;
        // A backslash and an N typed as text, which is exactly how COPY writes a NULL; it has to
        // arrive as two characters.
        QTest::newRow("text that reads as NULL in COPY")
            << "T" << QVariant(QStringLiteral("\\N")) << false;
        // An empty QString that is not null, against the null QString of the next row: the first
        // must be stored as empty text, the second as NULL.
        QTest::newRow("empty text is not NULL")
            << "T" << QVariant(QString::fromLatin1("")) << false;
        QTest::newRow("null text") << "T" << QVariant(QString()) << true;
        QTest::newRow("no value") << "T" << QVariant() << true;
        QTest::newRow("decimals") << "N" << QVariant(1234.56) << false;
        QTest::newRow("negative") << "N" << QVariant(-0.5) << false;
        // 471.1 has no exact binary form, so this shows whether the way the loader writes a double
        // gives the same decimal as binding does.
        QTest::newRow("tenths") << "N" << QVariant(double(4711) / 10.0) << false;
        QTest::newRow("integer") << "I" << QVariant(42) << false;
        // Close to the largest 32-bit integer, 2147483647, and passed as a 64-bit value.
        QTest::newRow("large integer") << "I" << QVariant(qint64(2000000000)) << false;
        QTest::newRow("date") << "D" << QVariant(QDate(2024, 2, 29)) << false;
        // This variant has the type of a date but holds none; the next one holds a date that is
        // invalid. Both must become NULL.
        QTest::newRow("null date") << "D" << QVariant(QMetaType::fromType<QDate>()) << true;
        QTest::newRow("invalid date") << "D" << QVariant(QDate()) << true;
    }
    void loaderWritesAsBoundInsert() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, null);
        ScriptedDialogs dialogs;
        TestDb t;
        db::Database& db = t.db();
        db::execute(db, "CREATE TABLE LOADTEST (K INTEGER NOT NULL PRIMARY KEY, T VARCHAR(60), "
                        "N NUMERIC(12,2), I INTEGER, D DATE)");
        {
            // Declared before the loader, so the loader is gone before the transaction is.
            db::Transaction tx(db);
            garage::BatchInsert rows(db, "LOADTEST", {"K", column});
            rows.add({1, value});
            // Rows may still be waiting in the loader; they must reach the server before the
            // commit.
            rows.flush();
            QCOMPARE(rows.rows(), 1);
            tx.commit();
        }
        // The same value through the data layer, as key 2 beside the loader's key 1; the two rows
        // are then read in that order.
        db::execute(db, "INSERT INTO LOADTEST (K, " + column + ") VALUES (?, ?)", {2, value});
        db::Query q(db);
        q.exec("SELECT " + column + " FROM LOADTEST ORDER BY K");
        QVERIFY(q.next());
        // Taken now, because the next call of next() replaces the row.
        const QVariant loaded = q.value(0);
        const bool loadedNull = q.isNull(0);
        QVERIFY(q.next());
        // Both rows are held to the expected answer, not just to each other, as they could be
        // wrong alike.
        QCOMPARE(loadedNull, null);
        QCOMPARE(q.isNull(0), null);
        QCOMPARE(loaded.toString(), q.value(0).toString());
        // For text the original is known exactly, so the value read is also compared with what
        // went in.
        if (column == u"T" && !null)
            QCOMPARE(loaded.toString(), value.toString());
        if (column == u"D" && !null)
            QCOMPARE(db::toDate(loaded), value.toDate());
    }

    // Rows of two tables added in turn, flushed at the commit; a duplicate key is raised as
    // such and the transaction leaves nothing behind.
    void loaderInTurnAndDuplicate() {
        ScriptedDialogs dialogs;
        TestDb t;
        db::Database& db = t.db();
        db::execute(db, "CREATE TABLE LOADA (K INTEGER NOT NULL PRIMARY KEY, T VARCHAR(10))");
        db::execute(db, "CREATE TABLE LOADB (K INTEGER NOT NULL PRIMARY KEY, T VARCHAR(10))");
        {
            garage::BatchInsert a(db, "LOADA", {"K", "T"});
            garage::BatchInsert b(db, "LOADB", {"K", "T"});
            // Holds pointers to both loaders and is declared after them, so it is destroyed first.
            garage::CommitEvery batches(db, 3, {&a, &b});
            for (int k = 1; k <= 7; ++k) {
                a.add({k, QStringLiteral("A%1").arg(k)});
                b.add({k, QStringLiteral("B%1").arg(k)});
                // Two rows are reported per turn against a limit of 3: 2 after the first turn, 4
                // after the second. The limit is passed rather than met, which must not lose or
                // split a turn.
                batches.wrote(2);
            }
            // Writes and commits what the last batch still holds; without it the rows after the
            // last full batch would not be in the table.
            batches.finish();
            QCOMPARE(a.rows(), 7);
            QCOMPARE(b.rows(), 7);
        }
        // Each text must carry its own table's letter and its own key, so rows that went to the
        // other table or were paired wrongly lower the count.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM LOADA JOIN LOADB ON LOADB.K = LOADA.K WHERE "
                           "LOADA.T = 'A' || CAST(LOADA.K AS VARCHAR(5)) AND "
                           "LOADB.T = 'B' || CAST(LOADB.K AS VARCHAR(5))"),
                 7);

        bool duplicate = false;
        try {
            db::Transaction tx(db);
            garage::BatchInsert a(db, "LOADA", {"K", "T"});
            // A key that would be accepted alone. It goes in with the duplicate, so that the count
            // of 7 below shows that it was undone as well.
            a.add({100, "NEW"});
            a.add({3, "AGAIN"});
            a.flush();
            tx.commit();
        } catch (const db::DuplicateKey&) {
            // Reached after the loader and the transaction were destroyed without a commit, so the
            // rollback is already done.
            duplicate = true;
        }
        QVERIFY(duplicate);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM LOADA"), 7);
        // Still the text of the first load: the refused row did not overwrite it.
        QCOMPARE(db::toText(db::scalar(db, "SELECT T FROM LOADA WHERE K = 3")), "A3");
    }

    // Many rows of texts and dates of every length (each column's text kept between rows on
    // SQLite; COPY sent in parts on PostgreSQL, buffered or streamed while the rows are made):
    // every value reads back; a duplicate key among them is raised as such, nothing of the load
    // stays, and the connection takes statements again.
    void loaderManyRows() {
        ScriptedDialogs dialogs;
        TestDb t;
        db::Database& db = t.db();
        constexpr int Rows = 30000;
        // The length runs from 0 to 22 and the letter from A to Z: 23 gives an empty text, 24 a
        // single Y. Every eleventh key gets an accented word instead, so that characters of more
        // than one byte are spread over the whole load.
        const auto text = [](int k) {
            return k % 11 == 0 ? QStringLiteral("ÔNIBUS %1").arg(k)
                               : QString(k % 23, QChar(u'A' + k % 26));
        };
        // Both ways of sending go through the same steps, each with a table of its own that is
        // dropped at the end.
        for (const auto sending :
             {garage::BatchInsert::Sending::Buffered, garage::BatchInsert::Sending::Streamed}) {
            db::execute(db, "CREATE TABLE LOADMANY (K INTEGER NOT NULL PRIMARY KEY, "
                            "T VARCHAR(40), D DATE)");
            // The key at this position is replaced by 1, which the first row already has. Keys
            // begin at 1, so passing 0 loads without a duplicate.
            const auto load = [&](int duplicateAt) {
                db::Transaction tx(db);
                garage::BatchInsert rows(db, "LOADMANY", {"K", "T", "D"}, sending);
                for (int k = 1; k <= Rows; ++k)
                    rows.add(
                        {k == duplicateAt ? 1 : k, text(k), QDate(2024, 1, 1).addDays(k % 900)});
                rows.flush();
                QCOMPARE(rows.rows(), Rows);
                tx.commit();
            };
            load(0);
            // Counted instead of compared one by one: the load is judged by two numbers after all
            // 30000 rows.
            int read = 0, wrong = 0;
            db::Query q(db);
            q.exec("SELECT K, T, D FROM LOADMANY ORDER BY K");
            while (q.next()) {
                ++read;
                // The counter is also the key expected, since the keys run from 1 without gaps and
                // are read in order; text and date are worked out again from it.
                if (q.integer(0) != read || q.text(1) != text(read) ||
                    q.date(2) != QDate(2024, 1, 1).addDays(read % 900))
                    ++wrong;
            }
            QCOMPARE(read, Rows);
            QCOMPARE(wrong, 0);
            // Emptied first, so that the only clash is the one inside the next load.
            db::execute(db, "DELETE FROM LOADMANY");
            // The repeated key comes at row 29995, when nearly all of the load has been handed
            // over; everything before it must be undone.
            QVERIFY_THROWS_EXCEPTION(db::DuplicateKey, load(Rows - 5));
            // Run on the same connection, so it also shows that the broken load left it ready for
            // statements.
            QCOMPARE(count(db, "SELECT COUNT(*) FROM LOADMANY"), 0);
            db::execute(db, "DROP TABLE LOADMANY");
        }
    }

    // Blanks around the text go first, then zeros fill it on the left up to ten characters: " 42 "
    // becomes "42" and then eight zeros and 42. A text of ten is stored unchanged, and an empty
    // one becomes ten zeros.
    void storedPassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short") << "123"
                               << "0000000123";
        QTest::newRow("eight digits") << "12345678"
                                      << "0012345678";
        QTest::newRow("full") << "ABCDEFGHIJ"
                              << "ABCDEFGHIJ";
        QTest::newRow("empty") << ""
                               << "0000000000";
        QTest::newRow("blanks trimmed") << " 42 "
                                        << "0000000042";
    }
    void storedPassword() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(garage::storedPassword(typed), stored);
    }

    void administratorLogsIn() {
        ScriptedDialogs dialogs;
        TestDb t;
        db::Database& db = t.db();
        garage::generate(db, tiny());
        // The 2 is the number of companies in the garage; the user row below must name 001 and 002
        // and leave the third place empty.
        const garage::Login login = garage::addAdministrator(db, 2);
        QCOMPARE(login.company, QStringLiteral("001"));
        QCOMPARE(login.password.size(), 8);
        QVERIFY(QRegularExpression("^[0-9]{8}$").match(login.password).hasMatch());
        db::Query q(db);
        // The code is looked up as it is stored, filled with blanks on the right to ten
        // characters.
        q.exec("SELECT U_COD, U_SEN, U_LIB, U_SI5, U_EMP1, U_EMP2, U_EMP3 FROM USUARIOS "
               "WHERE U_COD = ?",
               {QStringLiteral("ADMIN").leftJustified(10)});
        QVERIFY(q.next());
        // What the log-in compares: the typed text zero-filled on the left to ten characters.
        QCOMPARE(q.value(1).toString(), QStringLiteral("00") + login.password);
        QCOMPARE(q.text(2), QStringLiteral("S"));
        // All 160 positions must be 1: a shorter text or a single other character fails.
        QCOMPARE(q.text(3), QString(160, u'1'));
        QCOMPARE(q.text(4), QStringLiteral("001"));
        QCOMPARE(q.text(5), QStringLiteral("002"));
        QCOMPARE(q.text(6), QString());
        // Exactly one row for the administrator.
        QVERIFY(!q.next());
        // Another administrator gets another password.
        QVERIFY(garage::randomPassword() != login.password ||
                garage::randomPassword() != login.password);
    }

    // The README shows the demo's log-in line as an example of what the first run prints, and
    // says that the password in it is not the demo's: each demo makes its own.
    void readmeShowsTheLogInAsAnExample() {
        QFile readme(qEnvironmentVariable("DARVO_FIXTURES") + QStringLiteral("/../../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        // The newline on both sides asks for the sentence alone on its line, and the group takes
        // the eight digits out.
        const QRegularExpression line(
            QStringLiteral("\\nEmpresa 001, usuário ADMIN, senha ([0-9]{8})\\n"));
        const QRegularExpressionMatch sample = line.match(text);
        QVERIFY(sample.hasMatch());
        // Built from the README's own digits, so that loginText must give the very same line. If
        // the wording changes in the program or in the README alone, the test fails.
        const garage::Login shape{QStringLiteral("001"), QStringLiteral("ADMIN"),
                                  sample.captured(1)};
        QVERIFY(text.contains(u'\n' + garage::loginText(shape) + u'\n'));
        // The paragraph that leads to the line's block.
        const qsizetype fence = text.lastIndexOf(QStringLiteral("```"), sample.capturedStart());
        // The search begins three characters before the fence to step over the blank line directly
        // above it; otherwise it would find that one and the paragraph would come out empty.
        const qsizetype lead = text.lastIndexOf(QStringLiteral("\n\n"), fence - 3);
        // Line breaks become single blanks, so a phrase that the README wraps over two lines is
        // still found.
        const QString before = text.mid(lead, fence - lead).simplified();
        QVERIFY2(before.contains(QStringLiteral("at random")) &&
                     before.contains(QStringLiteral("example")),
                 qPrintable(before));
    }

    // The first run's configuration file holds every section and key of the README's
    // configuration block with the value shown there, and nothing the README leaves out.
    void configurationIsWhatTheReadmeDocuments() {
        // The fixtures folder is tests/fixtures of the checkout.
        QFile readme(qEnvironmentVariable("DARVO_FIXTURES") + QStringLiteral("/../../README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype section = text.indexOf(QStringLiteral("\n## Configuration"));
        QVERIFY(section >= 0);
        // Searched from the heading on, so an ini block earlier in the README is not taken by
        // mistake.
        const qsizetype start = text.indexOf(QStringLiteral("```ini\n"), section);
        QVERIFY(start >= 0);
        // The opening mark with its newline is 7 characters long; the text between it and the
        // closing fence is what gets parsed.
        const qsizetype end = text.indexOf(QStringLiteral("```"), start + 7);
        const QMap<QString, QString> documented = keys(text.mid(start + 7, end - start - 7));
        // Guards against a block that was cut wrongly and left hardly any keys to compare.
        QVERIFY(documented.size() > 10);

        QTemporaryDir dir;
        QString error;
        QVERIFY2(garage::writeConfiguration(dir.filePath("darvo.ini"), dir.filePath("data/d.db"),
                                            &error),
                 qPrintable(error));
        QFile written(dir.filePath("darvo.ini"));
        // Opened without the text mode, which would turn the line ends into plain newlines before
        // they can be checked.
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.contains("\r\n"));
        QMap<QString, QString> made = keys(QString::fromUtf8(bytes));
        QCOMPARE(made.value("DataBase/Banco_de_Dados"), QStringLiteral("data/d.db"));
        // The database path depends on where the file is written, so the README's value takes its
        // place. The maps are then compared whole, which finds keys missing on either side as well
        // as different values.
        made["DataBase/Banco_de_Dados"] = documented.value("DataBase/Banco_de_Dados");
        QCOMPARE(made, documented);
    }

    void demoRefusesToOverwrite() {
        if (TestDb::postgres())
            QSKIP("the demo is an SQLite file");
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString config = dir.filePath("darvo.ini");
        const QString database = dir.filePath("data.db");
        garage::Login login;
        QString error;
        QVERIFY2(garage::createDemo(config, database, QDate(2025, 3, 10), &login, &error),
                 qPrintable(error));
        QCOMPARE(garage::loginText(login),
                 QStringLiteral("Empresa 001, usuário ADMIN, senha ") + login.password);
        // Read back through the program's own reader, which shows that the file is not only
        // written but also understood.
        IniFile ini;
        QVERIFY(ini.load(config));
        const Configuration c = readConfiguration(ini);
        QCOMPARE(c.server(), ServerKind::Sqlite);
        // Beside the configuration, the database is named relative to it.
        QCOMPARE(c.bancoDeDados, QStringLiteral("data.db"));
        QCOMPARE(c.rota, QStringLiteral("PRN"));
        // The configuration holds the database's passwords and the database the users': both
        // are their owner's alone.
        for (const QString& path : {config, database})
            QCOMPARE(QFileInfo(path).permissions() & QFileDevice::Permissions(0x7077),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QFile f(config);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes as the first demo left them, to be compared after both refusals.
        const QByteArray before = f.readAll();
        f.close();
        // The configuration exists and the database does not: the refusal has to come before
        // anything is written, so other.db must not appear.
        QVERIFY(!garage::createDemo(config, dir.filePath("other.db"), QDate(2025, 3, 10), nullptr,
                                    &error));
        QVERIFY(error.contains(config));
        QVERIFY(!QFileInfo::exists(dir.filePath("other.db")));
        // The other way round: a new configuration beside a database that is already there. The
        // message must name the file that stands in the way.
        QVERIFY(!garage::createDemo(dir.filePath("other.ini"), database, QDate(2025, 3, 10),
                                    nullptr, &error));
        QVERIFY(error.contains(database));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
};

DARVO_TEST(TestGarageGenerator)
#include "test_garage_generator.moc"
