/*
 * Posts imported fuellings and answers whether one was posted before. gravaImportado first claims
 * the fuelling's key in MAN_INTEG_CHAVE, then inserts the row and carries its litres and km to the
 * tank, pump, vehicle and components. It opens no transaction itself, so the caller's must cover
 * the whole call for key and postings to stand or fall together.
 */
#include "fuel/imported_fuelling.h"

#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "fuel/fuelling.h"
#include "fuel/fuelling_entry.h"
#include "fuel/ledger.h"

namespace fuel {

namespace {

// The look-up and the insert both build the key here, so the vehicle code and time are normalised
// alike and a repeat is recognised.
QVariantList keyValues(const ChaveImportada& c) {
    return {codigoVeiculo(c.veiculo), c.data, c.hora.trimmed(), c.odometro.toVariant()};
}

} // namespace

// Latest means by date, then sequence, then company code. A row that qualifies by its initial
// odometer alone still returns its final one, which may be below 1.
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
    // The cast compares the odometer as a number with four decimals, however the value was bound.
    return db::scalar(
               db,
               QStringLiteral("SELECT 1 FROM MAN_INTEG_CHAVE WHERE IC_CAR = ? AND IC_DAT = ? "
                              "AND IC_HOR = ? AND IC_HOD = CAST(? AS NUMERIC(15,4))"),
               {v.at(0), v.at(1), v.at(2), v.at(3)})
        .isValid();
}

bool gravaImportado(db::Database& db, const LancamentoImportado& l) {
    // Tanks first, as every writer of the ledger does.
    travaTanque(db, l.tanque);
    QVariantList key = keyValues(l.chave);
    // Company and competence date are stored with the key but jaImportado does not compare them,
    // so the same fuelling under another date still counts as imported.
    key << l.empresa << l.competencia;
    if (!db::insertIfAbsent(db, QStringLiteral("MAN_INTEG_CHAVE"),
                            {QStringLiteral("IC_CAR"), QStringLiteral("IC_DAT"),
                             QStringLiteral("IC_HOR"), QStringLiteral("IC_HOD"),
                             QStringLiteral("IC_EMP"), QStringLiteral("IC_CMP")},
                            key))
        return false;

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
    // The insert leaves a clash unfailed, so another workstation's sequence taken meanwhile
    // moves this one on without losing the transaction.
    for (int attempt = 0;; ++attempt) {
        // The sequence is read again on each attempt, since the clash means the previous number is
        // taken. The 21st clash in a row is thrown to the caller.
        a.A_SEQ = proximaSequencia(db, a.A_EMP, a.A_CAR, a.A_DAT);
        try {
            insereAbastecimento(db, a);
            break;
        } catch (const db::DuplicateKey&) {
            if (attempt >= 20)
                throw;
        }
    }
    if (l.movePlanoKm)
        lancaKmPlanoImportado(db, l.veiculo, l.km, l.odometro);
    lancaSaidaTanque(db, l.tanque, SaidaTanque::Veiculos, l.litros, l.competencia,
                     OrigemImportacao);
    lancaBomba(db, l.empresa, l.bomba, l.litros, l.competencia, OrigemImportacao);
    lancaKmVeiculoImportado(db, l.veiculo, l.km, l.odometro, l.litros);
    // Zero or negative km adds nothing to the components, though the vehicle posting above still
    // runs.
    if (l.km > Fixed())
        somaKmComponentes(db, l.empresa, l.veiculo, l.km);
    return true;
}

} // namespace fuel
