#include "fuel/shared/fuelling.h"

#include "db/column_fit.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/writes.h"

#include <utility>
#include <vector>

namespace fuel {

namespace {

const QString Columns = QStringLiteral(
    "A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, A_SEQ, A_ODI, A_REP, A_CAM, A_HID, "
    "A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR, A_MOT, A_ARL");

// A bound amount inside an expression whose type the server cannot infer (CASE branches).
const QString Amount = QStringLiteral("CAST(? AS NUMERIC(15,4))");

// The service of a plan row, for the statements over MANKMSER.
const QString ServiceOfRow =
    QStringLiteral("SELECT 1 FROM MANSERVI S WHERE S.S_COD = MANKMSER.K_SER");

bool positive(const Fixed& f) {
    return f > Fixed();
}

void readWorkList(db::Database& db, const QString& empresa, const QString& veiculo,
                  WorkList* lista) {
    if (!lista)
        return;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K.K_SER, S.S_CAR, K.K_UEX FROM MANKMSER K JOIN MANSERVI S "
                          "ON S.S_COD = K.K_SER WHERE K.K_EMP = ? AND K.K_CAR = ? "
                          "ORDER BY K.K_SER"),
           {empresa, storedVehicleCode(veiculo)});
    while (q.next()) {
        const QString car = q.text(1).trimmed();
        const QDate uex = q.date(2);
        *lista << q.text(0) + u' ' + (car.isEmpty() ? QStringLiteral("M") : car.left(1)) + u' ' +
                      (uex.isValid() ? uex.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
}

// The rule over the plan's services: the "U" services never executed take `odometro`, the
// others add `km`, rows without a service stay. An empty `empresa` means the vehicle's rows in
// every company.
void moveServicos(db::Database& db, const QString& empresa, const QString& veiculo, const Fixed& km,
                  const Fixed& odometro) {
    const QString single = QStringLiteral("K_UEX IS NULL AND EXISTS (") + ServiceOfRow +
                           QStringLiteral(" AND S.S_CAR = 'U')");
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANKMSER SET K_KM = CASE WHEN ") + single +
              QStringLiteral(" THEN ") + Amount + QStringLiteral(" ELSE COALESCE(K_KM, 0) + ") +
              Amount + QStringLiteral(" END WHERE K_CAR = ? AND EXISTS (") + ServiceOfRow +
              QStringLiteral(" AND (S.S_CAR IS NULL OR S.S_CAR <> 'U' OR MANKMSER.K_UEX IS "
                             "NULL))") +
              (empresa.isEmpty() ? QString() : QStringLiteral(" AND K_EMP = ?")));
    q.bindAll({odometro.toVariant(), km.toVariant(), storedVehicleCode(veiculo)});
    if (!empresa.isEmpty())
        q.bind(empresa);
    q.exec();
}

// The km plan of one vehicle. With a final odometer the "U" services never executed take
// `odometro` and the others add `km`; rows without a service stay as they are.
void movePlano(db::Database& db, const QString& empresa, const QString& veiculo, const Fixed& km,
               const Fixed& hodometroFinal, const Fixed& odometro, WorkList* lista) {
    if (hodometroFinal.isZero()) {
        addPlanKm(db, empresa, veiculo, km);
        return;
    }
    readWorkList(db, empresa, veiculo, lista);
    moveServicos(db, empresa, veiculo, km, odometro);
}

void moveVeiculo(db::Database& db, const QString& veiculo, const Fixed& km,
                 const std::optional<Fixed>& odometro, const Fixed& diesel,
                 const Fixed& reposicao) {
    // C_MCA holds whole litres: round here so both servers store the same number.
    const Fixed litros = diesel.rounded(0);
    db::Query q(db);
    if (odometro) {
        q.exec(QStringLiteral("UPDATE MANCARRO SET C_KM = ?, C_MCA = COALESCE(C_MCA, 0) + ?, "
                              "C_MME = COALESCE(C_MME, 0) + ? WHERE C_COD = ?"),
               {odometro->toVariant(), litros.toVariant(), reposicao.toVariant(),
                storedVehicleCode(veiculo)});
        return;
    }
    q.exec(QStringLiteral("UPDATE MANCARRO SET C_KM = COALESCE(C_KM, 0) + ?, C_MCA = "
                          "COALESCE(C_MCA, 0) + ?, C_MME = COALESCE(C_MME, 0) + ? WHERE C_COD = ?"),
           {km.toVariant(), litros.toVariant(), reposicao.toVariant(), storedVehicleCode(veiculo)});
}

bool movesVehicle(const KmMovement& m) {
    return positive(m.diesel) || positive(m.km) || positive(m.topUp);
}

} // namespace

QString storedVehicleCode(const QString& code) {
    return code.trimmed().leftJustified(8, u' ', true);
}

std::optional<int> takeSequence(db::Database& db, const QString& empresa, const QString& veiculo,
                                const QDate& dia) {
    const QString car = storedVehicleCode(veiculo);
    const QString escopo = car + u'|' + dia.toString(Qt::ISODate);
    const std::optional<qint64> seq =
        empresa.isEmpty() ? db::takeNumber(db, QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"),
                                           QStringLiteral("A_DAT = ? AND A_CAR = ?"), {dia, car},
                                           escopo, LastSequence)
                          : db::takeNumber(db, QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"),
                                           QStringLiteral("A_EMP = ? AND A_DAT = ? AND A_CAR = ?"),
                                           {empresa, dia, car}, escopo, LastSequence);
    if (!seq)
        return std::nullopt;
    return int(*seq);
}

QString SequencesExhausted() {
    return db::numbersExhausted(QStringLiteral("Sequência de abastecimentos do veículo no dia"),
                                LastSequence);
}

std::optional<Fuelling> readFuelling(db::Database& db, const QString& empresa, const QDate& dia,
                                     const QString& veiculo, int seq) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + Columns +
               QStringLiteral(" FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND "
                              "A_SEQ = ?"),
           {empresa, dia, storedVehicleCode(veiculo), seq});
    if (!q.next())
        return std::nullopt;
    Fuelling a;
    a.A_EMP = q.text(0);
    a.A_DAT = q.date(1);
    a.A_TAB = q.text(2);
    a.A_DTA = q.text(3);
    a.A_DBO = q.text(4);
    a.A_RTA = q.text(5);
    a.A_RBO = q.text(6);
    a.A_CAR = q.text(7);
    a.A_SEQ = int(q.integer(8));
    a.A_ODI = q.fixed(9);
    a.A_REP = q.fixed(10);
    a.A_CAM = q.fixed(11);
    a.A_HID = q.fixed(12);
    a.A_FRE = q.fixed(13);
    a.A_DIF = q.fixed(14);
    a.A_GRA = q.fixed(15);
    a.A_HIN = q.fixed(16);
    a.A_HFI = q.fixed(17);
    a.A_HKM = q.fixed(18);
    a.A_ORI = q.text(19);
    a.A_HOR = q.value(20).toString(); // "  :  " keeps its blanks
    a.A_MOT = q.text(21);
    a.A_ARL = q.fixed(22);
    return a;
}

void insertFuelling(db::Database& db, const Fuelling& a) {
    db::Query q(db);
    // A key taken meanwhile is told without failing the statement, so the caller's transaction
    // can still be rolled back cleanly and the save retried.
    q.prepare(QStringLiteral("INSERT INTO MANABAST (") + Columns +
              QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?)") +
              db::keepExistingRow(db.dialect()));
    q.bindAll({a.A_EMP.trimmed(), a.A_DAT, a.A_TAB, a.A_DTA.trimmed(), a.A_DBO.trimmed(),
               a.A_RTA.trimmed(), a.A_RBO.trimmed(), storedVehicleCode(a.A_CAR), a.A_SEQ});
    for (const Fixed& f :
         {a.A_ODI, a.A_REP, a.A_CAM, a.A_HID, a.A_FRE, a.A_DIF, a.A_GRA, a.A_HIN, a.A_HFI, a.A_HKM})
        q.bind(f);
    q.bindAll({a.A_ORI, a.A_HOR, a.A_MOT.trimmed()});
    q.bind(a.A_ARL);
    if (db::insertKeepingExisting(db, q) == 0)
        throw db::DuplicateKey(db::ErrorKind::DuplicateKey,
                               QStringLiteral("MANABAST: chave já gravada"));
}

int removeFuelling(db::Database& db, const QString& empresa, const QDate& dia,
                   const QString& veiculo, int seq) {
    db::Query q(db);
    q.exec(QStringLiteral(
               "DELETE FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND A_SEQ = ?"),
           {empresa, dia, storedVehicleCode(veiculo), seq});
    return q.rowsAffected();
}

KmMovement KmMovement::ofFuelling(const Fuelling& a, const QString& carreta) {
    return {a.A_EMP, a.A_CAR, carreta, a.A_HKM, a.A_HFI, a.A_HIN, a.A_ODI, a.A_REP};
}

QString postedTrailer(const HitchedTrailer& t) {
    return t.hitching ? t.code.trimmed() : QString();
}

void postPlanKm(db::Database& db, const KmMovement& m, WorkList* lista) {
    if (!positive(m.km))
        return;
    movePlano(db, m.company, m.vehicle, m.km, m.finalOdometer, m.finalOdometer, lista);
    if (!m.trailer.trimmed().isEmpty())
        movePlano(db, m.company, m.trailer, m.km, m.finalOdometer, m.finalOdometer, lista);
}

void postVehicleKm(db::Database& db, const KmMovement& m) {
    if (!movesVehicle(m))
        return;
    moveVeiculo(db, m.vehicle, m.km,
                positive(m.finalOdometer) ? std::optional<Fixed>(m.finalOdometer) : std::nullopt,
                m.diesel, m.topUp);
    if (!m.trailer.trimmed().isEmpty())
        moveVeiculo(db, m.trailer, m.km, std::nullopt, m.diesel, m.topUp);
}

void postComponentKm(db::Database& db, const KmMovement& m) {
    if (positive(m.km))
        addComponentKm(db, m.company, m.vehicle, m.km);
}

void postKm(db::Database& db, const KmMovement& m, WorkList* lista) {
    postPlanKm(db, m, lista);
    postVehicleKm(db, m);
    postComponentKm(db, m);
}

void reverseVehicleKm(db::Database& db, const KmMovement& m) {
    if (!movesVehicle(m))
        return;
    moveVeiculo(db, m.vehicle, -m.km, std::nullopt, -m.diesel, -m.topUp);
    if (!m.trailer.trimmed().isEmpty())
        moveVeiculo(db, m.trailer, -m.km, std::nullopt, -m.diesel, -m.topUp);
}

void reversePlanKm(db::Database& db, const KmMovement& m, WorkList* lista) {
    if (!positive(m.km))
        return;
    movePlano(db, m.company, m.vehicle, -m.km, m.finalOdometer, m.initialOdometer, lista);
    if (!m.trailer.trimmed().isEmpty())
        movePlano(db, m.company, m.trailer, -m.km, m.finalOdometer, m.initialOdometer, lista);
}

void reverseComponentKm(db::Database& db, const KmMovement& m) {
    if (positive(m.km))
        addComponentKm(db, m.company, m.vehicle, -m.km);
}

void reverseKm(db::Database& db, const KmMovement& m, WorkList* lista) {
    reversePlanKm(db, m, lista);
    reverseVehicleKm(db, m);
    reverseComponentKm(db, m);
}

void postImportedPlanKm(db::Database& db, const QString& veiculo, const Fixed& km,
                        const Fixed& odometro) {
    moveServicos(db, QString(), veiculo, km, odometro);
}

void postImportedVehicleKm(db::Database& db, const QString& veiculo, const Fixed& km,
                           const Fixed& odometro, const Fixed& litros) {
    moveVeiculo(db, veiculo, km, positive(odometro) ? std::optional<Fixed>(odometro) : std::nullopt,
                litros, Fixed());
}

void addPlanKm(db::Database& db, const QString& empresa, const QString& veiculo, const Fixed& km) {
    db::execute(db,
                QStringLiteral("UPDATE MANKMSER SET K_KM = COALESCE(K_KM, 0) + ? WHERE K_EMP = ? "
                               "AND K_CAR = ?"),
                {km.toVariant(), empresa, storedVehicleCode(veiculo)});
}

void addComponentKm(db::Database& db, const QString& empresa, const QString& veiculo,
                    const Fixed& km) {
    db::execute(
        db,
        QStringLiteral("UPDATE MANMOTOR SET M_KM = COALESCE(M_KM, 0) + ?, M_KR = "
                       "COALESCE(M_KR, 0) + ?, M_KT = COALESCE(M_KT, 0) + ? WHERE "
                       "M_EMP = ? AND M_CON = 1 AND M_CAR = ?"),
        {km.toVariant(), km.toVariant(), km.toVariant(), empresa, storedVehicleCode(veiculo)});
}

void addVehicleKm(db::Database& db, const QString& veiculo, const Fixed& km) {
    db::execute(db,
                QStringLiteral("UPDATE MANCARRO SET C_KM = COALESCE(C_KM, 0) + ? WHERE C_COD = ?"),
                {km.toVariant(), storedVehicleCode(veiculo)});
}

std::optional<QString> columnExceeded(const Fuelling& a) {
    struct Quantidade {
        Fixed Fuelling::*valor;
        const char* coluna;
        std::vector<std::pair<const char*, const char*>> destinos;
    };
    static const Quantidade quantidades[] = {
        {&Fuelling::A_ODI,
         "A_ODI",
         {{"MANCARRO", "C_MCA"}, {"MANMOVTA", "M_CAR"}, {"MANMOVBO", "M_CAR"}}},
        {&Fuelling::A_REP,
         "A_REP",
         {{"MANCARRO", "C_MME"}, {"MANMOVTA", "M_CAR"}, {"MANMOVBO", "M_CAR"}}},
        {&Fuelling::A_CAM, "A_CAM", {}},
        {&Fuelling::A_HID, "A_HID", {}},
        {&Fuelling::A_FRE, "A_FRE", {}},
        {&Fuelling::A_DIF, "A_DIF", {}},
        {&Fuelling::A_GRA, "A_GRA", {}},
        {&Fuelling::A_ARL, "A_ARL", {}},
        {&Fuelling::A_HIN, "A_HIN", {}},
        {&Fuelling::A_HFI,
         "A_HFI",
         {{"MANCARRO", "C_KM"}, {"MANKMSER", "K_KM"}, {"MAN_INTEG_CHAVE", "IC_HOD"}}},
        {&Fuelling::A_HKM,
         "A_HKM",
         {{"MANCARRO", "C_KM"}, {"MANMOTOR", "M_KM"}, {"MANKMSER", "K_KM"}}},
    };
    for (const Quantidade& q : quantidades) {
        const Fixed& v = a.*q.valor;
        bool cabe = db::fitsColumn(v, QStringLiteral("MANABAST"), QString::fromLatin1(q.coluna));
        for (const auto& [tabela, coluna] : q.destinos)
            cabe =
                cabe && db::fitsColumn(v, QString::fromLatin1(tabela), QString::fromLatin1(coluna));
        if (!cabe)
            return QString::fromLatin1(q.coluna);
    }
    return std::nullopt;
}

namespace {

struct Acrescimos {
    Fixed km, litros, reposicao;
};

// What the posting adds to the counters: only positive quantities move them.
Acrescimos acrescimos(const KmMovement& m) {
    return {positive(m.km) ? m.km : Fixed(), positive(m.diesel) ? m.diesel.rounded(0) : Fixed(),
            positive(m.topUp) ? m.topUp : Fixed()};
}

} // namespace

namespace {

// The counter columns over the vehicle `car` and the trailer `carreta` (SQL expressions: a bound
// value or a column of the caller's statement).
QString colunasDosContadores(const QString& car, const QString& carreta) {
    QStringList colunas;
    for (const char* c : {"C_KM", "C_MCA", "C_MME"})
        colunas << QStringLiteral("(SELECT MAX(%1) FROM MANCARRO WHERE C_COD IN (%2, %3))")
                       .arg(QLatin1String(c), car, carreta);
    colunas << QStringLiteral("(SELECT MAX(K_KM) FROM MANKMSER WHERE K_CAR IN (%1, %2))")
                   .arg(car, carreta);
    for (const char* c : {"M_KM", "M_KR", "M_KT"})
        colunas << QStringLiteral("(SELECT MAX(%1) FROM MANMOTOR WHERE M_CON = 1 AND M_CAR = %2)")
                       .arg(QLatin1String(c), car);
    return colunas.join(QStringLiteral(", "));
}

} // namespace

CounterRead counterRead(const KmMovement& m) {
    const QString car = storedVehicleCode(m.vehicle);
    const QString carreta = m.trailer.trimmed().isEmpty() ? car : storedVehicleCode(m.trailer);
    CounterRead l;
    l.columns = colunasDosContadores(QStringLiteral("?"), QStringLiteral("?"));
    for (int i = 0; i < 4; ++i)
        l.values << car << carreta;
    for (int i = 0; i < 3; ++i)
        l.values << car;
    return l;
}

QString counterColumns(const QString& codigo) {
    return colunasDosContadores(codigo, codigo);
}

std::optional<QString> counterExceeded(const db::Query& q, int primeira, const KmMovement& m) {
    QVariantList lidos;
    for (int i = 0; i < CounterColumnCount; ++i)
        lidos << q.value(primeira + i);
    return counterExceeded(lidos, m);
}

std::optional<QString> counterExceeded(const QVariantList& lidos, const KmMovement& m) {
    const Acrescimos a = acrescimos(m);
    struct Contador {
        const Fixed& acrescimo;
        const char* tabela;
        const char* coluna;
        const char* origem;
    };
    // In the order of counterRead' columns.
    const Contador contadores[] = {
        {a.km, "MANCARRO", "C_KM", "A_HKM"},         {a.litros, "MANCARRO", "C_MCA", "A_ODI"},
        {a.reposicao, "MANCARRO", "C_MME", "A_REP"}, {a.km, "MANKMSER", "K_KM", "A_HKM"},
        {a.km, "MANMOTOR", "M_KM", "A_HKM"},         {a.km, "MANMOTOR", "M_KR", "A_HKM"},
        {a.km, "MANMOTOR", "M_KT", "A_HKM"},
    };
    // The litres first: the counter that real use outgrows.
    for (const int i : {1, 2, 0, 3, 4, 5, 6}) {
        const Contador& c = contadores[i];
        const QVariant lido = lidos.value(i);
        if (c.acrescimo.isZero() || lido.isNull())
            continue;
        bool cabe = false;
        try {
            cabe = db::fitsColumn(Fixed::fromVariant(lido) + c.acrescimo,
                                  QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna));
        } catch (const FixedOverflow&) {
        }
        if (!cabe)
            return QString::fromLatin1(c.origem);
    }
    return std::nullopt;
}

std::optional<QString> counterExceeded(db::Database& db, const KmMovement& m) {
    const Acrescimos a = acrescimos(m);
    if (a.km.isZero() && a.litros.isZero() && a.reposicao.isZero())
        return std::nullopt;
    const CounterRead l = counterRead(m);
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + l.columns);
    for (const QVariant& v : l.values)
        q.bind(v);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return counterExceeded(q, 0, m);
}

} // namespace fuel
