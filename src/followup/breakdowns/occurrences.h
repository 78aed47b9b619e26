#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Breakdown occurrences (MANOCORR): one row per company and occurrence number, the number typed
// by the user.
namespace followup {

struct Occurrence {
    QString B_NUM; // six digits
    QDate B_DAT;
    int B_TUR = 1; // 1 or 2
    qint64 B_GUI = 0;
    QString B_VEI; // vehicle code
    QString B_ENT; // "hh:mm"
    QString B_MOT; // driver
    QString B_LOC;
    int B_TIP = 0; // 0 Largando, 1 Retorno, 2 Socorro, 3 Revisão
    qint64 B_TEM = 0, B_POL = 0, B_PAR = 0, B_HOD = 0;
    int B_EXT = 1; // 0: extinguisher loaded
    QString B_MT1; // breakdown type
    QString B_DES;
    QString B_MEC;                       // mechanic who closed it
    QString B_LIB;                       // "hh:mm"
    QString B_EVE = QStringLiteral("P"); // P, I or S
    bool operator==(const Occurrence&) const = default;
};

// The number as stored: blanks removed and zero-filled to six digits ("12" -> "000012").
QString occurrenceNumber(const QString& typed);

std::optional<Occurrence> findOccurrence(db::Database& db, const QString& company,
                                         const QString& number,
                                         registry::RowRead how = registry::RowRead::Plain);
// One transaction each, in which every code written is checked again as its field's exit checks
// it, whatever filled the field: an active vehicle of the company, a driver and a mechanic of
// the company, a breakdown type that is no heading (blank codes pass). A refusal writes nothing.
// The insert names its columns in the table's order; B_SIT is "A" and the further breakdown
// types B_MT2..B_MT4 are empty. The alteration writes every column but the key and B_SIT
// (B_MT2..B_MT4 emptied again); it keeps the stored vehicle unchecked (the field refuses it on
// loading when it is no longer active). The alteration and the deletion act only on the
// occurrence of `company` still stored as `loaded`: otherwise (gone, changed, or entered again
// under its number) they refuse with changedElsewhere, writing nothing. A number stored
// meanwhile on another workstation raises db::DuplicateKey.
std::optional<Refusal> includeOccurrence(db::Database& db, const QString& company,
                                         const Occurrence& o);
std::optional<Refusal> alterOccurrence(db::Database& db, const QString& company,
                                       const Occurrence& loaded, const Occurrence& o);
std::optional<Refusal> deleteOccurrence(db::Database& db, const QString& company,
                                        const Occurrence& loaded);

// The look-up's filter: date, vehicle, driver and breakdown-type ranges (each bound only when
// filled), one event, and a type (-1: every type).
struct OccurrenceFilter {
    QString company;
    QDate dat1, dat2;
    QString car1, car2, mot1, mot2, oco1, oco2;
    QString event = QStringLiteral("P");
    int type = -1;
};
// The look-up's rows ordered by the clicked column (0 to 6); nothing for the columns after
// "MOTORISTA". Columns: Nº, DATA, T, EVENTO, VEÍCULO, HORA, MOTORISTA, LOCAL, EXECUTANTE, TIPO,
// DESCRIÇÃO.
std::optional<db::ListRequest> occurrenceList(const OccurrenceFilter& filter, int column);

} // namespace followup
