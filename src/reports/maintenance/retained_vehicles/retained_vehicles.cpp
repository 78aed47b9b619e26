/*
 * Builds the two layouts of the retained vehicles report, both filtered by the same conditions().
 * listagem() gives one row per retention. resumo() gives one row per sector, whose band lists the
 * sector's groups, and closes with a garage-by-shift table in the page footer. Its grouped queries
 * run while the report is being built, and their results are copied into print handlers that run
 * later, so printing itself needs no database.
 */
#include "reports/maintenance/retained_vehicles/retained_vehicles.h"

#include "db/query.h"
#include "followup/retained_vehicles/retentions.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace reports::maintenance::retained_vehicles {

namespace {

namespace rpt = printing::report;

// A date that was not given is passed on as an invalid QVariant, never as a made-up date.
QVariant dateBound(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant();
}

// Shared by the listing and the summary's three counting queries, so they select the same
// retentions. The columns carry no table name, hence a table joined to MANTECNI must not have
// columns of the same names.
ReportConditions conditions(const Params& p) {
    ReportConditions c;
    c.company(QStringLiteral("T_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("T_DAT"), dateBound(p.dat1), dateBound(p.dat2));
    if (!p.gar.trimmed().isEmpty())
        c.equals(QStringLiteral("T_GAR"), p.gar.trimmed());
    // "T" means every shift here and is not a stored code to compare with; for the area, an empty
    // string plays that part.
    if (p.turno != QStringLiteral("T"))
        c.equals(QStringLiteral("T_TUR"), p.turno);
    if (!p.area.isEmpty())
        c.equals(QStringLiteral("T_ARE"), p.area);
    return c;
}

// Also sets the report's title and lets it print without rows, so a caller gets more than the band
// it returns.
rpt::Band header(rpt::Report& r) {
    rpt::Band band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    band.height = layout::addHeader(band, 190, QStringLiteral("titulo"),
                                    QStringLiteral("Veículos Tecnicamente Retidos"));
    r.title = QStringLiteral("Veículos Tecnicamente Retidos");
    r.printIfEmpty = true;
    return band;
}

} // namespace

LayoutRun listagem(db::Database& db, const Params& p) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.pageHeader = header(r);
    // Column names must match the keys of the rows appended below; turno and area are filled with
    // translated text instead of the stored codes.
    const layout::Grid grid(
        {}, {{QStringLiteral("T_CAR"), 60, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
             {QStringLiteral("T_DES"), 270, QStringLiteral("MOTIVO"), {}, Qt::AlignLeft},
             {QStringLiteral("T_SET"), 45, QStringLiteral("SETOR"), {}, Qt::AlignCenter},
             {QStringLiteral("T_DAT"), 70, QStringLiteral("DATA"), {}, Qt::AlignCenter},
             {QStringLiteral("turno"), 45, QStringLiteral("TURNO"), {}, Qt::AlignCenter},
             {QStringLiteral("area"), 90, QStringLiteral("ÁREA"), {}, Qt::AlignCenter},
             {QStringLiteral("T_GRU"), 45, QStringLiteral("GRUPO"), {}, Qt::AlignCenter}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);
    r.summary = rpt::Band(QStringLiteral("QRBand4"), rpt::BandKind::Summary, 7);
    r.summary.add(rpt::Item::label(QStringLiteral("fim"), {0, 2, grid.width(), 4.5},
                                   QStringLiteral("Fim de Relatório"))
                      .bold()
                      .align(Qt::AlignCenter));

    // A retention whose sector or group is missing from its catalogue is not listed.
    const ReportConditions c = conditions(p);
    // A consolidated run leaves the company out of the sort, so the same garage code of several
    // companies comes together, by date.
    const QString order = p.consolidar ? QStringLiteral(" ORDER BY T_GAR, T_DAT, T_TUR, T_CAR")
                                       : QStringLiteral(" ORDER BY T_EMP, T_GAR, T_DAT, T_TUR, "
                                                        "T_CAR");
    db::Query q(db);
    // These are inner joins, while the summary counts without requiring catalogue entries, so its
    // totals can be higher than the number of rows listed here.
    c.prepare(q, QStringLiteral("SELECT T_CAR, T_DES, T_SET, T_DAT, T_TUR, T_ARE, T_GRU FROM "
                                "MANTECNI JOIN MANSETOR ON S_CO = T_SET JOIN MANGRUPO ON G_CO = "
                                "T_GRU") +
                     c.where() + order);
    q.exec();
    // Stored shift to printed letter. A code outside the table prints as a blank, and the areas
    // below work the same way.
    static const QHash<QString, QString> turnos = {{QStringLiteral("1"), QStringLiteral("M")},
                                                   {QStringLiteral("2"), QStringLiteral("T")},
                                                   {QStringLiteral("3"), QStringLiteral("N")}};
    static const QHash<QString, QString> areas = {
        {QStringLiteral("M"), QStringLiteral("MANUTENÇÃO")},
        {QStringLiteral("T"), QStringLiteral("TRÁFEGO")},
        {QStringLiteral("A"), QStringLiteral("ADMINISTRAÇÃO")}};
    QList<rpt::Row> out;
    while (q.next())
        out.append({{QStringLiteral("T_CAR"), q.text(0).trimmed()},
                    {QStringLiteral("T_DES"), q.text(1)},
                    {QStringLiteral("T_SET"), q.text(2)},
                    {QStringLiteral("T_DAT"), q.date(3).toString(QStringLiteral("dd/MM/yyyy"))},
                    {QStringLiteral("turno"), turnos.value(q.text(4), QStringLiteral(" "))},
                    {QStringLiteral("area"), areas.value(q.text(5), QStringLiteral(" "))},
                    {QStringLiteral("T_GRU"), q.text(6)}});
    run.rows = rpt::rowsOf(out);
    return run;
}

// Collects the group lists and the garage table first, then builds the bands around them, and last
// reads the sector rows that drive the detail band.
LayoutRun resumo(db::Database& db, const Params& p) {
    const ReportConditions c = conditions(p);
    // The groups of every sector, and the garage-and-shift counts, each from one grouped query.
    QHash<QString, QStringList> codes, descriptions, counts;
    db::Query g(db);
    // The left join keeps groups missing from the catalogue in the count. MAX() is there because
    // the description is not in the GROUP BY; it picks one text for each group.
    c.prepare(g, QStringLiteral("SELECT T_SET, T_GRU, COUNT(*), MAX(G_DE) FROM MANTECNI LEFT JOIN "
                                "MANGRUPO ON G_CO = T_GRU") +
                     c.where() + QStringLiteral(" GROUP BY T_SET, T_GRU ORDER BY T_SET, T_GRU"));
    g.exec();
    while (g.next()) {
        // Trimmed because beforePrint looks the sector up by its trimmed code.
        const QString set = g.text(0).trimmed();
        // The three lists grow together, one entry per group, even when the description is
        // missing. Their positions must stay equal, as they are later printed side by side line by
        // line.
        codes[set] << g.text(1);
        counts[set] << QString::number(g.integer(2));
        descriptions[set] << g.text(3);
    }
    // The braces start every cell at zero, which matters because the query returns no row for a
    // combination without retentions.
    std::array<std::array<qint64, 3>, 3> table{}; // garage x shift
    db::Query t(db);
    c.prepare(t, QStringLiteral("SELECT T_GAR, T_TUR, COUNT(*) FROM MANTECNI") + c.where() +
                     QStringLiteral(" GROUP BY T_GAR, T_TUR"));
    t.exec();
    while (t.next()) {
        // The position in "123" is the table index: garage 2 on shift 3 goes to table[1][2]. The
        // length tests below are needed because indexOf() finds an empty code, and also "12", at
        // 0. Codes outside 1 to 3 stay out of this table but still count in the sector rows.
        const qsizetype gar = QStringLiteral("123").indexOf(t.text(0).trimmed());
        const qsizetype tur = QStringLiteral("123").indexOf(t.text(1).trimmed());
        if (t.text(0).trimmed().size() == 1 && t.text(1).trimmed().size() == 1 && gar >= 0 &&
            tur >= 0)
            table[std::size_t(gar)][std::size_t(tur)] += t.integer(2);
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.pageHeader = header(r);
    using rpt::px;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, px(37));
    r.detail.add(rpt::Item::dataField(QStringLiteral("T_SET"), {0, px(2), px(30), px(14)},
                                      QStringLiteral("T_SET"))
                     .bold());
    r.detail.add(rpt::Item::dataField(QStringLiteral("des_s"), {px(34), px(2), px(300), px(14)},
                                      QStringLiteral("des_s"))
                     .bold());
    r.detail.add(rpt::Item::dataField(QStringLiteral("total"), {px(600), px(2), px(60), px(14)},
                                      QStringLiteral("total"))
                     .bold()
                     .align(Qt::AlignRight | Qt::AlignVCenter));
    // Adds a multi-line field with no text yet; beforePrint fills it for each sector. It is made
    // as a label and then switched to Memo.
    const auto memo = [&](const char* name, double x, double w, Qt::Alignment a) {
        rpt::Item m =
            rpt::Item::label(QString::fromLatin1(name), {px(x), px(20), px(w), px(14)}, {})
                .align(a | Qt::AlignTop);
        m.kind = rpt::ItemKind::Memo;
        r.detail.add(m);
    };
    memo("des1", 60, 40, Qt::AlignLeft);
    memo("des2", 110, 300, Qt::AlignLeft);
    memo("des3", 600, 60, Qt::AlignRight);
    r.detail.add(rpt::Item::vline(QStringLiteral("barra1"), px(50), px(20), px(15)));
    r.detail.add(rpt::Item::vline(QStringLiteral("barra2"), px(670), px(20), px(15)));
    // The lists are captured by value because the handler runs after this function has returned
    // and its locals are gone.
    r.detail.beforePrint = [codes, descriptions, counts](rpt::BandEvent& ev) {
        const QString set = ev.value(QStringLiteral("T_SET")).toString().trimmed();
        const QStringList groupCodes = codes.value(set);
        ev.setText(QStringLiteral("des1"), groupCodes.join(u'\n'));
        ev.setText(QStringLiteral("des2"), descriptions.value(set).join(u'\n'));
        ev.setText(QStringLiteral("des3"), counts.value(set).join(u'\n'));
        // The band grows with its groups, and returns to its height after printing.
        const qsizetype n = groupCodes.size() > 1 ? groupCodes.size() : 1;
        // Each group takes a line of 14 pixels. Three groups give a band of 14 * 3 + 23 = 65,
        // fields of 42 and bars of 43. With one group or none the heights are those the band was
        // built with: 37, 14 and 15.
        ev.band.height = px(n > 1 ? 14.0 * n + 23 : 37);
        for (const char* m : {"des1", "des2", "des3"})
            ev.item(QString::fromLatin1(m)).rect.setHeight(px(14.0 * n));
        for (const char* b : {"barra1", "barra2"})
            ev.item(QString::fromLatin1(b)).rect.setHeight(px(n > 1 ? 14.0 * n + 1 : 15));
    };

    // The garage-and-shift table at the foot of the last page only: blanks for 0 but the grand
    // total, averages rounded to whole numbers.
    auto summaryDone = std::make_shared<bool>(false);
    // Has no height and no items; it serves only to mark that the rows are finished.
    r.summary = rpt::Band(QStringLiteral("sumario"), rpt::BandKind::Summary, 0);
    r.summary.afterPrint = [summaryDone](rpt::BandEvent&) { *summaryDone = true; };
    r.pageFooter = rpt::Band(QStringLiteral("resumo"), rpt::BandKind::PageFooter, px(90));
    const QStringList heads = {QStringLiteral("TURNO"), QStringLiteral("MANHÃ"),
                               QStringLiteral("TARDE"), QStringLiteral("NOITE"),
                               QStringLiteral("TOTAL"), QStringLiteral("MÉDIA")};
    // Column width in pixels. Columns start at 120 + 90 * i: the shifts at 210, 300 and 390, the
    // total at 480 and the average at 570. The one at 120 holds only the word TURNO, a line above
    // the other headings.
    const double cell = 90;
    r.pageFooter.add(rpt::Item::label(QStringLiteral("h_garagem"), {0, px(18), px(120), px(16)},
                                      QStringLiteral("GARAGEM"))
                         .bold());
    for (int i = 0; i < heads.size(); ++i)
        r.pageFooter.add(
            rpt::Item::label(QStringLiteral("h_%1").arg(i),
                             {px(120 + cell * i), px(i == 0 ? 0 : 18), px(cell), px(16)},
                             heads.at(i))
                .bold()
                .align(Qt::AlignCenter));
    const QStringList shifts = {QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("n")};
    // Text for each footer item by name. Labels are added empty and filled from here at print
    // time, so the name used in insert() must be the one given to the label.
    QHash<QString, QString> texts;
    const auto shown = [](qint64 v) { return v > 0 ? QString::number(v) : QString(); };
    // Halves round up: 7 over 2 is 3.5, plus 0.5 gives 4. A divisor of 0 gives an empty text,
    // which avoids the division when nothing was counted.
    const auto average = [](qint64 total, int divisor) {
        return divisor > 0 ? QString::number(qint64(std::floor(double(total) / divisor + 0.5)))
                           : QString();
    };
    qint64 grand = 0;
    int garages = 0;
    std::array<qint64, 3> shiftTotals{};
    for (int gi = 0; gi < 3; ++gi) {
        const double y = px(36 + 16 * gi);
        const QString label = QStringLiteral("gar_%1").arg(gi + 1);
        // The garage names the entry and look-up forms show.
        r.pageFooter.add(rpt::Item::label(
            label, {0, y, px(120), px(16)},
            followup::garageName(QString::number(gi + 1), true).value_or(QString())));
        qint64 total = 0;
        // Counts the shifts that have retentions, and the average divides by it instead of by 3. A
        // garage with 4, 0 and 3 has a total of 7 over 2 shifts, shown as 4.
        int filled = 0;
        for (int si = 0; si < 3; ++si) {
            const qint64 v = table[std::size_t(gi)][std::size_t(si)];
            const QString name = QStringLiteral("c_g%1%2").arg(gi + 1).arg(shifts.at(si));
            texts.insert(name, shown(v));
            r.pageFooter.add(
                rpt::Item::label(name, {px(120 + cell * (si + 1)), y, px(cell), px(16)}, {})
                    .align(Qt::AlignCenter));
            total += v;
            shiftTotals[std::size_t(si)] += v;
            filled += v > 0 ? 1 : 0;
        }
        const QString totalName = QStringLiteral("c_g%1to").arg(gi + 1);
        texts.insert(totalName, shown(total));
        r.pageFooter.add(rpt::Item::label(totalName, {px(120 + cell * 4), y, px(cell), px(16)}, {})
                             .bold()
                             .align(Qt::AlignCenter));
        const QString med = QStringLiteral("med%1").arg(gi + 1);
        texts.insert(med, average(total, filled));
        r.pageFooter.add(rpt::Item::label(med, {px(120 + cell * 5), y, px(cell), px(16)}, {})
                             .align(Qt::AlignCenter));
        grand += total;
        // The overall average works likewise, over garages with at least one retention: totals of
        // 7, 0 and 2 give 9 / 2 = 4.5, shown as 5.
        garages += total > 0 ? 1 : 0;
    }
    const double y = px(36 + 16 * 3);
    r.pageFooter.add(rpt::Item::label(QStringLiteral("tot_rot"), {0, y, px(120), px(16)},
                                      QStringLiteral("TOTAL"))
                         .bold());
    for (int si = 0; si < 3; ++si) {
        const QString name = QStringLiteral("c_mt%1").arg(shifts.at(si));
        texts.insert(name, shown(shiftTotals[std::size_t(si)]));
        r.pageFooter.add(
            rpt::Item::label(name, {px(120 + cell * (si + 1)), y, px(cell), px(16)}, {})
                .bold()
                .align(Qt::AlignCenter));
    }
    texts.insert(QStringLiteral("c_tot"), QString::number(grand));
    r.pageFooter.add(
        rpt::Item::label(QStringLiteral("c_tot"), {px(120 + cell * 4), y, px(cell), px(16)}, {})
            .bold()
            .align(Qt::AlignCenter));
    texts.insert(QStringLiteral("media"), average(grand, garages));
    r.pageFooter.add(
        rpt::Item::label(QStringLiteral("media"), {px(120 + cell * 5), y, px(cell), px(16)}, {})
            .bold()
            .align(Qt::AlignCenter));
    // Runs for each page, and the footer prints only once the summary band has set the flag. The
    // texts are copied into the handler for the same reason as the group lists.
    r.pageFooter.beforePrint = [summaryDone, texts](rpt::BandEvent& ev) {
        ev.print = *summaryDone;
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            ev.setText(it.key(), it.value());
    };

    // Keyed by trimmed code to match the look-up below. A sector missing from the catalogue still
    // gets its row, with an empty description.
    QHash<QString, QString> sectors;
    db::Query s(db);
    s.exec(QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR"));
    while (s.next())
        sectors.insert(s.text(0).trimmed(), s.text(1));
    db::Query q(db);
    // One row per sector, counted without a join, so every retention that meets the conditions is
    // in some total. The detail band's handler uses T_SET from these rows to find the sector's
    // groups.
    c.prepare(q, QStringLiteral("SELECT T_SET, COUNT(*) FROM MANTECNI") + c.where() +
                     QStringLiteral(" GROUP BY T_SET ORDER BY T_SET"));
    q.exec();
    QList<rpt::Row> out;
    while (q.next())
        out.append({{QStringLiteral("T_SET"), q.text(0)},
                    {QStringLiteral("total"), QString::number(q.integer(1))},
                    {QStringLiteral("des_s"), sectors.value(q.text(0).trimmed())}});
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::retained_vehicles
