/*
 * Checks values before a write and returns a refusal for the first one that fails, or nothing when
 * they pass. The list versions stop at the first failure, so the order of the entries decides
 * which field is named.
 */
#include "core/refusal.h"

std::optional<Refusal> refuseTooLong(const QString& field, const QString& caption,
                                     const QString& text, int width, int tab) {
    // Trailing blanks are the padding of a fixed-width code, not content.
    QString t = text;
    // Only blanks at the end are dropped: with width 3, "AB  " passes as two characters while "
    // AB" is refused.
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    if (t.size() <= width)
        return std::nullopt;
    return Refusal{field, caption + QStringLiteral(" aceita no máximo %1 caracteres.").arg(width),
                   tab};
}

std::optional<Refusal> refuseFirstTooLong(std::initializer_list<TextWidth> texts, int tab) {
    for (const TextWidth& t : texts)
        if (auto r = refuseTooLong(QString::fromLatin1(t.field), QString::fromUtf8(t.caption),
                                   t.value->trimmed(), t.width, tab))
            return r;
    return std::nullopt;
}

std::optional<Refusal> refuseNegative(std::initializer_list<Quantity> quantities, int tab) {
    for (const Quantity& q : quantities)
        if (q.value < Fixed())
            return Refusal{QString::fromLatin1(q.field), NegativeQuantity, tab};
    return std::nullopt;
}
