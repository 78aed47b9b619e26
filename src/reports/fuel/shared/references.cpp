/*
 * Describes the attributes by which vehicles can be grouped and turns their stored codes into
 * printable text. A reference is known by its position in the list from all(); codeAt, description
 * and label take that number. codeAt makes the code from a query row, and the catalogues, loaded
 * beforehand by read, look up its description or chart label. Fleet types and models need no
 * table, as their names are fixed here.
 */
#include "reports/fuel/shared/references.h"

#include "db/query.h"

namespace reports::fuel::references {

namespace {

// Text that is no number and numbers outside the list both give an empty string, which the callers
// take as unknown.
QString named(const QString& code, const QStringList& names) {
    bool ok = false;
    const int i = code.toInt(&ok);
    return ok && i >= 0 && i < names.size() ? names.at(i) : QString();
}

} // namespace

// The order matters: codeAt and the switches in description and label test these positions as
// plain numbers, so moving an entry means changing them too.
const QList<Reference>& all() {
    static const QList<Reference> refs = {
        {QStringLiteral("Ano de Fabricação"), QStringLiteral("C_CFA"), false},
        {QStringLiteral("Chassi"), QStringLiteral("C_CMA"), false},
        {QStringLiteral("Carroceria"), QStringLiteral("C_AMA"), false},
        {QStringLiteral("Motor"), QStringLiteral("C_TIP"), false},
        {QStringLiteral("Tipo de Frota"), QStringLiteral("C_TFO"), true},
        {QStringLiteral("Modelo de Frota"), QStringLiteral("C_TFO2"), true},
    };
    return refs;
}

// Blanks around the caption are ignored, but upper and lower case must match.
int indexOf(const QString& caption) {
    for (int i = 0; i < all().size(); ++i)
        if (all().at(i).caption == caption.trimmed())
            return i;
    return -1;
}

QString fleetType(const QString& code) {
    return named(code, {QStringLiteral("INTERMUNICIPAL"), QStringLiteral("MUNICIPAL"),
                        QStringLiteral("APOIO")});
}

QString fleetModel(const QString& code) {
    return named(code, {QStringLiteral("CONVENCIONAL"), QStringLiteral("CONVENCIONAL COM AR"),
                        QStringLiteral("MICRO ONIBUS"), QStringLiteral("MICRO ONIBUS COM AR"),
                        QStringLiteral("RODOVIÁRIO")});
}

QString codeAt(const db::Query& q, int column, int reference) {
    // Tested first to keep a missing value apart from code 0, which is a real fleet type and
    // model.
    if (q.value(column).isNull())
        return {};
    // The year is a number column too.
    if (all().at(reference).integer || reference == 0)
        return QString::number(q.integer(column));
    return q.text(column).trimmed();
}

// Keys are trimmed because codeAt trims its text codes, and the look-ups need an exact match.
// Should a code occur twice, the row read last replaces the earlier one. The descriptions are kept
// as read.
VehicleCatalogues VehicleCatalogues::read(db::Database& db) {
    VehicleCatalogues c;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_CO, C_MA, C_MO FROM MANCHASS"));
    while (q.next())
        c.chassis.insert(q.text(0).trimmed(), {q.text(1), q.text(2)});
    q.exec(QStringLiteral("SELECT A_CO, A_MA, A_MO FROM MANCARCE"));
    while (q.next())
        c.body.insert(q.text(0).trimmed(), {q.text(1), q.text(2)});
    q.exec(QStringLiteral("SELECT T_CO, T_DE FROM MANMOTTI"));
    while (q.next())
        c.motor.insert(q.text(0).trimmed(), q.text(1));
    return c;
}

QString VehicleCatalogues::description(int reference, const QString& code) const {
    switch (reference) {
    case 1: {
        // value gives a pair of empty strings for an unknown code, so only the separator and the
        // closing blank are left.
        const auto p = chassis.value(code);
        return p.first + QStringLiteral(" - ") + p.second + u' ';
    }
    case 2: {
        const auto p = body.value(code);
        return p.first + QStringLiteral(" - ") + p.second + u' ';
    }
    case 3:
        return motor.value(code) + u' ';
    case 4: {
        const QString name = fleetType(code);
        return name.isEmpty() ? QStringLiteral(" ") : name;
    }
    case 5: {
        const QString name = fleetModel(code);
        return name.isEmpty() ? QStringLiteral(" ") : name;
    }
    // Reached by the year, reference 0, whose code already says everything.
    default:
        return QStringLiteral(" ");
    }
}

QString VehicleCatalogues::label(int reference, const QString& code, bool second) const {
    QString text;
    switch (reference) {
    case 0:
        // The year 2015 reads (2015) on the first chart and 2015 on the second.
        text = second ? code : u'(' + code + u')';
        break;
    case 1:
        text = second ? chassis.value(code).first : chassis.value(code).second;
        break;
    case 2:
        // The body shows the first part of its pair on both charts.
        text = body.value(code).first;
        break;
    case 3:
        text = motor.value(code);
        break;
    case 4:
        text = fleetType(code);
        break;
    // Takes reference 5 and any number not listed above. An unknown fleet code leaves the label
    // empty, where description gives a blank.
    default:
        text = fleetModel(code);
        break;
    }
    return text.left(40);
}

} // namespace reports::fuel::references
