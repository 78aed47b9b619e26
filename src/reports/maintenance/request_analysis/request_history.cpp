/*
 * Reads the requests of a period with their defects, services, executors and stock issues, stores
 * them as side-by-side rows under a session key, and prints those rows as text or as a page
 * layout. gerar reads and stores, with sideBySide deciding what shares a row; writeText and layout
 * take the rows back through eachStored. gerar therefore has to run first with the same
 * scratchKey, or the outputs show whatever that key held before. The sort order is applied on
 * reading, and TS_SEQ keeps a request's rows in the sequence they were built.
 */
#include "reports/maintenance/request_analysis/request_history.h"

#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <memory>

namespace reports::maintenance::request_history {

namespace {

namespace rpt = printing::report;

const QString Table = QStringLiteral("MANTEMP_SOLIC");
const QString SessionColumn = QStringLiteral("TS_SESSAO");

// gerar and eachStored both take their key from here, so rows stored under one Params are found
// again by the outputs that get the same scratchKey.
QString sessionOf(const Params& p) {
    return p.scratchKey.isEmpty() ? db::sessionKey() : p.scratchKey;
}

// Qt tells a null QString from an empty one, and a null one can reach the database as NULL; the
// free-text columns go through here so that they hold an empty text instead.
QString varchar(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Codes may come padded from one table and bare from another, so "12 " and "12" have to count as
// the same service.
bool sameCode(const QString& a, const QString& b) {
    return a.trimmed() == b.trimmed();
}

// The requests' company and period; the sector and group bounds pick the requests only.
ReportConditions requestConditions(const Params& p) {
    // readChildren puts these conditions on joins that leave out MANDEFEI, so they may name
    // MANMOVIM columns only. gerar adds the D_SET and D_GRU bounds to its own copy. A missing date
    // goes in as a null QDate.
    ReportConditions c;
    c.company(QStringLiteral("M_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("M_DAB"), p.dat1.value_or(QDate()), p.dat2.value_or(QDate()));
    return c;
}

// Rows grouped by order, so that gerar can look up one request at a time without a query for each.
// The maps may hold orders that gerar did not pick, because the children are read by company and
// period alone; those entries are simply not looked up.
struct Children {
    QHash<qint64, QList<Defect>> defects;
    QHash<qint64, QList<Service>> services;
    QHash<qint64, QList<Executor>> executors;
    QHash<QString, QList<Material>> materials; // "order|vehicle"
};

// Both parts are trimmed because the two sides come from different tables: order "1234 " with
// vehicle "AB01 " gives "1234|AB01". An issue booked on the same order number but for another
// vehicle gets another key and stays off the request.
QString materialKey(const QString& ose, const QString& car) {
    return ose.trimmed() + u'|' + car.trimmed();
}

// The stock issues of the orders (the stock system keeps the number as text).
void readMaterials(db::Database& db, const QStringList& numbers, Children& out) {
    // The numbers are passed as texts to match M_OSE. Sorting by M_MAT within order and vehicle
    // fixes which item lands on which row, since sideBySide places materials by their position in
    // the list.
    inGroups(
        db,
        QStringLiteral("SELECT M_OSE, M_CAR, M_MAT, M_QTD, M_VAL FROM ESTMOVIM WHERE M_OSE IN "),
        QList<QVariant>(numbers.begin(), numbers.end()),
        QStringLiteral(" ORDER BY M_OSE, M_CAR, M_MAT"), [&](db::Query& q) {
            out.materials[materialKey(q.text(0), q.text(1))].append(
                {q.text(2), q.fixed(3), q.fixed(4)});
        });
}

// Every defect, service and executor of the period's requests, read once per table.
Children readChildren(db::Database& db, const Params& p, const QStringList& numbers) {
    Children out;
    const ReportConditions c = requestConditions(p);
    db::Query d(db);
    readForwardOnly(d);
    // The defects are not narrowed by sector or group: a request picked because one defect fits
    // the bounds is still listed with all its defects. D_SEQ sets their order, and so also which
    // type is shown on the request's first row.
    c.prepare(d,
              QStringLiteral("SELECT D_OSE, D_TIP, D_SET, D_GRU, D_DES, D_NAT FROM MANDEFEI JOIN "
                             "MANMOVIM ON M_OSE = D_OSE") +
                  c.where() + QStringLiteral(" ORDER BY D_OSE, D_SEQ"));
    d.exec();
    // A null type becomes -1, because 0 is a real type with its own tag (LAR).
    while (d.next())
        out.defects[d.integer(0)].append(
            {d.isNull(1) ? -1 : int(d.integer(1)), d.text(2), d.text(3), d.text(4), d.text(5)});
    db::Query s(db);
    readForwardOnly(s);
    c.prepare(s, QStringLiteral("SELECT E_OSE, E_SER, E_DES, E_TOL FROM MANSEXEC JOIN MANMOVIM ON "
                                "M_OSE = E_OSE") +
                     c.where() + QStringLiteral(" ORDER BY E_OSE, E_SER"));
    s.exec();
    while (s.next())
        out.services[s.integer(0)].append({s.text(1), s.text(2), s.text(3)});
    db::Query x(db);
    readForwardOnly(x);
    // The sort decides which executor is shown when a service code has several: sideBySide takes
    // the first match, which is the one with the lowest X_DIN, then X_HIN, then X_EXE.
    c.prepare(x, QStringLiteral("SELECT X_OSE, X_SER, X_EXE FROM MANEXECU JOIN MANMOVIM ON M_OSE = "
                                "X_OSE") +
                     c.where() + QStringLiteral(" ORDER BY X_OSE, X_SER, X_DIN, X_HIN, X_EXE"));
    x.exec();
    while (x.next())
        out.executors[x.integer(0)].append({x.text(1), x.text(2)});
    readMaterials(db, numbers, out);
    return out;
}

struct StoredLine {
    BreakdownLine line;
    qint64 seq = 0;
};

// The stored rows in the printed order, each handed over as it is read.
void eachStored(db::Database& db, const Params& p,
                const std::function<void(const StoredLine&)>& each) {
    // Indexed by the number of the SortOrder value, so this list must keep the order of the enum:
    // Date, Vehicle, Driver, Material. TS_SEQ comes last to hold a request's rows together, and in
    // their built order, when two requests share the same date and vehicle. Under Material the
    // item leads, so the rows of one request may be spread over the report.
    static const QString orders[] = {QStringLiteral("TS_SS_DAT, TS_SS_CAR, TS_SEQ"),
                                     QStringLiteral("TS_SS_CAR, TS_SS_DAT, TS_SEQ"),
                                     QStringLiteral("TS_SS_MOT, TS_SS_DAT, TS_SEQ"),
                                     QStringLiteral("TS_MA_MAT, TS_SS_DAT, TS_SEQ")};
    db::Query q(db);
    readForwardOnly(q);
    q.exec(
        QStringLiteral("SELECT TS_SS_DAT, TS_SS_CAR, TS_SS_MOT, TS_SS_OSE, TS_SS_TIP, "
                       "TS_SS_SET, TS_SS_GRU, TS_SS_DES, TS_SS_NAT, TS_SE_SER, TS_SE_DES, "
                       "TS_SE_INI, TS_SE_FIM, TS_SE_EXE, TS_MA_MAT, TS_MA_QTD, TS_MA_VLR, TS_SEQ "
                       "FROM MANTEMP_SOLIC WHERE TS_SESSAO = ? ORDER BY ") +
            orders[int(p.ordem)],
        {sessionOf(p)});
    // One object is reused for the whole run and each field is overwritten for every row. The
    // callback gets a reference to it and must copy what it wants to keep, as storedRows does by
    // appending.
    StoredLine s;
    BreakdownLine& l = s.line;
    while (q.next()) {
        l.dat = q.date(0);
        l.car = q.text(1);
        l.mot = q.text(2);
        l.ose = q.text(3);
        // Mirrors gerar, which stores a type below 0 as NULL.
        l.tip = q.isNull(4) ? -1 : int(q.integer(4));
        l.set = q.text(5);
        l.gru = q.text(6);
        l.des = q.text(7);
        l.nat = q.text(8);
        l.ser = q.text(9);
        l.serDes = q.text(10);
        l.ini = q.text(11);
        l.fim = q.text(12);
        l.exe = q.text(13);
        l.mat = q.text(14);
        l.qtd = q.fixed(15);
        l.vlr = q.fixed(16, 2);
        s.seq = q.integer(17);
        each(s);
    }
}

// Copies the rows into a list for layout, which walks them after its other lookups; writeText
// prints straight from eachStored and holds one row at a time.
QList<StoredLine> storedRows(db::Database& db, const Params& p) {
    QList<StoredLine> out;
    eachStored(db, p, [&out](const StoredLine& s) { out.append(s); });
    return out;
}

// The group a row belongs to in the text report: its request, or the first two characters of its
// stock item.
QString textGroup(const BreakdownLine& l, SortOrder ordem) {
    // Item "12345" belongs to group "12". Rows without an item share the empty group, which is a
    // group like the others here.
    return ordem == SortOrder::Material ? l.mat.left(2).trimmed() : l.ose.trimmed();
}

// The type is the position in the list: 0 gives LAR, 3 gives REV. Anything outside 0 to 5, such as
// the -1 of a request without a type, gives an empty text, and writeText prints three blanks for
// it to keep the columns in place.
QString typeTag(int type) {
    static const QStringList tags = {QStringLiteral("LAR"), QStringLiteral("RET"),
                                     QStringLiteral("SOC"), QStringLiteral("REV"),
                                     QStringLiteral("GAR"), QStringLiteral("REF")};
    return type >= 0 && type < tags.size() ? tags.at(type) : QString();
}

QString natureTag(const QString& nature) {
    const qsizetype i = nature.size() == 1 ? QStringLiteral("PIF").indexOf(nature) : -1;
    return i < 0 ? QString()
                 : QStringList{QStringLiteral("PRO"), QStringLiteral("IMP"), QStringLiteral("PEN")}
                       .at(i);
}

// A null date gives an empty text, which writeText pads to ten characters. layout also uses the
// result as the group key when sorting by date.
QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The plus signs stand under the bars of the headings and of the rows built in writeText, so a
// change to a column width there has to be made here too.
const QString Separator = QStringLiteral(
    "---------------------------------------------------+----------------------------"
    "------------------------------+--------+------------------------------------"
    "------------");

} // namespace

// Puts the lists next to each other by position; a defect, a service and a material on the same
// row need not have anything to do with one another. With 2 defects, 1 service and 4 materials
// there are max(3, 1, 4) = 4 rows: the request with the service and material 0, defect 0 with
// material 1, defect 1 with material 2, and a last row with material 3 alone beside the request's
// own columns.
QList<BreakdownLine> sideBySide(const Request& request, const QList<Defect>& defects,
                                const QList<Service>& services, const QList<Executor>& executors,
                                const QList<Material>& materials) {
    BreakdownLine head;
    head.dat = request.dab;
    head.car = request.car;
    head.mot = request.mot;
    head.ose = request.ose;
    head.tip = defects.isEmpty() ? -1 : defects.first().tip;
    // Starts with the bare request row, so the list is never empty: last() below is valid, and a
    // request without any children still gives one row.
    QList<BreakdownLine> defectLines{head};
    for (const Defect& d : defects) {
        BreakdownLine l = head;
        l.tip = d.tip;
        l.set = d.set;
        l.gru = d.gru;
        l.des = d.des.left(40);
        l.nat = d.nat;
        defectLines.append(l);
    }
    const qsizetype n = std::max({defectLines.size(), services.size(), materials.size()});
    QList<BreakdownLine> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        BreakdownLine l;
        if (i < defectLines.size()) {
            l = defectLines.at(i);
        } else {
            // Past the last defect the row keeps the date, vehicle, driver, order and type of the
            // line before it, since the stored rows are sorted and grouped by those columns. Only
            // the defect's own texts are emptied.
            l = defectLines.last();
            l.set.clear();
            l.gru.clear();
            l.des.clear();
            l.nat.clear();
        }
        if (i < services.size()) {
            const Service& s = services.at(i);
            l.ser = s.ser;
            l.serDes = s.des.left(40);
            // Any mark other than V, blank included, reads as "Troca".
            l.ini = s.tol.trimmed() == u"V" ? QStringLiteral("Verif") : QStringLiteral("Troca");
            const auto e = std::find_if(executors.begin(), executors.end(),
                                        [&](const Executor& x) { return sameCode(x.ser, s.ser); });
            if (e != executors.end())
                l.exe = e->exe;
        }
        if (i < materials.size()) {
            const Material& m = materials.at(i);
            l.mat = m.mat;
            l.qtd = m.qtd.rounded(0);
            // The value uses the quantity as read, not the rounded one stored beside it: 2.4 units
            // at 10.00 are stored as quantity 2 and value 24.00, so the stored quantity times the
            // price need not give the stored value.
            l.vlr = (m.qtd * m.val).rounded(2);
        }
        out.append(l);
    }
    return out;
}

int gerar(db::Database& db, const Params& p, const std::function<void(int, int)>& progress) {
    using namespace reports::text;
    ReportConditions c = requestConditions(p);
    c.range(QStringLiteral("D_SET"), p.set1, p.set2).range(QStringLiteral("D_GRU"), p.gru1, p.gru2);
    db::Query q(db);
    readForwardOnly(q);
    // The join gives one row for each defect that fits the bounds; DISTINCT brings a request with
    // three of them back to one. Being an inner join, it leaves out requests that have no defect.
    c.prepare(q, QStringLiteral("SELECT DISTINCT M_EMP, D_OSE, M_DAB, M_CAR, M_MOT FROM MANMOVIM "
                                "JOIN MANDEFEI ON D_OSE = M_OSE") +
                     c.where() + QStringLiteral(" ORDER BY D_OSE"));
    q.exec();
    // Keeps the order number beside its text form: the number finds the defects, services and
    // executors, the text finds the materials and is what gets stored.
    struct Found {
        qint64 ose;
        Request request;
    };
    QList<Found> requests;
    QStringList numbers;
    while (q.next()) {
        const Request r{q.date(2), q.text(3), q.text(4), QString::number(q.integer(1))};
        // The vehicle and driver bounds are tested here and not in the SQL, so numbers holds just
        // the requests that will be stored, and the stock issues are fetched for those alone.
        if (!withinRange(r.car, p.car1, p.car2) || !withinRange(r.mot, p.mot1, p.mot2))
            continue;
        requests.append({q.integer(1), r});
        numbers.append(r.ose);
    }
    // All reading is done before the transaction opens, which keeps it down to the clearing and
    // the inserts.
    const Children children = readChildren(db, p, numbers);

    const QString scratchKey = sessionOf(p);
    const QString user = p.session.user;
    db::Transaction t(db);
    // Runs even when no request was found, so a period without requests leaves the session with no
    // rows and not with those of the last run.
    db::clearScratch(db, Table, SessionColumn, scratchKey);
    // The values given to ins.add below are matched to these columns by position, so both lists
    // must be changed together.
    db::InsertRows ins(db, Table, {QStringLiteral("TS_SS_USU"), QStringLiteral("TS_SS_DAT"),
                                   QStringLiteral("TS_SS_CAR"), QStringLiteral("TS_SS_MOT"),
                                   QStringLiteral("TS_SS_OSE"), QStringLiteral("TS_SS_TIP"),
                                   QStringLiteral("TS_SS_SET"), QStringLiteral("TS_SS_GRU"),
                                   QStringLiteral("TS_SS_DES"), QStringLiteral("TS_SS_NAT"),
                                   QStringLiteral("TS_SE_SER"), QStringLiteral("TS_SE_DES"),
                                   QStringLiteral("TS_SE_INI"), QStringLiteral("TS_SE_FIM"),
                                   QStringLiteral("TS_SE_EXE"), QStringLiteral("TS_MA_MAT"),
                                   QStringLiteral("TS_MA_QTD"), QStringLiteral("TS_MA_VLR"),
                                   QStringLiteral("TS_SEQ"),    SessionColumn});
    int seq = 0, done = 0;
    for (const Found& f : requests) {
        // Counts from 1 and is called before the request's rows are added: with 3 requests it gets
        // (1, 3), (2, 3) and (3, 3).
        if (progress)
            progress(++done, int(requests.size()));
        const QList<BreakdownLine> lines =
            sideBySide(f.request, children.defects.value(f.ose), children.services.value(f.ose),
                       children.executors.value(f.ose),
                       children.materials.value(materialKey(f.request.ose, f.request.car)));
        for (const BreakdownLine& l : lines) {
            // Codes written padded and texts never NULL, so blank items sort alike on every
            // server.
            ins.add({asChar(user, 10),
                     l.dat,
                     asChar(l.car, 8),
                     asChar(l.mot, 6),
                     asChar(l.ose, 8),
                     l.tip < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(l.tip),
                     asChar(l.set, 2),
                     asChar(l.gru, 2),
                     varchar(l.des),
                     asChar(l.nat, 1),
                     asChar(l.ser, 3),
                     varchar(l.serDes),
                     asChar(l.ini, 5),
                     asChar(l.fim, 5),
                     asChar(l.exe, 6),
                     asChar(l.mat, 10),
                     l.qtd.toVariant(),
                     l.vlr.toVariant(),
                     seq++,
                     scratchKey});
        }
    }
    // The rows still held by ins must go out before the commit to belong to the same transaction.
    ins.flush();
    t.commit();
    // seq started at 0 and went up once for each row added, so it now equals their number; 0 means
    // that nothing was stored.
    return seq;
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("SOLICITACAO DE SERVICO - ANALITICO");
    l.width = 168;
    l.firmLineWidth = 168;
    l.dateLineWidth = 168;
    l.titleLineWidth = 168;
    l.counterStart = 7;
    l.condensed = p.condensed;
    l.rule = Separator;
    l.headings = {
        Separator,
        QStringLiteral("             SOLICITACAO  DE  SERVICO              |                   "
                       "SERVICO   EXECUTADO                    | EXECUT |                "
                       "MATERIAL   APLICADO             "),
        Separator,
        QStringLiteral("DATA         VEICULO    MOTORI   O/S           TIP | SER DESCRICAO       "
                       "                         INICI FINAL | CODIGO | MATERIAL   DESCRICAO    "
                       "                    ") +
            (p.valor ? QStringLiteral("VALOR") : QStringLiteral("QTD"))};
    printing::TextReportWriter w(path, l, progress);
    w.open();
    // Empty until the first row, which keeps "no row yet" apart from the empty group of rows
    // without an item.
    std::optional<QString> group;
    eachStored(db, p, [&](const StoredLine& s) {
        const BreakdownLine& r = s.line;
        const QString key = textGroup(r, p.ordem);
        const bool first = !group || *group != key;
        // The line goes between two groups, so the first one gets none; the headings already end
        // above it.
        if (group && first) {
            w.write(Separator);
            w.add(1);
        }
        group = key;
        QString text;
        // The opening row of a group shows the request and the later rows show defects in the same
        // space. Both forms add up to 50 characters before the bar: 10+3+8+3+6+3+8+6+3 here and
        // 2+1+2+1+40+1+3 below.
        if (first) {
            const QString tag = typeTag(r.tip);
            text = dayText(r.dat).leftJustified(10) + blanks(3) + fit(r.car, 8) + blanks(3) +
                   fit(r.mot, 6) + blanks(3) + fit(r.ose, 8) + blanks(6) +
                   (tag.isEmpty() ? blanks(3) : tag) + QStringLiteral(" | ");
        } else {
            const QString tag = natureTag(r.nat.trimmed());
            text = fit(r.set, 2) + u' ' + fit(r.gru, 2) + u' ' + fit(r.des.left(40), 40) + u' ' +
                   (tag.isEmpty() ? blanks(3) : tag) + QStringLiteral(" | ");
        }
        // The 30 blanks hold the place of the item's description, which the stored rows do not
        // carry. The quantity was rounded to whole units by sideBySide, so dividing the raw number
        // by the scale drops nothing.
        text += fit(r.ser, 3) + u' ' + fit(r.serDes, 40) + u' ' + fit(r.ini, 5) + u' ' +
                fit(r.fim, 5) + QStringLiteral(" | ") + fit(r.exe, 6) + QStringLiteral(" | ") +
                fit(r.mat, 10) + u' ' + blanks(30) + u' ' +
                (p.valor ? decimal2(r.vlr, 10) : inteiro(r.qtd.raw() / Fixed::Scale, 5));
        w.line(text);
    });
    w.finish();
}

// Turns the stored rows into named values and describes the bands that print them. Sums,
// visibility and group keys are worked out here row by row; the band callbacks just read them from
// the row.
LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QList<StoredLine> rows = storedRows(db, p);
    // Services left out by the omission options, and the stock items' descriptions.
    QHash<QString, bool> omitted;
    if (p.omitir) {
        db::Query s(db);
        readForwardOnly(s);
        s.exec(QStringLiteral("SELECT S_COD, S_TIP, S_DE1 FROM MANSERVI"));
        // Every service gets an entry, true when it is to be left out: type T, or a description
        // beginning with REVI. A code missing from the table, or an unfilled map when the option
        // is off, reads as false.
        while (s.next())
            omitted.insert(s.text(0).trimmed(), s.text(1).trimmed() == u"T" ||
                                                    s.text(2).startsWith(QStringLiteral("REVI")));
    }
    QHash<QString, QString> items;
    {
        db::Query m(db);
        readForwardOnly(m);
        m.exec(QStringLiteral("SELECT M_CO, M_DE FROM ESTMATER"));
        while (m.next())
            items.insert(m.text(0).trimmed(), m.text(1));
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Solicitação de Serviços (analitico)");
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height = layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                                            QStringLiteral("SOLICITAÇÃO DE SERVIÇOS (ANALÍTICO)"));
    const QString quantity = p.valor ? QStringLiteral("VALOR") : QStringLiteral("QUANT");
    // The first list spans the columns of the second: 5 + 4 + 3 covers all 12, so a column added
    // below needs its heading's count raised. The column names are those of the row values filled
    // in further down.
    const layout::Grid grid(
        {{QStringLiteral("solicitacao"), QStringLiteral("SOLICITAÇÃO"), 5},
         {QStringLiteral("servico"), QStringLiteral("SERVIÇO EXECUTADO"), 4},
         {QStringLiteral("material"), QStringLiteral("MATERIAL APLICADO"), 3}},
        {{QStringLiteral("TS_SS_DAT"), 66, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SS_CAR"), 58, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SS_MOT"), 62, QStringLiteral("MOTORISTA"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SS_OSE"), 58, QStringLiteral("O/S"), {}, Qt::AlignCenter},
         {QStringLiteral("tipo"), 40, QStringLiteral("TIPO"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SE_SER"), 30, QStringLiteral("COD"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SE_DES"), 230, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
         {QStringLiteral("TS_SE_INI"), 44, QStringLiteral("AÇÃO"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_SE_EXE"), 50, QStringLiteral("EXEC"), {}, Qt::AlignCenter},
         {QStringLiteral("TS_MA_MAT"), 76, QStringLiteral("CODIGO"), {}, Qt::AlignLeft},
         {QStringLiteral("des_mat"), 257, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
         {QStringLiteral("cp10"), 76, quantity}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    constexpr double line = 3.6;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, line + 0.4);
    grid.cells(r.detail, 0.2, line, false);
    // The defect fields take the request's place on the request's later rows.
    struct Place {
        const char* name;
        double x, w;
        Qt::Alignment align;
    };
    // The four widths add up to 284, the same as the five request columns (66+58+62+58+40), so the
    // defect cells cover exactly that stretch. Both sets sit in the band, and beforePrint shows
    // one or the other.
    static const Place defectPlaces[] = {{"TS_SS_SET", 0, 30, Qt::AlignCenter},
                                         {"TS_SS_GRU", 30, 30, Qt::AlignCenter},
                                         {"TS_SS_DES", 60, 184, Qt::AlignLeft | Qt::AlignVCenter},
                                         {"natureza", 244, 40, Qt::AlignCenter}};
    for (const Place& d : defectPlaces)
        r.detail.add(rpt::Item::dataField(QString::fromLatin1(d.name),
                                          {rpt::px(d.x), 0.2, rpt::px(d.w), line},
                                          QString::fromLatin1(d.name))
                         .pointSize(7)
                         .align(d.align));
    r.detail.add(rpt::Item::hline(QStringLiteral("topo"), 0, 0, width));
    static const QStringList requestFields = {
        QStringLiteral("TS_SS_DAT"), QStringLiteral("TS_SS_CAR"), QStringLiteral("TS_SS_MOT"),
        QStringLiteral("TS_SS_OSE"), QStringLiteral("tipo")};
    static const QStringList defectFields = {
        QStringLiteral("TS_SS_SET"), QStringLiteral("TS_SS_GRU"), QStringLiteral("TS_SS_DES"),
        QStringLiteral("natureza")};
    static const QStringList serviceFields = {
        QStringLiteral("TS_SE_SER"), QStringLiteral("TS_SE_DES"), QStringLiteral("TS_SE_INI"),
        QStringLiteral("TS_SE_EXE")};
    // Captures nothing and reads static lists, so it stays valid after layout has returned. cp10
    // is hidden when the quantity rounds to zero, also when the report shows values.
    r.detail.beforePrint = [](rpt::BandEvent& ev) {
        const bool request = ev.value(QStringLiteral("pedido")).toBool();
        for (const QString& f : requestFields)
            ev.setVisible(f, request);
        for (const QString& f : defectFields)
            ev.setVisible(f, !request);
        const bool service = ev.value(QStringLiteral("servico")).toBool();
        for (const QString& f : serviceFields)
            ev.setVisible(f, service);
        ev.setVisible(QStringLiteral("topo"), ev.value(QStringLiteral("topo")).toBool());
        ev.setVisible(QStringLiteral("cp10"), ev.value(QStringLiteral("mostra_qtd")).toBool());
    };

    const auto amount = [&p](const BreakdownLine& l) { return p.valor ? l.vlr : l.qtd; };
    const auto shown = [&p](Fixed v) { return p.valor ? valor(v, 0) : milhar(v, 0); };
    const auto groupKey = [&p](const BreakdownLine& l) {
        switch (p.ordem) {
        case SortOrder::Date:
            return dayText(l.dat);
        case SortOrder::Vehicle:
            return l.car.trimmed();
        case SortOrder::Driver:
            return l.mot.trimmed();
        case SortOrder::Material:
            break;
        }
        return l.mat.left(2).trimmed();
    };
    // The groups rely on the rows arriving sorted by the same column that groupKey uses, as
    // eachStored delivers them; otherwise one group would break into several.
    if (p.subtotal) {
        rpt::Group g;
        g.name = QStringLiteral("QRGroup1");
        g.key = [](const rpt::Row& row) { return rpt::rowValue(row, QStringLiteral("grupo")); };
        g.header = rpt::Band(QStringLiteral("QRGroup1"), rpt::BandKind::GroupHeader, 0);
        g.footer = rpt::Band(QStringLiteral("sub_total"), rpt::BandKind::GroupFooter, 5);
        g.footer.add(rpt::Item::label(QStringLiteral("sub_rot"), {width - 70, 0.5, 40, 4},
                                      QStringLiteral("SUBTOTAL"))
                         .bold()
                         .pointSize(7)
                         .align(Qt::AlignRight | Qt::AlignVCenter));
        g.footer.add(rpt::Item::label(QStringLiteral("sub1"), {width - 30, 0.5, 30, 4}, {})
                         .bold()
                         .pointSize(7)
                         .align(Qt::AlignRight | Qt::AlignVCenter));
        // soma is a running sum, so the group's last row holds the full subtotal. A subtotal of
        // zero or less prints no footer.
        g.footer.beforePrint = [](rpt::BandEvent& ev) {
            ev.print = ev.value(QStringLiteral("positivo")).toBool();
            ev.setText(QStringLiteral("sub1"), ev.value(QStringLiteral("soma")).toString());
        };
        r.groups.append(g);
    }

    QList<rpt::Row> out;
    Fixed total, subtotal;
    std::optional<QString> lastRequest, lastMaterial, lastGroup;
    for (const StoredLine& s : rows) {
        const BreakdownLine& l = s.line;
        const bool opensRequest = !lastRequest || *lastRequest != l.ose.trimmed();
        lastRequest = l.ose.trimmed();
        const bool blankItem = l.mat.trimmed().isEmpty();
        bool service = true;
        // A row whose service is left out stays when it carries a stock item: its service cells
        // are hidden and its amount still counts. Without an item it is dropped before the sums.
        if (p.omitir && omitted.value(l.ser.trimmed())) {
            service = false;
            if (blankItem)
                continue;
        }
        bool request = opensRequest, top = opensRequest;
        // Sorted by item, neighbouring rows may belong to different requests, so each row shows
        // its request columns and the rule is drawn where the first two characters of the item
        // change, as from "12" to "13". Rows without an item are left out.
        if (p.ordem == SortOrder::Material) {
            if (blankItem)
                continue;
            request = true;
            top = !lastMaterial || *lastMaterial != l.mat.left(2).trimmed();
            lastMaterial = l.mat.left(2).trimmed();
        }
        const QString key = groupKey(l);
        // The subtotal starts again when the key changes, while the total runs on: 10 and 5 in one
        // group and 7 in the next give soma 10, 15, 7 and a total of 22.
        if (!lastGroup || *lastGroup != key)
            subtotal = Fixed();
        lastGroup = key;
        subtotal += amount(l);
        total += amount(l);
        const QString tag = typeTag(l.tip);
        const QString nat = natureTag(l.nat.trimmed());
        out.append({{QStringLiteral("grupo"), key},
                    {QStringLiteral("pedido"), request},
                    {QStringLiteral("topo"), top},
                    {QStringLiteral("servico"), service},
                    {QStringLiteral("mostra_qtd"), !l.qtd.rounded(0).isZero()},
                    {QStringLiteral("soma"), shown(subtotal)},
                    {QStringLiteral("positivo"), subtotal > Fixed()},
                    {QStringLiteral("TS_SS_DAT"), dayText(l.dat)},
                    {QStringLiteral("TS_SS_CAR"), l.car.trimmed()},
                    {QStringLiteral("TS_SS_MOT"), l.mot},
                    {QStringLiteral("TS_SS_OSE"), l.ose},
                    {QStringLiteral("tipo"), tag},
                    {QStringLiteral("TS_SS_SET"), l.set},
                    {QStringLiteral("TS_SS_GRU"), l.gru},
                    {QStringLiteral("TS_SS_DES"), l.des},
                    {QStringLiteral("natureza"), nat.isEmpty() ? QStringLiteral(" ") : nat},
                    {QStringLiteral("TS_SE_SER"), l.ser},
                    {QStringLiteral("TS_SE_DES"), l.serDes},
                    {QStringLiteral("TS_SE_INI"), l.ini},
                    {QStringLiteral("TS_SE_EXE"), l.exe},
                    {QStringLiteral("TS_MA_MAT"), l.mat},
                    {QStringLiteral("des_mat"),
                     blankItem ? QStringLiteral(" ") : items.value(l.mat.trimmed())},
                    {QStringLiteral("cp10"), shown(amount(l))}});
    }

    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 6);
    r.summary.add(rpt::Item::label(QStringLiteral("total_rot"), {width - 70, 1, 40, 4.5},
                                   QStringLiteral("TOTAL"))
                      .bold()
                      .pointSize(8)
                      .align(Qt::AlignRight | Qt::AlignVCenter));
    // The total is written into the label as a fixed text, so this has to come after the loop that
    // adds it up.
    r.summary.add(rpt::Item::label(QStringLiteral("sub2"), {width - 30, 1, 30, 4.5}, shown(total))
                      .bold()
                      .pointSize(8)
                      .align(Qt::AlignRight | Qt::AlignVCenter));
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::request_history
