#pragma once

#include "printing/report_model.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QTimer;

namespace printing::report {

class PageView;

// The preview of a laid-out report: one page at a time, drawn when shown. A report laid out
// lazily goes on being laid out while the window is idle, so that its page count appears without
// holding up the first page.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs `work` and shows what it throws; false when it threw.
    bool guarded(const std::function<void()>& work);
    void layOutWhileIdle();
    void updateCaption();
    void zoomBy(double factor);

    PageModel model_;
    qsizetype current_ = 0;
    int copies_ = 1;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QTimer* idle_;
};

} // namespace printing::report
