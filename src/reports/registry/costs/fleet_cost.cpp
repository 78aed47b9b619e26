/*
 * Builds a one-month cost listing with one row for each pair of fleet model and fleet type.
 * layout() turns the month and year into a date range, then fills a map of FleetCostFigures in two
 * passes, fuelling records and stock issues, both keyed by the same pair. The pairs read from the
 * vehicle register then set the order of the rows and look their sums up in that map. Grid, rows
 * and totals are tied together by column name, so a renamed column has to change in all three.
 */
#include "reports/registry/costs/fleet_cost.h"

#include "core/generic.h"
#include "core/number_format.h"
#include "db/query.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/costs/cost_data.h"
#include "reports/registry/shared/listing_layout.h"

#include <QMap>
#include <stdexcept>

namespace reports::registry::fleet_cost {

namespace {

namespace rpt = printing::report;

// Sums for one combination, or for the whole report. diesel and oil are volumes and km is
// distance; the other four are money, and total() adds just those. A new field has to go into
// operator+= as well, or it stays zero in the totals row.
struct FleetCostFigures {
    Fixed diesel, oil, dieselCost, oilCost, tyres, parts, km;
    Fixed total() const { return dieselCost + oilCost + tyres + parts; }
    FleetCostFigures& operator+=(const FleetCostFigures& o) {
        diesel += o.diesel;
        oil += o.oil;
        dieselCost += o.dieselCost;
        oilCost += o.oilCost;
        tyres += o.tyres;
        parts += o.parts;
        km += o.km;
        return *this;
    }
};

// Fleet model first, then fleet type.
using Combination = std::pair<int, int>;

// An index outside 0 to 4 gives an empty label, and the row still prints. The labels are read as
// UTF-8 because RODOVIÁRIO has an accented letter.
QString modelLabel(int m) {
    static const char* const labels[] = {"URBANO", "URBANO C/AR", "MICRO", "MICRO C/AR",
                                         "RODOVIÁRIO"};
    return m >= 0 && m < 5 ? QString::fromUtf8(labels[m]) : QString();
}

QString typeLabel(int t) {
    static const char* const labels[] = {"INTERMUNICIPAL", "MUNICIPAL"};
    return t >= 0 && t < 2 ? QString::fromLatin1(labels[t]) : QString();
}

// Blank when there is no km, which also keeps the division away from zero. A cost of 1500 over
// 1000 km gives 1.5, shown with three decimals.
QString perKm(Fixed cost, Fixed km) {
    return km > Fixed() ? controls::formatNumber(cost / km, QStringLiteral("#0.000")) : QString();
}

} // namespace

// mes counts from 0, hence the + 1 for QDate. Text that is not a number converts to year 0, which
// QDate treats as invalid, so it ends in the exception too.
std::pair<QDate, QDate> month(int mes, const QString& ano) {
    const QDate first(ano.trimmed().toInt(), mes + 1, 1);
    QDate last(ano.trimmed().toInt(), mes + 1, 28);
    if (!first.isValid() || !last.isValid())
        throw std::runtime_error((QStringLiteral("'01/%1/%2' não é uma data válida")
                                      .arg(mes + 1, 2, 10, QChar(u'0'))
                                      .arg(ano))
                                     .toStdString());
    // Three steps lead from the 28th to the 31st at most. In April two are taken and the third is
    // refused because the next day is in May; in February of a common year none is taken.
    for (int i = 0; i < 3; ++i)
        if (last.addDays(1).month() == last.month())
            last = last.addDays(1);
    return {first, last};
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const auto [dat1, dat2] = month(p.mes, p.ano);
    const QString emp = p.session.company;
    const cost::PriceList prices(db);
    const cost::Divisions divisions(db);
    QMap<Combination, FleetCostFigures> figures;

    // The combinations of the registry (every company), in order.
    QList<Combination> combinations;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT C_TFO2, C_TFO, COUNT(*) FROM MANCARRO GROUP BY C_TFO2, "
                              "C_TFO ORDER BY C_TFO2, C_TFO"));
        while (q.next())
            combinations.append({int(q.integer(0)), int(q.integer(1))});
    }
    // Fuel of the company's vehicles, per combination and day.
    {
        db::Query q(db);
        // Grouped by day as well, because the price depends on the date: 100 litres at 5 and 200
        // at 6 cost 500 + 1200 = 1700, which the month's 300 litres alone could not tell.
        q.prepare(QStringLiteral(
            "SELECT C_TFO2, C_TFO, A_DAT, SUM(A_ODI), SUM(A_REP), SUM(A_HKM) FROM MANABAST JOIN "
            "MANCARRO ON C_EMP = A_EMP AND C_COD = A_CAR WHERE A_EMP = ? AND A_DAT >= ? AND "
            "A_DAT <= ? GROUP BY C_TFO2, C_TFO, A_DAT"));
        q.bind(emp);
        q.bind(dat1);
        q.bind(dat2);
        q.exec();
        while (q.next()) {
            FleetCostFigures& f = figures[{int(q.integer(0)), int(q.integer(1))}];
            const cost::Prices price = prices.on(q.date(2));
            const Fixed diesel = q.fixed(3), oil = q.fixed(4);
            f.diesel += diesel;
            f.oil += oil;
            f.dieselCost += diesel * price.diesel;
            f.oilCost += oil * price.oil;
            f.km += q.fixed(5);
        }
    }
    // Parts and tyres issued to the company's vehicles, read once with each vehicle's combination;
    // tyres only of items in the register.
    {
        db::Query q(db);
        readForwardOnly(q);
        // The LEFT JOIN keeps issues of items missing from ESTMATER and leaves column 5 null for
        // them. Parts count either way, while the null test in the loop drops such tyres; an inner
        // join would lose the parts too.
        q.prepare(QStringLiteral(
            "SELECT C_TFO2, C_TFO, M_MAT, M_QTD, M_VAL, ESTMATER.M_CO FROM ESTMOVIM JOIN MANCARRO "
            "ON C_EMP = ESTMOVIM.M_EMP AND C_COD = M_CAR LEFT JOIN ESTMATER ON ESTMATER.M_CO = "
            "M_MAT WHERE M_DAT >= ? AND M_DAT <= ? AND M_TIP IN ('6', '8') AND ESTMOVIM.M_EMP = "
            "?"));
        q.bind(dat1);
        q.bind(dat2);
        q.bind(emp);
        q.exec();
        while (q.next()) {
            const QChar type = divisions.typeOf(q.text(2));
            if (type != u'1' && (type != u'4' || q.isNull(5)))
                continue;
            const Fixed value = q.fixed(3) * q.fixed(4);
            FleetCostFigures& f = figures[{int(q.integer(0)), int(q.integer(1))}];
            (type == u'1' ? f.parts : f.tyres) += value;
        }
    }

    const auto left = Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The spans of the groups add up to the ten columns below them: 2+2+2+1+1+1+1.
    const layout::Grid grid({{QStringLiteral("veiculos"), QStringLiteral("VEÍCULOS"), 2},
                             {QStringLiteral("combustivel"), QStringLiteral("COMBUSTÍVEL"), 2},
                             {QStringLiteral("lubrificantes"), QStringLiteral("LUBRIFICANTES"), 2},
                             {QStringLiteral("pneus"), QStringLiteral("PNEUS"), 1},
                             {QStringLiteral("pecas"), QStringLiteral("PEÇAS"), 1},
                             {QStringLiteral("km"), QStringLiteral("KM"), 1},
                             {QStringLiteral("custo"), QStringLiteral("CUSTO KM"), 1}},
                            {{QStringLiteral("des1"), 152, QStringLiteral("MODELO"), {}, left},
                             {QStringLiteral("des2"), 118, QStringLiteral("TIPO"), {}, left},
                             {QStringLiteral("co1"), 79, QStringLiteral("VOLUME")},
                             {QStringLiteral("co2"), 103, QStringLiteral("R$")},
                             {QStringLiteral("lu1"), 79, QStringLiteral("VOLUME")},
                             {QStringLiteral("lu2"), 103, QStringLiteral("R$")},
                             {QStringLiteral("pn1"), 100, QStringLiteral("R$")},
                             {QStringLiteral("pe1"), 100, QStringLiteral("R$")},
                             {QStringLiteral("km1"), 100, QStringLiteral("PERCORRIDO")},
                             {QStringLiteral("cu1"), 100, QString()}});
    LayoutRun run =
        listing::portrait(QStringLiteral("Custo Operacional por Tipo/Modelo de Veículo"),
                          QStringLiteral("CUSTO OPERACIONAL POR TIPO/MODELO DE VEICULO"), grid,
                          QPageLayout::Landscape);
    rpt::Band& header = run.report.pageHeader;
    // The month goes right below the title, centred over the whole grid width, so the header must
    // already hold an item named subtitulo.
    const QRectF title = header.find(QStringLiteral("subtitulo"))->rect;
    header.add(rpt::Item::label(QStringLiteral("comp"), {0, title.bottom(), grid.width(), 4},
                                p.monthText + QStringLiteral(" / ") + p.ano)
                   .align(Qt::AlignCenter)
                   .pointSize(8));

    FleetCostFigures all;
    QList<rpt::Row> rows;
    for (const Combination& c : combinations) {
        // Type 2 has been summed by the queries but is dropped here, so it reaches neither the
        // rows nor the totals.
        if (c.second == 2)
            continue;
        // value() gives zero figures for a pair without records and adds nothing to the map. Such
        // pairs are skipped, and so is one with km but no cost, whose km then stays out of the
        // total as well.
        const FleetCostFigures f = figures.value(c);
        if (f.total() == Fixed())
            continue;
        rows.append({{QStringLiteral("des1"), modelLabel(c.first)},
                     {QStringLiteral("des2"), typeLabel(c.second)},
                     {QStringLiteral("co1"), milhar1(f.diesel, 0)},
                     {QStringLiteral("co2"), valor(f.dieselCost, 0)},
                     {QStringLiteral("lu1"), milhar1(f.oil, 0)},
                     {QStringLiteral("lu2"), valor(f.oilCost, 0)},
                     {QStringLiteral("pn1"), valor(f.tyres, 0)},
                     {QStringLiteral("pe1"), valor(f.parts, 0)},
                     {QStringLiteral("km1"), milhar1(f.km, 0)},
                     {QStringLiteral("cu1"), perKm(f.total(), f.km)}});
        all += f;
    }
    // Each name is a column name with the prefix t. The overall cost per km divides summed cost by
    // summed km, so it is not the average of the rows.
    listing::totals(
        run.report.summary, grid, 0.5, QStringLiteral("t"),
        {{QStringLiteral("tco1"), milhar1(all.diesel, 0)},
         {QStringLiteral("tco2"), valor(all.dieselCost, 0)},
         {QStringLiteral("tlu1"), milhar1(all.oil, 0)},
         {QStringLiteral("tlu2"), valor(all.oilCost, 0)},
         {QStringLiteral("tpn1"), valor(all.tyres, 0)},
         {QStringLiteral("tpe1"), valor(all.parts, 0)},
         {QStringLiteral("tkm1"), milhar1(all.km, 0)},
         {QStringLiteral("tcu1"), all.total() > Fixed() ? perKm(all.total(), all.km) : QString()}},
        QStringLiteral("TOTAL"));
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::fleet_cost
