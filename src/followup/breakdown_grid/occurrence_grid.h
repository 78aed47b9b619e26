#pragma once

#include "db/list_query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

// The cross tables of vehicles against codes over a period: breakdown occurrences by breakdown
// type (or, for the client whose name holds "MIRVA", drivers' defect communications by their
// first defect code), and services executed in closed work orders by service.
namespace followup {

enum class GridSource { Occurrences, Communications, WorkOrders };

// The breakdown grid reads the communications for a company whose name holds "MIRVA".
GridSource breakdownGridSource(const QString& companyName);

struct GridFilter {
    QString company;
    QDate dat1, dat2;
    QString car1, car2; // vehicle range, each end only when filled
    QString oco1, oco2; // code range, each end only when filled
    QString event;      // "P", "I", "S"; empty: every event (occurrences only)
    int type = -1;      // 0..3; -1: every type (not for work orders)
    int minimum = 1;    // pairs counted fewer times stay out
};

// How many records each (vehicle, code) pair has in the period, in no particular order: one pass
// over the period's records.
struct PairCount {
    QString vehicle;
    QString code;
    qint64 count = 0;
    bool operator==(const PairCount&) const = default;
};
QList<PairCount> pairCounts(db::Database& db, GridSource source, const GridFilter& filter);

// The matrix as the grid shows it: row 0 holds the headers ("VEÍCULO", then the codes), column 0
// the vehicles, each other cell the count of its pair or nothing. It starts with 16 rows and 18
// columns and grows one row or column at a time when a vehicle or code finds no free place.
struct GridMatrix {
    static constexpr int StartRows = 16;
    static constexpr int StartColumns = 18;
    int rows = StartRows;
    int columns = StartColumns;
    QStringList vehicles;   // rows 1..
    QStringList codes;      // columns 1..
    QVector<qint64> counts; // rows x columns, 0 where empty

    QString cell(int row, int column) const;
    QString vehicle(int row) const { return cell(row, 0); }
    QString code(int column) const { return cell(0, column); }
};

// Places the pairs: a vehicle pass in vehicle order gives each vehicle with a pair counted at
// least `minimum` times a row, then a code pass in code order gives each such code a column and
// writes the counts. Rows come out in vehicle order and columns in code order; a vehicle or
// code whose every pair is below the minimum gets no row or column.
GridMatrix placeCounts(QList<PairCount> pairs, int minimum);

// The descriptions of the codes (breakdown types, or the services of the filter's range), as
// the panel under the filters shows them: the first 30 characters, trimmed.
QMap<QString, QString> codeDescriptions(db::Database& db, GridSource source,
                                        const GridFilter& filter);

// The records behind one cell. Occurrences and communications list the occurrences
// (columns DATA, EXECUT); work orders list the orders (O/S, DATA, DESCRIÇÃO).
db::ListRequest drillDown(GridSource source, const GridFilter& filter, const QString& vehicle,
                          const QString& code);

} // namespace followup
