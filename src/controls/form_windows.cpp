/*
 * Decides from a window's type and class whether the form rules touch it, and marks exempt
 * controls with a dynamic property on the control itself, so no separate table is kept.
 */
#include "controls/form_windows.h"

#include <QVariant>
#include <QWidget>

namespace formrules {

namespace {

constexpr const char* NotTypedProperty = "formrules_notTyped";

} // namespace

bool appliesTo(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    // inherits() compares class names up the whole inheritance chain, so a window derived from one
    // of these is left out too.
    for (const char* qtOwn :
         {"QMainWindow", "QMessageBox", "QFileDialog", "QProgressDialog", "QInputDialog",
          "QColorDialog", "QFontDialog", "QErrorMessage", "QPrintDialog", "QPageSetupDialog",
          "QPrintPreviewDialog", "printing::report::ReportPreview"})
        if (window->inherits(qtOwn))
            return false;
    return true;
}

void setNotTyped(QWidget* control) {
    control->setProperty(NotTypedProperty, true);
}

bool notTyped(const QWidget* control) {
    return control->property(NotTypedProperty).toBool();
}

} // namespace formrules
