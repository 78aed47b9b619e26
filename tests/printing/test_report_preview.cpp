// The preview of a report by the keyboard, and the file its exports propose.

#include "printing/report_layout.h"
#include "printing/report_preview.h"
#include "printing/report_render.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace test_report_preview {

namespace {

using namespace printing::report;

// One page titled `title`.
PageModel onePage(const QString& title) {
    Report r;
    r.title = title;
    r.printIfEmpty = true;
    r.titleBand.height = 10;
    r.titleBand.add(Item::label(QStringLiteral("cabec"), {0, 0, 100, 8}, title));
    return layout(r, rowsOf(QList<Row>{}));
}

// Keeps the file each export dialog proposes, and answers with the file queued.
class Exports : public ScriptedDialogs {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        proposed << dir;
        return ScriptedDialogs::saveFileName(parent, caption, dir, filter);
    }
    QStringList proposed;
};

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each export and the printing have an Alt letter; Tab from the page reaches each of them,
    // and Enter there runs it.
    void theExportsAreReachedByTheKeyboard_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("alt");
        QTest::newRow("PDF") << "exportarPdf" << int(Qt::Key_P);
        QTest::newRow("text") << "exportarTexto" << int(Qt::Key_T);
    }
    void theExportsAreReachedByTheKeyboard() {
        QFETCH(QString, action);
        QFETCH(int, alt);
        Exports exports;
        std::unique_ptr<ReportPreview> preview(
            createPreview(onePage(QStringLiteral("Frota")), nullptr, true));
        preview->show();
        preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(preview.get()));
        auto* a = preview->findChild<QAction*>(action);
        QVERIFY(a);

        QTest::keyClick(preview.get(), Qt::Key(alt), Qt::AltModifier);
        QTRY_COMPARE(exports.proposed.size(), 1);

        auto* bar = preview->findChild<QToolBar*>();
        QWidget* button = bar->widgetForAction(a);
        preview->findChild<QScrollArea*>()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE(exports.proposed.size(), 2);
    }

    // The file dialog proposes the report's name (what a file name cannot hold taken out) in the
    // folder an export went to last, in this preview or another.
    void anExportProposesTheReportInTheFolderLastUsed() {
        QTemporaryDir first, second;
        Exports exports;
        const QString title = QStringLiteral("Km/Abastecimento: março");
        {
            std::unique_ptr<ReportPreview> preview(createPreview(onePage(title), nullptr, true));
            exports.answerFile(first.filePath(QStringLiteral("escolhido.pdf")));
            preview->findChild<QAction*>(QStringLiteral("exportarPdf"))->trigger();
            QCOMPARE(QFileInfo(exports.proposed.value(0)).fileName(),
                     QStringLiteral("Km-Abastecimento- março.pdf"));
            QVERIFY(QFileInfo::exists(first.filePath(QStringLiteral("escolhido.pdf"))));

            exports.answerFile(second.filePath(QStringLiteral("texto.txt")));
            preview->findChild<QAction*>(QStringLiteral("exportarTexto"))->trigger();
            QCOMPARE(exports.proposed.value(1),
                     QDir(first.path()).filePath(QStringLiteral("Km-Abastecimento- março.txt")));
        }
        // Nothing chosen: the folder stays the one used last.
        std::unique_ptr<ReportPreview> other(createPreview(onePage(QStringLiteral("Frota"))));
        other->findChild<QAction*>(QStringLiteral("exportarPdf"))->trigger();
        other->findChild<QAction*>(QStringLiteral("exportarPdf"))->trigger();
        QCOMPARE(exports.proposed.value(2),
                 QDir(second.path()).filePath(QStringLiteral("Frota.pdf")));
        QCOMPARE(exports.proposed.value(3), exports.proposed.value(2));
    }
};

DARVO_TEST(TestReportPreview)

} // namespace test_report_preview

#include "test_report_preview.moc"
