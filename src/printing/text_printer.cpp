/*
 * Gets a finished text report onto paper by one of two routes. imprime_arquivo_texto picks the
 * route from the settings in generic: the raw one hands the file's bytes on unchanged, to a path
 * or to lp, while the graphic one decodes the file into lines, splits them with paginate and draws
 * them with QPainter. Both report back with a string that is empty on success, and the entry
 * function alone turns it into a message. viewerPages is a separate layout that measures in device
 * units rather than line counts and repeats the header lines on new pages.
 */
#include "printing/text_printer.h"

#include "core/dialogs.h"
#include "core/generic.h"
#include "printing/print_failure.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStringDecoder>

namespace printing {

QStringList readTextReport(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Written only on failure. An empty report also returns no lines, so a caller that must
        // tell the two apart passes in an empty string and tests it afterwards, as printGraphic
        // does.
        if (error)
            *error = f.errorString();
        return {};
    }
    QString text = QStringDecoder("windows-1252").decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line end closing the file leaves an empty piece behind: "a\r\nb\r\n" splits into "a",
    // "b" and "", and the last is dropped. An empty file ends up with no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString printRaw(const QString& path, const QString& route, const QString& title) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    if (route.contains(u'/') || route.contains(u'\\')) {
        QFile out(route);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("%1: %2").arg(route, out.errorString());
        const QByteArray bytes = in.readAll();
        // Writes are buffered: a device that refuses them fails only when the buffer goes out.
        if (out.write(bytes) != bytes.size() || !out.flush())
            return QStringLiteral("%1: %2").arg(route, out.errorString());
        return {};
    }
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"), title};
    // Without -d, lp uses the default queue, so a blank route and "prn" in any letter case both go
    // there.
    if (route.trimmed().compare(QStringLiteral("PRN"), Qt::CaseInsensitive) != 0 &&
        !route.trimmed().isEmpty())
        args << QStringLiteral("-d") << route.trimmed();
    // After "--" lp reads the path as a file name even when it begins with a dash.
    args << QStringLiteral("--") << path;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(10000))
        return QStringLiteral("Não foi possível enviar o relatório à impressora (lp): ") +
               lp.errorString();
    const QString failed = QStringLiteral("A impressora não aceitou o relatório (lp).");
    if (!lp.waitForFinished(60000)) {
        // A QProcess must not be destroyed while its program still runs, so the killed lp gets up
        // to five seconds to end.
        lp.kill();
        lp.waitForFinished(5000);
        return failed;
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // An empty reason must still read as a failure, never as "Fim de impressão.".
        const QString reason = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return reason.isEmpty() ? failed : reason;
    }
    return {};
}

QList<QStringList> paginate(const QStringList& lines, int linesPerPage) {
    QList<QStringList> pages{{}};
    if (linesPerPage < 1)
        linesPerPage = 1;
    const QString formFeed = generic::quebra_de_pagina;
    for (const QString& l : lines) {
        if (l == formFeed) {
            pages.append(QStringList());
            continue;
        }
        // Tested before adding, so a page opens only when a line needs it: five lines at two a
        // page give 2, 2 and 1, and a form feed right after a full page adds no blank one.
        if (pages.last().size() >= linesPerPage)
            pages.append(QStringList());
        pages.last().append(l);
    }
    // A trailing form feed opens no empty last page.
    if (pages.size() > 1 && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

QList<QStringList> viewerPages(const QStringList& lines, int pageHeight, int topMargin, int step,
                               int headerLines) {
    QList<QStringList> pages{QStringList()};
    if (step < 1)
        step = 1;
    const QStringList header = lines.mid(0, headerLines);
    int y = topMargin;
    for (const QString& l : lines) {
        // With a page height of 100, a top margin of 10 and a step of 20, lines go at 10, 30, 50,
        // 70 and 90; the sixth would be at 110, past 90, and opens a page. The current line is
        // added after the repeated header without a second test, so even a header that fills the
        // page cannot stall the loop.
        if (y > pageHeight - topMargin) {
            pages.append(QStringList());
            y = topMargin;
            for (const QString& h : header) {
                pages.last().append(h);
                y += step;
            }
        }
        pages.last().append(l);
        y += step;
    }
    return pages;
}

QString printGraphic(const QString& path, const QString& title, QPrinter& printer) {
    QString error;
    const QStringList lines = readTextReport(path, &error);
    if (!error.isEmpty())
        return error;
    printer.setDocName(title);
    // Has to precede begin() to apply to the first page, and the paint height used for perPage
    // depends on it too.
    printer.setPageOrientation(generic::orientacao_impressao == QStringLiteral("R")
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer))
        return whyNotPrinted(printer);
    QFont font(QStringLiteral("Courier New"), generic::impressao_condensada ? 7 : 10);
    font.setStyleHint(QFont::TypeWriter);
    p.setFont(font);
    QPen pen = p.pen();
    pen.setWidth(3);
    p.setPen(pen);
    // Measured for the printer, so the line step is in the same dots as the paint height it
    // divides: 3000 dots at a step of 70 hold 42 lines.
    const QFontMetrics fm(font, &printer);
    const int step = 6 + fm.height();
    const int perPage =
        qMax(1, printer.pageLayout().paintRectPixels(printer.resolution()).height() / step);
    const QList<QStringList> pages = paginate(lines, perPage);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        // drawText takes the baseline, so the first line starts one ascent down to keep its top on
        // the page.
        int y = fm.ascent();
        for (const QString& l : pages.at(i)) {
            p.drawText(0, y, l);
            y += step;
        }
    }
    p.end();
    return {};
}

bool imprime_arquivo_texto(const QString& path, const QString& title, QWidget* parent) {
    QString error;
    if (generic::modo_impressao == QStringLiteral("1")) {
        error = printRaw(path, generic::rota_impressao, title);
    } else {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        error = printGraphic(path, title, printer);
    }
    // Reset only after printGraphic has read it, but ahead of the failure return, so a failed
    // print does not pass its orientation on to the next report.
    generic::orientacao_impressao = QStringLiteral("R");
    if (!error.isEmpty()) {
        tellPrintFailure(error, parent);
        return false;
    }
    dialogs::information(QStringLiteral("Fim de impressão."), parent);
    return true;
}

} // namespace printing
