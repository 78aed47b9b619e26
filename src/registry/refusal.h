#pragma once

#include <QString>
#include <optional>

namespace registry {

// Why a write was refused before it reached the database: the message to show and the
// objectName of the field to focus (and, on tabbed forms, the tab that holds it).
struct Refusal {
    QString field;
    QString message;
    int tab = -1;
    bool operator==(const Refusal&) const = default;
};

// A text that does not fit its column is refused rather than cut or failed on by the server.
std::optional<Refusal> refuseTooLong(const QString& field, const QString& caption,
                                     const QString& text, int width, int tab = -1);

} // namespace registry
