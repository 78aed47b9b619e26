// Summary service-request report: the defect lines of text 019 with the summary per sector and
// group (types 4 and 5 listed but not counted, keys missing from the catalogues neither printed
// nor totalled, "Somente Resumo" on page 1, no closing page break), the filters and the graphic
// listing.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/request_summary/dvo_pane.h"
#include "reports/maintenance/request_summary/request_defects.h"
#include "request_fixture.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_pane {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

using fixture::Defeito;
using fixture::pedido;

void garage(db::Database& db) {
    for (const auto& [co, de] :
         {std::pair{"01", "MECANICA GERAL DO VEICULO"}, std::pair{"02", "ELETRICA"}})
        db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES (?, ?)", {co, de});
    for (const auto& [co, de] : {std::pair{"01", "MOTOR"}, std::pair{"02", "FREIOS"}})
        db::execute(db, "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES (?, ?)", {co, de});
    pedido(db, "001", 1, "100", "000010", QDate(2025, 3, 3), QDate(2025, 3, 4),
           {{0, "01", "01", "P"}, {0, "01", "02", "I"}});
    // The empty closing date leaves this order open, which puts its three lines ahead of order 1,
    // opened two days earlier.
    pedido(db, "001", 2, "200", "000020", QDate(2025, 3, 5), {},
           {{3, "02", "01", "F"}, {4, "01", "01", "P"}, {5, "01", "01", "P"}});
    // Sector 03 has no row in MANSETOR, yet its defect stays among the detail lines, so this order
    // gives two Ret lines.
    pedido(db, "001", 3, "100", "000010", QDate(2025, 3, 6), QDate(2025, 3, 7),
           {{1, "03", "01", "P"}, {1, "01", "01", "P"}});
    // This order belongs to company 002 and the next one falls in April, so neither reaches the
    // unfiltered list of seven lines: three from order 2, two from order 1 and two from order 3.
    pedido(db, "002", 4, "300", "000030", QDate(2025, 3, 6), QDate(2025, 3, 6),
           {{2, "01", "01", "P"}});
    pedido(db, "001", 5, "100", "000010", QDate(2025, 4, 1), QDate(2025, 4, 1),
           {{0, "01", "01", "P"}});
}

const auto march = fixture::march<request_defects::Params>;

} // namespace

// Each test fills its own TestDb through garage(), so no test depends on rows left by another. The
// data-driven tests do this again for every row of their tables.
class TestPane : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void golden_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<bool>("resumo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        // The open request first; sector 03 counted but not printed nor totalled.
        QTest::newRow("por data") << int(request_defects::SortOrder::Date) << false << false << 56
                                  << "pane_data.txt";
        QTest::newRow("por veiculo, consolidated") << int(request_defects::SortOrder::Vehicle)
                                                   << true << false << 56 << "pane_veiculo.txt";
        QTest::newRow("somente resumo")
            << int(request_defects::SortOrder::Date) << false << true << 56 << "pane_resumo.txt";
        // Two lines a page: details on pages 1 to 4, the summary on page 5.
        QTest::newRow("paging") << int(request_defects::SortOrder::Driver) << false << false << 6
                                << "pane_paginas.txt";
    }
    // The name in the golden column serves twice: as the file written in the temporary directory
    // and as the reference it is compared with.
    void golden() {
        QFETCH(int, ordem);
        QFETCH(bool, consolidar);
        QFETCH(bool, resumo);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The page length is a global and not part of Params, so it has to be set before
        // writeText. Seven detail lines at two a page take four pages, which is how the paging row
        // gets its summary on page 5.
        generic::linhas_por_pagina = linhas;
        request_defects::Params p = march();
        p.ordem = request_defects::SortOrder(ordem);
        p.consolidar = consolidar;
        p.resumo = resumo;
        const QString path = dir_.filePath(golden);
        request_defects::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The filters select the same defects in both outputs.
    void filters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("none") << ""
                              << "" << QStringList{"Rev", "Gar", " ", "Lar", "Lar", "Ret", "Ret"};
        QTest::newRow("pendente") << "nat"
                                  << "F" << QStringList{"Rev"};
        QTest::newRow("retorno") << "tip"
                                 << "1" << QStringList{"Ret", "Ret"};
        // Only the lower bound is set, so the defect in sector 03 is selected along with the one
        // in sector 02.
        QTest::newRow("sector 02 up") << "set"
                                      << "02" << QStringList{"Rev", "Ret"};
        QTest::newRow("group 02") << "gru"
                                  << "02" << QStringList{"Lar"};
        // The code is written at its full width of eight characters, trailing blanks included.
        QTest::newRow("vehicle 200") << "car"
                                     << "200     " << QStringList{"Rev", "Gar", " "};
    }
    void filters() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, types);
        TestDb t;
        garage(t.db());
        request_defects::Params p = march();
        if (field == "nat")
            p.nature = value;
        else if (field == "tip")
            p.tipo = value.toInt();
        else if (field == "set")
            p.set1 = value;
        else if (field == "gru") {
            // Equal bounds narrow the range to the one group; with gru1 alone, higher groups could
            // come in as well.
            p.gru1 = value;
            p.gru2 = value;
        } else if (field == "car") {
            p.car1 = value;
            p.car2 = value;
        }
        const rpt::PageModel m = layOut({request_defects::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "tip"), types);
        const QString path = dir_.filePath("pane.txt");
        request_defects::writeText(t.db(), p, path);
        // The report is Latin-1 with CRLF line ends; splitting on a bare line feed would leave a
        // carriage return on each line.
        const QStringList lines =
            QString::fromLatin1(fixture::readFile(path)).split(QStringLiteral("\r\n"));
        QStringList text;
        // Detail lines are told from headings and totals by the slash of a leading dd/mm date. The
        // length test comes first because it keeps at(2), at(40) and mid(40, 3) inside the line. A
        // blank type column is reduced to a single space, the form the layout gives for type 5.
        for (const QString& l : lines.mid(6))
            if (l.size() > 45 && l.at(2) == u'/')
                text << (l.at(40) == u' ' ? QStringLiteral(" ") : l.mid(40, 3));
        QCOMPARE(text, types);
    }

    void layoutTags() {
        TestDb t;
        garage(t.db());
        const rpt::PageModel m = layOut({request_defects::layout(t.db(), march())});
        QCOMPARE(m.texts(1, "nat"),
                 (QStringList{"PEND", "PROC", "PROC", "PROC", "IMPR", "PROC", "PROC"}));
        QCOMPARE(m.texts(1, "M_OSE"), (QStringList{"2", "2", "2", "1", "1", "3", "3"}));
        QCOMPARE(m.texts(1, "M_REV").first(), QStringLiteral("000500"));
    }

    // The period is required; the text report is shown in the viewer.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_pane f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat1->setText("01/03/2025");
        dat2->setText("31/03/2025");
        // setText alone does not run the form's check, so the exit is raised by hand. One exit is
        // enough because both dates are already filled. The method is looked up by name at run
        // time: if it were renamed this would still compile, and the button would stay disabled.
        QMetaObject::invokeMethod(dat1, "exited");
        QVERIFY(vis->isEnabled());
        f.findChild<QCheckBox*>("resumo")->setChecked(true);
        f.findChild<QRadioButton*>("evento2")->setChecked(true);
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(19, QStringLiteral("JOSE")));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
        const QByteArray text = fixture::readFile(f.lastSpoolPath());
        // The summary title present and the detail text absent show that the resumo check box
        // reached the report parameters.
        QVERIFY(text.contains("RESUMO DAS SOLICITACOES DE SERVICO"));
        QVERIFY(!text.contains("SOLICITACAO DE SERVICO "));
    }
};

DARVO_TEST(TestPane)

} // namespace test_pane

#include "test_pane.moc"
