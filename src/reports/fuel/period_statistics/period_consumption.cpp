/*
 * Builds the consumption report in two passes over the data and one over the layout. The fuellings
 * are first summed per vehicle; then the vehicles are read in level order, and each adds its
 * figures to one running sum per level, found by keyOf(). The layout gives each level a group
 * header whose beforePrint looks its sum up by the same key. A header comes before the rows it
 * totals, so the sums must be complete before the report runs.
 */
#include "reports/fuel/period_statistics/period_consumption.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/references.h"

#include <QHash>
#include <memory>

namespace reports::fuel::period_consumption {

namespace {

namespace rpt = printing::report;
using rpt::px;

// Also the size of the font and background arrays in Params, which are indexed by level.
constexpr int Levels = 6;

// The code field of each level in the row; the sums are found by the key of levels 1..k.
QString codeField(int k) {
    // Levels count from 1 here: the first level is stored under "cod1".
    return QStringLiteral("cod") + QString::number(k);
}

// The separator keeps neighbouring codes apart: "1","23" and "12","3" would otherwise both give
// "123". It also lets all levels share one hash, since a key of level k carries k-1 separators
// more than the bare codes.
QString keyOf(const rpt::Row& row, int k) {
    QStringList parts;
    for (int j = 1; j <= k; ++j)
        parts << row.value(codeField(j)).toString();
    return parts.join(QChar(0x1f));
}

// Positions are design pixels. Each column starts one pixel after the one before it ends (394 + 45
// = 439, next at 440), and the vertical rule is drawn in that gap.
struct ConsumptionColumn {
    // Stem of the item names: cell() appends the level, so "km" on level 2 is "km2". The band's
    // items and beforePrint must build the same name.
    const char* name;
    int left, width;
    bool bold;
};
// KM/LT, KM, COMBUSTIVEL, REPOS, % R/C.
constexpr ConsumptionColumn Columns[] = {{"km_lt", 394, 45, true},
                                         {"km", 440, 91, false},
                                         {"comb", 532, 92, false},
                                         {"repos", 625, 45, false},
                                         {"rc", 671, 45, false}};

QString cell(const char* name, int k) {
    return QString::fromLatin1(name) + QString::number(k);
}

} // namespace

// One level gives block 14, headings 78 and height 77 raised to 92, so that the headings fit. Two
// levels give the same values. Three give block 29, headings 93 and height 107: from there each
// level adds 15 to all three.
HeaderGeometry headerGeometry(int levels) {
    HeaderGeometry g{62 + 15 * levels, 14, 0};
    if (levels >= 3)
        g.block = 14 + 15 * (levels - 2);
    // The headings share the row of the last level caption; a single level puts them under it.
    g.headings = 64 + g.block;
    g.height = std::max(g.height, g.headings + 14);
    return g;
}

LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QList<references::Reference>& refs = references::all();
    // Levels beyond the sixth are ignored. Each entry must be a valid index into refs, as at()
    // does no bounds handling of its own.
    const int n = int(std::min<qsizetype>(p.levels.size(), Levels));
    const QString letter = conditionLetter(p.condicao);

    // The period's fuellings per company and vehicle, read once.
    QHash<QString, ConsumptionFigures> fuel;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP) FROM "
                                 "MANABAST WHERE A_DAT >= ? AND A_DAT <= ?") +
                  (p.consolidar ? QString() : QStringLiteral(" AND A_EMP = ?")) +
                  QStringLiteral(" GROUP BY A_EMP, A_CAR"));
        // The binds follow the order of the question marks: both dates, then the company only when
        // its condition was added above.
        q.bind(p.dat).bind(p.dat2);
        if (!p.consolidar)
            q.bind(p.session.company);
        q.exec();
        while (q.next()) {
            // The key drops trailing blanks, so the figures are added rather than assigned in case
            // two groups fall on one key.
            ConsumptionFigures& f = fuel[vehicleKey(q.text(0), q.text(1))];
            f.km += q.fixed(2);
            f.diesel += q.fixed(3);
            f.rep += q.fixed(4);
        }
    }

    // The vehicles in the order of the levels; the sums of each run of levels 1..k.
    QString sql = QStringLiteral("SELECT C_EMP, C_COD");
    QString order = QStringLiteral(" ORDER BY C_EMP");
    // Each level's column goes into both the select list and the order. Level k is therefore
    // result column 1 + k, after C_EMP and C_COD, and within a company vehicles with equal level
    // columns stand together.
    for (int k = 0; k < n; ++k) {
        sql += QStringLiteral(", ") + refs.at(p.levels.at(k)).column;
        order += QStringLiteral(", ") + refs.at(p.levels.at(k)).column;
    }
    // Conditions and values grow in step, so binding the values in list order matches the
    // placeholders.
    QStringList where;
    QList<QVariant> values;
    if (!p.consolidar) {
        where << QStringLiteral("C_EMP = ?");
        values << p.session.company;
    }
    if (!letter.isEmpty()) {
        where << QStringLiteral("C_CON = ?");
        values << letter;
    }
    sql += QStringLiteral(" FROM MANCARRO");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    db::Query v(db);
    v.prepare(sql + order);
    for (const QVariant& value : values)
        v.bind(value);
    v.exec();
    // Shared because the beforePrint functions keep using the sums after this function has
    // returned.
    auto sums = std::make_shared<QHash<QString, ConsumptionFigures>>();
    QList<rpt::Row> rows;
    while (v.next()) {
        rpt::Row row;
        row.insert(QStringLiteral("C_EMP"), v.text(0));
        row.insert(QStringLiteral("C_COD"), v.text(1));
        for (int k = 1; k <= n; ++k)
            row.insert(codeField(k), references::codeAt(v, 1 + k, p.levels.at(k - 1)));
        // A vehicle without fuellings in the period gets zero figures and still yields a row.
        // Fuellings of vehicles this query leaves out are never added.
        const ConsumptionFigures f = fuel.value(vehicleKey(v.text(0), v.text(1)));
        // With three levels a vehicle counts three times, once in the sum of each key prefix, so a
        // level's sum includes those of the levels below it.
        for (int k = 1; k <= n; ++k)
            (*sums)[keyOf(row, k)] += f;
        rows.append(row);
    }
    auto catalogues =
        std::make_shared<references::VehicleCatalogues>(references::VehicleCatalogues::read(db));

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Relatório Diário");
    r.printIfEmpty = true;
    constexpr double width = 190;
    const QColor silver(192, 192, 192);
    r.pageHeader = rpt::Band(QStringLiteral("titulo"), rpt::BandKind::PageHeader, 0);
    rpt::Band& h = r.pageHeader;
    const double top =
        layout::addHeader(h, width, QStringLiteral("cabec"),
                          QStringLiteral("Estatística de Consumo no Período de ") +
                              dateText(p.dat) + QStringLiteral(" a ") + dateText(p.dat2));
    const HeaderGeometry g = headerGeometry(n);
    auto heading = [&](const QString& name, double left, double y, double w, double hgt,
                       const QString& text) {
        h.add(rpt::Item::label(name, {px(left), top + px(y), px(w), px(hgt)}, text)
                  .bold()
                  .pointSize(7)
                  .fill(silver)
                  .align(Qt::AlignCenter));
    };
    // The captions form a staircase with a common right edge: level 3 starts at 50, on row 30, and
    // is 343 wide, ending at 393, just before the columns.
    for (int k = 1; k <= Levels; ++k) {
        if (k > n)
            continue;
        heading(u't' + QString::number(k), 25 * (k - 1), 15 * (k - 1), 393 - 25 * (k - 1), 14,
                refs.at(p.levels.at(k - 1)).caption.trimmed() + u' ');
    }
    // Spans all five columns, from 394 to 716, the right edge of the last one (671 + 45).
    heading(QStringLiteral("d1"), 394, 0, 322, g.block, QStringLiteral("NO PERÍODO"));
    const QStringList headings = {QStringLiteral("KM/LT"), QStringLiteral("KM"),
                                  QStringLiteral("COMBUSTIVEL"), QStringLiteral("REPOS"),
                                  QStringLiteral("% R/C")};
    const QStringList headingNames = {QStringLiteral("d5"), QStringLiteral("d2"),
                                      QStringLiteral("d3"), QStringLiteral("d4"),
                                      QStringLiteral("d6")};
    // Header geometry is offset by 63 from the caption rows: headings at 78 become row 15, one
    // pixel under a block 14 high.
    for (int c = 0; c < 5; ++c)
        heading(headingNames.at(c), Columns[c].left, g.headings - 63, Columns[c].width, 14,
                headings.at(c));
    // With one level this leaves 30 pixels below top; the headings end at 29.
    h.height = top + px(g.height - 62);

    for (int k = 1; k <= n; ++k) {
        const int ref = p.levels.at(k - 1);
        rpt::Group group;
        group.name = QStringLiteral("grupo") + QString::number(k);
        // The key holds the outer levels too, so a change in level 1 also starts a new level 2
        // band even when the level 2 code is the same.
        group.key = [k](const rpt::Row& row) { return QVariant(keyOf(row, k)); };
        rpt::Band& b = group.header;
        b = rpt::Band(group.name, rpt::BandKind::GroupHeader, px(17));
        const QColor fg = p.font[k - 1];
        const QColor bg = p.background[k - 1];
        // Codes start at 5, 29 and 54 for levels 1 to 3; the description starts 36 further on and
        // runs to 393.
        const int codeLeft = 5 + 25 * (k - 1) - (k > 1 ? 1 : 0);
        b.add(rpt::Item::rectangle(QStringLiteral("fundo") + QString::number(k),
                                   {0, 0, px(718), px(17)}, 0.1)
                  .fill(bg));
        b.add(rpt::Item::dataField(QStringLiteral("cp") + QString::number(k),
                                   {px(codeLeft), 0, px(35), px(17)}, codeField(k))
                  .pointSize(7)
                  .colored(fg)
                  .fill(bg)
                  .align(Qt::AlignCenter));
        const double desLeft = codeLeft + 36;
        // Empty until beforePrint fills it by name, as are the figure cells below.
        b.add(rpt::Item::label(QStringLiteral("des_cp") + QString::number(k),
                               {px(desLeft), 0, px(393 - desLeft), px(17)}, {})
                  .pointSize(7)
                  .colored(fg)
                  .fill(bg));
        for (const ConsumptionColumn& c : Columns) {
            b.add(rpt::Item::vline(cell(c.name, k) + QStringLiteral("_rule"), px(c.left - 1), 0,
                                   px(17), 0.1));
            b.add(rpt::Item::label(cell(c.name, k), {px(c.left), 0, px(c.width - 2), px(17)}, {})
                      .pointSize(7)
                      .bold(c.bold)
                      .colored(fg)
                      .fill(bg)
                      .align(Qt::AlignRight | Qt::AlignVCenter));
        }
        // Runs after graphic() has returned, so k and ref are copied and the two shared pointers
        // keep their data alive.
        b.beforePrint = [k, ref, sums, catalogues](rpt::BandEvent& ev) {
            const ConsumptionFigures f = sums->value(keyOf(ev.row, k));
            // A run without km, fuel or top-up oil is not printed.
            if (f.km.isZero() && f.diesel.isZero() && f.rep.isZero()) {
                // Drops this band only; the bands of other levels test their own sums.
                ev.print = false;
                return;
            }
            ev.setText(QStringLiteral("des_cp") + QString::number(k),
                       catalogues->description(ref, ev.value(codeField(k)).toString()));
            // Guards both divisions. With km but no diesel, KM/LT and % R/C are left blank while
            // the km still print.
            const bool fuelled = f.diesel > Fixed();
            ev.setText(cell("km_lt", k), f.km > Fixed() && fuelled ? valor(ratio(f.km, f.diesel), 0)
                                                                   : QStringLiteral(" "));
            ev.setText(cell("km", k), milhar(f.km, 0));
            ev.setText(cell("comb", k), milhar(f.diesel, 0));
            ev.setText(cell("repos", k), milhar1(f.rep, 0));
            ev.setText(cell("rc", k), f.rep > Fixed() && fuelled
                                          ? valor(percent(f.rep, f.diesel), 0)
                                          : QStringLiteral(" "));
        };
        r.groups.append(group);
    }
    // Vehicles are never listed one by one.
    r.detail = rpt::Band(QStringLiteral("detalhe"), rpt::BandKind::Detail, px(17));
    r.detail.add(rpt::Item::dataField(QStringLiteral("C_COD"), {px(5), 0, px(40), px(17)},
                                      QStringLiteral("C_COD")));
    // The rows are still handed over, since the group keys are computed from them.
    r.detail.enabled = false;
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::fuel::period_consumption
