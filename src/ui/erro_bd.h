#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace db {
class Database;
}

namespace ui {

// The reconnecting notice: shows the server's message and tries to open the connection once a
// second until it answers or the user presses "x".
class TT_erro_bd : public QDialog {
    Q_OBJECT
public:
    TT_erro_bd(db::Database& db, const QString& message, QWidget* parent = nullptr);

    int attempts() const { return attempts_; }
    // One timer tick; public so tests can step the notice without waiting.
    void tick();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fechar();
    db::Database& db_;
    int attempts_ = 0;
    QLabel* tentativas_;
    QLabel* des_erro_;
    QLabel* pode_fechar_;
    QPushButton* bt_fechar_;
    QTimer* timer_;
};

using T_erro_bd = TT_erro_bd;

} // namespace ui
