/*
 * Reads and writes one company's workshop equipment and its revision services, and supplies the
 * queries for the form's lists and the prints. Input checks answer with a Refusal naming a form
 * field, while an empty optional means the write was committed. Alterations and deletions take the
 * record the caller loaded earlier, reread it under a lock inside their own transaction, and write
 * only if the two still agree. Service numbering runs inside a transaction too, so number, check
 * and insert belong together. Company codes are trimmed before they are bound, so padded and plain
 * ones address the same rows.
 */
#include "registry/workshop_equipment/workshop.h"

#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"

#include <memory>

namespace registry {

namespace {

// The first failing check wins, in the order code, description, brand, serial, so the user sees
// one refusal at a time. Codes 1 and 9999 pass; 0 and 10000 are refused.
std::optional<Refusal> checkEquipment(const Equipment& e) {
    if (e.code < 1 || e.code > 9999)
        return Refusal{QStringLiteral("cod"), EquipmentCodeOutOfRange};
    if (auto r =
            refuseTooLong(QStringLiteral("des"), QStringLiteral("Descrição"), e.description, 20))
        return r;
    if (auto r = refuseTooLong(QStringLiteral("mar"), QStringLiteral("Marca/Modelo"), e.brand, 20))
        return r;
    return refuseTooLong(QStringLiteral("ser"), QStringLiteral("Nº de Série"), e.serial, 20);
}

// Binds five values in the order EM_DES, EM_MAR, EM_SER, EM_AQU, EM_CON. Placeholders are
// positional, so the INSERT must bind company and code before this call and the UPDATE after it;
// reordering columns in either statement means changing this too.
void bindData(db::Query& q, const Equipment& e) {
    q.bind(e.description.trimmed()).bind(e.brand.trimmed()).bind(e.serial.trimmed());
    // The condition goes in as text, "0" or "1", matching the text comparison made when it is read
    // back.
    q.bind(e.acquired).bind(QString::number(e.condition));
}

} // namespace

// The position in the list is the stored condition, so the order must stay as it is.
QStringList equipmentConditionWords() {
    return {QStringLiteral("Em Uso"), QStringLiteral("Desativado")};
}

// The position is the number kept in ED_PER; inserting or reordering a word would relabel services
// already stored.
QStringList frequencyWords() {
    return {QStringLiteral("Diária"), QStringLiteral("Semanal"),   QStringLiteral("Quinzenal"),
            QStringLiteral("Mensal"), QStringLiteral("Semestral"), QStringLiteral("Anual")};
}

// A number outside the list gives an empty string instead of failing: 3 gives "Mensal", 6 gives
// nothing.
QString frequencyWord(int frequency) {
    return frequencyWords().value(frequency);
}

// Gives nothing both for a code of zero or less, without querying, and for a code the company does
// not have. RowRead::Locked is meant for use inside a transaction, as the alteration and deletion
// do.
std::optional<Equipment> findEquipment(db::Database& db, const QString& company, int code,
                                       RowRead how) {
    if (code <= 0)
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, EM_SER, EM_AQU, EM_CON FROM "
                          "MANEQUIPA_MASTER WHERE EM_EMP = ? AND EM_COD = ?") +
               lockClause(db, how),
           {company.trimmed(), code});
    if (!q.next())
        return std::nullopt;
    // Any stored condition other than "1", blank included, reads as 0, "Em Uso".
    return Equipment{int(q.integer(0)), q.text(1), q.text(2),
                     q.text(3),         q.date(4), q.text(5) == u"1" ? 1 : 0};
}

std::optional<Refusal> includeEquipment(db::Database& db, const QString& company,
                                        const Equipment& e) {
    // Checked before the transaction opens, so bad input never reaches the database.
    if (auto r = checkEquipment(e))
        return r;
    db::Transaction t(db);
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANEQUIPA_MASTER (EM_EMP, EM_COD, EM_DES, EM_MAR, "
                             "EM_SER, EM_AQU, EM_CON, EM_STA, EM_ULT) VALUES (?, ?, ?, ?, ?, ?, ?, "
                             "'', NULL)"));
    q.bind(company.trimmed()).bind(e.code);
    bindData(q, e);
    q.exec();
    t.commit();
    return std::nullopt;
}

namespace {

// Both changed-elsewhere refusals for equipment point at the code field, the same one an
// out-of-range code is reported on.
const QString EquipmentCodeField = QStringLiteral("cod");

// The equipment of `code` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedEquipment(db::Database& db, const QString& company,
                                                   int code, const Equipment& loaded,
                                                   KeyAction action) {
    // A code differing from the loaded one is refused before any read, so an alteration cannot
    // move a record to another code or overwrite a different one: loaded as 12 and submitted as
    // 15, it stops here.
    if (code != loaded.code)
        return changedElsewhere(action, EquipmentCodeField);
    return refuseUnlessLoaded(findEquipment(db, company, code, RowRead::Locked), loaded, action,
                              EquipmentCodeField);
}

} // namespace

std::optional<Refusal> alterEquipment(db::Database& db, const QString& company,
                                      const Equipment& loaded, const Equipment& e) {
    if (auto r = checkEquipment(e))
        return r;
    db::Transaction t(db);
    // The locked read must share the transaction with the UPDATE below; run apart from it, another
    // user's change could slip in between the comparison and the write.
    if (auto r = refuseUnlessLoadedEquipment(db, company, e.code, loaded, KeyAction::Alteration))
        return r;
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANEQUIPA_MASTER SET EM_DES = ?, EM_MAR = ?, EM_SER = ?, "
                             "EM_AQU = ?, EM_CON = ? WHERE EM_EMP = ? AND EM_COD = ?"));
    bindData(q, e);
    q.bind(company.trimmed()).bind(e.code);
    // No row touched counts as a change elsewhere, and returning here skips the commit.
    if (q.exec().rowsAffected() == 0)
        return changedElsewhere(KeyAction::Alteration, EquipmentCodeField);
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteEquipment(db::Database& db, const QString& company,
                                       const Equipment& loaded) {
    db::Transaction t(db);
    if (auto r = refuseUnlessLoadedEquipment(db, company, loaded.code, loaded, KeyAction::Deletion))
        return r;
    // Services go first, so none is left behind without its equipment. Their count is not tested
    // because equipment may have no services at all.
    db::execute(db,
                QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_EMP = ? AND ED_COD = ?"),
                {company.trimmed(), loaded.code});
    // If the equipment row itself is not deleted, the return comes before the commit, so the
    // service deletion above is not committed either.
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANEQUIPA_MASTER WHERE EM_EMP = ? AND EM_COD = ?"),
                    {company.trimmed(), loaded.code}) == 0)
        return changedElsewhere(KeyAction::Deletion, EquipmentCodeField);
    t.commit();
    return std::nullopt;
}

db::ListRequest equipmentList(const QString& company) {
    return {QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, EM_SER, EM_AQU FROM MANEQUIPA_MASTER "
                           "WHERE EM_EMP = ? ORDER BY EM_EMP, EM_COD"),
            {company.trimmed()}};
}

// Selects the same four columns as findService, whose result is compared with the listed service
// when it is deleted.
db::ListRequest serviceList(const QString& company, int code) {
    return {QStringLiteral("SELECT ED_SEQ, ED_DES, ED_PER, ED_ULT FROM MANEQUIPA_DETALHES WHERE "
                           "ED_EMP = ? AND ED_COD = ? ORDER BY ED_EMP, ED_COD, ED_SEQ"),
            {company.trimmed(), code}};
}

ServiceAdded addService(db::Database& db, const QString& company, int code,
                        const QString& description, int frequency) {
    // Callers must look at the refusal before the sequence: the refusals after numbering leave a
    // sequence in the result that was never stored.
    ServiceAdded result;
    if (auto r =
            refuseTooLong(QStringLiteral("ser_des"), QStringLiteral("Serviço"), description, 80)) {
        result.refusal = r;
        return result;
    }
    const QString emp = company.trimmed();
    db::Transaction t(db);
    // The highest sequence plus one, per equipment: with 1, 2 and 7 stored the next is 8, so gaps
    // are not refilled.
    result.sequence =
        int(db::nextNumber(db, QStringLiteral("MANEQUIPA_DETALHES"), QStringLiteral("ED_SEQ"),
                           QStringLiteral("ED_EMP = ? AND ED_COD = ?"), {emp, code}));
    // Guards against equipment deleted since the form showed it, which would otherwise gain a
    // service with no master row.
    if (!findEquipment(db, emp, code)) {
        result.refusal = Refusal{QStringLiteral("ser_des"), EquipmentGone};
        return result;
    }
    // The limit applies to the new number: after 98 the service gets 99 and is stored, after 99 it
    // would get 100 and is refused.
    if (result.sequence > MaxServices) {
        result.refusal = Refusal{QStringLiteral("ser_des"), ServicesFull};
        return result;
    }
    db::execute(db,
                QStringLiteral("INSERT INTO MANEQUIPA_DETALHES (ED_EMP, ED_COD, ED_SEQ, ED_DES, "
                               "ED_PER, ED_ULT, ED_EXE) VALUES (?, ?, ?, ?, ?, NULL, NULL)"),
                {emp, code, result.sequence, description.trimmed(), frequency});
    t.commit();
    return result;
}

// The three keys identify one row, since sequences restart for each equipment. Nothing is returned
// when it no longer exists.
std::optional<EquipmentService> findService(db::Database& db, const QString& company, int code,
                                            int sequence, RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ED_SEQ, ED_DES, ED_PER, ED_ULT FROM MANEQUIPA_DETALHES WHERE "
                          "ED_EMP = ? AND ED_COD = ? AND ED_SEQ = ?") +
               lockClause(db, how),
           {company.trimmed(), code, sequence});
    if (!q.next())
        return std::nullopt;
    return EquipmentService{int(q.integer(0)), q.text(1), int(q.integer(2)), q.date(3)};
}

std::optional<Refusal> deleteService(db::Database& db, const QString& company, int code,
                                     const EquipmentService& loaded) {
    db::Transaction t(db);
    // The whole service is compared, last date included, so one whose date was updated after
    // listing is refused even though its sequence still matches. This also covers a number that
    // was freed and given to another service.
    if (auto r =
            refuseUnlessLoaded(findService(db, company, code, loaded.sequence, RowRead::Locked),
                               loaded, KeyAction::Deletion, QStringLiteral("ser_des")))
        return r;
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_EMP = ? AND ED_COD = ? "
                                   "AND ED_SEQ = ?"),
                    {company.trimmed(), code, loaded.sequence}) == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("ser_des"));
    t.commit();
    return std::nullopt;
}

// The order matters to the prints, which detect a new equipment by comparing each row with the one
// before. Condition is not filtered, so equipment marked "Desativado" is printed too.
db::ListRequest equipmentPrintRows(const QString& company) {
    return {QStringLiteral("SELECT EM_COD, EM_DES, EM_MAR, ED_SEQ, ED_DES, ED_PER, ED_ULT FROM "
                           "MANEQUIPA_MASTER INNER JOIN MANEQUIPA_DETALHES ON ED_EMP = EM_EMP AND "
                           "ED_COD = EM_COD WHERE EM_EMP = ? ORDER BY EM_EMP, EM_COD, ED_SEQ"),
            {company.trimmed()}};
}

} // namespace registry
