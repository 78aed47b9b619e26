#pragma once

#include "printing/chart_spec.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The consumption chart by period: km run, fuel or km per litre of each value of a first
// reference, and one value broken down by a second reference. Support vehicles never count.
namespace reports::fuel::consumption_chart {

enum Figure { KmRun = 0, Fuel = 1, KmPerLitre = 2 };

struct Params {
    QDate d1, d2;
    QString d1Text, d2Text; // as typed, for the title
    QString company;        // the company combo's text ("001 NAME")
    VehicleCondition condicao = VehicleCondition::Active;
    bool consolidar = false;
    int apresentar = KmPerLitre;
    int first = 0;         // index in references::all()
    int second = 1;        // index in references::all()
    ReportSession session; // whom the report runs for
};

struct Chart {
    QStringList title;
    QString foot;
    QList<printing::chart::Point> points;
    QStringList codes; // the reference code of each point
};

// The first chart: a point per value of the first reference whose value is not zero.
Chart first(db::Database& db, const Params& p);
// The second chart of the first chart's point labelled `label` with reference code `code`.
Chart second(db::Database& db, const Params& p, const QString& label, const QString& code);

// The chart of one series kind; the points in `front`, the background ending in `back`, value
// marks when `marks`.
printing::chart::Spec spec(const Chart& chart, printing::chart::Kind kind, bool marks,
                           const QColor& front, const QColor& back);

} // namespace reports::fuel::consumption_chart
