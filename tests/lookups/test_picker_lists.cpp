// The lists of the shared pickers: statements, filters and orders, run on the database.

#include "lookup_fixture.h"
#include "lookups/lists.h"
#include "test_db.h"
#include "test_registry.h"

#include <QTest>

namespace test_picker_lists {

using namespace lookups;

namespace {

// Runs the pickers' list requests on a seeded test database and compares the codes that come back,
// in order, so that one comparison covers both the filter and the sort. The helpers staff, lines
// and stock fill the tables, a builder such as employeeList or itemList makes the request, and
// firstColumn fetches it and keeps the first value of each row, which has to be the code. Helpers
// that only compose texts, such as lineItem and completeStockItemCode, are checked without a
// database.
QStringList firstColumn(db::Database& db, const db::ListRequest& r) {
    QStringList out;
    for (const QVariantList& row : db::fetch(db, r))
        out << db::toText(row.at(0));
    return out;
}

// Codes, names, nicknames and functions are chosen so that each sorts differently: ANA is first by
// name but has code 000002. Employee 000005 has condition 002, the one flagged 1, and must stay
// out of the lists.
void staff(db::Database& db) {
    fixture::condition(db, QStringLiteral("001"), 0);
    fixture::condition(db, QStringLiteral("002"), 1);
    fixture::function(db, QStringLiteral("0001"), QStringLiteral("MOTORISTA"));
    fixture::function(db, QStringLiteral("0002"), QStringLiteral("MECANICO"));
    fixture::function(db, QStringLiteral("0003"), QStringLiteral("COBRADOR"));
    const QString a = QStringLiteral("001");
    fixture::employee(db, a, "000003", "CARLOS", "ZE", 2, "001", "0001");
    fixture::employee(db, a, "000001", "BRUNO", "AL", 1, "001", "0002");
    fixture::employee(db, a, "000002", "ANA", "BE", 3, "001", "0001");
    // A null int leaves the group empty. A comparison with null is not true in SQL, so a plain
    // "neither 2 nor 3" condition would lose this employee, whom the reviser's list must keep.
    fixture::employee(db, a, "000006", "DANIEL", "CA", QVariant(QMetaType::fromType<int>()), "001",
                      "0003");
    fixture::employee(db, a, "000005", "EVA", "EV", 2, "002", "0001"); // not active
    fixture::employee(db, "002", "000009", "ZECA", "ZC", 2, "001", "0001");
}

// Among the active lines, that of company 002 has the lowest code, the lowest count and the first
// description, so it comes last only where the company is sorted first.
void lines(db::Database& db) {
    fixture::line(db, "001", "010", "CENTRO", 5, "110", "S");
    fixture::line(db, "001", "002", "ZONA SUL", 9, "1010A", "S");
    fixture::line(db, "002", "001", "AEROPORTO", 3, "7", "S");
    fixture::line(db, "001", "005", "DESATIVADA", 1, "5", "N");
}

// The maker's codes AB_1, ABX1 and AB%9 contain the two LIKE wildcards, so a typed wildcard taken
// as a pattern would match all three.
void stock(db::Database& db) {
    fixture::material(db, "03-12-0001", "FILTRO DE OLEO", "FO-1", "1");
    fixture::material(db, "03-12-0500", "FILTRO DE AR", "FA-2", "2");
    fixture::material(db, "03-13-0001", "CORREIA", "AB_1", "1");
    fixture::material(db, "03-11-9999", "PARAFUSO", "ABX1", "2");
    fixture::material(db, "04-12-0001", "GRAXA", "AB%9", "1");
    for (const char* code : {"03-12-0001", "03-12-0500", "03-13-0001", "03-11-9999", "04-12-0001"})
        fixture::stock(db, "001", QString::fromLatin1(code), 10);
    fixture::stock(db, "002", "04-12-0001", 1234.5);
    // Codes ending in 00 name a division, the others a group inside it.
    fixture::division(db, "0300", "PECAS");
    fixture::division(db, "0312", "FILTROS");
    fixture::division(db, "0313", "CORREIAS");
    fixture::division(db, "0400", "LUBRIFICANTES");
    fixture::division(db, "0412", "GRAXAS");
}

} // namespace

// Qt Test runs a test that has a _data partner once for each row, and the tests that need a
// database build a new one each time, so no case sees the rows of another.
class TestPickerLists : public QObject {
    Q_OBJECT

private slots:
    void employees_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("001");
        QTest::newRow("every active one by code")
            << a << "H" << 0 << QStringList{"000001", "000002", "000003", "000006"};
        // Groups 2 and 3 are the drivers; this list takes the rest, here group 1 and the employee
        // without a group.
        QTest::newRow("reviser: non-drivers, no group too")
            << a << "A" << 0 << QStringList{"000001", "000006"};
        QTest::newRow("driver: groups 2 and 3") << a << "B" << 0 << QStringList{"000002", "000003"};
        QTest::newRow("by name") << a << "J" << 1
                                 << QStringList{"000002", "000001", "000003", "000006"};
        QTest::newRow("by nickname")
            << a << "K" << 2 << QStringList{"000001", "000002", "000006", "000003"};
        // The function's name decides, not its code: COBRADOR, MECANICO, MOTORISTA gives 000006,
        // 000001, then 000002 and 000003 by their own code. By function code the two drivers would
        // come first.
        QTest::newRow("by function, then code")
            << a << "L" << 3 << QStringList{"000006", "000001", "000002", "000003"};
        QTest::newRow("another company") << "002"
                                         << "H" << 0 << QStringList{"000009"};
        // Spliced into the statement, this text would make the company condition true for other
        // companies; as a value it is compared whole and equals none.
        QTest::newRow("a company value is only a value") << "001' OR '1'='1"
                                                         << "H" << 0 << QStringList{};
    }
    void employees() {
        QFETCH(QString, company);
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        TestDb t;
        staff(t.db());
        const auto r = employeeList(company, employeeGroupFor(code), column);
        QVERIFY(r);
        QCOMPARE(firstColumn(t.db(), *r), expected);
        // Columns 0 to 3 can order the list. For column 4 no request comes back, so a caller has
        // to test the result before using it.
        QVERIFY(!employeeList(company, EmployeeGroup::All, 4));
    }

    void busLines_data() {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        // Grouped by company in every order; inactive lines never listed.
        QTest::newRow("by code") << false << 0 << QStringList{"002", "010", "001"};
        QTest::newRow("by description") << false << 1 << QStringList{"010", "002", "001"};
        // Company 001 has the counts 5 and 9, giving 010 and 002; the 3 of company 002 still comes
        // after them.
        QTest::newRow("by guides/trips") << false << 2 << QStringList{"010", "002", "001"};
        QTest::newRow("multi: by id") << true << 0 << QStringList{"001", "002", "010"};
        // Compared as text, "1010A" precedes "110" and "7" comes last; as a number 7 would be
        // first.
        QTest::newRow("multi: by official number") << true << 1 << QStringList{"002", "010", "001"};
        QTest::newRow("multi: by description") << true << 2 << QStringList{"001", "010", "002"};
    }
    void busLines() {
        QFETCH(bool, multi);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        TestDb t;
        lines(t.db());
        const auto r = multi ? lineSelectionList(column) : lineList(column);
        QVERIFY(r);
        QCOMPARE(firstColumn(t.db(), *r), expected);
        // Both lists can be ordered by columns 0 to 2, so 3 gives no request.
        QVERIFY(!(multi ? lineSelectionList(3) : lineList(3)));
    }

    // An item has fixed places: 6 characters for the number, 50 for the description and 3 for the
    // zero-filled id, 59 in all. Leading blanks of the description are dropped before it is
    // padded, so "ZONA SUL" is followed by 42 blanks and not 40.
    void lineItems() {
        const QString a = lineItem("110", "CENTRO", "10");
        const QString b = lineItem("1010A", "  ZONA SUL", "2");
        QCOMPARE(a.size(), 59);
        QCOMPARE(b.size(), 59);
        QCOMPARE(a, QStringLiteral("110   CENTRO") + QString(44, u' ') + QStringLiteral("010"));
        QCOMPARE(b, QStringLiteral("1010A ZONA SUL") + QString(42, u' ') + QStringLiteral("002"));
    }

    void suppliers_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("expected");
        // An empty letter means no filter, which also brings in a code that begins with a digit.
        QTest::newRow("all") << "" << QStringList{"000123", "A-0001", "A-0002", "B-0002"};
        QTest::newRow("letter A: codes that begin with it")
            << "A" << QStringList{"A-0001", "A-0002"};
        QTest::newRow("letter without suppliers") << "C" << QStringList{};
        // As a LIKE pattern the underscore would stand for whatever the first character is and
        // list all four suppliers.
        QTest::newRow("a wildcard is a character") << "_" << QStringList{};
    }
    void suppliers() {
        QFETCH(QString, letter);
        QFETCH(QStringList, expected);
        TestDb t;
        fixture::supplier(t.db(), "A-0002", "ALFA");
        fixture::supplier(t.db(), "B-0002", "BETA");
        fixture::supplier(t.db(), "000123", "NUMERICO");
        fixture::supplier(t.db(), "A-0001", "ACME");
        QCOMPARE(firstColumn(t.db(), supplierList(letter)), expected);
    }

    // A missing part widens the range: it becomes 00 at the low end and 99 at the high end, while
    // the item part runs from 0000 to 9999 in each case.
    void itemRanges_data() {
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("division and group") << "03"
                                            << "12"
                                            << "03-12-0000"
                                            << "03-12-9999";
        QTest::newRow("division, every group") << "03"
                                               << ""
                                               << "03-00-0000"
                                               << "03-99-9999";
        QTest::newRow("everything") << ""
                                    << ""
                                    << "00-00-0000"
                                    << "99-99-9999";
    }
    void itemRanges() {
        QFETCH(QString, division);
        QFETCH(QString, group);
        QFETCH(QString, low);
        QFETCH(QString, high);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(itemRange(division, group), (ItemRange{low, high}));
    }

    void items_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<bool>("onlyType1");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("original");
        // An empty division already means every division, so a separate mark is needed for a
        // selection without a range.
        QTest::addColumn<QString>("division"); // "-" for no range
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("orderColumn");
        const QStringList all{"03-11-9999", "03-12-0001", "03-12-0500", "03-13-0001", "04-12-0001"};
        QTest::newRow("warehouse, first list") << "001" << false << ""
                                               << ""
                                               << "-"
                                               << "" << all << 0;
        QTest::newRow("materials of type 1")
            << "001" << true << ""
            << ""
            << "-"
            << "" << QStringList{"03-12-0001", "03-13-0001", "04-12-0001"} << 0;
        QTest::newRow("another warehouse") << "002" << false << ""
                                           << ""
                                           << "-"
                                           << "" << QStringList{"04-12-0001"} << 0;
        QTest::newRow("division 03 group 12")
            << "001" << false << ""
            << ""
            << "03"
            << "12" << QStringList{"03-12-0001", "03-12-0500"} << 0;
        QTest::newRow("division 03") << "001" << false << ""
                                     << ""
                                     << "03"
                                     << "" << all.mid(0, 4) << 0;
        QTest::newRow("all divisions") << "001" << false << ""
                                       << ""
                                       << ""
                                       << "" << all << 0;
        // A typed description sets the range aside: 04-12-0001 and 03-11-9999 are listed although
        // the case asks for division 03, group 12. In order come FILTRO DE AR, FILTRO DE OLEO,
        // GRAXA and PARAFUSO; CORREIA sorts before FILTRO and is left out.
        QTest::newRow("description at or after FILTRO")
            << "001" << false << "FILTRO"
            << ""
            << "03"
            << "12" << QStringList{"03-12-0500", "03-12-0001", "04-12-0001", "03-11-9999"} << 1;
        QTest::newRow("maker's code begins with")
            << "001" << false << ""
            << "F"
            << ""
            << "" << QStringList{"03-12-0500", "03-12-0001"} << 2;
        // Taken literally, the underscore leaves only AB_1; as a pattern it would let ABX1 and
        // AB%9 through as well.
        QTest::newRow("underscore typed is literal") << "001" << false << ""
                                                     << "AB_"
                                                     << ""
                                                     << "" << QStringList{"03-13-0001"} << 2;
        QTest::newRow("percent typed is literal") << "001" << false << ""
                                                  << "AB%"
                                                  << ""
                                                  << "" << QStringList{"04-12-0001"} << 2;
        // Three maker's codes begin with AB, but CORREIA sorts before "D" and drops out. GRAXA and
        // PARAFUSO remain, ordered by description, which takes precedence over the maker's code.
        QTest::newRow("both filters apply") << "001" << false << "D"
                                            << "AB"
                                            << ""
                                            << "" << QStringList{"04-12-0001", "03-11-9999"} << 1;
    }
    void items() {
        QFETCH(QString, warehouse);
        QFETCH(bool, onlyType1);
        QFETCH(QString, description);
        QFETCH(QString, original);
        QFETCH(QString, division);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        QFETCH(int, orderColumn);
        TestDb t;
        stock(t.db());
        ItemSelection s{warehouse, onlyType1, description, original, std::nullopt};
        // The range stays unset unless the case gives one.
        if (division != u"-")
            s.range = itemRange(division, group);
        const ItemList l = itemList(s);
        QCOMPARE(firstColumn(t.db(), l.request), expected);
        // The list reports the column it is ordered by, so that a grid can mark it: 0 for the
        // code, 1 for the description, 2 for the maker's code.
        QCOMPARE(l.orderColumn, orderColumn);
    }

    void divisionsAndGroups() {
        TestDb t;
        stock(t.db());
        fixture::warehouse(t.db(), "002", "OFICINA");
        fixture::warehouse(t.db(), "001", "CENTRAL");
        // Warehouse 002 was added before 001, so the order has to come from the statement.
        QCOMPARE(warehouseItems(t.db()), QStringList({"001  CENTRAL", "002  OFICINA"}));
        QCOMPARE(divisionItems(t.db()), QStringList({"<todos>", "03 PECAS", "04 LUBRIFICANTES"}));
        QCOMPARE(groupItems(t.db(), "03"),
                 QStringList({"<todos>", "00 PECAS", "12 FILTROS", "13 CORREIAS"}));
        // Without a division there are no groups to offer, only the entry for all of them.
        QCOMPARE(groupItems(t.db(), ""), QStringList({"<todos>"}));
    }

    // A code is completed only when both division and group are given. The item part is then
    // filled with zeros to four digits: "7   " becomes 0007, and a blank one 0000.
    void stockItemCodes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // "-" when not looked up
        QTest::newRow("short item zero-filled") << "01-02-7   "
                                                << "01-02-0007";
        QTest::newRow("empty item part") << "01-02-    "
                                         << "01-02-0000";
        QTest::newRow("whole code") << "01-02-1234"
                                    << "01-02-1234";
        QTest::newRow("division blank") << "  -02-7   "
                                        << "-";
        QTest::newRow("group blank") << "01-  -7   "
                                     << "-";
        QTest::newRow("empty field") << "  -  -    "
                                     << "-";
    }
    void stockItemCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const std::optional<QString> code = completeStockItemCode(typed);
        // No result is turned into "-", which no completed code can equal, so one column covers
        // both outcomes.
        QCOMPARE(code.value_or(QStringLiteral("-")), expected);
    }
};

DARVO_TEST(TestPickerLists)

} // namespace test_picker_lists

#include "test_picker_lists.moc"
