/*
 * Keeps simple code registries through one set of routines driven by data: a Catalogue names the
 * table, its columns, their kinds and widths, and the SQL is assembled from those names while the
 * values are bound. The catalogues are built on first use and handed out by const reference. A
 * record passes checkCatalogueRecord before an inclusion or an alteration. Alteration and deletion
 * read the row again inside their transaction and compare it with the one the form loaded, so both
 * reads must go through findInCatalogue to be comparable.
 */
#include "registry/shared/code_catalogues.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "registry/shared/vehicle_code.h"

#include <QByteArray>

namespace registry {

namespace {

using Kind = CatalogueField::Kind;

const QString Company = QStringLiteral("001");

// Converts by the declared kind rather than by the type the query returned, so that two reads of
// one row can be compared as whole records.
QVariant readValue(const CatalogueField& f, const QVariant& v) {
    switch (f.kind) {
    case Kind::Text:
        return db::toText(v);
    case Kind::Integer:
        return db::toInteger(v);
    case Kind::Decimal:
        return QVariant::fromValue(Fixed::fromVariant(v, f.scale));
    case Kind::Blob:
        return v.toByteArray();
    }
    return v;
}

// What is bound for a value of the record: a null blob for an empty picture, decimals rounded to
// the column's scale.
QVariant bindValue(const CatalogueField& f, const QVariant& v) {
    // A missing or null value leaves before the conversions below, which would turn it into an
    // empty text or 0.
    if (!v.isValid() || v.isNull())
        return f.kind == Kind::Blob ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant();
    switch (f.kind) {
    case Kind::Text:
        return v.toString();
    case Kind::Integer:
        return v.toLongLong();
    case Kind::Decimal:
        return Fixed::fromVariant(v, f.scale).toVariant();
    case Kind::Blob: {
        const QByteArray bytes = v.toByteArray();
        return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
    }
    }
    return v;
}

// Compares with a power of ten instead of counting characters, so a minus sign takes up no digit:
// width 3 gives the limit 1000, and -999 to 999 pass while 1000 and -1000 are refused. Widths
// above 18 go unchecked because 10^18 still fits a qint64 and 10^19 does not.
std::optional<Refusal> refuseWideInteger(const CatalogueField& f, const QVariant& v) {
    if (f.width <= 0 || f.width > 18 || !v.isValid())
        return std::nullopt;
    qint64 limit = 1;
    for (int i = 0; i < f.width; ++i)
        limit *= 10;
    const qint64 n = v.toLongLong();
    if (n < limit && n > -limit)
        return std::nullopt;
    return Refusal{f.field,
                   f.caption + QStringLiteral(" aceita no máximo %1 dígitos.").arg(f.width)};
}

} // namespace

// Searches `fields` alone, so the company and code columns give null. The pointer leads into that
// list and is good only while the list stays unchanged.
const CatalogueField* Catalogue::fieldFor(const QString& column) const {
    for (const CatalogueField& f : fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

namespace {

CatalogueField text(const char* column, int width, const char* field, const char* caption) {
    return {QString::fromLatin1(column), Kind::Text, width, 0, QString::fromLatin1(field),
            QString::fromUtf8(caption)};
}

// The brake, transmission, component type and brand registries: a code and one description.
Catalogue codeAndDescription(const char* table, const char* prefix, int codeWidth,
                             const char* description, int width, const char* caption) {
    // The key columns are the prefix plus a fixed ending, so "F_" gives F_EM and F_CO; the
    // description column is passed whole.
    const QString p = QString::fromLatin1(prefix);
    Catalogue c;
    c.table = QString::fromLatin1(table);
    c.companyColumn = p + QStringLiteral("EM");
    c.codeColumn = p + QStringLiteral("CO");
    c.codeWidth = codeWidth;
    c.fields = {text(description, width, "Edesc", caption)};
    c.listColumns = {c.codeColumn, QString::fromLatin1(description)};
    // Entries stand in the same positions as listColumns, because catalogueList picks the order by
    // the index of the clicked column.
    c.order = {{c.codeColumn}, {QString::fromLatin1(description)}};
    return c;
}

} // namespace

const Catalogue& chassisCatalogue() {
    // The lambda runs at the first call only; C++ guarantees a single initialisation even with
    // several threads, and the reference then stays valid until the program ends.
    static const Catalogue c = [] {
        Catalogue k;
        k.table = QStringLiteral("MANCHASS");
        k.companyColumn = QStringLiteral("C_EM");
        k.codeColumn = QStringLiteral("C_CO");
        k.fields = {text("C_MA", 20, "Edesc", "Marca"),
                    text("C_MO", 20, "modelo", "Modelo"),
                    {QStringLiteral("C_NP"), Kind::Integer, 2, 0, QStringLiteral("np"),
                     QStringLiteral("Número Pneus")}};
        k.listColumns = {QStringLiteral("C_CO"), QStringLiteral("C_MA"), QStringLiteral("C_MO"),
                         QStringLiteral("C_NP")};
        k.order = {{QStringLiteral("C_CO")},
                   {QStringLiteral("C_MA")},
                   {QStringLiteral("C_MO")},
                   {QStringLiteral("C_NP")}};
        return k;
    }();
    return c;
}

const Catalogue& bodyCatalogue() {
    static const Catalogue c = [] {
        Catalogue k;
        k.table = QStringLiteral("MANCARCE");
        k.companyColumn = QStringLiteral("A_EM");
        k.codeColumn = QStringLiteral("A_CO");
        // A_COD_IMA has no form field and is not altered, so an UPDATE leaves it as the inclusion
        // stored it. A_ARE has scale 1, which bindValue uses to round the stored area.
        k.fields = {text("A_MA", 20, "Edesc", "Marca"),
                    text("A_MO", 20, "modelo", "Modelo"),
                    {QStringLiteral("A_LOT"), Kind::Integer, 3, 0, QStringLiteral("lot"),
                     QStringLiteral("Lotação")},
                    {QStringLiteral("A_ARE"), Kind::Decimal, 0, 1, QStringLiteral("are"),
                     QStringLiteral("Área útil")},
                    {QStringLiteral("A_COD_IMA"), Kind::Text, 3, 0, {}, {}, false, QString()},
                    {QStringLiteral("A_IMA"), Kind::Blob, 0, 0, QStringLiteral("foto"),
                     QStringLiteral("Imagem")}};
        k.listColumns = {QStringLiteral("A_CO"), QStringLiteral("A_MA"), QStringLiteral("A_MO"),
                         QStringLiteral("A_LOT"), QStringLiteral("A_ARE")};
        // Capacity and area re-read the rows with no order.
        k.order = {
            {QStringLiteral("A_CO")}, {QStringLiteral("A_MA")}, {QStringLiteral("A_MO")}, {}, {}};
        // An absent A_LOT converts to 0 and is refused, so an alteration must carry it even when
        // it did not change. The area is compared at one decimal, its stored scale, so one that
        // rounds to 0.0 is refused too.
        k.check = [](const CatalogueRecord& r) -> std::optional<Refusal> {
            if (r.values.value(QStringLiteral("A_LOT")).toLongLong() <= 0)
                return Refusal{QStringLiteral("lot"),
                               QStringLiteral("Indique a capacidade de passageiros sentados")};
            if (Fixed::fromVariant(r.values.value(QStringLiteral("A_ARE")), 1) <= Fixed())
                return Refusal{QStringLiteral("are"),
                               QStringLiteral("Indique a área útil desta carroceria")};
            return std::nullopt;
        };
        return k;
    }();
    return c;
}

const Catalogue& brakeCatalogue() {
    static const Catalogue c = codeAndDescription("MANFREIO", "F_", 3, "F_DE", 20, "Descrição");
    return c;
}

const Catalogue& transmissionCatalogue() {
    static const Catalogue c = codeAndDescription("MANTRANS", "T_", 3, "T_DE", 20, "Marca");
    return c;
}

const Catalogue& componentTypeCatalogue() {
    static const Catalogue c = [] {
        // T_MO is added to the fields but not to listColumns, so the picker does not show it. An
        // inclusion whose record lacks it stores "N".
        Catalogue k = codeAndDescription("MANMOTTI", "T_", 2, "T_DE", 30, "Marca");
        // Whether the type is an engine is fixed once the type exists.
        k.fields.append({QStringLiteral("T_MO"), Kind::Text, 1, 0, QStringLiteral("sim"),
                         QStringLiteral("Motor"), false, QStringLiteral("N")});
        return k;
    }();
    return c;
}

const Catalogue& componentBrandCatalogue() {
    static const Catalogue c = codeAndDescription("MANMOTMA", "M_", 3, "M_DE", 30, "Marca");
    return c;
}

// With width 3, " 7 " becomes "007" and "A7" stays as typed. The check and the SQL routines only
// trim, so typed codes should come through here first: a raw "7" would be bound without its zeros.
QString catalogueCode(const Catalogue& catalogue, const QString& typed) {
    const QString t = typed.trimmed();
    return digitsOnly(t) ? generic::preenche_zeros(t, catalogue.codeWidth) : t;
}

// Stops at the first refusal, so the form has one message to show and one field to focus. The
// catalogue's own check, where there is one, therefore wins over an empty code.
std::optional<Refusal> checkCatalogueRecord(const Catalogue& catalogue,
                                            const CatalogueRecord& record) {
    if (catalogue.check)
        if (auto r = catalogue.check(record))
            return r;
    // Trimmed as the writes trim it, so blanks neither pass for a code nor count against its
    // width.
    const QString code = record.code.trimmed();
    if (code.isEmpty())
        return Refusal{QStringLiteral("Ecodi"), QStringLiteral("Informe o código.")};
    if (auto r = refuseTooLong(QStringLiteral("Ecodi"), QStringLiteral("Código"), code,
                               catalogue.codeWidth))
        return r;
    // Values the record lacks pass this loop: a text reads as empty and an invalid integer is
    // skipped. Decimals and blobs have no width test.
    for (const CatalogueField& f : catalogue.fields) {
        const QVariant v = record.values.value(f.column);
        if (f.kind == Kind::Text && f.width > 0)
            if (auto r = refuseTooLong(f.field, f.caption, v.toString(), f.width))
                return r;
        if (f.kind == Kind::Integer)
            if (auto r = refuseWideInteger(f, v))
                return r;
    }
    return std::nullopt;
}

std::optional<CatalogueRecord> findInCatalogue(db::Database& db, const Catalogue& catalogue,
                                               const QString& code, RowRead how) {
    QStringList columns;
    for (const CatalogueField& f : catalogue.fields)
        columns << f.column;
    db::Query q(db);
    // The code is result column 0 and field i is column i + 1, which the loop below relies on, so
    // the SELECT must keep the order of `fields`.
    q.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?")
                   .arg(catalogue.codeColumn, columns.join(QStringLiteral(", ")), catalogue.table) +
               lockClause(db, how),
           {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    CatalogueRecord r;
    r.code = q.text(0);
    for (int i = 0; i < catalogue.fields.size(); ++i)
        r.values.insert(catalogue.fields.at(i).column,
                        readValue(catalogue.fields.at(i), q.value(i + 1)));
    return r;
}

std::optional<Refusal> includeInCatalogue(db::Database& db, const Catalogue& catalogue,
                                          const CatalogueRecord& record) {
    if (auto r = checkCatalogueRecord(catalogue, record))
        return r;
    // `columns` and `values` must grow side by side, because the marks are positional: the third
    // column named takes the third value bound.
    QStringList columns;
    QVariantList values;
    if (!catalogue.companyColumn.isEmpty()) {
        columns << catalogue.companyColumn;
        values << Company;
    }
    columns << catalogue.codeColumn;
    values << record.code.trimmed();
    for (const CatalogueField& f : catalogue.fields) {
        columns << f.column;
        // contains() tells a column left out from one held as null: only the first takes
        // onInclusion, the second is stored as null.
        values << bindValue(f, record.values.contains(f.column) ? record.values.value(f.column)
                                                                : f.onInclusion);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db::Transaction t(db);
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(catalogue.table, columns.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", "))));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    t.commit();
    return std::nullopt;
}

namespace {

// objectName of the code's field, to which refused alterations and deletions point;
// checkCatalogueRecord uses the same name.
const QString CatalogueCodeField = QStringLiteral("Ecodi");

} // namespace

std::optional<Refusal> alterInCatalogue(db::Database& db, const Catalogue& catalogue,
                                        const CatalogueRecord& loaded,
                                        const CatalogueRecord& record) {
    if (auto r = checkCatalogueRecord(catalogue, record))
        return r;
    db::Transaction t(db);
    // The read and the comparison belong to the transaction that writes, so the lock requested by
    // RowRead::Locked is taken before the UPDATE and not released in between.
    if (auto r = refuseUnlessLoaded(findInCatalogue(db, catalogue, record.code, RowRead::Locked),
                                    loaded, KeyAction::Alteration, CatalogueCodeField))
        return r;
    QStringList sets;
    QVariantList values;
    for (const CatalogueField& f : catalogue.fields) {
        // Skips what is fixed at inclusion and what the record does not hold. A body record with
        // only A_MA and A_LOT yields "A_MA = ?, A_LOT = ?".
        if (!f.altered || !record.values.contains(f.column))
            continue;
        sets << f.column + QStringLiteral(" = ?");
        values << bindValue(f, record.values.value(f.column));
    }
    // An UPDATE with an empty SET list is invalid SQL, so with nothing to write the statement is
    // left out and the call still succeeds.
    if (!sets.isEmpty()) {
        db::Query q(db);
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(catalogue.table, sets.join(QStringLiteral(", ")), catalogue.codeColumn));
        for (const QVariant& v : values)
            q.bind(v);
        // The WHERE mark follows all the SET marks, so the code has to be bound last.
        q.bind(record.code.trimmed());
        if (q.exec().rowsAffected() == 0)
            return changedElsewhere(KeyAction::Alteration, CatalogueCodeField);
    }
    t.commit();
    return std::nullopt;
}

// Does not call checkCatalogueRecord, since nothing of the record gets stored: a row whose values
// break the present checks can still be deleted.
std::optional<Refusal> deleteFromCatalogue(db::Database& db, const Catalogue& catalogue,
                                           const CatalogueRecord& loaded) {
    db::Transaction t(db);
    if (auto r = refuseUnlessLoaded(findInCatalogue(db, catalogue, loaded.code, RowRead::Locked),
                                    loaded, KeyAction::Deletion, CatalogueCodeField))
        return r;
    if (db::execute(db,
                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(catalogue.table, catalogue.codeColumn),
                    {loaded.code.trimmed()}) == 0)
        return changedElsewhere(KeyAction::Deletion, CatalogueCodeField);
    t.commit();
    return std::nullopt;
}

// `column` is a grid position. For brakes, 1 gives "SELECT F_CO, F_DE FROM MANFREIO ORDER BY F_DE"
// and 2 gives nothing. For bodies, 3 finds an empty entry and gives the SELECT without ORDER BY.
std::optional<db::ListRequest> catalogueList(const Catalogue& catalogue, int column) {
    if (column < 0 || column >= catalogue.order.size())
        return std::nullopt;
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(catalogue.listColumns.join(QStringLiteral(", ")), catalogue.table);
    const QStringList& by = catalogue.order.at(column);
    if (!by.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
    // No parameters are needed, as the statement consists of the catalogue's own identifiers.
    return db::ListRequest{sql, {}};
}

} // namespace registry
