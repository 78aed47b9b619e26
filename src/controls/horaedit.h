#pragma once

#include "controls/edit_control.h"

#include <optional>

// A time field hh:mm checked on exit. Tag 0: time of day (hours 00-23); tag 2: required time of
// day, where "99:99" is also taken; any other tag: a duration (hours 00-99). A refused time
// (25:99) says so, empties the field and keeps the focus, and the form still hears of the exit.
class THoraEdit : public EditControl {
    Q_OBJECT

public:
    static inline const QString Blank = QStringLiteral("  :  ");
    static inline const QString Refused = QStringLiteral("Hora informada, incoerente...");

    explicit THoraEdit(QWidget* parent = nullptr);

    // The exit rule on its own: the finished text, or nothing when the time is refused.
    static std::optional<QString> checked(const QString& text, int tag);

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override;
};
