/*
 * Lists the batteries of the session's company from MANBATER, either as a fixed-column text file
 * or as rows for a graphic layout. Both outputs call the same read, so the condition filter and
 * the sort order agree between them. The text writer puts out one line per battery between open
 * and finish, while the layout returns a run holding the page description and the rows. A
 * condition travels as its one-digit code and becomes a word at output through conditionLabel.
 */
#include "reports/registry/batteries/battery_listing.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::battery_listing {

namespace {

namespace rpt = printing::report;

// Filled by position from a braced list in read, so the members, that list and the SELECT columns
// have to change together.
struct ListedBattery {
    QString no, ma, ti, co, ca;
    Fixed km;
};

QList<ListedBattery> read(db::Database& db, const Params& p) {
    ReportConditions c;
    c.equals(QStringLiteral("B_EM"), p.session.company);
    if (p.condicao >= 0 && p.condicao < 5)
        c.equals(QStringLiteral("B_CO"), QString::number(p.condicao));
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT B_NO, B_MA, B_TI, B_CO, B_CA, B_KM FROM MANBATER") +
                     c.where() +
                     orderBy({{QStringLiteral("B_EM"), QStringLiteral("B_NO")},
                              {QStringLiteral("B_EM"), QStringLiteral("B_MA")},
                              {QStringLiteral("B_EM"), QStringLiteral("B_TI")},
                              {QStringLiteral("B_EM"), QStringLiteral("B_CA")}},
                             p.ordem));
    q.exec();
    QList<ListedBattery> out;
    // The condition is trimmed because both outputs compare it with exactly "1" to decide whether
    // to show the vehicle. Trimming the number keeps padding from the table out of the text line's
    // last part, where it is printed unfitted ahead of the km.
    while (q.next())
        out.append({q.text(0).trimmed(), q.text(1), q.text(2), q.text(3).trimmed(), q.text(4),
                    q.fixed(5)});
    return out;
}

} // namespace

// The code is the index into the labels. The length test turns down numbers that parse but are not
// a single digit: " 3 " gives Sucata, while "03" and "+3" give a blank, as "5" does by the range
// test.
QString conditionLabel(const QString& code) {
    static const char* const labels[] = {"Estoque", "Carro", "Reformador", "Sucata", "Vendida"};
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    return ok && code.trimmed().size() == 1 && i >= 0 && i < 5 ? QString::fromLatin1(labels[i])
                                                               : QString();
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<ListedBattery> rows = read(db, p);
    printing::TextReportWriter w(
        path,
        listing::text(
            QStringLiteral("BATERIAS"), 121,
            QStringLiteral("NUMERO DE SERIE                 MARCA                 TIPO      "
                           "            CONDICAO    VEICULO    SEQUENC             KM"),
            p.condensed),
        progress);
    w.open();
    for (const ListedBattery& b : rows) {
        const QString label = conditionLabel(b.co);
        QString line = fit(b.no, 30) + blanks(2) + fit(b.ma, 20) + blanks(2) + fit(b.ti, 20) +
                       blanks(2) + (label.isEmpty() ? QString() : label.leftJustified(12)) +
                       (b.co == QStringLiteral("1") ? fit(b.ca, 8) : blanks(8)) + blanks(5);
        // The number's second column and the km are never cut: a long number pushes the km on.
        w.line(line.left(131) + b.no + u' ' + blanks(5) + milhar1(b.km, 9));
    }
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const auto centre = Qt::Alignment(Qt::AlignCenter);
    const auto left = Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The spans 3, 2 and 1 of the upper headings add up to the six columns below, so a new column
    // means raising one of them.
    const layout::Grid grid({{QStringLiteral("identificacao"), QStringLiteral("IDENTIFICAÇÃO"), 3},
                             {QStringLiteral("condicao_cab"), QStringLiteral("CONDIÇÃO"), 2},
                             {QString(), QString(), 1}},
                            {{QStringLiteral("B_NO"), 150, QStringLiteral("Nº SÉRIE"), {}, centre},
                             {QStringLiteral("B_TI"), 150, QStringLiteral("TIPO"), {}, left},
                             {QStringLiteral("seq"), 150, QStringLiteral("SEQUENCIAL"), {}, centre},
                             {QStringLiteral("con"), 80, QStringLiteral("CONDIÇÃO"), {}, left},
                             {QStringLiteral("car"), 70, QStringLiteral("CARRO"), {}, centre},
                             {QStringLiteral("B_KM"), 80, QStringLiteral("KM")}});
    LayoutRun run = listing::portrait(QStringLiteral("Cadastro de Baterias"),
                                      QStringLiteral("Cadastro de Baterias"), grid);
    run.report.summary.add(rpt::Item::label(QStringLiteral("fim"), {0, 0.5, grid.width(), 4},
                                            QStringLiteral("Fim de Relatório"))
                               .bold()
                               .pointSize(7)
                               .align(Qt::AlignCenter));
    // The keys have to match the column names of the grid above; seq shows the serial number a
    // second time, as the text line does.
    QList<rpt::Row> rows;
    for (const ListedBattery& b : read(db, p))
        rows.append({{QStringLiteral("B_NO"), b.no},
                     {QStringLiteral("B_TI"), b.ti},
                     {QStringLiteral("seq"), b.no},
                     {QStringLiteral("con"), conditionLabel(b.co)},
                     {QStringLiteral("car"), b.co == QStringLiteral("1") ? b.ca : QString()},
                     {QStringLiteral("B_KM"), milhar1(b.km, 0)}});
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::battery_listing
