/*
 * Writes the list of revision services due on a day and the list of services already marked
 * pending. Both look services up in a hash read beforehand, walk the km plan in one sorted pass
 * and compare neighbouring rows to know where a group ends, so the sort order and the group key
 * have to agree. The due list also collects scratch rows and pending marks while it prints. The
 * old scratch rows, the new ones and the marks share one transaction, which is committed only once
 * the report is finished.
 */
#include "reports/maintenance/revision_orders/revision_due.h"

#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "maintenance/shared/service_ceiling.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <utility>

namespace reports::maintenance::revision_due {

namespace {

using ::maintenance::ServiceLimits;
using ::maintenance::VehicleCeiling;

// The last heading, "VISTO DO GERENTE", starts at column 116 and is 16 characters long, so it ends
// exactly at 131.
constexpr int DueWidth = 131;
// The sum of the parts of a pending line: 10 + 1 + 8 + 1 + 3 + 1 + 40 + 12 + 10 = 86.
constexpr int PendingWidth = 86;

// A revision service that generates work orders, with what decides when it falls due.
struct ServiceCeilings {
    ServiceLimits tetos;
    QString S_DE1;
};

// Every revision service ("R") that generates work orders ("S"), by code.
QHash<QString, ServiceCeilings> revisionServices(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + ServiceLimits::columns() +
           QStringLiteral(", S_DE1 FROM MANSERVI WHERE S_TIP = 'R' AND S_OSE = 'S'"));
    QHash<QString, ServiceCeilings> out;
    while (q.next()) {
        // S_DE1 is selected right after the limit columns, so its index is their count and moves
        // along when a limit column is added.
        ServiceCeilings s{ServiceLimits::read(q, 0), q.text(ServiceLimits::ColumnCount)};
        out.insert(s.tetos.S_COD.trimmed(), s);
    }
    return out;
}

// The active vehicles by code, from the first company holding each code.
QHash<QString, VehicleCeiling> activeVehicles(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral(
        "SELECT C_COD, C_CMA, C_PISO FROM MANCARRO WHERE C_CON = 'A' ORDER BY C_EMP"));
    QHash<QString, VehicleCeiling> out;
    while (q.next()) {
        const QString code = q.text(0).trimmed();
        // QHash::insert would replace the earlier entry; this test is what lets the lowest C_EMP
        // win.
        if (!out.contains(code))
            out.insert(code, {q.text(1), int(q.integer(2))});
    }
    return out;
}

// "A|B" for each service A that executes B automatically.
QSet<QString> associations(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_COD, A_CODA FROM MANASSOC"));
    QSet<QString> out;
    while (q.next())
        out.insert(q.text(0).trimmed() + u'|' + q.text(1).trimmed());
    return out;
}

// The title line is the title, blanks and "Pag" ending at the width; the writer keeps at least
// one blank before "Pag", so a title that fills the line gives up one of its trailing blanks.
QString titleFor(QString title, int width) {
    // On the due list a ten-character day gives 29 + 10 + 84 = 123 characters, one more than 131 -
    // 9 = 122, so one blank goes. The loop stops at the first character that is not a blank, so
    // text is never cut.
    while (title.size() > width - 9 && title.endsWith(u' '))
        title.chop(1);
    return title;
}

printing::TextReportWriter::Layout layoutOf(const QString& title, int width, QStringList headings,
                                            bool condensed) {
    printing::TextReportWriter::Layout l;
    l.title = titleFor(title, width);
    l.width = width;
    l.headings = std::move(headings);
    l.condensed = condensed;
    return l;
}

// Consolidated, the company moves behind vehicle and service, so that rows of the same vehicle or
// service from several companies stand together and form one group.
QString kmPlanOrder(bool byService, bool consolidar) {
    return QStringLiteral(" ORDER BY ") + (consolidar ? QString() : QStringLiteral("K_EMP, ")) +
           (byService ? QStringLiteral("K_SER, K_CAR") : QStringLiteral("K_CAR, K_SER")) +
           QStringLiteral(", K_EMP");
}

// The listed plan rows to mark pending, as read: vehicles by company and service.
using PendingMarks = QMap<std::pair<QString, QString>, QStringList>;

// Marks the rows in a few statements, one per company and service (vehicles in an IN list that
// keeps under SQLite's oldest limit of 999 values): a statement per listed row was most of the
// list's time on a server.
void markPending(db::Database& db, const QDate& dat, const PendingMarks& marks) {
    // Besides the vehicles a statement binds three values, or four with a valid day, so the
    // largest one has 994.
    constexpr qsizetype MaxVehicles = 990;
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it) {
        const QStringList& cars = it.value();
        // For 2000 vehicles the statements take 990, 990 and 20.
        for (qsizetype from = 0; from < cars.size(); from += MaxVehicles) {
            const qsizetype n = std::min(MaxVehicles, cars.size() - from);
            // A row already marked for the day is left as it is: rewriting it costs a write
            // (a new row version on a server) and changes nothing.
            QString sql = QStringLiteral("UPDATE MANKMSER SET K_PEN = 'S', K_DAT = ? WHERE K_EMP = "
                                         "? AND K_SER = ? AND (K_PEN IS NULL OR K_PEN <> 'S' OR ") +
                          (dat.isValid() ? QStringLiteral("K_DAT IS NULL OR K_DAT <> ?)")
                                         : QStringLiteral("K_DAT IS NOT NULL)")) +
                          QStringLiteral(" AND K_CAR IN (?");
            sql.reserve(sql.size() + n * 3 + 1);
            for (qsizetype i = 1; i < n; ++i)
                sql += QStringLiteral(", ?");
            sql += u')';
            db::Query q(db);
            q.prepare(sql);
            q.bind(dat).bind(it.key().first).bind(it.key().second);
            // The day is bound a second time only where the SQL compares K_DAT with it; for an
            // invalid day the text tests IS NOT NULL and has no placeholder there.
            if (dat.isValid())
                q.bind(dat);
            for (qsizetype i = from; i < from + n; ++i)
                q.bind(cars.at(i));
            q.exec();
        }
    }
}

} // namespace

// Each branch pads to the same 84 characters. The opening takes 28 either way: 14 for the
// consolidated mark and 14 for the caption, or 16 blanks and 12 for the caption.
QString middlePart(const DueParams& p) {
    using namespace reports::text;
    QString s = p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : QString();
    if (p.margem11 <= Fixed() && p.margem12 <= Fixed())
        return s + blanks(84 - int(s.size()));
    s += p.consolidar ? QStringLiteral("  (Tolerancia:")
                      : blanks(16) + QStringLiteral("(Tolerancia:");
    // 28 + 8 + 4 + 44 = 84, as long as the figure fits its 8 places.
    if (p.margem11 > Fixed())
        return s + decimal1(p.margem11, 8) + QStringLiteral(" Km)") + blanks(44);
    // 28 + 6 + 3 + 47 = 84.
    return s + decimal1(p.margem12, 6) + QStringLiteral(" %)") + blanks(47);
}

// The lookups are read whole before the plan is walked, so that a plan row costs no further query.
// A row has to pass the service, the vehicle, the ceiling, the km comparison and the association
// test, in that order, before it is printed, stored or marked.
void writeDue(db::Database& db, const DueParams& p, const QString& path,
              const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QHash<QString, ServiceCeilings> services = revisionServices(db);
    const QHash<QString, VehicleCeiling> vehicles = activeVehicles(db);
    const QSet<QString> automatic = associations(db);
    const ::maintenance::CeilingMode modo = ::maintenance::loadCeilingMode(db);
    const QString scratchKey = p.scratchKey.isEmpty() ? db::sessionKey() : p.scratchKey;

    printing::TextReportWriter w(
        path,
        layoutOf(QStringLiteral("ORDEM DE SERVICO PARA O DIA: ") + p.datText + middlePart(p),
                 DueWidth,
                 {placed({{"VEICULO", 1},
                          {"SER", 10},
                          {"DESCRICAO", 14},
                          {"KM ATUAL", 57},
                          {"TETO", 72},
                          {"EXCESSO", 80},
                          {"EXECUCAO", 89},
                          {"HORA", 101},
                          {"LUBRIF", 108},
                          {"VISTO DO GERENTE", 116}})},
                 p.condensed),
        progress);
    w.open();

    ReportConditions c;
    c.company(QStringLiteral("K.K_EMP"), p.session.company, p.consolidar);
    db::Query q(db);
    // The join applies the same S_TIP and S_OSE filter as revisionServices, so plan rows of other
    // services are not fetched at all.
    c.prepare(q, QStringLiteral("SELECT K.K_EMP, K.K_CAR, K.K_SER, K.K_KM, K.K_EXE, K.K_UEX FROM "
                                "MANKMSER K JOIN MANSERVI S ON S.S_COD = K.K_SER AND S.S_TIP = 'R' "
                                "AND S.S_OSE = 'S'") +
                     c.where() + kmPlanOrder(p.byService, p.consolidar));

    // Opened before the old scratch rows are cleared, so that a failure further down, in the
    // printing too, brings them back.
    db::Transaction t(db);
    db::clearScratch(db, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"), scratchKey);
    PendingMarks marks;
    // Several scratch rows to a statement: one round trip each would be most of the run.
    db::InsertRows scratch(db, QStringLiteral("MANTEMPO"),
                           {QStringLiteral("T_EMP"), QStringLiteral("T_CAR"),
                            QStringLiteral("T_SER"), QStringLiteral("T_KM"),
                            QStringLiteral("T_OSE"), QStringLiteral("T_UEX"),
                            QStringLiteral("T_SESSAO")});
    // A null that still carries the date type, for the T_UEX column.
    const QVariant noDate(QMetaType::fromType<QDate>());

    QHash<QString, QStringList> listed; // services listed per vehicle, in the order listed
    // Unset until the first listed row, which therefore gets no rule above it.
    std::optional<QString> groupKey;
    q.exec();
    while (q.next()) {
        const QString emp = q.text(0);
        const QString car = q.text(1);
        const QString ser = q.text(2).trimmed();
        const auto service = services.constFind(ser);
        if (service == services.constEnd())
            continue;
        const auto vehicle = vehicles.constFind(car.trimmed());
        if (vehicle == vehicles.constEnd())
            continue;
        ::maintenance::PlanCounters plano{q.fixed(3), q.integer(4), q.date(5)};
        // Without a ceiling above zero the service has no km limit on this vehicle. The test comes
        // before the tolerance is added, which plays no part in it.
        if (::maintenance::Teto_Servico(service->tetos, *vehicle, modo) <= Fixed())
            continue;
        // The tolerance raises the km reading and leaves the limit alone: at 10 000 km, 5 % gives
        // 10 000 * 5 / 100 = 500, so 10 500 is compared. The raised figure is also the one printed
        // and stored in MANTEMPO.
        if (p.margem11 > Fixed() || p.margem12 > Fixed())
            plano.K_KM +=
                p.margem == Margin::Km ? p.margem11 : plano.K_KM * p.margem12 / Fixed::fromInt(100);
        const Fixed teto = ::maintenance::dueKmLimit(service->tetos, plano, *vehicle, modo);
        // A reading equal to the limit is already due.
        if (teto <= Fixed() || plano.K_KM < teto)
            continue;
        // A service that one listed before it executes automatically is left off.
        QStringList& ofVehicle = listed[car.trimmed()];
        // Only services listed earlier for the vehicle count: with "A|B" present and A read first,
        // B is dropped and gets neither a scratch row nor a mark. The lists are kept per vehicle
        // and not per group, because sorting by service spreads a vehicle over many groups.
        if (std::any_of(ofVehicle.cbegin(), ofVehicle.cend(),
                        [&](const QString& a) { return automatic.contains(a + u'|' + ser); }))
            continue;
        ofVehicle.append(ser);

        const QString key = p.byService ? ser : car.trimmed();
        if (groupKey && *groupKey != key) {
            w.write(QString(DueWidth, u'-'));
            w.add(1);
        }
        groupKey = key;
        // Company, service and vehicle are kept untrimmed, as read, since the update compares them
        // with the stored columns.
        if (p.gerOs)
            marks[{emp, q.text(2)}].append(car);
        // T_EMP takes the company the report runs for, even where a consolidated list read the row
        // from another one. The work order forms select MANTEMPO by that same company and would
        // otherwise miss these rows.
        scratch.add({QVariant(p.session.company), car, q.text(2), plano.K_KM.toVariant(), 0, noDate,
                     scratchKey});
        // The fields end under their headings: the km in columns 55 to 64, the limit in 66 to 75
        // and the excess in 77 to 86.
        QString line = fit(car, 8) + u' ' + fit(ser, 3) + u' ' + fit(service->S_DE1, 40) + u' ' +
                       milhar1(plano.K_KM, 10) + u' ' + milhar1(teto, 10) + u' ';
        // At exactly the limit the row is listed with a blank excess.
        if (plano.K_KM > teto)
            line += milhar1(plano.K_KM - teto, 10);
        w.line(line);
    }
    // Sends the rows still waiting in the batch; it has to come before the commit.
    scratch.flush();
    // Runs after the plan has been read to its end, so the update does not touch MANKMSER under
    // the open cursor. Without gerOs the map is empty and nothing is marked.
    markPending(db, p.dat, marks);
    w.write(QString(DueWidth, u'-'));
    w.finish();
    t.commit();
}

// Company, period and mark are filtered in SQL, while the vehicle and service ranges are tested on
// each row with withinRange. A plan row whose service is not, or no longer, an "R" service with
// S_OSE "S" is left off even when it is marked.
void writePending(db::Database& db, const PendingParams& p, const QString& path,
                  const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QHash<QString, ServiceCeilings> services = revisionServices(db);
    printing::TextReportWriter w(
        path,
        layoutOf(QStringLiteral("SERVICOS PENDENTES DE: ") + p.p1Text + QStringLiteral(" a ") +
                     p.p2Text +
                     (p.consolidar ? QStringLiteral("  (CONSOLIDADO)") + blanks(17) : blanks(32)),
                 PendingWidth,
                 {placed({{"D A T A", 1},
                          {"VEICULO", 12},
                          {"SER", 21},
                          {"DESCRICAO", 25},
                          {"KM ATUAL", 79}})},
                 p.condensed),
        progress);
    w.open();

    ReportConditions c;
    c.company(QStringLiteral("K_EMP"), p.session.company, p.consolidar);
    c.range(QStringLiteral("K_DAT"), p.p1, p.p2);
    c.add(QStringLiteral("K_PEN = 'S'"));
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT K_DAT, K_CAR, K_SER, K_KM FROM MANKMSER") + c.where() +
                     kmPlanOrder(p.byService, p.consolidar));
    q.exec();
    std::optional<QString> groupKey;
    while (q.next()) {
        const QString car = q.text(1);
        const QString ser = q.text(2).trimmed();
        const auto service = services.constFind(ser);
        if (service == services.constEnd() || !withinRange(car, p.v1, p.v2) ||
            !withinRange(ser, p.s1, p.s2))
            continue;
        // Has to follow the leading sort column of kmPlanOrder, or a group would be broken up by
        // rules.
        const QString key = p.byService ? ser : car.trimmed();
        if (groupKey && *groupKey != key) {
            w.write(QString(PendingWidth, u'-'));
            w.add(1);
        }
        groupKey = key;
        w.line(fit(generic::texto_data(q.date(0)), 10) + u' ' + fit(car, 8) + u' ' + fit(ser, 3) +
               u' ' + fit(service->S_DE1, 40) + blanks(12) + milhar1(q.fixed(3), 10));
        // Each service line counts two on the page.
        w.add(1);
    }
    w.write(QString(PendingWidth, u'-'));
    w.finish();
}

} // namespace reports::maintenance::revision_due
