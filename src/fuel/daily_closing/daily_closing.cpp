#include "fuel/daily_closing/daily_closing.h"

#include "core/generic.h"
#include "core/secrets.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "fuel/shared/stock_documents.h"
#include "fuel/stock_issue/stock_issue.h"

#include <QHash>
#include <QMap>

namespace fuel {

namespace {

const Fixed Cem = Fixed::fromInt(100);

QString dataTexto(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool itemVazio(const QString& item) {
    QString s = item;
    return s.remove(u'-').trimmed().isEmpty();
}

// The greater over the smaller, in percent above 100; 0 when equal.
Fixed desvio(const Fixed& a, const Fixed& b) {
    const Fixed maior = std::max(a, b);
    const Fixed menor = std::min(a, b);
    return (maior * Cem / menor - Cem).rounded(Fixed::Decimals);
}

// km / litres when both are above 0; 0 otherwise.
Fixed media(const Fixed& km, const Fixed& litros) {
    return km > Fixed() && litros > Fixed() ? km / litros : Fixed();
}

// The company filter of the fuelling and pump queries: none when consolidating.
QString escopo(const ClosingParameters& p, const QString& column, QVariantList& valores) {
    if (p.consolidar)
        return {};
    valores << p.company;
    return QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
}

QVariantList comEscopo(QVariantList valores, const ClosingParameters& p, QString& sql,
                       const QString& column) {
    sql += escopo(p, column, valores);
    return valores;
}

db::Query consulta(db::Database& db, const QString& sql, const QVariantList& valores) {
    db::Query q(db);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.bind(v);
    q.exec();
    return q;
}

// Every fuelling of the day with its vehicle's stock item per product: (vehicle, item, quantity)
// in fuelling order, items that are the empty mask and quantities of 0 left out.
struct Consumo {
    QString veiculo, item;
    Fixed quantidade;
};
QList<Consumo> consumosDoDia(db::Database& db, const ClosingParameters& p) {
    QStringList colunas, items;
    for (int k = 0; k < ProductCount; ++k) {
        colunas << QStringLiteral("A.") + QLatin1String(products()[std::size_t(k)].column);
        items << QStringLiteral("C.P_MAT%1").arg(k + 1);
    }
    QString sql = QStringLiteral("SELECT A.A_CAR, ") + colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(", ") + items.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM MANABAST A JOIN MANCARRO C ON C.C_COD = A.A_CAR WHERE "
                                 "A.A_DAT = ?");
    const QVariantList valores = comEscopo({p.day}, p, sql, QStringLiteral("A.A_EMP"));
    sql += QStringLiteral(" ORDER BY A.A_EMP, A.A_CAR, A.A_SEQ");
    db::Query q = consulta(db, sql, valores);
    QList<Consumo> out;
    while (q.next())
        for (int k = 0; k < ProductCount; ++k) {
            const QString item = q.text(1 + ProductCount + k);
            const Fixed quantidade = q.fixed(1 + k);
            if (!itemVazio(item) && quantidade > Fixed())
                out.append({q.text(0).trimmed(), item, quantidade});
        }
    return out;
}

} // namespace

QString averageProgress(const QDate& day) {
    return QStringLiteral("Verificando Veículos fora da Média (") + dataTexto(day.addDays(-7)) +
           QStringLiteral(" a ") + dataTexto(day.addDays(-1)) + QStringLiteral(") X (") +
           dataTexto(day) + u')';
}

ClosingReview reviewClosing(db::Database& db, const ClosingParameters& p) {
    ClosingReview a;
    a.day = p.day;

    // Consumption of the day against the seven days before, per vehicle.
    const QString chave = p.consolidar ? QStringLiteral("A_CAR") : QStringLiteral("A_EMP, A_CAR");
    QString semana = QStringLiteral("SELECT ") + chave +
                     QStringLiteral(", SUM(A_ODI), SUM(A_HKM) FROM MANABAST WHERE A_DAT >= ? AND "
                                    "A_DAT <= ?");
    const QVariantList vSemana =
        comEscopo({p.day.addDays(-7), p.day.addDays(-1)}, p, semana, QStringLiteral("A_EMP"));
    semana += QStringLiteral(" GROUP BY ") + chave;
    QHash<QString, Fixed> mediaSemana;
    {
        db::Query q = consulta(db, semana, vSemana);
        const int n = p.consolidar ? 1 : 2;
        while (q.next()) {
            const QString k =
                p.consolidar ? q.text(0).trimmed() : q.text(0) + u'|' + q.text(1).trimmed();
            mediaSemana.insert(k, media(q.fixed(n + 1), q.fixed(n)).rounded(Fixed::Decimals));
        }
    }
    QString doDia = QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_ODI), SUM(A_HKM) FROM MANABAST "
                                   "WHERE A_DAT = ?");
    const QVariantList vDia = comEscopo({p.day}, p, doDia, QStringLiteral("A_EMP"));
    doDia += QStringLiteral(" GROUP BY A_EMP, A_DAT, A_CAR ORDER BY A_EMP, A_DAT, A_CAR");
    {
        db::Query q = consulta(db, doDia, vDia);
        while (q.next()) {
            const QString car = q.text(1).trimmed();
            const Fixed litros = q.fixed(2).rounded(Fixed::Decimals);
            a.vehicleConsumption += litros;
            const Fixed day = media(q.fixed(3), litros).rounded(Fixed::Decimals);
            const Fixed semanaMedia =
                mediaSemana.value(p.consolidar ? car : q.text(0) + u'|' + car);
            if (day > Fixed() && semanaMedia > Fixed() && desvio(day, semanaMedia) > p.toler1)
                a.vehiclesOut << generic::ajusta_texto(car, 10) + QStringLiteral(" (") +
                                     generic::formatFloat(day.toDouble(), 1, false) + u')';
        }
    }

    // The diesel pumps against the vehicles.
    QString bombas = QStringLiteral("SELECT M.M_INI, M.M_ENC FROM MANMOVBO M JOIN MANBOMBA B ON "
                                    "B.B_COD = M.M_BOM WHERE M.M_DAT = ? AND B.B_TIP = 'D'");
    const QVariantList vBombas = comEscopo({p.day}, p, bombas, QStringLiteral("M.M_EMP"));
    {
        db::Query q = consulta(db, bombas, vBombas);
        while (q.next())
            a.pumpConsumption += litresPumped(q.fixed(0), q.fixed(1));
    }
    a.pumpsOut = a.pumpConsumption > Fixed() && a.vehicleConsumption > Fixed() &&
                 a.pumpConsumption != a.vehicleConsumption &&
                 desvio(a.pumpConsumption, a.vehicleConsumption) > p.toler2;

    // The stock items the vehicles consumed and their balances in the warehouse.
    QHash<QString, int> linha;
    for (const Consumo& c : consumosDoDia(db, p)) {
        auto it = linha.find(c.item);
        if (it == linha.end()) {
            it = linha.insert(c.item, int(a.items.size()));
            a.items.append({c.item, {}});
        }
        a.items[*it].moved += c.quantidade;
    }
    for (ClosingItem& i : a.items) {
        const std::optional<ItemBalance> s = readItemBalance(db, p.warehouse, i.item);
        if (!s)
            continue;
        i.found = true;
        i.currentBalance = s->IE_SA;
        i.finalBalance = (s->IE_SA - i.moved).rounded(Fixed::Decimals);
        i.unitCost = s->IE_PM;
        a.stockShort = a.stockShort || i.finalBalance < Fixed();
    }

    if (!dayStatus(db, p.company, p.day).isEmpty())
        a.refusal = registry::Refusal{QStringLiteral("dat"), DayAlreadyClosed};
    else if (a.stockShort)
        a.refusal = registry::Refusal{QStringLiteral("insuficiencias"), ItemWouldGoNegative};
    else if (a.pumpConsumption.isZero())
        a.refusal = registry::Refusal{{}, NoPumpReadings};
    if (!a.vehiclesOut.isEmpty())
        a.warnings << AverageWarning;
    if (a.pumpsOut)
        a.warnings << PumpsWarning;
    return a;
}

ClosingTolerances closingTolerances(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_TOLER1, P_TOLER2 FROM MANPARAM WHERE P_EMP = '001'"));
    if (!q.next())
        return {};
    return {q.fixed(0), q.fixed(1)};
}

QString dayStatus(db::Database& db, const QString& company, const QDate& day) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_USU, F_SEN FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
           {company, day});
    if (!q.next())
        return {};
    return QStringLiteral("Fechamento realizado por ") + q.text(0).trimmed() +
           (q.text(1) == u"S" ? QStringLiteral(" (com senha)") : QString());
}

bool passwordMatches(db::Database& db, const QString& typed) {
    return secrets::sameSecret(
        typed.trimmed(),
        db::toText(db::scalar(db, QStringLiteral("SELECT S_COD2 FROM SEGURANCA WHERE S_EMP = ?"),
                              {QStringLiteral("001")}))
            .trimmed());
}

std::optional<registry::Refusal> writeClosing(db::Database& db, const ClosingParameters& p,
                                              const QString& requester, const QString& user,
                                              bool withPassword, const ClosingReview& a) {
    db::Transaction t(db);
    db::lockForWriting(db, QStringLiteral("MANFECHAMENTO.") + p.company);
    if (!dayStatus(db, p.company, p.day).isEmpty())
        return registry::Refusal{QStringLiteral("dat"), DayAlreadyClosed};
    const QString doc = nextDocumentNumber(db, p.company, p.warehouse);
    writeExitHeader(db, p.company, {p.warehouse, p.day, doc, {}, {}, {}, requester});
    QHash<QString, Fixed> unitCost;
    for (const ClosingItem& i : a.items)
        unitCost.insert(i.item, i.unitCost);
    QMap<QString, Fixed> baixa;
    for (const Consumo& c : consumosDoDia(db, p)) {
        writeExitMovement(db, p.company,
                          {p.warehouse,
                           p.day,
                           requester,
                           doc,
                           c.item,
                           c.quantidade,
                           unitCost.value(c.item),
                           {},
                           c.veiculo,
                           {},
                           doc});
        baixa[c.item] += c.quantidade;
    }
    for (auto it = baixa.cbegin(); it != baixa.cend(); ++it)
        lowerItemBalance(db, p.warehouse, it.key(), it.value(), unitCost.value(it.key()));
    db::execute(db,
                QStringLiteral("INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA, F_USU, F_SEN, "
                               "F_DOC) VALUES (?, ?, 'F', ?, ?, ?)"),
                {p.company, p.day, user.trimmed(),
                 withPassword ? QStringLiteral("S") : QStringLiteral("N"), doc});
    t.commit();
    return std::nullopt;
}

void reopenDay(db::Database& db, const QString& company, const QDate& day) {
    db::Transaction t(db);
    db::lockForWriting(db, QStringLiteral("MANFECHAMENTO.") + company);
    const QString doc = db::toText(db::scalar(
        db, QStringLiteral("SELECT F_DOC FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
        {company, day}));
    if (!doc.isEmpty()) {
        // The closing's movements carry its number twice (document and reference column).
        const QString deste = QStringLiteral(" WHERE M_EMP = ? AND M_DAT = ? AND M_DOC = ? AND "
                                             "M_DOC2 = ? AND M_TIP = '6'");
        db::Query q(db);
        q.exec(QStringLiteral("SELECT M_ALM, M_MAT, SUM(M_QTD), MAX(M_VAL) FROM ESTMOVIM") + deste +
                   QStringLiteral(" GROUP BY M_ALM, M_MAT"),
               {company, day, doc, doc});
        struct Volta {
            QString warehouse, item;
            Fixed quantidade, custo;
        };
        QList<Volta> voltas;
        while (q.next())
            voltas.append({q.text(0), q.text(1), q.fixed(2), q.fixed(3)});
        q.finish();
        QStringList almoxarifados;
        for (const Volta& v : voltas) {
            lowerItemBalance(db, v.warehouse, v.item, -v.quantidade, v.custo);
            if (!almoxarifados.contains(v.warehouse))
                almoxarifados << v.warehouse;
        }
        db::execute(db, QStringLiteral("DELETE FROM ESTMOVIM") + deste, {company, day, doc, doc});
        // The header of the document: the warehouses of its movements, or (a day with nothing
        // issued) the one blank-vehicle header of that number and day.
        for (const QString& warehouse : almoxarifados)
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_ALM = ? AND "
                                       "S_DOC = ? AND S_TIP = '0' AND S_DAT = ?"),
                        {company, warehouse, doc, day});
        if (almoxarifados.isEmpty())
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_DOC = ? AND "
                                       "S_TIP = '0' AND S_DAT = ? AND S_VAL = 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM ESTMOVIM WHERE M_EMP = S_EMP AND M_ALM = "
                                       "S_ALM AND M_DOC = S_DOC)"),
                        {company, doc, day});
    }
    db::execute(db, QStringLiteral("DELETE FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
                {company, day});
    t.commit();
}

} // namespace fuel
