#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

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

// A text of a record: the field that shows it, its caption and its column's width.
struct TextWidth {
    const QString* value;
    const char* field;
    const char* caption;
    int width;
};
// The first of `texts`, trimmed, that does not fit its column.
std::optional<Refusal> refuseFirstTooLong(std::initializer_list<TextWidth> texts, int tab = -1);

// A deletion that found nothing: the record went from another workstation after it was loaded.
inline const QString AlreadyDeleted =
    QStringLiteral("Registro não encontrado: já excluído em outra estação.");
