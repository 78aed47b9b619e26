/*
 * Checks the arithmetic that decides when a service is due, by km and by time, and when a revision
 * warns that its ceiling has not been reached. Nearly all cases are data tables: a _data function
 * fills the rows, and the function of the same name runs the shared code once per row. The
 * services are built in memory from one standard service and altered field by field, so no
 * database is involved. The time cases pass the current moment explicitly, except for one that
 * fixes the shared clock, which is released before and after every test.
 */
#include "core/clock.h"
#include "maintenance/shared/service_ceiling.h"
#include "test_registry.h"

#include <QtTest>

// Qt Test keeps column values in QVariant, so these types have to be declared before addColumn and
// QFETCH can use them. The macro must stand outside any namespace, hence the qualified names.
Q_DECLARE_METATYPE(maintenance::ServiceLimits)
Q_DECLARE_METATYPE(maintenance::VehicleCeiling)
Q_DECLARE_METATYPE(maintenance::Multiplier)
Q_DECLARE_METATYPE(Fixed)

namespace test_service_ceiling {

using namespace maintenance;

namespace {

// Values are given as text so that decimals such as 9999.9999 are exact and do not pass through a
// double. The result of parse is not looked at, so the literals have to be well formed.
Fixed km(const char* text) {
    Fixed f;
    Fixed::parse(QString::fromLatin1(text), &f);
    return f;
}

// A service with the standard ceiling 10,000 and, unless a row says otherwise, no overrides.
ServiceLimits servicoPadrao(const char* car = "M") {
    ServiceLimits s;
    s.S_COD = QStringLiteral("010");
    s.S_CAR = QString::fromLatin1(car);
    s.S_TET = km("10000");
    return s;
}

} // namespace

// The km ceiling of a service for a vehicle, the km due test and the time ceiling.
class TestServiceCeiling : public QObject {
    Q_OBJECT
private slots:
    // Cleared on both sides, so that a fixed time neither comes in from an earlier test class nor
    // stays behind after tetoPorTempoUsaORelogio.
    void init() { Clock::setFixed({}); }
    void cleanup() { Clock::setFixed({}); }

    void modoDoParametro();
    void tetoServico_data();
    void tetoServico();
    void servicoVencido_data();
    void servicoVencido();
    void timeCeiling_data();
    void timeCeiling();
    void tetoPorTempoUsaORelogio();
    void semTetoPorTempo();
    void avisoDeRevisao_data();
    void avisoDeRevisao();
    void mensagemDoAviso();
};

void TestServiceCeiling::modoDoParametro() {
    QCOMPARE(ceilingMode(QStringLiteral("P")), CeilingMode::PerFloor);
    // Only an exact capital P selects the ceiling per floor. An empty parameter and a lowercase p
    // both fall back to the ceiling per chassis.
    QCOMPARE(ceilingMode(QStringLiteral("C")), CeilingMode::PerChassis);
    QCOMPARE(ceilingMode(QString()), CeilingMode::PerChassis);
    QCOMPARE(ceilingMode(QStringLiteral("p")), CeilingMode::PerChassis);
}

void TestServiceCeiling::tetoServico_data() {
    QTest::addColumn<ServiceLimits>("servico");
    QTest::addColumn<VehicleCeiling>("veiculo");
    QTest::addColumn<CeilingMode>("modo");
    QTest::addColumn<Fixed>("esperado");

    // The vehicle of most rows has both a chassis code and a floor, so each row shows that the
    // mode decides which of the two counts.
    const VehicleCeiling mbb{QStringLiteral("MBB"), 2};
    ServiceLimits s = servicoPadrao();
    QTest::newRow("padrão sem linhas") << s << mbb << CeilingMode::PerChassis << km("10000");

    ServiceLimits zero = s;
    zero.S_TET = Fixed();
    QTest::newRow("sem teto algum") << zero << mbb << CeilingMode::PerChassis << Fixed();

    // S_CH holds the chassis codes and S_TE the ceilings at the same index. A matching code whose
    // ceiling is 0 counts as not filled in, so 10,000 stands until S_TE[2] gets 12,000.
    ServiceLimits ch3 = s;
    ch3.S_CH[2] = QStringLiteral("MBB");
    QTest::newRow("chassi com teto 0 mantém o padrão")
        << ch3 << mbb << CeilingMode::PerChassis << km("10000");
    ch3.S_TE[2] = km("12000");
    QTest::newRow("chassi com teto") << ch3 << mbb << CeilingMode::PerChassis << km("12000");
    ServiceLimits ch3SemPadrao = ch3;
    ch3SemPadrao.S_TET = Fixed();
    QTest::newRow("chassi com teto e padrão 0")
        << ch3SemPadrao << mbb << CeilingMode::PerChassis << km("12000");
    QTest::newRow("outro chassi mantém o padrão") << ch3 << VehicleCeiling{QStringLiteral("VOL"), 2}
                                                  << CeilingMode::PerChassis << km("10000");
    QTest::newRow("chassi não vale no modo piso")
        << ch3 << VehicleCeiling{QStringLiteral("MBB"), 0} << CeilingMode::PerFloor << km("10000");

    // Both index 2 and index 13 name MBB, with 12,000 and 9,000.5. The later one wins even though
    // it is lower, so the search cannot stop at the first match.
    ServiceLimits duas = ch3;
    duas.S_CH[13] = QStringLiteral("MBB");
    duas.S_TE[13] = km("9000.5");
    QTest::newRow("a última linha vence") << duas << mbb << CeilingMode::PerChassis << km("9000.5");
    // With 0 at index 13 the earlier 12,000 stays: a zero is passed over and does not reset the
    // result.
    duas.S_TE[13] = Fixed();
    QTest::newRow("linha posterior com 0 não anula")
        << duas << mbb << CeilingMode::PerChassis << km("12000");

    // An empty chassis code must not match an empty row. If it did, this vehicle would get the
    // 5,000 typed at index 0 instead of 10,000.
    ServiceLimits vazio = s;
    vazio.S_TE[0] = km("5000"); // a ceiling typed on a row without chassis code
    QTest::newRow("linha sem chassi não vale para veículo sem chassi")
        << vazio << VehicleCeiling{QString(), 1} << CeilingMode::PerChassis << km("10000");
    QTest::newRow("veículo não encontrado") << ch3 << VehicleCeiling{QStringLiteral("aaa"), 0}
                                            << CeilingMode::PerChassis << km("10000");

    // Floor n reads S_PI[n - 1]: floor 1 gives 1,000 and floor 5 gives 5,000. The chassis row with
    // 7,777 is there to show that it is ignored in this mode and used in the other.
    ServiceLimits piso = s;
    for (int n = 0; n < 5; ++n)
        piso.S_PI[n] = Fixed::fromInt(1000 * (n + 1));
    piso.S_CH[0] = QStringLiteral("MBB");
    piso.S_TE[0] = km("7777");
    for (int n = 1; n <= 5; ++n)
        QTest::addRow("piso %d", n) << piso << VehicleCeiling{QStringLiteral("MBB"), n}
                                    << CeilingMode::PerFloor << Fixed::fromInt(1000 * n);
    // Floors 0 and 6 lie just outside the five entries. They must give the standard ceiling and
    // not read beyond the array.
    QTest::newRow("piso 0") << piso << VehicleCeiling{QStringLiteral("MBB"), 0}
                            << CeilingMode::PerFloor << km("10000");
    QTest::newRow("piso 6") << piso << VehicleCeiling{QStringLiteral("MBB"), 6}
                            << CeilingMode::PerFloor << km("10000");
    QTest::newRow("piso não vale no modo chassi")
        << piso << VehicleCeiling{QStringLiteral("MBB"), 3} << CeilingMode::PerChassis
        << km("7777");
    // S_PI[2] belongs to floor 3. As with the chassis rows, a 0 keeps the standard ceiling.
    ServiceLimits pisoZero = piso;
    pisoZero.S_PI[2] = Fixed();
    QTest::newRow("piso com teto 0 mantém o padrão")
        << pisoZero << VehicleCeiling{QString(), 3} << CeilingMode::PerFloor << km("10000");
}

void TestServiceCeiling::tetoServico() {
    QFETCH(ServiceLimits, servico);
    QFETCH(VehicleCeiling, veiculo);
    QFETCH(CeilingMode, modo);
    QFETCH(Fixed, esperado);
    QCOMPARE(Teto_Servico(servico, veiculo, modo), esperado);
}

void TestServiceCeiling::servicoVencido_data() {
    QTest::addColumn<ServiceLimits>("servico");
    QTest::addColumn<Fixed>("kmPlano");
    QTest::addColumn<qint64>("execucoes");
    QTest::addColumn<QDate>("ultima");
    QTest::addColumn<Multiplier>("multiplicador");
    QTest::addColumn<bool>("vencido");

    // The multiplier says which services have their ceiling multiplied by the number of
    // executions: all but the sequential ones, the sequential ones only, or none.
    const auto E = Multiplier::AllButSequential;
    const auto S = Multiplier::SequentialOnly;
    const auto N = Multiplier::Never;
    const QDate nunca;
    const QDate executado(2024, 1, 10);
    const ServiceLimits m = servicoPadrao("M");
    const ServiceLimits seq = servicoPadrao("S");
    const ServiceLimits u = servicoPadrao("U");

    QTest::newRow("abaixo do teto") << m << km("9999.9999") << qint64(0) << nunca << E << false;
    // Reaching the ceiling exactly is already due; one ten-thousandth less, in the row above, is
    // not.
    QTest::newRow("igual ao teto") << m << km("10000") << qint64(0) << nunca << E << true;
    // Two executions raise the ceiling to 2 x 10,000 = 20,000, so 19,999.9 is not due and 20,000
    // is.
    QTest::newRow("múltipla x2 abaixo") << m << km("19999.9") << qint64(2) << nunca << E << false;
    QTest::newRow("múltipla x2 no limite") << m << km("20000") << qint64(2) << nunca << E << true;
    // No executions must leave the ceiling at 10,000. Multiplying by 0 would give a ceiling of 0,
    // which is never due.
    QTest::newRow("múltipla sem execuções") << m << km("10000") << qint64(0) << nunca << E << true;
    QTest::newRow("sequencial não multiplica")
        << seq << km("10000") << qint64(3) << nunca << E << true;
    // Under this multiplier it is the sequential service that is raised, to 3 x 10,000 = 30,000,
    // and 29,999.9 falls short. The multiple service in the next row stays at 10,000.
    QTest::newRow("relatório: sequencial multiplica")
        << seq << km("29999.9") << qint64(3) << nunca << S << false;
    QTest::newRow("relatório: múltipla não multiplica")
        << m << km("10000") << qint64(3) << nunca << S << true;
    QTest::newRow("sem multiplicador") << m << km("10000") << qint64(5) << nunca << N << true;
    // A service of type U that has a last execution date is done for good, whatever the km.
    // Without one it falls due like the others.
    QTest::newRow("única executada nunca vence")
        << u << km("999999") << qint64(1) << executado << E << false;
    QTest::newRow("única nunca executada vence")
        << u << km("10000") << qint64(0) << nunca << E << true;
    // A ceiling of 0 means that there is no limit, not that the limit has been reached, and
    // multiplying it by 4 executions changes nothing.
    ServiceLimits zero = m;
    zero.S_TET = Fixed();
    QTest::newRow("teto 0 nunca vence") << zero << km("999999") << qint64(0) << nunca << E << false;
    QTest::newRow("teto 0 com execuções")
        << zero << km("999999") << qint64(4) << executado << E << false;
    // Had the value been cut off at four decimals instead of rounded, the ceiling would be 0 and
    // the service would never be due.
    ServiceLimits fracao = m;
    fracao.S_TET = km("0.00005"); // rounds to 0.0001 on the way in
    QTest::newRow("quatro decimais") << fracao << km("0.0001") << qint64(0) << nunca << E << true;
}

void TestServiceCeiling::servicoVencido() {
    QFETCH(ServiceLimits, servico);
    QFETCH(Fixed, kmPlano);
    QFETCH(qint64, execucoes);
    QFETCH(QDate, ultima);
    QFETCH(Multiplier, multiplicador);
    QFETCH(bool, vencido);
    // The services of this table have no chassis rows, so the vehicle does not influence the
    // result and the ceiling is S_TET alone.
    const VehicleCeiling veiculo{QStringLiteral("MBB"), 1};
    QCOMPARE(Servico_Vencido(servico, {kmPlano, execucoes, ultima}, veiculo,
                             CeilingMode::PerChassis, multiplicador),
             vencido);
}

void TestServiceCeiling::timeCeiling_data() {
    QTest::addColumn<QDateTime>("agora");
    QTest::addColumn<bool>("vencida");
    QTest::addColumn<qint64>("dias");
    QTest::addColumn<QString>("textoDias");
    QTest::addColumn<QString>("proxima");

    // Last execution 01/03/2024 with a 30-day ceiling: due at midnight of 31/03/2024.
    const auto at = [](int d, int m, int h, int min = 0, int s = 0) {
        return QDateTime(QDate(2024, m, d), QTime(h, min, s));
    };
    QTest::newRow("08:00 do dia do vencimento")
        << at(31, 3, 8) << true << qint64(0) << "Vencida em 0 dias"
        << "Vencida";
    // Sixteen hours are left, which is no whole day: the text says 0 days although the service is
    // not overdue yet.
    QTest::newRow("08:00 da véspera")
        << at(30, 3, 8) << false << qint64(0) << "Faltam 0 dias para vencer"
        << "31/03/2024";
    // Midnight itself still belongs to the time before the due moment; one second later the
    // service is overdue. The day count is 0 on both sides, so only the flag separates the two.
    QTest::newRow("meia-noite exata não vence")
        << at(31, 3, 0) << false << qint64(0) << "Faltam 0 dias para vencer"
        << "31/03/2024";
    QTest::newRow("um segundo depois")
        << at(31, 3, 0, 0, 1) << true << qint64(0) << "Vencida em 0 dias"
        << "Vencida";
    QTest::newRow("meia-noite da antevéspera")
        << at(29, 3, 0) << false << qint64(2) << "Faltam 2 dias para vencer"
        << "31/03/2024";
    // One second less than two days remains, and the count drops to 1: parts of a day are cut off,
    // not rounded.
    QTest::newRow("um segundo depois da antevéspera")
        << at(29, 3, 0, 0, 1) << false << qint64(1) << "Faltam 1 dias para vencer"
        << "31/03/2024";
    QTest::newRow("um dia inteiro depois")
        << at(1, 4, 0) << true << qint64(1) << "Vencida em 1 dias"
        << "Vencida";
    // Two whole days and 23:59:59 after the due midnight, so the count is 2. Overdue days are cut
    // off in the same way as remaining ones.
    QTest::newRow("quase dois dias depois")
        << at(2, 4, 23, 59, 59) << true << qint64(2) << "Vencida em 2 dias"
        << "Vencida";
    // From 01/03 10:00 to 31/03 00:00 there are 29 days and 14 hours, hence 29 and not 30.
    QTest::newRow("no dia da execução")
        << at(1, 3, 10) << false << qint64(29) << "Faltam 29 dias para vencer"
        << "31/03/2024";
}

void TestServiceCeiling::timeCeiling() {
    QFETCH(QDateTime, agora);
    QFETCH(bool, vencida);
    QFETCH(qint64, dias);
    QFETCH(QString, textoDias);
    QFETCH(QString, proxima);
    // The namespace is needed because the test function of the same name hides the function under
    // test inside this class.
    const auto t = maintenance::timeCeiling(30, QDate(2024, 3, 1), agora);
    QVERIFY(t);
    QCOMPARE(t->dueDate, QDate(2024, 3, 31));
    QCOMPARE(t->overdue, vencida);
    QCOMPARE(t->days, dias);
    QCOMPARE(t->daysText(), textoDias);
    QCOMPARE(t->nextExecution(), proxima);
    QCOMPARE(t->dueDateText(), QStringLiteral("Data de Vencimento: 31/03/2024"));
    QCOMPARE(TimeCeiling::lastExecutionText(QDate(2024, 3, 1)),
             QStringLiteral("Última Execução: 01/03/2024"));
}

void TestServiceCeiling::tetoPorTempoUsaORelogio() {
    Clock::setFixed(QDateTime(QDate(2024, 4, 5), QTime(12, 0)));
    // Without the third argument the current moment comes from Clock. From 31/03 00:00 to 05/04
    // 12:00 is five and a half days, shown as 5.
    const auto t = maintenance::timeCeiling(30, QDate(2024, 3, 1));
    QVERIFY(t);
    QVERIFY(t->overdue);
    QCOMPARE(t->daysText(), QStringLiteral("Vencida em 5 dias"));
}

void TestServiceCeiling::semTetoPorTempo() {
    const QDateTime agora(QDate(2030, 1, 1), QTime(0, 0));
    // A limit of 0 days or a missing last execution gives no result at all, so callers have to
    // test it before reading it. The moment lies years later, so an overdue result would show if
    // either were computed.
    QVERIFY(!maintenance::timeCeiling(0, QDate(2024, 3, 1), agora));
    QVERIFY(!maintenance::timeCeiling(30, QDate(), agora));
}

void TestServiceCeiling::avisoDeRevisao_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Fixed>("tetoPadrao");
    QTest::addColumn<QString>("chassi");
    QTest::addColumn<bool>("temLinha");
    QTest::addColumn<Fixed>("kmPlano");
    QTest::addColumn<bool>("avisa");
    QTest::addColumn<Fixed>("tetoAvisado");

    // The chassis row MBB raises the ceiling to 12,000; executions never multiply it.
    QTest::newRow("abaixo do teto do chassi")
        << "R" << km("10000") << "MBB" << true << km("11000") << true << km("12000");
    // No chassis row matches aaa, so the standard 10,000 applies. The km of 11,000 is past it and
    // there is no warning, while the same km warns for MBB, whose ceiling is 12,000.
    QTest::newRow("veículo não encontrado usa o padrão")
        << "R" << km("10000") << "aaa" << true << km("11000") << false << Fixed();
    QTest::newRow("no teto") << "R" << km("10000") << "MBB" << true << km("12000") << false
                             << Fixed();
    // A plan row with 0 km does warn, unlike a vehicle without a plan row further down, so the two
    // cases must not be merged into one zero.
    QTest::newRow("km 0 avisa") << "R" << km("10000") << "MBB" << true << Fixed() << true
                                << km("12000");
    QTest::newRow("km negativo não avisa")
        << "R" << km("10000") << "VOL" << true << km("-1") << false << Fixed();
    QTest::newRow("sem linha no plano")
        << "R" << km("10000") << "MBB" << false << Fixed() << false << Fixed();
    QTest::newRow("serviço normal não avisa")
        << "N" << km("10000") << "MBB" << true << km("100") << false << Fixed();
    // No chassis row applies to VOL, so the ceiling is 0 and counts as reached: there is nothing
    // to warn about.
    QTest::newRow("teto 0 sempre atingido")
        << "R" << Fixed() << "VOL" << true << km("100") << false << Fixed();
}

void TestServiceCeiling::avisoDeRevisao() {
    QFETCH(QString, tipo);
    QFETCH(Fixed, tetoPadrao);
    QFETCH(QString, chassi);
    QFETCH(bool, temLinha);
    QFETCH(Fixed, kmPlano);
    QFETCH(bool, avisa);
    QFETCH(Fixed, tetoAvisado);
    ServiceLimits s = servicoPadrao("U"); // executed single-execution: no exception here
    s.S_TIP = tipo;
    s.S_TET = tetoPadrao;
    s.S_CH[4] = QStringLiteral("MBB");
    s.S_TE[4] = km("12000");
    // A missing plan row is passed as an empty optional and not as 0 km.
    const auto aviso = revisionCeilingNotReached(s, {chassi, 0}, CeilingMode::PerChassis,
                                                 temLinha ? std::optional(kmPlano) : std::nullopt);
    QCOMPARE(bool(aviso), avisa);
    // The two values exist only when there is a warning; for the other rows tetoAvisado is just a
    // filler.
    if (aviso) {
        QCOMPARE(aviso->ceiling, tetoAvisado);
        QCOMPARE(aviso->current, kmPlano);
    }
}

void TestServiceCeiling::mensagemDoAviso() {
    // The km are shown with one decimal and a comma for thousands, so 11,500.25 becomes 11,500.3,
    // the half rounded upwards. The padding and the CR LF line ends are part of the expected text.
    QCOMPARE(ceilingNotReachedMessage({km("12000"), km("11500.25")}),
             QStringLiteral("Km Teto desta Revisão não foi atingido.\r\n"
                            "Km Teto :   12,000.0\r\n"
                            "Km Atual:   11,500.3\r\n"
                            "Confirme !"));
}

DARVO_TEST(TestServiceCeiling)

} // namespace test_service_ceiling

#include "test_service_ceiling.moc"
