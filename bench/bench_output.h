#pragma once

#include "reports/base/layout_run.h"

#include <QString>

class QAbstractItemModel;

// What a pair's program gives, kept to be compared between two builds: with
// DARVO_BENCH_OUTPUT=<folder> each chosen pair's program runs once more after its timing (Pairs),
// and what it lays out, lists or writes goes to "<folder>/<server> <pair>.txt", the same bytes
// whenever the program gives the same pages, cells or file.
namespace bench::output {

// The folder asked for; empty when no output is kept.
QString folder();
// The file of the pair whose program runs now; empty outside that run.
void begin(const QString& server, const QString& pair);
void end();

// A layout's pages, item by item: place, style and text.
printing::report::PageModel laidOut(const reports::Composite& runs);
// Every cell of a list's model: its text and colour.
void keepCells(const QAbstractItemModel& model);
// A text file the program wrote.
void keepFile(const QString& path);

} // namespace bench::output
