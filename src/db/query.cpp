/*
 * Runs SQL on one connection through a Query and converts what comes back. prepare points q_ at
 * the Query's own statement or at one borrowed from the connection's StatementStore, bind fills
 * positions and exec runs it. next then sets streamed_, so that readers by column number can take
 * a value in place before they fall back on the driver's QVariant and the converters toText,
 * toDate and toInteger. prepare, exec, raw and finish call freeConnection with the present result
 * before they go on, and drop streamed_ because the result may change. The free functions at the
 * end build SQL fragments and run single statements.
 */
#include "db/query.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/forward_read.h"
#include "db/reused_statements.h"

#include <QDateTime>
#include <QSqlError>
#include <charconv>

namespace db {

Query::Query(Database& db)
    : db_(db)
    , own_(db.handle()) {}

Query::Query(Database& db, const QString& sql)
    : Query(db) {
    prepare(sql);
}

// When q_ pointed at the other's own_, it must point at the own_ of this object, or it would
// dangle once the other is destroyed. A reused statement lives on the heap, so its address stays
// good.
Query::Query(Query&& other) noexcept
    : db_(other.db_)
    , own_(std::move(other.own_))
    , q_(other.q_ == &other.own_ ? &own_ : other.q_)
    , reused_(std::move(other.reused_))
    , nextPosition_(other.nextPosition_)
    , streamed_(std::exchange(other.streamed_, nullptr)) {
    // Its own statement was moved out with the rest: nothing is left to ask or to drop.
    other.q_ = nullptr;
}

Query::~Query() {
    if (!q_)
        return;
    // Dropping a prepared statement is a statement on the connection too.
    db_.freeConnection(q_->result());
    release();
}

void Query::release() {
    streamed_ = nullptr;
    if (!reused_)
        return;
    // Reset before the next Query takes it, so that no read stays open on the connection.
    reused_->query.finish();
    reused_->inUse = false;
    reused_.reset();
    // If the store had dropped this statement, the reset above destroyed it, so q_ must not go on
    // pointing there.
    q_ = &own_;
}

Query& Query::prepare(const QString& sql) {
    db_.freeConnection(q_->result());
    // Given back before the store is asked: preparing the same text twice on one Query would
    // otherwise find its statement held by itself.
    release();
    nextPosition_ = 0;
    bool fresh = false;
    StatementStore* store = db_.reusedStatements();
    if (store)
        reused_ = store->take(sql, db_.handle(), &fresh);
    q_ = reused_ ? &reused_->query : &own_;
    // A kept statement that is not fresh was prepared by an earlier use, so it is neither prepared
    // nor counted again.
    if (reused_ && !fresh)
        return *this;
    db_.countPrepared();
    // On failure the text leaves the store, or the next take would hand it out as already
    // prepared. reused_ still keeps the statement alive while its error is read.
    if (!q_->prepare(sql)) {
        if (reused_)
            store->forget(sql);
        const QSqlError e = q_->lastError();
        ErrorPolicy::report(db_, e);
    }
    return *this;
}

Query& Query::bind(const QVariant& value) {
    // Positions count from 0 and start over at each exec, so a loop that binds two values per pass
    // writes positions 0 and 1 each time.
    q_->bindValue(nextPosition_++, value);
    return *this;
}

Query& Query::bind(const QString& placeholder, const QVariant& value) {
    // Binding by name leaves nextPosition_ as it is.
    q_->bindValue(placeholder, value);
    return *this;
}

Query& Query::bind(const QDate& value) {
    // Null dates stay NULL; SQLite keeps ISO text so ranges compare as dates.
    if (!value.isValid())
        return bind(QVariant(QMetaType::fromType<QDate>()));
    return bind(QVariant(value));
}

Query& Query::bindAll(std::initializer_list<QVariant> values) {
    for (const QVariant& v : values)
        bind(v);
    return *this;
}

Query& Query::exec() {
    db_.freeConnection(q_->result());
    streamed_ = nullptr;
    // Reset before the run, so that the next binds start at position 0 even when report throws.
    nextPosition_ = 0;
    db_.countStatement();
    if (db_.statementTrace())
        db_.statementTrace()(q_->lastQuery(), q_->boundValues());
    if (!q_->exec()) {
        const QSqlError e = q_->lastError();
        ErrorPolicy::report(db_, e);
    }
    return *this;
}

Query& Query::exec(const QString& sql, std::initializer_list<QVariant> values) {
    if (values.size() == 0) {
        // Nothing to bind: run it as it is. PostgreSQL cannot prepare DDL (CREATE, ALTER, ...).
        db_.freeConnection(q_->result());
        // A text run directly would replace what a kept statement was prepared for, and a later
        // Query would take it as ready; so the run goes through own_.
        release();
        nextPosition_ = 0;
        db_.countStatement();
        if (db_.statementTrace())
            db_.statementTrace()(sql, {});
        if (!q_->exec(sql)) {
            const QSqlError e = q_->lastError();
            ErrorPolicy::report(db_, e);
        }
        return *this;
    }
    prepare(sql);
    bindAll(values);
    return exec();
}

bool Query::next() {
    if (q_->next()) {
        // Taken anew at each row, because the former view belongs to a row that is no longer
        // current. When it is null, the readers go through q_.
        streamed_ = streamedRow(q_->result());
        return true;
    }
    streamed_ = nullptr;
    // A live read that stops on an error (the connection lost, its cursor gone) has not reached
    // its last row: its rows so far must not pass for all of them.
    if (q_->isActive() && q_->lastError().isValid()) {
        const QSqlError e = q_->lastError();
        ErrorPolicy::report(db_, e);
    }
    return false;
}

QSqlQuery& Query::raw() {
    db_.freeConnection(q_->result());
    // What the caller does with it may change the result.
    streamed_ = nullptr;
    return *q_;
}

void Query::finish() {
    db_.freeConnection(q_->result());
    streamed_ = nullptr;
    q_->finish();
}

bool Query::first() {
    const bool found = q_->first();
    streamed_ = found ? streamedRow(q_->result()) : nullptr;
    return found;
}

QString Query::text(int column) const {
    // The streamed row may decline a column; the driver's value then goes through toText, so both
    // ways have to give the same text.
    if (streamed_)
        if (std::optional<QString> s = streamed_->text(column))
            return *std::move(s);
    return toText(q_->value(column));
}

void Query::appendText(int column, QString& out) const {
    // The fallback appends after a false, so a streamed row that returns false must have left
    // `out` alone. The db:: is needed because the member hides the free function.
    if (!streamed_ || !streamed_->appendText(column, out))
        db::appendText(out, q_->value(column));
}

QVariant Query::value(const QString& name) const {
    db_.freeConnection(q_->result());
    return q_->value(name);
}

QString Query::text(const QString& name) const {
    // Readers by name go through value(name) and so do not use the streamed row; only those by
    // column number try it.
    return toText(value(name));
}

Fixed Query::fixed(int column, int scale) const {
    if (streamed_)
        if (const std::optional<Fixed> f = streamed_->number(column))
            return f->rounded(scale);
    return Fixed::fromVariant(q_->value(column), scale);
}

Fixed Query::fixed(const QString& name, int scale) const {
    return Fixed::fromVariant(value(name), scale);
}

QDate Query::date(int column) const {
    if (streamed_)
        if (const std::optional<QDate> d = streamed_->date(column))
            return *d;
    return toDate(q_->value(column));
}

QDate Query::date(const QString& name) const {
    return toDate(value(name));
}

qint64 Query::integer(int column) const {
    if (streamed_)
        if (const std::optional<qint64> n = streamed_->integer(column))
            return *n;
    return toInteger(q_->value(column));
}

std::optional<Fixed> Query::number(int column) const {
    return streamed_ ? streamed_->number(column) : std::nullopt;
}

std::optional<QByteArrayView> Query::textBytes(int column) const {
    return streamed_ ? streamed_->textBytes(column) : std::nullopt;
}

std::optional<QByteArrayView> Query::numberText(int column) const {
    return streamed_ ? streamed_->numberText(column) : std::nullopt;
}

std::optional<QByteArrayView> Query::isoDateText(int column) const {
    return streamed_ ? streamed_->isoDateText(column) : std::nullopt;
}

qint64 Query::integer(const QString& name) const {
    return toInteger(value(name));
}

qint64 toInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return value.toLongLong();
    // raw() counts in units of 1/Scale. Rounding to scale 0 first makes the division exact: 2.5
    // becomes 3 * Scale, then 3.
    default:
        // Numeric and text columns: rounded to a whole number the way Fixed rounds.
        return Fixed::fromVariant(value, 0).raw() / Fixed::Scale;
    }
}

namespace {

// The year, month and day of a text that starts as the usual "yyyy-mm-dd" and makes a date of
// this calendar, read digit by digit; false for anything else.
template <typename Text> bool isoParts(const Text& s, int* year, int* month, int* day) {
    // Only the first ten characters are judged, so a time behind the date is ignored: "2024-05-01
    // 10:30" gives 2024, 5 and 1.
    if (s.size() < 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return false;
    unsigned digit[10];
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        // A character below '0' wraps round to a huge unsigned number, so the one test against 9
        // refuses both sides of the digits.
        digit[i] = unsigned(s.at(i).unicode()) - unsigned(u'0');
        if (digit[i] > 9)
            return false;
    }
    const int y = int(digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3]);
    const int m = int(digit[5] * 10 + digit[6]), d = int(digit[8] * 10 + digit[9]);
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so "1900-02-29" is refused. The month is tested below
    // before it indexes days.
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > days[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    *year = y;
    *month = m;
    *day = d;
    return true;
}

template <typename Text> QDate isoDateOf(const Text& s) {
    int y = 0, m = 0, d = 0;
    if (!isoParts(s, &y, &m, &d))
        return {};
    // Its Julian day as QDate counts it (the Gregorian calendar, proleptic), without the
    // calendar's look-ups: reports read a date on each of hundreds of thousands of rows.
    const int a = (14 - m) / 12;
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before. For 2000-01-01, a is 1, years 6799 and months 10, and the sum is
    // 307 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
    const qint64 years = y + 4800 - a;
    const int months = m + 12 * a - 3;
    return QDate::fromJulianDay(d + (153 * months + 2) / 5 + 365 * years + years / 4 - years / 100 +
                                years / 400 - 32045);
}

} // namespace

QDate isoDate(QStringView s) {
    return isoDateOf(s);
}

QDate isoDate(QLatin1StringView s) {
    return isoDateOf(s);
}

bool isIsoDate(QLatin1StringView s) {
    int y = 0, m = 0, d = 0;
    return isoParts(s, &y, &m, &d);
}

QDate toDate(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        if (const QDate d = isoDate(*static_cast<const QString*>(value.constData())); d.isValid())
            return d;
        break;
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    // Ten characters hold either form without a time that follows. ISO goes first; "05/03/2024"
    // fails it and is then read as 5 March 2024.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

QString toText(const QVariant& value) {
    if (value.isNull())
        return {};
    QString s = value.toString();
    qsizetype n = s.size();
    // Only spaces at the end go; leading ones and other white space stay.
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    s.truncate(n);
    return s;
}

void appendText(QString& out, const QVariant& value) {
    if (value.isNull())
        return;
    // A whole number's digits go straight in, as QVariant::toString writes them.
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong) {
        // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room
        // enough and its error code need not be tested.
        char digits[24];
        const qlonglong n = type == QMetaType::Int
                                ? *static_cast<const int*>(value.constData())
                                : *static_cast<const qlonglong*>(value.constData());
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out.append(QLatin1StringView(digits, end - digits));
        return;
    }
    // Declared outside the expression because `text` refers either to the variant's own string,
    // without a copy, or to this one.
    QString made;
    const QString& text = type == QMetaType::QString
                              ? *static_cast<const QString*>(value.constData())
                              : (made = value.toString());
    QStringView kept(text);
    while (kept.endsWith(u' '))
        kept.chop(1);
    out.append(kept);
}

QString likeCaseInsensitive(const QString& column) {
    return QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column);
}

QString likePattern(const QString& text, bool prefix, bool suffix) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (QChar c : text) {
        // The escape character is escaped too, or a backslash in the text would change the meaning
        // of what follows. "5% off" with both ends open gives "%5\% off%".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return (prefix ? QStringLiteral("%") : QString()) + escaped +
           (suffix ? QStringLiteral("%") : QString());
}

QString assignments(const QStringList& columns) {
    QStringList sets;
    // Placeholders follow the order of `columns`, so the values must be bound in that order.
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

int execute(Database& db, const QString& sql, std::initializer_list<QVariant> values) {
    Query q(db);
    q.exec(sql, values);
    return q.rowsAffected();
}

QVariant scalar(Database& db, const QString& sql, std::initializer_list<QVariant> values) {
    Query q(db);
    q.exec(sql, values);
    // isNull() on the result is true for a missing row as well as for an SQL NULL.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace db
