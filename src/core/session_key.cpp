/*
 * Builds the key on the first call and returns that same text until the program ends.
 */
#include "core/session_key.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

QString sessionKey() {
    static const QString key = [] {
        const QString tail = QStringLiteral(":%1:%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch(), 0, 36);
        // Only the host name is cut: a tail of 15 characters leaves 25 for it, and the process id
        // and time stay whole.
        return QSysInfo::machineHostName().left(40 - tail.size()) + tail;
    }();
    return key;
}
