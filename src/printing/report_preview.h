#pragma once

#include "printing/report_model.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QStatusBar;
class QTimer;

namespace printing::report {

class PageView;

// The preview of a laid-out report: one page at a time, drawn when shown. A report laid out
// lazily goes on being laid out while the window is idle, a slice at a time, so that its page
// count appears without holding up the first page. The last page, asked for before it is laid
// out, is shown once it is: meanwhile the status bar tells how far the layout has come, the keys
// answer, and Esc stops it.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const PageModel& model, QWidget* parent = nullptr, bool offerTextExport = false);

    const PageModel& model() const { return model_; }
    // The page shown, from 0.
    qsizetype currentPage() const { return current_; }
    // Shows the page (from 0) when it exists; false otherwise.
    bool showPage(qsizetype index);
    // The copies its "Imprimir" proposes.
    void setCopyCount(int copies) { copies_ = copies; }
    // Shows the last page, now when the report is laid out to its end, else once it is.
    void showLastPage();
    // Whether the last page was asked for and waits for the layout.
    bool waitingForLastPage() const { return toLastPage_; }
    // How long the window lays out before it answers again; at least one page a slice. Tests
    // make it short.
    void setLayoutSlice(int milliseconds) { sliceMs_ = milliseconds; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs `work` and shows what it throws; false when it threw.
    bool guarded(const std::function<void()>& work);
    void layOutWhileIdle();
    // Leaves the way to the last page and lays out no further until a page past it is asked for.
    void stopLayout();
    // The clerk went to another page: the last page no longer waits for the layout.
    void showPageAsked(qsizetype index);
    void updateCaption();
    void zoomBy(double factor);

    PageModel model_;
    qsizetype current_ = 0;
    int copies_ = 1;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QStatusBar* status_;
    QTimer* idle_;
    int sliceMs_ = 100;
    bool toLastPage_ = false;
    bool stopped_ = false;
};

} // namespace printing::report
