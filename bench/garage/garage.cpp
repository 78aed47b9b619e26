/*
 * Fills a database with a synthetic bus garage drawn from one seeded stream. generate() checks the
 * size and the baseline schema's columns, then runs Generator, whose steps go from catalogues to
 * vehicles, staff and fuellings, then to the ledgers and counters that follow from them. Vehicles
 * live on as VehicleState while fuellings move them, and dayLitres_ carries each day's draw to the
 * pumps and the tank, so later steps agree with earlier rows. Column lists sit in writtenTables(),
 * and a row's values must come in the same order. addUser() and randomPassword() stand apart from
 * the seeded run.
 */
#include "garage/garage.h"

#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "garage/batch_insert.h"
#include "garage/random.h"
#include "garage/shifts.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace garage {

namespace {

// A null that still carries the date type, so an unset date is bound as a date and not as an
// untyped null.
QVariant nullDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
// One decimal of km, two of litres: values kept in tenths or hundredths, bound as numbers.
QVariant tenths(qint64 v) {
    // 12345 becomes 1234.5. Sums are kept as integers and divided here at the last moment, so
    // adding up a year of fuellings piles up no rounding error.
    return double(v) / 10.0;
}
QVariant hundredths(qint64 v) {
    return double(v) / 100.0;
}
// Zero-padded number: code(7, 3) is "007". A number wider than the width is not cut, so generate()
// limits companies, services and employees to what their codes can hold.
QString code(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Column lists of every table written; missingColumns() checks them against the baseline.
struct TableColumns {
    QString table;
    // BatchInsert gets these names and then rows of bare values, so position is all that links a
    // value to its column.
    QStringList columns;
};

// vehicles() lists its values in this order, with no names beside them; a column inserted here
// needs its value there at the same place.
const QStringList VehicleColumns = {
    "C_EMP",      "C_COD",        "C_PLA",      "C_CON",      "C_LOT",      "C_NCE",
    "C_NRE",      "C_NCA",        "C_NEX",      "C_DCE",      "C_DRE",      "C_DCA",
    "C_DEX",      "C_NAP",        "C_SEG",      "C_VSE",      "C_CMA",      "C_CNU",
    "C_CFA",      "C_CMO",        "C_CNF",      "C_CFO",      "C_CDA",      "C_CVD",
    "C_AMA",      "C_ANU",        "C_ANF",      "C_AFO",      "C_ADA",      "C_AVA",
    "C_TFO",      "C_ROL",        "C_RAD",      "C_REL",      "C_NPE",      "C_SIT",
    "C_FBA",      "C_FMO",        "C_FVE",      "C_MFE",      "C_MTR",      "C_MTA",
    "C_MCA",      "C_MME",        "C_TAN",      "C_KM",       "C_MAR",      "C_TIP",
    "C_POT",      "C_MED",        "C_COM",      "C_DIS",      "C_TDC",      "C_POS",
    "C_TFO2",     "C_PISO",       "C_DAT_VIST", "C_NUM_REGI", "C_DAT_REGI", "C_NUM_LICE",
    "C_DAT_LICE", "C_DAT_INICIO", "C_BIL",      "C_NMOTOR",   "C_GPS",      "C_ANTERIOR",
    "C_GARAGEM",  "C_VEN_TAC",    "C_SOP",      "C_TIPO",     "C_CARRETA",  "C_BUSDOOR",
    "C_COR",      "C_BIL2",       "C_OUTROS",   "P_MAT1",     "P_MAT2",     "P_MAT3",
    "P_MAT4",     "P_MAT5",       "P_MAT6",     "P_MAT7",     "P_MAT8",     "C_ARCOND",
    "C_NUM_TAC",  "C_TIP_PED",    "C_NUM_PED",  "C_SER_VAL",  "C_MOD_VAL"};

// Built by loops for its numbered runs. S_CH and S_TE alternate, S_CH1, S_TE1, S_CH2 and so on,
// and services() appends its pairs in that same rhythm.
const QStringList ServiceColumns = [] {
    QStringList c = {"S_SET", "S_GRU", "S_COD", "S_DE1", "S_DE2", "S_TEM", "S_TIP",
                     "S_TOL", "S_ZKM", "S_CAR", "S_DIA", "S_OSE", "S_TET"};
    for (int i = 1; i <= 15; ++i)
        c << QStringLiteral("S_CH%1").arg(i) << QStringLiteral("S_TE%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("S_PI%1").arg(i);
    c << "S_NIVEL"
      << "S_OMI"
      << "S_ACAO1"
      << "S_ACAO2"
      << "S_DIAS";
    return c;
}();

// Of these, A_ODI takes the diesel litres, A_REP the oil topped up, and A_HIN, A_HFI and A_HKM the
// odometer before, the odometer after and the difference.
const QStringList FuellingColumns = {"A_EMP", "A_DAT", "A_TAB", "A_DTA", "A_DBO", "A_RTA",
                                     "A_RBO", "A_CAR", "A_SEQ", "A_ODI", "A_REP", "A_CAM",
                                     "A_HID", "A_FRE", "A_DIF", "A_GRA", "A_HIN", "A_HFI",
                                     "A_HKM", "A_ORI", "A_HOR", "A_MOT", "A_ARL"};

// The parameter row "001": every column with the value a new installation starts from.
struct Parameter {
    const char* column;
    QVariant value;
};
// Built once, at the first call. parameterColumns() takes the names and catalogues() the values,
// both walking the list in order, so a new parameter needs one entry here and nothing else. P_MAT1
// and P_MAT2 name the first two entries of StockItems.
const QList<Parameter>& parameterRow() {
    static const QList<Parameter> row = [] {
        QList<Parameter> p = {{"P_EMP", "001"},
                              {"P_ABA", 0},
                              {"P_TDI", 0},
                              {"P_MOT", "S"},
                              {"P_HOR", "S"},
                              {"P_HOD_INI", "N"},
                              {"P_ICA", "N"},
                              {"P_IHI", "N"},
                              {"P_IFR", "N"},
                              {"P_IDI", "N"},
                              {"P_IGR", "N"},
                              {"P_ARL", "N"},
                              {"P_TAN", "S"},
                              {"P_CRITICA1", 600.0},
                              {"P_CRITICA2", 30.0},
                              {"P_CRITICA3", 30.0},
                              {"P_DATA_KM", nullDate()},
                              {"P_DIGS", "N"},
                              {"P_NUMA", "S"},
                              {"P_IMPS", "N"},
                              {"P_IMPS2", 0},
                              {"P_DIGD", "N"},
                              {"P_INFE", "N"},
                              {"P_ZER", "N"},
                              {"P_DIG_RECLAMACAO", "N"},
                              {"P_OSS", "N"},
                              {"P_TETO", "C"},
                              {"P_MAT1", "01-01-0001"},
                              {"P_MAT2", "01-02-0001"},
                              {"P_MAT3", BlankItem},
                              {"P_MAT4", BlankItem},
                              {"P_MAT5", BlankItem},
                              {"P_MAT6", BlankItem},
                              {"P_MAT7", BlankItem},
                              {"P_MAT8", BlankItem},
                              {"P_CC1", "0001"},
                              {"P_CC2", "0001"},
                              {"P_CC3", ""},
                              {"P_CC4", ""},
                              {"P_CC5", ""},
                              {"P_CC6", ""},
                              {"P_CC7", ""},
                              {"P_CC8", ""},
                              {"P_ASSOC_ABA_EST", "N"},
                              {"P_MEDIA1", 2.5},
                              {"P_TOLER1", 15.0},
                              {"P_TOLER2", 5.0},
                              {"P_COMBOIO", "N"},
                              {"P_COMP_EXT", "N"},
                              {"P_OUTROS1", ""},
                              {"P_OUTROS2", ""},
                              {"P_OUTROS3", ""},
                              {"P_OUTROS4", ""}};
        return p;
    }();
    return row;
}

QStringList parameterColumns() {
    QStringList c;
    for (const Parameter& p : parameterRow())
        c << QString::fromLatin1(p.column);
    return c;
}

// The km plan's row status column has no name of its own in the system: it is the column of
// MANKMSER that is none of the eight named ones.
const QStringList KmPlanNamed = {"K_EMP", "K_CAR", "K_SER", "K_KM",
                                 "K_PEN", "K_EXE", "K_DAT", "K_UEX"};
// Finds the column by elimination in the baseline: the first one of MANKMSER not in KmPlanNamed.
// The result is empty when the table is absent or has no other column, which missingColumns()
// reports before kmPlan() puts the name into its SQL.
QString kmPlanStatusColumn() {
    const db::Table* t = db::baselineSchema().table(QStringLiteral("MANKMSER"));
    if (!t)
        return {};
    for (const db::Column& c : t->columns)
        if (!KmPlanNamed.contains(c.name))
            return c.name;
    return {};
}

// Serves both as the source of column lists for the inserts and as the checklist of
// missingColumns(). MANKMSER stands with its named columns, the status column being checked apart;
// MANMOVIM, MANSEXEC and MANEXECU list just the columns workOrders() sets.
const QList<TableColumns>& writtenTables() {
    static const QList<TableColumns> tables = {
        {"CTBEMPR2", {"E_CO", "E_NO"}},
        {"CTBPARA2", {"C_COD", "MASK_FOR"}},
        {"USUARIOS",
         {"U_COD", "U_NOM", "U_SEN", "U_LIB", "U_SI5", "U_EMP1", "U_EMP2", "U_EMP3", "U_EMP4",
          "U_EMP5", "U_EMP6", "U_EMP7", "U_EMP8", "U_EMP9", "U_EMP10"}},
        {"MANPARAM", parameterColumns()},
        {"MANCHASS", {"C_EM", "C_CO", "C_MA", "C_MO", "C_NP"}},
        {"MANCARCE", {"A_EM", "A_CO", "A_MA", "A_MO", "A_LOT", "A_ARE", "A_COD_IMA"}},
        {"MANFREIO", {"F_EM", "F_CO", "F_DE"}},
        {"MANMOTTI", {"T_EM", "T_CO", "T_DE", "T_MO"}},
        {"MANMOTMA", {"M_EM", "M_CO", "M_DE"}},
        {"MANPANE", {"P_EM", "P_CO", "P_DE", "P_AG"}},
        {"MANDOCTIPO", {"DT_COD", "DT_DES"}},
        {"MANTRANS", {"T_EM", "T_CO", "T_DE"}},
        {"MANSETOR", {"S_CO", "S_DE"}},
        {"MANGRUPO", {"G_CO", "G_DE"}},
        {"MANSERVI", ServiceColumns},
        {"MANCARRO", VehicleColumns},
        {"MANKMSER", KmPlanNamed},
        {"FOLFUNCA", {"F_CO", "F_DE", "F_GR"}},
        {"FOLCONDI", {"C_CO", "C_AT"}},
        {"FREFUNCI", {"F_EMP", "F_COD", "F_NOM", "F_APE", "F_GR", "F_CON", "F_FUN", "F_CCU"}},
        {"FOLFUNCI", {"FP_EMP", "FP_COD", "FP_NOM", "FP_FUN", "FP_CON", "FP_CCU"}},
        {"RECLINHA",
         {"L_EMP", "L_COD", "L_DES", "L_VIA", "L_PRE", "L_ATIVA", "L_LIS", "L_KMR", "L_KMB"}},
        {"ESTALMOX", {"A_CO", "A_NO", "A_EMP"}},
        {"ESTMATER", {"M_CO", "M_DE", "M_OR", "M_TI"}},
        {"ESTMTM", {"MTM_CO", "MTM_DE", "MTM_TI", "MTM_CUSTO"}},
        {"ESTITEM", {"IE_AL", "IE_CO", "IE_SA", "IE_PM", "IE_UC"}},
        {"ESTCCUST", {"C_CO", "C_DE"}},
        {"ESTFORNE", {"F_CO", "F_NO"}},
        {"MANTANQU", {"T_EMP", "T_COD", "T_DES", "T_TIP", "T_ALM"}},
        {"MANBOMBA", {"B_EMP", "B_COD", "B_DES", "B_NUM", "B_LOC", "B_TIP"}},
        {"MANABAST", FuellingColumns},
        {"MANMOVBO", {"M_EMP", "M_BOM", "M_DAT", "M_INI", "M_ENC", "M_CAR", "M_OUT", "M_TAN"}},
        {"MANMOVTA",
         {"M_EMP", "M_TAN", "M_DAT", "M_SIN", "M_DOC", "M_ENT", "M_CAR", "M_OUT", "M_PER", "M_SFI",
          "M_DOC2", "M_ENT2"}},
        {"MANMOVIM",
         {"M_EMP", "M_OSE", "M_SIT", "M_DAB", "M_HAB", "M_TIP", "M_CAR", "M_MOT", "M_DFE",
          "M_HFE"}},
        {"MANSEXEC",
         {"E_OSE", "E_SER", "E_DES", "E_TIP", "E_DIN", "E_HIN", "E_DFI", "E_HFI", "E_HKM", "E_TOL",
          "E_ZKM"}},
        {"MANEXECU", {"X_OSE", "X_SER", "X_EXE"}},
    };
    return tables;
}

// The reference points into the static list and stays valid. An unlisted table is a mistake in the
// program, not in the data, hence logic_error.
const QStringList& columnsOf(const QString& table) {
    for (const TableColumns& t : writtenTables())
        if (t.table == table)
            return t.columns;
    throw std::logic_error("garage: no column list for " + table.toStdString());
}

// Names and descriptions the rows are drawn from.
const QStringList CompanyNames = {"VIAÇÃO SANTA LUZIA LTDA", "EXPRESSO RIO CLARO S/A",
                                  "TRANSPORTES SÃO JORGE LTDA", "AUTO VIAÇÃO BOA ESPERANÇA",
                                  "RÁPIDO SERRANO LTDA"};
const QStringList FirstNames = {"JOSÉ",    "JOÃO",   "ANTÔNIO", "FRANCISCO", "CARLOS",
                                "PAULO",   "PEDRO",  "LUCAS",   "MARCOS",    "LUIZ",
                                "GABRIEL", "RAFAEL", "MARIA",   "ANA",       "FERNANDA",
                                "JULIANA", "SANDRO", "MÁRCIO",  "ROBERTO",   "EDSON"};
const QStringList LastNames = {"SILVA",    "SANTOS",  "OLIVEIRA", "SOUZA",    "RODRIGUES",
                               "FERREIRA", "ALVES",   "PEREIRA",  "LIMA",     "GOMES",
                               "COSTA",    "RIBEIRO", "MARTINS",  "CARVALHO", "ARAÚJO"};
const QStringList Places = {"CENTRO",     "JARDIM AMÉRICA",    "VILA NOVA",  "SÃO CRISTÓVÃO",
                            "BOA VISTA",  "PARQUE INDUSTRIAL", "RODOVIÁRIA", "SANTA CRUZ",
                            "LAGOA SECA", "CAMPO BELO",        "MORRO ALTO", "UNIVERSIDADE"};
const QStringList Colours = {"BRANCO", "AZUL", "AMARELO", "VERDE", "PRATA", "VERMELHO"};
const QStringList Insurers = {"PORTO SEGURO", "MAPFRE", "TOKIO MARINE", "HDI"};

struct GarageModel {
    const char* code;
    const char* brand;
    const char* model;
    int count;          // tyres of a chassis, seats of a body
    const char* engine; // a chassis' engine brand (MANMOTMA)
};
// The last field has to be a code of ComponentBrands, since vehicles() copies it into the
// vehicle's C_MAR: "003", for one, is MWM. The list position plays no part, as the vehicle stores
// the code.
const QList<GarageModel> Chassis = {
    {"001", "MERCEDES-BENZ", "O-500U", 6, "001"}, {"002", "VOLKSWAGEN", "17.230 OD", 6, "003"},
    {"003", "VOLVO", "B270F", 6, "004"},          {"004", "SCANIA", "K 310 IB", 6, "005"},
    {"005", "AGRALE", "MA 15.0", 6, "003"},       {"006", "IVECO", "170S28", 6, "006"}};
// The engine stays empty for bodies, and models() derives each body's A_ARE from its position
// here.
const QList<GarageModel> Bodies = {{"001", "CAIO", "APACHE VIP", 40, ""},
                                   {"002", "MARCOPOLO", "TORINO", 42, ""},
                                   {"003", "NEOBUS", "MEGA PLUS", 38, ""},
                                   {"004", "COMIL", "SVELTO", 41, ""}};

// Component types (the engine type first: every vehicle names it) and brands.
struct Named {
    const char* code;
    const char* description;
};
// Moving another entry to the front changes which type models() marks "S" and which one every
// vehicle carries in C_TIP.
const QList<Named> ComponentTypes = {{"01", "MOTOR DIESEL"},
                                     {"02", "CAIXA DE CÂMBIO"},
                                     {"03", "DIFERENCIAL"},
                                     {"04", "COMPRESSOR DE AR"},
                                     {"05", "ALTERNADOR"}};
// The chassis above refer to these codes, so removing or renumbering one can leave vehicles with a
// brand that has no row.
const QList<Named> ComponentBrands = {
    {"001", "MERCEDES-BENZ"}, {"002", "CUMMINS"}, {"003", "MWM"},   {"004", "VOLVO"},
    {"005", "SCANIA"},        {"006", "FPT"},     {"007", "ZF"},    {"008", "VOITH"},
    {"009", "BOSCH"},         {"010", "MERITOR"}, {"011", "WABCO"}, {"012", "KNORR-BREMSE"}};
// Breakdown types with their grouping (0, 1 or 2).
const QList<std::pair<Named, int>> Breakdowns = {
    {{"001", "PANE MECÂNICA"}, 0},        {{"002", "PANE ELÉTRICA"}, 0},
    {{"003", "PNEU FURADO"}, 1},          {{"004", "SUPERAQUECIMENTO"}, 0},
    {{"005", "FALTA DE AR NO FREIO"}, 2}, {{"006", "PORTA NÃO FECHA"}, 1}};
// DT_COD is written as a number, so these codes have to consist of digits.
const QList<Named> DocumentTypes = {
    {"1", "CRLV"}, {"2", "APÓLICE DE SEGURO"}, {"3", "LAUDO DE VISTORIA"}, {"4", "NOTA FISCAL"}};
// Stock items: code, description, maker's code, type ("1": stock item proper), balance.
struct StockItem {
    const char* code;
    const char* description;
    const char* original;
    int balance;
    double cost; // average price and last cost alike: what an issue of the item is worth
};
// Stock divisions with their type ("1" parts, "2" outside services, "3" lubricants, "4" tyres,
// "9" others) and whether their issues count as maintenance cost.
struct Division {
    const char* code;
    const char* description;
    const char* type;
    const char* cost;
};
// The first four digits of every item code below match a row here, 02-01-0001 with 0201, so an
// item with a new prefix needs a division as well.
const QList<Division> StockDivisions = {{"0100", "COMBUSTÍVEIS E LUBRIFICANTES", "3", "N"},
                                        {"0101", "COMBUSTÍVEIS", "3", "N"},
                                        {"0102", "LUBRIFICANTES", "3", "N"},
                                        {"0200", "FILTROS", "1", "S"},
                                        {"0201", "FILTROS DE MOTOR", "1", "S"},
                                        {"0300", "PNEUS E BATERIAS", "4", "S"},
                                        {"0301", "PNEUS", "4", "S"},
                                        {"0302", "BATERIAS", "1", "S"},
                                        {"0400", "CONJUNTOS", "1", "S"},
                                        {"0401", "MOTORES E CAIXAS", "1", "S"},
                                        {"0500", "SERVIÇOS DE TERCEIROS", "2", "S"},
                                        {"0501", "RETÍFICA E REPAROS", "2", "S"},
                                        {"0900", "DIVERSOS", "9", "N"},
                                        {"0901", "LIMPEZA", "9", "N"}};
// stockAndFuel() writes the balance and, twice, the cost of each. parameterRow() refers to
// 01-01-0001 and 01-02-0001, which therefore have to stay.
const QList<StockItem> StockItems = {
    {"01-01-0001", "ÓLEO DIESEL S10", "S10", 30000, 6.05},
    {"01-02-0001", "ÓLEO LUBRIFICANTE 15W40", "15W40", 1200, 28.5},
    {"01-02-0002", "ÓLEO DE CÂMBIO 80W90", "80W90", 400, 32.0},
    {"02-01-0001", "FILTRO DE ÓLEO", "W 950/26", 60, 84.9},
    {"02-01-0002", "FILTRO DE AR", "C 25 860", 35, 212.0},
    {"02-01-0003", "FILTRO DE COMBUSTÍVEL", "WK 1060/3", 48, 96.4},
    {"03-01-0001", "PNEU 275/80 R22,5", "275/80R22", 24, 2150.0},
    {"03-02-0001", "BATERIA 150 AH", "150AH", 12, 980.0},
    {"04-01-0001", "MOTOR DIESEL RECONDICIONADO", "OM 926", 2, 48500.0},
    {"04-01-0002", "CAIXA DE CÂMBIO RECONDICIONADA", "G 85", 1, 21300.0},
    {"05-01-0001", "RETÍFICA DE CABEÇOTE", "RET CAB", 0, 3400.0},
    {"09-01-0001", "DETERGENTE DESENGRAXANTE", "DESENG 5L", 40, 45.0}};

// Template of a service; its code is not part of it but comes from the position in ServiceModels.
struct ServiceModel {
    const char* sector;
    const char* group;
    const char* full;
    const char* shortName;
    const char* type;      // N, R, T
    const char* oilChange; // S_TOL
    const char* character; // S_CAR
    // 0 for a service that goes by days alone; it then gets no longer ceiling for a chassis
    // either.
    int ceiling;           // km
    int days;
};
// Codes follow the order, 001 for the first, so an entry put in the middle renumbers the ones
// after it. Sector and group are the two-digit positions models() gives its sector and group
// names. When Size asks for fewer services the list is cut from the end; when it asks for more,
// services() makes up the rest.
const QList<ServiceModel> ServiceModels = {
    {"04", "01", "TROCA DE ÓLEO DO MOTOR", "TR OLEO", "N", "S", "M", 15000, 0},
    {"04", "01", "TROCA DO FILTRO DE ÓLEO", "FILT OLEO", "N", "N", "M", 15000, 0},
    {"01", "01", "TROCA DO FILTRO DE COMBUSTÍVEL", "FILT COMB", "N", "N", "M", 20000, 0},
    {"01", "01", "TROCA DO FILTRO DE AR", "FILTRO AR", "N", "N", "M", 30000, 0},
    {"01", "01", "REVISÃO PREVENTIVA 10.000 KM", "REV 10MIL", "R", "N", "S", 10000, 0},
    {"01", "01", "REVISÃO PREVENTIVA 40.000 KM", "REV 40MIL", "R", "S", "S", 40000, 0},
    {"04", "04", "LUBRIFICAÇÃO GERAL", "LUBRIFIC", "N", "N", "M", 5000, 0},
    {"04", "03", "TROCA DE ÓLEO DO CÂMBIO", "OLEO CAMB", "N", "N", "M", 60000, 0},
    {"04", "03", "TROCA DE ÓLEO DO DIFERENCIAL", "OLEO DIF", "N", "N", "M", 60000, 0},
    {"01", "02", "REGULAGEM DOS FREIOS", "REG FREIO", "N", "N", "M", 10000, 0},
    {"01", "02", "TROCA DAS LONAS DE FREIO", "LONAS", "N", "N", "M", 40000, 0},
    {"05", "04", "ALINHAMENTO E BALANCEAMENTO", "ALINHAM", "N", "N", "M", 20000, 0},
    {"02", "05", "REVISÃO DO SISTEMA ELÉTRICO", "REV ELETR", "T", "N", "M", 30000, 0},
    {"01", "01", "LIMPEZA DO SISTEMA DE ARREFECIMENTO", "ARREFEC", "T", "N", "M", 50000, 0},
    {"02", "05", "AFERIÇÃO DO TACÓGRAFO", "TACOGRAFO", "N", "N", "U", 0, 365}};

struct EmployeeFunction {
    const char* code;
    const char* description;
    // 2 and 3 put an employee among the drivers; 4 is what the maintenance staff have.
    int group;
};
// employees() picks by index: 0 and 1 are drivers, 2 to 4 maintenance, 5 the traffic inspector.
// Reordering the list changes who does what.
const QList<EmployeeFunction> Functions = {
    {"001", "MOTORISTA", 2},   {"002", "MOTORISTA RODOVIÁRIO", 3}, {"003", "MECÂNICO", 4},
    {"004", "ELETRICISTA", 4}, {"005", "BORRACHEIRO", 4},          {"006", "FISCAL DE TRÁFEGO", 1}};

// What the generator keeps of a vehicle from one fuelling to the next.
struct VehicleState {
    int company = 0;
    QString code;
    bool active = true;
    // Starts at a drawn reading and moves with each fuelling, after which it equals the A_HFI of
    // the row just written.
    qint64 odometer = 0;  // tenths of km
    // Grows together with odometer but starts at 0; this is the distance counters() gives the km
    // plan.
    qint64 kmRun = 0;     // tenths, over the period
    qint64 diesel = 0;    // hundredths of litres, over the period
    qint64 topUp = 0;     // hundredths
    int kmPerLitre = 250; // hundredths
    // Km of days without a fuelling wait here; what is left after the last day appears in no row
    // and no counter.
    int pendingKm = 0;    // tenths run since the last fuelling
    // Drawn at the start of fuellings() and used again by workOrders(); empty if the company has
    // no drivers.
    QString driver;
};

class Generator {
public:
    // Size and report are copied; the database is held by reference and has to outlive the object.
    // The seed is what makes a run repeatable.
    Generator(db::Database& db, const Size& size, const StepReport& report)
        : db_(db)
        , size_(size)
        , report_(report)
        , rnd_(size.seed) {}

    // Each step leans on earlier ones: the km plan is joined from the vehicles and services in the
    // database, fuellings() needs state_ and drivers_, ledgers() needs dayLitres_, counters() the
    // final state_. Work orders draw from the same random stream, but after all these, so turning
    // them on changes none of the rows before.
    Totals run() {
        step(QStringLiteral("empresas, parâmetros e catálogos"), [this] { return catalogues(); });
        step(QStringLiteral("veículos"), [this] { return vehicles(); });
        step(QStringLiteral("plano de km (INSERT ... SELECT)"), [this] { return kmPlan(); });
        step(QStringLiteral("funcionários"), [this] { return employees(); });
        step(QStringLiteral("linhas"), [this] { return lines(); });
        step(QStringLiteral("abastecimentos"), [this] { return fuellings(); });
        step(QStringLiteral("bombas e tanques"), [this] { return ledgers(); });
        step(QStringLiteral("contadores de km"), [this] { return counters(); });
        if (size_.workOrders)
            step(QStringLiteral("ordens de serviço"), [this] { return workOrders(); });
        if (size_.shifts)
            step(QStringLiteral("turnos"), [this] { return generateShifts(db_, size_); });
        return totals_;
    }

private:
    template <typename F> void step(const QString& name, F&& body) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = body();
        if (report_)
            report_({name, rows, timer.elapsed()});
    }

    // Deals the vehicles out in turn: with three companies, vehicles 0, 3 and 6 are the first
    // one's. fuellings() steps through state_ by the same rule.
    QString companyOf(int vehicleIndex) const {
        return companyCode(vehicleIndex % size_.companies);
    }

    // One transaction spans the helpers too: models(), services() and stockAndFuel() open none of
    // their own and rely on the commit here.
    qint64 catalogues() {
        db::Transaction tx(db_);
        qint64 rows = 0;
        {
            BatchInsert companies(db_, "CTBEMPR2", columnsOf("CTBEMPR2"));
            BatchInsert accounting(db_, "CTBPARA2", columnsOf("CTBPARA2"));
            for (int c = 0; c < size_.companies; ++c) {
                // The names run out after five; company index 5 becomes EMPRESA DE ÔNIBUS 6.
                const QString name = c < CompanyNames.size()
                                         ? CompanyNames.at(c)
                                         : QStringLiteral("EMPRESA DE ÔNIBUS %1").arg(c + 1);
                companies.add({companyCode(c), name});
                accounting.add({companyCode(c), QStringLiteral("999999")});
            }
            companies.flush();
            accounting.flush();
            rows += companies.rows() + accounting.rows();
        }
        {
            BatchInsert parameters(db_, "MANPARAM", columnsOf("MANPARAM"));
            QVector<QVariant> row;
            for (const Parameter& p : parameterRow())
                row << p.value;
            parameters.add(row);
            parameters.flush();
            ++rows;
        }
        rows += models();
        rows += services();
        rows += stockAndFuel();
        tx.commit();
        return rows;
    }

    // The catalogues with a company column are entered under 001, whatever the number of
    // companies. Codes used elsewhere come from here: vehicles() draws brakes 001 or 002 and
    // gearboxes 001 to 003, so those rows have to remain.
    qint64 models() {
        BatchInsert chassis(db_, "MANCHASS", columnsOf("MANCHASS"));
        for (const GarageModel& m : Chassis)
            chassis.add({"001", m.code, m.brand, m.model, m.count});
        chassis.flush();
        BatchInsert bodies(db_, "MANCARCE", columnsOf("MANCARCE"));
        // Counts the bodies, so A_ARE goes 24.5, 26, 27.5, 29.
        int n = 0;
        for (const GarageModel& m : Bodies)
            bodies.add({"001", m.code, m.brand, m.model, m.count, 24.5 + 1.5 * n++, ""});
        bodies.flush();
        BatchInsert brakes(db_, "MANFREIO", columnsOf("MANFREIO"));
        brakes.add({"001", "001", "FREIO A AR"});
        brakes.add({"001", "002", "FREIO A DISCO"});
        brakes.flush();
        BatchInsert gearboxes(db_, "MANTRANS", columnsOf("MANTRANS"));
        gearboxes.add({"001", "001", "ZF MANUAL"});
        gearboxes.add({"001", "002", "VOITH AUTOMÁTICA"});
        gearboxes.add({"001", "003", "ALLISON AUTOMÁTICA"});
        gearboxes.flush();
        BatchInsert sectors(db_, "MANSETOR", columnsOf("MANSETOR"));
        // Sector codes are positions, 01 for MECÂNICA to 05 for PNEUS; ServiceModels counts on
        // them, 04 being LUBRIFICAÇÃO.
        int s = 0;
        for (const char* d : {"MECÂNICA", "ELÉTRICA", "FUNILARIA", "LUBRIFICAÇÃO", "PNEUS"})
            sectors.add({code(++s, 2), d});
        sectors.flush();
        BatchInsert groups(db_, "MANGRUPO", columnsOf("MANGRUPO"));
        int g = 0;
        for (const char* d : {"MOTOR", "FREIOS", "CÂMBIO", "SUSPENSÃO", "ELÉTRICA"})
            groups.add({code(++g, 2), d});
        groups.flush();
        BatchInsert types(db_, "MANMOTTI", columnsOf("MANMOTTI"));
        // The two codes are compared as pointers, not as text. That holds because first() is the
        // very element t refers to on the first pass, while the others are different literals.
        for (const Named& t : ComponentTypes)
            types.add(
                {"001", t.code, t.description, t.code == ComponentTypes.first().code ? "S" : "N"});
        types.flush();
        BatchInsert brands(db_, "MANMOTMA", columnsOf("MANMOTMA"));
        for (const Named& b : ComponentBrands)
            brands.add({"001", b.code, b.description});
        brands.flush();
        BatchInsert breakdowns(db_, "MANPANE", columnsOf("MANPANE"));
        for (const auto& [b, grouping] : Breakdowns)
            breakdowns.add({"001", b.code, b.description, grouping});
        breakdowns.flush();
        BatchInsert documents(db_, "MANDOCTIPO", columnsOf("MANDOCTIPO"));
        for (const Named& d : DocumentTypes)
            documents.add({QString::fromLatin1(d.code).toInt(), d.description});
        documents.flush();
        return chassis.rows() + bodies.rows() + brakes.rows() + gearboxes.rows() + sectors.rows() +
               groups.rows() + types.rows() + brands.rows() + breakdowns.rows() + documents.rows();
    }

    // The first services come from ServiceModels; any beyond its length are made up with a
    // numbered name.
    qint64 services() {
        BatchInsert services(db_, "MANSERVI", columnsOf("MANSERVI"));
        for (int i = 0; i < size_.services; ++i) {
            ServiceModel m;
            QString full, shortName;
            if (i < ServiceModels.size()) {
                m = ServiceModels.at(i);
                full = QString::fromUtf8(m.full);
                shortName = QString::fromUtf8(m.shortName);
            } else {
                // A made-up ceiling is a multiple of 5,000 km: a draw of 7 gives 35,000. The names
                // are left empty in m, as the row takes full and shortName instead.
                m = {"01", "01", "", "", "N", "N", "M", 5000 * rnd_.between(1, 20), 0};
                full = QStringLiteral("SERVIÇO DE MANUTENÇÃO %1").arg(code(i + 1, 3));
                shortName = QStringLiteral("SERV %1").arg(code(i + 1, 3));
            }
            // Starts with the thirteen columns before the numbered ones; the code below appends
            // the rest in the order of ServiceColumns.
            QVector<QVariant> row = {m.sector,
                                     m.group,
                                     code(i + 1, 3),
                                     full,
                                     shortName,
                                     QStringLiteral("%1:00").arg(code(rnd_.between(1, 4), 2)),
                                     m.type,
                                     m.oilChange,
                                     QStringLiteral("S"),
                                     m.character,
                                     1,
                                     m.type == QStringLiteral("N") ? "N" : "S",
                                     double(m.ceiling)};
            // One longer ceiling for the heavier chassis; the other fourteen rows unused.
            for (int c = 1; c <= 15; ++c) {
                // Chassis 004 gets a fifth more, 18,000 km for a ceiling of 15,000. A ceiling of 0
                // leaves even the first pair unused.
                const bool used = c == 1 && m.ceiling > 0;
                row << (used ? QStringLiteral("004") : QString())
                    << (used ? double(m.ceiling) * 1.2 : 0.0);
            }
            for (int p = 1; p <= 5; ++p)
                row << double(m.ceiling);
            row << QString::number(rnd_.between(1, 3)) << "N"
                << "TROCAR"
                << "VERIFICAR" << m.days;
            services.add(row);
        }
        services.flush();
        return services.rows();
    }

    // Sets up the points the fuellings refer to: diesel is tank and pump 001, lubricant tank and
    // pump 002, and both tanks belong to warehouse 001. Suppliers 000001 and 000002 are the ones
    // vehicles() names for chassis and body.
    qint64 stockAndFuel() {
        BatchInsert warehouses(db_, "ESTALMOX", columnsOf("ESTALMOX"));
        warehouses.add({"001", "ALMOXARIFADO CENTRAL", "000"});
        warehouses.flush();
        BatchInsert divisions(db_, "ESTMTM", columnsOf("ESTMTM"));
        for (const Division& d : StockDivisions)
            divisions.add({d.code, d.description, d.type, d.cost});
        divisions.flush();
        BatchInsert items(db_, "ESTMATER", columnsOf("ESTMATER"));
        BatchInsert stock(db_, "ESTITEM", columnsOf("ESTITEM"));
        for (const StockItem& item : StockItems) {
            items.add({item.code, item.description, item.original, "1"});
            stock.add({"001", item.code, double(item.balance), item.cost, item.cost});
        }
        items.flush();
        stock.flush();
        BatchInsert costCentres(db_, "ESTCCUST", columnsOf("ESTCCUST"));
        costCentres.add({"0001", "OPERAÇÃO"});
        costCentres.add({"0002", "MANUTENÇÃO"});
        costCentres.add({"0003", "ADMINISTRAÇÃO"});
        costCentres.flush();
        BatchInsert suppliers(db_, "ESTFORNE", columnsOf("ESTFORNE"));
        suppliers.add({"000001", "CONCESSIONÁRIA DIESEL NORTE"});
        suppliers.add({"000002", "ENCARROÇADORA SUL"});
        suppliers.add({"000003", "DISTRIBUIDORA DE PEÇAS PARANÁ"});
        suppliers.add({"000004", "ACUMULADORES CENTRO-OESTE"});
        suppliers.add({"000005", "RETÍFICA DE MOTORES SÃO PAULO"});
        suppliers.flush();
        BatchInsert tanks(db_, "MANTANQU", columnsOf("MANTANQU"));
        tanks.add({"001", "001", "TANQUE DIESEL", "D", "001"});
        tanks.add({"001", "002", "TANQUE ÓLEO LUBRIF.", "L", "001"});
        tanks.flush();
        BatchInsert pumps(db_, "MANBOMBA", columnsOf("MANBOMBA"));
        pumps.add({"001", "001", "BOMBA DIESEL 1", "0001", "PÁTIO", "D"});
        pumps.add({"001", "002", "BOMBA ÓLEO", "0002", "OFICINA", "L"});
        pumps.flush();
        return warehouses.rows() + divisions.rows() + items.rows() + stock.rows() +
               costCentres.rows() + suppliers.rows() + tanks.rows() + pumps.rows();
    }

    // A date within the year, drawn from the generator.
    QDate someDay(int year) { return QDate(year, 1, 1).addDays(rnd_.between(0, 364)); }

    // Writes MANCARRO and remembers each vehicle in state_, where its position is its index. One
    // stream feeds all the draws, so a random value added to the row changes every vehicle after
    // it.
    qint64 vehicles() {
        BatchInsert vehicles(db_, "MANCARRO", VehicleColumns);
        // Held in an optional so it can be ended and begun again in the loop; the transaction is
        // built in place, with no copy or move needed.
        std::optional<db::Transaction> tx(std::in_place, db_);
        const int year = size_.lastDay.year();
        for (int i = 0; i < size_.vehicles; ++i) {
            VehicleState v;
            v.company = i % size_.companies;
            v.code = vehicleCode(i);
            // Indices 49, 99 and so on; they carry a date in C_SOP that lies before the period,
            // and fuellings() leaves them out.
            v.active = i % 50 != 49; // one in fifty was sold before the period
            v.odometer = qint64(rnd_.between(30000, 650000)) * 10;
            // 2.00 to 3.20 km per litre, fixed for the vehicle; fuellings() varies it by up to a
            // tenth each time.
            v.kmPerLitre = rnd_.between(200, 320);
            const int made = rnd_.between(year - 12, year - 1);
            const QDate bought = someDay(made);
            // The first three letters are the index in base 26, 0 giving AAA and 27 giving ABB, so
            // they differ for 26 * 26 * 26 = 17,576 vehicles, which is the limit generate() sets.
            const QString plate = QString(QChar(u'A' + (i / 676) % 26)) +
                                  QChar(u'A' + (i / 26) % 26) + QChar(u'A' + i % 26) +
                                  rnd_.digits(1) + rnd_.letters(1) + rnd_.digits(2);
            const GarageModel& chassis = rnd_.pick(Chassis);
            const GarageModel& body = rnd_.pick(Bodies);
            // Lies 30 to 400 days past the last day. C_DCA, C_DEX, C_VSE and C_VEN_TAC are this
            // date or an offset from it, the earliest 20 days before, so none of them falls within
            // the period.
            const QDate expiry = size_.lastDay.addDays(rnd_.between(30, 400));
            vehicles.add({companyOf(i),
                          v.code,
                          plate,
                          v.active ? "A" : "V",
                          body.count,
                          rnd_.digits(9),
                          rnd_.digits(11),
                          rnd_.digits(8),
                          rnd_.digits(10),
                          someDay(year),
                          bought,
                          expiry,
                          expiry.addDays(-20),
                          rnd_.digits(12),
                          rnd_.pick(Insurers),
                          expiry.addDays(60),
                          chassis.code,
                          QStringLiteral("9BM") + rnd_.letters(3) + rnd_.digits(11),
                          made,
                          made + 1,
                          rnd_.digits(6),
                          "000001",
                          bought,
                          380000.0 + rnd_.between(0, 9) * 5000,
                          body.code,
                          rnd_.letters(2) + rnd_.digits(8),
                          rnd_.digits(6),
                          "000002",
                          bought.addDays(30),
                          210000.0 + rnd_.between(0, 9) * 3000,
                          rnd_.chance(80) ? 1 : 0,
                          0,
                          rnd_.chance(70) ? 0 : 1,
                          0,
                          0,
                          0,
                          "",
                          "",
                          nullDate(),
                          rnd_.chance(70) ? "001" : "002",
                          code(rnd_.between(1, 3), 3),
                          rnd_.between(20, 30),
                          0,
                          0.0,
                          rnd_.pick(QList<int>{250, 275, 300}),
                          tenths(v.odometer),
                          chassis.engine,
                          ComponentTypes.first().code,
                          rnd_.between(210, 330),
                          hundredths(v.kmPerLitre),
                          12.0 + rnd_.between(0, 20) / 10.0,
                          5.8 + rnd_.between(0, 12) / 10.0,
                          0,
                          1,
                          rnd_.between(0, 4),
                          rnd_.between(1, 5),
                          someDay(year),
                          rnd_.digits(12),
                          bought,
                          rnd_.digits(11),
                          someDay(year),
                          bought.addDays(45),
                          10000 + i,
                          rnd_.letters(3) + rnd_.digits(8),
                          20000 + i,
                          "",
                          rnd_.between(0, 1),
                          expiry.addDays(90),
                          v.active ? nullDate() : QVariant(size_.lastDay.addDays(-size_.days - 30)),
                          0,
                          "",
                          1,
                          rnd_.pick(Colours),
                          0,
                          0,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          BlankItem,
                          rnd_.chance(40) ? 0 : 1,
                          rnd_.digits(9),
                          "TAG",
                          rnd_.digits(10),
                          rnd_.digits(21),
                          rnd_.pick(QStringList{"3680", "3681", "3695"})});
            // Appended for sold vehicles too, so that position i stays vehicle i and the company
            // can be worked out from it.
            state_.append(v);
            // Rows still held by the batch go out before the commit that has to cover them.
            // emplace() destroys the committed transaction and then begins the next, which stays
            // empty when the count is an exact multiple.
            if ((i + 1) % size_.rowsPerTransaction == 0) {
                vehicles.flush();
                tx->commit();
                tx.emplace(db_);
            }
        }
        vehicles.flush();
        tx->commit();
        totals_.vehicles = vehicles.rows();
        return vehicles.rows();
    }

    // One row per vehicle and service, written by the server from the two tables.
    qint64 kmPlan() {
        // A column name cannot be bound as a parameter, so it is joined into the text; it comes
        // from the baseline schema, and generate() has made certain it is not empty.
        const QString status = kmPlanStatusColumn();
        db::Transaction tx(db_);
        db::Query q(db_);
        q.prepare(
            QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, ") +
            status +
            QStringLiteral(", K_DAT, K_UEX) SELECT C_EMP, C_COD, S_COD, CAST(? AS NUMERIC), "
                           "CAST(? AS CHAR(1)), CAST(? AS INTEGER), CAST(? AS CHAR(1)), "
                           "NULL, NULL FROM MANCARRO CROSS JOIN MANSERVI"));
        // Same order as the casts: K_KM, K_PEN, K_EXE and the status column. The casts tell the
        // server the types, which a bare parameter in a SELECT list does not reveal.
        q.bindAll({0, QStringLiteral("N"), 0, QStringLiteral("A")});
        q.exec();
        // Vehicles times services: 300 and 15 give 4,500.
        const qint64 rows = q.rowsAffected();
        tx.commit();
        totals_.kmPlanRows = rows;
        return rows;
    }

    // Writes every employee to FREFUNCI and FOLFUNCI with the same registration, and keeps the
    // registrations of drivers and mechanics by company for the later steps. FollowUpGenerator
    // rebuilds its lists from the same numbering, so a change to the numbering has to be made
    // there as well.
    qint64 employees() {
        db::Transaction tx(db_);
        BatchInsert functions(db_, "FOLFUNCA", columnsOf("FOLFUNCA"));
        for (const EmployeeFunction& f : Functions)
            functions.add({f.code, f.description, f.group});
        functions.flush();
        BatchInsert conditions(db_, "FOLCONDI", columnsOf("FOLCONDI"));
        conditions.add({"01", 0});
        conditions.add({"02", 1});
        conditions.flush();
        BatchInsert staff(db_, "FREFUNCI", columnsOf("FREFUNCI"));
        BatchInsert payroll(db_, "FOLFUNCI", columnsOf("FOLFUNCI"));
        drivers_.resize(size_.companies);
        mechanics_.resize(size_.companies);
        for (int i = 0; i < size_.employees; ++i) {
            const QString company = companyCode(i % size_.companies);
            const QString registration = code(i + 1, 6);
            // Six drivers, three maintenance staff and one traffic inspector in every ten.
            const int slot = i % 10;
            // Slots 0 to 4 take function 001, 5 takes 002, 6 to 8 take 003 to 005 and 9 takes 006.
            const EmployeeFunction& f = slot < 6   ? Functions.at(slot == 5 ? 1 : 0)
                                        : slot < 9 ? Functions.at(2 + (slot - 6))
                                                   : Functions.at(5);
            const QString first = rnd_.pick(FirstNames);
            const QString name = first + u' ' + rnd_.pick(LastNames) + u' ' + rnd_.pick(LastNames);
            const QString condition = rnd_.chance(97) ? QStringLiteral("01") : QStringLiteral("02");
            staff.add({company, registration, name, first, f.group, condition, f.code, "0001"});
            payroll.add({company, registration, name, f.code, condition, "0001"});
            // The lists go by function and not by condition, so those drawn with condition 02 are
            // in them too.
            if (f.group == 2 || f.group == 3)
                drivers_[i % size_.companies].append(registration);
            else if (slot >= 6 && slot < 9)
                mechanics_[i % size_.companies].append(registration);
        }
        staff.flush();
        payroll.flush();
        tx.commit();
        totals_.employees = staff.rows();
        return functions.rows() + conditions.rows() + staff.rows() + payroll.rows();
    }

    qint64 lines() {
        db::Transaction tx(db_);
        BatchInsert lines(db_, "RECLINHA", columnsOf("RECLINHA"));
        // A line for every ten vehicles of a company, held between 3 and 60: 250 vehicles in two
        // companies give 12 lines each.
        const int perCompany =
            std::clamp(size_.vehicles / std::max(1, size_.companies) / 10, 3, 60);
        for (int c = 0; c < size_.companies; ++c)
            for (int l = 0; l < perCompany; ++l) {
                const QString from = Places.at(l % Places.size());
                const QString to = Places.at((l * 5 + 3) % Places.size());
                const int km = rnd_.between(12, 45);
                // L_PRE differs between companies because each has a block of 100 and at most 60
                // lines: the second company's fifth line is 0205.
                lines.add({companyCode(c), code(l + 1, 3), from + QStringLiteral(" / ") + to,
                           rnd_.between(4, 40), code(100 * (c + 1) + l + 1, 4), "S", 0, double(km),
                           double(km + rnd_.between(-2, 2))});
            }
        lines.flush();
        tx.commit();
        return lines.rows();
    }

    // Walks the period day by day and moves every active vehicle's state along, leaving behind in
    // state_ and dayLitres_ what ledgers(), counters() and workOrders() need.
    qint64 fuellings() {
        // Nothing else runs on the connection while they are written: streamed.
        BatchInsert rows(db_, "MANABAST", FuellingColumns, BatchInsert::Sending::Streamed);
        for (VehicleState& v : state_) {
            const QStringList& drivers = drivers_.value(v.company);
            v.driver = drivers.isEmpty() ? QString() : rnd_.pick(drivers);
        }
        CommitEvery batches(db_, size_.rowsPerTransaction, {&rows});
        const QDate first = size_.lastDay.addDays(1 - size_.days);
        dayLitres_ = QVector<QVector<qint64>>(size_.days, QVector<qint64>(size_.companies, 0));
        // Day by day, as the garage writes them: rows arrive in key order.
        for (int d = 0; d < size_.days; ++d) {
            const QDate day = first.addDays(d);
            for (int c = 0; c < size_.companies; ++c)
                for (qsizetype i = c; i < state_.size(); i += size_.companies) {
                    VehicleState& v = state_[i];
                    if (!v.active)
                        continue;
                    // 120 to 380 km. Added before the draw on fuelling, so a day left out is made
                    // up for: 200 km today and 300 tomorrow make one fuelling over 500.
                    v.pendingKm += rnd_.between(1200, 3800); // tenths of km run that day
                    if (!rnd_.chance(88))
                        continue; // not fuelled today: the km go to the next fuelling
                    const int fuellingsToday = rnd_.chance(4) ? 2 : 1;
                    for (int seq = 1; seq <= fuellingsToday; ++seq) {
                        // A second fuelling of the day covers a further 5 to 40 km, since the
                        // first has used up the pending ones.
                        const qint64 km = seq == 1 ? v.pendingKm : rnd_.between(50, 400);
                        // Litres in hundredths: km / (km per litre), give or take 10%.
                        const qint64 litres =
                            km * 1000 / (qint64(v.kmPerLitre) * rnd_.between(90, 110) / 100);
                        const bool topUp = rnd_.chance(8);
                        const qint64 oil = topUp ? rnd_.between(1, 8) * 50 : 0;
                        // In 85 of 100 cases the vehicle's own driver, otherwise anyone of the
                        // company, who may be the same one again.
                        const QString driver = rnd_.chance(85)
                                                   ? v.driver
                                                   : (drivers_.value(v.company).isEmpty()
                                                          ? QString()
                                                          : rnd_.pick(drivers_.at(v.company)));
                        const QString time = QStringLiteral("%1:%2")
                                                 .arg(code(rnd_.between(17, 23), 2))
                                                 .arg(code(rnd_.between(0, 59), 2));
                        rows.add({companyCode(v.company),
                                  day,
                                  "I",
                                  "001",
                                  "001",
                                  topUp ? "002" : "",
                                  topUp ? "002" : "",
                                  v.code,
                                  seq,
                                  hundredths(litres),
                                  hundredths(oil),
                                  0.0,
                                  0.0,
                                  0.0,
                                  0.0,
                                  0.0,
                                  tenths(v.odometer),
                                  tenths(v.odometer + km),
                                  tenths(km),
                                  "A",
                                  time,
                                  driver,
                                  0.0});
                        // The row above needed the reading before the fuelling, so the state moves
                        // on after it.
                        v.odometer += km;
                        v.kmRun += km;
                        v.diesel += litres;
                        // Diesel alone; the oil top-ups do not reach the pump and tank ledgers.
                        dayLitres_[d][v.company] += litres;
                        v.topUp += oil;
                        batches.wrote();
                    }
                    v.pendingKm = 0;
                }
        }
        batches.finish();
        totals_.fuellings = rows.rows();
        return rows.rows();
    }

    // The pump "001" of each company and the diesel tank "001" (kept under "001") day by day:
    // the pump's meter runs on by the day's litres (wrapping at 1,000,000), the tank takes a
    // delivery every week and issues what every company drew from it.
    qint64 ledgers() {
        // Everything is reckoned in hundredths of litres from dayLitres_, so fuellings() has to
        // have run.
        db::Transaction tx(db_);
        BatchInsert pumps(db_, "MANMOVBO", columnsOf("MANMOVBO"));
        BatchInsert tanks(db_, "MANMOVTA", columnsOf("MANMOVTA"));
        const QDate first = size_.lastDay.addDays(1 - size_.days);
        // Each meter starts at 100,000.00 litres, the tank below at 60,000.00.
        QVector<qint64> meters(size_.companies, 10000000); // hundredths of litres
        qint64 balance = 6000000;
        for (int d = 0; d < size_.days; ++d) {
            const QDate day = first.addDays(d);
            qint64 drawn = 0;
            for (int c = 0; c < size_.companies; ++c) {
                const qint64 litres = dayLitres_.value(d).value(c);
                // 20.00 litres a day per company go to uses other than the vehicles. The tank row
                // repeats the figure as 2000, so the two have to change together.
                const qint64 other = 2000;
                const qint64 start = meters[c];
                // A meter at 999,900.00 that gives out 320.00 ends at 220.00.
                meters[c] = (start + litres + other) % 100000000;
                pumps.add({companyCode(c), "001", day, hundredths(start), hundredths(meters[c]),
                           hundredths(litres), hundredths(other), "001"});
                drawn += litres + other;
            }
            const bool delivery = d % 7 == 0;
            // Seven times the draw of the delivery day itself, at least 40,000.00 litres: 5,000.00
            // drawn bring 40,000.00, 7,000.00 bring 49,000.00.
            const qint64 in = delivery ? std::max<qint64>(drawn * 7, 4000000) : 0;
            const qint64 closing = balance + in - drawn;
            // The day's draw is split again into what the vehicles took and the rest; opening plus
            // delivery less both gives the closing figure.
            tanks.add({"001", "001", day, hundredths(balance),
                       delivery ? QStringLiteral("NF%1").arg(100000 + d) : QString(),
                       hundredths(in), hundredths(drawn - 2000 * size_.companies),
                       hundredths(2000 * size_.companies), 0.0, hundredths(closing), QString(),
                       0.0});
            balance = closing;
        }
        pumps.flush();
        tanks.flush();
        tx.commit();
        return pumps.rows() + tanks.rows();
    }

    // The counters the fuellings moved: the vehicle's km and litres since the oil change, the
    // km plan's km (single-execution services take the odometer, as a fuelling posts them).
    qint64 counters() {
        db::Transaction tx(db_);
        db::Query vehicle(db_, QStringLiteral("UPDATE MANCARRO SET C_KM = ?, C_MCA = ?, C_MME = ? "
                                              "WHERE C_EMP = ? AND C_COD = ?"));
        db::Query plan(db_, QStringLiteral("UPDATE MANKMSER SET K_KM = ? WHERE K_EMP = ? AND "
                                           "K_CAR = ?"));
        db::Query single(db_, QStringLiteral("UPDATE MANKMSER SET K_KM = ? WHERE K_EMP = ? AND "
                                             "K_CAR = ? AND K_SER IN (SELECT S_COD FROM MANSERVI "
                                             "WHERE S_CAR = ?)"));
        qint64 rows = 0;
        for (const VehicleState& v : state_) {
            // Vehicles without a fuelling keep the reading vehicles() wrote and a plan at 0.
            if (v.kmRun == 0 && v.diesel == 0)
                continue;
            const QString company = companyCode(v.company);
            // C_MCA takes whole litres, the fraction dropped: 12345 hundredths are stored as 123.
            vehicle.bindAll(
                {tenths(v.odometer), qint64(v.diesel / 100), hundredths(v.topUp), company, v.code});
            vehicle.exec();
            // Sets every service of the vehicle, the single-execution ones included, to the km of
            // the period; the next statement puts the odometer into those, so the two must not
            // change places.
            plan.bindAll({tenths(v.kmRun), company, v.code}).exec();
            single.bindAll({tenths(v.odometer), company, v.code, QStringLiteral("U")}).exec();
            ++rows;
        }
        tx.commit();
        return rows;
    }

    // About one work order a month per vehicle, closed the next day, with two to four services
    // executed; most services have a mechanic of their own, the others count on the order's.
    qint64 workOrders() {
        // Without services there is no code to draw, and without days no date.
        if (!size_.workOrders || size_.services == 0 || size_.days == 0)
            return 0;
        db::Transaction tx(db_);
        BatchInsert orders(db_, "MANMOVIM", columnsOf("MANMOVIM"));
        BatchInsert executed(db_, "MANSEXEC", columnsOf("MANSEXEC"));
        BatchInsert executors(db_, "MANEXECU", columnsOf("MANEXECU"));
        const QDate first = size_.lastDay.addDays(1 - size_.days);
        // Numbers start at 1 and run on over all vehicles, so MANMOVIM must not hold these numbers
        // yet.
        qint64 number = 0;
        for (const VehicleState& v : state_) {
            const QStringList& mechanics = mechanics_.value(v.company);
            // A random start within the first 30 days spreads the vehicles over the month: from
            // day 10 of 365 the orders fall on 10, 40 and so on to 340, twelve in all.
            for (int d = rnd_.between(0, 29); d < size_.days; d += 30) {
                const QDate open = first.addDays(d);
                const QDate close = open.addDays(1);
                const int type = rnd_.between(0, 5);
                ++number;
                orders.add({companyCode(v.company), number, "F", open, "07:00", type, v.code,
                            v.driver, close, "17:00"});
                QList<int> done;
                // Two to four draws, but a service drawn twice is entered once and not replaced,
                // so an order can have fewer.
                for (int n = rnd_.between(2, 4); n > 0; --n) {
                    const int s = rnd_.between(1, size_.services);
                    if (done.contains(s))
                        continue;
                    done.append(s);
                    const QString service = code(s, 3);
                    executed.add({number, service,
                                  QStringLiteral("SERVIÇO DE MANUTENÇÃO ") + service, type, open,
                                  "07:30", close, "16:00", tenths(rnd_.between(0, 150000)),
                                  rnd_.chance(30) ? "V" : "T", "N"});
                    // About three services in twenty get no MANEXECU row, and none do in a company
                    // without mechanics.
                    if (!mechanics.isEmpty() && rnd_.chance(85))
                        executors.add({number, service, rnd_.pick(mechanics)});
                }
            }
        }
        orders.flush();
        executed.flush();
        executors.flush();
        tx.commit();
        return orders.rows() + executed.rows() + executors.rows();
    }

    db::Database& db_;
    Size size_;
    StepReport report_;
    // Every draw of this class passes through this one stream, so an added draw changes what comes
    // after it.
    Random rnd_;
    // Filled by vehicles(), moved on by fuellings(), read by the steps after.
    QVector<VehicleState> state_;
    QVector<QStringList> drivers_;
    QVector<QStringList> mechanics_;
    QVector<QVector<qint64>> dayLitres_; // hundredths of litres by day and company
    Totals totals_;
};

} // namespace

// Lists what the baseline lacks as TABLE or TABLE.COLUMN; an absent table is named once instead of
// by each of its columns. It looks at the baseline schema, not at the database in use.
QStringList missingColumns() {
    QStringList missing;
    const db::Schema& schema = db::baselineSchema();
    for (const TableColumns& t : writtenTables()) {
        const db::Table* table = schema.table(t.table);
        if (!table) {
            missing << t.table;
            continue;
        }
        for (const QString& c : t.columns)
            if (!table->column(c))
                missing << t.table + u'.' + c;
    }
    // An absent MANKMSER is already in the list, so the status column is asked for only when the
    // table is there.
    if (schema.table(QStringLiteral("MANKMSER")) && kmPlanStatusColumn().isEmpty())
        missing << QStringLiteral("MANKMSER.(status column)");
    return missing;
}

// All checks come before the first write. The upper limits follow from the codes: three digits for
// companies and services, six for employees, and three plate letters for the vehicles. At least
// one company is needed because vehicles are dealt out by remainder, and rowsPerTransaction is a
// divisor too.
Totals generate(db::Database& db, const Size& size, const StepReport& report) {
    if (size.companies < 1 || size.companies > 999 || size.vehicles < 0 || size.vehicles > 17576 ||
        size.services < 0 || size.services > 999 || size.employees < 0 || size.employees > 999999 ||
        size.days < 0 || size.rowsPerTransaction < 1 || !size.lastDay.isValid())
        throw std::runtime_error("garage: size out of range");
    const QStringList missing = missingColumns();
    if (!missing.isEmpty())
        throw std::runtime_error("garage: the baseline schema lacks " +
                                 missing.join(QStringLiteral(", ")).toStdString());
    return Generator(db, size, report).run();
}

QString companyCode(int index) {
    return code(index + 1, 3);
}

// Index 0 is 1001, followed by four blanks to fill eight places. The blanks are part of the value,
// so a code compared in memory with a trimmed one has to be trimmed first.
QString vehicleCode(int index) {
    return QString::number(1001 + index).leftJustified(8);
}

// Blanks around the text are dropped and zeros put in front up to ten places: "1234" becomes
// "0000001234". Longer input is kept whole.
QString storedPassword(const QString& typed) {
    return typed.trimmed().rightJustified(10, u'0');
}

// Eight digits from the system generator, not from the seeded stream, so the result does not
// follow from Size.
QString randomPassword() {
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QChar(u'0' + int(QRandomGenerator::system()->bounded(10)));
    return s;
}

void addUser(db::Database& db, const User& user) {
    // The code is brought to exactly ten places, padded or cut; the values follow the USUARIOS
    // list in writtenTables().
    QVector<QVariant> row = {user.code.leftJustified(10).left(10), user.name,
                             storedPassword(user.password), QStringLiteral("S"),
                             QString(160, u'1')};
    // There are ten company columns: missing ones are left empty, an eleventh company is ignored.
    for (int i = 0; i < 10; ++i)
        row << (i < user.companies.size() ? user.companies.at(i) : QString());
    db::Transaction tx(db);
    BatchInsert users(db, "USUARIOS", columnsOf("USUARIOS"));
    users.add(row);
    users.flush();
    tx.commit();
}

} // namespace garage
