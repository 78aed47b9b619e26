#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
}

// Fleet events (MANEVENTOS): five counters a day, kept under company "001" whatever company is
// current.
namespace followup {

inline const QString FleetEventsCompany = QStringLiteral("001");

// The five events in their column order EF_EV1..EF_EV5.
enum FleetEvent { ReturnTrip = 0, Rescue, Tow, PendingIssue, TechnicalSwap };
inline constexpr int FleetEventCount = 5;
using EventCounts = std::array<qint64, FleetEventCount>;
// "RETORNO", "SOCORRO", "REBOQUE", "PENDÊNCIA", "TROCA TÉCNICA".
QString fleetEventCaption(int event);
qint64 total(const EventCounts& counts);

// The day's row, created with five zeros when there is none; another workstation creating it
// at the same moment is no error.
void ensureEventDay(db::Database& db, const QDate& day);
// The day's counters; nothing when the day has no row.
std::optional<EventCounts> eventDay(db::Database& db, const QDate& day);
// The counters summed over a period, both ends included.
EventCounts eventSums(db::Database& db, const QDate& from, const QDate& to);

// A click on "+" (1) or "-" (-1): the stored counter changes in the database, never past 0 or
// 99, the day's row created first when missing. False when it was at the bound and nothing
// was written.
bool countEvent(db::Database& db, const QDate& day, int event, int delta);

// "ÚLTIMA SEMANA": Monday to Sunday, the Sunday being the most recent one on or before today.
// "ÚLTIMO MÊS": the previous calendar month.
struct Period {
    QDate from, to;
    bool operator==(const Period&) const = default;
};
Period lastWeek(const QDate& today);
Period lastMonth(const QDate& today);

// The printed chart's title: the company code, two blanks and its name (45 characters at most),
// then "EVENTOS DE FROTA".
QStringList eventsChartTitle(const QString& companyCode, const QString& companyName);

// A period field ("mm/yyyy"): the month zero-filled, a missing year completed with the current
// one; or the message that refuses it. An empty field is neither.
struct Competence {
    QString text;    // the field as it is to be shown
    QString refusal; // why it is refused
    int yyyymm = 0;  // 0 for an empty field or a refusal
};
inline const QString MonthRefused = QStringLiteral("Mês de Competência não existe");
inline const QString YearRefused = QStringLiteral("Indique o ano de Competência corretamente");
inline const QString FinalBeforeInitial = QStringLiteral("Competência Final menor que a Inicial.");
Competence checkCompetence(const QString& fieldText, int currentYear);
// The first day of the initial month and the last day of the final one.
Period competencePeriod(int initialYyyymm, int finalYyyymm);

// One line of the monthly print: a month with events stored in the period.
struct EventMonth {
    int year = 0, month = 0;
    EventCounts counts{};
};
QList<EventMonth> monthlyEvents(db::Database& db, const Period& period);

} // namespace followup
