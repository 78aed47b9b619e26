#pragma once

#include "controls/number_edit.h"
#include "core/fixed.h"

#include <optional>

// A right-aligned field for a decimal number, shown through a display mask. value() follows what
// was typed only once the field has been left.
class TCurrencyEdit : public NumberEditOf<Fixed> {
    Q_OBJECT
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)

public:
    explicit TCurrencyEdit(QWidget* parent = nullptr);

    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& mask);

    // Shows the value through the display mask.
    void MostraValor() override;
    void LeTexto() override;
    // The reading on its own: negative when the text holds "-" or "(", then only the digits and
    // "." count.
    static std::optional<Fixed> parse(const QString& text);

protected:
    QChar filterKey(QChar typed) const override;
    QString sanitize(const QString& text) const override;

private:
    QString displayFormat_ = QStringLiteral(",0.00;(,0.00)");
};
