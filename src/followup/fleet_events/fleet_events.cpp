/*
 * Keeps the daily event counters in MANEVENTOS, sums them by period or month, and turns typed
 * competences into dates. Counters are selected in EventColumns order, so a FleetEvent value, its
 * place in that list and its index in EventCounts are the same number; a reordering must touch all
 * three. Writes run in a transaction that puts the day's row in first. A typed period goes through
 * checkCompetence, then competencePeriod, and the dates can then bound monthlyEvents.
 */
#include "followup/fleet_events/fleet_events.h"

#include "core/generic.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/transaction.h"

namespace followup {

namespace {

// The counter columns, chosen by event from this fixed list.
const QStringList EventColumns = {"EF_EV1", "EF_EV2", "EF_EV3", "EF_EV4", "EF_EV5"};

// Keeps the order of EventColumns, since countsOf reads the sums by position.
QString sumList() {
    QStringList sums;
    for (const QString& c : EventColumns)
        sums << QStringLiteral("SUM(") + c + u')';
    return sums.join(QStringLiteral(", "));
}

// `first` is the query column of the first counter: 0 when only counters are selected, 1 when
// EF_DAT stands before them.
EventCounts countsOf(const db::Query& q, int first) {
    EventCounts c{};
    for (int i = 0; i < FleetEventCount; ++i)
        c[i] = q.integer(first + i);
    return c;
}

} // namespace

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

void ensureEventDay(db::Database& db, const QDate& day) {
    db::Transaction tx(db);
    db::insertIfAbsent(db, QStringLiteral("MANEVENTOS"),
                       QStringList{"EF_EMP", "EF_DAT"} + EventColumns,
                       {FleetEventsCompany, day, 0, 0, 0, 0, 0});
    tx.commit();
}

std::optional<EventCounts> eventDay(db::Database& db, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT = ?")
               .arg(EventColumns.join(QStringLiteral(", "))),
           {FleetEventsCompany, day});
    if (!q.next())
        return std::nullopt;
    return countsOf(q, 0);
}

EventCounts eventSums(db::Database& db, const QDate& from, const QDate& to) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT >= ? AND "
                          "EF_DAT <= ?")
               .arg(sumList()),
           {FleetEventsCompany, from, to});
    // With no GROUP BY the query gives one row even for a period without days, its sums then being
    // NULL.
    return q.next() ? countsOf(q, 0) : EventCounts{};
}

bool countEvent(db::Database& db, const QDate& day, int event, int delta) {
    // Refused before the database is touched; the event must also be a valid index for the column
    // name put into the SQL.
    if (event < 0 || event >= FleetEventCount || (delta != 1 && delta != -1))
        return false;
    const QString column = EventColumns.at(event);
    db::Transaction tx(db);
    db::insertIfAbsent(db, QStringLiteral("MANEVENTOS"),
                       QStringList{"EF_EMP", "EF_DAT"} + EventColumns,
                       {FleetEventsCompany, day, 0, 0, 0, 0, 0});
    // Changed where it is stored, so clicks on several workstations add up.
    db::Query q(db);
    // The bound is part of the WHERE, so test and change are one statement. A "+" on event 1 sets
    // EF_EV2 = EF_EV2 + 1 where EF_EV2 < 99; at 99 no row matches and the result is false.
    q.exec(QStringLiteral("UPDATE MANEVENTOS SET %1 = %1 %2 1 WHERE EF_EMP = ? AND EF_DAT = ? "
                          "AND %1 %3")
               .arg(column, delta > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                    delta > 0 ? QStringLiteral("< 99") : QStringLiteral("> 0")),
           {FleetEventsCompany, day});
    const bool changed = q.rowsAffected() == 1;
    // Committed also when the counter was at its bound, which keeps a row just created.
    tx.commit();
    return changed;
}

Period lastWeek(const QDate& today) {
    // dayOfWeek: Monday 1 .. Sunday 7.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    // On a Wednesday 3 % 7 goes back 3 days; on a Sunday 7 % 7 is 0, so the week ends today.
    return {sunday.addDays(-6), sunday};
}

Period lastMonth(const QDate& today) {
    // Stepping back from the 1st avoids days the previous month lacks: 15 March 2024 gives 1
    // February, and 28 days more give the 29th. January leads to December of the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

QStringList eventsChartTitle(const QString& companyCode, const QString& companyName) {
    return {(companyCode + QStringLiteral("  ") + companyName).left(45).trimmed(),
            QStringLiteral("EVENTOS DE FROTA")};
}

Competence checkCompetence(const QString& fieldText, int currentYear) {
    Competence c;
    if (QString(fieldText).remove(u'/').trimmed().isEmpty())
        return c;
    const QString month = generic::preenche_zeros(fieldText.left(2), 2);
    const int m = month.toInt();
    // Text that is no number makes m 0 and is refused here.
    if (month < u"01" || month > u"12" || m < 1 || m > 12) {
        c.refusal = MonthRefused;
        return c;
    }
    QString year = fieldText.mid(3, 4).trimmed();
    if (year.isEmpty())
        year = QString::number(currentYear);
    bool digits = year.size() == 4;
    for (QChar ch : year)
        digits = digits && ch.isDigit();
    if (!digits) {
        c.refusal = YearRefused;
        return c;
    }
    c.text = month + u'/' + year;
    // March 2024 becomes 202403, so later months compare greater across years too.
    c.yyyymm = year.toInt() * 100 + m;
    return c;
}

// Both values must be real months, not the 0 of an empty or refused field. 202401 and 202402 give
// 1 January to 29 February 2024.
Period competencePeriod(int initialYyyymm, int finalYyyymm) {
    const QDate first(initialYyyymm / 100, initialYyyymm % 100, 1);
    const QDate last(finalYyyymm / 100, finalYyyymm % 100, 1);
    return {first, last.addDays(last.daysInMonth() - 1)};
}

QList<EventMonth> monthlyEvents(db::Database& db, const Period& period) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT EF_DAT, %1 FROM MANEVENTOS WHERE EF_EMP = ? AND EF_DAT >= ? "
                          "AND EF_DAT <= ? ORDER BY EF_DAT")
               .arg(EventColumns.join(QStringLiteral(", "))),
           {FleetEventsCompany, period.from, period.to});
    QList<EventMonth> out;
    while (q.next()) {
        const QDate day = q.date(0);
        // Rows come in date order, so comparing with the last month is enough to group them. The
        // year is compared too, or January of two years could merge.
        if (out.isEmpty() || out.last().year != day.year() || out.last().month != day.month())
            out.append({day.year(), day.month(), {}});
        const EventCounts c = countsOf(q, 1);
        for (int i = 0; i < FleetEventCount; ++i)
            out.last().counts[i] += c[i];
    }
    return out;
}

} // namespace followup
