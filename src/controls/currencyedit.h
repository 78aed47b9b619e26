#pragma once

#include "controls/edit_control.h"
#include "core/fixed.h"

#include <optional>

// A right-aligned field for a decimal number, shown through a display mask. value() follows what
// was typed only once the field has been left.
class TCurrencyEdit : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)

public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    Fixed value() const { return value_; }
    // Stores and shows a different value; the value already stored changes nothing, not even
    // the text.
    void setValue(Fixed value);
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& mask);

    // Shows the value through the display mask.
    void MostraValor();
    // Takes the value from the text; beeps and keeps the previous value when it does not convert.
    void LeTexto();
    // The reading on its own: negative when the text holds "-" or "(", then only the digits and
    // "." count.
    static std::optional<Fixed> parse(const QString& text);

protected:
    QChar filterKey(QChar typed) const override;
    QString sanitize(const QString& text) const override;
    bool normalise() override;

private:
    Fixed value_;
    QString displayFormat_ = QStringLiteral(",0.00;(,0.00)");
};
