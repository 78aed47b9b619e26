#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Tachograph occurrences (MANTACOG) and their types (MANOCOTACOG, shared by all companies).
namespace followup {

// ---- types ----

struct TachographType {
    int OT_COD = 0;
    QString OT_DES;
    int OT_TIP = 0; // 0 Operacional, 1 Manutenção
    bool operator==(const TachographType&) const = default;
};
// "Operacional" or "Manutenção" for a type's kind.
QString tachographKind(int tip);

std::optional<TachographType> findTachographType(db::Database& db, int code,
                                                 registry::RowRead how = registry::RowRead::Plain);
// One transaction each. Occurrences that use a type do not keep it from being deleted. The
// alteration and the deletion act only on the type still stored as `loaded`: otherwise they
// refuse with changedElsewhere, writing nothing.
void includeTachographType(db::Database& db, const TachographType& t);
std::optional<Refusal> alterTachographType(db::Database& db, const TachographType& loaded,
                                           const TachographType& t);
std::optional<Refusal> deleteTachographType(db::Database& db, const TachographType& loaded);
// Every type in code order.
QList<TachographType> tachographTypes(db::Database& db);
// The entry's list item of a type: the code zero-filled to two, a blank and the description.
QString tachographTypeItem(const TachographType& t);
// The type look-up ordered by code (0), description (1) or kind (2). Columns: CÓDIGO,
// DESCRIÇÃO, TIPO.
std::optional<db::ListRequest> tachographTypeList(int column);

// ---- occurrences ----

struct TachographOccurrence {
    QDate T_DAT;
    QString T_CAR;
    int T_OCO = 0;
    QString T_MOT, T_HOR, T_LIN, T_OBS;
    bool operator==(const TachographOccurrence&) const = default;
};

// One transaction each. The insert writes the shift 0 and the status "A"; an occurrence of the
// same vehicle, day and time stored meanwhile raises db::DuplicateKey. The vehicle, the line and
// the driver are checked again as their fields' exits check them, whatever filled the fields:
// the vehicle active in the company (one of another company is named), the line and the driver
// found (blank ones pass). A refusal writes nothing.
std::optional<Refusal> includeTachograph(db::Database& db, const QString& company,
                                         const TachographOccurrence& o);
// The occurrence of the company's vehicle at that day and time.
std::optional<TachographOccurrence>
findTachograph(db::Database& db, const QString& company, const QDate& date, const QString& time,
               const QString& vehicle, registry::RowRead how = registry::RowRead::Plain);
// Deletes the occurrence listed as `loaded` while it is still stored so; otherwise refused with
// changedElsewhere, deleting nothing.
std::optional<Refusal> deleteTachograph(db::Database& db, const QString& company,
                                        const TachographOccurrence& loaded);

// The day's occurrences of a vehicle with their type. Columns: HORA, LINHA, MOTORISTA, T_OCO,
// OT_DES, OBSERVAÇÃO.
db::ListRequest tachographDay(const QString& company, const QDate& date, const QString& vehicle);

// The revenue system's shift rows of a vehicle and day, and the one that proposes the driver
// and the line for a time.
struct Shift {
    QString T_HIN, T_HFI, T_MOT, T_LIN;
};
// In a fixed order (start, end, driver, line), so every server proposes the same row.
QList<Shift> shiftsOf(db::Database& db, const QString& vehicle, const QDate& date);
// "hh:mm" in minutes; a blank hour or minute part counts as 0.
int minutesOf(const QString& time);
// The first row whose span holds the time, both ends included; a row that ends before it starts
// is skipped.
std::optional<Shift> proposeShift(const QList<Shift>& rows, int minutes);

// A bus line (RECLINHA) by its code: the description.
std::optional<QString> lineDescription(db::Database& db, const QString& code,
                                       const QString& company);
inline const QString LineNotFound = QStringLiteral("Linha não encontrada");

// An employee by code alone with his function, the row of `company` first when there are
// several.
struct Driver {
    QString name;
    int group = 0;
    QString company;
};
std::optional<Driver> findDriver(db::Database& db, const QString& code, const QString& company);
inline const QString DriverNotFound = QStringLiteral("Motorista não encontrado");
inline const QString NotADriver = QStringLiteral("Funcionário não é um Motorista. Você Confirma ?");
QString driverCompanyQuestion(const QString& company);

// The occurrence look-up: date, vehicle, driver and line ranges (texts) and a type range
// (numbers), each end only when filled, and the kind of the type (-1: every kind), ordered by
// the clicked column; nothing for "OCORRÊNCIA" (4) and "OBSERVAÇÃO" (7). Columns: DATA, HORA,
// VEÍCULO, OCOR, OCORRÊNCIA, LINHA, MOTORISTA, OBSERVAÇÃO.
struct TachographFilter {
    QString company;
    QDate dat1, dat2;
    QString car1, car2, ser1, ser2, lin1, lin2;
    int oco1 = -1, oco2 = -1;
    int kind = 0;
};
std::optional<db::ListRequest> tachographList(const TachographFilter& filter, int column);

} // namespace followup
