/*
 * Runs the registry's component functions straight against a test database, with no form in
 * between. init() builds and seeds a database before a test or data row runs, so what one run
 * writes is gone for the next. Tests that write start from the component valid() returns, change
 * the fields under test and hand it to includeComponent() or alterComponent(). Those return
 * std::nullopt when the write went through, or a Refusal naming the field and the message. The
 * tests then read MANMOTOR back, directly or through findComponent(), to check what was really
 * stored.
 */
#include "checked_db.h"
#include "db/list_query.h"
#include "registry/components/components.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QtTest>
#include <memory>

namespace test_components {

using namespace registry;

// Components: their code, type list, checks and the stock item linked to one component only.
class TestComponents : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init() before and cleanup() after each test function, and again for each row of
    // a data-driven one, so a row can't lean on what an earlier row stored.
    void init();
    void cleanup();

    void typeItemsMarkEngines();
    void includeAndFindRoundTrip();
    // QTest does not run a slot ending in _data as a test; it calls it to fill the table that the
    // slot of the same name reads with QFETCH. The two must agree on column names and types.
    void checks_data();
    void checks();
    void stockItemLinkedOnce_data();
    void stockItemLinkedOnce();
    void vehicleOfAnyCompanyOrCondition();
    void writeRefusesWhatTheExitsRefuse_data();
    void writeRefusesWhatTheExitsRefuse();
    void pickerList();

private:
    // Owns the database. db() dereferences it, so it may be called only between init() and
    // cleanup().
    std::unique_ptr<fixture::CheckedDb> t_;
    db::Database& db() { return t_->db(); }
    // A component that inclusion accepts in company 001 as it stands, so a refusal in a test comes
    // from the field that test changed. Brand, type and supplier are codes expected from
    // seedCatalogues(); changing the seed can break tests that seem unrelated.
    Component valid(const QString& code) {
        Component c;
        c.M_COD = code;
        c.M_MAR = QStringLiteral("001");
        c.M_TIP = QStringLiteral("01");
        c.M_FOR = QStringLiteral("A-0012");
        c.M_ALM = QStringLiteral("001");
        return c;
    }
};

void TestComponents::init() {
    t_ = std::make_unique<fixture::CheckedDb>();
    fixture::seedCatalogues(db());
    // The items the tests link, kept in warehouse 001.
    for (const char* item : {"01-02-0003", "01-02-0004"}) {
        // An item takes two rows: ESTMATER gives its description, ESTITEM places it in a
        // warehouse. With no ESTITEM row for warehouse 002, the same item counts as not found
        // there.
        db::execute(db(), QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE) VALUES (?, 'FILTRO')"),
                    {QString::fromLatin1(item)});
        db::execute(db(), QStringLiteral("INSERT INTO ESTITEM (IE_AL, IE_CO) VALUES ('001', ?)"),
                    {QString::fromLatin1(item)});
    }
}

void TestComponents::cleanup() {
    t_.reset();
}

// The list text is the only carrier of the engine mark: code, two spaces, description, then "
// (motor)" for engine types. isEngineTypeItem() and typeOfItem() work from that text alone, so "01
// MOTOR DIESEL   (motor)" must give true and "01". Changing the layout means changing all three
// functions together.
void TestComponents::typeItemsMarkEngines() {
    const QStringList items = componentTypeItems(db());
    QCOMPARE(items, (QStringList{"01  MOTOR DIESEL   (motor)", "02  CAIXA"}));
    QVERIFY(isEngineTypeItem(items.at(0)));
    QVERIFY(!isEngineTypeItem(items.at(1)));
    QCOMPARE(typeOfItem(items.at(0)), QStringLiteral("01"));
}

void TestComponents::includeAndFindRoundTrip() {
    // Blanks around the code and lower case are deliberate: the record must be stored as "AB12"
    // and be found again when asked for as "ab12".
    Component c = valid(QStringLiteral(" ab12 "));
    QCOMPARE(normaliseComponentCode(c.M_COD), QStringLiteral("AB12"));
    // The vehicle must exist before the inclusion, which refuses an unknown one. Its C_CON of 'A'
    // is the value expected in M_COC further down, a column this test never sets itself.
    db::execute(db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES ('001', "
                                     "'12', 'A')"));
    c.M_CON = 1;
    c.M_CAR = QStringLiteral("12");
    // M_COM is set and M_COL is not, so reading back covers both a real date and a missing one,
    // which must return as an invalid QDate.
    c.M_COM = QDate(2023, 5, 6);
    c.M_VLR = Fixed::fromDouble(1500.25);
    c.M_KM = Fixed::fromDouble(10000.5);
    c.M_BCI = QStringLiteral("0,25");
    c.M_ALM = QStringLiteral("001");
    QCOMPARE(includeComponent(db(), QStringLiteral("001"), c), std::nullopt);
    const auto found = findComponent(db(), QStringLiteral("001"), QStringLiteral("ab12"));
    QVERIFY(found);
    QCOMPARE(found->M_COD, QStringLiteral("AB12"));
    QCOMPARE(found->M_CON, 1);
    QCOMPARE(found->M_CAR, QStringLiteral("12"));
    QCOMPARE(found->M_COM, QDate(2023, 5, 6));
    QVERIFY(!found->M_COL.isValid());
    QCOMPARE(found->M_VLR, Fixed::fromDouble(1500.25));
    QCOMPARE(found->M_KM, Fixed::fromDouble(10000.5));
    QCOMPARE(found->M_BCI, QStringLiteral("0,25"));
    // M_MAT was never set, yet it reads back as the empty item mask, dashes included. Code testing
    // for "no item" must therefore accept the mask as blank, not just an empty string.
    QCOMPARE(found->M_MAT, QStringLiteral("  -  -    "));
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT M_COC FROM MANMOTOR")).toString(),
             QStringLiteral("A"));
    // The key is company plus code: AB12 of company 001 does not exist for company 002.
    QVERIFY(!findComponent(db(), QStringLiteral("002"), QStringLiteral("AB12")));

    c.M_CON = 3;
    // Alteration takes the record as last read and the new values, in that order; deletion takes
    // the record read as well. Both therefore need a findComponent() that succeeded first.
    QCOMPARE(alterComponent(db(), QStringLiteral("001"),
                            *findComponent(db(), QStringLiteral("001"), QStringLiteral("AB12")), c),
             std::nullopt);
    QCOMPARE(findComponent(db(), QStringLiteral("001"), QStringLiteral("AB12"))->M_CON, 3);
    QCOMPARE(deleteComponent(db(), QStringLiteral("001"),
                             *findComponent(db(), QStringLiteral("001"), QStringLiteral("ab12"))),
             std::nullopt);
    QVERIFY(!findComponent(db(), QStringLiteral("001"), QStringLiteral("AB12")));
}

// Each row fills in what the row before was refused for, which pins the order of the checks. The
// first lacks brand, type and supplier and must report only the brand; the second lacks type and
// supplier and must report the type. A blank supplier comes in two shapes, with and without the
// dash of the letter mask, and both count as missing. "ABCDEFG" has 7 characters, one over the
// limit of 6.
void TestComponents::checks_data() {
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("brand first") << " "
                                 << ""
                                 << " -    "
                                 << "C1"
                                 << "marc"
                                 << "Informe a Marca do Componente";
    QTest::newRow("type") << "001"
                          << ""
                          << " -    "
                          << "C1"
                          << "tipo"
                          << "Informe o Tipo do Componente";
    QTest::newRow("supplier, letter mask") << "001"
                                           << "01"
                                           << " -    "
                                           << "C1"
                                           << "forn"
                                           << "Informe o Fornecedor do Componente";
    QTest::newRow("supplier, digit mask") << "001"
                                          << "01"
                                          << "      "
                                          << "C1"
                                          << "forn"
                                          << "Informe o Fornecedor do Componente";
    QTest::newRow("code too long") << "001"
                                   << "01"
                                   << "000012"
                                   << "ABCDEFG"
                                   << "codi"
                                   << "Código aceita no máximo 6 caracteres.";
}

void TestComponents::checks() {
    QFETCH(QString, brand);
    QFETCH(QString, type);
    QFETCH(QString, supplier);
    QFETCH(QString, code);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Component c = valid(code);
    c.M_MAR = brand;
    c.M_TIP = type;
    c.M_FOR = supplier;
    QCOMPARE(includeComponent(db(), QStringLiteral("001"), c), (Refusal{field, message, 0}));
    // A refused inclusion must leave no row behind, not merely return the message.
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANMOTOR")), 0);
}

// The rows are judged against M1, which holds item 01-02-0003 in company 001. The link is
// exclusive within a company: M2 is refused in 001 and accepted in 002. M1 itself may keep its own
// item.
void TestComponents::stockItemLinkedOnce_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("linked to another") << "001"
                                       << "M2"
                                       << "01-02-0003"
                                       << "Item de Estoque já associado ao Componente M1";
    QTest::newRow("the same component") << "001"
                                        << "M1"
                                        << "01-02-0003"
                                        << "";
    QTest::newRow("another company") << "002"
                                     << "M2"
                                     << "01-02-0003"
                                     << "";
    QTest::newRow("another item") << "001"
                                  << "M2"
                                  << "01-02-0004"
                                  << "";
    QTest::newRow("blank item is not checked") << "001"
                                               << "M2"
                                               << "  -  -    "
                                               << "";
}

void TestComponents::stockItemLinkedOnce() {
    QFETCH(QString, company);
    QFETCH(QString, code);
    QFETCH(QString, item);
    QFETCH(QString, message);
    Component m1 = valid(QStringLiteral("M1"));
    m1.M_MAT = QStringLiteral("01-02-0003");
    QCOMPARE(includeComponent(db(), QStringLiteral("001"), m1), std::nullopt);
    Component m3 = valid(QStringLiteral("M3")); // a blank item may repeat
    QCOMPARE(includeComponent(db(), QStringLiteral("001"), m3), std::nullopt);

    // The check is called on its own first, then through the write below, so both must agree. No
    // refusal becomes a default Refusal, whose empty message matches the empty expected one.
    QCOMPARE(itemLinkedElsewhere(db(), company, item, code).value_or(Refusal{}).message, message);
    Component c = valid(code);
    c.M_MAT = item;
    // M1 is already stored in company 001, so its row has to go through alteration; the M2 rows
    // are new records and go through inclusion.
    const auto refused =
        code == u"M1" ? alterComponent(db(), company,
                                       findComponent(db(), company, code).value_or(Component{}), c)
                      : includeComponent(db(), company, c);
    if (message.isEmpty())
        QCOMPARE(refused, std::nullopt);
    else
        QCOMPARE(refused, (Refusal{QStringLiteral("mat"), message, 0}));
}

// The vehicle belongs to company 002 and has condition 'S', yet it is found, since the check takes
// neither into account. Its three outcomes must stay distinct: a found code comes back padded with
// blanks as stored, an unknown one gives std::nullopt, and a blank one gives an empty string,
// meaning no vehicle and no error.
void TestComponents::vehicleOfAnyCompanyOrCondition() {
    db::execute(db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES ('002', "
                                     "'12', 'S')"));
    QCOMPARE(checkComponentVehicle(db(), QStringLiteral(" 12")), QStringLiteral("12      "));
    QCOMPARE(checkComponentVehicle(db(), QStringLiteral("13")), std::nullopt);
    QCOMPARE(checkComponentVehicle(db(), QStringLiteral("  ")), QString());
    QCOMPARE(warehouseItemDescription(db(), QStringLiteral("001"), QStringLiteral("01-02-0003")),
             QStringLiteral("FILTRO"));
    QCOMPARE(warehouseItemDescription(db(), QStringLiteral("002"), QStringLiteral("01-02-0003")),
             std::nullopt);
}

// What the brand's, the supplier's, the vehicle's and the item's exits refuse, the write refuses
// again against what it writes, whatever path filled the field (the first tab shows the field).
// An alteration checks only what it writes: a brand gone from its catalogue since stays.
void TestComponents::writeRefusesWhatTheExitsRefuse_data() {
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field"); // empty: written
    QTest::addColumn<QString>("message");
    for (const bool alteration : {false, true}) {
        const char* op = alteration ? "alteration" : "inclusion";
        QTest::addRow("%s, unknown brand", op) << alteration << "M_MAR"
                                               << "999"
                                               << "marc"
                                               << "Marca de Componente não encontrada";
        QTest::addRow("%s, unknown supplier", op) << alteration << "M_FOR"
                                                  << "A-0099"
                                                  << "forn"
                                                  << "Atenção !  Fornecedor não encontrado";
        QTest::addRow("%s, missing vehicle", op) << alteration << "M_CAR"
                                                 << "50"
                                                 << "car"
                                                 << "Veículo não encontrado";
        QTest::addRow("%s, unknown item", op) << alteration << "M_MAT"
                                              << "01-02-0009"
                                              << "mat"
                                              << "Atenção !  Item de Estoque não encontrado";
        // Only the warehouse changes here; the item stays 01-02-0003, which is kept in 001. The
        // refusal still names the item's field, so a new warehouse alone must cause the item to be
        // checked again.
        QTest::addRow("%s, item of another warehouse", op)
            << alteration << "M_ALM"
            << "002"
            << "mat"
            << "Atenção !  Item de Estoque não encontrado";
        // Vehicle 12 is the one the test inserts under company 002, so this also shows that a
        // component of company 001 may be linked to it.
        QTest::addRow("%s, all known", op) << alteration << "M_CAR"
                                           << "12"
                                           << ""
                                           << "";
    }
    // The asterisk is a marker for the test body, not part of a column name: the value is put into
    // the stored row beforehand instead of being entered as a change.
    QTest::newRow("alteration keeping a brand gone since") << true << "M_MAR*"
                                                           << "999"
                                                           << ""
                                                           << "";
}

void TestComponents::writeRefusesWhatTheExitsRefuse() {
    QFETCH(bool, alteration);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, message);
    db::execute(db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES ('002', "
                                     "'12', 'S')"));
    Component stored = valid(QStringLiteral("C1"));
    stored.M_MAT = QStringLiteral("01-02-0003");
    if (alteration)
        QCOMPARE(includeComponent(db(), QStringLiteral("001"), stored), std::nullopt);
    const bool kept = column.endsWith(u'*');
    if (kept) {
        // Written by SQL because alterComponent() would refuse brand 999. The record is then read
        // again so that the old and new values both hold 999, and the brand does not count as
        // changed.
        db::execute(db(), QStringLiteral("UPDATE MANMOTOR SET M_MAR = ?"), {value});
        stored = *findComponent(db(), QStringLiteral("001"), QStringLiteral("C1"));
    }
    Component c = stored;
    // M_NF serves as the trace of the write: it must read "NF-9" after an accepted one and stay
    // empty after a refused alteration.
    c.M_NF = QStringLiteral("NF-9");
    // "M_MAR*" matches none of these branches, so in that row M_NF is the only field that differs
    // from the stored record.
    if (column == u"M_MAR")
        c.M_MAR = value;
    else if (column == u"M_FOR")
        c.M_FOR = value;
    else if (column == u"M_CAR")
        c.M_CAR = value;
    else if (column == u"M_MAT")
        c.M_MAT = value;
    else if (column == u"M_ALM")
        c.M_ALM = value;
    const auto refused = alteration ? alterComponent(db(), QStringLiteral("001"), stored, c)
                                    : includeComponent(db(), QStringLiteral("001"), c);
    // Checked before the outcome is looked at, because both a refusal and a success must leave the
    // connection with no transaction open.
    QVERIFY(!db().inTransaction());
    if (field.isEmpty()) {
        QCOMPARE(refused, std::nullopt);
        QCOMPARE(findComponent(db(), QStringLiteral("001"), QStringLiteral("C1"))->M_NF,
                 QStringLiteral("NF-9"));
        return;
    }
    QCOMPARE(refused, (Refusal{field, message, 0}));
    // A refused alteration still finds the one row included above; a refused inclusion finds none.
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANMOTOR")),
             alteration ? 1 : 0);
    if (alteration)
        QCOMPARE(findComponent(db(), QStringLiteral("001"), QStringLiteral("C1"))->M_NF, QString());
}

void TestComponents::pickerList() {
    // All four start with the valid brand, since inclusion refuses an unknown one; A3 loses its
    // brand afterwards by direct SQL. The condition separates the lists: 0 for the A codes, 2 for
    // B1.
    for (const char* code : {"A1", "A2", "A3", "B1"}) {
        Component c = valid(QString::fromLatin1(code));
        c.M_CON = code[0] == 'B' ? 2 : 0;
        QCOMPARE(includeComponent(db(), QStringLiteral("001"), c), std::nullopt);
    }
    // A brand missing from its catalogue keeps the component out of the list.
    db::execute(db(), QStringLiteral("UPDATE MANMOTOR SET M_MAR = '999' WHERE M_COD = 'A3'"));
    // Runs the request and keeps the first column of each row, the component's code. The
    // comparisons that use it check the order of the rows as well as their presence.
    auto codes = [&](const db::ListRequest& r) {
        QStringList out;
        for (const auto& row : db::fetch(db(), r))
            out << db::toText(row.first());
        return out;
    };
    QCOMPARE(codes(componentList(QStringLiteral("001"), 0)), (QStringList{"A1", "A2"}));
    QCOMPARE(codes(componentList(QStringLiteral("001"), 2)), (QStringList{"B1"}));
    // The third and fourth arguments each narrow the list further; the fourth is tried with the
    // third left empty, so each is shown to work by itself.
    QCOMPARE(codes(componentList(QStringLiteral("001"), 0, QStringLiteral("A2"))),
             (QStringList{"A2"}));
    QCOMPARE(codes(componentList(QStringLiteral("001"), 0, {}, QStringLiteral("A1"))),
             (QStringList{"A1"}));
    QCOMPARE(codes(componentList(QStringLiteral("002"), 0)), QStringList());
}

DARVO_TEST(TestComponents)

} // namespace test_components

#include "test_components.moc"
