/*
 * Works out when each planned service of a vehicle reaches its km ceiling, in two stages that meet
 * in the MANTEMPO table. The first computes a ceiling for each vehicle and service of the plan and
 * stores it beside the km already run, under a session key. The second reads those rows back, adds
 * the km of the vehicle's trips from today on until the ceiling is met, and hands the results to a
 * print hook. The filling has to run first with the same company and key, since the layout
 * computes no ceilings itself.
 */
#include "reports/maintenance/km_projection/ceiling_projection.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "maintenance/shared/service_ceiling.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <memory>
#include <vector>

namespace reports::maintenance::ceiling_projection {

namespace {

namespace rpt = printing::report;
using ::maintenance::ServiceLimits;

// Both stages take their key from here, so the rows one writes are the rows the other reads. A
// caller that sets its own key must pass the same one to both.
QString sessionOf(const Params& p) {
    return p.scratchKey.isEmpty() ? db::sessionKey() : p.scratchKey;
}

// The ceilings take effect at one decimal, as the service list keeps them.
ServiceLimits atOneDecimal(ServiceLimits t) {
    t.S_TET = t.S_TET.rounded(1);
    for (Fixed& f : t.S_TE)
        f = f.rounded(1);
    for (Fixed& f : t.S_PI)
        f = f.rounded(1);
    return t;
}

struct Trip {
    QDate dat;
    Fixed km;
};

// A vehicle's service in the km plan, as the last executions are looked up.
struct CarService {
    // Both codes are trimmed before they go in, when storing and when looking up; an untrimmed
    // code would simply find nothing.
    QString car, ser;
    bool operator==(const CarService&) const = default;
};

// QHash needs this overload for its key type. It has to cover the same fields as the comparison
// above, so that equal keys get equal hashes.
size_t qHash(const CarService& k, size_t seed = 0) {
    return qHashMulti(seed, k.car, k.ser);
}

// A projected row: its figures, and its texts shared with the rows of the same vehicle or
// service. The figures are formatted as the row prints: a month of timetable projects tens of
// thousands of rows.
struct Projected {
    QString car, chassis, ser, desc;
    // The projection is the km already run plus the km of the trips walked, so in a kept row it is
    // never below the ceiling.
    Fixed teto, km, projection;
    QDate uex, dat;
};

// What the print hook reads while the report prints. The date texts are filled in on demand, so a
// date is formatted once however many rows show it.
struct Kept {
    std::vector<Projected> rows;
    QHash<qint64, QString> dateTexts; // a month of dates repeats on every vehicle
    const QString& dateText(const QDate& d) {
        static const QString none;
        // An invalid date, such as that of a service not yet executed, prints as an empty cell.
        if (!d.isValid())
            return none;
        auto it = dateTexts.find(d.toJulianDay());
        if (it == dateTexts.end())
            it = dateTexts.insert(d.toJulianDay(), d.toString(QStringLiteral("dd/MM/yyyy")));
        return *it;
    }
};

} // namespace

// Loads the limits of all services first, keyed by trimmed code, then matches the plan rows to
// them in memory. The vehicle and service bounds apply here only; the layout prints whatever rows
// the session holds.
void fill(db::Database& db, const Params& p, const std::function<void(int, int)>& progress) {
    const ::maintenance::CeilingMode modo = ::maintenance::loadCeilingMode(db);
    const QString emp = p.session.company;
    QHash<QString, ServiceLimits> services;
    {
        db::Query s(db);
        readForwardOnly(s);
        s.prepare(QStringLiteral("SELECT ") + ServiceLimits::columns() +
                  QStringLiteral(" FROM MANSERVI"));
        s.exec();
        while (s.next()) {
            const ServiceLimits t = atOneDecimal(ServiceLimits::read(s, 0));
            services.insert(t.S_COD.trimmed(), t);
        }
    }
    ReportConditions c;
    c.equals(QStringLiteral("K_EMP"), emp)
        .range(QStringLiteral("K_CAR"), p.car1, p.car2)
        .range(QStringLiteral("K_SER"), p.ser1, p.ser2)
        .add(QStringLiteral("C_CON = 'A'"));
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT K_CAR, K_SER, K_KM, K_EXE, K_UEX, C_CMA, C_PISO FROM "
                                "MANKMSER JOIN MANCARRO ON C_EMP = K_EMP AND C_COD = K_CAR") +
                     c.where() + QStringLiteral(" ORDER BY K_CAR, K_SER"));
    q.exec();
    struct Candidate {
        QString car, ser;
        ::maintenance::PlanCounters plano;
        ::maintenance::VehicleCeiling veiculo;
    };
    // The plan is read to its end before anything is written, which also gives the progress its
    // total.
    QList<Candidate> rows;
    while (q.next())
        rows.append({q.text(0),
                     q.text(1).trimmed(),
                     {q.fixed(2), q.integer(3), q.date(4)},
                     // The chassis is matched on the first three characters of the model.
                     {q.text(5).left(3), int(q.integer(6))}});

    db::Transaction t(db);
    const QString scratchKey = sessionOf(p);
    db::clearScratch(db, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"), scratchKey);
    db::InsertRows ins(db, QStringLiteral("MANTEMPO"),
                       {QStringLiteral("T_EMP"), QStringLiteral("T_CAR"), QStringLiteral("T_SER"),
                        QStringLiteral("T_KM"), QStringLiteral("T_OSE"),
                        QStringLiteral("T_SESSAO")});
    int done = 0;
    for (const Candidate& r : rows) {
        if (progress)
            progress(++done, int(rows.size()));
        // A plan row whose service code is not in MANSERVI has no limits to compute from and gets
        // no MANTEMPO row. It has already been counted in the progress, so the count still reaches
        // the total.
        const auto s = services.constFind(r.ser);
        if (s == services.constEnd())
            continue;
        // A service marked "U" is projected only while it has no execution date; once executed, it
        // is left out.
        if (s->S_CAR.trimmed() == QStringLiteral("U") && r.plano.K_UEX.isValid())
            continue;
        // This report multiplies the ceiling of every kind but sequential.
        const Fixed teto = ::maintenance::dueKmLimit(*s, r.plano, r.veiculo, modo,
                                                     ::maintenance::Multiplier::AllButSequential);
        // The ceiling is stored in whole km with the decimals cut, not rounded: 1250.7 becomes
        // 1250. One below 1 km becomes 0, and the layout skips zero ceilings.
        ins.add({emp, r.car, r.ser, r.plano.K_KM.toVariant(), qint64(teto.raw() / Fixed::Scale),
                 scratchKey});
    }
    // The rows have to be flushed before the commit to belong to the same transaction as the
    // clearing.
    ins.flush();
    t.commit();
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QString emp = p.session.company;
    const QDate today = Clock::today();
    // Each vehicle's future trips, read once, in date order.
    QHash<QString, QList<Trip>> trips;
    db::Query h(db);
    readForwardOnly(h);
    // Trips of today count as future ones. The date order matters: the walk below stops at the
    // first trip that reaches the ceiling and takes its date.
    h.exec(QStringLiteral("SELECT H_CAR, H_DAT, H_SEN, L_KMR, L_KMB FROM BILHORAR JOIN RECLINHA "
                          "ON L_COD = H_LIN AND L_EMP = ? WHERE H_EMP = ? AND H_DAT >= ? ORDER BY "
                          "H_EMP, H_CAR, H_DAT, H_LIN, H_SEN"),
           {emp, emp, today});
    while (h.next())
        trips[h.text(0).trimmed()].append(
            {h.date(1), h.text(2) == QStringLiteral("I") ? h.fixed(3) : h.fixed(4)});
    QHash<CarService, QDate> lastExecution;
    QHash<QString, QString> chassis;
    {
        db::Query k(db);
        readForwardOnly(k);
        k.exec(QStringLiteral("SELECT K_CAR, K_SER, K_UEX FROM MANKMSER WHERE K_EMP = ?"), {emp});
        while (k.next())
            lastExecution.insert({k.text(0).trimmed(), k.text(1).trimmed()}, k.date(2));
        db::Query v(db);
        readForwardOnly(v);
        // No company filter here: inserting replaces an earlier value, so when companies share a
        // vehicle code, the descending order leaves the chassis of the lowest company code.
        v.prepare(QStringLiteral("SELECT C_COD, C_MO FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA "
                                 "ORDER BY C_EMP DESC"));
        v.exec();
        while (v.next())
            chassis.insert(v.text(0).trimmed(), v.text(1));
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Projeção de Km de Serviços e Agregados");
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                          QStringLiteral("PROJEÇÃO DE KM DE SERVIÇOS E AGREGADOS"));
    // The spans of the upper headings (2+2+1+1+1+1+1) add up to the nine columns below them. The
    // print hook fills the cells by position, so a column added or moved here must be changed
    // there too.
    const layout::Grid grid(
        {{QStringLiteral("h_veiculo"), QString(), 2},
         {QStringLiteral("h_servico"), QStringLiteral("SERVIÇO / AGREGADO"), 2},
         {QStringLiteral("h_teto"), QString(), 1},
         {QStringLiteral("h_km"), QStringLiteral("KM"), 1},
         {QStringLiteral("h_uex"), QStringLiteral("ÚLTIMA"), 1},
         {QStringLiteral("h_projecao"), QString(), 1},
         {QStringLiteral("h_dat"), QStringLiteral("DATA"), 1}},
        {{QStringLiteral("cod"), 55, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("cha"), 110, QStringLiteral("CHASSI"), {}, Qt::AlignLeft},
         {QStringLiteral("ser"), 30, QStringLiteral("CÓD"), {}, Qt::AlignCenter},
         {QStringLiteral("desc"), 200, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
         {QStringLiteral("km1"), 60, QStringLiteral("TETO")},
         {QStringLiteral("km2"), 60, QStringLiteral("ATUAL")},
         {QStringLiteral("uex"), 70, QStringLiteral("EXECUÇÃO"), {}, Qt::AlignCenter},
         {QStringLiteral("km3"), 60, QStringLiteral("PROJEÇÃO")},
         {QStringLiteral("dat"), 70, QStringLiteral("PREVISTA"), {}, Qt::AlignCenter}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);
    // The cells show the texts the hook puts there, in the grid's order.
    for (rpt::Item& item : r.detail.items) {
        item.kind = rpt::ItemKind::Label;
        item.field.clear();
    }

    // The hook runs after this function has returned, so it shares ownership of the rows; a
    // reference to a local would dangle.
    const auto kept = std::make_shared<Kept>();
    db::Query q(db);
    readForwardOnly(q);
    q.exec(QStringLiteral("SELECT T_CAR, T_SER, T_KM, T_OSE, S_DE1 FROM MANTEMPO JOIN MANSERVI ON "
                          "S_COD = T_SER WHERE T_SESSAO = ? AND T_EMP = ? ORDER BY ") +
               (p.byService ? QStringLiteral("T_SER, T_CAR") : QStringLiteral("T_CAR, T_SER")),
           {sessionOf(p), emp});
    const QList<Trip> noTrips;
    // Each service's code and description, kept once for all its rows.
    QHash<QString, std::pair<QString, QString>> serviceTexts;
    QString car, carChassis;
    // Points into the trips map or at the empty list, so the map must not change while the rows
    // are read.
    const QList<Trip>* carTrips = &noTrips;
    while (q.next()) {
        const Fixed teto = Fixed::fromInt(q.integer(3));
        if (teto == Fixed())
            continue;
        // The vehicle's chassis and trips are looked up only when the code changes. The null test
        // forces the lookup on the first row even if its code is blank, which would otherwise
        // equal the initial value.
        if (QString read = q.text(0).trimmed(); read != car || car.isNull()) {
            car = std::move(read);
            carChassis = chassis.value(car);
            const auto found = trips.constFind(car);
            carTrips = found == trips.constEnd() ? &noTrips : &*found;
        }
        const Fixed km = q.fixed(2);
        Fixed acc;
        QDate dat = today;
        // With a ceiling of 10000, 9700 km run and trips of 150, 120 and 80 km, the sums are 9850,
        // 9970 and 10050: the third trip gives the date, and 10050 is the projection. When the km
        // already equal or exceed the ceiling, no trip is walked: the date stays today and the
        // projection equals the current km.
        if (teto > km) {
            for (const Trip& trip : *carTrips) {
                // Tested before adding, so the trip that crosses the ceiling is still counted and
                // the one after it is not.
                if (km + acc >= teto)
                    break;
                acc += trip.km;
                dat = trip.dat;
            }
        }
        // The timetable ran out before the ceiling: nothing to project.
        if (km + acc < teto)
            continue;
        QString readSer = q.text(1).trimmed();
        auto service = serviceTexts.find(readSer);
        if (service == serviceTexts.end())
            service = serviceTexts.insert(readSer, {readSer, q.text(4)});
        const QString& ser = service->first;
        kept->rows.push_back({car, carChassis, ser, service->second, teto, km, km + acc,
                              lastExecution.value({car, ser}), dat});
    }
    r.detail.beforePrint = [kept](rpt::BandEvent& e) {
        // The report's rows carry only their places, which index the kept rows; hence one place is
        // made for each kept row, in the same order.
        const Projected& row = kept->rows.at(size_t(rowPlace(e)));
        QList<rpt::Item>& items = e.band.items;
        items[0].text = row.car;
        items[1].text = row.chassis;
        items[2].text = row.ser;
        items[3].text = row.desc;
        items[4].text = milhar1(row.teto, 0);
        items[5].text = milhar1(row.km, 0);
        items[6].text = kept->dateText(row.uex);
        items[7].text = milhar1(row.projection, 9);
        items[8].text = kept->dateText(row.dat);
    };
    // The hook above changes texts only, never a style.
    r.detail.hooksKeepStyles = true;
    run.rows = rowPlaces(qsizetype(kept->rows.size()));
    return run;
}

} // namespace reports::maintenance::ceiling_projection
