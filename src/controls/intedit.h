#pragma once

#include "controls/number_edit.h"

#include <optional>

// A right-aligned field for a whole number. value() follows what was typed only once the field
// has been left.
class TIntEdit : public NumberEditOf<qint32> {
    Q_OBJECT
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)

public:
    explicit TIntEdit(QWidget* parent = nullptr);

    // Kept for the forms that set it; the number is always shown plainly.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& mask) { displayFormat_ = mask; }

    void MostraValor() override;
    void LeTexto() override;
    // Digits, "-" and "." are read; anything but an optional "-" in front and digits fails.
    static std::optional<qint32> parse(const QString& text);
    // An integer code (a type, an order or sequence number): at most `digits` digits, never
    // negative.
    void setCodeDigits(int digits) {
        setMaxLength(digits);
        setAcceptsNegative(false);
    }

protected:
    bool countsDigits() const override { return true; }

private:
    QString displayFormat_ = QStringLiteral("0");
};
