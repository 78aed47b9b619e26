#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Writing a fuelling brought in by an import (fuel-card file or fuelling web service): the
// fuelling row, the tank ledger and pump reading (any quantity, new day rows marked "I"), the
// vehicle and its components, and for the file import the revision km plan. Each fuelling's own
// date, time, vehicle and odometer go to MAN_INTEG_CHAVE, so one fuelling is never posted twice
// however often its file or period is imported, under whatever competence date.
namespace fuel {

// The fuelling's own identity as the network gives it.
struct ChaveImportada {
    QString veiculo;
    QDate data;
    QString hora;
    Fixed odometro;
};

struct LancamentoImportado {
    QString empresa; // A_EMP and the pump reading's company
    QString veiculo;
    QDate competencia; // A_DAT
    QString tanque, bomba, tanqueReposicao, bombaReposicao;
    QString hora; // A_HOR
    Fixed litros, anterior, odometro, km;
    // The file import moves the revision km plan; the web-service import leaves it.
    bool movePlanoKm = true;
    ChaveImportada chave;
};

inline const QString JaImportado = QStringLiteral("Abastecimento já importado");
inline const QString DataIncoerente = QStringLiteral("Data do abastecimento incoerente");

// The vehicle's latest reading: the final odometer of its last row, in any company, whose initial
// or final odometer has a whole part above 0; nothing when there is none.
std::optional<Fixed> ultimaLeituraHodometro(db::Database& db, const QString& veiculo);

bool jaImportado(db::Database& db, const ChaveImportada& chave);

// Posts one imported fuelling inside the caller's transaction. False, with nothing written, when
// its key was imported already (by another workstation meanwhile).
bool gravaImportado(db::Database& db, const LancamentoImportado& l);

} // namespace fuel
