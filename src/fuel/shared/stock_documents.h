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
QString proximoDocumento(db::Database& db, const QString& empresa, const QString& almox);
// Takes the lock of that series until the transaction ends. A writer that also locks item rows
// takes its series first, so two of them never wait for each other.
void travaSerie(db::Database& db, const QString& empresa, const QString& almox);

struct CabecalhoSaida {
    QString almox;
    QDate dia;
    QString documento;
    QString veiculo; // blank when the document covers several vehicles
    QString centroCusto;
    Fixed valor;
    QString requisitante;
};
void gravaCabecalho(db::Database& db, const QString& empresa, const CabecalhoSaida& c);

struct MovimentoSaida {
    QString almox;
    QDate dia;
    QString requisitante;
    QString documento;
    QString item;
    Fixed quantidade;
    Fixed custo;
    QString centroCusto;
    QString veiculo;
    Fixed saldoAnterior;   // the stock issue's running balance; 0 from the closing
    QString docFechamento; // the closing's document number; empty from the stock issue
};
void gravaMovimento(db::Database& db, const QString& empresa, const MovimentoSaida& m);

// Lowers IE_SA by `quantidade` in SQL (raises it when negative) and sets IE_SF to the new balance
// x custo, so a change the stock system made meanwhile is kept.
void baixaSaldoItem(db::Database& db, const QString& almox, const QString& item,
                    const Fixed& quantidade, const Fixed& custo);

struct SaldoItem {
    Fixed IE_SA, IE_PM, IE_UC;
};
std::optional<SaldoItem> leSaldoItem(db::Database& db, const QString& almox, const QString& item);
// The same, with the row locked until the transaction ends: the balance read is the one the
// writes that follow change, whoever else issues the item.
std::optional<SaldoItem> travaSaldoItem(db::Database& db, const QString& almox,
                                        const QString& item);

// The cost basis of the company (CTBPARA2 E_SFC): "0" takes the average price, any other value
// the last cost.
QString baseDeCusto(db::Database& db, const QString& empresa);
inline Fixed custoUnitario(const SaldoItem& s, const QString& base) {
    return base == u"0" ? s.IE_PM : s.IE_UC;
}

} // namespace fuel
