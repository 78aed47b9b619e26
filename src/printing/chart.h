#pragma once

#include "printing/chart_spec.h"

#include <QImage>
#include <QPageLayout>
#include <QSize>
#include <functional>
#include <optional>

class Q3DBars;
class Q3DCamera;
class Q3DTheme;
class QCategory3DAxis;
class QValue3DAxis;
class QBar3DSeries;
class QChart;
class QChartView;
class QDialog;
class QPrinter;
class QWidget;

// Drawing, showing and printing the charts of chart_spec.h.
namespace printing::chart {

// Whether the spec is drawn as a 3D bar graph: the 3D flag on a vertical bar chart.
bool drawsIn3D(const Spec& spec);
// The bars of the 3D graph: one series per spec series, each one row of bars with a column per
// category (in the order of the flat chart), in the series' colour. The caller owns them.
QList<QBar3DSeries*> bars3D(const Spec& spec);
// Whether 3D graphs can be drawn here: they need an OpenGL context.
bool canDraw3D();
// Tests say whether this computer draws 3D graphs; nullopt asks the computer again.
void overrideCanDraw3D(std::optional<bool> can);
// The look of the 3D graph: the window in the spec's background, labels in a font this computer
// has, dark on light boxes. The caller owns it.
Q3DTheme* theme3D(const Spec& spec);
// The axes of the 3D graph: the value axis from zero (or a tenth below the lowest negative
// value) to a tenth past the tallest bar, whatever the values, and every label turned to face
// the viewer, so that a category reads across the screen and not flat on the floor.
void setUpAxes3D(const Spec& spec, QCategory3DAxis* rows, QCategory3DAxis* columns,
                 QValue3DAxis* values);
// The view of the 3D graph: from the front and a little to the side and above, near enough for
// the labels to read in the window of the program's screen (1366x768), far enough to see the
// whole graph.
void setUpCamera3D(Q3DCamera* camera);
// A new 3D bar graph holding bars3D(spec) with orthogonal projection; needs canDraw3D(). The
// caller owns it.
Q3DBars* buildBars3D(const Spec& spec);
// Calls `clicked` with the category index of the bar the user selects.
void onBarSelected(Q3DBars* graph, QObject* context, const std::function<void(int index)>& clicked);

// A new chart holding the spec's series and axes; the caller owns it. Pie slices take distinct
// colours; the other kinds the series' colour.
QChart* buildChart(const Spec& spec);
// Calls `clicked` with the index of the point (category or slice) the user clicks, whatever the
// kind of the chart's series.
void onPointClicked(QChart* chart, QObject* context, const std::function<void(int index)>& clicked);
QChartView* createView(const Spec& spec, QWidget* parent = nullptr);
// A window showing the chart; the caller runs it through dialogs::execModal and deletes it.
QDialog* createDialog(const Spec& spec, const QString& caption, QWidget* parent = nullptr);
// The chart drawn offscreen at `size` pixels (a 3D spec as its 3D graph where 3D can be drawn).
QImage renderImage(const Spec& spec, const QSize& size);
bool savePng(const Spec& spec, const QString& path, const QSize& size);
// The chart filling one page in the given orientation; the printer's orientation is put back.
bool print(const Spec& spec, QPrinter& printer,
           QPageLayout::Orientation orientation = QPageLayout::Landscape);

} // namespace printing::chart
