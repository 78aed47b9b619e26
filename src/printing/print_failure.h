#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace printing {

// Why nothing could be printed on `printer`: no printer installed, the chosen one missing, or the
// file it prints to not writable.
QString whyNotPrinted(const QPrinter& printer);
// "Atenção !  Falha na impressão: " and the reason, as every print path shows a failure.
void tellPrintFailure(const QString& reason, QWidget* parent = nullptr);
void tellPrintFailure(const QPrinter& printer, QWidget* parent = nullptr);

} // namespace printing
