/*
 * Builds three reports: the register of a kind of unit, its movement log, and the units installed
 * on each vehicle. For each, a layout gives the columns and a beforePrint callback that fills the
 * cells of a row, and prints::layOut joins that layout to a query and yields the pages. Cell names
 * are the link between the two halves: a name set in a callback must be one declared in the column
 * list. The vehicle report also reads the installed units beforehand and looks them up by vehicle
 * code while printing, and its rows grow with the number of units.
 */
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

// An invalid date gives an empty cell, so a unit that was never moved prints with a blank date.
QString date(const BandEvent& e, const char* field) {
    const QDate d = db::toDate(e.value(QString::fromLatin1(field)));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Sets each cell of `names` to the trimmed text of the same-named field.
void copyTexts(BandEvent& e, std::initializer_list<const char*> names) {
    for (const char* n : names)
        e.setText(QString::fromLatin1(n), text(e, n));
}

} // namespace

Report registerLayout(const MonitoringKind& k) {
    Report r;
    r.title = k.registerTitle;
    // Kinds whose code is wider than 6 characters get the broad column; the default width of 6
    // takes 18.
    const double codeWidth = k.codeWidth > 6 ? 32 : 18;
    QList<PrintColumn> columns = {{QStringLiteral("cod"), QStringLiteral("CODIGO"), codeWidth},
                                  {QStringLiteral("mar"), QStringLiteral("MARCA/MODELO"), 42},
                                  {QStringLiteral("ser"), QStringLiteral("SÉRIE"), 38}};
    if (k.isGps())
        columns.append({QStringLiteral("idi"), QStringLiteral("ID"), 12});
    if (k.isExtinguisher())
        columns.append({QStringLiteral("ven"), QStringLiteral("VENCIMENTO"), 22});
    // The extinguisher prints the condition as a whole word and the other kinds as a single
    // letter, hence the two widths.
    columns.append(
        {QStringLiteral("con"), QStringLiteral("COND"), k.isExtinguisher() ? 18.0 : 12.0});
    columns.append({QStringLiteral("car"), QStringLiteral("VEÍCULO"), 20});
    columns.append({QStringLiteral("ult"), QStringLiteral("ULT. MOVIMENTO"), 26});
    QList<PrintSpan> spans;
    // Spans count columns from the left, so they must follow any change to the list above: code,
    // brand, serial and expiry make 4; condition, vehicle and last movement make 3.
    if (k.isExtinguisher())
        spans = {{QStringLiteral("EXTINTOR"), 4}, {QStringLiteral("STATUS"), 3}};
    prints::setPageHeader(r, System, k.registerTitle.toUpper(), spans, columns);
    prints::addCells(r.detail, columns, Detail);
    const bool words = k.isExtinguisher();
    const bool gps = k.isGps();
    // The callback captures two plain flags by value rather than the kind itself, so it does not
    // depend on the reference `k` after this function returns.
    r.detail.beforePrint = [words, gps](BandEvent& e) {
        copyTexts(e, {"cod", "mar", "ser", "car"});
        const int condition = int(db::toInteger(e.value(QStringLiteral("CON"))));
        // The condition is the index into the letters: 0 gives "E", 1 gives "I" and 2 gives "S". A
        // value of 3 or more lies past the end and gives an empty cell.
        e.setText(QStringLiteral("con"),
                  words ? unitConditionWord(condition) : QStringLiteral("EIS").mid(condition, 1));
        e.setText(QStringLiteral("ult"), date(e, "ult"));
        // The same field "own" is read as text for a GPS and as a date for an extinguisher. The
        // other kinds have no cell for it, so nothing is set.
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

Report movementLayout(const MonitoringKind& k) {
    Report r;
    r.title = k.movementTitle;
    const double codeWidth = k.codeWidth > 6 ? 32 : 18;
    // The reason column takes what the code columns leave, so the total stays 180: with codes of
    // 18 it gets 190 - 58 - 36 - 10 = 86, with codes of 32 it gets 58.
    const QList<PrintColumn> columns = {
        {QStringLiteral("dat"), QStringLiteral("DATA"), 20},
        {QStringLiteral("car"), QStringLiteral("VEÍCULO"), 18},
        {QStringLiteral("seq"), QStringLiteral("SEQ"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("sai"), QStringLiteral("RETIRADO"), codeWidth},
        {QStringLiteral("ent"), QStringLiteral("ALOCADO"), codeWidth},
        {QStringLiteral("des"), QStringLiteral("DEST"), 10, Qt::AlignCenter},
        {QStringLiteral("mot"), QStringLiteral("MOTIVO"), 190 - 58 - 2 * codeWidth - 10}};
    // The 3 + 2 + 2 columns cover all seven; the kind's own heading stands over the removed and
    // the installed code, and the last two have no heading.
    const QList<PrintSpan> spans = {
        {QStringLiteral("IDENTIFICAÇÃO"), 3}, {k.movementHeading, 2}, {QString(), 2}};
    prints::setPageHeader(r, System, k.movementTitle.toUpper(), spans, columns);
    prints::addCells(r.detail, columns, Detail);
    r.detail.beforePrint = [](BandEvent& e) {
        copyTexts(e, {"car", "sai", "ent", "mot"});
        e.setText(QStringLiteral("dat"), date(e, "dat"));
        e.setText(QStringLiteral("seq"),
                  QString::number(db::toInteger(e.value(QStringLiteral("SEQ")))));
        // Only destination 1 (scrap) prints "S". Any other value prints "E", including the 0 of a
        // movement that removed nothing.
        e.setText(QStringLiteral("des"), db::toInteger(e.value(QStringLiteral("DES"))) == 1
                                             ? QStringLiteral("S")
                                             : QStringLiteral("E"));
    };
    return r;
}

PageModel movementPrint(db::Database& db, const MonitoringKind& k, const MovementPrintFilter& f) {
    return prints::layOut(db, movementLayout(k), movementPrintQuery(k, f));
}

// Joins vehicles and units in memory: one read per kind fills a map by vehicle code, and each
// printed vehicle then only looks itself up, with no further query per row.
PageModel vehicleEquipmentPrint(db::Database& db, const QString& company, bool consolidate) {
    // The installed units of each kind, by vehicle, read once.
    struct Installed {
        // Parallel lists: entry n of `dates` belongs to entry n of `codes`, and both are printed
        // one entry per line.
        QStringList codes, dates;
    };
    using ByVehicle = QHash<QString, Installed>;
    // The order here must match `names` below, because the callback uses one index for both the
    // map and the cell names.
    const MonitoringKindId kinds[] = {MonitoringKindId::Gps, MonitoringKindId::Dvr,
                                      MonitoringKindId::Camera};
    // Held by a shared pointer so that copies of the callback share one set of maps instead of
    // duplicating them.
    auto installed = std::make_shared<QList<ByVehicle>>();
    for (MonitoringKindId id : kinds) {
        ByVehicle map;
        for (const InstalledUnit& u : installedUnits(db, monitoringKind(id))) {
            Installed& i = map[u.vehicle];
            i.codes << u.code;
            // A missing date still adds an empty entry; without it the later dates would move up
            // beside the wrong codes.
            i.dates << (u.lastMove.isValid() ? u.lastMove.toString(QStringLiteral("dd/MM/yyyy"))
                                             : QString());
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
        // Aligned to the top so that the vehicle's number and plate stay level with the first unit
        // when the row has several lines.
        i.alignment = Qt::AlignLeft | Qt::AlignTop;
        if (i.name != u"cod" && i.name != u"pla")
            i.kind = printing::report::ItemKind::Memo;
    }
    // Separators between the vehicle and each kind's columns.
    const double separators[] = {45.5, 89.5, 133.5};
    // The column widths add up to 46, 90 and 134 at the group borders (24 + 22, then 44 for each
    // kind); each line is drawn half a unit before its border.
    for (int s = 0; s < 3; ++s)
        r.detail.add(Item::vline(QStringLiteral("sep%1").arg(s), separators[s], 0, px(16)));
    r.detail.height = px(18);
    r.detail.beforePrint = [installed, names](BandEvent& e) {
        const QString car = text(e, "C_COD");
        e.setText(QStringLiteral("cod"), car);
        e.setText(QStringLiteral("pla"), text(e, "C_PLA"));
        int lines = 1;
        for (int k = 0; k < names.size(); ++k) {
            // A vehicle without units of this kind gets an empty entry, so both cells are blank
            // and the line count stays at least 1.
            const Installed i = installed->at(k).value(car);
            e.setText(names.at(k), i.codes.join(u'\n'));
            e.setText(names.at(k) + QStringLiteral("_ult"), i.dates.join(u'\n'));
            lines = std::max(lines, int(i.codes.size()));
        }
        // The band grows by a line of 12 pixels for each further unit.
        const double cells = lines > 1 ? px(12 * lines + 1) : px(13);
        // With one GPS, one DVR and three cameras `lines` is 3: the cells become 37 pixels high,
        // the band 42 and the separators 41. With one line or none the heights are 13, 18 and 16.
        e.band.height = lines > 1 ? px(12 * lines + 6) : px(18);
        for (Item& i : e.band.items) {
            if (i.kind == printing::report::ItemKind::Line)
                i.rect.setHeight(lines > 1 ? e.band.height - px(1) : px(16));
            else
                i.rect.setHeight(cells);
        }
    };
    // The rows come from the active vehicles, so one without equipment still prints, with blank
    // unit columns, while units on a vehicle outside that list do not appear.
    return prints::layOut(db, r, activeVehiclesList(company, consolidate));
}

} // namespace registry
