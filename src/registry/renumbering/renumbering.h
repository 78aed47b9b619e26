#pragma once

#include "core/refusal.h"
#include "registry/shared/vehicle_identity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The change of a vehicle's fleet number or company: the vehicle row is copied under the new
// company and number, its rows in the tables of this system and of the sibling systems follow
// it, and the old row goes, all in one transaction.
namespace registry {

// What a failing statement of the transfer does.
enum class TransferGuard {
    Stop,      // the transfer is undone and ends with the statement's message
    Continue,  // the statement alone is undone and the transfer goes on; it is listed at the end
    Unguarded, // the error is reported as any database error and the transfer is undone
};

// Which rows of the old number a statement takes.
enum class TransferScope {
    AnyCompany,
    SourceCompany, // the company the vehicle leaves
    Company001,    // company "001" of the sibling tyre and battery systems
};

// One statement of the transfer: UPDATE table SET vehicleColumn = new number [, companyColumn =
// target company] WHERE vehicleColumn = old number [AND scopeColumn = ...] [AND condition].
struct TransferStatement {
    QString stage; // shown before the statement; empty keeps the previous text
    QString table;
    QString vehicleColumn;
    QString companyColumn; // empty: the company stays
    TransferScope scope = TransferScope::AnyCompany;
    QString scopeColumn;
    QString condition; // a fixed condition of the code, never a value
    bool trimmed = false;
    TransferGuard guard = TransferGuard::Stop;
    QString message;      // what the guard says, after the primary-key guard line
    bool advances = true; // the progress bar moves before the statement
};

// The statements in the order they run.
const QList<TransferStatement>& transferStatements();
// The SQL of a statement; its values are, in order: the new number, the target company (when the
// company column is set), the old number, and the scope's company (when it has one).
QString transferSql(const TransferStatement& s);
// The progress bar's maximum: the preparation, the copy, the statements that advance it and the
// deletion of the old row.
int transferSteps();

inline const QString TransferVehicleNotFound =
    QStringLiteral("Veículo não encontrado nesta empresa");
inline const QString TransferNumberTaken = QStringLiteral("Veículo já existe nesta empresa ");
inline const QString TransferNumberMissing = QStringLiteral("Nº de Ordem à transferir já existe !");
inline const QString TransferDone =
    QStringLiteral("Mudança de Número de Ordem realizada com sucesso !");
inline const QString TransferCritical =
    QStringLiteral("Erro crítico no Sistema !\r\nFavor informar o suporte imediatamente.");
// A number another company uses: the registry finds vehicles by number alone.
QString transferNumberTakenElsewhere(const QString& company);

struct TransferRequest {
    QString sourceCompany, oldCode, targetCompany, newCode;
};

// The check of the new number: refused when the target company has a vehicle of that number, or
// when any other company has one (except the vehicle itself moving to another company under
// its own number). Nothing when the number may be taken.
std::optional<Refusal> checkNewNumber(db::Database& db, const TransferRequest& r);

struct TransferResult {
    bool done = false;
    // Done: the success text, or the list of skipped statements in its place. Not done: the
    // refusal or the guard's message; empty when a database error was already reported.
    QString message;
    QStringList skipped; // the messages of the statements skipped
};

// Reports each stage (empty: keep the text) and the progress bar's value.
using TransferProgress = std::function<void(const QString& stage, int step)>;

// Runs the transfer of the vehicle found as `loaded`. The numbers are normalised (trimmed,
// blank-filled to eight) here. Refused before anything is written when the new number is blank,
// the target company is not one of `userCompanies` (those the user may enter), the vehicle is
// no longer stored as `loaded` (gone, or changed at another workstation: changedElsewhere) or
// the number is taken (both checked again under a lock inside the transaction). A database error
// of an unguarded statement propagates after the rollback.
TransferResult transferVehicle(db::Database& db, const TransferRequest& request,
                               const VehicleIdentity& loaded, const QStringList& userCompanies,
                               const TransferProgress& progress = {});

} // namespace registry
