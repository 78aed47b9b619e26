/*
 * Shows a report on screen one page at a time, with a bar that moves between pages, zooms, prints
 * and exports. A change of page ends in showPage, which points the view at the page and then
 * refreshes the caption. While pages remain to be laid out, that refresh also starts a zero-delay
 * timer; each run lays out one slice and refreshes the caption again, which arms the next run. Two
 * flags steer this loop: toLastPage_ marks a pending jump to the end, and stopped_ keeps the timer
 * off after Esc. Layout, printing and exporting run inside guarded, which turns exceptions into a
 * message.
 */
#include "printing/report_preview.h"

#include "core/dialogs.h"
#include "core/session.h"
#include "printing/report_render.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

namespace printing::report {

// Paints one page of the model at the zoom chosen, on white paper. The page is read again at
// every paint: printing or exporting from the window reads every page in between.
class PageView : public QWidget {
public:
    PageView(const PageModel& model, QWidget* parent)
        : QWidget(parent)
        , model_(model) {}

    void setPage(qsizetype index) {
        // The index moves before the page is read: if reading throws, the previous paper size
        // stays and paintEvent tries the new page.
        index_ = index;
        paperSize_ = model_.pages.at(index).size;
        resizeToPage();
        update();
    }
    void setZoom(double zoom) {
        // The limits hold here for each caller. Six steps of 1.25 from 1.0 give about 3.81, and
        // the seventh, 4.77, is cut to 4.0; six steps back down then end near 1.05, not at 1.0.
        zoom_ = std::clamp(zoom, 0.25, 4.0);
        resizeToPage();
        update();
    }
    double zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (index_ < 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // paintPage converts millimetres by the widget's resolution, which the painter's scale
        // leaves alone, so the zoom is applied once and the drawing fits the size set in
        // resizeToPage.
        painter.scale(zoom_, zoom_);
        try {
            paintPage(painter, model_.pages.at(index_));
        } catch (const std::exception&) {
            // The window has shown why already; the paper stays blank.
        }
    }

private:
    void resizeToPage() {
        // Page sizes are in millimetres: at 96 dots per inch and zoom 1, a 210 x 297 page becomes
        // 794 x 1123 dots.
        const double dots = logicalDpiX() / 25.4 * zoom_;
        setFixedSize(qRound(paperSize_.width() * dots), qRound(paperSize_.height() * dots));
    }
    const PageModel& model_;
    qsizetype index_ = -1;
    QSizeF paperSize_{210, 297};
    double zoom_ = 1.0;
};

ReportPreview::ReportPreview(const PageModel& model, QWidget* parent, bool offerTextExport)
    : QDialog(parent)
    , model_(model) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(model_.title);
    resize(900, 700);
    auto* bar = new QToolBar(this);
    // Tab reaches every button of the bar, and a caption's Alt letter presses its button.
    const auto action = [this, bar](const char* name, const QString& text, const QKeySequence& key,
                                    auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // A button without an icon text of its own shows the text with its & taken out, and the
        // Alt letter would be lost.
        a->setIconText(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        bar->widgetForAction(a)->setFocusPolicy(Qt::TabFocus);
        return a;
    };
    action("primeiraPagina", QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home),
           [this] { showPageAsked(0); });
    action("paginaAnterior", QStringLiteral("<"), QKeySequence(Qt::Key_PageUp),
           [this] { showPageAsked(current_ - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pagina"));
    bar->addWidget(pageLabel_);
    action("proximaPagina", QStringLiteral(">"), QKeySequence(Qt::Key_PageDown),
           [this] { showPageAsked(current_ + 1); });
    action("ultimaPagina", QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End),
           [this] { showLastPage(); });
    bar->addSeparator();
    action("menosZoom", QStringLiteral("-"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
           [this] { zoomBy(1 / 1.25); });
    action("maisZoom", QStringLiteral("+"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
           [this] { zoomBy(1.25); });
    bar->addSeparator();
    action("imprimir", QStringLiteral("&Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P),
           [this] { guarded([this] { printWithDialog(model_, this, copies_); }); });
    // Where the file went is said as every outcome is, in the window in use: the preview, where
    // the clerk asked for it, whichever window the file dialog left active.
    const auto exporter = [this](QString (*to)(const PageModel&, QWidget*)) {
        // The slot outlives this constructor, so it keeps its own copy of the function pointer. An
        // empty answer means cancelled or already reported, and nothing is announced.
        return [this, to] {
            guarded([this, to] {
                if (const QString said = to(model_, this); !said.isEmpty())
                    Session::instance().tellDone(said);
            });
        };
    };
    action("exportarPdf", QStringLiteral("Exportar para &PDF"), QKeySequence(),
           exporter(exportPdf));
    if (offerTextExport)
        action("exportarTexto", QStringLiteral("Exportar para &Texto"), QKeySequence(),
               exporter(exportTextFile));

    // The view keeps a reference, so it gets the dialog's own copy of the model and not the
    // constructor's argument, which may be gone while the window is open.
    view_ = new PageView(model_, this);
    view_->setObjectName(QStringLiteral("pagina_visual"));
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
    layout->addWidget(status_);

    idle_ = new QTimer(this);
    idle_->setSingleShot(true);
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this, &ReportPreview::layOutWhileIdle);
    // Comes last because it already uses the view, the label, the status bar and the timer; it
    // also sets the idle layout going.
    showPage(0);
}

bool ReportPreview::guarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // A slice still pending is cancelled before the message goes up.
        idle_->stop();
        dialogs::error(QString::fromStdString(e.what()), this);
        return false;
    }
}

bool ReportPreview::showPage(qsizetype index) {
    bool exists = false;
    // Two ways to fail, one outcome: whether the lookup throws or the page does not exist,
    // current_ keeps its value and the caption is refreshed.
    if (!guarded([&] { exists = model_.pages.has(index); }) || !exists) {
        updateCaption();
        return false;
    }
    current_ = index;
    // A page that exists but cannot be read still becomes the current one: the error is shown and
    // the result is true.
    guarded([this] { view_->setPage(current_); });
    updateCaption();
    return true;
}

void ReportPreview::showLastPage() {
    if (model_.pages.complete()) {
        showPage(model_.pages.laidOut() - 1);
        return;
    }
    // Laid out a slice at a time while the window answers: the whole of a long report takes
    // seconds.
    toLastPage_ = true;
    // A new request for the end lifts an earlier Esc; without this, updateCaption would not start
    // the timer and the jump would wait forever.
    stopped_ = false;
    updateCaption();
}

void ReportPreview::showPageAsked(qsizetype index) {
    if (toLastPage_) {
        // The wait is dropped even when the page asked for does not exist; otherwise the finished
        // layout would later pull the reader away to the last page.
        toLastPage_ = false;
        status_->clearMessage();
    }
    showPage(index);
}

void ReportPreview::stopLayout() {
    toLastPage_ = false;
    // Stopping the timer is not enough, since the next change of page calls updateCaption, which
    // would start it again.
    stopped_ = true;
    idle_->stop();
    status_->showMessage(
        QStringLiteral("Paginação interrompida: %1 páginas prontas.").arg(model_.pages.laidOut()));
}

void ReportPreview::layOutWhileIdle() {
    if (stopped_)
        return;
    // One slice, then the window answers again.
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    guarded([&] {
        // The time is checked after a page is done, so a slice overruns by up to one page and a
        // limit of 0 still makes progress.
        do
            more = model_.pages.layOutMore(1);
        while (more && slice.elapsed() < sliceMs_);
    });
    if (model_.pages.complete()) {
        // The texts that waited for the page count have it now.
        const bool last = std::exchange(toLastPage_, false);
        if (last)
            status_->clearMessage();
        // Showing the current page again is what repaints it with the final count. The layout is
        // complete by now, so the caption update inside does not start the timer again.
        showPage(last ? model_.pages.laidOut() - 1 : current_);
        return;
    }
    updateCaption();
}

void ReportPreview::updateCaption() {
    QString text = QStringLiteral("Página ") + QString::number(current_ + 1);
    if (model_.pages.complete())
        text += QStringLiteral(" de ") + QString::number(model_.pages.laidOut());
    pageLabel_->setText(text);
    if (toLastPage_)
        status_->showMessage(
            QStringLiteral("Paginando até a última página: %1 páginas prontas (Esc interrompe)")
                .arg(model_.pages.laidOut()));
    // The timer fires once per start, so this line is what keeps the layout going from slice to
    // slice.
    if (!model_.pages.complete() && !stopped_)
        idle_->start();
}

void ReportPreview::zoomBy(double factor) {
    view_->setZoom(view_->zoom() * factor);
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button of the bar that has the keyboard.
        if (auto* button = qobject_cast<QToolButton*>(focusWidget())) {
            button->click();
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    case Qt::Key_Home:
        showPageAsked(0);
        return;
    case Qt::Key_End:
        showLastPage();
        return;
    case Qt::Key_Escape:
        // The first Esc stops the way to the last page; the next one leaves the window.
        if (toLastPage_) {
            stopLayout();
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace printing::report
