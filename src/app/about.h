// Menu: Ajuda > Sobre.... Rules: none (fixed texts)
#pragma once

#include <QDialog>

class QFrame;

namespace app {

// The raised panel with the system's name, version, picture and contact line. The About box
// shows it; the start-up splash shows the same panel.
QFrame* createPresentationPanel(QWidget* parent);

// "Sobre o Sistema".
class TT_about : public QDialog {
    Q_OBJECT
public:
    explicit TT_about(QWidget* parent = nullptr);
};

} // namespace app
