/*
 * Reads and writes the scanned documents of a vehicle and the list of their types. Company and
 * vehicle codes are trimmed before each query, so padded codes from a form find the same rows. The
 * two writing paths each run in one transaction: storing takes the next number and inserts under
 * it, while deleting locks the row, compares it with what the list showed and only then removes
 * it. A path that returns early never reaches commit().
 */
#include "registry/vehicle_record/documents.h"

#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/stored_record.h"

#include <QFile>

namespace registry {

QStringList documentTypeItems(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT DT_COD, DT_DES FROM MANDOCTIPO ORDER BY DT_COD"));
    QStringList items;
    // The code is padded to two characters and followed by a space: 7 gives "7", two spaces and
    // the description, 12 gives "12", one space and the description. documentTypeOfItem() relies
    // on this width.
    while (q.next())
        items << QString::number(q.integer(0)).leftJustified(2, u' ') + u' ' + q.text(1);
    return items;
}

std::optional<int> documentTypeOfItem(const QString& item) {
    bool ok = false;
    // An item for type 7 yields "7 ", trimmed to 7. An empty item leaves nothing to convert, so ok
    // becomes false.
    const int code = item.left(2).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

QList<StoredDocument> listDocuments(db::Database& db, const QString& company,
                                    const QString& vehicle) {
    db::Query q(db);
    // Only the length of each file is selected, which keeps the scans themselves out of the list.
    // The inner join is what leaves out documents without a type row.
    q.exec(QStringLiteral("SELECT D.ID_SEQ, T.DT_DES, LENGTH(D.ID_IMA) FROM MANIMAGE_DOC D JOIN "
                          "MANDOCTIPO T ON T.DT_COD = D.ID_TIP WHERE D.ID_EMP = ? AND D.ID_COD = ? "
                          "ORDER BY D.ID_COD, D.ID_SEQ"),
           {company.trimmed(), vehicle.trimmed()});
    QList<StoredDocument> list;
    while (q.next())
        list.append({int(q.integer(0)), q.text(1), q.integer(2)});
    return list;
}

namespace {

// The document of that sequence as the list shows it, its row locked for the write.
std::optional<StoredDocument> lockedDocument(db::Database& db, const QString& company,
                                             const QString& vehicle, int seq) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ID_TIP, LENGTH(ID_IMA) FROM MANIMAGE_DOC WHERE ID_EMP = ? AND "
                          "ID_COD = ? AND ID_SEQ = ?") +
               lockClause(db, RowRead::Locked),
           {company.trimmed(), vehicle.trimmed(), seq});
    if (!q.next())
        return std::nullopt;
    const qint64 bytes = q.integer(1);
    // The type is read by a second query, so the lock clause above applies to the document row
    // alone. A missing type gives nothing, in line with listDocuments(), which would not show such
    // a document either.
    db::Query type(db);
    type.exec(QStringLiteral("SELECT DT_DES FROM MANDOCTIPO WHERE DT_COD = ?"), {q.integer(0)});
    if (!type.next())
        return std::nullopt;
    return StoredDocument{seq, type.text(0), bytes};
}

} // namespace

int nextDocumentSequence(db::Database& db, const QString& company, const QString& vehicle) {
    // Under the lock of the writing transaction: two workstations never take the same number.
    return int(db::nextNumber(db, QStringLiteral("MANIMAGE_DOC"), QStringLiteral("ID_SEQ"),
                              QStringLiteral("ID_EMP = ? AND ID_COD = ?"),
                              {company.trimmed(), vehicle.trimmed()}));
}

bool isPdf(const QByteArray& bytes) {
    // The whole signature must lie within the first 1024 bytes: its five characters may start at
    // offset 1019 at the latest.
    return bytes.left(1024).contains("%PDF-");
}

std::optional<int> storeDocument(db::Database& db, const QString& company, const QString& vehicle,
                                 int type, const QString& path, QString* refusal) {
    // Returns nullopt itself, so a refusal is a single return statement, and callers that pass no
    // refusal pointer still get the empty result.
    const auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    QFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > DocumentLimit)
        return refuse(DocumentTooLarge);
    // Never past the limit, should the file grow meanwhile.
    const QByteArray bytes = file.read(DocumentLimit + 1);
    // read() returns an empty array on failure as well as for an empty file; the error state tells
    // the two apart.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The read asks for one byte more than the limit of 33554432, so a result of 33554433 bytes
    // proves the file is too large even if size() said otherwise.
    if (bytes.size() > DocumentLimit)
        return refuse(DocumentTooLarge);
    if (!isPdf(bytes))
        return refuse(DocumentNotPdf);
    try {
        // Opened before the number is taken, since nextDocumentSequence() depends on the lock of
        // this transaction, which has to last until the row is in.
        db::Transaction t(db);
        const int seq = nextDocumentSequence(db, company, vehicle);
        db::Query q(db);
        q.prepare(QStringLiteral("INSERT INTO MANIMAGE_DOC (ID_EMP, ID_COD, ID_SEQ, ID_TIP, "
                                 "ID_IMA) VALUES (?, ?, ?, ?, ?)"));
        q.bind(company.trimmed()).bind(vehicle.trimmed()).bind(seq).bind(type);
        q.bind(QVariant(bytes));
        q.exec();
        t.commit();
        return seq;
    } catch (const db::DbError&) {
        // The notice (or, for a key clash, the form's DocumentNotStored) reports it.
        return std::nullopt;
    }
}

std::optional<Refusal> deleteDocument(db::Database& db, const QString& company,
                                      const QString& vehicle, const StoredDocument& loaded) {
    // Unlike storeDocument(), this catches no db::DbError, so the caller has to be ready for one.
    db::Transaction t(db);
    // The comparison covers sequence, type and size. A document listed as number 3 with 1200 bytes
    // and since replaced by one of 1500 bytes is refused, not deleted.
    if (auto r = refuseUnlessLoaded(lockedDocument(db, company, vehicle, loaded.seq), loaded,
                                    KeyAction::Deletion))
        return r;
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANIMAGE_DOC WHERE ID_EMP = ? AND ID_COD = ? AND "
                                   "ID_SEQ = ?"),
                    {company.trimmed(), vehicle.trimmed(), loaded.seq}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    t.commit();
    return std::nullopt;
}

QByteArray documentBytes(db::Database& db, const QString& company, const QString& vehicle,
                         int seq) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ID_IMA FROM MANIMAGE_DOC WHERE ID_EMP = ? AND ID_COD = ? AND "
                          "ID_SEQ = ?"),
           {company.trimmed(), vehicle.trimmed(), seq});
    // A missing row and an empty column both end as an empty array, so DocumentViewer::open()
    // needs one test for the two.
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

} // namespace registry
