/*
 * Collects the values of added rows in one flat list and turns each full batch into a single
 * multi-row INSERT. Both add() forms end in append(), which sends as soon as a batch is complete,
 * while flush() sends the shorter remainder. The destructor sends nothing, so rows added after the
 * last full batch are lost without flush().
 */
#include "db/insert_rows.h"

#include "db/query.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace db {

namespace {

// Names go into the SQL text as they are, since they cannot be bound; a dotted or quoted name is
// refused.
bool isIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

// With 12 columns, 999 / 12 gives 83 rows a statement (996 values); with 5, 199 is cut to 100. The
// inner max avoids a division by zero, as this runs before an empty list is refused.
InsertRows::InsertRows(Database& db, const QString& table, const QStringList& columns)
    : db_(db)
    , columns_(int(columns.size()))
    , perStatement_(std::clamp(999 / std::max(1, int(columns.size())), 1, 100)) {
    if (columns.isEmpty() || !isIdentifier(table) ||
        !std::all_of(columns.begin(), columns.end(), isIdentifier))
        throw std::invalid_argument("not a table or column name");
    head_ = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
            columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    QStringList marks(columns_, QStringLiteral("?"));
    oneRow_ = u'(' + marks.join(QStringLiteral(", ")) + u')';
    waiting_.reserve(qsizetype(perStatement_) * columns_);
}

InsertRows::~InsertRows() = default;

QString InsertRows::statement(int rows) const {
    QString sql = head_;
    sql.reserve(head_.size() + rows * (oneRow_.size() + 2));
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += oneRow_;
    }
    return sql;
}

void InsertRows::send(Query& q, int rows) {
    for (qsizetype i = 0; i < qsizetype(rows) * columns_; ++i) {
        const QVariant& v = waiting_.at(i);
        if (v.typeId() == QMetaType::QDate)
            q.bind(v.toDate()); // an empty date as NULL
        else
            q.bind(v);
    }
    q.exec();
    // Not reached when exec() throws: the values then stay waiting and are not counted as sent.
    waiting_.clear();
    sent_ += rows;
}

void InsertRows::add(std::initializer_list<QVariant> row) {
    append(row.begin(), qsizetype(row.size()));
}

void InsertRows::add(const QVariantList& row) {
    append(row.constData(), row.size());
}

void InsertRows::append(const QVariant* values, qsizetype count) {
    if (count != columns_)
        throw std::invalid_argument("a row needs one value a column");
    for (qsizetype i = 0; i < count; ++i)
        waiting_.append(values[i]);
    if (waiting_.size() < qsizetype(perStatement_) * columns_)
        return;
    // Built at the first full batch and kept; its text has marks for exactly perStatement_ rows,
    // so flush() needs another.
    if (!full_)
        full_ = std::make_unique<Query>(db_, statement(perStatement_));
    send(*full_, perStatement_);
}

void InsertRows::flush() {
    const int rows = int(waiting_.size() / columns_);
    if (rows == 0)
        return;
    Query last(db_, statement(rows));
    send(last, rows);
}

} // namespace db
