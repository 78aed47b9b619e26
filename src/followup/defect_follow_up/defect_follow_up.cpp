/*
 * Lists and counts defect communications, and records or undoes their answers only while the
 * stored communication is still the one opened. openAnswer builds an Answer; the caller keeps it
 * as loaded, edits another one, passes that to checkAnswer and gives both to writeAnswer. Both
 * writers use one transaction: lock, compare with loaded, update the communication, then its
 * detail rows, and commit last. A refusal returns before the commit.
 */
#include "followup/defect_follow_up/defect_follow_up.h"

#include "core/generic.h"
#include "core/privileged_users.h"
#include "db/database.h"
#include "db/forward_read.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/stored_record.h"

namespace followup {

namespace {

// The detail key holds a blank complement as an empty text, never null.
QString keyComplement(const QString& c) {
    return c.isNull() ? QStringLiteral("") : c;
}

// An invalid date becomes a null that still carries the date type, so the column is cleared.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

QList<Communication> Montar_Lista(db::Database& db, const QString& company, const FollowUpFilter& f,
                                  qsizetype expected) {
    QString sql = QStringLiteral("SELECT ") + communicationColumns() +
                  QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_DAT BETWEEN ? AND ?");
    QVariantList values{company, f.from, f.to};
    if (f.withDefects)
        sql += QStringLiteral(" AND CD_OK = 'N'");
    // The position is the filter's value, so 3 selects A. Entry 0 stands for no filter and is
    // never bound; values outside 1 to 4 add no condition either.
    static const QStringList statuses{QString(), QStringLiteral("0"), QStringLiteral("P"),
                                      QStringLiteral("A"), QStringLiteral("R")};
    if (f.only > 0 && f.only < statuses.size()) {
        sql += QStringLiteral(" AND CD_STA = ?");
        values << statuses.at(f.only);
    }
    // A terminal of blanks alone is no filter, but a filled one is compared untrimmed.
    if (!f.terminal.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CD_TERMINAL = ?");
        values << f.terminal;
    }
    // The order of each column from a fixed list; the two text columns keep the number order.
    static const QStringList orders{QStringLiteral("CD_EMP"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_HOR, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_HOR, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_CAR"),
                                    QStringLiteral("CD_EMP"),
                                    QStringLiteral("CD_EMP")};
    // The list's value() returns the first order for an index out of range, so an unexpected
    // column still gives valid SQL.
    sql += QStringLiteral(" ORDER BY ") + orders.value(f.order, orders.first()) +
           QStringLiteral(", CD_NUM");
    db::Query q(db);
    // Read once, in order: no cache of the rows read (it grows in steps, copying itself); on
    // PostgreSQL in one message, the rows streamed.
    db::forwardOnly(q);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    return readCommunications(q, expected);
}

Counters countCommunications(db::Database& db, const QString& company, const QDate& from,
                             const QDate& to) {
    Counters c;
    db::Query q(db);
    db::forwardOnly(q);
    q.exec(QStringLiteral("SELECT CD_OK, CD_STA, COUNT(*) FROM COM_DEFEITOS WHERE CD_EMP = ? AND "
                          "CD_DAT BETWEEN ? AND ? GROUP BY CD_OK, CD_STA"),
           {company, from, to});
    while (q.next()) {
        const QString ok = q.text(0).trimmed(), sta = q.text(1).trimmed();
        const qint64 n = q.integer(2);
        c.all += n;
        if (ok == u"S")
            c.noDefect += n;
        else if (ok != u"N")
            continue;
        else if (sta == u"0")
            c.notAnswered += n;
        else if (sta == u"A" || sta == u"R")
            c.inProgress += n;
        else
            c.answered += n;
    }
    return c;
}

// With all 10 and noDefect 4 this gives 6 for defects only. Rows with an unknown CD_OK stay in
// that 6, and the status and terminal filters are ignored, so the list may be shorter.
qsizetype expectedRows(const Counters& c, const FollowUpFilter& f) {
    return qsizetype(f.withDefects ? c.all - c.noDefect : c.all);
}

int repairStatus(db::Database& db, const QString& company, const QDate& from, const QDate& to) {
    db::Transaction t(db);
    db::Query q(db);
    q.exec(QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = 'P' WHERE CD_OS_NUM IN (SELECT M_OSE "
                          "FROM MANMOVIM WHERE M_EMP = ? AND M_SIT = 'F' AND M_DAB BETWEEN ? AND "
                          "?)"),
           {company, from, to});
    // Counts the communications updated, so two under the same order add 2.
    const int n = q.rowsAffected();
    t.commit();
    return n;
}

bool mayRepairStatus(const QString& user) {
    return userListedIn(QStringLiteral("Acompanhamento"), QStringLiteral("Usuarios_Status"),
                        QStringLiteral("TORVAL,PELVO"), user);
}

bool detailsDefects(db::Database& db, const QString& company) {
    // MIN brings one row even when the company has no parameters. Should it have both N and S, N
    // sorts first and the answer is false.
    return db::toText(db::scalar(db,
                                 QStringLiteral("SELECT MIN(DP_DETALHA) FROM DEF_PARAMETROS "
                                                "WHERE DP_EMP = ?"),
                                 {company}))
               .trimmed() == u"S";
}

std::optional<Answer> openAnswer(db::Database& db, const QString& company, qint64 number,
                                 bool detailed) {
    const std::optional<Communication> c = readCommunication(db, company, number);
    if (!c || c->CD_OK.trimmed() != u"N")
        return std::nullopt;
    Answer r;
    r.c = *c;
    // Set before the loop so that the first page has a date and an order even without a detail
    // row; a row found replaces both.
    r.pages[0].date = c->CD_OS_DAT;
    r.pages[0].number = c->CD_OS_NUM;
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT DD_STA, DD_OS_DAT, DD_OS_NUM FROM COM_DEFEITOS_DETALHE WHERE "
                             "DD_EMP = ? AND DD_NUM = ? AND DD_DEF = ? AND DD_COMP = ?"));
    for (int i = 0; i < 4; ++i) {
        AnswerPage& p = r.pages[i];
        // Skipping leaves a blank page in place, so a page's index stays the defect's position,
        // which checkAnswer, writeAnswer and undoAnswer rely on.
        if (c->CD_DE[i].trimmed().isEmpty())
            continue;
        p.code = c->CD_DE[i];
        p.complement = c->CD_COMP[i];
        if (!detailed)
            continue;
        // One prepared statement serves up to four runs. The complement takes the same form as in
        // updateDetail, so the row read here is the row written there.
        q.bind(c->CD_EMP).bind(c->CD_NUM).bind(p.code).bind(keyComplement(p.complement));
        q.exec();
        if (!q.next())
            continue;
        p.date = q.date(1);
        p.number = q.integer(2);
        const QString sta = q.text(0).trimmed();
        // A status outside these four, such as the 0 written by undoAnswer, leaves the page
        // without a letter, and checkAnswer then asks for one.
        if (QStringList{"A", "P", "I", "R"}.contains(sta))
            p.letter = sta;
    }
    return r;
}

// Stops at the first page that fails and puts its index in the refusal. writeAnswer does not call
// this, so the caller has to run it first.
std::optional<Refusal> checkAnswer(const Answer& r, bool detailed) {
    const AnswerPage& p1 = r.pages[0];
    if (p1.letter == u"R")
        return std::nullopt;
    const QString nature = QStringLiteral("Indique a natureza da Comunicação");
    const QString date =
        QStringLiteral("Indique a data da Execução da O/S ou Data Programada para Execução.");
    const QString number = QStringLiteral("Indique o Número da O/S");
    if (!p1.code.trimmed().isEmpty()) {
        if (p1.letter.isEmpty())
            return Refusal{{}, nature, 0};
        if (p1.letter == u"P" && !p1.date.isValid())
            return Refusal{QStringLiteral("data"), date, 0};
        if (p1.letter == u"P" && p1.number == 0)
            return Refusal{QStringLiteral("numero"), number, 0};
    }
    if (!detailed)
        return std::nullopt;
    for (int i = 1; i < 4; ++i) {
        const AnswerPage& p = r.pages[i];
        if (p.code.trimmed().isEmpty())
            continue;
        if (p.letter.isEmpty())
            return Refusal{{}, nature, i};
        // From the second page on R needs a date as well, because writeAnswer stores it in the
        // detail row. Only P needs an order number.
        if ((p.letter == u"P" || p.letter == u"R") && !p.date.isValid())
            return Refusal{QStringLiteral("data"), date, i};
        if (p.letter == u"P" && p.number == 0)
            return Refusal{QStringLiteral("numero"), number, i};
    }
    return std::nullopt;
}

namespace {

// The communication's own row, as one statement that fails alone.
bool updateCommunication(db::Database& db, const Communication& c, const QString& sql,
                         std::initializer_list<QVariant> values) {
    QVariantList all(values);
    all << c.CD_EMP << c.CD_NUM;
    int rows = 0;
    // A failed statement becomes false here instead of leaving the function as an error. No
    // transaction is opened, so the caller must already hold one.
    if (!db::guarded(db, [&] {
            db::Query q(db);
            q.prepare(sql + QStringLiteral(" WHERE CD_EMP = ? AND CD_NUM = ?"));
            for (const QVariant& v : all)
                q.bind(v);
            rows = q.exec().rowsAffected();
        }))
        return false;
    // A statement that ran but matched no communication also counts as a failure.
    return rows > 0;
}

// The communication as the panel opened it is still the one stored, read again under its lock
// inside the writing transaction.
std::optional<Refusal> refuseUnlessOpened(db::Database& db, const Answer& loaded, bool detailed) {
    // The lock comes before the reading; the other way round, the row could change between the
    // comparison and the update. The detailed flag must be the one used when the panel was opened,
    // because openAnswer fills letters and detail dates only with it.
    db::lockRows(db, QStringLiteral("COM_DEFEITOS"), QStringLiteral("CD_EMP = ? AND CD_NUM = ?"),
                 {loaded.c.CD_EMP, loaded.c.CD_NUM});
    return registry::refuseUnlessLoaded(openAnswer(db, loaded.c.CD_EMP, loaded.c.CD_NUM, detailed),
                                        loaded, KeyAction::Alteration);
}

// Only updates: a defect without a detail row gets none, and that is not reported here.
void updateDetail(db::Database& db, const Communication& c, const AnswerPage& p,
                  const QString& letter, qint64 number, const QDate& date, const QString& user) {
    db::execute(db,
                QStringLiteral("UPDATE COM_DEFEITOS_DETALHE SET DD_STA = ?, DD_OS_OBS2 = ?, "
                               "DD_OS_NUM = ?, DD_OS_DAT = ? WHERE DD_EMP = ? AND DD_NUM = ? AND "
                               "DD_DEF = ? AND DD_COMP = ?"),
                {letter, user.trimmed(), number, dateOrNull(date), c.CD_EMP, c.CD_NUM, p.code,
                 keyComplement(p.complement)});
}

} // namespace

std::optional<Refusal> writeAnswer(db::Database& db, const Answer& loaded, const Answer& r,
                                   bool detailed, const QString& user) {
    const Refusal failed{{}, WriteFailed};
    db::Transaction t(db);
    if (auto changed = refuseUnlessOpened(db, loaded, detailed))
        return changed;
    const AnswerPage& p1 = r.pages[0];
    // R on the first page writes the status alone; the date, order, user and detail rows keep what
    // they had.
    if (p1.letter == u"R") {
        if (!updateCommunication(db, r.c, QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = 'R'"),
                                 {}))
            return failed;
        t.commit();
        return std::nullopt;
    }
    // For any letter but P the communication's date becomes null and its order 0, even if the page
    // still holds values.
    const bool solved = p1.letter == u"P";
    if (!updateCommunication(
            db, r.c,
            QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = ?, CD_OS_DAT = ?, CD_OS_NUM = ?, "
                           "CD_OS_OBS2 = ?"),
            {p1.letter, solved ? dateOrNull(p1.date) : dateOrNull({}), solved ? p1.number : 0,
             user.trimmed()}))
        return failed;
    if (detailed) {
        for (const AnswerPage& p : r.pages) {
            if (p.code.trimmed().isEmpty())
                continue;
            const bool undated = p.letter == u"A" || p.letter == u"I";
            updateDetail(db, r.c, p, p.letter, p.letter == u"P" ? p.number : 0,
                         undated ? QDate() : p.date, user);
        }
    }
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> undoAnswer(db::Database& db, const Answer& loaded, int page, bool detailed,
                                  const QString& user) {
    db::Transaction t(db);
    if (auto changed = refuseUnlessOpened(db, loaded, detailed))
        return changed;
    if (!updateCommunication(db, loaded.c,
                             QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = '0', CD_OS_DAT = "
                                            "NULL, CD_OS_NUM = 0, CD_OS_OBS2 = ?"),
                             {user.trimmed()}))
        return Refusal{{}, WriteFailed};
    // The communication returns to 0 as a whole, but only the detail row of the page shown is
    // reset. A page outside 0 to 3 or without a defect skips this step, and the commit still
    // follows.
    if (detailed && page >= 0 && page < 4 && !loaded.pages[page].code.trimmed().isEmpty())
        updateDetail(db, loaded.c, loaded.pages[page], QStringLiteral("0"), 0, {}, user);
    t.commit();
    return std::nullopt;
}

} // namespace followup
