/*
 * Describes the three maintenance code tables as data and reads one description by its code. Each
 * accessor builds its catalogue on the first call and then returns the same static object, so
 * callers may keep its address.
 */
#include "maintenance/catalogues/catalogues.h"

#include "db/query.h"

namespace maintenance {

namespace {

using registry::Catalogue;
using registry::CatalogueField;

Catalogue codeAndDescription(const char* table, const char* company, const char* code,
                             int codeWidth, const char* description, int width) {
    Catalogue c;
    c.table = QString::fromLatin1(table);
    c.companyColumn = QString::fromLatin1(company);
    c.codeColumn = QString::fromLatin1(code);
    c.codeWidth = codeWidth;
    // The description has to stay the first field, because catalogueDescription takes its column
    // from fields.first().
    c.fields = {{QString::fromLatin1(description), CatalogueField::Kind::Text, width, 0,
                 QStringLiteral("Edesc"), QStringLiteral("Descrição")}};
    c.listColumns = {c.codeColumn, QString::fromLatin1(description)};
    c.order = {{c.codeColumn}, {QString::fromLatin1(description)}};
    return c;
}

} // namespace

const Catalogue& sectorCatalogue() {
    static const Catalogue c = codeAndDescription("MANSETOR", "", "S_CO", 2, "S_DE", 40);
    return c;
}

const Catalogue& groupCatalogue() {
    static const Catalogue c = codeAndDescription("MANGRUPO", "", "G_CO", 2, "G_DE", 20);
    return c;
}

const Catalogue& breakdownCatalogue() {
    static const Catalogue c = [] {
        Catalogue k = codeAndDescription("MANPANE", "P_EM", "P_CO", 3, "P_DE", 30);
        // P_AG joins the fields only; the list columns and orders stay at code and description.
        k.fields.append({QStringLiteral("P_AG"), CatalogueField::Kind::Integer, 2, 0,
                         QStringLiteral("agr"), QStringLiteral("Agrupador")});
        return k;
    }();
    return c;
}

std::optional<QString> catalogueDescription(db::Database& db, const registry::Catalogue& catalogue,
                                            const QString& code) {
    db::Query q(db);
    // Table and column names cannot be bound, so they are put into the text and only the code is a
    // parameter. For sectors this gives "SELECT S_DE FROM MANSETOR WHERE S_CO = ?".
    q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
               .arg(catalogue.fields.first().column, catalogue.table, catalogue.codeColumn),
           {code});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

} // namespace maintenance
