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
QString escopo(const ParametrosFechamento& p, const QString& column, QVariantList& valores) {
    if (p.consolidar)
        return {};
    valores << p.empresa;
    return QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
}

QVariantList comEscopo(QVariantList valores, const ParametrosFechamento& p, QString& sql,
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
QList<Consumo> consumosDoDia(db::Database& db, const ParametrosFechamento& p) {
    QStringList colunas, itens;
    for (int k = 0; k < ProductCount; ++k) {
        colunas << QStringLiteral("A.") + QLatin1String(products()[std::size_t(k)].column);
        itens << QStringLiteral("C.P_MAT%1").arg(k + 1);
    }
    QString sql = QStringLiteral("SELECT A.A_CAR, ") + colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(", ") + itens.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM MANABAST A JOIN MANCARRO C ON C.C_COD = A.A_CAR WHERE "
                                 "A.A_DAT = ?");
    const QVariantList valores = comEscopo({p.dia}, p, sql, QStringLiteral("A.A_EMP"));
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

QString andamentoMedia(const QDate& dia) {
    return QStringLiteral("Verificando Veículos fora da Média (") + dataTexto(dia.addDays(-7)) +
           QStringLiteral(" a ") + dataTexto(dia.addDays(-1)) + QStringLiteral(") X (") +
           dataTexto(dia) + u')';
}

Apuracao apuraFechamento(db::Database& db, const ParametrosFechamento& p) {
    Apuracao a;
    a.dia = p.dia;

    // Consumption of the day against the seven days before, per vehicle.
    const QString chave = p.consolidar ? QStringLiteral("A_CAR") : QStringLiteral("A_EMP, A_CAR");
    QString semana = QStringLiteral("SELECT ") + chave +
                     QStringLiteral(", SUM(A_ODI), SUM(A_HKM) FROM MANABAST WHERE A_DAT >= ? AND "
                                    "A_DAT <= ?");
    const QVariantList vSemana =
        comEscopo({p.dia.addDays(-7), p.dia.addDays(-1)}, p, semana, QStringLiteral("A_EMP"));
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
    const QVariantList vDia = comEscopo({p.dia}, p, doDia, QStringLiteral("A_EMP"));
    doDia += QStringLiteral(" GROUP BY A_EMP, A_DAT, A_CAR ORDER BY A_EMP, A_DAT, A_CAR");
    {
        db::Query q = consulta(db, doDia, vDia);
        while (q.next()) {
            const QString car = q.text(1).trimmed();
            const Fixed litros = q.fixed(2).rounded(Fixed::Decimals);
            a.conCar += litros;
            const Fixed dia = media(q.fixed(3), litros).rounded(Fixed::Decimals);
            const Fixed semanaMedia =
                mediaSemana.value(p.consolidar ? car : q.text(0) + u'|' + car);
            if (dia > Fixed() && semanaMedia > Fixed() && desvio(dia, semanaMedia) > p.toler1)
                a.veicFora << generic::ajusta_texto(car, 10) + QStringLiteral(" (") +
                                  generic::formatFloat(dia.toDouble(), 1, false) + u')';
        }
    }

    // The diesel pumps against the vehicles.
    QString bombas = QStringLiteral("SELECT M.M_INI, M.M_ENC FROM MANMOVBO M JOIN MANBOMBA B ON "
                                    "B.B_COD = M.M_BOM WHERE M.M_DAT = ? AND B.B_TIP = 'D'");
    const QVariantList vBombas = comEscopo({p.dia}, p, bombas, QStringLiteral("M.M_EMP"));
    {
        db::Query q = consulta(db, bombas, vBombas);
        while (q.next())
            a.conBom += litrosBombeados(q.fixed(0), q.fixed(1));
    }
    a.bombasFora = a.conBom > Fixed() && a.conCar > Fixed() && a.conBom != a.conCar &&
                   desvio(a.conBom, a.conCar) > p.toler2;

    // The stock items the vehicles consumed and their balances in the warehouse.
    QHash<QString, int> linha;
    for (const Consumo& c : consumosDoDia(db, p)) {
        auto it = linha.find(c.item);
        if (it == linha.end()) {
            it = linha.insert(c.item, int(a.itens.size()));
            a.itens.append({c.item, {}});
        }
        a.itens[*it].movimento += c.quantidade;
    }
    for (ItemFechamento& i : a.itens) {
        const std::optional<SaldoItem> s = leSaldoItem(db, p.almox, i.item);
        if (!s)
            continue;
        i.encontrado = true;
        i.saldoAtual = s->IE_SA;
        i.saldoFinal = (s->IE_SA - i.movimento).rounded(Fixed::Decimals);
        i.unitario = s->IE_PM;
        a.insuficiente = a.insuficiente || i.saldoFinal < Fixed();
    }

    if (!situacaoDoDia(db, p.empresa, p.dia).isEmpty())
        a.recusa = registry::Refusal{QStringLiteral("dat"), JaFechado};
    else if (a.insuficiente)
        a.recusa = registry::Refusal{QStringLiteral("insuficiencias"), ItemNegativo};
    else if (a.conBom.isZero())
        a.recusa = registry::Refusal{{}, SemMovimentoBombas};
    if (!a.veicFora.isEmpty())
        a.avisos << AvisoMedia;
    if (a.bombasFora)
        a.avisos << AvisoBombas;
    return a;
}

ClosingTolerances closingTolerances(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_TOLER1, P_TOLER2 FROM MANPARAM WHERE P_EMP = '001'"));
    if (!q.next())
        return {};
    return {q.fixed(0), q.fixed(1)};
}

QString situacaoDoDia(db::Database& db, const QString& empresa, const QDate& dia) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_USU, F_SEN FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
           {empresa, dia});
    if (!q.next())
        return {};
    return QStringLiteral("Fechamento realizado por ") + q.text(0).trimmed() +
           (q.text(1) == u"S" ? QStringLiteral(" (com senha)") : QString());
}

bool senhaConfere(db::Database& db, const QString& digitada) {
    return secrets::sameSecret(
        digitada.trimmed(),
        db::toText(db::scalar(db, QStringLiteral("SELECT S_COD2 FROM SEGURANCA WHERE S_EMP = ?"),
                              {QStringLiteral("001")}))
            .trimmed());
}

std::optional<registry::Refusal> gravaFechamento(db::Database& db, const ParametrosFechamento& p,
                                                 const QString& requisitante,
                                                 const QString& usuario, bool comSenha,
                                                 const Apuracao& a) {
    db::Transaction t(db);
    db::lockForWriting(db, QStringLiteral("MANFECHAMENTO.") + p.empresa);
    if (!situacaoDoDia(db, p.empresa, p.dia).isEmpty())
        return registry::Refusal{QStringLiteral("dat"), JaFechado};
    const QString doc = proximoDocumento(db, p.empresa, p.almox);
    gravaCabecalho(db, p.empresa, {p.almox, p.dia, doc, {}, {}, {}, requisitante});
    QHash<QString, Fixed> unitario;
    for (const ItemFechamento& i : a.itens)
        unitario.insert(i.item, i.unitario);
    QMap<QString, Fixed> baixa;
    for (const Consumo& c : consumosDoDia(db, p)) {
        gravaMovimento(db, p.empresa,
                       {p.almox,
                        p.dia,
                        requisitante,
                        doc,
                        c.item,
                        c.quantidade,
                        unitario.value(c.item),
                        {},
                        c.veiculo,
                        {},
                        doc});
        baixa[c.item] += c.quantidade;
    }
    for (auto it = baixa.cbegin(); it != baixa.cend(); ++it)
        baixaSaldoItem(db, p.almox, it.key(), it.value(), unitario.value(it.key()));
    db::execute(db,
                QStringLiteral("INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA, F_USU, F_SEN, "
                               "F_DOC) VALUES (?, ?, 'F', ?, ?, ?)"),
                {p.empresa, p.dia, usuario.trimmed(),
                 comSenha ? QStringLiteral("S") : QStringLiteral("N"), doc});
    t.commit();
    return std::nullopt;
}

void reabreDia(db::Database& db, const QString& empresa, const QDate& dia) {
    db::Transaction t(db);
    db::lockForWriting(db, QStringLiteral("MANFECHAMENTO.") + empresa);
    const QString doc = db::toText(db::scalar(
        db, QStringLiteral("SELECT F_DOC FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
        {empresa, dia}));
    if (!doc.isEmpty()) {
        // The closing's movements carry its number twice (document and reference column).
        const QString deste = QStringLiteral(" WHERE M_EMP = ? AND M_DAT = ? AND M_DOC = ? AND "
                                             "M_DOC2 = ? AND M_TIP = '6'");
        db::Query q(db);
        q.exec(QStringLiteral("SELECT M_ALM, M_MAT, SUM(M_QTD), MAX(M_VAL) FROM ESTMOVIM") + deste +
                   QStringLiteral(" GROUP BY M_ALM, M_MAT"),
               {empresa, dia, doc, doc});
        struct Volta {
            QString almox, item;
            Fixed quantidade, custo;
        };
        QList<Volta> voltas;
        while (q.next())
            voltas.append({q.text(0), q.text(1), q.fixed(2), q.fixed(3)});
        q.finish();
        QStringList almoxarifados;
        for (const Volta& v : voltas) {
            baixaSaldoItem(db, v.almox, v.item, -v.quantidade, v.custo);
            if (!almoxarifados.contains(v.almox))
                almoxarifados << v.almox;
        }
        db::execute(db, QStringLiteral("DELETE FROM ESTMOVIM") + deste, {empresa, dia, doc, doc});
        // The header of the document: the warehouses of its movements, or (a day with nothing
        // issued) the one blank-vehicle header of that number and day.
        for (const QString& almox : almoxarifados)
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_ALM = ? AND "
                                       "S_DOC = ? AND S_TIP = '0' AND S_DAT = ?"),
                        {empresa, almox, doc, dia});
        if (almoxarifados.isEmpty())
            db::execute(db,
                        QStringLiteral("DELETE FROM ESTSAIDA WHERE S_EMP = ? AND S_DOC = ? AND "
                                       "S_TIP = '0' AND S_DAT = ? AND S_VAL = 0 AND NOT EXISTS "
                                       "(SELECT 1 FROM ESTMOVIM WHERE M_EMP = S_EMP AND M_ALM = "
                                       "S_ALM AND M_DOC = S_DOC)"),
                        {empresa, doc, dia});
    }
    db::execute(db, QStringLiteral("DELETE FROM MANFECHAMENTO WHERE F_EMP = ? AND F_DAT = ?"),
                {empresa, dia});
    t.commit();
}

} // namespace fuel
