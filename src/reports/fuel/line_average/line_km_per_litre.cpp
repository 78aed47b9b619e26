/*
 * Splits each day's fuelling km and diesel of a vehicle over the lines it ran that day, and
 * reports km per litre by line and vehicle. fill() walks the fuellings and the line rows side by
 * side in date order and stores the shares under company and user. graphic() reads only that
 * table, so fill() must have committed for the same session first. The layout pulls its rows one
 * at a time, and the row source adds up on the way the totals that the footers and the summary
 * print.
 */
#include "reports/fuel/line_average/line_km_per_litre.h"

#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"
#include "reports/fuel/shared/line_split.h"

#include <QHash>
#include <memory>

namespace reports::fuel::line_km_per_litre {

namespace {

namespace rpt = printing::report;

// Registry data repeated on each stored row. A car not registered in the session's company gets an
// empty plate and zero for both years.
struct PlateAndYears {
    QString plate;
    qint64 ano = 0, mod = 0;
};

// Executes the read of the line rows of the period in date order: the shift rows of any
// company, or the ticketing maps of the company for the client that keeps them.
void readLineRows(db::Query& q, const Params& p) {
    readForwardOnly(q);
    // The company name only has to contain the text, so a longer name takes this branch too.
    if (p.session.companyName.contains(MapClient)) {
        q.prepare(QStringLiteral(
                      "SELECT V_DAT, V_CAR, V_LIN, L_KMR FROM BILMAPAV JOIN RECLINHA ON L_EMP = "
                      "V_EMP AND L_COD = V_LIN WHERE V_EMP = ? AND V_DAT >= ? AND V_DAT <= ? "
                      "ORDER BY V_DAT, V_CAR, V_LIN"))
            .bind(p.session.company);
    } else {
        // Both statements return date, car, line and km in columns 0 to 3; the row reader in
        // fill() takes line and km from 2 and 3 without knowing which one ran.
        q.prepare(QStringLiteral(
            "SELECT T_DAT, T_CAR, T_LIN, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0)) FROM "
            "RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? GROUP BY T_DAT, T_CAR, T_LIN ORDER BY T_DAT, "
            "T_CAR, T_LIN"));
    }
    // The dates are the last two placeholders of both statements, so they must be bound after the
    // company of the first branch.
    q.bind(p.dat).bind(p.dat2).exec();
}

} // namespace

void fill(db::Database& db, const Params& p, const std::function<void(int day)>& progress) {
    const QString emp = p.session.company;
    // The inner scopes end these lookup queries before the transaction begins, so neither of them
    // is a read left open at that point.
    QHash<QString, QString> descriptions;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT L_COD, L_DES FROM RECLINHA WHERE L_EMP = ?"))
            .bind(emp)
            .exec();
        while (q.next())
            descriptions.insert(q.text(0), q.text(1).left(40));
    }
    QHash<QString, PlateAndYears> vehicles;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT C_COD, C_PLA, C_CFA, C_CMO FROM MANCARRO WHERE C_EMP = ?"))
            .bind(emp)
            .exec();
        while (q.next())
            vehicles.insert(q.text(0), {q.text(1).left(8), q.integer(2), q.integer(3)});
    }
    // The rows are read inside the writing transaction: on SQLite it waits for another writer
    // before any read is open, which a transaction begun under an open read cannot.
    db::Transaction t(db);
    // Only this user's rows of this company go, so other users keep theirs. Without the delete, a
    // second run would add to the first and graphic() would sum both.
    db::deleteForReplacing(db, QStringLiteral("REL_KM_LITRO_LINHA"),
                           QStringLiteral("R_EMP = ? AND R_USU = ?"), {emp, p.session.user});
    db::Query l(db);
    readLineRows(l, p);
    // The company of a line row is left empty because the shares are stored under the session's
    // company and the one in the share is not read here.
    LineRowsByDay lines(l, [](db::Query& r) -> LineRow {
        return {QString(), r.text(2), r.fixed(3)};
    });

    // The vehicle range narrows the fuellings only. Line rows are read for all cars, and those of
    // a car outside the range are never asked for.
    ReportConditions c;
    c.equals(QStringLiteral("A_EMP"), emp)
        .range(QStringLiteral("A_DAT"), p.dat, p.dat2)
        .range(QStringLiteral("A_CAR"), p.car1, p.car2);
    db::Query q(db);
    // The date must come first in the order to keep step with the line rows, which are read
    // forward only: a date that went back would find its rows already passed.
    c.prepare(q, QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST") +
                     c.where() +
                     QStringLiteral(" GROUP BY A_DAT, A_EMP, A_CAR ORDER BY A_DAT, A_EMP, A_CAR"));
    q.exec();

    // A row per vehicle, day and line: several to a statement.
    db::InsertRows ins(db, QStringLiteral("REL_KM_LITRO_LINHA"),
                       {QStringLiteral("R_EMP"), QStringLiteral("R_USU"), QStringLiteral("R_LIN"),
                        QStringLiteral("R_DES"), QStringLiteral("R_CAR"), QStringLiteral("R_PLA"),
                        QStringLiteral("R_ANO"), QStringLiteral("R_MOD"), QStringLiteral("R_KM"),
                        QStringLiteral("R_OD")});
    QDate day;
    while (q.next()) {
        const QDate d = q.date(0);
        // Reported once per date that has fuellings. In a period starting on the 5th, the first
        // row of the 8th reports 3 + 1 = 4; dates without fuellings are jumped over.
        if (d != day && progress)
            progress(int(p.dat.daysTo(d)) + 1);
        day = d;
        const QString car = q.text(1);
        const QList<LineRow>* rows = lines.of(car, d);
        if (!rows)
            continue; // no line that day: its km and diesel are in no line
        const PlateAndYears v = vehicles.value(car);
        for (const LineShare& s :
             rateia_por_linha(LineShareMode::Hundredths, q.fixed(2), q.fixed(3), *rows))
            ins.add({emp, p.session.user, s.line, descriptions.value(s.line.trimmed()), car,
                     v.plate, v.ano, v.mod, s.km.toVariant(), s.litres.toVariant()});
    }
    // Rows still waiting for a full statement go out here; after the commit they would be outside
    // the transaction.
    ins.flush();
    t.commit();
}

LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    struct Totals {
        Fixed km, od;
        QString des;
    };
    // The stored rows are laid out as they are read; a line's totals are complete when its
    // footer prints (after its last row), the grand total when the summary does.
    struct LineSums {
        QHash<QString, Totals> perLine;
        Totals grand;
        QString previous;
    };
    // Shared ownership, because the row source and the print handlers run after this function
    // returns and must see the same sums: the one adds to them, the others read them.
    const auto sums = std::make_shared<LineSums>();
    const auto q = std::make_shared<db::Query>(db);
    readForwardOnly(*q);
    // The table holds a row per day, so the SUMs fold the days into one row per line and car.
    // R_LIN leads the order to keep a line's rows together, as the group on it requires.
    q->prepare(QStringLiteral(
                   "SELECT R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD, SUM(R_KM), SUM(R_OD) FROM "
                   "REL_KM_LITRO_LINHA WHERE R_EMP = ? AND R_USU = ? GROUP BY R_LIN, R_DES, "
                   "R_CAR, R_PLA, R_ANO, R_MOD ORDER BY R_LIN, R_DES, R_CAR, R_PLA, R_ANO, "
                   "R_MOD"))
        .bind(p.session.company)
        .bind(p.session.user)
        .exec();
    // Each call reads the next stored row and adds it to the sums as it passes; nullopt ends the
    // report. The query moves forward only, so the rows can be pulled just once.
    const auto rows = [q, sums]() -> std::optional<rpt::Row> {
        if (!q->next())
            return std::nullopt;
        const Fixed km = q->fixed(6), od = q->fixed(7);
        const QString lin = q->text(0);
        rpt::Row row;
        row.insert(QStringLiteral("R_LIN"), lin);
        // The visible code and description go on the first row of a line only. R_LIN still carries
        // the code on each row, since the group breaks on it and the footer finds its totals by
        // it.
        const bool first = lin != sums->previous;
        row.insert(QStringLiteral("lin"), first ? lin : QString());
        row.insert(QStringLiteral("des"), first ? q->text(1) : QString());
        row.insert(QStringLiteral("R_CAR"), q->text(2));
        row.insert(QStringLiteral("R_PLA"), q->text(3));
        row.insert(QStringLiteral("anomod"),
                   QString::number(q->integer(4)) + u'/' + QString::number(q->integer(5)));
        row.insert(QStringLiteral("km"), milhar1(km, 0));
        row.insert(QStringLiteral("od"), milhar1(od, 0));
        // Both figures must lie above zero, which also rules out a zero divisor: 500 km on 200
        // litres make 2.5 km per litre, while 500 km on none leave the cell blank.
        row.insert(QStringLiteral("media"),
                   km > Fixed() && od > Fixed() ? valor(ratio(km, od), 0) : QString());
        sums->previous = lin;
        Totals& t = sums->perLine[lin];
        t.km += km;
        t.od += od;
        // Should a line's rows carry different descriptions, the first that is not empty stands
        // for it in the footer caption.
        if (t.des.isEmpty())
            t.des = q->text(1);
        sums->grand.km += km;
        sums->grand.od += od;
        return row;
    };
    // The average comes from the totals, not from the averages of the rows: 100 km on 50 litres
    // and 300 km on 100 litres make 400 / 150, about 2.67, not the 2.5 midway between 2 and 3.
    auto figures = [](const Totals& t) {
        return QVariantMap{{QStringLiteral("tkm"), milhar1(t.km, 0)},
                           {QStringLiteral("tod"), milhar1(t.od, 0)},
                           {QStringLiteral("tmedia"), t.km > Fixed() && t.od > Fixed()
                                                          ? valor(ratio(t.km, t.od), 0)
                                                          : QString()}};
    };

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Média de Km/Litro por Linha");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                          QStringLiteral("Média de Km/Litro por Linha no Período de ") +
                              dateText(p.dat) + QStringLiteral(" a ") + dateText(p.dat2));
    const layout::Grid grid(
        {{QStringLiteral("linha"), QStringLiteral("LINHA"), 2},
         {QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 3},
         {QStringLiteral("estatistica"), QStringLiteral("ESTATÍSTICA"), 3}},
        {{QStringLiteral("lin"), 40, QStringLiteral("COD"), {}, Qt::AlignCenter},
         {QStringLiteral("des"),
          190,
          QStringLiteral("DESCRIÇÃO"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("R_CAR"), 60, QStringLiteral("Nº"), {}, Qt::AlignCenter},
         {QStringLiteral("R_PLA"), 70, QStringLiteral("PLACA"), {}, Qt::AlignCenter},
         {QStringLiteral("anomod"), 70, QStringLiteral("ANO/MOD"), {}, Qt::AlignCenter},
         {QStringLiteral("km"), 100, QStringLiteral("KM")},
         {QStringLiteral("od"), 100, QStringLiteral("OLEO DIESEL")},
         {QStringLiteral("media"), 80, QStringLiteral("MÉDIA")}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    grid.cells(r.detail, 0, 4, false);
    r.detail.enabled = !p.resumo; // its totals count either way

    // The caption covers the first five columns, 430 units, so that the cells of 100, 100 and 80
    // fall under KM, OLEO DIESEL and MÉDIA. These widths repeat those of the grid and must change
    // with them.
    const double capWidth = rpt::px(40 + 190 + 60 + 70 + 70);
    auto totalBand = [&](const QString& name, rpt::BandKind kind, const QString& caption) {
        rpt::Band b(name, kind, 4.5);
        b.add(rpt::Item::label(QStringLiteral("tot0"), {0.5, 0.25, capWidth - 1, 4}, caption)
                  .pointSize(7));
        double x = capWidth;
        for (const auto& [cell, w] : {std::pair{"tkm", 100.0}, {"tod", 100.0}, {"tmedia", 80.0}}) {
            b.add(
                rpt::Item::label(QString::fromLatin1(cell), {x + 0.5, 0.25, rpt::px(w) - 1, 4}, {})
                    .pointSize(7)
                    .align(Qt::AlignRight | Qt::AlignVCenter));
            x += rpt::px(w);
        }
        return b;
    };
    rpt::Group g = rpt::Group::onField(QStringLiteral("linha"), QStringLiteral("R_LIN"));
    g.header = rpt::Band(QStringLiteral("cab_linha"), rpt::BandKind::GroupHeader, 0);
    g.footer = totalBand(QStringLiteral("rodape"), rpt::BandKind::GroupFooter,
                         QStringLiteral("TOTAL DESTA LINHA"));
    const bool resumo = p.resumo;
    // In a summary the footers are the body of the report and print plain on white; among detail
    // rows they are bold on grey to stand out.
    for (rpt::Item& it : g.footer.items)
        if (it.kind == rpt::ItemKind::Label) {
            it.font.setBold(!resumo);
            it.background = resumo ? QColor(Qt::white) : QColor(192, 192, 192);
        }
    g.footer.beforePrint = [sums, figures, resumo](rpt::BandEvent& ev) {
        const QString lin = ev.value(QStringLiteral("R_LIN")).toString();
        const Totals t = sums->perLine.value(lin);
        layout::Grid::show(ev, figures(t));
        // In a summary the caption has to name the line. A code of three characters gets two
        // blanks to fill its 5, and the limit of 45 leaves 40 for the description, the length at
        // which fill() cuts it.
        if (resumo)
            ev.setText(QStringLiteral("tot0"),
                       ((lin + QStringLiteral("  ")).left(5) + t.des).left(45));
    };
    r.groups.append(g);
    r.summary =
        totalBand(QStringLiteral("QRBand3"), rpt::BandKind::Summary, QStringLiteral("TOTAL GERAL"));
    r.summary.items.first().font.setBold(true);
    // The grand total is read when the band prints; taken while the layout is built it would still
    // be zero, as no row has been pulled yet.
    r.summary.beforePrint = [sums, figures](rpt::BandEvent& ev) {
        layout::Grid::show(ev, figures(sums->grand));
    };
    // The rows are handed over as an open query instead of a list; the lambda's share of q keeps
    // it alive for as long as the run needs it.
    run.rows = rows;
    return run;
}

} // namespace reports::fuel::line_km_per_litre
