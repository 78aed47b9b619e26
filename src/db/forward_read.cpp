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
#include <cstring>
#include <libpq-fe.h>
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

// A forward-only read on PostgreSQL. Outside a transaction it runs as a plain statement on the
// connection, its rows streamed one at a time (libpq's single-row mode): planned as any statement
// (parallel workers included), in bounded memory. Before anything else runs on the connection
// (Database::freeConnection) the rows not read yet come into the read's own memory, and are read
// from there. Inside a transaction, or for its first rows soon, it reads through a cursor of the
// server, a batch at a time, declared WITH HOLD so that it outlives the transactions that begin
// and end while it is read; outside a transaction that cursor is declared in a transaction of its
// own, whose commit keeps the rest for later batches while the program goes on (the next
// statement waits for it). Either is closed when read to the end, run again, finished or
// destroyed.
class ForwardResult final : public QSqlResult, public PendingRead {
public:
    ForwardResult(const QSqlDriver* driver, Database* db, ReadPlan plan)
        : QSqlResult(driver)
        , db_(db)
        , plan_(plan)
        , batch_(driver->createResult()) {
        setForwardOnly(true);
    }
    ~ForwardResult() override { close(); }

    void takeRest() override {
        live_ = false;
        PGconn* conn = static_cast<PGconn*>(postgresConnection(driver()));
        if (lookahead_)
            keep(std::exchange(lookahead_, nullptr));
        // The rows not come yet are lost with the connection: the read ends with the failure.
        if (!conn && !failure_.isValid())
            failure_ = noConnection();
        while (PGresult* r = conn ? PQgetResult(conn) : nullptr)
            keep(r);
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
        // What an earlier statement left unread (a commit running on): as any statement does.
        while (PGresult* pending = PQgetResult(conn))
            PQclear(pending);
        const bool idle = !db_->inTransaction() && PQtransactionStatus(conn) == PQTRANS_IDLE;
        if (idle && plan_ == ReadPlan::AllRows)
            return stream(conn);
        bool ownTransaction = false;
        if (!declare(conn, idle, &ownTransaction) || !fetchBatch()) {
            if (ownTransaction)
                endOwnTransaction(QByteArrayLiteral("ROLLBACK"));
            return false;
        }
        if (ownTransaction) {
            // A short first batch holds every row: the cursor goes with the transaction.
            const bool all = fetched_ < Batch;
            endOwnTransaction(all ? "CLOSE " + name_ + "; COMMIT" : QByteArrayLiteral("COMMIT"));
            if (all)
                open_ = false;
        }
        record_ = batch_.record();
        setSelect(true);
        setActive(true);
        return true;
    }

    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }

    bool fetchNext() override {
        if (streamed_) {
            if (!nextStreamed()) {
                close();
                return false;
            }
        } else {
            while (!batch_.next()) {
                // A short batch was the last.
                if (!open_ || fetched_ < Batch || !fetchBatch()) {
                    close();
                    return false;
                }
            }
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
    QVariant data(int i) override { return streamed_ ? value(i) : batch_.value(i); }
    bool isNull(int i) override {
        return streamed_ ? i < 0 || size_t(i) >= cells_.size() || !cells_[size_t(i)].text
                         : batch_.isNull(i);
    }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return record_; }
    void detachFromResultSet() override { close(); }
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) override {
        QSqlResult::setNumericalPrecisionPolicy(policy);
        batch_.setNumericalPrecisionPolicy(policy);
    }

private:
    const void* owner() const { return static_cast<const QSqlResult*>(this); }

    PGconn* connection() {
        PGconn* conn = static_cast<PGconn*>(postgresConnection(driver()));
        if (!conn)
            setLastError(noConnection());
        return conn;
    }

    QSqlError failure(PGconn* conn, PGresult* r) const {
        const QString code =
            r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString message =
            QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        return QSqlError(QStringLiteral("Unable to create query"), message,
                         PQstatus(conn) == CONNECTION_OK ? QSqlError::StatementError
                                                         : QSqlError::ConnectionError,
                         code);
    }

    void failed(PGconn* conn, PGresult* r) { setLastError(failure(conn, r)); }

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
    bool stream(PGconn* conn) {
        const Parameters p = parameters();
        if (!PQsendQueryParams(conn, sql_.toUtf8().constData(), int(p.values.size()), nullptr,
                               p.values.data(), nullptr, nullptr, 0)) {
            failed(conn, nullptr);
            return false;
        }
        singleRowSwitch.load()(conn);
        streamed_ = true;
        live_ = true;
        db_->setPendingRead(this, owner());
        // The first result names the columns, or tells the failure.
        lookahead_ = PQgetResult(conn);
        const ExecStatusType status = lookahead_ ? PQresultStatus(lookahead_) : PGRES_FATAL_ERROR;
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            failed(conn, lookahead_);
            close();
            return false;
        }
        describe(lookahead_);
        if (status == PGRES_TUPLES_OK)
            finishStream(conn, std::exchange(lookahead_, nullptr));
        setSelect(true);
        setActive(true);
        return true;
    }

    // The columns of the result `r`, as Qt's driver describes a forward-only result's.
    void describe(const PGresult* r) {
        record_.clear();
        types_.clear();
        for (int i = 0; i < PQnfields(r); ++i) {
            const Oid type = PQftype(r, i);
            types_.push_back(type);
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

    // The rows end with `last` (no more rows, or the failure that stopped them): the connection
    // is free once libpq has said so.
    void finishStream(PGconn* conn, PGresult* last) {
        if (last && PQresultStatus(last) != PGRES_TUPLES_OK)
            failure_ = failure(conn, last);
        PQclear(last);
        while (PGresult* r = PQgetResult(conn))
            PQclear(r);
        live_ = false;
        db_->clearPendingRead(owner());
    }

    // The next row, from the server or from the rows taken into memory; false at the end (with
    // the failure that ended the rows early).
    bool nextStreamed() {
        PQclear(std::exchange(row_, nullptr));
        cells_.clear();
        if (live_) {
            PGconn* conn = static_cast<PGconn*>(postgresConnection(driver()));
            PGresult* r = lookahead_ ? std::exchange(lookahead_, nullptr)
                                     : (conn ? PQgetResult(conn) : nullptr);
            if (!r || PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
                if (conn)
                    finishStream(conn, r);
                else
                    failure_ = noConnection();
                return ended();
            }
            row_ = r;
            for (int i = 0; i < PQnfields(r); ++i)
                cells_.push_back(PQgetisnull(r, 0, i)
                                     ? Cell{}
                                     : Cell{PQgetvalue(r, 0, i), PQgetlength(r, 0, i)});
            return true;
        }
        if (keptAt_ >= kept_.size())
            return ended();
        // A row kept: for each value its size (-1 for NULL), then its text and a NUL.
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

    bool ended() {
        if (failure_.isValid())
            setLastError(failure_);
        return false;
    }

    // Keeps the row of `r` in memory (or the end of the rows it tells).
    void keep(PGresult* r) {
        if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
            if (PQresultStatus(r) != PGRES_TUPLES_OK && !failure_.isValid())
                failure_ = failure(static_cast<PGconn*>(postgresConnection(driver())), r);
            PQclear(r);
            return;
        }
        for (int i = 0; i < PQnfields(r); ++i) {
            const bool null = PQgetisnull(r, 0, i);
            const qint32 size = null ? -1 : PQgetlength(r, 0, i);
            kept_.append(reinterpret_cast<const char*>(&size), sizeof size);
            if (!null)
                kept_.append(PQgetvalue(r, 0, i), size).append('\0');
        }
        PQclear(r);
    }

    // Column `i` of the streamed row, as Qt's driver reads it.
    QVariant value(int i) const {
        if (i < 0 || size_t(i) >= cells_.size())
            return {};
        const Oid type = types_[size_t(i)];
        const QMetaType as = metaTypeOfOid(type);
        const Cell& c = cells_[size_t(i)];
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
            return number(type, text);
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

    QVariant number(Oid type, const QByteArray& t) const {
        const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
        if (type == NumericOid && policy == QSql::HighPrecision)
            return QString::fromLatin1(t);
        bool ok = false;
        double d = t.toDouble(&ok);
        if (!ok) {
            if (t.compare("NaN", Qt::CaseInsensitive) == 0)
                d = qQNaN();
            else if (t.compare("Infinity", Qt::CaseInsensitive) == 0)
                d = qInf();
            else if (t.compare("-Infinity", Qt::CaseInsensitive) == 0)
                d = -qInf();
            else
                return {};
        }
        if (type == NumericOid) {
            if (policy == QSql::LowPrecisionInt64)
                return QVariant(qlonglong(d));
            if (policy == QSql::LowPrecisionInt32)
                return QVariant(int(d));
        }
        return d;
    }

    static QVariant timestamp(const QString& text) {
        if (text.size() < 11)
            return QDateTime();
        const QStringView time = QStringView(text).sliced(11);
        if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
            return QDateTime::fromString(text, Qt::ISODate);
        return QDateTime::fromString(text + u'Z', Qt::ISODate);
    }

    // Declares the cursor; *ownTransaction tells whether it began a transaction for it (when
    // the connection is `idle`).
    bool declare(PGconn* conn, bool idle, bool* ownTransaction) {
        if (idle) {
            // A read for its first rows soon is planned for them in its own transaction.
            PGresult* begun = PQexec(conn, plan_ == ReadPlan::FirstRowsSoon
                                               ? "BEGIN; SET LOCAL cursor_tuple_fraction TO DEFAULT"
                                               : "BEGIN");
            *ownTransaction = PQresultStatus(begun) == PGRES_COMMAND_OK;
            if (!*ownTransaction) {
                failed(conn, begun);
                PQclear(begun);
                return false;
            }
            PQclear(begun);
        }
        static QAtomicInteger<quint64> count;
        name_ = "darvo_rows_" + QByteArray::number(++count);
        const QByteArray sql =
            "DECLARE " + name_ + " NO SCROLL CURSOR WITH HOLD FOR " + sql_.toUtf8();
        const Parameters p = parameters();
        PGresult* r = PQexecParams(conn, sql.constData(), int(p.values.size()), nullptr,
                                   p.values.data(), nullptr, nullptr, 0);
        const bool declared = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!declared)
            failed(conn, r);
        PQclear(r);
        open_ = declared;
        return declared;
    }

    // Sent without waiting for its end: the next statement on the connection waits for it.
    void endOwnTransaction(const QByteArray& sql) {
        if (PGconn* conn = static_cast<PGconn*>(postgresConnection(driver())))
            PQsendQuery(conn, sql.constData());
    }

    bool fetchBatch() {
        db_->freeConnection(owner());
        if (!batch_.exec(QStringLiteral("FETCH FORWARD %1 FROM ").arg(Batch) +
                         QString::fromLatin1(name_))) {
            // The server dropped the cursor with the failure, or the connection is gone.
            open_ = false;
            setLastError(batch_.lastError());
            return false;
        }
        fetched_ = batch_.size();
        return true;
    }

    void close() {
        if (live_) {
            // Rows still on their way are not waited for: the server stops sending them.
            if (PGconn* conn = static_cast<PGconn*>(postgresConnection(driver()))) {
                if (PGcancel* cancel = PQgetCancel(conn)) {
                    char error[256];
                    PQcancel(cancel, error, int(sizeof error));
                    PQfreeCancel(cancel);
                }
                PQclear(std::exchange(lookahead_, nullptr));
                finishStream(conn, nullptr);
            }
            live_ = false;
            db_->clearPendingRead(owner());
        }
        if (streamed_) {
            streamed_ = false;
            PQclear(std::exchange(row_, nullptr));
            PQclear(std::exchange(lookahead_, nullptr));
            cells_.clear();
            kept_.clear();
            keptAt_ = 0;
            failure_ = QSqlError();
        }
        if (!open_)
            return;
        open_ = false;
        db_->freeConnection(owner());
        // A failure here (the connection gone, the transaction aborted) leaves nothing to close.
        batch_.exec(QStringLiteral("CLOSE ") + QString::fromLatin1(name_));
        batch_.finish();
    }

    Database* db_;
    ReadPlan plan_;
    QString sql_; // with $n marks
    QSqlRecord record_;
    // Streamed: the columns' types, the row read and the one after it; the rows taken into memory
    // and where the next of them starts; the failure that ended the rows.
    bool streamed_ = false;
    bool live_ = false; // rows still come from the server
    std::vector<Oid> types_;
    PGresult* row_ = nullptr;
    PGresult* lookahead_ = nullptr;
    std::vector<Cell> cells_;
    QByteArray kept_;
    qsizetype keptAt_ = 0;
    QSqlError failure_;
    // Through a cursor: the rows of the last FETCH.
    QSqlQuery batch_;
    QByteArray name_;
    bool open_ = false;
    int fetched_ = 0; // rows of the last FETCH
};

} // namespace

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
    if (!prepared.isEmpty())
        raw.prepare(prepared);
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
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace db
