/*
 * Stores, reads and deletes the fuelling rows and moves the running counters a fuelling feeds,
 * forwards when it is posted and backwards when it is taken back. A KmMovement carries the
 * amounts: the posting and reversal steps pass it to a few shared helpers that build one UPDATE
 * each for the km plan, the vehicle or the components. Vehicle codes are brought to their stored
 * form before they are bound, so row keys, counters and sequence locks agree. The checks at the
 * end judge whether amounts and resulting counters fit their columns, and belong before the first
 * write of the transaction.
 */
#include "fuel/shared/fuelling.h"

#include "db/column_fit.h"
#include "db/counters.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/writes.h"
#include "fuel/shared/amounts.h"

#include <utility>
#include <vector>

namespace fuel {

namespace {

// The order is a contract: readFuelling picks these 23 columns by position, 0 to 22, and
// insertFuelling binds its values in the same order. A column added or moved here must be moved in
// both, and in the count of placeholders.
const QString Columns = QStringLiteral(
    "A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, A_SEQ, A_ODI, A_REP, A_CAM, A_HID, "
    "A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR, A_MOT, A_ARL");

// A bound amount inside an expression whose type the server cannot infer (CASE branches).

// The service of a plan row, for the statements over MANKMSER.
const QString ServiceOfRow =
    QStringLiteral("SELECT 1 FROM MANSERVI S WHERE S.S_COD = MANKMSER.K_SER");

// Appends to the list without clearing it, so when a trailer is posted too its lines follow the
// vehicle's. The inner join leaves out plan rows whose service is missing.
void readWorkList(db::Database& db, const QString& company, const QString& vehicle,
                  WorkList* workList) {
    // Without a list to fill the query is not run at all.
    if (!workList)
        return;
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT K.K_SER, S.S_CAR, K.K_UEX FROM MANKMSER K JOIN MANSERVI S "
                             "ON S.S_COD = K.K_SER WHERE K.K_EMP = ? AND K.K_CAR = ? "
                             "ORDER BY K.K_SER"));
    // Read once to its end: a scrollable result would keep a copy of every row of the plan, which
    // cost the posting more than reading them.
    q.raw().setForwardOnly(true);
    q.bind(company).bind(storedVehicleCode(vehicle)).exec();
    // Each line made in one piece, its date written digit by digit: a vehicle has a line per
    // service, and every save reads them all.
    const auto twoDigits = [](QString& line, int n) {
        // Right for 0 to 99 only: 7 gives "07", 31 gives "31".
        line += QChar(u'0' + n / 10);
        line += QChar(u'0' + n % 10);
    };
    while (q.next()) {
        const QString service = q.text(0);
        const QString car = q.text(1);
        const QStringView kind = QStringView(car).trimmed();
        const QDate lastExecution = q.date(2);
        QString line;
        // The 13 are a blank, the kind letter, a blank and the ten characters of dd/mm/yyyy, so
        // the line grows without a second allocation.
        line.reserve(service.size() + 13);
        line += service;
        line += u' ';
        // Only the first letter of the trimmed kind is kept; a blank kind counts as "M".
        line += kind.isEmpty() ? QChar(u'M') : kind.front();
        line += u' ';
        // The quick path writes exactly four year digits. Other valid years go through toString,
        // and an invalid date adds nothing, so the line then ends in the blank after the kind
        // letter.
        if (lastExecution.isValid() && lastExecution.year() >= 1000 &&
            lastExecution.year() <= 9999) {
            twoDigits(line, lastExecution.day());
            line += u'/';
            twoDigits(line, lastExecution.month());
            line += u'/';
            // The year goes out as two pairs: 2024 gives 20, then 24.
            twoDigits(line, lastExecution.year() / 100);
            twoDigits(line, lastExecution.year() % 100);
        } else if (lastExecution.isValid()) {
            line += lastExecution.toString(QStringLiteral("dd/MM/yyyy"));
        }
        *workList << std::move(line);
    }
}

// The rule over the plan's services: the "U" services never executed take `odometer`, the
// others add `km`, rows without a service stay. An empty `company` means the vehicle's rows in
// every company.
void moveServices(db::Database& db, const QString& company, const QString& vehicle, const Fixed& km,
                  const Fixed& odometer) {
    // ServiceOfRow stops inside its WHERE, so the condition on S_CAR is appended and the
    // parenthesis closed here. This test picks the rows that are set to the odometer instead of
    // added to.
    const QString single = QStringLiteral("K_UEX IS NULL AND EXISTS (") + ServiceOfRow +
                           QStringLiteral(" AND S.S_CAR = 'U')");
    // Leaves out "U" services already executed and rows without a service. The IS NULL test is
    // needed because in SQL a null S_CAR makes <> 'U' unknown, which would drop the row.
    QString where = QStringLiteral("K_CAR = ? AND EXISTS (") + ServiceOfRow +
                    QStringLiteral(" AND (S.S_CAR IS NULL OR S.S_CAR <> 'U' OR MANKMSER.K_UEX IS "
                                   "NULL))");
    QVariantList whereValues{storedVehicleCode(vehicle)};
    // The company condition goes last so that its value can simply be appended after the
    // vehicle's.
    if (!company.isEmpty()) {
        where += QStringLiteral(" AND K_EMP = ?");
        whereValues << company;
    }
    // The values follow the order of the amounts in the text: odometer for THEN, km for ELSE. With
    // km 250 and odometer 1300, a never executed "U" row becomes 1300 and another row at 5000
    // becomes 5250; a null K_KM counts as 0.
    db::updateCounters(db, QStringLiteral("MANKMSER"),
                       {{QStringLiteral("K_KM"),
                         QStringLiteral("CASE WHEN ") + single + QStringLiteral(" THEN ") +
                             db::BoundNumber + QStringLiteral(" ELSE COALESCE(K_KM, 0) + ") +
                             db::BoundNumber + QStringLiteral(" END"),
                         {odometer.toVariant(), km.toVariant()}}},
                       where, whereValues);
}

// The km plan of one vehicle. With a final odometer the "U" services never executed take
// `odometer` and the others add `km`; rows without a service stay as they are.
void movePlan(db::Database& db, const QString& company, const QString& vehicle, const Fixed& km,
              const Fixed& finalOdometer, const Fixed& odometer, WorkList* workList) {
    // The final odometer only chooses the rule, while `odometer` is the value written; a reversal
    // passes different values for the two. On this branch each plan row of the vehicle in the
    // company takes km, executed "U" services and rows without a service included, and no work
    // list is read.
    if (finalOdometer.isZero()) {
        addPlanKm(db, company, vehicle, km);
        return;
    }
    readWorkList(db, company, vehicle, workList);
    moveServices(db, company, vehicle, km, odometer);
}

// An `odometer` replaces C_KM and `km` is then ignored; without one, km is added. Negative amounts
// are how a reversal uses the same code.
void moveVehicle(db::Database& db, const QString& vehicle, const Fixed& km,
                 const std::optional<Fixed>& odometer, const Fixed& diesel, const Fixed& topUp) {
    // C_MCA holds whole litres: round here so both servers store the same number.
    const Fixed litres = diesel.rounded(0);
    // The three counters change in one update of the row, found by vehicle code without a company.
    db::updateCounters(
        db, QStringLiteral("MANCARRO"),
        {odometer
             ? db::CounterValue{QStringLiteral("C_KM"), db::BoundNumber, {odometer->toVariant()}}
             : db::addedTo(QStringLiteral("C_KM"), km),
         db::addedTo(QStringLiteral("C_MCA"), litres), db::addedTo(QStringLiteral("C_MME"), topUp)},
        QStringLiteral("C_COD = ?"), {storedVehicleCode(vehicle)});
}

// One positive amount is enough, and the caller then passes on all three. Posting and reversal
// share this test on the unnegated amounts, so a movement that was skipped when posted is skipped
// when reversed.
bool movesVehicle(const KmMovement& m) {
    return positive(m.diesel) || positive(m.km) || positive(m.topUp);
}

} // namespace

// The last argument also cuts longer codes: "AB12" gets four blanks, a nine-character code loses
// its ninth, and an empty code becomes eight blanks. Outer blanks go first, so they do not use up
// the width.
QString storedVehicleCode(const QString& code) {
    return code.trimmed().leftJustified(8, u' ', true);
}

namespace {

// The series of the fuellings' sequences: a vehicle's day within the day's.
db::NumberScope sequenceScope(const QString& vehicle, const QDate& day) {
    // The company is not part of the scope, so numbering the same vehicle and day in two companies
    // meets on the same scope.
    return {storedVehicleCode(vehicle), db::dayNumber(day)};
}

} // namespace

QList<db::LockRequest> sequenceLocks(db::Database& db, const QString& vehicle, const QDate& day) {
    // Built from the same table, column and scope as takeSequence, so the locks taken beforehand
    // are those of the numbering itself.
    return db::numberingLocks(db, QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"),
                              sequenceScope(vehicle, day));
}

// Names the series by the day alone, without a vehicle, which is why it covers the day's fuellings
// of all vehicles.
db::LockRequest daySequencesLock(const QDate& day) {
    return {
        db::seriesLock(QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"), db::dayNumber(day))};
}

std::optional<int> takeSequence(db::Database& db, const QString& company, const QString& vehicle,
                                const QDate& day) {
    const QString car = storedVehicleCode(vehicle);
    const db::NumberScope scope = sequenceScope(vehicle, day);
    // The condition and its values change together: an empty company drops A_EMP from both, so the
    // number is then sought among the vehicle's rows of that day in every company. The scope stays
    // the same in both cases.
    const std::optional<qint64> seq =
        company.isEmpty() ? db::takeNumber(db, QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"),
                                           QStringLiteral("A_DAT = ? AND A_CAR = ?"), {day, car},
                                           scope, LastSequence)
                          : db::takeNumber(db, QStringLiteral("MANABAST"), QStringLiteral("A_SEQ"),
                                           QStringLiteral("A_EMP = ? AND A_DAT = ? AND A_CAR = ?"),
                                           {company, day, car}, scope, LastSequence);
    // No number left up to LastSequence is an ordinary result, not an exception; the caller
    // refuses with SequencesExhausted().
    if (!seq)
        return std::nullopt;
    return int(*seq);
}

QString SequencesExhausted() {
    // Takes the limit from the same constant as takeSequence, so the message cannot disagree with
    // the numbering.
    return db::numbersExhausted(QStringLiteral("Sequência de abastecimentos do veículo no dia"),
                                LastSequence);
}

// The company is bound as given, while the vehicle code is padded here; lockFuelling trims the
// company before it calls this.
std::optional<Fuelling> readFuelling(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, int seq) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + Columns +
               QStringLiteral(" FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND "
                              "A_SEQ = ?"),
           {company, day, storedVehicleCode(vehicle), seq});
    if (!q.next())
        return std::nullopt;
    // The positions below are those of Columns.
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

std::optional<Fuelling> lockFuelling(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, int seq) {
    // The lock comes before the read: a row read first could be changed or deleted by another
    // transaction before the lock was held, and the caller would compare old values.
    db::lockRows(db, QStringLiteral("MANABAST"),
                 QStringLiteral("A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND A_SEQ = ?"),
                 {company.trimmed(), day, storedVehicleCode(vehicle), seq});
    return readFuelling(db, company.trimmed(), day, vehicle, seq);
}

bool sameFuelling(const Fuelling& a, const Fuelling& b) {
    // Works on copies, so the caller's rows keep their blanks. A_HOR is left untrimmed because its
    // blanks are part of the value, as in the default "  :  ".
    const auto asStored = [](Fuelling r) {
        for (QString* code : {&r.A_EMP, &r.A_TAB, &r.A_DTA, &r.A_DBO, &r.A_RTA, &r.A_RBO, &r.A_CAR,
                              &r.A_ORI, &r.A_MOT})
            *code = code->trimmed();
        return r;
    };
    return asStored(a) == asStored(b);
}

void insertFuelling(db::Database& db, const Fuelling& a) {
    db::Query q(db);
    // A key taken meanwhile is told without failing the statement, so the caller's transaction
    // can still be rolled back cleanly and the save retried.
    q.prepare(QStringLiteral("INSERT INTO MANABAST (") + Columns +
              QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?)") +
              db::keepExistingRow(db.dialect()));
    // The first nine values, A_EMP to A_SEQ, then the ten quantities in the loop, then three texts
    // and A_ARL: 9 + 10 + 3 + 1 makes the 23 placeholders.
    q.bindAll({a.A_EMP.trimmed(), a.A_DAT, a.A_TAB, a.A_DTA.trimmed(), a.A_DBO.trimmed(),
               a.A_RTA.trimmed(), a.A_RBO.trimmed(), storedVehicleCode(a.A_CAR), a.A_SEQ});
    for (const Fixed& f :
         {a.A_ODI, a.A_REP, a.A_CAM, a.A_HID, a.A_FRE, a.A_DIF, a.A_GRA, a.A_HIN, a.A_HFI, a.A_HKM})
        q.bind(f);
    // A_ARL stands last in Columns, after the texts, so it cannot join the loop of quantities
    // above.
    q.bindAll({a.A_ORI, a.A_HOR, a.A_MOT.trimmed()});
    q.bind(a.A_ARL);
    // No row inserted means the key was already there; the exception keeps a caller from posting
    // km for a fuelling that was not stored.
    if (db::insertKeepingExisting(db, q) == 0)
        throw db::DuplicateKey(db::ErrorKind::DuplicateKey,
                               QStringLiteral("MANABAST: chave já gravada"));
}

int removeFuelling(db::Database& db, const QString& company, const QDate& day,
                   const QString& vehicle, int seq) {
    db::Query q(db);
    q.exec(QStringLiteral(
               "DELETE FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND A_SEQ = ?"),
           {company, day, storedVehicleCode(vehicle), seq});
    // The count lets the caller see that the row was already gone and leave the counters
    // unreversed.
    return q.rowsAffected();
}

KmMovement KmMovement::ofFuelling(const Fuelling& a, const QString& trailer) {
    // Filled by position, and the last five members are all Fixed, so a swapped pair would still
    // compile: km, final odometer, initial odometer, diesel, top-up.
    return {a.A_EMP, a.A_CAR, trailer, a.A_HKM, a.A_HFI, a.A_HIN, a.A_ODI, a.A_REP};
}

QString postedTrailer(const HitchedTrailer& t) {
    // The empty result is what makes the posting and reversal steps skip the trailer.
    return t.hitching ? t.code.trimmed() : QString();
}

void postPlanKm(db::Database& db, const KmMovement& m, WorkList* workList) {
    if (!positive(m.km))
        return;
    // The final odometer is passed twice, once to choose the rule and once as the value for "U"
    // services never executed.
    movePlan(db, m.company, m.vehicle, m.km, m.finalOdometer, m.finalOdometer, workList);
    // The trailer's own "U" services never executed take the vehicle's final odometer as well.
    if (!m.trailer.trimmed().isEmpty())
        movePlan(db, m.company, m.trailer, m.km, m.finalOdometer, m.finalOdometer, workList);
}

void postVehicleKm(db::Database& db, const KmMovement& m) {
    if (!movesVehicle(m))
        return;
    // With final odometer 1300 and km 250 the vehicle's C_KM becomes 1300, while the trailer gets
    // no odometer and its C_KM grows by 250.
    moveVehicle(db, m.vehicle, m.km,
                positive(m.finalOdometer) ? std::optional<Fixed>(m.finalOdometer) : std::nullopt,
                m.diesel, m.topUp);
    if (!m.trailer.trimmed().isEmpty())
        moveVehicle(db, m.trailer, m.km, std::nullopt, m.diesel, m.topUp);
}

void postComponentKm(db::Database& db, const KmMovement& m) {
    // Components are moved for the vehicle only; the trailer has no part in this step.
    if (positive(m.km))
        addComponentKm(db, m.company, m.vehicle, m.km);
}

void postKm(db::Database& db, const KmMovement& m, WorkList* workList) {
    postPlanKm(db, m, workList);
    postVehicleKm(db, m);
    postComponentKm(db, m);
}

void reverseVehicleKm(db::Database& db, const KmMovement& m) {
    if (!movesVehicle(m))
        return;
    // No odometer is passed, so km is always subtracted. If C_KM stood at 1000 and the posting set
    // it to 1300 with km 250, the reversal leaves 1050.
    moveVehicle(db, m.vehicle, -m.km, std::nullopt, -m.diesel, -m.topUp);
    if (!m.trailer.trimmed().isEmpty())
        moveVehicle(db, m.trailer, -m.km, std::nullopt, -m.diesel, -m.topUp);
}

void reversePlanKm(db::Database& db, const KmMovement& m, WorkList* workList) {
    if (!positive(m.km))
        return;
    // With km 250, final odometer 1300 and initial 1050, a repeating service goes from 5250 back
    // to 5000 and a "U" service never executed is set to 1050. The final odometer still chooses
    // the rule, so the reversal takes the same branch as the posting.
    movePlan(db, m.company, m.vehicle, -m.km, m.finalOdometer, m.initialOdometer, workList);
    if (!m.trailer.trimmed().isEmpty())
        movePlan(db, m.company, m.trailer, -m.km, m.finalOdometer, m.initialOdometer, workList);
}

void reverseComponentKm(db::Database& db, const KmMovement& m) {
    // The sign test is made on the stored km before it is negated, since addComponentKm itself
    // takes any sign.
    if (positive(m.km))
        addComponentKm(db, m.company, m.vehicle, -m.km);
}

void reverseKm(db::Database& db, const KmMovement& m, WorkList* workList) {
    reversePlanKm(db, m, workList);
    reverseVehicleKm(db, m);
    reverseComponentKm(db, m);
}

void postImportedPlanKm(db::Database& db, const QString& vehicle, const Fixed& km,
                        const Fixed& odometer) {
    // Calling moveServices directly passes by the zero-odometer branch of movePlan; the empty
    // company reaches the vehicle's plan rows in every company.
    moveServices(db, QString(), vehicle, km, odometer);
}

void postImportedVehicleKm(db::Database& db, const QString& vehicle, const Fixed& km,
                           const Fixed& odometer, const Fixed& litres) {
    // The zero top-up leaves the amount in C_MME as it was. There is no movesVehicle test here, so
    // the update runs even when all amounts are zero.
    moveVehicle(db, vehicle, km, positive(odometer) ? std::optional<Fixed>(odometer) : std::nullopt,
                litres, Fixed());
}

void addPlanKm(db::Database& db, const QString& company, const QString& vehicle, const Fixed& km) {
    // Needs no look at MANSERVI, unlike moveServices, so rows without a service take the km too.
    db::updateCounters(db, QStringLiteral("MANKMSER"), {db::addedTo(QStringLiteral("K_KM"), km)},
                       QStringLiteral("K_EMP = ? AND K_CAR = ?"),
                       {company, storedVehicleCode(vehicle)});
}

void addComponentKm(db::Database& db, const QString& company, const QString& vehicle,
                    const Fixed& km) {
    // The three km counters of a component move together by the same amount, and only in rows with
    // M_CON = 1.
    db::updateCounters(db, QStringLiteral("MANMOTOR"),
                       {db::addedTo(QStringLiteral("M_KM"), km),
                        db::addedTo(QStringLiteral("M_KR"), km),
                        db::addedTo(QStringLiteral("M_KT"), km)},
                       QStringLiteral("M_EMP = ? AND M_CON = 1 AND M_CAR = ?"),
                       {company, storedVehicleCode(vehicle)});
}

void addVehicleKm(db::Database& db, const QString& vehicle, const Fixed& km) {
    db::updateCounters(db, QStringLiteral("MANCARRO"), {db::addedTo(QStringLiteral("C_KM"), km)},
                       QStringLiteral("C_COD = ?"), {storedVehicleCode(vehicle)});
}

namespace {

// The quantities of a fuelling: its column, the entry's field that shows it, and the counters and
// ledger columns it is added to or set into.
struct FuellingQuantity {
    // A pointer to member lets one loop read each quantity from whichever fuelling it is given.
    Fixed Fuelling::*valor;
    const char* column;
    const char* field;
    // Pairs of table and column. Empty means that only the quantity's own column limits it.
    std::vector<std::pair<const char*, const char*>> targets;
};

// The order decides which quantity is reported when several fail, as both checks below stop at the
// first. A_HFI and A_HKM both list C_KM and K_KM because a posting may set those counters to the
// one or add the other.
const FuellingQuantity fuellingQuantities[] = {
    {&Fuelling::A_ODI,
     "A_ODI",
     "odi",
     {{"MANCARRO", "C_MCA"}, {"MANMOVTA", "M_CAR"}, {"MANMOVBO", "M_CAR"}}},
    {&Fuelling::A_REP,
     "A_REP",
     "rep",
     {{"MANCARRO", "C_MME"}, {"MANMOVTA", "M_CAR"}, {"MANMOVBO", "M_CAR"}}},
    {&Fuelling::A_CAM, "A_CAM", "ica", {}},
    {&Fuelling::A_HID, "A_HID", "ihi", {}},
    {&Fuelling::A_FRE, "A_FRE", "ifr", {}},
    {&Fuelling::A_DIF, "A_DIF", "idi", {}},
    {&Fuelling::A_GRA, "A_GRA", "igr", {}},
    {&Fuelling::A_ARL, "A_ARL", "arl", {}},
    {&Fuelling::A_HIN, "A_HIN", "hin", {}},
    {&Fuelling::A_HFI,
     "A_HFI",
     "hfi",
     {{"MANCARRO", "C_KM"}, {"MANKMSER", "K_KM"}, {"MAN_INTEG_CHAVE", "IC_HOD"}}},
    {&Fuelling::A_HKM,
     "A_HKM",
     "hqu",
     {{"MANCARRO", "C_KM"}, {"MANMOTOR", "M_KM"}, {"MANKMSER", "K_KM"}}},
};

} // namespace

// Asks for one quantity at a time, so the refusal names the field of the first negative one.
std::optional<Refusal> negativeQuantity(const Fuelling& a) {
    for (const FuellingQuantity& q : fuellingQuantities)
        if (auto refused = refuseNegative({{a.*q.valor, q.field}}))
            return refused;
    return std::nullopt;
}

// Judges each quantity by itself, not the sum it leads to; the sum with the counter's present
// value is the business of counterExceeded.
std::optional<QString> columnExceeded(const Fuelling& a) {
    for (const FuellingQuantity& q : fuellingQuantities) {
        const Fixed& v = a.*q.valor;
        bool fits = db::fitsColumn(v, QStringLiteral("MANABAST"), QString::fromLatin1(q.column));
        // The value must fit every target as well as its own column, so the narrowest of them
        // decides.
        for (const auto& [table, column] : q.targets)
            fits =
                fits && db::fitsColumn(v, QString::fromLatin1(table), QString::fromLatin1(column));
        if (!fits)
            return QString::fromLatin1(q.column);
    }
    return std::nullopt;
}

namespace {

struct Increments {
    Fixed km, litres, topUp;
};

// What the posting adds to the counters: only positive quantities move them.
Increments increments(const KmMovement& m) {
    // The litres are rounded as moveVehicle rounds them, so the check sees the number that will be
    // added: 0.4 litres becomes 0 and is then not checked at all.
    return {positive(m.km) ? m.km : Fixed(), positive(m.diesel) ? m.diesel.rounded(0) : Fixed(),
            positive(m.topUp) ? m.topUp : Fixed()};
}

} // namespace

namespace {

// The counter columns over the vehicle `car` and the trailer `trailer` (SQL expressions: a bound
// value or a column of the caller's statement), or the vehicle alone when `trailer` is empty: a
// list of one code keeps SQLite from building a table of the list for every subquery.
QString counterColumnsOf(const QString& car, const QString& trailer) {
    // Vehicle and trailer take the same addition, so the MAX over both codes is enough: if the
    // larger counter has room, the smaller has too.
    const QString codes = trailer.isEmpty() ? QStringLiteral("= ") + car
                                            : QStringLiteral("IN (%1, %2)").arg(car, trailer);
    QStringList columns;
    for (const char* c : {"C_KM", "C_MCA", "C_MME"})
        columns << QStringLiteral("(SELECT MAX(%1) FROM MANCARRO WHERE C_COD %2)")
                       .arg(QLatin1String(c), codes);
    // No company condition here or on MANMOTOR, so rows of other companies are weighed as well.
    columns << QStringLiteral("(SELECT MAX(K_KM) FROM MANKMSER WHERE K_CAR %1)").arg(codes);
    // Only the vehicle's code, since components of the trailer are not moved.
    for (const char* c : {"M_KM", "M_KR", "M_KT"})
        columns << QStringLiteral("(SELECT MAX(%1) FROM MANMOTOR WHERE M_CON = 1 AND M_CAR = %2)")
                       .arg(QLatin1String(c), car);
    return columns.join(QStringLiteral(", "));
}

} // namespace

CounterRead counterRead(const KmMovement& m) {
    const QString car = storedVehicleCode(m.vehicle);
    const QString trailer = m.trailer.trimmed().isEmpty() ? car : storedVehicleCode(m.trailer);
    // An empty trailer code was replaced by the vehicle's own above, so this covers both no
    // trailer and a trailer equal to the vehicle.
    const bool alone = trailer == car;
    CounterRead l;
    l.columns = counterColumnsOf(QStringLiteral("?"), alone ? QString() : QStringLiteral("?"));
    // The values follow the question marks: the first four subqueries take vehicle and trailer,
    // the last three the vehicle alone. That makes 4 × 2 + 3 = 11 values with a trailer and 7
    // without.
    for (int i = 0; i < 4; ++i) {
        l.values << car;
        if (!alone)
            l.values << trailer;
    }
    for (int i = 0; i < 3; ++i)
        l.values << car;
    return l;
}

QString counterColumns(const QString& code) {
    // `code` goes into the SQL text as it is, so it must be a column name of the caller's
    // statement, and there is nothing to bind.
    return counterColumnsOf(code, {});
}

std::optional<QString> counterExceeded(const db::Query& q, int first, const KmMovement& m) {
    QVariantList readValues;
    // Copies the columns from `first` on, so a caller may select its own columns before them.
    for (int i = 0; i < CounterColumnCount; ++i)
        readValues << q.value(first + i);
    return counterExceeded(readValues, m);
}

std::optional<QString> counterExceeded(const QVariantList& readValues, const KmMovement& m) {
    // These members are referred to, not copied, by the table below.
    const Increments a = increments(m);
    struct Counter {
        const Fixed& increment;
        const char* table;
        const char* column;
        const char* origin;
    };
    // In the order of counterRead' columns.
    const Counter counters[] = {
        {a.km, "MANCARRO", "C_KM", "A_HKM"},     {a.litres, "MANCARRO", "C_MCA", "A_ODI"},
        {a.topUp, "MANCARRO", "C_MME", "A_REP"}, {a.km, "MANKMSER", "K_KM", "A_HKM"},
        {a.km, "MANMOTOR", "M_KM", "A_HKM"},     {a.km, "MANMOTOR", "M_KR", "A_HKM"},
        {a.km, "MANMOTOR", "M_KT", "A_HKM"},
    };
    // The litres first: the counter that real use outgrows.
    for (const int i : {1, 2, 0, 3, 4, 5, 6}) {
        const Counter& c = counters[i];
        const QVariant readValue = readValues.value(i);
        // A null means that no row was found or none holds a value, so there is no present counter
        // to outgrow; a position missing from the list reads as null too.
        if (c.increment.isZero() || readValue.isNull())
            continue;
        // Stays false when the addition itself overflows Fixed, so that case is reported like a
        // sum too wide for the column.
        bool fits = false;
        try {
            fits = db::fitsColumn(Fixed::fromVariant(readValue) + c.increment,
                                  QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        } catch (const FixedOverflow&) {
        }
        // Names the fuelling's column, not the counter's: a full M_KR is reported as A_HKM.
        if (!fits)
            return QString::fromLatin1(c.origin);
    }
    return std::nullopt;
}

std::optional<QString> counterExceeded(db::Database& db, const KmMovement& m) {
    const Increments a = increments(m);
    // With nothing to add no counter can be exceeded, so the read is saved.
    if (a.km.isZero() && a.litres.isZero() && a.topUp.isZero())
        return std::nullopt;
    const CounterRead l = counterRead(m);
    db::Query q(db);
    // A SELECT of scalar subqueries without a FROM gives one row even when the vehicle has no
    // counters; its columns are then null.
    q.prepare(QStringLiteral("SELECT ") + l.columns);
    for (const QVariant& v : l.values)
        q.bind(v);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return counterExceeded(q, 0, m);
}

} // namespace fuel
