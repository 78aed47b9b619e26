/*
 * Exercises the service catalogue against a database, without forms: writing, reading and deleting
 * services, the km plan rows that follow them, the associations between services and the picker's
 * filtered lookup. A test seeds its tables, calls the catalogue functions, then checks both what
 * they return and what the tables hold. Inserting, altering and deleting return an empty optional
 * on success and a filled refusal otherwise, hence the many negated QVERIFY calls. Data-driven
 * tests take their rows from the slot of the same name ending in _data.
 */
#include "../../registry/shared/registry_fixture.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QtTest>
#include <memory>

// Lets the enum travel in a QVariant, which the test data columns need. The macro has to stand at
// global scope, outside the test namespace.
Q_DECLARE_METATYPE(maintenance::AssociableType)

namespace test_service_catalogue {

using namespace maintenance;

using fixture::conta;

// Inclusion, alteration and deletion of services with their km plan rows and associations.
class TestServiceCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so rows of a data-driven test do not see one another's tables.
    void init();
    void cleanup();

    void inclusaoCriaPlanoDeTodaAFrota();
    void inclusaoExigeSetorEGrupo_data();
    void inclusaoExigeSetorEGrupo();
    void inclusaoFalhaNaoDeixaNada();
    void inclusoesDeServicosEVeiculosAoMesmoTempo_data();
    void inclusoesDeServicosEVeiculosAoMesmoTempo();
    void leituraDevolveOQueFoiGravado();
    void alteracaoCopiaSetorEGrupoNasAssociacoes();
    void exclusaoApagaPlanoEAssociacoesProprias();
    void escritaRecusaOQueASaidaRecusa_data();
    void escritaRecusaOQueASaidaRecusa();

    void tiposPorTipoDeServico_data();
    void tiposPorTipoDeServico();
    void associacaoSegueAsRegras_data();
    void associacaoSegueAsRegras();
    void listasDeAssociacao();
    void consultaDoPicker();
    void descriptionFilterFoldsAccentedLetters_data();
    void descriptionFilterFoldsAccentedLetters();

private:
    // Filled by init and emptied by cleanup; db() dereferences it without a check, so it may be
    // called only between the two.
    std::unique_ptr<TestDb> t_;
    db::Database& db() { return t_->db(); }
};

void TestServiceCatalogue::init() {
    // The handler is static state shared by the whole test program. The silent one goes in before
    // the database is created, and cleanup has to take it out again.
    db::ErrorPolicy::setNotice([](db::Database&, const QString&) {});
    t_ = std::make_unique<TestDb>();
    // The sector and group of fixture::servico and those a service is altered to.
    fixture::classificacoes(db(), {"01", "07"}, {"02", "08"});
}

void TestServiceCatalogue::cleanup() {
    // The database is closed while the silent handler is still installed; clearing the handler
    // first would leave the teardown without it.
    t_.reset();
    db::ErrorPolicy::setNotice({});
}

void TestServiceCatalogue::inclusaoCriaPlanoDeTodaAFrota() {
    fixture::veiculo(db(), "001", "100", "A");
    fixture::veiculo(db(), "001", "101", "V"); // sold
    fixture::veiculo(db(), "002", "200", "S"); // scrapped
    fixture::veiculo(db(), "003", "300", "A");
    // Four vehicles in three companies and three conditions must give four plan rows: the
    // condition does not filter, and K_EMP comes from the vehicle.
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
    QCOMPARE(fixture::plano(db()),
             QStringList({"001/100/010", "001/101/010", "002/200/010", "003/300/010"}));
    db::Query q(db());
    q.exec(QStringLiteral("SELECT K_KM, K_PEN, K_EXE, K_STA, K_DAT, K_UEX FROM MANKMSER"));
    // The initial state is the same for all plan rows, so no ORDER BY is needed. The loop would
    // pass on an empty result, but the list compared above has already proved that four rows
    // exist.
    while (q.next()) {
        QCOMPARE(q.fixed(0), Fixed());
        QCOMPARE(q.text(1), QStringLiteral("N"));
        QCOMPARE(q.integer(2), 0);
        QCOMPARE(q.text(3), QStringLiteral("A"));
        QVERIFY(q.isNull(4));
        QVERIFY(q.isNull(5));
    }
    // A second service leaves the first one's rows alone.
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("011")));
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER WHERE K_SER = ?", {"011"}), 4);
    // Four vehicles times two services gives eight rows.
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER"), 8);
}

void TestServiceCatalogue::inclusaoExigeSetorEGrupo_data() {
    QTest::addColumn<QString>("setor");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensagem");
    // A sector of blanks alone counts as missing, just like an empty one.
    QTest::newRow("sem setor") << "  "
                               << "02"
                               << "setor"
                               << "Setor não informado !";
    QTest::newRow("sem grupo") << "01"
                               << ""
                               << "grupo"
                               << "Grupo de Serviço não informado !";
    // With both missing the sector is reported, which fixes the order of the two checks.
    QTest::newRow("sem os dois") << ""
                                 << ""
                                 << "setor"
                                 << "Setor não informado !";
}

void TestServiceCatalogue::inclusaoExigeSetorEGrupo() {
    QFETCH(QString, setor);
    QFETCH(QString, grupo);
    QFETCH(QString, campo);
    QFETCH(QString, mensagem);
    // The vehicle makes the last count meaningful: without one, no plan row would be due and zero
    // would prove nothing.
    fixture::veiculo(db(), "001", "100");
    const auto recusa = insertService(db(), fixture::servico("010", "N", setor, grupo));
    QVERIFY(recusa);
    QCOMPARE(recusa->field, campo);
    QCOMPARE(recusa->message, mensagem);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSERVI"), 0);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER"), 0);
}

void TestServiceCatalogue::inclusaoFalhaNaoDeixaNada() {
    // A code included meanwhile by another workstation: the insert fails and neither the
    // service nor any km plan row of the attempt stays.
    fixture::veiculo(db(), "001", "100");
    QVERIFY(!insertService(db(), fixture::servico("010")));
    // Written straight into the table after service 010 exists, so this vehicle has no plan row
    // yet. If the failed insert below left part of its work behind, 002/200/010 would appear in
    // the plan.
    fixture::veiculo(db(), "002", "200");
    // A duplicate code surfaces as a database exception, not as a returned refusal, so callers
    // have to be ready for both.
    QVERIFY_THROWS_EXCEPTION(db::DbError, insertService(db(), fixture::servico("010")));
    QCOMPARE(fixture::plano(db()), QStringList({"001/100/010"}));
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSERVI"), 1);
    // The exception path must also end the transaction, or later work on this connection would
    // join the failed one.
    QVERIFY(!db().inTransaction());
}

// A vehicle and a service added at once on two workstations: whichever commits first, the new
// vehicle ends with a plan row of the new service.
void TestServiceCatalogue::inclusoesDeServicosEVeiculosAoMesmoTempo_data() {
    QTest::addColumn<bool>("veiculoPrimeiro");
    QTest::newRow("vehicle held open") << true;
    QTest::newRow("service held open") << false;
}

void TestServiceCatalogue::inclusoesDeServicosEVeiculosAoMesmoTempo() {
    QFETCH(bool, veiculoPrimeiro);
    fixture::seedCatalogues(db());
    fixture::veiculo(db(), "001", "400", "A");
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
    // The two actions return void, so a refusal is turned into an exception; otherwise it would be
    // dropped and show up merely as a missing plan row.
    const auto falhou = [](const std::optional<Refusal>& r) {
        if (r)
            throw std::runtime_error(r->message.toStdString());
    };
    // Both actions work on the connection passed in and not on db(), since the test is about two
    // workstations with separate transactions.
    const std::function<void(db::Database&)> veiculo = [&](db::Database& e) {
        falhou(registry::includeVehicle(e, fixture::validVehicle("500"), QStringLiteral("001")));
    };
    const std::function<void(db::Database&)> servico = [&](db::Database& e) {
        falhou(insertService(e, fixture::servico("100")));
    };
    const QStringList falhas = veiculoPrimeiro ? testsupport::whileHeldOpen(*t_, veiculo, servico)
                                               : testsupport::whileHeldOpen(*t_, servico, veiculo);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    // Row 400/010 comes from the setup, 400/100 from the new service and 500/010 from the new
    // vehicle. Row 500/100 is the critical one: it needs both additions, so it would be lost if
    // each side overlooked the other's uncommitted row.
    QCOMPARE(fixture::plano(db()),
             QStringList({"001/400/010", "001/400/100", "001/500/010", "001/500/100"}));
}

void TestServiceCatalogue::leituraDevolveOQueFoiGravado() {
    ServiceRecord s = fixture::servico("010", "R");
    s.S_DE2 = "CURTA";
    s.S_TEM = "01:30";
    s.S_TOL = "S";
    s.S_ZKM = "S";
    s.S_CAR = "S";
    s.S_DIA = 3;
    s.S_OSE = "S";
    s.S_TET = Fixed::fromDouble(10000.5);
    // Each slot gets its own value, so swapped or shifted columns show up when read back: slot 0
    // holds "C01" and 1000, slot 1 holds "C02" and 1001. The floor ceilings follow the same idea
    // with 500.25, then 1000.5.
    for (int k = 0; k < ServiceLimits::Chassis; ++k) {
        s.S_CH[k] = QStringLiteral("C%1").arg(k + 1, 2, 10, QChar(u'0'));
        s.S_TE[k] = Fixed::fromInt(1000 + k);
    }
    for (int n = 0; n < ServiceLimits::Floors; ++n)
        s.S_PI[n] = Fixed::fromDouble(500.25 * (n + 1));
    s.S_NIVEL = "3";
    s.S_OMI = "S";
    s.S_ACAO1 = "TROCAR";
    s.S_ACAO2 = "VERIFICAR";
    s.S_DIAS = 180;
    QVERIFY(!fixture::incluiServico(db(), s));
    const auto lido = readService(db(), "010");
    QVERIFY(lido);
    QCOMPARE(lido->S_DE2, s.S_DE2);
    QCOMPARE(lido->S_TEM, s.S_TEM);
    QCOMPARE(lido->S_TIP, s.S_TIP);
    QCOMPARE(lido->S_TOL, s.S_TOL);
    QCOMPARE(lido->S_ZKM, s.S_ZKM);
    QCOMPARE(lido->S_CAR, s.S_CAR);
    QCOMPARE(lido->S_DIA, s.S_DIA);
    QCOMPARE(lido->S_OSE, s.S_OSE);
    QCOMPARE(lido->S_TET, s.S_TET);
    QCOMPARE(lido->S_CH, s.S_CH);
    QCOMPARE(lido->S_TE, s.S_TE);
    QCOMPARE(lido->S_PI, s.S_PI);
    QCOMPARE(lido->S_NIVEL, s.S_NIVEL);
    QCOMPARE(lido->S_OMI, s.S_OMI);
    QCOMPARE(lido->S_ACAO1, s.S_ACAO1);
    QCOMPARE(lido->S_ACAO2, s.S_ACAO2);
    QCOMPARE(lido->S_DIAS, s.S_DIAS);
    // An unregistered code reads as an empty optional and raises no error.
    QVERIFY(!readService(db(), "011"));
}

void TestServiceCatalogue::alteracaoCopiaSetorEGrupoNasAssociacoes() {
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010", "R")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("020", "N", "01", "02")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("030", "N", "01", "02")));
    // These two pairs put 020 on both sides: associated with 010 in the first, owner of 030 in the
    // second. The alteration must treat the two rows differently.
    QVERIFY(associateService(db(), "010", "020"));
    QVERIFY(associateService(db(), "020", "030"));

    // The record as read is kept apart from the edited copy because updateService takes both, the
    // earlier state first.
    const ServiceRecord lido020 = *readService(db(), "020");
    ServiceRecord s = lido020;
    s.S_SET = "07";
    s.S_GRU = "08";
    s.S_DE1 = "NOVA DESCRICAO";
    s.S_TET = Fixed::fromInt(15000);
    s.S_DIAS = 90;
    fixture::classificacoes(db(), {"07"}, {"08"});
    QCOMPARE(updateService(db(), lido020, s), std::nullopt);

    const auto lido = readService(db(), "020");
    QCOMPARE(lido->S_SET, QStringLiteral("07"));
    QCOMPARE(lido->S_DE1, QStringLiteral("NOVA DESCRICAO"));
    QCOMPARE(lido->S_TET, Fixed::fromInt(15000));
    QCOMPARE(lido->S_DIAS, 90);
    // Where 020 is the associated service its copies follow; its own rows keep their target's.
    db::Query q(db());
    q.exec(QStringLiteral("SELECT A_COD, A_SETA, A_GRUA FROM MANASSOC ORDER BY A_COD"));
    QVERIFY(q.next());
    // Code, sector and group are joined into one string: "010" + "07" + "08". The second row stays
    // "020" + "01" + "02", because it copies the classification of 030, which has not changed.
    QCOMPARE(q.text(0) + q.text(1) + q.text(2), QStringLiteral("0100708"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0) + q.text(1) + q.text(2), QStringLiteral("0200102"));
}

void TestServiceCatalogue::exclusaoApagaPlanoEAssociacoesProprias() {
    fixture::veiculo(db(), "001", "100");
    fixture::veiculo(db(), "002", "200", "V");
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("010", "R")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("020")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("030")));
    QVERIFY(associateService(db(), "020", "030")); // 020's own
    QVERIFY(associateService(db(), "010", "020")); // names 020 as the associated one
    db::execute(db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES (?, ?)", {"010", "020"});

    // The delete takes the record as read and not just its code.
    QCOMPARE(deleteService(db(), *readService(db(), "020")), std::nullopt);

    QVERIFY(!readService(db(), "020"));
    QCOMPARE(fixture::plano(db()),
             QStringList({"001/100/010", "001/100/030", "002/200/010", "002/200/030"}));
    // The owner column A_COD decides what goes. Rows that name 020 as the associated service stay,
    // in MANASSOC under A_CODA and in MANASSOCIA under A_ASS.
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOC WHERE A_COD = ?", {"020"}), 0);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOC WHERE A_CODA = ?", {"020"}), 1);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOCIA WHERE A_ASS = ?", {"020"}), 1);
    // The lists join the catalogue, so the stale association is no longer shown.
    QVERIFY(associatedServices(db(), "010", AssociationOrder::Code).isEmpty());
}

// What the registry's field exits refuse, the write refuses again whatever path filled the form
// (a chassis picked without its exit, an action pressed by its Alt letter while the field still
// has the keyboard): a chassis not in the catalogue or given twice, a sector or a group not
// registered. The refusal names the field and its tab; nothing is written.
void TestServiceCatalogue::escritaRecusaOQueASaidaRecusa_data() {
    // Here campo is the field that receives valor, recusado the field the refusal must name and
    // aba the tab it must carry: 2 for the chassis fields, -1 for sector and group.
    QTest::addColumn<bool>("alteracao");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("recusado");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("mensagem");
    // The four cases run once as an inclusion and once as an alteration, eight rows in all, so
    // both write paths are held to the same rules.
    for (const bool alteracao : {false, true}) {
        const char* op = alteracao ? "alteração" : "inclusão";
        QTest::addRow("%s, chassi desconhecido", op)
            << alteracao << "cha3"
            << "999"
            << "cha3" << 2 << "Atenção !  Chassi não encontrado";
        // The code itself is registered; it is refused because the test has already put 001 in
        // cha2.
        QTest::addRow("%s, chassi repetido", op) << alteracao << "cha7"
                                                 << "001"
                                                 << "cha7" << 2 << "Atenção !  Chassi já informado";
        QTest::addRow("%s, setor desconhecido", op) << alteracao << "setor"
                                                    << "77"
                                                    << "setor" << -1 << "Setor não encontrado";
        QTest::addRow("%s, grupo desconhecido", op) << alteracao << "grupo"
                                                    << "77"
                                                    << "grupo" << -1 << "Grupo não encontrado";
    }
}

void TestServiceCatalogue::escritaRecusaOQueASaidaRecusa() {
    QFETCH(bool, alteracao);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, recusado);
    QFETCH(int, aba);
    QFETCH(QString, mensagem);
    fixture::veiculo(db(), "001", "100");
    // Registering chassis 001 keeps cha2 valid, so the refusal can come only from the value under
    // test.
    db::execute(db(), "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', '001', "
                      "'VOLVO', 'B10M')");
    ServiceRecord s = fixture::servico("010");
    s.S_CH[1] = QStringLiteral("001"); // cha2
    // For an alteration the valid record is stored first and spoiled afterwards; the other way
    // round, this insert would already be refused.
    if (alteracao)
        QVERIFY(!insertService(db(), s));
    // Field names count from one and the array from zero: "cha3" gives 3 after the prefix is cut,
    // so slot 2, and "cha7" gives slot 6.
    if (campo == u"setor")
        s.S_SET = valor;
    else if (campo == u"grupo")
        s.S_GRU = valor;
    else
        s.S_CH[campo.mid(3).toInt() - 1] = valor;
    const std::optional<Refusal> r =
        alteracao ? updateService(db(), *readService(db(), "010"), s) : insertService(db(), s);
    QVERIFY(r);
    QCOMPARE(r->message, mensagem);
    QCOMPARE(r->field, recusado);
    QCOMPARE(r->tab, aba);
    // A refusal has to leave no transaction open, whichever check raised it.
    QVERIFY(!db().inTransaction());
    if (alteracao) {
        // The stored record must still hold the original sector and group, and slots 2 and 6, the
        // targets of cha3 and cha7, must still be empty.
        const std::optional<ServiceRecord> lido = readService(db(), "010");
        QCOMPARE(lido->S_SET, QStringLiteral("01"));
        QCOMPARE(lido->S_GRU, QStringLiteral("02"));
        QCOMPARE(lido->S_CH[2], QString());
        QCOMPARE(lido->S_CH[6], QString());
    } else {
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSERVI"), 0);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANKMSER"), 0);
    }
}

// The three flags say which types the service type admits; escolhido is the type picked earlier
// and fica the one in force afterwards.
void TestServiceCatalogue::tiposPorTipoDeServico_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("servicos");
    QTest::addColumn<bool>("revisoes");
    QTest::addColumn<bool>("tarefas");
    QTest::addColumn<AssociableType>("escolhido");
    QTest::addColumn<AssociableType>("fica");
    // A choice that is not admitted falls back: to services for a normal service, to tasks for a
    // task. An admitted choice is kept, as the next row shows.
    QTest::newRow("normal: revisões viram serviços")
        << "N" << true << false << true << AssociableType::Revisions << AssociableType::Services;
    QTest::newRow("normal: tarefas ficam")
        << "N" << true << false << true << AssociableType::Tasks << AssociableType::Tasks;
    QTest::newRow("revisão: tudo")
        << "R" << true << true << true << AssociableType::Revisions << AssociableType::Revisions;
    QTest::newRow("tarefa: só tarefas")
        << "T" << false << false << true << AssociableType::Services << AssociableType::Tasks;
}

void TestServiceCatalogue::tiposPorTipoDeServico() {
    QFETCH(QString, tipo);
    QFETCH(bool, servicos);
    QFETCH(bool, revisoes);
    QFETCH(bool, tarefas);
    QFETCH(AssociableType, escolhido);
    QFETCH(AssociableType, fica);
    const auto p = allowedTypes(tipo);
    QCOMPARE(p.contains(AssociableType::Services), servicos);
    QCOMPARE(p.contains(AssociableType::Revisions), revisoes);
    QCOMPARE(p.contains(AssociableType::Tasks), tarefas);
    QCOMPARE(chosenType(tipo, escolhido), fica);
}

void TestServiceCatalogue::associacaoSegueAsRegras_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("associado");
    QTest::addColumn<bool>("aceita");
    // The first letter of each code is its type.
    QTest::newRow("normal + serviço") << "N01"
                                      << "N02" << true;
    QTest::newRow("normal + tarefa") << "N01"
                                     << "T01" << true;
    // The rule has a direction: a normal service may not take a revision, while a revision may
    // take a normal service, as a later row shows.
    QTest::newRow("normal + revisão") << "N01"
                                      << "R01" << false;
    QTest::newRow("revisão + revisão") << "R01"
                                       << "R02" << true;
    QTest::newRow("revisão + serviço") << "R01"
                                       << "N01" << true;
    QTest::newRow("tarefa + tarefa") << "T01"
                                     << "T02" << true;
    QTest::newRow("tarefa + serviço") << "T01"
                                      << "N01" << false;
    // A revision is used because the type rule accepts a revision with a revision, so the refusal
    // here can come only from the two codes being equal.
    QTest::newRow("consigo mesmo") << "R01"
                                   << "R01" << false;
    // X99 is not among the services the test inserts. An unknown code on either side yields false,
    // not an exception.
    QTest::newRow("associado inexistente") << "N01"
                                           << "X99" << false;
    QTest::newRow("serviço inexistente") << "X99"
                                         << "N01" << false;
}

void TestServiceCatalogue::associacaoSegueAsRegras() {
    QFETCH(QString, codigo);
    QFETCH(QString, associado);
    QFETCH(bool, aceita);
    // The type is taken from the code's first letter, so "R02" is stored as type "R".
    for (const char* c : {"N01", "N02", "R01", "R02", "T01", "T02"})
        QVERIFY(
            !fixture::incluiServico(db(), fixture::servico(c, QString(QChar::fromLatin1(c[0])))));
    QCOMPARE(associateService(db(), codigo, associado), aceita);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOC"), aceita ? 1 : 0);
    if (aceita) // a pair is stored once
        QVERIFY(!associateService(db(), codigo, associado));
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOC"), aceita ? 1 : 0);
}

void TestServiceCatalogue::listasDeAssociacao() {
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("N01", "N", "03", "01")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("N02", "N", "01", "09")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("N03", "N", "02", "05")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("R01", "R")));
    QVERIFY(!fixture::incluiServico(db(), fixture::servico("T01", "T")));

    const auto codigos = [](const QList<ServiceRow>& l) {
        QStringList c;
        for (const auto& x : l)
            c << x.code;
        return c;
    };
    // Available: the chosen type, never the service itself, never one already associated.
    QCOMPARE(
        codigos(availableServices(db(), "N01", AssociableType::Services, AssociationOrder::Sector)),
        QStringList({"N02", "N03"}));
    // N03 leaves the available list once associated, so the next query finds N02 alone.
    QVERIFY(associateService(db(), "N01", "N03"));
    QCOMPARE(
        codigos(availableServices(db(), "N01", AssociableType::Services, AssociationOrder::Code)),
        QStringList({"N02"}));
    QCOMPARE(codigos(availableServices(db(), "N01", AssociableType::Tasks, AssociationOrder::Code)),
             QStringList({"T01"}));
    QVERIFY(associateService(db(), "N01", "N02"));
    QVERIFY(associateService(db(), "N01", "T01"));
    // T01 is sector 01 group 02, N02 01/09, N03 02/05.
    const auto associados = associatedServices(db(), "N01", AssociationOrder::Sector);
    // Sector decides first and group breaks the tie: T01 (01/02) comes before N02 (01/09), and N03
    // (02/05) is last.
    QCOMPARE(codigos(associados), QStringList({"T01", "N02", "N03"}));
    QCOMPARE(associados[1].sector, QStringLiteral("01"));
    QCOMPARE(associados[1].group, QStringLiteral("09"));
    QCOMPARE(associados[1].description, QStringLiteral("SERVICO N02"));
    // By group the order is 02, 05, 09, so N03 moves ahead of N02.
    QCOMPARE(codigos(associatedServices(db(), "N01", AssociationOrder::Group)),
             QStringList({"T01", "N03", "N02"}));
    // Takes a row of the list fetched above. Index 1 is N02 in that sector order, so N03 and T01
    // remain, here sorted by code.
    QCOMPARE(dissociateService(db(), "N01", associados[1]), std::nullopt);
    QCOMPARE(codigos(associatedServices(db(), "N01", AssociationOrder::Code)),
             QStringList({"N03", "T01"}));
}

void TestServiceCatalogue::consultaDoPicker() {
    // Descriptions are chosen to sort differently from the codes: both REVISAO texts precede
    // TROCA, so the default order is 002, 003, 001.
    ServiceRecord a = fixture::servico("001", "N", "01", "05");
    a.S_DE1 = "TROCA DE OLEO";
    ServiceRecord b = fixture::servico("002", "R", "02", "03");
    b.S_DE1 = "REVISAO 10%";
    ServiceRecord c = fixture::servico("003", "T", "03", "01");
    c.S_DE1 = "REVISAO GERAL";
    for (const ServiceRecord& s : {a, b, c})
        QVERIFY(!fixture::incluiServico(db(), s));
    const auto codigos = [&](const ServiceFilter& f) {
        QStringList out;
        for (const auto& l : serviceLookup(db(), f))
            out << l.code;
        return out;
    };
    ServiceFilter f;
    QCOMPARE(codigos(f), QStringList({"002", "003", "001"})); // every service, by description
    f.description = "REVISAO 10%";
    QCOMPARE(codigos(f), QStringList({"002"}));
    // As a wildcard the underscore would match the blank after REVISAO and find both 002 and 003;
    // taken literally it finds nothing.
    f.description = "REVISAO_";
    QVERIFY(codigos(f).isEmpty()); // wildcards are literal
    f.description.clear();
    // An upper limit works without a lower one: groups 03 and 01 pass, 05 does not.
    f.lastGroup = "03";
    QCOMPARE(codigos(f), QStringList({"002", "003"}));
    // The type is added to the group limit still set, so the filters combine and 003 alone is
    // left.
    f.type = ServiceLookupType::Task;
    QCOMPARE(codigos(f), QStringList({"003"}));
    // Resets the whole filter, or the earlier type and group limit would still narrow the sector
    // query.
    f = {};
    f.firstSector = "02";
    f.order = ServiceLookupOrder::Sector;
    QCOMPARE(codigos(f), QStringList({"002", "003"}));
}

// The description filter ignores case in accented letters too, alike on every server; it does not
// take an unaccented letter for an accented one.
void TestServiceCatalogue::descriptionFilterFoldsAccentedLetters_data() {
    // Here typed is the filter text and found the exact list of codes expected, empty when nothing
    // should match.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QStringList brake{QStringLiteral("001")};
    QTest::newRow("lower case") << QStringLiteral("manutenção") << brake;
    // Reaches past the blank into the next word, so the prefix is matched over the whole
    // description and not word by word.
    QTest::newRow("mixed case") << QStringLiteral("Manutenção f") << brake;
    QTest::newRow("upper case") << QStringLiteral("MANUTENÇÃO") << brake;
    QTest::newRow("accent in the middle") << QStringLiteral("revisão elé") << QStringList{"002"};
    // Folding covers case and leaves accents alone, so the plain spelling must find nothing.
    QTest::newRow("no accent") << QStringLiteral("manutencao") << QStringList{};
}

void TestServiceCatalogue::descriptionFilterFoldsAccentedLetters() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ServiceRecord a = fixture::servico("001", "N", "01", "05");
    a.S_DE1 = QStringLiteral("MANUTENÇÃO FREIO");
    ServiceRecord b = fixture::servico("002", "N", "01", "05");
    b.S_DE1 = QStringLiteral("REVISÃO ELÉTRICA");
    for (const ServiceRecord& s : {a, b})
        QVERIFY(!fixture::incluiServico(db(), s));
    ServiceFilter f;
    f.description = typed;
    QStringList codes;
    for (const auto& l : serviceLookup(db(), f))
        codes << l.code;
    // The whole list is compared, so an extra match fails the test as surely as a missing one.
    QCOMPARE(codes, found);
}

DARVO_TEST(TestServiceCatalogue)

} // namespace test_service_catalogue

#include "test_service_catalogue.moc"
