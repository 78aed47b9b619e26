// The text report on the printer and in the viewer: its pages read back, the raw print to a
// route and what a failed print tells.

#include "core/clock.h"
#include "core/generic.h"
#include "printing/text_printer.h"
#include "report_fixture.h"
#include "scripted_dialogs.h"
#include "test_registry.h"
#include "text_sample.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace test_text_printer {

using namespace printing;

// Checks the text report from its written file to its pages and its raw print. Each test builds
// its own input, mostly a sample report written under dir_, then compares the page lists, the
// bytes that reached the route or the messages shown. The raw prints take their route from the
// global generic::rota_impressao, so it must be set before imprime_arquivo_texto runs, with a
// ScriptedDialogs alive to collect the messages.
class TestTextPrinter : public fixture::ReportTestCase {
    Q_OBJECT

    void prepare() override { sampleSettings(); }

private slots:
    void pagesSplitAtFiftyTwoDetailLines() {
        const QStringList lines = readTextReport(writeSample(dir_, QStringLiteral("1")));
        const qsizetype feed = lines.indexOf(QString(QChar(12)));
        // Six header lines (0 to 5) and 52 detail lines (6 to 57) put the first form feed at index
        // 58.
        QCOMPARE(feed, qsizetype(6 + 52));
        QCOMPARE(lines.count(QString(QChar(12))), qsizetype(2));
        QCOMPARE(lines.at(feed + 4).right(8), QStringLiteral("Pag 0002"));
        // What follows the first feed, less the second header and the closing feed, is 8 details:
        // 60 in all, split 52 and 8.
        QCOMPARE(lines.size() - feed - 1 - 6 - 1, qsizetype(8));
    }

    void graphicPagesBreakAtFormFeedAndAtTheBottom() {
        const QString ff(QChar(12));
        const QStringList lines{QStringLiteral("a"), QStringLiteral("b"),
                                QStringLiteral("c"), ff,
                                QStringLiteral("d"), ff};
        const QList<QStringList> pages = paginate(lines, 2);
        // With two lines a page, "c" overflows to a second page and the feed ends it early; the
        // last feed adds no empty page.
        QCOMPARE(pages.size(), qsizetype(3));
        QCOMPARE(pages.at(0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(pages.at(1), QStringList{QStringLiteral("c")});
        QCOMPARE(pages.at(2), QStringList{QStringLiteral("d")});
    }

    void viewerRepeatsTheFirstHeaderOnEveryPage() {
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("L%1").arg(i);
        // Room for 8 lines a page: y from 10, step 10, new page once y passes 100 - 10.
        const QList<QStringList> pages = viewerPages(lines, 100, 10, 10, 6);
        // Lines fall at y 10, 20 and so on to 90, which still fits, so the first page holds nine.
        QCOMPARE(pages.first().size(), qsizetype(9));
        for (qsizetype i = 1; i < pages.size(); ++i)
            QCOMPARE(pages.at(i).mid(0, 6), lines.mid(0, 6));
        QStringList body;
        // Dropping the six repeated lines from later pages must give back the 20 lines, none lost
        // or doubled at a break.
        for (qsizetype i = 0; i < pages.size(); ++i)
            body << pages.at(i).mid(i == 0 ? 0 : 6);
        QCOMPARE(body, lines);
    }

    void rawPrintToAFileRoute() {
        ScriptedDialogs dialogs;
        const QString path = writeSample(dir_, QStringLiteral("1"));
        generic::rota_impressao = dir_.filePath(QStringLiteral("printer.out"));
        QVERIFY(imprime_arquivo_texto(path, QStringLiteral("Teste")));
        QCOMPARE(readAll(generic::rota_impressao), readAll(path));
        QCOMPARE(dialogs.lastText(), QStringLiteral("Fim de impressão."));
    }

    void rawPrintFailureIsReported_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("lp"); // a stand-in print command, when not empty
        QTest::newRow("folder missing")
            << dir_.filePath(QStringLiteral("missing/printer.out")) << QByteArray();
        // This device opens normally but refuses the data written, so the error comes only at
        // write or flush.
        QTest::newRow("device full") << QStringLiteral("/dev/full") << QByteArray();
        QTest::newRow("queue refuses without a word")
            << QStringLiteral("PRN") << QByteArray("#!/bin/sh\nexit 1\n");
    }
    void rawPrintFailureIsReported() {
        QFETCH(QString, route);
        QFETCH(QByteArray, lp);
        if (route == u"/dev/full" && !QFile::exists(route))
            QSKIP("no /dev/full here");
        const QByteArray path0 = qgetenv("PATH");
        // A failed QVERIFY returns early; the guard still restores PATH for later rows and tests.
        auto restorePath = qScopeGuard([&] { qputenv("PATH", path0); });
        if (!lp.isEmpty()) {
            const QString bin = dir_.filePath(QStringLiteral("bin"));
            QDir().mkpath(bin);
            QFile f(bin + QStringLiteral("/lp"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lp);
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner);
            // PATH is replaced, not extended, so no real lp can be found; the script names /bin/sh
            // in full and still runs.
            qputenv("PATH", bin.toLocal8Bit());
        }
        ScriptedDialogs dialogs;
        const QString path = writeSample(dir_, QStringLiteral("1"));
        generic::rota_impressao = route;
        // Starting from "P" makes the "R" expected at the end prove that the failed print reset
        // it.
        generic::orientacao_impressao = QStringLiteral("P");
        QVERIFY(!imprime_arquivo_texto(path, QStringLiteral("Teste")));
        QVERIFY(!dialogs.texts().contains(QStringLiteral("Fim de impressão.")));
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Atenção !")));
        QCOMPARE(generic::orientacao_impressao.str(), QStringLiteral("R"));
    }
};

DARVO_TEST(TestTextPrinter)

} // namespace test_text_printer

#include "test_text_printer.moc"
