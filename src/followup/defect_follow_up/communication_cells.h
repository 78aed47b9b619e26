#pragma once

#include "followup/shared/defect_communications.h"

#include <QColor>
#include <QString>
#include <QVariant>

// How the follow-up list shows a communication: the text and colour of its cells.
namespace followup {

// A cell of the list: its text and colour.
struct ListCell {
    QString text;
    QColor color = Qt::black;
};
ListCell vehicleCell(const Communication& c);
// The colours alone, without making the texts.
QColor vehicleColor(const Communication& c);
QColor defectsColor(const Communication& c);
QColor actionsColor(const Communication& c);
// The same colours as the grid hands them over, each made once; the plain one for the other
// columns.
const QVariant& plainColorValue();
const QVariant& vehicleColorValue(const Communication& c);
const QVariant& defectsColorValue(const Communication& c);
const QVariant& actionsColorValue(const Communication& c);
ListCell defectsCell(const Communication& c, const DefectDescriptions& d);
ListCell actionsCell(const Communication& c);
// The texts alone, each made in one piece: the grid asks for them separately from the colours.
QString numberText(const Communication& c);
QString vehicleText(const Communication& c);
QString defectsText(const Communication& c, const DefectDescriptions& d);
QString actionsText(const Communication& c);

} // namespace followup
