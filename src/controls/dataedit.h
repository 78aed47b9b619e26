#pragma once

#include "controls/edit_control.h"

#include <QDate>
#include <optional>

// A date field of three parts in the order of the display format (generic::formato_data: day,
// month and year; month first for "MM/dd/yyyy"). On exit a partly typed date is completed with
// the current month and year, a two-digit year gets its century (51..99 -> 1900s, 00..50 ->
// 2000s) and an impossible date is refused. With tag 0 a field left empty receives today's date;
// any other tag leaves it empty (optional dates). Forms read and write the date through date()
// and setDate(), never through the text.
class TDataEdit : public EditControl {
    Q_OBJECT

public:
    static inline const QString Blank = QStringLiteral("  /  /    ");

    explicit TDataEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the field is blank or holds no whole date.
    QDate date() const;
    // Shows the date in the display format; an invalid date empties the field.
    void setDate(const QDate& date);

    // The exit rule on its own: the finished text, or nothing when the date is refused.
    static std::optional<QString> completed(const QString& text, int tag, const QDate& today);
    // The date a text of the field holds, completed as on exit when `today` is valid.
    static std::optional<QDate> read(const QString& text, const QDate& today = {});

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override;
};
