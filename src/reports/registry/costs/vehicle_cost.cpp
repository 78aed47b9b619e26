/*
 * Builds the operating cost listing per vehicle in two layouts, a wide one with all cost groups
 * and a narrow one with fuel, km and consumption. Fuelling days and stock issues are each read
 * once for the whole company and kept in hashes by vehicle number; the vehicle list then drives
 * the rows. For each vehicle the stock sums are the starting point, and its fuelling days are
 * priced and added on top. The choice of layout changes more than the columns: it also decides
 * whether fuel comes from stock issues or from the fuelling records.
 */
#include "reports/registry/costs/vehicle_cost.h"

#include "core/generic.h"
#include "core/number_format.h"
#include "db/query.h"
#include "printing/report_layout.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::vehicle_cost {

namespace {

namespace rpt = printing::report;

// The nine values of a vehicle, summed again for the report.
struct Costs {
    Fixed fuel, oil, km, fuelCost, oilCost, parts, services, tyres, others;
    // Money only: the volumes fuel and oil and the distance km stay out.
    Fixed total() const { return fuelCost + oilCost + parts + services + tyres + others; }
    // Every field has to be added here, because the totals row is built through this operator
    // alone.
    Costs& operator+=(const Costs& o) {
        fuel += o.fuel;
        oil += o.oil;
        km += o.km;
        fuelCost += o.fuelCost;
        oilCost += o.oilCost;
        parts += o.parts;
        services += o.services;
        tyres += o.tyres;
        others += o.others;
        return *this;
    }
};

// One vehicle's summed volumes and km for one day. The vehicle number is not stored, as it is the
// key of the hash that holds the days.
struct CostDay {
    QDate dat;
    Fixed diesel, oil, km;
};

// Takes the formatter as a pointer so that volumes (milhar1) and money (valor) share one rule:
// zero and negative values print blank.
QString positive(Fixed v, QString (*format)(Fixed, int)) {
    return v > Fixed() ? format(v, 0) : QString();
}

QString threeDecimals(Fixed v) {
    return controls::formatNumber(v, QStringLiteral("#0.000"));
}

} // namespace

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    // Any value of lay other than 0 selects the second layout.
    const bool modelo1 = p.lay == 0;
    const QString emp = p.session.company;
    const cost::PriceList prices(db);
    const cost::Divisions divisions(db);

    // The current company's fuelling days of every vehicle in the period.
    QHash<QString, QList<CostDay>> days;
    {
        db::Query q(db);
        readForwardOnly(q);
        // One row per vehicle and day, not per vehicle, because each day has its own price. The
        // key can do without the company since both this query and the stock query below are
        // limited to the same one.
        q.prepare(QStringLiteral("SELECT A_CAR, A_DAT, SUM(A_ODI), SUM(A_REP), SUM(A_HKM) FROM "
                                 "MANABAST WHERE A_EMP = ? AND A_DAT >= ? AND A_DAT <= ? GROUP "
                                 "BY A_CAR, A_DAT"));
        q.bind(emp);
        q.bind(p.dat1);
        q.bind(p.dat2);
        q.exec();
        // The vehicle number is trimmed here, in the stock hash and at both lookups. If one of
        // them kept padding blanks, the vehicle would silently lose those costs.
        while (q.next())
            days[q.text(0).trimmed()].append({q.date(1), q.fixed(2), q.fixed(3), q.fixed(4)});
    }
    // The company's stock issues; "Modelo 1" counts only items of the item register.
    QHash<QString, Costs> stock;
    // The register limit comes from the inner join: an issue whose item has no ESTMATER row yields
    // no row. The ? in the extra condition is filled from the list that follows it.
    for (const cost::Issue& i :
         cost::issues(db,
                      modelo1 ? QStringLiteral("ESTMOVIM JOIN ESTMATER ON ESTMATER.M_CO = M_MAT")
                              : QStringLiteral("ESTMOVIM"),
                      p.dat1, p.dat2, QStringLiteral(" AND ESTMOVIM.M_EMP = ?"), {emp})) {
        // The entry is created even when the switch below adds nothing to it. It then stays at
        // zero and has no effect on the vehicle's total.
        Costs& c = stock[i.car.trimmed()];
        // The division type of the item picks the cost group. A group that is switched off is
        // dropped here, before any summing, so it is missing from the row, the vehicle total, the
        // cost per km and the report totals alike.
        switch (divisions.typeOf(i.mat).unicode()) {
        case u'1':
            if (p.tipo1)
                c.parts += i.value;
            break;
        case u'2':
            if (p.tipo2)
                c.services += i.value;
            break;
        case u'3':
            // "Modelo 1" books the lubricant division as fuel.
            if (modelo1) {
                // The quantity is booked along with the value because km per litre later divides
                // by c.fuel. The second layout skips these issues and takes its fuel from the
                // fuelling days instead.
                c.fuel += i.quantity;
                c.fuelCost += i.value;
            }
            break;
        case u'4':
            if (p.tipo4)
                c.tyres += i.value;
            break;
        case u'9':
            if (p.tipo9)
                c.others += i.value;
            break;
        default:
            break;
        }
    }

    const auto centre = Qt::Alignment(Qt::AlignCenter);
    const auto left = Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The spans must add up to the number of columns: 3+2+2+4+1+1+2 = 15 in the first layout,
    // 5+1+1+1 = 8 in the second. Both use the names co1, km1 and kmlt, which lets one set of total
    // texts serve the two.
    const layout::Grid grid =
        modelo1
            ? layout::Grid({{QStringLiteral("veiculos"), QStringLiteral("VEÍCULOS"), 3},
                            {QStringLiteral("combustivel"), QStringLiteral("COMBUSTÍVEL"), 2},
                            {QStringLiteral("lubrificantes"), QStringLiteral("LUBRIFICANTES"), 2},
                            {QStringLiteral("estoque"), QStringLiteral("ESTOQUE"), 4},
                            {QStringLiteral("total"), QStringLiteral("TOTAL"), 1},
                            {QStringLiteral("km"), QStringLiteral("KM"), 1},
                            {QStringLiteral("indices"), QStringLiteral("ÍNDICES"), 2}},
                           {{QStringLiteral("des1"), 45, QStringLiteral("Nº"), {}, centre},
                            {QStringLiteral("des2"), 130, QStringLiteral("CHASSI"), {}, left},
                            {QStringLiteral("des3"), 65, QStringLiteral("ANO/MOD"), {}, centre},
                            {QStringLiteral("co1"), 60, QStringLiteral("VOLUME")},
                            {QStringLiteral("co2"), 65, QStringLiteral("R$")},
                            {QStringLiteral("lu1"), 55, QStringLiteral("VOLUME")},
                            {QStringLiteral("lu2"), 60, QStringLiteral("R$")},
                            {QStringLiteral("est1"), 60, QStringLiteral("PEÇAS")},
                            {QStringLiteral("est2"), 60, QStringLiteral("SERV TERC")},
                            {QStringLiteral("est3"), 60, QStringLiteral("PNEUS")},
                            {QStringLiteral("est4"), 60, QStringLiteral("OUTROS")},
                            {QStringLiteral("tot_a"), 70, QString()},
                            {QStringLiteral("km1"), 65, QString()},
                            {QStringLiteral("kmlt"), 45, QStringLiteral("KM/LT")},
                            {QStringLiteral("cu1"), 58, QStringLiteral("CUSTO KM")}})
            : layout::Grid({{QStringLiteral("veiculos"), QStringLiteral("VEÍCULOS"), 5},
                            {QStringLiteral("combustivel"), QStringLiteral("COMBUSTÍVEL"), 1},
                            {QStringLiteral("km"), QStringLiteral("KM"), 1},
                            {QStringLiteral("indices"), QStringLiteral("KM/LT"), 1}},
                           {{QStringLiteral("d1"), 50, QStringLiteral("Nº"), {}, centre},
                            {QStringLiteral("d2"), 70, QStringLiteral("PLACA"), {}, centre},
                            {QStringLiteral("d3"), 45, QStringLiteral("ANO"), {}, centre},
                            {QStringLiteral("d4"), 110, QStringLiteral("MARCA"), {}, left},
                            {QStringLiteral("d5"), 110, QStringLiteral("MODELO"), {}, left},
                            {QStringLiteral("co1"), 100, QString()},
                            {QStringLiteral("km1"), 100, QString()},
                            {QStringLiteral("kmlt"), 80, QString()}});
    LayoutRun run = listing::portrait(QStringLiteral("Custo Operacional por Veículo"),
                                      QStringLiteral("CUSTO OPERACIONAL POR VEICULO"), grid,
                                      modelo1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    rpt::Band& header = run.report.pageHeader;
    header.find(QStringLiteral("sistema"))->text =
        QStringLiteral("Sistema de Darvo e Abastecimento");
    // The period follows the title and ends where the page number begins.
    rpt::Item* subtitle = header.find(QStringLiteral("subtitulo"));
    // The title is narrowed to its text plus 3, which frees the rest of the line for the period.
    subtitle->rect.setWidth(printing::report::textWidth(subtitle->font, subtitle->text) + 3);
    // Copied after the width is set, since the label starts at its right edge. With a title at 0
    // that is 200 wide and a page number at 600, the label starts at 203 and is 397 wide.
    const QRectF title = subtitle->rect;
    header.add(
        rpt::Item::label(
            QStringLiteral("comp"),
            {title.right(), title.top(),
             header.find(QStringLiteral("pagina"))->rect.left() - title.right(), title.height()},
            QStringLiteral("Período de: ") + p.dat1Text + QStringLiteral(" a ") + p.dat2Text)
            .pointSize(8));

    Costs all;
    QList<rpt::Row> rows;
    for (const cost::CostVehicle& v : cost::vehicles(db, p.filter, p.session.company, false,
                                                     QStringLiteral("C_EMP, C_COD"), false)) {
        // Vehicles of type 2 are left out before any sum, so they do not count in the totals
        // either.
        if (v.tfo == 2)
            continue;
        // A copy of the stock sums, zero for a vehicle without issues. The fuelling days are added
        // to the copy and the hash stays as it was.
        Costs c = stock.value(v.cod.trimmed());
        for (const CostDay& d : days.value(v.cod.trimmed())) {
            // Each day's volume is multiplied by that day's price before summing: 50 litres at 5
            // and 50 at 6 make 250 + 300 = 550.
            const cost::Prices price = prices.on(d.dat);
            c.oil += d.oil;
            c.oilCost += d.oil * price.oil;
            c.km += d.km;
            // In the first layout fuel has already come from the stock issues, so adding the
            // diesel of the fuelling days would count it from two sources. Oil and km come from
            // the fuelling days in both layouts.
            if (!modelo1) {
                c.fuel += d.diesel;
                c.fuelCost += d.diesel * price.diesel;
            }
        }
        const Fixed total = c.total();
        // The second layout does not print this total, yet it decides there too which vehicles
        // appear: one with only parts issued is listed, one with only km is not. The km of a
        // skipped vehicle is also missing from the totals.
        if (total == Fixed())
            continue;
        // Needs both figures above zero, which also protects the division. 1200 km on 400 litres
        // gives 3.
        const QString kmlt =
            c.km > Fixed() && c.fuel > Fixed() ? valor(c.km / c.fuel, 0) : QString();
        if (modelo1)
            rows.append({{QStringLiteral("des1"), v.cod},
                         {QStringLiteral("des2"), v.ma + QStringLiteral(" / ") + v.mo},
                         {QStringLiteral("des3"),
                          QString::number(v.cfa) + QStringLiteral(" / ") + QString::number(v.cmo)},
                         {QStringLiteral("co1"), positive(c.fuel, &milhar1)},
                         {QStringLiteral("co2"), positive(c.fuelCost, &valor)},
                         {QStringLiteral("lu1"), positive(c.oil, &milhar1)},
                         {QStringLiteral("lu2"), positive(c.oilCost, &valor)},
                         {QStringLiteral("est1"), positive(c.parts, &valor)},
                         {QStringLiteral("est2"), positive(c.services, &valor)},
                         {QStringLiteral("est3"), positive(c.tyres, &valor)},
                         {QStringLiteral("est4"), positive(c.others, &valor)},
                         {QStringLiteral("tot_a"), valor(total, 0)},
                         {QStringLiteral("km1"), milhar1(c.km, 0)},
                         {QStringLiteral("kmlt"), kmlt},
                         {QStringLiteral("cu1"),
                          c.km > Fixed() ? threeDecimals(total / c.km) : QString()}});
        else
            rows.append({{QStringLiteral("d1"), v.cod},
                         {QStringLiteral("d2"), v.pla},
                         {QStringLiteral("d3"), QString::number(v.cfa)},
                         {QStringLiteral("d4"), v.ma},
                         {QStringLiteral("d5"), v.mo},
                         {QStringLiteral("co1"), milhar1(c.fuel, 0)},
                         {QStringLiteral("km1"), milhar1(c.km, 0)},
                         {QStringLiteral("kmlt"), kmlt}});
        // Reached only by vehicles that got a row, so the totals agree with what is printed.
        all += c;
    }

    const Fixed total = all.total();
    // Worked out from the sums, not averaged over the rows: 1200 km on 400 litres and 300 km on
    // 200 litres give 1500 / 600 = 2.5, while the mean of 3 and 1.5 would be 2.25.
    const QString kmlt =
        all.km > Fixed() && all.fuel > Fixed() ? valor(all.km / all.fuel, 0) : QString();
    // Names that the layout lacks ("Modelo 2") are left out by the totals row.
    const QHash<QString, QString> texts{{QStringLiteral("tco1"), milhar1(all.fuel, 0)},
                                        {QStringLiteral("tkm1"), milhar1(all.km, 0)},
                                        {QStringLiteral("tkmlt"), kmlt},
                                        {QStringLiteral("tco2"), valor(all.fuelCost, 0)},
                                        {QStringLiteral("tlu1"), milhar1(all.oil, 0)},
                                        {QStringLiteral("tlu2"), valor(all.oilCost, 0)},
                                        {QStringLiteral("test1"), valor(all.parts, 0)},
                                        {QStringLiteral("test2"), valor(all.services, 0)},
                                        {QStringLiteral("test3"), valor(all.tyres, 0)},
                                        {QStringLiteral("test4"), valor(all.others, 0)},
                                        {QStringLiteral("ttot_a"), valor(total, 0)},
                                        {QStringLiteral("tcu1"), all.km > Fixed() && total > Fixed()
                                                                     ? threeDecimals(total / all.km)
                                                                     : QString()}};
    listing::totals(run.report.summary, grid, 0.5, QStringLiteral("t"), texts,
                    QStringLiteral("TOTAL"));
    // Only the first layout has this column, hence the test for null. The new name is given after
    // the totals row is built, because that call finds the column as ttot_a.
    if (rpt::Item* t = run.report.summary.find(QStringLiteral("ttot_a")))
        t->name = QStringLiteral("tot_b");
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::vehicle_cost
