#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The fuel-card networks' export files: one fuelling per line, turned into one normalised record
// by a pure function per layout. Nothing here reads the database; the plate and latest-reading
// look-ups that the computed layouts need are done by the import afterwards.
namespace fuel {

enum class CardLayout { Shell, Petrobras, GtFrota, GtFrota2 };

// The normalised fuelling record; every field is text as the file gives it (cut to its width),
// the previous odometer apart.
struct CardFuelling {
    QString date;     // dd/mm/yyyy
    QString time;     // hh:mm
    QString vehicle;  // the vehicle code, or the plate for the Petrobras layout
    QString odometer; // final odometer
    QString litres;   // "." as decimal separator
    QString km;       // km run; empty where the layout computes it from the previous odometer
    QString pump;
    QString tank; // empty where the layout carries none (the form's tank is used)
    // Set by the layouts that carry it (GTFrota tab-separated: odometer - km); otherwise unknown.
    std::optional<Fixed> previousOdometer;

    bool operator==(const CardFuelling&) const = default;
};

// Text from outside (a file's line, a web answer's member) with every control character but the
// tab turned into a blank where it stands: no NUL or escape reaches a statement or a grid, and
// fixed columns keep their positions.
QString withoutControls(const QString& text);

// A date "dd/mm/yyyy" or a time "hh:mm" of a file or an answer, read strictly: digits in every
// place, a real day and hour; nothing otherwise.
std::optional<QDate> strictDate(const QString& text);
std::optional<QTime> strictTime(const QString& text);

// The record of one line (CR LF already removed), or nothing when the layout skips the line (a
// title or header line, a line not starting with a day digit, a blank line).
std::optional<CardFuelling> readCardLine(CardLayout layout, const QString& line);

// Whether the layout carries the tank in its lines (the others take the form's tank).
bool layoutHasTank(CardLayout layout);
// Whether the layout computes km from the previous odometer (Petrobras, GTFrota version 2).
bool layoutComputesKm(CardLayout layout);

// The period key of a dd/mm/yyyy date and an hh:mm time: "yyyymmdd" + time, compared as text.
QString periodKey(const QString& date, const QString& time);

// A whole number as the checks accept it: optional sign and digits, blanks around allowed.
std::optional<qint64> wholeNumber(const QString& text);
// The shortest decimal text of a value: 123, 123.5, -0.25.
QString decimalText(const Fixed& value);

} // namespace fuel
