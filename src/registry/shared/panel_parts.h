#pragma once

#include <QList>
#include <QString>
#include <utility>

class QGridLayout;
class QWidget;

namespace printing::report {
struct PageModel;
}

// Small pieces of the equipment forms' panels.
namespace registry::parts {

// Caption and field pairs, one row each from `row`, captions in `column` and fields beside them.
using FieldRow = std::pair<QString, QWidget*>;
void addFieldRows(QGridLayout* grid, const QList<FieldRow>& rows, int row = 0, int column = 0);

// "&Visualizar" opens the preview (with the text export when asked), "&Imprimir" the printer
// dialog.
void showOrPrint(const printing::report::PageModel& model, bool preview, QWidget* parent,
                 bool textExport = true);

} // namespace registry::parts
