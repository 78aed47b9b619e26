/*
 * Checks the km plan functions directly against a database, with no form involved. Each test
 * starts from the database that init() puts in t_, adds vehicles and services through the fixture,
 * and then reads, completes, alters or looks up rows of MANKMSER. The order of that set-up
 * matters: a service entered after the vehicles gives them their plan rows, while vehicles added
 * after the services stay without rows until completeKmPlan runs. setKm() then puts counters into
 * rows that exist already. The look-up tests are table-driven, each _data() method supplying the
 * cases for the method of the same name.
 */
#include "db/error_policy.h"
#include "db/writes.h"
#include "maintenance/km_plan/km_plan.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QtTest>
#include <memory>

namespace test_km_plan {

using namespace maintenance;

using fixture::conta;

// The km plan: the registry's alteration, the verification of missing rows and the look-up.
class TestKmPlan : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this pair around each test function and, for the table-driven ones, around each
    // data row, so no case sees rows left by another.
    void init();
    void cleanup();

    void modoLidoDosParametros();
    void verificacaoAcrescentaSoOQueFalta();
    void verificacaoEmVariasEstacoes();
    void alteracaoGravaOsValoresDoRegistro();
    void consultaFiltraEOrdena_data();
    void consultaFiltraEOrdena();
    void consultaMarcaVencidasEProximaExecucao_data();
    void consultaMarcaVencidasEProximaExecucao();

private:
    // Held by pointer so that init() can build a new database and cleanup() can destroy it between
    // cases of the same test object.
    std::unique_ptr<TestDb> t_;
    db::Database& db() { return t_->db(); }
    // Only updates: the row for car and ser must exist already, otherwise nothing changes and
    // nothing is reported here. An invalid uex stands for a service never executed.
    void setKm(const QString& car, const QString& ser, const Fixed& km, qint64 exe,
               const QDate& uex, const QString& pen = QStringLiteral("N")) {
        db::Query q(db());
        // The bind calls below follow the order of the question marks, with the two key columns
        // last. A column added to the SET list needs its bind at the same position.
        q.prepare(QStringLiteral("UPDATE MANKMSER SET K_KM = ?, K_EXE = ?, K_UEX = ?, K_PEN = ? "
                                 "WHERE K_CAR = ? AND K_SER = ?"));
        q.bind(km).bind(exe).bind(uex).bind(pen).bind(car).bind(ser).exec();
    }
};

void TestKmPlan::init() {
    // An empty handler keeps notices raised by the error policy from going anywhere during a test.
    // It is set before the database is created, so it also covers the set-up.
    db::ErrorPolicy::setNotice([](db::Database&, const QString&) {});
    t_ = std::make_unique<TestDb>();
}

void TestKmPlan::cleanup() {
    // The database goes first, while the silent handler is still in place; the handler is
    // process-wide state and is cleared afterwards so that it does not reach other test classes.
    t_.reset();
    db::ErrorPolicy::setNotice({});
}

// The mode falls back to PerChassis when the row of company 001 is absent. The steps build on one
// another: the "P" of company 002 must leave the default alone before the same value under 001
// switches the mode.
void TestKmPlan::modoLidoDosParametros() {
    QCOMPARE(loadCeilingMode(db()), CeilingMode::PerChassis); // no parameter row
    db::execute(db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES (?, ?)", {"002", "P"});
    QCOMPARE(loadCeilingMode(db()), CeilingMode::PerChassis); // only the row "001" counts
    db::execute(db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES (?, ?)", {"001", "P"});
    QCOMPARE(loadCeilingMode(db()), CeilingMode::PerFloor);
    db::execute(db(), "UPDATE MANPARAM SET P_TETO = ? WHERE P_EMP = ?", {"C", "001"});
    QCOMPARE(loadCeilingMode(db()), CeilingMode::PerChassis);
}

void TestKmPlan::verificacaoAcrescentaSoOQueFalta() {
    // Services go in before the vehicles, so no plan rows come from this step. Entering 020 ahead
    // of 010 also shows that the order of the progress calls below does not come from insertion.
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("020")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
    // Vehicles added behind the registry's back, in several companies and conditions.
    fixture::veiculo(db(), "001", "100", "A");
    // Sold and scrapped vehicles get plan rows too: the completion does not look at the vehicle's
    // condition, unlike the look-up with activeOnly.
    fixture::veiculo(db(), "002", "200", "V");
    fixture::veiculo(db(), "003", "300", "S");
    // One pair already there, with counters that must survive.
    db::execute(db(),
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_STA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {"002", "200", "010", 1234.5, "S", 2, "A"});

    QStringList vistos;
    // Two services by three vehicles make 6 pairs; 002/200/010 exists already, so 5 are added. The
    // callback receives each service code once, in code order, not once per row added.
    const qint64 n = completeKmPlan(db(), [&](const QString& s) { vistos << s; });
    QCOMPARE(n, 5);
    QCOMPARE(vistos, QStringList({"010", "020"}));
    QCOMPARE(fixture::plano(db()), QStringList({"001/100/010", "001/100/020", "002/200/010",
                                                "002/200/020", "003/300/010", "003/300/020"}));
    const auto kept = readKmPlanRow(db(), "200", "010");
    QVERIFY(kept);
    QCOMPARE(kept->K_KM, Fixed::fromDouble(1234.5));
    QCOMPARE(kept->K_PEN, QStringLiteral("S"));
    QCOMPARE(kept->K_EXE, 2);
    const auto nova = readKmPlanRow(db(), "300", "020");
    QVERIFY(nova);
    // A new row takes the company of its vehicle, here 003, and starts with zero counters, not
    // pending and with null dates.
    QCOMPARE(nova->K_EMP, QStringLiteral("003"));
    QCOMPARE(nova->K_KM, Fixed());
    QCOMPARE(nova->K_PEN, QStringLiteral("N"));
    QCOMPARE(nova->K_EXE, 0);
    QVERIFY(!nova->K_DAT.isValid());
    QVERIFY(!nova->K_UEX.isValid());
    // The 6 are the row inserted by hand plus the 5 new ones, so the completion writes status A
    // whatever the condition of the vehicle.
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER WHERE K_STA = ?", {"A"}), 6);

    // A complete plan: nothing more.
    QCOMPARE(completeKmPlan(db()), 0);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER"), 6);
    // The completion must close its own transaction even when it finds nothing to add.
    QVERIFY(!db().inTransaction());
}

// A workstation completing the plan while another one's completion is not committed yet waits
// for it, and then adds nothing twice.
void TestKmPlan::verificacaoEmVariasEstacoes() {
    // Codes 010 to 013 and vehicles 100 to 149 give 4 x 50 = 200 missing pairs, all of them wanted
    // by both stations.
    constexpr int Servicos = 4, Carros = 50;
    for (int s = 0; s < Servicos; ++s)
        fixture::serviceRow(db(), QStringLiteral("0%1").arg(s + 10), "R", "1");
    for (int c = 0; c < Carros; ++c)
        fixture::veiculo(db(), "001", QString::number(100 + c), "A");
    qint64 primeira = 0, segunda = 0;
    const QStringList falhas = testsupport::whileHeldOpen(
        *t_, [&](db::Database& e) { primeira = completeKmPlan(e); },
        [&](db::Database& e) { segunda = completeKmPlan(e); });
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    // The split between the two stations is left open; what must hold is that the counts add up to
    // 200. A station counting rows the other had already added would push the sum above the number
    // of rows stored.
    QCOMPARE(primeira + segunda, Servicos * Carros);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER"), Servicos * Carros);
}

void TestKmPlan::alteracaoGravaOsValoresDoRegistro() {
    fixture::veiculo(db(), "002", "200");
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
    // The dereference relies on the vehicle having been entered before the service, which is what
    // created this row.
    KmPlanRow lida = *readKmPlanRow(db(), "200", "010");
    // updateKmPlanRow takes two copies: the row as it was read and the row as wanted. Their
    // differences tell which fields the user changed, and an empty result means the update was
    // written.
    KmPlanRow editada = lida;
    editada.K_KM = Fixed::fromDouble(4321.25);
    editada.K_PEN = QStringLiteral("S");
    editada.K_EXE = 3;
    editada.K_DAT = QDate(2024, 5, 2);
    editada.K_UEX = QDate(2024, 4, 30);
    QCOMPARE(updateKmPlanRow(db(), lida, editada), std::nullopt);
    // The vehicle code padded with blanks to eight characters finds the same row as the bare
    // "200".
    auto l = readKmPlanRow(db(), "200     ", "010");
    QVERIFY(l);
    QCOMPARE(l->K_KM, Fixed::fromDouble(4321.25));
    QCOMPARE(l->K_PEN, QStringLiteral("S"));
    QCOMPARE(l->K_EXE, 3);
    QCOMPARE(l->K_DAT, QDate(2024, 5, 2));
    QCOMPARE(l->K_UEX, QDate(2024, 4, 30));

    // Km added meanwhile by a fuelling elsewhere survives a change of the pending flag alone...
    lida = *l;
    // Stored km goes from 4321.25 to 4571.25 while lida still holds 4321.25. As editada carries
    // that same old value, km counts as untouched and must not be written back over the sum.
    db::execute(db(), QStringLiteral("UPDATE MANKMSER SET K_KM = K_KM + 250"));
    editada = lida;
    editada.K_PEN = QStringLiteral("N");
    QCOMPARE(updateKmPlanRow(db(), lida, editada), std::nullopt);
    QCOMPARE(readKmPlanRow(db(), "200", "010")->K_KM, Fixed::fromDouble(4571.25));
    QCOMPARE(readKmPlanRow(db(), "200", "010")->K_PEN, QStringLiteral("N"));
    // ...and a correction of the km over it is refused, saying what is stored now.
    lida.K_PEN = QStringLiteral("N"); // as written here
    // Now km differs from the value read (4321.25 to 100) and the stored value is 4571.25, so the
    // two changes collide. The message shows the stored km with one decimal, hence 4571.3.
    editada.K_KM = Fixed::fromInt(100);
    editada.K_EXE = 4;
    QCOMPARE(fixture::message(updateKmPlanRow(db(), lida, editada)),
             db::changedMeanwhileMessage(QStringLiteral("Km"), QStringLiteral("4571.3")));
    // The refusal covers the whole row: the change of K_EXE to 4, which collides with nothing, is
    // not written either.
    QCOMPARE(readKmPlanRow(db(), "200", "010")->K_EXE, 3);

    // Blank dates write null.
    lida = *readKmPlanRow(db(), "200", "010");
    editada = lida;
    editada.K_KM = Fixed();
    editada.K_EXE = 0;
    editada.K_DAT = QDate();
    editada.K_UEX = QDate();
    QCOMPARE(updateKmPlanRow(db(), lida, editada), std::nullopt);
    l = readKmPlanRow(db(), "200", "010");
    QCOMPARE(l->K_PEN, QStringLiteral("N"));
    QVERIFY(!l->K_DAT.isValid());
    QVERIFY(!l->K_UEX.isValid());
    // Counting in SQL shows that the columns hold real nulls, which an invalid QDate read back
    // would not prove by itself.
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER WHERE K_DAT IS NULL AND K_UEX IS NULL"), 1);
    QVERIFY(!readKmPlanRow(db(), "201", "010"));
}

void TestKmPlan::consultaFiltraEOrdena_data() {
    QTest::addColumn<bool>("consolidar");
    QTest::addColumn<bool>("porServico");
    QTest::addColumn<bool>("somenteAtivos");
    QTest::addColumn<bool>("pendentes");
    QTest::addColumn<QString>("car1");
    QTest::addColumn<QString>("car2");
    QTest::addColumn<QString>("ser1");
    QTest::addColumn<QString>("ser2");
    QTest::addColumn<QStringList>("linhas");

    // Company 001: 100 (active), 101 (sold); company 002: 050 (active), 102 (scrapped).
    QTest::newRow("por veículo, só ativos") << false << false << true << false << ""
                                            << ""
                                            << ""
                                            << "" << QStringList{"001/100/010", "001/100/020"};
    QTest::newRow("por veículo, todos")
        << false << false << false << false << ""
        << ""
        << ""
        << "" << QStringList{"001/100/010", "001/100/020", "001/101/010", "001/101/020"};
    // By service, the code of the service leads and the vehicle comes second, so both vehicles of
    // 010 precede those of 020.
    QTest::newRow("por serviço, todos")
        << false << true << false << false << ""
        << ""
        << ""
        << "" << QStringList{"001/100/010", "001/101/010", "001/100/020", "001/101/020"};
    // Consolidating drops the company filter, and the company does not lead the order either:
    // vehicle 050 of company 002 comes before 100 of company 001.
    QTest::newRow("consolidado por veículo")
        << true << false << true << false << ""
        << ""
        << ""
        << "" << QStringList{"002/050/010", "002/050/020", "001/100/010", "001/100/020"};
    QTest::newRow("consolidado por serviço, todos")
        << true << true << false << false << ""
        << ""
        << ""
        << "" << QStringList{"002/050/010", "001/100/010", "001/101/010", "002/102/010",
                             "002/050/020", "001/100/020", "001/101/020", "002/102/020"};
    // Both ends of a range are included and a blank end leaves that side open. Vehicles 100 to 102
    // leave out 050, and services from 020 on leave out 010, so 3 of the 8 rows remain.
    QTest::newRow("faixas") << true << false << false << false << "100"
                            << "102"
                            << "020"
                            << "" << QStringList{"001/100/020", "001/101/020", "002/102/020"};
    QTest::newRow("só fim das faixas") << true << false << false << false << ""
                                       << "050"
                                       << ""
                                       << "010" << QStringList{"002/050/010"};
    // The two pending rows belong to a sold and a scrapped vehicle, so activeOnly has to be off
    // for them to appear.
    QTest::newRow("pendentes") << true << false << false << true << ""
                               << ""
                               << ""
                               << "" << QStringList{"001/101/020", "002/102/010"};
}

void TestKmPlan::consultaFiltraEOrdena() {
    QFETCH(bool, consolidar);
    QFETCH(bool, porServico);
    QFETCH(bool, somenteAtivos);
    QFETCH(bool, pendentes);
    QFETCH(QString, car1);
    QFETCH(QString, car2);
    QFETCH(QString, ser1);
    QFETCH(QString, ser2);
    QFETCH(QStringList, linhas);
    // Vehicles come before services so that the plan rows exist when setKm() updates them. Service
    // 020 is entered before 010, so the expected order has to come from the look-up.
    fixture::veiculo(db(), "001", "100", "A");
    fixture::veiculo(db(), "001", "101", "V");
    fixture::veiculo(db(), "002", "050", "A");
    fixture::veiculo(db(), "002", "102", "S");
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("020")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
    setKm("101", "020", Fixed(), 0, QDate(), "S");
    setKm("102", "010", Fixed(), 0, QDate(), "S");

    KmLookupFilter f;
    // The company stays set in the consolidated cases as well, where rows of company 002 must
    // still be returned.
    f.company = "001";
    f.consolidate = consolidar;
    f.order = porServico ? KmLookupOrder::ByService : KmLookupOrder::ByVehicle;
    f.activeOnly = somenteAtivos;
    f.pendingOnly = pendentes;
    f.firstVehicle = car1;
    f.lastVehicle = car2;
    f.firstService = ser1;
    f.lastService = ser2;
    QStringList got;
    for (const auto& l : kmPlanLookup(db(), f, CeilingMode::PerChassis))
        got << l.K_EMP + u'/' + l.K_CAR + u'/' + l.S_COD;
    QCOMPARE(got, linhas);
}

void TestKmPlan::consultaMarcaVencidasEProximaExecucao_data() {
    QTest::addColumn<QString>("car");
    QTest::addColumn<CeilingMode>("modo");
    QTest::addColumn<double>("km");
    QTest::addColumn<qint64>("exe");
    QTest::addColumn<QDate>("uex");
    QTest::addColumn<bool>("vencido");
    QTest::addColumn<QString>("proxima");
    QTest::addColumn<bool>("proximaVencida");

    // Service 010: standard 10,000, chassis MBB 12,000, floor 2 8,000, 30 days, multiple.
    // Now is 10/04/2024 12:00.
    const QDate nunca;
    // Zero executions count as one for the ceiling: multiplying 10,000 by 0 would make this row
    // due at once. Without a last execution there is no next date, although the service has 30
    // days.
    QTest::newRow("abaixo, nunca executado")
        << "100" << CeilingMode::PerChassis << 9999.9 << qint64(0) << nunca << false << "" << false;
    // Reaching the ceiling exactly is already due.
    QTest::newRow("no teto padrão")
        << "100" << CeilingMode::PerChassis << 10000.0 << qint64(0) << nunca << true << "" << false;
    // Vehicle 200 has chassis MBB, so its ceiling is 12,000; the standard 10,000 would have marked
    // 11,000 km as due.
    QTest::newRow("chassi da própria linha") << "200" << CeilingMode::PerChassis << 11000.0
                                             << qint64(0) << nunca << false << "" << false;
    // Per floor, the same vehicle answers to the 8,000 of floor 2, below both its chassis ceiling
    // and the standard one.
    QTest::newRow("piso da própria linha")
        << "200" << CeilingMode::PerFloor << 8000.0 << qint64(0) << nunca << true << "" << false;
    // Two executions raise the km ceiling to 20,000, so 19,999.9 is still below it. The days are
    // not multiplied: 01/04 plus 30 gives 01/05.
    QTest::newRow("multiplicado pelas execuções")
        << "100" << CeilingMode::PerChassis << 19999.9 << qint64(2) << QDate(2024, 4, 1) << false
        << "01/05/2024" << false;
    // 01/03 plus 30 days is 31/03, already past, yet the due flag stays false because it speaks
    // for km alone; time has its own flag.
    QTest::newRow("vencida só por tempo") << "100" << CeilingMode::PerChassis << 100.0 << qint64(1)
                                          << QDate(2024, 3, 1) << false << "Vencida" << true;
    QTest::newRow("vencida por km e tempo")
        << "100" << CeilingMode::PerChassis << 30000.0 << qint64(1) << QDate(2024, 3, 1) << true
        << "Vencida" << true;
    // 11/03 plus 30 days is 10/04 at midnight, and at noon of that day the moment has passed. One
    // day later, in the next case, the date itself is shown.
    QTest::newRow("vence hoje à meia-noite: vencida")
        << "100" << CeilingMode::PerChassis << 0.0 << qint64(1) << QDate(2024, 3, 11) << false
        << "Vencida" << true;
    QTest::newRow("vence amanhã") << "100" << CeilingMode::PerChassis << 0.0 << qint64(1)
                                  << QDate(2024, 3, 12) << false << "11/04/2024" << false;
}

void TestKmPlan::consultaMarcaVencidasEProximaExecucao() {
    QFETCH(QString, car);
    QFETCH(CeilingMode, modo);
    QFETCH(double, km);
    QFETCH(qint64, exe);
    QFETCH(QDate, uex);
    QFETCH(bool, vencido);
    QFETCH(QString, proxima);
    QFETCH(bool, proximaVencida);
    // Chassis VOL matches no entry of the service below, so vehicle 100 falls back to the standard
    // ceiling of 10,000.
    fixture::veiculo(db(), "001", "100", "A", "VOL", 1);
    fixture::veiculo(db(), "001", "200", "A", "MBB", 2);
    ServiceRecord s = fixture::servico("010");
    s.S_TET = Fixed::fromInt(10000);
    // S_CH and S_TE are paired by index: the ceiling at position 6 belongs to the chassis at
    // position 6. Using a slot other than the first makes the look-up search for the match.
    s.S_CH[6] = "MBB";
    s.S_TE[6] = Fixed::fromInt(12000);
    // S_PI is indexed from zero, so position 1 holds the ceiling of floor 2.
    s.S_PI[1] = Fixed::fromInt(8000);
    s.S_DIAS = 30;
    QVERIFY(!fixture::incluiServico(db(), s));
    ServiceRecord semTempo = fixture::servico("020");
    semTempo.S_TET = Fixed::fromInt(1);
    QVERIFY(!fixture::incluiServico(db(), semTempo));
    setKm(car, "010", Fixed::fromDouble(km), exe, uex);
    // An execution from 2020 would be long overdue if this service had a time ceiling, and 0 km
    // stays below its ceiling of 1.
    setKm(car, "020", Fixed(), 1, QDate(2020, 1, 1));

    KmLookupFilter f;
    f.company = "001";
    f.firstVehicle = car;
    f.lastVehicle = car;
    // The moment is passed in, so the result does not depend on the machine's clock; the hour
    // matters for the case that falls due at midnight.
    const auto linhas = kmPlanLookup(db(), f, modo, QDateTime(QDate(2024, 4, 10), QTime(12, 0)));
    // A failed comparison leaves the function, so the indexing below is reached only with both
    // rows present.
    QCOMPARE(linhas.size(), 2);
    const KmLookupRow& l = linhas[0];
    QCOMPARE(l.S_COD, QStringLiteral("010"));
    QCOMPARE(l.S_DE1, QStringLiteral("SERVICO 010"));
    QCOMPARE(l.K_KM, Fixed::fromDouble(km));
    QCOMPARE(l.K_EXE, exe);
    QCOMPARE(l.K_UEX, uex);
    QCOMPARE(l.due, vencido);
    QCOMPARE(l.nextExecution, proxima);
    QCOMPARE(l.nextOverdue, proximaVencida);
    // No time ceiling: the column stays empty whatever the last execution.
    QVERIFY(linhas[1].nextExecution.isEmpty());
    QVERIFY(!linhas[1].due);
}

DARVO_TEST(TestKmPlan)

} // namespace test_km_plan

#include "test_km_plan.moc"
