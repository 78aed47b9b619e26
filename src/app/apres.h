#pragma once

#include <QWidget>

namespace app {

// The splash shown while the program starts.
class TApres : public QWidget {
    Q_OBJECT
public:
    explicit TApres(QWidget* parent = nullptr);
};

} // namespace app
