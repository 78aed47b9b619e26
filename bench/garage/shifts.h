#pragma once

#include "garage/garage.h"

namespace db {
class Database;
}

namespace garage {

// The revenue system's shift rows of a generated garage over its last `days` days: for every
// fuelled vehicle and day a morning shift by a driver of the vehicle's company and, every other
// day, an evening shift by the next one, on the company's lines in turn; the operational km fall
// a little short of the fuelled km. Returns the rows written.
qint64 generateShifts(db::Database& db, const Size& size, int days = 365);

} // namespace garage
