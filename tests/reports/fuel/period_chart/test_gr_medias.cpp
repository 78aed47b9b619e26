// The consumption chart by period: its points per reference and measure, support vehicles and
// zero values left out, the second chart of a clicked point, the series kinds and their images.

#include "controls/dataedit.h"
#include "form_driver.h"
#include "fuel_fixture.h"
#include "printing/chart.h"
#include "reports/fuel/period_chart/consumption_chart.h"
#include "reports/fuel/period_chart/gr_medias.h"
#include "scripted_dialogs.h"
#include "status_bar.h"
#include "test_registry.h"

#include <Q3DBars>
#include <QAbstractBarSeries>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace test_gr_medias {

using namespace reports::fuel;

namespace chart = printing::chart;

namespace {

// Adds one vehicle. Its company, chassis and year decide which chart point its fuellings fall in.
// The default tfo of 1 is a vehicle that counts; garage() passes 2 for the one the charts must
// leave out.
void vehicle(db::Database& db, const QString& emp, const QString& cod, const QString& cma, int cfa,
             int tfo = 1) {
    fixture::Carro c;
    c.emp = emp;
    c.cod = cod;
    c.cma = cma;
    c.cfa = cfa;
    c.tfo = tfo;
    fixture::carro(db, c);
}

using fixture::fuelling;

// 10 (chassis 001, 2015) and 20 (002, 2015) fuelled; 30 (001, 2016) a support vehicle; 40
// (002, 2016) km without fuel; 50 of company 002 (001, 2015).
void garage(db::Database& db) {
    // These chassis rows supply the texts the charts show: 001 gives model OF1721 and make MBB,
    // 002 gives B10M and VOLVO. The vehicles below refer to them by code.
    fixture::twoChassis(db);
    vehicle(db, "001", "10", "001", 2015);
    vehicle(db, "001", "20", "002", 2015);
    vehicle(db, "001", "30", "001", 2016, 2);
    vehicle(db, "001", "40", "002", 2016);
    vehicle(db, "002", "50", "001", 2015);
    fuelling(db, "001", "10", 1000, 250);
    fuelling(db, "001", "20", 600, 200);
    // If this support vehicle leaked into a chart, chassis 001 would show 6000 km instead of 1000.
    fuelling(db, "001", "30", 5000, 100);
    // Gives 2016 a point of 300 in the km chart, but adds nothing to the fuel and leaves the year
    // without a km per litre value.
    fuelling(db, "001", "40", 300, 0);
    // Counts only when consolidar is set: chassis 001 then goes from 1000 to 1400 km.
    fuelling(db, "002", "50", 400, 100);
}

// The period is given twice, as dates and as the typed text that the title repeats. References are
// numbers: 0 is the year, 1 the chassis, 4 the fleet type. The second reference matters only for
// the chart of a clicked point, so tests of the first chart leave it at 1. Consolidation keeps its
// default until the caller sets it.
consumption_chart::Params may(int apresentar, int first, int second = 1) {
    consumption_chart::Params p;
    p.session = fixture::reportSession();
    p.d1 = QDate(2024, 5, 1);
    p.d2 = QDate(2024, 5, 31);
    p.d1Text = "01/05/2024";
    p.d2Text = "31/05/2024";
    // The title is expected without the leading company code, as VIACAO TESTE.
    p.company = "001 VIACAO TESTE";
    p.apresentar = apresentar;
    p.first = first;
    p.second = second;
    return p;
}

// Keeps the order of the points, so comparing with an expected list checks their number and
// sorting too.
QStringList labels(const consumption_chart::Chart& c) {
    QStringList out;
    for (const chart::Point& p : c.points)
        out << p.label;
    return out;
}

// Runs parallel to labels(): entry i of both lists comes from point i.
QList<double> values(const consumption_chart::Chart& c) {
    QList<double> out;
    for (const chart::Point& p : c.points)
        out << p.value;
    return out;
}

// The first chart of May 2024, the period typed as a clerk does.
void montaMaio(Tgr_medias& f) {
    // The build button stays disabled until both dates are in, so the click has to come last.
    fixture::typeAndLeave(f, "d1", "01/05/2024");
    fixture::typeAndLeave(f, "d2", "31/05/2024");
    fixture::click(f, "montar");
}

} // namespace

// Tests that need data fill a fresh TestDb with garage(), so none depends on another's rows or on
// the order of the tests. A slot ending in _data supplies the cases for the slot of the same name,
// which runs once per case. The expected sums follow from the five fuellings of garage().
class TestGrMedias : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void first_data() {
        QTest::addColumn<int>("apresentar");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("codes");
        // 2016 has km without fuel only (the support vehicle never counts): no point.
        QTest::newRow("km per litre by year")
            << int(consumption_chart::KmPerLitre) << 0 << false << QStringList{"(2015)"}
            << QList<double>{3.5556} << QStringList{"2015"};
        // 2015 is vehicles 10 and 20, 1000 + 600 = 1600; 2016 is vehicle 40 alone.
        QTest::newRow("km by year")
            << int(consumption_chart::KmRun) << 0 << false << QStringList{"(2015)", "(2016)"}
            << QList<double>{1600, 300} << QStringList{"2015", "2016"};
        // Vehicle 10 gives 001 its 250 litres and vehicle 20 gives 002 its 200; vehicle 40 adds
        // none.
        QTest::newRow("fuel by chassis model")
            << int(consumption_chart::Fuel) << 1 << false << QStringList{"OF1721", "B10M"}
            << QList<double>{250, 200} << QStringList{"001", "002"};
        // Both companies merge into one point per chassis code: 1000 + 400 = 1400 and 600 + 300 =
        // 900.
        QTest::newRow("consolidated: each company's own fuellings")
            << int(consumption_chart::KmRun) << 1 << true << QStringList{"OF1721", "B10M"}
            << QList<double>{1400, 900} << QStringList{"001", "002"};
        // Vehicles 10, 20 and 40 make 1000 + 600 + 300 = 1900. The 5000 km of type 2 give neither
        // a point nor a part of this sum.
        QTest::newRow("fleet type never shows APOIO")
            << int(consumption_chart::KmRun) << 4 << false << QStringList{"MUNICIPAL"}
            << QList<double>{1900} << QStringList{"1"};
    }
    void first() {
        QFETCH(int, apresentar);
        QFETCH(int, reference);
        QFETCH(bool, consolidar);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, codes);
        TestDb t;
        garage(t.db());
        consumption_chart::Params p = may(apresentar, reference);
        p.consolidar = consolidar;
        const consumption_chart::Chart c = consumption_chart::first(t.db(), p);
        // The fetched lists hide the helper functions of the same names, so the calls need the
        // namespace in front.
        QCOMPARE(test_gr_medias::labels(c), labels);
        // Km per litre divides the sums instead of averaging the vehicles: (1000 + 600) / (250 +
        // 200) = 3.5556, where the mean of 4.0 and 3.0 would be 3.5. The expected value has four
        // decimals, so the chart must round to them.
        QCOMPARE(test_gr_medias::values(c), values);
        // Codes match the points by position. A code out of place would make a click open the
        // second chart of another point.
        QCOMPARE(c.codes, codes);
        QCOMPARE(c.title.at(0), QStringLiteral("VIACAO TESTE"));
        QCOMPARE(c.title.at(2), QStringLiteral("No período de 01/05/2024 a 31/05/2024"));
    }

    // The second chart of a point: by year shows the bare year; by chassis the makes.
    void second_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("heading");
        // Only vehicle 10 counts here. Vehicle 30 has the same chassis and would add 2016 if
        // support vehicles were let in.
        QTest::newRow("chassis by year") << 1 << 0 << "001"
                                         << "OF1721" << QStringList{"2015"} << "Chassi: OF1721";
        // Vehicles 10 and 20 share the year, one of each make. The heading repeats the label as
        // passed, parentheses included, while the code is the bare year.
        QTest::newRow("year by chassis")
            << 0 << 1 << "2015"
            << "(2015)" << QStringList{"MBB", "VOLVO"} << "Ano de Fabricação: (2015)";
    }
    void second() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QStringList, labels);
        QFETCH(QString, heading);
        TestDb t;
        garage(t.db());
        const consumption_chart::Chart c = consumption_chart::second(
            t.db(), may(consumption_chart::KmRun, first, second), label, code);
        QCOMPARE(test_gr_medias::labels(c), labels);
        // Entry 3 of the title names the clicked point.
        QCOMPARE(c.title.size(), 4);
        QCOMPARE(c.title.at(1), QStringLiteral("ESTATÍSTICA DE CONSUMO (Km Rodado)"));
        QCOMPARE(c.title.at(3), heading);
    }

    // Each kind of both charts saves as an image; pie slices get colours of their own.
    void images() {
        TestDb t;
        garage(t.db());
        const consumption_chart::Chart one =
            consumption_chart::first(t.db(), may(consumption_chart::KmRun, 1));
        // Chassis 001 has a single year here, so the kinds are drawn with one point as well as
        // with two.
        const consumption_chart::Chart two =
            consumption_chart::second(t.db(), may(consumption_chart::KmRun, 1, 0), "OF1721", "001");
        for (int k = 0; k < 5; ++k)
            for (const consumption_chart::Chart* c : {&one, &two}) {
                // Each kind and chart has its own file, so a picture from an earlier turn cannot
                // pass for a later one.
                const QString path =
                    dir_.filePath(QStringLiteral("chart%1_%2.png").arg(k).arg(c == &one ? 1 : 2));
                QVERIFY(chart::savePng(
                    consumption_chart::spec(*c, chart::Kind(k), true, Qt::blue, Qt::white), path,
                    QSize(640, 400)));
                // Reading the file back shows that it decodes: a missing or broken file gives a
                // null image of size 0 x 0, which fails the next check.
                const QImage image(path);
                QCOMPARE(image.size(), QSize(640, 400));
            }
        // The caller owns the built chart; the pointer frees it even when a check below returns
        // early.
        std::unique_ptr<QChart> pie(chart::buildChart(
            consumption_chart::spec(one, chart::Kind::Pie, false, Qt::blue, Qt::white)));
        auto* series = qobject_cast<QPieSeries*>(pie->series().at(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        QVERIFY(series->slices().at(0)->color() != series->slices().at(1)->color());
    }

    // "Visualiza em 3D" turns the bar chart into a 3D bar graph of the same labels, values and
    // colour; the other kinds stay flat. Drawing it needs OpenGL.
    void threeD() {
        TestDb t;
        garage(t.db());
        const consumption_chart::Chart one =
            consumption_chart::first(t.db(), may(consumption_chart::KmRun, 1));
        // One spec is reused and changed a field at a time, so each check shows the effect of a
        // single setting.
        chart::Spec s = consumption_chart::spec(one, chart::Kind::Bar, false, Qt::blue, Qt::white);
        QVERIFY(!chart::drawsIn3D(s));
        s.threeD = true;
        QVERIFY(chart::drawsIn3D(s));
        const QList<QBar3DSeries*> series = chart::bars3D(s);
        // No graph has taken these series, so the test must delete them. The guard also covers a
        // failed check and the skip further down.
        const auto release = qScopeGuard([&] { qDeleteAll(series); });
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.first()->baseColor(), QColor(Qt::blue));
        const QBarDataProxy* proxy = series.first()->dataProxy();
        // The points lie along the columns of a single row: point i is at row 0, column i.
        QCOMPARE(proxy->rowCount(), 1);
        const QList<chart::Point>& points = s.series.first().points;
        QCOMPARE(points.size(), 2);
        QStringList labels;
        for (qsizetype i = 0; i < points.size(); ++i) {
            labels << points.at(i).label;
            // The 3D item holds a float, so the double is narrowed to the same type and precision
            // before comparing.
            QCOMPARE(proxy->itemAt(0, int(i))->value(), float(points.at(i).value));
        }
        QCOMPARE(proxy->columnLabels(), labels);
        // threeD stays true through this loop, so the kind alone decides.
        for (chart::Kind k :
             {chart::Kind::Line, chart::Kind::HorizontalBar, chart::Kind::Area, chart::Kind::Pie}) {
            s.kind = k;
            QVERIFY(!chart::drawsIn3D(s));
        }
        // The loop leaves the kind at Pie; without this reset no bar graph could be expected
        // below.
        s.kind = chart::Kind::Bar;
        // The checks above need only data and run on every platform, so the skip comes after them.
        if (!chart::canDraw3D())
            QSKIP("No OpenGL context on this platform: the 3D graph itself is not drawn");
        std::unique_ptr<Q3DBars> graph(chart::buildBars3D(s));
        QVERIFY(graph->isOrthoProjection());
        QCOMPARE(graph->seriesList().size(), 1);
        QCOMPARE(chart::renderImage(s, QSize(640, 400)).size(), QSize(640, 400));
    }

    // Two points of one label stay two categories, so a click finds its own point.
    void equalLabels() {
        // A code missing from its catalogue has an empty label, so two such points can meet in one
        // chart. Qt's bar category axis keeps each text once, so spec() must make the labels
        // differ.
        consumption_chart::Chart c;
        c.points = {{"", 1}, {"", 2}};
        const chart::Spec s =
            consumption_chart::spec(c, chart::Kind::Bar, false, Qt::blue, Qt::white);
        QCOMPARE(s.series.at(0).points.size(), 2);
        QVERIFY(s.series.at(0).points.at(0).label != s.series.at(0).points.at(1).label);
    }

    // The form: build once both dates are typed; a click on a bar opens the second chart and
    // disables build and print until "&Fechar"; a kind button redraws both.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tgr_medias f(t.db());
        f.show();
        QVERIFY(!fixture::enabled(f, "montar"));
        fixture::typeAndLeave(f, "d1", "01/05/2024");
        fixture::typeAndLeave(f, "d2", "31/05/2024");
        QVERIFY(fixture::enabled(f, "montar"));
        // The later checks rest on these choices: chassis first, then year, measured in km. By km
        // per litre, vehicle 40 would give the second chart no point for 2016.
        fixture::child<QRadioButton>(f, "r2")->setChecked(true);
        fixture::child<QRadioButton>(f, "x1")->setChecked(true);
        fixture::child<QRadioButton>(f, "a1")->setChecked(true);
        fixture::click(f, "montar");
        QCOMPARE(f.codigos(), (QStringList{"001", "002"}));
        // 3D is down at opening where 3D can be drawn, and the bars show as a 3D graph.
        QCOMPARE(f.chart1Spec().threeD, chart::canDraw3D());
        auto* painel = f.findChild<QStackedWidget*>("painel1");
        QCOMPARE(painel->currentWidget()->objectName(),
                 chart::canDraw3D() ? QStringLiteral("Chart1_3D") : QStringLiteral("Chart1"));
        // Where 3D can be drawn this press lifts the button; where it cannot, the button comes
        // straight back up. Either way the flat chart, whose bars are needed below, is now
        // showing.
        QTest::mouseClick(fixture::child<QToolButton>(f, "v3d"), Qt::LeftButton);
        QVERIFY(!f.chart1Spec().threeD);
        QCOMPARE(painel->currentWidget()->objectName(), QStringLiteral("Chart1"));
        QCOMPARE(f.chart1Spec().axisTitle, QStringLiteral("Chassi"));
        auto* view = fixture::child<QChartView>(f, "Chart1");
        auto* bars = qobject_cast<QAbstractBarSeries*>(view->chart()->series().at(0));
        QVERIFY(bars);
        // Emitting the signal avoids working out where a bar lies on screen. Index 1 is the second
        // point, code 002 in codigos(), hence B10M.
        emit bars->clicked(1, bars->barSets().at(0));
        // painel1 switches between the flat and the 3D view, and is itself a page of this outer
        // stack, which switches between the two charts.
        auto* stack = qobject_cast<QStackedWidget*>(painel->parentWidget());
        QVERIFY(stack);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("tela2"));
        QVERIFY(!fixture::enabled(f, "montar"));
        QVERIFY(!fixture::enabled(f, "imprimir"));
        QCOMPARE(f.chart2Spec().title.at(3), QStringLiteral("Chassi: B10M"));
        // Vehicle 20 gives 600 km in 2015 and vehicle 40 gives 300 in 2016.
        QCOMPARE(f.chart2Spec().series.at(0).points.size(), 2); // 2015 and 2016
        QTest::mouseClick(fixture::child<QToolButton>(f, "tipo5"), Qt::LeftButton);
        QVERIFY(qobject_cast<QPieSeries*>(
            fixture::child<QChartView>(f, "Chart2")->chart()->series().at(0)));
        // With the second chart open, this button closes that chart and not the form.
        fixture::click(f, "Sair");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("painel1"));
        QVERIFY(fixture::enabled(f, "montar"));
        QVERIFY(fixture::enabled(f, "imprimir"));
        // No dialog has appeared so far, so the printing message below must be the only text
        // recorded.
        QVERIFY(d.shown.isEmpty());
        // Printed where no printer is installed: the clerk is told so.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            // Pressed only where no printer exists, so running the tests never puts paper out.
            fixture::click(f, "imprimir");
            QCOMPARE(d.texts(), QStringList{"Atenção !  Falha na impressão: nenhuma impressora "
                                            "está instalada neste computador."});
        }
    }

    // Without OpenGL the flat chart stands in: "Visualiza em 3D" comes up, and the status bar
    // says why, at opening and each time it is pressed again.
    void without3D() {
        // Must come before the form is built, since the form already decides about 3D while
        // opening.
        chart::overrideCanDraw3D(false);
        // The override would otherwise outlast this test; nullopt gives back the platform's own
        // answer, even after a failed check.
        const auto restore = qScopeGuard([] { chart::overrideCanDraw3D(std::nullopt); });
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        // In place before the form, to catch the message told at opening.
        fixture::StatusBar status;
        Tgr_medias f(t.db());
        f.show();
        auto* v3d = fixture::child<QToolButton>(f, "v3d");
        QVERIFY(!v3d->isChecked());
        QCOMPARE(status.told, QStringList{Tgr_medias::No3D});
        montaMaio(f);
        QTest::mouseClick(v3d, Qt::LeftButton);
        QVERIFY(!v3d->isChecked());
        // One message from opening and one from the press; building the chart in between adds
        // none.
        QCOMPARE(status.told, (QStringList{Tgr_medias::No3D, Tgr_medias::No3D}));
        QCOMPARE(f.findChild<QStackedWidget*>("painel1")->currentWidget()->objectName(),
                 QStringLiteral("Chart1"));
        // Falling back to the flat chart must not lose the points.
        QVERIFY(!f.chart1Spec().series.at(0).points.isEmpty());
        QVERIFY(d.shown.isEmpty());
    }

    // The 3D graphs, and what they hold, go when the form closes or their panel does; they come
    // back when it opens.
    void threeDGoesWithTheForm() {
        if (!chart::canDraw3D())
            QSKIP("No OpenGL context on this platform");
        // Counts the 3D bar graphs of the whole application. Each is a QWindow, so it is found
        // even when embedded in a widget.
        const auto graphs = [] {
            int n = 0;
            for (QWindow* w : QGuiApplication::allWindows())
                n += qobject_cast<Q3DBars*>(w) != nullptr;
            return n;
        };
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tgr_medias f(t.db());
        f.show();
        montaMaio(f);
        // The second chart's graph only while its panel is shown.
        QCOMPARE(graphs(), 1);
        // Calls the click handler directly for point 0, because the bars are in a 3D graph and not
        // in a QChart that could emit the signal.
        f.Chart1ClickSeries(0);
        QCOMPARE(graphs(), 2);
        fixture::click(f, "Sair");
        QCOMPARE(graphs(), 1);
        f.hide();
        // Counted right after hide() with no event loop between, so a graph merely queued for
        // deletion would still be found.
        QCOMPARE(graphs(), 0);
        f.show();
        // The graph returns without another build, so the form must keep the chart's data while
        // hidden.
        QCOMPARE(graphs(), 1);
    }
};

DARVO_TEST(TestGrMedias)

} // namespace test_gr_medias

#include "test_gr_medias.moc"
