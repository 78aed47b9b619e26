#pragma once

// What every laid-out page keeps, read from its page model and its text export: the cells of a
// line framed alike, and every heading exported over its column.

#include "printing/report_model.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace fixture {

// Lines of a band whose cells are boxed for some columns and not for others between them: one
// message per line and unboxed cell.
inline QStringList unevenFrames(const printing::report::Page& page) {
    using printing::report::ItemKind;
    using printing::report::PageItem;
    QMap<QString, QList<const PageItem*>> lines;
    QMap<QString, QList<const PageItem*>> boxes;
    for (const PageItem& item : page.items) {
        if (item.kind() == ItemKind::Rectangle) {
            if (item.rect.width() > 0 && item.rect.height() > 0)
                boxes[item.band()] << &item;
        } else if (item.kind() == ItemKind::Field || item.kind() == ItemKind::Label) {
            const QString line = QStringLiteral("%1 at %2 mm")
                                     .arg(item.band())
                                     .arg(std::round(item.rect.top() * 10) / 10);
            lines[line] << &item;
        }
    }
    QStringList faults;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        QList<const PageItem*> cells = it.value();
        std::sort(cells.begin(), cells.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
        const QString band = cells.first()->band();
        const auto boxed = [&](const PageItem* cell) {
            return std::any_of(boxes.value(band).cbegin(), boxes.value(band).cend(),
                               [cell](const PageItem* box) {
                                   return box->rect.left() <= cell->rect.left() + 0.05 &&
                                          box->rect.right() >= cell->rect.right() - 0.05 &&
                                          box->rect.top() <= cell->rect.center().y() &&
                                          box->rect.bottom() >= cell->rect.center().y();
                               });
        };
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (boxed(cells.at(i))) {
                first = first < 0 ? i : first;
                last = i;
            }
        for (qsizetype i = first + 1; i < last; ++i)
            if (!boxed(cells.at(i)))
                faults << QStringLiteral("%1: cell %2 is not boxed like the cells beside it")
                              .arg(it.key(), cells.at(i)->name());
    }
    return faults;
}

// In exported text lines, the line holding `headings` in order and the next one holding `cells`
// in order: each column's heading and cell must keep clear of the next column's, so that every
// heading stands over its column. Empty when they do; what goes wrong otherwise.
inline QString columnsOutOfLine(const QStringList& lines, const QStringList& headings,
                                const QStringList& cells) {
    struct Span {
        qsizetype begin = -1, end = -1;
    };
    const auto find = [&lines](const QStringList& texts, qsizetype from, QList<Span>& spans) {
        for (qsizetype l = from; l < lines.size(); ++l) {
            spans.clear();
            qsizetype at = 0;
            for (const QString& t : texts) {
                const qsizetype i = lines.at(l).indexOf(t, at);
                if (i < 0)
                    break;
                spans.append({i, i + t.size()});
                at = i + t.size();
            }
            if (spans.size() == texts.size())
                return l;
        }
        return qsizetype(-1);
    };
    QList<Span> h, c;
    const qsizetype headingLine = find(headings, 0, h);
    if (headingLine < 0)
        return QStringLiteral("no line holds the headings");
    if (find(cells, headingLine + 1, c) < 0)
        return QStringLiteral("no line under the headings holds the cells");
    // A heading may stand over no cell of the row (a last column left empty): its heading alone
    // marks the column.
    const auto cell = [&c, &h](qsizetype i) { return i < c.size() ? c.at(i) : h.at(i); };
    for (qsizetype i = 0; i + 1 < h.size(); ++i) {
        const qsizetype end = std::max(h.at(i).end, cell(i).end);
        const qsizetype next = std::min(h.at(i + 1).begin, cell(i + 1).begin);
        if (end >= next)
            return QStringLiteral("column %1 (\"%2\", \"%3\") runs into column %4 (\"%5\", "
                                  "\"%6\"):\n%7\n%8")
                .arg(i + 1)
                .arg(headings.at(i), cells.value(i))
                .arg(i + 2)
                .arg(headings.at(i + 1), cells.value(i + 1), lines.at(headingLine),
                     lines.at(find(cells, headingLine + 1, c)));
    }
    return {};
}

} // namespace fixture
