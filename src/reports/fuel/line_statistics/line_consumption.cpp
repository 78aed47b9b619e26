/*
 * Spreads each day's fuelling of a vehicle over the lines it ran that day and prints km, diesel
 * and km per litre per line, over all companies. The table of lines is built first and settles
 * both the print order and which lines can appear. Shift rows and fuellings are then walked
 * together by date and added to it, with days without a line going to a bucket row. The grand
 * total is summed apart from the lines, so it can exceed what they add up to.
 */
#include "reports/fuel/line_statistics/line_consumption.h"

#include "core/fixed.h"
#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"
#include "reports/fuel/shared/line_split.h"

#include <QHash>
#include <QSet>

namespace reports::fuel::line_consumption {

namespace {

struct LineTotals {
    QString emp, cod, des;
    Fixed km, litres;
};

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress,
               const std::function<void(const QString&)>& status) {
    using namespace reports::text;
    auto say = [&](const QString& s) {
        if (status)
            status(s);
    };
    say(QStringLiteral("Lendo Cadastro de Linhas..."));
    QList<LineTotals> lines;
    QHash<QString, qsizetype> index; // company|line -> row of the table
    {
        db::Query q(db);
        q.exec(QStringLiteral(
            "SELECT L_EMP, L_COD, L_DES FROM RECLINHA WHERE L_LIS = 0 ORDER BY L_EMP, L_COD"));
        while (q.next()) {
            // The index keeps positions, not pointers, because the list may move its rows as it
            // grows.
            index.insert(q.text(0) + u'|' + q.text(1), lines.size());
            lines.append({q.text(0), q.text(1), q.text(2), {}, {}});
        }
    }
    const QString bucket = QStringLiteral("AAA");
    // The bucket is appended last so that it prints after the registered lines, and it is indexed
    // like them so that somar() can reach it.
    index.insert(bucket + u'|' + bucket, lines.size());
    lines.append(
        {bucket, bucket, QStringLiteral("VEICULOS QUE NAO RODARAM EM NENHUMA LINHA"), {}, {}});
    // Litres come before km here, the reverse of rateia_por_linha(). Both are Fixed, so swapped
    // arguments would still compile.
    auto somar = [&](const QString& emp, const QString& lin, Fixed litres, Fixed km) {
        const auto it = index.constFind(emp.trimmed() + u'|' + lin.trimmed());
        if (it == index.constEnd())
            return; // a line not in the table: only in the grand total
        lines[*it].km += km;
        lines[*it].litres += litres;
    };

    // Support vehicles by code: the first registry row of the code decides.
    QSet<QString> support, seen;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT C_COD, C_TFO FROM MANCARRO ORDER BY C_COD, C_EMP"));
        while (q.next()) {
            // With a C_TFO of 2 in a code's first row and 1 in its next, the car counts as
            // support; with 1 first it does not.
            if (seen.contains(q.text(0)))
                continue;
            seen.insert(q.text(0));
            if (q.integer(1) == 2)
                support.insert(q.text(0));
        }
    }
    // The period's shift rows beside its fuellings, both in date order: one day of shift rows is
    // held at a time.
    db::Query t(db);
    readForwardOnly(t);
    t.prepare(QStringLiteral("SELECT T_DAT, T_CAR, T_EMP, T_LIN, T_KM FROM RECTROCA WHERE T_DAT "
                             ">= ? AND T_DAT <= ? ORDER BY T_DAT, T_CAR, T_EMP, T_LIN"))
        .bind(p.dat)
        .bind(p.dat2)
        .exec();
    // The company is kept with the line because one line code can occur in several companies, and
    // the index needs both parts to find the row.
    LineRowsByDay shifts(t, [](db::Query& r) -> LineRow {
        return {r.text(2), r.text(3), r.fixed(4)};
    });
    Fixed kmTotal, litresTotal;
    db::Query q(db);
    readForwardOnly(q);
    q.prepare(QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE "
                             "A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR ORDER BY A_DAT, "
                             "A_CAR"))
        .bind(p.dat)
        .bind(p.dat2)
        .exec();
    QDate day;
    while (q.next()) {
        const QDate d = q.date(0);
        const QString car = q.text(1);
        const Fixed km = q.fixed(2), litres = q.fixed(3);
        if (d != day) {
            day = d;
            say(QStringLiteral("Lendo Movimento de Abastecimento de ") + dateText(d));
        }
        // Standing before the sums, this keeps support vehicles out of the grand total as well as
        // out of the lines. A fuelling with litres but no km still counts.
        if ((km.isZero() && litres.isZero()) || support.contains(car))
            continue;
        kmTotal += km;
        litresTotal += litres;
        const QList<LineRow>* rows = shifts.of(car, d);
        if (!rows) {
            somar(bucket, bucket, litres, km);
            continue;
        }
        for (const LineShare& s : rateia_por_linha(LineShareMode::Exact, km, litres, *rows))
            somar(s.emp, s.line, s.litres, s.km);
    }

    say(QStringLiteral("Gerando relatorio..."));
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("ESTATISTICA DE CONSUMO DE OLEO DIESEL DE ") + dateText(p.dat) +
              QStringLiteral(" ate ") + dateText(p.dat2);
    l.headings = {QStringLiteral("EMP  LINHA DESCRICAO                                             "
                                 "K M          DIESEL   KM/LITRO")};
    l.width = 95;
    l.counterStart = 5;
    l.condensed = false;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    for (const LineTotals& line : lines) {
        w.breakIfFull(); // for every row, printed or not
        // Km or diesel above zero is enough to print a line; if only one of them is, the line
        // appears without an average.
        if (line.emp.trimmed().isEmpty() || (line.km <= Fixed() && line.litres <= Fixed()))
            continue;
        // The fixed parts take 87 columns (3 + 2 + 3 + 3 + 40 + 2 + 15 + 1 + 15 + 3), and the
        // average's 8 bring the line to the page width of 95.
        QString text = asChar(line.emp, 3) + blanks(2) + asChar(line.cod, 3) + blanks(3) +
                       fit(line.des, 40) + blanks(2) + milhar1(line.km, 15) + u' ' +
                       milhar1(line.litres, 15) + blanks(3);
        if (line.km > Fixed() && line.litres > Fixed())
            text += valor(ratio(line.km, line.litres), 8);
        w.write(text.left(131));
        w.add(1);
    }
    w.write(QString(95, u'-'));
    // The word and 48 blanks make 53 columns, as many as stand before the km in the lines above,
    // so the totals align with them.
    QString total = QStringLiteral("TOTAL") + blanks(48) + milhar1(kmTotal, 15) + u' ' +
                    milhar1(litresTotal, 15) + blanks(3);
    if (kmTotal > Fixed() && litresTotal > Fixed())
        total += valor(ratio(kmTotal, litresTotal), 8);
    w.write(total);
    w.finish();
    // Takes the last message off the form once the report is written.
    say(QString());
}

} // namespace reports::fuel::line_consumption
