#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;

namespace db {
class Database;
}

namespace registry {

// Opens stored documents for viewing: each is written to a temporary PDF file that only its owner
// may read (0600) and handed to the launcher, without a shell. A copy lives until the next
// document is opened or the opener goes (at exit for the program's own opener, which the vehicle
// record keeps and which hands the copy to the desktop's viewer).
class DocumentViewer {
public:
    using Launcher = std::function<bool(const QUrl&)>;
    explicit DocumentViewer(Launcher launcher);
    ~DocumentViewer();
    DocumentViewer(const DocumentViewer&) = delete;
    DocumentViewer& operator=(const DocumentViewer&) = delete;

    // The path of the copy handed to the viewer; nothing when the row is missing or the stored
    // file is empty (nothing is opened), is no PDF (*refusal set to StoredDocumentNotPdf) or the
    // copy cannot be written.
    std::optional<QString> open(db::Database& db, const QString& company, const QString& vehicle,
                                int seq, QString* refusal = nullptr);
    // Removes the copies made so far.
    void removeCopies();

private:
    Launcher launcher_;
    std::vector<std::unique_ptr<QTemporaryFile>> copies_;
};

} // namespace registry
