#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

namespace db {
class Database;
}

namespace registry {

struct Catalogue;

// MANCARRO in table order: column, kind (Text, Date, Integer, Decimal), width (characters of a
// text, digits before the point of a number), scale and the caption that a refusal names. The
// record, its reading, its binding and its checks all follow this one list.
#define DARVO_VEHICLE_COLUMNS(X)                                                                   \
    X(C_EMP, Text, 3, 0, "Empresa")                                                                \
    X(C_FIL, Text, 3, 0, "")                                                                       \
    X(C_COD, Text, 8, 0, "Nº de Ordem")                                                            \
    X(C_PLA, Text, 8, 0, "Placa")                                                                  \
    X(C_CON, Text, 1, 0, "")                                                                       \
    X(C_LOT, Integer, 3, 0, "Lotação")                                                             \
    X(C_NCE, Text, 15, 0, "Vistoria (Detro)")                                                      \
    X(C_NRE, Text, 15, 0, "Renavan")                                                               \
    X(C_NCA, Text, 15, 0, "C.A.T.")                                                                \
    X(C_NEX, Text, 15, 0, "Extintor")                                                              \
    X(C_DCE, Date, 0, 0, "")                                                                       \
    X(C_DRE, Date, 0, 0, "")                                                                       \
    X(C_DCA, Date, 0, 0, "")                                                                       \
    X(C_DEX, Date, 0, 0, "")                                                                       \
    X(C_NAP, Text, 15, 0, "Nº Apólice")                                                            \
    X(C_SEG, Text, 30, 0, "Seguradora")                                                            \
    X(C_VSE, Date, 0, 0, "")                                                                       \
    X(C_CMA, Text, 3, 0, "Marca do Chassi")                                                        \
    X(C_CNU, Text, 20, 0, "Número do Chassi")                                                      \
    X(C_CFA, Integer, 4, 0, "Fabricação")                                                          \
    X(C_CMO, Integer, 4, 0, "Ano Modelo")                                                          \
    X(C_CNF, Text, 10, 0, "N.F. do Chassi")                                                        \
    X(C_CFO, Text, 6, 0, "Fornecedor do Chassi")                                                   \
    X(C_CDA, Date, 0, 0, "")                                                                       \
    X(C_CVD, Decimal, 13, 2, "Valor do Chassi")                                                    \
    X(C_AMA, Text, 3, 0, "Marca da Carroceria")                                                    \
    X(C_ANU, Text, 20, 0, "Número da Carroceria")                                                  \
    X(C_ANF, Text, 10, 0, "N.F. da Carroceria")                                                    \
    X(C_AFO, Text, 6, 0, "Fornecedor da Carroceria")                                               \
    X(C_ADA, Date, 0, 0, "")                                                                       \
    X(C_AVA, Decimal, 13, 2, "Valor da Carroceria")                                                \
    X(C_TFO, Integer, 3, 0, "Tipo")                                                                \
    X(C_ROL, Integer, 3, 0, "Possui Roleta")                                                       \
    X(C_RAD, Integer, 3, 0, "Rádio Instalado")                                                     \
    X(C_REL, Integer, 3, 0, "Apresentação em Relatórios")                                          \
    X(C_NPE, Integer, 3, 0, "")                                                                    \
    X(C_SIT, Integer, 3, 0, "Situação")                                                            \
    X(C_FBA, Text, 20, 0, "Banco")                                                                 \
    X(C_FMO, Text, 10, 0, "Modalidade")                                                            \
    X(C_FVE, Date, 0, 0, "")                                                                       \
    X(C_MFE, Text, 3, 0, "Freio")                                                                  \
    X(C_MTR, Text, 3, 0, "Transmissão")                                                            \
    X(C_MTA, Integer, 3, 0, "Cap do Cárter")                                                       \
    X(C_MCA, Integer, 6, 0, "Combustível")                                                         \
    X(C_MME, Decimal, 13, 2, "Reposição")                                                          \
    X(C_TAN, Decimal, 4, 2, "Cap do Tanque")                                                       \
    X(C_KM, Decimal, 11, 1, "Km Atual Chassi")                                                     \
    X(C_MAR, Text, 3, 0, "Marca do Motor")                                                         \
    X(C_TIP, Text, 2, 0, "Tipo do Motor")                                                          \
    X(C_POT, Integer, 8, 0, "Potência")                                                            \
    X(C_MED, Decimal, 6, 2, "Média de Km/Lt")                                                      \
    X(C_COM, Decimal, 7, 1, "Comprimento")                                                         \
    X(C_DIS, Decimal, 7, 1, "Dist entre Eixos")                                                    \
    X(C_TDC, Integer, 2, 0, "Tipo de Combustível")                                                 \
    X(C_POS, Integer, 2, 0, "Posição")                                                             \
    X(C_TFO2, Integer, 3, 0, "Modelo")                                                             \
    X(C_PISO, Integer, 2, 0, "Tipo de Piso")                                                       \
    X(C_DAT_VIST, Date, 0, 0, "")                                                                  \
    X(C_NUM_REGI, Text, 15, 0, "Registro (Dut-Recibo)")                                            \
    X(C_DAT_REGI, Date, 0, 0, "")                                                                  \
    X(C_NUM_LICE, Text, 15, 0, "Licenciamento (CRLV)")                                             \
    X(C_DAT_LICE, Date, 0, 0, "")                                                                  \
    X(C_DAT_INICIO, Date, 0, 0, "")                                                                \
    X(C_BIL, Integer, 8, 0, "ID Bilhetagem")                                                       \
    X(C_NMOTOR, Text, 30, 0, "Nº Motor")                                                           \
    X(C_GPS, Integer, 8, 0, "ID GPS")                                                              \
    X(C_ANTERIOR, Text, 8, 0, "")                                                                  \
    X(C_GARAGEM, Integer, 3, 0, "Garagem")                                                         \
    X(C_VEN_TAC, Date, 0, 0, "")                                                                   \
    X(C_SOP, Date, 0, 0, "")                                                                       \
    X(C_TIPO, Integer, 3, 0, "Tipo")                                                               \
    X(C_CARRETA, Text, 8, 0, "Atrelado a...")                                                      \
    X(C_BUSDOOR, Integer, 2, 0, "Possui BusDoor pago")                                             \
    X(C_COR, Text, 20, 0, "Cor")                                                                   \
    X(C_BIL2, Integer, 8, 0, "ID Bilhetagem (2ª roleta)")                                          \
    X(C_OUTROS, Integer, 2, 0, "Outras Características")                                           \
    X(P_MAT1, Text, 10, 0, "Oleo Diesel")                                                          \
    X(P_MAT2, Text, 10, 0, "Reposição")                                                            \
    X(P_MAT3, Text, 10, 0, "Câmbio")                                                               \
    X(P_MAT4, Text, 10, 0, "Hidráulico")                                                           \
    X(P_MAT5, Text, 10, 0, "Oleo de Freio")                                                        \
    X(P_MAT6, Text, 10, 0, "Diferencial")                                                          \
    X(P_MAT7, Text, 10, 0, "Agua")                                                                 \
    X(P_MAT8, Text, 10, 0, "Arla")                                                                 \
    X(C_ARCOND, Integer, 2, 0, "Ar Condicionado")                                                  \
    X(C_NUM_TAC, Text, 15, 0, "Tacógrafo")                                                         \
    X(C_TIP_PED, Text, 15, 0, "Pedágio")                                                           \
    X(C_NUM_PED, Text, 15, 0, "Nº do Pedágio")                                                     \
    X(C_SER_VAL, Text, 21, 0, "Nº de Série")                                                       \
    X(C_MOD_VAL, Text, 15, 0, "Modelo do Validador")

using VehicleText = QString;
using VehicleDate = QDate;
using VehicleInteger = qint64;
using VehicleDecimal = Fixed;

// One vehicle row (MANCARRO): texts right-trimmed, dates invalid when null, decimals rounded to
// their column's scale.
struct Vehicle {
#define DARVO_VEHICLE_MEMBER(name, kind, width, scale, caption) Vehicle##kind name{};
    DARVO_VEHICLE_COLUMNS(DARVO_VEHICLE_MEMBER)
#undef DARVO_VEHICLE_MEMBER

    QString code() const {
        return C_COD;
    }
    QString company() const {
        return C_EMP;
    }
    bool operator==(const Vehicle&) const = default;
};

// The columns of MANCARRO in table order.
QStringList vehicleColumns();

// "ATIVO", "VENDIDO" or "SUCATA" for C_CON "A", "V", "S"; empty otherwise.
QString conditionCaption(const QString& condition);

// The vehicle of a fleet number, in whatever company it is.
std::optional<Vehicle> findVehicle(db::Database& db, const QString& code,
                                   RowRead how = RowRead::Plain);
bool vehicleExists(db::Database& db, const QString& code);

// The registry's look-up of a typed fleet number: normalised (the vehicle code normalisation with
// `companyName`), read in any company and, when it belongs to another company than `company`
// (the current one), the current company is switched to it through `session`. A company the user
// may not enter is refused (the session shows its message) and the vehicle is not loaded; a company
// the selector cannot select leaves the current company as it is and the vehicle is shown.
struct VehicleLookUp {
    enum class Status { Blank, NotFound, Found, Refused };
    Status status = Status::Blank;
    QString code; // the normalised fleet number, to write back into the field
    std::optional<Vehicle> vehicle;
};
VehicleLookUp lookUpVehicle(db::Database& db, const QString& typed, const QString& company,
                            const QString& companyName, Session& session);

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
// The vehicle refusals every subsystem says in the same words.
inline const QString VehicleNotFound = QStringLiteral("Veículo não encontrado");
inline const QString VehicleNotActive = QStringLiteral("Veículo não encontra-se Ativo");

// The trailer typed for the vehicle `vehicleCode`: the refusal on its field, nothing when it
// may be hitched (a trailer no other vehicle names).
std::optional<Refusal> checkTrailer(db::Database& db, const QString& vehicleCode,
                                    const QString& trailerCode);

// The km correction is allowed to the user codes of this setting of the configuration file
// (codes separated by commas, semicolons or blanks; none by default).
inline const QString KmCorrectionSection = QStringLiteral("Veiculos");
inline const QString KmCorrectionKey = QStringLiteral("Usuarios_Correcao_Km");
// Whether the user may correct a stored vehicle's km.
bool mayCorrectKm(const QString& user);
inline const QString KmCorrectionRefused =
    QStringLiteral("Usuário sem permissão para corrigir a Km do Veículo.");

// The catalogue code fields of the vehicle (cha_mar, car_mar, mec_fre, mec_tra, mot_mar,
// mot_tip): where each is looked up, what its panels show and what is said when it is missing.
struct VehicleCatalogueField {
    QString field;  // objectName
    QString column; // C_CMA, ...
    QString Vehicle::*member;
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
// transmission (by their catalogues), chassis and body suppliers (not blank under either mask,
// and in the supplier table), engine brand and type, the stock items (in the item table when
// their division and group are typed); then any text or number that does not fit its column
// (refused by column name). The first failure is returned with its tab and field. With `loaded`
// (an alteration) the suppliers and items are checked only where they changed: what the exits
// refuse is refused again for what the write writes, whatever path filled the fields.
std::optional<Refusal> checkVehicle(db::Database& db, const Vehicle& vehicle,
                                    const Vehicle* loaded = nullptr);

// Makes the writers of fleet numbers and of the fleet's km plan rows (a vehicle added or
// renumbered, a service added, the plan completed) wait for one another until the open
// transaction ends: each then reads the vehicles and services the others committed.
void lockFleet(db::Database& db);

// Inserts the vehicle in `company` (C_CON "A", C_ANTERIOR empty, C_NPE 0, C_FIL "001") with one
// km plan row per service of the catalogue, in one transaction. Refused, writing nothing, by
// checkVehicle, by a trailer that cannot be hitched and by a fleet number stored in any company
// (checked under lockFleet, so two workstations adding it at once cannot both pass).
std::optional<Refusal> includeVehicle(db::Database& db, const Vehicle& vehicle,
                                      const QString& company);
inline const QString VehicleCodeTaken = QStringLiteral("Nº de Ordem já cadastrado.");

// Whether `stored` is still the vehicle `loaded`: every column but the running counters C_KM,
// C_MCA and C_MME, which the fuellings move all day (a correction of one is guarded by its
// loaded value instead).
bool sameVehicle(const Vehicle& stored, const Vehicle& loaded);

// Updates the rows of the fleet number in every company, one transaction, writing only the
// columns that `edited` changed from `loaded` (never C_EMP, C_FIL, C_COD, C_CON, C_ANTERIOR and
// C_NPE), so a counter posted meanwhile by another workstation survives; a trailer's C_CARRETA is
// emptied. Refused with changedElsewhere, writing nothing, unless the vehicle is still stored as
// `loaded` (sameVehicle). The counters C_KM, C_MCA and C_MME are corrected only while they still
// hold the loaded value (else refused, saying so, with the current value); the km correction
// only by a user who may correct km (mayCorrectKm of `user`). Refused as includeVehicle
// otherwise.
std::optional<Refusal> alterVehicle(db::Database& db, const Vehicle& loaded, const Vehicle& edited,
                                    const QString& user);

// The deletion: refused with its message while `company` has fuellings of the vehicle, and with
// changedElsewhere unless the vehicle is still stored as `loaded` (sameVehicle); otherwise its
// km plan rows and the vehicle are deleted in every company, one transaction.
inline const QString VehicleHasFuellings =
    QStringLiteral("Existem lançamentos realizados para esse Veículo.");
std::optional<Refusal> checkVehicleDeletion(db::Database& db, const QString& company,
                                            const QString& code);
std::optional<Refusal> deleteVehicle(db::Database& db, const QString& company,
                                     const Vehicle& loaded);

// "Carros" of the body form: the active vehicles (every company) built on the body, in
// fleet-number order.
QStringList vehiclesWithBody(db::Database& db, const QString& bodyCode);

} // namespace registry
