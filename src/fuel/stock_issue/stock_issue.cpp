/*
 * Turns one company's day of fuellings into stock exit documents, movements and lower item
 * balances, and holds the lookups and checks behind that. loadDay sums the fuellings into rows per
 * vehicle and tank pair, checkIssue tests the request built from them, issueAlreadyMade supplies
 * the question about a repeated issue, and writeIssue does the writing. checkIssue has to run
 * before writeIssue, since it puts the cost basis into the request that later prices the items. A
 * blank first cost centre switches the issue to one document per vehicle row, otherwise there is
 * one per product with a cost centre. writeIssue repeats the checks on data read under locks,
 * because the earlier answers may be stale by then. Products are addressed throughout by their
 * index in products().
 */
#include "fuel/stock_issue/stock_issue.h"

#include "core/clock.h"
#include "core/shown_keys.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/stock_documents.h"

#include <QMap>
#include <functional>

namespace fuel {

namespace {

// The mask of an item field ("99-99-9999") holds nothing.
bool noItem(const QString& item) {
    // An untouched mask such as "  -  -    " is left with blanks only once the hyphens go, and
    // trims to nothing. The copy is needed because remove() changes the string in place.
    QString s = item;
    return s.remove(u'-').trimmed().isEmpty();
}

// The item counts for the closed-month check when its first two and its fourth and fifth
// characters are filled.
bool itemFilled(const QString& item) {
    // Index 2 is the mask's hyphen, so it is not tested, and neither is the last group: "12-34-"
    // already counts as filled. The size test comes first so that a short or empty text yields
    // false instead of being read past its end.
    const auto filled = [&](int i) { return i < item.size() && item.at(i) != u' '; };
    return filled(0) && filled(1) && filled(3) && filled(4);
}

// A step of the generation: a database failure becomes its numbered message.
bool step(int number, const QString& table, const QString& action,
          const std::function<void()>& write, std::optional<QString>& failure) {
    // Only a DbError is turned into a message; other exceptions pass through to the caller. After
    // false, `failure` is set and the caller has to return it without running further steps.
    try {
        write();
        return true;
    } catch (const db::DbError& e) {
        // The number is filled in first and the three texts together in a second call, so a
        // percent sign inside the database message is not taken for another placeholder.
        failure =
            QStringLiteral("<%1> Erro de %2 em %3\n%4").arg(number).arg(action, table, e.message());
        return false;
    }
}

// The products whose balance the issue would take below zero, as the messages that refuse it:
// the first of diesel to differential stops the check, water and ARLA are both told.
QList<Refusal> negativeBalances(const PerProduct& balance, const PerProduct& totals) {
    // The list holds either one refusal from the first six products or up to two, for water and
    // ARLA.
    QList<Refusal> refusals;
    const auto goesNegative = [&](int k) {
        const auto i = std::size_t(k);
        // Taking the whole balance is allowed: 100 held and 100 issued leaves zero and passes,
        // 100.01 issued is refused. A product whose balance was not found stands at zero, so a
        // positive total for it is refused too.
        if (balance[i] - totals[i] >= Fixed())
            return false;
        refusals << Refusal{{},
                            QString::fromUtf8(products()[i].balanceText) +
                                QStringLiteral(" ficaria negativo\nProcesso não realizado.")};
        return true;
    };
    for (int k = 0; k < 6; ++k)
        if (goesNegative(k))
            return refusals;
    goesNegative(6);
    goesNegative(7);
    return refusals;
}

// What each diesel warehouse and each lubricant warehouse issues per vehicle, of diesel and of
// top-up oil.
struct TankLitres {
    QMap<QString, Fixed> diesel, lubricant;
};

// Adds up the rows by warehouse: two rows of 50 and 30 litres of diesel from one warehouse give a
// single entry of 80. Rows without a vehicle are left out, as they are when writeIssue makes the
// documents, although loadDay counts them in the day's totals.
TankLitres tankLitres(const IssueDay& day) {
    TankLitres t;
    for (const IssueRow& l : day.rows) {
        if (l.vehicle.isEmpty())
            continue;
        // The entry is created even when the row took no diesel. writeIssue relies on this: the
        // row's document is still numbered in its diesel warehouse, and the series to lock are
        // taken from these keys.
        t.diesel[l.dieselWarehouse] += l.quantity[0];
        t.lubricant[l.lubricantWarehouse] += l.quantity[1];
    }
    return t;
}

// The balance of an item in a warehouse; none when the warehouse does not hold the item.
using BalanceOf =
    std::function<std::optional<Fixed>(const QString& warehouse, const QString& item)>;

// Per vehicle, diesel and top-up oil leave the warehouses of their tanks, which need not be the
// exit warehouse: the first of those whose balance would not cover what it issues, as the message
// that names the warehouse and the item (the exit warehouse's message would blame a balance that
// suffices).
std::optional<QString> tankWarehouseShort(const TankLitres& litres, const TextPerProduct& items,
                                          const BalanceOf& balanceOf) {
    // Tests one product over its warehouses and stops at the first shortage. A product without an
    // item code is passed over, since there is no balance to look up.
    const auto shortIn = [&](const QMap<QString, Fixed>& issued, int k) -> std::optional<QString> {
        const QString& item = items[std::size_t(k)];
        if (noItem(item))
            return std::nullopt;
        for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
            const QString warehouse = it.key().trimmed();
            const std::optional<Fixed> held = balanceOf(warehouse, item);
            // A warehouse with no balance row for the item is not refused here, which matches the
            // later update in writeIssue that skips such a warehouse. With a row, 40 held against
            // 45 issued is refused and 45 against 45 passes.
            if (it.value() > Fixed() && held && *held - it.value() < Fixed())
                return QStringLiteral("%1 do almoxarifado %2 (item %3) ficaria negativo\n"
                                      "Processo não realizado.")
                    .arg(QString::fromUtf8(products()[std::size_t(k)].balanceText), warehouse,
                         item);
        }
        return std::nullopt;
    };
    if (std::optional<QString> diesel = shortIn(litres.diesel, 0))
        return diesel;
    return shortIn(litres.lubricant, 1);
}

// What the form's exits and "&Procurar" refuse, for what the generation writes, read again in its
// transaction whatever path filled the form: the requester, the cost centres of the documents,
// the items issued that the stock closed for the month.
std::optional<QString> referenceRefusal(db::Database& db, const IssueRequest& g, bool perVehicle) {
    // Only the requester's existence counts at this point; the question that readRequester may
    // attach is for the form and is ignored.
    if (!readRequester(db, g.requester, g.company))
        return EmployeeNotFound;
    TextPerProduct issued;
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        // A product with nothing to issue leaves its slot in `issued` empty, and closedItems skips
        // empty slots. An item closed for the month therefore blocks the issue only if some of it
        // would leave the stock.
        if (g.movements.totals[i] <= Fixed())
            continue;
        issued[i] = g.items[i];
        const QString centre = g.costCentres[i].trimmed();
        // Documents made per vehicle carry no cost centre, so the centres matter only for an issue
        // per product. A blank centre is no error there: writeIssue makes no document for that
        // product.
        if (!perVehicle && !centre.isEmpty() && !costCentreExists(db, centre))
            return CostCentreNotFound;
    }
    QStringList closed;
    for (const Refusal& r : closedItems(db, g.warehouse, g.day, issued))
        closed << r.message;
    if (!closed.isEmpty())
        return closed.join(u'\n');
    return std::nullopt;
}

const QString Inclusao = QStringLiteral("inclusão");
const QString Update = QStringLiteral("atualização");

} // namespace

// The order of this table is a contract. Index 0 is diesel and 1 the top-up oil, which have their
// own tank warehouses; negativeBalances treats 6 and 7 apart; readStockParameters and loadDay
// match their columns to it by position. Moving a row means changing all of those. The closing
// flag, inDieselTank, sends the movements of diesel and ARLA to the diesel warehouse and those of
// the others to the lubricant warehouse.
const std::array<Product, ProductCount>& products() {
    static const std::array<Product, ProductCount> p{{
        {"A_ODI", "OLEO DIESEL", "Oleo Diesel:", "ÓLEO DIESEL", "Saldo de Oleo Diesel", "", true},
        {"A_REP", "REPOSIÇÃO", "Reposição:", "ÓLEO DE REPOSIÇÃO", "Saldo de Óleo de Reposição", "",
         false},
        {"A_CAM", "CÂMBIO", "Câmbio:", "ÓLEO DE CÂMBIO", "Saldo de Óleo de Câmbio", "P_ICA", false},
        {"A_HID", "HIDRÁULICO", "Hidráulico:", "ÓLEO HIDRÁULICO", "Saldo de Óleo Hidráulico",
         "P_IHI", false},
        {"A_FRE", "FREIO", "Oleo de Freio:", "ÓLEO DE FREIO", "Saldo de Óleo de Freio", "P_IFR",
         false},
        {"A_DIF", "DIFERENCIAL", "Diferencial:", "ÓLEO DE DIFERENCIAL",
         "Saldo de Óleo de Diferencial", "P_IDI", false},
        {"A_GRA", "AGUA", "Agua:", "AGUA", "Saldo de Agua", "P_IGR", false},
        {"A_ARL", "ARLA", "Arla:", "ARLA", "Saldo de Arla", "P_ARL", true},
    }};
    return p;
}

// The parameters come from the row of company '001', whichever company is issuing. Without that
// row the items and cost centres stay empty and only the first two products are shown.
StockParameters readStockParameters(db::Database& db) {
    StockParameters p;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_MAT1, P_MAT2, P_MAT3, P_MAT4, P_MAT5, P_MAT6, P_MAT7, P_MAT8, "
                          "P_CC1, P_CC2, P_CC3, P_CC4, P_CC5, P_CC6, P_CC7, P_CC8, P_ICA, P_IHI, "
                          "P_IFR, P_IDI, P_IGR, P_ARL FROM MANPARAM WHERE P_EMP = '001'"));
    const bool found = q.next();
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        p.items[i] = found ? q.text(k) : QString();
        p.costCentres[i] = found ? q.text(ProductCount + k) : QString();
        // The select list holds eight items, eight cost centres and then six flags that begin with
        // product 2. So k = 2 reads column 16 + 2 - 2 = 16 and k = 7 reads column 21. Products 0
        // and 1 have no flag, and the k < 2 test keeps them from reading a cost centre column as
        // one.
        p.shown[i] = k < 2 || (found && q.text(2 * ProductCount + k - 2) == u"S");
    }
    return p;
}

// Maps each tank code to its warehouse. The left join keeps tanks whose warehouse is not in
// ESTALMOX and marks them NoStockWarehouse, so checkIssue can tell a tank without a warehouse from
// a tank that does not exist, which has no entry at all.
QHash<QString, QString> tankWarehouses(db::Database& db) {
    QHash<QString, QString> t;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T.T_COD, T.T_ALM, A.A_CO FROM MANTANQU T LEFT JOIN ESTALMOX A "
                          "ON A.A_CO = T.T_ALM"));
    while (q.next())
        t.insert(q.text(0).trimmed(), q.isNull(2) ? NoStockWarehouse : q.text(1));
    return t;
}

// Collects every closed item instead of stopping at the first. The statement is prepared once and
// bound again for each filled item; 15 March 2024 is looked up as "202403". The field name in a
// refusal counts from one, so product 0 points at "mat1".
QList<Refusal> closedItems(db::Database& db, const QString& warehouse, const QDate& day,
                           const TextPerProduct& items) {
    QList<Refusal> closed;
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ESTFECHAMENTO WHERE EF_ALM = ? AND EF_COM = ? "
                             "AND EF_COD = ?"));
    for (int k = 0; k < ProductCount; ++k) {
        const QString& item = items[std::size_t(k)];
        if (!itemFilled(item))
            continue;
        q.bindAll({warehouse.trimmed(), day.toString(QStringLiteral("yyyyMM")), item}).exec();
        if (q.next() && q.integer(0) > 0)
            closed << Refusal{QStringLiteral("mat") + QString::number(k + 1),
                              QStringLiteral("Item: ") + item +
                                  QStringLiteral(" Encontra-se fechado")};
    }
    return closed;
}

// The totals and rows come from one query, with null quantities counted as zero. The order by
// vehicle and tanks is also the order in which writeIssue later numbers the documents per vehicle.
IssueDay loadDay(db::Database& db, const QString& company, const QDate& day) {
    const QHash<QString, QString> tankStores = tankWarehouses(db);
    QStringList sums;
    for (const Product& p : products())
        sums << QStringLiteral("SUM(COALESCE(%1, 0))").arg(QLatin1String(p.column));
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_CAR, A_DTA, A_RTA, ") + sums.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? GROUP BY A_EMP, "
                              "A_DAT, A_CAR, A_DTA, A_RTA ORDER BY A_EMP, A_DAT, A_CAR, A_DTA, "
                              "A_RTA"),
           {company, day});
    // No tank gives no warehouse. A tank code missing from the map stands in as its own warehouse
    // code, and checkIssue detects that case by looking the tank up again.
    const auto warehouse = [&](const QString& tank) {
        return tank.isEmpty() ? QString() : tankStores.value(tank, tank);
    };
    IssueDay d;
    while (q.next()) {
        IssueRow l;
        bool any = false;
        for (int k = 0; k < ProductCount; ++k) {
            // Columns 0 to 2 hold the vehicle and its two tanks, so product k is found in column 3
            // + k.
            l.quantity[std::size_t(k)] = q.fixed(3 + k);
            any = any || !l.quantity[std::size_t(k)].isZero();
        }
        // A group whose eight sums are all zero would make a document without movements, so it is
        // dropped before it reaches the rows.
        if (!any)
            continue;
        l.vehicle = q.text(0).trimmed();
        l.dieselTank = q.text(1).trimmed();
        l.dieselWarehouse = warehouse(l.dieselTank);
        l.lubricantTank = q.text(2).trimmed();
        l.lubricantWarehouse = warehouse(l.lubricantTank);
        for (int k = 0; k < ProductCount; ++k)
            d.totals[std::size_t(k)] += l.quantity[std::size_t(k)];
        d.rows.append(l);
    }
    return d;
}

// Reads the day again through loadDay and compares it with what was loaded before. writeIssue
// calls it once the day's lock is held, so a fuelling added or changed since loading stops the
// issue instead of being left out of it.
std::optional<Refusal> issueDayChanged(db::Database& db, const QString& company, const QDate& day,
                                       const IssueDay& loaded) {
    return unlessAsLoaded(std::optional<IssueDay>(loadDay(db, company, day)), loaded,
                          KeyAction::Storing);
}

// Runs the date checks first and returns at the first that fails, before any item is read, so
// balances and unit costs are meaningful only when the dates passed.
StockValidation validateIssue(db::Database& db, const QString& company, const QString& warehouse,
                              const QDate& day, const TextPerProduct& items,
                              const PerProduct& totals) {
    StockValidation v;
    if (day > Clock::today()) {
        v.refusals << Refusal{QStringLiteral("dat"),
                              QStringLiteral("Data de Saída superior a data atual !")};
        return v;
    }
    db::Query c(db);
    // A company without a row here skips the check on retroactive dates and gets no cost basis
    // from this query.
    c.exec(QStringLiteral("SELECT E_SFC, E_ALR, E_TOL, E_COM FROM CTBPARA2 WHERE C_COD = ?"),
           {company});
    if (c.next()) {
        v.costBasis = c.text(0);
        const QDate competence = c.date(3);
        // The tolerance is added to the day before comparing. With a competence date of 1 May and
        // a tolerance of 5, 26 April becomes 1 May and passes, while 25 April becomes 30 April and
        // is refused. An invalid competence date turns the check off.
        if (c.text(1) == u"0" && competence.isValid() && day.addDays(c.integer(2)) < competence) {
            v.refusals << Refusal{QStringLiteral("dat"),
                                  QStringLiteral("Atenção !  De acordo com parâmetros "
                                                 "estabelecidos no Sistema de Estoque,\nnão "
                                                 "é permitido lançamentos retroativos")};
            return v;
        }
    }
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        if (noItem(items[i]))
            continue;
        if (const std::optional<ItemBalance> s = readItemBalance(db, warehouse, items[i])) {
            v.unitCost[i] = itemUnitCost(*s, v.costBasis);
            v.balance[i] = s->IE_SA;
        }
    }
    v.refusals = negativeBalances(v.balance, totals);
    return v;
}

// Goes from the cheap checks on the request to those that read the database, and returns at the
// first that fails. The request is taken by reference because its cost basis is filled in on the
// way.
QList<Refusal> checkIssue(db::Database& db, IssueRequest& g) {
    if (g.requester.trimmed().isEmpty())
        return {{QStringLiteral("fun"),
                 QStringLiteral("Indique o Número de Registro do requisitante")}};
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        // An item code is demanded only for products that were used that day; the others may stay
        // blank.
        if (g.movements.totals[i] > Fixed() && noItem(g.items[i]))
            return {{QStringLiteral("mat") + QString::number(k + 1),
                     QStringLiteral("Indique Item de Estoque para ") +
                         QString::fromUtf8(products()[i].name)}};
    }
    if (std::all_of(g.movements.totals.begin(), g.movements.totals.end(),
                    [](const Fixed& f) { return f.isZero(); }))
        return {{{}, QStringLiteral("Não existe movimentação de Abastecimento nesta data")}};
    const StockValidation v =
        validateIssue(db, g.company, g.warehouse, g.day, g.items, g.movements.totals);
    if (!v.refusals.isEmpty())
        return v.refusals;
    // Stored for writeIssue, which computes its unit costs from the locked balances on this same
    // basis.
    g.costBasis = v.costBasis;
    if (g.movements.totals[0] > Fixed()) {
        const QHash<QString, QString> tankStores = tankWarehouses(db);
        int withoutTank = 0, withoutWarehouse = 0;
        for (const IssueRow& l : g.movements.rows) {
            // Only rows that name a vehicle and took diesel need a diesel tank here. A blank tank
            // code has no entry in the map and is counted with the unknown ones.
            if (l.vehicle.isEmpty() || l.quantity[0] <= Fixed())
                continue;
            if (!tankStores.contains(l.dieselTank))
                ++withoutTank;
            else if (tankStores.value(l.dieselTank) == NoStockWarehouse)
                ++withoutWarehouse;
        }
        if (withoutTank > 0 || withoutWarehouse > 0) {
            QString m = QStringLiteral("Impossibilidade de continuar, porque:\n");
            if (withoutTank > 0)
                m += QStringLiteral("\nExistem %1 abastecimentos que não possuem tanque de Diesel")
                         .arg(withoutTank);
            if (withoutWarehouse > 0)
                m += QStringLiteral("\nExistem %1 abastecimentos que não possuem Almoxarifado "
                                    "associado ao Tanque de Diesel")
                         .arg(withoutWarehouse);
            return {{{}, m}};
        }
    }
    // Only an issue per vehicle takes stock from the tanks' warehouses. These balances are read
    // without a lock, so this spares the user a late refusal, and writeIssue repeats the test on
    // the locked rows.
    if (g.costCentres[0].trimmed().isEmpty()) {
        const BalanceOf read = [&](const QString& warehouse, const QString& item) {
            const std::optional<ItemBalance> s = readItemBalance(db, warehouse, item);
            return s ? std::optional<Fixed>(s->IE_SA) : std::nullopt;
        };
        if (const std::optional<QString> refused =
                tankWarehouseShort(tankLitres(g.movements), g.items, read))
            return {{{}, *refused}};
    }
    return {};
}

namespace {

// "The day was issued already", naming the document.
QString alreadyIssued(const IssuedDocument& d) {
    return QStringLiteral("Saída de estoque deste dia já gerada: documento %1 do almoxarifado %2.")
        .arg(d.document.trimmed(), d.warehouse.trimmed());
}

// Looks for exits of the day in the warehouses this issue would number its documents in: the
// distinct diesel warehouses of the vehicle rows, or the exit warehouse alone. A document of the
// day in another warehouse does not count.
QList<IssuedDocument> issuedDocuments(db::Database& db, const IssueRequest& g) {
    QStringList warehouseList;
    if (g.costCentres[0].trimmed().isEmpty()) {
        for (const IssueRow& l : g.movements.rows)
            if (!l.vehicle.isEmpty() && !warehouseList.contains(l.dieselWarehouse.trimmed()))
                warehouseList << l.dieselWarehouse.trimmed();
    } else {
        warehouseList << g.warehouse.trimmed();
    }
    // Without a warehouse the query would end up with an empty IN list, which is not valid SQL.
    if (warehouseList.isEmpty())
        return {};
    // The issue's movements (type 6) carry no closing document; the closing's do.
    db::Query q(db);
    // The list gets one placeholder per warehouse, so three warehouses give "?, ?, ?". The values
    // have to be bound in the order of the text: company, day, then the warehouses.
    q.prepare(
        QStringLiteral("SELECT S.S_DOC, S.S_ALM FROM ESTSAIDA S WHERE S.S_EMP = ? AND "
                       "S.S_DAT = ? AND S.S_TIP = '0' AND S.S_ALM IN (%1) AND EXISTS "
                       "(SELECT 1 FROM ESTMOVIM M WHERE M.M_EMP = S.S_EMP AND M.M_DAT = "
                       "S.S_DAT AND M.M_DOC = S.S_DOC AND M.M_TIP = '6' AND "
                       "COALESCE(TRIM(M.M_DOC2), '') = '') ORDER BY S.S_DOC, S.S_ALM")
            .arg(
                QStringList(warehouseList.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    q.bind(g.company).bind(g.day);
    for (const QString& a : warehouseList)
        q.bind(a);
    q.exec();
    QList<IssuedDocument> found;
    while (q.next())
        found.append({q.text(0).trimmed(), q.text(1).trimmed()});
    return found;
}

} // namespace

// The question names only the first document, but all those found are handed back. writeIssue
// refuses any that is not in the request's `reissuing` list, so the confirmed documents have to be
// put there before it is called.
IssueMade issueAlreadyMade(db::Database& db, const IssueRequest& g) {
    IssueMade made{issuedDocuments(db, g), {}};
    if (!made.documents.isEmpty())
        made.question = alreadyIssued(made.documents.first()) +
                        QStringLiteral("\nGerar novamente baixa o estoque outra vez. Confirma ?");
    return made;
}

// Gives nothing on success and the message to show on failure. The only commit stands at the end,
// and each early return leaves before it. The order inside matters: the day's lock, the series,
// the item rows, and only then the checks on balances and the writing.
std::optional<QString> writeIssue(db::Database& db, const IssueRequest& g,
                                  QList<IssuedDocument>* written) {
    db::Transaction t(db);
    std::optional<QString> failure;
    QList<IssuedDocument> documents;
    // The first product's cost centre alone decides the mode for the whole issue; centres given
    // for other products do not change it.
    const bool perVehicle = g.costCentres[0].trimmed().isEmpty();
    const TankLitres litres = perVehicle ? tankLitres(g.movements) : TankLitres{};
    QStringList series{g.warehouse.trimmed()};
    if (perVehicle) {
        series.clear();
        for (auto it = litres.diesel.cbegin(); it != litres.diesel.cend(); ++it)
            series << it.key().trimmed();
        // Sorting gives all workstations the same locking order, so two issues cannot each hold a
        // series the other waits for. Keys that differ only in outer blanks become equal once
        // trimmed, hence the removal of duplicates.
        series.sort();
        series.removeDuplicates();
    }
    // The day alone, as the daily closing takes it: the fuellings issued are those stored, and
    // none is written meanwhile.
    db::lockForWriting(db, closingLockOfDay(g.company, g.day));
    if (const std::optional<Refusal> refused = issueDayChanged(db, g.company, g.day, g.movements))
        return refused->message;
    // The document series, then the item rows, each in one order, before anything is read: the
    // balances are those of the moment of writing, and every change below is relative to them.
    for (const QString& warehouse : series)
        lockSeries(db, g.company, warehouse);
    // The question was asked before these locks: another workstation may have issued the day
    // since.
    for (const IssuedDocument& d : issuedDocuments(db, g))
        if (!g.reissuing.contains(d))
            return alreadyIssued(d) + QStringLiteral("\nProcesso não realizado.");
    if (std::optional<QString> refused = referenceRefusal(db, g, perVehicle))
        return refused;
    using Line = std::pair<QString, QString>; // warehouse, item
    // The map sorts by warehouse and then item, which fixes the order of the row locks taken
    // below. It also merges repeated lines: when the exit warehouse is a tank's warehouse as well,
    // their shared item is locked and read once.
    QMap<Line, std::optional<ItemBalance>> balances;
    for (int k = 0; k < ProductCount; ++k)
        if (!noItem(g.items[std::size_t(k)]))
            balances.insert({g.warehouse.trimmed(), g.items[std::size_t(k)]}, std::nullopt);
    for (auto it = litres.diesel.cbegin(); it != litres.diesel.cend(); ++it)
        balances.insert({it.key().trimmed(), g.items[0]}, std::nullopt);
    for (auto it = litres.lubricant.cbegin(); it != litres.lubricant.cend(); ++it)
        balances.insert({it.key().trimmed(), g.items[1]}, std::nullopt);
    for (auto it = balances.begin(); it != balances.end(); ++it)
        it.value() = lockItemBalance(db, it.key().first, it.key().second);

    // These are the figures of the exit warehouse. A product without a balance row there keeps
    // zero for both, and negativeBalances then refuses it if any was used.
    PerProduct balance{}, unitCost{};
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        if (const std::optional<ItemBalance> s =
                balances.value({g.warehouse.trimmed(), g.items[i]})) {
            balance[i] = s->IE_SA;
            unitCost[i] = itemUnitCost(*s, g.costBasis);
        }
    }
    // Another workstation may have issued the items since the validation.
    if (const QList<Refusal> negative = negativeBalances(balance, g.movements.totals);
        !negative.isEmpty())
        return negative.first().message;
    // The tanks' warehouses as locked, checked as the form's checks did before.
    const BalanceOf locked = [&](const QString& warehouse, const QString& item) {
        const std::optional<ItemBalance> s = balances.value({warehouse, item});
        return s ? std::optional<Fixed>(s->IE_SA) : std::nullopt;
    };
    if (std::optional<QString> refused = tankWarehouseShort(litres, g.items, locked))
        return refused;
    // Keeps the balances as they were before the movements run them down. In an issue per vehicle
    // the difference is what left: from 100, movements of 30 and 20 leave 50, and 100 - 50 lowers
    // the item by 50.
    const PerProduct initial = balance;
    // Each movement records the running balance before its own quantity is taken off, so exits of
    // 30 and 20 from 100 are written with 100 and 70. The subtraction follows the write, and a
    // write that throws leaves the figure unchanged.
    const auto movements = [&](const QString& warehouse, const QString& doc, int k,
                               const Fixed& quantity, const QString& centre,
                               const QString& vehicle) {
        const auto i = std::size_t(k);
        writeExitMovement(db, g.company,
                          {warehouse, g.day, g.requester, doc, g.items[i], quantity, unitCost[i],
                           centre, vehicle, balance[i], QString()});
        balance[i] -= quantity;
    };
    if (perVehicle) {
        for (const IssueRow& l : g.movements.rows) {
            if (l.vehicle.isEmpty())
                continue;
            // One document covers the whole row and takes its number from the diesel warehouse's
            // series, even when some of its movements leave the lubricant warehouse.
            const QString doc = nextDocumentNumber(db, g.company, l.dieselWarehouse);
            documents.append({doc, l.dieselWarehouse});
            Fixed value;
            // Each product's value is rounded on its own before it is added, so the header holds
            // the sum of rounded amounts and not a sum rounded once at the end.
            for (int k = 0; k < ProductCount; ++k)
                value += (l.quantity[std::size_t(k)] * unitCost[std::size_t(k)])
                             .rounded(Fixed::Decimals);
            if (!step(
                    1, QStringLiteral("ESTSAIDA"), Inclusao,
                    [&] {
                        writeExitHeader(
                            db, g.company,
                            {l.dieselWarehouse, g.day, doc, l.vehicle, {}, value, g.requester});
                    },
                    failure))
                return failure;
            for (int k = 0; k < ProductCount; ++k) {
                const Fixed q = l.quantity[std::size_t(k)];
                if (q <= Fixed())
                    continue;
                const QString warehouse = products()[std::size_t(k)].inDieselTank
                                              ? l.dieselWarehouse
                                              : l.lubricantWarehouse;
                if (!step(
                        2, QStringLiteral("ESTMOVIM"), Inclusao,
                        [&] { movements(warehouse, doc, k, q, {}, l.vehicle); }, failure))
                    return failure;
            }
        }
        // Each warehouse that issued diesel or top-up oil loses what it issued, once.
        const auto issue = [&](const QMap<QString, Fixed>& issued, int k) {
            const auto i = std::size_t(k);
            for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
                const std::optional<ItemBalance> s =
                    balances.value({it.key().trimmed(), g.items[i]});
                if (!s)
                    continue;
                // This replaces the exit warehouse's unit cost with that of the tank's warehouse.
                // It must stay after the loop over the vehicles, whose headers and movements are
                // priced with the earlier figure.
                unitCost[i] = itemUnitCost(*s, g.costBasis);
                if (!step(
                        3, QStringLiteral("ESTITEM"), Update,
                        [&] {
                            lowerItemBalance(db, it.key(), g.items[i], it.value(), unitCost[i]);
                        },
                        failure))
                    return false;
            }
            return true;
        };
        if (!issue(litres.diesel, 0) || !issue(litres.lubricant, 1))
            return failure;
        for (int k = 2; k < ProductCount; ++k) {
            const auto i = std::size_t(k);
            if (noItem(g.items[i]))
                continue;
            if (!step(
                    3, QStringLiteral("ESTITEM"), Update,
                    [&] {
                        lowerItemBalance(db, g.warehouse, g.items[i], initial[i] - balance[i],
                                         unitCost[i]);
                    },
                    failure))
                return failure;
        }
    } else {
        // Makes up to one document per product, with one movement for the whole day. Products
        // without a cost centre are passed over and their balance stays as it was.
        for (int k = 0; k < ProductCount; ++k) {
            const auto i = std::size_t(k);
            const QString centre = g.costCentres[i].trimmed();
            if (centre.isEmpty())
                continue;
            const Fixed total = g.movements.totals[i];
            const Fixed value = (total * unitCost[i]).rounded(Fixed::Decimals);
            // Tested before a number is requested, so a product without value does not use one up.
            // If that happens to every product, nothing is written and the list of documents stays
            // empty, the case issuesDone answers first.
            if (value <= Fixed())
                continue;
            const QString doc = nextDocumentNumber(db, g.company, g.warehouse);
            documents.append({doc, g.warehouse});
            // The steps are chained so that the first failure skips the rest: header, movement,
            // then balance.
            if (!step(
                    4, QStringLiteral("ESTSAIDA"), Inclusao,
                    [&] {
                        writeExitHeader(db, g.company,
                                        {g.warehouse, g.day, doc, {}, centre, value, g.requester});
                    },
                    failure) ||
                !step(
                    5, QStringLiteral("ESTMOVIM"), Inclusao,
                    [&] { movements(g.warehouse, doc, k, total, centre, {}); }, failure) ||
                !step(
                    6, QStringLiteral("ESTITEM"), Update,
                    [&] { lowerItemBalance(db, g.warehouse, g.items[i], total, unitCost[i]); },
                    failure))
                return failure;
        }
    }
    t.commit();
    // Filled only after the commit, so a caller never receives numbers of documents that were not
    // stored. The pointer may be null.
    if (written)
        *written = documents;
    return std::nullopt;
}

QString issuesDone(const QList<IssuedDocument>& documents) {
    // Products whose day is worth nothing (an item without cost) make no document.
    if (documents.isEmpty())
        return NoIssueMade;
    // The documents of a warehouse are numbered one after another: the first and the last.
    QStringList warehouses;
    // The map would list the warehouses in sorted order, so the separate list keeps the order in
    // which they first appear. Within a warehouse the numbers stay in writing order: 15, 16 and 17
    // are shown as "15 a 17".
    QMap<QString, QStringList> numbers;
    for (const IssuedDocument& d : documents) {
        const QString warehouse = d.warehouse.trimmed();
        if (!warehouses.contains(warehouse))
            warehouses << warehouse;
        numbers[warehouse] << d.document.trimmed();
    }
    QString text = IssuesDone;
    for (const QString& warehouse : warehouses) {
        const QStringList& n = numbers[warehouse];
        text += n.size() == 1
                    ? QStringLiteral("\nDocumento %1 do almoxarifado %2.").arg(n.first(), warehouse)
                    : QStringLiteral("\nDocumentos %1 a %2 do almoxarifado %3.")
                          .arg(n.first(), n.last(), warehouse);
    }
    return text;
}

// Pads the last group with zeros to four characters: "12-34-5" becomes "12-34-0005". A code with
// an unfilled front part or a blank last group is returned as typed, so a half-entered item is not
// turned into a different one.
QString completeItem(const QString& item) {
    if (!itemFilled(item) || item.size() < 6)
        return item;
    const QString last = item.mid(6).trimmed();
    if (last.isEmpty())
        return item;
    return item.left(6) + last.rightJustified(4, u'0');
}

// No value means the item does not exist, which callers can tell apart from an item whose
// description is empty.
std::optional<QString> itemDescription(db::Database& db, const QString& item) {
    const QVariant d =
        db::scalar(db, QStringLiteral("SELECT M_DE FROM ESTMATER WHERE M_CO = ?"), {item});
    if (!d.isValid())
        return std::nullopt;
    return db::toText(d);
}

// Gives code outside this file the same test for a blank item that the checks here use.
bool itemBlank(const QString& item) {
    return noItem(item);
}

bool costCentreExists(db::Database& db, const QString& centre) {
    return db::scalar(db, QStringLiteral("SELECT C_CO FROM ESTCCUST WHERE C_CO = ?"), {centre})
        .isValid();
}

// An empty company lists all warehouses; otherwise those of company "000" and of the given one.
// The two tests of `company` have to agree, because the placeholder exists only when the condition
// was added.
QList<Warehouse> warehouses(db::Database& db, const QString& company) {
    QString sql = QStringLiteral("SELECT A_CO, A_NO FROM ESTALMOX");
    if (!company.isEmpty())
        sql += QStringLiteral(" WHERE A_EMP = '000' OR A_EMP = ?");
    db::Query q(db);
    q.prepare(sql + QStringLiteral(" ORDER BY A_CO"));
    if (!company.isEmpty())
        q.bind(company);
    q.exec();
    QList<Warehouse> found;
    while (q.next())
        found << Warehouse{q.text(0), q.text(1)};
    return found;
}

// The inner joins mean that an employee whose condition or function code has no match counts as
// not found. The same code may exist in several companies, and only the first row is used: the
// given company's if there is one, otherwise that of the lowest company code.
std::optional<Requester> readRequester(db::Database& db, const QString& fun,
                                       const QString& company) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F.F_NOM, F.F_EMP, F.F_GR FROM FREFUNCI F JOIN FOLCONDI C ON "
                          "C.C_CO = F.F_CON JOIN FOLFUNCA FU ON FU.F_CO = F.F_FUN WHERE F.F_COD = "
                          "? ORDER BY CASE WHEN F.F_EMP = ? THEN 0 ELSE 1 END, F.F_EMP"),
           {fun.trimmed(), company});
    if (!q.next())
        return std::nullopt;
    Requester r{q.text(0), {}};
    // At most one question is asked, and the group comes first: an employee outside group 4 who
    // also belongs to another company raises only the question about the maintenance sector.
    if (q.integer(2) != 4)
        r.question = QStringLiteral("Funcionário não pertence ao Setor de Manutenção. Confirme !");
    else if (q.text(1) != company)
        r.question = QStringLiteral("Funcionário pertence a empresa ") + q.text(1) +
                     QStringLiteral(" Confirme !");
    return r;
}

} // namespace fuel
