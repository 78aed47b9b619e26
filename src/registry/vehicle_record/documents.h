#pragma once

#include "core/refusal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Scanned documents of a vehicle (MANIMAGE_DOC), kept as PDF files in the database.
namespace registry {

// The type list: "code (two characters) description" per MANDOCTIPO row, in code order.
QStringList documentTypeItems(db::Database& db);
// The type code of a list item (its first two characters); nothing when it has none.
std::optional<int> documentTypeOfItem(const QString& item);

struct StoredDocument {
    int seq = 0;
    QString type; // DT_DES
    // The size of the stored file: what tells a document stored again under the same sequence
    // and type from the one listed.
    qint64 bytes = 0;
    bool operator==(const StoredDocument&) const = default;
};
// The vehicle's documents of the company in sequence order; a document whose type is gone is
// not listed.
QList<StoredDocument> listDocuments(db::Database& db, const QString& company,
                                    const QString& vehicle);

// The sequence the next document of the vehicle gets: the largest one plus 1, or 1; taken under
// the lock of the caller's writing transaction (db::nextNumber).
int nextDocumentSequence(db::Database& db, const QString& company, const QString& vehicle);

// The largest document stored: scans of a few pages are far smaller.
inline constexpr qint64 DocumentLimit = 32 * 1024 * 1024;
inline const QString DocumentTooLarge =
    QStringLiteral("O documento tem mais de 32 MB; não foi gravado.");
inline const QString DocumentNotPdf =
    QStringLiteral("O arquivo não é um documento PDF; não foi gravado.");
inline const QString StoredDocumentNotPdf =
    QStringLiteral("O documento gravado não é um arquivo PDF; não foi aberto.");
inline const QString DocumentNotStored = QStringLiteral("Falha gravando imagem.");

// Whether the bytes are a PDF file: its signature within the first 1024 bytes, where readers
// look for it. The desktop opens a stored document as a PDF.
bool isPdf(const QByteArray& bytes);

// Stores the file whole under the next sequence (taken inside the writing transaction). Returns
// the sequence; nothing when the file cannot be read, is past DocumentLimit or no PDF (with
// *refusal set to DocumentTooLarge or DocumentNotPdf), or the row cannot be inserted (a database
// error has shown its notice first), and then nothing is stored.
std::optional<int> storeDocument(db::Database& db, const QString& company, const QString& vehicle,
                                 int type, const QString& path, QString* refusal = nullptr);

// Deletes the document listed as `loaded` while it is still stored so; otherwise refused with
// changedElsewhere, deleting nothing.
std::optional<Refusal> deleteDocument(db::Database& db, const QString& company,
                                      const QString& vehicle, const StoredDocument& loaded);

// The stored file of one document; empty when the row is missing or holds nothing.
QByteArray documentBytes(db::Database& db, const QString& company, const QString& vehicle, int seq);

} // namespace registry
