#include "db/forward_read.h"

#include "db/database.h"
#include "db/query.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <utility>
#include <vector>

namespace db {

namespace {

// Rows a FETCH brings: a few hundred KB of a wide report row, and few round trips.
constexpr int Batch = 1000;

// A forward-only read on PostgreSQL. Outside a transaction it runs as a plain statement on a
// reader of the connection (Database::takeReader), its rows streamed one at a time as Qt's driver
// reads a forward-only result: planned as any statement (parallel workers included), in bounded
// memory, while the connection itself stays free for the statements and transactions that run
// between its rows. Inside a transaction (its rows must include the transaction's changes), with
// no reader free, or for its first rows soon, it reads through a cursor of the server, a batch at
// a time, declared WITH HOLD so that it outlives the transactions that begin and end while it is
// read; outside a transaction that cursor is declared in a transaction of its own, whose commit
// keeps the rest for later batches while the program goes on (the next statement waits for it).
// Either is closed when read to the end, run again, finished or destroyed.
class ForwardResult final : public QSqlResult {
public:
    ForwardResult(const QSqlDriver* driver, Database* db, ReadPlan plan)
        : QSqlResult(driver)
        , db_(db)
        , plan_(plan)
        , batch_(driver->createResult()) {
        setForwardOnly(true);
    }
    ~ForwardResult() override { close(); }

protected:
    bool prepare(const QString& sql) override {
        close();
        marked_ = sql;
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
        PGconn* conn = connection();
        if (!conn)
            return false;
        // What an earlier statement left unread (a commit running on): as any statement does.
        while (PGresult* pending = PQgetResult(conn))
            PQclear(pending);
        const bool idle = !db_->inTransaction() && PQtransactionStatus(conn) == PQTRANS_IDLE;
        if (idle && plan_ == ReadPlan::AllRows) {
            if (std::shared_ptr<Database> reader = db_->takeReader())
                return stream(std::move(reader));
        }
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
        if (reader_) {
            if (!rows_.next()) {
                streaming_ = false;
                // A read stopped by a failure keeps it for the caller.
                if (rows_.lastError().isValid())
                    setLastError(rows_.lastError());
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
    QVariant data(int i) override { return reader_ ? rows_.value(i) : batch_.value(i); }
    bool isNull(int i) override { return reader_ ? rows_.isNull(i) : batch_.isNull(i); }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return record_; }
    void detachFromResultSet() override { close(); }
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) override {
        QSqlResult::setNumericalPrecisionPolicy(policy);
        batch_.setNumericalPrecisionPolicy(policy);
    }

private:
    PGconn* connection() {
        PGconn* conn = static_cast<PGconn*>(postgresConnection(driver()));
        if (!conn)
            setLastError(QSqlError(QStringLiteral("No connection to the server"), QString(),
                                   QSqlError::ConnectionError));
        return conn;
    }

    void failed(PGconn* conn, PGresult* r) {
        const QString code =
            r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString message =
            QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        setLastError(QSqlError(QStringLiteral("Unable to create query"), message,
                               PQstatus(conn) == CONNECTION_OK ? QSqlError::StatementError
                                                               : QSqlError::ConnectionError,
                               code));
    }

    // The statement as it is, on `reader`, its rows streamed.
    bool stream(std::shared_ptr<Database> reader) {
        reader_ = std::move(reader);
        rows_ = QSqlQuery(reader_->handle());
        rows_.setForwardOnly(true);
        rows_.setNumericalPrecisionPolicy(numericalPrecisionPolicy());
        bool ran = rows_.prepare(marked_);
        if (ran) {
            const QList<QVariant>& values = boundValues();
            for (qsizetype i = 0; i < values.size(); ++i)
                rows_.bindValue(int(i), values.at(i));
            ran = rows_.exec();
        }
        if (!ran) {
            setLastError(rows_.lastError());
            close();
            return false;
        }
        streaming_ = true;
        record_ = rows_.record();
        setSelect(true);
        setActive(true);
        return true;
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
        const QList<QVariant>& values = boundValues();
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<const char*> params(size_t(values.size()), nullptr);
        for (size_t i = 0; i < texts.size(); ++i) {
            const QVariant& v = values.at(qsizetype(i));
            if (boundAsNull(v))
                continue;
            texts[i] = parameterText(v);
            params[i] = texts[i].constData();
        }
        PGresult* r = PQexecParams(conn, sql.constData(), int(params.size()), nullptr,
                                   params.data(), nullptr, nullptr, 0);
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
        if (reader_) {
            // Rows still on their way are not waited for: the server stops sending them.
            if (std::exchange(streaming_, false))
                if (PGconn* conn = static_cast<PGconn*>(postgresConnection(rows_.driver())))
                    if (PGcancel* cancel = PQgetCancel(conn)) {
                        char error[256];
                        PQcancel(cancel, error, int(sizeof error));
                        PQfreeCancel(cancel);
                    }
            rows_ = QSqlQuery();
            reader_.reset();
        }
        if (!open_)
            return;
        open_ = false;
        // A failure here (the connection gone, the transaction aborted) leaves nothing to close.
        batch_.exec(QStringLiteral("CLOSE ") + QString::fromLatin1(name_));
        batch_.finish();
    }

    Database* db_;
    ReadPlan plan_;
    QString marked_; // as prepared, with "?" marks
    QString sql_;    // with $n marks
    QSqlRecord record_;
    // Streamed: the reader held and its statement.
    std::shared_ptr<Database> reader_;
    QSqlQuery rows_;
    bool streaming_ = false; // its last row not read yet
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
