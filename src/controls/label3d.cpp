/*
 * Draws a caption with a relief or shadow by painting the same text up to three times at small
 * offsets. The setters store style, colours and offsets and ask for a repaint; layers() turns them
 * into an ordered list that paintEvent() draws. textFlags() serves both painting and sizeHint(),
 * so the two treat mnemonics and wrapping alike. The mouse handlers report clicks, and hold a
 * mouse grab from the first move until the pointer is seen outside.
 */
#include "controls/label3d.h"

#include <QMouseEvent>
#include <QPainter>

TMyLabel3D::TMyLabel3D(QWidget* parent)
    : QLabel(parent) {
    setAutoFillBackground(false);
    // Movements without a button pressed must reach the label to notice the pointer leaving.
    setMouseTracking(true);
}

TMyLabel3D::TMyLabel3D(const QString& text, QWidget* parent)
    : TMyLabel3D(parent) {
    setText(text);
}

void TMyLabel3D::setAStyle3D(T3DEffect style) {
    if (style == style_)
        return;
    style_ = style;
    update();
}

void TMyLabel3D::setAShadeRightBottom(const QColor& color) {
    if (color == rightBottom_)
        return;
    rightBottom_ = color;
    update();
}

void TMyLabel3D::setAShadeLeftTop(const QColor& color) {
    // While ltSet_ is on the colour stays white, and one given here is dropped, not kept for
    // later.
    if (color == leftTop_ || ltSet_)
        return;
    leftTop_ = color;
    update();
}

void TMyLabel3D::setAHShadeOffSet(int offset) {
    if (offset == hOffset_)
        return;
    hOffset_ = offset;
    update();
}

void TMyLabel3D::setAVShadeOffSet(int offset) {
    if (offset == vOffset_)
        return;
    vOffset_ = offset;
    update();
}

void TMyLabel3D::setAShadeLTSet(bool set) {
    // Only a real change swaps colours: a second call with true would otherwise save white over
    // the colour to restore.
    if (set != ltSet_) {
        ltSet_ = set;
        if (set) {
            savedLeftTop_ = leftTop_;
            leftTop_ = Qt::white;
        } else {
            leftTop_ = savedLeftTop_;
        }
    }
    update();
}

void TMyLabel3D::setTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    update();
}

void TMyLabel3D::setShowAccelChar(bool show) {
    if (show == showAccelChar_)
        return;
    showAccelChar_ = show;
    // The flag alters what sizeHint() measures, so the layout must ask again.
    updateGeometry();
    update();
}

QList<TMyLabel3D::Layer> TMyLabel3D::layers() const {
    QList<Layer> out;
    // Both relief styles use the same two offsets; only the swapped colours tell them apart.
    // Raised3d puts rightBottom_ at (1, 1) and leftTop_ at (-1, -1), Resit3d the reverse.
    const QColor first = style_ == Resit3d ? leftTop_ : rightBottom_;
    const QColor second = style_ == Resit3d ? rightBottom_ : leftTop_;
    switch (style_) {
    case Resit3d:
    case Raised3d:
        out << Layer{{1, 1}, first} << Layer{{-1, -1}, second};
        break;
    case Shadowed3d:
        // The only style that reads the offsets: 3 and 2 put the shadow 3 pixels right and 2 down.
        out << Layer{{hOffset_, vOffset_}, first};
        break;
    case Normal3d:
        break;
    }
    // The caption itself comes last, so it is painted over its shades.
    out << Layer{{0, 0},
                 isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                             : palette().color(QPalette::Disabled, QPalette::WindowText)};
    return out;
}

int TMyLabel3D::textFlags() const {
    int flags = int(alignment()) | Qt::TextExpandTabs | Qt::TextWordWrap;
    if (showAccelChar_)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize TMyLabel3D::sizeHint() const {
    // An empty caption (or a lone accelerator mark) is measured as one blank.
    QString t = text();
    if (t.isEmpty() || (showAccelChar_ && t == u"&"))
        t = QStringLiteral(" ");
    const QMargins m = contentsMargins();
    // Measured on one line: the width the layout gives it now is no measure of the caption.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000),
                                               textFlags() & ~Qt::AlignVertical_Mask, t);
    return r.size().grownBy(m) + QSize(1, 1);
}

void TMyLabel3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = contentsRect();
    if (!transparent_)
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    for (const Layer& l : layers()) {
        p.setPen(l.color);
        p.drawText(area.translated(l.offset), textFlags(), text());
    }
}

void TMyLabel3D::mouseMoveEvent(QMouseEvent* event) {
    // Without the grab, moves outside the label would not arrive and the test below could not see
    // the pointer leave.
    if (!holdingMouse_) {
        grabMouse();
        holdingMouse_ = true;
    }
    const QPoint pos = event->position().toPoint();
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height()) {
        releaseMouse();
        holdingMouse_ = false;
        emit mouseOut();
    }
    event->accept();
}

void TMyLabel3D::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the label and released there is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TMyLabel3D::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
