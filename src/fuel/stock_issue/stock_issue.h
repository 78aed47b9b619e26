#pragma once

#include "core/fixed.h"
#include "core/refusal.h"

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

constexpr int ProductCount = 8;
using PerProduct = std::array<Fixed, ProductCount>;
using TextPerProduct = std::array<QString, ProductCount>;

// The eight products in their fixed order: diesel, top-up oil, gearbox, hydraulic, brake,
// differential, water, ARLA.
struct Product {
    const char* column;      // the MANABAST column summed
    const char* title;       // grid title
    const char* label;       // item label
    const char* name;        // in "Indique Item de Estoque para ..."
    const char* balanceText; // "Saldo de ... ficaria negativo"
    const char* parameter;   // MANPARAM switch that shows it; empty: always
    bool inDieselTank;       // moved in the diesel tank's warehouse
};
const std::array<Product, ProductCount>& products();

// The parameter row's items, cost centres and which products are shown.
struct StockParameters {
    TextPerProduct items, costCentres;
    std::array<bool, ProductCount> shown{};
};
StockParameters readStockParameters(db::Database& db);

// Every tank and its warehouse; "XXX" when the warehouse is not a stock warehouse.
inline const QString NoStockWarehouse = QStringLiteral("XXX");
QHash<QString, QString> tankWarehouses(db::Database& db);

// One group of the day: a vehicle with one diesel tank and one lubricant tank.
struct IssueRow {
    QString vehicle;
    QString dieselTank, dieselWarehouse;
    QString lubricantTank, lubricantWarehouse;
    PerProduct quantity{};

    bool operator==(const IssueRow&) const = default;
};

struct IssueDay {
    QList<IssueRow> rows;
    PerProduct totals{};

    bool operator==(const IssueDay&) const = default;
};

// "&Procurar": the items closed in the month of the day, each on its item field.
QList<Refusal> closedItems(db::Database& db, const QString& warehouse, const QDate& day,
                           const TextPerProduct& items);
// "&Procurar": the fuellings of the company on the day, a group per vehicle and tanks (groups
// with nothing to issue left out).
IssueDay loadDay(db::Database& db, const QString& company, const QDate& day);
// The refusal of the generation of a day whose fuellings, read now, are no longer those `loaded`
// (changedElsewhere, nothing written): another workstation saved, deleted or changed one since,
// or a tank's warehouse changed. The form shows it before it asks anything; writeIssue makes it
// again under the day's lock.
std::optional<Refusal> issueDayChanged(db::Database& db, const QString& company, const QDate& day,
                                       const IssueDay& loaded);

// The stock validation: unit costs and balances of the exit warehouse, or what refuses the
// generation.
struct StockValidation {
    QString costBasis;
    PerProduct unitCost{}, balance{};
    QList<Refusal> refusals;
};
StockValidation validateIssue(db::Database& db, const QString& company, const QString& warehouse,
                              const QDate& day, const TextPerProduct& items,
                              const PerProduct& totals);

// An exit document of the stock issue of a day.
struct IssuedDocument {
    QString document, warehouse;
    bool operator==(const IssuedDocument&) const = default;
};

struct IssueRequest {
    QString company, warehouse, requester;
    QDate day;
    IssueDay movements;
    TextPerProduct items, costCentres;
    QString costBasis; // cost basis flag of the company
    // The day's documents the clerk chose to issue again over (Yes to the question of
    // issueAlreadyMade); writeIssue refuses when it finds any other.
    QList<IssuedDocument> reissuing;
};

// "&Fechar": the checks before the generation, in order. Each refusal stops it; the stock
// validation (which may itself refuse several times) also fills the cost basis. Last, per vehicle,
// the warehouses of the tanks must cover the diesel and top-up oil they issue: one that would go
// below zero is refused by its name and the item's.
QList<Refusal> checkIssue(db::Database& db, IssueRequest& g);

// The day's exit documents of the stock issue for the company in the warehouses the generation
// numbers in, in order: the day's fuellings carry no mark, so a second run would issue every
// litre again. The question, asked (Yes/No, No by default) before issuing such a day again,
// names the first; empty when there is none.
struct IssueMade {
    QList<IssuedDocument> documents;
    QString question;
};
IssueMade issueAlreadyMade(db::Database& db, const IssueRequest& g);

inline const QString IssuesDone = QStringLiteral("Saídas de Estoque realizadas com sucesso !");

// Writes the documents of the day `g.movements` loaded, refused (its message, nothing written) as
// issueDayChanged says, read after the day's lock: a fuelling of the day waits until the
// documents are written. One document per vehicle row, numbered per diesel warehouse, when the
// diesel cost centre is blank; otherwise one document per product with a cost centre, all of it
// in the exit warehouse. The balances and costs are read again with their rows locked, and each
// balance is lowered in SQL by what was issued, so issues of other companies or workstations
// sharing the warehouses are kept; a balance that would now go below zero (the exit
// warehouse's, or a tank warehouse's that issues diesel or top-up oil, named as checkIssue
// names it) refuses. The day's
// documents are looked for again under the series locks: one that another workstation wrote
// since the question (any but `reissuing`) refuses the whole generation, naming it. So do, read
// again there whatever path filled the form, a requester not found, a cost centre of a document
// not found and an item issued that the stock closed for the month. Everything
// or nothing: the first failure rolls back and is returned with its numbered message. On success
// `written` gets the documents made, in the order they were numbered.
std::optional<QString> writeIssue(db::Database& db, const IssueRequest& g,
                                  QList<IssuedDocument>* written = nullptr);
// The message of a generation done: IssuesDone, then the documents it made, per warehouse;
// NoIssueMade when it made none.
inline const QString NoIssueMade = QStringLiteral(
    "Nenhuma Saída de Estoque gerada: os produtos do dia não têm valor a baixar no estoque.");
QString issuesDone(const QList<IssuedDocument>& documents);

// The item fields' exit: an item whose division and group are typed gets its last part
// zero-filled to four digits; then its description (ESTMATER), nothing when it is not there.
inline const QString ItemNotFound = QStringLiteral("Atenção !  Item de Estoque não encontrado");
QString completeItem(const QString& item);
std::optional<QString> itemDescription(db::Database& db, const QString& item);
bool itemBlank(const QString& item);
// The cost-centre fields' exit (ESTCCUST).
inline const QString CostCentreNotFound =
    QStringLiteral("Atenção !  Centro de Custo não encontrado");
bool costCentreExists(db::Database& db, const QString& costCentre);

// The warehouses of ESTALMOX in code order: those of company "000" and `company` only when
// `company` is given.
struct Warehouse {
    QString code, name;
};
QList<Warehouse> warehouses(db::Database& db, const QString& company = {});

// The requester (`fun`) of the stock issue and the daily closing, an employee of any company.
inline const QString EmployeeNotFound = QStringLiteral("Funcionário não encontrado");
struct Requester {
    QString name;
    // Asked before the requester is taken (OK/Cancel): outside the maintenance group, or of
    // another company than `company`; empty when nothing is asked.
    QString question;
};
std::optional<Requester> readRequester(db::Database& db, const QString& fun,
                                       const QString& company);

} // namespace fuel
