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

// Technically retained vehicles (MANTECNI): a vehicle retained on a day for a sector and defect
// group, with a description, the garage, the shift and the area that retained it.
namespace followup {

// The shift and area codes in the order the forms offer them.
inline const QStringList RetentionShifts = {"1", "2", "3"};
inline const QStringList RetentionAreas = {"M", "T", "A"};

struct RetentionKey {
    QDate T_DAT;
    QString T_CAR, T_SET, T_GRU;
    bool operator==(const RetentionKey&) const = default;
};

struct Retention {
    RetentionKey key;
    QString T_DES;
    QString T_GAR;
    QString T_TUR = QStringLiteral("1"); // 1 Manhã, 2 Tarde, 3 Noite
    QString T_ARE = QStringLiteral("M"); // M Manutenção, T Tráfego, A Administração
    bool operator==(const Retention&) const = default;
};

std::optional<Retention> findRetention(db::Database& db, const QString& company,
                                       const RetentionKey& key,
                                       registry::RowRead how = registry::RowRead::Plain);
// One transaction each; the vehicle is written padded to eight. What is written is checked
// again as the fields' exits check it, whatever filled them: the vehicle active in the company
// (one of another company is named), the sector and the group found, a garage the entry takes
// (blank passes). A refusal writes nothing. The alteration writes the description, garage, shift
// and area. The alteration and the deletion act only on the retention of `company` still stored
// as `loaded`: otherwise (gone, changed, or entered again) they refuse with changedElsewhere.
std::optional<Refusal> includeRetention(db::Database& db, const QString& company,
                                        const Retention& r);
std::optional<Refusal> alterRetention(db::Database& db, const QString& company,
                                      const Retention& loaded, const Retention& r);
std::optional<Refusal> deleteRetention(db::Database& db, const QString& company,
                                       const Retention& loaded);

// The garages: one-character codes named in the section [Garagens] of the configuration file
// ("1=Garagem Centro"); without a name there, "Garagem" for "1" and "Garagem 2", "Garagem 3".
// The entry takes garage "1" only, the look-up "1" to "3"; nothing for any other code.
inline const QString GaragesSection = QStringLiteral("Garagens");
inline const QString GarageNotFound = QStringLiteral("Garagem não encontrada !");
std::optional<QString> garageName(const QString& code, bool lookUp);

// The look-up: retentions of every company, with the sector's and the group's descriptions,
// by garage, period, shift ("1".."3"; empty: all) and area ("M", "T", "A"; empty: all), ordered
// by garage, date and shift. Columns: DATA, VEÍCULO, SETOR, GRUPO, TURNO, SET, DESCRIÇÃO, then
// the sector and group codes and the company.
struct RetentionFilter {
    QString garage;
    QDate dat1, dat2;
    QString shift, area;
};
db::ListRequest retentionList(const RetentionFilter& filter);

} // namespace followup
