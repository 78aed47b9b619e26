#pragma once

#include "garage/garage.h"

namespace db {
class Database;
}

namespace garage {

// The follow-up records of a generated garage: the breakdown types and, over `days` days
// ending on the garage's last day, breakdown occurrences, closed work orders with their
// executed services and the drivers' defect communications. Rates are per hundred vehicles and
// day; a rate of 0 makes none of orders or communications.
struct FollowUpSize {
    int days = 365;
    int occurrencesPer100 = 5;
    int ordersPer100 = 6;
    int communicationsPer100 = 0;
};

struct FollowUpTotals {
    qint64 occurrences = 0;
    qint64 orders = 0;
    qint64 executedServices = 0;
    qint64 communications = 0;
};

// Adds them to a database that `generate` filled with the same size.
FollowUpTotals generateFollowUp(db::Database& db, const Size& size, const FollowUpSize& followUp,
                                const StepReport& report = {});

} // namespace garage
