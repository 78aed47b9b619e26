#include "printing/visualizar.h"
#include "test_registry.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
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

    QString writeReport(int lines) {
        const QString path = dir_.filePath(QStringLiteral("DVT_TESTE.001"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int i = 1; i <= lines; ++i)
            f.write(QStringLiteral("Linha %1 ação\r\n").arg(i).toLatin1());
        return path;
    }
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
        QCOMPARE(text, QStringLiteral("Linha 1 ação\nLinha 2 ação\nLinha 3 ação"));
    }

    void fontSizeStaysWithinLimits() {
        TT_Visualizar v;
        for (int i = 0; i < 40; ++i)
            button(v, "mais")->click();
        QCOMPARE(v.fontSize(), TT_Visualizar::MaxFont);
        for (int i = 0; i < 40; ++i)
            button(v, "menos")->click();
        QCOMPARE(v.fontSize(), TT_Visualizar::MinFont);
    }

    void settingsPanelDisablesTheBar() {
        TT_Visualizar v;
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
        v.show();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir_.filePath(QStringLiteral("viewer.pdf"));
        printer.setOutputFileName(pdf);
        v.imprime(printer);
        QVERIFY(!v.isVisible());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(10000));
        const QString out = QString::fromLatin1(info.readAllStandardOutput());
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        // 300 lines do not fit on one page.
        QVERIFY(m.captured(1).toInt() >= 2);
    }
};

DARVO_TEST(TestVisualizar)
#include "test_visualizar.moc"
