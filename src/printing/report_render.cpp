/*
 * Draws laid-out report pages and carries them to a printer, a PDF or a plain text file. Item
 * positions are in millimetres, and paintPage turns them into dots for whatever device the painter
 * is on, so printer and PDF share one drawing routine, with render taking it through the pages.
 * Text goes another way: textPieces maps one page's items to lines and columns, exportText joins
 * the pages, and saveText encodes and writes the result. The functions that ask for a printer or a
 * file wrap these and show failures over the parent window.
 */
#include "printing/report_render.h"

#include "core/dialogs.h"
#include "core/generic.h"
#include "printing/print_failure.h"
#include "printing/report_preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <algorithm>
#include <functional>
#include <limits>

namespace printing::report {

namespace {

// Builds the device layout for one page, with no margins and in full page mode, so that the
// painter's origin is the corner of the paper and item positions need no offset.
QPageLayout fullPageLayout(const Page& page) {
    // QPageLayout takes the upright size and turns it by the orientation. A landscape page of 297
    // x 210 is therefore handed over as 210 x 297; passed as it stands, it would be turned twice.
    const QSizeF portrait =
        page.orientation == QPageLayout::Landscape ? page.size.transposed() : page.size;
    // ExactMatch keeps a custom size as given, where a looser match could swap it for a standard
    // size close to it.
    const QPageSize size =
        page.sizeId == QPageSize::Custom
            ? QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
            : QPageSize(page.sizeId);
    QPageLayout layout(size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

void paintPage(QPainter& painter, const Page& page) {
    const QPaintDevice* device = painter.device();
    // Dots per millimetre, taken from the device: 10 mm is about 118 dots at 300 dots per inch. A
    // zoom set on the painter beforehand multiplies on top of this.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    const auto toDots = [&](const QRectF& r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    // render uses one painter for the whole report, so the pen, brush and font of one page must
    // not leak into the next. Items are drawn in list order, later ones over earlier ones.
    painter.save();
    for (const PageItem& item : page.items) {
        const QRectF r = toDots(item.rect);
        switch (item.kind()) {
        case ItemKind::Rectangle:
            // An invalid colour means no background: what was drawn beneath stays visible inside
            // the outline.
            if (item.background().isValid())
                painter.fillRect(r, item.background());
            painter.setPen(QPen(item.color(), item.penWidth() * sx));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case ItemKind::Line:
            painter.setPen(QPen(item.color(), item.penWidth() * sx));
            // The line is the diagonal of its rectangle, so a height of zero gives a horizontal
            // line and a width of zero a vertical one.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Picture:
            if (!item.picture().isNull())
                painter.drawImage(r, item.picture());
            break;
        case ItemKind::Label:
        case ItemKind::Field:
        case ItemKind::Memo:
        case ItemKind::System: {
            if (item.background().isValid())
                painter.fillRect(r, item.background());
            painter.setFont(item.font());
            painter.setPen(item.color());
            int flags = int(item.alignment());
            if (item.wordWrap())
                flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

bool render(const PageModel& model, QPagedPaintDevice& device) {
    if (model.pages.isEmpty())
        return false;
    // Set before the painter begins, because beginning opens the first page with the layout in
    // force at that moment.
    device.setPageLayout(fullPageLayout(model.pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The count first (texts such as "N de M" wait for it); then the pages one at a time.
    const qsizetype count = model.pages.size();
    for (qsizetype i = 0; i < count; ++i) {
        // The first page is already open, and a newPage here would leave a blank sheet in front.
        // For later pages the layout comes before newPage, since it takes effect on the page
        // opened next; three pages make two calls.
        if (i > 0) {
            device.setPageLayout(fullPageLayout(model.pages.at(i)));
            device.newPage();
        }
        paintPage(painter, model.pages.at(i));
    }
    return painter.end();
}

bool print(const PageModel& model, QPrinter& printer) {
    // Positions count from the corner of the paper and not from the printer's printable area.
    printer.setFullPage(true);
    printer.setDocName(model.title);
    return render(model, printer);
}

namespace {

void reportFailure(const QPrinter& printer, QWidget* parent) {
    tellPrintFailure(printer, parent);
}

// Why a file cannot be written at `path`; empty when it can.
QString unwritable(const QString& path) {
    QFile file(path);
    const bool existed = file.exists();
    // Append opens the file without emptying it, so probing an existing file leaves its content
    // alone; a file that only the probe created is removed again below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return {};
}

// A file export that wrote nothing says where and, when the system tells, why.
void reportUnwritten(const QString& path, QWidget* parent) {
    QString text = QStringLiteral("Não foi possível gravar o arquivo ") + path;
    if (const QString why = unwritable(path); !why.isEmpty())
        text += QStringLiteral(": ") + why;
    dialogs::error(text, parent);
}

} // namespace

bool printDirect(const PageModel& model, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (printer.isValid() && print(model, printer))
        return true;
    reportFailure(printer, parent);
    return false;
}

bool savePdf(const PageModel& model, const QString& path) {
    if (model.pages.isEmpty())
        return false;
    QPdfWriter writer(path);
    // The resolution changes precision, not layout: a width of 210 mm becomes about 2480 dots and
    // is still 210 mm on the page.
    writer.setResolution(300);
    writer.setTitle(model.title);
    return render(model, writer);
}

namespace {

// The folder the last export went to, where the next one is proposed: the user's documents
// until one is written.
QString& exportFolder() {
    // Worked out at the first call and kept until the program ends. The caller gets a reference,
    // and exportTo assigns through it to remember a new folder.
    static QString folder = [] {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return documents.isEmpty() ? QDir::homePath() : documents;
    }();
    return folder;
}

// A report's title as the name of a file, without what file systems refuse in one.
QString fileNameOf(const QString& title, const QString& suffix) {
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = title;
    // Replacing comes before simplifying, so a tab or line break in the title becomes a dash and
    // not a space. "Vendas 01/02" gives "Vendas 01-02.pdf", and a blank title falls back to
    // "relatorio".
    name.replace(refused, QStringLiteral("-"));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("relatorio") : name) + u'.' + suffix;
}

// Asks for the file, proposing the report's title as its name in the folder used last, and
// writes it with `save`: `written` with the file's path, or empty when nothing was written (a
// failure is shown over `parent`).
QString exportTo(const QString& caption, const QString& filter, const QString& proposed,
                 const QString& written, const std::function<bool(const QString&)>& save,
                 QWidget* parent) {
    const QString path =
        dialogs::saveFileName(caption, QDir(exportFolder()).filePath(proposed), filter, parent);
    if (path.isEmpty())
        return {};
    if (!save(path)) {
        reportUnwritten(path, parent);
        return {};
    }
    // Reached only after a successful save, so a cancelled or failed export does not move the
    // folder proposed next time.
    exportFolder() = QFileInfo(path).absolutePath();
    return written.arg(QDir::toNativeSeparators(path));
}

} // namespace

QString exportPdf(const PageModel& model, QWidget* parent) {
    return exportTo(
        QStringLiteral("Exportar para PDF"), QStringLiteral("PDF (*.pdf)"),
        fileNameOf(model.title, QStringLiteral("pdf")), QStringLiteral("PDF gravado em %1"),
        [&](const QString& p) { return savePdf(model, p); }, parent);
}

QString exportTextFile(const PageModel& model, QWidget* parent) {
    return exportTo(
        QStringLiteral("Exportar para Texto"), QStringLiteral("Texto (*.txt)"),
        fileNameOf(model.title, QStringLiteral("txt")), QStringLiteral("Texto gravado em %1"),
        [&](const QString& p) { return saveText(model, p); }, parent);
}

// The preview is returned without being shown. A parent given here owns it; without one, the
// caller must delete it.
ReportPreview* createPreview(const PageModel& model, QWidget* parent, bool offerTextExport) {
    return new ReportPreview(model, parent, offerTextExport);
}

bool printWithDialog(const PageModel& model, QWidget* parent, int copies) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(copies);
    // Lets the dialog open with the report's own paper. render sets the layout of each page again
    // afterwards, so the sheet follows the model.
    if (!model.pages.isEmpty())
        printer.setPageLayout(fullPageLayout(model.pages.first()));
    QPrintDialog dialog(&printer, parent);
    if (dialogs::execModal(&dialog) != QDialog::Accepted)
        return false;
    if (print(model, printer))
        return true;
    // Nothing to print is no failure of the printer.
    if (!model.pages.isEmpty())
        reportFailure(printer, parent);
    return false;
}

// Places the texts of one page on a character grid. Item edges are collected and given columns
// from left to right, each text is aligned between its two edges, and texts at nearly the same
// height are gathered into lines. Both measures of the grid must be above zero: columnWidth is a
// divisor, and with a rowHeight of zero the line loop would never advance.
QList<TextPiece> textPieces(const Page& page, const TextGrid& grid) {
    struct Piece {
        double y;
        qsizetype left, right; // the item's edges, in the page's list of edges
        Qt::Alignment alignment;
        TextPiece out;
    };
    // Edges closer than this are one.
    const auto edgeKey = [](double x) { return qRound64(x * 20); };
    QList<Piece> pieces;
    QList<qint64> edges;
    for (const PageItem& item : page.items) {
        // An item that is blank throughout adds neither texts nor edges, so it cannot push other
        // columns. Blank lines inside a longer text are kept.
        if (item.kind() == ItemKind::Rectangle || item.kind() == ItemKind::Line ||
            item.kind() == ItemKind::Picture || item.text.trimmed().isEmpty())
            continue;
        const QStringList lines = item.text.split(u'\n');
        // A one-line text sits at its middle; the lines of a memo run down from its top.
        const double step = item.rect.height() / double(lines.size());
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // Three lines in a box 12 mm high with its top at 20 have their middles at 22, 26 and
            // 30.
            const double y = lines.size() == 1 ? item.rect.center().y()
                                               : item.rect.top() + step * (double(k) + 0.5);
            // The edge indexes stay 0 for now; they can be looked up only once the list of edges
            // is sorted and free of duplicates.
            pieces.append({y, 0, 0, item.alignment(), {0, 0, lines.at(k), item.rect}});
        }
        edges << edgeKey(item.rect.left()) << edgeKey(item.rect.right());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const auto edgeAt = [&edges, &edgeKey](double x) {
        return std::lower_bound(edges.cbegin(), edges.cend(), edgeKey(x)) - edges.cbegin();
    };
    // Each edge at the column its position gives, moved right as far as the edges before it
    // were, and further where a text ending at it needs the room (its length and a blank).
    QList<QList<qsizetype>> endingAt(edges.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        p.left = edgeAt(p.out.rect.left());
        p.right = edgeAt(p.out.rect.right());
        endingAt[p.right] << i;
    }
    QList<int> columns(edges.size());
    const auto natural = [&grid](qint64 key) {
        return qRound(double(key) / 20 / grid.columnWidth);
    };
    for (qsizetype e = 0; e < edges.size(); ++e) {
        int column = natural(edges.at(e));
        // Keeps the natural distance to the edge before, so a push travels right. With 2 mm
        // columns, edges at 0, 10 and 30 mm fall on 0, 5 and 15; a text of 9 letters between the
        // first two moves the second to 10, and the third follows to 20.
        if (e > 0)
            column = std::max(column, columns.at(e - 1) + column - natural(edges.at(e - 1)));
        for (qsizetype i : std::as_const(endingAt.at(e))) {
            const Piece& p = pieces.at(i);
            column = std::max(column, columns.at(p.left) + int(p.out.text.size()) + 1);
        }
        columns[e] = column;
    }
    for (Piece& p : pieces) {
        const int left = columns.at(p.left);
        // One column is held back as the blank before the next text. Between columns 0 and 12 a
        // text of 5 letters has room 11 and 6 free: it starts at 6 when aligned right, 3 when
        // centred, 0 otherwise.
        const int room = columns.at(p.right) - left - 1;
        const int free = std::max(room - int(p.out.text.size()), 0);
        if (p.alignment & Qt::AlignRight)
            p.out.column = left + free;
        else if (p.alignment & Qt::AlignHCenter)
            p.out.column = left + free / 2;
        else
            p.out.column = left;
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.y < b.y; });
    // Texts whose middles lie within half a row of the first of a line share that line.
    QList<TextPiece> out;
    int line = 0;
    qsizetype first = 0;
    while (first < pieces.size()) {
        qsizetype last = first;
        // Measured from the first text of the line and not from the one before, so small steps
        // cannot chain. With a rowHeight of 4, middles at 10 and 11.5 share a line and 12.5 starts
        // the next. Line numbers run on without gaps, so empty space on the page gives no blank
        // lines.
        while (last < pieces.size() && pieces.at(last).y - pieces.at(first).y < grid.rowHeight / 2)
            ++last;
        for (qsizetype i = first; i < last; ++i) {
            TextPiece piece = pieces.at(i).out;
            piece.line = line;
            out.append(piece);
        }
        ++line;
        first = last;
    }
    return out;
}

QStringList exportText(const PageModel& model, const TextGrid& grid) {
    QStringList out;
    for (qsizetype p = 0; p < model.pages.size(); ++p) {
        if (p > 0)
            out.append(generic::quebra_de_pagina.str());
        QList<TextPiece> pieces = textPieces(model.pages.at(p), grid);
        // An empty page adds no lines, but the page break before it has already been added, so the
        // pages keep their count.
        if (pieces.isEmpty())
            continue;
        // The left margin is cut page by page: the leftmost text of each page starts at column 0.
        int leftColumn = std::numeric_limits<int>::max();
        for (const TextPiece& piece : std::as_const(pieces))
            leftColumn = std::min(leftColumn, piece.column);
        // textPieces orders by height, so texts sharing a line may come in any order across; the
        // line is built from left to right and needs them by column.
        std::stable_sort(pieces.begin(), pieces.end(), [](const TextPiece& a, const TextPiece& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        QString line;
        int at = pieces.first().line;
        for (const TextPiece& piece : std::as_const(pieces)) {
            if (piece.line != at) {
                out.append(line);
                line.clear();
                at = piece.line;
            }
            int column = piece.column - leftColumn;
            // Texts that cover each other on the page (a label over a box's caption) stay apart.
            if (!line.isEmpty())
                column = std::max(column, int(line.size()) + 1);
            line = line.leftJustified(column, u' ') + piece.text;
        }
        // The loop stores a line only when the next one begins, so the last is added here.
        out.append(line);
    }
    return out;
}

bool saveText(const PageModel& model, const QString& path, const TextGrid& grid) {
    QFile file(path);
    // Opened without the Text flag, so the line endings written below reach the disk unchanged on
    // every platform.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringEncoder encoder("windows-1252");
    for (const QString& line : exportText(model, grid)) {
        const QByteArray bytes = encoder.encode(line + QStringLiteral("\r\n"));
        if (file.write(bytes) != bytes.size())
            return false;
    }
    // Writes are buffered, and a full disk may show only when the buffer is emptied; the result of
    // the flush therefore decides success.
    return file.flush();
}

} // namespace printing::report
