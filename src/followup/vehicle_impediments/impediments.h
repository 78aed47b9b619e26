#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Vehicle impediments (MANCARROS_IMPEDIDOS): per company and day, the vehicles that should not
// leave the garage, with a reason and a class. Rows are inserted or deleted, never changed.
namespace followup {

enum ImpedimentClass { Priority = 0, IfPossible = 1 };
// "Prioridade (não deve sair)" or "Impedimento (se possível)".
QString impedimentCaption(int impedimentClass);
inline const QString ImpedimentUnclassified = QStringLiteral("Classifique o impedimento do Carro");

struct Impediment {
    int CI_CLA = Priority;
    QString CI_MOT;
    QDate CI_DIG;
    QString CI_HOR;
    bool operator==(const Impediment&) const = default;
};

std::optional<Impediment> findImpediment(db::Database& db, const QString& company,
                                         const QDate& date, const QString& vehicle,
                                         registry::RowRead how = registry::RowRead::Plain);
// One transaction each; the inclusion is stamped with the day and time ("hh:mm") it was typed.
// A row stored meanwhile for that day and vehicle raises db::DuplicateKey. The vehicle is
// checked again as its field's exit checks it, whatever filled the field: found and active, in
// whatever company; a refusal writes nothing.
std::optional<Refusal> includeImpediment(db::Database& db, const QString& company,
                                         const QDate& date, const QString& vehicle,
                                         int impedimentClass, const QString& reason,
                                         const QDateTime& typedAt);
// Deletes the impediment of the day and vehicle while it is still stored as `loaded` (its
// class, reason and the time it was typed: one deleted and typed again is another); otherwise
// refused with changedElsewhere, deleting nothing.
std::optional<Refusal> deleteImpediment(db::Database& db, const QString& company, const QDate& date,
                                        const QString& vehicle, const Impediment& loaded);

// The day's impediments of the company in vehicle order. Columns: DATA, CARRO, MOTIVO, and the
// class.
db::ListRequest impedimentDay(const QString& company, const QDate& date);

} // namespace followup
