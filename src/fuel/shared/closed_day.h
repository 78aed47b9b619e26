#pragma once

#include "core/refusal.h"
#include "db/locks.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace fuel {

// dia_fechado: true when that day of `company` is closed by the daily closing
// (MANFECHAMENTO with F_STA "F"). The parameter P_ASSOC_ABA_EST "N" leaves every day open.
bool dia_fechado(db::Database& db, const QString& company, const QDate& day);
// The same for a date as typed in the program's display format; a text that is not a date throws
// std::invalid_argument (callers pass a date their date field has accepted).
bool dia_fechado(db::Database& db, const QString& company, const QString& typed);

// The same test as one column of a caller's statement (1 closed, 0 open) with its values, so that
// a writer makes it in the read it makes anyway inside its transaction.
struct ClosedDayRead {
    QString column;
    QVariantList values;
};
ClosedDayRead closedDayRead(const QString& company, const QDate& day);

// The lock between a company's day and its daily closing. Every write that the closed day refuses
// shares it (lockDayAndTanks) before it reads whether the day is closed, and the closing takes it
// alone before it reads the day's fuellings: a write either lands before the closing, which then
// issues it, or waits for it and finds the day closed.
db::LockName closingLockOfDay(const QString& company, const QDate& day);
// The lock of a company's daily closings: the closing and its reopening take it first.
db::LockName companyClosingsLock(const QString& company);

inline const QString DayClosed = QStringLiteral("Movimento encontra-se fechado !");
inline const QString FutureDate = QStringLiteral("Data informada maior que a data atual !");
inline const QString DayRequired = QStringLiteral("Informe a Data");

// The day of a movement that the fuelling, pump readings and tank movements entries write: none,
// a day after today or a day the daily closing closed for `company` is refused on the date field.
// Their date exits say it early; their writes make it again inside their transactions, whatever
// path filled the form.
std::optional<Refusal> checaDiaMovimento(db::Database& db, const QString& company,
                                         const QDate& day);
// The same judgement with the closing read by the caller (closedDayRead).
std::optional<Refusal> checaDiaMovimento(const QDate& day, bool closed);

} // namespace fuel
