/*
 * Counts the services on a company's work orders closed within a period, per vehicle and service
 * type, and presents them as fixed-width text or as a banded layout. Both writeText() and layout()
 * start from vehicles(), which merges one grouped count query with the vehicle list in memory.
 * Each then skips the vehicles that are not listed or have no service, and sums the fleet totals
 * from the rows it shows, so the totals always match the printed lines.
 */
#include "reports/maintenance/service_index/service_index.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <array>

namespace reports::maintenance::service_index {

namespace {

namespace rpt = printing::report;

// Normal, revision and task counts; the total is their sum.
using Counts = std::array<qint64, 3>;

// Besides filling the last column, a total of zero is the test by which both reports leave a
// vehicle out.
qint64 total(const Counts& c) {
    return c[0] + c[1] + c[2];
}

// Vehicles left out by the form stay in the list with `listed` false instead of being dropped,
// because the text report makes its page check for them too; removing them earlier could move its
// page breaks.
struct CountedVehicle {
    QString cod, pla, cnu, cfa, cmo;
    bool listed = true; // false: a kind left out by the form (support vehicles never listed)
    Counts counts{};
};

// The vehicles of the current company in the listing's order, with their counts from one grouped
// query over the period.
QList<CountedVehicle> vehicles(db::Database& db, const Params& p) {
    const QString emp = p.session.company;
    QHash<QString, Counts> counts;
    db::Query c(db);
    // The join yields one row per executed service, so COUNT(*) counts services and not orders: an
    // order with three normal services adds 3 to its vehicle. Both ends of the period are
    // included.
    c.exec(QStringLiteral("SELECT M_CAR, S_TIP, COUNT(*) FROM MANMOVIM JOIN MANSEXEC ON E_OSE = "
                          "M_OSE JOIN MANSERVI ON S_COD = E_SER WHERE M_EMP = ? AND M_DFE >= ? "
                          "AND M_DFE <= ? AND S_TIP IN ('N', 'R', 'T') GROUP BY M_CAR, S_TIP"),
           {emp, p.dat1, p.dat2});
    // The position in "NRT" is the slot in Counts, so R goes to slot 1. The IN list of the query
    // must keep to these letters: a type missing from the string would give -1, which as size_t
    // indexes far outside the array. Adding instead of assigning merges groups whose vehicle codes
    // become equal once trimmed.
    while (c.next())
        counts[c.text(0).trimmed()][std::size_t(QStringLiteral("NRT").indexOf(c.text(1)))] +=
            c.integer(2);

    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD, C_PLA, C_CNU, C_CFA, C_CMO, C_TFO FROM MANCARRO WHERE "
                          "C_EMP = ? ORDER BY C_EMP, C_CON, C_COD"),
           {emp});
    QList<CountedVehicle> out;
    while (q.next()) {
        const qint64 tfo = q.integer(5);
        CountedVehicle v{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
        // Type 2 is dropped whatever the form says, 0 depends on `intermunicipal` and 1 on
        // `municipal`. With only `municipal` ticked, 0 and 2 are left out and 1 stays; any other
        // value is listed even with both boxes off.
        v.listed = tfo != 2 && !(tfo == 0 && !p.intermunicipal) && !(tfo == 1 && !p.municipal);
        // The key is trimmed here as it was when the counts were stored, otherwise a blank-padded
        // code would miss its entry. A vehicle without services gets three zeros.
        v.counts = counts.value(v.cod.trimmed(), Counts{});
        out.append(v);
    }
    return out;
}

// Shared by the vehicle lines and the totals line so that their columns stay aligned. With a width
// of 10 and a one-character separator the block takes 4 x 10 + 3 = 43 characters, which after the
// 27 in front fills the 70 of the page.
QString countColumns(const Counts& c, const QString& separator, int width) {
    using namespace reports::text;
    return milhar(Fixed::fromInt(c[0]), width) + separator + milhar(Fixed::fromInt(c[1]), width) +
           separator + milhar(Fixed::fromInt(c[2]), width) + separator +
           milhar(Fixed::fromInt(total(c)), width);
}

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<CountedVehicle> list = vehicles(db, p);
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("INDICE DE SERVICOS EXECUTADOS POR CARRO");
    l.headings = {
        QStringLiteral("VEICULO                        NORMAL    REVISAO     TAREFA      TOTAL")};
    l.width = 70;
    l.counterStart = 5;
    l.condensed = false; // always normal print
    printing::TextReportWriter w(path, l, progress);
    w.open();
    Counts fleet{};
    for (const CountedVehicle& v : list) {
        // The page check comes before each vehicle examined, printed or not.
        w.breakIfFull();
        if (!v.listed || total(v.counts) == 0)
            continue;
        w.write(fit(v.cod, 10) + blanks(17) + countColumns(v.counts, QStringLiteral(" "), 10));
        w.add(1);
        for (std::size_t i = 0; i < fleet.size(); ++i)
            fleet[i] += v.counts[i];
    }
    // The closing lines are written even when no vehicle qualified; `fleet` then still holds its
    // initial zeros.
    w.write(QString(70, u'-'));
    w.write(fit(QStringLiteral("TOTAIS"), 27) + countColumns(fleet, QStringLiteral(" "), 10));
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QList<CountedVehicle> list = vehicles(db, p);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Índice Serviços Executados por Carro");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    // The band starts with height 0 and takes the height that addHeader() returns, so it follows
    // the header's content. The column header below is sized the same way from its headings.
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("cabec"),
                          QStringLiteral("Índice Serviços Executados por Carro no Período de ") +
                              p.dat1Text + QStringLiteral(" a ") + p.dat2Text);
    // The two groups span 4 columns each and must together cover the 8 columns that follow. The
    // column names are also the keys of the rows built further down, so a rename has to be made in
    // both places.
    const layout::Grid grid(
        {{QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 4},
         {QStringLiteral("totais"), QStringLiteral("TOTAIS"), 4}},
        {{QStringLiteral("C_COD"), 70, QStringLiteral("Nº ORDEM"), {}, Qt::AlignCenter},
         {QStringLiteral("C_PLA"), 80, QStringLiteral("PLACA"), {}, Qt::AlignCenter},
         {QStringLiteral("C_CNU"), 150, QStringLiteral("CHASSI"), {}, Qt::AlignLeft},
         {QStringLiteral("ano"), 90, QStringLiteral("ANO / MODELO"), {}, Qt::AlignCenter},
         {QStringLiteral("a1"), 70, QStringLiteral("NORMAL")},
         {QStringLiteral("a2"), 70, QStringLiteral("REVISÃO")},
         {QStringLiteral("a3"), 70, QStringLiteral("TAREFA")},
         {QStringLiteral("a4"), 70, QStringLiteral("TOTAL")}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    grid.cells(r.detail, 0, 4, true);
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 6);
    // The sum repeats the widths of the first four grid columns, 390 in all, so that b1 to b4
    // stand under a1 to a4: b3 starts 2 x 70 further on, at 530, where a3 does. A change to a
    // column width must be made here as well.
    const double left = rpt::px(70 + 80 + 150 + 90);
    r.summary.add(
        rpt::Item::label(QStringLiteral("totais_rot"), {0, 1, left, 4.5}, QStringLiteral("TOTAIS"))
            .bold()
            .pointSize(8)
            .align(Qt::AlignRight | Qt::AlignVCenter));
    for (int i = 0; i < 4; ++i)
        r.summary.add(rpt::Item::label(QStringLiteral("b%1").arg(i + 1),
                                       {left + rpt::px(70) * i, 1, rpt::px(70), 4.5}, {})
                          .bold()
                          .pointSize(7)
                          .align(Qt::AlignRight | Qt::AlignVCenter));

    QList<rpt::Row> out;
    Counts fleet{};
    for (const CountedVehicle& v : list) {
        // This is the same condition as in writeText(); the two must change together or the text
        // and the graphic index will disagree.
        if (!v.listed || total(v.counts) == 0)
            continue;
        out.append({{QStringLiteral("C_COD"), v.cod.trimmed()},
                    {QStringLiteral("C_PLA"), v.pla},
                    {QStringLiteral("C_CNU"), v.cnu},
                    {QStringLiteral("ano"), v.cfa + QStringLiteral(" / ") + v.cmo},
                    {QStringLiteral("a1"), milhar(Fixed::fromInt(v.counts[0]), 0)},
                    {QStringLiteral("a2"), milhar(Fixed::fromInt(v.counts[1]), 0)},
                    {QStringLiteral("a3"), milhar(Fixed::fromInt(v.counts[2]), 0)},
                    {QStringLiteral("a4"), milhar(Fixed::fromInt(total(v.counts)), 0)}});
        for (std::size_t i = 0; i < fleet.size(); ++i)
            fleet[i] += v.counts[i];
    }
    const QStringList totals = {
        milhar(Fixed::fromInt(fleet[0]), 0), milhar(Fixed::fromInt(fleet[1]), 0),
        milhar(Fixed::fromInt(fleet[2]), 0), milhar(Fixed::fromInt(total(fleet)), 0)};
    // The labels were created empty and get their text when the band prints. That happens after
    // this function has returned, so the lambda holds its own copy of the formatted totals and no
    // reference to a local.
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) {
        for (int i = 0; i < 4; ++i)
            ev.setText(QStringLiteral("b%1").arg(i + 1), totals.at(i));
    };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::service_index
