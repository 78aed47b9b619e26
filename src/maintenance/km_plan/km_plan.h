#pragma once

#include "maintenance/shared/teto_servico.h"
#include "registry/shared/refusal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// One MANKMSER row, addressed by vehicle and service alone.
struct LinhaPlanoKm {
    QString K_EMP, K_CAR, K_SER;
    Fixed K_KM;
    QString K_PEN = QStringLiteral("N");
    qint64 K_EXE = 0;
    QDate K_DAT, K_UEX; // invalid when null
};

std::optional<LinhaPlanoKm> lePlanoKm(db::Database& db, const QString& veiculo,
                                      const QString& servico);

// Writes the registry's changes into the row of the vehicle and service: of K_KM, K_PEN ("S"
// when pending), K_EXE, K_DAT and K_UEX (an invalid date writes null), only what `editada`
// changed from `lida`, in one transaction. K_KM and K_EXE, which other workstations move, are
// corrected only while the row still holds the values read: otherwise nothing is written and the
// message says which changed and its value now.
std::optional<registry::Refusal> alteraPlanoKm(db::Database& db, const LinhaPlanoKm& lida,
                                               const LinhaPlanoKm& editada);

// Adds the km plan row of every vehicle (every company and condition) that has none for a
// service, under the vehicle's own company; one statement and one transaction per service, in
// code order, `progresso` told each service before it runs. Returns the rows added.
qint64 verificaPlanoKm(db::Database& db,
                       const std::function<void(const QString& servico)>& progresso = {});

// The km plan look-up.
enum class OrdemConsultaKm { PorVeiculo, PorServico };
struct FiltroConsultaKm {
    QString empresa;           // the current company; ignored when consolidating
    bool consolidar = false;   // "Consolidar Empresas"
    QString car1, car2;        // vehicle range, each limit only when filled
    QString ser1, ser2;        // service range
    bool pendentes = false;    // "Serviços Pendentes"
    bool somenteAtivos = true; // "Somente Carros Ativos"
    OrdemConsultaKm ordem = OrdemConsultaKm::PorVeiculo;
};

struct LinhaConsultaKm {
    QString S_COD, S_DE1, K_EMP, K_CAR, K_PEN;
    Fixed K_KM;
    qint64 K_EXE = 0;
    QDate K_UEX;
    int S_DIAS = 0;
    bool vencido = false; // due by km: the whole row is drawn in red
    // "PRÓXIMA EXEC": empty without a time ceiling or a last execution; else "Vencida" (drawn in
    // red, `proximaVencida`) or the due date.
    QString proximaExecucao;
    bool proximaVencida = false;
};

QList<LinhaConsultaKm> consultaPlanoKm(db::Database& db, const FiltroConsultaKm& filtro,
                                       ModoTeto modo, const QDateTime& agora = Clock::now());

} // namespace maintenance
