/*
 * Keeps the service catalogue in MANSERVI together with the rows that hang on it: the km plan in
 * MANKMSER and the automatic associations in MANASSOC. A caller reads a ServiceRecord with
 * readService, edits a copy, and hands the loaded one back to updateService or deleteService,
 * which compare it with the stored row before writing. Each write opens a transaction, makes its
 * checks inside it and commits last, so a return with a refusal or false leaves before the commit.
 * The column list, the value list and the reader share one column order by position. The remaining
 * functions build the lists for the association grids and the picker.
 */
#include "maintenance/service_catalogue/service_catalogue.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "maintenance/catalogues/catalogues.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/vehicles.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <utility>

namespace maintenance {

namespace {

// MANSERVI columns in table order, each with the value of a service.
QStringList serviceColumns() {
    // serviceValues and readService go through these 53 columns by position, so a column added or
    // moved here must be added or moved at the same place in both. The chassis and their ceilings
    // are not contiguous: they come as 1 to 5, 6 to 10 and 11 to 15, with other columns between
    // the blocks.
    QStringList c{"S_SET", "S_GRU", "S_COD", "S_DE1", "S_DE2", "S_TEM", "S_TIP",
                  "S_TOL", "S_ZKM", "S_CAR", "S_DIA", "S_OSE", "S_TET"};
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_PI%1").arg(k);
    c << "S_NIVEL"
      << "S_OMI"
      << "S_ACAO1"
      << "S_ACAO2";
    for (int k = 6; k <= 10; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 6; k <= 10; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    c << "S_DIAS";
    for (int k = 11; k <= 15; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 11; k <= 15; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    return c;
}

// Follows serviceColumns position by position; a value out of step would be bound to a
// neighbouring column. Fixed values go through toVariant, the others straight into a QVariant.
QVariantList serviceValues(const ServiceRecord& s) {
    QVariantList v{s.S_SET,
                   s.S_GRU,
                   s.S_COD,
                   s.S_DE1,
                   s.S_DE2,
                   s.S_TEM,
                   s.S_TIP,
                   s.S_TOL,
                   s.S_ZKM,
                   s.S_CAR,
                   s.S_DIA,
                   s.S_OSE,
                   s.S_TET.toVariant()};
    // The bounds are the column numbers, counted from 1, while the array counts from 0: chassis(6,
    // 10) appends S_CH[5] to S_CH[9].
    const auto chassis = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            v << s.S_CH[k - 1];
    };
    const auto ceilings = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            v << s.S_TE[k - 1].toVariant();
    };
    chassis(1, 5);
    ceilings(1, 5);
    // Walks the whole array, so S_PI must hold exactly the five elements that S_PI1 to S_PI5 stand
    // for.
    for (const Fixed& pi : s.S_PI)
        v << pi.toVariant();
    v << s.S_NIVEL << s.S_OMI << s.S_ACAO1 << s.S_ACAO2;
    chassis(6, 10);
    ceilings(6, 10);
    v << s.S_DIAS;
    chassis(11, 15);
    ceilings(11, 15);
    return v;
}

// Binds go to the placeholders in turn, so a caller can bind further values after these, as
// updateService does with the key of its WHERE.
void bindEach(db::Query& q, const QVariantList& values) {
    for (const QVariant& v : values)
        q.bind(v);
}

// With `associated` the columns carry the aliases A and S of the join in associatedServices;
// without it they are the bare MANSERVI names used by availableServices.
QString orderClause(AssociationOrder order, bool associated) {
    // Fixed identifier lists only: the sort column comes from a grid title.
    if (associated) {
        switch (order) {
        case AssociationOrder::Sector:
            return QStringLiteral("A.A_SETA, A.A_GRUA, A.A_CODA");
        case AssociationOrder::Group:
            return QStringLiteral("A.A_GRUA, A.A_SETA, A.A_CODA");
        case AssociationOrder::Code:
            return QStringLiteral("A.A_CODA, A.A_GRUA, A.A_SETA");
        case AssociationOrder::Description:
            return QStringLiteral("S.S_DE1, A.A_GRUA, A.A_CODA");
        }
    }
    switch (order) {
    case AssociationOrder::Sector:
        return QStringLiteral("S_SET");
    case AssociationOrder::Group:
        return QStringLiteral("S_GRU");
    case AssociationOrder::Code:
        return QStringLiteral("S_COD");
    case AssociationOrder::Description:
        return QStringLiteral("S_DE1");
    }
    // Reached only with a value outside the enumeration; the callers append this text to ORDER BY,
    // which must not end up empty.
    return QStringLiteral("S_COD");
}

// What the registry's exits refuse, made again against what the write writes: a sector or group
// given is registered, every chassis given is in the catalogue and given once. Rows are taken
// from the last: of two rows with one chassis the later is refused, as leaving it would be.
std::optional<Refusal> refuseUnknownReferences(db::Database& db, const ServiceRecord& s) {
    // Sector, then group, then chassis: the first refusal found ends the checks and is the one
    // returned.
    CodeJudgement j = judgeSector(db, s.S_SET);
    if (!j.refusal)
        j = judgeGroup(db, s.S_GRU);
    // With the same chassis in rows 2 and 7, k = 6 is judged before k = 1, so the refusal names
    // cha7.
    for (int k = ServiceLimits::Chassis - 1; !j.refusal && k >= 0; --k)
        j = judgeChassis(db, s.S_CH, k);
    return j.refusal;
}

// The code of a catalogue without company column: its description, or `notFound` on `field`.
CodeJudgement judgeCode(db::Database& db, const registry::Catalogue& catalogue, const QString& code,
                        const char* field, const QString& notFound) {
    // A blank code returns neither description nor refusal, so this check never makes a field
    // mandatory; for inclusions validateInsert does that.
    if (code.trimmed().isEmpty())
        return {};
    if (const std::optional<QString> d = catalogueDescription(db, catalogue, code.trimmed()))
        return {*d, std::nullopt};
    return {{}, Refusal{QString::fromLatin1(field), notFound}};
}

// The refusal of `action` unless the service, read again with its row locked until the
// transaction ends, is stored as loaded.
std::optional<Refusal> refuseUnlessAsLoaded(db::Database& db, const ServiceRecord& loaded,
                                            KeyAction action) {
    // The lock comes before the read: the row compared is then the row the caller writes, with no
    // change possible in between. It holds only as long as the caller's transaction, which must
    // already be open.
    db::lockRows(db, QStringLiteral("MANSERVI"), QStringLiteral("S_COD = ?"),
                 {loaded.S_COD.trimmed()});
    std::optional<Refusal> r = unlessAsLoaded(readService(db, loaded.S_COD), loaded, action);
    // The difference concerns the whole record and not one field, so the refusal is pointed at the
    // service code.
    if (r)
        r->field = QStringLiteral("cod");
    return r;
}

// Takes the columns by position, so every SELECT read through here must list sector, group, code
// and description in that order.
QList<ServiceRow> readRows(db::Query& q) {
    QList<ServiceRow> rows;
    while (q.next())
        rows.append({q.text(0), q.text(1), q.text(2), q.text(3)});
    return rows;
}

} // namespace

// The inverse of serviceValues: the row is read in the order of serviceColumns. An unknown code
// gives nullopt, which refuseUnlessAsLoaded passes on for comparison with the loaded record.
std::optional<ServiceRecord> readService(db::Database& db, const QString& code) {
    const QStringList columns = serviceColumns();
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM MANSERVI WHERE S_COD = ?"),
           {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    ServiceRecord s;
    int i = 0;
    // Every read, through this lambda or directly from q, advances the shared index i. The order
    // of the statements below is therefore the column order, and skipping one would shift all that
    // follow.
    const auto next = [&]() { return q.text(i++); };
    s.S_SET = next();
    s.S_GRU = next();
    s.S_COD = next();
    s.S_DE1 = next();
    s.S_DE2 = next();
    s.S_TEM = q.value(i++).toString(); // kept as typed, blanks included
    s.S_TIP = next();
    s.S_TOL = next();
    s.S_ZKM = next();
    s.S_CAR = next();
    s.S_DIA = int(q.integer(i++));
    s.S_OSE = next();
    s.S_TET = q.fixed(i++);
    const auto chassis = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            s.S_CH[k - 1] = next();
    };
    const auto ceilings = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            s.S_TE[k - 1] = q.fixed(i++);
    };
    chassis(1, 5);
    ceilings(1, 5);
    for (Fixed& pi : s.S_PI)
        pi = q.fixed(i++);
    s.S_NIVEL = next();
    s.S_OMI = next();
    s.S_ACAO1 = next();
    s.S_ACAO2 = next();
    chassis(6, 10);
    ceilings(6, 10);
    s.S_DIAS = int(q.integer(i++));
    chassis(11, 15);
    ceilings(11, 15);
    return s;
}

CodeJudgement judgeSector(db::Database& db, const QString& code) {
    return judgeCode(db, sectorCatalogue(), code, "setor", QStringLiteral("Setor não encontrado"));
}

CodeJudgement judgeGroup(db::Database& db, const QString& code) {
    return judgeCode(db, groupCatalogue(), code, "grupo", QStringLiteral("Grupo não encontrado"));
}

// Judges one row against the catalogue first and against the other rows second, so an unknown code
// given twice is reported as not found. `row` counts from 0 while the field names count from 1:
// row 0 is cha1.
CodeJudgement judgeChassis(db::Database& db,
                           const std::array<QString, ServiceLimits::Chassis>& chassis, int row) {
    constexpr int ChassisTab = 2;
    // Only the first three characters count as the code; whatever follows them in the field is
    // ignored, here and in the comparison with the other rows.
    const QString code = chassis.at(size_t(row)).left(3).trimmed();
    if (code.isEmpty())
        return {};
    const QString field = QStringLiteral("cha%1").arg(row + 1);
    const std::optional<registry::CatalogueRecord> found =
        registry::findInCatalogue(db, registry::chassisCatalogue(), code);
    if (!found)
        return {{}, Refusal{field, QStringLiteral("Atenção !  Chassi não encontrado"), ChassisTab}};
    // Compares with rows before and after this one, so either of two equal rows is refused when it
    // is the one judged. Blank rows never clash, because a blank code has returned already.
    for (int other = 0; other < ServiceLimits::Chassis; ++other)
        if (other != row && chassis.at(size_t(other)).left(3).trimmed() == code)
            return {{},
                    Refusal{field, QStringLiteral("Atenção !  Chassi já informado"), ChassisTab}};
    // Make and model joined by a space, cut to 41 characters.
    return {(found->values.value(QStringLiteral("C_MA")).toString() + u' ' +
             found->values.value(QStringLiteral("C_MO")).toString())
                .left(41),
            std::nullopt};
}

// Needs no database, so insertService runs it before opening a transaction. With both blank, the
// sector is the one reported. updateService does not call it, which is why an alteration may leave
// them blank.
std::optional<Refusal> validateInsert(const ServiceRecord& service) {
    if (service.S_SET.trimmed().isEmpty())
        return Refusal{QStringLiteral("setor"), QStringLiteral("Setor não informado !")};
    if (service.S_GRU.trimmed().isEmpty())
        return Refusal{QStringLiteral("grupo"), QStringLiteral("Grupo de Serviço não informado !")};
    return std::nullopt;
}

std::optional<Refusal> insertService(db::Database& db, const ServiceRecord& service) {
    if (auto refusal = validateInsert(service))
        return refusal;
    const QStringList columns = serviceColumns();
    db::Transaction tx(db);
    // A vehicle added meanwhile gets its row of the new service from one of the two inserts.
    registry::lockFleet(db);
    // Checked inside the transaction, against the catalogues as they are at the time of the write
    // and not as they were when the fields were left.
    if (auto refusal = refuseUnknownReferences(db, service))
        return refusal;
    db::Query insert(db);
    // One question mark per column, counted from the list itself, so the statement follows any
    // change in serviceColumns.
    insert.prepare(QStringLiteral("INSERT INTO MANSERVI (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") +
                   QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                   QStringLiteral(")"));
    bindEach(insert, serviceValues(service));
    insert.exec();
    // One statement for the whole fleet, each row under its vehicle's own company.
    db::Query plan(db);
    // Writes one plan row per row of MANCARRO, with 0 km, K_PEN 'N', K_EXE 0, K_STA 'A' and no
    // dates. The casts give the parameters a type, since in a select list they have no column
    // beside them to take one from.
    plan.exec(QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, "
                             "K_STA, K_DAT, K_UEX) SELECT C_EMP, C_COD, CAST(? AS CHAR(3)), "
                             "CAST(? AS NUMERIC(15,4)), CAST(? AS CHAR(1)), CAST(? AS INTEGER), "
                             "CAST(? AS CHAR(1)), NULL, NULL FROM MANCARRO"),
              {service.S_COD.trimmed(), 0, QStringLiteral("N"), 0, QStringLiteral("A")});
    tx.commit();
    return std::nullopt;
}

// The stored row is identified by the code of `loaded`; a different code in `edited` is ignored,
// because S_COD is taken out of the SET list.
std::optional<Refusal> updateService(db::Database& db, const ServiceRecord& loaded,
                                     const ServiceRecord& edited) {
    QStringList columns = serviceColumns();
    QVariantList values = serviceValues(edited);
    // Both lists are parallel, so removing the same index from each keeps every remaining column
    // with its value.
    const qsizetype code = columns.indexOf(QStringLiteral("S_COD"));
    columns.removeAt(code);
    values.removeAt(code);
    db::Transaction tx(db);
    // This check comes first because it also takes the row lock under which the rest of the
    // alteration runs.
    if (auto refusal = refuseUnlessAsLoaded(db, loaded, KeyAction::Alteration))
        return refusal;
    if (auto refusal = refuseUnknownReferences(db, edited))
        return refusal;
    db::Query q(db);
    // The separator carries the placeholders: S_SET and S_GRU would give "S_SET = ?, S_GRU = ?",
    // the last one being closed by the text that follows the join.
    q.prepare(QStringLiteral("UPDATE MANSERVI SET ") + columns.join(QStringLiteral(" = ?, ")) +
              QStringLiteral(" = ? WHERE S_COD = ?"));
    bindEach(q, values);
    // Bound after all the column values, for the placeholder of the WHERE.
    q.bind(loaded.S_COD.trimmed());
    q.exec();
    // MANASSOC keeps its own copy of the associated service's sector and group. associatedServices
    // shows and sorts by that copy and dissociateService compares it, so it has to change in the
    // same transaction as the service.
    db::execute(db, QStringLiteral("UPDATE MANASSOC SET A_SETA = ?, A_GRUA = ? WHERE A_CODA = ?"),
                {edited.S_SET, edited.S_GRU, loaded.S_COD.trimmed()});
    tx.commit();
    return std::nullopt;
}

// Works with the same lock and comparison as updateService; the three deletes are committed
// together or not at all.
std::optional<Refusal> deleteService(db::Database& db, const ServiceRecord& loaded) {
    const QString c = loaded.S_COD.trimmed();
    db::Transaction tx(db);
    if (auto refusal = refuseUnlessAsLoaded(db, loaded, KeyAction::Deletion))
        return refusal;
    db::execute(db, QStringLiteral("DELETE FROM MANKMSER WHERE K_SER = ?"), {c});
    // Only the associations this service owns are removed. Those naming it as A_CODA stay, but the
    // join in associatedServices does not list them while no service has that code.
    db::execute(db, QStringLiteral("DELETE FROM MANASSOC WHERE A_COD = ?"), {c});
    db::execute(db, QStringLiteral("DELETE FROM MANSERVI WHERE S_COD = ?"), {c});
    tx.commit();
    return std::nullopt;
}

// These letters are the values compared with S_TIP, both in the available list and in the check of
// associateService.
QString associableTypeCode(AssociableType type) {
    switch (type) {
    case AssociableType::Services:
        return QStringLiteral("N");
    case AssociableType::Revisions:
        return QStringLiteral("R");
    case AssociableType::Tasks:
        return QStringLiteral("T");
    }
    return QStringLiteral("N");
}

// Any type other than "R" or "T", a blank one included, gets the set of a normal service.
QSet<AssociableType> allowedTypes(const QString& S_TIP) {
    const QString type = S_TIP.trimmed();
    if (type == u"R")
        return {AssociableType::Services, AssociableType::Revisions, AssociableType::Tasks};
    if (type == u"T")
        return {AssociableType::Tasks};
    return {AssociableType::Services, AssociableType::Tasks};
}

// With type "N", a choice of Revisions falls back to Services while Tasks stays. With "R" every
// choice stays, and with "T" the result is Tasks whatever was chosen.
AssociableType chosenType(const QString& S_TIP, AssociableType chosen) {
    if (S_TIP.trimmed() == u"T")
        return AssociableType::Tasks;
    if (!allowedTypes(S_TIP).contains(chosen))
        return AssociableType::Services;
    return chosen;
}

// Sector, group and code come from the association row, the description from the service it names.
QList<ServiceRow> associatedServices(db::Database& db, const QString& code,
                                     AssociationOrder order) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A.A_SETA, A.A_GRUA, A.A_CODA, S.S_DE1 FROM MANASSOC A "
                          "JOIN MANSERVI S ON S.S_COD = A.A_CODA WHERE A.A_COD = ? ORDER BY ") +
               orderClause(order, true),
           {code.trimmed()});
    return readRows(q);
}

// The code is bound twice, once to leave out the service itself and once to leave out what is
// already associated with it.
QList<ServiceRow> availableServices(db::Database& db, const QString& code, AssociableType type,
                                    AssociationOrder order) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_SET, S_GRU, S_COD, S_DE1 FROM MANSERVI WHERE S_TIP = ? "
                          "AND S_COD <> ? AND NOT EXISTS (SELECT 1 FROM MANASSOC "
                          "WHERE A_COD = ? AND A_CODA = S_COD) ORDER BY ") +
               orderClause(order, false),
           {associableTypeCode(type), code.trimmed(), code.trimmed()});
    return readRows(q);
}

// Repeats the conditions of availableServices against the stored rows, as the grid the choice was
// made from may be out of date by now.
bool associateService(db::Database& db, const QString& code, const QString& associate) {
    const QString serviceCode = code.trimmed();
    const QString associateCode = associate.trimmed();
    if (serviceCode.isEmpty() || associateCode.isEmpty() || serviceCode == associateCode)
        return false;
    db::Transaction tx(db);
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_TIP FROM MANSERVI WHERE S_COD = ?"), {serviceCode});
    if (!q.next())
        return false;
    // Copied out before q runs the next statement, which replaces the row being read.
    const QString type = q.text(0);
    q.exec(QStringLiteral("SELECT S_SET, S_GRU, S_TIP FROM MANSERVI WHERE S_COD = ?"),
           {associateCode});
    if (!q.next())
        return false;
    // Taken from MANSERVI and not from the caller, so the copy kept in the association starts
    // equal to the service.
    const QString sector = q.text(0), group = q.text(1), associateType = q.text(2);
    bool allowed = false;
    // The permitted types are turned into their letters for the comparison: a service of type "T"
    // permits only "T", so an associate of type "N" is refused.
    for (AssociableType t : allowedTypes(type))
        allowed = allowed || associableTypeCode(t) == associateType;
    if (!allowed)
        return false;
    if (db::scalar(db, QStringLiteral("SELECT 1 FROM MANASSOC WHERE A_COD = ? AND A_CODA = ?"),
                   {serviceCode, associateCode})
            .isValid())
        return false;
    db::execute(db,
                QStringLiteral("INSERT INTO MANASSOC (A_COD, A_SETA, A_GRUA, A_CODA) "
                               "VALUES (?, ?, ?, ?)"),
                {serviceCode, sector, group, associateCode});
    tx.commit();
    return true;
}

std::optional<Refusal> dissociateService(db::Database& db, const QString& code,
                                         const ServiceRow& associated) {
    const QString service = code.trimmed(), other = associated.code.trimmed();
    db::Transaction tx(db);
    db::Query q(db);
    // Reads the row with the locking clause, so that it cannot change between this comparison and
    // the DELETE below.
    q.exec(QStringLiteral("SELECT A_SETA, A_GRUA FROM MANASSOC WHERE A_COD = ? AND A_CODA = ?") +
               db::forUpdate(db),
           {service, other});
    using Classification = std::pair<QString, QString>; // the associated service's sector and group
    // Stays empty when the association no longer exists, which the comparison then receives in
    // place of a sector and group.
    std::optional<Classification> stored;
    if (q.next())
        stored = Classification{q.text(0), q.text(1)};
    q.finish();
    if (auto refusal = unlessAsLoaded(
            stored, Classification{associated.sector.trimmed(), associated.group.trimmed()},
            KeyAction::Deletion))
        return refusal;
    db::execute(db, QStringLiteral("DELETE FROM MANASSOC WHERE A_COD = ? AND A_CODA = ?"),
                {service, other});
    tx.commit();
    return std::nullopt;
}

// Only the filters that are filled in add a condition; with none filled the statement has no WHERE
// and lists the whole catalogue.
db::ListRequest serviceLookupRequest(const ServiceFilter& filter) {
    QStringList conditions;
    QVariantList values;
    // Text and value are added together, which keeps the nth placeholder matched with the nth
    // value however many filters are skipped.
    const auto condition = [&](const QString& sql, const QVariant& value) {
        conditions << sql;
        values << value;
    };
    switch (filter.type) {
    case ServiceLookupType::Normal:
        condition(QStringLiteral("S_TIP = ?"), QStringLiteral("N"));
        break;
    case ServiceLookupType::Revision:
        condition(QStringLiteral("S_TIP = ?"), QStringLiteral("R"));
        break;
    case ServiceLookupType::Task:
        condition(QStringLiteral("S_TIP = ?"), QStringLiteral("T"));
        break;
    case ServiceLookupType::All:
        break;
    }
    const QString description = filter.description.trimmed();
    // The pattern is open only at its end, so it finds descriptions that begin with the text, in
    // upper or lower case.
    if (!description.isEmpty())
        condition(db::likeCaseInsensitive(QStringLiteral("S_DE1")),
                  db::likePattern(description, false, true));
    // Each end of a range is inclusive and works alone: a first sector without a last one lists
    // everything from it upwards.
    if (!filter.firstSector.trimmed().isEmpty())
        condition(QStringLiteral("S_SET >= ?"), filter.firstSector.trimmed());
    if (!filter.lastSector.trimmed().isEmpty())
        condition(QStringLiteral("S_SET <= ?"), filter.lastSector.trimmed());
    if (!filter.firstGroup.trimmed().isEmpty())
        condition(QStringLiteral("S_GRU >= ?"), filter.firstGroup.trimmed());
    if (!filter.lastGroup.trimmed().isEmpty())
        condition(QStringLiteral("S_GRU <= ?"), filter.lastGroup.trimmed());
    QString order;
    switch (filter.order) {
    case ServiceLookupOrder::Sector:
        order = QStringLiteral("S_SET, S_GRU, S_COD");
        break;
    case ServiceLookupOrder::Group:
        order = QStringLiteral("S_GRU, S_COD");
        break;
    case ServiceLookupOrder::Code:
        order = QStringLiteral("S_COD");
        break;
    case ServiceLookupOrder::Description:
        // The code settles the order between services with equal descriptions.
        order = QStringLiteral("S_DE1, S_COD");
        break;
    }
    // For example, type Revision with first group "02" and the default order gives "WHERE S_TIP =
    // ? AND S_GRU >= ? ORDER BY S_DE1, S_COD", with the values "R" and "02".
    return {QStringLiteral("SELECT S_SET, S_GRU, S_COD, S_DE1 FROM MANSERVI") +
                (conditions.isEmpty()
                     ? QString()
                     : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))) +
                QStringLiteral(" ORDER BY ") + order,
            values};
}

// Runs the same statement that serviceLookupRequest builds, so its rows match those of a list made
// from that request.
QList<ServiceRow> serviceLookup(db::Database& db, const ServiceFilter& filter) {
    const db::ListRequest request = serviceLookupRequest(filter);
    db::Query q(db);
    q.prepare(request.sql);
    bindEach(q, request.values);
    q.exec();
    return readRows(q);
}

} // namespace maintenance
