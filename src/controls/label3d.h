#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPoint>

// A caption drawn engraved, raised or with a drop shadow, which tells when the pointer leaves it.
class TMyLabel3D : public QLabel {
    Q_OBJECT
    Q_PROPERTY(T3DEffect AStyle3D READ AStyle3D WRITE setAStyle3D)
    Q_PROPERTY(QColor AShadeRightBottom READ AShadeRightBottom WRITE setAShadeRightBottom)
    Q_PROPERTY(QColor AShadeLeftTop READ AShadeLeftTop WRITE setAShadeLeftTop)
    Q_PROPERTY(int AHShadeOffSet READ AHShadeOffSet WRITE setAHShadeOffSet)
    Q_PROPERTY(int AVShadeOffSet READ AVShadeOffSet WRITE setAVShadeOffSet)
    Q_PROPERTY(bool AShadeLTSet READ AShadeLTSet WRITE setAShadeLTSet)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool ShowAccelChar READ showAccelChar WRITE setShowAccelChar)

public:
    enum T3DEffect { Normal3d, Resit3d, Raised3d, Shadowed3d };
    Q_ENUM(T3DEffect)

    // One pass of the text: where it is drawn, relative to its place, and in which colour.
    struct Layer {
        QPoint offset;
        QColor color;
        bool operator==(const Layer&) const = default;
    };

    explicit TMyLabel3D(QWidget* parent = nullptr);
    explicit TMyLabel3D(const QString& text, QWidget* parent = nullptr);

    T3DEffect AStyle3D() const { return style_; }
    void setAStyle3D(T3DEffect style);
    QColor AShadeRightBottom() const { return rightBottom_; }
    void setAShadeRightBottom(const QColor& color);
    QColor AShadeLeftTop() const { return leftTop_; }
    void setAShadeLeftTop(const QColor& color);
    int AHShadeOffSet() const { return hOffset_; }
    void setAHShadeOffSet(int offset);
    int AVShadeOffSet() const { return vOffset_; }
    void setAVShadeOffSet(int offset);
    // While set, the left-top shade is held white; clearing it brings back the colour it had.
    bool AShadeLTSet() const { return ltSet_; }
    void setAShadeLTSet(bool set);
    // A transparent label does not fill its background.
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    // When off, "&" is drawn as a plain character rather than underlining the next one.
    bool showAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool show);

    // The passes that paint the text, in drawing order: the shades, then the text itself in the
    // font colour (the disabled-text colour when the label is disabled).
    QList<Layer> layers() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void mouseOut();
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int textFlags() const;
    T3DEffect style_ = Normal3d;
    QColor rightBottom_{0x80, 0x80, 0x80};
    QColor leftTop_{Qt::white};
    QColor savedLeftTop_{Qt::white};
    int hOffset_ = 5;
    int vOffset_ = -5;
    bool ltSet_ = false;
    bool transparent_ = true;
    bool showAccelChar_ = true;
    bool holdingMouse_ = false;
};
