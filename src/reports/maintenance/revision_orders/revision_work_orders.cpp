/*
 * Builds the printed forms for the revisions waiting in the session's MANTEMPO rows, which must be
 * filled beforehand, either by the due list or here from typed entries. The three layouts pick
 * their rows through the same selection. The first expands each revision into its services in
 * MANTEMPO2 and reads them back sorted, the second joins the grouped services directly, and the
 * third passes the revisions on to a sheet defined elsewhere. The first two read their lookups
 * into hashes, turn each record into a row of named values, and leave to callbacks on the bands
 * what depends on the row being printed.
 */
#include "reports/maintenance/revision_orders/revision_work_orders.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/service_requests/revision_sheet.h"
#include "maintenance/shared/service_ceiling.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QSet>

namespace reports::maintenance::revision_work_orders {

namespace rpt = printing::report;
using ::maintenance::ServiceLimits;
using ::maintenance::VehicleCeiling;
using text::milhar1;

namespace {

constexpr double Width = 190; // A4 portrait within 10 mm margins

// Trimmed on both sides so that padded and unpadded codes meet: "0012 " and " 7" give "0012|7".
// Lookups and inserts must both go through here.
QString keyOf(const QString& car, const QString& ser) {
    return car.trimmed() + u'|' + ser.trimmed();
}

// The same fallback as in the code that fills MANTEMPO, so that an empty key finds the rows stored
// under an empty key.
QString sessionOf(const WorkOrderSelection& s) {
    return s.scratchKey.isEmpty() ? db::sessionKey() : s.scratchKey;
}

// The session's MANTEMPO rows of the company within the ranges (alias T).
ReportConditions selected(const WorkOrderSelection& s) {
    // The column names carry the alias T, so a query using these conditions must give its scratch
    // table that alias. They are applied to MANTEMPO and to MANTEMPO2, which share the four
    // columns.
    ReportConditions c;
    c.equals(QStringLiteral("T.T_SESSAO"), sessionOf(s));
    c.equals(QStringLiteral("T.T_EMP"), s.session.company);
    c.range(QStringLiteral("T.T_SER"), s.se1, s.se2);
    c.range(QStringLiteral("T.T_CAR"), s.ve1, s.ve2);
    return c;
}

// Matches the text anywhere in the company name, with regard to case.
bool mirva(const WorkOrderSelection& s) {
    return s.session.companyName.contains(QStringLiteral("MIRVA"));
}

// The company test comes first and overrides the kind.
QString nomeRelat(const WorkOrderSelection& s) {
    if (mirva(s))
        return QStringLiteral("REGISTRO DE OCORRÊNCIA TÉCNICA (REVISÃO)");
    return s.tipo == Kind::Sectorised ? QStringLiteral("O/S PARA REVISÃO (setorizada)")
                                      : QStringLiteral("O/S PARA REVISÃO");
}

// The observation lines trimmed, and how many of them count (up to the last one holding text).
QStringList observations(const WorkOrderSelection& s, int* used) {
    QStringList out;
    *used = 0;
    // The result has three entries whatever came in, so callers may index 0 to 2. With texts in
    // the first and third line *used is 3 and the blank one between keeps its place; with only the
    // first filled it is 1.
    for (int i = 0; i < 3; ++i) {
        out << (i < s.obs.size() ? s.obs.at(i).trimmed() : QString());
        if (!out.last().isEmpty())
            *used = i + 1;
    }
    return out;
}

// A fixed caption, 4 mm high in 7 point.
rpt::Item label(const QString& name, double x, double y, double w, const QString& text,
                bool bold = false) {
    return rpt::Item::label(name, {x, y, w, 4}, text).pointSize(7).bold(bold);
}

// Shows the row value stored under `source`, in the same size as a label but bold.
rpt::Item field(const QString& name, double x, double y, double w, const QString& source,
                const QString& mask = {}) {
    return rpt::Item::dataField(name, {x, y, w, 4}, source, mask).pointSize(7).bold();
}

// A header line of captions and the row's values: a piece with a caption is a label, one
// without shows the row's value of its own name.
struct Piece {
    // Without a caption this is both the item's name and the key looked up in the row, so it must
    // match a key the layout puts there.
    const char* name;
    double x, w;
    const char* caption = nullptr;
};
void pieces(rpt::Band& band, double y, std::initializer_list<Piece> list) {
    for (const Piece& p : list) {
        const QString name = QLatin1String(p.name);
        band.add(p.caption ? label(name, p.x, y, p.w, QString::fromUtf8(p.caption))
                           : field(name, p.x, y, p.w, name));
    }
}

// The plan rows of the vehicles the session selected (alias T, with the selection's values):
// by vehicle and service, K_KM, K_UEX and the columns of the plan's service.
struct PlanRow {
    Fixed K_KM;
    QDate K_UEX;
    QString S_DE1, S_ACAO1, S_ACAO2;
    int S_DIAS = 0;
    ServiceLimits tetos;
};

// Takes the whole plan of the selected vehicles and not just the selected revisions, because the
// layouts also look up the services each revision carries out. `scratch` is a table name, which
// cannot be bound, and goes into the SQL as text.
QHash<QString, PlanRow> planRows(db::Database& db, const WorkOrderSelection& s,
                                 const QString& scratch) {
    const ReportConditions c = selected(s);
    db::Query q(db);
    // The limit columns come unqualified, so each "S_" becomes "S.S_" to name the service table.
    // The K_EMP placeholder stands ahead of those of the selection, and its value is passed
    // separately.
    c.prepare(q,
              QStringLiteral("SELECT K.K_CAR, K.K_SER, K.K_KM, K.K_UEX, S.S_DE1, S.S_ACAO1, "
                             "S.S_ACAO2, S.S_DIAS, ") +
                  ServiceLimits::columns().replace(QStringLiteral("S_"), QStringLiteral("S.S_")) +
                  QStringLiteral(" FROM MANKMSER K JOIN MANSERVI S ON S.S_COD = K.K_SER WHERE "
                                 "K.K_EMP = ? AND K.K_CAR IN (SELECT T.T_CAR FROM ") +
                  scratch + QStringLiteral(" T") + c.where() + u')',
              {s.session.company});
    q.exec();
    QHash<QString, PlanRow> out;
    while (q.next()) {
        PlanRow p;
        p.K_KM = q.fixed(2);
        p.K_UEX = q.date(3);
        p.S_DE1 = q.text(4);
        p.S_ACAO1 = q.text(5);
        p.S_ACAO2 = q.text(6);
        p.S_DIAS = int(q.integer(7));
        // The limits start after the eight columns read above; a column added before them moves
        // this index.
        p.tetos = ServiceLimits::read(q, 8);
        out.insert(keyOf(q.text(0), q.text(1)), p);
    }
    return out;
}

// Expects the code in the first column and the name in the second. Codes are trimmed for the
// lookup, names stay as stored, and of two equal codes the later one remains.
QHash<QString, QString> codeNames(db::Database& db, const QString& sql) {
    db::Query q(db);
    q.exec(sql);
    QHash<QString, QString> out;
    while (q.next())
        out.insert(q.text(0).trimmed(), q.text(1));
    return out;
}

} // namespace

// The company is only carried into the result; the service is read by its code alone. An unknown
// code gives nullopt.
std::optional<ComplementaryService> complementaryService(db::Database& db, const QString& emp,
                                                         const QString& code) {
    const std::optional<::maintenance::ServiceRecord> s = ::maintenance::readService(db, code);
    if (!s)
        return std::nullopt;
    return ComplementaryService{emp, s->S_COD, s->S_SET, s->S_DE1, s->S_TIP, s->S_NIVEL, s->S_OMI};
}

// Replaces the session's whole list, so an empty `entries` leaves it empty. Clearing, inserting
// and marking are one transaction.
void storeSectorisedEntries(db::Database& db, const QList<SectorisedEntry>& entries,
                            bool markPending, const QDate& day, const QString& scratchKey) {
    const QString key = scratchKey.isEmpty() ? db::sessionKey() : scratchKey;
    db::Transaction t(db);
    db::clearScratch(db, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"), key);
    // The plan row of the lowest company comes first, and only that one is read.
    db::Query km(db);
    km.prepare(QStringLiteral("SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = ? ORDER BY "
                              "K_EMP"));
    db::Query insert(db);
    insert.prepare(QStringLiteral("INSERT INTO MANTEMPO (T_EMP, T_CAR, T_SER, T_KM, T_OSE, T_UEX, "
                                  "T_SESSAO) VALUES (?, ?, ?, ?, ?, NULL, ?)"));
    db::Query mark(db);
    mark.prepare(
        QStringLiteral("UPDATE MANKMSER SET K_PEN = 'S', K_DAT = ? WHERE K_CAR = ? AND K_SER = ?"));
    for (const SectorisedEntry& l : entries) {
        km.bindAll({l.car, l.ser}).exec();
        // An entry without a plan row is stored at 0 km.
        const Fixed planKm = km.next() ? km.fixed(0) : Fixed();
        // Closes the result so that the prepared statement can run again for the next entry.
        km.finish();
        // T_OSE carries the executor's code as a number: "000123" is stored as 123, and a blank or
        // non-numeric text becomes 0, which the first layout takes as no executor.
        insert.bindAll({l.emp, l.car, l.ser, planKm.toVariant(), l.exe.trimmed().toLongLong(), key})
            .exec();
        // No company is named in this update, so it marks the plan rows of the vehicle and service
        // in whichever companies hold them.
        if (markPending)
            mark.bindAll({day, l.car, l.ser}).exec();
    }
    t.commit();
}

// ---- layout 1

namespace {

// The rule between the description and the km column stands further left when the client's
// forms print no km heading.
double kmRule(bool dorne) {
    return rpt::px(dorne ? 475 : 547);
}

// Writes one MANTEMPO2 row for each service associated with a selected revision. The joins are
// inner ones: a revision without associated services adds nothing here and so gets no page in the
// first layout.
void rebuildTempo2(db::Database& db, const WorkOrderSelection& s, const QString& key) {
    db::Transaction t(db);
    db::clearScratch(db, QStringLiteral("MANTEMPO2"), QStringLiteral("T_SESSAO"), key);
    const ReportConditions c = selected(s);
    db::Query q(db);
    c.prepare(q,
              QStringLiteral("SELECT T.T_EMP, T.T_CAR, T.T_SER, T.T_KM, T.T_OSE, A.A_SETA, "
                             "A.A_COD, A.A_CODA, S.S_SET, S.S_DE1, S.S_TIP, S.S_NIVEL, S.S_OMI "
                             "FROM MANTEMPO T JOIN MANASSOC A ON A.A_COD = T.T_SER JOIN MANSERVI "
                             "S ON S.S_COD = A.A_CODA") +
                  c.where() +
                  (s.byService
                       ? QStringLiteral(" ORDER BY T.T_EMP, T.T_CAR, T.T_SER, S.S_SET, A.A_CODA")
                       : QStringLiteral(" ORDER BY T.T_EMP, T.T_SER, T.T_CAR, S.S_SET, A.A_CODA")));
    db::Query insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO MANTEMPO2 (T_EMP, T_CAR, T_SER, T_KM, T_OSE, A_SETA, A_COD, A_CODA, S_SET, "
        "S_DE1, S_TIP, S_NIVEL, S_OMI, T_SESSAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)"));
    q.exec();
    // Unset at the start, so the first row counts as a change of vehicle.
    std::optional<QString> previous;
    while (q.next()) {
        // Kept in variables because a complementary row repeats these seven columns and differs
        // only in the service's own.
        const QVariant emp = q.text(0), car = q.text(1), ser = q.text(2), km = q.value(3),
                       ose = q.integer(4), seta = q.text(5), cod = q.text(6);
        insert
            .bindAll({emp, car, ser, km, ose, seta, cod, q.text(7), q.text(8), q.text(9),
                      q.text(10), q.text(11), q.text(12), key})
            .exec();
        // The complementary services go once on each vehicle's form, under the revision of the
        // row where the vehicle changes.
        if (s.tipo == Kind::Sectorised && previous != car.toString().trimmed()) {
            // The service's code goes into A_CODA like that of an associated one. The layout reads
            // the table back sorted by sector and code, so these rows end up in their sector and
            // not at the place where they were inserted.
            for (const ComplementaryService& x : s.complementaryServices)
                insert
                    .bindAll({emp, car, ser, km, ose, seta, cod, x.ser, x.set, x.de1, x.tip,
                              x.nivel, x.omi, key})
                    .exec();
        }
        previous = car.toString().trimmed();
    }
    t.commit();
}

// `used`, from 0 to 3, picks the height, so the band grows by about one text line for each
// observation line that counts.
void header1(rpt::Band& h, const WorkOrderSelection& s, const QStringList& obs, int used) {
    static const double heights[] = {114, 130, 145, 160};
    h.height = rpt::px(heights[used]);
    const double y = layout::addHeader(h, Width, QStringLiteral("nome_relat"), nomeRelat(s));
    h.add(rpt::Item::hline(QStringLiteral("linha_topo"), 0, y - 1, Width));
    pieces(h, y,
           {{"l_veiculo", 0, 15, "Veículo"},
            {"carro", 15, 18},
            {"placa", 33, 20},
            {"l_servico", 60, 15, "Serviço"},
            {"cod", 75, 10},
            {"l_descricao", 88, 17, "Descrição"},
            {"des_rev", 105, 85}});
    pieces(h, y + 5,
           {{"l_km", 0, 15, "Km Atual"},
            {"km", 15, 25},
            {"l_rot", 60, 15, "Nº ROT"},
            {"l_mecanico", 105, 15, "Mecânico:"},
            {"exe", 120, 12},
            {"des_exe", 132, 58}});
    // An empty frame beside its caption; no row value is put into it.
    h.add(rpt::Item::rectangle(QStringLiteral("rot"), {75, y + 5, 25, 4}));
    // All three labels are created and those beyond `used` are hidden. Line i stands 15 px below
    // the one before, so the third starts near 144 px, inside the 160 px band.
    for (int i = 0; i < 3; ++i) {
        rpt::Item o = label(QStringLiteral("obs%1").arg(i + 1), 0, rpt::px(114 + 15 * i) - 0.5,
                            Width, obs.at(i));
        o.visible = i < used;
        h.add(o);
    }
}

} // namespace

// MANTEMPO2 has to be rebuilt first, since the plan, the last executions, the mechanics and the
// rows themselves are all selected from it.
LayoutRun layout1(db::Database& db, const WorkOrderSelection& s) {
    const QString key = sessionOf(s);
    rebuildTempo2(db, s, key);
    const bool dorne = s.session.companyName.contains(QStringLiteral("DORNE"));

    // What the rows look up, read once.
    WorkOrderSelection bySession = s;
    // The ranges were already applied when MANTEMPO2 was filled, so they are cleared for the plan
    // query.
    bySession.se1 = bySession.se2 = bySession.ve1 = bySession.ve2 = QString();
    const QHash<QString, PlanRow> plan = planRows(db, bySession, QStringLiteral("MANTEMPO2"));
    const QHash<QString, QString> setores =
        codeNames(db, QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR"));
    // The latest M_DFE for each vehicle and service, within the company. Orders without that date
    // are left out, so a service absent here has no known execution.
    QHash<QString, QDate> lastRun;
    {
        db::Query q(db);
        q.exec(QStringLiteral(
                   "SELECT M.M_CAR, E.E_SER, MAX(M.M_DFE) FROM MANMOVIM M JOIN MANSEXEC E ON "
                   "E.E_OSE = M.M_OSE WHERE M.M_EMP = ? AND M.M_DFE IS NOT NULL AND M.M_CAR IN "
                   "(SELECT T_CAR FROM MANTEMPO2 WHERE T_SESSAO = ? AND T_EMP = ?) GROUP BY "
                   "M.M_CAR, E.E_SER"),
               {s.session.company, key, s.session.company});
        while (q.next())
            lastRun.insert(keyOf(q.text(0), q.text(1)), q.date(2));
    }
    QHash<qint64, QString> mechanics; // code -> name, only those found
    {
        db::Query q(db);
        q.exec(
            QStringLiteral("SELECT DISTINCT T_OSE FROM MANTEMPO2 WHERE T_SESSAO = ? AND T_OSE > 0"),
            {key});
        QList<qint64> codes;
        while (q.next())
            codes << q.integer(0);
        db::Query f(db);
        f.prepare(QStringLiteral("SELECT F_NOM FROM FREFUNCI WHERE F_COD = ? ORDER BY F_EMP"));
        // T_OSE is numeric while F_COD is text of six digits, so 123 is looked up as "000123". If
        // several companies hold the code, the lowest F_EMP gives the name.
        for (qint64 code : codes) {
            f.bind(QString::number(code).rightJustified(6, u'0')).exec();
            if (f.next())
                mechanics.insert(code, f.text(0));
            f.finish();
        }
    }

    QList<rpt::Row> rows;
    {
        db::Query q(db);
        // The sort keeps the rows of a page together, and within it those of a sector, as the two
        // groups below need. The inner join supplies the plate, so a vehicle missing from MANCARRO
        // for that company is not printed.
        q.exec(QStringLiteral(
                   "SELECT T.T_CAR, T.T_SER, T.T_KM, T.T_OSE, T.A_COD, T.A_CODA, T.S_SET, "
                   "T.S_DE1, T.S_TIP, T.S_NIVEL, T.S_OMI, C.C_PLA FROM MANTEMPO2 T JOIN MANCARRO "
                   "C ON C.C_EMP = T.T_EMP AND C.C_COD = T.T_CAR WHERE T.T_SESSAO = ? AND "
                   "T.T_EMP = ? ORDER BY T.T_EMP, T.T_SER, T.T_CAR, T.S_SET, T.A_CODA"),
               {key, s.session.company});
        while (q.next()) {
            const QString car = q.text(0);
            const qint64 ose = q.integer(3);
            const QString coda = q.text(5);
            // A_COD is the revision being printed and A_CODA the service it includes; both are
            // looked up in the same plan.
            const auto revision = plan.constFind(keyOf(car, q.text(4)));
            const auto service = plan.constFind(keyOf(car, coda));
            const QDate last = lastRun.value(keyOf(car, coda));
            const QString sector = q.text(6);
            // The bands and their callbacks find these values by key, so renaming a key means
            // changing it there as well. "pagina" is not printed: it joins vehicle and revision to
            // drive the page break.
            rows << rpt::Row{
                {QStringLiteral("pagina"), keyOf(car, q.text(1))},
                {QStringLiteral("carro"), car},
                {QStringLiteral("placa"), q.text(11)},
                {QStringLiteral("km"), milhar1(q.fixed(2), 0)},
                {QStringLiteral("cod"), q.text(4)},
                {QStringLiteral("des_rev"),
                 revision == plan.constEnd() ? QStringLiteral(" ") : revision->S_DE1},
                {QStringLiteral("exe"), ose > 0 && mechanics.contains(ose)
                                            ? QString::number(ose).rightJustified(6, u'0')
                                            : QStringLiteral(" ")},
                {QStringLiteral("des_exe"), mechanics.value(ose)},
                {QStringLiteral("S_SET"), sector},
                {QStringLiteral("des_setor"), setores.value(sector.trimmed(), QStringLiteral(" "))},
                {QStringLiteral("A_CODA"), coda},
                {QStringLiteral("S_DE1"), q.text(7)},
                {QStringLiteral("S_TIP"), q.text(8).trimmed()},
                {QStringLiteral("S_NIVEL"), q.text(9).trimmed()},
                {QStringLiteral("S_OMI"), q.text(10).trimmed()},
                {QStringLiteral("km_ser"),
                 milhar1(service == plan.constEnd() ? Fixed() : service->K_KM, 0)},
                {QStringLiteral("ult_exec"),
                 last.isValid() ? generic::texto_data(last) : QStringLiteral(" ")},
                {QStringLiteral("executado"), last.isValid()}};
        }
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Ordem de Serviço para Revisão");
    int used = 0;
    const QStringList obs = observations(s, &used);
    // The height of 0 is a placeholder; header1 sets the real one from the number of observation
    // lines.
    r.pageHeader = rpt::Band(QStringLiteral("titulo"), rpt::BandKind::PageHeader, 0);
    header1(r.pageHeader, s, obs, used);

    // Each vehicle and revision begins a page of its own.
    rpt::Group pagina = rpt::Group::onField(QStringLiteral("revisao"), QStringLiteral("pagina"));
    pagina.newPage = true;
    r.groups << pagina;

    // Added after the page group and so nested in it: a sector that goes on under another vehicle
    // or revision starts again with its own heading.
    rpt::Group grupo = rpt::Group::onField(QStringLiteral("grupo"), QStringLiteral("S_SET"));
    rpt::Band& g = grupo.header;
    g.height = 9;
    g.add(label(QStringLiteral("l_setor"), 0, 1, 12, QStringLiteral("SETOR:"), true));
    g.add(field(QStringLiteral("setor"), 12, 1, 8, QStringLiteral("S_SET")));
    g.add(field(QStringLiteral("des_setor"), 20, 1, 100, QStringLiteral("des_setor")));
    g.add(
        label(QStringLiteral("ka0"), kmRule(false) + 1, 4.5, 20, QStringLiteral("KM ATUAL"), true));
    g.add(label(QStringLiteral("ue0"), kmRule(false) + 22, 4.5, 20, QStringLiteral("ULT EXEC"),
                true));
    g.add(rpt::Item::vline(QStringLiteral("km1"), kmRule(false), 4.5, 4.5));
    g.add(rpt::Item::hline(QStringLiteral("sh0"), 0, 8.8, Width));
    // Items are laid out for the usual position of the rule, and here, as in the detail band, the
    // rule is moved for each print. The two positions must stay equal in both bands or the
    // vertical line breaks.
    g.beforePrint = [dorne](rpt::BandEvent& e) {
        // The headings only where the sector's first service shows its km.
        const bool headings = !dorne && e.value(QStringLiteral("S_OMI")).toString() != u"S";
        e.setVisible(QStringLiteral("ka0"), headings);
        e.setVisible(QStringLiteral("ue0"), headings);
        e.setVisible(QStringLiteral("sh0"), !dorne);
        e.item(QStringLiteral("km1")).rect.moveLeft(kmRule(dorne));
    };

    rpt::Band& f = grupo.footer;
    f.name = QStringLiteral("rodape");
    // The tall footer has room for the observation block, which reaches 14 + 4 * 6 = 38 mm; the
    // short one holds only the executor boxes.
    f.height = rpt::px(dorne ? 146 : 35);
    // Two equal blocks side by side, starting at 0 and 95 mm, each 94 mm wide so that a gap of 1
    // mm remains.
    for (int block = 0; block < 2; ++block) {
        const double x = block * Width / 2;
        const QString n = QString::number(block + 1);
        f.add(rpt::Item::rectangle(QStringLiteral("cx_exe") + n, {x, 1, Width / 2 - 1, 7}));
        f.add(label(QStringLiteral("l_exe") + n, x + 1, 1, 30, QStringLiteral("EXECUTANTE")));
        f.add(label(QStringLiteral("l_ini") + n, x + 32, 1, 30,
                    QStringLiteral("DATA / HORA INICIAL")));
        f.add(
            label(QStringLiteral("l_fim") + n, x + 63, 1, 30, QStringLiteral("DATA / HORA FINAL")));
    }
    f.add(label(QStringLiteral("l_obs"), 1, 10, 40, QStringLiteral("OBSERVAÇÃO"), true));
    for (int i = 0; i < 4; ++i)
        f.add(rpt::Item::rectangle(QStringLiteral("sh1%1").arg(i), {0, 14.0 + 6 * i, Width, 6}));
    // The observation items exist in both variants and are switched by name: "l_obs" and names
    // beginning with "sh1". Another footer item given such a name would be switched along with
    // them.
    for (rpt::Item& i : f.items)
        if (i.name == u"l_obs" || i.name.startsWith(QStringLiteral("sh1")))
            i.visible = dorne;
    // In this variant each sector ends its page, on top of the break between vehicles and
    // revisions.
    if (dorne)
        f.afterPrint = [](rpt::BandEvent& e) { e.newPageAfter = true; };
    r.groups << grupo;

    rpt::Band& d = r.detail;
    d.name = QStringLiteral("detalhes");
    d.height = 5;
    d.add(field(QStringLiteral("campo1"), 1, 0.5, 10, QStringLiteral("A_CODA")));
    // Starts at 12 mm and ends 1 mm short of the usual rule.
    d.add(field(QStringLiteral("campo2"), 12, 0.5, kmRule(false) - 13, QStringLiteral("S_DE1")));
    d.add(field(QStringLiteral("km_ser"), kmRule(false) + 1, 0.5, 20, QStringLiteral("km_ser"))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    d.add(
        field(QStringLiteral("ult_exec"), kmRule(false) + 22, 0.5, 20, QStringLiteral("ult_exec")));
    d.add(rpt::Item::vline(QStringLiteral("km3"), kmRule(false), 0, 5));
    d.add(rpt::Item::vline(QStringLiteral("sh1"), kmRule(false) + 21, 0, 5));
    d.beforePrint = [dorne](rpt::BandEvent& e) {
        // Level "3" is printed in red and bold. field() makes items bold, so this also takes the
        // weight off the other levels, and setting both properties either way keeps a row
        // independent of the one before.
        const bool red = e.value(QStringLiteral("S_NIVEL")).toString() == u"3";
        for (const char* name : {"campo1", "campo2"}) {
            rpt::Item& i = e.item(QString::fromLatin1(name));
            i.color = red ? QColor(Qt::red) : QColor(Qt::black);
            i.font.setBold(red);
        }
        const bool executed = e.value(QStringLiteral("executado")).toBool();
        // The usual form shows km and date unless S_OMI is "S". The other shows them only for a
        // service that has an execution date and whose S_TIP is not "T".
        bool km = false, date = false;
        if (!dorne) {
            km = date = e.value(QStringLiteral("S_OMI")).toString() != u"S";
        } else if (e.value(QStringLiteral("S_TIP")).toString() != u"T") {
            km = date = executed;
        }
        e.setVisible(QStringLiteral("km_ser"), km);
        e.setVisible(QStringLiteral("ult_exec"), date);
        // The line between km and date is drawn only where there is a date to set apart.
        e.setVisible(QStringLiteral("sh1"), date && executed);
        e.item(QStringLiteral("km3")).rect.moveLeft(kmRule(dorne));
    };
    run.rows = rpt::rowsOf(rows);
    return run;
}

// ---- layout 2

namespace {

// This layout takes the ceilings per chassis only when the parameter says "C" (or there is no
// parameter row); any other value, an empty one too, takes them per floor type.
::maintenance::CeilingMode modoAgrupamento(db::Database& db) {
    const QVariant v = parameter(db, QStringLiteral("P_TETO"));
    // Tested before the text is looked at: a null turns into an empty string, which would
    // otherwise count as per floor.
    if (v.isNull())
        return ::maintenance::CeilingMode::PerChassis;
    return v.toString().left(1) == u"C" ? ::maintenance::CeilingMode::PerChassis
                                        : ::maintenance::CeilingMode::PerFloor;
}

// What the second layout needs of a vehicle: the input for its ceilings, and the chassis texts and
// km reading for the page header.
struct RevisionVehicle {
    VehicleCeiling teto;
    QString C_MA, C_MO;
    Fixed C_KM;
};

// Header heights in px, with and without observations, and the part a follow-on page gives up. The
// first two are 46 apart, as are the two positions of the column titles (137 and 91), so the space
// below the titles is the same in both.
constexpr double Header2 = 169, Header2Plain = 123, FollowOn = 17;

} // namespace

// Everything is computed into the rows up front; the band callbacks only count pages and switch or
// colour items. Unlike the first layout it reads MANTEMPO and MANASSOCIA directly and writes
// nothing.
LayoutRun layout2(db::Database& db, const WorkOrderSelection& s) {
    const ::maintenance::CeilingMode modo = modoAgrupamento(db);
    const ReportConditions c = selected(s);
    QHash<QString, RevisionVehicle> vehicles;
    {
        db::Query q(db);
        // The left join keeps a vehicle whose chassis code is not in MANCHASS; its chassis texts
        // are then empty. The company is used only for sorting, so the lowest one holding the code
        // supplies the data.
        c.prepare(q, QStringLiteral("SELECT C.C_COD, C.C_CMA, C.C_PISO, H.C_MA, H.C_MO, C.C_KM "
                                    "FROM MANCARRO C LEFT JOIN MANCHASS H ON H.C_CO = C.C_CMA "
                                    "WHERE C.C_COD IN (SELECT T.T_CAR FROM MANTEMPO T") +
                         c.where() + QStringLiteral(") ORDER BY C.C_EMP"));
        q.exec();
        while (q.next()) {
            const QString code = q.text(0).trimmed();
            if (!vehicles.contains(code))
                vehicles.insert(code,
                                {{q.text(1), int(q.integer(2))}, q.text(3), q.text(4), q.fixed(5)});
        }
    }
    const QHash<QString, PlanRow> plan = planRows(db, s, QStringLiteral("MANTEMPO"));
    const QHash<QString, QString> grupos =
        codeNames(db, QStringLiteral("SELECT G_CO, G_DE FROM MANGRUPO"));
    // Read once, so that all day counts on the form refer to the same date.
    const QDate today = Clock::today();

    QList<rpt::Row> rows;
    {
        db::Query q(db);
        // One record for each grouped service of a revision, in the order the vehicle and group
        // breaks need. The limit columns follow twelve others, hence the read from index 12 below.
        c.prepare(
            q, QStringLiteral("SELECT T.T_CAR, T.T_SER, T.T_KM, A.A_COD, A.A_ASS, S.S_DE1, "
                              "S.S_GRU, S.S_NIVEL, S.S_OMI, S.S_ACAO1, S.S_ACAO2, S.S_DIAS, ") +
                   ServiceLimits::columns().replace(QStringLiteral("S_"), QStringLiteral("S.S_")) +
                   QStringLiteral(" FROM MANASSOCIA A JOIN MANTEMPO T ON A.A_COD = T.T_SER "
                                  "JOIN MANSERVI S ON S.S_COD = A.A_ASS") +
                   c.where() +
                   QStringLiteral(" ORDER BY T.T_EMP, T.T_CAR, T.T_SER, S.S_GRU, A.A_ASS"));
        q.exec();
        while (q.next()) {
            const QString car = q.text(0);
            const Fixed tkm = q.fixed(2);
            // A vehicle not found gives an empty record, and the service is still printed.
            const RevisionVehicle v = vehicles.value(car.trimmed());
            const QString acao1 = q.text(9), acao2 = q.text(10);
            const int dias = int(q.integer(11));
            const ServiceLimits tetos = ServiceLimits::read(q, 12);

            rpt::Row row{{QStringLiteral("T_CAR"), car},
                         {QStringLiteral("carro"), car},
                         {QStringLiteral("car1"), v.C_MA},
                         {QStringLiteral("car2"), v.C_MO},
                         {QStringLiteral("car3"), milhar1(v.C_KM, 0)},
                         {QStringLiteral("cod"), q.text(3)},
                         {QStringLiteral("s3"), milhar1(tkm, 0)},
                         {QStringLiteral("A_ASS"), q.text(4)},
                         {QStringLiteral("S_DE1"), q.text(5)},
                         {QStringLiteral("S_GRU"), q.text(6)},
                         {QStringLiteral("des_grupo"),
                          grupos.value(q.text(6).trimmed()) + QStringLiteral(" ")},
                         {QStringLiteral("S_NIVEL"), q.text(7).trimmed()},
                         {QStringLiteral("S_OMI"), q.text(8).trimmed()}};
            // The revision's line: its plan row, its ceiling without multiplier.
            QString desRev = QStringLiteral(" "), s1 = desRev, s2 = desRev, s4 = desRev;
            // Here the plan is looked up for the revision itself (A_COD); the grouped service
            // (A_ASS) follows further down. Without a plan row the date, ceiling and description
            // stay blank.
            const auto revision = plan.constFind(keyOf(car, q.text(3)));
            if (revision != plan.constEnd()) {
                desRev = revision->S_DE1;
                s1 = generic::texto_data(revision->K_UEX);
                const Fixed teto = ::maintenance::Teto_Servico(revision->tetos, v.teto, modo);
                s2 = milhar1(teto, 0);
                s4 = teto > tkm ? acao2 : acao1;
            }
            row.insert(QStringLiteral("des_rev"), desRev);
            row.insert(QStringLiteral("s1"), s1);
            row.insert(QStringLiteral("s2"), s2);
            row.insert(QStringLiteral("s4"), s4);

            // The grouped service: ceiling, km (or days) and action.
            const Fixed teto = ::maintenance::Teto_Servico(tetos, v.teto, modo);
            const auto own = plan.constFind(keyOf(car, q.text(4)));
            const bool hasPlan = own != plan.constEnd();
            QString km1 = teto > Fixed() ? milhar1(teto, 0) : QStringLiteral(" ");
            QString km2 = hasPlan ? milhar1(own->K_KM, 0) : QStringLiteral(" ");
            const QDate uex = hasPlan ? own->K_UEX : QDate();
            const QString km0 = uex.isValid() ? generic::texto_data(uex) : QStringLiteral(" ");
            // A service without a plan row counts as at 0 km.
            const Fixed planKm = hasPlan ? own->K_KM : Fixed();
            // With a ceiling of 10 000, a plan at 9 999 km gives acao2 and one at 10 000 gives
            // acao1. Without a ceiling it is acao2 whatever the km.
            const QString km4 = teto > Fixed() && !(teto > planKm) ? acao1 : acao2;
            // A service with an interval in days shows days in the ceiling and km columns: with
            // S_DIAS 180 and a last execution 30 days ago these read "180 dias" and "30 dias".
            if (dias > 0) {
                km1 = QString::number(dias) + QStringLiteral(" dias");
                // -1 stands for no usable date. A last execution in the future is negative too,
                // and both leave the column blank.
                const qint64 elapsed = uex.isValid() ? uex.daysTo(today) : -1;
                km2 = elapsed >= 0 ? QString::number(elapsed) + QStringLiteral(" dias")
                                   : QStringLiteral(" ");
            }
            row.insert(QStringLiteral("km0"), km0);
            row.insert(QStringLiteral("km1"), km1);
            row.insert(QStringLiteral("km2"), km2);
            row.insert(QStringLiteral("km4"), km4);
            rows << row;
        }
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Ordem de Serviço para Revisão");
    // The form comes out even when the selection holds no rows.
    r.printIfEmpty = true;

    int used = 0;
    const QStringList obs = observations(s, &used);
    // One observation line is enough for the full space of three; unlike in the first layout the
    // height does not follow their number.
    const double base = rpt::px(used > 0 ? Header2 : Header2Plain);
    const double titles = rpt::px(used > 0 ? 137 : 91);
    rpt::Band& h = r.pageHeader;
    h.name = QStringLiteral("titulo");
    h.height = base;
    const double y = layout::addHeader(h, Width, QStringLiteral("nome_relat"), nomeRelat(s), false);
    h.add(label(QStringLiteral("l_pagina"), Width - 25, 2 * 4.5, 13, QStringLiteral("Página:")));
    // Left empty here and filled by the band's callback, because the count starts again with each
    // vehicle.
    h.add(label(QStringLiteral("pagina"), Width - 12, 2 * 4.5, 12, QString())
              .align(Qt::AlignRight | Qt::AlignVCenter));
    pieces(h, y,
           {{"l_veiculo", 0, 14, "Veículo"},
            {"carro", 14, 20},
            {"l_chassi", 40, 12, "Chassi"},
            {"car1", 52, 35},
            {"car2", 87, 35},
            {"l_km", 125, 15, "Km Atual"},
            {"car3", 140, 25}});
    pieces(h, y + 5, {{"l_rot", 0, 14, "Nº ROT"}});
    h.add(rpt::Item::rectangle(QStringLiteral("rot"), {14, y + 5, 30, 4}));
    for (int i = 0; i < 3; ++i) {
        rpt::Item o =
            label(QStringLiteral("obs%1").arg(i + 1), 0, y + 11 + 4.5 * i, Width, obs.at(i));
        o.visible = used > 0;
        h.add(o);
    }
    // Columns: x and width in millimetres.
    struct Col {
        // `title` and `text` name the caption item and the detail item, `name` is the caption
        // itself, and `cell` is the row key of the detail value. `rev` is both item name and row
        // key on the revision's line. A null `text` or `rev` means the column has no such item.
        const char *title, *name, *text, *cell, *rev;
        double x, w;
    };
    // Each column starts where the one before ends, and the last reaches 160 + 30 = 190, the full
    // width. The executor column has a title only and stays empty for writing.
    static const Col cols[] = {{"t1", "COD", "campo1", "A_ASS", "cod", 0, 10},
                               {"t2", "DESCRIÇÃO", "campo2", "S_DE1", "des_rev", 10, 70},
                               {"t7", "ULT EXEC", "km0", "km0", "s1", 80, 20},
                               {"t3", "TETO", "km1", "km1", "s2", 100, 20},
                               {"t4", "KM ATUAL", "km2", "km2", "s3", 120, 20},
                               {"t6", "AÇÃO", "km4", "km4", "s4", 140, 20},
                               {"t5", "EXECUTANTE", nullptr, nullptr, nullptr, 160, 30}};
    for (const Col& col : cols) {
        h.add(label(QLatin1String(col.title), col.x, titles, col.w, QString::fromUtf8(col.name),
                    true));
        // The revision's values stand directly under the titles, 2 px below the line drawn next.
        if (col.rev)
            h.add(field(QLatin1String(col.rev), col.x, titles + rpt::px(17), col.w,
                        QLatin1String(col.rev)));
    }
    h.add(rpt::Item::hline(QStringLiteral("sh1"), 0, titles + rpt::px(15), Width));
    // The lambda is mutable because it carries the vehicle and the page count from one page to the
    // next: two pages of one vehicle followed by another vehicle are numbered 1, 2, 1.
    h.beforePrint = [base, last = std::optional<QString>(), page = 0](rpt::BandEvent& e) mutable {
        const QString car = e.value(QStringLiteral("T_CAR")).toString().trimmed();
        const bool first = car != last;
        if (first) {
            last = car;
            page = 1;
        } else {
            ++page;
        }
        // Set on each page, since a first page after a follow-on one needs the full height again:
        // 169 or 152 px with observations, 123 or 106 without.
        e.band.height = first ? base : base - rpt::px(FollowOn);
        e.setText(QStringLiteral("pagina"), QString::number(page));
        // The revision's line stands in the part a follow-on page leaves off.
        for (const char* name : {"cod", "des_rev", "s1", "s2", "s3", "s4"})
            e.setVisible(QString::fromLatin1(name), first);
    };

    rpt::Group carro = rpt::Group::onField(QStringLiteral("grupo_carro"), QStringLiteral("T_CAR"));
    // A page therefore holds a single vehicle, which the header relies on when it takes the
    // vehicle's data from the current row.
    carro.newPage = true;
    rpt::Band& f = carro.footer;
    f.name = QStringLiteral("rodape");
    f.height = 20;
    int n = 0;
    for (const char* t : {"DATA/HORA DE ABERTURA", "DATA/HORA FECHAMENTO", "RESPONSÁVEL",
                          "ASSINATURA", "TESTE EM OPERAÇÃO"}) {
        // Five boxes of 190 / 5 = 38 mm, each drawn 1 mm narrower to leave a gap.
        const double x = n * Width / 5;
        f.add(rpt::Item::rectangle(QStringLiteral("cx_rodape%1").arg(n + 1),
                                   {x, 2, Width / 5 - 1, 15}));
        f.add(label(QStringLiteral("l_rodape%1").arg(n + 1), x + 1, 2, Width / 5 - 3,
                    QString::fromUtf8(t)));
        ++n;
    }
    r.groups << carro;

    rpt::Group setor = rpt::Group::onField(QStringLiteral("grupo_setor"), QStringLiteral("S_GRU"));
    setor.header.height = 5;
    setor.header.add(field(QStringLiteral("S_GRU"), 0, 0.5, 10, QStringLiteral("S_GRU")));
    setor.header.add(field(QStringLiteral("des_grupo"), 10, 0.5, 80, QStringLiteral("des_grupo")));
    // Nested in the vehicle group, so the group heading is repeated for the next vehicle even if
    // S_GRU stays the same.
    r.groups << setor;

    rpt::Band& d = r.detail;
    d.name = QStringLiteral("detalhes");
    d.height = 5;
    for (const Col& col : cols) {
        // Skips the executor column. The cells are built without field(), which would make them
        // bold.
        if (col.text)
            d.add(rpt::Item::dataField(QLatin1String(col.text), {col.x, 0.5, col.w, 4},
                                       QLatin1String(col.cell))
                      .pointSize(7));
    }
    d.add(rpt::Item::hline(QStringLiteral("linha"), 0, 4.8, Width));
    d.beforePrint = [](rpt::BandEvent& e) {
        // Here only "N" shows date, ceiling and km, so a blank S_OMI hides them, whereas the first
        // layout hides them only for "S".
        const bool shown = e.value(QStringLiteral("S_OMI")).toString() == u"N";
        for (const char* name : {"km0", "km1", "km2"})
            e.setVisible(QString::fromLatin1(name), shown);
        const bool red = e.value(QStringLiteral("S_NIVEL")).toString() == u"3";
        for (const char* name : {"campo1", "campo2"}) {
            rpt::Item& i = e.item(QString::fromLatin1(name));
            i.color = red ? QColor(Qt::red) : QColor(Qt::black);
            i.font.setBold(red);
        }
    };
    run.rows = rpt::rowsOf(rows);
    return run;
}

// ---- layout 3

rpt::PageModel layout3(db::Database& db, const WorkOrderSelection& s) {
    // Passes on just company, vehicle and revision code of each selected row; the km and executor
    // stored in MANTEMPO are not used. What the sheet prints comes from revisionSheetRows.
    const ReportConditions c = selected(s);
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT T.T_EMP, T.T_CAR, T.T_SER FROM MANTEMPO T") + c.where());
    q.exec();
    QList<::maintenance::RevisionItem> items;
    while (q.next())
        items << ::maintenance::RevisionItem{q.text(0), q.text(1), q.text(2)};
    return ::maintenance::Tqr_revisao3({s.session.companyName, QString()},
                                       rpt::rowsOf(::maintenance::revisionSheetRows(db, items)));
}

} // namespace reports::maintenance::revision_work_orders
