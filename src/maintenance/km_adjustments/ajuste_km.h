#pragma once

#include "core/fixed.h"
#include "db/query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The monthly repairs of the km counters (the vehicle's odometer, the km plan, the km recorded on
// past executions) and the definitive deletion of executed services. No widgets here: the forms
// walk the vehicles or services, move their progress bars and list the lines these build.
namespace maintenance {

// The whole km of a value: truncated towards zero.
qint64 kmInteiro(Fixed km);

// ---- odometer and km plan

struct FiltroAjusteKm {
    QString car1, car2;     // vehicle codes as stored; empty: no bound
    QString ser1, ser2;     // service codes; empty: no bound
    bool sequencial = true; // "Sequencial"; false: "Exec Única"
    bool gravar = true;     // "Gravar Ajustes"
};

struct VeiculoAjuste {
    QString C_EMP, C_COD;
    Fixed C_KM;
};

struct AjusteHodometro {
    Fixed atual, referencia;
    bool corrigido = false;
};

struct AjusteServicoKm {
    QString K_SER;
    Fixed atual, corrigido;
    bool gravado = false;
};

struct AjusteVeiculo {
    VeiculoAjuste veiculo;
    // Nothing for a vehicle without any fuelling: its odometer is left as it is.
    std::optional<AjusteHodometro> hodometro;
    QList<AjusteServicoKm> servicos;
    // Counters another workstation changed while this one read them: left as they are.
    QStringList alterados;
};

// One vehicle at a time, so that the form can move its progress bar in between. Each vehicle's
// odometer correction and its km plan corrections are committed on their own: stopped halfway,
// the vehicles already passed keep theirs.
class AjusteKm {
public:
    AjusteKm(db::Database& db, const FiltroAjusteKm& filtro);

    // The active vehicles of every company in the range, by company and code.
    QList<VeiculoAjuste> veiculos();
    AjusteVeiculo ajusta(const VeiculoAjuste& veiculo);

private:
    db::Database& db_;
    FiltroAjusteKm filtro_;
    db::Query referencia_, plano_, ultimaExecucao_, rodado_;
};

// The lines of the odometer and services lists.
QString linhaHodometro(const QString& veiculo, const AjusteHodometro& h);
QString linhaServicoKm(const QString& veiculo, const AjusteServicoKm& s);

// ---- km recorded on past executions

struct ExecucaoAjuste {
    qint64 E_OSE = 0;
    QDate E_DFI;
    QString M_CAR, E_SER, E_DES;
    Fixed registrado; // E_HKM
    QDate anterior;   // end of the previous execution on the vehicle; invalid for the first
    Fixed apurado;    // the km fuelled since then, to one decimal
    bool inconsistente = false;
};

// The services in the range (either bound may be empty), by code, with whether their
// executions zero the km counter (S_ZKM "S").
struct ServicoAjuste {
    QString S_COD;
    bool zeraKm = false;
};
QList<ServicoAjuste> servicosParaAjuste(db::Database& db, const QString& ser1, const QString& ser2);

// The applied executions of `servico` in company `empresa`, by vehicle and end date, each with
// the km fuelled since the previous one on the same vehicle.
class ApuracaoExecucoes {
public:
    ApuracaoExecucoes(db::Database& db, const QString& empresa);
    QList<ExecucaoAjuste> execucoes(const QString& servico);

private:
    QString empresa_;
    db::Query execucoes_, rodado_;
};

QString linhaExecucao(const ExecucaoAjuste& e);

struct GravacaoAjuste {
    int gravadas = 0;
    QStringList alterados; // rows another workstation changed meanwhile, left as they are
};
// Writes the computed km into every inconsistent execution given, in one transaction.
GravacaoAjuste gravaExecucoes(db::Database& db, const QList<ExecucaoAjuste>& execucoes);

// ---- definitive deletion of executed services

struct LinhaExclusao {
    qint64 E_OSE = 0;
    QDate E_DFI;
    QString M_CAR, E_SER, E_DES;
    bool ordemExcluida = false; // the order was left without services and went too
};

QString linhaExclusao(const LinhaExclusao& l);

struct ExclusaoServicos {
    QString empresa;
    QString ser1, ser2;           // both bounds, inclusive
    bool excluirCadastro = false; // "Excluir Serviços/Agregados"
};

// Announces a step ("Lendo Serviços Executados...1/7") with the lines known at that point.
using EtapaExclusao = std::function<void(const QString& etapa, const QList<LinhaExclusao>& linhas)>;

// Deletes the executed services of the range in the company, then the orders (with their
// executors and reported defects) left without services and, when asked, the services with their
// associations and km plan rows. Each step is committed on its own. Returns the lines listed.
QList<LinhaExclusao> excluiServicosExecutados(db::Database& db, const ExclusaoServicos& pedido,
                                              const EtapaExclusao& etapa = {});

} // namespace maintenance
