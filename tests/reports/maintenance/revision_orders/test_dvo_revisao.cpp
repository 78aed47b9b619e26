// The revision form: the due list's buttons, margins and pending page, and the work-order page
// that types a set, takes entries back and prints it.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/fixed.h"
#include "db/scratch.h"
#include "printing/text_report.h"
#include "reports/maintenance/revision_orders/dvo_revisao.h"
#include "revision_garage.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace test_dvo_revisao {

using namespace reports::maintenance;
using namespace fixture::revisao;

// Each slot builds its own database, dialog recorder and form, and finds the controls by object
// name, so renaming a control in the form makes `findChild` return null here.
class TestDvoRevisao : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // The buttons wait for the first date and stay enabled; the margin radios switch the fields;
    // the pending page wants its period.
    void form() {
        TestDb t;
        garage(t.db());
        // Records the message texts and the names of the modal forms, which the checks below read
        // back.
        ScriptedDialogs d;
        Tdvo_revisao f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat = f.findChild<TDataEdit*>("dat");
        dat->setText("12/03/2025");
        dat->leave();
        QVERIFY(vis->isEnabled());
        // The date mask without digits. Clearing the date does not disable the button again.
        dat->setText("  /  /    ");
        dat->leave();
        QVERIFY(vis->isEnabled());
        dat->setText("12/03/2025");
        dat->leave();

        auto* m11 = f.findChild<TCurrencyEdit*>("margem11");
        auto* m12 = f.findChild<TCurrencyEdit*>("margem12");
        // A value is put in first so that the comparison after the switch shows the field being
        // emptied and not just disabled.
        m11->setValue(Fixed::fromInt(500));
        QTest::mouseClick(f.findChild<QRadioButton*>("margem2"), Qt::LeftButton);
        QVERIFY(!m11->isEnabled());
        QVERIFY(m12->isEnabled());
        QCOMPARE(m11->value(), Fixed());

        f.findChild<QCheckBox*>("ger_os")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(34, QStringLiteral("JOSE")));
        // 100/010 is past its ceiling with 10,250 km and 200/020 stands exactly at 2 x 5,000.
        // 200/010 has 9,999.9 km and would be listed if the 500 km typed above still counted.
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020"}));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});

        // The same button prints whichever page is in front, so the page is changed before the
        // next click.
        f.findChild<QTabWidget*>("Paginas")->setCurrentWidget(f.findChild<QWidget*>("Tela3"));
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Informe o período de Competência"));
        // A period of this single day picks up the marks that the due list has just written; the
        // garage's own marks lie on other days.
        for (const char* name : {"p1", "p2"}) {
            auto* e = f.findChild<TDataEdit*>(name);
            e->setText("12/03/2025");
            e->leave();
        }
        QTest::mouseClick(vis, Qt::LeftButton);
        // One form from the due list and one from this print: the click refused for lack of a
        // period added none.
        QCOMPARE(d.modalForms.size(), 2);
        // The vehicle code is padded to 8 characters and followed by a space, hence six spaces
        // after "100".
        QVERIFY(fixture::readFile(f.lastSpoolPath()).contains("12/03/2025 100      010"));
    }

    // The work-order page: typing a set, taking entries back, complementary services, and the
    // print of the typed set.
    void workOrderPage() {
        TestDb t;
        workOrders(t.db());
        ScriptedDialogs d;
        Tdvo_revisao f(t.db());
        f.show();
        f.findChild<QTabWidget*>("Paginas")->setCurrentWidget(f.findChild<QWidget*>("Tela2"));
        f.findChild<QRadioButton*>("tipo2")->click();
        // Visibility is asked relative to the form, so the answer depends on what the page hides
        // and not on whether the window is on screen.
        QVERIFY(!f.findChild<QWidget*>("dat2")->isVisibleTo(&f));
        QVERIFY(f.findChild<QWidget*>("pg2")->isVisibleTo(&f));
        auto* ser = f.findChild<TTextEdit*>("ser");
        auto* car = f.findChild<TTextEdit*>("car");
        auto* exe = f.findChild<TTextEdit*>("exe");
        auto* ser2 = f.findChild<TTextEdit*>("ser2");
        auto* lanca = f.findChild<QTableWidget*>("Lanca");
        auto* lanca2 = f.findChild<QTableWidget*>("Lanca2");
        auto* gb0 = f.findChild<QGroupBox*>("gb0");
        // Typing and then leaving the field, since the lookups and messages checked below come
        // with the leave.
        const auto type = [](TTextEdit* e, const QString& text) {
            e->setText(text);
            e->leave();
        };
        // A cell without an item reads as empty text, so a blank row of seven columns gives six
        // slashes.
        const auto row = [](QTableWidget* g, int r) {
            QStringList out;
            for (int c = 0; c < g->columnCount(); ++c)
                out << (g->item(r, c) ? g->item(r, c)->text().trimmed() : QString());
            return out.join(u'/');
        };

        type(ser, "999");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado"));
        QVERIFY(ser->text().isEmpty());
        // 030 exists but has the type "N", which gives a different message from an unknown code.
        type(ser, "030");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não é de Revisão"));
        type(ser, "10");
        QCOMPARE(ser->text(), QStringLiteral("010"));
        type(car, "555");
        QCOMPARE(d.lastText(), QStringLiteral("Veículo não encontrado"));
        QVERIFY(car->text().isEmpty());
        type(car, "100");
        type(exe, "8");
        QCOMPARE(d.lastText(), QStringLiteral("Mecânico não encontrado"));
        // An unknown mechanic must leave the grid without a row and the complementary group
        // hidden.
        QVERIFY(lanca->item(0, 0) == nullptr);
        QVERIFY(!gb0->isVisibleTo(&f));
        // Leaving the mechanic field with a known code completes the entry, and "7" becomes
        // "000007".
        type(exe, "7");
        QCOMPARE(row(lanca, 0), QStringLiteral("001/010/100/000007"));
        // The service stays for the next vehicle, while vehicle and mechanic are emptied.
        QCOMPARE(ser->text(), QStringLiteral("010"));
        QVERIFY(car->text().isEmpty());
        QVERIFY(exe->text().isEmpty());
        QVERIFY(gb0->isVisibleTo(&f));
        type(car, "200");
        type(exe, "7");
        QCOMPARE(row(lanca, 1), QStringLiteral("001/010/200/000007"));
        type(ser2, "040");
        QCOMPARE(row(lanca2, 0), QStringLiteral("001/040/01/REVISAO 040/R/2/N"));
        type(ser2, "041");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado"));

        // Without a date nothing is printed; with one the set is written, marked and previewed.
        auto* vis = f.findChild<QPushButton*>("visualizar");
        f.findChild<QCheckBox*>("gra_pen")->setChecked(true);
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        dat1->setText("12/03/2025");
        dat1->leave();
        QVERIFY(vis->isEnabled());
        // Emptied so that the next comparison sees only the forms opened by this click.
        d.modalForms.clear();
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        // Typed rows are marked whether due or not: 200/010 is still a tenth of a km short of its
        // ceiling.
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/010"}));
        QCOMPARE(scratchRows(t.db(), db::sessionKey()).size(), 2);
        QStringList services;
        for (int p = 1; p <= f.lastPageModel().pageCount(); ++p)
            services << trimmed(f.lastPageModel().texts(p, "campo1"));
        // The complementary service is printed once for each of the two vehicles.
        QCOMPARE(services.count("040"), 2);
        // The entries survive the preview and an activation, which puts the focus into `dat1`;
        // Enter there goes to the service of a sectorised set.
        f.activateWindow();
        // Activation is asynchronous and the focus checks need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), dat1);
        QCOMPARE(row(lanca, 1), QStringLiteral("001/010/200/000007"));
        QTest::keyClick(dat1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ser);

        dat1->setText("  /  /    ");
        dat1->leave();
        d.modalForms.clear();
        QTest::mouseClick(vis, Qt::LeftButton);
        QVERIFY(d.modalForms.isEmpty());

        // Taking the first entry back closes the gap; the last one empties the complements.
        emit lanca->cellDoubleClicked(0, 0);
        // The entry taken back returns to the input fields, and the second row moves up into its
        // place.
        QCOMPARE(car->text(), QStringLiteral("100"));
        QCOMPARE(row(lanca, 0), QStringLiteral("001/010/200/000007"));
        QCOMPARE(lanca->rowCount(), 6);
        QVERIFY(gb0->isVisibleTo(&f));
        emit lanca->cellDoubleClicked(0, 0);
        QVERIFY(!gb0->isVisibleTo(&f));
        // Seven empty cells: the complementary service 040 went with the last entry.
        QCOMPARE(row(lanca2, 0), QStringLiteral("//////"));
    }
};

DARVO_TEST(TestDvoRevisao)

} // namespace test_dvo_revisao

#include "test_dvo_revisao.moc"
