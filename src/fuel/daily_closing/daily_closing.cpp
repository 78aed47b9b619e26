/*
 * Reviews, closes and reopens a day's fuel movement. The review only reads: it compares vehicle
 * averages and pump totals with their tolerances and projects the stock balances. Closing does not
 * rely on those figures for stock: inside a transaction it reads the fuellings and balances again
 * under locks, then writes the exit document, the lowered balances and the closing row. Reopening
 * finds the movements through the document number stored in that row and undoes them. The review
 * and the closing share consumptionsOfDay, so they select quantities by the same rules.
 */
#include "fuel/daily_closing/daily_closing.h"

#include "core/generic.h"
#include "core/secrets.h"
#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "fuel/shared/stock_documents.h"
#include "fuel/stock_issue/stock_issue.h"

#include <QHash>
#include <QMap>

namespace fuel {

namespace {

const Fixed Hundred = Fixed::fromInt(100);

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// An item code made of nothing but hyphens and spaces is an unfilled mask and counts as blank. The
// copy is needed because remove changes the string in place.
bool itemIsBlank(const QString& item) {
    QString s = item;
    return s.remove(u'-').trimmed().isEmpty();
}

// The greater over the smaller, in percent above 100; 0 when equal.
Fixed deviation(const Fixed& a, const Fixed& b) {
    // Divides by the smaller value, so callers first check that both are above zero. The order of
    // the arguments does not matter: 10 and 8 give 10 * 100 / 8 - 100 = 25 either way.
    const Fixed larger = std::max(a, b);
    const Fixed smaller = std::min(a, b);
    return (larger * Hundred / smaller - Hundred).rounded(Fixed::Decimals);
}

// km / litres when both are above 0; 0 otherwise.
Fixed average(const Fixed& km, const Fixed& litres) {
    return km > Fixed() && litres > Fixed() ? km / litres : Fixed();
}

// The company filter of the fuelling and pump queries: none when consolidating.
QString scopeClause(const ClosingParameters& p, const QString& column, QVariantList& values) {
    if (p.consolidar)
        return {};
    values << p.company;
    return QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
}

// Extends sql in place and returns the values to bind with it, so the placeholders and values stay
// equal in number. Call it while sql still ends in its WHERE conditions; GROUP BY or ORDER BY must
// be added afterwards. The company's value goes last, as its placeholder does.
QVariantList withScope(QVariantList values, const ClosingParameters& p, QString& sql,
                       const QString& column) {
    sql += scopeClause(p, column, values);
    return values;
}

// Binds by position, so values must follow the order of the question marks in sql.
db::Query runQuery(db::Database& db, const QString& sql, const QVariantList& values) {
    db::Query q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    return q;
}

// Every fuelling of the day with its vehicle's stock item per product: (vehicle, item, quantity)
// in fuelling order, items that are the empty mask and quantities of 0 left out.
struct Consumption {
    QString vehicle, item;
    Fixed quantity;
};
// Each fuelling row holds the vehicle in column 0, then ProductCount quantities, then ProductCount
// item codes. Product k therefore has its quantity at 1 + k and its item at 1 + ProductCount + k,
// and one row can yield several consumptions. The inner join drops fuellings whose vehicle is not
// in MANCARRO.
QList<Consumption> consumptionsOfDay(db::Database& db, const ClosingParameters& p) {
    QStringList columns, items;
    for (int k = 0; k < ProductCount; ++k) {
        // The order of products() decides the pairing: entry k goes with P_MAT(k + 1), so
        // reordering that list would charge quantities to the wrong items.
        columns << QStringLiteral("A.") + QLatin1String(products()[std::size_t(k)].column);
        items << QStringLiteral("C.P_MAT%1").arg(k + 1);
    }
    QString sql = QStringLiteral("SELECT A.A_CAR, ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(", ") + items.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM MANABAST A JOIN MANCARRO C ON C.C_COD = A.A_CAR WHERE "
                                 "A.A_DAT = ?");
    const QVariantList values = withScope({p.day}, p, sql, QStringLiteral("A.A_EMP"));
    sql += QStringLiteral(" ORDER BY A.A_EMP, A.A_CAR, A.A_SEQ");
    db::Query q = runQuery(db, sql, values);
    QList<Consumption> out;
    while (q.next())
        for (int k = 0; k < ProductCount; ++k) {
            const QString item = q.text(1 + ProductCount + k);
            const Fixed quantity = q.fixed(1 + k);
            // Negative quantities are left out as well as zero ones.
            if (!itemIsBlank(item) && quantity > Fixed())
                out.append({q.text(0).trimmed(), item, quantity});
        }
    return out;
}

} // namespace

// Names the same window that reviewClosing queries: for the 15th, the 8th to the 14th against the
// 15th.
QString averageProgress(const QDate& day) {
    return QStringLiteral("Verificando Veículos fora da Média (") + dateText(day.addDays(-7)) +
           QStringLiteral(" a ") + dateText(day.addDays(-1)) + QStringLiteral(") X (") +
           dateText(day) + u')';
}

// Changes nothing in the database, so its result can be out of date by the time the user confirms;
// writeClosing repeats the checks for a closed day and for stock.
ClosingReview reviewClosing(db::Database& db, const ClosingParameters& p) {
    ClosingReview a;
    a.day = p.day;

    // Consumption of the day against the seven days before, per vehicle.
    const QString key = p.consolidar ? QStringLiteral("A_CAR") : QStringLiteral("A_EMP, A_CAR");
    QString weekSql = QStringLiteral("SELECT ") + key +
                      QStringLiteral(", SUM(A_ODI), SUM(A_HKM) FROM MANABAST WHERE A_DAT >= ? AND "
                                     "A_DAT <= ?");
    // The window ends the day before, so the day under review does not weigh in the average it is
    // compared with.
    const QVariantList weekValues =
        withScope({p.day.addDays(-7), p.day.addDays(-1)}, p, weekSql, QStringLiteral("A_EMP"));
    weekSql += QStringLiteral(" GROUP BY ") + key;
    QHash<QString, Fixed> weekAverages;
    {
        db::Query q = runQuery(db, weekSql, weekValues);
        // Position of the litres sum: 1 when only the vehicle precedes it, 2 when the company does
        // too. The km sum follows at n + 1.
        const int n = p.consolidar ? 1 : 2;
        while (q.next()) {
            // This key must be built exactly as in the lookup further down, or the vehicle would
            // seem to have no history.
            const QString k =
                p.consolidar ? q.text(0).trimmed() : q.text(0) + u'|' + q.text(1).trimmed();
            // Divides the sums instead of averaging daily averages: 700 km on 200 litres and 300
            // km on 50 give 1000 / 250 = 4, not the 4.75 that averaging 3.5 and 6 would give.
            weekAverages.insert(k, average(q.fixed(n + 1), q.fixed(n)).rounded(Fixed::Decimals));
        }
    }
    QString daySql = QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_ODI), SUM(A_HKM) FROM MANABAST "
                                    "WHERE A_DAT = ?");
    const QVariantList dayValues = withScope({p.day}, p, daySql, QStringLiteral("A_EMP"));
    // Grouped by company even when consolidating, so a vehicle fuelled in two companies gives two
    // rows, each compared with its joint weekly average.
    daySql += QStringLiteral(" GROUP BY A_EMP, A_DAT, A_CAR ORDER BY A_EMP, A_DAT, A_CAR");
    {
        db::Query q = runQuery(db, daySql, dayValues);
        while (q.next()) {
            const QString car = q.text(1).trimmed();
            const Fixed litres = q.fixed(2).rounded(Fixed::Decimals);
            a.vehicleConsumption += litres;
            // Here day is the vehicle's average for the day, not the date in p.day.
            const Fixed day = average(q.fixed(3), litres).rounded(Fixed::Decimals);
            const Fixed weekAverage =
                weekAverages.value(p.consolidar ? car : q.text(0) + u'|' + car);
            // A vehicle without fuellings in the week gets a default average of zero and is
            // skipped, which also keeps deviation from dividing by zero. Drops and rises both
            // count: with a tolerance of 20, a day at 3 against a week at 4 deviates by about 33.3
            // and is listed, while 3.6 against 4 gives about 11.1 and is not.
            if (day > Fixed() && weekAverage > Fixed() && deviation(day, weekAverage) > p.toler1)
                a.vehiclesOut << generic::ajusta_texto(car, 10) + QStringLiteral(" (") +
                                     generic::formatFloat(day.toDouble(), 1, false) + u')';
        }
    }

    // The diesel pumps against the vehicles.
    QString pumpSql = QStringLiteral("SELECT M.M_INI, M.M_ENC FROM MANMOVBO M JOIN MANBOMBA B ON "
                                     "B.B_COD = M.M_BOM WHERE M.M_DAT = ? AND B.B_TIP = 'D'");
    const QVariantList pumpValues = withScope({p.day}, p, pumpSql, QStringLiteral("M.M_EMP"));
    {
        db::Query q = runQuery(db, pumpSql, pumpValues);
        while (q.next())
            a.pumpConsumption += litresPumped(q.fixed(0), q.fixed(1));
    }
    // Both totals must be above zero before deviation may divide. For example, 1030 pumped against
    // 1000 fuelled deviates by 3 percent, which is out only if toler2 is below 3.
    a.pumpsOut = a.pumpConsumption > Fixed() && a.vehicleConsumption > Fixed() &&
                 a.pumpConsumption != a.vehicleConsumption &&
                 deviation(a.pumpConsumption, a.vehicleConsumption) > p.toler2;

    // The stock items the vehicles consumed and their balances in the warehouse.
    QHash<QString, int> rowOfItem;
    // The hash keeps each item's index in a.items, so quantities add up per item while the list
    // stays in order of first appearance. An index remains valid when append reallocates the list;
    // a pointer would not.
    for (const Consumption& c : consumptionsOfDay(db, p)) {
        auto it = rowOfItem.find(c.item);
        if (it == rowOfItem.end()) {
            it = rowOfItem.insert(c.item, int(a.items.size()));
            a.items.append({c.item, {}});
        }
        a.items[*it].moved += c.quantity;
    }
    for (ClosingItem& i : a.items) {
        const std::optional<ItemBalance> s = readItemBalance(db, p.warehouse, i.item);
        // An item without a balance row stays marked as not found, with zero balances, and does
        // not make the stock short. writeClosing passes over it in the same way.
        if (!s)
            continue;
        i.found = true;
        i.currentBalance = s->IE_SA;
        i.finalBalance = (s->IE_SA - i.moved).rounded(Fixed::Decimals);
        i.unitCost = s->IE_PM;
        a.stockShort = a.stockShort || i.finalBalance < Fixed();
    }

    // The first refusal that applies wins. The closed day is tested first because its consumption
    // has already left the stock, so the balances projected above would subtract it twice.
    if (!dayStatus(db, p.company, p.day).isEmpty())
        a.refusal = Refusal{QStringLiteral("dat"), DayAlreadyClosed};
    else if (a.stockShort)
        a.refusal = Refusal{QStringLiteral("insuficiencias"), ItemWouldGoNegative};
    else if (a.pumpConsumption.isZero())
        a.refusal = Refusal{{}, NoPumpReadings};
    if (!a.vehiclesOut.isEmpty())
        a.warnings << AverageWarning;
    if (a.pumpsOut)
        a.warnings << PumpsWarning;
    return a;
}

// The row of company 001 serves every company. Without it both tolerances are zero, so a deviation
// of any size above zero raises a warning.
ClosingTolerances closingTolerances(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_TOLER1, P_TOLER2 FROM MANPARAM WHERE P_EMP = '001'"));
    if (!q.next())
        return {};
    return {q.fixed(0), q.fixed(1)};
}

QString DayClosing::status() const {
    return QStringLiteral("Fechamento realizado por ") + user.trimmed() +
           (withPassword ? QStringLiteral(" (com senha)") : QString());
}

std::optional<DayClosing> readDayClosing(db::Database& db, const QString& company,
                                         const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_USU, F_SEN, F_DOC FROM MANFECHAMENTO WHERE F_EMP = ? AND "
                          "F_DAT = ?"),
           {company, day});
    if (!q.next())
        return std::nullopt;
    // The document number is kept as stored, untrimmed; reopenDay compares it as it is with the
    // stock tables.
    return DayClosing{company.trimmed(), day, q.text(0).trimmed(), q.text(1) == u"S", q.text(2)};
}

// status() starts with fixed text, so a closed day never gives an empty string and callers can
// test isEmpty() to learn that the day is open.
QString dayStatus(db::Database& db, const QString& company, const QDate& day) {
    const std::optional<DayClosing> closing = readDayClosing(db, company, day);
    return closing ? closing->status() : QString();
}

std::optional<QString> releasePasswordRefusal(db::Database& db, const QString& typed) {
    const QString stored =
        db::toText(db::scalar(db, QStringLiteral("SELECT S_COD2 FROM SEGURANCA WHERE S_EMP = ?"),
                              {QStringLiteral("001")}))
            .trimmed();
    // No password stored would otherwise take an empty one: anyone would release or reopen.
    if (stored.isEmpty())
        return NoReleasePassword;
    if (!secrets::sameSecret(typed.trimmed(), stored))
        return WrongPassword;
    return std::nullopt;
}

// Every refusal is returned before the first stock or closing row is written. The review a
// supplies only starting unit costs; quantities and balances are read afresh.
std::optional<Refusal> writeClosing(db::Database& db, const ClosingParameters& p,
                                    const QString& requester, const QString& user,
                                    bool withPassword, const ClosingReview& a) {
    db::Transaction t(db);
    // The company's closings, then the day alone: the writes of the day under way end first and
    // are read below; those that come later wait, then find the day closed.
    db::takeLocks(db, {{companyClosingsLock(p.company)}, {closingLockOfDay(p.company, p.day)}});
    if (!dayStatus(db, p.company, p.day).isEmpty())
        return Refusal{QStringLiteral("dat"), DayAlreadyClosed};
    // The requester's exit refusal made again, whatever path filled the form.
    if (!readRequester(db, requester, p.company))
        return Refusal{QStringLiteral("fun"), EmployeeNotFound};
    const QList<Consumption> consumptions = consumptionsOfDay(db, p);
    // QMap iterates in key order, and that gives the item order in which the locks below are
    // taken. An unordered container would let two closings lock the same items in opposite orders
    // and block each other.
    QMap<QString, Fixed> issued;
    for (const Consumption& c : consumptions)
        issued[c.item] += c.quantity;
    // The items are shared by every company and day, and the stock issue lowers them too: each
    // balance is read again under its row lock (the series first, then the items in code order,
    // as the stock issue locks them), and the day is refused when one would go below zero,
    // whatever the review read before.
    lockSeries(db, p.company, p.warehouse);
    QHash<QString, Fixed> unitCost;
    // Starting costs from the review, replaced below by the cost read under lock wherever the item
    // has a balance row.
    for (const ClosingItem& i : a.items)
        unitCost.insert(i.item, i.unitCost);
    for (auto it = issued.cbegin(); it != issued.cend(); ++it) {
        const std::optional<ItemBalance> s = lockItemBalance(db, p.warehouse, it.key());
        if (!s)
            continue;
        // The whole day's quantity of the item is tested at once, and a balance of exactly zero is
        // accepted: 100 less 100 passes, 100 less 100.5 refuses the closing.
        if ((s->IE_SA - it.value()).rounded(Fixed::Decimals) < Fixed())
            return Refusal{QStringLiteral("insuficiencias"), ItemWouldGoNegative};
        unitCost.insert(it.key(), s->IE_PM);
    }
    // Asked for after all the checks, so a refused closing does not request a number.
    const QString doc = nextDocumentNumber(db, p.company, p.warehouse);
    // Written even when no product was consumed, so such a day has a header without movements;
    // reopenDay handles that case separately.
    writeExitHeader(db, p.company, {p.warehouse, p.day, doc, {}, {}, {}, requester});
    for (const Consumption& c : consumptions)
        writeExitMovement(db, p.company,
                          {p.warehouse,
                           p.day,
                           requester,
                           doc,
                           c.item,
                           c.quantity,
                           unitCost.value(c.item),
                           {},
                           c.vehicle,
                           {},
                           doc});
    // One update per item with its summed quantity, at the same unit cost as its movements.
    for (auto it = issued.cbegin(); it != issued.cend(); ++it)
        lowerItemBalance(db, p.warehouse, it.key(), it.value(), unitCost.value(it.key()));
    db::execute(db,
                QStringLiteral("INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA, F_USU, F_SEN, "
                               "F_DOC) VALUES (?, ?, 'F', ?, ?, ?)"),
                {p.company, p.day, user.trimmed(),
                 withPassword ? QStringLiteral("S") : QStringLiteral("N"), doc});
    t.commit();
    return std::nullopt;
}

// Compares all the fields of DayClosing, so a day closed again under another user, password mark
// or document number counts as changed.
std::optional<Refusal> closingChanged(db::Database& db, const DayClosing& loaded) {
    return unlessAsLoaded(readDayClosing(db, loaded.company, loaded.day), loaded,
                          KeyAction::Alteration, std::equal_to<>(),
                          Refusal{QStringLiteral("dat"), DayNotClosed});
}

// Works from the stored movements, not from the fuellings, so what goes back to stock is what was
// issued even if the fuellings differ by now. The movements must be read before they are deleted.
std::optional<Refusal> reopenDay(db::Database& db, const DayClosing& loaded) {
    const QString& company = loaded.company;
    const QDate& day = loaded.day;
    db::Transaction t(db);
    // writeClosing locks the same company key, so a closing cannot slip in between the check below
    // and the commit.
    db::lockForWriting(db, companyClosingsLock(company));
    if (auto refused = closingChanged(db, loaded))
        return refused;
    const QString doc = loaded.document;
    // A closing without a document number has no stock to give back; only its row is deleted.
    if (!doc.isEmpty()) {
        // The closing's movements carry its number twice (document and reference column).
        const QString ofThisDocument =
            QStringLiteral(" WHERE M_EMP = ? AND M_DAT = ? AND M_DOC = ? AND "
                           "M_DOC2 = ? AND M_TIP = '6'");
        db::Query q(db);
        // writeClosing gives every movement of an item the same unit cost, so MAX merely picks
        // that cost for the group.
        q.exec(QStringLiteral("SELECT M_ALM, M_MAT, SUM(M_QTD), MAX(M_VAL) FROM ESTMOVIM") +
                   ofThisDocument + QStringLiteral(" GROUP BY M_ALM, M_MAT"),
               {company, day, doc, doc});
        struct Reversal {
            QString warehouse, item;
            Fixed quantity, cost;
        };
        QList<Reversal> reversals;
        while (q.next())
            reversals.append({q.text(0), q.text(1), q.fixed(2), q.fixed(3)});
        // All rows are already in reversals, so the SELECT can be ended before updates and deletes
        // run on the same database.
        q.finish();
        QStringList warehouses;
        for (const Reversal& v : reversals) {
            // The negative quantity turns the lowering into a return: an issue of 30 that left 70
            // goes back to 70 - (-30) = 100.
            lowerItemBalance(db, v.warehouse, v.item, -v.quantity, v.cost);
            if (!warehouses.contains(v.warehouse))
                warehouses << v.warehouse;
        }
        db::execute(db, QStringLiteral("DELETE FROM ESTMOVIM") + ofThisDocument,
                    {company, day, doc, doc});
        // The header of the document: the warehouses of its movements, or (a day with nothing
        // issued) the one blank-vehicle header of that number and day.
        for (const QString& warehouse : warehouses)
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_ALM = ? AND "
                                       "S_DOC = ? AND S_TIP = '0' AND S_DAT = ?"),
                        {company, warehouse, doc, day});
        // With no movements the warehouse is unknown and cannot be part of the filter. The zero
        // value and the NOT EXISTS test keep the delete away from a header with the same number in
        // another warehouse that does have movements.
        if (warehouses.isEmpty())
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_DOC = ? AND "
                                       "S_TIP = '0' AND S_DAT = ? AND S_VAL = 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM ESTMOVIM WHERE M_EMP = S_EMP AND M_ALM = "
                                       "S_ALM AND M_DOC = S_DOC)"),
                        {company, doc, day});
    }
    // Once this row is gone dayStatus returns an empty string, and the day can be closed again.
    db::execute(db, QStringLiteral("DELETE FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
                {company, day});
    t.commit();
    return std::nullopt;
}

} // namespace fuel
