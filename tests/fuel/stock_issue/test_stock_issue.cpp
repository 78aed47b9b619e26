// The stock issue of a day's fuellings: the day per vehicle and tanks, the checks of the stock
// side, and the exit documents written in either mode, all or nothing.

#include "core/clock.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/transaction.h"
#include "fuel/shared/stock_documents.h"
#include "fuel/stock_issue/stock_issue.h"
#include "shared/stock_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QMutex>
#include <QTest>

namespace test_stock_issue {

using fixture::fx;

namespace {

// The day issued. It lies before the fixed clock's 1 April 2024, so the date of an exit and the
// date it was generated differ, and a mix-up of the two shows.
const QDate D(2024, 3, 5);

// Vehicle 1001 twice from the same tanks (diesel, top-up oil, ARLA), vehicle 1002 diesel only.
void day(db::Database& db) {
    // For D this comes to 120 litres of diesel, 2 of top-up oil and 10 of ARLA for vehicle 1001,
    // and 50 of diesel for 1002. The 999 litres of the next day would show at once if an issue
    // reached past its day.
    fixture::fuelling(db, D, {.car = "1001", .seq = 1, .odi = 100, .rep = 2, .arl = 10});
    fixture::fuelling(db, D, {.car = "1001", .seq = 2, .odi = 20});
    fixture::fuelling(db, D, {.car = "1002", .seq = 1, .odi = 50});
    fixture::fuelling(db, D.addDays(1), {.car = "1002", .seq = 1, .odi = 999});
}

fuel::IssueRequest generation(db::Database& db, const QString& company = QStringLiteral("001"),
                              const QDate& day = D) {
    return fixture::issueRequest(db, company, day);
}

// One text per row: vehicle, diesel and lubricant warehouse, then the eight quantities in the
// order of the product index used throughout these tests, where 0 is diesel, 1 top-up oil, 6 water
// and 7 ARLA.
QString rows(const fuel::IssueDay& d) {
    QStringList out;
    for (const fuel::IssueRow& l : d.rows) {
        QStringList q;
        for (const Fixed& f : l.quantity)
            q << f.toString(1);
        out << l.vehicle + u' ' + l.dieselWarehouse + u'/' + l.lubricantWarehouse + u' ' +
                   q.join(u',');
    }
    return out.join(QStringLiteral("; "));
}

// The messages of a list of refusals, in order.
QStringList messages(const QList<Refusal>& refusals) {
    // Leaves out the field of the refusals. The tests that care which field is named compare the
    // Refusal itself.
    QStringList m;
    for (const Refusal& r : refusals)
        m << r.message;
    return m;
}

} // namespace

// The tests follow the form's order: the request is built, checkIssue returns the refusals,
// issueAlreadyMade gives the question about an earlier issue, and writeIssue writes or returns why
// it did not. writeIssue checks again for itself, so several tests pass the first steps, then
// change the database or the request and expect the refusal from the last. An empty optional from
// writeIssue means the issue was written.
class TestStockIssue : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture::aprilFirstMorning(); }
    void cleanup() { Clock::setFixed({}); }

    // A vehicle fuelled from two diesel tanks fills two rows; one that took only ARLA is listed;
    // a group with nothing to issue is not.
    void dayPerVehicleAndTanks() {
        TestDb t;
        fixture::stockSide(t.db());
        // Points to warehouse ZZZ, which the day shows as XXX. Tank 009, used further down and not
        // set up here, shows its own code instead, so the two conditions can be told apart in the
        // list.
        fixture::tank(t.db(), "003", "D", "ZZZ");
        fixture::fuelling(t.db(), D, {.car = "1001", .seq = 1, .odi = 10});
        fixture::fuelling(t.db(), D, {.car = "1001", .seq = 2, .dta = "003", .odi = 5});
        fixture::fuelling(t.db(), D, {.car = "1002", .seq = 1, .dta = "", .rta = "", .arl = 7});
        // Has a value in hkm and in none of the eight quantities, so 1003 is absent from the rows
        // expected.
        fixture::fuelling(t.db(), D, {.car = "1003", .seq = 1, .hkm = 100});
        fixture::fuelling(t.db(), D, {.car = "1004", .seq = 1, .dta = "009", .odi = 1});
        const fuel::IssueDay d = fuel::loadDay(t.db(), "001", D);
        QCOMPARE(rows(d), QString("1001 D01/L01 10.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0; "
                                  "1001 XXX/L01 5.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0; "
                                  "1002 / 0.0,0.0,0.0,0.0,0.0,0.0,0.0,7.0; "
                                  "1004 009/L01 1.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0"));
        // 10 + 5 + 1 = 16: the rows of tanks 003 and 009 count in the totals too.
        QCOMPARE(d.totals[0], fx(16));
        QCOMPARE(d.totals[7], fx(7));
    }

    void numbering() {
        TestDb t;
        fixture::stockSide(t.db());
        // The numbers are asked for inside a transaction, as a generation does, and it is left
        // uncommitted, so the test uses none of them up.
        db::Transaction tr(t.db());
        // The stock system's "_" document sorts above the digits and must not restart the series.
        QCOMPARE(fuel::nextDocumentNumber(t.db(), "001", "D01"), QString("0000000042"));
        // Series run per warehouse and per company: 42 follows the fixture's 41 for company 001 in
        // D01, while L01, and D01 for company 002, start at 1.
        QCOMPARE(fuel::nextDocumentNumber(t.db(), "001", "L01"), QString("0000000001"));
        QCOMPARE(fuel::nextDocumentNumber(t.db(), "002", "D01"), QString("0000000001"));
        // A document number of the series that is not a number never restarts it.
        db::execute(t.db(), "UPDATE ESTSAIDA SET S_DOC = 'A000000041' WHERE S_EMP = '001' AND "
                            "S_ALM = 'D01' AND S_DOC = '0000000041'");
        // A last number that cannot be read raises an error, since starting again at 1 could hand
        // out numbers already in use.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 fuel::nextDocumentNumber(t.db(), "001", "D01"));
    }

    void bothModes_data() {
        QTest::addColumn<QString>("cc1");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("movements");
        QTest::addColumn<QStringList>("balances");
        // A document here gathers what one vehicle took, under one number across warehouses: 42
        // has D01's diesel and ARLA and L01's oil, worth 120 x 5 + 2 x 20 + 10 x 3 = 670. A
        // movement also keeps the balance it found, so the second vehicle's diesel shows what the
        // first left, 1000 - 120 = 880.
        QTest::newRow("per vehicle")
            << QString()
            << QStringList{"D01 0000000042 1001  670.00 000123 0A",
                           "D01 0000000043 1002  250.00 000123 0A"}
            << QStringList{"D01 0000000042 01-01-0001 120.0 5.00 - 1001 1000.0 - 6",
                           "L01 0000000042 02-01-0001 2.0 20.00 - 1001 300.0 - 6",
                           "D01 0000000042 03-01-0001 10.0 3.00 - 1001 100.0 - 6",
                           "D01 0000000043 01-01-0001 50.0 5.00 - 1002 880.0 - 6"}
            << QStringList{"D01 01-01-0001 830.0 4150.0", "D01 02-01-0001 300.0 0.0",
                           "D01 03-01-0001 90.0 270.0", "L01 02-01-0001 198.0 3960.0"};
        // Diesel and ARLA have cost centres, top-up oil has none and is not issued.
        QTest::newRow("per cost centre")
            << QString("0101")
            << QStringList{"D01 0000000042  0101 850.00 000123 0A",
                           "D01 0000000043  0108 30.00 000123 0A"}
            << QStringList{"D01 0000000042 01-01-0001 170.0 5.00 0101 - 1000.0 - 6",
                           "D01 0000000043 03-01-0001 10.0 3.00 0108 - 100.0 - 6"}
            << QStringList{"D01 01-01-0001 830.0 4150.0", "D01 02-01-0001 300.0 0.0",
                           "D01 03-01-0001 90.0 270.0", "L01 02-01-0001 200.0 0.0"};
    }
    void bothModes() {
        QFETCH(QString, cc1);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, movements);
        QFETCH(QStringList, balances);
        TestDb t;
        fixture::stockSide(t.db());
        // An empty first cost centre is what selects the per-vehicle mode, so ARLA gets a centre
        // of its own just in the other mode.
        fixture::issueParameters(t.db(), cc1, cc1.isEmpty() ? QString() : QString("0108"));
        day(t.db());
        fuel::IssueRequest g = generation(t.db());
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)), QStringList());
        QList<fuel::IssuedDocument> written;
        QCOMPARE(fuel::writeIssue(t.db(), g, &written), std::optional<QString>());
        QCOMPARE(fixture::exitHeaders(t.db()), headers);
        // What the generation made, as its message names it.
        QStringList made;
        for (const fuel::IssuedDocument& d : written)
            made << d.warehouse + u' ' + d.document;
        // Cuts the header to its first two words, warehouse and number. With the equal sizes
        // demanded below, finding each header means that both lists name the same documents, in
        // whatever order.
        for (const QString& h : headers)
            QVERIFY2(made.contains(h.section(u' ', 0, 1)), qPrintable(made.join(u',')));
        QCOMPARE(made.size(), headers.size());
        QCOMPARE(fixture::exitMovements(t.db()), movements);
        QCOMPARE(fixture::itemBalances(t.db()), balances);
        // M_DGR holds the day of the generation, the clock's 1 April, and not the 5 March of the
        // exit.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM WHERE M_DGR = ?",
                                {QDate(2024, 4, 1)}),
                 movements.size());
    }

    // The message of a generation names what it made, the numbers of each warehouse from the
    // first to the last; one that made nothing says so instead of success.
    void doneNamesTheDocuments_data() {
        QTest::addColumn<QStringList>("documents"); // "warehouse document"
        QTest::addColumn<QString>("said");
        QTest::newRow("one") << QStringList{"D01 0000000042"}
                             << fuel::IssuesDone +
                                    QStringLiteral("\nDocumento 0000000042 do almoxarifado D01.");
        // The numbers of D01 are gathered although D02 stands between them, and the warehouses
        // keep the order in which they first appear. A single number is written alone, several as
        // first and last.
        QTest::newRow("two warehouses")
            << QStringList{"D01 0000000042", "D02 0000000007", "D01 0000000043", "D01 0000000044"}
            << fuel::IssuesDone +
                   QStringLiteral("\nDocumentos 0000000042 a 0000000044 do almoxarifado D01."
                                  "\nDocumento 0000000007 do almoxarifado D02.");
        QTest::newRow("none") << QStringList{} << fuel::NoIssueMade;
    }
    void doneNamesTheDocuments() {
        QFETCH(QStringList, documents);
        QFETCH(QString, said);
        QList<fuel::IssuedDocument> made;
        // The document comes first in IssuedDocument, the reverse of the text in the data rows.
        for (const QString& d : documents)
            made.append({d.section(u' ', 1), d.section(u' ', 0, 0)});
        QCOMPARE(fuel::issuesDone(made), said);
    }

    // The last cost instead of the average price when the company says so.
    void costBasis() {
        TestDb t;
        fixture::stockSide(t.db());
        fixture::issueParameters(t.db(), {}, {});
        // Switches the cost to the last one: 6 instead of the average 5 for diesel, and 4 instead
        // of 3 for ARLA. The averages are the prices seen in bothModes.
        db::execute(t.db(), "UPDATE CTBPARA2 SET E_SFC = '1'");
        // Quantities of zero keep shortages out of it; the call still returns the cost and the
        // balance per product.
        const fuel::StockValidation v = fuel::validateIssue(
            t.db(), "001", "D01", D, fuel::readStockParameters(t.db()).items, fuel::PerProduct{});
        QCOMPARE(v.unitCost[0], fx(6));
        QCOMPARE(v.unitCost[7], fx(4));
        QCOMPARE(v.balance[0], fx(1000));
    }

    void validation_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("dieselBalance");
        QTest::addColumn<double>("diesel");
        QTest::addColumn<double>("water");
        QTest::addColumn<double>("arla");
        QTest::addColumn<QStringList>("refusals");
        const QString tail = "\nProcesso não realizado.";
        // 100 - 100.5 is below zero and refused. The next data row issues exactly what there is
        // and passes, so a balance of zero is allowed.
        QTest::newRow("diesel short")
            << D << 100.0 << 100.5 << 0.0 << 0.0
            << QStringList{"Saldo de Oleo Diesel ficaria negativo" + tail};
        QTest::newRow("diesel exact") << D << 100.5 << 100.5 << 0.0 << 0.0 << QStringList();
        // Water asks for 5 with 1 in stock and ARLA for 500 with 100. Both are reported, whereas
        // in the next data row a shortage of diesel ends the check and ARLA's is not mentioned.
        QTest::newRow("water and ARLA short")
            << D << 100.0 << 0.0 << 5.0 << 500.0
            << QStringList{"Saldo de Agua ficaria negativo" + tail,
                           "Saldo de Arla ficaria negativo" + tail};
        QTest::newRow("diesel stops before ARLA")
            << D << 1.0 << 2.0 << 0.0 << 500.0
            << QStringList{"Saldo de Oleo Diesel ficaria negativo" + tail};
        QTest::newRow("future") << QDate(2024, 4, 2) << 100.0 << 1.0 << 0.0 << 0.0
                                << QStringList{"Data de Saída superior a data atual !"};
        // Lies before the 1 February put in E_COM below. D passes under the same settings although
        // it is 27 days behind the clock, so being older than today is not in itself what refuses
        // a day.
        QTest::newRow("retroactive")
            << QDate(2024, 1, 5) << 100.0 << 1.0 << 0.0 << 0.0
            << QStringList{"Atenção !  De acordo com parâmetros estabelecidos no Sistema de "
                           "Estoque,\nnão é permitido lançamentos retroativos"};
    }
    void validation() {
        QFETCH(QDate, day);
        QFETCH(double, dieselBalance);
        QFETCH(double, diesel);
        QFETCH(double, water);
        QFETCH(double, arla);
        QFETCH(QStringList, refusals);
        TestDb t;
        fixture::stockSide(t.db());
        db::execute(t.db(), "UPDATE ESTITEM SET IE_SA = ? WHERE IE_AL = 'D01' AND IE_CO = ?",
                    {dieselBalance, fixture::Diesel});
        db::execute(t.db(), "UPDATE CTBPARA2 SET E_ALR = '0', E_TOL = 10, E_COM = ?",
                    {QDate(2024, 2, 1)});
        fixture::stockItem(t.db(), "D01", "04-01-0001", 1, 1, 1);
        // Items and totals share the product index. The products left without an item here have a
        // total of zero as well, so no stock is asked of them.
        fuel::TextPerProduct items{fixture::Diesel, {},           {}, {}, {}, {},
                                   "04-01-0001",    fixture::Arla};
        fuel::PerProduct totals{};
        totals[0] = fx(diesel);
        totals[6] = fx(water);
        totals[7] = fx(arla);
        QCOMPARE(messages(fuel::validateIssue(t.db(), "001", "D01", day, items, totals).refusals),
                 refusals);
    }

    // Per vehicle, diesel and top-up oil leave the warehouses of the tanks they came from, which
    // need not be the exit warehouse: one that would go below zero refuses the issue in the
    // form's checks, before anything starts, naming the warehouse and the item; and again under
    // its lock when another workstation took that stock after the checks. Per cost centre
    // everything leaves the exit warehouse and the tanks' warehouses are not looked at.
    void tankWarehouseShort_data() {
        QTest::addColumn<QString>("cc1");
        QTest::addColumn<double>("diesel"); // in D02, the diesel tank's warehouse
        QTest::addColumn<double>("topUp");  // in L01, the lubricant tank's
        QTest::addColumn<QString>("refusal");
        const QString tail = "\nProcesso não realizado.";
        // The day takes 100 + 50 = 150 of diesel from D02 and 2 of oil from L01. The 149.5 here
        // and the 1.5 in the next data row are half a litre short, while 150 and 2 empty the
        // warehouses and pass.
        QTest::newRow("diesel tank's warehouse short")
            << QString() << 149.5 << 2.0
            << "Saldo de Oleo Diesel do almoxarifado D02 (item 01-01-0001) ficaria negativo" + tail;
        QTest::newRow("lubricant tank's warehouse short")
            << QString() << 150.0 << 1.5
            << "Saldo de Óleo de Reposição do almoxarifado L01 (item 02-01-0001) ficaria negativo" +
                   tail;
        QTest::newRow("both cover the day") << QString() << 150.0 << 2.0 << QString();
        // The exit warehouse has to cover the diesel here, so 10 in D02 and nothing in L01 do not
        // matter.
        QTest::newRow("per cost centre") << QString("0101") << 10.0 << 0.0 << QString();
    }
    void tankWarehouseShort() {
        QFETCH(QString, cc1);
        QFETCH(double, diesel);
        QFETCH(double, topUp);
        QFETCH(QString, refusal);
        TestDb t;
        db::Database& db = t.db();
        fixture::stockSide(db);
        fixture::issueParameters(db, cc1, {});
        fixture::yardWarehouse(db);
        fixture::fuelling(db, D, {.car = "1001", .dta = "003", .odi = 100, .rep = 2});
        fixture::fuelling(db, D, {.car = "1002", .dta = "003", .odi = 50});
        // Sets both tank warehouses in one call, so the test can play another workstation's
        // withdrawal between the checks and the write.
        const auto holding = [&](double d02, double l01) {
            db::execute(db, "UPDATE ESTITEM SET IE_SA = ? WHERE IE_AL = 'D02' AND IE_CO = ?",
                        {d02, fixture::Diesel});
            db::execute(db, "UPDATE ESTITEM SET IE_SA = ? WHERE IE_AL = 'L01' AND IE_CO = ?",
                        {l01, fixture::TopUp});
        };
        holding(diesel, topUp);
        fuel::IssueRequest g = generation(db);
        QCOMPARE(messages(fuel::checkIssue(db, g)),
                 refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The cases with enough stock end in a real write; what follows is for a shortage.
        if (refusal.isEmpty()) {
            QCOMPARE(fuel::writeIssue(db, g), std::optional<QString>());
            return;
        }
        // Checked while the tanks' warehouses held enough; taken since from another workstation.
        holding(1000, 1000);
        fuel::IssueRequest checked = generation(db);
        QCOMPARE(messages(fuel::checkIssue(db, checked)), QStringList());
        // The request has passed its checks with 1000 in both warehouses, and now the stock drops
        // to the figures of the data row. The refusal from writeIssue must be word for word the
        // one checkIssue gave above.
        holding(diesel, topUp);
        QCOMPARE(fuel::writeIssue(db, checked), std::optional<QString>(refusal));
        QCOMPARE(fixture::exitHeaders(db), QStringList());
        QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM ESTMOVIM"), 0);
    }

    // The checks before the generation, in order; none writes anything.
    void checksBeforeGenerating() {
        TestDb t;
        fixture::stockSide(t.db());
        fixture::issueParameters(t.db(), {}, {});
        fixture::tank(t.db(), "003", "D", "ZZZ");
        // Two vehicles use tank 003, whose warehouse does not count as one, and a third uses tank
        // 009, which is not set up: the 2 and the 1 in the message further down. Both conditions
        // hold from the start, so the refusals that come before it show that the requester and
        // then the item are looked at first, and that the first kind found ends the check.
        fixture::fuelling(t.db(), D, {.car = "1001", .seq = 1, .dta = "003", .odi = 10});
        fixture::fuelling(t.db(), D, {.car = "1002", .seq = 1, .dta = "009", .odi = 10});
        fixture::fuelling(t.db(), D, {.car = "1003", .seq = 1, .dta = "003", .odi = 10});
        fuel::IssueRequest g = generation(t.db());
        g.requester.clear();
        QCOMPARE(fuel::checkIssue(t.db(), g),
                 (QList<Refusal>{{"fun", "Indique o Número de Registro do requisitante"}}));
        g.requester = QStringLiteral("000123");
        // The item's input mask with nothing typed in it; it has to count as no item although the
        // text is not empty.
        g.items[0] = QStringLiteral("  -  -    ");
        QCOMPARE(fuel::checkIssue(t.db(), g),
                 (QList<Refusal>{{"mat1", "Indique Item de Estoque para ÓLEO DIESEL"}}));
        g.items[0] = fixture::Diesel;
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)),
                 QStringList{"Impossibilidade de continuar, porque:\n\nExistem 1 abastecimentos "
                             "que não possuem tanque de Diesel\nExistem 2 abastecimentos que não "
                             "possuem Almoxarifado associado ao Tanque de Diesel"});
        // Swaps in a day without fuellings. With no rows there is no tank to complain of, so the
        // message is another one.
        g.movements = fuel::loadDay(t.db(), "001", D.addDays(3));
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)),
                 QStringList{"Não existe movimentação de Abastecimento nesta data"});
        QCOMPARE(fixture::exitHeaders(t.db()), QStringList());
    }

    // What the form's exits and "&Procurar" refuse, the generation refuses again inside its
    // transaction, whatever path passed them by (an item, cost centre or requester typed and the
    // button pressed while the field still has the keyboard): nothing is written.
    void writeChecksWhatItWrites_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("all known") << ""
                                   << "";
        QTest::newRow("requester unknown") << "requester" << fuel::EmployeeNotFound;
        QTest::newRow("cost centre unknown") << "cost centre" << fuel::CostCentreNotFound;
        QTest::newRow("item closed in the month") << "closed item"
                                                  << "Item: 01-01-0001 Encontra-se fechado";
    }
    void writeChecksWhatItWrites() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDb t;
        fixture::stockSide(t.db());
        fixture::issueParameters(t.db(), {}, {});
        day(t.db());
        fuel::IssueRequest g = generation(t.db());
        // The request passes here as it stands. The change comes afterwards, so the refusal below
        // can come from writeIssue and not from the form's checks.
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)), QStringList());
        const QStringList balances = fixture::itemBalances(t.db());
        if (change == u"requester")
            g.requester = QStringLiteral("000999");
        else if (change == u"cost centre")
            g.costCentres[0] = QStringLiteral("9999");
        else if (change == u"closed item")
            db::execute(t.db(),
                        "INSERT INTO ESTFECHAMENTO (EF_ALM, EF_COM, EF_COD) VALUES ('D01', "
                        "'202403', ?)",
                        {fixture::Diesel});
        // An accepted issue returns no text, which value_or makes equal to the empty refusal of
        // the first data row.
        QCOMPARE(fuel::writeIssue(t.db(), g).value_or(QString()), refusal);
        if (refusal.isEmpty())
            return;
        QCOMPARE(fixture::exitHeaders(t.db()), QStringList());
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM"), 0);
        QCOMPARE(fixture::itemBalances(t.db()), balances);
    }

    // The first failure rolls every document back and says which statement failed.
    void failureRollsEverythingBack() {
        TestDb t;
        fixture::stockSide(t.db());
        fixture::issueParameters(t.db(), {}, {});
        day(t.db());
        // The trigger refuses the movement of vehicle 1002, which is in the second document, so
        // vehicle 1001's is written by then and the rollback has something to undo. PostgreSQL
        // needs a function for it, while SQLite takes the statement in the trigger itself.
        if (t.postgres()) {
            db::execute(t.db(), "CREATE FUNCTION recusa() RETURNS trigger AS $$ BEGIN IF "
                                "NEW.M_CAR = '1002' THEN RAISE EXCEPTION 'recusado'; END IF; "
                                "RETURN NEW; END $$ LANGUAGE plpgsql");
            db::execute(t.db(), "CREATE TRIGGER recusa BEFORE INSERT ON ESTMOVIM FOR EACH ROW "
                                "EXECUTE FUNCTION recusa()");
        } else {
            db::execute(t.db(), "CREATE TRIGGER recusa BEFORE INSERT ON ESTMOVIM WHEN NEW.M_CAR "
                                "= '1002' BEGIN SELECT RAISE(ABORT, 'recusado'); END");
        }
        fuel::IssueRequest g = generation(t.db());
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)), QStringList());
        db::ErrorPolicy::Quiet quiet;
        const std::optional<QString> failure = fuel::writeIssue(t.db(), g);
        QVERIFY(failure);
        // Compares the message up to its line break; the text after it comes from the database and
        // may differ between the two.
        QVERIFY2(failure->startsWith("<2> Erro de inclusão em ESTMOVIM\n"), qPrintable(*failure));
        QCOMPARE(fixture::exitHeaders(t.db()), QStringList());
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM"), 0);
        // Diesel is back at 1000 with no value worked out, although vehicle 1001's 120 litres had
        // been taken from it.
        QCOMPARE(fixture::itemBalances(t.db()).first(), QString("D01 01-01-0001 1000.0 0.0"));
    }

    // A day already issued for the company in the warehouse asks before issuing it again, naming
    // the document; the closing's document, another company's or another day's do not.
    void reissueAsks_data() {
        QTest::addColumn<QString>("cc1");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("question");
        const QString tail = "\nGerar novamente baixa o estoque outra vez. Confirma ?";
        QTest::newRow("not issued") << QString() << QString() << QString();
        // Per vehicle the earlier issue makes documents 42 and 43, and the question names the
        // first of them.
        QTest::newRow("issued per vehicle")
            << QString() << "issue"
            << "Saída de estoque deste dia já gerada: documento 0000000042 do almoxarifado D01." +
                   tail;
        QTest::newRow("issued per cost centre")
            << QString("0101") << "issue"
            << "Saída de estoque deste dia já gerada: documento 0000000042 do almoxarifado D01." +
                   tail;
        QTest::newRow("day closed") << QString() << "closing" << QString();
        QTest::newRow("other company") << QString() << "company" << QString();
        QTest::newRow("other day") << QString() << "day" << QString();
    }
    void reissueAsks() {
        QFETCH(QString, cc1);
        QFETCH(QString, before);
        QFETCH(QString, question);
        TestDb t;
        fixture::stockSide(t.db());
        fixture::issueParameters(t.db(), cc1, {});
        day(t.db());
        // Writes an exit by hand with the number an issue would get, 0000000042, so company, day
        // and doc2 are what separates the cases. A filled doc2 stands for the closing's document.
        const auto movement = [&](const QString& emp, const QDate& day, const QString& doc2) {
            db::execute(t.db(),
                        "INSERT INTO ESTSAIDA (S_EMP, S_ALM, S_DAT, S_DOC, S_TIP) VALUES (?, "
                        "'D01', ?, '0000000042', '0')",
                        {emp, day});
            fuel::writeExitMovement(t.db(), emp,
                                    {"D01",
                                     day,
                                     "000123",
                                     "0000000042",
                                     fixture::Diesel,
                                     fx(1),
                                     fx(1),
                                     {},
                                     "1001",
                                     {},
                                     doc2});
        };
        // This case goes through the real generation instead of the hand-written movement, so the
        // search has to recognise what writeIssue itself leaves behind.
        if (before == "issue") {
            fuel::IssueRequest g = generation(t.db());
            QCOMPARE(messages(fuel::checkIssue(t.db(), g)), QStringList());
            QCOMPARE(fuel::writeIssue(t.db(), g), std::optional<QString>());
        } else if (before == "closing") {
            movement("001", D, "0000000042");
        } else if (before == "company") {
            movement("002", D, {});
        } else if (before == "day") {
            movement("001", D.addDays(1), {});
        }
        fuel::IssueRequest g = generation(t.db());
        // An earlier issue is not a refusal: the checks still pass, and it is left to the user to
        // answer the question.
        QCOMPARE(messages(fuel::checkIssue(t.db(), g)), QStringList());
        QCOMPARE(fuel::issueAlreadyMade(t.db(), g).question, question);
    }

    // Three companies sharing the warehouses issue ten days each at once: every balance falls by
    // exactly what was issued, whichever workstation wrote last.
    void companiesIssuingAtOnce_data() {
        QTest::addColumn<QString>("cc1");
        QTest::newRow("per vehicle") << QString();
        QTest::newRow("per cost centre") << QString("0101");
    }
    void companiesIssuingAtOnce() {
        QFETCH(QString, cc1);
        if (!TestDb::postgres())
            QSKIP("several writers at once are a PostgreSQL matter");
        TestDb t;
        db::Database& db = t.db();
        fixture::stockSide(db);
        // Far more than the ninety fuellings take, so no shortage stops a workstation and a
        // difference at the end points to a lost update.
        db::execute(db, "UPDATE ESTITEM SET IE_SA = 100000");
        fixture::issueParameters(db, cc1, cc1.isEmpty() ? QString() : QString("0108"));
        // Gives top-up oil a cost centre in that mode. Without one it would not be issued, as
        // bothModes shows, and its balance would not be contested.
        db::execute(db, "UPDATE MANPARAM SET P_CC2 = ?", {cc1.isEmpty() ? QString() : "0102"});
        db::execute(db, "INSERT INTO ESTCCUST (C_CO, C_DE) VALUES ('0102', 'OFICINA')");
        const QStringList companies{"001", "002", "003"};
        // Skips company 001, whose parameters come with the stock fixture.
        for (const QString& emp : companies.mid(1))
            db::execute(db,
                        "INSERT INTO CTBPARA2 (C_COD, E_SFC, E_ALR, E_TOL) VALUES (?, '0', "
                        "'1', 0)",
                        {emp});
        QMap<QString, Fixed> issued; // "ALM ITEM"
        for (int c = 0; c < companies.size(); ++c)
            for (int d = 0; d < 10; ++d)
                for (int v = 0; v < 3; ++v) {
                    // Varies the litres by company, day and vehicle, from 10 up to 10 + 14 + 27 +
                    // 2 = 53 of diesel, so that a missing posting is not easily offset by a
                    // doubled one.
                    const fixture::FuellingRow f{.car = QString::number(1000 + v),
                                                 .odi = 10.0 + c * 7 + d * 3 + v,
                                                 .rep = 1.0 + v,
                                                 .arl = 2.0 + d,
                                                 .emp = companies.at(c)};
                    fixture::fuelling(db, D.addDays(d), f);
                    issued[QStringLiteral("D01 ") + fixture::Diesel] += fx(f.odi);
                    issued[QStringLiteral("D01 ") + fixture::Arla] += fx(f.arl);
                    // Top-up oil leaves the lubricant tank's warehouse L01 per vehicle, and the
                    // exit warehouse D01 per cost centre.
                    if (cc1.isEmpty())
                        issued[QStringLiteral("L01 ") + fixture::TopUp] += fx(f.rep);
                    else
                        issued[QStringLiteral("D01 ") + fixture::TopUp] += fx(f.rep);
                }

        QMutex mutex;
        QStringList failures;
        // The work runs at several workstations at once, and they share failures, so they add to
        // it under the mutex. What onWorkstations itself returns is joined after the call.
        failures += testsupport::onWorkstations(
            t, int(companies.size()), [&](db::Database& station, int w) {
                const QString& emp = companies.at(w);
                // The workstations go through the days in the same order, so they meet on the same
                // balances from the start.
                for (int d = 0; d < 10; ++d) {
                    fuel::IssueRequest g = generation(station, emp, D.addDays(d));
                    QStringList refused = messages(fuel::checkIssue(station, g));
                    if (refused.isEmpty())
                        if (const std::optional<QString> f = fuel::writeIssue(station, g))
                            refused << *f;
                    if (!refused.isEmpty()) {
                        // Guards the list and not the issue: a lock held around the database work
                        // would make the workstations take turns and leave nothing to test.
                        QMutexLocker lock(&mutex);
                        failures << emp + u' ' + refused.join(u' ');
                    }
                }
            });
        QCOMPARE(failures, QStringList());
        for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
            const QStringList key = it.key().split(u' ');
            QCOMPARE(fixture::number(db, "SELECT IE_SA FROM ESTITEM WHERE IE_AL = ? AND IE_CO = ?",
                                     {key.at(0), key.at(1)}),
                     fx(100000) - it.value());
        }
        // The movements must add up to the same litres as the balances lost; a balance could be
        // right while the movement behind it was missing.
        QCOMPARE(fixture::number(db, "SELECT SUM(M_QTD) FROM ESTMOVIM WHERE M_MAT = ?",
                                 {fixture::Diesel}),
                 issued.value(QStringLiteral("D01 ") + fixture::Diesel));
    }

    // Another workstation issues the day between this one's question and its generation: the
    // generation looks again under its locks and refuses, naming the document; the documents and
    // balances stay as the first left them. A day reissued on purpose is refused the same when a
    // further issue came meanwhile.
    void issuedMeanwhileRefuses_data() {
        QTest::addColumn<QString>("cc1");
        QTest::addColumn<bool>("reissue");
        QTest::addColumn<QString>("document");
        QTest::newRow("per vehicle") << QString() << false << "0000000042";
        QTest::newRow("per cost centre") << QString("0101") << false << "0000000042";
        // The generation made beforehand takes 42 and 43 for the two vehicles, so the next one
        // starts at 44, and that is the document the refusal has to name.
        QTest::newRow("confirmed reissue") << QString() << true << "0000000044";
    }
    void issuedMeanwhileRefuses() {
        QFETCH(QString, cc1);
        QFETCH(bool, reissue);
        QFETCH(QString, document);
        TestDb t;
        db::Database& db = t.db();
        fixture::stockSide(db);
        fixture::issueParameters(db, cc1, {});
        day(db);
        if (reissue) {
            fuel::IssueRequest g = generation(db);
            QCOMPARE(messages(fuel::checkIssue(db, g)), QStringList());
            QCOMPARE(fuel::writeIssue(db, g), std::optional<QString>());
        }
        // Both workstations pass their checks and questions (Yes when asked) before either writes.
        fuel::IssueRequest first = generation(db), second = generation(db);
        for (fuel::IssueRequest* g : {&first, &second}) {
            QCOMPARE(messages(fuel::checkIssue(db, *g)), QStringList());
            // Keeps the documents the user has been told of. writeIssue lets those pass and
            // refuses over one that is not among them; the second request's list lacks what the
            // first is about to write.
            g->reissuing = fuel::issueAlreadyMade(db, *g).documents;
        }
        QCOMPARE(first.reissuing.isEmpty(), !reissue);

        // Keeps the first issue uncommitted, so the second starts against its locks and has to
        // look again once they are released.
        db::Transaction held(db);
        QCOMPARE(fuel::writeIssue(db, first), std::optional<QString>());
        // Read inside the open transaction, so these already hold the first issue's work, which
        // the second must leave as it is.
        const QStringList headers = fixture::exitHeaders(db);
        const QStringList balances = fixture::itemBalances(db);
        std::optional<QString> refused;
        QCOMPARE(testsupport::whileHeld(
                     t, held,
                     [&](db::Database& station) { refused = fuel::writeIssue(station, second); }),
                 QString());
        QCOMPARE(refused, "Saída de estoque deste dia já gerada: documento " + document +
                              " do almoxarifado D01.\nProcesso não realizado.");
        QCOMPARE(fixture::exitHeaders(db), headers);
        QCOMPARE(fixture::itemBalances(db), balances);
    }

    // Two workstations of one company issue the same ten days at once: each day is issued once,
    // by whichever gets there first; the other is asked or refused in words of the program, and
    // nothing fails.
    void sameDaysIssuedAtOnce() {
        TestDb t;
        db::Database& db = t.db();
        fixture::stockSide(db);
        db::execute(db, "UPDATE ESTITEM SET IE_SA = 100000");
        fixture::issueParameters(db, {}, {});
        constexpr int Days = 10, Vehicles = 3;
        Fixed diesel;
        for (int d = 0; d < Days; ++d)
            for (int v = 0; v < Vehicles; ++v) {
                const fixture::FuellingRow f{.car = QString::number(1000 + v), .odi = 10.0 + d + v};
                fixture::fuelling(db, D.addDays(d), f);
                diesel += fx(f.odi);
            }
        QMutex mutex;
        QStringList answers;
        const QStringList failures =
            testsupport::onWorkstations(t, 2, [&](db::Database& station, int) {
                for (int d = 0; d < Days; ++d) {
                    fuel::IssueRequest g = generation(station, "001", D.addDays(d));
                    QStringList answer = messages(fuel::checkIssue(station, g));
                    if (answer.isEmpty()) {
                        // The question counts as answered No: the workstation records it and does
                        // not write. An issue that goes through leaves the answer empty, and
                        // appending an empty list adds nothing to answers.
                        if (const fuel::IssueMade made = fuel::issueAlreadyMade(station, g);
                            !made.question.isEmpty())
                            answer << made.question;
                        else if (const std::optional<QString> refused =
                                     fuel::writeIssue(station, g))
                            answer << *refused;
                    }
                    QMutexLocker lock(&mutex);
                    answers << answer;
                }
            });
        QCOMPARE(failures, QStringList());
        // Two workstations try 10 days each, 20 attempts. With each day written once, 10 attempts
        // are left over and give one answer apiece; fewer answers would mean a day issued twice,
        // more a day nobody issued.
        QCOMPARE(answers.size(), Days);
        // Two endings are right: the question, when the other's issue could be seen before
        // writing, and the refusal, when writeIssue found it under its locks.
        for (const QString& a : answers)
            QVERIFY2(a.startsWith("Saída de estoque deste dia já gerada: documento ") &&
                         (a.endsWith("Confirma ?") || a.endsWith("Processo não realizado.")),
                     qPrintable(a));
        // One document per vehicle and day, 10 x 3 = 30. A day issued twice would add three more,
        // and the diesel balance below would fall by its litres again.
        QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM ESTSAIDA WHERE S_DAT >= ?", {D}),
                 Days * Vehicles);
        QCOMPARE(fixture::number(db, "SELECT IE_SA FROM ESTITEM WHERE IE_AL = 'D01' AND IE_CO = ?",
                                 {fixture::Diesel}),
                 fx(100000) - diesel);
    }

    void closedItems() {
        TestDb t;
        fixture::stockSide(t.db());
        // A closing counts for its warehouse, month and item. ARLA's is in L01 while the calls ask
        // about D01, so it is not reported; the oil's is for February and shows up in the second
        // call.
        db::execute(t.db(),
                    "INSERT INTO ESTFECHAMENTO (EF_ALM, EF_COM, EF_COD) VALUES ('D01', "
                    "'202403', ?), ('D01', '202402', ?), ('L01', '202403', ?)",
                    {fixture::Diesel, fixture::TopUp, fixture::Arla});
        // The third item is a blank mask and the next four are empty: they are passed over without
        // a refusal.
        const fuel::TextPerProduct items{
            fixture::Diesel, fixture::TopUp, "  -  -    ", {}, {}, {}, {}, fixture::Arla};
        // The field's number is the product's index plus one, so diesel at 0 gives mat1 and the
        // oil at 1 gives mat2.
        QCOMPARE(fuel::closedItems(t.db(), "D01", D, items),
                 (QList<Refusal>{{"mat1", "Item: 01-01-0001 Encontra-se fechado"}}));
        QCOMPARE(fuel::closedItems(t.db(), "D01", QDate(2024, 2, 10), items),
                 (QList<Refusal>{{"mat2", "Item: 02-01-0001 Encontra-se fechado"}}));
    }

    // The warehouses of company "000" and of the given company, in code order; all without one.
    void warehouseList() {
        TestDb t;
        // W03 goes in first, so the code order expected below has to come from the listing and not
        // from the insertion.
        db::execute(t.db(),
                    "INSERT INTO ESTALMOX (A_CO, A_NO, A_EMP) VALUES ('W03', 'OUTRA', '002'), "
                    "('W01', 'GERAL', '000'), ('W02', 'PROPRIA', '001')");
        const auto listed = [&](const QString& company) {
            QStringList out;
            for (const fuel::Warehouse& w : fuel::warehouses(t.db(), company))
                out << w.code.trimmed() + u' ' + w.name.trimmed();
            return out;
        };
        QCOMPARE(listed("001"), (QStringList{"W01 GERAL", "W02 PROPRIA"}));
        // An empty company takes the filter away, which brings in company 002's W03.
        QCOMPARE(listed({}), (QStringList{"W01 GERAL", "W02 PROPRIA", "W03 OUTRA"}));
    }

    void requester_data() {
        QTest::addColumn<QString>("fun");
        QTest::addColumn<QString>("question");
        QTest::newRow("maintenance, own company") << "000001" << QString();
        QTest::newRow("maintenance, other company")
            << "000002"
            << "Funcionário pertence a empresa 002 Confirme !";
        QTest::newRow("driver") << "000003"
                                << "Funcionário não pertence ao Setor de Manutenção. Confirme !";
    }
    void requester() {
        QFETCH(QString, fun);
        QFETCH(QString, question);
        TestDb t;
        fixture::functionRow(t.db());
        db::execute(t.db(), "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('01', 0)");
        // The last argument is 4 for the two in maintenance and 2 for the driver. The second
        // employee differs from the first by company and the third by sector, so a question can be
        // traced to one condition.
        fixture::driver(t.db(), "001", "000001", "ANA", 4);
        fixture::driver(t.db(), "002", "000002", "BETO", 4);
        fixture::driver(t.db(), "001", "000003", "CAIO", 2);
        const std::optional<fuel::Requester> r = fuel::readRequester(t.db(), fun, "001");
        // A question does not keep the requester from being returned; the unknown number 000009
        // below returns nothing at all.
        QVERIFY(r);
        QCOMPARE(r->question, question);
        QVERIFY(!fuel::readRequester(t.db(), "000009", "001"));
    }
};

DARVO_TEST(TestStockIssue)

} // namespace test_stock_issue

#include "test_stock_issue.moc"
