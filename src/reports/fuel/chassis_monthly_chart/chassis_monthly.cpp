/*
 * Compares the vehicles of one chassis model over the chosen months of a year. fill sums the fuel
 * records per vehicle and month and stores them as the user's rows in MAN_CONSUMO_MENSAL; graphic
 * reads those rows back, condenses them to one figure per vehicle and lays them out in a grid of
 * slots. fill therefore has to run first, with the same Params, and its fleet totals are handed on
 * to graphic, because the stored rows cover the chosen chassis alone.
 */
#include "reports/fuel/chassis_monthly_chart/chassis_monthly.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

namespace reports::fuel::chassis_monthly {

namespace {

namespace rpt = printing::report;

// Vehicle slots of the layout, 3 lines of 18: a1 to a54 hold the codes and b1 to b54 the figures.
// b55 and b56 are taken by the two averages, so a larger grid needs other names for them.
constexpr int Shown = 54;

} // namespace

QStringList chassisItems(db::Database& db) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT C_CO, C_MA, C_MO FROM MANCHASS WHERE C_EM = ? ORDER BY C_EM, "
                             "C_CO"))
        .bind(SharedCompany)
        .exec();
    // The code goes first and untrimmed: the form cuts the first three characters of the chosen
    // item back out as the chassis code.
    QStringList out;
    while (q.next())
        out << q.text(0) + QStringLiteral(" - ") + q.text(1).trimmed() + QStringLiteral(" - ") +
                   q.text(2).trimmed();
    return out;
}

FleetTotals fill(db::Database& db, const Params& p) {
    using namespace reports::text;
    const months::Ranges r = months::ranges(p.year);
    const QString emp = p.session.company;
    // Per vehicle of the chassis (support vehicles out) and month: records, km and diesel.
    db::Query q(db);
    // The result has the vehicle code in column 0, then twelve record counts (1 to 12), twelve km
    // sums (13 to 24) and twelve diesel sums (25 to 36). March, m = 2, is read from 3, 15 and 27.
    q.prepare(QStringLiteral("SELECT A_CAR") +
              months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("1")) +
              months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("A_HKM")) +
              months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("A_ODI")) +
              QStringLiteral(" FROM MANABAST JOIN MANCARRO ON C_EMP = A_EMP AND C_COD = A_CAR "
                             "WHERE A_EMP = ? AND A_DAT >= ? AND A_DAT <= ? AND C_CMA = ? AND "
                             "C_TFO <> 2 GROUP BY A_EMP, A_CAR ORDER BY A_CAR"));
    // One set of ranges for each of the three sumColumns blocks, bound before the WHERE values
    // because their placeholders come first in the statement.
    months::bindRanges(q, r);
    months::bindRanges(q, r);
    months::bindRanges(q, r);
    q.bind(emp).bind(r.front().first).bind(r.back().last).bind(p.chassis);
    q.exec();
    struct Month {
        QString car;
        int m;
        Fixed km, od;
    };
    QList<Month> rows;
    // A month without records makes no row, so graphic's COUNT(*) per vehicle is the number of
    // chosen months with records, and its monthly averages divide by that.
    while (q.next())
        for (int m = 0; m < 12; ++m)
            if (p.boxes[m] && q.integer(1 + m) > 0)
                rows.append({q.text(0), m, q.fixed(13 + m), q.fixed(25 + m)});

    FleetTotals fleet;
    db::Query all(db);
    // No chassis or vehicle type condition here, so support vehicles count too. COUNT(*) fills
    // column 0, which puts the km at 1 to 12 and the diesel at 13 to 24.
    all.prepare(QStringLiteral("SELECT COUNT(*)") +
                months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("A_HKM")) +
                months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("A_ODI")) +
                QStringLiteral(" FROM MANABAST WHERE A_EMP = ? AND A_DAT >= ? AND A_DAT <= ?"));
    months::bindRanges(all, r);
    months::bindRanges(all, r);
    all.bind(emp).bind(r.front().first).bind(r.back().last).exec();
    if (all.next())
        for (int m = 0; m < 12; ++m)
            if (p.boxes[m]) {
                fleet.km += all.fixed(1 + m);
                fleet.diesel += all.fixed(13 + m);
            }
    // A read left open would keep the transaction from waiting for another workstation's writer.
    all.finish();

    db::Transaction t(db);
    db::deleteForReplacing(db, QStringLiteral("MAN_CONSUMO_MENSAL"),
                           QStringLiteral("C_EMP = ? AND C_USU = ?"), {emp, p.session.user});
    db::Query ins(db);
    ins.prepare(QStringLiteral("INSERT INTO MAN_CONSUMO_MENSAL (C_EMP, C_USU, C_DA1, C_DA2, C_CAR, "
                               "C_KM, C_OD, C_KL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // A vehicle with records in three chosen months gets three rows, told apart by the month's
    // first and last day.
    for (const Month& m : rows)
        ins.bind(emp)
            .bind(p.session.user)
            .bind(r[m.m].first)
            .bind(r[m.m].last)
            .bind(m.car)
            .bind(m.km)
            .bind(m.od)
            .bind(ratio(m.km, m.od))
            .exec();
    t.commit();
    return fleet;
}

LayoutRun graphic(db::Database& db, const Params& p, const FleetTotals& fleet) {
    using namespace reports::text;
    QString brand, model;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT C_MA, C_MO FROM MANCHASS WHERE C_EM = ? AND C_CO = ?"))
            .bind(SharedCompany)
            .bind(p.chassis)
            .exec();
        if (q.next()) {
            brand = q.text(0);
            model = q.text(1);
        }
    }
    QVariantMap texts;
    // Every slot starts as a blank, so those past the last vehicle print empty.
    for (int k = 1; k <= Shown; ++k) {
        texts.insert(QStringLiteral("a%1").arg(k), QStringLiteral(" "));
        texts.insert(QStringLiteral("b%1").arg(k), QStringLiteral(" "));
    }
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT C_CAR, SUM(C_KM), SUM(C_OD), COUNT(*) FROM MAN_CONSUMO_MENSAL "
                             "WHERE C_EMP = ? AND C_USU = ? GROUP BY C_EMP, C_USU, C_CAR ORDER BY "
                             "C_EMP, C_USU, C_CAR"))
        .bind(p.session.company)
        .bind(p.session.user)
        .exec();
    Fixed total;
    int n = 0, k = 0;
    while (q.next()) {
        // 30000 km over 3 month rows give 10000 per month. Km per litre instead divides the summed
        // km by the summed diesel, so the months weigh by their consumption. A figure that cannot
        // be formed stays zero.
        const Fixed km = q.fixed(1), od = q.fixed(2);
        const qint64 months = q.integer(3);
        Fixed v;
        if (p.indicador == KmRun && km > Fixed() && months >= 1)
            v = km / Fixed::fromInt(months);
        else if (p.indicador == Diesel && od > Fixed() && months >= 1)
            v = od / Fixed::fromInt(months);
        else if (p.indicador == KmPerLitre)
            v = ratio(km, od);
        // k counts every vehicle, so those past slot 54 are not shown yet still enter the average
        // below.
        if (++k <= Shown) {
            texts.insert(QStringLiteral("a%1").arg(k), q.text(0));
            texts.insert(QStringLiteral("b%1").arg(k), valor(v, 0));
        }
        // Km per litre: a vehicle without diesel has no figure and stays out of the average.
        if (p.indicador == KmPerLitre && od <= Fixed())
            continue;
        total += v;
        ++n;
    }
    // Plain mean of the vehicle figures: 2 and 4 give 3, however far each vehicle ran.
    texts.insert(QStringLiteral("b55"), total > Fixed() && n > 0
                                            ? valor(total / Fixed::fromInt(n), 0)
                                            : QStringLiteral(" "));
    // Total km over total diesel, so here vehicles weigh by what they consumed.
    texts.insert(QStringLiteral("b56"), fleet.km > Fixed() && fleet.diesel > Fixed()
                                            ? valor(ratio(fleet.km, fleet.diesel), 0)
                                            : QStringLiteral(" "));
    // Kept in the order of the Indicator enum, whose value is the index.
    const QStringList indicators = {QStringLiteral(" INDICADOR: KM PERCORRIDO "),
                                    QStringLiteral(" OLEO DIESEL CONSUMIDO "),
                                    QStringLiteral(" INDICADOR: KM / LITRO ")};
    texts.insert(QStringLiteral("indicador"), indicators.value(p.indicador));
    texts.insert(QStringLiteral("cha1"), brand);
    texts.insert(QStringLiteral("cha2"), model);

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Comparativo Mensal de Consumo por Chassi");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    r.titleBand = rpt::Band(QStringLiteral("titulo"), rpt::BandKind::Title, 0);
    rpt::Band& t = r.titleBand;
    double y = layout::addHeader(t, width, QStringLiteral("subtitulo"),
                                 QStringLiteral("Comparativo Mensal de Consumo por Chassi - ") +
                                     QString::number(p.year).rightJustified(4, u'0'));
    t.add(rpt::Item::hline(QStringLiteral("regua"), 0, y, width));
    t.add(rpt::Item::label(QStringLiteral("indicador"), {0, y + 1, 120, 5}, {}).bold());
    t.add(rpt::Item::label(QStringLiteral("media"), {width - 40, y + 1, 40, 5},
                           QStringLiteral(" MÉDIA "))
              .bold()
              .align(Qt::AlignCenter));
    const double boxTop = rpt::px(600);
    t.add(rpt::Item::label(QStringLiteral("frota"), {width - 80, boxTop - 6, 50, 5},
                           QStringLiteral("MÉDIA TOTAL DA FROTA"))
              .bold()
              .pointSize(7)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    t.add(rpt::Item::label(QStringLiteral("b56"), {width - 30, boxTop - 6, 30, 5}, {})
              .bold()
              .align(Qt::AlignRight | Qt::AlignVCenter));
    const double cell = rpt::px(48);
    const double left = rpt::px(100);
    const double line = 3.5;
    t.add(rpt::Item::label(QStringLiteral("cha1"), {0, boxTop, left, line}, {}).pointSize(7));
    t.add(
        rpt::Item::label(QStringLiteral("cha2"), {0, boxTop + line, left, line}, {}).pointSize(7));
    // d refers to the band inside run.report, so the items added below reach the report itself.
    rpt::Band& d = r.detail =
        rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, rpt::px(40));
    d.add(rpt::Item::label(QStringLiteral("meses"), {0, 0, left, 3 * line}, QStringLiteral("MESES"))
              .bold()
              .pointSize(7));
    for (int slot = 1; slot <= Shown; ++slot) {
        const int col = (slot - 1) % 18, row = (slot - 1) / 18;
        const QRectF rect{left + col * cell, row * line, cell, line};
        t.add(rpt::Item::label(QStringLiteral("a%1").arg(slot), rect.translated(0, boxTop), {})
                  .pointSize(6)
                  .align(Qt::AlignCenter));
        d.add(rpt::Item::label(QStringLiteral("b%1").arg(slot), rect, {})
                  .pointSize(6)
                  .align(Qt::AlignRight | Qt::AlignVCenter));
    }
    const double right = left + 18 * cell;
    t.add(rpt::Item::label(QStringLiteral("cab_media"), {right, boxTop, 20, line},
                           QStringLiteral("MÉDIA"))
              .bold()
              .pointSize(7)
              .align(Qt::AlignCenter));
    t.add(rpt::Item::label(QStringLiteral("cab_chassi"), {right, boxTop + line, 20, line},
                           QStringLiteral("CHASSI"))
              .bold()
              .pointSize(7)
              .align(Qt::AlignCenter));
    d.add(rpt::Item::label(QStringLiteral("b55"), {right, 0, 20, line}, {})
              .bold()
              .pointSize(7)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    // Set after the items are placed: three lines of codes below boxTop and a little room.
    t.height = boxTop + 3 * line + 1;

    // The texts are captured by value because the handler runs at printing, after this function
    // has returned. Both bands share it, and the find test skips the names that belong to the
    // other band.
    t.beforePrint = [texts](rpt::BandEvent& ev) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (ev.band.find(it.key()))
                ev.setText(it.key(), it.value().toString());
    };
    r.detail.beforePrint = t.beforePrint;
    run.rows = rpt::rowsOf(QList<rpt::Row>{rpt::Row{}}); // the detail prints once
    return run;
}

} // namespace reports::fuel::chassis_monthly
