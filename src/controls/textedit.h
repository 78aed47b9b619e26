#pragma once

#include "controls/edit_control.h"

// A one-line field for codes. With tag 0 only digits can be typed; any other tag takes free text.
// On exit the text is trimmed and zero-filled to maxLength: zeros in front, or behind when the
// tag is negative. A numeric code longer than maxLength is refused and the text it had comes
// back.
class TTextEdit : public EditControl {
    Q_OBJECT

public:
    explicit TTextEdit(QWidget* parent = nullptr);

    // The exit normalisation on its own: trim, then zero-fill.
    static QString zeroFilled(const QString& text, int maxLength, int tag);

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override;
    // A numeric code counts its digits against its length.
    bool countsDigits() const override { return tag() == 0; }
};
