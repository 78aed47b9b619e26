#include "db/forward_read.h"

#include "db/database.h"
#include "db/query.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <atomic>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace db {

namespace {

// Rows a FETCH brings: a few hundred KB of a wide report row, and few round trips.
constexpr int Batch = 1000;

// Column types as libpq reports them (the server's type oids).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    RegprocOid = 24,
    Int4Oid = 23,
    XidOid = 28,
    CidOid = 29,
    Float4Oid = 700,
    Float8Oid = 701,
    AbstimeOid = 702,
    ReltimeOid = 703,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
    VoidOid = 2278,
};

// The type Qt's driver gives a column of the server's type.
QMetaType metaTypeOfOid(Oid type) {
    switch (type) {
    case BoolOid:
        return QMetaType::fromType<bool>();
    case Int8Oid:
        return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case VoidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::fromType<int>();
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::fromType<double>();
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimeTzOid:
        return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::fromType<QDateTime>();
    case ByteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// What the typed readers of a streamed row (StreamedRow) take of a column in place.
enum class Kind : quint8 { Text, Date, Integer, Numeric, Other };

Kind kindOfOid(Oid type) {
    switch (type) {
    case DateOid:
        return Kind::Date;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return Kind::Integer;
    case NumericOid:
        return Kind::Numeric;
    default:
        // Read by Qt's driver as a text.
        return metaTypeOfOid(type) == QMetaType::fromType<QString>() ? Kind::Text : Kind::Other;
    }
}

int libpqSingleRowSwitch(void* conn) {
    return PQsetSingleRowMode(static_cast<PGconn*>(conn));
}

std::atomic<SingleRowSwitch> singleRowSwitch{libpqSingleRowSwitch};

QSqlError noConnection() {
    return QSqlError(QStringLiteral("No connection to the server"), QString(),
                     QSqlError::ConnectionError);
}

// A value of a row, as libpq gives it: text ending in a NUL.
struct Cell {
    const char* text = nullptr; // null for NULL
    int size = 0;
};

// The whole number of a text of digits with an optional '-'; nothing for anything else (a
// decimal point, an exponent, NaN) or beyond `maxDigits` digits.
std::optional<qint64> wholeNumber(const Cell& c, int maxDigits) {
    const char* end = c.text + c.size;
    const char* digits = c.size > 0 && c.text[0] == '-' ? c.text + 1 : c.text;
    if (digits == end || end - digits > maxDigits)
        return std::nullopt;
    for (const char* p = digits; p != end; ++p)
        if (*p < '0' || *p > '9')
            return std::nullopt;
    qint64 n = 0;
    if (std::from_chars(c.text, end, n).ec != std::errc())
        return std::nullopt;
    return n;
}

// The size of a value without its trailing blanks: a CHAR column comes padded to its width,
// looked at eight bytes at a time.
int withoutTrailingBlanks(const Cell& c) {
    constexpr quint64 Blanks = 0x2020202020202020;
    int n = c.size;
    while (n >= 8) {
        quint64 eight;
        std::memcpy(&eight, c.text + n - 8, sizeof eight);
        if (eight != Blanks)
            break;
        n -= 8;
    }
    while (n > 0 && c.text[n - 1] == ' ')
        --n;
    return n;
}

// A number of a text of digits with an optional '-' and decimal point, at most fourteen whole
// digits and four decimals (well within Fixed's range); nothing for anything else (an exponent,
// NaN, more decimals, which Fixed rounds).
std::optional<Fixed> plainNumber(const Cell& c) {
    const char* p = c.text;
    const char* const end = c.text + c.size;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    qint64 whole = 0;
    int digits = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++digits)
        whole = whole * 10 + (*p - '0');
    if (digits == 0 || digits > 14)
        return std::nullopt;
    qint64 fraction = 0;
    int decimals = 0;
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++decimals) {
            if (decimals == Fixed::Decimals)
                return std::nullopt;
            fraction = fraction * 10 + (*p - '0');
        }
        if (decimals == 0)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    for (int k = decimals; k < Fixed::Decimals; ++k)
        fraction *= 10;
    const qint64 raw = whole * Fixed::Scale + fraction;
    return Fixed::fromRaw(negative ? -raw : raw);
}

// A forward-only read on PostgreSQL. Outside a transaction it runs as a plain statement on the
// connection, its rows streamed one at a time (libpq's single-row mode): planned as any statement
// (parallel workers included), in bounded memory. Before anything else runs on the connection
// (Database::freeConnection) the rows not read yet come into the read's own memory, and are read
// from there. Inside a transaction, or for its first rows soon, it reads through a cursor of the
// server, a batch at a time, declared WITH HOLD so that it outlives the transactions that begin
// and end while it is read; outside a transaction that cursor is declared in a transaction of its
// own, whose commit keeps the rest for later batches while the program goes on (its result is
// read before anything else runs on the connection, and a failed commit fails the read). Either
// is closed when read to the end, run again, finished or destroyed.
class ForwardResult final : public QSqlResult, public PendingRead, public StreamedRow {
public:
    ForwardResult(const QSqlDriver* driver, Database* db, ReadPlan plan)
        : QSqlResult(driver)
        , db_(db)
        , plan_(plan)
        , batch_(driver->createResult()) {
        setForwardOnly(true);
    }
    ~ForwardResult() override { close(); }

    // Text value `i` of the row in hand, trailing blanks removed.
    std::optional<QString> text(int i) const override {
        Cell c;
        if (!streamedCell(i, &c) || kinds_[size_t(i)] != Kind::Text)
            return std::nullopt;
        if (!c.text)
            return QString();
        // Trailing blanks are single bytes in UTF-8 as in the text made of it.
        return QString::fromUtf8(c.text, withoutTrailingBlanks(c));
    }

    std::optional<QDate> date(int i) const override {
        Cell c;
        if (!streamedCell(i, &c) || kinds_[size_t(i)] != Kind::Date)
            return std::nullopt;
        if (!c.text)
            return QDate();
        // "yyyy-mm-dd"; a year beyond four digits, BC or infinity go the driver's way.
        const QDate d = c.size == 10 ? isoDate(QLatin1StringView(c.text, c.size)) : QDate();
        if (!d.isValid())
            return std::nullopt;
        return d;
    }

    std::optional<QByteArrayView> isoDateText(int i) const override {
        Cell c;
        if (!streamedCell(i, &c) || kinds_[size_t(i)] != Kind::Date)
            return std::nullopt;
        if (!c.text)
            return QByteArrayView();
        // What date() reads in place, and nothing else.
        if (c.size != 10 || !isIsoDate(QLatin1StringView(c.text, c.size)))
            return std::nullopt;
        return QByteArrayView(c.text, c.size);
    }

    std::optional<qint64> integer(int i) const override {
        Cell c;
        if (!streamedCell(i, &c))
            return std::nullopt;
        const Kind kind = kinds_[size_t(i)];
        if (kind != Kind::Integer && kind != Kind::Numeric)
            return std::nullopt;
        if (!c.text)
            return 0;
        // A number well within Fixed's range, which a larger one may leave.
        return wholeNumber(c, kind == Kind::Integer ? 19 : 14);
    }

    std::optional<Fixed> number(int i) const override {
        const std::optional<QByteArrayView> text = numberText(i);
        if (!text || text->isEmpty())
            return std::nullopt;
        return plainNumber(Cell{text->data(), int(text->size())});
    }

    std::optional<QByteArrayView> numberText(int i) const override {
        Cell c;
        if (!streamedCell(i, &c))
            return std::nullopt;
        // A NUMERIC the driver would give as a double is read from it, as Fixed reads a double.
        const Kind kind = kinds_[size_t(i)];
        if (kind != Kind::Integer &&
            (kind != Kind::Numeric || numericalPrecisionPolicy() != QSql::HighPrecision))
            return std::nullopt;
        if (!c.text)
            return QByteArrayView();
        return QByteArrayView(c.text, c.size);
    }

    bool appendText(int i, QString& out) const override {
        const std::optional<QByteArrayView> bytes = textBytes(i);
        if (!bytes)
            return false;
        const qsizetype n = bytes->size();
        // Most texts are short and ASCII, whose bytes are their characters: widened where they go,
        // which costs less than setting out Qt's conversion; any other is converted.
        const qsizetype at = out.size();
        out.resize(at + n);
        char16_t* to = reinterpret_cast<char16_t*>(out.data()) + at;
        for (qsizetype j = 0; j < n; ++j) {
            const auto byte = uchar(bytes->at(j));
            if (byte >= 0x80) {
                out.truncate(at);
                out.append(QString::fromUtf8(*bytes));
                break;
            }
            to[j] = byte;
        }
        return true;
    }

    std::optional<QByteArrayView> textBytes(int i) const override {
        Cell c;
        if (!streamedCell(i, &c))
            return std::nullopt;
        const Kind kind = kinds_[size_t(i)];
        if (kind != Kind::Text && kind != Kind::Integer)
            return std::nullopt;
        if (!c.text)
            return QByteArrayView();
        // A whole number's text is its digits, as the driver's number reads; trailing blanks are
        // single bytes in UTF-8 as in the text made of it.
        return QByteArrayView(c.text, kind == Kind::Text ? withoutTrailingBlanks(c) : c.size);
    }

    // Another statement is about to run on the connection.
    void takeRest() override {
        if (phase_ == Phase::Streaming)
            moveTo(Phase::Kept);
        else if (phase_ == Phase::Committing)
            commitEnded();
    }

protected:
    bool prepare(const QString& sql) override {
        close();
        sql_ = numberedParameters(sql);
        return true;
    }

    bool reset(const QString& sql) override {
        prepare(sql);
        boundValues().clear();
        return exec();
    }

    bool exec() override {
        close();
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        db_->freeConnection(owner());
        PGconn* conn = connection();
        if (!conn)
            return false;
        // What a statement of Qt's driver left unread: dropped, as any statement does.
        while (PGresult* pending = PQgetResult(conn))
            PQclear(pending);
        const bool idle = !db_->inTransaction() && PQtransactionStatus(conn) == PQTRANS_IDLE;
        if (!(idle && plan_ == ReadPlan::AllRows ? stream(conn) : declare(conn, idle))) {
            setLastError(failure_);
            moveTo(Phase::Closed);
            return false;
        }
        setSelect(true);
        setActive(true);
        return true;
    }

    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }

    bool fetchNext() override {
        if (!nextRow()) {
            if (failure_.isValid())
                setLastError(failure_);
            close();
            return false;
        }
        setAt(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        return true;
    }

    bool fetch(int i) override {
        if (i == at())
            return true;
        return i == (at() == QSql::BeforeFirstRow ? 0 : at() + 1) && fetchNext();
    }

    bool fetchLast() override { return false; }
    QVariant data(int i) override { return streamed() ? value(i) : batch_.value(i); }
    bool isNull(int i) override {
        Cell c;
        return streamed() ? !cellOf(i, &c) || !c.text : batch_.isNull(i);
    }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return record_; }
    void detachFromResultSet() override { close(); }

private:
    // Where the read's rows are. The phase changes only in moveTo, which lets go of what the
    // phase left held and tells the database whether the connection is the read's:
    //   Closed -> Streaming       the statement sent, its rows to come one at a time
    //   Streaming -> Kept         the rows still to come taken into memory: the connection is
    //                             wanted, the rows ended (or failed), or they came as one result
    //   Closed -> Cursor          a cursor declared in the open change, its first batch fetched
    //   Closed -> Committing      a cursor declared in a transaction of the read's own, its first
    //                             batch fetched, the commit sent without waiting
    //   Committing -> Cursor      committed, rows left in the cursor
    //   Committing -> LastBatch   committed with the cursor closed (the batch was short), or the
    //                             commit failed (the cursor went with it: the read fails after
    //                             the batch in hand)
    //   Cursor -> LastBatch       a short batch fetched, or the fetch failed
    //   any -> Closed             read to the end, failed, run again, finished or destroyed
    // (checkPhaseChange holds this table.)
    using Phase = ReadPhase;

    const void* owner() const { return static_cast<const QSqlResult*>(this); }
    PGconn* conn() const { return static_cast<PGconn*>(postgresConnection(driver())); }
    bool streamed() const { return phase_ == Phase::Streaming || phase_ == Phase::Kept; }
    bool shortBatch() const { return batch_.size() < Batch; }

    void moveTo(Phase next) {
        checkPhaseChange(phase_, next);
        PGconn* c = conn();
        switch (phase_) {
        case Phase::Streaming:
            if (next == Phase::Kept) {
                takeStream(c);
            } else if (c) {
                // Left early: rows on their way are not waited for, the server stops sending.
                if (PGcancel* cancel = PQgetCancel(c)) {
                    char error[256];
                    PQcancel(cancel, error, int(sizeof error));
                    PQfreeCancel(cancel);
                }
                PQclear(std::exchange(lookahead_, nullptr));
                while (PGresult* r = PQgetResult(c))
                    PQclear(r);
            }
            break;
        case Phase::Cursor:
            // A cursor that failed went with the failure; otherwise it is closed.
            if (!failure_.isValid() && c) {
                db_->freeConnection(owner());
                closeCursor(c);
            }
            break;
        case Phase::Committing: // its result was read by commitEnded
        case Phase::Closed:
        case Phase::Kept:
        case Phase::LastBatch:
            break;
        }
        if (next == Phase::Closed) {
            PQclear(std::exchange(row_, nullptr));
            PQclear(std::exchange(lookahead_, nullptr));
            cells_.clear();
            kept_.clear();
            keptAt_ = 0;
            failure_ = QSqlError();
            batch_.finish();
        }
        phase_ = next;
        // Nothing closes the connection while rows stream (Database::close takes them first).
        streamConnection_ = next == Phase::Streaming ? c : nullptr;
        if (next == Phase::Streaming || next == Phase::Committing)
            db_->setPendingRead(this, owner());
        else
            db_->clearPendingRead(owner());
    }

    void close() {
        if (phase_ == Phase::Committing)
            commitEnded();
        moveTo(Phase::Closed);
    }

    // Inside a transaction the cursor may be gone already: declared in a change that rolled back
    // since, or in a savepoint undone. Its CLOSE would then abort the transaction under way, whose
    // next statement would fail in its stead; so the CLOSE runs in a savepoint of its own, undone
    // when it fails. A transaction that failed already refuses the CLOSE, and a cursor held past
    // its own transaction would stay open to the end of the session: it is closed once that
    // transaction ends. Elsewhere a failed CLOSE (the connection gone) harms nothing.
    void closeCursor(PGconn* c) {
        if (PQtransactionStatus(c) == PQTRANS_INERROR) {
            db_->closeCursorAfterTransaction(name_);
            return;
        }
        if (PQtransactionStatus(c) != PQTRANS_INTRANS) {
            PQclear(PQexec(c, ("CLOSE " + name_).constData()));
            return;
        }
        PGresult* r =
            PQexec(c, ("SAVEPOINT darvo_close; CLOSE " + name_ + "; RELEASE SAVEPOINT darvo_close")
                          .constData());
        const bool closed = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!closed)
            PQclear(PQexec(c, "ROLLBACK TO SAVEPOINT darvo_close; RELEASE SAVEPOINT darvo_close"));
    }

    PGconn* connection() {
        PGconn* c = conn();
        if (!c)
            setLastError(noConnection());
        return c;
    }

    QSqlError errorOf(PGconn* c, PGresult* r) const {
        const QString code =
            r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString message =
            QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
        return QSqlError(QStringLiteral("Unable to create query"), message,
                         PQstatus(c) == CONNECTION_OK ? QSqlError::StatementError
                                                      : QSqlError::ConnectionError,
                         code);
    }

    // The first failure is the one the read ends with.
    void fail(const QSqlError& e) {
        if (!failure_.isValid())
            failure_ = e;
    }

    // The bound values as libpq's texts of parameters; null for NULL.
    struct Parameters {
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
    };
    Parameters parameters() const {
        const QList<QVariant>& bound = boundValues();
        Parameters p;
        p.texts.resize(size_t(bound.size()));
        p.values.assign(size_t(bound.size()), nullptr);
        for (size_t i = 0; i < p.texts.size(); ++i) {
            const QVariant& v = bound.at(qsizetype(i));
            if (boundAsNull(v))
                continue;
            p.texts[i] = parameterText(v);
            p.values[i] = p.texts[i].constData();
        }
        return p;
    }

    // The statement as it is, its rows streamed.
    bool stream(PGconn* c) {
        const Parameters p = parameters();
        if (!PQsendQueryParams(c, sql_.toUtf8().constData(), int(p.values.size()), nullptr,
                               p.values.data(), nullptr, nullptr, 0)) {
            fail(errorOf(c, nullptr));
            return false;
        }
        // Refused (libpq's state did not allow it), the rows come as one result: it is kept
        // whole below, every row of it.
        const bool oneAtATime = singleRowSwitch.load()(c) == 1;
        moveTo(Phase::Streaming);
        // The first result names the columns, or tells the failure.
        lookahead_ = PQgetResult(c);
        const ExecStatusType status = lookahead_ ? PQresultStatus(lookahead_) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)
            describe(lookahead_);
        if (!oneAtATime || status != PGRES_SINGLE_TUPLE)
            moveTo(Phase::Kept);
        return !failure_.isValid();
    }

    // Streaming -> Kept: every result still on the connection, into the read's memory. The rows
    // end with the result that tells their end; without it (the connection lost, the results
    // taken by another) the read fails rather than pass the rows so far for all.
    void takeStream(PGconn* c) {
        bool ended = false;
        if (lookahead_)
            ended = keep(c, std::exchange(lookahead_, nullptr));
        while (PGresult* r = c && !ended ? PQgetResult(c) : nullptr)
            ended = keep(c, r);
        if (!c)
            fail(noConnection());
        if (!ended)
            fail(QSqlError(QStringLiteral("Unable to fetch row"),
                           QStringLiteral("the rows of the read did not reach their end"),
                           QSqlError::StatementError));
        // What follows the end (nothing, for one statement) leaves the connection free.
        while (PGresult* r = c ? PQgetResult(c) : nullptr)
            PQclear(r);
    }

    // Keeps the rows of `r` (for each value its size, -1 for NULL, then its text and a NUL), or
    // its failure; true when `r` ends the rows.
    bool keep(PGconn* c, PGresult* r) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK)
            fail(errorOf(c, r));
        for (int row = 0; row < PQntuples(r); ++row) {
            for (int i = 0; i < PQnfields(r); ++i) {
                const bool null = PQgetisnull(r, row, i);
                const qint32 size = null ? -1 : PQgetlength(r, row, i);
                kept_.append(reinterpret_cast<const char*>(&size), sizeof size);
                if (!null)
                    kept_.append(PQgetvalue(r, row, i), size).append('\0');
            }
        }
        PQclear(r);
        return status != PGRES_SINGLE_TUPLE;
    }

    // The columns of the result `r`, as Qt's driver describes a forward-only result's.
    void describe(const PGresult* r) {
        record_.clear();
        types_.clear();
        kinds_.clear();
        for (int i = 0; i < PQnfields(r); ++i) {
            const Oid type = PQftype(r, i);
            types_.push_back(type);
            kinds_.push_back(kindOfOid(type));
            QSqlField f(QString::fromUtf8(PQfname(r, i)), metaTypeOfOid(type));
            int length = PQfsize(r, i);
            int precision = PQfmod(r, i);
            constexpr int Header = 4; // the size word of a variable-length value
            if (type == TimestampOid || type == TimestampTzOid) {
                precision = 3;
            } else if (type == NumericOid) {
                if (precision != -1) {
                    length = precision >> 16;
                    precision = (precision - Header) & 0xffff;
                }
            } else if (length == -1 && precision >= Header) {
                length = precision - Header;
                precision = -1;
            }
            f.setLength(length);
            f.setPrecision(precision);
            record_.append(f);
        }
    }

    // The next row, wherever the phase keeps it; false at the end (failure_ tells a failure that
    // ended the rows early).
    bool nextRow() {
        switch (phase_) {
        case Phase::Streaming:
        case Phase::Kept:
            return nextStreamed();
        case Phase::Committing:
        case Phase::Cursor:
        case Phase::LastBatch:
            while (!batch_.next()) {
                if (phase_ == Phase::Committing)
                    commitEnded();
                if (phase_ != Phase::Cursor)
                    return false;
                fetchBatch();
            }
            return true;
        case Phase::Closed:
            break;
        }
        return false;
    }

    bool nextStreamed() {
        PQclear(std::exchange(row_, nullptr));
        cells_.clear();
        if (phase_ == Phase::Streaming) {
            // Asked of the driver once, not on every row.
            PGconn* c = streamConnection_;
            PGresult* r =
                lookahead_ ? std::exchange(lookahead_, nullptr) : (c ? PQgetResult(c) : nullptr);
            if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                // Its values are read from it as they are asked for (cellOf).
                row_ = r;
                return true;
            }
            // The end of the rows, or the failure that stopped them.
            lookahead_ = r;
            moveTo(Phase::Kept);
        }
        if (keptAt_ >= kept_.size())
            return false;
        for (size_t i = 0; i < types_.size(); ++i) {
            qint32 size = 0;
            std::memcpy(&size, kept_.constData() + keptAt_, sizeof size);
            keptAt_ += qsizetype(sizeof size);
            if (size < 0) {
                cells_.push_back(Cell{});
                continue;
            }
            cells_.push_back(Cell{kept_.constData() + keptAt_, size});
            keptAt_ += size + 1;
        }
        return true;
    }

    // Column `i` of the streamed row, as Qt's driver reads it under the query's precision policy
    // (forwardOnly asks for a NUMERIC as the server's decimal text, which Fixed reads digit by
    // digit, never through double).
    QVariant value(int i) const {
        Cell c;
        if (!cellOf(i, &c))
            return {};
        const Oid type = types_[size_t(i)];
        const QMetaType as = metaTypeOfOid(type);
        if (!c.text)
            return QVariant(as, nullptr);
        const QByteArray text = QByteArray::fromRawData(c.text, c.size);
        switch (as.id()) {
        case QMetaType::Bool:
            return QVariant(c.text[0] == 't');
        case QMetaType::LongLong:
            // As Qt's driver: unsigned when not negative.
            if (c.text[0] == '-')
                return text.toLongLong();
            return text.toULongLong();
        case QMetaType::Int:
            return text.toInt();
        case QMetaType::Double:
            if (type == NumericOid)
                return numeric(text);
            return floating(text);
        case QMetaType::QDate:
            return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(QString::fromLatin1(text), Qt::ISODate);
        case QMetaType::QDateTime:
            return timestamp(QString::fromLatin1(text));
        case QMetaType::QByteArray: {
            size_t size = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(c.text), &size);
            QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
            PQfreemem(bytes);
            return out;
        }
        default:
            return QString::fromUtf8(text);
        }
    }

    // Value `i` of the row in hand when the rows are streamed; false outside the row or when
    // they come from a cursor.
    bool streamedCell(int i, Cell* out) const { return streamed() && cellOf(i, out); }

    // Value `i` of the row in hand: from the row streamed (row_), or from the rows kept; false
    // outside the row.
    bool cellOf(int i, Cell* out) const {
        if (i < 0 || size_t(i) >= types_.size())
            return false;
        if (row_) {
            // Only an empty value may be NULL: a report reads every value of every row.
            const int size = PQgetlength(row_, 0, i);
            *out =
                size == 0 && PQgetisnull(row_, 0, i) ? Cell{} : Cell{PQgetvalue(row_, 0, i), size};
            return true;
        }
        if (size_t(i) >= cells_.size())
            return false;
        *out = cells_[size_t(i)];
        return true;
    }

    // A NUMERIC value by the precision policy, as Qt's driver reads it.
    QVariant numeric(const QByteArray& t) const {
        const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
        if (policy == QSql::HighPrecision)
            return QString::fromLatin1(t);
        const QVariant d = floating(t);
        if (!d.isValid() || policy == QSql::LowPrecisionDouble)
            return d;
        const double n = d.toDouble();
        return policy == QSql::LowPrecisionInt64 ? QVariant(qlonglong(n)) : QVariant(int(n));
    }

    // A REAL or DOUBLE PRECISION value.
    static QVariant floating(const QByteArray& t) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok)
            return d;
        if (t.compare("NaN", Qt::CaseInsensitive) == 0)
            return qQNaN();
        if (t.compare("Infinity", Qt::CaseInsensitive) == 0)
            return qInf();
        if (t.compare("-Infinity", Qt::CaseInsensitive) == 0)
            return -qInf();
        return {};
    }

    static QVariant timestamp(const QString& text) {
        if (text.size() < 11)
            return QDateTime();
        const QStringView time = QStringView(text).sliced(11);
        if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
            return QDateTime::fromString(text, Qt::ISODate);
        return QDateTime::fromString(text + u'Z', Qt::ISODate);
    }

    // Runs `sql` on the connection and waits for it; false with the failure.
    bool run(PGconn* c, const char* sql) {
        PGresult* r = PQexec(c, sql);
        const bool done = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!done)
            fail(errorOf(c, r));
        PQclear(r);
        return done;
    }

    // Declares the cursor and fetches its first batch; when the connection is `idle`, in a
    // transaction of the read's own, which it commits without waiting.
    bool declare(PGconn* c, bool idle) {
        // A read for its first rows soon is planned for them in its own transaction, and not
        // compiled first: on a costly plan the compilation took seconds before the first row.
        if (idle && !run(c, plan_ == ReadPlan::FirstRowsSoon
                                ? "BEGIN; SET LOCAL cursor_tuple_fraction TO DEFAULT; "
                                  "SET LOCAL jit TO off"
                                : "BEGIN"))
            return false;
        static QAtomicInteger<quint64> count;
        name_ = "darvo_rows_" + QByteArray::number(++count);
        const QByteArray sql =
            "DECLARE " + name_ + " NO SCROLL CURSOR WITH HOLD FOR " + sql_.toUtf8();
        const Parameters p = parameters();
        PGresult* r = PQexecParams(c, sql.constData(), int(p.values.size()), nullptr,
                                   p.values.data(), nullptr, nullptr, 0);
        const bool declared = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!declared)
            fail(errorOf(c, r));
        PQclear(r);
        if (!declared || !fetchBatch()) {
            // The read failed already: the rollback's own result adds nothing.
            if (idle)
                PQclear(PQexec(c, "ROLLBACK"));
            return false;
        }
        record_ = batch_.record();
        if (!idle) {
            moveTo(Phase::Cursor);
            if (shortBatch())
                moveTo(Phase::LastBatch);
            return true;
        }
        // A short first batch holds every row: the cursor goes with the transaction.
        const QByteArray end = shortBatch() ? "CLOSE " + name_ + "; COMMIT" : "COMMIT";
        if (PQsendQuery(c, end.constData())) {
            moveTo(Phase::Committing);
            return true;
        }
        fail(errorOf(c, nullptr));
        PQclear(PQexec(c, "ROLLBACK"));
        return false;
    }

    // Committing -> the result of the commit, read once whatever asks for it first: done, the
    // rows left stay in the cursor (none after a short batch); failed (a row that failed as the
    // cursor kept the rest, the connection lost), the cursor went with the transaction and the
    // read fails after the batch in hand.
    void commitEnded() {
        PGconn* c = conn();
        if (!c)
            fail(noConnection());
        while (PGresult* r = c ? PQgetResult(c) : nullptr) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                fail(errorOf(c, r));
            else if (std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0) // a COMMIT that undid
                fail(QSqlError(QStringLiteral("Unable to commit transaction"),
                               QStringLiteral("the read's transaction was rolled back"),
                               QSqlError::TransactionError));
            PQclear(r);
        }
        moveTo(failure_.isValid() || shortBatch() ? Phase::LastBatch : Phase::Cursor);
    }

    // The cursor's next batch; false with the failure that ends the rows (the server dropped the
    // cursor with it, or the connection is gone).
    bool fetchBatch() {
        db_->freeConnection(owner());
        // Numbers as the streamed rows give them.
        batch_.setNumericalPrecisionPolicy(numericalPrecisionPolicy());
        if (!batch_.exec(QStringLiteral("FETCH FORWARD %1 FROM ").arg(Batch) +
                         QString::fromLatin1(name_))) {
            // Qt refuses a statement on a closed connection without an error of its own.
            const QSqlError e = batch_.lastError();
            fail(e.isValid() ? e : noConnection());
        }
        if (phase_ == Phase::Cursor && (failure_.isValid() || shortBatch()))
            moveTo(Phase::LastBatch);
        return !failure_.isValid();
    }

    Database* db_;
    ReadPlan plan_;
    QString sql_; // with $n marks
    QSqlRecord record_;
    Phase phase_ = Phase::Closed;
    QSqlError failure_; // what ended the rows early, told once the rows before it are read
    // Streamed: the columns' types; the row read and the result after it; the rows kept and where
    // the next of them starts.
    std::vector<Oid> types_;
    std::vector<Kind> kinds_;
    PGresult* row_ = nullptr;
    PGresult* lookahead_ = nullptr;
    PGconn* streamConnection_ = nullptr; // while Streaming
    std::vector<Cell> cells_;
    QByteArray kept_;
    qsizetype keptAt_ = 0;
    // Through a cursor: its name and the rows of the last FETCH.
    QByteArray name_;
    QSqlQuery batch_;
};

} // namespace

// The changes of phase the table of ForwardResult allows; a read committing is closed once its
// commit is read (close). Checked in every build: a read changes phase a few times, never on
// every row.
void checkPhaseChange(ReadPhase from, ReadPhase to) {
    const auto allowed = [&] {
        switch (to) {
        case ReadPhase::Closed:
            return from != ReadPhase::Committing;
        case ReadPhase::Streaming:
        case ReadPhase::Cursor:
            return from == ReadPhase::Closed ||
                   (to == ReadPhase::Cursor && from == ReadPhase::Committing);
        case ReadPhase::Committing:
            return from == ReadPhase::Closed;
        case ReadPhase::Kept:
            return from == ReadPhase::Streaming;
        case ReadPhase::LastBatch:
            return from == ReadPhase::Committing || from == ReadPhase::Cursor;
        }
        return false;
    };
    if (allowed())
        return;
    const auto name = [](ReadPhase p) -> std::string {
        switch (p) {
        case ReadPhase::Closed:
            return "Closed";
        case ReadPhase::Streaming:
            return "Streaming";
        case ReadPhase::Kept:
            return "Kept";
        case ReadPhase::Committing:
            return "Committing";
        case ReadPhase::Cursor:
            return "Cursor";
        case ReadPhase::LastBatch:
            return "LastBatch";
        }
        return std::to_string(int(p));
    };
    throw std::logic_error("forward read: no change of phase from " + name(from) + " to " +
                           name(to));
}

void forwardOnly(Query& q, ReadPlan plan) {
    QSqlQuery& raw = q.raw();
    const QSqlDriver* driver = raw.driver();
    if (!driver)
        return;
    if (driver->dbmsType() == QSqlDriver::SQLite) {
        raw.setForwardOnly(true);
        return;
    }
    // Made forward only before: its plan stays.
    if (driver->dbmsType() != QSqlDriver::PostgreSQL ||
        dynamic_cast<const ForwardResult*>(raw.result()))
        return;
    const QString prepared = raw.lastQuery();
    raw = QSqlQuery(new ForwardResult(driver, &q.database(), plan));
    raw.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!prepared.isEmpty())
        raw.prepare(prepared);
}

const StreamedRow* streamedRow(const QSqlResult* result) {
    // Asked at every row of every read: the class is told by the identity of its type's record,
    // which a class of this file alone has (no comparison of names).
    return result && &typeid(*result) == &typeid(ForwardResult)
               ? static_cast<const ForwardResult*>(result)
               : nullptr;
}

SingleRowSwitch replaceSingleRowSwitch(SingleRowSwitch replacement) {
    return singleRowSwitch.exchange(replacement);
}

void* postgresConnection(const QSqlDriver* driver) {
    const QVariant h = driver ? driver->handle() : QVariant();
    // Qt registers the handle under the name of libpq's structure.
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL || !h.isValid() ||
        (std::strcmp(h.typeName(), "PGconn*") != 0 && std::strcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    return conn && PQstatus(conn) == CONNECTION_OK ? conn : nullptr;
}

bool boundAsNull(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(v.constData())->isValid();
    default:
        return false;
    }
}

QByteArray parameterText(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray:
        return "\\x" + v.toByteArray().toHex(); // bytea's hex input
    default:
        return v.toString().toUtf8();
    }
}

QString numberedParameters(const QString& sql) {
    const qsizetype size = sql.size();
    const auto at = [&](qsizetype i) { return i < size ? sql.at(i) : QChar(); };
    // A letter, digit, '_' or '$' continues a name or a number; so does any character beyond
    // ASCII, as the server reads them.
    const auto inName = [&](qsizetype i) {
        const QChar c = at(i);
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'$' || c.unicode() >= 0x80;
    };
    // Past the text or name quoted by `quote` that starts at `i`, a doubled quote inside it; a
    // backslash escapes the next character in an E'...' text.
    const auto pastQuoted = [&](qsizetype i, QChar quote, bool backslashes) {
        for (++i; i < size; ++i) {
            if (backslashes && sql.at(i) == u'\\')
                ++i;
            else if (sql.at(i) == quote && at(i + 1) == quote)
                ++i;
            else if (sql.at(i) == quote)
                return i + 1;
        }
        return size;
    };
    // Past the block comment that starts at `i`; they nest.
    const auto pastBlockComment = [&](qsizetype i) {
        int depth = 0;
        for (; i < size; ++i) {
            if (sql.at(i) == u'/' && at(i + 1) == u'*') {
                ++depth;
                ++i;
            } else if (sql.at(i) == u'*' && at(i + 1) == u'/') {
                ++i;
                if (--depth == 0)
                    return i + 1;
            }
        }
        return size;
    };
    // The tag of a dollar quote that starts at `i` ("$$" or "$name$"); empty when there is none
    // ("$1" and the like).
    const auto dollarTag = [&](qsizetype i) {
        qsizetype end = i + 1;
        if (at(end) != u'$') {
            if (!inName(end) || (at(end) >= u'0' && at(end) <= u'9') || at(end) == u'$')
                return QStringView();
            while (inName(end) && at(end) != u'$')
                ++end;
            if (at(end) != u'$')
                return QStringView();
        }
        return QStringView(sql).sliced(i, end + 1 - i);
    };

    QString out;
    out.reserve(size + 16);
    int n = 0;
    for (qsizetype i = 0; i < size;) {
        const QChar c = sql.at(i);
        const bool afterName = i > 0 && inName(i - 1);
        qsizetype end = i + 1; // what is copied as it is
        if (c == u'?') {
            out += u'$' + QString::number(++n);
            i = end;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            end = pastQuoted(i, c, false);
        } else if ((c == u'E' || c == u'e') && at(i + 1) == u'\'' && !afterName) {
            end = pastQuoted(i + 1, u'\'', true);
        } else if (c == u'-' && at(i + 1) == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? size : end + 1;
        } else if (c == u'/' && at(i + 1) == u'*') {
            end = pastBlockComment(i);
        } else if (c == u'$' && !afterName) {
            const QStringView tag = dollarTag(i);
            if (!tag.isEmpty()) {
                end = sql.indexOf(tag, i + tag.size());
                end = end < 0 ? size : end + tag.size();
            }
        }
        out += QStringView(sql).sliced(i, end - i);
        i = end;
    }
    return out;
}

} // namespace db
