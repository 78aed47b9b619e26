#pragma once

#include "core/fixed.h"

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

// A quantity that a ledger or counter posts (litres, a meter or odometer reading, km, a stock
// quantity) is never negative: its field refuses one when it is left
// (EditControl::setAcceptsNegative(false)) and its write refuses it again, whatever filled the
// form, with this message on that field.
inline const QString NegativeQuantity = QStringLiteral("O valor não pode ser negativo.");

// A quantity of a record and the field that shows it.
struct Quantity {
    Fixed value;
    const char* field;
};
// The first of `quantities` below zero, refused on its field.
std::optional<Refusal> refuseNegative(std::initializer_list<Quantity> quantities, int tab = -1);
