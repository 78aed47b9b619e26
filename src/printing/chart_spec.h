#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// Charts of the reports and look-ups: one kind of series per chart, fed from plain data.
namespace printing::chart {

enum class Kind { Line, Bar, HorizontalBar, Area, Pie };

struct Point {
    QString label;
    double value = 0;
};

struct Series {
    QString name;
    // Category data: one value per label; the categories of the chart are the labels of all
    // series in the order they first appear. A pie takes the first series.
    QList<Point> points;
    // (x, y) data for line and area charts, used when `points` is empty.
    QList<QPointF> xy;
    QColor color; // invalid: the theme's colour
    double penWidth = 2;
};

struct Spec {
    Kind kind = Kind::Bar;
    QStringList title; // one line each
    QString axisTitle; // caption under the category axis
    QList<Series> series;
    bool legend = false;
    bool valueLabels = false; // the value of each point next to it (a pie: label and value)
    int valueDecimals = 2;
    int axisDecimals = 1;
    // The colour of the background gradient, from white at the top; invalid: plain white. A dark
    // colour is lightened so that the captions drawn on it read.
    QColor background;
    bool threeD = false; // bars drawn as a 3D graph; the other kinds stay flat
};

} // namespace printing::chart
