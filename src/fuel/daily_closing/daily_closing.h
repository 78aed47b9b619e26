#pragma once

#include "core/fixed.h"
#include "core/refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The daily closing: the checks of a day's consumption (per vehicle against its last seven days,
// pumps against vehicles, stock balances), the closing row with the day's stock exit document,
// and the reopening that takes that document back.
namespace fuel {

inline const QString NoWarehouseGiven = QStringLiteral("Informe o Almoxarifado.");
inline const QString NoRequesterGiven = QStringLiteral("Informe o seu número de registro");
inline const QString DayAlreadyClosed =
    QStringLiteral("Movimento nesta data, já encontra-se fechado !");
inline const QString ItemWouldGoNegative =
    QStringLiteral("Item de Estoque ficaria negativo.\nVerifique.");
inline const QString NoPumpReadings =
    QStringLiteral("Não existe Movimento na(s) Bomba(s).\nVerifique.");
inline const QString AverageWarning =
    QStringLiteral("Existem veículos com Média de Consumo acima da tolerância permitida.");
inline const QString PumpsWarning =
    QStringLiteral("Bomba X Consumo Veículos - Acima da tolerância permitida.");
inline const QString ConfirmClosing =
    QStringLiteral("Confirme o Fechamento da Movimentação do dia.");
inline const QString WrongPassword = QStringLiteral("Senha incorreta !");
inline const QString NoReleasePassword =
    QStringLiteral("Não há Senha de Liberação cadastrada; a liberação não é possível.");
inline const QString DayNotClosed =
    QStringLiteral("Movimento nesta data não se encontra fechado !");

// A row of the item grid `insuficiencias`.
struct ClosingItem {
    QString item;
    Fixed moved;
    bool found = false; // the item has a balance in the warehouse
    Fixed currentBalance, finalBalance, unitCost;
};

struct ClosingReview {
    QDate day;
    QStringList vehiclesOut; // "code (day average)"
    Fixed vehicleConsumption, pumpConsumption;
    bool pumpsOut = false;
    QList<ClosingItem> items;
    bool stockShort = false;
    // What refuses the closing (already closed, stock short, no pump readings); nothing when it
    // may go on.
    std::optional<Refusal> refusal;
    // The memo lines that ask for the release password; empty: a plain confirmation.
    QStringList warnings;
};

struct ClosingParameters {
    QString company; // the current company; all of them when consolidating
    QDate day;
    QString warehouse;
    Fixed toler1, toler2;
    bool consolidar = false;
};

// The tolerances in percent of the parameter row (P_TOLER1 for the vehicles' averages, P_TOLER2
// for pumps against vehicles); zero without the row.
struct ClosingTolerances {
    Fixed vehicles, pumps;
};
ClosingTolerances closingTolerances(db::Database& db);

// The progress texts, as `andamento` shows them.
QString averageProgress(const QDate& day);

// Steps 4 to 12 of "&Fechar": everything the form shows and whether the day may be closed.
ClosingReview reviewClosing(db::Database& db, const ClosingParameters& p);

// The closing row of a company's day (MANFECHAMENTO).
struct DayClosing {
    QString company;
    QDate day;
    QString user;
    bool withPassword = false;
    QString document; // the day's stock exit document

    // "Fechamento realizado por USER", " (com senha)" when released by password.
    QString status() const;
    bool operator==(const DayClosing&) const = default;
};
// Nothing when the day is open.
std::optional<DayClosing> readDayClosing(db::Database& db, const QString& company,
                                         const QDate& day);
// The status of the closing of the day; empty when the day is open.
QString dayStatus(db::Database& db, const QString& company, const QDate& day);

// The typed password against the release password (SEGURANCA of "001"), both trimmed, read now
// and compared in constant time: nothing when it matches, else WrongPassword, or
// NoReleasePassword when none is stored (no row, blank or NULL), which nothing releases.
std::optional<QString> releasePasswordRefusal(db::Database& db, const QString& typed);

// Writes the closing in one transaction: the day's exit document (header, a movement per
// fuelling and product with a vehicle item, the item balances lowered by the day) and the closing
// row. Refused (nothing written) when the day was closed meanwhile, when an item's balance,
// read again under its lock, would go below zero (another company, day or stock issue took it),
// or when the requester is not found (typed and not checked by its exit). The day's fuellings
// are read under the day's closing lock (closingLockOfDay): a write of the day under way on
// another workstation is waited for and issued, one that comes later waits and is refused.
std::optional<Refusal> writeClosing(db::Database& db, const ClosingParameters& p,
                                    const QString& requester, const QString& user,
                                    bool withPassword, const ClosingReview& a);

// The refusal of the reopening of the closing `loaded` when the day is no longer closed
// (DayNotClosed), or closed again since by another closing (changedElsewhere): another
// workstation reopened it, or reopened and closed it again. The form shows it before it asks for
// the password; reopenDay makes it again under its lock.
std::optional<Refusal> closingChanged(db::Database& db, const DayClosing& loaded);
// Reopens the day of the closing `loaded`: the closing row goes and its exit document, as stored,
// is taken back (balances restored, movements and header deleted), in one transaction. Refused,
// nothing done, as closingChanged says.
std::optional<Refusal> reopenDay(db::Database& db, const DayClosing& loaded);

} // namespace fuel
