#pragma once

#include <QDialog>

class QScrollArea;
class QTimer;

// The author's note: a credits box that scrolls by itself and closes on a click.
class AuthorNote : public QDialog {
    Q_OBJECT

public:
    // `scrollRange` is the height of the scrolled text; the box returns to the top once its
    // position passes `wrapAt`.
    AuthorNote(QWidget* parent, int scrollRange, int wrapAt);

    QScrollArea* box() const { return box_; }
    QTimer* timer() const { return timer_; }
    // One step of the timer.
    void scrollStep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* box_;
    QTimer* timer_;
    int wrapAt_;
};
