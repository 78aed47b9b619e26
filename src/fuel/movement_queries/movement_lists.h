#pragma once

#include "db/list_query.h"

#include <QDate>
#include <QString>
#include <optional>

// The lists of the read-only look-ups of the daily movements: pump readings, tank ledger, the
// daily diesel balance and the turnstile and odometer readings of the revenue system.
namespace fuel {

// The filters every one of them has: a period (each end only when given) and codes.
struct MovementFilter {
    QString company;
    QDate dat1, dat2;
    QString code;     // pump or tank
    QString lastCode; // last vehicle of the turnstile readings
};

// DATA, HOD.INICIAL, HOD. FINAL, QUANTIDADE, VEÍCULOS, OUTROS, DIFERENÇA of a pump; the two drawn
// columns (quantity with the meter's turn-over, difference) do not reorder.
std::optional<db::ListRequest> pumpMovementList(const MovementFilter& f, int column);
// DATA, SDO.ANTER, ENTRADAS, ENTRADAS, VEÍCULOS, OUTROS, PERDAS, SDO.FINAL of a tank.
std::optional<db::ListRequest> tankMovementList(const MovementFilter& f, int column);
// DATA, SALDO ANTERIOR, ENTRADAS, SAÍDAS, SALDO FINAL of MANSALDO.
std::optional<db::ListRequest> dieselBalanceList(const MovementFilter& f, int column);
// DATA, VEÍCULO, ROLETA, HODÔMETRO; vehicles from `code` and up to `lastCode` when given;
// nothing while a date is missing.
std::optional<db::ListRequest> turnstileReadingList(const MovementFilter& f);

} // namespace fuel
