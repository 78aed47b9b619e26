// The daily km integration and its take-back, and the odometer replacement with its look-up and
// the initial odometer the fuelling entry proposes after it.

#include "controls/dataedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/shown_keys.h"
#include "db/list_query.h"
#include "db/query.h"
#include "db/transaction.h"
#include "form_driver.h"
#include "form_steps.h"
#include "fuel/daily_km/daily_km.h"
#include "fuel/daily_km/i_km.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/odometer_replacement/con_troca_hodometro.h"
#include "fuel/odometer_replacement/dig_troca_hodometro.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "registry/shared/vehicles.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "status_bar.h"
#include "test_registry.h"
#include "workstations.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

namespace test_daily_km {

using fixture::child;
using fixture::fx;
using fixture::typeAndLeave;

namespace {

const QDate D(2024, 12, 31);
const QString Car = QStringLiteral("100");

void shift(db::Database& db, const QString& emp, const QDate& day, const QString& car, double km,
           double kmi = 0) {
    db::execute(db,
                "INSERT INTO RECTROCA (T_EMP, T_DAT, T_CAR, T_KM, T_KMI) VALUES (?, ?, ?, ?, ?)",
                {emp, day, car, km, kmi});
}

// Vehicle 100 (km 5000) with plan rows and a component in companies 001 and 002; on D it ran
// shifts of 120 and 80 km in 001 and one of 30 (+10) in 002; vehicle 200 ran 50 km and already
// has a fuelling with sequence 1 that day; the next day 100 ran 70 km.
void garage(db::Database& db) {
    fixture::parameters(db, {});
    fixture::vehicle(db, {.cod = Car, .km = 5000});
    fixture::vehicle(db, {.cod = QStringLiteral("200"), .km = 9000});
    fixture::service(db, "010", "M");
    fixture::service(db, "030", "U");
    fixture::planRow(db, "001", Car, "010", 100);
    fixture::planRow(db, "001", Car, "030", 100);
    fixture::planRow(db, "002", Car, "010", 100);
    fixture::component(db, "001", "M1", 1, Car, 50);
    fixture::component(db, "002", "M2", 1, Car, 50);
    fixture::component(db, "001", "M3", 2, Car, 50); // not mounted
    shift(db, "001", D, Car, 120);
    shift(db, "001", D, Car, 80);
    shift(db, "002", D, Car, 30, 10);
    shift(db, "001", D, "200", 50);
    shift(db, "001", D.addDays(1), Car, 70);
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_ODI, A_HKM, A_HIN, A_HFI) "
                "VALUES ('001', ?, '200', 1, 40, 15, 0, 0)",
                {D});
}

QString lastDay(db::Database& db) {
    const std::optional<QDate> d = fuel::lastKmIntegration(db);
    return d ? d->toString("dd/MM/yyyy") : QString();
}

// "CAR/SEQ=HKM" of the day's rows.
QString dayRows(db::Database& db, const QDate& day) {
    QStringList out;
    db::Query q(db);
    q.exec("SELECT A_EMP, A_CAR, A_SEQ, A_HKM FROM MANABAST WHERE A_DAT = ? ORDER BY A_CAR, A_SEQ",
           {day});
    while (q.next())
        out << q.text(0) + u':' + q.text(1) + u'/' + QString::number(q.integer(2)) + u'=' +
                   q.fixed(3).toString(1);
    return out.join(u' ');
}

QString plans(db::Database& db) {
    return fixture::plan(db, "001", Car) + QStringLiteral(" | ") + fixture::plan(db, "002", Car);
}

// Everything an integration or a take-back of `day` moves.
QStringList dayState(db::Database& db, const QDate& day) {
    return {dayRows(db, day), plans(db), fixture::components(db), lastDay(db),
            db::scalar(db, "SELECT P_DATA_KM_APAGADO FROM MANPARAM WHERE P_EMP = '001'")
                .toDate()
                .toString("dd/MM/yyyy")};
}

} // namespace

class TestDailyKm : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::cod_usuario = QStringLiteral("ANA");
        Clock::setFixed(QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    // A day integrated, taken back, refused a second take-back, then the next day integrated:
    // the km go to the sequence-1 rows, the plan and mounted components of each company, never
    // to the vehicle.
    void integrateTakeBackAndNextDay() {
        TestDb t;
        garage(t.db());
        const fuel::DailyKmResult r = fuel::integrateDailyKm(t.db(), D);
        QVERIFY(!r.refusal);
        QCOMPARE(r.read, 3);
        QCOMPARE(r.written, 3);
        QCOMPARE(lastDay(t.db()), QString("31/12/2024"));
        QCOMPARE(dayRows(t.db(), D), QString("001:100/1=240.0 001:200/1=65.0"));
        QCOMPARE(plans(t.db()), QString("010=300.0 030=300.0 | 010=140.0"));
        QCOMPARE(fixture::components(t.db()),
                 QString("001:M1=250.0/250.0/250.0 001:M3=50.0/50.0/50.0 002:M2=90.0/90.0/90.0"));
        QCOMPARE(fixture::vehicleCounters(t.db(), Car), QString("5000.0/0.0/0.0"));

        QCOMPARE(fuel::integrateDailyKm(t.db(), D).refusal.value_or(Refusal()).message,
                 QString("Última atualização foi em 31/12/2024\nProxima atualização deveria ser "
                         "01/01/2025"));
        QCOMPARE(fuel::deleteDailyKm(t.db(), D.addDays(-1)).refusal.value_or(Refusal()).message,
                 QString("Última atualização foi em 31/12/2024\nA data para apagar deveria ser a "
                         "mesma"));

        QVERIFY(!fuel::deleteDailyKm(t.db(), D).refusal);
        QCOMPARE(dayRows(t.db(), D), QString("001:100/1=0.0 001:200/1=15.0"));
        QCOMPARE(plans(t.db()), QString("010=100.0 030=100.0 | 010=100.0"));
        QCOMPARE(fixture::components(t.db()),
                 QString("001:M1=50.0/50.0/50.0 001:M3=50.0/50.0/50.0 002:M2=50.0/50.0/50.0"));
        QCOMPARE(fuel::deleteDailyKm(t.db(), D).refusal.value_or(Refusal()),
                 (Refusal{"comp", fuel::KmAlreadyDeleted}));
        QCOMPARE(plans(t.db()), QString("010=100.0 030=100.0 | 010=100.0"));

        const fuel::DailyKmResult next = fuel::integrateDailyKm(t.db(), D.addDays(1));
        QVERIFY(!next.refusal);
        QCOMPARE(lastDay(t.db()), QString("01/01/2025"));
        QCOMPARE(dayRows(t.db(), D.addDays(1)), QString("001:100/1=70.0"));
        QCOMPARE(plans(t.db()), QString("010=170.0 030=170.0 | 010=100.0"));
        // The next day can be taken back once too.
        QVERIFY(!fuel::deleteDailyKm(t.db(), D.addDays(1)).refusal);
    }

    // Two workstations integrate the same day, or take it back, at once: the second waits for the
    // first and is refused with the form's message; the km move once.
    void oneDayAtOnce_data() {
        QTest::addColumn<bool>("takeBack");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("integrate") << false
                                   << "Última atualização foi em 31/12/2024\nProxima atualização "
                                      "deveria ser 01/01/2025";
        QTest::newRow("take back") << true << fuel::KmAlreadyDeleted;
    }
    void oneDayAtOnce() {
        QFETCH(bool, takeBack);
        QFETCH(QString, refusal);
        TestDb t;
        garage(t.db());
        if (takeBack)
            QVERIFY(!fuel::integrateDailyKm(t.db(), D).refusal);
        const auto run = [&](db::Database& station) {
            return takeBack ? fuel::deleteDailyKm(station, D) : fuel::integrateDailyKm(station, D);
        };
        db::Transaction held(t.db());
        QVERIFY(!run(t.db()).refusal);
        const QString rows = dayRows(t.db(), D), plan = plans(t.db()),
                      components = fixture::components(t.db());
        fuel::DailyKmResult second;
        QCOMPARE(
            testsupport::whileHeld(t, held, [&](db::Database& station) { second = run(station); }),
            QString());
        QCOMPARE(second.refusal.value_or(Refusal()).message, refusal);
        QCOMPARE(second.read, 0);
        QCOMPARE(dayRows(t.db(), D), rows);
        QCOMPARE(plans(t.db()), plan);
        QCOMPARE(fixture::components(t.db()), components);
    }

    // The form: the last update shown on activation, the buttons enabled by the date, a refused
    // day told and emptied, the closing texts.
    void form() {
        TestDb t;
        garage(t.db());
        db::execute(t.db(), "UPDATE MANPARAM SET P_DATA_KM = ? WHERE P_EMP = '001'",
                    {D.addDays(-1)});
        ScriptedDialogs d;
        fuel::TT_i_km f(t.db());
        f.show();
        QCOMPARE(fixture::text(f, "data_km"), QString("30/12/2024"));
        QVERIFY(!fixture::enabled(f, "Incluir"));
        typeAndLeave(f, "comp", "02/01/2025");
        QVERIFY(fixture::enabled(f, "Incluir"));
        QVERIFY(fixture::enabled(f, "Excluir"));
        fixture::click(f, "Incluir");
        QCOMPARE(d.texts(), QStringList{"Última atualização foi em 30/12/2024\nProxima "
                                        "atualização deveria ser 31/12/2024"});
        QCOMPARE(fixture::text(f, "comp"), TDataEdit::Blank);
        d.clear();
        typeAndLeave(f, "comp", "31/12/2024");
        fixture::click(f, "Incluir");
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(child<QLabel>(f, "leitura")->text(), fuel::KmIntegrationDone);
        QCOMPARE(fixture::text(f, "rl"), QString("3"));
        QCOMPARE(fixture::text(f, "data_km"), QString("31/12/2024"));
        fixture::click(f, "Excluir");
        QCOMPARE(child<QLabel>(f, "leitura")->text(), fuel::KmZeroed);
        fixture::click(f, "Excluir");
        QCOMPARE(d.texts(), QStringList{fuel::KmAlreadyDeleted});
    }

    // A refused day empties "Data:" and the buttons with it: the same Alt letter pressed again,
    // which leaves the empty field (today's date filled in by the field itself), acts on nothing.
    // Neither does a day that the field proposed and the clerk never typed; a day typed does.
    void pressedAgainAfterARefusal_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("take back") << "Excluir"
                                   << "Última atualização foi em 02/01/2025\nA data para apagar "
                                      "deveria ser a mesma";
        QTest::newRow("integrate") << "Incluir"
                                   << "Última atualização foi em 01/01/2025\nProxima atualização "
                                      "deveria ser 02/01/2025";
    }
    void pressedAgainAfterARefusal() {
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        const QDate today = Clock::today();
        TestDb t;
        garage(t.db());
        shift(t.db(), "001", today, Car, 90);
        db::execute(t.db(), "UPDATE MANPARAM SET P_DATA_KM = ? WHERE P_EMP = '001'",
                    {today.addDays(-1)});
        // "Apagar" finds today integrated; "Integrar" finds yesterday's the last.
        if (button == u"Excluir")
            QVERIFY(!fuel::integrateDailyKm(t.db(), today).refusal);
        const QStringList before = dayState(t.db(), today);
        ScriptedDialogs d;
        fuel::TT_i_km f(t.db());
        QVERIFY(fixture::opened(f));
        auto* comp = child<TDataEdit>(f, "comp");
        fixture::typeInto(f, "comp", "01012026");
        fixture::keys("\r");
        QVERIFY(fixture::pressByAltLetter(f, button, comp));
        QCOMPARE(d.texts(), QStringList{refusal});
        QCOMPARE(comp->text(), TDataEdit::Blank);
        d.clear();

        fixture::pressByAltLetter(f, button, comp);
        QCOMPARE(dayState(t.db(), today), before);
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(child<QLabel>(f, "leitura")->text(), QString());
        QVERIFY(!fixture::enabled(f, "Incluir"));
        QVERIFY(!fixture::enabled(f, "Excluir"));
        // Enter leaves the empty field, which shows today's date, its own proposal; left again
        // as it is, it stays the field's.
        for (int i = 0; i < 2; ++i) {
            comp->setFocus();
            fixture::keys("\r");
            QCOMPARE(comp->text(), today.toString("dd/MM/yyyy"));
            QVERIFY(!fixture::enabled(f, button));
        }
        QVERIFY(!fixture::pressByAltLetter(f, button, comp));
        QCOMPARE(dayState(t.db(), today), before);

        fixture::typeInto(f, "comp", today.toString("ddMMyyyy"));
        QVERIFY(fixture::pressByAltLetter(f, button, comp));
        QCOMPARE(d.texts(), QStringList{});
        QVERIFY(dayState(t.db(), today) != before);
    }

    // A replacement writes the odometer-only row at the day's next free sequence (in any company),
    // the fuelling entry then proposes its reading; deleting it removes that row only.
    void odometerReplacement() {
        TestDb t;
        garage(t.db());
        db::execute(t.db(),
                    "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_ODI, A_HIN, A_HFI, "
                    "A_HKM) VALUES ('002', ?, ?, 2, 30, 5100, 5200, 100)",
                    {D, Car});
        fuel::OdometerReplacement tr{"001", D, Car, fx(15), 0};
        QVERIFY(!fuel::addOdometerReplacement(t.db(), tr));
        QCOMPARE(tr.sequence, 3);
        QCOMPARE(dayRows(t.db(), D), QString("002:100/2=100.0 001:100/3=0.0 001:200/1=15.0"));
        QCOMPARE(fixture::number(t.db(), "SELECT A_HIN FROM MANABAST WHERE A_SEQ = 3"), fx(15));
        QCOMPARE(fixture::number(t.db(), "SELECT A_HFI FROM MANABAST WHERE A_SEQ = 3"), fx(15));
        QCOMPARE(fuel::proposedInitialOdometer(t.db(), "001", Car, D.addDays(1), fx(5200)), fx(15));
        QCOMPARE(fixture::vehicleCounters(t.db(), Car), QString("5000.0/0.0/0.0"));
        fuel::OdometerReplacement again{"001", D, Car, fx(20), 0};
        QCOMPARE(fuel::addOdometerReplacement(t.db(), again).value_or(Refusal()).message,
                 fuel::ReplacementAlreadySaved);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {D}), 3);

        const fuel::OdometerReplacement loaded =
            *fuel::readOdometerReplacement(t.db(), "001", D, Car);
        QVERIFY(!fuel::deleteOdometerReplacement(t.db(), loaded));
        QCOMPARE(fuel::deleteOdometerReplacement(t.db(), loaded),
                 changedElsewhere(KeyAction::Deletion));
        QCOMPARE(dayRows(t.db(), D), QString("002:100/2=100.0 001:200/1=15.0"));
    }

    // The entry form and its look-up: unknown vehicle, include, the pick that finds the stored
    // replacement and offers only "&Excluir", the delete.
    void replacementForms() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        fuel::TT_dig_troca_hodometro f(t.db());
        f.show();
        typeAndLeave(f, "dat", "31/12/2024");
        typeAndLeave(f, "car", "999");
        QCOMPARE(d.texts(), QStringList{registry::VehicleNotFound});
        typeAndLeave(f, "car", Car);
        QCOMPARE(child<QLabel>(f, "des_car")->text(), QString("ABC-0100"));
        QVERIFY(fixture::enabled(f, "Incluir"));
        QVERIFY(!fixture::enabled(f, "Excluir"));
        typeAndLeave(f, "hod", "12");
        d.answer(dialogs::Answer::Ok);
        fixture::click(f, "Incluir");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO"), 1);
        QVERIFY(!fixture::enabled(f, "Incluir"));

        d.onModal = [](QDialog* dlg) {
            auto* picker = qobject_cast<fuel::TT_con_troca_hodometro*>(dlg);
            if (!picker)
                return 0;
            picker->show();
            const auto* model = picker->grid()->model();
            if (model->rowCount() != 1 || model->index(0, 2).data().toString() != "12.0")
                return 0;
            picker->OkClick();
            return 1;
        };
        fixture::click(f, "BitBtn2");
        QCOMPARE(fixture::text(f, "dat"), QString("31/12/2024"));
        QCOMPARE(fixture::text(f, "car").trimmed(), Car);
        QVERIFY(!fixture::enabled(f, "Incluir"));
        QVERIFY(fixture::enabled(f, "Excluir"));
        fixture::StatusBar status;
        d.answer(dialogs::Answer::Ok);
        fixture::click(f, "Excluir");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO"), 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = ?", {Car}), 0);
        QCOMPARE(status.told, QStringList{"Registro excluído."});

        // Shown here, deleted from another workstation: the deletion says so, before it asks.
        fuel::OdometerReplacement again{"001", D, Car, fx(12), 0};
        QVERIFY(!fuel::addOdometerReplacement(t.db(), again));
        fixture::click(f, "BitBtn2");
        QVERIFY(fixture::enabled(f, "Excluir"));
        QVERIFY(!fuel::deleteOdometerReplacement(t.db(), again));
        d.clear();
        status.told.clear();
        d.answer(dialogs::Answer::Ok);
        fixture::click(f, "Excluir");
        QCOMPARE(d.texts(), QStringList{changedElsewhere(KeyAction::Deletion).message});
        QCOMPARE(status.told, QStringList{QString()});
    }

    // The vehicle field takes a vehicle code as the clerk types it, letters and signs too: the
    // vehicle is found and its replacement stored under that code.
    void replacementVehicleCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("plate");
        QTest::newRow("digits") << Car << "ABC-0100";
        QTest::newRow("letters and digits") << "B12"
                                            << "ABC-0B12";
        QTest::newRow("with a dash") << "EX-7"
                                     << "ABC-EX-7";
    }
    void replacementVehicleCodes() {
        QFETCH(QString, code);
        QFETCH(QString, plate);
        TestDb t;
        garage(t.db());
        if (code != Car)
            fixture::vehicle(t.db(), {.cod = code});
        ScriptedDialogs d;
        fuel::TT_dig_troca_hodometro f(t.db());
        QVERIFY(fixture::opened(f));
        typeAndLeave(f, "dat", "31/12/2024");
        QCOMPARE(performStep(f, "key:car=" + code), QString());
        QCOMPARE(fixture::text(f, "car").trimmed(), code);
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(child<QLabel>(f, "des_car")->text(), plate);
        typeAndLeave(f, "hod", "12");
        d.answer(dialogs::Answer::Ok);
        fixture::click(f, "Incluir");
        QCOMPARE(db::scalar(t.db(), "SELECT TH_CAR FROM MAN_TROCA_HODOMETRO").toString().trimmed(),
                 code);
    }
};

DARVO_TEST(TestDailyKm)

} // namespace test_daily_km

#include "test_daily_km.moc"
