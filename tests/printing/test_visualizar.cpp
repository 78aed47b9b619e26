/*
 * Drives the text viewer through the widgets it finds by object name and checks what it shows,
 * what it prints and what it says when a print fails. The tests that need a report write it into
 * one shared folder, then give its path to a viewer of their own. A print that goes out closes the
 * viewer and one that fails leaves it open, so those tests show the viewer before printing. The
 * failure cases also print a report without a viewer and expect the same wording.
 */
#include "core/generic.h"
#include "printing/text_printer.h"
#include "printing/visualizar.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QDir>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using printing::TT_Visualizar;

class TestVisualizar : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // The name is fixed and the file is rewritten from empty on each call, so a test gets just the
    // number of lines it asked for last. Text goes out as Latin-1 with CRLF: "Linha 1 ação" with
    // its line end takes 14 bytes, one for each accented letter.
    QString writeReport(int lines) {
        const QString path = dir_.filePath(QStringLiteral("DVT_TESTE.001"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int i = 1; i <= lines; ++i)
            f.write(QStringLiteral("Linha %1 ação\r\n").arg(i).toLatin1());
        return path;
    }
    // The name must be the object name the viewer gives the button, since findChild returns null
    // for any other.
    static QPushButton* button(TT_Visualizar& v, const char* name) {
        return v.findChild<QPushButton*>(QString::fromLatin1(name));
    }

private slots:
    void showsTheFileNamedInArquivo() {
        TT_Visualizar v;
        v.mostra(writeReport(3), QStringLiteral("Relatório de Teste"));
        QCOMPARE(v.windowTitle(), QStringLiteral("Relatório de Teste"));
        QCOMPARE(v.findChild<QLabel*>(QStringLiteral("arquivo"))->text(),
                 dir_.filePath(QStringLiteral("DVT_TESTE.001")));
        const QString text = v.findChild<QPlainTextEdit*>(QStringLiteral("Visual"))->toPlainText();
        // The CRLF pairs come back as single line breaks, and the one that ends the file must not
        // add an empty fourth line.
        QCOMPARE(text, QStringLiteral("Linha 1 ação\nLinha 2 ação\nLinha 3 ação"));
    }

    void fontSizeStaysWithinLimits() {
        TT_Visualizar v;
        for (int i = 0; i < 40; ++i)
            button(v, "mais")->click();
        QCOMPARE(v.fontSize(), TT_Visualizar::MaxFont);
        // These clicks start from MaxFont, so 40 of them have to cover the whole range down to
        // MinFont; a wider range or a smaller step needs a longer loop.
        for (int i = 0; i < 40; ++i)
            button(v, "menos")->click();
        QCOMPARE(v.fontSize(), TT_Visualizar::MinFont);
    }

    void settingsPanelDisablesTheBar() {
        TT_Visualizar v;
        // A child widget counts as visible only while its window is shown, so without this the
        // panel check would fail whatever the button did.
        v.show();
        QWidget* panel = v.findChild<QWidget*>(QStringLiteral("tela2"));
        QWidget* bar = v.findChild<QWidget*>(QStringLiteral("cabec"));
        button(v, "Configuracoes")->click();
        QVERIFY(panel->isVisible());
        QVERIFY(!bar->isEnabled());
        v.findChild<QPushButton*>(QStringLiteral("fecha_tela2"))->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(bar->isEnabled());
    }

    void printsToPdfAndCloses() {
        TT_Visualizar v;
        v.mostra(writeReport(300), QStringLiteral("Teste"));
        // Shown first, so that being hidden afterwards proves that imprime closed it.
        v.show();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir_.filePath(QStringLiteral("viewer.pdf"));
        printer.setOutputFileName(pdf);
        v.imprime(printer);
        QVERIFY(!v.isVisible());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        // This also fails when pdfinfo is not installed, because a process that never started
        // cannot finish.
        QVERIFY(info.waitForFinished(10000));
        const QString out = QString::fromLatin1(info.readAllStandardOutput());
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        // 300 lines do not fit on one page.
        QVERIFY(m.captured(1).toInt() >= 2);
    }

    // A print that cannot go out says why, from the viewer as from the report form; the viewer
    // stays open to try again. "file": where the printer writes; empty, the default printer.
    void printFailureSaysWhy_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QString folder = dir_.filePath(QStringLiteral("no/such"));
        // The message names the folder, not the file, and writes it with the platform's own
        // separators.
        const QString missing =
            QStringLiteral("a pasta %1 não existe.").arg(QDir::toNativeSeparators(folder));
        const QString noQueue =
            QStringLiteral("nenhuma impressora está instalada neste computador.");
        QTest::newRow("viewer, folder missing")
            << "viewer" << folder + QStringLiteral("/relatorio.pdf") << missing;
        QTest::newRow("viewer's Imprimir, no print queue") << "viewer" << QString() << noQueue;
        QTest::newRow("report printed, no print queue") << "direct" << QString() << noQueue;
    }
    void printFailureSaysWhy() {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // With a queue present the default printer could take the job, and there would be no
        // failure to look at.
        if (file.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this computer has a print queue");
        ScriptedDialogs d;
        const QString report = writeReport(3);
        if (path == u"direct") {
            generic::modo_impressao = QStringLiteral("0");
            QVERIFY(!printing::imprime_arquivo_texto(report, QStringLiteral("Teste")));
        } else {
            TT_Visualizar v;
            v.mostra(report, QStringLiteral("Teste"));
            v.show();
            if (file.isEmpty()) {
                button(v, "Imprimir")->click();
            } else {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                v.imprime(printer);
            }
            QVERIFY(v.isVisible());
        }
        // The whole list is compared, so a second dialog for the same failure would fail the test
        // too.
        QCOMPARE(d.texts(),
                 QStringList{QStringLiteral("Atenção !  Falha na impressão: ") + reason});
    }
};

DARVO_TEST(TestVisualizar)
#include "test_visualizar.moc"
