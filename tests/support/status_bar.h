#pragma once

#include "core/session.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace fixture {

// What the forms told the status bar, in order, while it lives.
class StatusBar {
public:
    StatusBar() {
        connection_ = QObject::connect(&Session::instance(), &Session::done,
                                       [this](const QString& what) { told << what; });
    }
    ~StatusBar() { QObject::disconnect(connection_); }
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;
    QStringList told;

private:
    QMetaObject::Connection connection_;
};

} // namespace fixture
