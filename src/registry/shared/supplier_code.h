#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace registry {

// The two edit masks of supplier fields (`mascara_fornecedor`).
inline const QString LetterSupplierMask = QStringLiteral(">c-9999;1; ");
inline const QString DigitSupplierMask = QStringLiteral("999999;1; ");

// True when a supplier field holds only the blanks and literals of its mask.
bool supplierBlank(const QString& text);

// A supplier code as typed, completed by the mask: ">c-9999" keeps the letter and its hyphen and
// zero-fills the four digits ("A-12" -> "A-0012"); "999999" zero-fills the whole code to six
// ("12" -> "000012"). Nothing for a blank field (empty or "-"), which is not looked up.
std::optional<QString> completeSupplierCode(const QString& typed, const QString& mask);

// The supplier's name (ESTFORNE), nothing when the code is not there.
std::optional<QString> supplierName(db::Database& db, const QString& code);

inline const QString SupplierNotFound = QStringLiteral("Atenção !  Fornecedor não encontrado");

} // namespace registry
