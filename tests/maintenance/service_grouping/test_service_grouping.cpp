/*
 * Checks the functions that validate a revision and group, list and ungroup services under it,
 * calling them directly on a database without a form. Before each test a new database receives
 * four services, and the table-driven tests compare the outcome of each call with the rows it
 * leaves in MANASSOCIA. The database lives only from init to cleanup, so the accessor that
 * dereferences it must not be used outside that span.
 */
#include "db/error_policy.h"
#include "maintenance/service_grouping/service_grouping.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"

#include <QtTest>
#include <memory>

// The data table keeps its cells as QVariant, so the enum must be known as a metatype before it
// can be a column. The macro specialises a global template and therefore stays outside the
// namespaces.
Q_DECLARE_METATYPE(maintenance::GroupingResult)

namespace test_service_grouping {

using namespace maintenance;

using fixture::conta;

// Services grouped under a periodic revision.
class TestServiceGrouping : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void revisaoDigitada_data();
    void revisaoDigitada();
    void agrupamento_data();
    void agrupamento();
    void listasOrdenadas();
    void removerOUltimo();

private:
    std::unique_ptr<TestDb> t_;
    db::Database& db() { return t_->db(); }
    // Keeps the order of the rows, so one comparison checks both which services are listed and how
    // they are sorted.
    QStringList codigos(const QList<GroupingRow>& l) {
        QStringList c;
        for (const auto& x : l)
            c << x.code;
        return c;
    }
};

void TestServiceGrouping::init() {
    // The notice handler is static state shared by the whole program; an empty body keeps a
    // reported database error from reaching the default handling during the test.
    db::ErrorPolicy::setNotice([](db::Database&, const QString&) {});
    t_ = std::make_unique<TestDb>();
    // The first letter of each code is its type.
    for (const char* c : {"R01", "R02", "N01", "T01"}) {
        // The type is cut from the code: "R01" gives "R", "T01" gives "T".
        ServiceRecord s = fixture::servico(c, QString(QChar::fromLatin1(c[0])));
        QVERIFY(!fixture::incluiServico(db(), s));
    }
}

void TestServiceGrouping::cleanup() {
    // The database goes first, so the silent handler is still in place while it closes.
    t_.reset();
    db::ErrorPolicy::setNotice({});
}

void TestServiceGrouping::revisaoDigitada_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("revisão") << "R01"
                             << "";
    QTest::newRow("serviço normal") << "N01"
                                    << "Indique um Serviço de Revisão Periódica";
    QTest::newRow("tarefa") << "T01"
                            << "Indique um Serviço de Revisão Periódica";
    QTest::newRow("não cadastrado") << "X99"
                                    << "Serviço/Agregado não encontrado !";
}

void TestServiceGrouping::revisaoDigitada() {
    QFETCH(QString, codigo);
    QFETCH(QString, recusa);
    // A typed code gives a result even when it is refused; the reason is then in its refusal. Only
    // the blank code at the end of this test gives no result at all.
    const auto r = checkRevision(db(), codigo);
    QVERIFY(r);
    QCOMPARE(fixture::message(r->refusal), recusa);
    QCOMPARE(r->accepted(), recusa.isEmpty());
    if (r->accepted())
        QCOMPARE(r->description, QStringLiteral("SERVICO R01"));
    QVERIFY(!checkRevision(db(), "   "));
}

void TestServiceGrouping::agrupamento_data() {
    QTest::addColumn<QString>("revisao");
    QTest::addColumn<QString>("servico");
    QTest::addColumn<GroupingResult>("resultado");
    // The total of rows after both calls of the test: 1 from the first grouping, plus 1 when the
    // second call groups.
    QTest::addColumn<qint64>("linhas");
    // R01 already groups N01.
    QTest::newRow("novo") << "R01"
                          << "T01" << GroupingResult::Grouped << qint64(2);
    QTest::newRow("já agrupado") << "R01"
                                 << "N01" << GroupingResult::AlreadyGrouped << qint64(1);
    // A pair is a duplicate only when both codes match, so N01 under R02 adds a second row.
    QTest::newRow("o mesmo em outra revisão") << "R02"
                                              << "N01" << GroupingResult::Grouped << qint64(2);
    QTest::newRow("a revisão sob si mesma") << "R01"
                                            << "R01" << GroupingResult::Grouped << qint64(2);
    QTest::newRow("revisão vazia") << "   "
                                   << "T01" << GroupingResult::NoRevision << qint64(1);
    QTest::newRow("código que não é revisão") << "N01"
                                              << "T01" << GroupingResult::NoRevision << qint64(1);
    // The service picked from a grid read before another workstation deleted it.
    QTest::newRow("serviço que não existe") << "R01"
                                            << "X99" << GroupingResult::NoService << qint64(1);
}

void TestServiceGrouping::agrupamento() {
    QFETCH(QString, revisao);
    QFETCH(QString, servico);
    QFETCH(GroupingResult, resultado);
    QFETCH(qint64, linhas);
    QCOMPARE(groupService(db(), "R01", "N01"), GroupingResult::Grouped);
    QCOMPARE(groupService(db(), revisao, servico), resultado);
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOCIA"), linhas);
    // Looks for a row without a revision, whether its code was stored empty or null; the blank
    // revision row of the table would show up here.
    QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOCIA WHERE A_COD = ? OR A_COD IS NULL", {""}),
             0);
    // Holds for the refusals as well: a call that stops early must not leave its transaction open
    // for the next one.
    QVERIFY(!db().inTransaction());
}

void TestServiceGrouping::listasOrdenadas() {
    ServiceRecord s = *readService(db(), "T01");
    // The other descriptions begin with "SERVICO", so this one moves T01 from last place by code
    // to first by description, which lets the two orders be told apart.
    s.S_DE1 = "A PRIMEIRA";
    // The update takes the record as it was read and the record as changed; an empty result means
    // it was not refused.
    QCOMPARE(updateService(db(), *readService(db(), "T01"), s), std::nullopt);
    // Every service is available, of every type, the revision included.
    QCOMPARE(codigos(servicesToGroup(db(), GroupingOrder::Code)),
             QStringList({"N01", "R01", "R02", "T01"}));
    QCOMPARE(codigos(servicesToGroup(db(), GroupingOrder::Description)),
             QStringList({"T01", "N01", "R01", "R02"}));
    QCOMPARE(codigos(servicesToGroup(db(), GroupingOrder::Type)),
             QStringList({"N01", "R01", "R02", "T01"}));
    // Grouped in the reverse of code order, so the sorted lists below cannot come from the order
    // of insertion.
    for (const char* c : {"T01", "R02", "N01"})
        QCOMPARE(groupService(db(), "R01", c), GroupingResult::Grouped);
    QCOMPARE(codigos(groupedServices(db(), "R01", GroupingOrder::Code)),
             QStringList({"N01", "R02", "T01"}));
    QCOMPARE(codigos(groupedServices(db(), "R01", GroupingOrder::Description)),
             QStringList({"T01", "N01", "R02"}));
    const auto porTipo = groupedServices(db(), "R01", GroupingOrder::Type);
    QCOMPARE(codigos(porTipo), QStringList({"N01", "R02", "T01"}));
    // The third row is T01; its type and its changed description come from the service, not from
    // the grouping.
    QCOMPARE(porTipo[2].type, QStringLiteral("T"));
    QCOMPARE(porTipo[2].description, QStringLiteral("A PRIMEIRA"));
    // R02 is grouped under R01 but groups nothing itself: the relation runs one way.
    QVERIFY(groupedServices(db(), "R02", GroupingOrder::Code).isEmpty());
}

// Removing the last grouping empties the list but leaves the revision's own service stored, still
// of type R.
void TestServiceGrouping::removerOUltimo() {
    QCOMPARE(groupService(db(), "R01", "N01"), GroupingResult::Grouped);
    QCOMPARE(ungroupService(db(), "R01", "N01"), std::nullopt);
    QVERIFY(groupedServices(db(), "R01", GroupingOrder::Code).isEmpty());
    QVERIFY(readService(db(), "R01"));
    QCOMPARE(readService(db(), "R01")->S_TIP, QStringLiteral("R"));
}

DARVO_TEST(TestServiceGrouping)

} // namespace test_service_grouping

#include "test_service_grouping.moc"
