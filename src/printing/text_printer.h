#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace printing {

// Reads a text report as written (Windows-1252, CR LF) into its lines.
QStringList readTextReport(const QString& path, QString* error = nullptr);

// Sends a text file unchanged to the raw print route: a device or file path (a route holding a
// "/"), or a print queue reached through `lp -o raw` ("PRN" is the default queue). Empty on
// success, else what went wrong.
QString printRaw(const QString& path, const QString& route, const QString& title);

// Splits report lines into printed pages: at every form-feed line and whenever the next line
// would pass the bottom of the page.
QList<QStringList> paginate(const QStringList& lines, int linesPerPage);

// The viewer's own printing: lines laid down from the top margin, `step` apart; when y passes the
// page height minus the top margin a new page starts with the first `headerLines` lines of the
// text repeated (the report's first page header).
QList<QStringList> viewerPages(const QStringList& lines, int pageHeight, int topMargin, int step,
                               int headerLines);

// Draws the report on a printer (Courier New, 7 points condensed, else 10).
QString printGraphic(const QString& path, const QString& title, QPrinter& printer);

// imprime_arquivo_texto: raw when modo_impressao is "1", otherwise on the default printer.
// Shows "Fim de impressão." only after a successful print, and the failure otherwise.
// Resets orientacao_impressao to "R".
bool imprime_arquivo_texto(const QString& path, const QString& title, QWidget* parent = nullptr);

} // namespace printing
