/*
 * Builds two printable sheets from the same rows, one per service: a landscape listing with last
 * execution dates, and a checklist with blank space to fill in by hand. Each function describes
 * columns and header, adds cells and rules to the detail band, and installs a beforePrint handler
 * that fills the cells for each row. The handler remembers the previous row's equipment code, so
 * the rows must arrive grouped by equipment, as equipmentPrintRows orders them. The finished
 * report and its query then go to the shared layout.
 */
#include "registry/workshop_equipment/workshop_prints.h"

#include "db/query.h"
#include "registry/shared/registry_prints.h"
#include "registry/workshop_equipment/workshop.h"

#include <memory>

namespace registry {

namespace {

using printing::report::BandEvent;
using printing::report::Item;
using printing::report::Report;
using prints::PrintColumn;

const QString Title = QStringLiteral("Equipamentos de Manutenção");
const QString WorkshopSheetSystem = QStringLiteral("Sistema de Darvo e Abastecimento");

// Takes the query's upper-case column names; the cells filled from them carry the same names in
// lower case.
QString field(const BandEvent& e, const char* name) {
    return db::toText(e.value(QString::fromLatin1(name)));
}

// A line along the top of the band whenever the equipment changes (not on the first row).
// Returns whether this row opens an equipment.
bool markEquipment(BandEvent& e, const std::shared_ptr<QString>& previous) {
    // For rows with codes 1, 1, 2 the function returns true, false, true, and the line shows only
    // on the third. A null previous string marks the first row, where a line would add nothing
    // under the header.
    const QString code = field(e, "EM_COD");
    const bool first = previous->isNull();
    const bool opens = first || code != *previous;
    // Set on every row, hidden or shown, so that one row's state does not carry over to the next.
    e.setVisible(QStringLiteral("linha"), opens && !first);
    *previous = code;
    return opens;
}

// Page width left between the side margins, read from the page as set at that moment; the listing
// therefore sets its orientation before asking.
double usableWidth(const Report& r) {
    return r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
}

} // namespace

printing::report::PageModel equipmentListing(db::Database& db, const QString& company) {
    Report r;
    r.title = Title;
    r.page.orientation = QPageLayout::Landscape;
    // Cell names here must match those the handler below fills. The widths add up to 270, so
    // widening one column means taking space from another or checking the page still holds it.
    const QList<PrintColumn> columns = {
        {QStringLiteral("em_cod"), QStringLiteral("CODIGO"), 16, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("em_des"), QStringLiteral("DESCRIÇÃO"), 60},
        {QStringLiteral("em_mar"), QStringLiteral("MARCA/MODELO"), 40},
        {QStringLiteral("ed_seq"), QStringLiteral("SEQ"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("ed_des"), QStringLiteral("DESCRIÇÃO"), 98},
        {QStringLiteral("ed_per"), QStringLiteral("PERIODIC"), 24},
        {QStringLiteral("ed_ult"), QStringLiteral("ULT EXEC"), 22}};
    // The group titles span 3 and 4 columns, which together must cover the seven above.
    prints::setPageHeader(r, WorkshopSheetSystem, Title,
                          {{QString(), 3}, {QStringLiteral("SERVIÇOS DE REVISÃO"), 4}}, columns);
    prints::addCells(r.detail, columns, 4.5);
    r.detail.add(Item::hline(QStringLiteral("linha"), 0, 0, usableWidth(r)));
    // Held by shared pointer because the handler outlives this function's locals and must keep the
    // code from row to row. It is created per report, so each print starts with no previous
    // equipment.
    auto previous = std::make_shared<QString>();
    r.detail.beforePrint = [previous](BandEvent& e) {
        markEquipment(e, previous);
        // Equipment cells are repeated on every service row here, unlike in the checklist.
        for (const char* n : {"EM_COD", "EM_DES", "EM_MAR", "ED_SEQ", "ED_DES"})
            e.setText(QString::fromLatin1(n).toLower(), field(e, n));
        e.setText(QStringLiteral("ed_per"),
                  frequencyWord(int(db::toInteger(e.value(QStringLiteral("ED_PER"))))));
        const QDate last = db::toDate(e.value(QStringLiteral("ED_ULT")));
        // An invalid date prints as an empty cell.
        e.setText(QStringLiteral("ed_ult"),
                  last.isValid() ? last.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    };
    return prints::layOut(db, r, equipmentPrintRows(company));
}

printing::report::PageModel equipmentChecklist(db::Database& db, const QString& company) {
    Report r;
    r.title = Title;
    const QList<PrintColumn> columns = {
        {QStringLiteral("em_cod"), QStringLiteral("COD"), 10, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("em_des"), QStringLiteral("DESCRIÇÃO"), 38},
        {QStringLiteral("em_mar"), QStringLiteral("EQUIP"), 26},
        {QStringLiteral("ed_des"), QStringLiteral("ITENS A SEREM VERIFICADOS"), 50},
        {QStringLiteral("ed_per"), QStringLiteral("FREQ"), 16},
        {QStringLiteral("executado"), QStringLiteral("SERVIÇO EXECUTADO"), 30},
        {QStringLiteral("executor"), QStringLiteral("EXECUTOR"), 20}};
    // The spans 3, 3 and 1 cover the seven columns, putting "MATRICULA" above the executor column
    // alone.
    prints::setPageHeader(
        r, WorkshopSheetSystem,
        QStringLiteral("Check-List da Manutenção Preventiva dos Equipamentos (Predial)"),
        {{QString(), 3},
         {QStringLiteral("SERVIÇOS DE REVISÃO"), 3},
         {QStringLiteral("MATRICULA"), 1}},
        columns);
    const double height = 6;
    prints::addCells(r.detail, columns, height);
    // Runs before the rules are added, so it sees only the column cells; the prefix picks code,
    // description and brand.
    for (Item& i : r.detail.items)
        if (i.name.startsWith(u"em_"))
            i.bold();
    // The hand-filled area: a rule under "SERVIÇO EXECUTADO" and under the executor.
    r.detail.add(Item::hline(QStringLiteral("executado_linha"), 141, height - 0.8, 28));
    // The executor column starts at 170 and is 20 wide, so 171 and 18 leave the same gap of 1 on
    // each side.
    r.detail.add(Item::hline(QStringLiteral("executor_linha"), 171, height - 0.8, 18));
    r.detail.add(Item::hline(QStringLiteral("linha"), 0, 0, usableWidth(r)));
    auto previous = std::make_shared<QString>();
    r.detail.beforePrint = [previous](BandEvent& e) {
        const bool opens = markEquipment(e, previous);
        // Code, description and brand appear only on the row that opens an equipment; its further
        // services leave them blank, so they read as one block.
        for (const char* n : {"EM_COD", "EM_DES", "EM_MAR"})
            e.setText(QString::fromLatin1(n).toLower(), opens ? field(e, n) : QString());
        e.setText(QStringLiteral("ed_des"), field(e, "ED_DES"));
        e.setText(QStringLiteral("ed_per"),
                  frequencyWord(int(db::toInteger(e.value(QStringLiteral("ED_PER"))))));
    };
    // Room for the three sign-off lines below: the last starts at 22 and is 5 high, ending at 27.
    r.summary.height = 30;
    r.summary.add(Item::label(QStringLiteral("data_resp"), {0, 8, 120, 5},
                              QStringLiteral("Data:  ___/___/______")));
    r.summary.add(Item::label(QStringLiteral("nome_resp"), {0, 15, 160, 5},
                              QStringLiteral("Nome do Responsável: "
                                             "__________________________________")));
    r.summary.add(Item::label(QStringLiteral("assinatura_resp"), {0, 22, 160, 5},
                              QStringLiteral("Assinatura do Responsável: "
                                             "__________________________________")));
    return prints::layOut(db, r, equipmentPrintRows(company));
}

} // namespace registry
