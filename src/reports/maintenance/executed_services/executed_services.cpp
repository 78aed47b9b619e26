/*
 * Produces the report of executed services in two forms from the same selected rows: a fixed-width
 * text file and a graphic layout. SQL conditions narrow the rows by period and, depending on the
 * chosen order, by code ranges; row tests in memory then apply the remaining filters. The text
 * form writes rows as they are read while accumulating per-service and per-chassis figures, which
 * the summaries need once the reading is over. The graphic form first collects compact rows and a
 * text pool, then looks up material cost for the collected orders and hands the shared data to a
 * hook that fills the detail band.
 */
#include "reports/maintenance/executed_services/executed_services.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "registry/shared/vehicle_code.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace reports::maintenance::executed_services {

namespace {

namespace rpt = printing::report;

constexpr int Width = 130;
// Longest line written, a little over the ruled width. A detail line reaches 102 characters before
// the executor, then 6 + 1 for its code and 21 for its name, which makes 130; a longer number can
// push the rest to the right, and the cut at 132 bounds that.
constexpr int Buffer = 132;

// Inner joins: an executed service without its order or without its row in MANSERVI appears in
// neither form of the report. The aliases M, E and S are the ones used by the select list, the
// conditions and the ordering.
const QString From = QStringLiteral(
    " FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = E.E_SER");

// The company scope and the pre-filters of the chosen order.
ReportConditions conditions(const Params& p) {
    // Conditions may name columns of M and E only. The subquery in executorsOf joins just those
    // two tables, so a condition on an S column would make that query fail; sector, group and
    // service ranges are therefore tested in passesRowTests.
    ReportConditions c;
    c.company(QStringLiteral("M.M_EMP"), p.session.company, p.consolidar);
    const auto period = [&] {
        c.range(QStringLiteral("E.E_DFI"), p.dat1 ? QVariant(*p.dat1) : QVariant(),
                p.dat2 ? QVariant(*p.dat2) : QVariant());
    };
    // Vehicle codes are stored blank-filled to 8: bounds compare so on every server.
    const auto codes = [&](const char* column, const QString& lower, const QString& upper) {
        const bool vehicle = QLatin1String(column) == QLatin1String("M.M_CAR");
        // An empty vehicle bound stays empty instead of being padded, so a missing bound never
        // becomes a code of eight blanks. Other codes are just trimmed.
        const auto bound = [vehicle](const QString& v) {
            return vehicle && !v.trimmed().isEmpty() ? registry::padVehicleCode(v) : v.trimmed();
        };
        c.range(QString::fromLatin1(column), bound(lower), bound(upper));
    };
    // The period applies in all five orders, which is why passesRowTests has no date test. The
    // code ranges vary: by date, for example, a vehicle range is not part of the SQL and is left
    // wholly to the row tests.
    switch (p.tipo) {
    case SortOrder::Date:
        period();
        break;
    case SortOrder::Vehicle:
        codes("M.M_CAR", p.car1, p.car2);
        period();
        break;
    case SortOrder::Driver:
        codes("M.M_MOT", p.mot1, p.mot2);
        period();
        break;
    case SortOrder::Line:
        codes("M.M_LIN", p.lin1, p.lin2);
        period();
        break;
    case SortOrder::WorkOrder:
        period();
        codes("M.M_CAR", p.car1, p.car2);
        codes("M.M_MOT", p.mot1, p.mot2);
        codes("M.M_LIN", p.lin1, p.lin2);
        break;
    }
    return c;
}

// Dates without a value come first on every server; the order number and service end the list
// so that rows the chosen columns leave tied always come in one order.
QString ordering(const Params& p) {
    // Servers differ on where NULL sorts, so a 0/1 key goes before the date: a missing date yields
    // 0 and precedes any real date, which yields 1.
    const QString dfi = QStringLiteral("CASE WHEN E.E_DFI IS NULL THEN 0 ELSE 1 END, E.E_DFI");
    const QString din = QStringLiteral("CASE WHEN E.E_DIN IS NULL THEN 0 ELSE 1 END, E.E_DIN");
    QString columns;
    switch (p.tipo) {
    case SortOrder::Date:
        columns = dfi + QStringLiteral(", M.M_CAR");
        break;
    case SortOrder::Vehicle:
        columns = QStringLiteral("M.M_CAR, ") + dfi;
        break;
    case SortOrder::Driver:
        columns = QStringLiteral("M.M_MOT, ") + dfi;
        break;
    case SortOrder::Line:
        columns = QStringLiteral("M.M_LIN, ") + dfi;
        break;
    case SortOrder::WorkOrder:
        columns = QStringLiteral("M.M_OSE, ") + din + QStringLiteral(", ") + dfi;
        break;
    }
    // Unless companies are consolidated, the company leads the sort. The trailing order number
    // also keeps an order's rows together inside a tie: two orders closed on the same day for the
    // same vehicle would otherwise mix their services, and both outputs start a new block whenever
    // the number changes.
    return QStringLiteral(" ORDER BY ") + (p.consolidar ? QString() : QStringLiteral("M.M_EMP, ")) +
           columns + QStringLiteral(", M.M_OSE, E.E_SER");
}

// Executors of the selected orders, in the order read: the order's rows as (service, executor).
struct ServiceExecutor {
    QString service, code;
};
using Executors = QHash<qint64, QList<ServiceExecutor>>;

// Uses the same SQL conditions as the main query but not the row tests, so the result can hold
// orders that are never printed. An order without executors has no entry, which callers must allow
// for. Sorting by executor within a service decides which one counts as the service's own, since
// the first match is taken.
Executors executorsOf(db::Database& db, const Params& p) {
    const ReportConditions c = conditions(p);
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT X.X_OSE, X.X_SER, X.X_EXE FROM MANEXECU X WHERE X.X_OSE "
                                "IN (SELECT M.M_OSE FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = "
                                "M.M_OSE") +
                     c.where() + QStringLiteral(") ORDER BY X.X_OSE, X.X_SER, X.X_EXE"));
    q.exec();
    Executors out;
    // A year of orders names the same few services and mechanics again and again: each text is
    // kept once.
    QSet<QString> texts;
    // QString shares its data on copy, so returning the string already in the set makes equal
    // texts use one buffer.
    const auto kept = [&texts](const QString& text) {
        auto it = texts.constFind(text);
        if (it == texts.cend())
            it = texts.insert(text);
        return *it;
    };
    while (q.next())
        out[q.integer(0)].append({kept(q.text(1)), kept(q.text(2))});
    return out;
}

// Column 1 by the code in column 0, from the first row holding each code (the rows come in
// company order where several companies hold a code).
QHash<QString, QString> firstPerCode(db::Database& db, const QString& sql) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(sql);
    QHash<QString, QString> out;
    while (q.next()) {
        // Keys are trimmed, so lookups must trim their code too; a blank-filled code would find
        // nothing.
        const QString code = q.text(0).trimmed();
        if (!out.contains(code))
            out.insert(code, q.text(1));
    }
    return out;
}

QHash<QString, QString> employeeNames(db::Database& db) {
    return firstPerCode(db, QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI ORDER BY FP_EMP"));
}

QHash<QString, QString> vehicleChassis(db::Database& db) {
    return firstPerCode(db, QStringLiteral("SELECT C_COD, C_CMA FROM MANCARRO ORDER BY C_EMP"));
}

QString dateText(const QDate& date) {
    return generic::texto_data(date);
}

// The per-service accumulator, in order of first appearance.
struct Tally {
    QString set, gru;
    qint64 count = 0;
    Fixed km;
};

// Totals gathered while the detail is read. Services and chassis are counted apart because a
// chassis figure needs the vehicle's chassis code, which the caller has to look up first. `order`
// holds each service key once, in step with `services`.
struct Accumulators {
    QList<QString> order;
    QHash<QString, Tally> services;
    QHash<QString, Tally> chassis;

    void add(const ExecutedLine& l) {
        const QString code = l.E_SER.trimmed();
        auto it = services.find(code);
        if (it == services.end()) {
            order.append(code);
            // Sector and group are taken from the service's first row and kept; later rows with
            // the same code add only to the count and km. sumWhere regroups by these two fields.
            it = services.insert(code, {l.S_SET.trimmed(), l.S_GRU.trimmed(), 0, {}});
        }
        ++it->count;
        it->km += l.E_HKM;
    }
    void addChassis(const QString& cma, Fixed km) {
        // The subscript creates an empty tally for a chassis seen for the first time. Its sector
        // and group stay blank, as the chassis summary reads only the figures.
        Tally& t = chassis[cma.trimmed()];
        ++t.count;
        t.km += km;
    }
};

// `kind` counts from 1: 1 is the detail, 2 the services, 3 the groups, 4 the sectors and 5 the
// chassis. The positions follow the column widths used when lines are built, so a change of width
// there needs the same change here; the detail's description, for instance, starts after 22 + 3 +
// 1 characters, at position 27.
const QStringList& headings(int kind) {
    using namespace reports::text;
    static const QList<QStringList> all = {
        {placed({{"VEICULO", 1},
                 {"ORD/SERV", 10},
                 {"TIP", 19},
                 {"SER", 23},
                 {"DESCRICAO", 27},
                 {"DATA INICI", 58},
                 {"HO.IN", 69},
                 {"DATA FINAL", 75},
                 {"HO.FI", 86},
                 {"KM", 100},
                 {"EXECUTANTE", 103}})},
        {placed({{"SETOR", 1},
                 {"GRUPO", 7},
                 {"SERV", 13},
                 {"DESCRICAO", 18},
                 {"EXECUCOES", 65},
                 {"KM TOTAL", 80},
                 {"MEDIA KM", 95}})},
        {placed({{"GRUPO", 1},
                 {"DESCRICAO", 10},
                 {"EXECUCOES", 65},
                 {"KM TOTAL", 80},
                 {"MEDIA KM", 95}})},
        {placed({{"SETOR", 1},
                 {"DESCRICAO", 10},
                 {"EXECUCOES", 65},
                 {"KM TOTAL", 80},
                 {"MEDIA KM", 95}})},
        {placed({{"CHASSI", 1},
                 {"DESCRICAO", 10},
                 {"EXECUCOES", 65},
                 {"KM TOTAL", 80},
                 {"MEDIA KM", 95}})},
    };
    return all.at(kind - 1);
}

// One entry of a summary's catalogue: its 67-character text, and its figures when it had
// executions.
struct Entry {
    QString text;
    std::optional<Tally> tally;
};

QString figures(qint64 count, Fixed km) {
    using namespace reports::text;
    // Count, km and average km per execution. The average is left off when there is no km or no
    // execution, which also keeps the division away from zero: 4 executions and 1000 km give 250.
    QString s = milhar(Fixed::fromInt(count), 3) + blanks(5) + milhar1(km, 12) + blanks(3);
    if (count > 0 && km > Fixed())
        s += milhar1(km / Fixed::fromInt(count), 12);
    return s;
}

// A summary on pages of its own: the header without a form feed before it, one line per entry
// with executions, the page test before each printed line (or after each entry read when
// `testEveryEntry`), and the totals when there were executions and km.
void summary(printing::TextReportWriter& w, int kind, const QList<Entry>& entries,
             bool testEveryEntry) {
    using namespace reports::text;
    w.headerWithoutBreak(headings(kind));
    qint64 count = 0;
    Fixed km;
    for (const Entry& e : entries) {
        if (testEveryEntry)
            w.breakIfFull();
        if (!e.tally)
            continue;
        if (!testEveryEntry)
            w.breakIfFull();
        w.write((e.text + figures(e.tally->count, e.tally->km)).left(Buffer));
        w.add(1);
        count += e.tally->count;
        km += e.tally->km;
    }
    // The total's average is worked out from the summed count and km, not from the averages above
    // it. Entries with 1 execution of 100 km and 3 of 900 km total 4 and 1000, so the line shows
    // 250, not the 200 that averaging 100 and 300 would give.
    if (count > 0 && km > Fixed()) {
        w.write(QString(Width, u'-'));
        w.write((fit(QStringLiteral("TOTAL"), 67) + figures(count, km)).left(Buffer));
        w.write(QString(Width, u'-'));
    }
}

// The rows of the catalogue tables the summaries read, in code order.
struct CatalogueRow {
    QString code, a, b, c;
};
// `sql` selects the code and up to three more columns; only those are read.
QList<CatalogueRow> catalogue(db::Database& db, const QString& sql, int columns) {
    db::Query q(db);
    readForwardOnly(q);
    q.exec(sql);
    QList<CatalogueRow> out;
    const auto column = [&](int i) { return i < columns ? q.text(i) : QString(); };
    while (q.next())
        out.append({column(0), column(1), column(2), column(3)});
    return out;
}

// Adds up the services of one group or sector from the per-service tallies, without another query.
// The result is empty when no executed service belongs to the code, which differs from a tally of
// zero: summary() skips the entry altogether.
std::optional<Tally> sumWhere(const Accumulators& acc, const QString& code, bool bySector) {
    std::optional<Tally> t;
    for (const QString& s : acc.order) {
        const Tally& row = acc.services.value(s);
        if ((bySector ? row.set : row.gru) != code.trimmed())
            continue;
        if (!t)
            t = Tally{};
        t->count += row.count;
        t->km += row.km;
    }
    return t;
}

// Runs after all detail rows have been accumulated. Each summary walks its catalogue table in code
// order and attaches the figures found, so an executed code that is absent from the catalogue gets
// no line there, and the totals of two summaries can differ.
void summaries(db::Database& db, printing::TextReportWriter& w, const Params& p,
               const Accumulators& acc) {
    using namespace reports::text;
    if (p.resumo1) {
        QList<Entry> entries;
        for (const CatalogueRow& r :
             catalogue(db,
                       QStringLiteral("SELECT S_COD, S_SET, S_GRU, S_DE1 FROM MANSERVI "
                                      "ORDER BY S_COD"),
                       4)) {
            const auto it = acc.services.constFind(r.code.trimmed());
            // The pieces add up to the 67 characters that figures() is appended to: 2 + 4 + 2 + 4
            // + 3 + 2 + 40 + 10. The other summaries reach the same width with 2 + 4 + 40 + 21 and
            // 3 + 3 + 40 + 21, and the TOTAL label is fitted to 67, so the numbers line up.
            entries.append(
                {fit(r.a, 2) + blanks(4) + fit(r.b, 2) + blanks(4) + fit(r.code, 3) + blanks(2) +
                     fit(r.c, 40) + blanks(10),
                 it == acc.services.constEnd() ? std::nullopt : std::optional<Tally>(*it)});
        }
        summary(w, 2, entries, false);
    }
    // Groups and sectors share one line format; `bySector` selects which field of the tally is
    // compared with the catalogue code.
    const auto byCatalogue = [&](int kind, const QString& sql, bool bySector) {
        QList<Entry> entries;
        for (const CatalogueRow& r : catalogue(db, sql, 2))
            entries.append({fit(r.code, 2) + blanks(4) + fit(r.a, 40) + blanks(21),
                            sumWhere(acc, r.code, bySector)});
        summary(w, kind, entries, false);
    };
    if (p.resumo2)
        byCatalogue(3, QStringLiteral("SELECT G_CO, G_DE FROM MANGRUPO ORDER BY G_CO"), false);
    if (p.resumo3)
        byCatalogue(4, QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR ORDER BY S_CO"), true);
    if (p.resumo4) {
        QList<Entry> entries;
        for (const CatalogueRow& r : catalogue(
                 db, QStringLiteral("SELECT C_CO, C_MA, C_MO FROM MANCHASS ORDER BY C_CO"), 3)) {
            const auto it = acc.chassis.constFind(r.code.trimmed());
            entries.append(
                {fit(r.code, 3) + blanks(3) + fit(r.a + u' ' + r.b, 40) + blanks(21),
                 it == acc.chassis.constEnd() ? std::nullopt : std::optional<Tally>(*it)});
        }
        summary(w, 5, entries, true);
    }
}

} // namespace

// Codes outside 0 to 5 give a single blank, including the -1 that forEachSelected stores for a
// NULL type.
QString orderTypeText(int E_TIP) {
    static const char* const texts[] = {"Lar", "Ret", "Soc", "Rev", "Gar", "Ref"};
    return E_TIP >= 0 && E_TIP < 6 ? QString::fromLatin1(texts[E_TIP]) : QStringLiteral(" ");
}

// Decides in memory whether a row is printed, for both outputs. A service type other than N, R or
// T passes whatever the three options say. The vehicle, driver and line ranges are tested here
// even when the SQL has already applied them, because that depends on the chosen order.
bool passesRowTests(const ExecutedLine& l, const Params& p) {
    const QString tip = l.S_TIP.trimmed();
    if ((!p.t1 && tip == u"N") || (!p.t2 && tip == u"R") || (!p.t3 && tip == u"T"))
        return false;
    // Unbounded ranges, the usual case, pass every row without a look at its value.
    const auto within = [](const QString& value, const QString& lower, const QString& upper) {
        return (lower.isEmpty() && upper.isEmpty()) || withinRange(value, lower, upper);
    };
    return within(l.M_CAR, p.car1, p.car2) && within(l.M_MOT, p.mot1, p.mot2) &&
           within(l.M_LIN, p.lin1, p.lin2) && within(l.S_SET, p.set1, p.set2) &&
           within(l.S_GRU, p.gru1, p.gru2) && within(l.E_SER, p.ser1, p.ser2);
}

// Streams the selected rows to the callback in report order, without the row tests, which each
// caller applies itself. The reads go by position, so a column added to the SELECT must keep the
// numbers below in step.
void forEachSelected(db::Database& db, const Params& p,
                     const std::function<void(ExecutedLine&)>& each) {
    const ReportConditions c = conditions(p);
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT M.M_EMP, M.M_OSE, M.M_CAR, M.M_MOT, M.M_LIN, E.E_SER, "
                                "E.E_DES, E.E_TIP, E.E_DIN, E.E_HIN, E.E_DFI, E.E_HFI, E.E_HKM, "
                                "E.E_TOL, S.S_TIP, S.S_SET, S.S_GRU") +
                     From + c.where() + ordering(p));
    q.exec();
    // One record is reused for the whole read and overwritten by the next row. A callback must
    // copy what it wants to keep, as a stored reference would change under it.
    ExecutedLine l;
    while (q.next()) {
        l.M_EMP = q.text(0);
        l.M_OSE = q.integer(1);
        l.M_CAR = q.text(2);
        l.M_MOT = q.text(3);
        l.M_LIN = q.text(4);
        l.E_SER = q.text(5);
        l.E_DES = q.text(6);
        // -1 keeps a NULL type apart from type 0, which prints as "Lar".
        l.E_TIP = q.isNull(7) ? -1 : int(q.integer(7));
        l.E_DIN = q.date(8);
        l.E_HIN = q.text(9);
        l.E_DFI = q.date(10);
        l.E_HFI = q.text(11);
        l.E_HKM = q.fixed(12);
        l.E_TOL = q.text(13);
        l.S_TIP = q.text(14);
        l.S_SET = q.text(15);
        l.S_GRU = q.text(16);
        each(l);
    }
}

// Loads the lookups first, then writes rows while reading them, so the detail is never held in
// memory as a whole. With `resumo` set the same rows are walked to fill the accumulators, but
// detail lines and the general totals are not written. Summaries follow the read because they
// depend on its complete figures, and finish() comes last.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const Executors executors = executorsOf(db, p);
    const QHash<QString, QString> names = employeeNames(db);
    const QHash<QString, QString> chassis =
        p.resumo4 ? vehicleChassis(db) : QHash<QString, QString>();

    printing::TextReportWriter::Layout layout;
    layout.title = QStringLiteral("SERVICOS EXECUTADOS");
    layout.width = Width;
    layout.headings = headings(1);
    layout.condensed = p.condensed;
    printing::TextReportWriter w(path, layout, progress);
    if (p.resumo)
        w.openBare();
    else
        w.open();

    Accumulators acc;
    qint64 services = 0, orders = 0;
    std::optional<qint64> last;
    // Each line built in one string kept for the next row.
    QString line;
    QStringList lines;
    forEachSelected(db, p, [&](const ExecutedLine& l) {
        if (!passesRowTests(l, p))
            return;
        // Truncating keeps the allocated buffer, so the next row is usually built without a new
        // allocation.
        line.truncate(0);
        // An empty `last` differs from any number, so the first printed row always opens a block.
        // It is updated only for rows that passed the tests; a rejected row of another order does
        // not split a block.
        if (l.M_OSE != last) {
            ++orders;
            last = l.M_OSE;
            appendColumn(line, l.M_CAR, 8);
            appendColumn(line, QString::number(l.M_OSE), 8);
            appendColumn(line, orderTypeText(l.E_TIP), 3);
        } else {
            // Stands in for vehicle, order and type on further rows of the order: 8 + 8 + 3
            // characters and one blank after each, 22 in all.
            appendBlanks(line, 22);
        }
        appendColumn(line, l.E_SER, 3);
        appendColumn(line, l.E_DES, 30);
        appendColumn(line, dateText(l.E_DIN), 10);
        appendColumn(line, l.E_HIN, 5);
        appendColumn(line, dateText(l.E_DFI), 10);
        appendColumn(line, l.E_HFI, 5);
        appendMilhar1(line, l.E_HKM, 10);
        line += u' ';
        if (!p.resumo) {
            // The service's own executor, else every executor of the order on lines of its own.
            const auto found = executors.constFind(l.M_OSE);
            // Both sides are trimmed, because either table may hold the service code blank-filled.
            // When several executors did the same service, the first by code is printed.
            const QStringView service = QStringView(l.E_SER).trimmed();
            const ServiceExecutor* own = nullptr;
            if (found != executors.cend())
                for (const ServiceExecutor& e : *found)
                    if (QStringView(e.service).trimmed() == service) {
                        own = &e;
                        break;
                    }
            if (own) {
                // A code without an employee row is still printed, with a blank name. The graphic
                // layout differs here: it leaves such an executor out.
                appendColumn(line, own->code, 6);
                appendFit(line, names.value(own->code.trimmed()), 10);
                line.truncate(Buffer);
                w.line(line);
            } else if (found == executors.cend() || found->isEmpty()) {
                // With no executor recorded for the order, the service line is still printed,
                // ending after the km.
                line.truncate(Buffer);
                w.line(line);
            } else {
                lines.clear();
                // The first executor completes the service's own line; after that the line
                // restarts as 102 blanks, the width of everything before the executor column. A
                // service with three executors thus takes three lines but counts once in the
                // totals.
                for (const ServiceExecutor& e : *found) {
                    appendColumn(line, e.code, 6);
                    appendFit(line, names.value(e.code.trimmed()), 21);
                    lines << line.left(Buffer);
                    line = blanks(102);
                }
                w.lines(lines);
            }
        }
        ++services;
        acc.add(l);
        if (p.resumo4) {
            // A vehicle without a row in MANCARRO adds nothing to the chassis summary, though its
            // service still counts in the others.
            const auto it = chassis.constFind(l.M_CAR.trimmed());
            if (it != chassis.constEnd())
                acc.addChassis(*it, l.E_HKM);
        }
    });

    if (services > 0 && !p.resumo) {
        w.write(QString(Width, u'-'));
        w.write(QStringLiteral("TOTAL DE O/S ") + QString::number(orders) + blanks(11) +
                QStringLiteral("TOTAL DE SERVICOS ") + QString::number(services));
        w.write(QString(Width, u'-'));
    }
    if (p.resumo)
        w.setPage(0);
    summaries(db, w, p, acc);
    w.finish();
}

// ---- the graphic layout

namespace {

// Heights in design pixels: one executor line, and what the band adds to the memos.
constexpr double ExecutorLine = 13;
// With one executor the band is 13 + 5 = 18 design pixels high. The hook recomputes the height for
// each row from the number of executor lines.
constexpr double BandMargin = 5;

// The two heading rows: groups above, columns below. The group spans 3, 2, 2, 2, 1, 2 and 2 add up
// to the 14 columns, and the column widths repeat the list in edges(), so a change to one list
// must be made in the other or headings and cells drift apart.
const layout::Grid& grid() {
    using layout::ReportColumn;
    static const layout::Grid g(
        {{QStringLiteral("identificacao"), QStringLiteral("IDENTIFICAÇÃO"), 3},
         {QStringLiteral("servico"), QStringLiteral("SERVIÇO EXECUTADO"), 2},
         {QStringLiteral("abertura"), QStringLiteral("ABERTURA"), 2},
         {QStringLiteral("fechamento"), QStringLiteral("FECHAMENTO"), 2},
         {QStringLiteral("custo"), QStringLiteral("CUSTO"), 1},
         {QString(), QString(), 2},
         {QStringLiteral("executante"), QStringLiteral("EXECUTANTE"), 2}},
        {{QStringLiteral("M_CAR"), 60, QStringLiteral("VEÍCULO")},
         {QStringLiteral("M_OSE"), 55, QStringLiteral("O/S")},
         {QStringLiteral("tipo"), 30, QStringLiteral("TIP")},
         {QStringLiteral("E_SER"), 30, QStringLiteral("COD")},
         {QStringLiteral("E_DES"), 230, QStringLiteral("DESCRIÇÃO")},
         {QStringLiteral("E_DIN"), 65, QStringLiteral("DATA")},
         {QStringLiteral("E_HIN"), 40, QStringLiteral("HORA")},
         {QStringLiteral("E_DFI"), 65, QStringLiteral("DATA")},
         {QStringLiteral("E_HFI"), 40, QStringLiteral("HORA")},
         {QStringLiteral("cm"), 70, QStringLiteral("MATERIAL")},
         {QStringLiteral("E_HKM"), 65, QStringLiteral("KM")},
         {QStringLiteral("ck"), 60, QStringLiteral("CUSTO/KM")},
         {QStringLiteral("exe1"), 50, QStringLiteral("REG")},
         {QStringLiteral("exe2"), 180, QStringLiteral("NOME")}});
    return g;
}

// Left edges (design pixels) of the detail's columns, in grid order.
const QList<double>& edges() {
    // Holds 15 values for 14 columns: the running sum 0, 60, 115, 145 and so on, then the right
    // edge, 1040. The extra value lets the width of column n be read as edge n + 1 less edge n,
    // including for the last column.
    static const QList<double> e = [] {
        const QList<double> widths = {60, 55, 30, 30, 230, 65, 40, 65, 40, 70, 65, 60, 50, 180};
        QList<double> out;
        double x = 0;
        for (double w : widths) {
            out << x;
            x += w;
        }
        out << x;
        return out;
    }();
    return e;
}

// The texts of the printed rows, each kept once: a year of services repeats its vehicles,
// services, descriptions, hours and days over and over, and a row then holds no text of
// its own (nor memory to give back one by one at the end).
class TextPool {
public:
    // A column's text, compared first with that column's text before: rows in order often
    // repeat it.
    enum Column { Vehicle, Service, Description, Start, End, Columns };
    // A shortcut before the hash lookup. It returns the same index that the plain add() would, so
    // the column changes the speed and not the result; equal texts from different columns share
    // one entry.
    int add(const QString& text, Column column) {
        Last& last = last_[column];
        if (last.at >= 0 && last.text == text)
            return last.at;
        last = {text, add(text)};
        return last.at;
    }
    // Texts are only appended, so an index once given stays valid for the pool's life.
    int add(const QString& text) {
        const auto it = index_.constFind(text);
        if (it != index_.cend())
            return *it;
        const int at = int(texts_.size());
        texts_.append(text);
        index_.insert(text, at);
        return at;
    }
    // The index must come from add() on this pool. The reference should not be held across another
    // add(), which may move the list's storage.
    const QString& at(int i) const { return texts_.at(i); }

private:
    QStringList texts_;
    QHash<QString, int> index_;
    struct Last {
        QString text;
        int at = -1;
    };
    Last last_[Columns];
};

// A printed row as the layout keeps it: its cells' texts in the pool, read once; the rest of the
// row (the columns the row tests read) is left behind.
struct Printed {
    Fixed km;
    int order = 0; // in LayoutRows::orders
    int car = 0, ser = 0, des = 0, din = 0, hin = 0, dfi = 0, hfi = 0;
    int tip = -1;
    bool verification = false; // E_TOL "V"
    bool first = false;        // the first row of an order's block: a rule above it
};

// The executors of an order as the layout prints them; executors without an employee row are
// left out.
struct OrderExecutors {
    struct Own {
        QString service, code, name; // the service trimmed
    };
    QList<Own> own; // in the order read
    // Each executor of the order once, one a line, for the services without one of their own.
    QString codes = QStringLiteral(" "), names = QStringLiteral(" ");
    int lines = 1;
};

struct Order {
    QString number;
    OrderExecutors executors;
};

// What the layout prints, shared by its detail's hook and its rows.
struct LayoutRows {
    TextPool texts;
    std::vector<Order> orders;
    std::vector<Printed> rows;
};

// Turns an order's (service, executor) pairs into what the band prints, once per order. For
// service A by 7 and service B by 7 and 9, `own` gets three entries, while the joined texts list 7
// and 9 and `lines` is 2. With no known employee the blank texts and the single line remain, so
// the row keeps its normal height.
OrderExecutors printedExecutors(const QList<ServiceExecutor>& executors,
                                const QHash<QString, QString>& names) {
    OrderExecutors o;
    QStringList codes, employees;
    for (const ServiceExecutor& e : executors) {
        const auto name = names.constFind(e.code.trimmed());
        if (name == names.cend())
            continue;
        o.own.append({e.service.trimmed(), e.code, *name});
        // Code and name are added together, so line n of one text always belongs to line n of the
        // other.
        if (!codes.contains(e.code)) {
            codes << e.code;
            employees << *name;
        }
    }
    if (!codes.isEmpty()) {
        o.codes = codes.join(u'\n');
        o.names = employees.join(u'\n');
        o.lines = int(codes.size());
    }
    return o;
}

// Leaves a gap of 0.5 on both sides of the column, so text does not touch the vertical rules.
// `column` must be 0 to 13, as the next edge is read too.
rpt::Item cell(const QString& name, int column, Qt::Alignment align = Qt::AlignLeft) {
    const double x = rpt::px(edges().at(column)) + 0.5;
    const double w = rpt::px(edges().at(column + 1) - edges().at(column)) - 1.0;
    return rpt::Item::label(name, {x, 0.5, w, rpt::px(ExecutorLine)}, QString())
        .pointSize(7)
        .align(align | Qt::AlignTop);
}

// Builds the detail band once, with empty cells, and installs the hook that fills it for each
// printed row. The hook holds a share of the data, so the rows outlive the function that collected
// them.
rpt::Band detailBand(std::shared_ptr<const LayoutRows> data) {
    using namespace reports::text;
    rpt::Band b(QStringLiteral("detalhes"), rpt::BandKind::Detail,
                rpt::px(ExecutorLine + BandMargin));
    const auto add = [&b](const rpt::Item& item) {
        b.add(item);
        return b.items.size() - 1;
    };
    // Positions in the band's item list, not pointers: the list can move its storage while items
    // are added, and the hook addresses the items through the band of its event.
    struct Cells {
        qsizetype regra, car, ose, tipo, ser, des, status, din, hin, dfi, hfi, km, exe1, exe2;
        QList<qsizetype> rules;
    } c;
    c.regra = add(rpt::Item::hline(QStringLiteral("regra"), 0, 0, rpt::px(edges().last())));
    c.car = add(cell(QStringLiteral("M_CAR"), 0));
    c.ose = add(cell(QStringLiteral("M_OSE"), 1, Qt::AlignRight));
    c.tipo = add(cell(QStringLiteral("tipo"), 2));
    c.ser = add(cell(QStringLiteral("E_SER"), 3));
    // The status sits at the end of the description's column, beside it, not over it.
    constexpr double statusWidth = 6.5;
    rpt::Item description = cell(QStringLiteral("E_DES"), 4);
    rpt::Item status = cell(QStringLiteral("status"), 4, Qt::AlignRight);
    // The status takes the last 6.5 units of the column, and the description gives up that width
    // plus a gap of 0.5.
    status.rect.setLeft(status.rect.right() - statusWidth);
    description.rect.setWidth(description.rect.width() - statusWidth - 0.5);
    c.des = add(description);
    c.status = add(status);
    c.din = add(cell(QStringLiteral("E_DIN"), 5));
    c.hin = add(cell(QStringLiteral("E_HIN"), 6));
    c.dfi = add(cell(QStringLiteral("E_DFI"), 7));
    c.hfi = add(cell(QStringLiteral("E_HFI"), 8));
    // The cost cells are switched off: the detail prints no cost.
    rpt::Item cm = cell(QStringLiteral("cm"), 9, Qt::AlignRight);
    cm.visible = false;
    b.add(cm);
    c.km = add(cell(QStringLiteral("E_HKM"), 10, Qt::AlignRight));
    rpt::Item ck = cell(QStringLiteral("ck"), 11, Qt::AlignRight);
    ck.visible = false;
    b.add(ck);
    // Code and name are memos because they may hold several lines, joined by line breaks in
    // printedExecutors.
    for (const auto& [name, column, at] :
         {std::tuple{"exe1", 12, &c.exe1}, std::tuple{"exe2", 13, &c.exe2}}) {
        rpt::Item m = cell(QString::fromLatin1(name), column);
        m.kind = rpt::ItemKind::Memo;
        *at = add(m);
    }
    // Rules between the column groups.
    int n = 0;
    // Each number is the column whose left edge gets a rule. The starting height fits one executor
    // line; the hook stretches the rules to the row's real height.
    for (int column : {3, 5, 9, 10, 11, 12, 13}) {
        c.rules << add(rpt::Item::vline(QStringLiteral("sh%1").arg(++n),
                                        rpt::px(edges().at(column)), 0,
                                        rpt::px(ExecutorLine + BandMargin - 1)));
    }
    b.beforePrint = [data = std::move(data), c](rpt::BandEvent& e) {
        static const QString verification = QStringLiteral("Ver");
        static const QString change = QStringLiteral("Troc");
        static const QStringList types = [] {
            QStringList t;
            for (int i = -1; i < 6; ++i)
                t << orderTypeText(i);
            return t;
        }();
        // The layout's row carries just an index, which must match the order of `rows`:
        // rowPlaces() in layout() is given exactly that many.
        const Printed& l = data->rows.at(size_t(rowPlace(e)));
        const Order& order = data->orders.at(size_t(l.order));
        const TextPool& texts = data->texts;
        QList<rpt::Item>& items = e.band.items;
        items[c.regra].visible = l.first;
        items[c.car].text = texts.at(l.car);
        items[c.ose].text = order.number;
        // The list starts with the blank for -1, hence the shift by one: type 0 is read at index
        // 1.
        items[c.tipo].text = l.tip >= 0 && l.tip < 6 ? types.at(l.tip + 1) : types.first();
        items[c.ser].text = texts.at(l.ser);
        items[c.des].text = texts.at(l.des);
        items[c.status].text = l.verification ? verification : change;
        items[c.din].text = texts.at(l.din);
        items[c.hin].text = texts.at(l.hin);
        items[c.dfi].text = texts.at(l.dfi);
        items[c.hfi].text = texts.at(l.hfi);
        items[c.km].text = milhar1(l.km, 0);
        // The service's own executor, else each executor of the order once.
        const OrderExecutors& o = order.executors;
        // The pool keeps the service code as it was read, while `own` keeps it trimmed, so it is
        // trimmed here before the comparison.
        const QStringView service = QStringView(texts.at(l.ser)).trimmed();
        const auto own =
            std::find_if(o.own.cbegin(), o.own.cend(),
                         [&](const OrderExecutors::Own& x) { return x.service == service; });
        int lines = 1;
        if (own != o.own.cend()) {
            items[c.exe1].text = own->code;
            items[c.exe2].text = own->name;
        } else {
            items[c.exe1].text = o.codes;
            items[c.exe2].text = o.names;
            lines = o.lines;
        }
        // Three executors need 13 x 3 + 5 = 44 design pixels. The band, both memos and the
        // vertical rules must change together, or names would be cut or the rules stop short of
        // the row's end.
        e.band.height = rpt::px(ExecutorLine * lines + BandMargin);
        items[c.exe1].rect.setHeight(rpt::px(ExecutorLine * lines));
        items[c.exe2].rect.setHeight(rpt::px(ExecutorLine * lines));
        for (qsizetype i : c.rules)
            items[i].rect.setHeight(e.band.height - rpt::px(1));
    };
    return b;
}

// Material cost of each order: M_QTD x M_VAL of the stock movements of the order number and
// vehicle, read for the selected orders (their numbers) in groups of bound numbers.
QHash<QString, Fixed> materialCost(db::Database& db, const QStringList& orders) {
    // Each order number must occur once in the list. It then falls into a single group, and
    // insert(), which replaces an existing value, stores the complete sum for an order and vehicle
    // instead of one part over another.
    QList<QVariant> values(orders.begin(), orders.end());
    QHash<QString, Fixed> out;
    inGroups(
        db, QStringLiteral("SELECT M_OSE, M_CAR, SUM(M_QTD * M_VAL) FROM ESTMOVIM WHERE M_OSE IN "),
        values, QStringLiteral(" GROUP BY M_OSE, M_CAR"), [&](db::Query& q) {
            out.insert(q.text(0).trimmed() + u'|' + q.text(1).trimmed(), q.fixed(2));
        });
    return out;
}

} // namespace

// Works in a fixed sequence: collect the printed rows, fetch the material cost for just those
// orders, add up the totals, then build the report around the shared data. The totals are computed
// here because the detail hook sees one row at a time.
LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const Executors executors = executorsOf(db, p);
    const QHash<QString, QString> names = employeeNames(db);
    auto data = std::make_shared<LayoutRows>();

    // The rows the layout prints, after the row tests and the action filter.
    {
        TextPool& texts = data->texts;
        QHash<qint64, int> orderAt;
        QHash<qint64, int> dayAt; // the text of each day, by its number
        // Formats each distinct day once and reuses its pool index. Invalid dates share one key of
        // their own, the smallest number.
        const auto day = [&](const QDate& date) {
            const qint64 key =
                date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min();
            auto it = dayAt.constFind(key);
            if (it == dayAt.cend())
                it = dayAt.insert(key, texts.add(dateText(date).trimmed()));
            return *it;
        };
        std::optional<qint64> last;
        forEachSelected(db, p, [&](ExecutedLine& l) {
            if (!passesRowTests(l, p))
                return;
            const bool task = l.S_TIP.trimmed() == u"T";
            // T marks a task: Exchange drops tasks and Check keeps nothing else. Any other action
            // lets both kinds through. The "Ver" or "Troc" printed on the row comes from E_TOL,
            // not from this test.
            if ((p.acao == Action::Exchange && task) || (p.acao == Action::Check && !task))
                return;
            auto order = orderAt.constFind(l.M_OSE);
            // An order is registered at its first row that passes the filters, so `orders` has no
            // duplicates and no order without a printed row. Its executors are prepared at the
            // same moment and shared by all its rows.
            if (order == orderAt.cend()) {
                order = orderAt.insert(l.M_OSE, int(data->orders.size()));
                data->orders.push_back(
                    {QString::number(l.M_OSE), printedExecutors(executors.value(l.M_OSE), names)});
            }
            Printed row;
            row.km = l.E_HKM;
            row.order = *order;
            row.car = texts.add(l.M_CAR, TextPool::Vehicle);
            row.ser = texts.add(l.E_SER, TextPool::Service);
            row.des = texts.add(l.E_DES, TextPool::Description);
            row.din = day(l.E_DIN);
            row.hin = texts.add(l.E_HIN, TextPool::Start);
            row.dfi = day(l.E_DFI);
            row.hfi = texts.add(l.E_HFI, TextPool::End);
            row.tip = l.E_TIP;
            row.verification = l.E_TOL.trimmed() == u"V";
            // Compared with the previous row kept, not the previous row read, so filtered rows
            // neither add nor suppress the line above a block.
            row.first = l.M_OSE != last;
            last = l.M_OSE;
            data->rows.push_back(row);
        });
    }
    QStringList numbers;
    for (const Order& o : data->orders)
        numbers << o.number;
    const QHash<QString, Fixed> cost = materialCost(db, numbers);

    Fixed costTotal, kmTotal;
    {
        std::vector<bool> costed(data->orders.size());
        for (const Printed& l : data->rows) {
            // An order printed in several blocks has its cost counted once.
            if (!l.first || costed[size_t(l.order)])
                continue;
            costed[size_t(l.order)] = true;
            // The key is built as in materialCost: order number, a bar, trimmed vehicle, such as
            // "150|42". An order without stock movements for its vehicle costs zero.
            const Fixed c = cost.value(data->orders.at(size_t(l.order)).number + u'|' +
                                           data->texts.at(l.car).trimmed(),
                                       Fixed());
            costTotal += c;
            // Km counts only for orders with a cost, and only from the order's first printed row,
            // so that the ratio compares like with like. An order costing 300 at 1000 km and one
            // without cost at 500 km give 300 / 1000 = 0.30 per km, not 0.20.
            if (c > Fixed())
                kmTotal += l.km;
        }
    }
    // Taken before `data` is moved into the detail band, after which the pointer here is empty.
    const qsizetype printed = qsizetype(data->rows.size());

    LayoutRun run;
    // The layout's row is only its place in the rows kept: the detail's hook fills the cells.
    run.rows = rowPlaces(printed);
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Serviços Executados");
    r.page.orientation = QPageLayout::Landscape;
    // A period without services still yields a page, with its headings and zero totals.
    r.printIfEmpty = true;
    r.pageHeader = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::PageHeader, 0);
    const double top = layout::addHeader(r.pageHeader, 277, QStringLiteral("subtitulo"),
                                         QStringLiteral("Serviços Executados no Período de ") +
                                             p.dat1Text + QStringLiteral(" a ") + p.dat2Text);
    r.pageHeader.height = top + grid().headings(r.pageHeader, top);
    r.detail = detailBand(std::move(data));

    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 6);
    r.summary.add(rpt::Item::hline(QStringLiteral("linha_total"), 0, 0, rpt::px(edges().last())));
    // `from` and `to` are edge positions, the second one exclusive: 9 and 10 cover the material
    // column. The totals therefore stand under their headings, even for the two cost columns that
    // the detail leaves blank.
    const auto total = [&](const QString& name, const QString& text, int from, int to,
                           Qt::Alignment align) {
        const double x = rpt::px(edges().at(from));
        r.summary.add(rpt::Item::label(name, {x, 1, rpt::px(edges().at(to)) - x - 0.5, 4}, text)
                          .bold()
                          .pointSize(7)
                          .align(align | Qt::AlignVCenter));
    };
    total(QStringLiteral("tot"),
          QStringLiteral("TOTAL DE SERVIÇOS EXECUTADOS: ") + QString::number(printed), 0, 5,
          Qt::AlignLeft);
    total(QStringLiteral("tot1"), valor(costTotal, 0), 9, 10, Qt::AlignRight);
    total(QStringLiteral("tot2"), milhar1(kmTotal, 0), 10, 11, Qt::AlignRight);
    // Both figures must be positive; otherwise a blank is printed, which also avoids a division by
    // zero km.
    total(QStringLiteral("tot3"),
          costTotal > Fixed() && kmTotal > Fixed() ? valor(costTotal / kmTotal, 0)
                                                   : QStringLiteral(" "),
          11, 12, Qt::AlignRight);
    return run;
}

} // namespace reports::maintenance::executed_services
