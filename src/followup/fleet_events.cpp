/*
 * Keeps one row of event counts per day in MANEVENTOS and turns those rows into sums, month
 * totals, a line chart and a printed report. The event number ties it together: it is the index
 * into the counter columns, into EventCounts and into the captions, and one less than the number
 * in a report cell's name. countEvent moves a stored counter by one, while the reading functions
 * only select. monthlyEvents groups days into months for both the chart and the report. The period
 * functions return ranges whose first and last days are both included.
 */
#include "followup/fleet_events.h"

#include "core/generic.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/transaction.h"
#include "printing/report_layout.h"
#include "reports/base/layout_kit.h"

#include <QColor>

namespace followup {

namespace {

// The counter columns, chosen by event from this fixed list.
const QStringList Columns = {"EF_EV1", "EF_EV2", "EF_EV3", "EF_EV4", "EF_EV5"};

// The sums keep the order of the column list, so countsOf can read them by position just like the
// plain columns.
QString sumList() {
    QStringList sums;
    for (const QString& c : Columns)
        sums << QStringLiteral("SUM(") + c + u')';
    return sums.join(QStringLiteral(", "));
}

// `first` is the position of the first counter in the select list: 0 when only counters are
// selected, 1 when the date comes before them.
EventCounts countsOf(const db::Query& q, int first) {
    EventCounts c{};
    for (int i = 0; i < FleetEventCount; ++i)
        c[i] = q.integer(first + i);
    return c;
}

} // namespace

// An event number outside the list gives an empty text, because value() does not require a valid
// index as at() does.
QString fleetEventCaption(int event) {
    static const QStringList captions = {"RETORNO", "SOCORRO", "REBOQUE", "PENDÊNCIA",
                                         "TROCA TÉCNICA"};
    return captions.value(event);
}

qint64 total(const EventCounts& counts) {
    qint64 t = 0;
    for (qint64 c : counts)
        t += c;
    return t;
}

// The values follow EF_EMP, EF_DAT and then the counter columns, so the five zeros must match the
// length of that list, here and in countEvent.
void ensureEventDay(db::Database& db, const QDate& day) {
    db::Transaction tx(db);
    db::insertIfAbsent(db, QStringLiteral("MANEVENTOS"), QStringList{"EF_EMP", "EF_DAT"} + Columns,
                       {FleetEventsCompany, day, 0, 0, 0, 0, 0});
    tx.commit();
}

// No value means that the day has no row yet, which is different from a row of zeros; the form
// creates the row in that case.
std::optional<EventCounts> eventDay(db::Database& db, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT = ?")
               .arg(Columns.join(QStringLiteral(", "))),
           {FleetEventsCompany, day});
    if (!q.next())
        return std::nullopt;
    return countsOf(q, 0);
}

// Passing the same date twice sums a single day. A sum without GROUP BY returns one row even when
// no day matches, so a range without days also goes through countsOf.
EventCounts eventSums(db::Database& db, const QDate& from, const QDate& to) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT >= ? AND "
                          "EF_DAT <= ?")
               .arg(sumList()),
           {FleetEventsCompany, from, to});
    return q.next() ? countsOf(q, 0) : EventCounts{};
}

// Returns true only when a stored counter moved. An unknown event or a step other than 1 or -1 is
// refused before the database is touched, and that check also keeps Columns.at within the list.
bool countEvent(db::Database& db, const QDate& day, int event, int delta) {
    if (event < 0 || event >= FleetEventCount || (delta != 1 && delta != -1))
        return false;
    const QString column = Columns.at(event);
    db::Transaction tx(db);
    db::insertIfAbsent(db, QStringLiteral("MANEVENTOS"), QStringList{"EF_EMP", "EF_DAT"} + Columns,
                       {FleetEventsCompany, day, 0, 0, 0, 0, 0});
    // Changed where it is stored, so clicks on several workstations add up.
    db::Query q(db);
    // The limit is part of the WHERE clause, so the test and the change are one statement and the
    // counter never passes 99 upwards or 0 downwards here. Event 1 with delta -1 becomes "SET
    // EF_EV2 = EF_EV2 - 1 ... AND EF_EV2 > 0".
    q.exec(QStringLiteral("UPDATE MANEVENTOS SET %1 = %1 %2 1 WHERE EF_EMP = ? AND EF_DAT = ? "
                          "AND %1 %3")
               .arg(column, delta > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                    delta > 0 ? QStringLiteral("< 99") : QStringLiteral("> 0")),
           {FleetEventsCompany, day});
    // No row is affected when the counter is already at its limit. The commit still follows, so a
    // day row inserted above is kept.
    const bool changed = q.rowsAffected() == 1;
    tx.commit();
    return changed;
}

// The latest Monday to Sunday week that has reached its Sunday. On Wednesday the 15th, 3 days back
// is Sunday the 12th, so the week runs from the 6th to the 12th. On a Sunday 7 % 7 is 0 and the
// week ends today.
Period lastWeek(const QDate& today) {
    // dayOfWeek: Monday 1 .. Sunday 7.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    return {sunday.addDays(-6), sunday};
}

// Stepping back from the 1st lets addMonths handle the year change: any day in January gives 1 to
// 31 December of the year before.
Period lastMonth(const QDate& today) {
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

printing::chart::Spec eventsChart(db::Database& db, int year, const QStringList& title) {
    const QList<EventMonth> months = monthlyEvents(db, {QDate(year, 1, 1), QDate(year, 12, 31)});
    struct Line {
        const char* name;
        int event;
        QColor colour;
    };
    // Series are added in this order, which is not the order of the event numbers, so each entry
    // carries its own event index.
    const Line lines[] = {{"Pendência", Pendencia, QColor(255, 128, 255)},
                          {"Reboque", Reboque, QColor(0, 255, 0)},
                          {"Socorro", Socorro, QColor(128, 0, 0)},
                          {"Retorno", Retorno, QColor(0, 0, 255)},
                          {"Troca Técnica", TrocaTecnica, QColor(255, 0, 0)}};
    printing::chart::Spec spec;
    spec.kind = printing::chart::Kind::Line;
    spec.title = title;
    spec.legend = true;
    spec.axisDecimals = 0;
    // Every series gets a point for the same months: a month is left out only when all its events
    // are zero, so a single event at 0 is still drawn when another one occurred.
    for (const Line& l : lines) {
        printing::chart::Series s;
        s.name = QString::fromUtf8(l.name);
        s.color = l.colour;
        s.penWidth = 2;
        // Months without events get no point.
        for (const EventMonth& m : months)
            if (total(m.counts) > 0)
                s.points.append(
                    {QStringLiteral("%1/%2").arg(m.month, 2, 10, QChar(u'0')).arg(m.year),
                     double(m.counts[l.event])});
        spec.series.append(s);
    }
    return spec;
}

// The first line is cut to 45 characters before trimming, so it can end up shorter than that.
QStringList eventsChartTitle(const QString& companyCode, const QString& companyName) {
    return {(companyCode + QStringLiteral("  ") + companyName).left(45).trimmed(),
            QStringLiteral("EVENTOS DE FROTA")};
}

// A blank field is no error: it returns without refusal or text, and callers read yyyymm 0 as "not
// filled in". With 2024 as the current year, "03/" becomes the text "03/2024" and the number
// 202403.
Competence checkCompetence(const QString& fieldText, int currentYear) {
    Competence c;
    if (QString(fieldText).remove(u'/').trimmed().isEmpty())
        return c;
    const QString month = generic::preenche_zeros(fieldText.left(2), 2);
    const int m = month.toInt();
    // The text comparison alone would let through "0x", which sorts between "01" and "12"; toInt
    // gives 0 for it, and the number check refuses it.
    if (month < u"01" || month > u"12" || m < 1 || m > 12) {
        c.refusal = MonthRefused;
        return c;
    }
    QString year = fieldText.mid(3, 4).trimmed();
    if (year.isEmpty())
        year = QString::number(currentYear);
    // A year that was typed must be exactly four digits; "24" is refused, not completed.
    bool digits = year.size() == 4;
    for (QChar ch : year)
        digits = digits && ch.isDigit();
    if (!digits) {
        c.refusal = YearRefused;
        return c;
    }
    c.text = month + u'/' + year;
    c.yyyymm = year.toInt() * 100 + m;
    return c;
}

// Both arguments must be real months from checkCompetence, since 0 gives invalid dates. 202401 and
// 202403 give 1 January to 31 March 2024.
Period competencePeriod(int initialYyyymm, int finalYyyymm) {
    const QDate first(initialYyyymm / 100, initialYyyymm % 100, 1);
    const QDate last(finalYyyymm / 100, finalYyyymm % 100, 1);
    return {first, last.addDays(last.daysInMonth() - 1)};
}

// The grouping compares each day only with the last month added, so it depends on ORDER BY EF_DAT.
// Months without rows are missing from the result, while a month whose rows are all zero is
// present.
QList<EventMonth> monthlyEvents(db::Database& db, const Period& period) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT EF_DAT, %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT >= ? "
                          "AND EF_DAT <= ? ORDER BY EF_DAT")
               .arg(Columns.join(QStringLiteral(", "))),
           {FleetEventsCompany, period.from, period.to});
    QList<EventMonth> out;
    while (q.next()) {
        const QDate day = q.date(0);
        if (out.isEmpty() || out.last().year != day.year() || out.last().month != day.month())
            out.append({day.year(), day.month(), {}});
        const EventCounts c = countsOf(q, 1);
        for (int i = 0; i < FleetEventCount; ++i)
            out.last().counts[i] += c[i];
    }
    return out;
}

namespace {

using printing::report::Band;
using printing::report::Item;
using reports::layout::Column;
using reports::layout::Grid;

// Details and totals share this function so that their columns line up. Prefix "a" names the cells
// a1 to a5 for the events and a6 for the total, and eventsPages fills them by those names.
QList<Column> columnsNamed(const QString& prefix, const QString& first) {
    QList<Column> c{
        {first, 100, QStringLiteral("MÊS / ANO"), {}, Qt::AlignLeft | Qt::AlignVCenter}};
    for (int i = 0; i < FleetEventCount; ++i)
        c.append({prefix + QString::number(i + 1), 100, fleetEventCaption(i)});
    c.append({prefix + QStringLiteral("6"), 90, QStringLiteral("TOTAL")});
    return c;
}

// Blank where there is nothing to count.
QString countText(qint64 n) {
    return n < 1 ? QString() : QString::number(n);
}

} // namespace

printing::report::Report eventsReport() {
    printing::report::Report r;
    r.title = QStringLiteral("Eventos de Frota");
    r.printIfEmpty = true;
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    const Grid details({{}, {QStringLiteral("eventos"), QStringLiteral("EVENTOS DE FROTA"), 5}, {}},
                       columnsNamed(QStringLiteral("a"), QStringLiteral("a0")));
    double y = reports::layout::addHeader(r.titleBand, width, QStringLiteral("nome_relat"),
                                          QStringLiteral("EVENTOS DE FROTA"));
    // "sistema" is looked up among the items of the title band, so addHeader has to run first.
    r.titleBand.find(QStringLiteral("sistema"))->text = QStringLiteral("Controle de Darvo");
    y += details.headings(r.titleBand, y + 2) + 2;
    r.titleBand.height = y + 1;
    details.cells(r.detail, 0, 4.5);
    r.detail.height = 4.5;
    const Grid totals({}, columnsNamed(QStringLiteral("t"), QStringLiteral("total")));
    totals.cells(r.summary, 1, 4.5, false);
    // The totals line prints texts of its own, set by eventsPages.
    for (Item& item : r.summary.items)
        item.kind = printing::report::ItemKind::Label;
    r.summary.find(QStringLiteral("total"))->text = QStringLiteral("TOTAL");
    r.summary.find(QStringLiteral("total"))->font.setBold(true);
    r.summary.add(Item::hline(QStringLiteral("linha_total"), 0, 0.5, details.width()));
    r.summary.height = 6;
    return r;
}

// Month rows go into the detail cells by name, while the column sums are written straight into the
// summary labels. That must happen before layout() turns the report into pages.
printing::report::PageModel eventsPages(const QList<EventMonth>& months) {
    printing::report::Report r = eventsReport();
    QList<printing::report::Row> rows;
    EventCounts sums{};
    for (const EventMonth& m : months) {
        printing::report::Row row;
        row.insert(QStringLiteral("a0"), generic::nome_do_mes(QString::number(m.month)).left(3) +
                                             QStringLiteral(" / ") + QString::number(m.year));
        for (int i = 0; i < FleetEventCount; ++i) {
            row.insert(QStringLiteral("a") + QString::number(i + 1), countText(m.counts[i]));
            sums[i] += m.counts[i];
        }
        // The month's total is printed also when it is 0.
        row.insert(QStringLiteral("a6"), QString::number(total(m.counts)));
        rows.append(row);
    }
    for (int i = 0; i < FleetEventCount; ++i)
        r.summary.find(QStringLiteral("t") + QString::number(i + 1))->text = countText(sums[i]);
    // Unlike a month's total, the grand total is left blank when it is 0.
    r.summary.find(QStringLiteral("t6"))->text = countText(total(sums));
    return printing::report::layout(r, printing::report::rowsOf(rows));
}

} // namespace followup
