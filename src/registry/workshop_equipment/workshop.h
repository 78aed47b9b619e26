#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The maintenance department's own equipment (MANEQUIPA_MASTER) of each company with its periodic
// revision services (MANEQUIPA_DETALHES).
namespace registry {

struct Equipment {
    int code = 0; // 1 to 9999
    QString description, brand, serial;
    QDate acquired;    // invalid when not given
    int condition = 0; // 0 "Em Uso", 1 "Desativado"
    bool operator==(const Equipment&) const = default;
};

struct EquipmentService {
    int sequence = 0;
    QString description;
    int frequency = 0; // 0 "Diária" .. 5 "Anual"
    QDate last;
    bool operator==(const EquipmentService&) const = default;
};

QStringList equipmentConditionWords();
QStringList frequencyWords();
QString frequencyWord(int frequency);

std::optional<Equipment> findEquipment(db::Database& db, const QString& company, int code,
                                       RowRead how = RowRead::Plain);

inline const QString EquipmentCodeOutOfRange =
    QStringLiteral("Informe um código de equipamento entre 1 e 9999.");
// Inclusion writes an empty status and no last date; both refuse a code out of 1..9999 and texts
// wider than the form takes.
std::optional<Refusal> includeEquipment(db::Database& db, const QString& company,
                                        const Equipment& e);
// The alteration and the deletion act only on the equipment of `company` still stored as
// `loaded`: otherwise they refuse with changedElsewhere, writing nothing.
std::optional<Refusal> alterEquipment(db::Database& db, const QString& company,
                                      const Equipment& loaded, const Equipment& e);
// The services of the equipment, then the equipment, in one transaction.
std::optional<Refusal> deleteEquipment(db::Database& db, const QString& company,
                                       const Equipment& loaded);

// The company's equipment by code: EM_COD, EM_DES, EM_MAR, EM_SER, EM_AQU.
db::ListRequest equipmentList(const QString& company);
// The services of one equipment by sequence: ED_SEQ, ED_DES, ED_PER, ED_ULT.
db::ListRequest serviceList(const QString& company, int code);

inline constexpr int MaxServices = 99;
inline const QString ServicesFull =
    QStringLiteral("Este equipamento já possui 99 serviços de revisão.");
inline const QString EquipmentGone = QStringLiteral("Equipamento não encontrado.");
// Adds a service under the next sequence of the equipment (its highest + 1), taken inside the
// transaction under a lock. Refused when the equipment is gone, when it would be the 100th, and
// for a text wider than 80.
struct ServiceAdded {
    std::optional<Refusal> refusal;
    int sequence = 0;
};
ServiceAdded addService(db::Database& db, const QString& company, int code,
                        const QString& description, int frequency);
// A service of the equipment `code` as stored.
std::optional<EquipmentService> findService(db::Database& db, const QString& company, int code,
                                            int sequence, RowRead how = RowRead::Plain);
// Deletes the service listed as `loaded` while it is still stored so; otherwise refused with
// changedElsewhere, deleting nothing.
std::optional<Refusal> deleteService(db::Database& db, const QString& company, int code,
                                     const EquipmentService& loaded);

// The rows of both prints: every service of the company's equipment (equipment without services
// are left out): EM_COD, EM_DES, EM_MAR, ED_SEQ, ED_DES, ED_PER, ED_ULT by equipment and sequence.
db::ListRequest equipmentPrintRows(const QString& company);

} // namespace registry
