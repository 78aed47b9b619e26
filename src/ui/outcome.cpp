#include "ui/outcome.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

constexpr const char* LineName = "resultado";
// Long enough to be read after a glance back at the screen.
constexpr int ShownMs = 10000;

// The line over the bottom edge of a window. It takes no clicks and no keyboard: what lies under
// it is still reached.
class OutcomeLine : public QFrame {
public:
    explicit OutcomeLine(QWidget* window)
        : QFrame(window)
        , text_(new QLabel(this)) {
        setObjectName(QString::fromLatin1(LineName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::ToolTipBase);
        text_->setForegroundRole(QPalette::ToolTipText);
        text_->setTextFormat(Qt::PlainText);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(text_);
        timer_.setSingleShot(true);
        timer_.setInterval(ShownMs);
        connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        window->installEventFilter(this);
        hide();
    }

    void say(const QString& text) {
        text_->setText(text);
        place();
        show();
        raise();
        timer_.start();
    }
    QString shown() const { return isVisibleTo(parentWidget()) ? text_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize && isVisibleTo(parentWidget()))
                place();
            else if (event->type() == QEvent::Hide)
                hide();
        }
        return QFrame::eventFilter(watched, event);
    }

private:
    // Centred over the window's bottom edge, as wide as its text allows.
    void place() {
        const QWidget* window = parentWidget();
        const int room = std::max(0, window->width() - 16);
        text_->setWordWrap(false);
        QSize size = sizeHint();
        if (size.width() > room) {
            text_->setWordWrap(true);
            const int height = heightForWidth(room);
            size = QSize(room, height > 0 ? height : size.height());
        }
        resize(size);
        move((window->width() - size.width()) / 2, window->height() - size.height() - 4);
    }

    QLabel* text_;
    QTimer timer_;
};

// Qt's own boxes and file dialogs say or ask something over the window in use; menus and other
// popups open over it.
bool overWindowInUse(const QWidget* window) {
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return true;
    for (const char* box :
         {"QMessageBox", "QFileDialog", "QProgressDialog", "QInputDialog", "QColorDialog",
          "QFontDialog", "QErrorMessage", "QPrintDialog", "QPageSetupDialog"})
        if (window->inherits(box))
            return true;
    return false;
}

QPointer<QWidget>& usedLast() {
    static QPointer<QWidget> window;
    return window;
}

// Notes the window each field, button or list that takes the keyboard belongs to.
class InUseWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            if (QWidget* window = static_cast<QWidget*>(watched)->window();
                !overWindowInUse(window))
                usedLast() = window;
        return false;
    }
};

OutcomeLine* lineOf(const QWidget* window) {
    return window->findChild<OutcomeLine*>(QString::fromLatin1(LineName),
                                           Qt::FindDirectChildrenOnly);
}

// A status bar of the window's own (not one of a window inside it).
QStatusBar* statusBarOf(const QWidget* window) {
    for (QStatusBar* bar : window->findChildren<QStatusBar*>())
        if (bar->window() == window && bar->isVisibleTo(window))
            return bar;
    return nullptr;
}

} // namespace

void showOutcome(QWidget* window, const QString& text) {
    if (!window || qobject_cast<QMainWindow*>(window))
        return;
    if (QStatusBar* bar = statusBarOf(window)) {
        bar->showMessage(text);
        return;
    }
    OutcomeLine* line = lineOf(window);
    if (text.isEmpty()) {
        if (line)
            line->hide();
        return;
    }
    if (!line)
        line = new OutcomeLine(window);
    line->say(text);
}

QString outcomeShown(const QWidget* window) {
    if (!window)
        return {};
    if (const QStatusBar* bar = statusBarOf(window))
        return bar->currentMessage();
    const OutcomeLine* line = lineOf(window);
    return line ? line->shown() : QString();
}

QWidget* windowInUse() {
    if (QWidget* focus = QApplication::focusWidget(); focus && !overWindowInUse(focus->window()))
        return focus->window();
    if (QWidget* last = usedLast(); last && last->isVisible())
        return last;
    return QApplication::activeWindow();
}

void watchWindowInUse() {
    static InUseWatch* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new InUseWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace ui
