#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Database;
class Query;
} // namespace db

// The six vehicle attributes the consumption statistics group by ("references"): their captions,
// columns and descriptions. Columns come only from this fixed list.
namespace reports::fuel::references {

struct Reference {
    QString caption;
    QString column;
    bool integer; // fleet type and model
};

// In their initial order: year of manufacture, chassis, body, motor, fleet type, fleet model.
const QList<Reference>& all();
// The reference of a caption; -1 for any other text.
int indexOf(const QString& caption);

// 0 "INTERMUNICIPAL", 1 "MUNICIPAL", 2 "APOIO"; empty for any other value.
QString fleetType(const QString& code);
// 0 "CONVENCIONAL" .. 4 "RODOVIÁRIO"; empty for any other value.
QString fleetModel(const QString& code);

// The reference's value of a vehicle as a code text: integers without decimals, texts trimmed,
// null as empty.
QString codeAt(const db::Query& q, int column, int reference);

// The chassis, body and motor catalogues, read once per run; look-ups go by code alone.
struct VehicleCatalogues {
    QHash<QString, QPair<QString, QString>> chassis; // C_CO -> (C_MA, C_MO)
    QHash<QString, QPair<QString, QString>> body;    // A_CO -> (A_MA, A_MO)
    QHash<QString, QString> motor;                   // T_CO -> T_DE

    static VehicleCatalogues read(db::Database& db);

    // The description printed beside a level's code: chassis and body "make - model ", motor
    // "description ", fleet type and model their names, the year one blank; a missing code gives
    // empty parts around the separator.
    QString description(int reference, const QString& code) const;
    // A chart point's label: on the first chart the year in brackets and the chassis model; on
    // the second the year alone and the chassis make; at most 40 characters.
    QString label(int reference, const QString& code, bool second) const;
};

} // namespace reports::fuel::references
