#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/registry/vehicles/listing_designer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}

// The vehicle listing's outputs from the designer's rows and filters: the text listing 008, the
// column layout placed at run time and the full vehicle sheet.
namespace reports::registry::vehicle_listing {

inline constexpr int Spool = 8;

struct Params {
    QStringList rows; // the designer's layout rows, in print order
    bool comboio = false;
    int condicao = 0; // "A", "V", "S"
    bool consolidated = false;
    QString car1, car2;
    bool im = true, mu = true, ap = true;
    bool byPlate = false;
    // The `ordem` item: -1 none chosen, 0 "<POR FINAL DE PLACA", else its text (caption and field).
    int orderIndex = -1;
    QString orderItem;
    QString final;
    int garagem = 2; // G1, G2, every garage
    int orientacao = 0;
    QString cabec;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// Why the print does not start, with the message; nothing when it may.
std::optional<QString> refusal(const Params& p);
inline const QString IndiqueOrdem = QStringLiteral("Indique a ordem do Relatorio");
inline const QString IndiqueFinal =
    QStringLiteral("Para ordem do Relatorio por Placa, indique o final da Placa");

// The items of `ordem`: "<POR FINAL DE PLACA", then the first 31 characters of each row.
QStringList orderItems(const QStringList& rows);

// One selected vehicle: the fields read for it, by name. A field not read is null.
struct VehicleValues {
    // Field name -> position in `values`, shared by every vehicle of a selection.
    std::shared_ptr<const QHash<QString, qsizetype>> columns;
    QVariantList values;
    const QVariant& value(const QString& field) const;
    // The position of a field in `values` (-1: not read), and the value there (null outside).
    qsizetype indexOf(const QString& field) const;
    const QVariant& at(qsizetype column) const;
    QString text(const QString& field) const;
    // A value as the outputs show it: dates in the program's format.
    static QString textOf(const QVariant& value);
};
enum class Order { Text, Graphic };
// The selected vehicles with these catalogue fields (and C_REL) read, each once; none named: every
// field. An output reads only what it shows or filters on. Throws std::invalid_argument when the
// chosen order or a field is not in the catalogue.
QList<VehicleValues> select(db::Database& db, const Params& p, Order order,
                            const QStringList& fields = {});

// The plate's last character is the final digit.
bool finalMatches(const VehicleValues& v, const QString& final);
bool garageMatches(const VehicleValues& v, int garagem);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
// The column layout; the pairs a<k>/z<k> of the catalogue entries placed from the rows.
LayoutRun layout(db::Database& db, const Params& p);
// The name of the heading of catalogue entry `index` (fuel-truck entries aside): "a1" ... "a9",
// "a9b", "a10" ... "a17", "a17b", "a18" ... "a69"; the detail label has "z" for "a".
QString pairName(int index);
// The full vehicle sheet.
LayoutRun sheet(db::Database& db, const Params& p);

} // namespace reports::registry::vehicle_listing
