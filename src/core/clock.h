#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program; tests pin them.
class Clock {
public:
    static QDate today();
    static QDateTime now();
    static void setFixed(const QDateTime& moment); // an invalid moment returns to the real clock
    static bool isFixed();
};
