/*
 * Builds the page models of two prints: the listing of the orders a look-up shows and the sheet of
 * one request or order. Each builder fills a local Report, with a page header, a detail band for
 * the rows and, on the sheet, a summary, then reads its rows and hands both to layout(). Columns
 * stand in static tables from which headings and data fields are both placed, so the two stay
 * aligned. Nothing goes to a printer here: the caller previews or prints the model it gets back.
 */
#include "maintenance/shared/work_order_print.h"

#include "core/generic.h"
#include "maintenance/shared/work_order.h"
#include "printing/report_layout.h"

namespace maintenance {

namespace {

namespace rpt = printing::report;

// The right edge that the column tables must add up to: the listing ends at 162 + 28 = 190 and the
// ruled table of the sheet at 171 + 19 = 190. Widening one column means narrowing another.
constexpr double PageWidth = 190; // A4 portrait within 10 mm margins

// A column of the listing or the sheet: its item names, heading, field, place and mask.
struct OrderPrintColumn {
    const char* name;
    // UTF-8 with accents, so it is read with fromUtf8(); QLatin1String would show each accented
    // letter as two characters. Names and fields are plain ASCII and can use QLatin1String.
    const char* heading;
    // The key of the value in the row map. Empty for a column that has a heading and no data.
    const char* field;
    double x, w;
    const char* mask;
};

rpt::Item heading(const QString& name, const QRectF& rect, const QString& text) {
    using namespace printing::report;
    return Item::label(name, rect, text).bold();
}

} // namespace

// `list` is run as given, conditions and order included. `period` and `status` are only printed in
// the header and filter nothing, so the caller must pass texts that describe the same list.
rpt::PageModel Tqr_os_kova(db::Database& db, const db::ListRequest& list, const QString& period,
                           const QString& status) {
    using namespace printing::report;
    Report r;
    r.title = QStringLiteral("ORDENS DE SERVIÇO");
    r.printIfEmpty = true;
    // Each x is the x plus the width of the column before: 0 + 20 = 20, 20 + 10 = 30, 30 + 24 = 54
    // and so on up to 162. The fields are written in upper case because listRows() keys its rows
    // that way.
    static const OrderPrintColumn columns[] = {
        {"ose", "Nº O/S", "M_OSE", 0, 20, "0"},
        {"sit", "SIT", "M_SIT", 20, 10, ""},
        {"dab", "ABERTURA", "M_DAB", 30, 24, "dd/mm/yyyy"},
        {"dfe", "FECHAMENTO", "M_DFE", 54, 24, "dd/mm/yyyy"},
        {"rev", "REVISADOR", "M_REV", 78, 26, ""},
        {"car", "VEÍCULO", "M_CAR", 104, 30, ""},
        {"mot", "MOTORISTA", "M_MOT", 134, 28, ""},
        {"lin", "LINHA", "M_LIN", 162, 28, ""},
    };
    Band& h = r.pageHeader;
    h.height = 40;
    h.add(heading(QStringLiteral("empresa"), {0, 0, 120, 6}, generic::nome_empresa).pointSize(10));
    h.add(Item::label(QStringLiteral("sistema"), {0, 6, 60, 5}, QStringLiteral("Darvo")));
    h.add(heading(QStringLiteral("subtitulo"), {50, 12, 90, 6}, QStringLiteral("ORDENS DE SERVIÇO"))
              .align(Qt::AlignCenter)
              .pointSize(10));
    h.add(Item::systemField(QStringLiteral("emissao"), {140, 0, 50, 5}, SystemValue::Date,
                            QStringLiteral("Emissão: "), QStringLiteral("dd/mm/yyyy"))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::systemField(QStringLiteral("pagina"), {140, 6, 50, 5}, SystemValue::PageNumber,
                            QStringLiteral("Página: "))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::label(QStringLiteral("firma"), {140, 12, 50, 5}, generic::nome_firma)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::label(QStringLiteral("tit1"), {0, 20, 95, 5}, period));
    h.add(Item::label(QStringLiteral("tit2"), {95, 20, 95, 5}, status));
    h.add(Item::hline(QStringLiteral("linha1"), 0, 28, PageWidth));
    // Texts keep 1 mm clear of the rules on both sides of their column: ABERTURA, at 30 and 24
    // wide, prints from 31 to 53.
    for (const OrderPrintColumn& c : columns)
        h.add(heading(QStringLiteral("t_") + QLatin1String(c.name), {c.x + 1, 29, c.w - 2, 5},
                      QString::fromUtf8(c.heading)));
    h.add(Item::hline(QStringLiteral("linha2"), 0, 35, PageWidth));

    // The vertical rules below are 5 high like the band, so those of one row meet those of the
    // next and form unbroken lines. Change both together. Each column draws its left rule, which
    // is why the right edge needs one more after the loop.
    r.detail.height = 5;
    for (const OrderPrintColumn& c : columns) {
        r.detail.add(Item::dataField(QLatin1String(c.name), {c.x + 1, 0, c.w - 2, 5},
                                     QLatin1String(c.field), QLatin1String(c.mask)));
        r.detail.add(Item::vline(QStringLiteral("v_") + QLatin1String(c.name), c.x, 0, 5));
    }
    r.detail.add(Item::vline(QStringLiteral("v_fim"), PageWidth, 0, 5));

    return layout(r, rowsOf(listRows(db, list)));
}

// One layout serves both papers: caller "A" gives the request, any other value the order. For an
// order the temperature, the pressures and the last revision print as blanks even if the struct
// holds them, and vehicle and driver print without description or name. Only the defects are read
// from the database, by f.number; the header is printed as the caller filled it.
rpt::PageModel Tqr_ss(db::Database& db, const WorkOrderSheet& f) {
    using namespace printing::report;
    const bool isRequest = f.caller == u"A";
    // formata_milhar_1_decimal() writes into its second argument, so this wraps it to give a value
    // that can stand directly in the field list.
    const auto thousands = [](const Fixed& v) {
        QString s;
        generic::formata_milhar_1_decimal(0, s, v.toDouble());
        return s;
    };
    const QString blank = QStringLiteral(" ");

    Report r;
    r.title = isRequest ? QStringLiteral("SOLICITAÇÃO  DE  SERVIÇOS")
                        : QStringLiteral("ORDEM  DE  SERVIÇOS");
    // An order may have no defects, yet its header and the table for the services are still wanted
    // on paper.
    r.printIfEmpty = true;
    Band& h = r.pageHeader;
    h.height = 62;
    h.add(heading(QStringLiteral("empresa"), {0, 0, PageWidth, 7}, r.title)
              .align(Qt::AlignCenter)
              .pointSize(12));
    // Code, two spaces and name are cut together to 45 characters, to keep clear of the issue date
    // at 125: a code of 3 leaves 40 for the name.
    h.add(Item::label(QStringLiteral("cabec"), {0, 8, 120, 5},
                      (f.company + QStringLiteral("  ") + f.companyName).left(45)));
    h.add(Item::label(QStringLiteral("l_dat1"), {125, 8, 15, 5}, QStringLiteral("Emissão:")));
    h.add(Item::label(QStringLiteral("dat1"), {140, 8, 22, 5}, f.openingDate));
    h.add(Item::label(QStringLiteral("l_hor1"), {163, 8, 10, 5}, QStringLiteral("Hora:")));
    h.add(Item::label(QStringLiteral("hor1"), {173, 8, 17, 5}, f.openingTime));
    h.add(heading(QStringLiteral("num1"), {0, 15, 60, 6},
                  QStringLiteral("NÚMERO: ") + QString::number(f.number)));
    h.add(heading(QStringLiteral("tip1"), {70, 15, 80, 6}, orderTypeText(f.type)));

    // The code is trimmed only where a description follows, so that padding does not open a gap
    // before the dash.
    const QString vehicle =
        isRequest ? f.vehicle.trimmed() + QStringLiteral(" - ") + f.vehicleDescription : f.vehicle;
    const QString driver = isRequest ? f.driver + QStringLiteral("  ") + f.driverName : f.driver;
    struct HeaderField {
        const char* caption;
        const char* name;
        double x, y;
        QString text;
    };
    // The names tell the fields apart, not the captions: "Revisador:" stands twice, as rev1 for
    // the reviser of this sheet and as rev2 for the executor of the last revision.
    const QList<HeaderField> fields{
        {"Veículo:", "car1", 0, 23, vehicle},
        {"Km do chassi:", "cha1", 95, 23, thousands(f.chassisKm)},
        {"Liberação:", "lib1", 145, 23, QStringLiteral("____:____")},
        {"Motorista:", "mot1", 0, 29, driver},
        {"Revisador:", "rev1", 95, 29, f.reviser + QStringLiteral("  ") + f.reviserName},
        {"Temperatura:", "tem1", 0, 35,
         isRequest ? thousands(Fixed::fromInt(f.temperature)) + QStringLiteral("ºC") : blank},
        {"Pressão Ar:", "pre1", 60, 35,
         isRequest ? thousands(Fixed::fromInt(f.airPressure)) + QStringLiteral("Kg") : blank},
        {"Pressão Óleo:", "pre2", 120, 35,
         isRequest ? thousands(Fixed::fromInt(f.oilPressure)) + QStringLiteral("Kg") : blank},
        {"Última Revisão:", "ult1", 0, 41, isRequest ? f.lastRevision : blank},
        {"Revisador:", "rev2", 95, 41, isRequest ? f.lastExecutor : blank},
        {"Data:", "dat2", 145, 41, isRequest ? f.lastRevisionDate : blank},
    };
    // Each entry gives two items: the caption, 24 wide at x, and the value right after it at x +
    // 24. "Motorista:" at 0 has its value from 24 on.
    for (const HeaderField& c : fields) {
        const QString name = QLatin1String(c.name);
        h.add(Item::label(QStringLiteral("l_") + name, {c.x, c.y, 24, 5},
                          QString::fromUtf8(c.caption)));
        h.add(Item::label(name, {c.x + 24, c.y, 70, 5}, c.text));
    }
    h.add(heading(QStringLiteral("t_defeitos"), {0, 48, PageWidth, 6},
                  QStringLiteral("DEFEITOS RELATADOS"))
              .align(Qt::AlignCenter));
    static const OrderPrintColumn columns[] = {
        {"set", "SETOR", "D_SET", 0, 14, ""},      {"gru", "GRUPO", "D_GRU", 14, 14, ""},
        {"tip", "TIPO", "D_TIP", 28, 12, "#,##0"}, {"des", "DESCRIÇÃO", "D_DES", 40, 120, ""},
        {"rem", "REM", "D_DEF", 160, 20, "#,##0"}, {"p", "P", "", 180, 10, ""},
    };
    for (const OrderPrintColumn& c : columns)
        h.add(heading(QStringLiteral("t_") + QLatin1String(c.name), {c.x + 1, 55, c.w - 2, 5},
                      QString::fromUtf8(c.heading)));
    h.add(Item::hline(QStringLiteral("linha_def"), 0, 61, PageWidth));

    r.detail.height = 5;
    // An empty field name makes `*c.field` zero: the P column got its heading above but gets no
    // data item.
    for (const OrderPrintColumn& c : columns)
        if (*c.field)
            r.detail.add(Item::dataField(QLatin1String(c.name), {c.x + 1, 0, c.w - 2, 5},
                                         QLatin1String(c.field), QLatin1String(c.mask)));

    // The services are written by hand on a ruled table.
    Band& s = r.summary;
    // Must hold the signatures, its lowest items: they start at 11 + 5 × 7 + 12 = 58 and are 5
    // high, so they end at 63 of the 80.
    s.height = 80;
    s.add(heading(QStringLiteral("t_servicos"), {0, 4, PageWidth, 6},
                  QStringLiteral("SERVIÇOS  EXECUTADOS"))
              .align(Qt::AlignCenter));
    static const OrderPrintColumn table[] = {
        {"cod", "CÓDIGO", "", 0, 20, ""},    {"sdes", "DESCRIÇÃO", "", 20, 90, ""},
        {"mat", "MATRIC", "", 110, 20, ""},  {"sdat", "DATA", "", 130, 22, ""},
        {"hini", "HR INI", "", 152, 19, ""}, {"hfin", "HR FIN", "", 171, 19, ""},
    };
    const double top = 11, rowHeight = 7;
    for (const OrderPrintColumn& c : table) {
        s.add(heading(QStringLiteral("t_") + QLatin1String(c.name),
                      {c.x + 1, top, c.w - 2, rowHeight}, QString::fromUtf8(c.heading)));
        s.add(Item::vline(QStringLiteral("v_") + QLatin1String(c.name), c.x, top, rowHeight * 5));
    }
    s.add(Item::vline(QStringLiteral("v_fim"), PageWidth, top, rowHeight * 5));
    // The heading row and four empty rows make five, which need six rules: at 11, 18, 25, 32, 39
    // and 46. The vertical rules run over the same 35 mm.
    for (int i = 0; i <= 5; ++i)
        s.add(Item::hline(QStringLiteral("h_%1").arg(i), 0, top + i * rowHeight, PageWidth));
    const double signatures = top + 5 * rowHeight + 12;
    s.add(Item::label(QStringLiteral("ass_mot"), {0, signatures, 60, 5},
                      QStringLiteral("MOTORISTA:")));
    s.add(Item::label(QStringLiteral("ass_tra"), {65, signatures, 60, 5},
                      QStringLiteral("TRÁFEGO:")));
    s.add(Item::label(QStringLiteral("ass_ofi"), {130, signatures, 60, 5},
                      QStringLiteral("OFICINA:")));

    return layout(r, rowsOf(sheetDefectRows(db, f.number)));
}

} // namespace maintenance
