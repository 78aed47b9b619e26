/*
 * Reads the service catalogue and renders it either as fixed-width text lines or as rows for a
 * graphic grid. Both outputs go through the same query and record, but they differ in their
 * conditions: the text output puts a default in place of each blank bound and picks the type while
 * writing, while the graphic one has the database pick the type. Their order differs too: sector,
 * group and code for the text, code alone for the graphic output. A change to the selection rules
 * therefore has to be made in both.
 */
#include "reports/registry/services/service_listing.h"

#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

namespace reports::registry::service_listing {

namespace {

namespace rpt = printing::report;

// One catalogue row; the fields stand in the order of the selected columns, because read() fills
// them by position.
struct ListedService {
    QString set, gru, cod, de1, tip, car, dia, tol, zkm, ose;
    Fixed tet;
};

// The positions here are the indexes used in read(), so a new column belongs at the end or needs
// the indexes renumbered.
const QString Columns = QStringLiteral(
    "SELECT S_SET, S_GRU, S_COD, S_DE1, S_TIP, S_CAR, S_DIA, S_TOL, S_ZKM, S_OSE, S_TET "
    "FROM MANSERVI");

// The flags and the type are trimmed so that padded values still equal "S" or "N" in the
// comparisons made later. A null S_DIA becomes an empty text, which keeps it apart from a stored
// 0. `order` is pasted into the SQL as it stands, so it must be a column list from the code and
// not user input.
QList<ListedService> read(db::Database& db, const ReportConditions& c, const QString& order) {
    db::Query q(db);
    c.prepare(q, Columns + c.where() + QStringLiteral(" ORDER BY ") + order);
    q.exec();
    QList<ListedService> out;
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4).trimmed(),
                    q.text(5).trimmed(), q.isNull(6) ? QString() : QString::number(q.integer(6)),
                    q.text(7).trimmed(), q.text(8).trimmed(), q.text(9).trimmed(), q.fixed(10)});
    return out;
}

// An empty result stands for no type filter: 3 gives it, and so does the -1 that a button group
// returns when nothing is checked.
QString typeOf(int index) {
    static const char* const types[] = {"N", "R", "T"};
    return index >= 0 && index < 3 ? QString::fromLatin1(types[index]) : QString();
}

// Only a wholly blank text is replaced: "  " with fallback "00" gives "00", while " 7" comes back
// with its space.
QString orDefault(const QString& text, const char* fallback) {
    return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text;
}

// "NOR", "REV", "TAR"; blank for any other type.
QString typeLabel(const QString& tip) {
    if (tip == QStringLiteral("N"))
        return QStringLiteral("NOR");
    if (tip == QStringLiteral("R"))
        return QStringLiteral("REV");
    if (tip == QStringLiteral("T"))
        return QStringLiteral("TAR");
    return {};
}

// Anything but exactly "S", an empty flag included, counts as no.
QString yesNo(const QString& flag) {
    return flag == QStringLiteral("S") ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

// Builds one line to match the heading passed in writeText(). Codes and description take 56
// characters (2+2+2+3+3+2+40+2), the type 7, the characteristic with its count 25, the three flags
// 30 and the amount 10: 128 in all, the width given to the listing.
QString line(const ListedService& s) {
    using namespace reports::text;
    QString l = s.set.leftJustified(2) + blanks(2) + s.gru.leftJustified(2) + blanks(3) +
                s.cod.leftJustified(3) + blanks(2) + fit(s.de1, 40) + blanks(2);
    if (!typeLabel(s.tip).isEmpty())
        l += typeLabel(s.tip) + blanks(4);
    // Only "M" prints S_DIA; the other two put 15 blanks in place of its 8+2+5, so the flags start
    // at the same column.
    if (s.car == QStringLiteral("M"))
        l += QStringLiteral("MULTIPLA  ") + blanks(8) + fit(s.dia, 2) + blanks(5);
    else if (s.car == QStringLiteral("S"))
        l += QStringLiteral("SEQUENCIAL") + blanks(15);
    else if (s.car == QStringLiteral("U"))
        l += QStringLiteral("UNICA     ") + blanks(15);
    l += yesNo(s.tol) + blanks(7) + yesNo(s.zkm) + blanks(5) + yesNo(s.ose) + blanks(9) +
         milhar1(s.tet, 10);
    return l.left(132);
}

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    ReportConditions c;
    // With all bounds blank the ranges still apply, as 00 to 99 and 000 to 999, so a row with a
    // null sector, group or code is not listed.
    c.add(QStringLiteral("S_SET >= ? AND S_SET <= ?"),
          {orDefault(p.set1, "00"), orDefault(p.set2, "99")})
        .add(QStringLiteral("S_GRU >= ? AND S_GRU <= ?"),
             {orDefault(p.gru1, "00"), orDefault(p.gru2, "99")})
        .add(QStringLiteral("S_COD >= ? AND S_COD <= ?"),
             {orDefault(p.ser1, "000"), orDefault(p.ser2, "999")});
    const QList<ListedService> rows = read(db, c, QStringLiteral("S_SET, S_GRU, S_COD"));
    printing::TextReportWriter w(
        path,
        listing::text(
            QStringLiteral("CADASTRO DE SERVICOS E AGREGADOS"), 128,
            QStringLiteral("SET GRU  COD  DESCRICAO                                 TIPO   "
                           "CARACTERISTICA  N.EXEC TR.OLEO   ZERA KM   O/S               "
                           "TETO"),
            p.condensed),
        progress);
    w.open();
    const QString tip = typeOf(p.tipo);
    // With no type chosen every row is written, even one whose type has no label.
    for (const ListedService& s : rows)
        if (tip.isEmpty() || s.tip == tip)
            w.line(line(s));
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    ReportConditions c;
    // The lower sector bound is its own condition because it applies even when left blank, as
    // "00"; that drops rows with a null sector. The range after it gets an empty lower bound and
    // adds just the upper one.
    c.add(QStringLiteral("S_SET >= ?"), {orDefault(p.set1, "00")})
        .range(QStringLiteral("S_SET"), QString(), p.set2)
        .range(QStringLiteral("S_GRU"), p.gru1, p.gru2)
        .range(QStringLiteral("S_COD"), p.ser1, p.ser2);
    if (!typeOf(p.tipo).isEmpty())
        c.equals(QStringLiteral("S_TIP"), typeOf(p.tipo));
    const QList<ListedService> services = read(db, c, QStringLiteral("S_COD"));

    const auto left = Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto centre = Qt::Alignment(Qt::AlignCenter);
    const layout::Grid grid({},
                            {{QStringLiteral("S_SET"), 42, QStringLiteral("SETOR"), {}, centre},
                             {QStringLiteral("S_GRU"), 42, QStringLiteral("GRUPO"), {}, centre},
                             {QStringLiteral("S_COD"), 35, QStringLiteral("COD"), {}, centre},
                             {QStringLiteral("S_DE1"), 240, QStringLiteral("DESCRIÇÃO"), {}, left},
                             {QStringLiteral("v1"), 35, QStringLiteral("TIPO"), {}, centre},
                             {QStringLiteral("v2"), 92, QStringLiteral("CARACTERÍSTICA"), {}, left},
                             {QStringLiteral("v3"), 35, QStringLiteral("EXEC"), {}, centre},
                             {QStringLiteral("v4"), 35, QStringLiteral("TR.OL"), {}, centre},
                             {QStringLiteral("v5"), 30, QStringLiteral("KM"), {}, centre},
                             {QStringLiteral("v6"), 30, QStringLiteral("O/S"), {}, centre},
                             {QStringLiteral("S_TET"), 60, QStringLiteral("TETO")}});
    LayoutRun run = listing::portrait(QStringLiteral("Cadastro de Serviços e Agregados"),
                                      QStringLiteral("CADASTRO DE SERVIÇOS E AGREGADOS"), grid);
    // Unlike the text output, a flag that is not set stays blank here.
    const auto sim = [](const QString& flag) {
        return flag == QStringLiteral("S") ? QStringLiteral("Sim") : QString();
    };
    QList<rpt::Row> rows;
    for (const ListedService& s : services) {
        // v3 stays empty except for "M", as in the text line.
        QString v2, v3;
        if (s.car == QStringLiteral("M")) {
            v2 = QStringLiteral("MULTIPLA");
            v3 = s.dia;
        } else if (s.car == QStringLiteral("S")) {
            v2 = QStringLiteral("SEQUENCIAL");
        } else if (s.car == QStringLiteral("U")) {
            v2 = QStringLiteral("ÚNICA");
        }
        // The keys repeat the grid's column names, which tie each value to its cell; rename them
        // in both places. v1 to v6 are texts worked out here, the others come from the columns
        // they are named after.
        rows.append({{QStringLiteral("S_SET"), s.set},
                     {QStringLiteral("S_GRU"), s.gru},
                     {QStringLiteral("S_COD"), s.cod},
                     {QStringLiteral("S_DE1"), s.de1},
                     {QStringLiteral("v1"), typeLabel(s.tip)},
                     {QStringLiteral("v2"), v2},
                     {QStringLiteral("v3"), v3},
                     {QStringLiteral("v4"), sim(s.tol)},
                     {QStringLiteral("v5"), sim(s.zkm)},
                     {QStringLiteral("v6"), sim(s.ose)},
                     {QStringLiteral("S_TET"), milhar1(s.tet, 0)}});
    }
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::service_listing
