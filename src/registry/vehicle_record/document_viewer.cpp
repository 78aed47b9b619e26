/*
 * Turns a stored document into a temporary file and passes its URL to the launcher. The bytes are
 * read and checked first, then the previous copy gives way to the new one. The objects in copies_
 * own the files on disk, so a file lasts as long as its entry there.
 */
#include "registry/vehicle_record/document_viewer.h"

#include "registry/vehicle_record/documents.h"

#include <QDir>
#include <QTemporaryFile>

namespace registry {

DocumentViewer::DocumentViewer(Launcher launcher)
    : launcher_(std::move(launcher)) {}

DocumentViewer::~DocumentViewer() {
    removeCopies();
}

void DocumentViewer::removeCopies() {
    copies_.clear(); // each copy removes its file
}

std::optional<QString> DocumentViewer::open(db::Database& db, const QString& company,
                                            const QString& vehicle, int seq, QString* refusal) {
    const QByteArray bytes = documentBytes(db, company, vehicle, seq);
    if (bytes.isEmpty())
        return std::nullopt;
    // Stored by another program, perhaps: the desktop would open it by its ".pdf" name.
    if (!isPdf(bytes)) {
        if (refusal)
            *refusal = StoredDocumentNotPdf;
        return std::nullopt;
    }
    // Done only after the checks, so a missing or refused document leaves the earlier copy in
    // place.
    removeCopies();
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/darvo_doc_XXXXXX.pdf"));
    copy->setAutoRemove(true);
    if (!copy->open())
        return std::nullopt;
    copy->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // write() may only fill a buffer, so a full disk can show first in flush(). Returning here
    // destroys the copy and removes the partial file.
    if (copy->write(bytes) != bytes.size() || !copy->flush())
        return std::nullopt;
    copy->close();
    // Read after open(), which replaces the XXXXXX of the template, and before the move below,
    // which leaves the pointer null.
    const QString path = copy->fileName();
    copies_.push_back(std::move(copy));
    launcher_(QUrl::fromLocalFile(path));
    return path;
}

} // namespace registry
