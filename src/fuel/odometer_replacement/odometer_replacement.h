#pragma once

#include "core/fixed.h"
#include "lookups/list_query.h"
#include "registry/shared/refusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Odometer replacements (MAN_TROCA_HODOMETRO): one per company, vehicle and day, written with an
// odometer-only fuelling row (initial = final = the new reading) that the fuelling entry takes as
// the vehicle's reset reading. No counter moves.
namespace fuel {

struct TrocaHodometro {
    QString empresa;
    QDate dia;
    QString veiculo;
    Fixed hodometro;
    int sequencia = 0; // TH_IND: A_SEQ of the odometer-only row
};

inline const QString TrocaJaGravada =
    QStringLiteral("Troca de hodômetro já gravada para este veículo nesta data");

std::optional<TrocaHodometro> leTrocaHodometro(db::Database& db, const QString& empresa,
                                               const QDate& dia, const QString& veiculo);
// The plate of the vehicle, by code alone; nothing when there is no such vehicle.
std::optional<QString> placaDoVeiculo(db::Database& db, const QString& veiculo);

// Writes the replacement and its odometer-only row (the next free sequence of the vehicle's day
// in any company) in one transaction; `t.sequencia` takes that sequence. Refused, with nothing
// written, when the day has no free sequence or the replacement was saved meanwhile elsewhere;
// the form looks the key up again, so the refusal names no field.
std::optional<registry::Refusal> incluiTrocaHodometro(db::Database& db, TrocaHodometro& t);
// Deletes the replacement and the odometer-only row of its stored sequence, in one transaction;
// false when it was already gone.
bool excluiTrocaHodometro(db::Database& db, const QString& empresa, const QDate& dia,
                          const QString& veiculo);

// The look-up's list of the company's replacements ordered by the clicked column (DATA, VEÍCULO,
// HODÔMETRO).
std::optional<lookups::ListRequest> listaTrocasHodometro(const QString& empresa, int column);

} // namespace fuel
