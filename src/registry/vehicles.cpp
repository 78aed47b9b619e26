/*
 * Reads, validates and writes vehicle rows through one column table, which drives the SELECT list,
 * the conversion of values, the width checks, the INSERT and the UPDATE. A record travels as a map
 * keyed by column name, so a column can be absent, which is not the same as null. Inclusion and
 * alteration run checkVehicle first, then open a transaction, test the trailer and write. Look-ups
 * by fleet number ignore the company, because that number identifies one vehicle over all of them.
 */
#include "registry/vehicles.h"

#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "db/transaction.h"
#include "registry/catalogue.h"
#include "registry/supplier_code.h"
#include "registry/vehicle_code.h"

#include <QRegularExpression>

namespace registry {

namespace {

// Selects the conversion on reading (readValue), the conversion on writing (bindValue) and the
// kind of width test (refuseWide). A new kind needs a branch in all three.
enum class Kind { Text, Date, Integer, Decimal };

// One column of the table below. C_CVD with width 13 and scale 2 takes thirteen digits before the
// point and two after it. A width of 0, as the dates have, switches the width test off, and the
// scale is used for decimals only.
struct Column {
    const char* name;
    Kind kind;
    int width; // characters of a text; digits before the point of a number
    int scale;
    // Accented UTF-8 text, so it is decoded with fromUtf8, whereas the plain name goes through
    // fromLatin1. It opens the message when a number is too wide.
    const char* caption;
};

// MANCARRO in table order.
const Column Columns[] = {
    {"C_EMP", Kind::Text, 3, 0, "Empresa"},
    {"C_FIL", Kind::Text, 3, 0, ""},
    {"C_COD", Kind::Text, 8, 0, "Nº de Ordem"},
    {"C_PLA", Kind::Text, 8, 0, "Placa"},
    {"C_CON", Kind::Text, 1, 0, ""},
    {"C_LOT", Kind::Integer, 3, 0, "Lotação"},
    {"C_NCE", Kind::Text, 15, 0, "Vistoria (Detro)"},
    {"C_NRE", Kind::Text, 15, 0, "Renavan"},
    {"C_NCA", Kind::Text, 15, 0, "C.A.T."},
    {"C_NEX", Kind::Text, 15, 0, "Extintor"},
    {"C_DCE", Kind::Date, 0, 0, ""},
    {"C_DRE", Kind::Date, 0, 0, ""},
    {"C_DCA", Kind::Date, 0, 0, ""},
    {"C_DEX", Kind::Date, 0, 0, ""},
    {"C_NAP", Kind::Text, 15, 0, "Nº Apólice"},
    {"C_SEG", Kind::Text, 30, 0, "Seguradora"},
    {"C_VSE", Kind::Date, 0, 0, ""},
    {"C_CMA", Kind::Text, 3, 0, "Marca do Chassi"},
    {"C_CNU", Kind::Text, 20, 0, "Número do Chassi"},
    {"C_CFA", Kind::Integer, 4, 0, "Fabricação"},
    {"C_CMO", Kind::Integer, 4, 0, "Ano Modelo"},
    {"C_CNF", Kind::Text, 10, 0, "N.F. do Chassi"},
    {"C_CFO", Kind::Text, 6, 0, "Fornecedor do Chassi"},
    {"C_CDA", Kind::Date, 0, 0, ""},
    {"C_CVD", Kind::Decimal, 13, 2, "Valor do Chassi"},
    {"C_AMA", Kind::Text, 3, 0, "Marca da Carroceria"},
    {"C_ANU", Kind::Text, 20, 0, "Número da Carroceria"},
    {"C_ANF", Kind::Text, 10, 0, "N.F. da Carroceria"},
    {"C_AFO", Kind::Text, 6, 0, "Fornecedor da Carroceria"},
    {"C_ADA", Kind::Date, 0, 0, ""},
    {"C_AVA", Kind::Decimal, 13, 2, "Valor da Carroceria"},
    {"C_TFO", Kind::Integer, 3, 0, "Tipo"},
    {"C_ROL", Kind::Integer, 3, 0, "Possui Roleta"},
    {"C_RAD", Kind::Integer, 3, 0, "Rádio Instalado"},
    {"C_REL", Kind::Integer, 3, 0, "Apresentação em Relatórios"},
    {"C_NPE", Kind::Integer, 3, 0, ""},
    {"C_SIT", Kind::Integer, 3, 0, "Situação"},
    {"C_FBA", Kind::Text, 20, 0, "Banco"},
    {"C_FMO", Kind::Text, 10, 0, "Modalidade"},
    {"C_FVE", Kind::Date, 0, 0, ""},
    {"C_MFE", Kind::Text, 3, 0, "Freio"},
    {"C_MTR", Kind::Text, 3, 0, "Transmissão"},
    {"C_MTA", Kind::Integer, 3, 0, "Cap do Cárter"},
    {"C_MCA", Kind::Integer, 6, 0, "Combustível"},
    {"C_MME", Kind::Decimal, 13, 2, "Reposição"},
    {"C_TAN", Kind::Decimal, 4, 2, "Cap do Tanque"},
    {"C_KM", Kind::Decimal, 11, 1, "Km Atual Chassi"},
    {"C_MAR", Kind::Text, 3, 0, "Marca do Motor"},
    {"C_TIP", Kind::Text, 2, 0, "Tipo do Motor"},
    {"C_POT", Kind::Integer, 8, 0, "Potência"},
    {"C_MED", Kind::Decimal, 6, 2, "Média de Km/Lt"},
    {"C_COM", Kind::Decimal, 7, 1, "Comprimento"},
    {"C_DIS", Kind::Decimal, 7, 1, "Dist entre Eixos"},
    {"C_TDC", Kind::Integer, 2, 0, "Tipo de Combustível"},
    {"C_POS", Kind::Integer, 2, 0, "Posição"},
    {"C_TFO2", Kind::Integer, 3, 0, "Modelo"},
    {"C_PISO", Kind::Integer, 2, 0, "Tipo de Piso"},
    {"C_DAT_VIST", Kind::Date, 0, 0, ""},
    {"C_NUM_REGI", Kind::Text, 15, 0, "Registro (Dut-Recibo)"},
    {"C_DAT_REGI", Kind::Date, 0, 0, ""},
    {"C_NUM_LICE", Kind::Text, 15, 0, "Licenciamento (CRLV)"},
    {"C_DAT_LICE", Kind::Date, 0, 0, ""},
    {"C_DAT_INICIO", Kind::Date, 0, 0, ""},
    {"C_BIL", Kind::Integer, 8, 0, "ID Bilhetagem"},
    {"C_NMOTOR", Kind::Text, 30, 0, "Nº Motor"},
    {"C_GPS", Kind::Integer, 8, 0, "ID GPS"},
    {"C_ANTERIOR", Kind::Text, 8, 0, ""},
    {"C_GARAGEM", Kind::Integer, 3, 0, "Garagem"},
    {"C_VEN_TAC", Kind::Date, 0, 0, ""},
    {"C_SOP", Kind::Date, 0, 0, ""},
    {"C_TIPO", Kind::Integer, 3, 0, "Tipo"},
    {"C_CARRETA", Kind::Text, 8, 0, "Atrelado a..."},
    {"C_BUSDOOR", Kind::Integer, 2, 0, "Possui BusDoor pago"},
    {"C_COR", Kind::Text, 20, 0, "Cor"},
    {"C_BIL2", Kind::Integer, 8, 0, "ID Bilhetagem (2ª roleta)"},
    {"C_OUTROS", Kind::Integer, 2, 0, "Outras Características"},
    {"P_MAT1", Kind::Text, 10, 0, "Oleo Diesel"},
    {"P_MAT2", Kind::Text, 10, 0, "Reposição"},
    {"P_MAT3", Kind::Text, 10, 0, "Câmbio"},
    {"P_MAT4", Kind::Text, 10, 0, "Hidráulico"},
    {"P_MAT5", Kind::Text, 10, 0, "Oleo de Freio"},
    {"P_MAT6", Kind::Text, 10, 0, "Diferencial"},
    {"P_MAT7", Kind::Text, 10, 0, "Agua"},
    {"P_MAT8", Kind::Text, 10, 0, "Arla"},
    {"C_ARCOND", Kind::Integer, 2, 0, "Ar Condicionado"},
    {"C_NUM_TAC", Kind::Text, 15, 0, "Tacógrafo"},
    {"C_TIP_PED", Kind::Text, 15, 0, "Pedágio"},
    {"C_NUM_PED", Kind::Text, 15, 0, "Nº do Pedágio"},
    {"C_SER_VAL", Kind::Text, 21, 0, "Nº de Série"},
    {"C_MOD_VAL", Kind::Text, 15, 0, "Modelo do Validador"},
};

// Texts the registry cuts to their width (trimmed and filled with blanks) rather than refuses.
const char* const CutTexts[] = {"C_NCE", "C_NRE", "C_NCA", "C_NEX", "C_NAP", "C_SEG",
                                "C_FBA", "C_FMO", "C_CNU", "C_ANU", "C_CNF", "C_ANF"};
// Texts kept in upper case.
const char* const UpperTexts[] = {"C_PLA", "C_COR"};
// Columns the registry's alteration never writes.
const char* const Unaltered[] = {"C_EMP", "C_FIL", "C_COD", "C_CON", "C_ANTERIOR", "C_NPE"};

// The array size is deduced from the argument, so the lists need no terminator and can grow
// freely. The comparison is exact and case-sensitive.
template <size_t N> bool listed(const char* const (&list)[N], const QString& name) {
    for (const char* n : list)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Gives the key under which the column is stored in Vehicle::values.
QString name(const Column& c) {
    return QString::fromLatin1(c.name);
}

// Returns nullptr for a key that is not in the table. checkVehicle relies on this to pass over
// extra entries in a record.
const Column* columnFor(const QString& n) {
    for (const Column& c : Columns)
        if (n == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The order of the names is a contract with readRow, which fetches the results by position. Both
// walk Columns, so a column added there is picked up by both.
QString selectList() {
    QStringList names;
    for (const Column& c : Columns)
        names << name(c);
    return names.join(QStringLiteral(", "));
}

// Turns a raw database value into the form the record promises. A decimal passes through Fixed at
// the column's own scale before it becomes a double, so C_KM is held with one decimal and C_CVD
// with two.
QVariant readValue(const Column& c, const QVariant& v) {
    switch (c.kind) {
    case Kind::Text:
        return db::toText(v);
    case Kind::Date:
        return db::toDate(v);
    case Kind::Integer:
        return db::toInteger(v);
    case Kind::Decimal:
        return Fixed::fromVariant(v, c.scale).toDouble();
    }
    return v;
}

// Expects the query to stand on a row selected with selectList. The counter advances once per
// table entry, so result 0 is C_EMP, result 1 is C_FIL and result 2 is C_COD.
Vehicle readRow(db::Query& q) {
    Vehicle v;
    int i = 0;
    for (const Column& c : Columns)
        v.values.insert(name(c), readValue(c, q.value(i++)));
    return v;
}

// The value bound for a column of the record.
QVariant bindValue(const Column& c, const QVariant& v) {
    // A column absent from the record arrives here as an invalid variant, so inclusion stores null
    // for it. Dates and texts get a null that still carries its type, while numbers get an untyped
    // one.
    if (!v.isValid() || v.isNull()) {
        switch (c.kind) {
        case Kind::Date:
            return QVariant(QMetaType::fromType<QDate>());
        case Kind::Text:
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QVariant();
        }
    }
    switch (c.kind) {
    case Kind::Text: {
        const QString n = name(c);
        QString t = v.toString();
        // Plates are stored in upper case, and vehicleCodeByPlate counts on that when it converts
        // the searched plate before comparing.
        if (listed(UpperTexts, n))
            t = t.toUpper();
        // Shortening happens only here, at binding time. The record itself keeps the full text,
        // which is why refuseWide must let these columns pass.
        if (listed(CutTexts, n))
            t = generic::ajusta_texto(t, c.width);
        return t;
    }
    // A value that does not convert to a real date is stored as a null date instead of being
    // handed to the database.
    case Kind::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
    }
    case Kind::Integer:
        return v.toLongLong();
    case Kind::Decimal:
        // Rounds to the column's scale before binding, so that the stored number has no more
        // decimals than readValue gives back.
        return Fixed::fromDouble(v.toDouble()).rounded(c.scale).toVariant();
    }
    return v;
}

// Tells whether a value fits its column and, if not, names the column in the refusal. Null values
// and columns without a width pass, and so do dates.
std::optional<Refusal> refuseWide(const Column& c, const QVariant& v) {
    if (!v.isValid() || v.isNull() || c.width <= 0)
        return std::nullopt;
    const QString n = name(c);
    if (c.kind == Kind::Text) {
        // These texts are cut by bindValue, so an overlong one is no reason to refuse the record.
        if (listed(CutTexts, n))
            return std::nullopt;
        return refuseTooLong(n, QString::fromUtf8(c.caption), v.toString(), c.width);
    }
    if (c.kind == Kind::Integer || c.kind == Kind::Decimal) {
        // Ten to the power of the width is the first number with too many digits. A width of 3
        // gives 1000, so 999 and -999 pass while 1000 and -1000 are refused. For decimals only the
        // digits before the point count: with width 4, 9999.5 passes.
        double limit = 1;
        for (int i = 0; i < c.width; ++i)
            limit *= 10;
        const double x = c.kind == Kind::Integer ? double(v.toLongLong()) : v.toDouble();
        // Stated as the condition for passing, so a value that is not a number fails both
        // comparisons and is refused.
        if (x < limit && x > -limit)
            return std::nullopt;
        return Refusal{n, QString::fromUtf8(c.caption) +
                              QStringLiteral(" aceita no máximo %1 dígitos.").arg(c.width)};
    }
    return std::nullopt;
}

// Applies checkTrailer to a whole record before it is written. Only a record whose C_TIPO is 0 is
// tested. A blank trailer passes here because hitching is optional, whereas checkTrailer itself
// refuses a blank code.
std::optional<Refusal> checkTrailerOf(db::Database& db, const Vehicle& v) {
    if (v.integer(QStringLiteral("C_TIPO")) != 0)
        return std::nullopt;
    const QString trailer = v.text(QStringLiteral("C_CARRETA")).trimmed();
    if (trailer.isEmpty())
        return std::nullopt;
    if (auto message = checkTrailer(db, v.code(), trailer))
        return Refusal{QStringLiteral("atrelado"), *message};
    return std::nullopt;
}

} // namespace

// A caller may have put any variant type in the map through set(), so this getter and the three
// below convert on every call instead of assuming the types readRow leaves.
QString Vehicle::text(const QString& column) const {
    return db::toText(values.value(column));
}

QDate Vehicle::date(const QString& column) const {
    return db::toDate(values.value(column));
}

qint64 Vehicle::integer(const QString& column) const {
    return db::toInteger(values.value(column));
}

// No column scale is passed here: rounding to the column's scale takes place in readValue and
// bindValue.
Fixed Vehicle::decimal(const QString& column) const {
    return Fixed::fromVariant(values.value(column));
}

QStringList vehicleColumns() {
    QStringList names;
    for (const Column& c : Columns)
        names << name(c);
    return names;
}

// Blanks around the letter are ignored but its case is not, so "a" gives the empty caption just as
// an unknown letter does.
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

// A blank code returns nothing without a query. The order by company makes the result repeatable:
// should a number be stored in companies "001" and "002", the row of "001" is the one returned.
std::optional<Vehicle> findVehicle(db::Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(
        QStringLiteral("SELECT %1 FROM MANCARRO WHERE C_COD = ? ORDER BY C_EMP").arg(selectList()),
        {code.trimmed()});
    if (!q.next())
        return std::nullopt;
    return readRow(q);
}

// Counts over all companies, which is what lets includeVehicle refuse a number already used in
// another one. A blank code never exists.
bool vehicleExists(db::Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return false;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_COD = ?"),
                      {code.trimmed()})
               .toLongLong() > 0;
}

// Takes a typed number through normalising, reading and company switching. The normalised code is
// set before the first return, so the caller can write it back whatever the status is. Blank is
// the status that remains when normalising leaves nothing.
VehicleLookUp lookUpVehicle(db::Database& db, const QString& typed) {
    VehicleLookUp r;
    r.code = normaliseVehicleCode(typed);
    if (r.code.isEmpty())
        return r;
    auto v = findVehicle(db, r.code);
    if (!v) {
        r.status = VehicleLookUp::Status::NotFound;
        return r;
    }
    const QString company = v->company();
    if (company != generic::cod_empresa.trimmed()) {
        Session& session = Session::instance();
        // The permission is asked first because switching is also the way to show the refusal. On
        // that path the vehicle is dropped and the caller gets only the code and the status.
        if (!session.mayEnter(company)) {
            session.switchCompany(company); // shows the refusal
            r.status = VehicleLookUp::Status::Refused;
            return r;
        }
        session.switchCompany(company);
    }
    r.status = VehicleLookUp::Status::Found;
    r.vehicle = std::move(v);
    return r;
}

// When several vehicles name the same trailer, the lowest fleet number is returned. A blank code
// must stop here, or it would be compared with the C_CARRETA of vehicles that tow nothing.
QString towingVehicle(db::Database& db, const QString& trailerCode) {
    if (trailerCode.trimmed().isEmpty())
        return {};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_CARRETA = ? ORDER BY C_COD"),
           {trailerCode.trimmed()});
    return q.next() ? q.text(0) : QString();
}

// The WHERE fixes E_CON and E_CAR to one value each, so the rows come out ordered by E_COD alone.
// A vehicle without extinguishers gives an empty list.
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

// The plate is trimmed and put in upper case to match the way bindValue stores it, so " abc1234 "
// finds "ABC1234". With a repeated plate, the lowest company and then the lowest fleet number
// wins.
std::optional<QString> vehicleCodeByPlate(db::Database& db, const QString& plate) {
    if (plate.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_PLA = ? ORDER BY C_EMP, C_COD"),
           {plate.trimmed().toUpper()});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

// Tests in order that the trailer exists, that it is a trailer (C_TIPO 1) and that no other
// vehicle tows it, and returns the message of the first test that fails. It reads over all
// companies and writes nothing. The write paths reach it through checkTrailerOf, inside their
// transaction.
std::optional<QString> checkTrailer(db::Database& db, const QString& vehicleCode,
                                    const QString& trailerCode) {
    const QString trailer = trailerCode.trimmed();
    db::Query q(db);
    if (trailer.isEmpty())
        return QStringLiteral("Carreta não encontrada.");
    q.exec(QStringLiteral("SELECT C_TIPO FROM MANCARRO WHERE C_COD = ?"), {trailer});
    if (!q.next())
        return QStringLiteral("Carreta não encontrada.");
    if (q.integer(0) != 1)
        return QStringLiteral("Veículo não é uma Carreta.");
    // The vehicle being edited is left out of the search, so saving it again with its present
    // trailer is accepted. If vehicle 100 tows 900, the check passes for vehicle 100 and names it
    // in the refusal for vehicle 200.
    db::Query other(db);
    other.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_CARRETA = ? AND C_COD <> ? "
                              "ORDER BY C_COD"),
               {trailer, vehicleCode.trimmed()});
    if (other.next())
        return QStringLiteral("Carreta encontra-se atrelada ao Veículo Nº ") + other.text(0);
    return std::nullopt;
}

// Whole codes are compared, not parts of them: the setting "12, 7;15" gives 12, 7 and 15, so user
// 1 is refused and user 7 accepted. A setting that is empty gives no codes and therefore allows
// nobody.
bool mayCorrectKm(const QString& user) {
    const QString u = user.trimmed();
    if (u.isEmpty())
        return false;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList codes = generic::le_parametro_ini(KmCorrectionSection, KmCorrectionKey)
                                  .split(separators, Qt::SkipEmptyParts);
    return codes.contains(u);
}

bool mayCorrectKm() {
    return mayCorrectKm(generic::cod_usuario);
}

// The order of the entries matters, because checkVehicle takes them by index: 0 to 3 are tested
// before the suppliers, 4 and 5 after them. The list is built once and keeps the addresses of the
// catalogues, so those functions must return objects that live as long as the program.
const QList<VehicleCatalogueField>& vehicleCatalogueFields() {
    static const QList<VehicleCatalogueField> fields = {
        {QStringLiteral("cha_mar"),
         QStringLiteral("C_CMA"),
         &chassisCatalogue(),
         {QStringLiteral("C_MA"), QStringLiteral("C_MO")},
         QStringLiteral("Marca de Chassi não encontrado"),
         QStringLiteral("Obrigatório informar a marca do Chassi"),
         1},
        {QStringLiteral("car_mar"),
         QStringLiteral("C_AMA"),
         &bodyCatalogue(),
         {QStringLiteral("A_MA"), QStringLiteral("A_MO")},
         QStringLiteral("Marca de Carroceria não encontrada"),
         QStringLiteral("Obrigatório informar a marca da Carroceria"),
         2},
        {QStringLiteral("mec_fre"),
         QStringLiteral("C_MFE"),
         &brakeCatalogue(),
         {QStringLiteral("F_DE")},
         QStringLiteral("Tipo de Freio não encontrado"),
         QStringLiteral("Obrigatório informar o tipo de Freio"),
         5},
        {QStringLiteral("mec_tra"),
         QStringLiteral("C_MTR"),
         &transmissionCatalogue(),
         {QStringLiteral("T_DE")},
         QStringLiteral("Tipo de Transmissão não encontrada"),
         QStringLiteral("Obrigatório informar o tipo de Transmissão"),
         5},
        {QStringLiteral("mot_mar"),
         QStringLiteral("C_MAR"),
         &componentBrandCatalogue(),
         {QStringLiteral("M_DE")},
         QStringLiteral("Marca de Motor não encontrada"),
         QStringLiteral("Obrigatório informar a Marca do Motor"),
         6},
        {QStringLiteral("mot_tip"),
         QStringLiteral("C_TIP"),
         &componentTypeCatalogue(),
         {QStringLiteral("T_DE")},
         QStringLiteral("Tipo de Motor não encontrado"),
         QStringLiteral("Obrigatório informar o Tipo do Motor"),
         6},
    };
    return fields;
}

// The pointer leads into the static list and stays valid. An unknown field name gives nullptr,
// which the caller has to test.
const VehicleCatalogueField* vehicleCatalogueField(const QString& field) {
    for (const VehicleCatalogueField& f : vehicleCatalogueFields())
        if (f.field == field)
            return &f;
    return nullptr;
}

// Blank and unknown codes give the same empty result, so a caller that needs to tell them apart
// must look at the code itself. The texts follow the order of f.shown, and a column the row lacks
// gives an empty text, which keeps the later ones in their panels.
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

// Runs the tests in a fixed order and stops at the first failure, so the user sees one message at
// a time. It only reads, and is called before the transaction is opened. Every catalogue code is
// looked up, so the record must hold them all even when only one other column is being changed.
std::optional<Refusal> checkVehicle(db::Database& db, const Vehicle& vehicle) {
    const QList<VehicleCatalogueField>& fields = vehicleCatalogueFields();
    // A code counts as missing when it is blank and also when its catalogue does not have it, and
    // both give the same message. The tab in the refusal tells the form which page to show.
    auto missing = [&](const VehicleCatalogueField& f) -> std::optional<Refusal> {
        if (vehicleCatalogueDescription(db, f, vehicle.text(f.column)))
            return std::nullopt;
        return Refusal{f.field, f.missing, f.tab};
    };
    // Chassis brand, body brand, brake and transmission. The supplier tests stand between these
    // and the engine fields, hence the two loops over one list.
    for (int i = 0; i < 4; ++i)
        if (auto r = missing(fields.at(i)))
            return r;
    if (supplierBlank(vehicle.text(QStringLiteral("C_CFO"))))
        return Refusal{QStringLiteral("cha_for"),
                       QStringLiteral("Obrigatório informar o Fornecedor do Chassi"), 1};
    if (supplierBlank(vehicle.text(QStringLiteral("C_AFO"))))
        return Refusal{QStringLiteral("car_for"),
                       QStringLiteral("Obrigatório informar o Fornecedor da Carroceria"), 2};
    // Engine brand and engine type, the last two entries of the list.
    for (int i = 4; i < 6; ++i)
        if (auto r = missing(fields.at(i)))
            return r;
    // The map is sorted by key, so when several values are too wide the alphabetically first
    // column is reported: C_COR comes before C_PLA. Keys outside the column table are ignored.
    for (auto it = vehicle.values.cbegin(); it != vehicle.values.cend(); ++it)
        if (const Column* c = columnFor(it.key()))
            if (auto r = refuseWide(*c, it.value()))
                return r;
    return std::nullopt;
}

// Validation comes first, then one transaction covers the uniqueness test, the trailer test, the
// vehicle row and its km plan. The company is the one passed in, whatever C_EMP the record holds.
// The km plan insert skips services that already have a row for this company and vehicle, so
// leftover rows do not produce duplicates.
std::optional<Refusal> includeVehicle(db::Database& db, const Vehicle& vehicle,
                                      const QString& company) {
    if (auto r = checkVehicle(db, vehicle))
        return r;
    const QString code = vehicle.code().trimmed();
    if (code.isEmpty())
        return Refusal{QStringLiteral("Ecodi"), VehicleNotFound};
    // Opened before the number is tested, so that the test and the insert belong to the same
    // transaction.
    db::Transaction t(db);
    // The fleet number is unique over all companies, which the table's key does not ensure.
    if (vehicleExists(db, code))
        return Refusal{QStringLiteral("Ecodi"), VehicleCodeTaken};
    if (auto r = checkTrailerOf(db, vehicle))
        return r;

    // Names and placeholders are built from the same walk over Columns, which keeps their counts
    // equal.
    QStringList names, marks;
    db::Query q(db);
    for (const Column& c : Columns) {
        names << name(c);
        marks << QStringLiteral("?");
    }
    q.prepare(QStringLiteral("INSERT INTO MANCARRO (%1) VALUES (%2)")
                  .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    // Binding is by position, so this loop has to follow the same order as the one that built the
    // names. The columns named here get fixed values even if the record holds others: a new
    // vehicle starts active, in branch "001" and with no previous number.
    for (const Column& c : Columns) {
        const QString n = name(c);
        if (n == u"C_EMP")
            q.bind(company.trimmed());
        else if (n == u"C_FIL")
            q.bind(QStringLiteral("001"));
        else if (n == u"C_COD")
            q.bind(code);
        else if (n == u"C_CON")
            q.bind(QStringLiteral("A"));
        else if (n == u"C_ANTERIOR")
            q.bind(QString());
        else if (n == u"C_NPE")
            q.bind(0);
        else
            q.bind(bindValue(c, vehicle.values.value(n)));
    }
    q.exec();

    // One km plan row per service, in one statement.
    db::execute(db,
                QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, "
                               "K_STA) SELECT ?, ?, S_COD, 0, 'N', 0, 'A' FROM MANSERVI S "
                               "WHERE NOT EXISTS (SELECT 1 FROM MANKMSER K WHERE K.K_EMP = ? AND "
                               "K.K_CAR = ? AND K.K_SER = S.S_COD)"),
                {company.trimmed(), code, company.trimmed(), code});
    // Reached only when both inserts went through. The refusals above return without committing.
    t.commit();
    return std::nullopt;
}

// Changes only the columns present in the record. An absent column keeps its stored value, while
// one present with a null is overwritten with null. The work is done on a copy because a trailer
// loses its C_CARRETA before validation, and the caller's record must stay as it was.
std::optional<Refusal> alterVehicle(db::Database& db, const Vehicle& vehicle) {
    Vehicle v = vehicle;
    // A trailer is never hitched to anything.
    if (v.has(QStringLiteral("C_TIPO")) && v.integer(QStringLiteral("C_TIPO")) == 1)
        v.set(QStringLiteral("C_CARRETA"), QString());
    if (auto r = checkVehicle(db, v))
        return r;
    const QString code = v.code().trimmed();
    if (code.isEmpty())
        return Refusal{QStringLiteral("Ecodi"), VehicleNotFound};
    db::Transaction t(db);
    // Inside the transaction, so the trailer is tested together with the write. The copy already
    // has an empty C_CARRETA if it is itself a trailer, and such a record passes.
    if (auto r = checkTrailerOf(db, v))
        return r;
    // The two lists grow together, one value per assignment. A record with C_COR and C_PLA gives
    // "C_PLA = ?, C_COR = ?" in table order, then the values plate and colour.
    QStringList sets;
    QVariantList values;
    for (const Column& c : Columns) {
        const QString n = name(c);
        if (listed(Unaltered, n) || !v.has(n))
            continue;
        sets << n + QStringLiteral(" = ?");
        values << bindValue(c, v.values.value(n));
    }
    // Without any column to write, the statement would have an empty SET clause and be invalid, so
    // it is skipped.
    if (!sets.isEmpty()) {
        db::Query q(db);
        q.prepare(QStringLiteral("UPDATE MANCARRO SET %1 WHERE C_COD = ?")
                      .arg(sets.join(QStringLiteral(", "))));
        for (const QVariant& value : values)
            q.bind(value);
        // The fleet number belongs to the last placeholder, the one in the WHERE, and must be
        // bound after all the values.
        q.bind(code);
        q.exec();
    }
    t.commit();
    return std::nullopt;
}

// Returns the message that forbids the deletion, or nothing when it may go ahead. It only counts
// and needs no transaction, so it can be asked before the user confirms.
std::optional<QString> checkVehicleDeletion(db::Database& db, const QString& company,
                                            const QString& code) {
    const qint64 fuellings =
        db::scalar(db,
                   QStringLiteral("SELECT COUNT(*) FROM MANABAST WHERE A_EMP = ? AND A_CAR = ?"),
                   {company.trimmed(), code.trimmed()})
            .toLongLong();
    if (fuellings > 0)
        return VehicleHasFuellings;
    return std::nullopt;
}

std::optional<QString> deleteVehicle(db::Database& db, const QString& company,
                                     const QString& code) {
    db::Transaction t(db);
    // Checked again inside the transaction: a fuelling may have been posted since the question.
    if (auto refused = checkVehicleDeletion(db, company, code))
        return refused;
    // The km plan goes before the vehicle it belongs to, and the commit comes after both, so
    // neither is removed without the other. Both statements go by fleet number alone.
    db::execute(db, QStringLiteral("DELETE FROM MANKMSER WHERE K_CAR = ?"), {code.trimmed()});
    db::execute(db, QStringLiteral("DELETE FROM MANCARRO WHERE C_COD = ?"), {code.trimmed()});
    t.commit();
    return std::nullopt;
}

} // namespace registry
