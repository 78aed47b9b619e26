// The vehicle listing: the attribute catalogue and its layout rows, the saved layouts, the
// designer form, the selection and its three outputs.

#include "../fuel/fuel_fixture.h"
#include "core/generic.h"
#include "form_driver.h"
#include "printing/report_layout.h"
#include "printing/text_report.h"
#include "reports/registry/vehicles/dvo_veic.h"
#include "reports/registry/vehicles/listing_designer.h"
#include "reports/registry/vehicles/vehicle_listing.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

namespace test_veiculos {

using namespace reports;
using namespace reports::registry;

namespace {

// Describes one vehicle for veiculo(). The defaults give an active vehicle ("A") of company 001,
// fleet type 1, garage 0, on chassis 001, which catalogues() inserts, so a test names just what
// differs. The callers use designated initialisers, which C++ accepts only in declaration order:
// moving a field here breaks those calls.
struct VehicleRecord {
    QString cod;
    QString emp = QStringLiteral("001");
    QString pla;
    int tfo = 1;
    int garagem = 0;
    QString con = QStringLiteral("A");
    QString cma = QStringLiteral("001");
    // A QVariant rather than an int, so that a record can store NULL as well as a number: vehicle
    // 050 does. The listing shows 0 as "Sim", and both 1 and NULL as "Nao".
    QVariant arcond = 0;
    QVariant sop; // C_SOP, a date
    double km = 0;
};

// Inserts one row into each description table, under the codes that veiculo() writes: chassis 001,
// engine type 01, engine make 005, brake 002, supplier 000007. The exception is deliberate input
// for the sheet: MANTRANS holds 003 while the vehicles carry C_MTR 009, so that code finds no
// description.
void catalogues(db::Database& db) {
    db::execute(db, "INSERT INTO MANCHASS (C_CO, C_MA, C_MO) VALUES ('001', 'SCANIA', 'K310')");
    db::execute(db,
                "INSERT INTO MANCARCE (A_CO, A_MA, A_MO) VALUES ('010', 'MARCOPOLO', 'TORINO')");
    db::execute(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('01', 'MOTOR DIESEL', 'S')");
    db::execute(db, "INSERT INTO MANMOTMA (M_CO, M_DE) VALUES ('005', 'CUMMINS')");
    db::execute(db, "INSERT INTO MANFREIO (F_CO, F_DE) VALUES ('002', 'A DISCO')");
    db::execute(db, "INSERT INTO MANTRANS (T_CO, T_DE) VALUES ('003', 'AUTOMATICA')");
    db::execute(db, "INSERT INTO ESTFORNE (F_CO, F_NO) VALUES ('000007', 'CONCESSIONARIA SUL')");
}

// Works in two steps: fixture::carro() creates the row from the basic fields, then the UPDATE
// fills the columns that the listing and the sheet read. The row must exist before the UPDATE,
// whose WHERE compares the code padded to eight characters. The insurer is built from the code
// ("SEGURADORA 100"), so a value printed under the wrong vehicle shows up in a comparison.
void veiculo(db::Database& db, const VehicleRecord& v) {
    fixture::Carro c;
    c.emp = v.emp;
    c.cod = v.cod;
    c.con = v.con;
    c.cma = v.cma;
    c.tfo = v.tfo;
    c.km = v.km;
    fixture::carro(db, c);
    db::execute(
        db,
        "UPDATE MANCARRO SET C_PLA = ?, C_GARAGEM = ?, C_ARCOND = ?, C_SOP = ?, "
        "C_SEG = ?, C_TFO2 = 2, C_ROL = 0, C_RAD = 1, C_REL = 0, C_SIT = 7, C_TDC = 0, "
        "C_POS = 1, C_PISO = 2, C_MAR = '005', C_TIP = '01', C_MFE = '002', C_MTR = '009', "
        "C_CFO = '000007', C_MME = 1234.56, C_MED = 2.5 WHERE C_EMP = ? AND C_COD = ?",
        {v.pla, v.garagem, v.arcond, v.sop, "SEGURADORA " + v.cod, v.emp, v.cod.leftJustified(8)});
}

// Four active vehicles (plates of both shapes) of company 001 in both garages and every fleet type,
// one sold, one of company 002, one whose chassis has no catalogue row.
void garage(db::Database& db) {
    // Without these rows the chassis 001 of the other vehicles would have no match either, and
    // vehicle 600 could not show the difference.
    catalogues(db);
    // The one vehicle with kilometres and a departure date. Its "123,456.7" and "01/02/2024"
    // therefore tell its cells from those of the others, which show "0" and an empty date.
    veiculo(db, {.cod = "100",
                 .pla = "ABC-1235",
                 .tfo = 0,
                 .garagem = 0,
                 .sop = QDate(2024, 2, 1),
                 .km = 123456.7});
    veiculo(db, {.cod = "200", .pla = "DEF-4565", .tfo = 1, .garagem = 1, .arcond = 1});
    veiculo(db, {.cod = "300", .pla = "GHI7D94", .tfo = 2, .garagem = 0});
    // Inserted after 300 although its code sorts first, so a listing by code differs from the
    // order of insertion. By plate the order differs again: DEF-4565 (200) comes before JKL0B25
    // (050).
    veiculo(db, {.cod = "050", .pla = "JKL0B25", .tfo = 1, .garagem = 1, .arcond = QVariant()});
    // The plates of 400, 500 and 600 end in 5 too. When a test filters by that digit, these three
    // are kept out by condition, company and chassis, not by the plate.
    veiculo(db, {.cod = "400", .pla = "MNO-3455", .con = "V"});
    veiculo(db, {.cod = "500", .emp = "002", .pla = "PQR-6785"});
    veiculo(db, {.cod = "600", .pla = "STU-9015", .cma = "999"});
}

// Builds a layout row from the catalogue's own entry, so the tests follow a change of caption or
// width. The field must be an entry of the catalogue without fuel trucks, because the result of
// the lookup is dereferenced at once; savedLayouts() looks C_CARRETA up by itself for that reason.
QString rowOf(const QString& field) {
    const auto cat = listing_designer::catalogue(false);
    return listing_designer::ListingColumn::of(*listing_designer::attribute(cat, field)).row();
}

// Builds the parameters of a run with the given columns, ordered by the first one. Order 0 stands
// for the final digit of the plate, so index 1 is the first row. With no fields the rows and the
// order text stay empty, which is how the sheet tests call it.
vehicle_listing::Params params(const QStringList& fields) {
    vehicle_listing::Params p;
    p.session = fixture::reportSession();
    for (const QString& f : fields)
        p.rows << rowOf(f);
    p.orderIndex = 1;
    // The first 31 characters of a row are the caption (21) and the field name (10), the same text
    // the order list shows, as in "CHASSI - KM ATUAL    C_KM      ".
    p.orderItem = p.rows.value(0).left(31);
    return p;
}

// The garage with vehicle 100's `column` set to `value`, and dates shown in `dateFormat` (empty:
// the program's usual one) while the guard returned lives.
[[nodiscard]] auto vehicleWith(db::Database& db, const QString& column, const QVariant& value,
                               const QString& dateFormat) {
    garage(db);
    // The column name is joined into the statement because SQL binds values, not identifiers. The
    // value itself is bound, so typed nulls, dates and numbers reach the database as such.
    db::execute(db, "UPDATE MANCARRO SET " + column + " = ? WHERE C_EMP = '001' AND C_COD = ?",
                {value, QStringLiteral("100").leftJustified(8)});
    // The format is copied into the guard here, before the next statement may change the global.
    // The caller has to keep the returned guard in a variable: dropped at once, it would restore
    // the usual format before anything is laid out.
    auto restore = qScopeGuard([usual = generic::formato_data] { generic::formato_data = usual; });
    if (!dateFormat.isEmpty())
        generic::formato_data = dateFormat;
    return restore;
}

// Reads the file as Latin-1 and cuts it at CR LF. A file that ends with a line break gives one
// more, empty, element at the end, which the size checks count as their last "+ 1".
QStringList textLines(const QString& path) {
    return QString::fromLatin1(fixture::readFile(path)).split("\r\n");
}

// Returns the stored layouts as "number/sequence/field", for instance "2/1/C_SEG". Sorting by
// number and sequence makes the list comparable as a whole, whatever order the rows were written
// in.
QStringList stored(db::Database& db) {
    db::Query q(db);
    q.exec("SELECT VE_NUM, VE_SEQ, VE_CAM FROM MANRELAT_VEICULOS ORDER BY VE_NUM, VE_SEQ");
    QStringList out;
    while (q.next())
        out << q.text(0) + u'/' + q.text(1) + u'/' + q.text(2);
    return out;
}

QListWidget* list(QWidget& f, const QString& name) {
    return fixture::child<QListWidget>(f, name);
}

// Changes the check state of the one entry with exactly this caption; the item's change signal
// then reaches the form as it would after a click. A failed QCOMPARE returns from this helper
// alone and the calling test goes on, with the failure recorded.
void tick(QWidget& f, const QString& caption, bool on = true) {
    const auto items = list(f, "campos_total")->findItems(caption, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void trigger(QWidget& f, const QString& action) {
    fixture::child<QAction>(f, action)->trigger();
}

// Reads the chosen columns back from the text of the rows on screen, through the same fromRow()
// that parses stored rows, so it checks both the order and that the rows are still well formed.
QStringList fieldsOf(QWidget& f) {
    QStringList out;
    QListWidget* l = list(f, "campos_selecionados");
    for (int i = 0; i < l->count(); ++i)
        out << listing_designer::ListingColumn::fromRow(l->item(i)->text()).field;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name with
// "_data", where there is one. Tests that need a database create their own TestDb, so layouts and
// vehicles written by one are not seen by the next; dir_, where the text files go, comes from the
// base class.
class TestVeiculos : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // Fuel trucks add two entries, 71 + 2 = 73, and they go in at the third place rather than at
    // the end. That shifts the entries after them, which matters because cell names are derived
    // from an entry's index, as sheetValues() does with pairName().
    void catalogue_data() {
        QTest::addColumn<bool>("comboio");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("third");
        QTest::newRow("without fuel trucks") << false << 71 << "Nº no Validador";
        QTest::newRow("with fuel trucks") << true << 73 << "TIPO";
    }
    void catalogue() {
        QFETCH(bool, comboio);
        QFETCH(int, entries);
        QFETCH(QString, third);
        const QList<listing_designer::Attribute> cat = listing_designer::catalogue(comboio);
        QCOMPARE(cat.size(), entries);
        QCOMPARE(cat.at(2).caption, third);
        // With fuel trucks the two added entries sit at indexes 2 and 3, so C_CARRETA is checked
        // at 3; without them index 2 is C_BIL.
        QCOMPARE(cat.at(comboio ? 3 : 2).field, comboio ? QString("C_CARRETA") : QString("C_BIL"));
        // The lookup goes by field name and so gives the same entry in both catalogues. The
        // specification reads: field, type N, width 12, one decimal, alignment D.
        QCOMPARE(listing_designer::attribute(cat, "C_KM")->spec(), QString("C_KM       N 012 1 D"));
        QCOMPARE(cat.last().field, QString("C_ARCOND"));
    }

    // The row of a ticked entry: a to z upper-cased, accents kept, 46 characters read back.
    void layoutRow() {
        const QString row = rowOf("C_GARAGEM");
        // The row is parsed by position: caption in characters 0 to 20, field in 21 to 30, type at
        // 33, width in 36 to 38, decimals at 42, alignment at 45, which makes 46. A shift of one
        // character would break the stored order text and fromRow() alike.
        QCOMPARE(row, QString("CóDIGO DA GARAGEM    C_GARAGEM   N  003 , 0  C"));
        QCOMPARE(row.size(), 46);
        const listing_designer::ListingColumn c =
            listing_designer::ListingColumn::fromRow(rowOf("C_CVD"));
        QCOMPARE(c.field, QString("C_CVD"));
        QCOMPARE(c.type, QChar('N'));
        QCOMPARE(c.width, 15);
        QCOMPARE(c.decimals, 2);
        QCOMPARE(c.align, QChar('D'));
        // Numbers are padded to three digits, and a longer one is shown in full.
        QCOMPARE((listing_designer::Saved{7, "FROTA"}.item()), QString("007 - FROTA"));
        // The number is what stands before the first " - ". Hyphens in the layout's name must not
        // confuse it, and leading zeros do not make it octal: "012" is 12, not 10.
        QCOMPARE(listing_designer::numberOf("1000 - GRANDE - COM HIFEN"), 1000);
        QCOMPARE(listing_designer::numberOf("012 - X"), 12);
    }

    // Numbers: 1 in an empty table, then the largest + 1 even with lower ones free; a change
    // replaces the rows, a deletion removes them; the settings come back; fields outside the
    // catalogue are skipped on loading.
    void savedLayouts() {
        TestDb t;
        // Just the settings that differ from the defaults are set. The check after loading relies
        // on im and ap being true by default, with mu alone switched off.
        listing_designer::Settings s;
        s.name = "PRIMEIRO";
        s.byPlate = true;
        s.final = "5";
        s.mu = false;
        s.condicao = 2;
        s.detailLevel = 1;
        s.car1 = "001";
        s.car2 = "999";
        s.garagem = 1;
        s.orientacao = 1;
        // The empty row in the middle is skipped and takes no sequence number: C_COD is stored as
        // 1 and C_PLA as 2, without a gap.
        QCOMPARE(listing_designer::include(t.db(), s, {rowOf("C_COD"), QString(), rowOf("C_PLA")}),
                 1);
        QCOMPARE(stored(t.db()), (QStringList{"1/1/C_COD", "1/2/C_PLA"}));
        s.name = "SEGUNDO";
        QCOMPARE(listing_designer::include(t.db(), s, {rowOf("C_KM")}), 2);
        // Number 1 is free from here on, yet the next layout gets 3, because the largest number
        // left is 2.
        listing_designer::remove(t.db(), 1);
        QCOMPARE(listing_designer::include(t.db(), s, {rowOf("C_KM")}), 3);
        // Layout 2 had the single row C_KM. Two rows replace it, numbered in the order given here,
        // and layout 3 must stay as it was.
        listing_designer::alter(t.db(), 2, s, {rowOf("C_SEG"), rowOf("C_COD")});
        QCOMPARE(stored(t.db()), (QStringList{"2/1/C_SEG", "2/2/C_COD", "3/1/C_KM"}));
        QCOMPARE(listing_designer::savedLayouts(t.db()).size(), 2);
        QCOMPARE(listing_designer::savedLayouts(t.db()).first().item(), QString("002 - SEGUNDO"));

        // Loads what alter() wrote, to check that the settings survive the way to the table and
        // back, including the false mu, and that a loaded column gives exactly the row it was
        // stored from.
        const listing_designer::Loaded l =
            listing_designer::load(t.db(), 2, listing_designer::catalogue(false));
        QCOMPARE(l.settings.name, QString("SEGUNDO"));
        QVERIFY(l.settings.byPlate);
        QCOMPARE(l.settings.final, QString("5"));
        QVERIFY(l.settings.im && !l.settings.mu && l.settings.ap);
        QCOMPARE(l.settings.condicao, 2);
        QCOMPARE(l.settings.detailLevel, 1);
        QCOMPARE(l.settings.car2, QString("999"));
        QCOMPARE(l.settings.garagem, 1);
        QCOMPARE(l.settings.orientacao, 1);
        QCOMPARE(l.columns.size(), 2);
        QCOMPARE(l.columns.first().row(), rowOf("C_SEG"));

        // Fuel-truck columns load only where the garage runs fuel trucks; a field of no entry
        // never loads.
        const auto withTrucks = listing_designer::catalogue(true);
        // Gives layout 3 one column known just to the catalogue with fuel trucks and one known to
        // both; the UPDATE below then turns the second into a field that neither contains.
        listing_designer::alter(t.db(), 3, s,
                                {listing_designer::ListingColumn::of(
                                     *listing_designer::attribute(withTrucks, "C_CARRETA"))
                                     .row(),
                                 rowOf("C_COD")});
        db::execute(t.db(), "UPDATE MANRELAT_VEICULOS SET VE_CAM = 'C_OUTROS' WHERE VE_NUM = 3 "
                            "AND VE_SEQ = 2");
        // With fuel trucks C_CARRETA loads and C_OUTROS does not, which leaves 1. Without them
        // neither loads, which leaves 0: an unknown field shortens the layout instead of failing
        // the load.
        QCOMPARE(listing_designer::load(t.db(), 3, withTrucks).columns.size(), 1);
        QCOMPARE(
            listing_designer::load(t.db(), 3, listing_designer::catalogue(false)).columns.size(),
            0);
    }

    // Layout 1000 lists as "1000 - ..." and is altered and deleted under its own number.
    void bigNumber() {
        TestDb t;
        listing_designer::Settings s;
        s.name = "MIL";
        // A row numbered 999 makes the next number 1000 without storing a thousand layouts, since
        // include() goes by the largest number in use.
        db::execute(t.db(),
                    "INSERT INTO MANRELAT_VEICULOS (VE_NUM, VE_SEQ, VE_NOM, VE_CAM, VE_DES, "
                    "VE_TIP, VE_TAM, VE_DEC, VE_ALI) VALUES (999, 1, 'X', 'C_COD', 'A', "
                    "'C', 8, 0, 'C')");
        QCOMPARE(listing_designer::include(t.db(), s, {rowOf("C_PLA")}), 1000);
        ScriptedDialogs d;
        Tdvo_veic f(t.db());
        QVERIFY(fixture::opened(f));
        QListWidget* m1 = list(f, "m1");
        // The new layout is the second of the list: 1000 comes after 999, as numbers do. Sorted as
        // text, "1000" would come first.
        QCOMPARE(m1->item(1)->text(), QString("1000 - MIL"));
        m1->setCurrentRow(1);
        // The answer is queued before the action runs, because the confirmation is asked inside
        // trigger() and would otherwise find no answer.
        d.answer(dialogs::Answer::Ok);
        trigger(f, "EXCLUIResseRelatrio1");
        QCOMPARE(d.texts().last(), QString("Confirme a exclusão do Relatório 1000"));
        // Layout 999 is still there, so the deletion took the whole number from the list entry and
        // not its first three digits.
        QCOMPARE(stored(t.db()), QStringList{"999/1/C_COD"});
    }

    // The designer: ticking appends, unticking removes wherever the row stands, a layout is
    // saved, reloaded, altered and deleted; an empty designer is neither saved nor saved over.
    void designer() {
        TestDb t;
        ScriptedDialogs d;
        Tdvo_veic f(t.db());
        QVERIFY(fixture::opened(f));
        // The count of the catalogue without fuel trucks, which is what an empty database gives
        // the designer.
        QCOMPARE(list(f, "campos_total")->count(), 71);
        QVERIFY(!fixture::enabled(f, "visualizar"));
        // Placa is ticked first, then unticked and ticked again below. It has to lose its first
        // place and return at the end, giving C_COD, C_KM, C_PLA and not the order of the first
        // ticks.
        tick(f, "Placa");
        tick(f, "Nº de Ordem");
        tick(f, "Chassi - Km Atual");
        tick(f, "Placa", false);
        tick(f, "Placa");
        QCOMPARE(fieldsOf(f), (QStringList{"C_COD", "C_KM", "C_PLA"}));
        auto* ordem = fixture::child<QComboBox>(f, "ordem");
        // The three chosen columns plus the fixed first entry, the final digit of the plate.
        // Nothing is selected yet: the user has to choose the order, as editPanel() shows.
        QCOMPARE(ordem->count(), 4);
        QCOMPARE(ordem->itemText(0), QString("<POR FINAL DE PLACA"));
        QCOMPARE(ordem->itemText(2), QString("CHASSI - KM ATUAL    C_KM      "));
        QCOMPARE(ordem->currentIndex(), -1);

        fixture::child<QLineEdit>(f, "cabec")->setText("FROTA");
        d.answer(dialogs::Answer::Ok);
        trigger(f, "IncluircomoNovoRelatorio1");
        QCOMPARE(d.texts().last(), QString("Confirme a inclusão do novo relatório"));
        QCOMPARE(stored(t.db()), (QStringList{"1/1/C_COD", "1/2/C_KM", "1/3/C_PLA"}));
        QCOMPARE(list(f, "m1")->item(0)->text(), QString("001 - FROTA"));
        QVERIFY(fixture::enabled(f, "visualizar"));

        // Another layout; after the save the first of the list is on screen again.
        tick(f, "Nº de Ordem", false);
        fixture::child<QLineEdit>(f, "cabec")->setText("OUTRO");
        d.answer(dialogs::Answer::Ok);
        trigger(f, "IncluircomoNovoRelatorio1");
        QCOMPARE(list(f, "m1")->count(), 2);
        // The second layout was saved without C_COD, yet three fields are shown: the save reloads
        // the first layout, with its heading and its ticks, in place of the one just typed.
        QCOMPARE(fieldsOf(f), (QStringList{"C_COD", "C_KM", "C_PLA"}));
        QCOMPARE(fixture::text(f, "cabec"), QString("FROTA"));
        QCOMPARE(list(f, "campos_total")->item(1)->checkState(), Qt::Checked);

        // Moving a row down and altering layout 1.
        list(f, "campos_selecionados")->setCurrentRow(0);
        // Moves the selected first row one place down, so C_COD and C_KM change places. Altering
        // then stores this new order under the number of the layout selected in m1.
        fixture::click(f, "avancar");
        QCOMPARE(fieldsOf(f), (QStringList{"C_KM", "C_COD", "C_PLA"}));
        list(f, "m1")->setCurrentRow(0);
        d.answer(dialogs::Answer::Ok);
        trigger(f, "AlterarparaRelatrioAtual1");
        QCOMPARE(d.texts().last(), QString("Confirme a alteração do Relatório 001"));
        // Cut to the first three rows because those of layout 2 follow in the same table.
        QCOMPARE(stored(t.db()).mid(0, 3), (QStringList{"1/1/C_KM", "1/2/C_COD", "1/3/C_PLA"}));

        // An empty designer is refused for a change as for an inclusion.
        for (const char* c : {"Nº de Ordem", "Chassi - Km Atual", "Placa"})
            tick(f, c, false);
        // Clears the earlier messages, so that the list compared below holds the two refusals and
        // no confirmation question.
        d.clear();
        trigger(f, "AlterarparaRelatrioAtual1");
        trigger(f, "IncluircomoNovoRelatorio1");
        QCOMPARE(d.texts(),
                 (QStringList{listing_designer::NenhumAtributo, listing_designer::NenhumAtributo}));
        // Three rows of layout 1 and two of layout 2: the refused change did not wipe the layout
        // that was on screen.
        QCOMPARE(stored(t.db()).size(), 5);

        // A cancelled deletion keeps the layout; a confirmed one removes it.
        list(f, "m1")->setCurrentRow(1);
        // No answer is queued this time, and the question then counts as cancelled: both layouts
        // stay in the list.
        trigger(f, "EXCLUIResseRelatrio1");
        QCOMPARE(list(f, "m1")->count(), 2);
        d.answer(dialogs::Answer::Ok);
        trigger(f, "EXCLUIResseRelatrio1");
        QCOMPARE(stored(t.db()), (QStringList{"1/1/C_KM", "1/2/C_COD", "1/3/C_PLA"}));
        // Qt keeps the selection and the current item apart, so both are cleared to make sure that
        // no layout counts as chosen, whichever of the two the form looks at.
        list(f, "m1")->clearSelection();
        list(f, "m1")->setCurrentItem(nullptr);
        d.clear();
        trigger(f, "EXCLUIResseRelatrio1");
        QCOMPARE(d.texts(), QStringList{"Nenhum relatório selecionado !"});
    }

    // The edit panel changes the caption and the alignment only, and the designer survives a
    // message and a new activation.
    void editPanel() {
        TestDb t;
        ScriptedDialogs d;
        Tdvo_veic f(t.db());
        QVERIFY(fixture::opened(f));
        tick(f, "Chassi - Valor");
        QListWidget* rows = list(f, "campos_selecionados");
        rows->setCurrentRow(0);
        // The signal is sent directly instead of by a simulated double click, which would depend
        // on where the row is drawn. While the panel it opens is visible, the pages behind it are
        // disabled, so the row being edited cannot be changed from there.
        emit rows->itemDoubleClicked(rows->item(0));
        QVERIFY(fixture::child<QFrame>(f, "tela2")->isVisible());
        QVERIFY(!fixture::enabled(f, "paginas"));
        // The grey outputs say why they are grey.
        QVERIFY(!fixture::enabled(f, "visualizar"));
        QCOMPARE(fixture::child<QPushButton>(f, "visualizar")->toolTip(),
                 QString("Inclua um layout em \"Estrutura\" para visualizar ou imprimir."));
        QCOMPARE(fixture::text(f, "t_3"), QString("Númerico"));
        // Read-only stops typing but not setText(), so the "99" put in below does get into the
        // box. The width must still come out as 015, which shows that the panel does not take it
        // over.
        QVERIFY(fixture::child<QLineEdit>(f, "t_4")->isReadOnly());
        fixture::child<QLineEdit>(f, "t_1")->setText("VALOR");
        fixture::child<QLineEdit>(f, "t_4")->setText("99");
        // The first entry of the alignment list is E, which replaces the catalogue's D in the last
        // character of the row.
        fixture::child<QComboBox>(f, "t_6")->setCurrentIndex(0);
        fixture::click(f, "SpeedButton1");
        QVERIFY(!fixture::child<QFrame>(f, "tela2")->isVisible());
        QCOMPARE(rows->item(0)->text(), QString("VALOR                C_CVD       N  015 , 2  E"));

        // The order is required before printing; then the designer is still there.
        fixture::click(f, "visualizar");
        // Editing a column is not enough for an output: the button stays disabled until the
        // inclusion below has stored a layout.
        QVERIFY(!fixture::enabled(f, "visualizar")); // no layout stored yet
        d.answer(dialogs::Answer::Ok);
        trigger(f, "IncluircomoNovoRelatorio1");
        // Once a layout is stored, both outputs are enabled and the tool tip that explained the
        // grey state is gone.
        for (const char* name : {"visualizar", "Imprimir"}) {
            QVERIFY(fixture::enabled(f, name));
            QCOMPARE(fixture::child<QPushButton>(f, name)->toolTip(), QString());
        }
        fixture::click(f, "visualizar");
        QCOMPARE(d.texts().last(), vehicle_listing::IndiqueOrdem);
        // Once the box over the form has closed, the keyboard is on the order list, not on the
        // radio buttons, where an arrow key would change the order unseen.
        auto* ordem = fixture::child<QComboBox>(f, "ordem");
        {
            // A real modal window takes the activation away from the form. The inner block
            // destroys it before the focus is checked, and also before the form that is its
            // parent.
            QDialog box(&f);
            box.setModal(true);
            QVERIFY(fixture::opened(box));
        }
        f.activateWindow();
        // The window system activates a window some time after the request. Until then
        // focusWidget() may be null, so the test waits before it looks.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), ordem);
        QCOMPARE(rows->count(), 1);
        ordem->setCurrentIndex(0);
        // QComboBox sends activated() when the user picks an entry, not after setCurrentIndex(),
        // so it is sent by hand here to make the form show the box for the final digit.
        emit ordem->activated(0);
        QVERIFY(fixture::child<QLineEdit>(f, "final")->isVisible());
        fixture::click(f, "visualizar");
        // Order 0 needs a digit, and with the box still empty the output is refused with a message
        // of its own.
        QCOMPARE(d.texts().last(), vehicle_listing::IndiqueFinal);
        ordem->setCurrentIndex(1);
        // With the second entry of this list, printing leaves a spool file whose path the form
        // keeps. The single "T_Visualizar" among the modal forms also shows that the refused
        // attempts above opened no preview.
        fixture::child<QComboBox>(f, "tipo_imp")->setCurrentIndex(1);
        fixture::click(f, "Imprimir");
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(8, QStringLiteral("JOSE")));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
    }

    // The codes are expected in code order. Vehicle 600 fits several of these cases by company,
    // condition and fleet type, and is in no list because its chassis 999 has no catalogue row.
    void selection_data() {
        QTest::addColumn<int>("condicao");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QString>("types"); // im, mu, ap as "SNN"
        QTest::addColumn<QString>("car1");
        QTest::addColumn<QString>("car2");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("active, every type") << 0 << false << "SSS"
                                            << ""
                                            << "" << QStringList{"050", "100", "200", "300"};
        QTest::newRow("no type ticked lists every type")
            << 0 << false << "NNN"
            << ""
            << "" << QStringList{"050", "100", "200", "300"};
        // The three letters switch fleet types 0, 1 and 2 in that order. "SNS" leaves out type 1,
        // and with it vehicles 050 and 200.
        QTest::newRow("intercity or support") << 0 << false << "SNS"
                                              << ""
                                              << "" << QStringList{"100", "300"};
        // The lower limit belongs to the range, and the upper one need not be an existing code:
        // 100 to 250 gives 100 and 200.
        QTest::newRow("range") << 0 << false << "SSS"
                               << "100"
                               << "250" << QStringList{"100", "200"};
        QTest::newRow("sold") << 1 << false << "SSS"
                              << ""
                              << "" << QStringList{"400"};
        // Consolidated drops the limit to the session's company, so vehicle 500 of company 002
        // joins the two of fleet type 1 from company 001.
        QTest::newRow("consolidated") << 0 << true << "NSN"
                                      << ""
                                      << "" << QStringList{"050", "200", "500"};
    }
    void selection() {
        QFETCH(int, condicao);
        QFETCH(bool, consolidated);
        QFETCH(QString, types);
        QFETCH(QString, car1);
        QFETCH(QString, car2);
        QFETCH(QStringList, codes);
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p = params({"C_COD"});
        p.condicao = condicao;
        p.consolidated = consolidated;
        // Turns the letters into the three flags, so a failing case can be read from its name and
        // one short string.
        p.im = types.at(0) == 'S';
        p.mu = types.at(1) == 'S';
        p.ap = types.at(2) == 'S';
        p.car1 = car1;
        p.car2 = car2;
        QStringList got;
        // Calls the selection behind the outputs directly, without any drawing. The codes come
        // back padded to their eight characters and are trimmed for the comparison.
        for (const vehicle_listing::VehicleValues& v :
             vehicle_listing::select(t.db(), p, vehicle_listing::Order::Text))
            got << v.text("C_COD").trimmed();
        QCOMPARE(got, codes);
    }

    // A layout row whose field names no catalogue entry is left out, and as the order it is
    // refused: neither reaches the statement.
    void tamperedRows() {
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p = params({"C_COD"});
        QString bad = rowOf("C_PLA");
        // The field name occupies ten characters from position 21, and the replacement has exactly
        // ten, so the rest of the row stays in place and still parses. The field name alone makes
        // the row invalid.
        bad.replace(21, 10, "C_PLA;DROP");
        p.rows << bad;
        const QString path = dir_.filePath("tampered.txt");
        vehicle_listing::writeText(t.db(), p, path);
        // The first vehicle's line is its code in eight characters and one blank. The row with the
        // unknown field adds neither a cell nor an error.
        QCOMPARE(textLines(path).at(5), QString("050      "));
        // Order 2 is the second row, the one with the unknown field. A column can be left out, but
        // an order cannot be replaced by a guess, so the run ends with an exception.
        p.orderIndex = 2;
        p.orderItem = bad.left(31);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, vehicle_listing::layout(t.db(), p));
        // A_CO is the name of an existing column, but of MANCARCE, and no field of the vehicle
        // catalogue. Being a well-formed name is not enough to serve as the order.
        p.orderItem = QString(bad.left(21) + "A_CO      ");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, vehicle_listing::layout(t.db(), p));
        QCOMPARE(stored(t.db()), QStringList{});
    }

    // Text, date and decimal columns; plates ending in 5 only; all garages.
    void text() {
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p =
            params({"C_COD", "C_PLA", "C_SOP", "C_KM", "C_SEG", "C_ARCOND"});
        const QString path = dir_.filePath("veiculos.txt");
        vehicle_listing::writeText(t.db(), p, path);
        // Compares the whole file, header included, with the stored one. A deliberate change to
        // the text format needs that file changed as well.
        QVERIFY(fixture::sameAsGolden(path, "veiculos.txt"));
        // The order stays by code here, and still the digit filters the text file: 300, whose
        // plate ends in 4, drops out. The column listing differs, as it applies the digit under
        // order 0.
        p.final = "5";
        vehicle_listing::writeText(t.db(), p, path);
        const QStringList lines = textLines(path);
        // Five header lines, three vehicles, and the empty piece after the last line break.
        QCOMPARE(lines.size(), 5 + 3 + 1);
        QVERIFY(lines.at(5).startsWith("050      JKL0B25  "));
        QVERIFY(
            lines.at(6).startsWith("100      ABC-1235 01/02/2024      123,456.7 SEGURADORA 100"));
        QVERIFY(lines.at(7).startsWith("200      DEF-4565            "));
    }

    // A text cell is the value's first characters up to the column's width, trimmed, then filled
    // with blanks to the width; a number is right-aligned under its heading, and one wider than
    // its column shows whole. The insurer's column is narrowed to 12 in the layout row.
    void textCells_data() {
        QTest::addColumn<QVariant>("seg");
        QTest::addColumn<QVariant>("km");
        QTest::addColumn<QString>("line");
        const QString cod = "100      ";
        // C_COD takes 8 characters and C_KM 14, and a blank follows each cell. "SEGURADORA" thus
        // gets 2 blanks to fill its 12, 1 between the columns and 5 before the 9 characters of
        // "123,456.7", which is the 8 written here.
        QTest::newRow("fits") << QVariant("SEGURADORA") << QVariant(123456.7)
                              << cod + "SEGURADORA" + QString(8, ' ') + "123,456.7 ";
        // The text is cut after 12 characters, "SEGURADORA S". The number needs 16 characters, two
        // more than its column, and pushes the line out rather than lose digits.
        QTest::newRow("longer than the column")
            << QVariant("SEGURADORA SUL") << QVariant(99999999999.9)
            << cod + "SEGURADORA S 99,999,999,999.9 ";
        QTest::newRow("blanks before") << QVariant("  SEGURADORA  X") << QVariant(0)
                                       << cod + "SEGURADORA" + QString(14, ' ') + "0.0 ";
        // The first 12 characters are "SEGURO" and six blanks, so the X beyond them is lost and
        // the blanks are trimmed, then filled in again.
        QTest::newRow("cut among blanks") << QVariant("SEGURO        X") << QVariant(-5)
                                          << cod + "SEGURO" + QString(17, ' ') + "-5.0 ";
        // A QVariant that has the type string but no value is stored as NULL. The cell must keep
        // its 12 blanks, or the number after it would move to the left.
        QTest::newRow("empty") << QVariant(QMetaType::fromType<QString>()) << QVariant(7)
                               << cod + QString(12, ' ') + "            7.0 ";
    }
    void textCells() {
        QFETCH(QVariant, seg);
        QFETCH(QVariant, km);
        QFETCH(QString, line);
        TestDb t;
        garage(t.db());
        // Without a WHERE this changes the whole garage. Setting both ends of the code range to
        // 100 below then leaves one line to compare.
        db::execute(t.db(), "UPDATE MANCARRO SET C_SEG = ?, C_KM = ?", {seg, km});
        vehicle_listing::Params p = params({"C_COD", "C_SEG", "C_KM"});
        // The width is changed by parsing the row, setting the number and writing the row again,
        // so the result keeps the fixed positions that the listing reads.
        listing_designer::ListingColumn narrow =
            listing_designer::ListingColumn::fromRow(p.rows.at(1));
        narrow.width = 12;
        p.rows[1] = narrow.row();
        p.car1 = p.car2 = "100";
        const QString path = dir_.filePath("celulas.txt");
        vehicle_listing::writeText(t.db(), p, path);
        const QStringList lines = textLines(path);
        QCOMPARE(lines.size(), 5 + 1 + 1);
        QCOMPARE(lines.at(5), line);
    }

    // No column: the header with empty headings and no rule, then an empty line per vehicle.
    void textWithoutColumns() {
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p;
        p.session = fixture::reportSession();
        const QString path = dir_.filePath("vazio.txt");
        vehicle_listing::writeText(t.db(), p, path);
        const QStringList lines = textLines(path);
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QString());
        QCOMPARE(lines.at(5), QString());
        // Header, one empty line for each of the four vehicles, and the piece after the last
        // break: a listing without columns still counts its vehicles.
        QCOMPARE(lines.size(), 5 + 4 + 1);
    }

    void columnLayout_data() {
        QTest::addColumn<int>("orientacao");
        QTest::addColumn<int>("garagem");
        QTest::addColumn<int>("orderIndex");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("portrait, G1, by code") << 0 << 0 << 1 << QStringList{"100", "300"};
        QTest::newRow("landscape, every garage, by final 5")
            << 1 << 2 << 0 << QStringList{"050", "100", "200"};
        // By plate, DEF-4565 of vehicle 200 comes before JKL0B25 of vehicle 050, the reverse of
        // the order by code, so a listing that ignored the chosen order would fail here.
        QTest::newRow("G2 by plate") << 0 << 1 << 2 << QStringList{"200", "050"};
    }
    void columnLayout() {
        QFETCH(int, orientacao);
        QFETCH(int, garagem);
        QFETCH(int, orderIndex);
        QFETCH(QStringList, codes);
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p = params({"C_COD", "C_PLA", "C_KM", "C_ARCOND", "C_SOP"});
        p.orientacao = orientacao;
        p.garagem = garagem;
        p.orderIndex = orderIndex;
        // The items are the final digit of the plate followed by the rows in their order, so
        // orderIndex and orderItem always describe the same choice.
        p.orderItem = vehicle_listing::orderItems(p.rows).at(orderIndex);
        // Set in the three cases but used in the one with order 0: the case by code still lists
        // vehicle 300, whose plate ends in 4.
        p.final = "5";
        p.cabec = "MINHA FROTA";
        const printing::report::PageModel m = layOut({vehicle_listing::layout(t.db(), p)});
        // A name starting with "a" is a heading and one starting with "z" a value, and the rest of
        // the name ties the two together: a2 and z2 belong to C_COD, a27 and z27 to C_KM. A column
        // that is not in the layout, like a1, is absent from the page.
        QCOMPARE(m.texts(1, "z2"), codes);
        QCOMPARE(m.texts(1, "subtitulo"), QStringList{"MINHA FROTA"});
        QCOMPARE(m.texts(1, "a2"), QStringList{"Nº DE ORDEM"});
        QCOMPARE(m.texts(1, "a9b"), QStringList{"SAíDA DE OPERAçãO"});
        QCOMPARE(m.texts(1, "a1"), QStringList{});
        const printing::report::Page& page = m.pages.first();
        QVERIFY(page.find("a69") && page.find("a27"));
        // Left to right as the rows come.
        QVERIFY(page.find("a2")->rect.left() < page.find("a6")->rect.left());
        QVERIFY(page.find("a6")->rect.left() < page.find("a27")->rect.left());
        const bool landscape = page.orientation == QPageLayout::Landscape;
        QCOMPARE(landscape, orientacao == 1);
        if (garagem == 0) {
            // A zero shows as "0" here, while the text file writes "0.0".
            QCOMPARE(m.texts(1, "z27"), (QStringList{"123,456.7", "0"}));
            QCOMPARE(m.texts(1, "z69"), (QStringList{"Sim", "Sim"}));
            QCOMPARE(m.texts(1, "z9b"), (QStringList{"01/02/2024", ""}));
        }
        if (garagem == 1)
            QCOMPARE(m.texts(1, "z69"), (QStringList{"Nao", "Nao"}));
    }

    // Every cell of every listed vehicle under its own heading, vehicles left out by the garage or
    // the final digit between those listed, empty values of each kind; the same run laid out
    // twice (print after preview) gives the same cells.
    void columnCells_data() {
        QTest::addColumn<int>("garagem");
        QTest::addColumn<int>("orderIndex");
        QTest::addColumn<QStringList>("codes");  // z2
        QTest::addColumn<QStringList>("sop");    // z9b
        QTest::addColumn<QStringList>("km");     // z27
        QTest::addColumn<QStringList>("arcond"); // z69
        QTest::newRow("every garage")
            << 2 << 1 << QStringList{"050", "100", "200", "300"}
            << QStringList{"", "01/02/2024", "", ""} << QStringList{"0", "123,456.7", "0", "0"}
            << QStringList{"Nao", "Sim", "Nao", "Sim"};
        // Vehicle 200 is selected between 100 and 300 by code and then left out by its garage.
        // Values taken from the wrong position would put its data into the line of 300.
        QTest::newRow("G1, the vehicle between left out")
            << 0 << 1 << QStringList{"100", "300"} << QStringList{"01/02/2024", ""}
            << QStringList{"123,456.7", "0"} << QStringList{"Sim", "Sim"};
        QTest::newRow("G2, final 5") << 1 << 0 << QStringList{"050", "200"} << QStringList{"", ""}
                                     << QStringList{"0", "0"} << QStringList{"Nao", "Nao"};
        QTest::newRow("G1, final 5: one vehicle")
            << 0 << 0 << QStringList{"100"} << QStringList{"01/02/2024"} << QStringList{"123,456.7"}
            << QStringList{"Sim"};
    }
    void columnCells() {
        QFETCH(int, garagem);
        QFETCH(int, orderIndex);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, sop);
        QFETCH(QStringList, km);
        QFETCH(QStringList, arcond);
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p = params({"C_COD", "C_ARCOND", "C_SOP", "C_KM"});
        p.garagem = garagem;
        p.orderIndex = orderIndex;
        p.orderItem = vehicle_listing::orderItems(p.rows).at(orderIndex);
        p.final = "5";
        // The run is made once and laid out twice below, so laying it out must not use up or
        // change what it holds.
        const LayoutRun run = vehicle_listing::layout(t.db(), p);
        for (int pass = 0; pass < 2; ++pass) {
            const printing::report::PageModel m = layOut({run});
            QCOMPARE(m.pageCount(), 1);
            QCOMPARE(m.texts(1, "z2"), codes);
            QCOMPARE(m.texts(1, "z9b"), sop);
            QCOMPARE(m.texts(1, "z27"), km);
            QCOMPARE(m.texts(1, "z69"), arcond);
            // Each vehicle's cells side by side on its line.
            const QList<const printing::report::PageItem*> cells = [&] {
                QList<const printing::report::PageItem*> out;
                for (const printing::report::PageItem& item : m.pages.first().items)
                    if (item.band() == "detalhes")
                        out << &item;
                return out;
            }();
            // Four columns for each vehicle, with empty values counted: an empty date still has
            // its item, which keeps the groups of four intact.
            QCOMPARE(cells.size(), codes.size() * 4);
            // i - i % 4 is the first cell of the same vehicle: for cell 6 it is 4. Cells 4 to 7
            // must therefore share the top of cell 4.
            for (qsizetype i = 0; i < cells.size(); ++i)
                QCOMPARE(cells.at(i)->rect.top(), cells.at(i - i % 4)->rect.top());
        }
    }

    // A date column shows the date its stored text names, whatever the shape of the text; a text
    // that names no date shows empty.
    void columnDates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("textOnly"); // a value a date column of the server refuses
        QTest::newRow("iso") << "2024-02-01"
                             << "01/02/2024" << false;
        QTest::newRow("with a time") << "2024-02-01 10:20:30"
                                     << "01/02/2024" << false;
        QTest::newRow("end of a leap february") << "2024-02-29"
                                                << "29/02/2024" << false;
        // 2023 is no leap year, so the text has the shape of a date but names none, and the cell
        // stays empty instead of moving on to 1 March.
        QTest::newRow("no such day") << "2023-02-29"
                                     << "" << true;
        QTest::newRow("day first") << "01/02/2024"
                                   << "01/02/2024" << true;
        QTest::newRow("a blank before") << " 2024-02-01"
                                        << "01/02/2024" << true;
        QTest::newRow("not a date") << "2024-0A-01"
                                    << "" << true;
    }
    void columnDates() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, textOnly);
        TestDb t;
        // SQLite keeps any text in a date column, so the odd shapes can be stored there. Another
        // server would refuse them in the UPDATE, before the listing is reached.
        if (textOnly && t.db().dialect() != db::Dialect::Sqlite)
            QSKIP("the server's date column holds dates only");
        garage(t.db());
        // Puts the text into two date columns of vehicle 300: C_SOP for the listing and C_VSE for
        // the sheet. Vehicle 100 keeps its proper date, which shows that a bad value does not
        // spoil its neighbour.
        db::execute(t.db(), "UPDATE MANCARRO SET C_SOP = ?, C_VSE = ? WHERE C_COD = ?",
                    {stored, stored, QString("300").leftJustified(8)});
        vehicle_listing::Params p = params({"C_COD", "C_SOP"});
        p.garagem = 0;
        const printing::report::PageModel m = layOut({vehicle_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "z2"), (QStringList{"100", "300"}));
        QCOMPARE(m.texts(1, "z9b"), (QStringList{"01/02/2024", shown}));
        // The full sheet shows its dates alike (the insurance's, empty on the other vehicle).
        const printing::report::PageModel sheet = layOut({vehicle_listing::sheet(t.db(), p)});
        QStringList codes, insured;
        // Pages are counted from 1 in texts(). Gathering them over the whole report makes the
        // check independent of how many blocks fit on a page.
        for (int page = 1; page <= sheet.pageCount(); ++page) {
            codes << sheet.texts(page, "C_COD");
            insured << sheet.texts(page, "C_VSE");
        }
        QCOMPARE(codes, (QStringList{"100", "300"}));
        QCOMPARE(insured, (QStringList{"", shown}));
    }

    // A listing of many pages: each vehicle's cells stay together on their line and in code
    // order across the pages, whether the pages are laid out at once or as they are read, and
    // again on a second layout of the same run.
    void columnPages_data() {
        QTest::addColumn<bool>("lazily");
        QTest::addColumn<int>("orientacao");
        QTest::newRow("at once, portrait") << false << 0;
        QTest::newRow("as read, landscape") << true << 1;
    }
    void columnPages() {
        QFETCH(bool, lazily);
        QFETCH(int, orientacao);
        TestDb t;
        // Inserts the catalogues without garage(), so that the 160 vehicles below are the whole
        // listing.
        catalogues(t.db());
        QStringList codes, km;
        for (int i = 1; i <= 160; ++i) {
            // Padded to three digits, because the codes are sorted as text: unpadded, "10" would
            // come before "2".
            const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            // Every seventh without a departure date: an empty cell among filled ones.
            veiculo(t.db(), {.cod = code,
                             .pla = QStringLiteral("AAA-%1").arg(i, 4, 10, QLatin1Char('0')),
                             .sop = i % 7 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1)),
                             .km = i + 0.5});
            codes << code;
            // The half makes each number unique and visibly decimal, "1.5" to "160.5", so a value
            // that slips to another line is noticed.
            km << QString::number(i) + QStringLiteral(".5");
        }
        vehicle_listing::Params p = params({"C_COD", "C_SOP", "C_KM"});
        p.orientacao = orientacao;
        const LayoutRun run = vehicle_listing::layout(t.db(), p);
        for (int pass = 0; pass < 2; ++pass) {
            const printing::report::PageModel m = lazily ? layOutLazily({run}) : layOut({run});
            QStringList shownCodes, shownKm, shownSop;
            // Goes from page to page, counted from 0, for as long as there is one, and asks for
            // the total afterwards. The same loop therefore serves the pages laid out at once and
            // those laid out as they are read.
            for (qsizetype page = 0; m.pages.has(page); ++page) {
                // The key is the exact position, so cells of one vehicle that differ even slightly
                // in height fall into different groups and fail the count of three below.
                QHash<double, QStringList> lines; // the cells of each line, by its top
                for (const printing::report::PageItem& item : m.pages.at(page).items)
                    if (item.band() == "detalhes")
                        lines[item.rect.top()] << item.name() + u'=' + item.text;
                for (const printing::report::PageItem& item : m.pages.at(page).items) {
                    // The code cell stands for its line: reading the other two through it ties
                    // each value to its vehicle instead of to its place in the list of items.
                    if (item.name() != "z2")
                        continue;
                    const QStringList& line = lines.value(item.rect.top());
                    QCOMPARE(line.size(), 3);
                    shownCodes << item.text;
                    for (const QString& cell : line) {
                        if (cell.startsWith("z27="))
                            shownKm << cell.mid(4);
                        if (cell.startsWith("z9b="))
                            shownSop << cell.mid(4);
                    }
                }
            }
            // Makes sure that the listing really crosses page breaks; on a single page the other
            // checks would prove little.
            QVERIFY(m.pageCount() > 2);
            QCOMPARE(shownCodes, codes);
            QCOMPARE(shownKm, km);
            QCOMPARE(shownSop.size(), codes.size());
            // The index starts at 0 and the vehicles at 1: index 6 is vehicle 007, the first
            // without a date.
            for (qsizetype i = 0; i < shownSop.size(); ++i)
                QCOMPARE(shownSop.at(i), (i + 1) % 7 == 0 ? QString() : QString("01/01/2024"));
        }
    }

    // Each heading and each value shows whole, with room between neighbouring columns, however
    // narrow the catalogue draws the column.
    void columnsShowWhole_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("orientacao");
        QTest::newRow("narrow codes") << QStringList{"C_EMP", "C_COD", "C_GARAGEM", "C_CON"} << 0;
        QTest::newRow("dates side by side")
            << QStringList{"C_SOP", "C_VSE", "C_DAT_VIST", "C_DCE", "C_LOT"} << 0;
        QTest::newRow("numbers, landscape")
            << QStringList{"C_COD", "C_KM", "C_DIS", "C_CVD", "C_MME", "C_TAN", "C_CFA"} << 1;
    }
    void columnsShowWhole() {
        QFETCH(QStringList, fields);
        QFETCH(int, orientacao);
        TestDb t;
        garage(t.db());
        // Fills the columns with wide values, such as 9999999.99 and dates with two-digit days and
        // months, in the whole garage, so that a column that is too narrow cannot pass by luck.
        db::execute(
            t.db(),
            "UPDATE MANCARRO SET C_SOP = ?, C_VSE = ?, C_DAT_VIST = ?, C_DCE = ?, "
            "C_LOT = 888, C_DIS = 8888.8, C_CVD = 9999999.99, C_TAN = 999.99, "
            "C_CFA = 2024, C_KM = 99999999.9",
            {QDate(2024, 12, 28), QDate(2025, 10, 30), QDate(2026, 8, 18), QDate(2027, 11, 30)});
        vehicle_listing::Params p = params(fields);
        p.orientacao = orientacao;
        const printing::report::PageModel m = layOut({vehicle_listing::layout(t.db(), p)});
        QVERIFY(m.pageCount() > 0);
        QMap<QString, QList<const printing::report::PageItem*>> bands;
        for (const printing::report::PageItem& item : m.pages.first().items) {
            // Just headings ("a") and values ("z") are measured; the title and other items of the
            // page are not columns.
            const QChar kind = item.name().at(0);
            if (kind != u'a' && kind != u'z')
                continue;
            bands[item.band()] << &item;
            // Measures the text in the item's own font against the width of its box, so it fails
            // where the end of a text would be cut off.
            QVERIFY2(printing::report::textWidth(item.font(), item.text) <= item.rect.width(),
                     qPrintable(item.name() + u' ' + item.text));
        }
        // Without these two counts, the comparison of pairs below would also pass on a page that
        // had lost its columns.
        QCOMPARE(bands.value("QRBand1").size(), fields.size());
        QVERIFY(bands.value("detalhes").size() >= fields.size());
        for (const auto& items : std::as_const(bands))
            for (const printing::report::PageItem* a : items)
                for (const printing::report::PageItem* b : items) {
                    // Compares cells on the same line, and takes a pair from its left cell so that
                    // it is measured once. Two cells with the same left edge are still compared,
                    // and fail with a negative gap.
                    if (a == b || a->rect.top() != b->rect.top() || a->rect.left() > b->rect.left())
                        continue;
                    // Texts of neighbours at least a millimetre apart.
                    const double gap = b->rect.left() - a->rect.right();
                    QVERIFY2(gap >= 1.0, qPrintable(a->name() + u'/' + b->name()));
                }
        if (fields.contains("C_SOP"))
            QCOMPARE(m.texts(1, "z9b").value(0), QStringLiteral("28/12/2024"));
    }

    // The sheet: words for the codes, descriptions from the catalogues, blank outside a list;
    // filters by garage and final digit.
    // A block a vehicle over several pages: each block's values are its own vehicle's, with
    // vehicles left out by the filters between those listed; the same run laid out twice gives
    // the same pages.
    void sheetPages_data() {
        QTest::addColumn<int>("garagem");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<QStringList>("fleets");
        QTest::newRow("every vehicle")
            << 2 << "" << QStringList{"050", "100", "200", "300"}
            << QStringList{"JKL0B25", "ABC-1235", "DEF-4565", "GHI7D94"}
            << QStringList{"Municipal", "Intermunicipal", "Municipal", "Apoio"};
        QTest::newRow("G1") << 0 << "" << QStringList{"100", "300"}
                            << QStringList{"ABC-1235", "GHI7D94"}
                            << QStringList{"Intermunicipal", "Apoio"};
        QTest::newRow("G2, final 5")
            << 1 << "5" << QStringList{"050", "200"} << QStringList{"JKL0B25", "DEF-4565"}
            << QStringList{"Municipal", "Municipal"};
    }
    void sheetPages() {
        QFETCH(int, garagem);
        QFETCH(QString, final);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, plates);
        QFETCH(QStringList, fleets);
        TestDb t;
        garage(t.db());
        // The sheet has a fixed form, so no columns are given. The garage and the digit filter it,
        // and the digit works here although the order is not 0.
        vehicle_listing::Params p = params({});
        p.garagem = garagem;
        p.final = final;
        const LayoutRun run = vehicle_listing::sheet(t.db(), p);
        for (int pass = 0; pass < 2; ++pass) {
            const printing::report::PageModel m = layOut({run});
            QHash<QString, QStringList> shown; // each field's texts over the pages, in order
            for (int page = 1; page <= m.pageCount(); ++page)
                for (const char* field : {"C_COD", "C_PLA", "C_SEG", "car1", "C_MO"})
                    shown[field] << m.texts(page, field);
            QCOMPARE(shown.value("C_COD"), codes);
            QCOMPARE(shown.value("C_PLA"), plates);
            QStringList insurers;
            // Builds the expected insurers from the codes, as veiculo() wrote them. A block that
            // showed its neighbour's data would give another code's insurer.
            for (const QString& code : codes)
                insurers << "SEGURADORA " + code;
            QCOMPARE(shown.value("C_SEG"), insurers);
            QCOMPARE(shown.value("car1"), fleets);
            QCOMPARE(shown.value("C_MO"), QStringList(codes.size(), "K310"));
        }
    }

    // One value of vehicle 100 set, and the text its field shows on the sheet: the value read as
    // the driver gives it, at the edges of texts, dates, numbers, words, ticks and descriptions.
    void sheetValues_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("dateFormat"); // empty: the program's usual one
        QTest::addColumn<QString>("listed");     // the column listing's; null: not looked at
        // Nulls that carry a type, so that NULL is bound as a text, a date or a number, matching
        // the column it goes into.
        const QVariant noText(QMetaType::fromType<QString>());
        const QVariant noDate(QMetaType::fromType<QDate>());
        const QVariant noNumber(QMetaType::fromType<int>());
        // Leaves the last column a null QString, which makes sheetValues() skip the listing. An
        // empty but non-null text, as in the "text, empty" case, is an expected value and is
        // compared; the two must not be mixed up.
        const auto row = [](const char* name, const char* column, const QVariant& value,
                            const char* field, const QString& shown, const QString& format = {}) {
            QTest::newRow(name) << column << value << field << shown << format << QString();
        };
        // Shown by the column listing too, the sheet's field (empty: none) and the listing's.
        const auto listedRow = [](const char* name, const char* column, const QVariant& value,
                                  const char* field, const QString& shown, const QString& listed,
                                  const QString& format = {}) {
            QTest::newRow(name) << column << value << field << shown << format << listed;
        };
        listedRow("text, trailing blanks cut", "C_SEG", "SEGURADORA X   ", "C_SEG", "SEGURADORA X",
                  "SEGURADORA X");
        // Leading blanks stay, on the sheet as in the column listing, unlike in the text file,
        // which trims both ends of a cell.
        listedRow("text, leading blanks kept", "C_SEG", "  SEG", "C_SEG", "  SEG", "  SEG");
        listedRow("text, accented", "C_SEG", "SEGURADORA SÃO JOÃO  ", "C_SEG",
                  "SEGURADORA SÃO JOÃO", "SEGURADORA SÃO JOÃO");
        // Texts of more letters than are widened at a time, and a letter past them.
        listedRow("text of twenty-nine letters", "C_SEG", "SEGURADORA NACIONAL DO BRASIL", "C_SEG",
                  "SEGURADORA NACIONAL DO BRASIL", "SEGURADORA NACIONAL DO BRASIL");
        listedRow("text, accented past the sixteenth letter", "C_SEG", "SEGURADORA NACIONAL SÃO",
                  "C_SEG", "SEGURADORA NACIONAL SÃO", "SEGURADORA NACIONAL SÃO");
        listedRow("text, accented past the twenty-fourth letter", "C_SEG",
                  "SEGURADORA NACIONAL DA AÇÃO", "C_SEG", "SEGURADORA NACIONAL DA AÇÃO",
                  "SEGURADORA NACIONAL DA AÇÃO");
        listedRow("text, empty", "C_SEG", "", "C_SEG", "", "");
        listedRow("text, null", "C_SEG", noText, "C_SEG", "", "");
        listedRow("date", "C_DEX", QDate(2024, 2, 29), "C_DEX", "29/02/2024", "29/02/2024");
        // The year keeps its four digits, 0999, so the date has the usual length.
        listedRow("date before the year 1000", "C_DEX", QDate(999, 12, 31), "C_DEX", "31/12/0999",
                  "31/12/0999");
        listedRow("date, null", "C_DEX", noDate, "C_DEX", "", "");
        listedRow("date in another format", "C_DEX", QDate(2024, 2, 29), "C_DEX", "2024.02.29",
                  "2024.02.29", "yyyy.MM.dd");
        listedRow("whole number", "C_BIL", 12345678, "C_BIL", "12345678", "12345678");
        listedRow("whole number, zero", "C_LOT", 0, "C_LOT", "0", "0");
        listedRow("whole number, negative", "C_LOT", -12, "C_LOT", "-12", "-12");
        listedRow("whole number, null", "C_LOT", noNumber, "C_LOT", "", "");
        // The sheet shows the number as stored, while the listing adds the thousands separator:
        // "123456.7" against "123,456.7".
        listedRow("decimals shown as there are", "C_KM", 123456.7, "C_KM", "123456.7", "123,456.7");
        row("two decimals", "C_TAN", 250.25, "C_TAN", "250.25");
        row("whole value of a column with decimals", "C_CVD", 380000, "C_CVD", "380000");
        row("negative decimals", "C_DIS", -0.5, "C_DIS", "-0.5");
        // A whole number read as the server writes it, up to nine digits; beyond, as any number.
        row("whole value, zeros after the point", "C_TAN", 250.0, "C_TAN", "250");
        row("whole value, zero", "C_DIS", 0, "C_DIS", "0");
        row("whole value, negative", "C_DIS", -7, "C_DIS", "-7");
        row("whole value of nine digits", "C_CVD", 999999999, "C_CVD", "999999999");
        row("whole value of ten digits", "C_CVD", 1234567890, "C_CVD", "1234567890");
        // This field has a mask with one decimal and separators: -1234.56 is rounded to -1,234.6.
        // The mask of C_MED has two decimals, so zero becomes "0.00", while NULL stays blank
        // instead of turning into a zero.
        row("masked, negative", "C_MME", -1234.56, "C_MME", "-1,234.6");
        row("masked, zero", "C_MED", 0, "C_MED", "0.00");
        row("masked, null", "C_MED", noNumber, "C_MED", "");
        // A code is a position in a list of words. Code 4 is the last one here and 5 lies beyond
        // it, which gives a blank and not a neighbouring word.
        row("last word", "C_TFO2", 4, "car3", "Rodoviário");
        row("past the last word", "C_TFO2", 5, "car3", "");
        // This list starts at 1, so 0 is below it and gives a blank, whereas for C_SIT, two cases
        // further on, 0 is the first word.
        row("first word from 1", "C_PISO", 1, "car2", "Piso I");
        row("below the first word", "C_PISO", 0, "car2", "");
        row("first word from 0", "C_SIT", 0, "fin1", "Sem restição");
        row("negative code", "C_TDC", -1, "mot3", "");
        row("word, null", "C_POS", noNumber, "mot4", "");
        // The ticks are stored the other way round from what one expects: 0 means "sim" and any
        // other number "não". NULL is neither, and the sheet leaves it blank.
        row("tick 0 is ticked", "C_ROL", 0, "car4", "sim");
        row("any other tick is not", "C_ROL", 7, "car4", "não");
        row("tick, null", "C_RAD", noNumber, "car5", "");
        row("description", "C_MFE", "002", "mec1", "A DISCO");
        row("code shown beside its description", "C_MFE", "002", "C_MFE", "002");
        // The catalogue holds 005. The code "05" is compared as text, not as a number, so it finds
        // no description.
        row("description of a short code", "C_MAR", "05", "mot1", "");
        row("description, null", "C_MFE", noText, "mec1", "");
        row("supplier", "C_CFO", "000007", "cha1", "CONCESSIONARIA SUL");
        // The air conditioning, which only the column listing shows: 0 is ticked.
        listedRow("listed tick 0 is ticked", "C_ARCOND", 0, "", "", "Sim");
        listedRow("listed tick, any other is not", "C_ARCOND", 7, "", "", "Nao");
        // Here the two outputs part: the listing shows NULL as "Nao", where the sheet leaves a
        // null tick blank.
        listedRow("listed tick, null", "C_ARCOND", noNumber, "", "", "Nao");
    }
    void sheetValues() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, dateFormat);
        QFETCH(QString, listed);
        TestDb t;
        // Kept until the test ends. A failed comparison returns early, and the guard still puts
        // the date format back for the tests that follow.
        const auto restore = vehicleWith(t.db(), column, value, dateFormat);
        vehicle_listing::Params p = params({});
        // Garage 0 holds 100 and 300, and the digit 5 drops 300, so the sheet has the changed
        // vehicle alone, on a single page.
        p.final = "5";
        p.garagem = 0;
        if (!field.isEmpty()) {
            const printing::report::PageModel m = layOut({vehicle_listing::sheet(t.db(), p)});
            QCOMPARE(m.pageCount(), 1);
            QCOMPARE(m.texts(1, "C_COD"), QStringList{"100"});
            QCOMPARE(m.texts(1, field), QStringList{shown});
        }
        // Null means that the case says nothing about the listing; an empty text goes on and is
        // compared.
        if (listed.isNull())
            return;
        p.rows = params({"C_COD", column}).rows;
        // The column listing applies the digit under order 0, so this choice again leaves vehicle
        // 100 alone.
        p.orderIndex = 0;
        p.orderItem = vehicle_listing::orderItems(p.rows).at(0);
        const QList<listing_designer::Attribute> cat = listing_designer::catalogue(false);
        // The cell's name follows from the place of the column in the catalogue: pairName() gives
        // the heading's name, and its first letter is exchanged for "z". The search ends at a
        // match, so a case with a listed text must name a field of the catalogue without fuel
        // trucks.
        qsizetype index = 0;
        while (cat.at(index).field != column)
            ++index;
        const QString cell = u'z' + vehicle_listing::pairName(int(index)).mid(1);
        const printing::report::PageModel m = layOut({vehicle_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "z2"), QStringList{"100"});
        QCOMPARE(m.texts(1, cell), QStringList{listed});
    }

    void fullSheet() {
        TestDb t;
        garage(t.db());
        vehicle_listing::Params p = params({});
        p.final = "5";
        p.garagem = 0;
        // With type 1 off, the heading names the two types left. The selection is narrowed as
        // well, but garage and digit already leave just vehicle 100.
        p.mu = false;
        printing::report::PageModel m = layOut({vehicle_listing::sheet(t.db(), p)});
        QCOMPARE(m.texts(1, "C_COD"), QStringList{"100"});
        QCOMPARE(m.texts(1, "tip"), QStringList{"Tipo de Frota:  Intermunicipal  Apoio"});
        QCOMPARE(m.texts(1, "gar"), QStringList{"G1"});
        QCOMPARE(m.texts(1, "car1"), QStringList{"Intermunicipal"});
        // The words belong to the numbers veiculo() stores: C_PISO 2 is the second word of a list
        // that starts at 1, and C_TFO2 2 gives "Micro onibus".
        QCOMPARE(m.texts(1, "car2"), QStringList{"Piso II"});
        QCOMPARE(m.texts(1, "car3"), QStringList{"Micro onibus"});
        QCOMPARE(m.texts(1, "car4"), QStringList{"sim"});
        QCOMPARE(m.texts(1, "car5"), QStringList{"não"});
        // veiculo() stores 7 in C_SIT, a code outside the list of words, so the field is on the
        // page but blank.
        QCOMPARE(m.texts(1, "fin1"), QStringList{""});
        QCOMPARE(m.texts(1, "mot1"), QStringList{"CUMMINS"});
        QCOMPARE(m.texts(1, "mot2"), QStringList{"MOTOR DIESEL"});
        QCOMPARE(m.texts(1, "mot3"), QStringList{"Diesel"});
        QCOMPARE(m.texts(1, "mot4"), QStringList{"Traseiro"});
        QCOMPARE(m.texts(1, "mec1"), QStringList{"A DISCO"});
        QCOMPARE(m.texts(1, "mec2"), QStringList{""});
        QCOMPARE(m.texts(1, "cha1"), QStringList{"CONCESSIONARIA SUL"});
        QCOMPARE(m.texts(1, "C_MA"), QStringList{"SCANIA"});
        QCOMPARE(m.texts(1, "C_MME"), QStringList{"1,234.6"});
        QCOMPARE(m.texts(1, "C_MED"), QStringList{"2.50"});
        QCOMPARE(m.texts(1, "C_SOP").size(), 0); // not on the sheet
        p.final.clear();
        p.garagem = 2;
        p.mu = true;
        m = layOut({vehicle_listing::sheet(t.db(), p)});
        QCOMPARE(m.texts(1, "tip"), QStringList{"Tipo de Frota: <todos>"});
        QStringList all;
        for (int page = 1; page <= m.pageCount(); ++page)
            all << m.texts(page, "C_COD");
        QCOMPARE(all, (QStringList{"050", "100", "200", "300"}));
    }
};

// Enters the class in the test registry. Because a Q_OBJECT class is declared in a .cpp here, the
// moc output has to be included after it, at the end, or its meta-object would be missing at link
// time.
DARVO_TEST(TestVeiculos)

} // namespace test_veiculos

#include "test_veiculos.moc"
