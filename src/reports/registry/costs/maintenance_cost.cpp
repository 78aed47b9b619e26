/*
 * Lists what each vehicle cost in up to three periods, and names the divisions left out of that
 * cost. layout() runs one stock query per period and sums the issues into a hash for that period,
 * keyed by company and vehicle. It then walks the vehicle list, which decides what is printed and
 * in what order, and takes each vehicle's three sums from the hashes. The index 0 to 2 ties a
 * period to its hash, its heading, its column and its total.
 */
#include "reports/registry/costs/maintenance_cost.h"

#include "db/query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::maintenance_cost {

namespace {

namespace rpt = printing::report;

} // namespace

QStringList exceptions(db::Database& db) {
    db::Query q(db);
    // The null test is needed because in SQL a comparison with NULL is never true, so <> alone
    // would miss divisions without a mark. The list is the complement of the MTM_CUSTO = 'S'
    // condition used in layout().
    q.prepare(QStringLiteral("SELECT MTM_CO, MTM_DE FROM ESTMTM WHERE MTM_CUSTO IS NULL OR "
                             "MTM_CUSTO <> ? ORDER BY MTM_CO"));
    q.bind(QStringLiteral("S"));
    q.exec();
    QStringList out;
    // The code is cut by position: "0102" gives "01" and "02", joined by a hyphen and followed by
    // two spaces and the description.
    while (q.next())
        out << q.text(0).left(2) + u'-' + q.text(0).mid(2, 2) + QStringLiteral("  ") + q.text(1);
    return out;
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    // The value of each vehicle (of its own company) in each complete period.
    QHash<QString, Fixed> values[3];
    // Each period is queried by itself, so an issue dated inside two overlapping periods counts in
    // both. A period that is not set leaves its hash empty and its column blank.
    for (int n = 0; n < 3; ++n) {
        if (!p.periods[n])
            continue;
        for (const cost::Issue& i :
             cost::issues(db,
                          QStringLiteral("ESTMOVIM JOIN ESTMATER ON ESTMATER.M_CO = M_MAT JOIN "
                                         "ESTMTM ON MTM_CO = M_MTM"),
                          p.periods[n]->first, p.periods[n]->last,
                          QStringLiteral(" AND MTM_CUSTO = ?"), {QStringLiteral("S")}))
            values[n][cost::key(i.emp, i.car)] += i.value;
    }

    const auto centre = Qt::Alignment(Qt::AlignCenter);
    const layout::Grid grid({{QStringLiteral("veiculos"), QStringLiteral("VEÍCULOS"), 5},
                             {QStringLiteral("periodos"), QStringLiteral("PERÍODOS"), 3}},
                            {{QStringLiteral("des0"), 29, QStringLiteral("EMP"), {}, centre},
                             {QStringLiteral("des1"), 100, QStringLiteral("CHASSI"), {}, centre},
                             {QStringLiteral("des2"), 90, QStringLiteral("MODELO"), {}, centre},
                             {QStringLiteral("des3"), 36, QStringLiteral("ANO"), {}, centre},
                             {QStringLiteral("des4"), 56, QStringLiteral("Nº ORDEM"), {}, centre},
                             // Each period heading "dd/mm/aaaa a dd/mm/aaaa" shows whole.
                             {QStringLiteral("des5"), 134, QString(), QStringLiteral("mes1")},
                             {QStringLiteral("des6"), 134, QString(), QStringLiteral("mes2")},
                             {QStringLiteral("des7"), 134, QString(), QStringLiteral("mes3")}});
    LayoutRun run = listing::portrait(QStringLiteral("Custo de Manutenção por períodos"),
                                      QStringLiteral("Custo de Manutenção por períodos"), grid);
    // The grid creates these headings without text under the names mes1 to mes3; they get their
    // dates here, once the header exists.
    for (int n = 0; n < 3; ++n)
        if (p.periods[n])
            run.report.pageHeader.find(QStringLiteral("mes%1").arg(n + 1))->text =
                p.periods[n]->first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                p.periods[n]->last.toString(QStringLiteral("dd/MM/yyyy"));

    Fixed totals[3];
    QList<rpt::Row> rows;
    for (const cost::CostVehicle& v : cost::vehicles(
             db, p.filter, p.session.company, p.consolidar,
             p.byCompany ? QStringLiteral("C_EMP, C_COD") : QStringLiteral("C_COD"), true)) {
        // The key must be built exactly as it was for the issues. An issue whose vehicle is not in
        // this list is never looked up, so it does not enter the totals either.
        const QString k = cost::key(v.emp, v.cod);
        Fixed sum;
        for (const auto& period : values)
            sum += period.value(k);
        if (sum == Fixed())
            continue;
        rpt::Row row{{QStringLiteral("des0"), v.emp},
                     {QStringLiteral("des1"), v.ma},
                     {QStringLiteral("des2"), v.mo},
                     {QStringLiteral("des3"), QString::number(v.cfa)},
                     {QStringLiteral("des4"), v.cod}};
        // Period 0 goes to des5, period 1 to des6 and period 2 to des7. A value that is not
        // positive prints blank, but the total takes it as it is.
        for (int n = 0; n < 3; ++n) {
            const Fixed value = values[n].value(k);
            row.insert(QStringLiteral("des%1").arg(n + 5),
                       value > Fixed() ? valor(value, 0) : QString());
            totals[n] += value;
        }
        rows.append(row);
    }
    listing::totals(run.report.summary, grid, 0.5, QStringLiteral("t"),
                    {{QStringLiteral("tdes5"), valor(totals[0], 0)},
                     {QStringLiteral("tdes6"), valor(totals[1], 0)},
                     {QStringLiteral("tdes7"), valor(totals[2], 0)}},
                    QStringLiteral("TOTAL"));
    // The renaming has to follow the call above, which matches its texts to the columns by the
    // names tdes5 to tdes7. Done earlier, find() would have no such items to return.
    for (int n = 0; n < 3; ++n)
        run.report.summary.find(QStringLiteral("tdes%1").arg(n + 5))->name =
            QStringLiteral("tot%1").arg(n + 1);
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::maintenance_cost
