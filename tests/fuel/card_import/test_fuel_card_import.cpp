// The fuel-card file import: each network's layout parsed from lines built at the layouts'
// positions, the checks of every record with their messages, what an accepted record posts, the
// guard against importing one fuelling twice, the dry run and the refused list, and the form.

#include "controls/dataedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/errors.h"
#include "form_driver.h"
#include "fuel/card_import/fuel_card_import.h"
#include "fuel/card_import/i_shell.h"
#include "fuel/card_import/incons_abast.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"
#include "ui/rows_model.h"
#include "workstations.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace test_fuel_card_import {

using fixture::child;
using fixture::fx;

namespace {

const QDate Comp(2024, 3, 11);
const QString Car = QStringLiteral("0001");

// A fixed-column line: each text put at its position (counted from 1), blanks between.
QString at(const QList<std::pair<int, QString>>& fields) {
    QString l;
    for (const auto& [pos, text] : fields) {
        if (l.size() < pos - 1 + text.size())
            l = l.leftJustified(pos - 1 + text.size(), u' ');
        l.replace(pos - 1, text.size(), text);
    }
    return l;
}

struct CardRecord {
    QString date = QStringLiteral("10/03/2024");
    QString time = QStringLiteral("08:15");
    QString car = Car;
    QString odo = QStringLiteral("10120");
    QString km = QStringLiteral("120");
    QString litres = QStringLiteral("45.50");
    QString pump = QStringLiteral("1");
};

QString shell(const CardRecord& f, const QString& tank = QStringLiteral("01")) {
    return at({{1, f.date},
               {12, f.time},
               {37, f.car},
               {53, f.odo.rightJustified(7, u'0')},
               {61, f.litres.rightJustified(10, u'0')},
               {72, f.km},
               {94, tank},
               {97, f.pump}});
}

QString gtFrota(const CardRecord& f) {
    QStringList fields(31, QStringLiteral("x"));
    fields[7] = f.pump;
    fields[12] = f.odo;
    fields[17] = f.date + u' ' + f.time;
    fields[21] = f.km;
    fields[22] = f.litres;
    fields[28] = f.car;
    return fields.join(u'\t');
}

QString petrobras(const CardRecord& f) {
    return at({{1, QStringLiteral("D")},
               {40, f.pump},
               {71, f.car},
               {100, f.odo},
               {108, f.litres},
               {154, f.date},
               {165, f.time}});
}

QString gtFrota2(const CardRecord& f, const QString& hundredths, const QString& tank = "01") {
    return at({{1, f.date},
               {12, f.time},
               {51, f.odo.rightJustified(7, u'0')},
               {59, hundredths},
               {70, QStringLiteral("0000000000")},
               {81, f.car},
               {94, tank},
               {97, f.pump}});
}

// Vehicle 0001 of company 001 (km 10000) with a multiple service, a single-execution service never
// executed and one executed, a mounted component; vehicle 0002 of company 002; diesel tank and
// pump 001.
void garage(db::Database& db) {
    fixture::vehicle(db, {.cod = Car, .km = 10000});
    fixture::vehicle(db, {.emp = QStringLiteral("002"), .cod = QStringLiteral("0002"), .km = 500});
    fixture::service(db, "010", "M");
    fixture::service(db, "030", "U");
    fixture::service(db, "040", "U");
    fixture::planRow(db, "001", Car, "010", 100);
    fixture::planRow(db, "001", Car, "030", 100);
    fixture::planRow(db, "001", Car, "040", 100, QDate(2024, 2, 1));
    fixture::component(db, "001", "M1", 1, Car, 50);
    fixture::component(db, "002", "M2", 1, "0002", 50);
    fixture::tank(db, "001", "D");
    fixture::pump(db, "001", "D");
    fixture::tankDay(db, "001", Comp.addDays(-1), 0, 1000, 0);
}

fuel::CardImportOptions options(fuel::CardLayout layout = fuel::CardLayout::GtFrota) {
    fuel::CardImportOptions o;
    o.layout = layout;
    o.company = QStringLiteral("001");
    o.companyName = QStringLiteral("VIACAO TESTE");
    o.competence = Comp;
    o.tank = QStringLiteral("001");
    o.periodStart = QStringLiteral("20240310") + QStringLiteral("00:00");
    o.periodEnd = QStringLiteral("20240310") + QStringLiteral("23:59");
    return o;
}

QString writeFile(QTemporaryDir& dir, const QStringList& lines) {
    const QString path = dir.filePath(QStringLiteral("ABAST.TXT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return path;
}

// "EMP DAT CAR SEQ TAB DTA DBO ODI HIN HFI HKM ORI HOR" of every fuelling row.
QStringList fuellings(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_EMP, A_DAT, A_CAR, A_SEQ, A_TAB, A_DTA, A_DBO, A_ODI, A_HIN, "
                          "A_HFI, A_HKM, A_ORI, A_HOR FROM MANABAST ORDER BY A_EMP, A_DAT, A_CAR, "
                          "A_SEQ"));
    while (q.next())
        out << QStringList{q.text(0),
                           q.date(1).toString("dd/MM"),
                           q.text(2),
                           QString::number(q.integer(3)),
                           q.text(4),
                           q.text(5),
                           q.text(6),
                           q.fixed(7).toString(1),
                           q.fixed(8).toString(1),
                           q.fixed(9).toString(1),
                           q.fixed(10).toString(1),
                           q.text(11),
                           q.value(12).toString()}
                   .join(u' ');
    return out;
}

// "C_KM/C_MCA", the litres whole as C_MCA keeps them.
QString kmAndLitres(db::Database& db, const QString& car) {
    return fixture::number(db, "SELECT C_KM FROM MANCARRO WHERE C_COD = ?", {car}).toString(1) +
           u'/' +
           fixture::number(db, "SELECT C_MCA FROM MANCARRO WHERE C_COD = ?", {car}).toString(0);
}

QStringList messages(const fuel::CardImport& imp) {
    QStringList out;
    for (const fuel::RefusedCardLine& r : imp.refusals())
        out << r.message;
    return out;
}

} // namespace

class TestFuelCardImport : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        generic::cod_usuario = QStringLiteral("ANA");
        Clock::setFixed(QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("record");
        QTest::addColumn<QStringList>("fields"); // date time car odo litres km pump tank
        QTest::addColumn<QString>("previous");
        const CardRecord f;
        const auto shellLine = shell(f);
        QTest::newRow("shell") << int(fuel::CardLayout::Shell) << shellLine << true
                               << QStringList{"10/03/2024", "08:15",      "0001", "0010120",
                                              "0000045.50", "120       ", "001",  "001"}
                               << "";
        QTest::newRow("shell title line")
            << int(fuel::CardLayout::Shell) << QStringLiteral("Data       Hora  Veiculo") << false
            << QStringList{} << "";
        QTest::newRow("shell line not starting with a day digit")
            << int(fuel::CardLayout::Shell) << QStringLiteral("4") + shellLine.mid(1) << false
            << QStringList{} << "";
        QTest::newRow("petrobras, litres with a comma")
            << int(fuel::CardLayout::Petrobras)
            << petrobras({.car = "ABC0001", .odo = "10120", .litres = "45,50"}) << true
            << QStringList{"10/03/2024", "08:15", "ABC0001", "10120", "45.50", "", "001", ""} << "";
        QTest::newRow("petrobras blank line")
            << int(fuel::CardLayout::Petrobras) << QStringLiteral("   ") << false << QStringList{}
            << "";
        QTest::newRow("gtfrota blank line")
            << int(fuel::CardLayout::GtFrota) << QString() << false << QStringList{} << "";
        QTest::newRow("petrobras header")
            << int(fuel::CardLayout::Petrobras) << QStringLiteral("I") + petrobras(f).mid(1)
            << false << QStringList{} << "";
        QTest::newRow("gtfrota") << int(fuel::CardLayout::GtFrota) << gtFrota(f) << true
                                 << QStringList{"10/03/2024", "08:15", "0001", "10120",
                                                "45.50",      "120",   "001",  ""}
                                 << "10000";
        QTest::newRow("gtfrota header")
            << int(fuel::CardLayout::GtFrota) << QStringLiteral("SEQUENCIAL\tPLACA\tDATA") << false
            << QStringList{} << "";
        QTest::newRow("gtfrota odometer and km not numbers")
            << int(fuel::CardLayout::GtFrota) << gtFrota({.odo = "n/d", .km = "--"}) << true
            << QStringList{"10/03/2024", "08:15", "0001", "0", "45.50", "0", "001", ""} << "0";
        QStringList shortFields = gtFrota(f).split(u'\t').mid(0, 28);
        QTest::newRow("gtfrota with fewer than 29 fields")
            << int(fuel::CardLayout::GtFrota) << shortFields.join(u'\t') << true
            << QStringList{"10/03/2024", "08:15", "", "10120", "45.50", "120", "001", ""}
            << "10000";
        QTest::newRow("gtfrota 2, litres in hundredths")
            << int(fuel::CardLayout::GtFrota2) << gtFrota2(f, "0000004550") << true
            << QStringList{"10/03/2024", "08:15", "0001", "0010120", "45.5", "", "001", "001"}
            << "";
        QTest::newRow("gtfrota 2, no litres")
            << int(fuel::CardLayout::GtFrota2) << gtFrota2(f, "0000000000") << true
            << QStringList{"10/03/2024", "08:15", "0001", "0010120", "0.0", "", "001", "001"} << "";
        QTest::newRow("gtfrota 2, litres not a number")
            << int(fuel::CardLayout::GtFrota2) << gtFrota2(f, "00000A4550") << true
            << QStringList{"10/03/2024", "08:15", "0001", "0010120", "00000A4550", "", "001", "001"}
            << "";
        QTest::newRow("gtfrota, year of five digits")
            << int(fuel::CardLayout::GtFrota) << gtFrota({.date = "01/01/99999"}) << true
            << QStringList{"01/01/99999", "08:15", "0001", "10120", "45.50", "120", "001", ""}
            << "10000";
        QTest::newRow("gtfrota, seconds after the time")
            << int(fuel::CardLayout::GtFrota) << gtFrota({.time = "08:15:30"}) << true
            << QStringList{"10/03/2024", "08:15", "0001", "10120", "45.50", "120", "001", ""}
            << "10000";
        // Control characters become blanks where they stand, so fixed columns keep their place.
        QTest::newRow("control characters")
            << int(fuel::CardLayout::Shell)
            << shell(
                   {.car = QStringLiteral("0001") + QChar(0), .litres = QStringLiteral("45.5\x1b")})
            << true << QStringList{"10/03/2024", "08:15",      "0001", "0010120",
                                   "0000045.5 ", "120       ", "001",  "001"}
            << "";
        QTest::newRow("short line reads as blanks")
            << int(fuel::CardLayout::Shell) << QStringLiteral("10/03/2024") << true
            << QStringList{"10/03/2024", "", "", "", "", "", "00", "0"} << "";
    }
    void layouts() {
        QFETCH(int, layout);
        QFETCH(QString, line);
        QFETCH(bool, record);
        QFETCH(QStringList, fields);
        QFETCH(QString, previous);
        const std::optional<fuel::CardFuelling> r =
            fuel::readCardLine(fuel::CardLayout(layout), line);
        QCOMPARE(r.has_value(), record);
        if (!r)
            return;
        QCOMPARE((QStringList{r->date, r->time, r->vehicle, r->odometer, r->litres, r->km, r->pump,
                              r->tank}),
                 fields);
        QCOMPARE(r->previousOdometer ? fuel::decimalText(*r->previousOdometer) : QString(),
                 previous);
    }

    // An accepted record posts the import's road: the fuelling row on the competence date, the
    // whole km plan rule, the tank and pump of the day, the vehicle's odometer and litres and its
    // components.
    void acceptedRecordPosts() {
        TestDb t;
        garage(t.db());
        fuel::CardImport imp(t.db(), options());
        QCOMPARE(imp.processLine(gtFrota({})), fuel::CardImport::Line::Accepted);
        QCOMPARE(fuellings(t.db()),
                 QStringList{"001 11/03 0001 1 I 001 001 45.5 10000.0 10120.0 120.0 I 08:15"});
        QCOMPARE(fixture::plan(t.db(), "001", Car), QString("010=220.0 030=10120.0 040=100.0"));
        QCOMPARE(kmAndLitres(t.db(), Car), QString("10120.0/46"));
        QCOMPARE(fixture::components(t.db()),
                 QString("001:M1=170.0/170.0/170.0 002:M2=50.0/50.0/50.0"));
        QCOMPARE(fixture::tankLedger(t.db(), "001"),
                 (QStringList{"10/03 0.0 0.0 1000.0", "11/03 1000.0 45.5 954.5"}));
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"11/03 0.0 0.0 45.5"});
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
    }

    // A vehicle of another company is posted under its company; the refused list stays under the
    // current one. Without odometer integration the km of an odometer 0 is added, and a
    // single-execution service never executed takes 0.
    void otherCompanyAndNoOdometer() {
        TestDb t;
        garage(t.db());
        fuel::CardImportOptions o = options();
        o.integrateOdometer = false;
        o.integrateFuelling = false;
        fuel::CardImport imp(t.db(), o);
        QCOMPARE(imp.processLine(gtFrota({.car = "0002"})), fuel::CardImport::Line::Accepted);
        QCOMPARE(imp.processLine(gtFrota({.car = "0009"})), fuel::CardImport::Line::Refused);
        QCOMPARE(imp.storeRefusals(), 0);
        QCOMPARE(fuellings(t.db()),
                 QStringList{"002 11/03 0002 1 I 001 001 0.0 0.0 0.0 0.0 I 08:15"});
        QCOMPARE(fixture::pumpReadings(t.db(), "002", "001"), QStringList{"11/03 0.0 0.0 0.0"});
        QCOMPARE(fixture::tankLedger(t.db(), "001").size(), 2);
        QCOMPARE(
            fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_ABAST WHERE IA_EMP = '001'"), 1);
    }

    void checks_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // HOD FINAL / HOD INICIAL / KM as listed
        QTest::newRow("odometer not whole")
            << gtFrota({.odo = "10120.5"}) << fuel::InconsistentOdometer << "10120.5/10000.0/120";
        QTest::newRow("km not whole")
            << gtFrota({.km = "12.5"}) << fuel::InconsistentKm << "10120/10000.0/12.5";
        QTest::newRow("litres") << gtFrota({.litres = "4x"}) << fuel::InconsistentLitres
                                << "10120/10000.0/120";
        QTest::newRow("vehicle") << gtFrota({.car = "0009"}) << fuel::VehicleMissing
                                 << "10120/10000.0/120";
        QTest::newRow("pump") << gtFrota({.pump = "7"}) << fuel::PumpMissing << "10120/10000.0/120";
        QTest::newRow("km above 1000") << gtFrota({.odo = "11001", .km = "1001"})
                                       << fuel::KmRunTooHigh << "11001/10000.0/1001";
        QTest::newRow("negative km")
            << gtFrota({.odo = "9995", .km = "-5"}) << fuel::KmRunBelowZero << "9995/10000.0/-5";
        QTest::newRow("date") << gtFrota({.date = "10/13/2024"}) << fuel::InconsistentDate
                              << "10120/10000.0/120";
        QTest::newRow("year of five digits")
            << gtFrota({.date = "01/01/99999"}) << fuel::InconsistentDate << "10120/10000.0/120";
        QTest::newRow("time past the day")
            << gtFrota({.time = "25:61"}) << fuel::InconsistentDate << "10120/10000.0/120";
        // Values beyond their columns (the vehicle's litre counter keeps six digits, odometers
        // eleven) are refused alike on every server.
        QTest::newRow("litres past the vehicle's counter")
            << gtFrota({.litres = "99999999.9"}) << fuel::InconsistentLitres << "10120/10000.0/120";
        QTest::newRow("litres past the type") << gtFrota({.litres = "922337203685477.58"})
                                              << fuel::InconsistentLitres << "10120/10000.0/120";
        QTest::newRow("odometer past its column")
            << gtFrota({.odo = "123456789012345", .km = "100"}) << fuel::InconsistentOdometer
            << "123456789012345/123456789012245.0/100";
        // Numbers beyond the fixed-point type are refused, never read as 0.
        QTest::newRow("odometer past the type")
            << gtFrota({.odo = "999999999999999", .km = "100"}) << fuel::InconsistentOdometer
            << "999999999999999/10000.0/100";
        QTest::newRow("odometer of twenty digits")
            << gtFrota({.odo = "99999999999999999999", .km = "100"}) << fuel::InconsistentOdometer
            << "99999999999999999999/10000.0/100";
        QTest::newRow("km past the type")
            << gtFrota({.odo = "10120", .km = "999999999999999"}) << fuel::InconsistentKm
            << "10120/10000.0/999999999999999";
        QTest::newRow("km of 1000 passes") << gtFrota({.odo = "11000", .km = "1000"}) << ""
                                           << "";
    }
    void checks() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TestDb t;
        garage(t.db());
        fuel::CardImportOptions o = options();
        o.periodEnd = QStringLiteral("99999999");
        fuel::CardImport imp(t.db(), o);
        imp.processLine(line);
        imp.endBatch();
        QCOMPARE(messages(imp), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(imp.acceptedCount(), message.isEmpty() ? 1 : 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"),
                 message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            const fuel::RefusedCardLine& r = imp.refusals().first();
            QCOMPARE(r.finalOdometer + u'/' + r.initialOdometer + u'/' + r.km, shown);
        }
    }

    // The same file imported twice, and again under another competence date, posts nothing new:
    // every record is refused as already imported and no counter moves.
    void importingTwicePostsOnce() {
        TestDb t;
        garage(t.db());
        QTemporaryDir dir;
        const QString path = writeFile(
            dir, {"SEQUENCIAL\tx", gtFrota({}),
                  gtFrota({.time = "14:00", .odo = "10300", .km = "180", .litres = "60"})});
        fuel::CardImport first(t.db(), options());
        QCOMPARE(fuel::importCardFile(path, first), 0);
        QCOMPARE(first.acceptedCount(), 2);
        const QStringList rows = fuellings(t.db());
        const QString counters = fixture::vehicleCounters(t.db(), Car);
        const QString plan = fixture::plan(t.db(), "001", Car);
        // Again, under another competence date, and as a dry run (which asks before writing).
        for (const auto& [comp, gravar] :
             {std::pair{Comp, true}, std::pair{Comp.addDays(1), true}, std::pair{Comp, false}}) {
            fuel::CardImportOptions o = options();
            o.competence = comp;
            o.write = gravar;
            fuel::CardImport again(t.db(), o);
            fuel::importCardFile(path, again);
            QCOMPARE(again.readCount(), 2);
            QCOMPARE(again.acceptedCount(), 0);
            QCOMPARE(messages(again), (QStringList{fuel::AlreadyImported, fuel::AlreadyImported}));
        }
        QCOMPARE(fuellings(t.db()), rows);
        QCOMPARE(fixture::vehicleCounters(t.db(), Car), counters);
        QCOMPARE(fixture::plan(t.db(), "001", Car), plan);
        QCOMPARE(fixture::components(t.db()),
                 QString("001:M1=350.0/350.0/350.0 002:M2=50.0/50.0/50.0"));
    }

    // Two workstations import the same file at once: each fuelling is posted once, its counters
    // moved once; the lines the other reached second are refused as imported already.
    void sameFileImportedAtOnce() {
        TestDb t;
        garage(t.db());
        QTemporaryDir dir;
        const QString path = writeFile(
            dir,
            {gtFrota({}), gtFrota({.time = "14:00", .odo = "10300", .km = "180", .litres = "60"})});
        QMutex mutex;
        int accepted = 0;
        QStringList refused;
        const QStringList failures =
            testsupport::onWorkstations(t, 2, [&](db::Database& station, int) {
                fuel::CardImport imp(station, options());
                fuel::importCardFile(path, imp);
                QMutexLocker lock(&mutex);
                accepted += imp.acceptedCount();
                refused << messages(imp);
            });
        QCOMPARE(failures, QStringList());
        QCOMPARE(accepted, 2);
        QCOMPARE(refused, (QStringList{fuel::AlreadyImported, fuel::AlreadyImported}));
        QCOMPARE(fuellings(t.db()).size(), 2);
        QCOMPARE(kmAndLitres(t.db(), Car), QString("10300.0/106"));
        QCOMPARE(fixture::components(t.db()),
                 QString("001:M1=350.0/350.0/350.0 002:M2=50.0/50.0/50.0"));
    }

    // Two imports of the company end at once, each with lines of its own refused: the list kept
    // for the inconsistency print is the whole list of the one that stored last, none of its
    // rows lost to the other's.
    void refusalListsStoredAtOnce() {
        TestDb t;
        garage(t.db());
        QTemporaryDir dirA, dirB;
        const QString first =
            writeFile(dirA, {gtFrota({.car = "9991"}), gtFrota({.time = "09:00", .car = "9992"})});
        const QString second =
            writeFile(dirB, {gtFrota({.car = "9993"}), gtFrota({.time = "09:00", .car = "9994"}),
                             gtFrota({.time = "10:00", .car = "9995"})});
        db::Transaction held(t.db());
        fuel::CardImport a(t.db(), options());
        QCOMPARE(fuel::importCardFile(first, a), 0);
        int notStored = -1;
        QCOMPARE(testsupport::whileHeld(t, held,
                                        [&](db::Database& station) {
                                            fuel::CardImport b(station, options());
                                            notStored = fuel::importCardFile(second, b);
                                        }),
                 QString());
        QCOMPARE(notStored, 0);
        db::Query q(t.db());
        q.exec("SELECT IA_SEQ, IA_CAR, IA_STA FROM MAN_INTEG_ABAST ORDER BY IA_SEQ");
        QStringList stored;
        while (q.next())
            stored << QString::number(q.integer(0)) + u' ' + q.text(1).trimmed() + u' ' + q.text(2);
        QCOMPARE(stored,
                 (QStringList{"1 9993 " + fuel::VehicleMissing, "2 9994 " + fuel::VehicleMissing,
                              "3 9995 " + fuel::VehicleMissing}));
    }

    // A vehicle whose day already holds every sequence refuses that line alone, listed with the
    // others and its key left free; the run goes on with the next line.
    void fullDayRefusesItsLineOnly() {
        TestDb t;
        garage(t.db());
        db::execute(t.db(),
                    "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ) VALUES ('002', ?, "
                    "'0002', ?)",
                    {Comp, fuel::LastSequence});
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, {gtFrota({.car = "0002", .odo = "620", .km = "120"}), gtFrota({})});
        fuel::CardImport imp(t.db(), options());
        QCOMPARE(fuel::importCardFile(path, imp), 0);
        QCOMPARE(imp.readCount(), 2);
        QCOMPARE(imp.acceptedCount(), 1);
        QCOMPARE(messages(imp), QStringList{fuel::SequencesExhausted()});
        QCOMPARE(imp.refusals().first().vehicle, QString("0002"));
        QCOMPARE(fuellings(t.db()).size(), 2);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = ?", {Car}), 1);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_CHAVE"), 1);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_ABAST WHERE IA_CAR = ?",
                                {"0002"}),
                 1);
        QCOMPARE(kmAndLitres(t.db(), "0002"), QString("500.0/0"));
    }

    // A line that would carry one of its vehicle's running counters past its column (the litres
    // since the last oil change keep six digits; the km of the plan and of the components) is
    // refused with the litres or km message and nothing of it written, on either server; the run
    // goes on with the next line.
    void countersPastTheirColumns_data() {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("message");
        QTest::newRow("litres within")
            << "UPDATE MANCARRO SET C_MCA = ? WHERE C_COD = '0001'" << 999950.0 << "";
        QTest::newRow("litres past") << "UPDATE MANCARRO SET C_MCA = ? WHERE C_COD = '0001'"
                                     << 999960.0 << fuel::InconsistentLitres;
        QTest::newRow("plan km past") << "UPDATE MANKMSER SET K_KM = ? WHERE K_SER = '010'"
                                      << 99999999950.0 << fuel::InconsistentKm;
        QTest::newRow("component km past") << "UPDATE MANMOTOR SET M_KT = ? WHERE M_COD = 'M1'"
                                           << 99999999950.0 << fuel::InconsistentKm;
    }
    void countersPastTheirColumns() {
        QFETCH(QString, counter);
        QFETCH(double, start);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        db::execute(t.db(), counter, {start});
        const QString vehicle = fixture::vehicleCounters(t.db(), Car);
        const QString plan = fixture::plan(t.db(), "001", Car);
        const QString components = fixture::components(t.db());
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, {gtFrota({}), gtFrota({.car = "0002", .odo = "620", .km = "120"})});
        fuel::CardImport imp(t.db(), options());
        QCOMPARE(fuel::importCardFile(path, imp), 0);
        QCOMPARE(imp.readCount(), 2);
        QCOMPARE(imp.acceptedCount(), message.isEmpty() ? 2 : 1);
        QCOMPARE(messages(imp), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = ?", {Car}),
                 message.isEmpty() ? 1 : 0);
        QCOMPARE(kmAndLitres(t.db(), "0002"), QString("620.0/46"));
        if (!message.isEmpty()) {
            QCOMPARE(fixture::vehicleCounters(t.db(), Car), vehicle);
            QCOMPARE(fixture::plan(t.db(), "001", Car), plan);
            QCOMPARE(fixture::components(t.db()).section(u' ', 0, 0),
                     components.section(u' ', 0, 0));
            QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_CHAVE"), 1);
            QCOMPARE(fixture::tankLedger(t.db(), "001"),
                     (QStringList{"10/03 0.0 0.0 1000.0", "11/03 1000.0 45.5 954.5"}));
        }
    }

    // A NUL or another control character read from the file reaches no statement, on either
    // server: the record is read with blanks in their place and checked as usual.
    void controlCharactersInTheFile() {
        TestDb t;
        garage(t.db());
        QTemporaryDir dir;
        const QString path = writeFile(
            dir, {gtFrota({.car = QStringLiteral("0001") + QChar(0)}),
                  gtFrota({.time = "09:00", .car = QStringLiteral("00") + QChar(0) + "9"})});
        fuel::CardImport imp(t.db(), options());
        QCOMPARE(fuel::importCardFile(path, imp), 0);
        QCOMPARE(imp.acceptedCount(), 1);
        QCOMPARE(messages(imp), QStringList{fuel::VehicleMissing});
        QCOMPARE(imp.refusals().first().vehicle, QString("00 9"));
        QCOMPARE(fuellings(t.db()).size(), 1);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_ABAST WHERE IA_CAR = ?",
                                {"00 9"}),
                 1);
    }

    // A line longer than any layout writes is not read whole: it is refused and counted, the
    // message naming its line, and the lines after it are read as usual. One of the longest
    // length taken is read as any other.
    void overlongLineRefusedAndCounted() {
        TestDb t;
        garage(t.db());
        QTemporaryDir dir;
        const QString longest = gtFrota({});
        const QString path =
            writeFile(dir, {longest + QString(fuel::CardLineLimit - longest.size(), u'x'),
                            gtFrota({.time = "09:00", .odo = "10140", .km = "20"}) +
                                QString(fuel::CardLineLimit, u'x'),
                            gtFrota({.time = "10:00", .odo = "10160", .km = "20"})});
        fuel::CardImport imp(t.db(), options());
        int told = 0;
        QCOMPARE(fuel::importCardFile(path, imp,
                                      [&](const fuel::CardFuelling* r) { told += r != nullptr; }),
                 0);
        QCOMPARE(imp.readCount(), 3);
        QCOMPARE(told, 3);
        QCOMPARE(imp.acceptedCount(), 2);
        QCOMPARE(messages(imp), QStringList{fuel::overlongCardLine(2)});
        QCOMPARE(fuel::overlongCardLine(2),
                 QStringLiteral("Linha 2 com mais de %1 caracteres").arg(fuel::CardLineLimit));
        QCOMPARE(fuellings(t.db()).size(), 2);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_ABAST WHERE IA_STA = ?",
                                {fuel::overlongCardLine(2)}),
                 1);
    }

    // A file past the size any export reaches is refused before a line is read; a missing one
    // as the form always did.
    void cardFileChecked() {
        QTemporaryDir dir;
        const QString path = writeFile(dir, {gtFrota({})});
        QCOMPARE(fuel::cardFileRefusal(path), std::nullopt);
        const QString missing = dir.filePath(QStringLiteral("NADA.TXT"));
        QCOMPARE(fuel::cardFileRefusal(missing),
                 QStringLiteral("Arquivo ") + missing + QStringLiteral("não encontrado"));
        QFile f(path);
        // Sparse: no disk is written.
        QVERIFY(f.resize(fuel::CardFileLimit + 1));
        QCOMPARE(fuel::cardFileRefusal(path), QStringLiteral("Arquivo ") + path +
                                                  QStringLiteral(" maior que %1 MB; não foi lido.")
                                                      .arg(fuel::CardFileLimit / (1024 * 1024)));
        TestDb t;
        fuel::CardImport imp(t.db(), options());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fuel::importCardFile(path, imp));
        QCOMPARE(imp.readCount(), 0);
    }

    // The written counter counts the records whose transaction was committed: after the
    // connection is lost half-way through a batch, it says what the database holds. The first
    // batch ends by the run's own call or by its age on the clock, which moves `later` ms while
    // the first line is in it; the connection goes while the third line is in the batch after.
    void countsOnlyWhatWasCommitted_data() {
        QTest::addColumn<bool>("endedByTheRun");
        QTest::addColumn<int>("later");
        QTest::addColumn<int>("committed");
        QTest::newRow("ended by the run") << true << 0 << 2;
        QTest::newRow("ended by its age") << false << 250 << 2;
        QTest::newRow("too young to end") << false << 249 << 0;
    }
    void countsOnlyWhatWasCommitted() {
        QFETCH(bool, endedByTheRun);
        QFETCH(int, later);
        QFETCH(int, committed);
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        QTemporaryDir dir;
        QStringList lines;
        for (int h = 8; h < 12; ++h)
            lines << gtFrota({.time = QStringLiteral("%1:00").arg(h, 2, 10, QChar(u'0')),
                              .odo = QString::number(10000 + (h - 7) * 100),
                              .km = "100"});
        const QString path = writeFile(dir, lines);
        fuel::CardImport imp(t.db(), options());
        int line = 0;
        bool ended = false;
        try {
            fuel::importCardFile(path, imp, [&](const fuel::CardFuelling*) {
                ++line;
                if (line == 1)
                    Clock::setFixed(Clock::now().addMSecs(later));
                if (line == 2 && endedByTheRun)
                    imp.endBatch();
                if (line == 3)
                    t.db().close(); // the third record is in a batch not yet committed
            });
        } catch (const db::Cancelled&) {
            ended = true;
        }
        QVERIFY(ended);
        QCOMPARE(d.modalForms, QStringList{"T_erro_bd"});
        QVERIFY(t.db().open());
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), committed);
        QCOMPARE(imp.acceptedCount(), committed);
    }

    // A run keeps what it learnt between lines (the sequence it gave the vehicle on the day, the
    // tank's lock and day row in the open batch) only while it holds: a sequence or a key taken by
    // another workstation, or the day row taken back after a batch was committed, is met as it is.
    void changesMeanwhile_data() {
        QTest::addColumn<bool>("commitFirst");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("sequence"); // of the second line; 0: not posted
        QTest::addColumn<QString>("day");  // the tank's row of the competence date
        QTest::newRow("nothing") << false << QString() << QVariantList{} << 2
                                 << "11/03 1000.0 105.5 894.5";
        QTest::newRow("sequence taken by another workstation")
            << false
            << "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_ODI, A_HIN, A_HFI, A_HKM) "
               "VALUES (?, ?, ?, 2, 0, 0, 0, 0)"
            << QVariantList{"001", Comp, "0001"} << 3 << "11/03 1000.0 105.5 894.5";
        QTest::newRow("fuelling imported by another workstation")
            << false
            << "INSERT INTO MAN_INTEG_CHAVE (IC_CAR, IC_DAT, IC_HOR, IC_HOD, IC_EMP, IC_CMP) "
               "VALUES (?, ?, ?, ?, ?, ?)"
            << QVariantList{"0001", QDate(2024, 3, 10), "14:00", 10300, "001", Comp} << 0
            << "11/03 1000.0 45.5 954.5";
        QTest::newRow("day row taken back after the batch")
            << true << "DELETE FROM MANMOVTA WHERE M_DAT = ?" << QVariantList{Comp} << 2
            << "11/03 1000.0 60.0 940.0";
    }
    void changesMeanwhile() {
        QFETCH(bool, commitFirst);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(int, sequence);
        QFETCH(QString, day);
        TestDb t;
        garage(t.db());
        fuel::CardImport imp(t.db(), options());
        QCOMPARE(imp.processLine(gtFrota({})), fuel::CardImport::Line::Accepted);
        if (commitFirst)
            imp.endBatch();
        if (!sql.isEmpty()) {
            db::Query q(t.db());
            q.prepare(sql);
            for (const QVariant& v : values)
                q.bind(v);
            q.exec();
        }
        QCOMPARE(imp.processLine(
                     gtFrota({.time = "14:00", .odo = "10300", .km = "180", .litres = "60"})),
                 sequence ? fuel::CardImport::Line::Accepted : fuel::CardImport::Line::Refused);
        imp.endBatch();
        QCOMPARE(messages(imp), sequence ? QStringList{} : QStringList{fuel::AlreadyImported});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_HOR = '14:00'"),
                 sequence ? 1 : 0);
        if (sequence)
            QCOMPARE(fixture::count(t.db(), "SELECT A_SEQ FROM MANABAST WHERE A_HOR = '14:00'"),
                     sequence);
        QCOMPARE(fixture::tankLedger(t.db(), "001").value(1), day);
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
        QCOMPARE(kmAndLitres(t.db(), Car), sequence ? QString("10300.0/106") : "10120.0/46");
    }

    // The period's ends are inclusive to the minute; a line of another tank is neither counted
    // nor listed; the dry run counts and lists, writes nothing but the refused list, and stores
    // that list as a real run does (replacing the last one).
    void periodTankAndDryRun() {
        TestDb t;
        garage(t.db());
        db::execute(t.db(), "INSERT INTO MAN_INTEG_ABAST (IA_EMP, IA_DAT, IA_SEQ, IA_STA) VALUES "
                            "('001', '2024-01-01', 1, 'old')");
        QTemporaryDir dir;
        const QString path = writeFile(dir, {"Data Hora Veiculo", shell({.time = "23:59"}),
                                             shell({.date = "11/03/2024", .time = "00:00"}),
                                             shell({.time = "10:00"}, "02"),
                                             shell({.time = "11:00", .car = "0009"})});
        fuel::CardImportOptions o = options(fuel::CardLayout::Shell);
        o.write = false;
        fuel::CardImport imp(t.db(), o);
        int seen = 0;
        fuel::importCardFile(path, imp,
                             [&seen](const fuel::CardFuelling* r) { seen += r ? 1 : 0; });
        QCOMPARE(imp.readCount(), 2);
        QCOMPARE(seen, 2);
        QCOMPARE(imp.acceptedCount(), 1);
        QCOMPARE(messages(imp), QStringList{fuel::VehicleMissing});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_CHAVE"), 0);
        QCOMPARE(fixture::vehicleCounters(t.db(), Car), QString("10000.0/0.0/0.0"));
        db::Query q(t.db());
        q.exec("SELECT IA_DAT, IA_SEQ, IA_CAR, IA_HD1, IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA FROM "
               "MAN_INTEG_ABAST WHERE IA_EMP = '001'");
        QVERIFY(q.next());
        QCOMPARE(q.date(0), QDate(2024, 3, 10));
        QCOMPARE(q.integer(1), 1);
        QCOMPARE(q.text(2), QString("0009"));
        QCOMPARE(q.fixed(3), fx(10120));
        QVERIFY(q.isNull(4)); // no such vehicle: no previous odometer
        QCOMPARE(q.fixed(5), fx(120));
        QCOMPARE(q.text(6), QString("001"));
        QCOMPARE(q.fixed(7), fx(45.5));
        QCOMPARE(q.text(8), fuel::VehicleMissing);
        QVERIFY(!q.next());
    }

    // The tanks and the top-up pump typed on the form are checked by their exits; the posting
    // checks them again, whatever path passed the exits by (typed, and "&Integrar" pressed while
    // the field still has the keyboard): every line is refused with the field's message and
    // nothing is written.
    void formCodesCheckedAtPosting_data() {
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("topUpTank");
        QTest::addColumn<QString>("topUpPump");
        QTest::addColumn<QString>("message");
        QTest::newRow("all suit") << "001"
                                  << "002"
                                  << "002"
                                  << "";
        QTest::newRow("tank of lubricant")
            << "002"
            << ""
            << ""
            << "Tanque não classificado para armazenamento de Diesel";
        QTest::newRow("top-up tank of diesel")
            << "001"
            << "001"
            << "002"
            << "Tanque não classificado para armazenamento de Lubrificante";
        QTest::newRow("top-up pump of diesel")
            << "001"
            << "002"
            << "001"
            << "Bomba não classificada para armazenamento de Lubrificante";
        QTest::newRow("top-up pump missing") << "001"
                                             << "002"
                                             << "009"
                                             << "Bomba não encontrada";
        QTest::newRow("no competence date") << ""
                                            << ""
                                            << "" << fuel::DayRequired;
    }
    void formCodesCheckedAtPosting() {
        QFETCH(QString, tank);
        QFETCH(QString, topUpTank);
        QFETCH(QString, topUpPump);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        fixture::tank(t.db(), "002", "L");
        fixture::pump(t.db(), "002", "L");
        const QStringList ledger = fixture::tankLedger(t.db(), "001");
        fuel::CardImportOptions o = options();
        if (tank.isEmpty())
            o.competence = QDate();
        else
            o.tank = tank;
        o.topUpTank = topUpTank;
        o.topUpPump = topUpPump;
        fuel::CardImport imp(t.db(), o);
        imp.processLine(gtFrota({}));
        imp.processLine(gtFrota({.time = "09:00", .odo = "10240"}));
        imp.endBatch();
        const QStringList refused =
            message.isEmpty() ? QStringList() : QStringList({message, message});
        QCOMPARE(messages(imp), refused);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"),
                 message.isEmpty() ? 2 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(fixture::tankLedger(t.db(), "001"), ledger);
            QCOMPARE(fixture::tankLedger(t.db(), "002"), QStringList());
        }
    }

    // On every layout a line whose date or time is no real one is neither in the period nor out
    // of it: it is counted and listed refused with its reason, and stored for the print with the
    // file's date in its reason; a real date out of the period is still skipped. An unknown
    // vehicle lists no initial odometer rather than -1.0.
    void impossibleDateOrTimeIsCounted_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("Shell") << int(fuel::CardLayout::Shell);
        QTest::newRow("Petrobras") << int(fuel::CardLayout::Petrobras);
        QTest::newRow("GTFrota") << int(fuel::CardLayout::GtFrota);
        QTest::newRow("GTFrota version 2") << int(fuel::CardLayout::GtFrota2);
    }
    void impossibleDateOrTimeIsCounted() {
        QFETCH(int, layout);
        const auto l = fuel::CardLayout(layout);
        TestDb t;
        garage(t.db());
        const auto line = [&](CardRecord f) {
            switch (l) {
            case fuel::CardLayout::Shell:
                return shell(f);
            case fuel::CardLayout::Petrobras:
                f.car = f.car == Car ? QStringLiteral("ABC0001") : QStringLiteral("XYZ9999");
                return petrobras(f);
            case fuel::CardLayout::GtFrota:
                return gtFrota(f);
            case fuel::CardLayout::GtFrota2:
                break;
            }
            return gtFrota2(f, QStringLiteral("0000004550"));
        };
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, {line({}), line({.date = "31/02/2024", .time = "08:30"}),
                            line({.time = "09:00", .odo = "10240"}), line({.time = "25:61"}),
                            line({.date = "09/03/2024"}), line({.time = "11:00", .car = "0009"})});
        fuel::CardImport imp(t.db(), options(l));
        QCOMPARE(fuel::importCardFile(path, imp), 0);
        QCOMPARE(imp.readCount(), 5);
        QCOMPARE(imp.acceptedCount(), 2);
        QStringList listed;
        for (const fuel::RefusedCardLine& r : imp.refusals())
            listed << r.date + u' ' + r.message;
        QCOMPARE(listed, (QStringList{"31/02/2024 " + fuel::InconsistentDate,
                                      "10/03/2024 " + fuel::InconsistentDate,
                                      "10/03/2024 " + fuel::VehicleMissing}));
        for (const fuel::RefusedCardLine& r : imp.refusals())
            QVERIFY2(!r.initialOdometer.startsWith(u'-'), qPrintable(r.initialOdometer));
        db::Query q(t.db());
        q.exec("SELECT IA_DAT, IA_STA FROM MAN_INTEG_ABAST WHERE IA_EMP = '001' ORDER BY IA_SEQ");
        QStringList stored;
        while (q.next())
            stored << q.date(0).toString("dd/MM") + u' ' + q.text(1);
        QCOMPARE(stored,
                 (QStringList{"11/03 " + fuel::InconsistentDate + " (31/02/2024)",
                              "10/03 " + fuel::InconsistentDate, "10/03 " + fuel::VehicleMissing}));
    }

    // Petrobras: the plate names the vehicle; km run are counted from each vehicle's own latest
    // reading, or its own km when it has none, never from the line before.
    void petrobrasPreviousOdometer() {
        TestDb t;
        garage(t.db());
        fixture::vehicle(t.db(), {.cod = QStringLiteral("0003"), .km = 2000});
        db::execute(t.db(), "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HIN, A_HFI, "
                            "A_HKM, A_ODI) VALUES ('001', '2024-03-01', '0001', 1, 9800, 9900, "
                            "100, 40)");
        fuel::CardImportOptions o = options(fuel::CardLayout::Petrobras);
        o.periodEnd = QStringLiteral("99999999");
        fuel::CardImport imp(t.db(), o);
        fuel::CardFuelling r;
        QCOMPARE(imp.processLine(petrobras({.car = "ABC0001", .odo = "10020"}), &r),
                 fuel::CardImport::Line::Accepted);
        QCOMPARE(r.vehicle, QString("0001"));
        QCOMPARE(r.km, QString("120"));
        QCOMPARE(imp.processLine(petrobras({.time = "09:00", .car = "ABC0003", .odo = "2150"}), &r),
                 fuel::CardImport::Line::Accepted);
        QCOMPARE(r.km, QString("150"));
        QCOMPARE(kmAndLitres(t.db(), "0003"), QString("2150.0/46"));
        QCOMPARE(imp.processLine(petrobras({.time = "10:00", .car = "XYZ9999"})),
                 fuel::CardImport::Line::Refused);
        QCOMPARE(messages(imp), QStringList{fuel::VehicleMissing});
    }

    // The inconsistency print: the company's refused records of the last import by date and row
    // number, quantities with one decimal, under the heading and column titles of the print;
    // "&Imprimir" previews it.
    void inconsistencyPrint() {
        TestDb t;
        garage(t.db());
        const auto refused = [&](const QString& emp, const QDate& dat, int seq, const QString& car,
                                 double hd1, double lts, const QString& sta) {
            db::execute(t.db(),
                        "INSERT INTO MAN_INTEG_ABAST (IA_EMP, IA_DAT, IA_SEQ, IA_CAR, IA_HD1, "
                        "IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA) VALUES (?, ?, ?, ?, ?, ?, 120, "
                        "'007', ?, ?)",
                        {emp, dat, seq, car, hd1, hd1 - 120, lts, sta});
        };
        refused("001", QDate(2024, 3, 10), 2, "0009", 12345.6, 1045.5, fuel::VehicleMissing);
        refused("001", QDate(2024, 3, 9), 3, "0001", 10120, 45.5, "Bomba inexistente");
        refused("001", QDate(2024, 3, 10), 1, "0002", 5, 0, "Hodometro incoerente");
        refused("002", QDate(2024, 3, 9), 1, "0003", 1, 1, "Bomba inexistente");
        const printing::report::PageModel m = fuel::Tqr_incons_abast(t.db(), "001", "VIACAO TESTE");
        QCOMPARE(m.pageCount(), 1);
        const QList<std::pair<const char*, QString>> heading{
            {"empresa", "VIACAO TESTE"},
            {"QRLabel6", generic::nome_firma},
            {"sistema", "Darvo"},
            {"titulo", "Inconsistências da Integração de Abastecimentos"},
            {"emissao", "Emissão: 12/03/2024"},
            {"pagina", "Página: 1"},
            {"t_identificacao", "IDENTIFICAÇÃO"},
            {"t_hodometro", "HODÔMETRO"},
            {"t_diesel", "ÓLEO DIESEL"},
            {"t_dat", "DATA"},
            {"t_car", "VEÍCULO"},
            {"t_hd1", "FINAL"},
            {"t_hd2", "INICIAL"},
            {"t_km", "KM"},
            {"t_bom", "BOMBA"},
            {"t_lts", "LITROS"},
            {"t_sta", "INCONSISTÊNCIAS"},
            {"fim", "Fim de Relatório"},
        };
        for (const auto& [name, text] : heading)
            QCOMPARE(m.texts(1, QString::fromLatin1(name)), QStringList{text});
        QCOMPARE(m.texts(1, "dat"), (QStringList{"09/03/2024", "10/03/2024", "10/03/2024"}));
        // Codes as the server pads them print the same.
        QStringList cars = m.texts(1, "car");
        for (QString& c : cars)
            c = c.trimmed();
        QCOMPARE(cars, (QStringList{"0001", "0002", "0009"}));
        QCOMPARE(m.texts(1, "hd1"), (QStringList{"10,120.0", "5.0", "12,345.6"}));
        QCOMPARE(m.texts(1, "hd2"), (QStringList{"10,000.0", "-115.0", "12,225.6"}));
        QCOMPARE(m.texts(1, "km"), (QStringList{"120.0", "120.0", "120.0"}));
        QCOMPARE(m.texts(1, "bom"), (QStringList{"007", "007", "007"}));
        QCOMPARE(m.texts(1, "lts"), (QStringList{"45.5", "0.0", "1,045.5"}));
        QCOMPARE(m.texts(1, "sta"),
                 (QStringList{"Bomba inexistente", "Hodometro incoerente", fuel::VehicleMissing}));

        // Another company's print holds only its own row.
        QCOMPARE(fuel::Tqr_incons_abast(t.db(), "002", "OUTRA").texts(1, "car").value(0).trimmed(),
                 QStringLiteral("0003"));

        ScriptedDialogs d;
        fuel::TT_i_shell f(t.db());
        f.show();
        fixture::click(f, "Imprimir");
        QCOMPARE(d.modalForms.size(), 1);
        QVERIFY(d.shown.isEmpty());
    }

    // The form: tank check, the period proposed from the competence date, the file chosen, the
    // import run with its counters, refused grid and closing message; then the dry-run captions.
    void form() {
        TestDb t;
        garage(t.db());
        fixture::tank(t.db(), "002", "L");
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, {"SEQUENCIAL", gtFrota({}), gtFrota({.time = "09:00", .car = "0009"})});
        ScriptedDialogs d;
        fuel::TT_i_shell f(t.db());
        f.show();
        QVERIFY(child<QWidget>(f, "reposicao")->isHidden());
        fixture::typeAndLeave(f, "comp", "11/03/2024");
        QVERIFY(!fixture::enabled(f, "Incluir"));
        fixture::typeAndLeave(f, "tan", "002");
        QCOMPARE(d.texts(), QStringList{"Tanque não classificado para armazenamento de Diesel"});
        QCOMPARE(fixture::text(f, "tan"), QString());
        fixture::typeAndLeave(f, "tan", "001");
        QVERIFY(fixture::enabled(f, "Incluir"));
        QCOMPARE(fixture::text(f, "dat1"), QString("11/03/2024"));
        QCOMPARE(fixture::text(f, "hor2"), QString("23:59"));
        fixture::typeAndLeave(f, "dat1", "10/03/2024");
        d.clear();
        fixture::click(f, "Incluir");
        QCOMPARE(d.texts(), QStringList{fuel::TT_i_shell::PreenchaLocalizacao});
        d.answerFile(path);
        fixture::click(f, "SpeedButton4");
        QCOMPARE(fixture::text(f, "rota"), path);
        d.clear();
        fixture::click(f, "Incluir");
        QCOMPARE(d.texts(), QStringList{fuel::TT_i_shell::FimDaIntegracao});
        QCOMPARE(fixture::text(f, "rl"), QString("2"));
        QCOMPARE(fixture::text(f, "rg"), QString("1"));
        QCOMPARE(fixture::text(f, "rn"), QString("1"));
        auto* grid = child<QTableView>(f, "rejeitados");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("0009"));
        QCOMPARE(grid->model()->index(0, 7).data().toString(), fuel::VehicleMissing);
        // The reason is read where the grid shows it, within the window.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QVERIFY(grid->columnViewportPosition(7) + grid->columnWidth(7) <=
                grid->viewport()->width());
        QVERIFY(grid->columnWidth(7) >=
                grid->fontMetrics().horizontalAdvance(fuel::VehicleMissing));
        QCOMPARE(fuellings(t.db()).size(), 1);
        child<QCheckBox>(f, "gravar")->click();
        QVERIFY(f.findChild<QWidget*>("rg"));
        fixture::click(f, "Limpar");
        QCOMPARE(fixture::text(f, "comp"), TDataEdit::Blank);
        QVERIFY(!fixture::enabled(f, "Incluir"));
    }
};

DARVO_TEST(TestFuelCardImport)

} // namespace test_fuel_card_import

#include "test_fuel_card_import.moc"
