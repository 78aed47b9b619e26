/*
 * Checks that a vehicle's documents go from a file into MANIMAGE_DOC, numbered within company and
 * vehicle, and come out as a temporary file with the same bytes. Qt Test runs init and cleanup
 * around each test and each data row, so the tests share no rows and can run in any order. Some
 * tests store through storeDocument; those that need content it would refuse insert the row by
 * SQL. The viewer is given a function that records or counts launches, so no desktop program
 * starts.
 */
#include "checked_db.h"
#include "registry/vehicle_record/document_viewer.h"
#include "registry/vehicle_record/documents.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace test_documents {

using namespace registry;

// Vehicle documents: storing, listing, sequences, deleting and opening a private copy.
class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typeItems();
    void storeAndList();
    void sequenceAfterDeletions();
    void unreadableFileStoresNothing();
    void onlyPdfFilesOfTheirSizeAreStored_data();
    void onlyPdfFilesOfTheirSizeAreStored();
    void storedFileNotPdfOpensNothing();
    void openWritesAPrivateCopyRemovedLater();
    void emptyOrMissingDocumentOpensNothing();

private:
    std::unique_ptr<fixture::CheckedDb> t_;
    // Lives as long as the test object, not one test: files written here stay for later tests
    // unless overwritten or removed.
    QTemporaryDir dir_;
    QString pdf_;
    QByteArray pdfBytes_;
    db::Database& db() { return t_->db(); }
    const QString company = QStringLiteral("001");
    const QString vehicle = QStringLiteral("12      ");
};

void TestDocuments::init() {
    t_ = std::make_unique<fixture::CheckedDb>();
    // Codes of one and two digits show how list items are aligned. Code 5 must stay absent,
    // because storeAndList uses it as a type that is gone.
    db::execute(db(), QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (1, 'CRLV')"));
    db::execute(db(),
                QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (12, 'APOLICE')"));
    // The zero byte and the bytes that are not valid UTF-8 would be cut or changed if the content
    // were handled as text, so the later comparisons prove it is kept as binary.
    pdfBytes_ = QByteArray("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n") +
                QByteArray(1, '\0') + QByteArray("\xff\xfe binary", 10);
    pdf_ = dir_.filePath(QStringLiteral("doc.pdf"));
    // Buffered bytes reach the disk when f closes at the end of init, before a test reads the
    // file.
    QFile f(pdf_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pdfBytes_);
}

void TestDocuments::cleanup() {
    t_.reset();
}

void TestDocuments::typeItems() {
    const QStringList items = documentTypeItems(db());
    // The code is padded to two characters and followed by a space, so 1 gives "1  CRLV" and 12
    // gives "12 APOLICE"; documentTypeOfItem must read the same code back from both.
    QCOMPARE(items, (QStringList{"1  CRLV", "12 APOLICE"}));
    QCOMPARE(documentTypeOfItem(items.at(0)), 1);
    QCOMPARE(documentTypeOfItem(items.at(1)), 12);
    QCOMPARE(documentTypeOfItem(QString()), std::nullopt);
}

void TestDocuments::storeAndList() {
    // The type plays no part in the numbering: type 12 gets 1 and type 1 gets 2.
    QCOMPARE(storeDocument(db(), company, vehicle, 12, pdf_), 1);
    QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), 2);
    // Another company's documents of the same number are its own.
    QCOMPARE(storeDocument(db(), QStringLiteral("002"), vehicle, 1, pdf_), 1);
    // A document whose type is gone stays stored but is not listed.
    QCOMPARE(storeDocument(db(), company, vehicle, 5, pdf_), 3);
    // The order is by sequence, not by type code, so the document of type 12 comes first.
    const auto list = listDocuments(db(), company, vehicle);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).seq, 1);
    QCOMPARE(list.at(0).type, QStringLiteral("APOLICE"));
    QCOMPARE(list.at(1).seq, 2);
    QCOMPARE(list.at(1).type, QStringLiteral("CRLV"));
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT ID_IMA FROM MANIMAGE_DOC WHERE ID_SEQ = 2 AND "
                                             "ID_EMP = '001'"))
                 .toByteArray(),
             pdfBytes_);
}

void TestDocuments::sequenceAfterDeletions() {
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), i);
    // Read once, before any deletion: the entries at 2 and 0 still describe sequences 3 and 1 when
    // they are used below.
    const QList<StoredDocument> listed = listDocuments(db(), company, vehicle);
    QCOMPARE(deleteDocument(db(), company, vehicle, listed.at(2)), std::nullopt);
    // The next number is the highest stored plus one, so deleting the last document frees its
    // number: 1 and 2 remain, giving 3.
    QCOMPARE(nextDocumentSequence(db(), company, vehicle), 3);
    QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), 3);
    // A gap lower down is not refilled. With 2 and 3 left the next is 4, whereas counting the rows
    // would give 3 again and collide.
    QCOMPARE(deleteDocument(db(), company, vehicle, listed.at(0)), std::nullopt);
    QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), 4);
    QList<int> seqs;
    for (const StoredDocument& d : listDocuments(db(), company, vehicle))
        seqs << d.seq;
    QCOMPARE(seqs, (QList<int>{2, 3, 4}));
}

void TestDocuments::unreadableFileStoresNothing() {
    QCOMPARE(storeDocument(db(), company, vehicle, 1, dir_.filePath(QStringLiteral("none.pdf"))),
             std::nullopt);
    QCOMPARE(storeDocument(db(), company, vehicle, 1, QString()), std::nullopt);
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANIMAGE_DOC")), 0);
}

// The desktop opens a stored document as a PDF: only a file that is one, of a size a scanned
// document has, is stored, and the refusal says why.
void TestDocuments::onlyPdfFilesOfTheirSizeAreStored_data() {
    QTest::addColumn<QByteArray>("start"); // the file's first bytes
    QTest::addColumn<qint64>("size");      // the file's size (sparse beyond the first bytes)
    QTest::addColumn<QString>("refusal");
    const QByteArray pdf("%PDF-1.7\n");
    QTest::newRow("pdf") << pdf << qint64(4096) << QString();
    // One byte over the limit is already refused, although the content starts as a PDF.
    QTest::newRow("pdf past the size") << pdf << DocumentLimit + 1 << DocumentTooLarge;
    // The PDF mark need not be at the very first byte: here it follows two others.
    QTest::newRow("pdf after a few bytes")
        << QByteArray("\r\n%PDF-1.4\n") << qint64(100) << QString();
    QTest::newRow("executable") << QByteArray("MZ\x90\x00") << qint64(100) << DocumentNotPdf;
    QTest::newRow("script") << QByteArray("#!/bin/sh\n") << qint64(100) << DocumentNotPdf;
    QTest::newRow("empty") << QByteArray() << qint64(0) << DocumentNotPdf;
}

void TestDocuments::onlyPdfFilesOfTheirSizeAreStored() {
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFETCH(QString, refusal);
    const QString path = dir_.filePath(QStringLiteral("scan.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(start);
    // Extends the file with zeros up to the row's size, so a large file needs no large buffer.
    QVERIFY(f.resize(size));
    f.close();
    QString why;
    const std::optional<int> seq = storeDocument(db(), company, vehicle, 1, path, &why);
    // An empty reason goes with a stored document; a refusal must give its reason, no sequence and
    // no row.
    QCOMPARE(why, refusal);
    QCOMPARE(seq.has_value(), refusal.isEmpty());
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANIMAGE_DOC")),
             refusal.isEmpty() ? 1 : 0);
    // A failed check returns before this line; opening with Truncate still gives the next row a
    // fresh file.
    QFile::remove(path);
}

// A stored file that is no PDF (stored by another program) is not handed to the desktop.
void TestDocuments::storedFileNotPdfOpensNothing() {
    // The row holds '12' without padding, yet it must be found for the padded vehicle for the
    // content to be judged at all.
    db::execute(db(),
                QStringLiteral("INSERT INTO MANIMAGE_DOC (ID_EMP, ID_COD, ID_SEQ, ID_TIP, "
                               "ID_IMA) VALUES ('001', '12', 1, 1, ?)"),
                {QVariant(QByteArray("MZ\x90\x00 not a pdf"))});
    int launched = 0;
    // Counts the call and reports success, so an empty result can't come from a failed launch.
    DocumentViewer viewer([&](const QUrl&) { return ++launched > 0; });
    QString why;
    QCOMPARE(viewer.open(db(), company, vehicle, 1, &why), std::nullopt);
    QCOMPARE(why, StoredDocumentNotPdf);
    QCOMPARE(launched, 0);
}

void TestDocuments::openWritesAPrivateCopyRemovedLater() {
    QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), 1);
    QCOMPARE(storeDocument(db(), company, vehicle, 1, pdf_), 2);
    QList<QUrl> launched;
    // Declared outside the block so that the path can still be checked once the viewer is
    // destroyed.
    QString first, second;
    {
        DocumentViewer viewer([&](const QUrl& url) {
            launched << url;
            return true;
        });
        const auto path = viewer.open(db(), company, vehicle, 1);
        QVERIFY(path);
        first = *path;
        QVERIFY(first.endsWith(QStringLiteral(".pdf")));
        QCOMPARE(launched, (QList<QUrl>{QUrl::fromLocalFile(first)}));
        QFile copy(first);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), pdfBytes_);
        // The copy may hold personal papers: none of these bits may be set, so group and others
        // can't read or write it and the owner can't execute it.
        QCOMPARE(QFileInfo(first).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ExeOwner),
                 QFileDevice::Permissions());
        // Needed besides the mask, which a file with no permissions at all would also pass.
        QVERIFY(QFileInfo(first).permissions().testFlag(QFileDevice::ReadOwner));

        // The next document removes the earlier copy.
        second = viewer.open(db(), company, vehicle, 2).value_or(QString());
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QVERIFY(!QFile::exists(first));
        QVERIFY(QFile::exists(second));
    }
    // And the last one goes with the viewer.
    QVERIFY(!QFile::exists(second));
}

void TestDocuments::emptyOrMissingDocumentOpensNothing() {
    db::execute(db(), QStringLiteral("INSERT INTO MANIMAGE_DOC (ID_EMP, ID_COD, ID_SEQ, ID_TIP, "
                                     "ID_IMA) VALUES ('001', '12', 1, 1, NULL)"));
    int launched = 0;
    DocumentViewer viewer([&](const QUrl&) { return ++launched > 0; });
    // Three ways to have nothing to open: a row whose content is NULL, a sequence that doesn't
    // exist, and a company without that document. None may reach the launcher.
    QCOMPARE(viewer.open(db(), company, vehicle, 1), std::nullopt);
    QCOMPARE(viewer.open(db(), company, vehicle, 9), std::nullopt);
    QCOMPARE(viewer.open(db(), QStringLiteral("002"), vehicle, 1), std::nullopt);
    QCOMPARE(launched, 0);
}

DARVO_TEST(TestDocuments)

} // namespace test_documents

#include "test_documents.moc"
