// Tachograph occurrences: the text report 016 (orders, company scope, cut observation, paging),
// the filters (numeric occurrence bounds, kinds, codes without a type), the graphic listing with
// its count and the form's required period.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "page_checks.h"
#include "printing/report_render.h"
#include "printing/text_report.h"
#include "reports/maintenance/tachograph/dvo_taco.h"
#include "reports/maintenance/tachograph/tachograph_occurrences.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_taco {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Pads just the vehicle code to eight characters; driver and line are stored as given and the
// occurrence as a number. The values are bound by position, so their order must stay that of the
// column list.
void ocorrencia(db::Database& db, const char* emp, const QDate& dat, const char* hor,
                const char* car, int oco, const char* mot, const char* lin, int tur,
                const char* obs) {
    db::execute(
        db,
        "INSERT INTO MANTACOG (T_EMP, T_DAT, T_HOR, T_CAR, T_OCO, T_MOT, T_LIN, T_TUR, "
        "T_OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {emp, dat, hor, QString::fromLatin1(car).leftJustified(8), oco, mot, lin, tur, obs});
}

// Types 3 and 12 operational, 5 maintenance, 7 missing from the catalogue.
void garage(db::Database& db) {
    // The third value is the kind: 0 operational, 1 maintenance. Leaving 7 out of this list is
    // what makes the occurrence of 5 March one without a type.
    for (const auto& [cod, des, tip] :
         {std::tuple{3, "EXCESSO DE VELOCIDADE", 0}, std::tuple{12, "DISCO NAO TROCADO", 0},
          std::tuple{5, "TACOGRAFO COM DEFEITO NO CABO", 1}})
        db::execute(db, "INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES (?, ?, ?)",
                    {cod, des, tip});
    // Inserted ahead of the earlier days, so a listing in insertion order would fail the tests
    // sorted by date. Its observation is long enough to be cut in the text report, while the
    // graphic listing must show it whole.
    ocorrencia(db, "001", QDate(2025, 3, 4), "14:20", "200", 3, "000020", "020", 2,
               "PASSOU DE 90 KM/H NA DESCIDA DA SERRA");
    ocorrencia(db, "001", QDate(2025, 3, 3), "08:05", "100", 12, "000010", "010", 1, "");
    // Same day as the row before but an hour earlier, so the expected 5 before 12 holds only if
    // the time is sorted within the date.
    ocorrencia(db, "001", QDate(2025, 3, 3), "07:00", "300", 5, "000030", "030", 1, "CABO SOLTO");
    // In the period and of company 001: nothing but its missing type keeps it out of the listing.
    ocorrencia(db, "001", QDate(2025, 3, 5), "09:00", "100", 7, "000010", "010", 1, "SEM TIPO");
    // The only row of company 002; it may appear just when the companies are consolidated.
    ocorrencia(db, "002", QDate(2025, 3, 2), "10:10", "900", 3, "000090", "090", 1, "OUTRA");
    // The day after the period ends, with a known type, so the upper date alone excludes it.
    ocorrencia(db, "001", QDate(2025, 4, 1), "10:10", "100", 3, "000010", "010", 1, "ABRIL");
}

// Gives each test its own parameters with the March period; the tests then set order, kind and
// bounds on that copy.
const auto march = fixture::march<tachograph_occurrences::Params>;

} // namespace

// Each run fills a TestDb of its own from garage(), so the expected codes can be worked out from
// those six occurrences alone.
class TestTaco : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // The enums travel through the table as int, a type Qt Test can already store in a column, and
    // golden() casts them back.
    void golden_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        // The long observation cut at column 100.
        QTest::newRow("por data") << int(tachograph_occurrences::SortOrder::Date)
                                  << int(tachograph_occurrences::Kind::Operational) << false << 56
                                  << "taco_data.txt";
        // Company 002 mixed in; two rows a page.
        QTest::newRow("por veiculo, consolidated, paging")
            << int(tachograph_occurrences::SortOrder::Vehicle)
            << int(tachograph_occurrences::Kind::All) << true << 6 << "taco_veiculo.txt";
    }
    void golden() {
        QFETCH(int, ordem);
        QFETCH(int, tipo);
        QFETCH(bool, consolidar);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // Global page length, read while the report is written, so it must be set before
        // writeText(). Each row sets it, so the 6 of the paging row does not depend on the order
        // of the rows.
        generic::linhas_por_pagina = linhas;
        tachograph_occurrences::Params p = march();
        p.ordem = tachograph_occurrences::SortOrder(ordem);
        p.tipo = tachograph_occurrences::Kind(tipo);
        p.consolidar = consolidar;
        const QString path = dir_.filePath(golden);
        tachograph_occurrences::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The graphic listing and its count under the filters; the occurrence bounds compare as
    // numbers (5 lies below 12), a code without a type is never listed.
    void layout_data() {
        // field names the pair of bounds that layout() fills with lower and upper; an empty field
        // leaves the bounds as march() gives them, and an empty bound leaves that side open.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("codes");
        const int todas = int(tachograph_occurrences::Kind::All);
        // By date and time: 5 on 3 March at 07:00, 12 the same day at 08:05, 3 on 4 March.
        QTest::newRow("todas") << ""
                               << ""
                               << "" << todas << int(tachograph_occurrences::SortOrder::Date)
                               << QStringList{"5", "12", "3"};
        QTest::newRow("operacional")
            << ""
            << ""
            << "" << int(tachograph_occurrences::Kind::Operational)
            << int(tachograph_occurrences::SortOrder::Date) << QStringList{"12", "3"};
        QTest::newRow("manutencao")
            << ""
            << ""
            << "" << int(tachograph_occurrences::Kind::Maintenance)
            << int(tachograph_occurrences::SortOrder::Date) << QStringList{"5"};
        // Compared as text, "12" would sort before "5" and be lost; as numbers both 5 and 12 pass
        // and 3 does not.
        QTest::newRow("from 5 up")
            << "oco"
            << "5"
            << "" << todas << int(tachograph_occurrences::SortOrder::Occurrence)
            << QStringList{"5", "12"};
        // The leading zero must not matter: "05" counts as 5, so 3 and 5 are listed. As text, both
        // would lie above "05" and the listing would be empty.
        QTest::newRow("up to 5") << "oco"
                                 << ""
                                 << "05" << todas
                                 << int(tachograph_occurrences::SortOrder::Occurrence)
                                 << QStringList{"3", "5"};
        // The bounds are padded like the stored codes and both ends are included: 200 gives
        // occurrence 3, 300 gives 5, and 100 falls below.
        QTest::newRow("vehicles") << "car"
                                  << "200     "
                                  << "300     " << todas
                                  << int(tachograph_occurrences::SortOrder::Vehicle)
                                  << QStringList{"3", "5"};
        QTest::newRow("lines") << "lin"
                               << "010"
                               << "020" << todas << int(tachograph_occurrences::SortOrder::Line)
                               << QStringList{"12", "3"};
        // Open at the top. Driver 000090 also lies above the lower bound but belongs to company
        // 002, so only the 5 of driver 000030 remains.
        QTest::newRow("drivers") << "mot"
                                 << "000030"
                                 << "" << todas << int(tachograph_occurrences::SortOrder::Driver)
                                 << QStringList{"5"};
    }
    void layout() {
        QFETCH(QString, field);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, tipo);
        QFETCH(int, ordem);
        QFETCH(QStringList, codes);
        TestDb t;
        garage(t.db());
        tachograph_occurrences::Params p = march();
        p.tipo = tachograph_occurrences::Kind(tipo);
        p.ordem = tachograph_occurrences::SortOrder(ordem);
        // Maps the field names of layout_data() to pointers into p, so writing through them
        // changes the parameters themselves. The map must be built from the same p that goes to
        // layout(), not from a copy.
        const std::map<QString, std::pair<QString*, QString*>> bounds = {
            {"car", {&p.car1, &p.car2}},
            {"mot", {&p.mot1, &p.mot2}},
            {"lin", {&p.lin1, &p.lin2}},
            {"oco", {&p.oco1, &p.oco2}}};
        // An empty field is not in the map, so the rows without bounds skip this step.
        if (const auto it = bounds.find(field); it != bounds.end()) {
            *it->second.first = lower;
            *it->second.second = upper;
        }
        const rpt::PageModel m = layOut({tachograph_occurrences::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "T_OCO"), codes);
        // The expected count comes from the number of codes in the row, so the printed total has
        // to agree with the lines listed.
        QCOMPARE(m.texts(1, "total"),
                 QStringList{QStringLiteral("TOTAL DE OCORRÊNCIAS: %1").arg(codes.size())});
        // Only the rows without bounds that list occurrence 3 ("todas" and "operacional") check
        // that the observation comes out uncut.
        if (codes.contains("3") && field.isEmpty())
            QVERIFY(m.texts(1, "T_OBS").contains("PASSOU DE 90 KM/H NA DESCIDA DA SERRA"));
    }

    // The preview's text export puts each heading over its column, whatever the lengths of the
    // texts under it.
    void textExportLinesUp() {
        TestDb t;
        garage(t.db());
        tachograph_occurrences::Params p = march();
        // By date and operational only, the first line is occurrence 12 of 3 March, whose values
        // are looked for below.
        p.ordem = tachograph_occurrences::SortOrder::Date;
        p.tipo = tachograph_occurrences::Kind::Operational;
        const QStringList lines =
            rpt::exportText(layOut({tachograph_occurrences::layout(t.db(), p)}));
        // Eight headings but seven values: the observation of this occurrence is empty, so there
        // is no text to place under the last one. The result describes what is out of line and is
        // empty when all is well, which lets QVERIFY2 print it on failure.
        const QString fault = fixture::columnsOutOfLine(
            lines,
            {"DATA", "HORA", "VEÍCULO", "CODIGO", "DESCRIÇÃO", "LINHA", "MOTORISTA", "OBSERVAÇÃO"},
            {"03/03/2025", "08:05", "100", "12", "DISCO NAO TROCADO", "010", "000010"});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The period is required: both buttons wait for both dates; the text report goes out in
    // normal print.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_taco f(t.db());
        f.show();
        // findChild() gives null when there is no such combo, so this holds that the form offers
        // no choice of companies here.
        QVERIFY(!f.findChild<QComboBox*>("todas_as_empresas"));
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat1->setText("01/03/2025");
        // Leaves the first field with the second still empty: one date alone must not enable the
        // button.
        QMetaObject::invokeMethod(dat1, "exited");
        QVERIFY(!vis->isEnabled());
        dat2->setText("31/03/2025");
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        QVERIFY(f.findChild<QPushButton*>("Imprimir")->isEnabled());
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        // Still in force for the second run below, where both the operational codes 3 and 12 and
        // the maintenance code 5 are expected, so this entry must stand for all kinds.
        f.findChild<QComboBox*>("tip")->setCurrentIndex(2);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(16, QStringLiteral("JOSE")));
        QVERIFY(!generic::impressao_condensada);
        QVERIFY(fixture::readFile(f.lastSpoolPath()).startsWith("'N'"));
        // Back to the graphic output: the same button now fills the page model instead of the
        // spool file, with the dates and the kind kept from the first run.
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(0);
        f.findChild<QRadioButton*>("o3")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        // Numeric order of the occurrences, which no other order would give here: by date it would
        // be 5, 12, 3 and by vehicle 12, 3, 5. The parentheses keep the macro from splitting the
        // list at its commas.
        QCOMPARE(f.lastPageModel().texts(1, "T_OCO"), (QStringList{"3", "5", "12"}));
    }
};

// The generated moc code included below needs the full class definition, so that include stays at
// the end.
DARVO_TEST(TestTaco)

} // namespace test_taco

#include "test_taco.moc"
