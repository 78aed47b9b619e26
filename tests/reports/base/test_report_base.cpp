// The parameter form every report shares: enabling of the output buttons, Enter, the company
// combo, the choice of output and what each output does.

#include "controls/dataedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "printing/report_layout.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "reports/base/report_form.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_report_base {

using namespace reports;

namespace rpt = printing::report;

namespace {

// A report with a period and one check box: its graphic output is one line per row given, its
// text output writes those rows.
class SampleForm : public ReportForm {
public:
    // Builds the form through the helpers of ReportForm. The enabling rule is a lambda that
    // captures this, so it looks at both date fields each time the form asks and not just once
    // here.
    explicit SampleForm(db::Database& db)
        : ReportForm(QStringLiteral("Tdvo_amostra"), QStringLiteral("Relatório de Amostra"), db) {
        // group() hands the grid back through this pointer, so it must run before the fields and
        // the check box are placed in the grid.
        QGridLayout* g = nullptr;
        group(QStringLiteral(" Filtro "), &g);
        dat1 = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
        dat2 = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
        extra = checkBox(QStringLiteral("extra"), QStringLiteral("Extra"));
        g->addWidget(extra, 2, 0);
        setFirstField(dat1);
        setEnabling([this] { return bothDates(dat1, dat2); });
        finishLayout();
    }
    TDataEdit* dat1;
    TDataEdit* dat2;
    QCheckBox* extra;
    // Names of the output paths taken, in order; outputs() compares them with the path expected
    // for the chosen type and button.
    QStringList ran;
    // One entry for each layout, holding its number of rows: {2, 3} makes two layouts with two and
    // three rows, and an empty list makes an empty composite.
    QList<int> layouts{1};

protected:
    // Turns each entry of layouts into a LayoutRun with a single detail band and passes them on
    // together as one Composite. An entry of 3 gives rows whose N is 0, 1 and 2. The date fields
    // are not read on this path.
    void runGraphic(Output sender) override {
        ran << (sender == Output::Preview ? QStringLiteral("graphic preview")
                                          : QStringLiteral("graphic print"));
        Composite runs;
        for (int n : layouts) {
            LayoutRun r;
            r.report.title = QStringLiteral("Amostra");
            r.report.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 5);
            r.report.detail.add(
                rpt::Item::dataField(QStringLiteral("n"), {0, 0, 20, 5}, QStringLiteral("N")));
            QList<rpt::Row> rows;
            for (int i = 0; i < n; ++i)
                rows.append({{QStringLiteral("N"), i}});
            r.rows = rpt::rowsOf(rows);
            runs.append(r);
        }
        graphicOutput(sender, runs);
    }
    // Notes the run, reads the start date and leaves the rest to textOutput, which receives the
    // spool number, a function that writes the rows to a given path, and the state of the
    // impressao check box.
    void runText(Output sender) override {
        ran << (sender == Output::Preview ? QStringLiteral("text preview")
                                          : QStringLiteral("text print"));
        // Read before textOutput is called, so a text that is no date ends the run before a viewer
        // opens. The lambda then copies the value and does not depend on the field.
        const QDate from = requiredDate(dat1);
        textOutput(
            sender, 999,
            [from](const QString& path, const std::function<void(int)>& progress) {
                printing::TextReportWriter::Layout l;
                l.title = QStringLiteral("AMOSTRA ") + from.toString(QStringLiteral("dd/MM/yyyy"));
                l.width = 40;
                printing::TextReportWriter w(path, l, progress);
                w.open();
                // Sixty lines do not fit on one page of the 56 lines set in init, so the report
                // runs on to a second page, and outputs() expects the page label to read 2.
                for (int i = 0; i < 60; ++i)
                    w.line(QString::number(i));
                w.finish();
            },
            impressao()->isChecked());
    }
};

// A file that cannot be opened reads as empty bytes, just like an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Enters a text and then runs the field's exit, on which the form updates its buttons. graphicRuns
// calls setText without the exit when an impossible date has to stay in the field.
void type(TDataEdit* e, const QString& text) {
    e->setText(text);
    e->leave();
}

} // namespace

// Drives SampleForm with real widgets. The settings it depends on are globals in generic, Session
// and Clock, so init sets them again before each test.
class TestReportBase : public QObject {
    Q_OBJECT

private:
    // One folder for the whole class: it serves as pasta_sistema and holds the file that stands
    // for the printer.
    QTemporaryDir dir_;

private slots:
    void init() {
        Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(8, 0)));
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        generic::cod_usuario = QStringLiteral("JOSE");
        generic::pasta_sistema = dir_.path();
        generic::modo_impressao = QStringLiteral("2");
        generic::linhas_por_pagina = 56;
        generic::codigos_normal = QStringLiteral("N");
        generic::codigos_condensado = QStringLiteral("C");
        Session::instance().setCompanyList({QStringLiteral("001 VIACAO TESTE"),
                                            QStringLiteral("002 OUTRA"),
                                            QStringLiteral("003 PROIBIDA")});
        Session::instance().setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
    }
    // Undoes what would outlast the test. Clearing the selector matters most after companySwitch,
    // whose lambda refers to a local list that is gone once the test returns.
    void cleanup() {
        Clock::setFixed({});
        generic::modo_impressao = QStringLiteral("1");
        Session::instance().setSelector({});
    }

    // The output buttons wait for both dates; the combo lists only the companies the user may
    // enter; Enter moves on and is swallowed.
    void formFrame() {
        // Declared before the form, so it is destroyed after it and the database reference given
        // to the form stays valid throughout.
        TestDb t;
        SampleForm f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>(QStringLiteral("visualizar"));
        auto* imp = f.findChild<QPushButton*>(QStringLiteral("Imprimir"));
        QVERIFY(!vis->isEnabled() && !imp->isEnabled());
        type(f.dat1, QStringLiteral("01/03/2025"));
        QVERIFY(!vis->isEnabled() && !imp->isEnabled());
        type(f.dat2, QStringLiteral("31/03/2025"));
        QVERIFY(vis->isEnabled() && imp->isEnabled());
        // Blanking one of the two dates must disable the button again, which shows that the rule
        // is applied on each exit and not just the first time.
        f.dat2->setText(TDataEdit::Blank);
        f.dat2->leave();
        QVERIFY(!vis->isEnabled());

        auto* combo = f.findChild<QComboBox*>(QStringLiteral("todas_as_empresas"));
        // Three companies are in the list but 003 is not among the allowed ones, which leaves two.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("001 VIACAO TESTE"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pagi"))->text(),
                 QStringLiteral("Imprimindo Página:     0"));
        QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("impressao"))->isChecked());
        QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("consolidar"))->isChecked());

        // Keyboard focus can be checked only in an active window, so the test waits for the
        // activation first.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Every activation puts the focus in the first field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dat1));
        // Return moves the focus to the second date, and the unchanged text of the first shows
        // that the key was not taken as input.
        QTest::keyClick(f.dat1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dat2));
        QCOMPARE(f.dat1->text(), QStringLiteral("01/03/2025"));
    }

    // Choosing a company in the combo switches the program's company.
    void companySwitch() {
        TestDb t;
        QStringList selected;
        // Records the code, makes it the current company and returns true to accept the switch.
        Session::instance().setSelector([&](const QString& code) {
            selected << code;
            generic::cod_empresa = code;
            return true;
        });
        SampleForm f(t.db());
        f.show();
        auto* combo = f.findChild<QComboBox*>(QStringLiteral("todas_as_empresas"));
        combo->setCurrentIndex(1);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // test sends the signal itself.
        emit combo->activated(1);
        // The selector receives the bare code 002, not the whole entry "002 OUTRA", and is called
        // once.
        QCOMPARE(selected, QStringList{"002"});
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    }

    // tipo_imp picks the path; the text path writes the user's spool file, sets the condensed
    // print, shows the viewer or prints; a graphic preview runs through the dialogs.
    void outputs_data() {
        // tipo is the index chosen in tipo_imp, 0 for graphic and 1 for text; preview decides
        // which of the two buttons is clicked.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("ran");
        QTest::addColumn<QStringList>("modal");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("graphic preview")
            << 0 << true << "graphic preview" << QStringList{"preview"} << QStringList{};
        QTest::newRow("text preview")
            << 1 << true << "text preview" << QStringList{"T_Visualizar"} << QStringList{};
        QTest::newRow("text print, raw")
            << 1 << false << "text print" << QStringList{} << QStringList{"Fim de impressão."};
    }
    void outputs() {
        QFETCH(int, tipo);
        QFETCH(bool, preview);
        QFETCH(QString, ran);
        QFETCH(QStringList, modal);
        QFETCH(QStringList, messages);
        TestDb t;
        ScriptedDialogs d;
        // Replaces the mode 2 set by init, and the route is a file, so the test can read back what
        // was printed.
        generic::modo_impressao = QStringLiteral("1");
        generic::rota_impressao = dir_.filePath(QStringLiteral("impressora.txt"));
        // Starts as false so that finding it true after a text run shows that the run itself set
        // it.
        generic::impressao_condensada = false;
        SampleForm f(t.db());
        f.show();
        type(f.dat1, QStringLiteral("01/03/2025"));
        type(f.dat2, QStringLiteral("31/03/2025"));
        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(tipo);
        // A disabled button ignores mouse clicks, so both dates have to be entered before this
        // point.
        QTest::mouseClick(f.findChild<QPushButton*>(preview ? QStringLiteral("visualizar")
                                                            : QStringLiteral("Imprimir")),
                          Qt::LeftButton);
        QCOMPARE(f.ran, QStringList{ran});
        QCOMPARE(d.modalForms, modal);
        QCOMPARE(d.texts(), messages);
        if (tipo == 1) {
            // The path is made from the number 999 that runText passes on and the user JOSE set in
            // init.
            QCOMPARE(f.lastSpoolPath(), printing::spoolPath(999, QStringLiteral("JOSE")));
            QVERIFY(generic::impressao_condensada);
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pagi"))->text(),
                     QStringLiteral("Imprimindo Página:     2"));
            // A raw print sends the spool file unchanged, so both files must hold the same bytes.
            if (!preview)
                QCOMPARE(readAll(generic::rota_impressao), readAll(f.lastSpoolPath()));
        } else {
            QCOMPARE(f.lastPageModel().pageCount(), 1);
        }
    }

    // A date that is filled but no date stops the run with the conversion message; an empty
    // composite shows nothing; a composite of two layouts is one document.
    void graphicRuns() {
        TestDb t;
        ScriptedDialogs d;
        SampleForm f(t.db());
        f.show();
        type(f.dat1, QStringLiteral("01/03/2025"));
        type(f.dat2, QStringLiteral("31/03/2025"));
        // Set without leaving the field, so the impossible day is still there when the run starts.
        f.dat1->setText(QStringLiteral("31/02/2025"));
        // The text path is chosen because it is the one on which SampleForm reads dat1.
        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(1);
        f.ButtonClick(Output::Preview);
        QCOMPARE(d.texts(), QStringList{"'31/02/2025' não é uma data válida"});
        QVERIFY(d.modalForms.isEmpty());

        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(0);
        // With no layouts there is nothing to show, so no preview opens. The bad date left in dat1
        // plays no part, as runGraphic does not read it.
        f.layouts = {};
        f.ButtonClick(Output::Preview);
        QVERIFY(d.modalForms.isEmpty());
        // The two layouts open a single preview of two pages: each starts on a page of its own,
        // and its rows count from 0 again.
        f.layouts = {2, 3};
        f.ButtonClick(Output::Preview);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        const rpt::PageModel& m = f.lastPageModel();
        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(m.texts(1, "n"), (QStringList{"0", "1"}));
        QCOMPARE(m.texts(2, "n"), (QStringList{"0", "1", "2"}));
    }
};

DARVO_TEST(TestReportBase)

} // namespace test_report_base

#include "test_report_base.moc"
