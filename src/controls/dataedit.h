#pragma once

#include "controls/edit_control.h"

#include <QDate>
#include <optional>

// A date field dd/mm/yyyy. On exit a partly typed date is completed with the current month and
// year, a two-digit year gets its century (51..99 -> 1900s, 00..50 -> 2000s) and an impossible
// date is refused. With tag 0 a field left empty receives today's date; any other tag leaves it
// empty (optional dates).
class TDataEdit : public EditControl {
    Q_OBJECT

public:
    static inline const QString Blank = QStringLiteral("  /  /    ");

    explicit TDataEdit(QWidget* parent = nullptr);

    // The exit rule on its own: the finished text, or nothing when the date is refused.
    static std::optional<QString> completed(const QString& text, int tag, const QDate& today);

protected:
    QChar filterKey(QChar typed) const override;
    bool normalise() override;
};
