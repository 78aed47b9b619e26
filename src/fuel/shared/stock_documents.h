#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// The exit documents of the stock system that the stock issue and the daily closing write: a
// header in ESTSAIDA, movements of type "6" in ESTMOVIM and the item balances of ESTITEM. Each
// function is one statement inside the caller's transaction.
namespace fuel {

// The next exit document number of a company's warehouse, ten digits. Taken inside the writing
// transaction under a lock, so two workstations never get the same number. Numbers the stock
// system keeps with a leading "_" are not part of the series.
QString nextDocumentNumber(db::Database& db, const QString& company, const QString& warehouse);
// Takes the lock of that series until the transaction ends. A writer that also locks item rows
// takes its series first, so two of them never wait for each other.
void lockSeries(db::Database& db, const QString& company, const QString& warehouse);

struct ExitHeader {
    QString warehouse;
    QDate day;
    QString document;
    QString vehicle; // blank when the document covers several vehicles
    QString costCentre;
    Fixed value;
    QString requester;
};
void writeExitHeader(db::Database& db, const QString& company, const ExitHeader& c);

struct ExitMovement {
    QString warehouse;
    QDate day;
    QString requester;
    QString document;
    QString item;
    Fixed quantity;
    Fixed cost;
    QString costCentre;
    QString vehicle;
    Fixed previousBalance;   // the stock issue's running balance; 0 from the closing
    QString closingDocument; // the closing's document number; empty from the stock issue
};
void writeExitMovement(db::Database& db, const QString& company, const ExitMovement& m);

// Lowers IE_SA by `quantity` in SQL (raises it when negative) and sets IE_SF to the new balance
// x cost, so a change the stock system made meanwhile is kept.
void lowerItemBalance(db::Database& db, const QString& warehouse, const QString& item,
                      const Fixed& quantity, const Fixed& cost);

struct ItemBalance {
    Fixed IE_SA, IE_PM, IE_UC;
};
std::optional<ItemBalance> readItemBalance(db::Database& db, const QString& warehouse,
                                           const QString& item);
// The same, with the row locked until the transaction ends: the balance read is the one the
// writes that follow change, whoever else issues the item.
std::optional<ItemBalance> lockItemBalance(db::Database& db, const QString& warehouse,
                                           const QString& item);

// The cost basis of the company (CTBPARA2 E_SFC): "0" takes the average price, any other value
// the last cost.
QString companyCostBasis(db::Database& db, const QString& company);
inline Fixed itemUnitCost(const ItemBalance& s, const QString& base) {
    return base == u"0" ? s.IE_PM : s.IE_UC;
}

} // namespace fuel
