#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace followup {

// The WHERE of a look-up built from its filter fields: column names come from the code, values
// are bound. A range end that is blank (or an invalid date) adds no condition.
class Conditions {
public:
    Conditions() = default;
    Conditions(const QString& condition, const QVariantList& values)
        : conditions_{condition}
        , values_(values) {}

    void add(const QString& condition, const QVariantList& values = {});
    void equal(const QString& column, const QVariant& value);
    void range(const QString& column, const QString& low, const QString& high);
    void range(const QString& column, const QDate& low, const QDate& high);

    // " WHERE a AND b", or nothing without conditions.
    QString where() const;
    // " AND a AND b" for a statement whose WHERE is already written.
    QString andWhere() const;
    const QVariantList& values() const { return values_; }

private:
    QStringList conditions_;
    QVariantList values_;
};

} // namespace followup
