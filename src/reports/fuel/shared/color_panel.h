#pragma once

#include <QColor>
#include <QFrame>

// A coloured panel the user recolours by double-clicking it: the colour dialog opens preset to
// the panel's colour; OK gives the panel the chosen colour.
namespace reports::fuel {

class ColorPanel : public QFrame {
    Q_OBJECT
public:
    ColorPanel(const QString& name, const QString& hint, const QColor& color,
               QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // The double-click: the dialog, then picked() whatever the answer.
    void choose();

signals:
    void picked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor color_;
};

} // namespace reports::fuel
