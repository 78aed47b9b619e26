/*
 * Compares the counters of each vehicle's plan rows with the ceiling of the service, keeps the
 * outcome in the session's MANTEMPO rows, and prints those as a text or graphic report. fill()
 * must run first: it replaces the session's rows with the ones that pass the filters. writeText()
 * and layout() then read them through stored() and look up descriptions and models in maps loaded
 * once per run. A row holds the excess and the ceiling, so the printers get the current figure
 * back by adding the two. Services limited in days are told apart by TimeMarker in front of the
 * vehicle code.
 */
#include "reports/maintenance/revision_plan_km/km_plan_standing.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "maintenance/shared/service_ceiling.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QSet>

namespace reports::maintenance::km_plan_standing {

namespace {

namespace rpt = printing::report;
using ::maintenance::ServiceLimits;

// Sum of the text columns: 26 for the vehicle, 51 for the service and 40 for last execution,
// ceiling, current and excess. A width changed in writeText() has to change in its heading and
// here too.
constexpr int Width = 117;

// Both fill() and stored() take the key from here, so rows are read back under the key they were
// written with.
QString sessionOf(const Params& p) {
    return p.scratchKey.isEmpty() ? db::sessionKey() : p.scratchKey;
}

// Revision also admits services with a limit in days, whatever their S_TIP; the parentheses keep
// that OR from loosening the conditions it is combined with. An empty result means no restriction,
// and fill() then adds no condition.
QString typeFilter(Kind t) {
    switch (t) {
    case Kind::Normal:
        return QStringLiteral("S_TIP = 'N'");
    case Kind::Revision:
        return QStringLiteral("(S_TIP = 'R' OR S_DIAS > 0)");
    case Kind::Task:
        return QStringLiteral("S_TIP = 'T'");
    case Kind::All:
        break;
    }
    return {};
}

struct ServiceDescription {
    QString set, gru, de1;
};

// Sector, group and description of the services, by code.
QHash<QString, ServiceDescription> services(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_COD, S_SET, S_GRU, S_DE1 FROM MANSERVI"));
    // Keys are trimmed, so lookups must trim the code too. A code missing from the map yields a
    // default entry with empty texts, and the row is still printed.
    QHash<QString, ServiceDescription> out;
    while (q.next())
        out.insert(q.text(0).trimmed(), {q.text(1), q.text(2), q.text(3)});
    return out;
}

struct VehicleModels {
    QString chassis, body; // C_MO of its chassis and body models
};

// The models of every vehicle by code (the first company's), read once.
QHash<QString, VehicleModels> vehicles(db::Database& db) {
    // The left joins keep vehicles that have no matching chassis or body model. Sorting by company
    // makes the first entry win for a repeated code; the printers can look up by code alone
    // because MANTEMPO rows carry SharedCompany, not the vehicle's company.
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD, CH.C_MO, A_MO FROM MANCARRO LEFT JOIN MANCHASS CH ON "
                          "CH.C_CO = C_CMA LEFT JOIN MANCARCE ON A_CO = C_AMA ORDER BY C_EMP"));
    QHash<QString, VehicleModels> out;
    while (q.next())
        if (!out.contains(q.text(0).trimmed()))
            out.insert(q.text(0).trimmed(), {q.text(1), q.text(2)});
    return out;
}

// One MANTEMPO row as fill() wrote it: km is the excess over the ceiling, negative while it is not
// reached, and ose is the ceiling in whole units. On a marked row ose counts days, so km is no
// meaningful distance there and layout() works out the days from uex.
struct KmRow {
    QString car, ser;
    Fixed km;
    qint64 ose = 0;
    QDate uex;
    bool marked() const { return car.startsWith(TimeMarker); }
};

QList<KmRow> stored(db::Database& db, const Params& p) {
    // Indexed by the value of SortOrder, so the entries must follow the order of the enumerators.
    // The third puts the largest excess first; the last puts services never executed ahead of the
    // dated ones, then the oldest execution first.
    static const QString orders[] = {
        QStringLiteral("T_CAR, T_SER"), QStringLiteral("T_SER, T_CAR"),
        QStringLiteral("T_KM DESC, T_CAR, T_SER"),
        QStringLiteral("CASE WHEN T_UEX IS NULL THEN 0 ELSE 1 END, T_UEX, T_CAR, T_SER")};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_CAR, T_SER, T_KM, T_OSE, T_UEX FROM MANTEMPO WHERE T_SESSAO = "
                          "? AND T_EMP = ? ORDER BY ") +
               orders[int(p.ordem)],
           {sessionOf(p), SharedCompany});
    QList<KmRow> out;
    while (q.next())
        out.append({q.text(0).trimmed(), q.text(1), q.fixed(2), q.integer(3), q.date(4)});
    return out;
}

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Rebuilds the session's rows and returns how many were written. For a km service with ceiling
// 10000, counter 9600 and a margin of 500 km, the current figure becomes 10100 and the stored
// excess 100, so the service already counts as overdue. With a margin of 5 % it becomes 9600 + 480
// = 10080 and the excess 80.
int fill(db::Database& db, const Params& p, const std::function<void(int, int)>& progress) {
    const ::maintenance::CeilingMode modo = ::maintenance::loadCeilingMode(db);
    const QString scratchKey = sessionOf(p);
    // "A|B": service A executes B with it.
    QSet<QString> associated;
    if (p.agregados) {
        db::Query a(db);
        a.exec(QStringLiteral("SELECT A_COD, A_CODA FROM MANASSOC"));
        while (a.next())
            associated.insert(a.text(0).trimmed() + u'|' + a.text(1).trimmed());
    }

    ReportConditions c;
    c.company(QStringLiteral("K_EMP"), p.session.company, p.consolidar)
        .range(QStringLiteral("K_CAR"), p.car1, p.car2);
    const QString filter = typeFilter(p.tipo);
    if (!filter.isEmpty())
        c.add(filter);
    // A service range, even with one bound filled, takes precedence over the listed codes. The
    // codes are bound as values, one placeholder each, so the marks and the values must grow
    // together.
    if (!p.servico1.trimmed().isEmpty() || !p.servico2.trimmed().isEmpty()) {
        c.range(QStringLiteral("K_SER"), p.servico1, p.servico2);
    } else if (!p.selectedServices.isEmpty()) {
        QStringList marks;
        QList<QVariant> values;
        for (const QString& s : p.selectedServices) {
            marks << QStringLiteral("?");
            values << s;
        }
        c.add(QStringLiteral("K_SER IN (") + marks.join(u", ") + u')', values);
    }
    if (p.pendentes)
        c.add(QStringLiteral("K_PEN = 'S'"));
    // "V" typed into the first vehicle bound admits vehicles of every condition.
    if (!p.car1.contains(u'V'))
        c.add(QStringLiteral("C_CON = 'A'"));
    db::Query q(db);
    // Seven columns come before those of ServiceLimits, hence the offset 7 in the read below; a
    // column added in front must move it. The inner joins drop plan rows whose service or vehicle
    // does not exist.
    c.prepare(q, QStringLiteral("SELECT K_CAR, K_SER, K_KM, K_EXE, K_UEX, C_CMA, C_PISO, ") +
                     ServiceLimits::columns() +
                     QStringLiteral(" FROM MANKMSER JOIN MANSERVI ON S_COD = K_SER JOIN MANCARRO "
                                    "ON C_EMP = K_EMP AND C_COD = K_CAR") +
                     c.where() + QStringLiteral(" ORDER BY K_EMP, K_CAR, K_SER"));
    q.exec();
    struct Candidate {
        QString car, ser;
        ::maintenance::PlanCounters plano;
        ::maintenance::VehicleCeiling veiculo;
        ServiceLimits tetos;
    };
    // Reading all candidates before writing gives the progress callback its total.
    QList<Candidate> rows;
    while (q.next())
        rows.append({q.text(0).trimmed(),
                     q.text(1).trimmed(),
                     {q.fixed(2), q.integer(3), q.date(4)},
                     {q.text(5), int(q.integer(6))},
                     ServiceLimits::read(q, 7)});

    // Deleting the old rows and inserting the new ones share a transaction, so the session's list
    // is replaced as a whole at the commit.
    db::Transaction t(db);
    db::clearScratch(db, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"), scratchKey);
    db::Query ins(db);
    ins.prepare(QStringLiteral("INSERT INTO MANTEMPO (T_EMP, T_CAR, T_SER, T_KM, T_OSE, T_UEX, "
                               "T_SESSAO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QHash<QString, QStringList> written; // services written per vehicle in this run
    const QDate today = Clock::today();
    int done = 0, count = 0;
    for (const Candidate& r : rows) {
        // Counted before the filters, so progress reaches the total even when candidates are
        // skipped.
        if (progress)
            progress(++done, int(rows.size()));
        // A nonzero S_DIAS makes the ceiling a number of days, and the safety margin is then not
        // applied. The sequential multiplier further down applies to both kinds: a ceiling of
        // 10000 km with K_EXE at 3 becomes 30000, and 30 days with K_EXE at 2 becomes 60.
        const bool time = r.tetos.S_DIAS != 0;
        Fixed teto, atual = r.plano.K_KM;
        if (time) {
            teto = Fixed::fromInt(r.tetos.S_DIAS);
        } else {
            teto = ::maintenance::Teto_Servico(r.tetos, r.veiculo, modo);
            if (p.margem == Margin::Km && p.margem11 > Fixed())
                atual += p.margem11;
            else if (p.margem == Margin::Percentage && p.margem12 > Fixed())
                atual += r.plano.K_KM * p.margem12 / Fixed::fromInt(100);
        }
        // This report multiplies the ceiling of sequential services.
        if (r.tetos.S_CAR.trimmed() == QStringLiteral("S") && r.plano.K_EXE > 0)
            teto = Fixed::fromRaw(teto.raw() * r.plano.K_EXE);
        // A service with S_CAR "U" is listed only until it has a last execution date.
        if (r.tetos.S_CAR.trimmed() == QStringLiteral("U") && r.plano.K_UEX.isValid())
            continue;
        if (p.vencidas) {
            // Without a ceiling nothing can be overdue. A km service stays once the current
            // figure, margin included, equals the ceiling; day services are tested further down
            // against their last execution.
            if (teto == Fixed() || (!time && teto > atual))
                continue;
        } else if (teto == Fixed() && p.tipo == Kind::Revision) {
            // Outside the overdue list a zero ceiling is dropped only for revisions; for the other
            // types the row stays and its excess is the whole current figure.
            continue;
        }
        // Rows are filed under their stored code: only those stored under the vehicle's own code
        // (not a marked one) hide a later associated service.
        const QString stored = (time ? TimeMarker : QString()) + r.car;
        // Association works in one direction and depends on the order of reading, which within a
        // vehicle is by service code. If 010 executes 020, then 020 is dropped once 010 has been
        // written; if 020 executes 010, then 010 was written earlier and stays. A service that was
        // itself skipped hides nothing.
        const QStringList ofVehicle = written.value(r.car);
        if (p.agregados && std::any_of(ofVehicle.cbegin(), ofVehicle.cend(), [&](const QString& a) {
                return associated.contains(a + u'|' + r.ser);
            }))
            continue;
        // Day services drop out of the overdue list until the full term has passed: with a ceiling
        // of 30, one executed 29 days ago is skipped and one executed 30 days ago stays. Without
        // an execution date the service is kept.
        if (p.vencidas && time && r.plano.K_UEX.isValid() &&
            r.plano.K_UEX.daysTo(today) < teto.raw() / Fixed::Scale)
            continue;
        // The binds follow the column order of the INSERT. The excess is stored signed, and
        // dividing the raw ceiling by Scale leaves whole km or days for T_OSE.
        ins.bind(SharedCompany)
            .bind(stored)
            .bind(r.ser)
            .bind(atual - teto)
            .bind(qint64(teto.raw() / Fixed::Scale))
            .bind(r.plano.K_UEX)
            .bind(scratchKey)
            .exec();
        written[stored].append(r.ser);
        ++count;
    }
    t.commit();
    return count;
}

// Prints the rows left by fill() without recomputing them. The margin appears in the title only
// when it is above zero, the same condition under which fill() adds it to the current figure.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QHash<QString, ServiceDescription> catalogue = services(db);
    const QHash<QString, VehicleModels> models = vehicles(db);
    const QString base = QStringLiteral("KM DE SERVICOS E AGREGADOS - PLANO DE REVISAO");
    printing::TextReportWriter::Layout l;
    l.width = Width;
    if (p.margem == Margin::Km && p.margem11 > Fixed()) {
        l.title = base + QStringLiteral(" (Tolerancia:") + decimal1(p.margem11, 8) +
                  QStringLiteral(" Km)");
    } else if (p.margem == Margin::Percentage && p.margem12 > Fixed()) {
        l.title = base + QStringLiteral(" (Tolerancia:") + decimal1(p.margem12, 6) +
                  QStringLiteral(" %)");
        l.titleLineWidth = 115; // the percentage line is two characters shorter
    } else {
        l.title = base;
    }
    // Vehicle and service blocks have fixed widths, so they can trade places without moving the
    // figures to their right. Headings and lines must both follow this flag.
    const bool serviceFirst = p.ordem == SortOrder::Service || p.ordem == SortOrder::LastExecution;
    const QString vehicleHead = QStringLiteral("VEICULO                   ");
    const QString serviceHead =
        QStringLiteral("SE GR COD DESCRICAO                                ");
    l.headings = {(serviceFirst ? serviceHead + vehicleHead : vehicleHead + serviceHead) +
                  QStringLiteral("ULT.EXECUC      TETO  KM ATUAL   EXCESSO")};
    l.condensed = p.condensed;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    for (const KmRow& r : stored(db, p)) {
        const ServiceDescription s = catalogue.value(r.ser.trimmed());
        // A marked code keeps its nine characters; its chassis field stays blank.
        const QString vehicle =
            r.marked() ? fit(r.car, 9) + u' ' + blanks(16)
                       : fit(r.car, 8) + u' ' + fit(models.value(r.car).chassis.left(16), 17);
        const QString service = fit(s.set, 2) + u' ' + fit(s.gru, 2) + u' ' + fit(r.ser, 3) + u' ' +
                                fit(s.de1, 40) + u' ';
        const Fixed teto = Fixed::fromInt(r.ose);
        // The current figure is rebuilt as excess plus ceiling: 100 + 10000 prints 10100, which
        // includes any margin. Before the ceiling is reached the excess is negative, as in -400 +
        // 10000 = 9600.
        w.write((serviceFirst ? service + vehicle : vehicle + service) +
                fit(r.uex.isValid() ? dayText(r.uex) : QString(), 10) + u' ' + milhar1(teto, 9) +
                u' ' + milhar1(r.km + teto, 9) + u' ' + milhar1(r.km, 9));
    }
    w.finish();
}

// Builds the graphic report from the same stored rows. Unlike the text report it removes the
// marker from vehicle codes, shows day services in days and can print the body model in place of
// the last execution.
LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QHash<QString, ServiceDescription> catalogue = services(db);
    const QHash<QString, VehicleModels> models = vehicles(db);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Km de Serviços e Agregados - Plano de Revisão");
    r.printIfEmpty = true;
    constexpr double width = 190;
    QString subtitulo = QStringLiteral("KM DE SERVIÇOS E AGREGADOS - PLANO DE REVISÃO");
    if (p.margem == Margin::Km && p.margem11 > Fixed())
        subtitulo +=
            QStringLiteral(" (Tolerancia: ") + decimal1(p.margem11, 0) + QStringLiteral(" Km)");
    else if (p.margem == Margin::Percentage && p.margem12 > Fixed())
        subtitulo = QStringLiteral("KM DE SERVICOS E AGREGADOS - PLANO DE REVISAO (Tolerancia: ") +
                    decimal1(p.margem12, 6) + QStringLiteral(" %)");
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"), subtitulo);
    // Placed at the height the header has reached so far, which then grows by 4.5 to make room for
    // it. A blank date prints a single space instead of the caption.
    r.pageHeader.add(rpt::Item::label(QStringLiteral("ultima"), {0, r.pageHeader.height, width, 4},
                                      p.dataKm.trimmed().isEmpty() || isEmptyDate(p.dataKm)
                                          ? QStringLiteral(" ")
                                          : QStringLiteral("ÚLTIMA ATUALIZAÇÃO DE KM: ") + p.dataKm)
                         .pointSize(7));
    r.pageHeader.height += 4.5;
    const layout::Grid grid(
        {{QStringLiteral("plano"), QString(), 5},
         {QStringLiteral("plano2"), QStringLiteral("PLANO DE REVISÃO / SERVIÇO"), 2}},
        {{QStringLiteral("car"), 50, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("cha"), 110, QStringLiteral("CHASSI"), {}, Qt::AlignLeft},
         {QStringLiteral("setor"), 26, QStringLiteral("SET"), {}, Qt::AlignCenter},
         {QStringLiteral("grupo"), 26, QStringLiteral("GRU"), {}, Qt::AlignCenter},
         {QStringLiteral("ser"), 30, QStringLiteral("CÓD"), {}, Qt::AlignCenter},
         {QStringLiteral("desc"), 216, QStringLiteral("DESCRIÇÃO"), {}, Qt::AlignLeft},
         {QStringLiteral("uex"), 79,
          p.bodyModel ? QStringLiteral("CARROCERIA") : QStringLiteral("ULT EXECUÇÃO"),
          QStringLiteral("c1"), Qt::AlignCenter},
         {QStringLiteral("km1"), 60, QStringLiteral("TETO")},
         {QStringLiteral("km2"), 60, QStringLiteral("KM ATUAL")},
         {QStringLiteral("km3"), 60, QStringLiteral("EXCESSO")}});
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);

    const QDate today = Clock::today();
    QList<rpt::Row> out;
    for (const KmRow& row : stored(db, p)) {
        // The marker must come off before the lookup, since the models are keyed by the plain
        // vehicle code.
        const QString car = row.marked() ? row.car.mid(TimeMarker.size()).trimmed() : row.car;
        const VehicleModels v = models.value(car);
        const ServiceDescription s = catalogue.value(row.ser.trimmed());
        const Fixed teto = Fixed::fromInt(row.ose);
        rpt::Row cells{{QStringLiteral("car"), car},
                       {QStringLiteral("cha"), v.chassis.left(18).trimmed()},
                       {QStringLiteral("setor"), s.set},
                       {QStringLiteral("grupo"), s.gru},
                       {QStringLiteral("ser"), row.ser},
                       {QStringLiteral("desc"), s.de1},
                       {QStringLiteral("uex"), p.bodyModel         ? v.body
                                               : row.uex.isValid() ? dayText(row.uex)
                                                                   : QString()}};
        if (!row.marked()) {
            cells.insert(QStringLiteral("km1"), milhar1(teto, 0));
            cells.insert(QStringLiteral("km2"), milhar1(teto + row.km, 0));
            cells.insert(QStringLiteral("km3"), milhar1(row.km, 9));
        } else {
            cells.insert(QStringLiteral("km1"), QString::number(row.ose) + QStringLiteral(" dias"));
            // Days are counted up to today at printing time, not taken from the stored excess: 45
            // days since the last execution against a ceiling of 30 prints an excess of 15. With
            // no execution date there is nothing to count from, so both cells are left out.
            if (row.uex.isValid()) {
                const qint64 days = row.uex.daysTo(today);
                cells.insert(QStringLiteral("km2"),
                             QString::number(days) + QStringLiteral(" dias"));
                cells.insert(QStringLiteral("km3"),
                             QString::number(days - row.ose) + QStringLiteral(" dias"));
            }
        }
        out.append(cells);
    }
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::km_plan_standing
