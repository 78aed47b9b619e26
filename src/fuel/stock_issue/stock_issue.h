#pragma once

#include "core/fixed.h"
#include "registry/shared/refusal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The stock issue of a day's fuellings: the day gathered per vehicle and tanks, the checks of the
// stock side, and the generation of the exit documents, all in one transaction.
namespace fuel {

constexpr int Produtos = 8;
using PorProduto = std::array<Fixed, Produtos>;
using TextoPorProduto = std::array<QString, Produtos>;

// The eight products in their fixed order: diesel, top-up oil, gearbox, hydraulic, brake,
// differential, water, ARLA.
struct Produto {
    const char* coluna;    // the MANABAST column summed
    const char* titulo;    // grid title
    const char* rotulo;    // item label
    const char* nome;      // in "Indique Item de Estoque para ..."
    const char* saldo;     // "Saldo de ... ficaria negativo"
    const char* parametro; // MANPARAM switch that shows it; empty: always
    bool noTanqueDiesel;   // moved in the diesel tank's warehouse
};
const std::array<Produto, Produtos>& produtos();

// The parameter row's items, cost centres and which products are shown.
struct ParametrosEstoque {
    TextoPorProduto itens, centros;
    std::array<bool, Produtos> mostrado{};
};
ParametrosEstoque leParametrosEstoque(db::Database& db);

// Every tank and its warehouse; "XXX" when the warehouse is not a stock warehouse.
inline const QString AlmoxarifadoInexistente = QStringLiteral("XXX");
QHash<QString, QString> tabelaTanques(db::Database& db);

// One group of the day: a vehicle with one diesel tank and one lubricant tank.
struct LinhaSaida {
    QString veiculo;
    QString tanqueDiesel, almDiesel;
    QString tanqueLub, almLub;
    PorProduto quantidade{};
};

struct DiaSaida {
    QList<LinhaSaida> linhas;
    PorProduto totais{};
};

// "&Procurar": the items closed in the month of the day, each on its item field.
QList<registry::Refusal> itensFechados(db::Database& db, const QString& almox, const QDate& dia,
                                       const TextoPorProduto& itens);
// "&Procurar": the fuellings of the company on the day, a group per vehicle and tanks (groups
// with nothing to issue left out).
DiaSaida carregaDia(db::Database& db, const QString& empresa, const QDate& dia);

// The stock validation: unit costs and balances of the exit warehouse, or what refuses the
// generation.
struct Validacao {
    QString base;
    PorProduto custo{}, saldo{};
    QList<registry::Refusal> recusas;
};
Validacao validaSaidas(db::Database& db, const QString& empresa, const QString& almox,
                       const QDate& dia, const TextoPorProduto& itens, const PorProduto& totais);

struct Geracao {
    QString empresa, almox, requisitante;
    QDate dia;
    DiaSaida movimento;
    TextoPorProduto itens, centros;
    QString base; // cost basis flag of the company
};

// "&Fechar": the checks before the generation, in order. Each refusal stops it; the stock
// validation (which may itself refuse several times) also fills the cost basis.
QList<registry::Refusal> checaGeracao(db::Database& db, Geracao& g);

// Asked (Yes/No, No by default) before issuing a day that already has its exit document for the
// company in a warehouse the generation numbers in: the day's fuellings carry no mark, so a
// second run would issue every litre again. Empty when there is none.
QString saidaJaGerada(db::Database& db, const Geracao& g);

inline const QString SaidasRealizadas =
    QStringLiteral("Saídas de Estoque realizadas com sucesso !");

// Writes the documents. One document per vehicle row, numbered per diesel warehouse, when the
// diesel cost centre is blank; otherwise one document per product with a cost centre, all of it
// in the exit warehouse. The balances and costs are read again with their rows locked, and each
// balance is lowered in SQL by what was issued, so issues of other companies or workstations
// sharing the warehouses are kept; a balance that would now go below zero refuses. Everything
// or nothing: the first failure rolls back and is returned with its numbered message.
std::optional<QString> geraSaidas(db::Database& db, const Geracao& g);

// The item fields' exit: an item whose division and group are typed gets its last part
// zero-filled to four digits; then its description (ESTMATER), nothing when it is not there.
inline const QString ItemNaoEncontrado =
    QStringLiteral("Atenção !  Item de Estoque não encontrado");
QString completaItem(const QString& item);
std::optional<QString> descricaoItem(db::Database& db, const QString& item);
bool itemEmBranco(const QString& item);
// The cost-centre fields' exit (ESTCCUST).
inline const QString CentroNaoEncontrado =
    QStringLiteral("Atenção !  Centro de Custo não encontrado");
bool centroExiste(db::Database& db, const QString& centro);

// The warehouses of ESTALMOX in code order: those of company "000" and `company` only when
// `company` is given.
struct Warehouse {
    QString code, name;
};
QList<Warehouse> warehouses(db::Database& db, const QString& company = {});

// The requester (`fun`) of the stock issue and the daily closing, an employee of any company.
inline const QString FuncionarioNaoEncontrado = QStringLiteral("Funcionário não encontrado");
struct Requisitante {
    QString nome;
    // Asked before the requester is taken (OK/Cancel): outside the maintenance group, or of
    // another company than `empresa`; empty when nothing is asked.
    QString pergunta;
};
std::optional<Requisitante> leRequisitante(db::Database& db, const QString& fun,
                                           const QString& empresa);

} // namespace fuel
