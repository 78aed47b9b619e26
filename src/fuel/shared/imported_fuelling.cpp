#include "fuel/shared/imported_fuelling.h"

#include "db/column_fit.h"
#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/ledger.h"

namespace fuel {

namespace {

const QString OndeChave = QStringLiteral(
    " FROM MAN_INTEG_CHAVE WHERE IC_CAR = ? AND IC_DAT = ? AND IC_HOR = ? AND IC_HOD = CAST(? AS "
    "NUMERIC(15,4))");

QVariantList keyValues(const ChaveImportada& c) {
    return {codigoVeiculo(c.veiculo), c.data, c.hora.trimmed(), c.odometro.toVariant()};
}

} // namespace

std::optional<Fixed> ultimaLeituraHodometro(db::Database& db, const QString& veiculo) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HFI FROM MANABAST WHERE A_CAR = ? AND (A_HIN >= 1 OR A_HFI >= "
                          "1) ORDER BY A_DAT DESC, A_SEQ DESC, A_EMP DESC LIMIT 1"),
           {codigoVeiculo(veiculo)});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
}

bool jaImportado(db::Database& db, const ChaveImportada& chave) {
    const QVariantList v = keyValues(chave);
    return db::scalar(db, QStringLiteral("SELECT 1") + OndeChave,
                      {v.at(0), v.at(1), v.at(2), v.at(3)})
        .isValid();
}

std::optional<QString> activeVehicle(db::Database& db, const QString& company,
                                     const QString& code) {
    db::Query q(db);
    q.exec(
        QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' AND C_COD = ?"),
        {company, code});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

namespace {

// The message of the check that a quantity of the column fails.
QString recusaDaColuna(const QString& coluna) {
    if (coluna == QStringLiteral("A_ODI"))
        return LitrosIncoerente;
    if (coluna == QStringLiteral("A_HKM"))
        return KmIncoerente;
    return HodometroIncoerente;
}

} // namespace

std::optional<QString> foraDosLimites(const LancamentoImportado& l) {
    Abastecimento a;
    a.A_ODI = l.litros;
    a.A_HIN = l.anterior;
    a.A_HFI = l.odometro;
    a.A_HKM = l.km;
    const std::optional<QString> coluna = colunaExcedida(a);
    if (coluna == QStringLiteral("A_ODI") || coluna == QStringLiteral("A_HKM"))
        return recusaDaColuna(*coluna);
    // The key keeps the network's own odometer, which an import without odometers does not post.
    if (coluna || !db::fitsColumn(l.chave.odometro, QStringLiteral("MAN_INTEG_CHAVE"),
                                  QStringLiteral("IC_HOD")))
        return HodometroIncoerente;
    return std::nullopt;
}

PostagemImportada::Resultado PostagemImportada::grava(const LancamentoImportado& l) {
    try {
        return posta(l);
    } catch (...) {
        // The caller may roll this posting back to its savepoint, locks and day rows with it.
        valido_ = false;
        throw;
    }
}

PostagemImportada::Resultado PostagemImportada::posta(const LancamentoImportado& l) {
    if (!valido_ || !db_.inTransaction() || db_.epoch() != transacao_) {
        travados_.clear();
        dias_.clear();
        sequencias_.clear();
        transacao_ = db_.epoch();
        valido_ = db_.inTransaction();
    }
    const QString tanque = l.tanque.trimmed();
    // Tanks first, as every writer of the ledger does.
    if (!travados_.contains(tanque)) {
        travaTanque(db_, tanque);
        travados_.insert(tanque);
    }
    const MovimentoKm m{l.empresa,  l.veiculo,  QString(), l.km,
                        l.odometro, l.anterior, l.litros,  {}};
    if (const std::optional<QString> coluna =
            l.contadores ? contadorExcedido(*l.contadores, m) : contadorExcedido(db_, m)) {
        recusa_ = recusaDaColuna(*coluna);
        return Resultado::ForaDosLimites;
    }
    QVariantList key = keyValues(l.chave);
    key << l.empresa << l.competencia;
    if (!db::insertIfAbsent(db_, QStringLiteral("MAN_INTEG_CHAVE"),
                            {QStringLiteral("IC_CAR"), QStringLiteral("IC_DAT"),
                             QStringLiteral("IC_HOR"), QStringLiteral("IC_HOD"),
                             QStringLiteral("IC_EMP"), QStringLiteral("IC_CMP")},
                            key))
        return Resultado::JaImportado;

    Abastecimento a;
    a.A_EMP = l.empresa;
    a.A_DAT = l.competencia;
    a.A_DTA = l.tanque;
    a.A_DBO = l.bomba;
    a.A_RTA = l.tanqueReposicao;
    a.A_RBO = l.bombaReposicao;
    a.A_CAR = l.veiculo;
    a.A_ODI = l.litros;
    a.A_HIN = l.anterior;
    a.A_HFI = l.odometro;
    a.A_HKM = l.km;
    a.A_ORI = OrigemImportacao;
    a.A_HOR = l.hora;
    const QString diaVeiculo = l.empresa.trimmed() + u'|' + codigoVeiculo(l.veiculo) + u'|' +
                               l.competencia.toString(Qt::ISODate);
    const auto dado = sequencias_.constFind(diaVeiculo);
    bool inserido = false;
    if (dado != sequencias_.cend() && *dado < UltimaSequencia) {
        // The day's lock is ours since that sequence was taken: the next one is free unless a
        // writer that does not take the lock wrote it; then it is read again.
        a.A_SEQ = *dado + 1;
        try {
            insereAbastecimento(db_, a);
            inserido = true;
        } catch (const db::DuplicateKey&) {
        }
    }
    if (!inserido) {
        const std::optional<int> seq = tomaSequencia(db_, l.empresa, l.veiculo, l.competencia);
        if (!seq) {
            // The key goes with it, so the fuelling is posted once its day has room.
            const QVariantList v = keyValues(l.chave);
            db::execute(db_, QStringLiteral("DELETE") + OndeChave,
                        {v.at(0), v.at(1), v.at(2), v.at(3)});
            return Resultado::SequenciasEsgotadas;
        }
        a.A_SEQ = *seq;
        insereAbastecimento(db_, a);
    }
    sequencias_.insert(diaVeiculo, a.A_SEQ);
    if (l.movePlanoKm)
        lancaKmPlanoImportado(db_, l.veiculo, l.km, l.odometro);
    const QString dia = tanque + u'|' + l.competencia.toString(Qt::ISODate);
    if (!dias_.contains(dia)) {
        criaDiaTanque(db_, tanque, l.competencia, OrigemImportacao);
        dias_.insert(dia);
    }
    moveSaidaTanque(db_, tanque, SaidaTanque::Veiculos, l.litros, l.competencia);
    lancaBomba(db_, l.empresa, l.bomba, l.litros, l.competencia, OrigemImportacao);
    lancaKmVeiculoImportado(db_, l.veiculo, l.km, l.odometro, l.litros);
    if (l.km > Fixed())
        somaKmComponentes(db_, l.empresa, l.veiculo, l.km);
    return Resultado::Gravado;
}

} // namespace fuel
