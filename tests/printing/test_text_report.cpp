// The text report writer: the bytes it writes, its pages, the spool files of each user and
// what a full disk leaves.

#include "core/clock.h"
#include "core/generic.h"
#include "printing/text_report.h"
#include "report_fixture.h"
#include "test_registry.h"
#include "text_sample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace test_text_report {

using namespace printing;

class TestTextReport : public fixture::ReportTestCase {
    Q_OBJECT

    void prepare() override { sampleSettings(); }

private slots:
    // The bytes of a two-page report, header, page break and final form feed included.
    void goldenFile_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("golden");
        QTest::newRow("raw mode ends with a form feed") << "1"
                                                        << "report_60_lines_mode1.txt";
        QTest::newRow("printer mode does not") << "2"
                                               << "report_60_lines_mode2.txt";
    }
    void goldenFile() {
        QFETCH(QString, mode);
        QFETCH(QString, golden);
        QList<int> pages;
        const QString path = writeSample(dir_, mode, &pages);
        const QByteArray expected =
            readAll(qEnvironmentVariable("DARVO_FIXTURES") + QStringLiteral("/printing/") + golden);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readAll(path), expected);
        QCOMPARE(pages, (QList<int>{1, 2}));
    }

    // Each line in the printer's code page, whatever came before it on the same writer: plain
    // lines are copied byte for byte, any other goes through the code page.
    void linesInTheCodePage_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain, a shorter one after a longer")
            << QStringList{QStringLiteral("VEICULO  1001  12,345.6"), QStringLiteral("TOTAL"),
                           QString()}
            << QByteArray("VEICULO  1001  12,345.6\r\nTOTAL\r\n\r\n");
        QTest::newRow("accents at either end and in the middle")
            << QStringList{QStringLiteral("Ônibus"), QStringLiteral("CAMINHÃO"),
                           QStringLiteral("manutenção 2")}
            << QByteArray("\xd4nibus\r\nCAMINH\xc3O\r\nmanuten\xe7\xe3o 2\r\n");
        QTest::newRow("signs the code page places apart from Latin-1")
            << QStringList{QStringLiteral("R€ 10"), QStringLiteral("\x7f–")}
            << QByteArray("R\x80 10\r\n\x7f\x96\r\n");
        // Latin-1's letters and signs are the code page's own bytes; the controls below them and
        // what lies past them are the converter's to write.
        QTest::newRow("the edges of Latin-1")
            << QStringList{QStringLiteral("\u00a0A\u00ff"), QStringLiteral("\u00bfQU\u00c0"),
                           QStringLiteral("\u0085\u00e9"),  QStringLiteral("\u009f"),
                           QStringLiteral("\u00e9\u0100"),  QStringLiteral("Z\u0152")}
            << QByteArray("\xa0"
                          "A\xff\r\n\xbfQU\xc0\r\n\x1a\xe9\r\n\x1a\r\n\xe9\x1a\r\nZ\x8c\r\n");
        QTest::newRow("a plain line after one with accents")
            << QStringList{QStringLiteral("Descrição longa da linha"), QStringLiteral("ABC")}
            << QByteArray("Descri\xe7\xe3o longa da linha\r\nABC\r\n");
    }
    void linesInTheCodePage() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(QStringLiteral("code_page"));
        TextReportWriter w(path, {}, {});
        w.openBare();
        for (const QString& l : lines)
            w.write(l);
        w.close();
        QCOMPARE(readAll(path), bytes);
    }

    void spoolNameKeepsUsersApart_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "JOAO"
                               << "JOAO"
                               << "DVT_JOAO.014";
        QTest::newRow("other user") << "MARIA"
                                    << "MARIA"
                                    << "DVT_MARIA.014";
        QTest::newRow("path characters dropped") << "../../etc/x"
                                                 << "etcx~"
                                                 << "DVT_etcx~";
        QTest::newRow("blanks dropped") << " ANA B "
                                        << "ANAB~"
                                        << "DVT_ANAB~";
    }
    // Each user has a folder of his own; a code that lost characters is told apart by a digest.
    void spoolNameKeepsUsersApart() {
        QFETCH(QString, user);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        generic::pasta_sistema = dir_.path();
        const QFileInfo path(spoolPath(14, user));
        QVERIFY2(path.absolutePath().startsWith(dir_.filePath(QStringLiteral("spool/")) + folder),
                 qPrintable(path.absoluteFilePath()));
        QVERIFY2(path.fileName().startsWith(fileName), qPrintable(path.fileName()));
        QVERIFY(path.fileName().endsWith(QStringLiteral(".014")));
    }

    void codesReducedAlikeNeverShareAFile() {
        generic::pasta_sistema = dir_.path();
        const QStringList codes{QStringLiteral("AB"), QStringLiteral("A.B"), QStringLiteral("A B"),
                                QStringLiteral("A/B")};
        QSet<QString> paths;
        for (const QString& c : codes)
            paths.insert(spoolPath(1, c));
        QCOMPARE(paths.size(), codes.size());
    }

    // The folder is its owner's alone (0700) and each file is created anew for him (0600); what
    // stood under the name, a link to another file included, is replaced, never written through.
    void spoolFilesArePrivate() {
        generic::pasta_sistema = dir_.path();
        const QString path = spoolPath(3, QStringLiteral("JOAO"));
        const QString elsewhere = dir_.filePath(QStringLiteral("alheio.txt"));
        {
            QFile other(elsewhere);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("de outro");
        }
        QVERIFY(QFile::link(elsewhere, path));
        TextReportWriter w(path, {});
        w.open();
        w.line(QStringLiteral("uma linha"));
        w.finish();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.permissions() & QFileDevice::Permissions(0x7077),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QFileInfo file(path);
        QVERIFY(!file.isSymLink());
        QCOMPARE(file.permissions() & QFileDevice::Permissions(0x7077),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("de outro"));
    }

    // What stood under the report's name: nothing, an earlier report and a link take the new
    // report (the link's file untouched); a folder stays, the run fails and leaves no file.
    void whatStoodUnderTheName_data() {
        QTest::addColumn<QString>("standing");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("earlier report") << "report";
        QTest::newRow("link") << "link";
        QTest::newRow("folder") << "folder";
    }
    void whatStoodUnderTheName() {
        QFETCH(QString, standing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DVT_X.018"));
        const QString elsewhere = dir.filePath(QStringLiteral("alheio.txt"));
        const auto put = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(elsewhere, "de outro");
        if (standing == QStringLiteral("report"))
            put(path, QByteArray(4000, 'x'));
        else if (standing == QStringLiteral("link"))
            QVERIFY(QFile::link(elsewhere, path));
        else if (standing == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DVT_X.018")));
        const auto write = [&path] {
            TextReportWriter w(path, {});
            w.openBare();
            w.write(QStringLiteral("nova"));
            w.close();
        };
        if (standing == QStringLiteral("folder")) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, write());
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                     QStringList{QStringLiteral("alheio.txt")});
            return;
        }
        write();
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile report(path);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("nova\r\n"));
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("de outro"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void unwritableFileRaises() {
        TextReportWriter w(dir_.filePath(QStringLiteral("no/such/folder/DVT_X.001")), {});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.open());
    }

    // A disk that fills up shows only when the buffered lines go out, at the end, and the
    // message says the disk is full.
    void fullDiskRaisesAtTheEnd() {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        TextReportWriter w(QStringLiteral("/dev/full"), {});
        w.open();
        w.line(QStringLiteral("uma linha"));
        try {
            w.finish();
            QFAIL("a full disk was passed off as written");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("Erro gravando /dev/full: disco cheio"));
        }
    }

    // The disk fills up while a report is written: the message says so, and no cut report is
    // left under the report's name (an earlier complete one stays as it was), nor any part of it.
    void fullDiskLeavesNoCutReport_data() {
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("at the header") << qint64(10) << false;
        QTest::newRow("among the lines") << qint64(1500) << false;
        QTest::newRow("among the lines, earlier report") << qint64(1500) << true;
        QTest::newRow("at the last form feed") << qint64(-2) << true;
    }
    void fullDiskLeavesNoCutReport() {
        QFETCH(qint64, capacity);
        QFETCH(bool, earlier);
        generic::pasta_sistema = dir_.path();
        generic::modo_impressao = QStringLiteral("1");
        const QString path = spoolPath(7, QStringLiteral("CHEIO"));
        QFile::remove(path);
        const QString folder = QFileInfo(path).absolutePath();
        auto write = [&](int lines) {
            TextReportWriter w(path, {});
            w.open();
            for (int i = 0; i < lines; ++i)
                w.line(QStringLiteral("linha %1").arg(i));
            w.finish();
        };
        QByteArray before;
        if (earlier) {
            write(3);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            before = f.readAll();
        }
        // Past everything but the last form feed: 100 lines and their headers.
        if (capacity == -2) {
            write(100);
            capacity = QFileInfo(path).size() - 3;
            write(3);
        }
        printing::simulateFullDiskAfter(capacity);
        try {
            write(100);
            printing::simulateFullDiskAfter(-1);
            QFAIL("a full disk was passed off as written");
        } catch (const std::runtime_error& e) {
            printing::simulateFullDiskAfter(-1);
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("Erro gravando %1: disco cheio").arg(path));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 earlier ? QStringList{QFileInfo(path).fileName()} : QStringList{});
        if (earlier) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }
};

DARVO_TEST(TestTextReport)

} // namespace test_text_report

#include "test_text_report.moc"
