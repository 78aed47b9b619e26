/*
 * Sums diesel by month for a year and the year before it, keeps the result in MAN_DIESEL_CONSUMIDO
 * and lays out the comparison from there. fill() replaces what is stored for a company and year;
 * graphic() computes no sums but goes through read(), so fill() has to run first for the figures
 * to be current. Writing and reading share columnList(), and both depend on its order: three key
 * columns, then twelve months, total and average for the earlier year and again for the typed one.
 */
#include "reports/fuel/diesel_consumed/diesel_year_comparison.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"

namespace reports::fuel::diesel_year_comparison {

namespace {

namespace rpt = printing::report;

// Always four characters, 987 becoming "0987". Storing, deleting and reading all use this form, so
// the keys match.
QString yearText(int year) {
    return QString::number(year).rightJustified(4, u'0').left(4);
}

// Totals and the average over the months above zero, then every figure at the column's two
// decimals (SQLite would keep them as given).
Year completed(const std::array<Fixed, 12>& sums) {
    Year y;
    int count = 0;
    for (int m = 0; m < 12; ++m) {
        // Adds the unrounded sums, so the total may differ from the sum of the rounded months:
        // three months of 10.004 give 30.01, though each is kept as 10.00.
        y.total += sums[m];
        count += sums[m] > Fixed() ? 1 : 0;
        y.months[m] = sums[m].rounded(2);
    }
    // Months at zero do not lower the average: 300 and 500 in two months give 400, not 800 / 12.
    // The count check also keeps the division from a zero divisor.
    if (y.total > Fixed() && count > 0)
        y.average = (y.total / Fixed::fromInt(count)).rounded(2);
    y.total = y.total.rounded(2);
    return y;
}

// Yields 31 names: the three keys, then DC_A01 to DC_A14 for the earlier year and DC_B01 to DC_B14
// for the typed one. In each set 13 is the total and 14 the average.
QString columnList() {
    QString s = QStringLiteral("DC_EMP, DC_AN0, DC_AN1");
    for (const char* side : {"A", "B"})
        for (int i = 1; i <= 14; ++i)
            s += QStringLiteral(", DC_") + QString::fromLatin1(side) +
                 QString::number(i).rightJustified(2, u'0');
    return s;
}

} // namespace

void fill(db::Database& db, const Params& p) {
    const months::Ranges before = months::ranges(p.year - 1);
    const months::Ranges typed = months::ranges(p.year);
    // The diesel of each day, put in its month here: twenty-four conditional sums over two years
    // of rows cost SQLite more than the rows themselves.
    db::Query q(db);
    // The rows are read once from first to last, so the driver need not keep those already passed.
    q.raw().setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT A_DAT, SUM(A_ODI) FROM MANABAST WHERE A_DAT >= ? AND A_DAT "
                             "<= ?") +
              (p.consolidar ? QString() : QStringLiteral(" AND A_EMP = ?")) +
              QStringLiteral(" GROUP BY A_DAT"));
    // The binds follow the placeholders: two dates, then the company only when its condition was
    // added above.
    q.bind(before.front().first).bind(typed.back().last);
    if (!p.consolidar)
        q.bind(p.session.company);
    q.exec();
    std::array<Fixed, 12> a{}, b{};
    while (q.next()) {
        const QDate day = q.date(0);
        const int m = day.month() - 1;
        // The query spans just these two years, so a day outside the earlier one belongs to the
        // typed year. The month boxes limit the typed year alone; an unticked month stays at zero
        // and drops out of its average.
        if (day.year() == p.year - 1)
            a[m] += q.fixed(1);
        else if (p.boxes[m])
            b[m] += q.fixed(1);
    }
    const Year ya = completed(a);
    const Year yb = completed(b);

    // Delete and insert commit together, so a failed insert does not cost the row stored before.
    db::Transaction t(db);
    // The key holds no mark of consolidation: a consolidated run is stored under the session's
    // company too and replaces that company's own figures for the year, and the reverse.
    db::deleteForReplacing(db, QStringLiteral("MAN_DIESEL_CONSUMIDO"),
                           QStringLiteral("DC_EMP = ? AND DC_AN0 = ?"),
                           {p.session.company, yearText(p.year)});
    // With no diesel in either year nothing is inserted, but the old row is still gone, and read()
    // then returns nullopt.
    if (ya.total + yb.total > Fixed()) {
        db::Query ins(db);
        // 3 + 28 placeholders, one for each name in columnList(); a change there needs the same
        // change here.
        ins.prepare(QStringLiteral("INSERT INTO MAN_DIESEL_CONSUMIDO (") + columnList() +
                    QStringLiteral(") VALUES (?, ?, ?") + QStringLiteral(", ?").repeated(28) +
                    u')');
        ins.bind(p.session.company).bind(yearText(p.year)).bind(yearText(p.year - 1));
        // Earlier year first, total before average, as the A and B columns run.
        for (const Year* y : {&ya, &yb}) {
            for (const Fixed& v : y->months)
                ins.bind(v);
            ins.bind(y->total).bind(y->average);
        }
        ins.exec();
    }
    t.commit();
}

std::optional<StoredYears> read(db::Database& db, const QString& company, int year) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + columnList() +
              QStringLiteral(" FROM MAN_DIESEL_CONSUMIDO WHERE DC_EMP = ? AND DC_AN0 = ?"))
        .bind(company)
        .bind(yearText(year))
        .exec();
    if (!q.next())
        return std::nullopt;
    StoredYears s;
    // Skips the three keys. Each pass then takes 14 columns, 3 to 16 for the earlier year and 17
    // to 30 for the typed one, in the order fill() bound them.
    int c = 3;
    for (Year* y : {&s.before, &s.typed}) {
        for (Fixed& v : y->months)
            v = q.fixed(c++, 2);
        y->total = q.fixed(c++, 2);
        y->average = q.fixed(c++, 2);
    }
    return s;
}

LayoutRun graphic(db::Database& db, const QString& company, int year) {
    using namespace reports::text;
    const std::optional<StoredYears> stored = read(db, company, year);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Comparativo de Diesel Consumido por mês");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    r.titleBand = rpt::Band(QStringLiteral("titulo"), rpt::BandKind::Title, 0);
    r.titleBand.height = layout::addHeader(r.titleBand, width, QStringLiteral("subtitulo"),
                                           QStringLiteral("Comparativo de Diesel Consumido - ") +
                                               QString::number(year - 1) + QStringLiteral(" e ") +
                                               QString::number(year));

    QList<layout::ReportColumn> cols;
    for (int m = 1; m <= 12; ++m)
        cols.append({QString::number(m), 61, months::abbreviation(m)});
    // The numbers name the stored figures, not the place on the page: the average, 14, is shown
    // before the total, 13. Together with the prefix they must match the cell keys inserted below.
    cols.append({QStringLiteral("14"), 91, QStringLiteral("MÉDIA / MÊS")});
    cols.append({QStringLiteral("13"), 83, QStringLiteral("ACUMULADO")});
    const double first = rpt::px(136);
    const layout::Grid grid({}, cols, first);
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 0);
    rpt::Band& d = r.detail;
    d.add(rpt::Item::label(QStringLiteral("bloco"), {0, 0, width, 6},
                           QStringLiteral("VOLUME DE DIESEL / MÊS"))
              .bold()
              .pointSize(10)
              .align(Qt::AlignCenter));
    const double top = rpt::px(589);
    const double row = 5;
    d.add(rpt::Item::label(QStringLiteral("meses"), {0, top, first, row}, QStringLiteral("MESES"))
              .bold()
              .pointSize(7)
              .fill(QColor(192, 192, 192))
              .align(Qt::AlignCenter));
    grid.headings(d, top, row);
    const QStringList years = {QString::number(year - 1), QString::number(year)};
    // Numbered as the key columns are: ano1 is the earlier year, ano0 the typed one.
    const QStringList names = {QStringLiteral("ano1"), QStringLiteral("ano0")};
    const QStringList prefixes = {QStringLiteral("a"), QStringLiteral("b")};
    for (int i = 0; i < 2; ++i) {
        // The headings take the first row at top, so the years start at top + 5 and top + 10, and
        // the band height below covers three rows plus 1.
        const double y = top + row * (i + 1);
        d.add(rpt::Item::label(QStringLiteral("litros%1").arg(i + 1), {0, y, first / 2, row},
                               QStringLiteral("LITROS"))
                  .bold()
                  .pointSize(7));
        d.add(rpt::Item::label(names.at(i), {first / 2, y, first / 2, row}, years.at(i))
                  .bold()
                  .pointSize(7));
        grid.cells(d, y, row, true, prefixes.at(i));
    }
    d.height = top + row * 3 + 1;

    QList<rpt::Row> out;
    // Both years go into a single row, under keys such as a1 and b1, because the detail band draws
    // them together. Without a stored record the list stays empty.
    if (stored) {
        rpt::Row cells;
        const Year* sides[] = {&stored->before, &stored->typed};
        for (int i = 0; i < 2; ++i) {
            for (int m = 0; m < 12; ++m) {
                const Fixed v = sides[i]->months[m];
                // Months without diesel, and months not summed, print blank.
                cells.insert(prefixes.at(i) + QString::number(m + 1),
                             v > Fixed() ? milhar(v, 0) : QString());
            }
            // Unlike the months, total and average are passed on even when they are zero.
            cells.insert(prefixes.at(i) + QStringLiteral("13"), milhar(sides[i]->total, 0));
            cells.insert(prefixes.at(i) + QStringLiteral("14"), milhar(sides[i]->average, 0));
        }
        out.append(cells);
    }
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::fuel::diesel_year_comparison
