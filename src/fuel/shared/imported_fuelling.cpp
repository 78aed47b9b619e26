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
    return {storedVehicleCode(c.veiculo), c.data, c.hora.trimmed(), c.odometro.toVariant()};
}

} // namespace

std::optional<Fixed> ultimaLeituraHodometro(db::Database& db, const QString& veiculo) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HFI FROM MANABAST WHERE A_CAR = ? AND (A_HIN >= 1 OR A_HFI >= "
                          "1) ORDER BY A_DAT DESC, A_SEQ DESC, A_EMP DESC LIMIT 1"),
           {storedVehicleCode(veiculo)});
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
    Fuelling a;
    a.A_ODI = l.litros;
    a.A_HIN = l.anterior;
    a.A_HFI = l.odometro;
    a.A_HKM = l.km;
    const std::optional<QString> coluna = columnExceeded(a);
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
        lockTank(db_, tanque);
        travados_.insert(tanque);
    }
    const KmMovement m{l.empresa, l.veiculo, QString(), l.km, l.odometro, l.anterior, l.litros, {}};
    if (const std::optional<QString> coluna =
            l.contadores ? counterExceeded(*l.contadores, m) : counterExceeded(db_, m)) {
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

    Fuelling a;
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
    a.A_ORI = ImportOrigin;
    a.A_HOR = l.hora;
    const QString diaVeiculo = l.empresa.trimmed() + u'|' + storedVehicleCode(l.veiculo) + u'|' +
                               l.competencia.toString(Qt::ISODate);
    const auto dado = sequencias_.constFind(diaVeiculo);
    bool inserido = false;
    if (dado != sequencias_.cend() && *dado < LastSequence) {
        // The day's lock is ours since that sequence was taken: the next one is free unless a
        // writer that does not take the lock wrote it; then it is read again.
        a.A_SEQ = *dado + 1;
        try {
            insertFuelling(db_, a);
            inserido = true;
        } catch (const db::DuplicateKey&) {
        }
    }
    if (!inserido) {
        const std::optional<int> seq = takeSequence(db_, l.empresa, l.veiculo, l.competencia);
        if (!seq) {
            // The key goes with it, so the fuelling is posted once its day has room.
            const QVariantList v = keyValues(l.chave);
            db::execute(db_, QStringLiteral("DELETE") + OndeChave,
                        {v.at(0), v.at(1), v.at(2), v.at(3)});
            return Resultado::SequencesExhausted;
        }
        a.A_SEQ = *seq;
        insertFuelling(db_, a);
    }
    sequencias_.insert(diaVeiculo, a.A_SEQ);
    if (l.movePlanoKm)
        postImportedPlanKm(db_, l.veiculo, l.km, l.odometro);
    const QString dia = tanque + u'|' + l.competencia.toString(Qt::ISODate);
    if (!dias_.contains(dia)) {
        createTankDay(db_, tanque, l.competencia, ImportOrigin);
        dias_.insert(dia);
    }
    moveTankIssue(db_, tanque, TankIssue::Vehicles, l.litros, l.competencia);
    postPump(db_, l.empresa, l.bomba, l.litros, l.competencia, ImportOrigin);
    postImportedVehicleKm(db_, l.veiculo, l.km, l.odometro, l.litros);
    if (l.km > Fixed())
        addComponentKm(db_, l.empresa, l.veiculo, l.km);
    return Resultado::Gravado;
}

} // namespace fuel
