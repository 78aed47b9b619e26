#pragma once

#include "controls/edit_control.h"

#include <optional>

// A right-aligned field for a whole number. value() follows what was typed only once the field
// has been left.
class TIntEdit : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)

public:
    explicit TIntEdit(QWidget* parent = nullptr);

    qint32 value() const { return value_; }
    // Stores and shows a different value; the value already stored changes nothing.
    void setValue(qint32 value);
    // Kept for the forms that set it; the number is always shown plainly.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& mask) { displayFormat_ = mask; }

    void MostraValor();
    // Takes the value from the text; beeps and keeps the previous value when it does not convert.
    void LeTexto();
    // Digits, "-" and "." are read; anything but an optional "-" in front and digits fails.
    static std::optional<qint32> parse(const QString& text);

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override;

private:
    qint32 value_ = 0;
    QString displayFormat_ = QStringLiteral("0");
};
