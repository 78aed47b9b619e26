#include "reports/maintenance/tachograph/tachograph_occurrences.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

namespace reports::maintenance::tachograph_occurrences {

namespace {

namespace rpt = printing::report;

struct TachographRow {
    QDate dat;
    QString hor, car, lin, mot, obs, des;
    qint64 oco = 0;
};

QVariant number(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

QList<TachographRow> rows(db::Database& db, const Params& p) {
    ReportConditions c;
    c.company(QStringLiteral("T_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("T_DAT"), p.dat1, p.dat2)
        .range(QStringLiteral("T_CAR"), p.car1, p.car2)
        .range(QStringLiteral("T_MOT"), p.mot1, p.mot2)
        .range(QStringLiteral("T_LIN"), p.lin1, p.lin2)
        .range(QStringLiteral("T_OCO"), number(p.oco1), number(p.oco2));
    if (p.tipo != Kind::All)
        c.equals(QStringLiteral("OT_TIP"), p.tipo == Kind::Operational ? 0 : 1);
    QList<QStringList> orders = {
        {QStringLiteral("T_DAT"), QStringLiteral("T_HOR"), QStringLiteral("T_CAR")},
        {QStringLiteral("T_CAR"), QStringLiteral("T_DAT"), QStringLiteral("T_HOR")},
        {QStringLiteral("T_OCO"), QStringLiteral("T_DAT"), QStringLiteral("T_HOR")},
        {QStringLiteral("T_LIN"), QStringLiteral("T_DAT"), QStringLiteral("T_TUR")},
        {QStringLiteral("T_MOT"), QStringLiteral("T_DAT"), QStringLiteral("T_TUR")}};
    if (!p.consolidar)
        for (QStringList& o : orders)
            o.prepend(QStringLiteral("T_EMP"));
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT T_DAT, T_HOR, T_CAR, T_OCO, OT_DES, T_LIN, T_MOT, T_OBS "
                                "FROM MANTACOG JOIN MANOCOTACOG ON OT_COD = T_OCO") +
                     c.where() + orderBy(orders, int(p.ordem)));
    q.exec();
    QList<TachographRow> out;
    while (q.next())
        out.append({q.date(0), q.text(1), q.text(2), q.text(5), q.text(6), q.text(7), q.text(4),
                    q.integer(3)});
    return out;
}

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<TachographRow> list = rows(db, p);
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("OCORRENCIAS DE TACOGRAFO");
    l.headings = {QStringLiteral("DATA       HORA  VEICULO  COD DESCRICAO                      "
                                 "LINHA MOTORISTA OBSERVACAO")};
    l.width = 97;
    l.counterStart = 5;
    l.condensed = false; // always normal print
    printing::TextReportWriter w(path, l, progress);
    w.open();
    for (const TachographRow& r : list)
        w.line((dayText(r.dat) + u' ' + r.hor + u' ' + fit(r.car, 8) + u' ' +
                generic::preenche_zeros(QString::number(r.oco), 2) + blanks(2) + fit(r.des, 30) +
                u' ' + fit(r.lin, 3) + blanks(3) + fit(r.mot, 6) + blanks(4) + r.obs)
                   .left(100));
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    const QList<TachographRow> list = rows(db, p);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Ocorrências de Tacógrafo");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height = layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                                            QStringLiteral("OCORRÊNCIAS DE TACÓGRAFO"));
    const layout::Grid grid(
        {}, {{QStringLiteral("T_DAT"), 70, QStringLiteral("DATA"), {}, Qt::AlignCenter},
             {QStringLiteral("T_HOR"), 40, QStringLiteral("HORA"), {}, Qt::AlignCenter},
             {QStringLiteral("T_CAR"), 60, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
             {QStringLiteral("T_OCO"), 45, QStringLiteral("CODIGO"), {}, Qt::AlignCenter},
             {QStringLiteral("OT_DES"), 190, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
             {QStringLiteral("T_LIN"), 40, QStringLiteral("LINHA"), {}, Qt::AlignCenter},
             {QStringLiteral("T_MOT"), 64, QStringLiteral("MOTORISTA"), {}, Qt::AlignCenter},
             {QStringLiteral("T_OBS"), 206, QStringLiteral("OBSERVAÇÃO"), {}, Qt::AlignLeft}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 6);
    r.summary.add(
        rpt::Item::label(QStringLiteral("total"), {0, 1, width, 4.5}, {}).bold().pointSize(8));

    QList<rpt::Row> out;
    for (const TachographRow& row : list)
        out.append({{QStringLiteral("T_DAT"), dayText(row.dat)},
                    {QStringLiteral("T_HOR"), row.hor},
                    {QStringLiteral("T_CAR"), row.car.trimmed()},
                    {QStringLiteral("T_OCO"), QString::number(row.oco)},
                    {QStringLiteral("OT_DES"), row.des},
                    {QStringLiteral("T_LIN"), row.lin},
                    {QStringLiteral("T_MOT"), row.mot},
                    {QStringLiteral("T_OBS"), row.obs}});
    const QString total = QStringLiteral("TOTAL DE OCORRÊNCIAS: ") + QString::number(out.size());
    r.summary.beforePrint = [total](rpt::BandEvent& ev) {
        ev.setText(QStringLiteral("total"), total);
    };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::tachograph_occurrences
