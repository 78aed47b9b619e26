/*
 * Reads, checks and writes the MANMOTOR rows that hold a company's components, and builds the
 * query its picker lists. Each write takes a Component, opens a transaction or leaves that to a
 * shared helper, and returns a Refusal when something stands in the way or nothing when it went
 * through. checkComponent gathers the checks for inclusion and alteration; alteration and deletion
 * also compare the locked row with the one the user loaded. ComponentColumns, dataValues and
 * findComponent share one column order, so a column added to one has to be added to the others at
 * the same place.
 */
#include "registry/components/components.h"

#include "db/query.h"
#include "db/transaction.h"
#include "lookups/lists.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/company_rows.h"
#include "registry/shared/supplier_code.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

// Every column but M_EMP and M_COD, in the order both writes bind them.
const QString ComponentColumns = QStringLiteral(
    "M_CON, M_MAR, M_TIP, M_ANO, M_NF, M_FOR, M_COM, M_VLR, M_COC, M_CAR, M_COL, M_KM, M_KR, "
    "M_KT, M_BCI, M_BAC, M_AFI, M_AMO, M_CFI, M_CMO, M_CCC, M_ALM, M_MAT");

// The values of ComponentColumns as they are bound.
QVariantList dataValues(const Component& c) {
    // An invalid date, as a blank field gives, is bound as a null of date type, so the column gets
    // NULL.
    const auto date = [](const QDate& d) {
        return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
    };
    // The values match ComponentColumns by position: fourteen here, seven measures and two more
    // below make its 23 columns. M_COC has no field in Component and is bound as "A"; being equal
    // in the loaded and the edited list, it never shows as a change.
    QVariantList v{c.M_CON,
                   c.M_MAR.trimmed(),
                   c.M_TIP.trimmed(),
                   c.M_ANO,
                   c.M_NF,
                   c.M_FOR,
                   date(c.M_COM),
                   c.M_VLR.toVariant(),
                   QStringLiteral("A"),
                   padVehicleCode(c.M_CAR),
                   date(c.M_COL),
                   c.M_KM.toVariant(),
                   c.M_KR.toVariant(),
                   c.M_KT.toVariant()};
    for (const QString* m : {&c.M_BCI, &c.M_BAC, &c.M_AFI, &c.M_AMO, &c.M_CFI, &c.M_CMO, &c.M_CCC})
        v << *m;
    // M_MAT goes out untrimmed, with the blanks of its mask, while the warehouse code is trimmed.
    v << c.M_ALM.trimmed() << c.M_MAT;
    return v;
}

// Only what the user changed is written: km posted meanwhile elsewhere stays.
const CompanyTable Components{QStringLiteral("MANMOTOR"),
                              QStringLiteral("M_EMP"),
                              QStringLiteral("M_COD"),
                              ComponentColumns,
                              {{QStringLiteral("M_KM"), QStringLiteral("Km Total"), 1},
                               {QStringLiteral("M_KR"), QStringLiteral("Km de Troca"), 1},
                               {QStringLiteral("M_KT"), QStringLiteral("Km Vida Atual"), 1}},
                              QStringLiteral("codi")};

// Runs last in checkComponent: the first text wider than its limit is refused, then the year, then
// a negative km counter.
std::optional<Refusal> checkWidths(const Component& c) {
    if (auto r = refuseFirstTooLong(
            {
                {&c.M_COD, "codi", "Código", ComponentCodeWidth},
                {&c.M_MAR, "marc", "Marca", 3},
                {&c.M_NF, "nf", "N.F.", 10},
                {&c.M_FOR, "forn", "Fornecedor", 6},
                {&c.M_CAR, "car", "Veículo", 8},
                {&c.M_BCI, "bci", "Cilindro", 20},
                {&c.M_BAC, "bac", "Aloj Com", 20},
                {&c.M_AFI, "afi", "Fixo", 20},
                {&c.M_AMO, "amo", "Móvel", 20},
                {&c.M_CFI, "cfi", "Fixo", 20},
                {&c.M_CMO, "cmo", "Móvel", 20},
                {&c.M_CCC, "ccc", "Cil. Compressor", 20},
                {&c.M_MAT, "mat", "Item de Estoque", 10},
            },
            0))
        return r;
    // Year 0, the default of a Component, passes, and so does 9999; -1 and 10000 are refused.
    if (c.M_ANO < 0 || c.M_ANO > 9999)
        return Refusal{QStringLiteral("ano"), QStringLiteral("Ano aceita no máximo 4 dígitos."), 0};
    return refuseNegative({{c.M_KM, "km"}, {c.M_KR, "kr"}, {c.M_KT, "kt"}}, 0);
}

} // namespace

// The lookups by code and the three writes pass their code through here, so " ab12 " and "AB12"
// reach the same row.
QString normaliseComponentCode(const QString& typed) {
    return typed.trimmed().toUpper();
}

QList<ComponentType> componentTypes(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_CO, T_DE, T_MO FROM MANMOTTI ORDER BY T_CO"));
    QList<ComponentType> types;
    // T_MO is trimmed before the comparison, so a blank-padded "S " still marks an engine type.
    while (q.next())
        types.append({q.text(0), q.text(1), q.text(2).trimmed() == u"S"});
    return types;
}

// The form keeps just this text, and typeOfItem and isEngineTypeItem read the code and the engine
// mark back out of it. Changing the layout means changing those two as well.
QStringList componentTypeItems(db::Database& db) {
    QStringList items;
    for (const ComponentType& t : componentTypes(db)) {
        QString item = t.code + QStringLiteral("  ") + t.description;
        if (t.engine)
            item += QStringLiteral("   (motor)");
        items << item;
    }
    return items;
}

// The text sought must stay the mark that componentTypeItems appends.
bool isEngineTypeItem(const QString& item) {
    return item.contains(QStringLiteral("(motor)"));
}

// Relies on type codes of at most two characters: "01  Diesel" gives "01", and "1  Diesel" gives
// "1" once the blank taken with it is trimmed.
QString typeOfItem(const QString& item) {
    return item.left(2).trimmed();
}

QStringList warehouseItems(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_CO, A_NO FROM ESTALMOX ORDER BY A_CO"));
    QStringList items;
    while (q.next())
        items << q.text(0) + QStringLiteral("  ") + q.text(1);
    return items;
}

// M_COD is selected ahead of ComponentColumns, so it is read at index 0 and the rest follow in the
// order of that list. With RowRead::Locked the same query serves the comparison made inside a
// write.
std::optional<Component> findComponent(db::Database& db, const QString& company,
                                       const QString& code, RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_COD, ") + ComponentColumns +
               QStringLiteral(" FROM MANMOTOR WHERE M_EMP = ? AND M_COD = ?") + lockClause(db, how),
           {company.trimmed(), normaliseComponentCode(code)});
    if (!q.next())
        return std::nullopt;
    Component c;
    int i = 0;
    c.M_COD = q.text(i++);
    c.M_CON = int(q.integer(i++));
    c.M_MAR = q.text(i++);
    c.M_TIP = q.text(i++);
    c.M_ANO = int(q.integer(i++));
    c.M_NF = q.text(i++);
    c.M_FOR = q.text(i++);
    c.M_COM = q.date(i++);
    c.M_VLR = q.fixed(i++, 2);
    // Steps over index 9, which Component does not hold; without it M_CAR would receive M_COC and
    // each later field its neighbour's value.
    ++i; // M_COC
    c.M_CAR = q.text(i++);
    c.M_COL = q.date(i++);
    c.M_KM = q.fixed(i++, 1);
    c.M_KR = q.fixed(i++, 1);
    c.M_KT = q.fixed(i++, 1);
    for (QString* m : {&c.M_BCI, &c.M_BAC, &c.M_AFI, &c.M_AMO, &c.M_CFI, &c.M_CMO, &c.M_CCC})
        *m = q.text(i++);
    c.M_ALM = q.text(i++);
    // A blank item reads back as the field's blank mask text.
    c.M_MAT = q.text(i++).leftJustified(10, u' ');
    return c;
}

std::optional<QString> checkComponentVehicle(db::Database& db, const QString& vehicle) {
    const QString code = padVehicleCode(vehicle);
    // A blank field returns an empty string rather than nothing, so callers that test for nothing
    // let a component without a vehicle pass.
    if (code.isEmpty())
        return QString();
    db::Query q(db);
    q.exec(QStringLiteral("SELECT 1 FROM MANCARRO WHERE C_COD = ?"), {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return code;
}

std::optional<QString> warehouseItemDescription(db::Database& db, const QString& warehouse,
                                                const QString& item) {
    // Both tables must have the item: one held by the warehouse but absent from ESTMATER also
    // returns nothing. The item is compared as passed, the warehouse code trimmed.
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M.M_DE FROM ESTITEM I JOIN ESTMATER M ON M.M_CO = I.IE_CO "
                          "WHERE I.IE_AL = ? AND I.IE_CO = ?"),
           {warehouse.trimmed(), item});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

std::optional<Refusal> itemLinkedElsewhere(db::Database& db, const QString& company,
                                           const QString& item, const QString& code) {
    // An incomplete code links nothing. Without this return, components with a blank item would be
    // found as sharing one.
    if (!lookups::completeStockItemCode(item))
        return std::nullopt;
    db::Query q(db);
    // Leaving out the component's own code lets it be saved again with the item it already has.
    // When several others hold the item, the message names the first in code order.
    q.exec(QStringLiteral("SELECT M_COD FROM MANMOTOR WHERE M_EMP = ? AND M_MAT = ? AND "
                          "M_COD <> ? ORDER BY M_COD"),
           {company.trimmed(), item, normaliseComponentCode(code)});
    if (!q.next())
        return std::nullopt;
    return Refusal{QStringLiteral("mat"),
                   QStringLiteral("Item de Estoque já associado ao Componente ") + q.text(0), 0};
}

namespace {

// What the exits of the brand, the supplier, the vehicle and the item refuse, for what the write
// writes: all of an inclusion, what an alteration changed from `loaded`.
std::optional<Refusal> refuseUnknownReferences(db::Database& db, const Component& c,
                                               const Component* loaded) {
    // Without `loaded` each field counts as written. With it, a difference in outer blanks is no
    // change, so the year of a component can be corrected even after its brand has left the
    // catalogue.
    const auto written = [&](const QString Component::*m) {
        return !loaded || (c.*m).trimmed() != (loaded->*m).trimmed();
    };
    if (written(&Component::M_MAR) &&
        !findInCatalogue(db, componentBrandCatalogue(), c.M_MAR.trimmed()))
        return Refusal{QStringLiteral("marc"), QStringLiteral("Marca de Componente não encontrada"),
                       0};
    if (written(&Component::M_FOR))
        if (auto r = refuseUnknownSupplier(db, c.M_FOR, QStringLiteral("forn"), 0))
            return r;
    if (written(&Component::M_CAR) && !checkComponentVehicle(db, c.M_CAR))
        return Refusal{QStringLiteral("car"), VehicleNotFound, 0};
    // The item is looked up inside its warehouse, so a change to either makes a new pair to check:
    // the same item moved from warehouse 01 to 02 may not exist there.
    if (written(&Component::M_MAT) || written(&Component::M_ALM))
        if (auto r = refuseUnknownStockItem(db, c.M_MAT, QStringLiteral("mat"), 0, c.M_ALM))
            return r;
    return std::nullopt;
}

// The component as stored under the write's lock is still the one loaded; its km counters do
// not count, as every fuelling of its vehicle moves them.
std::optional<Refusal> refuseUnlessLoadedComponent(db::Database& db, const QString& company,
                                                   const Component& loaded, KeyAction action) {
    // The row is read locked, so what is compared here is what the rest of the transaction works
    // on.
    return refuseUnlessLoaded(findComponent(db, company, loaded.M_COD, RowRead::Locked), loaded,
                              action, QStringLiteral("codi"),
                              [](Component stored, const Component& l) {
                                  // `stored` is a copy, so the loaded counters can be put over its
                                  // own before the whole records are compared. Loaded at 1000.0 km
                                  // and stored at 1200.0, the component still matches; a different
                                  // year does not.
                                  stored.M_KM = l.M_KM;
                                  stored.M_KR = l.M_KR;
                                  stored.M_KT = l.M_KT;
                                  return stored == l;
                              });
}

} // namespace

// The first failure is returned, so the order decides which message the user sees. Missing brand,
// type and supplier come before the checks that query the database.
std::optional<Refusal> checkComponent(db::Database& db, const QString& company, const Component& c,
                                      const Component* loaded) {
    if (c.M_MAR.trimmed().isEmpty())
        return Refusal{QStringLiteral("marc"), QStringLiteral("Informe a Marca do Componente"), 0};
    if (c.M_TIP.trimmed().isEmpty())
        return Refusal{QStringLiteral("tipo"), QStringLiteral("Informe o Tipo do Componente"), 0};
    if (supplierBlank(c.M_FOR))
        return Refusal{QStringLiteral("forn"), QStringLiteral("Informe o Fornecedor do Componente"),
                       0};
    if (auto r = refuseUnknownReferences(db, c, loaded))
        return r;
    // Unlike the references above, this is checked whether or not the item changed, since another
    // component may have taken it since the load.
    if (auto linked = itemLinkedElsewhere(db, company, c.M_MAT, c.M_COD))
        return linked;
    // Tested after normalising, so a code of blanks counts as missing.
    if (normaliseComponentCode(c.M_COD).isEmpty())
        return Refusal{QStringLiteral("codi"), QStringLiteral("Informe o código."), 0};
    return checkWidths(c);
}

std::optional<Refusal> includeComponent(db::Database& db, const QString& company,
                                        const Component& c) {
    // Opened before the checks so that their queries and the insert belong to one transaction; a
    // refusal returns before the commit. checkComponent does not look whether the code is already
    // taken: that is left to the insert.
    db::Transaction t(db);
    if (auto r = checkComponent(db, company, c))
        return r;
    insertCompanyRow(db, Components, company, normaliseComponentCode(c.M_COD), dataValues(c));
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> alterComponent(db::Database& db, const QString& company,
                                      const Component& loaded, const Component& edited) {
    db::Transaction t(db);
    // The code is the row's key and cannot be altered. Both sides are normalised, so "ab1" against
    // "AB1" is no change.
    if (normaliseComponentCode(edited.M_COD) != normaliseComponentCode(loaded.M_COD))
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("codi"));
    // Comes before the other checks, because they use `loaded` to tell what changed and that holds
    // only while the row still matches it.
    if (auto r = refuseUnlessLoadedComponent(db, company, loaded, KeyAction::Alteration))
        return r;
    if (auto r = checkComponent(db, company, edited, &loaded))
        return r;
    // Takes both value lists to find the columns that differ. It can refuse too, over a km
    // counter, and then the commit is not reached.
    if (auto r = alterCompanyRow(db, Components, company, normaliseComponentCode(edited.M_COD),
                                 dataValues(loaded), dataValues(edited)))
        return r;
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteComponent(db::Database& db, const QString& company,
                                       const Component& loaded) {
    // The comparison is handed over as a callback for deleteCompanyRow to run, so no transaction
    // is opened here as in the other two writes.
    return deleteCompanyRow(db, Components, company, normaliseComponentCode(loaded.M_COD), [&] {
        return refuseUnlessLoadedComponent(db, company, loaded, KeyAction::Deletion);
    });
}

db::ListRequest componentList(const QString& company, int condition, const QString& low,
                              const QString& high) {
    db::ListRequest r;
    r.sql = QStringLiteral("SELECT C.M_COD, B.M_DE, T.T_DE, C.M_ANO, C.M_KM, C.M_KR, C.M_KT "
                           "FROM MANMOTOR C JOIN MANMOTMA B ON B.M_CO = C.M_MAR "
                           "JOIN MANMOTTI T ON T.T_CO = C.M_TIP WHERE C.M_EMP = ? AND C.M_CON = ?");
    // Values are appended in the order of their placeholders: company, condition, then the bounds
    // given. With `low` "A1" and a blank `high`, one condition is added and three values are
    // bound. Both bounds are inclusive.
    r.values << company.trimmed() << condition;
    if (!low.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" AND C.M_COD >= ?");
        r.values << low.trimmed();
    }
    if (!high.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" AND C.M_COD <= ?");
        r.values << high.trimmed();
    }
    r.sql += QStringLiteral(" ORDER BY C.M_EMP, C.M_CON, C.M_COD");
    return r;
}

} // namespace registry
