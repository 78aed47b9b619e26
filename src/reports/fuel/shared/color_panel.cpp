/*
 * Shows a colour as a small framed panel; each change goes through setColor(), which keeps color_
 * and the painted palette in step.
 */
#include "reports/fuel/shared/color_panel.h"

#include "core/dialogs.h"

#include <QColorDialog>

namespace reports::fuel {

ColorPanel::ColorPanel(const QString& name, const QString& hint, const QColor& color,
                       QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setToolTip(hint);
    setFrameShape(QFrame::Box);
    setFixedSize(20, 18);
    // Without this a plain frame would not paint the Window colour that setColor() puts in the
    // palette.
    setAutoFillBackground(true);
    setColor(color);
}

void ColorPanel::setColor(const QColor& color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void ColorPanel::choose() {
    QColorDialog cd(color_, this);
    cd.setObjectName(QStringLiteral("cd"));
    // Any other answer leaves the colour as it was.
    if (dialogs::execModal(&cd) == QDialog::Accepted)
        setColor(cd.selectedColor());
    emit picked();
}

void ColorPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    choose();
}

} // namespace reports::fuel
