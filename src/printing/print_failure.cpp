/*
 * Turns a failed print into a Portuguese sentence for the user, inferring the reason from the
 * printer's settings and the file system, and shows it in an error dialog.
 */
#include "printing/print_failure.h"

#include "core/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

QString whyNotPrinted(const QPrinter& printer) {
    const QString file = printer.outputFileName();
    // A file name decides the case alone: the checks on installed printers below never run for
    // output to a file.
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        // For /out/a.pdf, a missing /out is reported by the folder's path, otherwise the file's
        // full path is given.
        if (!info.absoluteDir().exists())
            return QStringLiteral("a pasta %1 não existe.")
                .arg(QDir::toNativeSeparators(info.absolutePath()));
        return QStringLiteral("não foi possível gravar o arquivo %1.")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    // Without a print queue Qt falls back to a PDF printer that has no file to write.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return QStringLiteral("nenhuma impressora está instalada neste computador.");
    // Tested before validity, so that the messages below always have a name to show.
    if (printer.printerName().isEmpty())
        return QStringLiteral("nenhuma impressora foi escolhida como padrão neste computador.");
    if (!printer.isValid())
        return QStringLiteral("a impressora %1 não está disponível.").arg(printer.printerName());
    return QStringLiteral("a impressora %1 não aceitou o trabalho.").arg(printer.printerName());
}

void tellPrintFailure(const QString& reason, QWidget* parent) {
    dialogs::error(QStringLiteral("Atenção !  Falha na impressão: ") + reason, parent);
}

void tellPrintFailure(const QPrinter& printer, QWidget* parent) {
    tellPrintFailure(whyNotPrinted(printer), parent);
}

} // namespace printing
