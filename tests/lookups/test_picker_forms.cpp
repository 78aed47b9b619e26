// The shared pickers as forms: what their filter controls and caller codes switch on.

#include "core/session.h"
#include "db/query.h"
#include "lookup_form_fixture.h"
#include "lookups/con_func.h"
#include "lookups/con_itens.h"
#include "lookups/con_linha2.h"
#include "lookups/fornec2.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/rows_grid.h"
#include "ui/rows_model.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <limits>

namespace test_picker_forms {

using namespace lookups;

// Opens the shared picker forms and their grids on a fresh test database and checks what a user
// and a calling form would see. A picker test seeds rows through the fixture helpers, puts the
// caller code in generic::origem_consulta, registers the caller's widgets when a result must go
// back, and then shows the form. The later tests leave the pickers and drive ui::RowsModel,
// ui::fitColumns and ui::RowsGrid directly. The generic values, the caller table and the session
// outlive a single test, so a test sets those it depends on before it builds its form.
class TestPickerForms : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a caller registered by one
    // test cannot receive the choice made in another.
    void init() { CallerTable::instance().clear(); }

    // Opened from the menu every supplier is listed; a letter tab lists the codes beginning
    // with it, and "&Ok" with "Z" only closes.
    void supplierTabs() {
        // The suppliers go in out of order, so the first comparison also proves the sort by code,
        // digits ahead of letters.
        TestDb t;
        fixture::supplier(t.db(), "B-0001", "BETA");
        fixture::supplier(t.db(), "A-0001", "ALFA");
        fixture::supplier(t.db(), "000123", "NUMERICO");
        generic::origem_consulta = Browse;
        TT_fornec2 p(t.db());
        p.show();
        auto* tabs = p.findChild<QTabBar*>(QStringLiteral("TabSet1"));
        QCOMPARE(tabs->count(), 26);
        // Tab A is current although the list is still unfiltered: it includes 000123, which no
        // letter tab would show.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(fixture::keys(p), QStringList({"000123", "A-0001", "B-0001"}));
        p.TabSet1Click(1);
        QCOMPARE(fixture::keys(p), QStringList{"B-0001"});
        // Tab 25 is Z, counting from A at 0. No code begins with it, and an empty list leaves
        // nothing to confirm, so the button goes off.
        p.TabSet1Click(25);
        QVERIFY(fixture::keys(p).isEmpty());
        QVERIFY(!p.okButton()->isEnabled());
        // Going back to a letter that has rows must switch the button on again.
        p.TabSet1Click(0);
        QVERIFY(p.okButton()->isEnabled());
        p.TitleClick(1); // its titles do not reorder
        QCOMPARE(fixture::keys(p), QStringList{"A-0001"});
        QTest::mouseClick(p.okButton(), Qt::LeftButton);
        QVERIFY(!p.isVisible());
    }

    // The eighth item button of the parameters ("I") first lists materials of type 1;
    // "&Seleciona" lists every type of the chosen range and warehouse, which becomes current.
    void stockItems() {
        // In warehouse 001 only 03-12-0001 is of type 1, and warehouse 002 holds 03-12-0500 alone,
        // so each filter step below leaves a different set of codes.
        TestDb t;
        fixture::warehouse(t.db(), "001", "CENTRAL");
        fixture::warehouse(t.db(), "002", "OFICINA");
        fixture::material(t.db(), "03-12-0001", "FILTRO DE OLEO", "FO-1", "1");
        fixture::material(t.db(), "03-12-0500", "FILTRO DE AR", "FA-2", "2");
        fixture::material(t.db(), "03-13-0001", "CORREIA", "CO-1", "2");
        for (const char* c : {"03-12-0001", "03-12-0500", "03-13-0001"})
            fixture::stock(t.db(), "001", QString::fromLatin1(c), 2);
        fixture::stock(t.db(), "002", "03-12-0500", 1234.5);
        // A division code has two digits for the division and two for the group: 0300 names
        // division 03 itself, 0312 its group 12.
        fixture::division(t.db(), "0300", "PECAS");
        fixture::division(t.db(), "0312", "FILTROS");
        fixture::division(t.db(), "0313", "CORREIAS");
        // No warehouse has this code, so the form has to fall back on the first one in its list,
        // 001.
        generic::almoxarifado_atual = QStringLiteral("XXX");

        fixture::CallerForm form;
        // A field that accepts no characters shows that the answer is not cut to the field's own
        // length: the whole code is expected in it at the end.
        form.field->setMaxLength(0);
        generic::origem_consulta = QStringLiteral("I");
        // The choice goes back through this registration, found by the form's name and the caller
        // code, so it has to exist before a row is confirmed.
        registerCaller(TT_con_itens::FormName, QStringLiteral("I"), form.target());
        TT_con_itens p(t.db(), &form);
        auto* desc = p.findChild<QLineEdit*>(QStringLiteral("desc"));
        // Text left in a filter before the form opens must not narrow the first list; showing the
        // form empties it.
        desc->setText(QStringLiteral("ANTES"));
        p.show();
        QCOMPARE(desc->text(), QString());
        QCOMPARE(generic::almoxarifado_atual.str(), QStringLiteral("001"));
        QCOMPARE(fixture::keys(p), QStringList{"03-12-0001"});
        auto* alm = p.findChild<QComboBox*>(QStringLiteral("alm"));
        auto* mtm = p.findChild<QComboBox*>(QStringLiteral("mtm"));
        auto* d1 = p.findChild<QComboBox*>(QStringLiteral("d1"));
        QCOMPARE(alm->itemText(1), QStringLiteral("002  OFICINA"));
        QCOMPARE(mtm->currentText(), QStringLiteral("<todos>"));
        QCOMPARE(d1->count(), 1);

        QTest::mouseClick(p.findChild<QPushButton*>(QStringLiteral("seleciona")), Qt::LeftButton);
        QCOMPARE(fixture::keys(p), QStringList({"03-12-0001", "03-12-0500", "03-13-0001"}));

        // Qt does not emit activated when the index is set from code, so the handler is called by
        // hand after it.
        mtm->setCurrentIndex(1);
        p.mtmChange();
        QCOMPARE(d1->count(), 4); // "<todos>", then groups 00, 12 and 13
        d1->setCurrentIndex(2);   // "12 FILTROS"
        // Division 03 with group 12 covers 03-12-0000 to 03-12-9999, so 03-13-0001 drops out.
        p.SelecionaClick();
        QCOMPARE(fixture::keys(p), QStringList({"03-12-0001", "03-12-0500"}));
        // Entering the group list empties the typed filters.
        desc->setText(QStringLiteral("FILTRO"));
        // sendEvent delivers the event at once, so the check needs neither real keyboard focus nor
        // an active window.
        QFocusEvent entering(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(d1, &entering);
        QCOMPARE(desc->text(), QString());

        alm->setCurrentIndex(1);
        p.almChange();
        QCOMPARE(generic::almoxarifado_atual.str(), QStringLiteral("002"));
        QCOMPARE(fixture::keys(p).size(), 2); // not refreshed until "&Seleciona"
        p.SelecionaClick();
        // The choices of division 03 and group 12 still hold; in warehouse 002 they leave the one
        // code stocked there.
        QCOMPARE(fixture::keys(p), QStringList{"03-12-0500"});
        // The quantity 1234.5 is shown with a comma for the thousands and three decimals.
        QCOMPARE(fixture::column(p, 3), QStringList{"1,234.500"});
        QTest::mouseClick(p.okButton(), Qt::LeftButton);
        QCOMPARE(form.field->text(), QStringLiteral("03-12-0500"));
        QCOMPARE(form.exits, 1);
    }

    // The company list only re-lists: the program's company stays, and the drivers' button
    // sees only drivers of the chosen company.
    void employeesOfAnotherCompany() {
        // All four employees have the function MOTORISTA and differ in their group: ANA (2) and
        // CAIO (3) are listed as drivers, BIA and DINO (1) are not. The filter therefore goes by
        // group and not by function.
        TestDb t;
        fixture::condition(t.db(), "001", 0);
        fixture::function(t.db(), "0001", "MOTORISTA");
        fixture::employee(t.db(), "001", "000001", "ANA", "AN", 2, "001", "0001");
        fixture::employee(t.db(), "001", "000002", "BIA", "BI", 1, "001", "0001");
        fixture::employee(t.db(), "002", "000007", "CAIO", "CA", 3, "001", "0001");
        fixture::employee(t.db(), "002", "000008", "DINO", "DI", 1, "001", "0001");
        // The user is logged in for both companies. The company box shows the texts of the company
        // list, each beginning with its company code.
        Session::instance().logIn({"001", "002"});
        Session::instance().setCompanyList({"001 PRIMEIRA", "002 SEGUNDA"});
        generic::cod_empresa = QStringLiteral("001");
        generic::origem_consulta = QStringLiteral("B");
        TT_con_func p(t.db());
        p.show();
        auto* empresas = p.findChild<QComboBox*>(QStringLiteral("todas_as_empresas"));
        QCOMPARE(empresas->currentText(), QStringLiteral("001 PRIMEIRA"));
        QCOMPARE(fixture::keys(p), QStringList{"000001"});
        empresas->setCurrentIndex(1);
        // Setting the index from code leaves this signal unsent, so the test emits it as a user's
        // choice would.
        emit empresas->activated(1);
        QCOMPARE(fixture::keys(p), QStringList{"000007"});
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("001"));
        // The session outlives this test, so its login and company list are cleared for the tests
        // that follow.
        Session::instance().logOff();
        Session::instance().setCompanyList({});
    }

    // Several lines go to the caller's list in list order; "&Retorna" empties that list.
    void multiSelectLines() {
        TestDb t;
        fixture::line(t.db(), "001", "10", "CENTRO", 5, "110", "S");
        fixture::line(t.db(), "001", "2", "ZONA SUL", 9, "1010A", "S");
        fixture::line(t.db(), "001", "3", "NORTE", 9, "300", "S");
        QComboBox lins;
        lins.addItem(QStringLiteral("anterior"));
        // The first pass confirms a selection, the second returns without one. The second starts
        // with the two lines that the first left in the box, so RetornaClick has something to
        // empty.
        for (bool retorna : {false, true}) {
            generic::origem_consulta = QStringLiteral("A");
            registerCaller(Tcon_linha2::FormName, QStringLiteral("A"), {{}, {}, {}, &lins});
            Tcon_linha2 p(t.db());
            p.show();
            QCOMPARE(p.orderedColumn(), 1);
            // Official numbers compare as text: "1010A" comes before "110", and "110" before
            // "300", which puts the line ids in the order 2, 10, 3.
            QCOMPARE(fixture::keys(p), QStringList({"2", "10", "3"}));
            // Nothing is selected on opening, yet the button is enabled, because an empty
            // selection is also an answer here.
            QVERIFY(p.grid()->selectionModel()->selectedRows().isEmpty());
            QVERIFY(p.okButton()->isEnabled());
            if (retorna) {
                p.RetornaClick();
                QCOMPARE(lins.count(), 0);
                continue;
            }
            auto* sel = p.grid()->selectionModel();
            // Row 2 is selected before row 0, so the result tells whether the picker follows the
            // list or the order of the clicks.
            sel->select(p.model()->index(2, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            sel->select(p.model()->index(0, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::mouseClick(p.okButton(), Qt::LeftButton);
            QCOMPARE(lins.count(), 2);
            // The number is padded to 6 characters, the description to 50, and the id filled with
            // zeros to 3. "ZONA SUL" has 8 characters, so 42 blanks follow it and the item is 59
            // long.
            QCOMPARE(lins.itemText(0),
                     QStringLiteral("1010A ZONA SUL") + QString(42, u' ') + QStringLiteral("002"));
            QCOMPARE(lins.itemText(1),
                     QStringLiteral("300   NORTE") + QString(45, u' ') + QStringLiteral("003"));
        }
    }

    // Confirming replaces the caller's list with the selection, even an empty one: the old entry
    // "anterior" must go, and not stay as if the form had only been closed.
    void multiSelectWithNothingChosenEmptiesTheList() {
        TestDb t;
        fixture::line(t.db(), "001", "10", "CENTRO", 5, "110", "S");
        QComboBox lins;
        lins.addItem(QStringLiteral("anterior"));
        generic::origem_consulta = QStringLiteral("A");
        registerCaller(Tcon_linha2::FormName, QStringLiteral("A"), {{}, {}, {}, &lins});
        Tcon_linha2 p(t.db());
        p.show();
        p.OkClick();
        QCOMPARE(lins.count(), 0);
    }

    // Code and flag columns show their content whole at any width; the description takes the
    // rest, down to its title when the grid is narrow.
    void gridColumnsFit_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 700;
        QTest::newRow("narrower than the rows") << 260;
    }

    // The columns are fitted once, before there are rows. From then on the widths have to follow
    // the model by themselves, through new rows and changed titles.
    void gridColumnsFit() {
        QFETCH(int, width);
        QTableView grid;
        auto* model = new ui::RowsModel(
            {{QStringLiteral("COD")}, {QStringLiteral("DESCRIÇÃO")}, {QStringLiteral("TIP")}},
            &grid);
        grid.setModel(model);
        ui::fitColumns(&grid);
        model->setRows(
            {{QStringLiteral("014"), QStringLiteral("LIMPEZA DO SISTEMA DE ARREFECIMENTO"),
              QStringLiteral("T")},
             {QStringLiteral("015"), QStringLiteral("TROCA"), QStringLiteral("N")}});
        grid.resize(width, 200);
        grid.show();
        // The widths depend on the real viewport, so the window has to be on screen before they
        // are read.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView* h = grid.horizontalHeader();
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, hence the
        // cast. It measures the cells alone, so the title's own hint is taken as well.
        for (int c : {0, 2})
            QVERIFY2(grid.columnWidth(c) >=
                         std::max(static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(c),
                                  h->sectionSizeHint(c)),
                     qPrintable(QString::number(c)));
        QVERIFY(grid.columnWidth(1) >= h->sectionSizeHint(1));
        const int total = grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2);
        // The widths fill the viewport exactly: less would leave a gap at the right, more would
        // need sideways scrolling.
        QCOMPARE(total, grid.viewport()->width());

        // A longer title widens its column; new rows are measured again.
        model->setHeaderData(2, Qt::Horizontal, QStringLiteral("TIPO DE SERVIÇO"));
        QVERIFY(grid.columnWidth(2) >= h->sectionSizeHint(2));
        // Makes sure that the new title really is wider than a short one; otherwise the check
        // above would prove little.
        QVERIFY(h->sectionSizeHint(2) > h->sectionSizeHint(0));
        model->setRows(
            {{QStringLiteral("0140000000"), QStringLiteral("LIMPEZA DO SISTEMA DE ARREFECIMENTO"),
              QStringLiteral("T")}});
        QVERIFY(grid.columnWidth(0) >=
                static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(0));
        // Ten digits against the title "COD": here the cell, not the title, must have set the
        // width.
        QVERIFY(grid.columnWidth(0) > h->sectionSizeHint(0));
    }

    // What a cell shows and its key, from values of every kind, in rows of other widths; the
    // second row is the one looked at.
    void cellTexts_data() {
        // Shown text and key are given apart because a formatter changes only what is shown; the
        // key stays the plain text of the value, without its trailing blanks.
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        QTest::newRow("trailing blanks") << QVariantList{QStringLiteral("AB  "), QString()} << 0
                                         << QStringLiteral("AB") << QStringLiteral("AB");
        // The formatter puts angle brackets round the text, and they must not reach the key.
        QTest::newRow("formatted, its value the key")
            << QVariantList{QStringLiteral("A"), QDate(2024, 3, 5)} << 1
            << QStringLiteral("<2024-03-05>") << QStringLiteral("2024-03-05");
        QTest::newRow("null") << QVariantList{QVariant(), QVariant()} << 0 << QString()
                              << QString();
        // The formatter is called for a null and gives a dash, but the key of a null stays empty.
        QTest::newRow("null, formatted")
            << QVariantList{QVariant(), QVariant()} << 1 << QStringLiteral("-") << QString();
        QTest::newRow("numbers") << QVariantList{12, 3.5} << 0 << QStringLiteral("12")
                                 << QStringLiteral("12");
        // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the plain
        // literal would give the value a wider type.
        QTest::newRow("negative whole number")
            << QVariantList{-2147483647 - 1, 0} << 0 << QStringLiteral("-2147483648")
            << QStringLiteral("-2147483648");
        QTest::newRow("whole numbers at their limits")
            << QVariantList{QVariant::fromValue(std::numeric_limits<qlonglong>::min()),
                            QVariant::fromValue(std::numeric_limits<qlonglong>::max())}
            << 1 << QStringLiteral("<9223372036854775807>")
            << QStringLiteral("9223372036854775807");
        // Its magnitude is one more than the largest qlonglong, so taking the digits from the
        // negated value would overflow.
        QTest::newRow("lowest whole number")
            << QVariantList{QVariant::fromValue(std::numeric_limits<qlonglong>::min()), 0} << 0
            << QStringLiteral("-9223372036854775808") << QStringLiteral("-9223372036854775808");
        // Zero has to give one digit; a loop that divides until nothing is left would give an
        // empty text.
        QTest::newRow("zero") << QVariantList{0LL, 0} << 0 << QStringLiteral("0")
                              << QStringLiteral("0");
        QTest::newRow("number, formatted")
            << QVariantList{12, 3.5} << 1 << QStringLiteral("<3.5>") << QStringLiteral("3.5");
        // The model has two columns but this row four values. A value past the columns has no text
        // to show, yet its key can still be read, trimmed like the others.
        QTest::newRow("value past the columns")
            << QVariantList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("K  "),
                            QStringLiteral("L")}
            << 2 << QString() << QStringLiteral("K");
        // Column 1 has the formatter, but the row has no value there: the text is empty, not the
        // dash that a null gives.
        QTest::newRow("short row")
            << QVariantList{QStringLiteral("A")} << 1 << QString() << QString();
        QTest::newRow("outside the row")
            << QVariantList{QStringLiteral("A")} << 5 << QString() << QString();
    }

    // The row under test comes after a row of three values, so a row of one, two or four values
    // must still be found at its own start.
    void cellTexts() {
        QFETCH(QVariantList, row);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        ui::RowsModel model({{QStringLiteral("C")}, {QStringLiteral("D"), [](const QVariant& v) {
                                                         return v.isNull()
                                                                    ? QStringLiteral("-")
                                                                    : u'<' + v.toString() + u'>';
                                                     }}});
        model.setRows({{QStringLiteral("Z1"), QStringLiteral("Z2"), QStringLiteral("Z3")}, row});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.text(1, column), shown);
        QCOMPARE(model.key(1, column), key);
        // Past the last column index() gives an invalid index, so data() is compared only for
        // columns that exist. Under Qt::UserRole it answers with the key.
        if (column < model.columnCount()) {
            QCOMPARE(model.data(model.index(1, column)).toString(), shown);
            QCOMPARE(model.data(model.index(1, column), Qt::UserRole).toString(), key);
        }
        // The first row keeps its own texts.
        QCOMPARE(model.text(0, 0), QStringLiteral("Z1"));
        QCOMPARE(model.key(0, 2), QStringLiteral("Z3"));
    }

    // Columns made from the whole row: a text of several values, another value shown in a
    // column's place, a colour from the row. A new list forgets the old colours and values.
    void wholeRowColumns() {
        const QDate day(2024, 3, 5);
        // Column A shows value 2 of the row, the date, in place of its own. Column B passes -1
        // there and builds its text from the whole row; its colour function gives red when value 1
        // is above 1, otherwise an invalid colour.
        ui::RowsModel model({{QStringLiteral("A"), {}, Qt::AlignLeft, {}, 2},
                             {QStringLiteral("B"),
                              {},
                              Qt::AlignLeft,
                              [](const QVariantList& row) {
                                  return row.value(1).toInt() > 1 ? QColor(Qt::red) : QColor();
                              },
                              -1,
                              [](const QVariantList& row) {
                                  return row.value(0).toString() + u'/' + row.value(1).toString();
                              }}});
        // values() is asked for further down, and the model hands rows back only when told to keep
        // them, so this comes before the rows.
        model.keepValues(true);
        model.setRows({{QStringLiteral("X  "), 1, day}, {QStringLiteral("Y"), 2, QDate()}});
        QCOMPARE(model.text(0, 0), QStringLiteral("2024-03-05"));
        // The key stays with the column's own value, "X  " without its blanks, though the column
        // shows the date.
        QCOMPARE(model.key(0, 0), QStringLiteral("X"));
        QCOMPARE(model.text(1, 1), QStringLiteral("Y/2"));
        // Value 1 of the first row is 1, so the colour is invalid and data() gives no background
        // at all; the second row has 2 and turns red.
        QVERIFY(!model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
        QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(),
                 QColor(Qt::red));
        QCOMPARE(model.values().at(0).at(2), QVariant(day));
        model.setRows({{QStringLiteral("Z"), 1, day}, {QStringLiteral("W"), 1, day}});
        // This cell was red in the list before. Its value is now 1, and a colour remembered by
        // position would still show.
        QVERIFY(!model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
        QCOMPARE(model.values().at(1).at(0), QVariant(QStringLiteral("W")));
    }

    // The forms' three kinds of read-only grid: row numbers, the current row's values typed or
    // as text, and whether a clicked title is marked by the grid or left to the form.
    void gridKinds_data() {
        // The kind is an index into the options array of the test below, so both must keep the
        // same order. An ordered column of -1 means that none is marked.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("rowNumbers");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<int>("orderedFirst");
        QTest::addColumn<int>("orderedAfterClick");
        const QDate day(2024, 3, 5);
        QTest::newRow("fetched rows") << 0 << true << QVariant(day) << -1 << -1;
        QTest::newRow("registry list")
            << 1 << false << QVariant(QStringLiteral("2024-03-05")) << -1 << -1;
        // This kind starts with its mark on column 0 and moves it to the clicked column 1 by
        // itself.
        QTest::newRow("ordered list")
            << 2 << true << QVariant(QStringLiteral("2024-03-05")) << 0 << 1;
    }
    void gridKinds() {
        QFETCH(int, kind);
        QFETCH(bool, rowNumbers);
        QFETCH(QVariant, current);
        QFETCH(int, orderedFirst);
        QFETCH(int, orderedAfterClick);
        const ui::RowsGrid::Options options[] = {ui::FetchedRows, ui::RegistryList,
                                                 ui::OrderedList};
        QWidget holder;
        ui::RowsGrid grid(QStringLiteral("g"),
                          QStringList{QStringLiteral("A"), QStringLiteral("B")}, &holder,
                          options[kind]);
        QCOMPARE(grid.objectName(), QStringLiteral("g"));
        // The holder is never shown, so isVisible would be false for each kind; isVisibleTo tells
        // what would show if the holder did.
        QCOMPARE(grid.verticalHeader()->isVisibleTo(&holder), rowNumbers);
        QCOMPARE(grid.orderedColumn(), orderedFirst);
        // Before rows arrive there is no current row, and the value is invalid rather than an
        // empty text.
        QVERIFY(!grid.current(1).isValid());
        QSignalSpy told(&grid, &ui::RowsGrid::titleClicked);
        // Emitting the header's signal stands for a click on title B. The grid must report it once
        // whether or not it moves its own mark.
        emit grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(told.size(), 1);
        QCOMPARE(grid.orderedColumn(), orderedAfterClick);
        grid.setRows(db::Rows{{QStringLiteral("X  "), QDate(2024, 3, 5)}});
        // Filling the grid makes its first row current without a click.
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.current(1), current);
        // Trimmed here so that the check holds whether or not current() keeps the blanks;
        // currentText() must drop them by itself.
        QCOMPARE(grid.current(0).toString().trimmed(), QStringLiteral("X"));
        QCOMPARE(grid.currentText(0), QStringLiteral("X"));
        grid.clearRows();
        QVERIFY(!grid.current(1).isValid());
    }

    // Every kind of grid shows each heading whole inside its view, and each cell but those of the
    // widest column (the description, which gives way down to its title), in the room a layout
    // beside a wide field leaves it, or in a panel under it shown only after its rows came in: as
    // it opens, once rows (and their numbers) come in, and with more rows than it shows.
    void gridKindsShowTheirColumnsWhole_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("panel");
        // Three kinds, three row counts and two places give 18 cases. The counts stand for an
        // empty grid, a few rows, and more than a window 300 high can show.
        for (const auto& [kind, name] :
             {std::pair{0, "fetched rows"}, {1, "registry list"}, {2, "ordered list"}})
            for (int rows : {0, 2, 40})
                for (bool panel : {false, true})
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1, %2 rows%3")
                                       .arg(QLatin1String(name))
                                       .arg(rows)
                                       .arg(panel ? QStringLiteral(", in a panel") : QString())))
                        << kind << rows << panel;
    }
    void gridKindsShowTheirColumnsWhole() {
        QFETCH(int, kind);
        QFETCH(int, rows);
        const ui::RowsGrid::Options options[] = {ui::FetchedRows, ui::RegistryList,
                                                 ui::OrderedList};
        QFETCH(bool, panel);
        QWidget window;
        // Beside the field, or a panel under it that the form opens once it has filled its grid.
        QBoxLayout* layout =
            panel ? static_cast<QBoxLayout*>(new QVBoxLayout(&window)) : new QHBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        // The field takes 700 of the window's 760 pixels, far too much to leave room for four
        // columns beside it, so the grid has to make its layout give it the width it needs.
        field->setFixedWidth(700);
        layout->addWidget(field);
        auto* box = new QWidget(&window);
        layout->addWidget(box);
        auto* inBox = new QVBoxLayout(box);
        auto* grid =
            new ui::RowsGrid(QStringLiteral("g"),
                             QStringList{QStringLiteral("DATA"), QStringLiteral("MOTIVO"),
                                         QStringLiteral("CLASSIFICAÇÃO"), QStringLiteral("EXEC")},
                             box, options[kind]);
        inBox->addWidget(grid);
        // In a panel the grid gets its rows while hidden, before it has been laid out, and must
        // still come out right when shown.
        box->setVisible(!panel);
        window.resize(760, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<QStringList> list;
        for (int r = 0; r < rows; ++r)
            list.append({QStringLiteral("14/03/2025"), QStringLiteral("FREIO EM REVISÃO"),
                         QStringLiteral("Impedimento (se possível)"), QStringLiteral(".")});
        grid->setRows(list);
        box->show();
        // Layout requests are posted, not handled at once, so they are delivered here and the
        // sizes read below are the settled ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QHeaderView* h = grid->horizontalHeader();
        const auto* view = static_cast<const QAbstractItemView*>(grid);
        QStringList cut;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // Column 2 holds the widest text and need only fit its title; the others must fit
            // title and cells. With no rows the title alone counts.
            const int need = std::max(h->sectionSizeHint(c),
                                      rows > 0 && c != 2 ? view->sizeHintForColumn(c) : 0);
            // A column is cut when it is narrower than it needs or its right edge passes the
            // viewport: starting at 200 and 80 wide it ends at 280, too far for a viewport of 270.
            if (h->sectionSize(c) < need ||
                h->sectionViewportPosition(c) + h->sectionSize(c) > grid->viewport()->width())
                cut << QStringLiteral("%1 at %2+%3 (needs %4) of %5")
                           .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(h->sectionViewportPosition(c))
                           .arg(h->sectionSize(c))
                           .arg(need)
                           .arg(grid->viewport()->width());
        }
        // Cut columns are gathered first, so that one message names each of them with its
        // measures.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // A list read straight into the grid shows and returns what the same list fetched as values
    // does, whether a column shows a text made of the values or every column its key; a second
    // list replaces the first whole.
    void listReadInPlace_data() {
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<bool>("keepValues");
        QTest::newRow("keys only") << false << false;
        QTest::newRow("a formatted column") << true << false;
        QTest::newRow("values kept") << false << true;
    }
    // Two models get the same request, one through fill(), the other through db::fetch and
    // setRows, and are compared value by value. The fetched one serves as the reference.
    void listReadInPlace() {
        QFETCH(bool, formatted);
        QFETCH(bool, keepValues);
        TestDb t;
        const auto format = [](const QVariant& v) { return u'<' + db::toText(v) + u'>'; };
        QList<ui::RowsModel::Column> columns{{QStringLiteral("A")}, {QStringLiteral("B")}};
        if (formatted)
            columns[1].format = format;
        // Texts with blanks at their end and letters beyond ASCII, NULL, whole and decimal
        // numbers (a round one too, whose key is the double's text).
        const db::ListRequest request{
            QStringLiteral("SELECT 'AB  ', NULL, 12, CAST(12.50 AS NUMERIC(9,2)) UNION ALL "
                           "SELECT 'ação ', 'Y  ', 3, CAST(100000 AS NUMERIC(9,2))"),
            {}};
        ui::RowsModel read(columns);
        read.keepValues(keepValues);
        read.fill(t.db(), request);
        ui::RowsModel fetched(columns);
        const db::Rows rows = db::fetch(t.db(), request);
        fetched.setRows(rows);
        QCOMPARE(read.rowCount(), 2);
        // A row has four values although the model has two columns; those past the columns are
        // counted and compared too.
        QCOMPARE(read.valueCount(), 4);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(read.text(r, c), fetched.text(r, c));
                QCOMPARE(read.key(r, c), fetched.key(r, c));
            }
        // The values themselves are there only on request; otherwise the list is empty, though
        // texts and keys can still be read.
        QCOMPARE(read.values(), keepValues ? rows : db::Rows());
        QCOMPARE(read.text(0, 0), QStringLiteral("AB"));
        QCOMPARE(read.key(1, 0), QStringLiteral("ação"));
        QCOMPARE(read.text(1, 1), formatted ? QStringLiteral("<Y>") : QStringLiteral("Y"));
        read.fill(t.db(), {QStringLiteral("SELECT 'W'"), {}});
        QCOMPARE(read.rowCount(), 1);
        QCOMPARE(read.valueCount(), 1);
        QCOMPARE(read.key(0, 0), QStringLiteral("W"));
        // The new list has one row of one value, so the old second row and second column must read
        // as empty and not give what was there before.
        QCOMPARE(read.key(1, 0), QString());
        QCOMPARE(read.text(0, 1), QString());
    }

    // A code column is exactly as wide as the view's own measure of its rows, whichever text is
    // the widest: stored with trailing blanks, narrow letters outnumbering wide ones, pairs that
    // kern, letters outside the Latin ones, numbers; and again after the grid's font changes.
    void widestTextFound_data() {
        QTest::addColumn<QVariantList>("codes");
        // The trailing blanks are not shown, so the longest text as stored need not be the widest.
        QTest::newRow("stored with trailing blanks") << QVariantList{
            QStringLiteral("0001    "), QStringLiteral("WM      "), QStringLiteral("iiii")};
        // Twelve narrow letters against four wide ones: counting letters does not tell which text
        // is wider.
        QTest::newRow("narrow letters, more of them") << QVariantList{
            QStringLiteral("iiiiiiiiiiii"), QStringLiteral("WWWW"), QStringLiteral("lllllllllll")};
        // Adding up the widths of single letters would go wrong here, since many fonts draw A and
        // V closer together.
        QTest::newRow("kerning pairs")
            << QVariantList{QStringLiteral("AVAVAVAVAV"), QStringLiteral("AAAAAAAAAA"),
                            QStringLiteral("To To To To")};
        // The last text has eight characters but shows four letters, as each accent is drawn over
        // the e before it.
        QTest::newRow("outside the Latin letters")
            << QVariantList{QStringLiteral("ABC"), QStringLiteral("ação"),
                            QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD\u05E9\u05DC"),
                            QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301")};
        QTest::newRow("numbers") << QVariantList{7, 123456, 42};
        QTest::newRow("short and long") << QVariantList{
            QStringLiteral("A"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            QStringLiteral("AB")};
        QTest::newRow("accented") << QVariantList{
            QStringLiteral("ÇÃÕÉÍÚ"), QStringLiteral("CAOEIU"), QStringLiteral("çãõéíú")};
        // With nothing to show in the cells, the title sets the width.
        QTest::newRow("empty texts") << QVariantList{QString(), QStringLiteral("   "), QVariant()};
        QTest::newRow("title wider than every cell")
            << QVariantList{QStringLiteral("i"), QStringLiteral("l")};
        QTest::newRow("one row") << QVariantList{QStringLiteral("WMWMWM")};
        QVariantList same;
        // The codes run from "0000" to "1099", filled with zeros to four digits, so none is longer
        // than the rest.
        for (int i = 0; i < 1100; ++i)
            same << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        QTest::newRow("many rows of the same width") << same;
        // In a text of several lines the widest line counts, and in both of these it is the
        // second.
        QTest::newRow("lines") << QVariantList{QStringLiteral("AB\nCDEFGHIJ"),
                                               QString::fromUtf8("\u05E9\nABCDEFGHIJKL")};
    }

    void widestTextFound() {
        QFETCH(QVariantList, codes);
        QTableView grid;
        auto* model =
            new ui::RowsModel({{QStringLiteral("C")}, {QStringLiteral("DESCRIÇÃO")}}, &grid);
        grid.setModel(model);
        ui::fitColumns(&grid);
        grid.resize(700, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        db::Rows rows;
        for (const QVariant& code : std::as_const(codes))
            rows.append({code, QStringLiteral("LIMPEZA DO SISTEMA DE ARREFECIMENTO DO MOTOR")});
        // Asks the view afresh on each call, so the expected width follows the font, rows and
        // title of that moment.
        const auto expected = [&grid] {
            return std::max(static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(0),
                            grid.horizontalHeader()->sectionSizeHint(0));
        };
        model->setRows(rows);
        QCOMPARE(grid.columnWidth(0), expected());
        // The same list again, then in a font of fixed pitch, where the widest text may be
        // another one.
        model->setRows(rows);
        QCOMPARE(grid.columnWidth(0), expected());
        grid.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        model->setRows(rows);
        QCOMPARE(grid.columnWidth(0), expected());
        // The rows in the other order, and a longer title: the kept measures follow.
        std::reverse(rows.begin(), rows.end());
        model->setRows(rows);
        QCOMPARE(grid.columnWidth(0), expected());
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral("CÓDIGO DO VEÍCULO"));
        QCOMPARE(grid.columnWidth(0), expected());
        // Only the title's font changes here, so a title width measured earlier no longer holds.
        grid.horizontalHeader()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        model->setRows(rows);
        QCOMPARE(grid.columnWidth(0), expected());
        // A title of two lines: the grid asks for the room of the taller titles, and of three
        // rows.
        const auto asked = [&grid] {
            // With a frame of 1, a header of 24 and rows of 30 this gives 2 + 24 + 90 = 116.
            return 2 * grid.frameWidth() + grid.horizontalHeader()->sizeHint().height() +
                   3 * grid.verticalHeader()->defaultSectionSize();
        };
        const int before = asked();
        model->setHeaderData(1, Qt::Horizontal, QStringLiteral("DESCRIÇÃO\nDO SERVIÇO"));
        // Confirms that the second line made the header taller, so the comparison below tests a
        // new height.
        QVERIFY(asked() > before);
        QCOMPARE_GE(grid.minimumHeight(), asked());
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included in that file, after the class
// is complete.
DARVO_TEST(TestPickerForms)

} // namespace test_picker_forms

#include "test_picker_forms.moc"
