/*
 * Recognises blank supplier fields, completes typed codes to the form of their mask, and looks a
 * supplier up by exactly the code given.
 */
#include "registry/shared/supplier_code.h"

#include "core/generic.h"
#include "db/query.h"

namespace registry {

bool supplierBlank(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'-')
            return false;
    return true;
}

std::optional<QString> completeSupplierCode(const QString& typed, const QString& mask) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed == u"-")
        return std::nullopt;
    if (mask == LetterSupplierMask) {
        const QString t = typed.toUpper();
        // Positions count here, so `typed` is used untrimmed: the first two characters are kept
        // and at most four after them are filled, "a-12" giving "A-0012".
        return t.left(2) + generic::preenche_zeros(t.mid(2, 4), 4);
    }
    if (mask == DigitSupplierMask)
        return generic::preenche_zeros(typed, 6);
    return trimmed;
}

std::optional<QString> supplierName(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_NO FROM ESTFORNE WHERE F_CO = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

} // namespace registry
