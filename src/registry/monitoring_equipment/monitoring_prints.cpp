#include "registry/monitoring_equipment/monitoring_prints.h"

#include "db/query.h"
#include "printing/report_layout.h"
#include "registry/shared/registry_prints.h"

#include <QHash>

namespace registry {

using printing::report::BandEvent;
using printing::report::Item;
using printing::report::PageModel;
using printing::report::px;
using printing::report::Report;
using prints::PrintColumn;
using prints::PrintSpan;

namespace {

const QString System = QStringLiteral("Darvo");
constexpr double Detail = 4;

QString text(const BandEvent& e, const char* field) {
    return db::toText(e.value(QString::fromLatin1(field)));
}

QString date(const BandEvent& e, const char* field) {
    const QDate d = db::toDate(e.value(QString::fromLatin1(field)));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Sets each cell of `names` to the trimmed text of the same-named field.
void copyTexts(BandEvent& e, std::initializer_list<const char*> names) {
    for (const char* n : names)
        e.setText(QString::fromLatin1(n), text(e, n));
}

void rangeCondition(const QString& column, const QString& first, const QString& last,
                    QVariantList& values, QStringList& where) {
    if (!first.trimmed().isEmpty()) {
        where << column + QStringLiteral(" >= ?");
        values << first;
    }
    if (!last.trimmed().isEmpty()) {
        where << column + QStringLiteral(" <= ?");
        values << last;
    }
}

QString whereClause(const QStringList& where) {
    return where.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

} // namespace

lookups::ListRequest registerPrintQuery(const MonitoringKind& k, const RegisterPrintFilter& f) {
    QStringList select = {
        k.column("COD") + QStringLiteral(" AS COD"), k.column("MAR") + QStringLiteral(" AS MAR"),
        k.column("SER") + QStringLiteral(" AS SER"), k.column("CON") + QStringLiteral(" AS CON"),
        k.column("CAR") + QStringLiteral(" AS CAR"), k.column("ULT") + QStringLiteral(" AS ULT")};
    if (!k.ownColumn.isEmpty())
        select << k.ownColumn + QStringLiteral(" AS OWN");
    lookups::ListRequest r;
    QStringList where;
    if (f.condition >= 0 && f.condition <= 2) {
        where << k.column("CON") + QStringLiteral(" = ?");
        r.values << f.condition;
    }
    rangeCondition(k.column("COD"), normaliseUnitCode(k, f.first), normaliseUnitCode(k, f.last),
                   r.values, where);
    r.sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), k.table) +
            whereClause(where);
    // The order items by their caption: the kinds list different items.
    const QString item = k.registerOrders.value(f.order);
    const QString cod = k.column("COD");
    QStringList order;
    if (item == u"Por Código")
        order = {cod};
    else if (item == u"Por Marca/Modelo")
        order = {k.column("MAR"), cod};
    else if (item == u"Por Nº de Série")
        order = {k.column("SER"), cod};
    else if (item == u"Por ID" || item == u"Por Vencimento")
        order = {k.ownColumn, cod};
    else if (item == u"Por Condição")
        order = {k.column("CON"), k.column("CAR"), cod};
    else if (item == u"Por Veículo")
        order = {k.column("CAR"), cod};
    if (!order.isEmpty())
        r.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return r;
}

Report registerLayout(const MonitoringKind& k) {
    Report r;
    r.title = k.registerTitle;
    const double codeWidth = k.codeWidth > 6 ? 32 : 18;
    QList<PrintColumn> columns = {{QStringLiteral("cod"), QStringLiteral("CODIGO"), codeWidth},
                                  {QStringLiteral("mar"), QStringLiteral("MARCA/MODELO"), 42},
                                  {QStringLiteral("ser"), QStringLiteral("SÉRIE"), 38}};
    if (k.isGps())
        columns.append({QStringLiteral("idi"), QStringLiteral("ID"), 12});
    if (k.isExtinguisher())
        columns.append({QStringLiteral("ven"), QStringLiteral("VENCIMENTO"), 22});
    columns.append(
        {QStringLiteral("con"), QStringLiteral("COND"), k.isExtinguisher() ? 18.0 : 12.0});
    columns.append({QStringLiteral("car"), QStringLiteral("VEÍCULO"), 20});
    columns.append({QStringLiteral("ult"), QStringLiteral("ULT. MOVIMENTO"), 26});
    QList<PrintSpan> spans;
    if (k.isExtinguisher())
        spans = {{QStringLiteral("EXTINTOR"), 4}, {QStringLiteral("STATUS"), 3}};
    prints::setPageHeader(r, System, k.registerTitle.toUpper(), spans, columns);
    prints::addCells(r.detail, columns, Detail);
    const bool words = k.isExtinguisher();
    const bool gps = k.isGps();
    r.detail.beforePrint = [words, gps](BandEvent& e) {
        copyTexts(e, {"cod", "mar", "ser", "car"});
        const int condition = int(db::toInteger(e.value(QStringLiteral("CON"))));
        e.setText(QStringLiteral("con"),
                  words ? unitConditionWord(condition) : QStringLiteral("EIS").mid(condition, 1));
        e.setText(QStringLiteral("ult"), date(e, "ult"));
        if (gps)
            e.setText(QStringLiteral("idi"), text(e, "own"));
        else if (words)
            e.setText(QStringLiteral("ven"), date(e, "own"));
    };
    return r;
}

PageModel registerPrint(db::Database& db, const MonitoringKind& k, const RegisterPrintFilter& f) {
    return prints::layOut(db, registerLayout(k), registerPrintQuery(k, f));
}

lookups::ListRequest movementPrintQuery(const MonitoringKind& k, const MovementPrintFilter& f) {
    auto c = [&](const char* s) { return k.movementColumn(s); };
    lookups::ListRequest r;
    QStringList where = {c("DAT") + QStringLiteral(" >= ?"), c("DAT") + QStringLiteral(" <= ?")};
    r.values << f.from << f.to;
    rangeCondition(c("SAI"), normaliseUnitCode(k, f.first), normaliseUnitCode(k, f.last), r.values,
                   where);
    r.sql = QStringLiteral("SELECT %1 AS DAT, %2 AS CAR, %3 AS SEQ, %4 AS SAI, %5 AS ENT, %6 AS "
                           "MOT, %7 AS DES FROM %8")
                .arg(c("DAT"), c("CAR"), c("SEQ"), c("SAI"), c("ENT"), c("MOT"), c("DES"),
                     k.movementTable) +
            whereClause(where);
    const QList<QStringList> orders = {{c("DAT"), c("CAR"), c("SEQ")},
                                       {c("SAI"), c("CAR"), c("SEQ")},
                                       {c("CAR"), c("DAT"), c("SEQ")}};
    if (f.order >= 0 && f.order < orders.size())
        r.sql += QStringLiteral(" ORDER BY ") + orders.at(f.order).join(QStringLiteral(", "));
    return r;
}

Report movementLayout(const MonitoringKind& k) {
    Report r;
    r.title = k.movementTitle;
    const double codeWidth = k.codeWidth > 6 ? 32 : 18;
    const QList<PrintColumn> columns = {
        {QStringLiteral("dat"), QStringLiteral("DATA"), 20},
        {QStringLiteral("car"), QStringLiteral("VEÍCULO"), 18},
        {QStringLiteral("seq"), QStringLiteral("SEQ"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("sai"), QStringLiteral("RETIRADO"), codeWidth},
        {QStringLiteral("ent"), QStringLiteral("ALOCADO"), codeWidth},
        {QStringLiteral("des"), QStringLiteral("DEST"), 10, Qt::AlignCenter},
        {QStringLiteral("mot"), QStringLiteral("MOTIVO"), 190 - 58 - 2 * codeWidth - 10}};
    const QList<PrintSpan> spans = {
        {QStringLiteral("IDENTIFICAÇÃO"), 3}, {k.movementHeading, 2}, {QString(), 2}};
    prints::setPageHeader(r, System, k.movementTitle.toUpper(), spans, columns);
    prints::addCells(r.detail, columns, Detail);
    r.detail.beforePrint = [](BandEvent& e) {
        copyTexts(e, {"car", "sai", "ent", "mot"});
        e.setText(QStringLiteral("dat"), date(e, "dat"));
        e.setText(QStringLiteral("seq"),
                  QString::number(db::toInteger(e.value(QStringLiteral("SEQ")))));
        e.setText(QStringLiteral("des"), db::toInteger(e.value(QStringLiteral("DES"))) == 1
                                             ? QStringLiteral("S")
                                             : QStringLiteral("E"));
    };
    return r;
}

PageModel movementPrint(db::Database& db, const MonitoringKind& k, const MovementPrintFilter& f) {
    return prints::layOut(db, movementLayout(k), movementPrintQuery(k, f));
}

PageModel vehicleEquipmentPrint(db::Database& db, const QString& company, bool consolidate) {
    // The installed units of each kind, by vehicle, read once.
    struct Installed {
        QStringList codes, dates;
    };
    using ByVehicle = QHash<QString, Installed>;
    const MonitoringKindId kinds[] = {MonitoringKindId::Gps, MonitoringKindId::Dvr,
                                      MonitoringKindId::Camera};
    auto installed = std::make_shared<QList<ByVehicle>>();
    for (MonitoringKindId id : kinds) {
        const MonitoringKind& k = monitoringKind(id);
        db::Query q(db);
        q.exec(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = 1 ORDER BY %5, %1, %3, %2")
                .arg(k.column("CAR"), k.column("COD"), k.column("ULT"), k.table, k.column("CON")));
        ByVehicle map;
        while (q.next()) {
            Installed& i = map[q.text(0)];
            i.codes << q.text(1);
            const QDate d = q.date(2);
            i.dates << (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        installed->append(map);
    }

    Report r;
    r.title = QStringLiteral("Equipamentos de Monitoramento e Controle Alocados por Veículo");
    const QStringList names = {QStringLiteral("gps"), QStringLiteral("dvr"), QStringLiteral("cam")};
    QList<PrintColumn> columns = {{QStringLiteral("cod"), QStringLiteral("Nº DE ORDEM"), 24},
                                  {QStringLiteral("pla"), QStringLiteral("PLACA"), 22}};
    for (const QString& n : names) {
        columns.append({n, QStringLiteral("Nº"), 22});
        columns.append({n + QStringLiteral("_ult"), QStringLiteral("INSTALAÇÃO"), 22});
    }
    prints::setPageHeader(r, System, r.title.toUpper(),
                          {{QStringLiteral("VEÍCULO"), 2},
                           {QStringLiteral("MÓDULO GPS"), 2},
                           {QStringLiteral("DVR"), 2},
                           {QStringLiteral("CÂMERAS"), 2}},
                          columns);
    prints::addCells(r.detail, columns, px(13));
    // The unit columns hold one code or date per line.
    for (Item& i : r.detail.items) {
        i.alignment = Qt::AlignLeft | Qt::AlignTop;
        if (i.name != u"cod" && i.name != u"pla")
            i.kind = printing::report::ItemKind::Memo;
    }
    // Separators between the vehicle and each kind's columns.
    const double separators[] = {45.5, 89.5, 133.5};
    for (int s = 0; s < 3; ++s)
        r.detail.add(Item::vline(QStringLiteral("sep%1").arg(s), separators[s], 0, px(16)));
    r.detail.height = px(18);
    r.detail.beforePrint = [installed, names](BandEvent& e) {
        const QString car = text(e, "C_COD");
        e.setText(QStringLiteral("cod"), car);
        e.setText(QStringLiteral("pla"), text(e, "C_PLA"));
        int lines = 1;
        for (int k = 0; k < names.size(); ++k) {
            const Installed i = installed->at(k).value(car);
            e.setText(names.at(k), i.codes.join(u'\n'));
            e.setText(names.at(k) + QStringLiteral("_ult"), i.dates.join(u'\n'));
            lines = std::max(lines, int(i.codes.size()));
        }
        // The band grows by a line of 12 pixels for each further unit.
        const double cells = lines > 1 ? px(12 * lines + 1) : px(13);
        e.band.height = lines > 1 ? px(12 * lines + 6) : px(18);
        for (Item& i : e.band.items) {
            if (i.kind == printing::report::ItemKind::Line)
                i.rect.setHeight(lines > 1 ? e.band.height - px(1) : px(16));
            else
                i.rect.setHeight(cells);
        }
    };
    lookups::ListRequest vehicles{
        QStringLiteral("SELECT C_EMP, C_COD, C_PLA FROM MANCARRO WHERE C_CON = 'A'"), {}};
    if (!consolidate) {
        vehicles.sql += QStringLiteral(" AND C_EMP = ?");
        vehicles.values << company.trimmed();
    }
    vehicles.sql += QStringLiteral(" ORDER BY C_EMP, C_COD");
    return prints::layOut(db, r, vehicles);
}

} // namespace registry
