#pragma once

#include "core/fixed.h"
#include "registry/shared/refusal.h"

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

inline const QString InformeAlmoxarifado = QStringLiteral("Informe o Almoxarifado.");
inline const QString InformeRegistro = QStringLiteral("Informe o seu número de registro");
inline const QString JaFechado = QStringLiteral("Movimento nesta data, já encontra-se fechado !");
inline const QString ItemNegativo = QStringLiteral("Item de Estoque ficaria negativo.\nVerifique.");
inline const QString SemMovimentoBombas =
    QStringLiteral("Não existe Movimento na(s) Bomba(s).\nVerifique.");
inline const QString AvisoMedia =
    QStringLiteral("Existem veículos com Média de Consumo acima da tolerância permitida.");
inline const QString AvisoBombas =
    QStringLiteral("Bomba X Consumo Veículos - Acima da tolerância permitida.");
inline const QString ConfirmeFechamento =
    QStringLiteral("Confirme o Fechamento da Movimentação do dia.");
inline const QString SenhaIncorreta = QStringLiteral("Senha incorreta !");

// A row of the item grid `insuficiencias`.
struct ItemFechamento {
    QString item;
    Fixed movimento;
    bool encontrado = false; // the item has a balance in the warehouse
    Fixed saldoAtual, saldoFinal, unitario;
};

struct Apuracao {
    QDate dia;
    QStringList veicFora; // "code (day average)"
    Fixed conCar, conBom;
    bool bombasFora = false;
    QList<ItemFechamento> itens;
    bool insuficiente = false;
    // What refuses the closing (already closed, stock short, no pump readings); nothing when it
    // may go on.
    std::optional<registry::Refusal> recusa;
    // The memo lines that ask for the release password; empty: a plain confirmation.
    QStringList avisos;
};

struct ParametrosFechamento {
    QString empresa; // the current company; all of them when consolidating
    QDate dia;
    QString almox;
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
QString andamentoMedia(const QDate& dia);

// Steps 4 to 12 of "&Fechar": everything the form shows and whether the day may be closed.
Apuracao apuraFechamento(db::Database& db, const ParametrosFechamento& p);

// "Fechamento realizado por USER", " (com senha)" when released by password; empty when the day
// is open.
QString situacaoDoDia(db::Database& db, const QString& empresa, const QDate& dia);

// The release password (SEGURANCA of "001"), read now and compared in constant time.
bool senhaConfere(db::Database& db, const QString& digitada);

// Writes the closing in one transaction: the day's exit document (header, a movement per
// fuelling and product with a vehicle item, the item balances lowered by the day) and the closing
// row. Refused (nothing written) when the day was closed meanwhile.
std::optional<registry::Refusal> gravaFechamento(db::Database& db, const ParametrosFechamento& p,
                                                 const QString& requisitante,
                                                 const QString& usuario, bool comSenha,
                                                 const Apuracao& a);

// Reopens the day: the closing row goes and its exit document is taken back (balances restored,
// movements and header deleted), in one transaction.
void reabreDia(db::Database& db, const QString& empresa, const QDate& dia);

} // namespace fuel
