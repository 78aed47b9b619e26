#pragma once

#include "db/database.h"
#include "db/query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace reports {

// The company of the rows every company shares (parameters, tanks, pumps, ledgers, prices).
inline const QString SharedCompany = QStringLiteral("001");

// Whom a report runs for: the company worked in (code and name) and the user. The forms hand over
// the log-in's; the rules read no shared state.
struct ReportSession {
    QString company; // three characters
    QString companyName;
    QString user;
};

// The WHERE of a report query, built from the form's values: column names come from the code,
// every value is bound, and a bound that was not filled adds no condition.
class ReportConditions {
public:
    // column = value.
    ReportConditions& equals(const QString& column, const QVariant& value);
    // column >= lower and column <= upper, each only when filled (a text that trims to nothing,
    // an invalid date and a null value are not filled).
    ReportConditions& range(const QString& column, const QVariant& lower, const QVariant& upper);
    // column = company, unless the report consolidates the companies.
    ReportConditions& company(const QString& column, const QString& company, bool consolidated);
    // A condition written in the code with its values ("C_TFO <> ?").
    ReportConditions& add(const QString& condition, const QList<QVariant>& values = {});

    bool isEmpty() const { return parts_.isEmpty(); }
    // " WHERE a AND b", or nothing.
    QString where() const;
    // " AND a AND b", or nothing (to follow conditions of the statement's own).
    QString andClause() const;
    const QList<QVariant>& values() const { return values_; }
    // Prepares `sql` on `q` and binds `leading`, then these values, then `trailing`.
    void prepare(db::Query& q, const QString& sql, const QList<QVariant>& leading = {},
                 const QList<QVariant>& trailing = {}) const;

    static bool filled(const QVariant& value);

private:
    QStringList parts_;
    QList<QVariant> values_;
};

// A date field's text "  /  /    ", or anything that trims to "/  /", is an empty date.
bool isEmptyDate(const QString& text);

// Runs `head` + "(?, ?, ...)" + `tail` for each group of up to 400 of `values` (an IN list of
// bound values that stays within every server's limit on parameters) and hands each result row to
// `row`.
void inGroups(db::Database& db, const QString& head, const QList<QVariant>& values,
              const QString& tail, const std::function<void(db::Query&)>& row);

// Reads the query's result forward only and in bounded memory, while other statements run between
// its rows (db::forwardOnly: on PostgreSQL a cursor of the server). Call before prepare: the
// statement is prepared on the cursor's terms.
void readForwardOnly(db::Query& q);

// The row test of a code range made in code: a filled lower bound skips codes below it, a filled
// upper bound codes above it; codes compare as texts without surrounding blanks.
bool withinRange(const QString& code, const QString& lower, const QString& upper);

// An ORDER BY chosen on screen: the choice picks one of the fixed column lists of the report.
QString orderBy(const QList<QStringList>& choices, int choice);

// A column of the parameter row (company "001"); null when there is no row. `column` is a name
// from the code.
QVariant parameter(db::Database& db, const QString& column);

// The km since the last execution of `service` (K_KM of the km plan) per vehicle code without
// blanks, read without a company condition: where a code has rows under several companies the
// first company's counts. Empty for a blank service.
QHash<QString, Fixed> serviceKmByVehicle(db::Database& db, const QString& service);

} // namespace reports
