#include "printing/chart.h"

#include <Q3DBars>
#include <Q3DCamera>
#include <Q3DScene>
#include <Q3DTheme>
#include <QAreaSeries>
#include <QBar3DSeries>
#include <QBarCategoryAxis>
#include <QBarDataProxy>
#include <QBarSeries>
#include <QBarSet>
#include <QCategory3DAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QVBoxLayout>
#include <QValue3DAxis>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

namespace printing::chart {

namespace {

// The point size of the 3D graph's labels, which the graph scales with itself.
constexpr int LabelPointSize3D = 50;

// The categories of the chart: every label, in the order it first appears.
QStringList categoriesOf(const Spec& spec) {
    QStringList out;
    for (const Series& s : spec.series)
        for (const Point& p : s.points)
            if (!out.contains(p.label))
                out.append(p.label);
    return out;
}

bool hasCategories(const Spec& spec) {
    for (const Series& s : spec.series)
        if (!s.points.isEmpty())
            return true;
    return false;
}

// The relative luminance of a colour, 0 (black) to 1 (white).
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The background colour behind the captions: the colour asked, lightened towards white until
// black captions read on it (a contrast of 4.5 to 1 at least).
QColor readableBackground(const QColor& asked) {
    QColor c = asked.toRgb();
    for (int step = 0; step < 20 && (luminance(c) + 0.05) / 0.05 < 4.5; ++step)
        c = QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * 0.15),
                             float(c.greenF() + (1 - c.greenF()) * 0.15),
                             float(c.blueF() + (1 - c.blueF()) * 0.15));
    return c;
}

// Captions black, whatever the theme: the background they lie on is light.
void darkCaptions(QAbstractAxis* axis) {
    axis->setLabelsBrush(QBrush(Qt::black));
    axis->setTitleBrush(QBrush(Qt::black));
}

QValueAxis* valueAxis(const Spec& spec) {
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(spec.axisDecimals) +
                         QStringLiteral("f"));
    return axis;
}

// The value axis of category data: from zero (or a tenth below the lowest negative value) to a
// tenth above the highest, so that the tallest bar and its mark stay inside the chart.
std::pair<double, double> valueSpan(const Spec& spec) {
    double top = 0;
    double bottom = 0;
    for (const Series& s : spec.series)
        for (const Point& p : s.points) {
            top = std::max(top, p.value);
            bottom = std::min(bottom, p.value);
        }
    return {bottom * 1.1, top > bottom ? top * 1.1 : bottom + 1};
}

void leaveHeadroom(QValueAxis* axis, const Spec& spec) {
    if (!hasCategories(spec))
        return;
    auto [bottom, top] = valueSpan(spec);
    if (spec.axisDecimals == 0) {
        // Counts shown without decimals tick on whole numbers: a tick at 2.4 would read "2".
        const double raw = (top - bottom) / 5;
        const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        double step = 10 * magnitude;
        for (const double m : {1.0, 2.0, 5.0})
            if (m * magnitude >= raw) {
                step = m * magnitude;
                break;
            }
        step = std::max(1.0, step);
        bottom = std::floor(bottom / step) * step;
        top = std::ceil(top / step) * step;
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(step);
    }
    axis->setRange(bottom, top);
}

QLineSeries* lineOf(const Series& s, const QStringList& categories, bool byCategory) {
    auto* line = new QLineSeries;
    line->setName(s.name);
    if (byCategory)
        for (const Point& p : s.points)
            line->append(categories.indexOf(p.label), p.value);
    else
        line->append(s.xy);
    QPen pen = line->pen();
    if (s.color.isValid())
        pen.setColor(s.color);
    pen.setWidthF(s.penWidth);
    line->setPen(pen);
    // A line needs two points: a lone one (one month, one year) shows as its point.
    if (line->count() == 1) {
        line->setBrush(pen.color());
        line->setMarkerSize(10);
        line->setPointsVisible(true);
    }
    return line;
}

void addXYSeries(QChart* chart, const Spec& spec) {
    const bool byCategory = hasCategories(spec);
    const QStringList categories = categoriesOf(spec);
    QAbstractAxis* x = nullptr;
    if (byCategory) {
        // Categories sit on whole x values; the axis shows their labels.
        auto* axis = new QBarCategoryAxis;
        axis->append(categories);
        x = axis;
    } else {
        x = new QValueAxis;
    }
    x->setTitleText(spec.axisTitle);
    QValueAxis* y = valueAxis(spec);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const QString labelFormat = QStringLiteral("@yPoint");
    for (const Series& s : spec.series) {
        QLineSeries* line = lineOf(s, categories, byCategory);
        // An area needs two points too: a lone one shows as the point of a line.
        if (spec.kind == Kind::Area && line->count() > 1) {
            auto* area = new QAreaSeries(line);
            line->setParent(area); // the area does not own its line
            area->setName(s.name);
            if (s.color.isValid())
                area->setBrush(s.color);
            area->setPointLabelsVisible(spec.valueLabels);
            area->setPointLabelsFormat(labelFormat);
            chart->addSeries(area);
            area->attachAxis(x);
            area->attachAxis(y);
            continue;
        }
        line->setPointLabelsVisible(spec.valueLabels);
        line->setPointLabelsFormat(labelFormat);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    leaveHeadroom(y, spec);
}

void addBarSeries(QChart* chart, const Spec& spec) {
    const QStringList categories = categoriesOf(spec);
    QAbstractBarSeries* bars = nullptr;
    if (spec.kind == Kind::HorizontalBar)
        bars = new QHorizontalBarSeries;
    else
        bars = new QBarSeries;
    for (const Series& s : spec.series) {
        auto* set = new QBarSet(s.name);
        QList<qreal> values(categories.size(), 0.0);
        for (const Point& p : s.points)
            values[categories.indexOf(p.label)] = p.value;
        set->append(values);
        if (s.color.isValid())
            set->setColor(s.color);
        bars->append(set);
    }
    bars->setLabelsVisible(spec.valueLabels);
    chart->addSeries(bars);
    auto* category = new QBarCategoryAxis;
    category->append(categories);
    category->setTitleText(spec.axisTitle);
    QValueAxis* value = valueAxis(spec);
    const bool horizontal = spec.kind == Kind::HorizontalBar;
    chart->addAxis(category, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(value, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(category);
    bars->attachAxis(value);
    leaveHeadroom(value, spec);
}

void addPieSeries(QChart* chart, const Spec& spec) {
    auto* pie = new QPieSeries;
    if (!spec.series.isEmpty()) {
        const Series& s = spec.series.first();
        pie->setName(s.name);
        const qsizetype count = std::max<qsizetype>(1, s.points.size());
        for (qsizetype i = 0; i < s.points.size(); ++i) {
            const Point& p = s.points.at(i);
            QPieSlice* slice = pie->append(p.label, p.value);
            // Hues spread round the circle, so that no two slices look alike.
            slice->setColor(QColor::fromHsv(int(i * 360 / count) % 360, 170, 230));
            if (spec.valueLabels)
                slice->setLabel(p.label + u' ' + QString::number(p.value, 'f', spec.valueDecimals));
            slice->setLabelVisible(spec.valueLabels);
        }
    }
    chart->addSeries(pie);
}

} // namespace

QChart* buildChart(const Spec& spec) {
    auto* chart = new QChart;
    // The title is rich text: lines are joined by breaks, each line escaped.
    QStringList lines;
    for (const QString& line : spec.title)
        lines.append(line.toHtmlEscaped());
    chart->setTitle(lines.join(QStringLiteral("<br>")));
    chart->legend()->setVisible(spec.legend);
    if (spec.background.isValid()) {
        QLinearGradient gradient(0, 0, 0, 1);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, readableBackground(spec.background));
        chart->setBackgroundBrush(gradient);
    }
    switch (spec.kind) {
    case Kind::Line:
    case Kind::Area:
        addXYSeries(chart, spec);
        break;
    case Kind::Bar:
    case Kind::HorizontalBar:
        addBarSeries(chart, spec);
        break;
    case Kind::Pie:
        addPieSeries(chart, spec);
        break;
    }
    for (QAbstractAxis* axis : chart->axes())
        darkCaptions(axis);
    chart->setTitleBrush(QBrush(Qt::black));
    chart->legend()->setLabelColor(Qt::black);
    return chart;
}

bool drawsIn3D(const Spec& spec) {
    return spec.threeD && spec.kind == Kind::Bar;
}

QList<QBar3DSeries*> bars3D(const Spec& spec) {
    const QStringList categories = categoriesOf(spec);
    QList<QBar3DSeries*> out;
    for (const Series& s : spec.series) {
        auto* row = new QBarDataRow(categories.size());
        for (const Point& p : s.points)
            (*row)[categories.indexOf(p.label)].setValue(float(p.value));
        auto* proxy = new QBarDataProxy;
        proxy->resetArray(new QBarDataArray{row}, QStringList{s.name}, categories);
        auto* series = new QBar3DSeries(proxy);
        series->setName(s.name);
        if (s.color.isValid())
            series->setBaseColor(s.color);
        series->setItemLabelFormat(QStringLiteral("@valueLabel"));
        out.append(series);
    }
    return out;
}

namespace {
std::optional<bool>& canDraw3DOverride() {
    static std::optional<bool> can;
    return can;
}
} // namespace

bool canDraw3D() {
    if (canDraw3DOverride())
        return *canDraw3DOverride();
    static const bool can = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        return surface.isValid() && context.makeCurrent(&surface);
    }();
    return can;
}

void overrideCanDraw3D(std::optional<bool> can) {
    canDraw3DOverride() = can;
}

Q3DTheme* theme3D(const Spec& spec) {
    auto* theme = new Q3DTheme(Q3DTheme::ThemeQt);
    // The theme's own font may be missing here: its labels would come out as empty boxes.
    // The family the program's font resolves to here, named as such.
    QFont font(QFontInfo(QGuiApplication::font()).family());
    // The labels are drawn at this size relative to the graph: large enough to read where the
    // graph gets a third of the screen's height.
    font.setPointSize(LabelPointSize3D);
    theme->setFont(font);
    theme->setLabelBackgroundEnabled(true);
    theme->setLabelBackgroundColor(Qt::white);
    theme->setLabelTextColor(Qt::black);
    theme->setLabelBorderEnabled(true);
    if (spec.background.isValid()) {
        theme->setWindowColor(readableBackground(spec.background));
        theme->setBackgroundColor(readableBackground(spec.background));
    }
    return theme;
}

void setUpAxes3D(const Spec& spec, QCategory3DAxis* rows, QCategory3DAxis* columns,
                 QValue3DAxis* values) {
    columns->setTitle(spec.axisTitle);
    columns->setTitleVisible(!spec.axisTitle.isEmpty());
    values->setLabelFormat(QStringLiteral("%.") + QString::number(spec.axisDecimals) +
                           QStringLiteral("f"));
    // The tallest bar and its label stay inside the view: the axis goes a tenth above it. Its
    // foot stays at zero, so that bars compare by their height.
    const auto [bottom, top] = valueSpan(spec);
    values->setAutoAdjustRange(false);
    values->setRange(float(bottom), float(top));
    for (QAbstract3DAxis* axis : std::initializer_list<QAbstract3DAxis*>{rows, columns, values})
        axis->setLabelAutoRotation(90);
}

void setUpCamera3D(Q3DCamera* camera) {
    camera->setCameraPosition(25, 15, 90);
}

Q3DBars* buildBars3D(const Spec& spec) {
    auto* graph = new Q3DBars;
    graph->setOrthoProjection(true);
    setUpCamera3D(graph->scene()->activeCamera());
    graph->setMultiSeriesUniform(true);
    setUpAxes3D(spec, graph->rowAxis(), graph->columnAxis(), graph->valueAxis());
    graph->addTheme(theme3D(spec)); // the graph takes the theme
    graph->setActiveTheme(graph->themes().last());
    for (QBar3DSeries* series : bars3D(spec))
        graph->addSeries(series); // the graph takes the series
    return graph;
}

void onBarSelected(Q3DBars* graph, QObject* context, const std::function<void(int)>& clicked) {
    // A selected bar is (row, column); the column is the category.
    for (QBar3DSeries* series : graph->seriesList())
        QObject::connect(series, &QBar3DSeries::selectedBarChanged, context,
                         [clicked](const QPoint& bar) {
                             if (bar.y() >= 0)
                                 clicked(bar.y());
                         });
}

void onPointClicked(QChart* chart, QObject* context, const std::function<void(int)>& clicked) {
    // Category points sit on whole x values.
    auto atX = [clicked](const QPointF& p) { clicked(int(std::lround(p.x()))); };
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            QObject::connect(bars, &QAbstractBarSeries::clicked, context,
                             [clicked](int index, QBarSet*) { clicked(index); });
        } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            QObject::connect(pie, &QPieSeries::clicked, context, [clicked, pie](QPieSlice* slice) {
                clicked(int(pie->slices().indexOf(slice)));
            });
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            QObject::connect(area, &QAreaSeries::clicked, context, atX);
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            QObject::connect(xy, &QXYSeries::clicked, context, atX);
        }
    }
}

QChartView* createView(const Spec& spec, QWidget* parent) {
    auto* view = new QChartView(buildChart(spec), parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QDialog* createDialog(const Spec& spec, const QString& caption, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(dialog);
    QChartView* view = createView(spec, dialog);
    view->setObjectName(QStringLiteral("grafico"));
    layout->addWidget(view);
    dialog->resize(800, 600);
    return dialog;
}

namespace {

// A view laid out offscreen at `size`, ready to be drawn.
std::unique_ptr<QChartView> laidOutView(const Spec& spec, const QSize& size) {
    std::unique_ptr<QChartView> view(createView(spec));
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(size);
    view->show();
    // Lets the chart lay out its axes and series at the view's size before it is drawn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return view;
}

} // namespace

QImage renderImage(const Spec& spec, const QSize& size) {
    if (drawsIn3D(spec) && canDraw3D()) {
        // The graph has no title of its own: the title lines go above it.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        const int lineHeight = painter.fontMetrics().height();
        const int top = int(spec.title.size()) * lineHeight + (spec.title.isEmpty() ? 0 : 8);
        for (int i = 0; i < spec.title.size(); ++i)
            painter.drawText(QRect(0, 4 + i * lineHeight, size.width(), lineHeight),
                             Qt::AlignCenter, spec.title.at(i));
        std::unique_ptr<Q3DBars> graph(buildBars3D(spec));
        const QSize graphSize(size.width(), std::max(1, size.height() - top));
        painter.drawImage(QPoint(0, top), graph->renderToImage(0, graphSize));
        return image;
    }
    QImage image = laidOutView(spec, size)->grab().toImage();
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool savePng(const Spec& spec, const QString& path, const QSize& size) {
    const QImage image = renderImage(spec, size);
    return !image.isNull() && image.save(path, "PNG");
}

bool print(const Spec& spec, QPrinter& printer, QPageLayout::Orientation orientation) {
    const QPageLayout::Orientation previous = printer.pageLayout().orientation();
    printer.setPageOrientation(orientation);
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        // Laid out at a screen size of the page's proportions, then drawn to fill the page.
        const int width = 1123;
        const QSize screen(width, width * page.height() / std::max(1, page.width()));
        if (drawsIn3D(spec) && canDraw3D())
            painter.drawImage(QRectF(QPointF(0, 0), page.size()), renderImage(spec, screen));
        else
            laidOutView(spec, screen)->render(&painter, QRectF(QPointF(0, 0), page.size()));
        ok = painter.end();
    }
    printer.setPageOrientation(previous);
    return ok;
}

} // namespace printing::chart
