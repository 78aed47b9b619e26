#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Engine rebuilds and ring changes (MANRETIF) and engine exchanges (MANTROCA). Each record moves
// the engines it names (MANMOTOR) in the same transaction, and its deletion moves them back.
namespace followup {

// Engine conditions (M_CON).
enum EngineCondition { InStock = 0, OnVehicle = 1, AtRebuilder = 2, Scrapped = 3, Sold = 4 };

struct Engine {
    QString code;
    int condition = 0;
    QString vehicle;
    Fixed km, kr, kt; // total, since the last rebuild, since the last ring change
};

inline const QString EngineNotFound = QStringLiteral("Atenção !  Motor não encontrado");
inline const QString NotAnEngine = QStringLiteral("Atenção !  Componente não é um Motor");
inline const QString EngineNotAtRebuilder =
    QStringLiteral("Atenção !  Motor não encontra-se em Manutenção");
inline const QString EngineNotOnVehicle =
    QStringLiteral("Atenção !  Motor não encontra-se em nenhum Carro");
inline const QString EngineNotInStock =
    QStringLiteral("Atenção !  Motor não encontra-se em Estoque");
// A record whose engines have moved since is not deleted: putting them back would undo what
// happened to them later.
inline const QString EnginesMovedSince =
    QStringLiteral("Atenção !  Os motores deste registro já foram movimentados depois dele. "
                   "Exclusão não permitida.");

// An engine of the company in the condition the entry needs; otherwise the warning that refuses
// it (missing, not an engine, in another condition: `wrongCondition`).
struct EngineLookUp {
    std::optional<Engine> engine;
    QString refusal;
};
EngineLookUp engineIn(db::Database& db, const QString& company, const QString& code, int condition,
                      const QString& wrongCondition);

// The engine code as stored: trimmed and in upper case.
QString engineCode(const QString& typed);

// ---- rebuilds and ring changes ----

struct Rebuild {
    QDate R_DAT;
    QString R_DOC;                       // ten characters, blank-filled
    QString R_MOT;                       // engine
    QString R_TIP = QStringLiteral("R"); // R rebuild, T ring change
    QString R_RET;                       // rebuilder, "A-9999"
    Fixed R_VLR;
    Fixed R_KM, R_KR, R_KT; // the engine's counters when recorded
    bool operator==(const Rebuild&) const = default;
};

// A document as stored: trimmed and blank-filled to ten.
QString rebuildDocument(const QString& typed);
// The rebuilder code: the letter, "-" and the digits zero-filled to four ("A-7" -> "A-0007");
// nothing for a blank field.
std::optional<QString> rebuilderCode(const QString& typed);
inline const QString RebuilderNotFound = QStringLiteral("Atenção !  Retificador não encontrado");

std::optional<Rebuild> findRebuild(db::Database& db, const QString& company, const QDate& date,
                                   const QString& document,
                                   registry::RowRead how = registry::RowRead::Plain);
// One transaction: the record with the engine's counters as they stand, and the engine out of
// the rebuilder's into stock or scrap, its ring-change counter (and for a rebuild its rebuild
// counter) zeroed. The engine and the rebuilder are checked again as their fields' exits check
// them (the rebuilder completed as there): refused, writing nothing, when the engine is missing,
// no engine or no longer at the rebuilder, or the rebuilder is not found.
std::optional<Refusal> includeRebuild(db::Database& db, const QString& company, Rebuild r,
                                      bool toScrap);
// One transaction: the record goes and the engine returns to the rebuilder with the recorded
// counters, as stored, added back. Refused, writing nothing, unless the engine is still in stock
// or scrap, and (changedElsewhere) unless the record is still stored as `loaded`.
std::optional<Refusal> deleteRebuild(db::Database& db, const QString& company,
                                     const Rebuild& loaded);

struct RebuildFilter {
    QString company;
    QDate dat1, dat2;
    QString mot1, mot2;
    QString type;          // "R", "T"; empty: both
    bool byEngine = false; // "Por Motor"; else "Por Data"
};
// Columns: DATA, DOCUMENTO, MOTOR, TIPO, RETÍFICA, VALOR, KM RETÍFICA, TR DE ANÉIS.
db::ListRequest rebuildList(const RebuildFilter& filter);

// ---- exchanges ----

struct Exchange {
    QDate T_DAT;
    QString T_DOC; // up to four digits
    QString T_RET; // removed engine
    QString T_CAR; // the vehicle it was on
    Fixed T_KM, T_KR, T_KT;
    QString T_COL; // fitted engine
    Fixed T_KM2, T_KR2, T_KT2;
    bool operator==(const Exchange&) const = default;
};

std::optional<Exchange> findExchange(db::Database& db, const QString& company, const QDate& date,
                                     const QString& document,
                                     registry::RowRead how = registry::RowRead::Plain);
// One transaction: the record with both engines' counters as they stand, the removed engine to
// stock (keeping its vehicle) and the fitted one onto the vehicle. Both engines are checked again
// as their fields' exits check them: refused, writing nothing, when either is missing or no
// engine, the removed one is not on the vehicle or the fitted one not in stock.
std::optional<Refusal> includeExchange(db::Database& db, const QString& company, Exchange t);
// One transaction: the record goes, the removed engine back onto the vehicle and the fitted one
// back to stock, as the stored record names them. Refused, writing nothing, unless the removed
// engine is still in stock and the fitted one still on the vehicle, and (changedElsewhere) unless
// the record is still stored as `loaded`.
std::optional<Refusal> deleteExchange(db::Database& db, const QString& company,
                                      const Exchange& loaded);

struct ExchangeFilter {
    QString company;
    QDate dat1, dat2;
    QString mot1, mot2; // range of the removed engine
    bool byEngine = false;
};
// Columns: DATA, DOCUMENTO, RETIRADO, VEÍCULO, KM RETÍFICA, KM TROCA ANÉIS, COLOCADO.
db::ListRequest exchangeList(const ExchangeFilter& filter);

} // namespace followup
