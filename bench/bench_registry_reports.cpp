// Times the cost reports over the benchmark garage with its stock issues and fuel prices (the
// operating cost per vehicle in both layouts and the maintenance cost by periods over a year, the
// operating cost per fleet type and model over a month) and the fleet summary over every
// vehicle with the vehicle listings (text, columns and full sheet), each beside a bare read of the
// rows the same report implies (for the text listing, the same file written too), on SQLite and on
// PostgreSQL. Run by bench/run, never by the test suite.
#include "bare_text_file.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "garage/stock_issues.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "report_bench.h"
#include "reports/base/report_form.h"
#include "reports/registry/costs/fleet_cost.h"
#include "reports/registry/costs/maintenance_cost.h"
#include "reports/registry/costs/vehicle_cost.h"
#include "reports/registry/fleet_age/fleet_age.h"
#include "reports/registry/vehicles/listing_designer.h"
#include "reports/registry/vehicles/vehicle_listing.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSqlDriver>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
namespace bench_registry_reports {

using bench::bareRead;
using namespace reports::registry;

void benchCosts(const QString& server, db::Database& db, const QDate& lastDay) {
    const QString company = QStringLiteral("001");
    generic::cod_empresa = company;
    const QDate from = lastDay.addDays(-364);

    // Per vehicle over a year: the report's own statements, the same in both layouts but for the
    // stock issues ("Modelo 1" only those of the item register): the price periods and stock
    // divisions, the company's fuellings summed per vehicle and day, its stock issues and its
    // vehicles with their chassis in code order.
    const auto perVehicleBare = [&](int lay) {
        return [&, lay] {
            return bareRead(
                       db,
                       QStringLiteral("SELECT P_DAT1, P_ODI, P_MOT FROM MANPRECOS WHERE P_EMP = ?"),
                       {company}) +
                   bareRead(db, QStringLiteral("SELECT MTM_CO, MTM_TI FROM ESTMTM ORDER BY MTM_CO"),
                            {}) +
                   bareRead(
                       db,
                       QStringLiteral("SELECT A_CAR, A_DAT, SUM(A_ODI), SUM(A_REP), SUM(A_HKM) "
                                      "FROM MANABAST WHERE A_EMP = ? AND A_DAT >= ? AND A_DAT "
                                      "<= ? GROUP BY A_CAR, A_DAT"),
                       {company, from, lastDay}) +
                   bareRead(
                       db,
                       QStringLiteral("SELECT ESTMOVIM.M_EMP, M_CAR, M_MAT, M_QTD, M_VAL FROM "
                                      "ESTMOVIM") +
                           (lay == 0 ? QStringLiteral(" JOIN ESTMATER ON ESTMATER.M_CO = M_MAT")
                                     : QString()) +
                           QStringLiteral(" WHERE M_DAT >= ? AND M_DAT <= ? AND M_TIP IN ('6', "
                                          "'8') AND ESTMOVIM.M_EMP = ?"),
                       {from, lastDay, company}) +
                   bareRead(
                       db,
                       QStringLiteral("SELECT C_EMP, C_COD, C_PLA, C_CMA, C_MA, C_MO, C_CFA, "
                                      "C_CMO, C_TFO FROM MANCARRO, MANCHASS WHERE C_CO = C_CMA "
                                      "AND C_EMP = ? ORDER BY C_EMP, C_COD"),
                       {company});
        };
    };
    // DARVO_BENCH_COST_LOOPS: both layouts of the cost per vehicle only, that many times each,
    // for a profiler.
    if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_COST_LOOPS"); loops > 0) {
        for (int lay : {0, 1})
            for (int i = 0; i < loops; ++i) {
                vehicle_cost::Params p;
                p.session = bench::session();
                p.dat1 = from;
                p.dat2 = lastDay;
                p.lay = lay;
                (void)bench::output::laidOut({vehicle_cost::layout(db, p)});
            }
        return;
    }
    // The cost reports over five rounds (DARVO_BENCH_REPORT_ROUNDS for more).
    const bench::Pairs pairs(server, db);
    for (int lay : {0, 1}) {
        vehicle_cost::Params p;
        p.session = bench::session();
        p.dat1 = from;
        p.dat2 = lastDay;
        p.lay = lay;
        pairs.time(
            QStringLiteral("custo por veículo, modelo %1 (ano)").arg(lay + 1),
            [&] { (void)bench::output::laidOut({vehicle_cost::layout(db, p)}); },
            perVehicleBare(lay));
    }

    // Maintenance cost by periods: three periods of four months, every company's vehicles.
    maintenance_cost::Params m;
    m.session = bench::session();
    m.consolidar = true;
    m.byCompany = true;
    for (int n = 0; n < 3; ++n)
        m.periods[n] = maintenance_cost::CostPeriod{
            from.addMonths(4 * n), std::min(lastDay, from.addMonths(4 * n + 4).addDays(-1))};
    pairs.time(
        QStringLiteral("custo de manutenção, 3 períodos (ano)"),
        [&] { (void)bench::output::laidOut({maintenance_cost::layout(db, m)}); },
        [&] {
            // The stock issues that count as maintenance cost in each period, then every
            // company's vehicles but the support fleet, with their chassis.
            qint64 rows = 0;
            for (const auto& period : m.periods)
                rows += bareRead(db,
                                 QStringLiteral("SELECT ESTMOVIM.M_EMP, M_CAR, M_MAT, M_QTD, M_VAL "
                                                "FROM ESTMOVIM JOIN ESTMATER ON ESTMATER.M_CO = "
                                                "M_MAT JOIN ESTMTM ON MTM_CO = M_MTM WHERE M_DAT "
                                                ">= ? AND M_DAT <= ? AND M_TIP IN ('6', '8') AND "
                                                "MTM_CUSTO = ?"),
                                 {period->first, period->last, QStringLiteral("S")});
            return rows + bareRead(db,
                                   QStringLiteral("SELECT C_EMP, C_COD, C_PLA, C_CMA, C_MA, C_MO, "
                                                  "C_CFA, C_CMO, C_TFO FROM MANCARRO, MANCHASS "
                                                  "WHERE C_CO = C_CMA AND C_TFO <> ? ORDER BY "
                                                  "C_EMP, C_COD"),
                                   {2});
        });

    // Per fleet type and model: the month of the last day.
    const int month = lastDay.month() - 1;
    const QString year = QString::number(lastDay.year());
    const auto [first, last] = fleet_cost::month(month, year);
    pairs.time(
        QStringLiteral("custo por tipo/modelo de frota (mês)"),
        [&] {
            (void)bench::output::laidOut(
                {fleet_cost::layout(db, {month, year, QString(), bench::session()})});
        },
        // The price periods and stock divisions, the fleet's combinations, the company's fuel
        // per combination and day, and its stock issues of the month, each once, with their
        // vehicle's combination and whether the item is registered.
        bench::together(
            {bench::reading(
                 db, QStringLiteral("SELECT P_DAT1, P_ODI, P_MOT FROM MANPRECOS WHERE P_EMP = ?"),
                 {company}),
             bench::reading(db,
                            QStringLiteral("SELECT MTM_CO, MTM_TI FROM ESTMTM ORDER BY MTM_CO")),
             bench::reading(db, QStringLiteral("SELECT C_TFO2, C_TFO, COUNT(*) FROM MANCARRO GROUP "
                                               "BY C_TFO2, C_TFO ORDER BY C_TFO2, C_TFO")),
             bench::reading(db,
                            QStringLiteral("SELECT C_TFO2, C_TFO, A_DAT, SUM(A_ODI), SUM(A_REP), "
                                           "SUM(A_HKM) FROM MANABAST JOIN MANCARRO ON C_EMP = "
                                           "A_EMP AND C_COD = A_CAR WHERE A_EMP = ? AND A_DAT >= ? "
                                           "AND A_DAT <= ? GROUP BY C_TFO2, C_TFO, A_DAT"),
                            {company, first, last}),
             bench::reading(db,
                            QStringLiteral("SELECT C_TFO2, C_TFO, M_MAT, M_QTD, M_VAL, "
                                           "ESTMATER.M_CO FROM ESTMOVIM JOIN MANCARRO ON C_EMP = "
                                           "ESTMOVIM.M_EMP AND C_COD = M_CAR LEFT JOIN ESTMATER ON "
                                           "ESTMATER.M_CO = M_MAT WHERE M_DAT >= ? AND M_DAT <= ? "
                                           "AND M_TIP IN ('6', '8') AND ESTMOVIM.M_EMP = ?"),
                            {first, last, company})}));
}

void benchFleetSummary(const QString& server, db::Database& db) {
    fleet_age::Params p;
    p.session = bench::session();
    p.condicao = u'T';
    p.consolidar = true;
    const auto layOut = [&] { (void)bench::output::laidOut(fleet_age::layouts(db, p)); };
    if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_SUMMARY_LOOPS"); loops > 0) {
        for (int i = 0; i < loops; ++i)
            layOut();
        return;
    }
    // Its one grouped count, and the body and chassis models its layouts name; a few hundredths
    // of a second each, over fifteen rounds.
    bench::Pairs(server, db)
        .time(
            QStringLiteral("resumo da frota, 4 layouts"), layOut,
            bench::together(
                {bench::reading(db,
                                QStringLiteral("SELECT C_EMP, C_TFO, C_TFO2, C_CFA, C_AMA, C_CMA, "
                                               "COUNT(*) FROM MANCARRO WHERE C_TFO <> ? GROUP BY "
                                               "C_EMP, C_TFO, C_TFO2, C_CFA, C_AMA, C_CMA"),
                                {2}),
                 bench::reading(db, QStringLiteral("SELECT A_CO, A_MO FROM MANCARCE")),
                 bench::reading(db, QStringLiteral("SELECT C_CO, C_MO FROM MANCHASS"))}),
            15);
}

// The statements SQLite prepares while it is alive, by their text (SQLite's own trace of the
// connection): the full sheet's bare side is checked against the program's statements.
class PreparedTexts {
public:
    explicit PreparedTexts(db::Database& db) {
        const QVariant h = db.handle().driver()->handle();
        if (h.isValid() && std::strcmp(h.typeName(), "sqlite3*") == 0)
            conn_ = *static_cast<sqlite3* const*>(h.constData());
        if (conn_)
            sqlite3_trace_v2(conn_, SQLITE_TRACE_STMT, &PreparedTexts::traced, this);
    }
    ~PreparedTexts() {
        if (conn_)
            sqlite3_trace_v2(conn_, 0, nullptr, nullptr);
    }
    PreparedTexts(const PreparedTexts&) = delete;
    PreparedTexts& operator=(const PreparedTexts&) = delete;
    bool tracing() const { return conn_ != nullptr; }
    QStringList texts;

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        // Qt's driver hands SQLite the positional marks as ":0", ":1", ...
        static const QRegularExpression mark(QStringLiteral(":[0-9]+"));
        static_cast<PreparedTexts*>(self)->texts
            << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                   .replace(mark, QStringLiteral("?"));
        return 0;
    }
    sqlite3* conn_ = nullptr;
};

// The full sheet of every company's active vehicles against its own statements: the five
// catalogues whose descriptions its codes name, then the vehicles with the fields its items show
// (and the plate and garage its filters read), in code order. Each read forward only, every value
// taken, as the program reads them; the rows of each are printed beside the timing.
void benchSheet(const QString& server, db::Database& db, const std::function<void()>& layOutSheet) {
    struct BareSelect {
        const char* name;
        QString sql;
        qint64 rows = 0;
    };
    const QStringList fields = {
        "C_PLA",      "C_GARAGEM",  "C_COD",      "C_CON",      "C_LOT",      "C_BIL", "C_NCE",
        "C_DAT_VIST", "C_NUM_REGI", "C_DAT_REGI", "C_NUM_LICE", "C_DAT_LICE", "C_NRE", "C_DRE",
        "C_NCA",      "C_DCA",      "C_NEX",      "C_DEX",      "C_NAP",      "C_VSE", "C_SEG",
        "C_CMA",      "C_MA",       "C_MO",       "C_CNU",      "C_CFA",      "C_CMO", "C_TAN",
        "C_KM",       "C_CDA",      "C_CVD",      "C_CNF",      "C_CFO",      "C_AMA", "A_MA",
        "A_MO",       "C_ANU",      "C_ADA",      "C_AVA",      "C_ANF",      "C_AFO", "C_TFO",
        "C_PISO",     "C_TFO2",     "C_ROL",      "C_RAD",      "C_REL",      "C_MFE", "C_MTR",
        "C_MCA",      "C_MME",      "C_MAR",      "C_TIP",      "C_POT",      "C_MED", "C_MTA",
        "C_COM",      "C_DIS",      "C_TDC",      "C_POS",      "C_SIT",      "C_FBA", "C_FMO",
        "C_FVE"};
    BareSelect statements[] = {
        {"MANMOTMA", QStringLiteral("SELECT M_CO, M_DE FROM MANMOTMA")},
        {"MANMOTTI", QStringLiteral("SELECT T_CO, T_DE FROM MANMOTTI")},
        {"MANFREIO", QStringLiteral("SELECT F_CO, F_DE FROM MANFREIO")},
        {"MANTRANS", QStringLiteral("SELECT T_CO, T_DE FROM MANTRANS")},
        {"ESTFORNE", QStringLiteral("SELECT F_CO, F_NO FROM ESTFORNE")},
        {"MANCARRO",
         QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
             QStringLiteral(" FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA JOIN MANCARCE ON A_CO = "
                            "C_AMA WHERE C_CON = ? AND (C_TFO = ? OR C_TFO = ? OR C_TFO = ?) "
                            "ORDER BY C_COD")},
    };
    // The program's statements, by their text where SQLite tells them, and their number.
    quint64 programStatements = db.statementCount();
    {
        PreparedTexts prepared(db);
        layOutSheet();
        programStatements = db.statementCount() - programStatements;
        QStringList bareTexts;
        for (const BareSelect& s : statements)
            bareTexts << s.sql;
        if (prepared.tracing() && prepared.texts != bareTexts)
            throw std::runtime_error(
                QStringLiteral("the sheet's bare statements are not the program's: %1")
                    .arg(prepared.texts.join(QStringLiteral("; ")))
                    .toStdString());
    }
    bench::Pairs(server, db)
        .time(
            QStringLiteral("ficha completa dos veículos"), layOutSheet,
            [&] {
                qint64 rows = 0;
                // The catalogues have no values to bind; the vehicles the condition and fleet
                // types.
                for (BareSelect& s : statements)
                    rows += s.rows = &s == &statements[5]
                                         ? bareRead(db, s.sql, {QStringLiteral("A"), 0, 1, 2})
                                         : bareRead(db, s.sql, {});
                return rows;
            },
            15);
    QStringList each;
    for (const BareSelect& s : statements)
        each << QString::fromLatin1(s.name) + u' ' + QString::number(s.rows);
    std::printf("%-11s   bare rows per statement: %s; statements a run: program %llu, bare %d\n",
                qPrintable(server), qPrintable(each.join(QStringLiteral(", "))), programStatements,
                int(std::size(statements)));
}

// The text listing (008) with the driver alone: the vehicles read forward only in code order, a
// line each, each column formatted by its type into the line, under the header made once.
class BareListingFile {
public:
    BareListingFile(db::Database& db, const vehicle_listing::Params& p, QString sql,
                    const QStringList& fields, const QString& path)
        : db_(db)
        , sql_(std::move(sql))
        , values_{QStringLiteral("A"), 0, 1, 2}
        , file_(header(p), path) {
        size_t room = 0;
        for (const QString& row : p.rows) {
            const listing_designer::ListingColumn c = listing_designer::ListingColumn::fromRow(row);
            columns_.push_back(
                {int(fields.indexOf(c.field)), c.type.toLatin1(), c.width, c.decimals, widthOf(c)});
            // A number longer than its column is kept whole.
            room += size_t(widthOf(c)) + 32;
        }
        line_.resize(room);
        for (int i = 0; i < int(fields.size()); ++i)
            if (std::none_of(columns_.begin(), columns_.end(),
                             [i](const Column& c) { return c.at == i; }))
                unshown_.push_back(i);
    }

    qint64 operator()() {
        using T = bench::BareTextFile;
        bench::BareRows q(db_, sql_, values_);
        file_.begin();
        qint64 rows = 0;
        while (q.next()) {
            char* to = line_.data();
            int n = 0;
            for (const Column& c : columns_) {
                const QVariant value = q.value(c.at);
                switch (c.type) {
                case 'C':
                    n += T::fit(to + n, value.toString(), c.width);
                    break;
                case 'D':
                    if (value.isNull() ||
                        (value.typeId() != QMetaType::QDate && value.toString().size() < 10)) {
                        std::memset(to + n, ' ', 10);
                        n += 10;
                    } else {
                        n += T::date(to + n, value);
                    }
                    break;
                case 'N':
                case 'I':
                    n += c.type == 'I' || c.decimals == 0
                             ? T::whole(to + n, T::tenThousandths(value), c.room)
                             : T::number(to + n, T::tenThousandths(value), c.decimals, c.room);
                    break;
                default:
                    std::memset(to + n, ' ', size_t(c.room));
                    n += c.room;
                }
                to[n++] = ' ';
            }
            // The filters' fields are read too, as the program reads them.
            for (const int i : unshown_)
                (void)q.value(i);
            file_.write(to, n);
            ++rows;
        }
        file_.finish();
        return rows;
    }

private:
    struct Column {
        int at; // the field's place in the statement
        char type;
        int width, decimals, room;
    };
    // A column with decimals takes its point and decimals besides its width.
    static int widthOf(const listing_designer::ListingColumn& c) {
        return c.width + (c.decimals > 0 ? c.decimals + 1 : 0);
    }
    // The listing's header: the company and firm, the program and date, the title and page, the
    // headings over their columns and the dashes under them.
    static QStringList header(const vehicle_listing::Params& p) {
        QString headings;
        int s = 0;
        for (const QString& row : p.rows) {
            const listing_designer::ListingColumn c = listing_designer::ListingColumn::fromRow(row);
            headings += generic::ajusta_texto(c.caption.trimmed(), widthOf(c)) + u' ';
            s += widthOf(c) + 1;
        }
        const auto filler = [](int count) { return QString(std::abs(count), u' '); };
        return {generic::ajusta_texto(p.session.companyName, 40) + filler(s - 57) +
                    generic::nome_firma.toUpper(),
                QStringLiteral("DARVO ") + filler(s - 17) +
                    Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                QStringLiteral("VEICULOS") + filler(s - 17) + QStringLiteral("Pag 0001"), headings,
                QString(std::clamp(s - 1, 0, 150), u'-')};
    }

    db::Database& db_;
    QString sql_;
    QVariantList values_;
    std::vector<Column> columns_;
    std::vector<int> unshown_; // the filters' fields that no column shows
    std::vector<char> line_;
    bench::BareTextFile file_;
};

void benchVehicleListings(const QString& server, db::Database& db, const QString& spool) {
    generic::cod_empresa = QStringLiteral("001");
    vehicle_listing::Params p;
    p.session = bench::session();
    const QList<listing_designer::Attribute> catalogue = listing_designer::catalogue(false);
    for (const listing_designer::Attribute& a : catalogue)
        if (a.px > 0 && p.rows.size() < 12)
            p.rows << listing_designer::ListingColumn::of(a).row();
    p.consolidated = true;
    p.orderIndex = 1;
    p.orderItem = vehicle_listing::orderItems(p.rows).value(1);
    // The listings read the columns they show (and the plate and garage their filters read).
    const QString from = QStringLiteral(" FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA JOIN "
                                        "MANCARCE ON A_CO = C_AMA");
    QStringList shown = {QStringLiteral("C_PLA"), QStringLiteral("C_GARAGEM")};
    for (const QString& row : p.rows)
        if (const QString f = listing_designer::ListingColumn::fromRow(row).field;
            !shown.contains(f))
            shown << f;
    const auto writeText = [&] {
        vehicle_listing::writeText(db, p, spool + QStringLiteral("/veiculos"));
        bench::output::keepFile(spool + QStringLiteral("/veiculos"));
    };
    const auto layOutColumns = [&] {
        (void)bench::output::laidOut({vehicle_listing::layout(db, p)});
    };
    const auto layOutSheet = [&] { (void)bench::output::laidOut({vehicle_listing::sheet(db, p)}); };
    // DARVO_BENCH_SHEET_LOOPS: the full sheet only, that many times, for a profiler.
    if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_SHEET_LOOPS"); loops > 0) {
        for (int i = 0; i < loops; ++i)
            layOutSheet();
        return;
    }
    // DARVO_BENCH_LISTING_LOOPS: the text listing and the column layout only, each that many
    // times, for a profiler.
    if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_LISTING_LOOPS"); loops > 0) {
        for (int i = 0; i < loops; ++i)
            writeText();
        for (int i = 0; i < loops; ++i)
            layOutColumns();
        return;
    }
    // A few hundredths of a second each: the listings and their read over fifteen rounds.
    const bench::Pairs pairs(server, db);
    // The listings' own statement: the active vehicles of every fleet type, the text in code
    // order, the columns in the order of their first column.
    const QString listed =
        QStringLiteral(" WHERE C_CON = ? AND (C_TFO = ? OR C_TFO = ? OR C_TFO = ?) ORDER BY ");
    const auto bareOrdered = [&](const QString& order) {
        return bench::reading(db,
                              QStringLiteral("SELECT ") + shown.join(u',') + from + listed + order,
                              {QStringLiteral("A"), 0, 1, 2});
    };
    // The bare side writes the same file (the same bytes, checked after the pair).
    auto bareText = std::make_shared<BareListingFile>(
        db, p,
        QStringLiteral("SELECT ") + shown.join(u',') + from + listed + QStringLiteral("C_COD"),
        shown, spool + QStringLiteral("/veiculos.bare"));
    pairs.time(
        QStringLiteral("listagem de veículos, texto (008)"), writeText,
        [bareText] { return (*bareText)(); }, 15);
    if (bench::chosen(QStringLiteral("listagem de veículos, texto (008)")))
        bench::sameFile(server, spool + QStringLiteral("/veiculos"),
                        spool + QStringLiteral("/veiculos.bare"));
    pairs.time(QStringLiteral("listagem de veículos, colunas"), layOutColumns,
               bareOrdered(listing_designer::ListingColumn::fromRow(p.rows.first()).field), 15);
    benchSheet(server, db, layOutSheet);
}

// The vehicle picker of the first company's active vehicles: each fill (a title click: the list
// read, the grid's model reset, the titles recoloured and the columns fitted to the rows) against
// the bare read of its statement. A fill takes milliseconds, so fills and bare reads alternate
// over many rounds and each side gives its median: a burst of load then moves both alike.
void benchVehiclePicker(const QString& server, db::Database& db) {
    generic::cod_empresa = QStringLiteral("001");
    registry::TT_con_veic picker(db);
    // Shown once as the menu shows it: the active vehicles, ordered by code.
    picker.show();
    QApplication::processEvents();
    const std::optional<db::ListRequest> request = registry::vehicleList(picker.filter(), 0);
    if (!request || request->values.size() != 1)
        throw std::runtime_error("vehicle list");
    // DARVO_BENCH_PICKER_FILLS: fills only, that many, for a profiler.
    if (const int fills = qEnvironmentVariableIntValue("DARVO_BENCH_PICKER_FILLS"); fills > 0) {
        for (int i = 0; i < fills; ++i)
            picker.TitleClick(0);
        return;
    }
    qint64 rows = 0;
    bench::Pairs(server, db)
        .time(
            QStringLiteral("consulta de veículos, preenchimento"),
            [&] {
                picker.TitleClick(0);
                bench::output::keepCells(*picker.model());
            },
            [&] { return rows = bareRead(db, request->sql, {request->values.at(0)}); }, 51);
    if (bench::chosen(QStringLiteral("consulta de veículos, preenchimento")) &&
        picker.model()->rowCount() != rows)
        throw std::runtime_error("vehicle picker rows");
    picker.hide();
}

} // namespace bench_registry_reports
} // namespace

int main(int argc, char* argv[]) {
    using namespace bench_registry_reports;
    return bench::garageBenchMain(
        argc, argv, "bench_registry_reports",
        "cost reports over a year (per fleet over a month), the fleet summary and vehicle listings "
        "over every vehicle",
        [](const QString& server, db::Database& db, const garage::Size& size,
           const QString& spool) {
            // DARVO_BENCH_PICKER_ONLY=1: the picker alone, on the garage without stock issues;
            // DARVO_BENCH_LISTINGS_ONLY=1: the vehicle listings alone, likewise.
            if (qEnvironmentVariableIntValue("DARVO_BENCH_PICKER_ONLY") > 0) {
                benchVehiclePicker(server, db);
                return;
            }
            if (qEnvironmentVariableIntValue("DARVO_BENCH_LISTINGS_ONLY") > 0) {
                benchVehicleListings(server, db, spool);
                return;
            }
            if (qEnvironmentVariableIntValue("DARVO_BENCH_COST_LOOPS") <= 0) {
                benchVehiclePicker(server, db);
                benchFleetSummary(server, db);
                benchVehicleListings(server, db, spool);
            }
            // The cost reports read stock issues over the garage's whole period, as many as a
            // working warehouse issues: about twenty a day per hundred vehicles. Made only when
            // one of them is timed.
            const QStringList costs = {QStringLiteral("custo por veículo, modelo 1 (ano)"),
                                       QStringLiteral("custo por veículo, modelo 2 (ano)"),
                                       QStringLiteral("custo de manutenção, 3 períodos (ano)"),
                                       QStringLiteral("custo por tipo/modelo de frota (mês)")};
            if (std::none_of(costs.begin(), costs.end(), bench::chosen) &&
                qEnvironmentVariableIntValue("DARVO_BENCH_COST_LOOPS") <= 0)
                return;
            const qint64 written = garage::generateCosts(db, size, {size.days, 20});
            std::printf("%-11s %lld saídas de estoque e períodos de preço em %d dias\n",
                        qPrintable(server), written, size.days);
            benchCosts(server, db, size.lastDay);
        });
}
