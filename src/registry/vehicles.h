#pragma once

#include "core/fixed.h"
#include "registry/refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace registry {

struct Catalogue;

// One vehicle row (MANCARRO) by column name. Values read back are right-trimmed texts, QDate
// (invalid when null), qint64 integers and doubles rounded to the column's scale.
struct Vehicle {
    QVariantMap values;

    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    qint64 integer(const QString& column) const;
    Fixed decimal(const QString& column) const;
    void set(const QString& column, const QVariant& value) { values.insert(column, value); }
    bool has(const QString& column) const { return values.contains(column); }
    QString code() const { return text(QStringLiteral("C_COD")); }
    QString company() const { return text(QStringLiteral("C_EMP")); }
};

// The columns of MANCARRO in table order.
QStringList vehicleColumns();

// "ATIVO", "VENDIDO" or "SUCATA" for C_CON "A", "V", "S"; empty otherwise.
QString conditionCaption(const QString& condition);

// The vehicle of a fleet number, in whatever company it is.
std::optional<Vehicle> findVehicle(db::Database& db, const QString& code);
bool vehicleExists(db::Database& db, const QString& code);

// The registry's look-up of a typed fleet number: normalised (the vehicle code normalisation),
// read in any company and, when it belongs to another company, the current company is switched
// to it through the session. A company the user may not enter is refused (the session shows its
// message) and the vehicle is not loaded; a company the selector cannot select leaves the current
// company as it is and the vehicle is shown.
struct VehicleLookUp {
    enum class Status { Blank, NotFound, Found, Refused };
    Status status = Status::Blank;
    QString code; // the normalised fleet number, to write back into the field
    std::optional<Vehicle> vehicle;
};
VehicleLookUp lookUpVehicle(db::Database& db, const QString& typed);

// For a trailer: the fleet number of the vehicle it is hitched to (any company); empty when none.
QString towingVehicle(db::Database& db, const QString& trailerCode);

// The extinguishers allocated to the vehicle (MANCADEXT, condition 1) in code order.
struct Extinguisher {
    QString code, serial;
    QDate expiry;
};
QList<Extinguisher> vehicleExtinguishers(db::Database& db, const QString& code);

// The plate search: the fleet number of the vehicle with that plate (any company).
std::optional<QString> vehicleCodeByPlate(db::Database& db, const QString& plate);
inline const QString VehicleNotFound = QStringLiteral("Veículo não encontrado");

// The trailer typed for the vehicle `vehicleCode`: the message that refuses it, nothing when it
// may be hitched (a trailer no other vehicle names).
std::optional<QString> checkTrailer(db::Database& db, const QString& vehicleCode,
                                    const QString& trailerCode);

// The km correction is allowed to the user codes of this setting of the configuration file
// (codes separated by commas, semicolons or blanks; none by default).
inline const QString KmCorrectionSection = QStringLiteral("Veiculos");
inline const QString KmCorrectionKey = QStringLiteral("Usuarios_Correcao_Km");
// Whether the user (by default the logged-in one) may correct a stored vehicle's km.
bool mayCorrectKm(const QString& user);
bool mayCorrectKm();

// The catalogue code fields of the vehicle (cha_mar, car_mar, mec_fre, mec_tra, mot_mar,
// mot_tip): where each is looked up, what its panels show and what is said when it is missing.
struct VehicleCatalogueField {
    QString field;  // objectName
    QString column; // C_CMA, ...
    const Catalogue* catalogue;
    QStringList shown; // catalogue columns shown in the description panels
    QString notFound;  // the exit's warning
    QString missing;   // the validation's message
    int tab;
};
const QList<VehicleCatalogueField>& vehicleCatalogueFields();
const VehicleCatalogueField* vehicleCatalogueField(const QString& field);
// The texts of the field's description panels; nothing when the code is blank or not found.
std::optional<QStringList>
vehicleCatalogueDescription(db::Database& db, const VehicleCatalogueField& f, const QString& code);

// The validation of "&Incluir" and "&Alterar", in the order of its tests: chassis, body, brake,
// transmission (by their catalogues), chassis and body suppliers (not blank under either mask),
// engine brand and type; then any text or number that does not fit its column (refused by
// column name). The first failure is returned with its tab and field.
std::optional<Refusal> checkVehicle(db::Database& db, const Vehicle& vehicle);

// Inserts the vehicle in `company` (C_CON "A", C_ANTERIOR empty, C_NPE 0, C_FIL "001") with one
// km plan row per service of the catalogue, in one transaction. Refused, writing nothing, by
// checkVehicle, by a trailer that cannot be hitched and by a fleet number stored meanwhile in any
// company.
std::optional<Refusal> includeVehicle(db::Database& db, const Vehicle& vehicle,
                                      const QString& company);
inline const QString VehicleCodeTaken = QStringLiteral("Nº de Ordem já cadastrado.");

// Updates the rows of the fleet number in every company, one transaction: every column the
// record holds except C_EMP, C_FIL, C_COD, C_CON, C_ANTERIOR and C_NPE (leave C_OUTROS out of
// the record to keep it); a trailer's C_CARRETA is emptied. Refused as includeVehicle.
std::optional<Refusal> alterVehicle(db::Database& db, const Vehicle& vehicle);

// The deletion: refused with its message while `company` has fuellings of the vehicle;
// otherwise its km plan rows and the vehicle are deleted in every company, one transaction.
inline const QString VehicleHasFuellings =
    QStringLiteral("Existem lançamentos realizados para esse Veículo.");
std::optional<QString> checkVehicleDeletion(db::Database& db, const QString& company,
                                            const QString& code);
std::optional<QString> deleteVehicle(db::Database& db, const QString& company, const QString& code);

} // namespace registry
