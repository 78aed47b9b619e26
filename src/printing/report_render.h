#pragma once

#include "printing/report_model.h"

#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace printing::report {

// Draws one page; the painter's origin is the paper's top left corner and its device's
// resolution turns millimetres into dots.
void paintPage(QPainter& painter, const Page& page);

// Paints every page on the device, each with its own paper size and orientation. False when the
// model has no page or the device cannot be painted on.
bool render(const PageModel& model, QPagedPaintDevice& device);
bool print(const PageModel& model, QPrinter& printer);
// Straight to the default printer, without preview or dialog; a failure is shown.
bool printDirect(const PageModel& model, QWidget* parent = nullptr);
bool savePdf(const PageModel& model, const QString& path);

class ReportPreview;
// The preview window. The caller runs it through dialogs::execModal and deletes it. Its tool bar
// exports the pages to PDF, and with `offerTextExport` to a text file too.
ReportPreview* createPreview(const PageModel& model, QWidget* parent = nullptr,
                             bool offerTextExport = false);
// Asks for a file name, proposing the report's title in the folder an export went to last, and
// writes the pages there; a failure is shown over `parent`. What to say of the file written ("PDF
// gravado em ..."), for the window that asked to say it; empty when nothing was written.
QString exportPdf(const PageModel& model, QWidget* parent);
QString exportTextFile(const PageModel& model, QWidget* parent);
// "Imprimir": the printer dialog (through dialogs::execModal), then the pages; false when the
// dialog was cancelled or printing failed (a failure is shown).
// `copies`: the number of copies the dialog proposes.
bool printWithDialog(const PageModel& model, QWidget* parent = nullptr, int copies = 1);

// The pages as plain text: one line per text row, each text in the span of columns its item's
// edges give on the page, aligned in it as the item aligns it, with a blank after it. An edge
// lies at the column its position gives, or further right where a text before it needs the room:
// every edge of a page moves alike, so a heading and the texts under it keep one span whatever
// their lengths. Pages are separated by a line holding the page-break text.
struct TextGrid {
    double columnWidth = 2.54; // millimetres per character (10 characters an inch)
    double rowHeight = 4.233;  // millimetres per line (6 lines an inch)
};
// One text of a page as exported: its line and first column, and the item's place on the page.
struct TextPiece {
    int line = 0;
    int column = 0;
    QString text;
    QRectF rect;
};
QList<TextPiece> textPieces(const Page& page, const TextGrid& grid = {});
QStringList exportText(const PageModel& model, const TextGrid& grid = {});
// Writes exportText to a Windows-1252, CR LF file; false when the file cannot be written.
bool saveText(const PageModel& model, const QString& path, const TextGrid& grid = {});

} // namespace printing::report
