/*
 * Serves date and time through now(), from one shared override or the system clock.
 */
#include "core/clock.h"

namespace {
// Starts out invalid, so the real clock answers until setFixed().
QDateTime fixedMoment;
}

QDate Clock::today() {
    return now().date();
}

QDateTime Clock::now() {
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment) {
    fixedMoment = moment;
}

bool Clock::isFixed() {
    return fixedMoment.isValid();
}
