// Revision scheduling: the due list in both ceiling modes and multiplier rules, the book
// (booking, redefinition, deletion), the work orders generated from a day and the sheet's copy.

#include "db/error_policy.h"
#include "db/scratch.h"
#include "due_cases.h"
#include "followup/service_scheduling/dvo_agendamento.h"
#include "followup/service_scheduling/qr_agendamento.h"
#include "followup/service_scheduling/revision_scheduling.h"
#include "revision_scheduling_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QComboBox>
#include <QKeySequence>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <thread>

// Follows revisions from the km plan to the printed sheet: due rows are found, booked for a day,
// moved or deleted, turned into work orders and copied for printing. Most tests call these
// functions directly on rows inserted by the fixture and compare whole table contents; the last
// ones drive the form. Several run more than one workstation at once, each on its own connection,
// to show that bookings, orders and order numbers are not doubled. Others change the company or a
// booking between reading and acting, where the action must refuse and leave the rows alone. The
// metatype lets a ScheduledRevision be a column of test data.
Q_DECLARE_METATYPE(fixture::ScheduledRevision)

namespace test_revision_scheduling {

using namespace followup;

using maintenance::CeilingMode;

namespace {

// A fixed day, so that the expected rows can have their dates written out; the day after it is
// 2024-05-16.
const QDate Hoje(2024, 5, 15);

// Revisions 010 and 020; vehicles 100 and 200 on chassis MBB O500.
void bookable(db::Database& db) {
    // No plan rows are added here, so nothing is due until the test calls plano. The MANCHASS row
    // is what lets the book show the model O500.
    fixture::revisao(db, {"010"});
    fixture::revisao(db, {"020"});
    fixture::carro(db, "100");
    fixture::carro(db, "200");
    fixture::run(db, "INSERT INTO MANCHASS (C_CO, C_MO) VALUES ('MBB', 'O500')");
}

// Written as vehicle|service|ceiling|current|excess with one decimal. A plan km of 9600 with a
// margin of 500 against a ceiling of 10000 reads 10000.0|10100.0|100.0.
QString row(const DueRevision& v) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(v.vehicle, v.service, v.ceiling.toString(1), v.current.toString(1),
             v.excess().toString(1));
}

// Keeps the order of the list, so comparing the result checks the sorting too.
QStringList linhas(const QList<DueRevision>& vs) {
    QStringList out;
    for (const DueRevision& v : vs)
        out << row(v);
    return out;
}

Fixed km(int n) {
    return Fixed::fromInt(n);
}

// The book of 15 and 16/05/2024 listed, then (after `between`) its first booking opened in the
// panel with "Finalizada" and 17/05/2024 chosen.
void openFirstBooking(TT_dvo_agendamento& form, const std::function<void()>& between = {}) {
    form.show();
    fixture::typeAndLeave(form, "dat1", "15/05/2024");
    fixture::typeAndLeave(form, "dat2", "16/05/2024");
    // Runs after the book has been read and before one of its rows is opened, the moment at which
    // a test makes the screen out of date, for example by switching the company.
    if (between)
        between();
    auto* book = fixture::child<QTableView>(form, "DBGrid1");
    // The double-click handler is called directly and takes no row, so the current row has to be
    // set first.
    book->setCurrentIndex(book->model()->index(0, 0));
    form.DBGrid1DblClick();
    // Leaves the panel open with a new situation and day chosen, so that a redefinition has a real
    // change to write.
    fixture::click(form, "t3");
    fixture::typeAndLeave(form, "dag", "17/05/2024");
}

} // namespace

// Each test builds its own fixture and counts on company 001 being in session at the start, since
// some tests leave it switched to 002.
class TestRevisionScheduling : public QObject {
    Q_OBJECT

private slots:
    // One vehicle, one revision: is it due, against which ceiling and km.
    void dueRevisions_data() {
        // A row gives the service, the ceiling mode, the vehicle's floor, the plan's km and
        // executions, whether it has a last execution date, and the margin. The expected text is
        // in the form that row() writes.
        QTest::addColumn<fixture::ScheduledRevision>("service");
        QTest::addColumn<CeilingMode>("mode");
        QTest::addColumn<int>("piso");
        QTest::addColumn<int>("kmPlano");
        QTest::addColumn<int>("execucoes");
        QTest::addColumn<bool>("executada");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("esperado"); // empty: not listed
        using R = fixture::ScheduledRevision;
        const auto C = CeilingMode::PerChassis;
        const auto P = CeilingMode::PerFloor;
        // Slots 2 and 9 both carry the vehicle's chassis. At 20000 km either ceiling would be due,
        // so it is the ceiling reported, 20000 and not 15000, that shows which slot was taken.
        QTest::newRow("chassis: the last matching slot wins")
            << R{"010", "M", 10000, {{2, 15000}, {9, 20000}}} << C << 0 << 20000 << 0 << false << 0
            << "100|010|20000.0|20000.0|0.0";
        // A slot ceiling of 0 counts as not given. If it replaced the 15000 the service would drop
        // out of the list.
        QTest::newRow("chassis: a later slot of 0 keeps the earlier")
            << R{"010", "M", 10000, {{2, 15000}, {9, 0}}} << C << 0 << 15000 << 0 << false << 0
            << "100|010|15000.0|15000.0|0.0";
        // 14999 km is already past the general ceiling of 10000, so the empty result shows that
        // the slot's 15000 replaces it.
        QTest::newRow("chassis: below the slot's ceiling")
            << R{"010", "M", 10000, {{2, 15000}}} << C << 0 << 14999 << 0 << false << 0 << "";
        // In floor mode the chassis slot's 500 is ignored and the ceiling of floor 3 counts.
        QTest::newRow("floor 3") << R{"010", "M", 10000, {{1, 500}}, {{3, 8000}}} << P << 3 << 8000
                                 << 0 << false << 0 << "100|010|8000.0|8000.0|0.0";
        // 9000 km would be due against the 8000 of floor 3 but not against the general 10000,
        // which is what a vehicle on floor 0 gets.
        QTest::newRow("floor 0 takes S_TET")
            << R{"010", "M", 10000, {}, {{3, 8000}}} << P << 0 << 9000 << 0 << false << 0 << "";
        // There are ceilings for floors 1 to 5; a number above them falls back to the general
        // 10000 as well.
        QTest::newRow("floor 6 takes S_TET")
            << R{"010", "M", 10000, {}, {{3, 8000}}} << P << 6 << 10000 << 0 << false << 0
            << "100|010|10000.0|10000.0|0.0";
        // Three executions make the ceiling 3 x 10000 = 30000, which 29999 km does not reach.
        QTest::newRow("sequential: multiplied, not yet")
            << R{"010", "S"} << C << 0 << 29999 << 3 << false << 0 << "";
        // 29500 km plus the margin of 500 is exactly 30000: reaching the ceiling is enough, and
        // the excess is 0.
        QTest::newRow("sequential: multiplied, with the margin")
            << R{"010", "S"} << C << 0 << 29500 << 3 << false << 500
            << "100|010|30000.0|30000.0|0.0";
        // With no execution the ceiling stays 10000. Multiplying by 0 would make it 0, and a
        // ceiling of 0 is never listed.
        QTest::newRow("sequential never executed")
            << R{"010", "S"} << C << 0 << 10000 << 0 << false << 0 << "100|010|10000.0|10000.0|0.0";
        // Same three executions as the sequential rows, but this kind keeps its 10000 and is due
        // at 10000 km.
        QTest::newRow("multiple: not multiplied")
            << R{"010", "M"} << C << 0 << 10000 << 3 << false << 0 << "100|010|10000.0|10000.0|0.0";
        // However far the km has gone, a single revision with an execution date is not listed
        // again.
        QTest::newRow("single execution already executed")
            << R{"010", "U"} << C << 0 << 99999 << 1 << true << 0 << "";
        QTest::newRow("single execution not executed")
            << R{"010", "U"} << C << 0 << 10000 << 0 << false << 0 << "100|010|10000.0|10000.0|0.0";
        // A ceiling of 0 means no ceiling, not one that any km exceeds.
        QTest::newRow("ceiling 0") << R{"010", "M", 0} << C << 0 << 99999 << 0 << false << 0 << "";
        // 9600 + 500 = 10100, which is 100 over the ceiling. The margin is added to the current km
        // shown, not taken from the ceiling.
        QTest::newRow("margin brings it in")
            << R{"010"} << C << 0 << 9600 << 0 << false << 500 << "100|010|10000.0|10100.0|100.0";
        QTest::newRow("no margin") << R{"010"} << C << 0 << 9600 << 0 << false << 0 << "";
        // The -500 counts as 0; were it added, 9500 km would fall short of the ceiling and the row
        // would vanish.
        QTest::newRow("negative margin adds nothing")
            << R{"010"} << C << 0 << 10000 << 0 << false << -500 << "100|010|10000.0|10000.0|0.0";
    }
    void dueRevisions() {
        QFETCH(fixture::ScheduledRevision, service);
        QFETCH(CeilingMode, mode);
        QFETCH(int, piso);
        QFETCH(int, kmPlano);
        QFETCH(int, execucoes);
        QFETCH(bool, executada);
        QFETCH(int, margin);
        QFETCH(QString, esperado);
        fixture::FollowUp f;
        fixture::revisao(f.db(), service);
        fixture::carro(f.db(), "100", "MBB", piso);
        // The plan row gets a last execution date only for the executed case; the empty QDate is
        // stored as null.
        fixture::plano(f.db(), "100", service.cod, kmPlano, execucoes,
                       executada ? QDate(2024, 1, 2) : QDate());
        DueFilter filter;
        filter.margin = km(margin);
        const QStringList got = linhas(findDueRevisions(f.db(), "001", mode, filter));
        // An empty expected text stands for an empty list, not for a list holding one empty row.
        QCOMPARE(got, esperado.isEmpty() ? QStringList() : QStringList{esperado});
    }

    // The ceiling cases shared with the revision list, under the scheduling's rule.
    void vencidasCasosComuns_data() { addDueCaseRows(); }
    // The data row carries only an index into dueCases(), so the case itself is read from the
    // shared table here.
    void vencidasCasosComuns() {
        QFETCH(int, caso);
        const DueCase& c = dueCases().at(caso);
        fixture::FollowUp f;
        fixture::ScheduledRevision r{"010", QString::fromLatin1(c.kind), int(c.tet)};
        // A shared case with a ceiling of 0 leaves the slot out altogether, so the service keeps
        // only its general ceiling; the floor below works the same way.
        if (c.chassis1 > 0)
            r.chassi = {{1, int(c.chassis1)}};
        if (c.floor3 > 0)
            r.piso = {{3, int(c.floor3)}};
        fixture::revisao(f.db(), r);
        // The vehicle is on chassis MBB and floor 3 in every case, so the mode alone decides which
        // of the two special ceilings applies.
        fixture::carro(f.db(), "100", "MBB", 3);
        fixture::plano(f.db(), "100", "010", int(c.km), c.executions,
                       c.executed ? QDate(2024, 1, 2) : QDate());
        const QList<DueRevision> got = findDueRevisions(
            f.db(), "001", c.floorMode ? CeilingMode::PerFloor : CeilingMode::PerChassis, {});
        // Compares just whether the service is listed, against the answer for the rule that
        // multiplies the ceiling for sequential services alone.
        QCOMPARE(!got.isEmpty(), c.dueOnlySequential);
    }

    // Only revisions of active vehicles of the company, within the typed ranges, by service and
    // vehicle; the progress counts every row read.
    void filtrosEOrdem() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::revisao(db, {"010"});
        fixture::revisao(db, {"020"});
        fixture::revisao(db, {"030", "M", 10000, {}, {}, "N"}); // not a revision
        fixture::carro(db, "100");
        fixture::carro(db, "200");
        fixture::carro(db, "300", "MBB", 0, "001", "V"); // not active
        fixture::carro(db, "400", "MBB", 0, "002");
        // Nine plan rows, all past their ceiling, plus one in company 002. Active vehicles 100 and
        // 200 with services 010 and 020 leave four; the rest must fall to the filters and not to
        // the km.
        for (const char* car : {"100", "200", "300"})
            for (const char* ser : {"010", "020", "030"})
                fixture::plano(db, car, ser, 12000);
        fixture::plano(db, "400", "010", 12000, 0, {}, "002");
        int total = 0, ultimo = 0;
        // The callback is given the rows done and the total. Both must end at 4, so a row ruled
        // out by company, vehicle or service type is not counted.
        const auto all = findDueRevisions(db, "001", CeilingMode::PerChassis, {},
                                          [&](int done, int n) { ultimo = done, total = n; });
        // The service sorts before the vehicle: both vehicles of 010 come ahead of those of 020.
        QCOMPARE(linhas(all),
                 (QStringList{"100|010|10000.0|12000.0|2000.0", "200|010|10000.0|12000.0|2000.0",
                              "100|020|10000.0|12000.0|2000.0", "200|020|10000.0|12000.0|2000.0"}));
        QCOMPARE(total, 4);
        QCOMPARE(ultimo, 4);
        DueFilter filter;
        // One lower bound for the vehicle and one upper bound for the service, the other ends left
        // open: of the four rows only 200 with 010 lies in both ranges.
        filter.car1 = "200";
        filter.ser2 = "010";
        QCOMPARE(linhas(findDueRevisions(db, "001", CeilingMode::PerChassis, filter)),
                 QStringList{"200|010|10000.0|12000.0|2000.0"});
    }

    // The panel leaves out what is booked for today; the booking passes over what is booked
    // for its day and is refused when the clicked service is.
    void agendar() {
        fixture::FollowUp f;
        auto& db = f.db();
        for (const char* s : {"010", "020", "030"})
            fixture::revisao(db, {s});
        fixture::carro(db, "100");
        fixture::carro(db, "200");
        // 9950 km is below the 10000 ceiling and gets there with the margin of 100, giving the
        // 10050 booked below.
        for (const char* s : {"010", "020", "030"})
            fixture::plano(db, "100", s, 9950);
        fixture::plano(db, "200", "020", 9950);
        DueFilter filter;
        filter.margin = km(100);
        // The rows come as 100|010, 100|020, 200|020 and 100|030, numbered from 0. The indexes
        // used below, 1 for the clicked row and 3 for service 030, refer to this order.
        const QList<DueRevision> vs = findDueRevisions(db, "001", CeilingMode::PerChassis, filter);
        // Booked after the due list was read, so 030 is still in the list and it is the panel's
        // own check that has to leave it out.
        fixture::reserva(db, Hoje, "100", "030");

        const QList<BookingItem> items = dueItemsOfVehicle(db, "001", vs, 1, Hoje); // 100|020
        QStringList panel;
        for (const BookingItem& i : items)
            panel << i.service + u'|' + QString::number(i.dueRow);
        // The clicked service comes first and the vehicle's other due services follow, each with
        // the index of its due row. The service of vehicle 200 is not among them.
        QCOMPARE(panel, (QStringList{"020|1", "010|0"}));

        Booking a{Hoje.addDays(1), "100", "0", km(100), items};
        // Adds by hand the service that is already booked for the new day, to see it passed over.
        a.items.append({"030", "REVISAO 030", km(10000), km(10050), 3});
        fixture::reserva(db, Hoje.addDays(1), "100", "030");
        // No refusal, because the clicked service 020 was free. The rows show that 030 kept its
        // earlier values, situation A and km 10100, instead of being overwritten.
        QCOMPARE(book(db, "001", a), std::nullopt);
        QCOMPARE(fixture::rows(db,
                               "SELECT A_DAT, A_CAR, A_SER, A_SIT, A_TET, A_ATU, A_MAR, "
                               "A_TIP, A_OSE, A_NUM FROM MANAGENDAMENTO WHERE A_DAT = ? "
                               "ORDER BY A_SER",
                               {Hoje.addDays(1)}, {4, 5, 6}),
                 (QStringList{"2024-05-16|100|010|0|10000.0|10050.0|100.0|0|N|0",
                              "2024-05-16|100|020|0|10000.0|10050.0|100.0|0|N|0",
                              "2024-05-16|100|030|A|10000.0|10100.0|100.0|0|N|0"}));
        // The same booking again: now the clicked service is taken as well, and this one refuses
        // the whole booking.
        QCOMPARE(fixture::refusalText(book(db, "001", a)),
                 QStringLiteral("Veículo já agendado para esse serviço"));
        // Row -1 stands for no row chosen and gives an empty panel.
        QVERIFY(dueItemsOfVehicle(db, "001", vs, -1, Hoje).isEmpty());
    }

    // Workstations booking the same vehicle and service for the same day at once: one books it,
    // with its own situation; every other one is refused as already booked.
    void agendarAoMesmoTempo() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::revisao(db, {"010"});
        fixture::carro(db, "100");
        // Each of the 4 stations tries the same 60 days, 240 attempts in all: 60 must succeed and
        // 180 must be refused.
        constexpr int Estacoes = 4, Dias = 60;
        QMutex mutex;
        QStringList respostas;
        const QStringList falhas =
            testsupport::onWorkstations(*f.t, Estacoes, [&](db::Database& estacao, int w) {
                for (int d = 0; d < Dias; ++d) {
                    // The situation is the station's number, so the stored row tells which station
                    // won the day.
                    const Booking a{Hoje.addDays(d),
                                    "100",
                                    QString::number(w),
                                    km(0),
                                    {{"010", "REVISAO 010", km(10000), km(10100), 0}}};
                    // The booking runs outside the lock. Holding the mutex here would make the
                    // stations take turns and hide the very race being tested.
                    const QString r = fixture::refusalText(book(estacao, "001", a));
                    QMutexLocker lock(&mutex);
                    // A success is noted as day|station with the day padded to two digits, so that
                    // sorting the texts also sorts the days: "09|2" comes before "10|0".
                    respostas << (r.isEmpty()
                                      ? QStringLiteral("%1|%2").arg(d, 2, 10, QChar(u'0')).arg(w)
                                      : r);
                }
            });
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QCOMPARE(respostas.count(QStringLiteral("Veículo já agendado para esse serviço")),
                 Dias * (Estacoes - 1));
        QStringList agendadas;
        for (const QString& r : std::as_const(respostas))
            if (r.contains(u'|'))
                agendadas << r;
        std::sort(agendadas.begin(), agendadas.end());
        // The expected rows are built from the successes reported. A station told that it booked a
        // day must be the one whose number is stored there, which a plain count would not show.
        QCOMPARE(fixture::rows(db, "SELECT A_DAT, A_SIT FROM MANAGENDAMENTO ORDER BY A_DAT"), [&] {
            QStringList out;
            for (const QString& a : std::as_const(agendadas))
                out << Hoje.addDays(a.section(u'|', 0, 0).toInt()).toString(Qt::ISODate) + u'|' +
                           a.section(u'|', 1);
            return out;
        }());
    }

    // Redefinition moves every service of the vehicle and day that has no order yet; deletion
    // leaves a converted booking.
    void redefinirExcluir() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::reserva(db, Hoje, "100", "010");
        fixture::reserva(db, Hoje, "100", "020");
        // Already has order 77, so neither the redefinition nor the deletion may touch it.
        fixture::reserva(db, Hoje, "100", "030", "S", 77);
        fixture::reserva(db, Hoje, "200", "010");
        // Occupies service 020 two days later, which makes that day a clash for the first
        // redefinition below.
        fixture::reserva(db, Hoje.addDays(2), "100", "020");
        const QDate novo = Hoje.addDays(1);
        // A booking as the book lists it.
        const auto listed = [&](const QDate& day, const char* vehicle, const char* service) {
            // A booking that is not found becomes an empty entry, so the call under test still
            // runs and has to answer for it.
            return findBooking(db, "001", day, vehicle, service).value_or(BookEntry{});
        };
        // The target day already holds vehicle 100 with service 020, so the move is refused and
        // the rows of the first day stay for the next step.
        QCOMPARE(fixture::refusalText(
                     reschedule(db, "001", listed(Hoje, "100", "020"), Hoje.addDays(2), "F")),
                 QStringLiteral("Veículo já agendado nesta data."));
        // Asked for service 010, yet 020 moves with it, since both belong to the same vehicle and
        // day.
        QCOMPARE(reschedule(db, "001", listed(Hoje, "100", "010"), novo, "F"), std::nullopt);
        const QString sql = "SELECT A_DAT, A_CAR, A_SER, A_SIT, A_OSE FROM MANAGENDAMENTO WHERE "
                            "A_DAT < ? ORDER BY A_DAT, A_CAR, A_SER";
        // The limit keeps the row placed two days later out of the comparison.
        QCOMPARE(fixture::rows(db, sql, {Hoje.addDays(2)}),
                 (QStringList{"2024-05-15|100|030|A|S", "2024-05-15|200|010|A|N",
                              "2024-05-16|100|010|F|N", "2024-05-16|100|020|F|N"}));
        // Returns a refusal: the booking has its order, and the row is still there in the
        // comparison below.
        QVERIFY(deleteBooking(db, "001", listed(Hoje, "100", "030")));
        // Unlike the redefinition, a deletion takes the one service named; 010 of the same vehicle
        // and day remains.
        QCOMPARE(deleteBooking(db, "001", listed(novo, "100", "020")), std::nullopt);
        QCOMPARE(fixture::rows(db, sql, {Hoje.addDays(2)}),
                 (QStringList{"2024-05-15|100|030|A|S", "2024-05-15|200|010|A|N",
                              "2024-05-16|100|010|F|N"}));
    }

    // Three vehicles with 3, 1 and 2 services while the highest order is another company's:
    // one order each in vehicle order, its defect row, its proposed services; the bookings point
    // at it. A second run finds nothing left to convert.
    void gerarOrdens() {
        fixture::FollowUp f;
        auto& db = f.db();
        // Its own sector and group, 03 and 04, make it visible which service an order's defect row
        // was taken from.
        fixture::revisao(db, {"010", "M", 10000, {}, {}, "R", "03", "04"});
        fixture::revisao(db, {"020"});
        fixture::revisao(db, {"030"});
        // A description stored with blanks at the right is proposed trimmed.
        fixture::run(db, "UPDATE MANSERVI SET S_DE1 = 'REVISAO 020    ' WHERE S_COD = '020'");
        // The highest number belongs to company 002, yet the new orders of 001 must start at 5001:
        // the numbering runs across companies.
        fixture::run(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT) VALUES ('002', 5000, 'A')");
        // Booked out of service order on purpose; the defect row and the proposed services must
        // not depend on the order of insertion.
        for (const char* s : {"020", "010", "030"})
            fixture::reserva(db, Hoje, "300", s);
        fixture::reserva(db, Hoje, "100", "020");
        fixture::reserva(db, Hoje, "200", "010");
        fixture::reserva(db, Hoje, "200", "030");
        fixture::reserva(db, Hoje.addDays(1), "100", "010");
        fixture::reserva(db, Hoje, "400", "010", "S", 4000); // converted before

        // Orders go to vehicles 100, 200 and 300. Vehicle 400 is already converted, and the
        // booking of the next day is outside the day asked for.
        QCOMPARE(generateOrders(db, "001", Hoje, {}).orders, (QList<qint64>{5001, 5002, 5003}));
        // The last argument names the columns printed as decimals; index 10 is M_CHA, hence its
        // 0.0.
        QCOMPARE(fixture::rows(db,
                               "SELECT M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, "
                               "M_REV, M_ME1, M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_NRECL, "
                               "M_DRECL FROM MANMOVIM WHERE M_OSE > 5000 ORDER BY M_OSE",
                               {}, {10}),
                 (QStringList{"001|5001|A|P|2024-05-15|00:00|0||0|100|0.0||||0|",
                              "001|5002|A|P|2024-05-15|00:00|0||0|200|0.0||||0|",
                              "001|5003|A|P|2024-05-15|00:00|0||0|300|0.0||||0|"}));
        // Sector and group come from the lowest service code of the vehicle. Order 5003 has 010,
        // 020 and 030 and so takes 03 and 04 from 010, although 020 was booked first; 5001 has
        // just 020 and takes 01 and 02.
        QCOMPARE(
            fixture::rows(db, "SELECT D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                              "D_DEF FROM MANDEFEI ORDER BY D_OSE"),
            (QStringList{"5001|1|01|02|3||P|0", "5002|1|03|04|3||P|0", "5003|1|03|04|3||P|0"}));
        QCOMPARE(
            fixture::rows(db,
                          "SELECT E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, "
                          "E_HFI, E_HKM, E_HEX, E_ZER, E_TOL FROM MANSEXEC_TEMP "
                          "ORDER BY E_OSE, E_SER",
                          {}, {8}),
            (QStringList{"5001|020|REVISAO 020|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N",
                         "5002|010|REVISAO 010|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N",
                         "5002|030|REVISAO 030|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N",
                         "5003|010|REVISAO 010|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N",
                         "5003|020|REVISAO 020|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N",
                         "5003|030|REVISAO 030|0|2024-05-15|00:00|2024-05-15|00:00|0.0|0|S|N"}));
        // "REVISAO 020" has 11 characters, so this length shows that the four blanks are gone,
        // which comparing the printed text alone might not.
        QCOMPARE(fixture::rows(db, "SELECT E_OSE, LENGTH(E_DES) FROM MANSEXEC_TEMP WHERE "
                                   "E_SER = '020' ORDER BY E_OSE"),
                 (QStringList{"5001|11", "5003|11"}));
        const QString reservas = "SELECT A_DAT, A_CAR, A_SER, A_OSE, A_NUM FROM MANAGENDAMENTO "
                                 "ORDER BY A_DAT, A_CAR, A_SER";
        const QStringList depois{"2024-05-15|100|020|S|5001", "2024-05-15|200|010|S|5002",
                                 "2024-05-15|200|030|S|5002", "2024-05-15|300|010|S|5003",
                                 "2024-05-15|300|020|S|5003", "2024-05-15|300|030|S|5003",
                                 "2024-05-15|400|010|S|4000", "2024-05-16|100|010|N|0"};
        QCOMPARE(fixture::rows(db, reservas), depois);

        // With the bookings marked S there is nothing to convert; the bookings must read exactly
        // as before.
        QVERIFY(generateOrders(db, "001", Hoje, {}).orders.isEmpty());
        QCOMPARE(fixture::rows(db, reservas), depois);
        // The order of company 002 plus the three generated here.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANMOVIM"), QStringList{"4"});

        // A new booking of a converted vehicle gets an order of its own; the filter converts
        // only its vehicle.
        fixture::reserva(db, Hoje, "300", "040");
        // Vehicle 500 is booked and unconverted too; it must get no order while the filter names
        // vehicle 300.
        fixture::reserva(db, Hoje, "500", "010");
        fixture::revisao(db, {"040"});
        QCOMPARE(generateOrders(db, "001", Hoje, "300").orders, QList<qint64>{5004});
        // The new order holds service 040 alone. The three services converted earlier stay with
        // order 5003 and are not proposed a second time.
        QCOMPARE(fixture::rows(db, "SELECT E_SER FROM MANSEXEC_TEMP WHERE E_OSE = 5004"),
                 QStringList{"040"});
        QCOMPARE(fixture::rows(db, "SELECT A_SER, A_NUM FROM MANAGENDAMENTO WHERE A_CAR = '300' "
                                   "ORDER BY A_SER"),
                 (QStringList{"010|5003", "020|5003", "030|5003", "040|5004"}));
    }

    // Two workstations generating at once never share an order number.
    void gerarAoMesmoTempo() {
        // Leaves the test out on other databases before any thread is started.
        if (!TestDb::postgres())
            QSKIP("several writers at once are a PostgreSQL matter");
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::revisao(db, {"010"});
        // Ten days with four vehicles each make 40 bookings, and so 40 orders.
        for (int d = 0; d < 10; ++d)
            for (int c = 0; c < 4; ++c)
                fixture::reserva(db, Hoje.addDays(d), QString::number(100 + c), "010");
        db::ErrorPolicy::Quiet quiet;
        QMutex mutex;
        QList<qint64> numeros;
        QStringList falhas;
        // The threads keep references to the mutex and the lists above, which therefore must
        // outlive them; the join further down makes sure of it.
        std::vector<std::thread> threads;
        for (int w = 0; w < 2; ++w)
            threads.emplace_back([&, w] {
                // An exception that leaves a std::thread ends the whole program, so it is caught
                // here and reported as text in the main thread.
                try {
                    // Each thread opens a connection of its own under its own name, since a Qt
                    // database connection may be used only in the thread that created it.
                    db::Database station(QStringLiteral("station%1").arg(w));
                    station.configure(f.t->settings());
                    QString error;
                    if (!station.open(&error))
                        throw std::runtime_error(error.toStdString());
                    // One station takes days 0, 2, 4 and so on, the other the odd ones. They never
                    // want the same booking, so the order number is what they compete for.
                    for (int d = w; d < 10; d += 2) {
                        const auto r = generateOrders(station, "001", Hoje.addDays(d), {});
                        QMutexLocker lock(&mutex);
                        numeros << r.orders;
                    }
                } catch (const std::exception& e) {
                    QMutexLocker lock(&mutex);
                    falhas << QString::fromUtf8(e.what());
                }
            });
        // Joining first means that the lists can be read below without the lock.
        for (auto& t : threads)
            t.join();
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        std::sort(numeros.begin(), numeros.end());
        // The orders table starts empty, so the two stations together must have used 1 to 40, with
        // neither a gap nor a repeat.
        QList<qint64> esperado;
        for (qint64 n = 1; n <= 40; ++n)
            esperado << n;
        QCOMPARE(numeros, esperado);
    }

    // Workstations generating the same days at once: each booked vehicle gets one order a day
    // holding each of its services once, and every booking points at its vehicle's order.
    void gerarMesmoDiaEmVariasEstacoes() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::revisao(db, {"010"});
        fixture::revisao(db, {"020"});
        // 3 days x 40 vehicles gives 120 orders, and two services each give 240 bookings. Here the
        // stations run the same days, so they compete for the vehicles as well as for the numbers.
        constexpr int Dias = 3, Carros = 40, Estacoes = 3;
        for (int d = 0; d < Dias; ++d)
            for (int c = 0; c < Carros; ++c)
                for (const char* s : {"010", "020"})
                    fixture::reserva(db, Hoje.addDays(d), QString::number(100 + c), s);
        QMutex mutex;
        QList<qint64> orders;
        const QStringList falhas =
            testsupport::onWorkstations(*f.t, Estacoes, [&](db::Database& estacao, int) {
                for (int d = 0; d < Dias; ++d) {
                    const GenerationResult r = generateOrders(estacao, "001", Hoje.addDays(d), {});
                    QMutexLocker lock(&mutex);
                    // The orders of all stations go into one list, so a vehicle converted by two
                    // of them would push the total over 120.
                    orders << r.orders;
                }
            });
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QCOMPARE(orders.size(), Dias * Carros);
        const QString n = QString::number(Dias * Carros);
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANMOVIM"), QStringList{n});
        // As many different day and vehicle pairs as orders means that no vehicle has two orders
        // on one day.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM (SELECT DISTINCT M_DAB, M_CAR FROM "
                                   "MANMOVIM) V"),
                 QStringList{n});
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANDEFEI"), QStringList{n});
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANSEXEC_TEMP"),
                 QStringList{QString::number(2 * Dias * Carros)});
        // A booking counts once for an order of its own vehicle and day that proposes its service.
        // One pointing to a wrong order would lower the total of 240, and a service proposed twice
        // would raise it.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANAGENDAMENTO A JOIN MANMOVIM M ON "
                                   "M.M_OSE = A.A_NUM AND M.M_CAR = A.A_CAR AND M.M_DAB = "
                                   "A.A_DAT JOIN MANSEXEC_TEMP E ON E.E_OSE = A.A_NUM AND "
                                   "E.E_SER = A.A_SER WHERE A.A_OSE = 'S'"),
                 QStringList{QString::number(2 * Dias * Carros)});
    }

    // Vehicles of the list that another workstation converted after the list was read are passed
    // over and named; the others get their orders.
    void gerarPassaOsJaConvertidos() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::revisao(db, {"010"});
        for (const char* c : {"100", "200", "300"})
            fixture::reserva(db, Hoje, c, "010");
        // The list is read while all three vehicles are still to be converted, and is used again
        // after it has gone out of date.
        const QList<BookedVehicle> lista = vehiclesToConvert(db, "001", Hoje, {});
        // Plays the other workstation: vehicle 200 gets order 1 between the reading of the list
        // and its use.
        QCOMPARE(generateOrders(db, "001", Hoje, "200").orders, QList<qint64>{1});

        // The numbers follow on from that order: vehicle 100 gets 2 and vehicle 300 gets 3, with
        // no number spent on 200.
        const GenerationResult r = generateOrdersFor(db, "001", Hoje, lista);
        QCOMPARE(r.orders, (QList<qint64>{2, 3}));
        QCOMPARE(r.alreadyGenerated, QStringList{"200"});
        const QString aviso = "Atenção !  As O/S dos veículos 200 já foram geradas em outra "
                              "estação; nada foi gerado de novo para eles.";
        // Orders were made and a vehicle was passed over, so the success line comes first and the
        // warning follows on a new line.
        QCOMPARE(generationMessage(r), "O/S geradas com sucesso !\r\n" + aviso);
        QCOMPARE(fixture::rows(db, "SELECT A_CAR, A_NUM FROM MANAGENDAMENTO ORDER BY A_CAR"),
                 (QStringList{"100|2", "200|1", "300|3"}));
        QCOMPARE(fixture::rows(db, "SELECT M_OSE, M_CAR FROM MANMOVIM ORDER BY M_OSE"),
                 (QStringList{"1|200", "2|100", "3|300"}));
        QCOMPARE(fixture::rows(db, "SELECT E_OSE, E_SER FROM MANSEXEC_TEMP ORDER BY E_OSE"),
                 (QStringList{"1|010", "2|010", "3|010"}));

        // The same list once more, now with every vehicle converted: no orders, and all three are
        // named.
        const GenerationResult nada = generateOrdersFor(db, "001", Hoje, lista);
        QVERIFY(nada.orders.isEmpty());
        // The warning stands alone here; the success line must not appear when vehicles were
        // passed over and nothing was generated.
        QCOMPARE(generationMessage(nada),
                 QString(aviso).replace("veículos 200", "veículos 100, 200, 300"));
        // With neither orders nor vehicles passed over the message is the plain success text.
        QCOMPARE(generationMessage({}), QStringLiteral("O/S geradas com sucesso !"));
    }

    // The sheet's copy: the day's bookings with their associated services in the vehicle's
    // plan, an associated service that is booked too only once; another session's rows stay.
    void prepararImpressao() {
        fixture::FollowUp f;
        auto& db = f.db();
        for (const char* s : {"010", "020", "050", "060"})
            fixture::revisao(db, {s});
        // Service 010 brings three associated services: 050 and 060, which are not booked, and
        // 020, which is.
        fixture::run(db, "INSERT INTO MANASSOC (A_COD, A_SETA, A_GRUA, A_CODA) VALUES "
                         "('010', '02', '01', '060'), ('010', '01', '01', '050'), "
                         "('010', '01', '02', '020')");
        // Only vehicle 100 has these services in its plan, so the booking of 010 for vehicle 200
        // must bring no associated rows.
        fixture::plano(db, "100", "050", 4000);
        fixture::plano(db, "100", "060", 6000);
        fixture::plano(db, "100", "020", 2000);
        fixture::reserva(db, Hoje, "100", "010", "S", 5001);
        fixture::reserva(db, Hoje, "100", "020", "S", 5001);
        fixture::reserva(db, Hoje, "200", "010");
        // A copy prepared by another session for the same day, which must survive the clearing of
        // this session's rows.
        fixture::run(db,
                     "INSERT INTO MANAGENDAMENTO_TEMP (A_EMP, A_DAT, A_CAR, A_SER, A_SEQ, "
                     "A_SESSAO) VALUES ('001', ?, '900', '010', 0, 'outra')",
                     {Hoje});
        Preparar_Impressao(db, "001", Hoje, {});
        Preparar_Impressao(db, "001", Hoje, {}); // again: the same rows, not doubled
        // Service 020 appears once and with the plan's 2000 km, not the 10100 of its booking. The
        // associated services also take over the order number, 5001, of the booking that brought
        // them.
        QCOMPARE(fixture::rows(db,
                               "SELECT A_CAR, A_SER, A_TET, A_ATU, A_OSE, A_NUM, A_SEQ "
                               "FROM MANAGENDAMENTO_TEMP WHERE A_SESSAO <> 'outra' ORDER "
                               "BY A_CAR, A_SER",
                               {}, {2, 3}),
                 (QStringList{"100|010|10000.0|10100.0|S|5001|0", "100|020|10000.0|2000.0|S|5001|0",
                              "100|050|10000.0|4000.0|S|5001|0", "100|060|10000.0|6000.0|S|5001|0",
                              "200|010|10000.0|10100.0|N|0|0"}));
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANAGENDAMENTO_TEMP WHERE A_SESSAO = "
                                   "'outra'"),
                 QStringList{"1"});
        // Preparing for one vehicle replaces the session's whole copy, so the rows of vehicle 100
        // are gone as well.
        Preparar_Impressao(db, "001", Hoje, "200");
        QCOMPARE(fixture::rows(db, "SELECT A_CAR FROM MANAGENDAMENTO_TEMP WHERE A_SESSAO <> "
                                   "'outra'"),
                 QStringList{"200"});
    }
    // The sheet: a page per vehicle; the red line only where no order was generated; a level 3
    // service in red bold; the sector heading.
    void folhaDaOrdem() {
        fixture::FollowUp f;
        auto& db = f.db();
        // The last field is the level: 3 here and 1 for service 020, so the same page has one line
        // to be highlighted and one not.
        fixture::revisao(db, {"010", "M", 10000, {}, {}, "R", "01", "02", "3"});
        fixture::revisao(db, {"020", "M", 10000, {}, {}, "R", "02", "02", "1"});
        // Sector 02 is left without a name, so its heading is expected as an empty text rather
        // than missing.
        fixture::run(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MECANICA')");
        fixture::carro(db, "100");
        fixture::carro(db, "200");
        fixture::reserva(db, Hoje, "100", "010", "S", 5001);
        fixture::reserva(db, Hoje, "100", "020", "S", 5001);
        fixture::reserva(db, Hoje, "200", "020");
        // The sheet prints from the session's copy, so this has to run first.
        Preparar_Impressao(db, "001", Hoje, {});
        const auto m = Tqr_agendamento(db, "001", Hoje, {});
        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(m.texts(1, "car"), QStringList{"100"});
        QCOMPARE(m.texts(1, "num"), QStringList{"5001"});
        QVERIFY(m.texts(1, "nao_gerada").isEmpty());
        QCOMPARE(m.texts(2, "car"), QStringList{"200"});
        // The pages are indexed from 0 here, while texts() counts them from 1: this is the page of
        // vehicle 200.
        const auto* aviso = m.pages[1].find("nao_gerada");
        QVERIFY(aviso);
        QCOMPARE(aviso->text, QStringLiteral("O/S NÃO FOI GERADA PARA ESSE CARRO"));
        QCOMPARE(aviso->color(), QColor(Qt::red));
        QVERIFY(aviso->font().bold());
        QCOMPARE(m.texts(1, "des_setor"), (QStringList{"MECANICA", ""}));
        QCOMPARE(m.texts(1, "ser"), (QStringList{"010", "020"}));
        QCOMPARE(m.texts(1, "atu"), (QStringList{"10,100.0", "10,100.0"}));
        // Service 010 is in sector 01 and so is the first line of the page; the description found
        // is therefore the one of level 3.
        const auto* critico = m.pages[0].find("des");
        QCOMPARE(critico->color(), QColor(Qt::red));
        QVERIFY(critico->font().bold());
        QCOMPARE(m.texts(2, "ser"), QStringList{"020"});
        // The contrast to the red line: service 020 has level 1 and stays black.
        QCOMPARE(m.pages[1].find("ser")->color(), QColor(Qt::black));
        QCOMPARE(m.texts(1, "QRLabel3"), QStringList{generic::nome_firma});
    }

    // The calendar prints a vehicle once for its run of services (across days too) and an order
    // number again when it changes.
    void calendario() {
        fixture::FollowUp f;
        auto& db = f.db();
        for (const char* s : {"010", "020", "030"})
            fixture::revisao(db, {s});
        // Order 7 covers two services of one vehicle, while order 9 below is shared by vehicles
        // 200 and 300. That separates the rule for repeated vehicles from the rule for repeated
        // order numbers.
        fixture::reserva(db, Hoje, "100", "010", "S", 7);
        fixture::reserva(db, Hoje, "100", "020", "S", 7);
        fixture::reserva(db, Hoje, "200", "010");
        fixture::reserva(db, Hoje.addDays(1), "200", "030", "S", 9);
        fixture::reserva(db, Hoje.addDays(1), "300", "010", "S", 9);
        // Lies after the period asked for and must not be printed.
        fixture::reserva(db, Hoje.addDays(5), "300", "010");
        const auto m = Tqr_calendario(db, "001", Hoje, Hoje.addDays(1));
        // The fourth line is vehicle 200 on the next day and still blank: a new day does not
        // repeat the vehicle.
        QCOMPARE(m.texts(1, "car"), (QStringList{"100", "", "200", "", "300"}));
        // A booking without an order prints 0. The last line is blank because its number is again
        // 9, although the vehicle changed.
        QCOMPARE(m.texts(1, "num"), (QStringList{"7", "", "0", "9", ""}));
        QCOMPARE(m.texts(1, "ser"),
                 (QStringList{"010  REVISAO 010", "020  REVISAO 020", "010  REVISAO 010",
                              "030  REVISAO 030", "010  REVISAO 010"}));
        // The day and month are printed once per day, not once per booking.
        QCOMPARE(m.texts(1, "dia"), (QStringList{"15", "16"}));
        QCOMPARE(m.texts(1, "mes"), (QStringList{"Mai", "Mai"}));
    }

    // The sheet's rows: this session's copy of the company's day, one vehicle or all, by vehicle
    // and sector. Vehicle 100 was transferred: its old row under company 002 keeps the number,
    // and must not double the vehicle's lines.
    void sheetRows_data() {
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QStringList>("expected");
        // The cells are vehicle, service, description, plate, sector name and margin. Service 020
        // comes before 010 because its sector, 01, sorts first.
        const QStringList all{"100|020|REVISAO 020|PLA-100|MECANICA|100.0",
                              "100|010|REVISAO 010|PLA-100|ELETRICA|100.0",
                              "200|010|REVISAO 010|PLA-200|ELETRICA|100.0"};
        QTest::newRow("all vehicles") << QString() << all;
        // A vehicle of blanks counts as none given and lists them all.
        QTest::newRow("blank vehicle") << QStringLiteral("   ") << all;
        QTest::newRow("one vehicle") << QStringLiteral("200") << QStringList{all.at(2)};
        // Vehicle 300 has a row in this session's copy, but under company 002, so asking for it in
        // 001 gives nothing.
        QTest::newRow("vehicle of the other company only")
            << QStringLiteral("300") << QStringList{};
    }
    void sheetRows() {
        QFETCH(QString, vehicle);
        fixture::FollowUp f;
        auto& db = f.db();
        // The sectors run against the service codes, 010 in 02 and 020 in 01, so sorting by
        // service instead of sector would be noticed.
        fixture::revisao(db, {"010", "M", 10000, {}, {}, "R", "02", "02", "1"});
        fixture::revisao(db, {"020", "M", 10000, {}, {}, "R", "01", "02", "1"});
        fixture::run(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MECANICA'), "
                         "('02', 'ELETRICA')");
        fixture::carro(db, "100");
        fixture::carro(db, "200");
        // The second row for number 100. A join on the vehicle number alone would list each of its
        // services twice.
        fixture::carro(db, "100", QStringLiteral("MBB"), 0, QStringLiteral("002"),
                       QStringLiteral("T"));
        fixture::carro(db, "300", QStringLiteral("MBB"), 0, QStringLiteral("002"));
        fixture::reserva(db, Hoje, "100", "010", "S", 5001);
        fixture::reserva(db, Hoje, "100", "020", "S", 5001);
        fixture::reserva(db, Hoje, "200", "010");
        fixture::reserva(db, Hoje.addDays(1), "200", "020"); // another day
        Preparar_Impressao(db, "001", Hoje, {});
        // The other company's copy in this session, and another session's copy of this day.
        const QString mine = db::sessionKey();
        // Three rows that must stay out: two of company 002 in this session, and one of company
        // 001 in another session.
        for (const QStringList& row :
             {QStringList{"002", "100", mine}, QStringList{"002", "300", mine},
              QStringList{"001", "200", "outra"}})
            fixture::run(db,
                         "INSERT INTO MANAGENDAMENTO_TEMP (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, "
                         "A_TET, A_ATU, A_MAR, A_TIP, A_OSE, A_NUM, A_SEQ, A_SESSAO) VALUES (?, ?, "
                         "?, '020', 'A', 10000, 10100, 100, '0', 'N', 0, 0, ?)",
                         {row.at(0), Hoje, row.at(1), row.at(2)});
        QStringList got;
        // The namespace is spelled out because this test has the same name as the function and
        // would hide it inside the class.
        for (const QVariantList& r : db::fetch(db, followup::sheetRows("001", Hoje, vehicle))) {
            QStringList cells;
            // Positions in the query's select list: vehicle, service, description, plate and
            // sector name. Position 7, added below, is the margin.
            for (int c : {2, 3, 13, 17, 18})
                cells << db::toText(r.at(c));
            cells << Fixed::fromVariant(r.at(7)).toString(1);
            got << cells.join(u'|');
        }
        // QTEST compares with the data column of that name, which is why it is not fetched above.
        QTEST(got, "expected");
    }

    // The calendar's rows: the company's bookings of the period, both ends included, by day,
    // vehicle and service.
    void calendarRows() {
        fixture::FollowUp f;
        auto& db = f.db();
        for (const char* s : {"010", "020"})
            fixture::revisao(db, {s});
        // One day before the period; the booking two days after the start lies just beyond its
        // other end. Both must be missing from the result.
        fixture::reserva(db, Hoje.addDays(-1), "100", "010");
        // Inserted ahead of vehicle 100, so that the expected order can only come from the
        // sorting.
        fixture::reserva(db, Hoje, "200", "010", "S", 7);
        fixture::reserva(db, Hoje, "100", "020");
        fixture::reserva(db, Hoje, "100", "010");
        fixture::reserva(db, Hoje.addDays(1), "100", "010", "S", 9);
        fixture::reserva(db, Hoje.addDays(2), "100", "010");
        // Same day, vehicle and service as a booking of company 001, told apart by its order
        // number 4; it would show if the company were not filtered.
        fixture::run(db,
                     "INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, A_TET, "
                     "A_ATU, A_MAR, A_TIP, A_OSE, A_NUM) VALUES ('002', ?, '100', '010', 'A', "
                     "10000, 10100, 100, '0', 'N', 4)",
                     {Hoje});
        QStringList got;
        // Qualified for the same reason as in sheetRows: the test's own name hides the function
        // here.
        for (const QVariantList& r :
             db::fetch(db, followup::calendarRows("001", Hoje, Hoje.addDays(1))))
            got << db::toDate(r.at(0)).toString(Qt::ISODate) + u'|' + db::toText(r.at(1)) + u'|' +
                       QString::number(db::toInteger(r.at(2))) + u'|' + db::toText(r.at(3)) + u'|' +
                       db::toText(r.at(4));
        QCOMPARE(got, (QStringList{
                          "2024-05-15|100|0|010|REVISAO 010", "2024-05-15|100|0|020|REVISAO 020",
                          "2024-05-15|200|7|010|REVISAO 010", "2024-05-16|100|9|010|REVISAO 010"}));
    }

    // The book lists the company's bookings of type "0" in the period, both ends included, by
    // date, vehicle and service, with the chassis model; the day's list takes one day only.
    void bookingLists_data() {
        // The book column lists date|vehicle|model|service|number and the day column
        // vehicle|service|description|number.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("book");
        QTest::addColumn<QStringList>("day");
        QTest::newRow("one day") << Hoje << Hoje << QStringList{"2024-05-15|100|O500|010|7"}
                                 << QStringList{"100|010|REVISAO 010|7"};
        // The day list is asked for the first date alone, so it stays the same while the book
        // grows by the three bookings of the next day.
        QTest::newRow("both ends")
            << Hoje << Hoje.addDays(1)
            << QStringList{"2024-05-15|100|O500|010|7", "2024-05-16|100|O500|010|8",
                           "2024-05-16|100|O500|020|9", "2024-05-16|200|O500|010|5"}
            << QStringList{"100|010|REVISAO 010|7"};
        QTest::newRow("none") << Hoje.addDays(2) << Hoje.addDays(3) << QStringList{}
                              << QStringList{};
    }
    void bookingLists() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        fixture::reserva(db, Hoje, "100", "010", "N", 7);
        // The number given to each booking is unique, so an expected row can be traced to exactly
        // one insert. They are inserted out of order to test the sorting.
        fixture::reserva(db, Hoje.addDays(1), "200", "010", "S", 5);
        fixture::reserva(db, Hoje.addDays(1), "100", "020", "N", 9);
        fixture::reserva(db, Hoje.addDays(1), "100", "010", "N", 8);
        // Type 1 on a day that is asked for, so its absence from both lists is due to the type
        // alone.
        fixture::reserva(db, Hoje, "200", "020", "N", 3, "1"); // not a booking of the book
        fixture::run(db,
                     "INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, A_TET, "
                     "A_ATU, A_MAR, A_TIP, A_OSE, A_NUM) VALUES ('002', ?, '100', '010', 'A', "
                     "10000, 10100, 100, '0', 'N', 4)",
                     {Hoje});
        QStringList book;
        // The date is column 8 of the list and the number column 11; the texts are trimmed so that
        // stored padding does not matter.
        for (const QVariantList& r : db::fetch(db, bookingsList("001", from, to)))
            book << r.at(8).toDate().toString(Qt::ISODate) + u'|' + r.at(0).toString().trimmed() +
                        u'|' + r.at(1).toString().trimmed() + u'|' + r.at(3).toString().trimmed() +
                        u'|' + QString::number(r.at(11).toLongLong());
        QTEST(book, "book");
        QStringList day;
        for (const QVariantList& r : db::fetch(db, dayBookingsList("001", from)))
            day << r.at(0).toString().trimmed() + u'|' + r.at(1).toString().trimmed() + u'|' +
                       r.at(2).toString().trimmed() + u'|' + QString::number(r.at(3).toLongLong());
        QTEST(day, "day");
    }

    // The company switched after the processing: the due rows are the first company's, and
    // booking one refuses its vehicle rather than booking it in the second.
    void bookingChecksTheVehicleAgain() {
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        // 10500 km against a ceiling of 10000 makes this the one due row, which is opened below as
        // row 0.
        fixture::plano(db, "100", "010", 10500);
        TT_dvo_agendamento form(db);
        form.show();
        fixture::typeAndLeave(form, "dat1", "15/05/2024");
        fixture::typeAndLeave(form, "dat2", "16/05/2024");
        fixture::click(form, "processar");
        // The session changes while the form keeps its due rows, so the screen now holds data of
        // 001 in a session of 002.
        QVERIFY(Session::instance().switchCompany("002"));
        form.vencidasDblClick(0);
        fixture::click(form, "b_agendar");
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM MANAGENDAMENTO"), QStringList{"0"});
        // The booking fails on the vehicle's company, with the same words used when a vehicle of
        // another company is typed.
        QCOMPARE(f.d().lastText(), QStringLiteral("Veículo pertence a empresa 001"));
    }

    // Both buttons must refuse in the same words, apart from the last sentence, which says what
    // was not done.
    void actsOnTheCompanyItRead_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("nothingDone");
        QTest::newRow("deletion") << "Excluir"
                                  << "Nada foi excluído.";
        QTest::newRow("redefinition") << "b_redefinir"
                                      << "Nada foi alterado.";
    }
    // A booking of the first company's book opened after the company switched: the booking of
    // the same day, vehicle and service in the second company is not the one shown.
    void actsOnTheCompanyItRead() {
        QFETCH(QString, button);
        QFETCH(QString, nothingDone);
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        fixture::reserva(db, Hoje, "100", "010");
        // Copies the booking into company 002 with the same day, vehicle and service. An action
        // that took the company from the session would find this row and change it.
        fixture::run(db, "INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, A_TET, "
                         "A_ATU, A_MAR, A_TIP, A_OSE, A_NUM) SELECT '002', A_DAT, A_CAR, A_SER, "
                         "A_SIT, A_TET, A_ATU, A_MAR, A_TIP, A_OSE, A_NUM FROM MANAGENDAMENTO");
        const QString all = QStringLiteral("SELECT A_EMP, A_DAT, A_SIT FROM MANAGENDAMENTO ORDER "
                                           "BY A_EMP");
        const QStringList before = fixture::rows(db, all);
        TT_dvo_agendamento form(db);
        // The switch happens between the listing and the opening, so the book still shows the row
        // of company 001. QVERIFY in here leaves just the lambda when it fails.
        openFirstBooking(form, [] { QVERIFY(Session::instance().switchCompany("002")); });
        fixture::click(form, button);
        QCOMPARE(fixture::rows(db, all), before);
        // The message gives both companies and the key of the booking shown, so the user can tell
        // what the screen refers to.
        QCOMPARE(f.d().lastText(),
                 "Atenção !  A empresa mudou para 002: o agendamento consultado (15/05/2024, 100, "
                 "010) é da empresa 001. " +
                     nothingDone);
    }

    // Two buttons with three changes each give six rows. The refusal depends on the button
    // pressed, not on what the other workstation did.
    void actsOnTheBookingAsStored_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("nothingDone");
        const QString deleted = changedElsewhere(KeyAction::Deletion).message;
        const QString altered = changedElsewhere(KeyAction::Alteration).message;
        for (const auto& [name, button, said] :
             {std::tuple{"deletion", "Excluir", deleted},
              std::tuple{"redefinition", "b_redefinir", altered}}) {
            QTest::addRow("%s, redefined elsewhere", name)
                << button << "UPDATE MANAGENDAMENTO SET A_SIT = 'F'" << said;
            // The conversion sets the order mark and number but leaves the situation alone, so a
            // check on the situation only would miss it.
            QTest::addRow("%s, converted elsewhere", name)
                << button << "UPDATE MANAGENDAMENTO SET A_OSE = 'S', A_NUM = 77" << said;
            QTest::addRow("%s, deleted elsewhere", name)
                << button << "DELETE FROM MANAGENDAMENTO" << said;
        }
    }
    // A booking of the book changed at another workstation after the book listed it is left as
    // that workstation left it, and the panel says why.
    void actsOnTheBookingAsStored() {
        QFETCH(QString, button);
        QFETCH(QString, meanwhile);
        QFETCH(QString, nothingDone);
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        fixture::reserva(db, Hoje, "100", "010");
        TT_dvo_agendamento form(db);
        openFirstBooking(form);
        // Runs the change on a connection of its own after the panel was opened; an empty list of
        // failures means that it went through.
        QCOMPARE(testsupport::onWorkstations(
                     *f.t, 1, [&](db::Database& other, int) { db::execute(other, meanwhile); }),
                 QStringList());
        const QString all =
            QStringLiteral("SELECT A_DAT, A_SIT, A_OSE, A_NUM FROM MANAGENDAMENTO ORDER BY A_DAT");
        // Read after the other workstation's change, not before it: the aim is that its result
        // stays, including an empty table when it deleted the booking.
        const QStringList left = fixture::rows(db, all);
        f.d().clear();
        fixture::click(form, button);
        QCOMPARE(fixture::rows(db, all), left);
        QCOMPARE(f.d().lastText(), nothingDone);
    }

    // The booking by keyboard alone: the form opens in the first date, so a date typed at once
    // is kept; "Processar" and "Gerar O/S" have Alt letters; after processing the keyboard is on
    // the due rows, Enter on one opens its booking, and Enter goes through the panel to
    // "Agendar", which books.
    void agendaPeloTeclado() {
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        fixture::plano(db, "100", "010", 10500);
        // Two due rows, so that moving down one row selects vehicle 200 and shows that the keys,
        // not a default row, choose the booking.
        fixture::plano(db, "200", "010", 12000);
        TT_dvo_agendamento form(db);
        QVERIFY(fixture::opened(form));
        QCOMPARE(fixture::focusName(), QStringLiteral("dat1"));
        // The digits are typed without slashes and the Enter after each date moves on to the next
        // field.
        fixture::keys(QStringLiteral("15052024\r16052024\r"));
        QCOMPARE(fixture::text(form, "dat1"), QStringLiteral("15/05/2024"));
        QCOMPARE(fixture::text(form, "dat2"), QStringLiteral("16/05/2024"));
        const auto altLetter = [&](const char* name) {
            // Gives the Alt combination of the letter marked in the button's text, or an empty
            // sequence when none is marked.
            return QKeySequence::mnemonic(fixture::child<QPushButton>(form, name)->text());
        };
        QVERIFY(!altLetter("gerar").isEmpty());
        QVERIFY(!altLetter("processar").isEmpty());
        // Sent to the widget that has the focus, as a real key press would be, instead of to the
        // button.
        QTest::keySequence(QApplication::focusWidget(), altLetter("processar"));
        auto* due = fixture::child<QTableView>(form, "vencidas");
        // Waits for the grid to fill rather than comparing at once.
        QTRY_COMPARE(fixture::column(due, 0), (QStringList{"100", "200"}));
        QCOMPARE(fixture::focusName(), QStringLiteral("vencidas"));

        QTest::keyClick(due, Qt::Key_Down);
        QTest::keyClick(due, Qt::Key_Return);
        QVERIFY(fixture::child<QWidget>(form, "agendar")->isVisible());
        QCOMPARE(fixture::text(form, "ag1"), QStringLiteral("Veículo: 200"));
        // Each Enter below moves one step on: from the day to the choice at tp2, then to the
        // button, which the third Enter presses.
        QCOMPARE(fixture::focusName(), QStringLiteral("dat0"));
        fixture::keys(QStringLiteral("\r"));
        QCOMPARE(fixture::focusName(), QStringLiteral("tp2"));
        fixture::keys(QStringLiteral("\r"));
        QCOMPARE(fixture::focusName(), QStringLiteral("b_agendar"));
        fixture::keys(QStringLiteral("\r"));
        QVERIFY(!fixture::child<QWidget>(form, "agendar")->isVisible());
        // Column 8 holds the mark of a booked row; only the second row, vehicle 200, was booked.
        QCOMPARE(fixture::column(due, 8), (QStringList{"", "*"}));
        // The whole path must run without any dialog, since no answer was queued for one.
        QVERIFY(f.d().shown.isEmpty());
    }

    // The form: processing fills the due grid; a booking marks its due rows and shows in the
    // book; a converted booking offers neither redefinition nor deletion; generation confirms.
    void formulario() {
        fixture::FollowUp f;
        auto& db = f.db();
        bookable(db);
        fixture::plano(db, "100", "010", 10500);
        fixture::plano(db, "100", "020", 9900);
        fixture::plano(db, "200", "010", 12000);
        // Already converted, with order number 5, so the book has a row that may be neither moved
        // nor deleted.
        fixture::reserva(db, Hoje.addDays(1), "200", "010", "S", 5);
        TT_dvo_agendamento form(db);
        form.show();
        // Processing is offered only once both dates are there.
        QVERIFY(!fixture::enabled(form, "processar"));
        fixture::typeAndLeave(form, "dat1", "15/05/2024");
        fixture::typeAndLeave(form, "dat2", "16/05/2024");
        QVERIFY(fixture::enabled(form, "processar"));
        auto* periodo = fixture::child<QComboBox>(form, "periodo");
        // The two days of the period follow one other entry, so the second day is at index 2.
        QCOMPARE(periodo->count(), 3);
        QCOMPARE(periodo->itemText(2), QStringLiteral("16/05/2024"));
        // Brings in service 020, whose 9900 km reaches 10100 with the margin of 200. Without the
        // margin only two rows would be due.
        fixture::typeAndLeave(form, "margem11", "200");
        fixture::click(form, "processar");
        auto* due = fixture::child<QTableView>(form, "vencidas");
        QCOMPARE(fixture::column(due, 0), (QStringList{"100", "200", "100"}));
        // The current km include the margin: 10500 + 200, 12000 + 200 and 9900 + 200, in the order
        // of the due rows.
        QCOMPARE(fixture::column(due, 6), (QStringList{"10700.0", "12200.0", "10100.0"}));

        form.vencidasDblClick(2); // 100|020: 010 comes along
        QVERIFY(fixture::child<QWidget>(form, "agendar")->isVisible());
        // The pages behind are disabled while the panel is open, so the due rows and the book
        // cannot change under it.
        QVERIFY(!fixture::enabled(form, "PageControl1"));
        QCOMPARE(fixture::text(form, "ag1"), QStringLiteral("Veículo: 100"));
        QCOMPARE(fixture::column(fixture::child<QTableView>(form, "agregados"), 0),
                 (QStringList{"020", "010"}));
        fixture::click(form, "b_agendar");
        QVERIFY(!fixture::child<QWidget>(form, "agendar")->isVisible());
        // Rows 0 and 2 are the two services of vehicle 100 that were booked together; the row of
        // vehicle 200 between them stays unmarked.
        QCOMPARE(fixture::column(due, 8), (QStringList{"*", "", "*"}));
        auto* book = fixture::child<QTableView>(form, "DBGrid1");
        QCOMPARE(fixture::column(book, 0), (QStringList{"100", "100", "200"}));
        QCOMPARE(fixture::column(book, 1), (QStringList{"O500", "O500", "O500"}));
        QCOMPARE(fixture::column(book, 9), (QStringList{"ABERTA", "ABERTA", "ABERTA"}));

        // Row 2 of the book is the converted booking of vehicle 200.
        book->setCurrentIndex(book->model()->index(2, 0));
        form.DBGrid1DblClick();
        QVERIFY(!fixture::enabled(form, "Excluir"));
        QVERIFY(!fixture::enabled(form, "b_redefinir"));
        QCOMPARE(fixture::text(form, "ag2"),
                 QStringLiteral("Agendado para: 16/05/2024\r\nVeículo: 200\r\nServiço: "
                                "010\r\nO/S: 5"));
        // Closes the panel without acting, so that another row can be opened.
        form.closePanel();
        // Row 1 is vehicle 100 with service 020, one of the two just booked and without an order.
        book->setCurrentIndex(book->model()->index(1, 0));
        form.DBGrid1DblClick();
        QVERIFY(fixture::enabled(form, "Excluir"));
        fixture::click(form, "Excluir");
        // Deleting the booking also takes the mark off its due row, index 2, while service 010
        // keeps its own.
        QCOMPARE(fixture::column(due, 8), (QStringList{"*", "", ""}));
        QCOMPARE(fixture::column(book, 3), (QStringList{"010", "010"}));

        QVERIFY(!fixture::enabled(form, "gerar"));
        // Generation needs its own date, apart from the two of the period.
        fixture::typeAndLeave(form, "dat_rel", "15/05/2024");
        QVERIFY(fixture::enabled(form, "gerar"));
        // Queued for the confirmation that the click on the button asks for.
        f.d().answer(dialogs::Answer::Ok);
        fixture::click(form, "gerar");
        QCOMPARE(f.d().lastText(), QStringLiteral("O/S geradas com sucesso !"));
        // One booking is left on that day and it gets order 1. The 5 on the other booking is only
        // stored with that booking, and new numbers follow the orders table, which is empty here.
        QCOMPARE(fixture::column(fixture::child<QTableView>(form, "DBGrid2"), 3), QStringList{"1"});
    }
};

DARVO_TEST(TestRevisionScheduling)

} // namespace test_revision_scheduling

#include "test_revision_scheduling.moc"
