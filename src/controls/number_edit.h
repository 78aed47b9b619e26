#pragma once

#include "controls/edit_control.h"

#include <QStringView>

// What the two number fields share: right-aligned, digits and "-" typed, the value read from the
// text and shown again when the field is left.
class NumberEdit : public EditControl {
    Q_OBJECT

public:
    // Shows the value.
    virtual void MostraValor() = 0;
    // Takes the value from the text; beeps and keeps the previous value when it does not convert.
    virtual void LeTexto() = 0;

protected:
    NumberEdit(QWidget* parent, int width);

    // The characters of `text` that are digits or among `others`.
    static QString numberChars(const QString& text, QStringView others);
    // Digits, "-", backspace and Enter go on; anything else is discarded.
    QChar filterKey(QChar typed) const override;
};

// A number field holding a T. value() follows what was typed only once the field has been left.
template <class T> class NumberEditOf : public NumberEdit {
public:
    T value() const { return value_; }
    // Stores and shows a different value; the value already stored changes nothing, not even
    // the text.
    void setValue(T value) {
        if (value == value_)
            return;
        value_ = value;
        MostraValor();
    }
    // Stores and shows `value` over whatever the field shows, a number typed and not yet left
    // too: a form's clear.
    void resetTo(T value) {
        value_ = value;
        MostraValor();
    }

protected:
    using NumberEdit::NumberEdit;

    void showValue() override { MostraValor(); }

    // The text read; more digits than the field holds, or a negative value where none is
    // accepted, are refused and the previous value comes back. Either way the value is shown
    // again.
    bool normalise() override {
        if (digitsBeyondLength()) {
            MostraValor();
            refuseDigitsBeyondLength();
            return false;
        }
        const T before = value_;
        LeTexto();
        const bool refused = !acceptsNegative() && value_ < T();
        if (refused)
            value_ = before;
        MostraValor();
        if (refused)
            refuseNegative();
        return !refused;
    }

    T value_{};
};
