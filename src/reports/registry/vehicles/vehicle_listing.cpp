#include "reports/registry/vehicles/vehicle_listing.h"

#include "core/clock.h"
#include "core/generic.h"
#include "core/number_format.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/report_layout.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace reports::registry::vehicle_listing {

namespace {

namespace rpt = printing::report;
using listing_designer::Attribute;
using listing_designer::ListingColumn;

const QString FirstOrder = QStringLiteral("<POR FINAL DE PLACA");

// The column the sheet reads besides the catalogue's.
const QStringList Extra = {QStringLiteral("C_REL")};
// What the final-digit and garage filters read.
const QStringList Filters = {QStringLiteral("C_PLA"), QStringLiteral("C_GARAGEM")};

QString conditionLetter(int condicao) {
    static const char* const letters[] = {"A", "V", "S"};
    return QString::fromLatin1(letters[condicao >= 0 && condicao < 3 ? condicao : 0]);
}

QString numberMask(int decimals) {
    return decimals <= 0 ? QStringLiteral("#0")
                         : QStringLiteral("#,##0.") + QString(std::min(decimals, 4), u'0');
}

Fixed number(const QVariant& v) {
    return Fixed::fromVariant(v);
}

qint64 whole(Fixed f) {
    return f.rounded(0).raw() / Fixed::Scale;
}

// The columns of the rows that are in the catalogue, in order.
QList<std::pair<ListingColumn, Attribute>> resolved(const Params& p) {
    const QList<Attribute> cat = listing_designer::catalogue(p.comboio);
    QList<std::pair<ListingColumn, Attribute>> out;
    for (const QString& row : p.rows) {
        if (row.trimmed().isEmpty())
            continue;
        const ListingColumn c = ListingColumn::fromRow(row);
        if (const std::optional<Attribute> a = listing_designer::attribute(cat, c.field))
            out.append({c, *a});
    }
    return out;
}

QString orderClause(const Params& p, Order order) {
    if (order == Order::Graphic) {
        if (p.orderIndex <= 0)
            return QStringLiteral(" ORDER BY C_EMP, C_COD");
        const QString field = p.orderItem.mid(21, 10).trimmed();
        const std::optional<Attribute> a =
            listing_designer::attribute(listing_designer::catalogue(p.comboio), field);
        if (!a)
            throw std::invalid_argument(
                QStringLiteral("Ordem desconhecida: %1").arg(field).toStdString());
        return QStringLiteral(" ORDER BY ") + a->field;
    }
    const QString key = p.byPlate ? QStringLiteral("C_PLA") : QStringLiteral("C_COD");
    return p.consolidated ? QStringLiteral(" ORDER BY ") + key
                          : QStringLiteral(" ORDER BY C_EMP, ") + key;
}

} // namespace

std::optional<QString> refusal(const Params& p) {
    if (p.orderIndex < 0)
        return IndiqueOrdem;
    if (p.orderIndex == 0 && p.final.trimmed().isEmpty())
        return IndiqueFinal;
    return std::nullopt;
}

QStringList orderItems(const QStringList& rows) {
    QStringList items{FirstOrder};
    for (const QString& r : rows)
        items << r.left(31);
    return items;
}

const QVariant& VehicleValues::value(const QString& field) const {
    return at(indexOf(field));
}

qsizetype VehicleValues::indexOf(const QString& field) const {
    return columns ? columns->value(field, -1) : -1;
}

const QVariant& VehicleValues::at(qsizetype column) const {
    static const QVariant none;
    return column < 0 || column >= values.size() ? none : values.at(column);
}

QString VehicleValues::text(const QString& field) const {
    return textOf(value(field));
}

QString VehicleValues::textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
        // Most values are texts: taken as they are, without a conversion.
        return v.value<QString>();
    case QMetaType::QDate:
        // As a field without a mask shows it, in the program's date format.
        return generic::texto_data(*static_cast<const QDate*>(v.constData()));
    default:
        return v.toString();
    }
}

namespace {

// The selection's statement, run: the type of each field read, and each field's place.
struct Selection {
    db::Query q;
    QList<QChar> types;
    std::shared_ptr<QHash<QString, qsizetype>> columns;
};

Selection selection(db::Database& db, const Params& p, Order order, const QStringList& wanted) {
    const QList<Attribute> cat = listing_designer::catalogue(true);
    // Only the catalogue's identifiers reach the statement, never the caller's text.
    QStringList fields;
    Selection s{db::Query(db), {}, std::make_shared<QHash<QString, qsizetype>>()};
    QStringList names = wanted;
    if (names.isEmpty()) {
        for (const Attribute& a : cat)
            names << a.field;
        names << Extra;
    }
    // Each field found once among the catalogue's, by name.
    QHash<QString, qsizetype> inCatalogue;
    inCatalogue.reserve(cat.size());
    for (qsizetype i = cat.size() - 1; i >= 0; --i)
        inCatalogue.insert(cat.at(i).field, i); // the first of a name found
    for (const QString& name : names) {
        const qsizetype found = inCatalogue.value(name.trimmed(), -1);
        const std::optional<Attribute> a =
            found < 0 ? std::nullopt : std::optional<Attribute>(cat.at(found));
        const qsizetype extra = Extra.indexOf(name.trimmed());
        if (!a && extra < 0)
            throw std::invalid_argument(
                QStringLiteral("Campo desconhecido: %1").arg(name).toStdString());
        const QString field = a ? a->field : Extra.at(extra);
        if (s.columns->contains(field))
            continue;
        s.columns->insert(field, fields.size());
        fields << field;
        s.types << (a ? a->type : u'N');
    }
    ReportConditions c;
    c.company(QStringLiteral("C_EMP"), p.session.company, p.consolidated);
    c.equals(QStringLiteral("C_CON"), conditionLetter(p.condicao));
    c.range(QStringLiteral("C_COD"), p.car1, p.car2);
    QStringList fleet;
    QList<QVariant> fleetTypes;
    for (const auto& [on, type] : {std::pair{p.im, 0}, std::pair{p.mu, 1}, std::pair{p.ap, 2}})
        if (on) {
            fleet << QStringLiteral("C_TFO = ?");
            fleetTypes << type;
        }
    if (!fleet.isEmpty())
        c.add(u'(' + fleet.join(QStringLiteral(" OR ")) + u')', fleetTypes);
    // Read once, front to back: the driver need not keep a copy of every row.
    c.prepare(s.q, QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA "
                                      "JOIN MANCARCE ON A_CO = C_AMA") +
                       c.where() + orderClause(p, order));
    s.q.exec();
    return s;
}

// A value made as the outputs keep it, where it is: dates as dates, texts without their trailing
// blanks.
void keep(QVariant& value, QChar type) {
    if (value.isNull()) {
        value = QVariant();
        return;
    }
    if (type == u'D') {
        value = db::toDate(value);
        return;
    }
    if (type == u'C' && value.typeId() == QMetaType::QString) {
        // Kept as read, only its trailing blanks cut, as the data layer reads texts.
        QString& text = *static_cast<QString*>(value.data());
        qsizetype n = text.size();
        while (n > 0 && text.at(n - 1) == u' ')
            --n;
        if (n < text.size())
            text.truncate(n);
        return;
    }
    if (type == u'C')
        value = db::toText(value);
}

QVariant kept(QVariant value, QChar type) {
    keep(value, type);
    return value;
}

// Each selected vehicle handed over as it is read, in one value list reused row after row.
void eachVehicle(db::Database& db, const Params& p, Order order, const QStringList& wanted,
                 const std::function<void(const VehicleValues&)>& each) {
    Selection s = selection(db, p, order, wanted);
    VehicleValues v{s.columns, {}};
    v.values.resize(s.types.size());
    while (s.q.next()) {
        // Each value taken from the driver once, into its place.
        QVariant* const values = v.values.data();
        for (qsizetype i = 0; i < s.types.size(); ++i) {
            values[i] = s.q.value(int(i));
            keep(values[i], s.types.at(i));
        }
        each(v);
    }
}

} // namespace

QList<VehicleValues> select(db::Database& db, const Params& p, Order order,
                            const QStringList& wanted) {
    QList<VehicleValues> out;
    eachVehicle(db, p, order, wanted, [&out](const VehicleValues& v) { out.append(v); });
    return out;
}

namespace {

// The filters on the values as kept.
bool plateEndsIn(const QVariant& plate, const QString& final) {
    if (final.trimmed().isEmpty())
        return true;
    // The plate's last digit, whether the plate fills its eight characters or not.
    const QString text = VehicleValues::textOf(plate).trimmed();
    return !text.isEmpty() && text.back() == final.trimmed().front();
}

bool garageIs(const QVariant& garage, int garagem) {
    if (garagem != 0 && garagem != 1)
        return true;
    return number(garage) == Fixed::fromInt(garagem);
}

// The garage and final-digit filters on the row in hand. A value is read only for a filter that
// looks at it (garageIs and plateEndsIn pass every vehicle otherwise).
class RowFilter {
public:
    RowFilter(const Selection& s, int garagem, const QString& final)
        : garagem_(garagem)
        , final_(final)
        , garageAt_(int(s.columns->value(QStringLiteral("C_GARAGEM"))))
        , plateAt_(int(s.columns->value(QStringLiteral("C_PLA"))))
        , garageType_(s.types.at(garageAt_))
        , plateType_(s.types.at(plateAt_))
        , byGarage_(garagem == 0 || garagem == 1)
        , byFinal_(!final.trimmed().isEmpty()) {}

    bool passes(const db::Query& q) const {
        return (!byGarage_ || garageIs(kept(q.value(garageAt_), garageType_), garagem_)) &&
               (!byFinal_ || plateEndsIn(kept(q.value(plateAt_), plateType_), final_));
    }

private:
    int garagem_;
    QString final_;
    int garageAt_, plateAt_;
    QChar garageType_, plateType_;
    bool byGarage_, byFinal_;
};

// A whole number's digits put at the end of `out`, widened where they go.
void appendDigits(CellTexts& out, qint64 n) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::copy(digits, end, out.room(end - digits));
    out.wrote(end - digits);
}

// The ten characters of dd/MM/yyyy put in the cell.
void appendUsualDate(CellTexts& out, int y, int m, int d) {
    const char16_t text[10] = {
        char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10),       u'/',
        char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'/',
        char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
        char16_t(u'0' + y % 10)};
    std::copy_n(text, 10, out.room(10));
    out.wrote(10);
}

// A date of the row in hand put in the cell as dd/MM/yyyy, when that is the program's date format
// and the date has four digits of year: the usual "yyyy-mm-dd" of a streamed row rearranged where
// it is, anything else read as a date; nothing for NULL. False, with nothing put, for anything
// else.
bool appendUsualDate(CellTexts& out, const db::Query& q, int at, bool usualDates) {
    if (!usualDates)
        return false;
    if (const std::optional<QByteArrayView> iso = q.isoDateText(at)) {
        if (iso->isEmpty())
            return true;
        const char* t = iso->data();
        char16_t* to = out.room(10);
        to[0] = char16_t(t[8]);
        to[1] = char16_t(t[9]);
        to[2] = u'/';
        to[3] = char16_t(t[5]);
        to[4] = char16_t(t[6]);
        to[5] = u'/';
        std::copy_n(t, 4, to + 6);
        out.wrote(10);
        return true;
    }
    const QDate date = q.date(at);
    int y = 0, m = 0, d = 0;
    if (!date.isValid())
        return false;
    date.getDate(&y, &m, &d);
    if (y < 1 || y > 9999)
        return false;
    appendUsualDate(out, y, m, d);
    return true;
}

// The bytes of an ASCII text widened into the cell, sixteen at a time where the processor can;
// false, with nothing put, for a text that is not ASCII.
bool appendAscii(CellTexts& out, QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    const auto* from = reinterpret_cast<const uchar*>(bytes.data());
    char16_t* to = out.room(n);
    qsizetype j = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; j + 16 <= n; j += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j));
        if (_mm_movemask_epi8(b) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j + 8), _mm_unpackhi_epi8(b, zero));
    }
    if (j + 8 <= n) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + j));
        if (_mm_movemask_epi8(b) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_unpacklo_epi8(b, zero));
        j += 8;
    }
#endif
    for (; j < n; ++j) {
        if (from[j] >= 0x80)
            return false;
        to[j] = from[j];
    }
    out.wrote(n);
    return true;
}

// A text value of the row in hand put in the cell as the data layer reads it: a streamed row's
// ASCII widened where it goes.
void appendText(CellTexts& out, const db::Query& q, int at) {
    const std::optional<QByteArrayView> bytes = q.textBytes(at);
    if (!bytes) {
        QString& text = out.scratch();
        q.appendText(at, text);
        out.append(text);
        return;
    }
    if (!appendAscii(out, *bytes))
        out.append(QString::fromUtf8(*bytes));
}

void appendMasked(CellTexts& out, const controls::NumberMask& mask, Fixed f) {
    QString& text = out.scratch();
    mask.appendTo(text, f);
    out.append(text);
}

} // namespace

bool finalMatches(const VehicleValues& v, const QString& final) {
    return plateEndsIn(v.value(QStringLiteral("C_PLA")), final);
}

bool garageMatches(const VehicleValues& v, int garagem) {
    return garageIs(v.value(QStringLiteral("C_GARAGEM")), garagem);
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<std::pair<ListingColumn, Attribute>> columns = resolved(p);
    QStringList fields = Filters;
    for (const auto& [c, a] : columns)
        fields << a.field;
    // A column with decimals takes its point and decimals besides its width: values are padded
    // to that, so they stay under their headings.
    auto widthOf = [](const ListingColumn& c) {
        return c.width + (c.decimals > 0 ? c.decimals + 1 : 0);
    };
    QString headings;
    int s = 0;
    for (const auto& [c, a] : columns) {
        headings += fit(c.caption.trimmed(), widthOf(c)) + u' ';
        s += widthOf(c) + 1;
    }
    // The filler is as wide as the distance, also when the columns are narrower than the header.
    auto filler = [](int count) { return blanks(std::abs(count)); };
    printing::TextReportWriter w(path, {}, progress);
    w.openBare();
    if (progress)
        progress(1);
    w.write(fit(p.session.companyName, 40) + filler(s - 57) + generic::nome_firma.toUpper());
    w.write(QStringLiteral("DARVO ") + filler(s - 17) +
            Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    w.write(QStringLiteral("VEICULOS") + filler(s - 17) + QStringLiteral("Pag ") + pageNumber(1));
    w.write(headings);
    w.write(QString(std::clamp(s - 1, 0, 150), u'-'));
    QList<controls::NumberMask> masks;
    for (const auto& [c, a] : columns)
        masks << controls::NumberMask(numberMask(c.decimals));
    // Each column's place among the values, found on the first vehicle.
    QList<qsizetype> at;
    // One line reused for every vehicle, its room kept from line to line.
    QString line;
    line.reserve(s + 1);
    const bool anyFinal = !p.final.trimmed().isEmpty();
    eachVehicle(db, p, Order::Text, fields, [&](const VehicleValues& v) {
        if (anyFinal && !finalMatches(v, p.final))
            return;
        if (at.isEmpty())
            for (const auto& [c, a] : columns)
                at << v.indexOf(a.field);
        line.resize(0);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const auto& [c, a] = columns.at(i);
            const QVariant& value = v.at(at.at(i));
            switch (c.type.unicode()) {
            case u'C': {
                // As fit() gives it, without the texts it makes on the way; a text read as it
                // is held.
                const QString* held = value.typeId() == QMetaType::QString
                                          ? static_cast<const QString*>(value.constData())
                                          : nullptr;
                const QString made = held ? QString() : VehicleValues::textOf(value);
                const QStringView fitted = QStringView(held ? *held : made).left(c.width).trimmed();
                line += fitted;
                if (c.width > fitted.size())
                    line.resize(line.size() + (c.width - fitted.size()), u' ');
                break;
            }
            case u'D':
                line += value.toDate().isValid()
                            ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                            : blanks(10);
                break;
            case u'N':
            case u'I': {
                const bool whole = c.type == u'I' || c.decimals == 0;
                const Fixed n = whole ? number(value).rounded(0) : number(value);
                masks.at(i).appendTo(line, n, widthOf(c));
                break;
            }
            default:
                line += blanks(widthOf(c));
            }
            line += u' ';
        }
        w.write(line);
    });
    w.close();
}

QString pairName(int index) {
    if (index < 9)
        return QStringLiteral("a%1").arg(index + 1);
    if (index == 9)
        return QStringLiteral("a9b");
    if (index < 18)
        return QStringLiteral("a%1").arg(index);
    if (index == 18)
        return QStringLiteral("a17b");
    return QStringLiteral("a%1").arg(index - 1);
}

namespace {

// What a column shows in the graphic listing, put at the end of `out`: a text as it is held, a
// number formatted straight in.
void appendColumnText(QString& out, const QVariant& value, const ListingColumn& c, bool tick,
                      const controls::NumberMask& mask) {
    if (tick) {
        out += !value.isNull() && number(value) == Fixed() ? QStringLiteral("Sim")
                                                           : QStringLiteral("Nao");
        return;
    }
    if (c.type != u'N') {
        if (value.typeId() == QMetaType::QString)
            out += *static_cast<const QString*>(value.constData());
        else
            out += VehicleValues::textOf(value);
        return;
    }
    if (value.isNull())
        return;
    if (c.decimals < 1)
        out += QString::number(whole(number(value)));
    else
        mask.appendTo(out, number(value));
}

// What a column shows in the graphic listing put at the end of `out`, read in place from the row
// in hand as appendColumnText shows the value as kept (`kept` the catalogue's type): a tick or a
// number that the data layer reads in place, a text, a usual date. False, with nothing put, for a
// value to be read and kept first.
bool appendListed(CellTexts& out, const ListingColumn& c, QChar kept, bool tick,
                  const controls::NumberMask& mask, const db::Query& q, int at, bool usualDates) {
    if (tick || c.type == u'N') {
        const std::optional<Fixed> f = q.number(at);
        if (!f)
            return false;
        if (tick)
            out.append(*f == Fixed() ? u"Sim" : u"Nao");
        else if (c.decimals < 1)
            appendDigits(out, whole(*f));
        else
            appendMasked(out, mask, *f);
        return true;
    }
    if (kept == u'C') {
        appendText(out, q, at);
        return true;
    }
    return kept == u'D' && appendUsualDate(out, q, at, usualDates);
}

// The widest value a column's type and width allow; text keeps the catalogue's width.
QString widestValue(const ListingColumn& c, const controls::NumberMask& mask) {
    if (c.type == u'D')
        return QStringLiteral("00/00/0000");
    if (c.type != u'N' && c.type != u'I')
        return QString();
    const int decimals = c.type == u'N' ? std::clamp(c.decimals, 0, 4) : 0;
    Fixed largest;
    if (!Fixed::parse(QString(std::clamp(c.width - decimals, 1, 13), u'9') + u'.' +
                          QString(decimals, u'9'),
                      &largest))
        return QString();
    return decimals < 1 ? QString::number(whole(largest)) : mask.format(largest);
}

// A column is as wide as the catalogue draws it, or as its heading or widest value needs, so
// that neither is cut.
double columnWidth(const rpt::Item& heading, const rpt::Item& cell, const QString& widest,
                   double drawn) {
    constexpr double padding = 1.0;
    return std::max({drawn, printing::report::textWidth(heading.font, heading.text) + padding,
                     printing::report::textWidth(cell.font, widest) + padding});
}

qsizetype indexOf(const QList<Attribute>& cat, const QString& field) {
    for (qsizetype i = 0; i < cat.size(); ++i)
        if (cat.at(i).field == field)
            return i;
    return -1;
}

Qt::Alignment alignmentOf(QChar a) {
    if (a == u'E')
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (a == u'D')
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

// The page of both graphic layouts: header with the company, firm, date and page number.
LayoutRun page(const QString& title, const QString& subtitle, bool landscape, double height) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = title;
    r.printIfEmpty = true;
    r.page.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    r.pageHeader = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::PageHeader, height);
    layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"), subtitle);
    r.pageHeader.add(rpt::Item::hline(QStringLiteral("regua"), 0, height - 0.2, width));
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, rpt::px(7));
    r.summary.add(rpt::Item::hline(QStringLiteral("fim"), 0, 0, width));
    return run;
}

} // namespace

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    using rpt::px;
    LayoutRun run = page(QStringLiteral("Cadastro de Veículo"), p.cabec, p.orientacao != 0, px(77));
    rpt::Report& r = run.report;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, px(15));
    const QList<Attribute> cat = listing_designer::catalogue(false);
    struct Placed {
        ListingColumn column;
        Attribute attribute;
        controls::NumberMask mask;
        bool tick = false; // shown as "Sim" or "Nao"
    };
    QList<Placed> placed;
    // Millimetres; neighbouring columns a millimetre apart, so values never run together.
    double left = px(2);
    constexpr double gap = 1.0;
    QSet<QString> seen;
    for (const auto& [c, a] : resolved(p)) {
        const qsizetype index = indexOf(cat, a.field);
        if (index < 0 || a.px == 0 || seen.contains(a.field))
            continue;
        seen.insert(a.field);
        const QString name = pairName(int(index)).mid(1);
        const controls::NumberMask mask(QStringLiteral("#,##0.") +
                                        QString(std::clamp(c.decimals, 0, 4), u'#'));
        rpt::Item heading =
            rpt::Item::label(u'a' + name, {left, px(60), px(a.px), px(15)}, c.caption.trimmed())
                .bold()
                .pointSize(7)
                .fill(QColor(192, 192, 192))
                .align(Qt::AlignCenter);
        rpt::Item cell = rpt::Item::label(u'z' + name, {left, px(1), px(a.px), px(13)}, QString())
                             .pointSize(7)
                             .align(alignmentOf(c.align));
        const double width = columnWidth(heading, cell, widestValue(c, mask), px(a.px));
        heading.rect.setWidth(width);
        cell.rect.setWidth(width);
        r.pageHeader.add(std::move(heading));
        r.detail.add(std::move(cell));
        placed.append({c, a, mask, a.field == QStringLiteral("C_ARCOND")});
        left += width + gap;
    }
    QStringList fields = Filters;
    for (const Placed& pl : placed)
        fields << pl.attribute.field;
    // What each listed vehicle shows, made as it is read: read in place where the value allows,
    // else from the value as kept.
    Selection s = selection(db, p, Order::Graphic, fields);
    QList<qsizetype> at;
    for (const Placed& pl : placed)
        at << s.columns->value(pl.attribute.field);
    const RowFilter filter(s, p.garagem, p.orderIndex == 0 ? p.final : QString());
    const bool usualDates = generic::formato_data == QStringLiteral("dd/MM/yyyy");
    auto cells = std::make_shared<CellTexts>(placed.size());
    while (s.q.next()) {
        if (!filter.passes(s.q))
            continue;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const Placed& pl = placed.at(i);
            const int column = int(at.at(i));
            if (!appendListed(*cells, pl.column, pl.attribute.type, pl.tick, pl.mask, s.q, column,
                              usualDates)) {
                QString& text = cells->scratch();
                appendColumnText(text, kept(s.q.value(column), s.types.at(column)), pl.column,
                                 pl.tick, pl.mask);
                cells->append(text);
            }
            cells->endCell();
        }
        cells->endRow();
    }
    // The detail's items are the placed cells, in order.
    QList<std::pair<qsizetype, qsizetype>> items;
    for (qsizetype i = 0; i < placed.size(); ++i)
        items.append({i, i});
    run.rows = rowPlaces(cells->rows());
    showCells(r.detail, std::move(cells), std::move(items));
    return run;
}

namespace {

// A code's word in a fixed list; blank outside it.
QString word(const QVariant& code, const QStringList& words, int first) {
    if (code.isNull())
        return QString();
    const Fixed f = number(code);
    const qint64 i = whole(f) - first;
    if (f != Fixed::fromInt(i + first) || i < 0 || i >= qint64(words.size()))
        return QString();
    return words.at(i);
}

QString flag(const QVariant& code) {
    if (code.isNull())
        return QString();
    // The registry stores these ticks inverted: ticked is 0.
    return number(code) == Fixed() ? QStringLiteral("sim") : QStringLiteral("não");
}

// Code -> description of a catalogue, read once for the whole sheet.
QHash<QString, QString> descriptions(db::Database& db, const QString& sql) {
    QHash<QString, QString> out;
    db::Query q(db);
    readForwardOnly(q);
    q.exec(sql);
    while (q.next())
        out.insert(q.text(0).trimmed(), q.text(1));
    return out;
}

// A "(db)" value of the sheet as the data set shows it: dates in the date format, numbers in
// plain digits (decimals only where there are any).
QString plain(const QVariant& value, const controls::NumberMask& mask) {
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QString)
        return VehicleValues::textOf(value);
    return mask.format(number(value));
}

// A field of the sheet made from one code of the vehicle: its word in a list (`first` the code of
// the first word), a tick, or a catalogue's description.
struct Derived {
    QString code;
    QStringList words;
    int first = 0;
    bool tick = false;
    const QHash<QString, QString>* labels = nullptr;
    // The same descriptions by their codes' UTF-8, for a code read as the server's bytes.
    const QHash<QByteArray, QString>* labelBytes = nullptr;
};

// Descriptions by their codes' UTF-8.
QHash<QByteArray, QString> byBytes(const QHash<QString, QString>& labels) {
    QHash<QByteArray, QString> out;
    out.reserve(labels.size());
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        out.insert(it.key().toUtf8(), it.value());
    return out;
}

// A code the server wrote that trimming leaves as it is: ASCII, with no blank or control
// character at either end (empty for NULL).
bool plainCode(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    if (n > 0 && (uchar(bytes.front()) <= 0x20 || uchar(bytes.back()) <= 0x20))
        return false;
    for (const char b : bytes)
        if (uchar(b) >= 0x80)
            return false;
    return true;
}

QStringList wordsOf(std::initializer_list<const char*> words) {
    QStringList out;
    for (const char* w : words)
        out << QString::fromUtf8(w);
    return out;
}

// How a field of the sheet shows its vehicle's value, and where the value is read.
struct SheetCell {
    const Derived* derived = nullptr; // null: the value itself, through `mask`
    const controls::NumberMask* mask = nullptr;
    qsizetype at = 0;
    QChar type;          // the field's type in the catalogue
    bool digits = false; // the mask shows a whole number as its digits alone
};

// The cell's text from the value as kept, the way every output makes it.
QString shownAsKept(const SheetCell& c, const QVariant& value) {
    if (!c.derived)
        return plain(value, *c.mask);
    if (c.derived->labels)
        return c.derived->labels->value(value.toString().trimmed());
    if (c.derived->tick)
        return flag(value);
    return word(value, c.derived->words, c.derived->first);
}

// A number small enough for any code, when it is whole.
bool smallWhole(Fixed f, qint64* n) {
    constexpr qint64 Limit = 1000000000 * Fixed::Scale;
    if (f.raw() <= -Limit || f.raw() >= Limit || f.raw() % Fixed::Scale != 0)
        return false;
    *n = f.raw() / Fixed::Scale;
    return true;
}

// A whole number as the driver gives one (PostgreSQL's numeric columns as their decimal text, or
// as a double read another way), small enough for any code; false for anything else.
bool smallWhole(const QVariant& value, qint64* n) {
    if (value.typeId() == QMetaType::LongLong)
        *n = *static_cast<const qlonglong*>(value.constData());
    else if (value.typeId() == QMetaType::Int)
        *n = *static_cast<const int*>(value.constData());
    else if (value.typeId() == QMetaType::Double) {
        const double d = *static_cast<const double*>(value.constData());
        if (!(d > -1e9 && d < 1e9) || d != std::trunc(d))
            return false;
        *n = qint64(d);
    } else if (value.typeId() == QMetaType::QString) {
        Fixed f;
        return Fixed::parse(*static_cast<const QString*>(value.constData()), &f) &&
               smallWhole(f, n);
    } else
        return false;
    return *n > -1000000000 && *n < 1000000000;
}

// The cell of a whole number put at the end of `out`: its word or its tick.
void appendWord(CellTexts& out, const Derived& derived, qint64 n) {
    if (derived.tick)
        out.append(n == 0 ? u"sim" : u"não");
    else if (n - derived.first >= 0 && n - derived.first < derived.words.size())
        out.append(derived.words.at(n - derived.first));
}

// A whole number of at most nine digits as the server writes it ("-12", "340.0000"), its digits
// put in the cell as a small whole number's are; false, with nothing put, for anything else.
bool appendWholeText(CellTexts& out, QByteArrayView text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* const first = p != end && *p == '-' ? p + 1 : p;
    const char* digitsEnd = first;
    while (digitsEnd != end && *digitsEnd >= '0' && *digitsEnd <= '9')
        ++digitsEnd;
    const qsizetype digits = digitsEnd - first;
    // A leading zero only as the whole number zero, which shows without its sign.
    if (digits < 1 || digits > 9 || (*first == '0' && digits > 1))
        return false;
    if (digitsEnd != end) {
        // Zeros after the point, as many as Fixed keeps at most.
        if (*digitsEnd != '.' || end - digitsEnd < 2 || end - digitsEnd > 1 + Fixed::Decimals)
            return false;
        for (const char* z = digitsEnd + 1; z != end; ++z)
            if (*z != '0')
                return false;
    }
    const char* const from = *first == '0' ? first : p;
    std::copy(from, digitsEnd, out.room(digitsEnd - from));
    out.wrote(digitsEnd - from);
    return true;
}

// The cell of a number put at the end of `out`: its digits or its mask, its word or its tick;
// false, with nothing put, for a number that no word names.
bool appendNumber(CellTexts& out, const SheetCell& c, Fixed f) {
    qint64 n = 0;
    if (!c.derived) {
        if (c.digits && smallWhole(f, &n))
            appendDigits(out, n);
        else
            appendMasked(out, *c.mask, f);
        return true;
    }
    if (!smallWhole(f, &n))
        return false;
    appendWord(out, *c.derived, n);
    return true;
}

// The cell's text put at the end of `out`, from the value as the driver gives it, for a cell
// that appendCell does not read itself. The usual values (whole codes, numbers) are written
// straight in, as the sheet has some sixty a vehicle; anything else is kept and shown as every
// output shows it.
void appendShown(CellTexts& out, const SheetCell& c, const QVariant& value) {
    const int typeId = value.typeId();
    const QString* const text =
        typeId == QMetaType::QString ? static_cast<const QString*>(value.constData()) : nullptr;
    if (!c.derived) {
        // An empty text shows nothing whatever the field's type (no date, no number).
        if (text ? text->isEmpty() : value.isNull())
            return;
        // A number; on PostgreSQL its decimal text, read once (a text that is none is shown as
        // kept).
        Fixed f;
        if (c.type == u'N' && typeId != QMetaType::QDate && (!text || Fixed::parse(*text, &f))) {
            qint64 n = 0;
            if (c.digits && (text ? smallWhole(f, &n) : smallWhole(value, &n)))
                appendDigits(out, n);
            else
                appendMasked(out, *c.mask, text ? f : number(value));
            return;
        }
    } else if (c.type == u'N' && !c.derived->labels) {
        qint64 n = 0;
        if (value.isNull())
            return;
        if (smallWhole(value, &n)) {
            appendWord(out, *c.derived, n);
            return;
        }
    }
    out.append(shownAsKept(c, kept(value, c.type)));
}

// The cell's text put at the end of `out`, from the row in hand: a text, a description's code, a
// number or a usual date read as the data layer reads it (in place, when the rows stream), anything
// else from the driver's value. `code` holds a description's code while it is looked up.
void appendCell(CellTexts& out, const SheetCell& c, const db::Query& q, bool usualDates,
                QString& code) {
    const int at = int(c.at);
    if (c.type == u'C' && !c.derived) {
        appendText(out, q, at);
        return;
    }
    if (c.type == u'C' && c.derived->labels) {
        if (const std::optional<QByteArrayView> bytes = q.textBytes(at);
            bytes && c.derived->labelBytes && plainCode(*bytes)) {
            out.append(c.derived->labelBytes->value(
                QByteArray::fromRawData(bytes->data(), bytes->size())));
            return;
        }
        code.truncate(0);
        q.appendText(at, code);
        const QStringView key = QStringView(code).trimmed();
        out.append(c.derived->labels->value(QString::fromRawData(key.data(), key.size())));
        return;
    }
    if (c.type == u'N' && !c.derived && c.digits)
        if (const std::optional<QByteArrayView> text = q.numberText(at);
            text && (text->isEmpty() || appendWholeText(out, *text)))
            return;
    if (c.type == u'N' && !(c.derived && c.derived->labels))
        if (const std::optional<Fixed> f = q.number(at); f && appendNumber(out, c, *f))
            return;
    if (c.derived || c.type != u'D' || !appendUsualDate(out, q, at, usualDates))
        appendShown(out, c, q.value(at));
}

QString staticText(const char16_t* text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

// The captions are texts of static storage: the pages share them without counting their users.
struct SheetLine {
    const char16_t* caption;
    QStringList names; // the value items after the caption
};
struct Section {
    const char16_t* title;
    QList<QList<SheetLine>> lines; // each line: one or more caption/value groups
};

} // namespace

LayoutRun sheet(db::Database& db, const Params& p) {
    using rpt::px;
    LayoutRun run = page(QStringLiteral("Cadastro de Veículo Completo"),
                         QStringLiteral("Cadastro de Veículo Completo"), false, px(100));
    rpt::Report& r = run.report;
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    QString tip = QStringLiteral("Tipo de Frota:");
    if (p.im && p.mu && p.ap)
        tip += QStringLiteral(" <todos>");
    else
        for (const auto& [on, name] : {std::pair{p.im, "Intermunicipal"},
                                       std::pair{p.mu, "Municipal"}, std::pair{p.ap, "Apoio"}})
            if (on)
                tip += QStringLiteral("  ") + QString::fromLatin1(name);
    static const char* const garages[] = {"G1", "G2", "<todas>"};
    r.pageHeader.add(rpt::Item::label(QStringLiteral("gar"), {0, px(80), 40, 4.5},
                                      QString::fromLatin1(garages[std::clamp(p.garagem, 0, 2)]))
                         .pointSize(8));
    r.pageHeader.add(
        rpt::Item::label(QStringLiteral("tip"), {45, px(80), width - 45, 4.5}, tip).pointSize(8));

    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, px(400));
    rpt::Band& d = r.detail;
    // Some hundred and thirty items: room made once.
    d.items.reserve(160);
    d.add(rpt::Item::vline(QStringLiteral("borda_e"), 0, 0, px(400)));
    d.add(rpt::Item::vline(QStringLiteral("borda_d"), width, 0, px(400)));
    d.add(rpt::Item::hline(QStringLiteral("borda_b"), 0, px(400) - 0.2, width));
    const double line = 3.9;
    const QStringList top = {QStringLiteral("C_COD"), QStringLiteral("C_PLA"),
                             QStringLiteral("C_CON"), QStringLiteral("C_LOT"),
                             QStringLiteral("C_BIL")};
    const QStringList topCaptions = {QStringLiteral("Nº DE ORDEM"), QStringLiteral("PLACA"),
                                     QStringLiteral("COND"), QStringLiteral("LOT"),
                                     QStringLiteral("Nº BILHETAGEM")};
    const double cell = width / top.size();
    for (int i = 0; i < top.size(); ++i) {
        d.add(rpt::Item::label(top.at(i) + QStringLiteral("_cab"), {i * cell, 1, cell, line},
                               topCaptions.at(i))
                  .bold()
                  .pointSize(8)
                  .align(Qt::AlignCenter));
        d.add(rpt::Item::dataField(top.at(i), {i * cell, 1 + line, cell, line}, top.at(i))
                  .pointSize(8)
                  .align(Qt::AlignCenter));
    }
    const QList<Section> left = {
        {u"DOCUMENTAÇÃO",
         {{{u"Vistoria Nº:", {"C_NCE"}}, {u"Emissão:", {"C_DAT_VIST"}}},
          {{u"Registro (Dut-Recibo) Nº:", {"C_NUM_REGI"}}, {u"Emissão:", {"C_DAT_REGI"}}},
          {{u"Licenciamento (CRLV) Nº:", {"C_NUM_LICE"}}, {u"Emissão:", {"C_DAT_LICE"}}},
          {{u"Renavan Nº", {"C_NRE"}}, {u"Vencimento:", {"C_DRE"}}},
          {{u"CAT Nº", {"C_NCA"}}, {u"Vencimento:", {"C_DCA"}}},
          {{u"Extintor Nº", {"C_NEX"}}, {u"Vencimento:", {"C_DEX"}}},
          {{u"Apolice Nº", {"C_NAP"}}, {u"Vencimento:", {"C_VSE"}}},
          {{u"Seguradora:", {"C_SEG"}}}}},
        {u"CHASSI",
         {{{u"Marca/Modelo:", {"C_CMA", "C_MA", "C_MO"}}},
          {{u"Nº Chassi:", {"C_CNU"}}},
          {{u"Ano/Fabric:", {"C_CFA"}}, {u"Ano/Modelo:", {"C_CMO"}}},
          {{u"Capacidade Tanque:", {"C_TAN"}}, {u"Km Atual do Chassi:", {"C_KM"}}},
          {{u"Data Compra:", {"C_CDA"}}, {u"Valor:", {"C_CVD"}}},
          {{u"NF Nº:", {"C_CNF"}}},
          {{u"Fornecedor:", {"C_CFO", "cha1"}}}}},
        {u"CARROCERIA",
         {{{u"Marca/Modelo:", {"C_AMA", "A_MA", "A_MO"}}},
          {{u"Nº:", {"C_ANU"}}},
          {{u"Data Compra:", {"C_ADA"}}, {u"Valor:", {"C_AVA"}}},
          {{u"NF Nº:", {"C_ANF"}}},
          {{u"Fornecedor:", {"C_AFO", "car7"}}}}},
    };
    const QList<Section> right = {
        {u"CARACTERÍSTICAS",
         {{{u"Tipo na Frota:", {"car1"}}, {u"Tipo de Piso:", {"car2"}}},
          {{u"Modelo Frota:", {"car3"}}},
          {{u"Possui Roleta:", {"car4"}}, {u"Rádio instalado:", {"car5"}}},
          {{u"Relatório:", {"car6"}}}}},
        {u"MECÂNICA",
         {{{u"Freio:", {"C_MFE", "mec1"}}},
          {{u"Transmissão:", {"C_MTR", "mec2"}}},
          {{u"Acum.ODi:", {"C_MCA"}}, {u"Acum.Lub:", {"C_MME"}}}}},
        {u"MOTOR",
         {{{u"Marca:", {"C_MAR", "mot1"}}},
          {{u"Tipo:", {"C_TIP", "mot2"}}},
          {{u"Potência:", {"C_POT"}}, {u"Km/Litro:", {"C_MED"}}},
          {{u"Cap.Carter:", {"C_MTA"}}, {u"Comprimento:", {"C_COM"}}},
          {{u"Dist En Eixos:", {"C_DIS"}}},
          {{u"Combustível:", {"mot3"}}, {u"Posição:", {"mot4"}}}}},
        {u"FINANCIAMENTO",
         {{{u"Situação:", {"fin1"}}},
          {{u"Banco:", {"C_FBA"}}, {u"Modalidade:", {"C_FMO"}}},
          {{u"Vencimento:", {"C_FVE"}}}}},
    };
    int caption = 0;
    auto place = [&](const QList<Section>& sections, double x0, double w) {
        double y = 2 + 2 * line + 1;
        for (const Section& s : sections) {
            d.add(
                rpt::Item::label(staticText(s.title), {x0 + 1, y, w - 2, line}, staticText(s.title))
                    .bold()
                    .pointSize(8));
            y += line;
            for (const QList<SheetLine>& l : s.lines) {
                const double group = (w - 2) / l.size();
                for (qsizetype g = 0; g < l.size(); ++g) {
                    const double x = x0 + 1 + g * group;
                    const double cw = std::min(group * 0.45, 38.0);
                    d.add(rpt::Item::label(QStringLiteral("rotulo%1").arg(++caption),
                                           {x, y, cw, line}, staticText(l[g].caption))
                              .pointSize(7));
                    const double vw = (group - cw) / l[g].names.size();
                    for (qsizetype n = 0; n < l[g].names.size(); ++n) {
                        const QString name = l[g].names.at(n);
                        d.add(rpt::Item::dataField(name, {x + cw + n * vw, y, vw, line}, name)
                                  .pointSize(7));
                    }
                }
                y += line;
            }
        }
    };
    place(left, 0, width * 0.55);
    place(right, width * 0.55, width * 0.45);

    const QHash<QString, QString> brands =
        descriptions(db, QStringLiteral("SELECT M_CO, M_DE FROM MANMOTMA"));
    const QHash<QString, QString> types =
        descriptions(db, QStringLiteral("SELECT T_CO, T_DE FROM MANMOTTI"));
    const QHash<QString, QString> brakes =
        descriptions(db, QStringLiteral("SELECT F_CO, F_DE FROM MANFREIO"));
    const QHash<QString, QString> gearboxes =
        descriptions(db, QStringLiteral("SELECT T_CO, T_DE FROM MANTRANS"));
    const QHash<QString, QString> suppliers =
        descriptions(db, QStringLiteral("SELECT F_CO, F_NO FROM ESTFORNE"));
    const QHash<QByteArray, QString> brandBytes = byBytes(brands), typeBytes = byBytes(types),
                                     brakeBytes = byBytes(brakes),
                                     gearboxBytes = byBytes(gearboxes),
                                     supplierBytes = byBytes(suppliers);
    const QHash<QString, Derived> derived = {
        {QStringLiteral("car1"),
         {QStringLiteral("C_TFO"), wordsOf({"Intermunicipal", "Municipal", "Apoio"})}},
        {QStringLiteral("car2"),
         {QStringLiteral("C_PISO"), wordsOf({"Piso I", "Piso II", "Piso III", "Piso IV", "Piso V"}),
          1}},
        {QStringLiteral("car3"),
         {QStringLiteral("C_TFO2"), wordsOf({"Convencional", "Convencional com ar", "Micro onibus",
                                             "Micro onibus com ar", "Rodoviário"})}},
        {QStringLiteral("car4"), {QStringLiteral("C_ROL"), {}, 0, true}},
        {QStringLiteral("car5"), {QStringLiteral("C_RAD"), {}, 0, true}},
        {QStringLiteral("car6"), {QStringLiteral("C_REL"), {}, 0, true}},
        {QStringLiteral("fin1"),
         {QStringLiteral("C_SIT"),
          wordsOf({"Sem restição", "Alienado", "Arrendado", "Penhorado"})}},
        {QStringLiteral("mot3"),
         {QStringLiteral("C_TDC"), wordsOf({"Diesel", "Gasolina", "Alcool", "Gás", "Outros"})}},
        {QStringLiteral("mot4"),
         {QStringLiteral("C_POS"), wordsOf({"Dianteiro", "Traseiro", "Central"})}},
        {QStringLiteral("mot1"), {QStringLiteral("C_MAR"), {}, 0, false, &brands, &brandBytes}},
        {QStringLiteral("mot2"), {QStringLiteral("C_TIP"), {}, 0, false, &types, &typeBytes}},
        {QStringLiteral("mec1"), {QStringLiteral("C_MFE"), {}, 0, false, &brakes, &brakeBytes}},
        {QStringLiteral("mec2"),
         {QStringLiteral("C_MTR"), {}, 0, false, &gearboxes, &gearboxBytes}},
        {QStringLiteral("car7"),
         {QStringLiteral("C_AFO"), {}, 0, false, &suppliers, &supplierBytes}},
        {QStringLiteral("cha1"),
         {QStringLiteral("C_CFO"), {}, 0, false, &suppliers, &supplierBytes}},
    };
    const QHash<QString, controls::NumberMask> masks = {
        {QStringLiteral("C_MME"), controls::NumberMask(QStringLiteral("#,##0.0"))},
        {QStringLiteral("C_MED"), controls::NumberMask(QStringLiteral("#,##0.00"))}};
    const controls::NumberMask plainMask(QStringLiteral("0.####"));

    // The sheet's fields show just these values, and the vehicles are read with just the columns
    // those need.
    QStringList names;
    QHash<QString, qsizetype> nameAt; // each name's place in `names`
    for (const rpt::Item& item : d.items)
        if (item.kind == rpt::ItemKind::Field && !nameAt.contains(item.field)) {
            nameAt.insert(item.field, names.size());
            names << item.field;
        }
    QStringList fields = Filters;
    for (const QString& name : names)
        fields << (derived.contains(name) ? derived.value(name).code : name);
    Selection s = selection(db, p, Order::Text, fields);
    // How each value is made and where it is read, settled before the first vehicle.
    QList<SheetCell> cells;
    for (const QString& name : names) {
        const auto found = derived.constFind(name);
        const auto mask = masks.constFind(name);
        const qsizetype at = s.columns->value(found != derived.cend() ? found->code : name);
        cells.append({found != derived.cend() ? &*found : nullptr,
                      mask != masks.cend() ? &*mask : &plainMask, at, s.types.at(at),
                      mask == masks.cend()});
    }
    const RowFilter filter(s, p.garagem, p.final);
    const bool usualDates = generic::formato_data == QStringLiteral("dd/MM/yyyy");
    auto texts = std::make_shared<CellTexts>(names.size());
    QString code;
    while (s.q.next()) {
        if (!filter.passes(s.q))
            continue;
        for (const SheetCell& c : cells) {
            appendCell(*texts, c, s.q, usualDates, code);
            texts->endCell();
        }
        texts->endRow();
    }
    // Each field of the detail shows its value's text, kept by the band (showCells).
    QList<std::pair<qsizetype, qsizetype>> items;
    for (qsizetype i = 0; i < d.items.size(); ++i) {
        rpt::Item& item = d.items[i];
        if (item.kind != rpt::ItemKind::Field)
            continue;
        items.append({i, nameAt.value(item.field)});
        item.kind = rpt::ItemKind::Label;
        item.field.clear();
    }
    run.rows = rowPlaces(texts->rows());
    showCells(d, std::move(texts), std::move(items));
    return run;
}

} // namespace reports::registry::vehicle_listing
