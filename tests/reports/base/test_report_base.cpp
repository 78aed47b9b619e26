// The parameter form every report shares: enabling of the output buttons, Enter, the company
// combo, the choice of output and what each output does; the query conditions; the text page
// frame; the composite and the column flow of the report engine.

#include "controls/dataedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "printing/layout_kit.h"
#include "printing/report_layout.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "reports/base/report_form.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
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

using namespace reports;
namespace rpt = printing::report;

namespace {

// A report with a period and one check box: its graphic output is one line per row given, its
// text output writes those rows.
class SampleForm : public ReportForm {
public:
    explicit SampleForm(db::Database& db)
        : ReportForm(QStringLiteral("Tdvo_amostra"), QStringLiteral("Relatório de Amostra"), db) {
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
    QStringList ran;
    QList<int> layouts{1};

protected:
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
    void runText(Output sender) override {
        ran << (sender == Output::Preview ? QStringLiteral("text preview")
                                          : QStringLiteral("text print"));
        const QDate from = requiredDate(dat1);
        textOutput(
            sender, 999,
            [from](const QString& path, const std::function<void(int)>& progress) {
                printing::TextReportWriter::Layout l;
                l.title = QStringLiteral("AMOSTRA ") + from.toString(QStringLiteral("dd/MM/yyyy"));
                l.width = 40;
                printing::TextReportWriter w(path, l, progress);
                w.open();
                for (int i = 0; i < 60; ++i)
                    w.line(QString::number(i));
                w.finish();
            },
            impressao()->isChecked());
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void type(TDataEdit* e, const QString& text) {
    e->setText(text);
    e->leave();
}

} // namespace

class TestReportBase : public QObject {
    Q_OBJECT

private:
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
    void cleanup() {
        Clock::setFixed({});
        generic::modo_impressao = QStringLiteral("1");
        Session::instance().setSelector({});
    }

    // The output buttons wait for both dates; the combo lists only the companies the user may
    // enter; Enter moves on and is swallowed.
    void formFrame() {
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
        f.dat2->setText(TDataEdit::Blank);
        f.dat2->leave();
        QVERIFY(!vis->isEnabled());

        auto* combo = f.findChild<QComboBox*>(QStringLiteral("todas_as_empresas"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("001 VIACAO TESTE"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pagi"))->text(),
                 QStringLiteral("Imprimindo Página:     0"));
        QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("impressao"))->isChecked());
        QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("consolidar"))->isChecked());

        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Every activation puts the focus in the first field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dat1));
        QTest::keyClick(f.dat1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dat2));
        QCOMPARE(f.dat1->text(), QStringLiteral("01/03/2025"));
    }

    // Choosing a company in the combo switches the program's company.
    void companySwitch() {
        TestDb t;
        QStringList selected;
        Session::instance().setSelector([&](const QString& code) {
            selected << code;
            generic::cod_empresa = code;
            return true;
        });
        SampleForm f(t.db());
        f.show();
        auto* combo = f.findChild<QComboBox*>(QStringLiteral("todas_as_empresas"));
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QCOMPARE(selected, QStringList{"002"});
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    }

    // tipo_imp picks the path; the text path writes the user's spool file, sets the condensed
    // print, shows the viewer or prints; a graphic preview runs through the dialogs.
    void outputs_data() {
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
        generic::modo_impressao = QStringLiteral("1");
        generic::rota_impressao = dir_.filePath(QStringLiteral("impressora.txt"));
        generic::impressao_condensada = false;
        SampleForm f(t.db());
        f.show();
        type(f.dat1, QStringLiteral("01/03/2025"));
        type(f.dat2, QStringLiteral("31/03/2025"));
        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(tipo);
        QTest::mouseClick(f.findChild<QPushButton*>(preview ? QStringLiteral("visualizar")
                                                            : QStringLiteral("Imprimir")),
                          Qt::LeftButton);
        QCOMPARE(f.ran, QStringList{ran});
        QCOMPARE(d.modalForms, modal);
        QCOMPARE(d.texts(), messages);
        if (tipo == 1) {
            QCOMPARE(f.lastSpoolPath(), printing::spoolPath(999, QStringLiteral("JOSE")));
            QVERIFY(generic::impressao_condensada);
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pagi"))->text(),
                     QStringLiteral("Imprimindo Página:     2"));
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
        f.dat1->setText(QStringLiteral("31/02/2025"));
        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(1);
        f.ButtonClick(Output::Preview);
        QCOMPARE(d.texts(), QStringList{"'31/02/2025' não é uma data válida"});
        QVERIFY(d.modalForms.isEmpty());

        f.findChild<QComboBox*>(QStringLiteral("tipo_imp"))->setCurrentIndex(0);
        f.layouts = {};
        f.ButtonClick(Output::Preview);
        QVERIFY(d.modalForms.isEmpty());
        f.layouts = {2, 3};
        f.ButtonClick(Output::Preview);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        const rpt::PageModel& m = f.lastPageModel();
        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(m.texts(1, "n"), (QStringList{"0", "1"}));
        QCOMPARE(m.texts(2, "n"), (QStringList{"0", "1", "2"}));
    }

    // A bound adds its condition only when it is filled; the company only when not
    // consolidating; orderings come from the fixed lists.
    void conditions_data() {
        QTest::addColumn<QVariant>("lower");
        QTest::addColumn<QVariant>("upper");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("values");
        QTest::newRow("nothing filled, consolidated")
            << QVariant(QString("   ")) << QVariant(QDate()) << true << QString() << 0;
        QTest::newRow("lower only")
            << QVariant(QString("100")) << QVariant(QString()) << true << " WHERE A_CAR >= ?" << 1;
        QTest::newRow("both, one company")
            << QVariant(QString("100")) << QVariant(QString("200")) << false
            << " WHERE A_CAR >= ? AND A_CAR <= ? AND A_EMP = ?" << 3;
        QTest::newRow("null upper")
            << QVariant() << QVariant(QString("200")) << true << " WHERE A_CAR <= ?" << 1;
    }
    void conditions() {
        QFETCH(QVariant, lower);
        QFETCH(QVariant, upper);
        QFETCH(bool, consolidated);
        QFETCH(QString, where);
        QFETCH(int, values);
        ReportConditions c;
        c.range("A_CAR", lower, upper).company("A_EMP", consolidated);
        QCOMPARE(c.where(), where);
        QCOMPARE(c.values().size(), values);
    }
    void conditionsRefuseWhatIsNoColumn() {
        ReportConditions c;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, c.equals("A_CAR; DROP TABLE X", 1));
        QCOMPARE(orderBy({{"A_DAT", "A_CAR"}, {"A_CAR", "A_DAT"}}, 1),
                 QStringLiteral(" ORDER BY A_CAR, A_DAT"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, orderBy({{"A_DAT"}}, 3));
    }

    // The parameter row is read under "001", whatever the current company.
    void parameterRowOf001() {
        TestDb t;
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_OUTROS1) VALUES (?, ?)",
                    {"001", "ARTICULADO"});
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_OUTROS1) VALUES (?, ?)",
                    {"002", "OUTRO"});
        generic::cod_empresa = QStringLiteral("002");
        QCOMPARE(db::toText(parameter(t.db(), "P_OUTROS1")), QStringLiteral("ARTICULADO"));
    }

    // The page frame: 52 counted lines under a header that restarts at 5, 51 under one that
    // restarts at 6; a break puts the form-feed line and a new header first.
    void paging_data() {
        QTest::addColumn<int>("restart");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("52 rows, restart 5: one page") << 5 << 52 << 1;
        QTest::newRow("53 rows, restart 5: two pages") << 5 << 53 << 2;
        QTest::newRow("51 rows, restart 6: one page") << 6 << 51 << 1;
        QTest::newRow("52 rows, restart 6: two pages") << 6 << 52 << 2;
    }
    void paging() {
        QFETCH(int, restart);
        QFETCH(int, rows);
        QFETCH(int, pages);
        printing::TextReportWriter::Layout l;
        l.title = QStringLiteral("T");
        l.width = 20;
        l.counterStart = restart;
        printing::TextReportWriter w(dir_.filePath("paging"), l);
        w.open();
        for (int i = 0; i < rows; ++i)
            w.line(QStringLiteral("x"));
        w.finish();
        QCOMPARE(w.page(), pages);
    }

    // The header lines: the date line may end past the width; the title keeps the gap a
    // four-digit page number leaves, so page 10000 pushes the line on.
    void headerLines() {
        printing::TextReportWriter::Layout l;
        l.title = QStringLiteral("TITULO");
        l.width = 30;
        l.dateLineWidth = 31;
        l.headings = {QStringLiteral("H1"), QStringLiteral("H2")};
        printing::TextReportWriter w(dir_.filePath("h"), l);
        const QStringList h = w.headerLines(1);
        QCOMPARE(h.size(), 7);
        QCOMPARE(h.at(0), QStringLiteral("N"));
        QCOMPARE(h.at(2), QStringLiteral("DARVO") + QString(16, u' ') + "10/03/2025");
        QCOMPARE(h.at(3), QStringLiteral("TITULO") + QString(16, u' ') + "Pag 0001");
        QCOMPARE(w.headerLines(10000).at(3),
                 QStringLiteral("TITULO") + QString(16, u' ') + "Pag 10000");
        QCOMPARE(h.at(6), QString(30, u'-'));
    }

    // Numbers pad to their width and are never cut; ratios only with both terms above zero.
    void textPieces() {
        QCOMPARE(text::milhar(Fixed::fromDouble(1234.5), 7), QStringLiteral("  1,235"));
        QCOMPARE(text::milhar1(Fixed::fromDouble(1000000), 7), QStringLiteral("1,000,000.0"));
        QCOMPARE(text::valor(Fixed(), 4), QStringLiteral("0.00"));
        QCOMPARE(text::fit(QStringLiteral("  AB  CD"), 4), QStringLiteral("AB  "));
        QCOMPARE(text::ratio(Fixed::fromInt(10), Fixed()), Fixed());
        QCOMPARE(text::ratio(Fixed::fromInt(-10), Fixed::fromInt(2)), Fixed());
        QCOMPARE(text::percent(Fixed::fromInt(1), Fixed::fromInt(8)), Fixed::fromDouble(12.5));
    }

    // A text put at the end of a line being built is the text fit() makes: cut to the width
    // before blanks are trimmed from both ends, then padded.
    void appendFitted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("null") << QString() << 3;
        QTest::newRow("empty") << QStringLiteral("") << 2;
        QTest::newRow("shorter") << QStringLiteral("AB") << 5;
        QTest::newRow("exact") << QStringLiteral("ABCD") << 4;
        QTest::newRow("longer") << QStringLiteral("ABCDEF") << 4;
        QTest::newRow("blanks around") << QStringLiteral("  AB  CD  ") << 8;
        QTest::newRow("blank at the cut") << QStringLiteral("AB CD") << 3;
        QTest::newRow("only blanks") << QStringLiteral("     ") << 3;
        QTest::newRow("tabs and line ends") << QStringLiteral("\tA\r\n") << 4;
        QTest::newRow("accents") << QStringLiteral(" SÃO JOSÉ ") << 6;
        QTest::newRow("width zero") << QStringLiteral("AB") << 0;
        QTest::newRow("width below zero") << QStringLiteral(" AB ") << -1;
    }
    void appendFitted() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QString line = QStringLiteral("X ");
        text::appendFit(line, text, width);
        QCOMPARE(line, QStringLiteral("X ") + text::fit(text, width));
        text::appendBlanks(line, 3);
        text::appendBlanks(line, -2);
        QCOMPARE(line, QStringLiteral("X ") + text::fit(text, width) + text::blanks(3));
    }

    // Two columns a page: the rows run down the left column, then the right one, then a new
    // page; the column header heads each column.
    void twoColumns() {
        rpt::Report r;
        r.page.size = QPageSize::A4;
        r.columns = 2;
        r.columnSpacing = 5;
        r.columnHeader = rpt::Band(QStringLiteral("cab"), rpt::BandKind::ColumnHeader, 10);
        r.columnHeader.add(rpt::Item::label(QStringLiteral("h"), {0, 0, 20, 5}, "H"));
        r.detail = rpt::Band(QStringLiteral("d"), rpt::BandKind::Detail, 50);
        r.detail.add(rpt::Item::dataField(QStringLiteral("n"), {0, 0, 20, 5}, "N"));
        QList<rpt::Row> rows;
        for (int i = 0; i < 11; ++i)
            rows.append({{QStringLiteral("N"), i}});
        const rpt::PageModel m = rpt::layout(r, rpt::rowsOf(rows));
        // (297 - 20 - 10) / 50 = 5 rows a column.
        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(m.texts(1, "n").size(), 10);
        QCOMPARE(m.texts(1, "h").size(), 2);
        const QList<rpt::PageItem>& items = m.pages.at(0).items;
        double left = 1e9, right = 0;
        for (const rpt::PageItem& i : items)
            if (i.name() == QLatin1String("n")) {
                left = std::min(left, i.rect.left());
                right = std::max(right, i.rect.left());
            }
        QCOMPARE(left, 10.0);
        QCOMPARE(right, 10.0 + (190.0 - 5.0) / 2 + 5.0);
        QCOMPARE(m.texts(2, "n"), QStringList{"10"});
    }

    // The grid of a layout: spans over their columns, a heading per column, one named cell per
    // column.
    void grid() {
        rpt::Band b(QStringLiteral("b"), rpt::BandKind::ColumnHeader, 10);
        layout::Grid g({{QStringLiteral("g1"), QStringLiteral("GRUPO"), 2}},
                       {{QStringLiteral("a"), 96, QStringLiteral("A")},
                        {QStringLiteral("b"), 48, QStringLiteral("B"), QStringLiteral("hb")}});
        QCOMPARE(g.headings(b, 0), 8.0);
        QCOMPARE(b.find(QStringLiteral("g1"))->rect.width(), rpt::px(144));
        QCOMPARE(b.find(QStringLiteral("hb"))->text, QStringLiteral("B"));
        QVERIFY(b.find(QStringLiteral("a_cab")));
        rpt::Band d(QStringLiteral("d"), rpt::BandKind::Detail, 4);
        g.cells(d, 0, 4);
        QVERIFY(d.find(QStringLiteral("a")) && d.find(QStringLiteral("b")));
        QVERIFY(d.find(QStringLiteral("a_box")) && !d.find(QStringLiteral("b_box")));
    }
};

DARVO_TEST(TestReportBase)
#include "test_report_base.moc"
