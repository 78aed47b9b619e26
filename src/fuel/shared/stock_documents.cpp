#include "fuel/shared/stock_documents.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "db/writes.h"

#include <stdexcept>

namespace fuel {

namespace {

const QString Blank8 = QString(8, u' ');
const QString Blank4 = QString(4, u' ');

QString orBlank(const QString& text, const QString& blank) {
    return text.trimmed().isEmpty() ? blank : text.trimmed();
}

} // namespace

void travaSerie(db::Database& db, const QString& empresa, const QString& almox) {
    db::lockForWriting(db, QStringLiteral("ESTSAIDA.") + empresa + u'.' + almox.trimmed());
}

QString proximoDocumento(db::Database& db, const QString& empresa, const QString& almox) {
    travaSerie(db, empresa, almox);
    const QVariant maior = db::scalar(
        db,
        QStringLiteral("SELECT MAX(S_DOC) FROM ESTSAIDA WHERE S_EMP = ? AND S_ALM = ? AND "
                       "S_TIP = '0' AND SUBSTR(S_DOC, 1, 1) <> '_'"),
        {empresa, almox.trimmed()});
    qint64 numero = 0;
    const QString texto = db::toText(maior).trimmed();
    if (!texto.isEmpty()) {
        bool ok = false;
        numero = texto.toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(
                QStringLiteral("Número de documento não numérico em ESTSAIDA: %1")
                    .arg(texto)
                    .toStdString());
    }
    return generic::preenche_zeros(QString::number(numero + 1), 10);
}

void gravaCabecalho(db::Database& db, const QString& empresa, const CabecalhoSaida& c) {
    db::execute(db,
                QStringLiteral("INSERT INTO ESTSAIDA (S_EMP, S_ALM, S_DAT, S_DOC, S_REF, S_CAR, "
                               "S_CCU, S_VAL, S_TIP, S_STA, S_REQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                               "'0', 'A', ?)"),
                {empresa, c.almox.trimmed(), c.dia, c.documento, QString(10, u' '),
                 orBlank(c.veiculo, Blank8), orBlank(c.centroCusto, Blank4), c.valor.toVariant(),
                 c.requisitante.trimmed()});
}

void gravaMovimento(db::Database& db, const QString& empresa, const MovimentoSaida& m) {
    db::Query q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO ESTMOVIM (M_EMP, M_ALM, M_DAT, M_FOR, M_DOC, M_TIP, M_MAT, M_QTD, M_VAL, "
        "M_CCU, M_OSE, M_CAR, M_NU1, M_NU2, M_STA, M_NU3, M_NU4, M_REQ, M_DGR, M_MTM, M_TX1, "
        "M_TX2, M_SAN, M_NU5, M_DOC2, M_TX3, M_NU6, M_TX4, M_TX5, M_TX6, M_NU7, M_NU8, M_NU9, "
        "M_TX7, M_NU10, M_NU11, M_NU12, M_TX8, M_NU13, M_NU14, M_NU15) VALUES (?, ?, ?, ?, ?, "
        "'6', ?, ?, ?, ?, ?, ?, 0, 0, 'A', 0, 0, ?, ?, '', '', '', ?, 0, ?, '', 0, '', '', '', 0, "
        "0, 0, '', 0, 0, 0, '', 0, 0, 0)"));
    q.bindAll({empresa, m.almox.trimmed(), m.dia, m.requisitante.trimmed(), m.documento, m.item,
               m.quantidade.toVariant(), m.custo.toVariant(), orBlank(m.centroCusto, Blank4),
               QString(10, u' '), orBlank(m.veiculo, Blank8), m.requisitante.trimmed(),
               Clock::today(), m.saldoAnterior.toVariant(), m.docFechamento});
    q.exec();
}

void baixaSaldoItem(db::Database& db, const QString& almox, const QString& item,
                    const Fixed& quantidade, const Fixed& custo) {
    db::execute(
        db,
        QStringLiteral("UPDATE ESTITEM SET IE_SA = COALESCE(IE_SA, 0) - CAST(? AS "
                       "NUMERIC(15,4)), IE_SF = ROUND((COALESCE(IE_SA, 0) - CAST(? AS "
                       "NUMERIC(15,4))) * CAST(? AS NUMERIC(15,4)), 4) WHERE IE_AL = ? AND "
                       "IE_CO = ?"),
        {quantidade.toVariant(), quantidade.toVariant(), custo.toVariant(), almox.trimmed(), item});
}

std::optional<SaldoItem> leSaldoItem(db::Database& db, const QString& almox, const QString& item) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT IE_SA, IE_PM, IE_UC FROM ESTITEM WHERE IE_AL = ? AND IE_CO = ?"),
           {almox.trimmed(), item});
    if (!q.next())
        return std::nullopt;
    return SaldoItem{q.fixed(0), q.fixed(1), q.fixed(2)};
}

std::optional<SaldoItem> travaSaldoItem(db::Database& db, const QString& almox,
                                        const QString& item) {
    db::lockRows(db, QStringLiteral("ESTITEM"), QStringLiteral("IE_AL = ? AND IE_CO = ?"),
                 {almox.trimmed(), item});
    return leSaldoItem(db, almox, item);
}

QString baseDeCusto(db::Database& db, const QString& empresa) {
    return db::toText(
        db::scalar(db, QStringLiteral("SELECT E_SFC FROM CTBPARA2 WHERE C_COD = ?"), {empresa}));
}

} // namespace fuel
