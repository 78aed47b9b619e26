// The parameter row "001": its reader and its editor.

#include "../lookups/lookup_form_fixture.h"
#include "app/cad_para.h"
#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "db/system_parameters.h"
#include "form_driver.h"
#include "lookups/con_itens.h"
#include "lookups/stock_item_edit.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using app::TT_cad_para;

namespace {

// Only the company and the comboio flag vary; the date sits between them in the bound list because
// the placeholders are filled in column order. Columns left out, such as P_MAT2, P_MAT4, P_CC3 and
// P_OUTROS2, read back empty, and the tests below use that to tell whether a save wrote anything.
void parameterRow(db::Database& db, const QString& company, const QString& comboio) {
    db::execute(
        db,
        QStringLiteral(
            "INSERT INTO MANPARAM (P_EMP, P_ABA, P_TDI, P_MOT, P_HOR, P_CRITICA1, P_CRITICA2, "
            "P_DATA_KM, P_IMPS2, P_OSS, P_TETO, P_MAT1, P_MAT3, P_MAT8, P_CC1, P_CC8, "
            "P_TOLER2, P_COMBOIO, P_OUTROS1) "
            "VALUES (?, 1, 2, 'S', 'N', 750.5, 12.5, ?, 2, '9', 'X', '01-02-0007', '01-01-0001', "
            "'05-01-0001', '0012', '0099', 3.5, ?, 'Reboque')"),
        {company, QDate(2024, 3, 9), comboio});
}

// Holds every item and cost centre code that parameterRow stores, so opening the editor on that
// row raises no warning. ARLA 32 GRANEL is in stock just like ARLA 32 but carries "2" as its last
// argument, which lets eighthRowButtons see that the picker leaves it out.
void stockRows(db::Database& db) {
    fixture::material(db, "01-02-0007", "OLEO DIESEL", "", "1");
    fixture::material(db, "01-01-0001", "OLEO REPOSICAO", "", "1");
    fixture::material(db, "05-01-0001", "ARLA 32", "", "1");
    fixture::material(db, "05-01-0002", "ARLA 32 GRANEL", "", "2");
    fixture::warehouse(db, "001", "CENTRAL");
    fixture::stock(db, "001", "05-01-0001", 1);
    fixture::stock(db, "001", "05-01-0002", 1);
    fixture::costCentre(db, "0012", "ABASTECIMENTO");
    fixture::costCentre(db, "0099", "ARLA");
}

using fixture::child;

// Reads one column straight from the table, past both the reader and the editor. The column name
// is pasted into the SQL because a placeholder cannot stand for an identifier, so pass only names
// fixed in the tests.
QString stored(db::Database& db, const char* column) {
    return db::toText(db::scalar(
        db,
        QStringLiteral("SELECT %1 FROM MANPARAM WHERE P_EMP = '001'").arg(QLatin1String(column))));
}

// The editor shown over the stock rows and the parameter row "001".
struct Editor {
    // The order of these members matters: `e` is built from `t` and must be destroyed before it,
    // and the scripted dialogs are in place for the whole life of the editor.
    TestDb t;
    ScriptedDialogs d;
    TT_cad_para e{t.db()};
    explicit Editor(const QString& comboio = QStringLiteral("N"),
                    const std::function<void(db::Database&)>& before = {}) {
        // The editor already exists here but has not been shown. It takes its values when shown,
        // so the rows must go in before show(). `before` runs between the two, for a test that
        // needs more rows or other shared state at opening.
        stockRows(t.db());
        parameterRow(t.db(), "001", comboio);
        if (before)
            before(t.db());
        e.show();
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own TestDb, so what passes from one to the next is
// process-wide state: the caller table and the generic:: values. A test that asserts on
// usa_comboio therefore sets it first.
class TestCadPara : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no test starts with callers registered by an
    // earlier one.
    void init() { lookups::CallerTable::instance().clear(); }

    // Builds the table up in steps: empty, then a row for "002" only, then "001" as well. The
    // first two must load nothing, which shows that the reader looks for "001" and does not settle
    // for whichever row is there.
    void readerTakesTheRowOf001() {
        TestDb t;
        QVERIFY(!db::loadParameters(t.db()));
        parameterRow(t.db(), "002", "S");
        QVERIFY(!db::loadParameters(t.db()));
        parameterRow(t.db(), "001", "N");
        const auto p = db::loadParameters(t.db());
        QVERIFY(p);
        QCOMPARE(p->P_EMP, QStringLiteral("001"));
        QCOMPARE(p->P_ABA, std::optional<int>(1));
        QCOMPARE(p->P_CRITICA1, Fixed::fromDouble(750.5));
        QCOMPARE(p->P_DATA_KM, QDate(2024, 3, 9));
        // The arrays count from 0 and the columns from 1, so P_MAT[7] is P_MAT8, and P_MAT[1]
        // below is P_MAT2, which the row leaves out.
        QCOMPARE(p->P_MAT[7], QStringLiteral("05-01-0001"));
        QCOMPARE(p->P_TOLER2, Fixed::fromDouble(3.5));
        QCOMPARE(p->P_COMBOIO, QStringLiteral("N"));
        QVERIFY(!p->ceilingByChassis()); // anything but "C" is by floor type
        QCOMPARE(p->P_TDI, std::optional<int>(2));
        QVERIFY(p->P_MAT[1].isEmpty());
    }

    // No parameterRow call here, so showing the editor has to end in the critical message and a
    // rejected dialog.
    void refusesToOpenWithoutTheRow() {
        TestDb t;
        ScriptedDialogs d;
        TT_cad_para e(t.db());
        e.show();
        QCOMPARE(d.texts(), QStringList{"Arquivo de Parâmetros não encontrado"});
        QCOMPARE(d.shown.first().icon, dialogs::Icon::Critical);
        // QTRY_VERIFY keeps processing events while it waits, so the test also holds when the
        // editor closes only after show() has returned.
        QTRY_VERIFY(!e.isVisible());
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QVERIFY(!child<QPushButton>(e, "alterar")->isEnabled());
    }

    // Whatever the current company, the row "001" is shown, descriptions included.
    void showsTheRow() {
        // The two rows differ in the comboio flag: "S" for 001 and "N" for 002, the current
        // company. The checked comboio box below therefore tells which of the two was read.
        Editor f(QStringLiteral("S"), [](db::Database& db) {
            parameterRow(db, "002", "N");
            generic::cod_empresa = QStringLiteral("002");
        });
        QVERIFY(f.d.shown.isEmpty());
        // The stored number counts from 0 and the button names from 1: P_ABA 1 checks aba2, and
        // P_TDI 2 checks tdi3.
        QVERIFY(child<QRadioButton>(f.e, "aba2")->isChecked());
        QVERIFY(child<QRadioButton>(f.e, "tdi3")->isChecked());
        QVERIFY(child<QCheckBox>(f.e, "mot")->isChecked());
        QVERIFY(!child<QCheckBox>(f.e, "hor")->isChecked());
        QVERIFY(child<QCheckBox>(f.e, "comboio")->isChecked());
        QCOMPARE(child<TCurrencyEdit>(f.e, "critica1")->text(), QStringLiteral("750.5"));
        QCOMPARE(child<TDataEdit>(f.e, "data_km")->text(), QStringLiteral("09/03/2024"));
        // The two combos map differently: imps2 uses the stored number 2 as its index, while oss
        // turns the stored text '9' into index 2.
        QCOMPARE(child<QComboBox>(f.e, "imps2")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(f.e, "oss")->currentIndex(), 2);
        // The row holds 'X', and anything but "C" selects teto2; savesChangedValues checks teto1
        // and gets "C".
        QVERIFY(child<QRadioButton>(f.e, "teto2")->isChecked());
        QCOMPARE(child<QLabel>(f.e, "des_mat1")->text(), QStringLiteral("OLEO DIESEL"));
        QCOMPARE(child<QLabel>(f.e, "des_mat8")->text(), QStringLiteral("ARLA 32"));
        QCOMPARE(child<QLabel>(f.e, "des_cc1")->text(), QStringLiteral("ABASTECIMENTO"));
        QCOMPARE(child<QLabel>(f.e, "des_cc8")->text(), QStringLiteral("ARLA"));
        QCOMPARE(child<QLineEdit>(f.e, "outros1")->text(), QStringLiteral("Reboque"));
    }

    // The exits complete the codes, show descriptions and refuse codes that are not there.
    void fieldExits_data() {
        // `typed` is put into the field; `text` and `description` are what the field and its label
        // must show after the exit. An empty `warning` means that no dialog may appear.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("warning");
        // Only the last group is short here: 7 becomes 0007, and the completed code is the one
        // looked up.
        QTest::newRow("item zero-filled") << "mat2"
                                          << "01-02-7"
                                          << "01-02-0007"
                                          << "OLEO DIESEL"
                                          << "";
        // With the middle group blank the code is neither zero-filled nor refused. The 7 stays as
        // typed, followed by three blanks that fill the mask to its ten characters.
        QTest::newRow("item with a blank group, not looked up") << "mat2"
                                                                << "01-  -7"
                                                                << "01-  -7   "
                                                                << ""
                                                                << "";
        // A refused item leaves the empty mask behind, two separators among blanks, where a
        // refused cost centre leaves an empty string.
        QTest::newRow("item not there") << "mat2"
                                        << "09-09-9"
                                        << "  -  -    "
                                        << ""
                                        << "Atenção !  Item de Estoque não encontrado";
        QTest::newRow("cost centre zero-filled") << "cc2"
                                                 << "12"
                                                 << "0012"
                                                 << "ABASTECIMENTO"
                                                 << "";
        // An empty cost centre is accepted: it is not filled up to "0000", and no warning appears.
        QTest::newRow("cost centre empty") << "cc2"
                                           << ""
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("cost centre not there") << "cc2"
                                               << "77"
                                               << ""
                                               << ""
                                               << "Atenção !  Centro de Custo não encontrado";
    }
    // mat2 and cc2 are empty in the stored row, so a description found in their labels can only
    // come from the exit run here.
    void fieldExits() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, description);
        QFETCH(QString, warning);
        Editor f;
        auto* edit = child<EditControl>(f.e, field);
        edit->setText(typed);
        // setText alone does not run the exit; this call does.
        edit->leave();
        QCOMPARE(edit->text(), text);
        QCOMPARE(child<QLabel>(f.e, "des_" + field)->text(), description);
        // Compares the whole list of dialogs, so a second warning or an unexpected one fails as
        // well.
        QCOMPARE(f.d.texts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    }

    // What the exits of the stock items and cost centres refuse, "&Alterar" refuses again for
    // what it writes, whatever path filled the field (an Alt letter pressed while the field still
    // has the keyboard, its exit never run): nothing is written, the editor stays open on the
    // field's tab with the exit's words. A code not typed over is not looked at again.
    void saveRefusesCodesItsExitsRefuse_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: saved
        const QString item = QStringLiteral("Atenção !  Item de Estoque não encontrado");
        const QString centre = QStringLiteral("Atenção !  Centro de Custo não encontrado");
        QTest::newRow("item not there") << "mat4"
                                        << "09-09-0009" << item;
        // The item 01-02-0007 exists, but the exit that would complete the code has not run. The
        // save judges the text as it stands, and "01-02-7" is no stored code.
        QTest::newRow("item not zero-filled") << "mat5"
                                              << "01-02-7" << item;
        // Saved without a lookup, in line with the exit, which lets a blank group pass too.
        QTest::newRow("item with a blank group") << "mat5"
                                                 << "01-  -7"
                                                 << "";
        QTest::newRow("cost centre not there") << "cc3"
                                               << "0077" << centre;
        // Same case as the short item: 0012 exists, yet "12" as it stands does not.
        QTest::newRow("cost centre not zero-filled") << "cc4"
                                                     << "12" << centre;
        QTest::newRow("cost centre there") << "cc4"
                                           << "0012"
                                           << "";
    }
    // Fills the field without running its exit and then saves. The cost centre 0099, still in the
    // row as P_CC8, is deleted beforehand, so the rows that save also prove that an untouched code
    // is not checked again.
    void saveRefusesCodesItsExitsRefuse() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        Editor f;
        // A code stored before that is gone from the stock tables meanwhile is kept as it is.
        db::execute(f.t.db(), QStringLiteral("DELETE FROM ESTCCUST WHERE C_CO = '0099'"));
        // A second, harmless change that serves as a marker: P_OUTROS2 holds "Novo" if the save
        // wrote and stays empty if it was refused.
        child<QLineEdit>(f.e, "outros2")->setText(QStringLiteral("Novo"));
        // Starts on the first tab, so that finding index 2 afterwards proves the refusal switched
        // tabs.
        child<QTabWidget>(f.e, "paginas")->setCurrentIndex(0);
        child<QLineEdit>(f.e, field)->setText(typed);
        // Drops what was shown so far, so that the list checked below belongs to the save alone.
        f.d.clear();
        f.e.AlterarClick();
        // Field names and columns match but for prefix and case: mat4 is stored in P_MAT4.
        const QString column = QStringLiteral("P_") + field.toUpper();
        if (warning.isEmpty()) {
            QCOMPARE(f.d.texts(), QStringList());
            QCOMPARE(stored(f.t.db(), "P_OUTROS2"), QStringLiteral("Novo"));
            return;
        }
        QCOMPARE(f.d.texts(), QStringList{warning});
        QCOMPARE(child<QTabWidget>(f.e, "paginas")->currentIndex(), 2);
        QVERIFY(f.e.isVisible());
        // The column was empty in the row, so empty text here means the refused code did not reach
        // the table.
        QCOMPARE(stored(f.t.db(), qPrintable(column)), QString());
        QCOMPARE(stored(f.t.db(), "P_OUTROS2"), QString());
    }

    // "&Alterar" writes what was changed on screen, and refreshes `usa_comboio` at once.
    void savesChangedValues() {
        // Starts at the opposite of the expected "S", so the check after the save cannot pass on a
        // leftover value.
        generic::usa_comboio = QStringLiteral("N");
        Editor f;
        child<QCheckBox>(f.e, "comboio")->setChecked(true);
        child<QCheckBox>(f.e, "hor")->setChecked(true);
        child<QRadioButton>(f.e, "teto1")->setChecked(true);
        child<QComboBox>(f.e, "oss")->setCurrentIndex(1);
        child<TDataEdit>(f.e, "data_km")->setText(TDataEdit::Blank);
        // An emptied item is not stored as empty text: the mask's separators remain, and "  -  -"
        // is expected in P_MAT3 below.
        child<lookups::StockItemEdit>(f.e, "mat3")->setText(QString());
        // Here the exit does run, so "12" becomes "0012" before the save and passes the check that
        // refuses the short form.
        auto* cc2 = child<TTextEdit>(f.e, "cc2");
        cc2->setText(QStringLiteral("12"));
        cc2->leave();
        auto* critica2 = child<TCurrencyEdit>(f.e, "critica2");
        critica2->setValue(Fixed::fromDouble(15.25));

        // Goes through the button itself, so its connection to the save is covered too; other
        // tests call AlterarClick directly.
        QTest::mouseClick(child<QPushButton>(f.e, "alterar"), Qt::LeftButton);
        QVERIFY(f.d.shown.isEmpty());
        QCOMPARE(f.e.result(), int(QDialog::Accepted));
        QCOMPARE(generic::usa_comboio.str(), QStringLiteral("S"));
        const auto p = db::loadParameters(f.t.db());
        QCOMPARE(p->P_COMBOIO, QStringLiteral("S"));
        QCOMPARE(p->P_HOR, QStringLiteral("S"));
        QCOMPARE(p->P_TETO, QStringLiteral("C"));
        QCOMPARE(p->P_OSS, QStringLiteral("N"));
        QVERIFY(!p->P_DATA_KM.isValid());
        // Looks at the raw column as well, because an invalid date from the reader would not by
        // itself prove that NULL was stored.
        QVERIFY(db::scalar(f.t.db(), QStringLiteral("SELECT P_DATA_KM FROM MANPARAM")).isNull());
        QCOMPARE(stored(f.t.db(), "P_MAT3"), QStringLiteral("  -  -"));
        QCOMPARE(p->P_CC[1], QStringLiteral("0012"));
        QCOMPARE(p->P_CRITICA2, Fixed::fromDouble(15.25));
        // Not changed here.
        QCOMPARE(p->P_TOLER2, Fixed::fromDouble(3.5));
        // These fields were not touched, so the save must leave them with the values parameterRow
        // gave them.
        QCOMPARE(p->P_MOT, QStringLiteral("S"));
        QCOMPARE(p->P_MAT[0], QStringLiteral("01-02-0007"));
        QCOMPARE(p->P_OUTROS[0], QStringLiteral("Reboque"));
    }

    // The row changed by another workstation since the editor read it: "&Alterar" writes
    // nothing and says why. The date of the last km update, which the daily integration moves,
    // counts only when it was changed here too.
    void rowChangedElsewhere_data() {
        // `meanwhile` is the SQL the other workstation runs, `dateTyped` says whether the km date
        // is edited here as well, and `written` whether the save is expected to go through.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("dateTyped");
        QTest::addColumn<bool>("written");
        QTest::newRow("a flag shown") << "UPDATE MANPARAM SET P_MOT = 'N'" << false << false;
        QTest::newRow("a tolerance shown") << "UPDATE MANPARAM SET P_TOLER2 = 7" << false << false;
        // The other side moves the date from 9 to 10 March while this editor still shows the 9th.
        // That alone does not block the save.
        QTest::newRow("the km date, not typed here")
            << "UPDATE MANPARAM SET P_DATA_KM = '2024-03-10'" << false << true;
        // Both sides changed the date, 10 March there and 11 March here, so saving would overwrite
        // the other value and has to be refused.
        QTest::newRow("the km date, typed here too")
            << "UPDATE MANPARAM SET P_DATA_KM = '2024-03-10'" << true << false;
    }
    // The order is the point of the test: the editor reads the row, the user's changes go in, the
    // other connection updates the row, and only then comes the save.
    void rowChangedElsewhere() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, dateTyped);
        QFETCH(bool, written);
        Editor f;
        child<QLineEdit>(f.e, "outros2")->setText(QStringLiteral("Novo"));
        if (dateTyped)
            child<TDataEdit>(f.e, "data_km")->setText(QStringLiteral("11/03/2024"));
        // A second connection with its own name and the same settings plays the other workstation.
        db::Database other(QStringLiteral("workstation_b"));
        other.configure(f.t.settings());
        QVERIFY(other.open());
        db::execute(other, meanwhile);
        // Taken after the other side's update, so the comparison at the end shows that its values
        // survive the refused save, such as P_MOT staying "N".
        const QStringList before = QStringList{
            stored(f.t.db(), "P_MOT"), stored(f.t.db(), "P_TOLER2"), stored(f.t.db(), "P_DATA_KM")};
        f.d.clear();
        f.e.AlterarClick();
        if (written) {
            QCOMPARE(f.d.texts(), QStringList());
            QCOMPARE(stored(f.t.db(), "P_OUTROS2"), QStringLiteral("Novo"));
            // 10 March, not the 9th the editor had loaded: a date left alone here must not be
            // written back over the newer one.
            QCOMPARE(db::loadParameters(f.t.db())->P_DATA_KM, QDate(2024, 3, 10));
            return;
        }
        QCOMPARE(f.d.texts(),
                 QStringList{"O registro foi alterado ou excluído em outra estação; consulte-o "
                             "novamente. Nada foi alterado."});
        QVERIFY(f.e.isVisible());
        QCOMPARE(stored(f.t.db(), "P_OUTROS2"), QString());
        QCOMPARE((QStringList{stored(f.t.db(), "P_MOT"), stored(f.t.db(), "P_TOLER2"),
                              stored(f.t.db(), "P_DATA_KM")}),
                 before);
    }

    // The row vanishes between opening and saving. The save answers with the same words as opening
    // without a row, and the editor stays open.
    void rowRemovedBeforeSaving() {
        Editor f;
        f.d.clear();
        db::execute(f.t.db(), QStringLiteral("DELETE FROM MANPARAM"));
        child<QCheckBox>(f.e, "comboio")->setChecked(true);
        // Set after the editor has opened, so only the save could change it. With the comboio box
        // checked, a "S" afterwards would mean that the shared value was refreshed without a
        // successful write.
        generic::usa_comboio = QStringLiteral("N");
        f.e.AlterarClick();
        QCOMPARE(f.d.texts(), QStringList{"Arquivo de Parâmetros não encontrado"});
        QCOMPARE(generic::usa_comboio.str(), QStringLiteral("N"));
        QVERIFY(f.e.isVisible());
    }

    // The eighth rows open the pickers with their own codes and get the answers back; the
    // keyboard stays on the field filled.
    void eighthRowButtons() {
        Editor f;
        auto* paginas = child<QTabWidget>(f.e, "paginas");
        // Two parents up from cc8 is the tab page, which setCurrentWidget needs. The page has to
        // be in front for the mouse clicks below to reach its buttons.
        paginas->setCurrentWidget(child<QWidget>(f.e, "cc8")->parentWidget()->parentWidget());
        QStringList codes;
        QList<QStringList> lists;
        // Stands in for the user at each modal dialog: notes the origin code set at that moment
        // and the rows listed, picks the last row and confirms. The result is returned as a modal
        // run would return it.
        f.d.onModal = [&](QDialog* dialog) {
            codes << generic::origem_consulta.str();
            dialog->show();
            // The cast is unchecked, so it holds only while each dialog opened in this test is a
            // Picker.
            auto* p = static_cast<lookups::Picker*>(dialog);
            lists << fixture::keys(*p);
            p->grid()->setCurrentIndex(p->model()->index(p->model()->rowCount() - 1, 0));
            p->OkClick();
            return dialog->result();
        };
        QTest::mouseClick(child<QPushButton>(f.e, "bot8"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(f.e, "bcc8"), Qt::LeftButton);
        QCOMPARE(f.d.modalForms, QStringList({"TT_con_itens", "TT_con_centro"}));
        // In the order of the clicks: "I" goes with the stock item picker and "H" with the cost
        // centre picker.
        QCOMPARE(codes, QStringList({"I", "H"}));
        QCOMPARE(lists.at(0), QStringList{"05-01-0001"}); // type "1" only
        QCOMPARE(child<EditControl>(f.e, "mat8")->text(), QStringLiteral("05-01-0001"));
        QCOMPARE(child<QLabel>(f.e, "des_mat8")->text(), QStringLiteral("ARLA 32"));
        QCOMPARE(child<EditControl>(f.e, "cc8")->text(), QStringLiteral("0099"));
        QCOMPARE(child<QLabel>(f.e, "des_cc8")->text(), QStringLiteral("ARLA"));
        // focusWidget() gives the editor's own focus child whether or not its window is active.
        // The cost centre was filled last, so the focus belongs on cc8.
        QCOMPARE(f.e.focusWidget(), child<QWidget>(f.e, "cc8"));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc file of the same name has to be
// included after it.
DARVO_TEST(TestCadPara)
#include "test_cad_para.moc"
