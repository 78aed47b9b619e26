#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The diesel tax refund file of a month: one record per vehicle and line with the vehicle's
// chassis number and the litres and km attributed to the line.
namespace reports::fuel::tax_refund_file {

// "MARÇO/2024": the month of the date and its year.
QString monthLabel(const QDate& date);
// "MAR2024.ICMS".
QString fileName(const QDate& date);

struct Result {
    QString refusal;     // the message when nothing was done
    QString path;        // the file written
    QString localizados; // vehicles left out (no chassis number), one line each
    Fixed total;         // km of the vehicles written
};

// Writes the file of the company's fuellings from `dat` to `dat2` into `folder`. Both dates must
// fall in one month of one year; otherwise nothing is touched.
Result generate(db::Database& db, const QString& company, const QDate& dat, const QDate& dat2,
                const QString& folder);

// The total as the message box shows it: the shortest plain decimal form ("912.5", "0").
QString totalText(Fixed total);

} // namespace reports::fuel::tax_refund_file
