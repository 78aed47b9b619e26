/*
 * Reads, checks and writes vehicle records through one table of columns that ties each SQL name to
 * a member of Vehicle, with its kind, width and scale. The select list, the row reader, the insert
 * and the alteration all walk that table, so they agree on order and type. The writes run their
 * checks inside a transaction and commit after their last statement; a refusal returns before the
 * commit. Alteration and deletion first compare the stored row, read under a lock, with the one
 * loaded, and alteration also guards three counters by value.
 */
#include "registry/shared/vehicles.h"

#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/record_checks.h"
#include "registry/shared/supplier_code.h"
#include "registry/shared/vehicle_code.h"

#include <QRegularExpression>
#include <type_traits>
#include <variant>

namespace registry {

namespace {

enum class ColumnKind { Text, Date, Integer, Decimal };

using Member =
    std::variant<QString Vehicle::*, QDate Vehicle::*, qint64 Vehicle::*, Fixed Vehicle::*>;

// One column of MANCARRO and the member that holds it. The type of the member pointer, not `kind`,
// decides how the value is read, bound and checked; a width of zero or less turns the width check
// off.
struct VehicleColumn {
    const char* name;
    ColumnKind kind;
    int width; // characters of a text; digits before the point of a number
    int scale;
    const char* caption;
    Member member;
};

// The macro spells the SQL name and the member from the same token, so the two must be written
// alike. The order of the list is the order in which readRow takes the values.
const VehicleColumn Columns[] = {
#define DARVO_VEHICLE_COLUMN(n, k, w, s, c) {#n, ColumnKind::k, w, s, c, &Vehicle::n},
    DARVO_VEHICLE_COLUMNS(DARVO_VEHICLE_COLUMN)
#undef DARVO_VEHICLE_COLUMN
};

// Texts the registry cuts to their width (trimmed and filled with blanks) rather than refuses.
const char* const CutTexts[] = {"C_NCE", "C_NRE", "C_NCA", "C_NEX", "C_NAP", "C_SEG",
                                "C_FBA", "C_FMO", "C_CNU", "C_ANU", "C_CNF", "C_ANF"};
// Texts kept in upper case.
const char* const UpperTexts[] = {"C_PLA", "C_COR"};
// Columns the registry's alteration never writes.
const char* const Unaltered[] = {"C_EMP", "C_FIL", "C_COD", "C_CON", "C_ANTERIOR", "C_NPE"};

template <size_t N> bool listed(const char* const (&list)[N], const QString& name) {
    for (const char* n : list)
        if (name == QLatin1String(n))
            return true;
    return false;
}

QString name(const VehicleColumn& c) {
    return QString::fromLatin1(c.name);
}

// Null when the table has no such column. alterVehicle dereferences the result untested, so the
// names it passes must be in the table.
const VehicleColumn* columnFor(const QString& n) {
    for (const VehicleColumn& c : Columns)
        if (n == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QString selectList() {
    QStringList names;
    for (const VehicleColumn& c : Columns)
        names << name(c);
    return names.join(QStringLiteral(", "));
}

// The visitor is compiled once for each member type and the branch follows that type; what is left
// for the last branch is Fixed, read at the column's scale.
void readValue(Vehicle& v, const VehicleColumn& c, const QVariant& value) {
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(v.*member)>;
            if constexpr (std::is_same_v<T, QString>)
                v.*member = db::toText(value);
            else if constexpr (std::is_same_v<T, QDate>)
                v.*member = db::toDate(value);
            else if constexpr (std::is_same_v<T, qint64>)
                v.*member = db::toInteger(value);
            else
                v.*member = Fixed::fromVariant(value, c.scale);
        },
        c.member);
}

// Takes values by position, so the query must have selected selectList() unchanged: value 0 goes
// to the first column of the table, value 1 to the second.
Vehicle readRow(db::Query& q) {
    Vehicle v;
    int i = 0;
    for (const VehicleColumn& c : Columns)
        readValue(v, c, q.value(i++));
    return v;
}

// The value bound for a column of the record.
QVariant bindValue(const VehicleColumn& c, const Vehicle& v) {
    return std::visit(
        [&](auto member) -> QVariant {
            using T = std::remove_cvref_t<decltype(v.*member)>;
            const T& value = v.*member;
            if constexpr (std::is_same_v<T, QString>) {
                const QString n = name(c);
                QString t = value;
                if (listed(UpperTexts, n))
                    t = t.toUpper();
                if (listed(CutTexts, n))
                    t = generic::ajusta_texto(t, c.width);
                return t;
            } else if constexpr (std::is_same_v<T, QDate>) {
                // An invalid date is bound as a null that still carries the date type, so an
                // emptied field clears the column.
                return value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDate>());
            } else if constexpr (std::is_same_v<T, qint64>) {
                return value;
            } else {
                // Rounded to the column's scale, so a difference beyond the stored decimals does
                // not look like a change to alterVehicle.
                return value.rounded(c.scale).toVariant();
            }
        },
        c.member);
}

// Refuses a value that its column cannot hold before the database sees it. Dates have no width to
// check, and the texts of CutTexts pass because bindValue cuts them.
std::optional<Refusal> refuseWide(const VehicleColumn& c, const Vehicle& v) {
    if (c.width <= 0)
        return std::nullopt;
    const QString n = name(c);
    const QString caption = QString::fromUtf8(c.caption);
    return std::visit(
        [&](auto member) -> std::optional<Refusal> {
            using T = std::remove_cvref_t<decltype(v.*member)>;
            const T& value = v.*member;
            if constexpr (std::is_same_v<T, QString>) {
                if (listed(CutTexts, n))
                    return std::nullopt;
                return refuseTooLong(n, caption, value, c.width);
            } else if constexpr (std::is_same_v<T, QDate>) {
                return std::nullopt;
            } else {
                // The limit is ten to the power of the width: a width of 3 gives 1000, so 999 and
                // -999 pass while 1000 and -1000 are refused.
                qint64 limit = 1;
                for (int i = 0; i < c.width; ++i)
                    limit *= 10;
                const T bound = [&] {
                    if constexpr (std::is_same_v<T, qint64>)
                        return limit;
                    else
                        return Fixed::fromInt(limit);
                }();
                if (value < bound && value > -bound)
                    return std::nullopt;
                return Refusal{n, caption +
                                      QStringLiteral(" aceita no máximo %1 dígitos.").arg(c.width)};
            }
        },
        c.member);
}

// Only a vehicle of type 0 with a trailer entered is checked; a blank trailer here means that
// nothing is hitched, whereas checkTrailer itself refuses a blank code.
std::optional<Refusal> checkTrailerOf(db::Database& db, const Vehicle& v) {
    if (v.C_TIPO != 0)
        return std::nullopt;
    const QString trailer = v.C_CARRETA.trimmed();
    if (trailer.isEmpty())
        return std::nullopt;
    return checkTrailer(db, v.code(), trailer);
}

// The counters that other workstations change in SQL, with the field that shows each; a
// correction of one is guarded by the value loaded.
struct GuardedCounter {
    const char* column;
    const char* field;
    int tab;
};
const GuardedCounter Counters[] = {
    {"C_KM", "cha_km", 1}, {"C_MCA", "mec_car", 5}, {"C_MME", "mec_med", 5}};

const GuardedCounter* counterFor(const QString& n) {
    for (const GuardedCounter& c : Counters)
        if (n == QLatin1String(c.column))
            return &c;
    return nullptr;
}

// Text for the message about a counter changed meanwhile; unlike bindValue it neither cuts nor
// upper-cases, and it writes decimals at the column's scale.
QString shownValue(const VehicleColumn& c, const Vehicle& v) {
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(v.*member)>;
            const T& value = v.*member;
            if constexpr (std::is_same_v<T, QString>)
                return value;
            else if constexpr (std::is_same_v<T, QDate>)
                return value.toString(generic::formato_data);
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(value);
            else
                return generic::formatFloat(value.rounded(c.scale).toDouble(), c.scale, true);
        },
        c.member);
}

} // namespace

QStringList vehicleColumns() {
    QStringList names;
    for (const VehicleColumn& c : Columns)
        names << name(c);
    return names;
}

QString conditionCaption(const QString& condition) {
    const QString c = condition.trimmed();
    if (c == u"A")
        return QStringLiteral("ATIVO");
    if (c == u"V")
        return QStringLiteral("VENDIDO");
    if (c == u"S")
        return QStringLiteral("SUCATA");
    return {};
}

// Searches over all companies by the code alone; if several held it, the one with the lowest C_EMP
// would be taken. The lock clause has to close the statement, after ORDER BY.
std::optional<Vehicle> findVehicle(db::Database& db, const QString& code, RowRead how) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(
        QStringLiteral("SELECT %1 FROM MANCARRO WHERE C_COD = ? ORDER BY C_EMP").arg(selectList()) +
            lockClause(db, how),
        {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return readRow(q);
}

bool vehicleExists(db::Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return false;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_COD = ?"),
                      {code.trimmed()})
               .toLongLong() > 0;
}

// `r.code` carries the normalised code whatever the outcome, and `r.vehicle` is filled only when
// the status is Found. An empty code returns at once with the status as it was initialised.
VehicleLookUp lookUpVehicle(db::Database& db, const QString& typed, const QString& company,
                            const QString& companyName, Session& session) {
    VehicleLookUp r;
    r.code = normaliseVehicleCode(typed, companyName);
    if (r.code.isEmpty())
        return r;
    auto v = findVehicle(db, r.code);
    if (!v) {
        r.status = VehicleLookUp::Status::NotFound;
        return r;
    }
    const QString owner = v->company();
    // When the vehicle belongs to another company the session follows it there, so a successful
    // look-up can change the caller's current company.
    if (owner != company.trimmed()) {
        if (!session.mayEnter(owner)) {
            session.switchCompany(owner); // shows the refusal
            r.status = VehicleLookUp::Status::Refused;
            return r;
        }
        session.switchCompany(owner);
    }
    r.status = VehicleLookUp::Status::Found;
    r.vehicle = std::move(v);
    return r;
}

// Gives the lowest code if several vehicles hold the trailer, and an empty text if none does.
QString towingVehicle(db::Database& db, const QString& trailerCode) {
    if (trailerCode.trimmed().isEmpty())
        return {};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_CARRETA = ? ORDER BY C_COD"),
           {trailerCode.trimmed()});
    return q.next() ? q.text(0) : QString();
}

QList<Extinguisher> vehicleExtinguishers(db::Database& db, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT E_COD, E_SER, E_VEN FROM MANCADEXT WHERE E_CON = 1 AND "
                          "E_CAR = ? ORDER BY E_CON, E_CAR, E_COD"),
           {code.trimmed()});
    QList<Extinguisher> list;
    while (q.next())
        list.append({q.text(0), q.text(1), q.date(2)});
    return list;
}

std::optional<QString> vehicleCodeByPlate(db::Database& db, const QString& plate) {
    if (plate.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db);
    // bindValue stores plates in upper case, so the typed one is raised to match.
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_PLA = ? ORDER BY C_EMP, C_COD"),
           {plate.trimmed().toUpper()});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

// The trailer must exist, then be of type 1, then be free, and the first test that fails gives the
// message. The last test leaves out `vehicleCode` itself, so a vehicle that already holds the
// trailer can be saved again.
std::optional<Refusal> checkTrailer(db::Database& db, const QString& vehicleCode,
                                    const QString& trailerCode) {
    const auto refuse = [](const QString& message) {
        return Refusal{QStringLiteral("atrelado"), message};
    };
    const QString trailer = trailerCode.trimmed();
    db::Query q(db);
    if (trailer.isEmpty())
        return refuse(QStringLiteral("Carreta não encontrada."));
    q.exec(QStringLiteral("SELECT C_TIPO FROM MANCARRO WHERE C_COD = ?"), {trailer});
    if (!q.next())
        return refuse(QStringLiteral("Carreta não encontrada."));
    if (q.integer(0) != 1)
        return refuse(QStringLiteral("Veículo não é uma Carreta."));
    db::Query other(db);
    other.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_CARRETA = ? AND C_COD <> ? "
                              "ORDER BY C_COD"),
               {trailer, vehicleCode.trimmed()});
    if (other.next())
        return refuse(QStringLiteral("Carreta encontra-se atrelada ao Veículo Nº ") +
                      other.text(0));
    return std::nullopt;
}

bool mayCorrectKm(const QString& user) {
    const QString u = user.trimmed();
    if (u.isEmpty())
        return false;
    // Commas, semicolons and white space may be mixed: "12, 15;20" gives three codes. Whole codes
    // are compared, so user "1" is not let in by "12", and an empty setting lets nobody in.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList codes = generic::le_parametro_ini(KmCorrectionSection, KmCorrectionKey)
                                  .split(separators, Qt::SkipEmptyParts);
    return codes.contains(u);
}

// The order matters: checkVehicle takes the first four entries by index, then the suppliers, then
// the last two, so an entry added or moved here needs those loops changed as well. In each entry
// the first message is for a code not found and the second for one that is missing.
const QList<VehicleCatalogueField>& vehicleCatalogueFields() {
    static const QList<VehicleCatalogueField> fields = {
        {QStringLiteral("cha_mar"),
         QStringLiteral("C_CMA"),
         &Vehicle::C_CMA,
         &chassisCatalogue(),
         {QStringLiteral("C_MA"), QStringLiteral("C_MO")},
         QStringLiteral("Marca de Chassi não encontrado"),
         QStringLiteral("Obrigatório informar a marca do Chassi"),
         1},
        {QStringLiteral("car_mar"),
         QStringLiteral("C_AMA"),
         &Vehicle::C_AMA,
         &bodyCatalogue(),
         {QStringLiteral("A_MA"), QStringLiteral("A_MO")},
         QStringLiteral("Marca de Carroceria não encontrada"),
         QStringLiteral("Obrigatório informar a marca da Carroceria"),
         2},
        {QStringLiteral("mec_fre"),
         QStringLiteral("C_MFE"),
         &Vehicle::C_MFE,
         &brakeCatalogue(),
         {QStringLiteral("F_DE")},
         QStringLiteral("Tipo de Freio não encontrado"),
         QStringLiteral("Obrigatório informar o tipo de Freio"),
         5},
        {QStringLiteral("mec_tra"),
         QStringLiteral("C_MTR"),
         &Vehicle::C_MTR,
         &transmissionCatalogue(),
         {QStringLiteral("T_DE")},
         QStringLiteral("Tipo de Transmissão não encontrada"),
         QStringLiteral("Obrigatório informar o tipo de Transmissão"),
         5},
        {QStringLiteral("mot_mar"),
         QStringLiteral("C_MAR"),
         &Vehicle::C_MAR,
         &componentBrandCatalogue(),
         {QStringLiteral("M_DE")},
         QStringLiteral("Marca de Motor não encontrada"),
         QStringLiteral("Obrigatório informar a Marca do Motor"),
         6},
        {QStringLiteral("mot_tip"),
         QStringLiteral("C_TIP"),
         &Vehicle::C_TIP,
         &componentTypeCatalogue(),
         {QStringLiteral("T_DE")},
         QStringLiteral("Tipo de Motor não encontrado"),
         QStringLiteral("Obrigatório informar o Tipo do Motor"),
         6},
    };
    return fields;
}

// The pointer leads into the static list, so it stays valid and is not the caller's to delete; it
// is null for a field without a catalogue.
const VehicleCatalogueField* vehicleCatalogueField(const QString& field) {
    for (const VehicleCatalogueField& f : vehicleCatalogueFields())
        if (f.field == field)
            return &f;
    return nullptr;
}

// Nothing for a blank or unknown code; otherwise one text for each column in `shown`, in that
// order, empty where the row lacks the column.
std::optional<QStringList>
vehicleCatalogueDescription(db::Database& db, const VehicleCatalogueField& f, const QString& code) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // Catalogue reads here are not cached: its registries may change it while the form is open.
    auto row = findInCatalogue(db, *f.catalogue, code);
    if (!row)
        return std::nullopt;
    QStringList texts;
    for (const QString& column : f.shown)
        texts << row->values.value(column).toString();
    return texts;
}

// Stops at the first refusal. Without `loaded`, as at an inclusion, every value counts as written.
// With it, suppliers and stock items left as they were are not looked up again, so an old record
// can still be saved after its supplier has gone from the table. Catalogue codes, blank suppliers
// and widths are checked either way.
std::optional<Refusal> checkVehicle(db::Database& db, const Vehicle& vehicle,
                                    const Vehicle* loaded) {
    const auto written = [&](const QString Vehicle::*m) {
        return !loaded || (vehicle.*m).trimmed() != (loaded->*m).trimmed();
    };
    const QList<VehicleCatalogueField>& fields = vehicleCatalogueFields();
    auto missing = [&](const VehicleCatalogueField& f) -> std::optional<Refusal> {
        if (vehicleCatalogueDescription(db, f, vehicle.*f.member))
            return std::nullopt;
        return Refusal{f.field, f.missing, f.tab};
    };
    // Entries 0 to 3 are chassis, body, brake and transmission; the two of the motor wait until
    // the suppliers have been checked, which settles the message shown first.
    for (int i = 0; i < 4; ++i)
        if (auto r = missing(fields.at(i)))
            return r;
    // Tested even when the supplier is unchanged, and separately, because refuseUnknownSupplier
    // lets a blank code through.
    if (supplierBlank(vehicle.C_CFO))
        return Refusal{QStringLiteral("cha_for"),
                       QStringLiteral("Obrigatório informar o Fornecedor do Chassi"), 1};
    if (written(&Vehicle::C_CFO))
        if (auto r = refuseUnknownSupplier(db, vehicle.C_CFO, QStringLiteral("cha_for"), 1))
            return r;
    if (supplierBlank(vehicle.C_AFO))
        return Refusal{QStringLiteral("car_for"),
                       QStringLiteral("Obrigatório informar o Fornecedor da Carroceria"), 2};
    if (written(&Vehicle::C_AFO))
        if (auto r = refuseUnknownSupplier(db, vehicle.C_AFO, QStringLiteral("car_for"), 2))
            return r;
    for (int i = 4; i < 6; ++i)
        if (auto r = missing(fields.at(i)))
            return r;
    constexpr int IntegrationTab = 7;
    const QString Vehicle::*const items[] = {&Vehicle::P_MAT1, &Vehicle::P_MAT2, &Vehicle::P_MAT3,
                                             &Vehicle::P_MAT4, &Vehicle::P_MAT5, &Vehicle::P_MAT6,
                                             &Vehicle::P_MAT7, &Vehicle::P_MAT8};
    // The fields count from 1, so P_MAT1 at index 0 is refused on "mat1". A code too incomplete to
    // look up passes, which keeps these items optional.
    for (int i = 0; i < 8; ++i)
        if (written(items[i]))
            if (auto r = refuseUnknownStockItem(db, vehicle.*items[i],
                                                QStringLiteral("mat%1").arg(i + 1), IntegrationTab))
                return r;
    for (const VehicleColumn& c : Columns)
        if (auto r = refuseWide(c, vehicle))
            return r;
    return std::nullopt;
}

void lockFleet(db::Database& db) {
    db::lockForWriting(db, {db::LockKind::Fleet});
}

// Both inserts share one transaction, so a vehicle is not stored without its km plan. The Fleet
// lock is taken before the Trailers lock; a writer that needs both has to keep this order, or two
// of them could wait for each other.
std::optional<Refusal> includeVehicle(db::Database& db, const Vehicle& vehicle,
                                      const QString& company) {
    const QString code = vehicle.code().trimmed();
    db::Transaction t(db);
    if (auto r = checkVehicle(db, vehicle))
        return r;
    if (code.isEmpty())
        return Refusal{QStringLiteral("Ecodi"), VehicleNotFound};
    // The fleet number is unique over all companies. Checked under the lock that every writer
    // of fleet numbers takes, so a second workstation adding it waits and then gets the message.
    lockFleet(db);
    if (vehicleExists(db, code))
        return Refusal{QStringLiteral("Ecodi"), VehicleCodeTaken};
    // Trailers are hitched under the lock, so two workstations cannot hitch the same one.
    db::lockForWriting(db, {db::LockKind::Trailers});
    if (auto r = checkTrailerOf(db, vehicle))
        return r;

    // What the caller filled into these six columns is overwritten, so a new record starts in
    // `company` and in condition "A" whatever the form held. The trimmed code is also the one that
    // was checked for uniqueness.
    Vehicle row = vehicle;
    row.C_EMP = company.trimmed();
    row.C_FIL = QStringLiteral("001");
    row.C_COD = code;
    row.C_CON = QStringLiteral("A");
    row.C_ANTERIOR = QString();
    row.C_NPE = 0;
    QStringList names, marks;
    for (const VehicleColumn& c : Columns) {
        // Names and marks come from the same walk as the binding below, so the n-th mark receives
        // the value of the n-th column.
        names << name(c);
        marks << QStringLiteral("?");
    }
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANCARRO (%1) VALUES (%2)")
                  .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const VehicleColumn& c : Columns)
        q.bind(bindValue(c, row));
    q.exec();

    // One km plan row per service, in one statement.
    db::execute(db,
                QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, "
                               "K_STA) SELECT ?, ?, S_COD, 0, 'N', 0, 'A' FROM MANSERVI S "
                               "WHERE NOT EXISTS (SELECT 1 FROM MANKMSER K WHERE K.K_EMP = ? AND "
                               "K.K_CAR = ? AND K.K_SER = S.S_COD)"),
                {company.trimmed(), code, company.trimmed(), code});
    t.commit();
    return std::nullopt;
}

// The three counters are overlaid with their loaded values before comparing, so one that another
// workstation moved does not count as a changed record. An alteration that corrects such a counter
// is caught later by its guard; a deletion goes ahead despite the new value.
bool sameVehicle(const Vehicle& stored, const Vehicle& loaded) {
    Vehicle s = stored;
    s.C_KM = loaded.C_KM;
    s.C_MCA = loaded.C_MCA;
    s.C_MME = loaded.C_MME;
    return s == loaded;
}

namespace {

// The vehicle of `code` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedVehicle(db::Database& db, const QString& code,
                                                 const Vehicle& loaded, KeyAction action) {
    // With another code the read below would compare two different vehicles, so this is refused
    // first.
    if (code.trimmed() != loaded.code().trimmed())
        return changedElsewhere(action, QStringLiteral("Ecodi"));
    return refuseUnlessLoaded(findVehicle(db, code, RowRead::Locked), loaded, action,
                              QStringLiteral("Ecodi"), sameVehicle);
}

} // namespace

// Writes only the columns whose bound value changed, with changed counters guarded by the value
// loaded. If the km was loaded as 1000 and corrected to 1200 while another workstation stored
// 1050, the guard of 1000 matches no row, and the refusal names the km field and shows 1050.
std::optional<Refusal> alterVehicle(db::Database& db, const Vehicle& loaded, const Vehicle& edited,
                                    const QString& user) {
    Vehicle v = edited;
    // A trailer is never hitched to anything.
    if (v.C_TIPO == 1)
        v.C_CARRETA.clear();
    db::Transaction t(db);
    const QString code = v.code().trimmed();
    if (code.isEmpty())
        return Refusal{QStringLiteral("Ecodi"), VehicleNotFound};
    // A trailer newly hitched is checked under the lock, as at the inclusion; the lock comes
    // before the vehicle's row.
    if (v.C_CARRETA.trimmed() != loaded.C_CARRETA.trimmed())
        db::lockForWriting(db, {db::LockKind::Trailers});
    if (auto r = refuseUnlessLoadedVehicle(db, code, loaded, KeyAction::Alteration))
        return r;
    if (auto r = checkVehicle(db, v, &loaded))
        return r;
    // Who may correct the km is the logic's rule, whatever the form enabled.
    if (bindValue(*columnFor(QStringLiteral("C_KM")), v) !=
            bindValue(*columnFor(QStringLiteral("C_KM")), loaded) &&
        !mayCorrectKm(user))
        return Refusal{QStringLiteral("cha_km"), KmCorrectionRefused, 1};
    // Runs even when the hitch is unchanged, so a trailer that has since been removed or given
    // another type is noticed.
    if (auto r = checkTrailerOf(db, v))
        return r;
    QList<db::ColumnValue> sets, guards;
    for (const VehicleColumn& c : Columns) {
        const QString n = name(c);
        if (listed(Unaltered, n))
            continue;
        // Both sides pass through bindValue, so only what would be stored differently counts: a
        // plate "ABC" retyped as "abc" is no change.
        const QVariant now = bindValue(c, v);
        const QVariant before = bindValue(c, loaded);
        if (now == before)
            continue;
        sets.append({n, now});
        if (counterFor(n))
            guards.append({n, before});
    }
    // Nothing has been written at this point, so an alteration without changes succeeds without a
    // commit.
    if (sets.isEmpty())
        return std::nullopt;
    if (db::updateGuarded(db, QStringLiteral("MANCARRO"), sets, QStringLiteral("C_COD = ?"), {code},
                          guards) == 0) {
        // No row updated can mean that the vehicle is gone or that a guard failed; reading it
        // again tells which.
        const std::optional<Vehicle> current = findVehicle(db, code);
        if (!current)
            return changedElsewhere(KeyAction::Alteration, QStringLiteral("Ecodi"));
        // A guarded counter changed meanwhile: say which, with its value now.
        for (const db::ColumnValue& g : guards) {
            const VehicleColumn& c = *columnFor(g.column);
            if (bindValue(c, *current) != g.value) {
                // Never null, because only columns that counterFor knows were put into `guards`.
                const GuardedCounter* k = counterFor(g.column);
                return Refusal{QString::fromLatin1(k->field),
                               db::changedMeanwhileMessage(QString::fromUtf8(c.caption),
                                                           shownValue(c, *current)),
                               k->tab};
            }
        }
        return Refusal{QStringLiteral("Ecodi"), VehicleNotFound};
    }
    t.commit();
    return std::nullopt;
}

// Counts by company and code together, so fuellings under another company do not hold the deletion
// back. The refusal carries an empty field name.
std::optional<Refusal> checkVehicleDeletion(db::Database& db, const QString& company,
                                            const QString& code) {
    const qint64 fuellings =
        db::scalar(db,
                   QStringLiteral("SELECT COUNT(*) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ?"),
                   {company.trimmed(), code.trimmed()})
            .toLongLong();
    if (fuellings > 0)
        return Refusal{{}, VehicleHasFuellings};
    return std::nullopt;
}

std::optional<Refusal> deleteVehicle(db::Database& db, const QString& company,
                                     const Vehicle& loaded) {
    const QString code = loaded.code().trimmed();
    db::Transaction t(db);
    if (auto r = refuseUnlessLoadedVehicle(db, code, loaded, KeyAction::Deletion))
        return r;
    // Checked again inside the transaction: a fuelling may have been posted since the question.
    if (auto refused = checkVehicleDeletion(db, company, code))
        return refused;
    // The plan rows are deleted by code alone, which relies on the fleet number being unique over
    // all companies. If the vehicle's own delete then finds no row, the return skips the commit
    // for both.
    db::execute(db, QStringLiteral("DELETE FROM MANKMSER WHERE K_CAR = ?"), {code});
    if (db::execute(db, QStringLiteral("DELETE FROM MANCARRO WHERE C_COD = ?"), {code}) == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("Ecodi"));
    t.commit();
    return std::nullopt;
}

// Lists only vehicles in condition 'A', so sold and scrapped ones that still carry the body code
// are left out.
QStringList vehiclesWithBody(db::Database& db, const QString& bodyCode) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_CON = 'A' AND C_AMA = ? "
                          "ORDER BY C_COD"),
           {bodyCode.trimmed()});
    QStringList codes;
    while (q.next())
        codes << q.text(0);
    return codes;
}

} // namespace registry
