#include "core/dialogs.h"
#include "printing/chart.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <Q3DTheme>
#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategory3DAxis>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValue3DAxis>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(printing::chart::Kind)

namespace test_chart {

using namespace printing::chart;

namespace {

Spec consumption(Kind kind) {
    Spec s;
    s.kind = kind;
    s.title = {QStringLiteral("EMPRESA & FILHOS"),
               QStringLiteral("ESTATÍSTICA DE CONSUMO (Km / Litro)")};
    s.axisTitle = QStringLiteral("Ano de Fabricação");
    s.valueLabels = true;
    s.background = Qt::blue;
    Series series;
    series.name = QStringLiteral("Km / Litro");
    series.color = Qt::darkBlue;
    series.points = {{QStringLiteral("(2018)"), 2.35},
                     {QStringLiteral("(2019)"), 2.61},
                     {QStringLiteral("(2020)"), 2.48}};
    s.series = {series};
    return s;
}

// The contrast of two colours as the accessibility guidelines measure it: 1 (none) to 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour the background of a chart passes through.
QList<QColor> backgroundColours(const QBrush& brush) {
    QList<QColor> out;
    if (const QGradient* g = brush.gradient())
        for (const QGradientStop& stop : g->stops())
            out << stop.second;
    else
        out << brush.color();
    return out;
}

// Grey level spread of an image: a blank picture has none.
bool hasDrawing(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void kinds_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("line") << Kind::Line << QSize(640, 480);
        QTest::newRow("bar") << Kind::Bar << QSize(800, 600);
        QTest::newRow("horizontal bar") << Kind::HorizontalBar << QSize(500, 700);
        QTest::newRow("area") << Kind::Area << QSize(640, 360);
        QTest::newRow("pie") << Kind::Pie << QSize(400, 400);
    }
    // Each kind carries the data as given and draws a picture of the asked size.
    void kinds() {
        QFETCH(Kind, kind);
        QFETCH(QSize, size);
        const Spec spec = consumption(kind);
        std::unique_ptr<QChart> chart(buildChart(spec));
        QCOMPARE(chart->series().size(), 1);
        QAbstractSeries* series = chart->series().first();
        switch (kind) {
        case Kind::Line: {
            auto* line = qobject_cast<QLineSeries*>(series);
            QVERIFY(line);
            QCOMPARE(line->count(), 3);
            QCOMPARE(line->at(1), QPointF(1, 2.61));
            QCOMPARE(line->pen().color(), QColor(Qt::darkBlue));
            break;
        }
        case Kind::Area: {
            auto* area = qobject_cast<QAreaSeries*>(series);
            QVERIFY(area);
            QCOMPARE(area->upperSeries()->count(), 3);
            break;
        }
        case Kind::Bar:
        case Kind::HorizontalBar: {
            auto* bars = qobject_cast<QAbstractBarSeries*>(series);
            QVERIFY(bars);
            QCOMPARE(bool(qobject_cast<QHorizontalBarSeries*>(series)),
                     kind == Kind::HorizontalBar);
            QCOMPARE(bars->barSets().first()->at(2), 2.48);
            auto* axis = qobject_cast<QBarCategoryAxis*>(bars->attachedAxes().first());
            QVERIFY(axis);
            QCOMPARE(axis->categories(),
                     (QStringList{QStringLiteral("(2018)"), QStringLiteral("(2019)"),
                                  QStringLiteral("(2020)")}));
            break;
        }
        case Kind::Pie: {
            auto* pie = qobject_cast<QPieSeries*>(series);
            QVERIFY(pie);
            QCOMPARE(pie->count(), 3);
            QCOMPARE(pie->slices().at(0)->label(), QStringLiteral("(2018) 2.35"));
            // Slices are told apart by colour, whatever the series' colour.
            QVERIFY(pie->slices().at(0)->color() != pie->slices().at(1)->color());
            QVERIFY(pie->slices().at(1)->color() != pie->slices().at(2)->color());
            break;
        }
        }
        QCOMPARE(chart->title(),
                 QStringLiteral("EMPRESA &amp; FILHOS<br>ESTATÍSTICA DE CONSUMO (Km / Litro)"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grafico.png"));
        QVERIFY(savePng(spec, path, size));
        QVERIFY(QFileInfo(path).size() > 0);
        const QImage image(path);
        QCOMPARE(image.size(), size);
        QVERIFY(hasDrawing(image));
    }

    // A click on a point gives its index, whatever the kind; a one-point chart draws with its
    // value marks.
    void clicks_data() { kinds_data(); }
    void clicks() {
        QFETCH(Kind, kind);
        std::unique_ptr<QChart> chart(buildChart(consumption(kind)));
        QObject context;
        QList<int> clicked;
        onPointClicked(chart.get(), &context, [&](int i) { clicked << i; });
        QAbstractSeries* series = chart->series().first();
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            emit bars->clicked(2, bars->barSets().first());
        else if (auto* pie = qobject_cast<QPieSeries*>(series))
            emit pie->clicked(pie->slices().at(2));
        else if (auto* area = qobject_cast<QAreaSeries*>(series))
            emit area->clicked(QPointF(1.9, 2.5));
        else
            emit qobject_cast<QXYSeries*>(series)->clicked(QPointF(2.2, 2.5));
        QCOMPARE(clicked, QList<int>{2});

        Spec one = consumption(kind);
        one.series.first().points.resize(1);
        QVERIFY(!renderImage(one, QSize(320, 240)).isNull());
    }

    // Several series on shared categories: a month missing from one series is a gap (0 bar) in
    // that series only.
    void seriesShareCategories() {
        Spec spec = consumption(Kind::Bar);
        Series second;
        second.name = QStringLiteral("Socorro");
        second.points = {{QStringLiteral("(2020)"), 5}, {QStringLiteral("(2021)"), 7}};
        spec.series.append(second);
        std::unique_ptr<QChart> chart(buildChart(spec));
        auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series().first());
        QCOMPARE(bars->barSets().size(), 2);
        QCOMPARE(bars->barSets().at(0)->count(), 4);
        QCOMPARE(bars->barSets().at(0)->at(3), 0.0);
        QCOMPARE(bars->barSets().at(1)->at(0), 0.0);
        QCOMPARE(bars->barSets().at(1)->at(3), 7.0);

        Spec lines = spec;
        lines.kind = Kind::Line;
        std::unique_ptr<QChart> lineChart(buildChart(lines));
        auto* socorro = qobject_cast<QLineSeries*>(lineChart->series().at(1));
        QCOMPARE(socorro->points(), (QList<QPointF>{{2, 5}, {3, 7}}));
    }

    void xyData() {
        Spec spec;
        spec.kind = Kind::Line;
        Series s;
        s.xy = {{1, 10}, {2, 12.5}, {4, 9}};
        spec.series = {s};
        std::unique_ptr<QChart> chart(buildChart(spec));
        QCOMPARE(qobject_cast<QLineSeries*>(chart->series().first())->points(), s.xy);
        QVERIFY(!renderImage(spec, QSize(300, 200)).isNull());
    }

    // Axis labels and captions read on whatever background colour the user picks, in the flat
    // chart (on every colour of its gradient) and in the 3D graph (on their label boxes).
    void labelsReadOnTheBackground_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("blue bars") << QColor(Qt::blue) << Kind::Bar;
        QTest::newRow("navy lines") << QColor(0, 0, 128) << Kind::Line;
        QTest::newRow("black horizontal bars") << QColor(Qt::black) << Kind::HorizontalBar;
        QTest::newRow("yellow area") << QColor(Qt::yellow) << Kind::Area;
        QTest::newRow("white bars") << QColor(Qt::white) << Kind::Bar;
        QTest::newRow("none") << QColor() << Kind::Bar;
    }
    void labelsReadOnTheBackground() {
        QFETCH(QColor, background);
        QFETCH(Kind, kind);
        Spec spec = consumption(kind);
        spec.background = background;
        std::unique_ptr<QChart> chart(buildChart(spec));
        const QList<QColor> behind = backgroundColours(chart->backgroundBrush());
        for (QAbstractAxis* axis : chart->axes())
            for (const QColor& c : behind) {
                QVERIFY2(contrast(axis->labelsBrush().color(), c) >= 4.5,
                         qPrintable(axis->labelsBrush().color().name() + " on " + c.name()));
                QVERIFY2(contrast(axis->titleBrush().color(), c) >= 4.5,
                         qPrintable(axis->titleBrush().color().name() + " on " + c.name()));
            }
        std::unique_ptr<Q3DTheme> theme(theme3D(spec));
        QVERIFY(theme->isLabelBackgroundEnabled());
        QVERIFY(contrast(theme->labelTextColor(), theme->labelBackgroundColor()) >= 4.5);
        // The labels' font is one this computer has, so their boxes are not left blank.
        QVERIFY2(QFontInfo(theme->font()).exactMatch() ||
                     QFontInfo(theme->font()).family() == theme->font().family(),
                 qPrintable(theme->font().family()));
    }

    // The 3D graph of the period chart reads at 1366x768: every label is turned to face the
    // viewer (categories across the screen, not flat on the floor), the labels are drawn large
    // (at 30 points they came out too small to read there), and the value axis starts at zero
    // whatever the values, so that bars compare by their height (a tenth below a negative one).
    void threeDAxesRead_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<float>("bottom");
        QTest::newRow("close values, as the demo's km per litre")
            << QList<double>{2.8, 3.1, 3.3} << 0.0f;
        QTest::newRow("a negative value") << QList<double>{2.0, -1.0} << -1.1f;
        QTest::newRow("all zero") << QList<double>{0.0, 0.0} << 0.0f;
    }
    void threeDAxesRead() {
        QFETCH(QList<double>, values);
        QFETCH(float, bottom);
        Spec spec = consumption(Kind::Bar);
        spec.threeD = true;
        spec.series.first().points.clear();
        for (double v : values)
            spec.series.first().points.append(
                {QStringLiteral("CHASSI %1").arg(spec.series.first().points.size()), v});
        QCategory3DAxis rows, columns;
        QValue3DAxis axis;
        setUpAxes3D(spec, &rows, &columns, &axis);
        QVERIFY(!axis.isAutoAdjustRange());
        QCOMPARE(axis.min(), bottom);
        QVERIFY(axis.max() > float(*std::max_element(values.begin(), values.end())));
        QCOMPARE(columns.title(), spec.axisTitle);
        for (const QAbstract3DAxis* a :
             std::initializer_list<const QAbstract3DAxis*>{&rows, &columns, &axis})
            QCOMPARE(a->labelAutoRotation(), 90.0f);
        std::unique_ptr<Q3DTheme> theme(theme3D(spec));
        QVERIFY2(theme->font().pointSize() >= 48,
                 qPrintable(QString::number(theme->font().pointSize())));
    }

    // The tallest bar or point and its mark stay inside the chart: the value axis goes past it.
    void tallestValueInsideTheChart_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("bar") << Kind::Bar;
        QTest::newRow("line") << Kind::Line;
        QTest::newRow("horizontal bar") << Kind::HorizontalBar;
    }
    void tallestValueInsideTheChart() {
        QFETCH(Kind, kind);
        std::unique_ptr<QChart> chart(buildChart(consumption(kind)));
        const QList<QAbstractAxis*> axes = chart->axes();
        const auto it = std::find_if(axes.begin(), axes.end(), [](QAbstractAxis* a) {
            return qobject_cast<QValueAxis*>(a) != nullptr;
        });
        QVERIFY(it != axes.end());
        auto* value = qobject_cast<QValueAxis*>(*it);
        QVERIFY2(value->max() >= 2.61 * 1.05, qPrintable(QString::number(value->max())));
        QCOMPARE(value->min(), 0.0);
    }

    // A series of one point (a month with events, a single year) shows that point: a line or an
    // area needs two points to draw anything. Series of more points keep their plain lines.
    void aLonePointShows_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("points");
        QTest::newRow("line, one point") << Kind::Line << 1;
        QTest::newRow("area, one point") << Kind::Area << 1;
        QTest::newRow("line, three points") << Kind::Line << 3;
    }
    void aLonePointShows() {
        QFETCH(Kind, kind);
        QFETCH(int, points);
        Spec spec = consumption(kind);
        spec.background = QColor();
        spec.valueLabels = false;
        spec.series.first().color = QColor(255, 0, 0);
        spec.series.first().points.resize(points);
        const QImage image = renderImage(spec, QSize(400, 300));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY2(red >= 20, qPrintable(QString::number(red)));
        std::unique_ptr<QChart> chart(buildChart(spec));
        auto* line = qobject_cast<QXYSeries*>(chart->series().first());
        if (auto* area = qobject_cast<QAreaSeries*>(chart->series().first()))
            QCOMPARE(area->pointsVisible(), points == 1);
        else
            QCOMPARE(line->pointsVisible(), points == 1);
    }

    // Counts shown without decimals tick on whole numbers, past the tallest value: a tick at 2.4
    // would read "2" where 2.4 lies.
    void wholeCountsTickOnWholeNumbers_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("tallest");
        QTest::newRow("line of counts to 5") << Kind::Line << 5.0;
        QTest::newRow("line of a single event") << Kind::Line << 1.0;
        QTest::newRow("bars to 1,234") << Kind::Bar << 1234.0;
    }
    void wholeCountsTickOnWholeNumbers() {
        QFETCH(Kind, kind);
        QFETCH(double, tallest);
        Spec spec = consumption(kind);
        spec.axisDecimals = 0;
        spec.series.first().points = {{QStringLiteral("01/2024"), 1},
                                      {QStringLiteral("02/2024"), tallest}};
        std::unique_ptr<QChart> chart(buildChart(spec));
        QValueAxis* value = nullptr;
        for (QAbstractAxis* a : chart->axes())
            if (auto* v = qobject_cast<QValueAxis*>(a))
                value = v;
        QVERIFY(value);
        QVERIFY(value->max() > tallest);
        QCOMPARE(value->tickType(), QValueAxis::TicksDynamic);
        for (double tick = value->tickAnchor(); tick <= value->max(); tick += value->tickInterval())
            QVERIFY2(tick == std::round(tick), qPrintable(QString::number(tick)));
        QVERIFY(value->tickInterval() >= 1);
    }

    // The window is built for dialogs::execModal: a scripted answer closes it without a loop.
    void dialogThroughSeam() {
        ScriptedDialogs script;
        bool hadChart = false;
        script.onModal = [&hadChart](QDialog* d) {
            hadChart = d->findChild<QChartView*>(QStringLiteral("grafico")) != nullptr;
            return int(QDialog::Accepted);
        };
        std::unique_ptr<QDialog> dialog(createDialog(consumption(Kind::Pie), "Gráfico"));
        QCOMPARE(dialogs::execModal(dialog.get()), int(QDialog::Accepted));
        QVERIFY(hadChart);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Gráfico"));
    }
};

DARVO_TEST(TestChart)

} // namespace test_chart

#include "test_chart.moc"
