#include "reports/registry/fleet_age/fleet_age.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace reports::registry::fleet_age {

namespace {

namespace rpt = printing::report;

constexpr int MaxColumns = 10;

// The names of the columns' cells and headings, and of the summary's figures under them: a
// letter and the column's number, made once.
using ColumnNames = std::array<QString, MaxColumns>;
ColumnNames columnNames(char letter) {
    ColumnNames names;
    for (int i = 0; i < MaxColumns; ++i)
        names[i] = QLatin1Char(letter) + QString::number(i + 1);
    return names;
}
const ColumnNames CellNames = columnNames('a');
const ColumnNames HeadingNames = columnNames('c');
const ColumnNames TotalNames = columnNames('t');
const ColumnNames AverageNames = columnNames('m');

// The scope's vehicles counted per company, fleet type and model, year and models.
struct Count {
    QString emp;
    int tfo = 0, tfo2 = 0, year = 0;
    QString ama, cma;
    qint64 count = 0;
    // The models as numbers that sort as their codes do: each layout looks every count's model
    // up, and comparing two numbers costs far less than comparing two texts.
    quint64 amaKey = 0, cmaKey = 0;
};

// A code of three characters at most as a number in the order of the codes: its characters
// from the first, then its length (a shorter code sorts before the longer ones it begins).
quint64 codeKey(const QString& code) {
    quint64 key = 0;
    for (qsizetype i = 0; i < 3; ++i)
        key = key << 16 | (i < code.size() ? code.at(i).unicode() : 0);
    return key << 2 | quint64(code.size());
}

QList<Count> counts(db::Database& db, const Params& p) {
    const QString year = p.modelYear ? QStringLiteral("C_CMO") : QStringLiteral("C_CFA");
    ReportConditions c;
    c.add(QStringLiteral("C_TFO <> ?"), {2})
        .company(QStringLiteral("C_EMP"), p.session.company, p.consolidar);
    if (p.condicao != u'T')
        c.equals(QStringLiteral("C_CON"), QString(p.condicao));
    const QString groups =
        QStringLiteral("C_EMP, C_TFO, C_TFO2, ") + year + QStringLiteral(", C_AMA, C_CMA");
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT ") + groups + QStringLiteral(", COUNT(*) FROM MANCARRO") +
                     c.where() + QStringLiteral(" GROUP BY ") + groups);
    q.exec();
    QList<Count> out;
    while (q.next()) {
        Count row{q.text(0),         int(q.integer(1)),           int(q.integer(2)),
                  int(q.integer(3)), q.text(4).trimmed().left(3), q.text(5).trimmed().left(3),
                  q.integer(6)};
        row.amaKey = codeKey(row.ama);
        row.cmaKey = codeKey(row.cma);
        out.append(row);
    }
    return out;
}

QHash<QString, QString> models(db::Database& db, const QString& sql) {
    QHash<QString, QString> out;
    db::Query q(db);
    q.exec(sql);
    while (q.next())
        out.insert(q.text(0).trimmed(), q.text(1).trimmed());
    return out;
}

QString rowLabel(int kind, int value) {
    static const char* const types[] = {"INTERMUNICIPAL", "MUNICIPAL", "APOIO"};
    static const char* const fleetModels[] = {"CONVENCIONAL", "CONVENCIONAL C/AR", "MICRO-ONIBUS",
                                              "MICRO-ONIBUS C/AR", "RODOVIÁRIO"};
    if (kind == 4)
        return value >= 0 && value < 5 ? QString::fromUtf8(fleetModels[value]) : QString();
    return value >= 0 && value < 3 ? QString::fromLatin1(types[value]) : QString();
}

// Vehicles and the sum of their ages.
struct Ages {
    qint64 count = 0;
    qint64 ageSum = 0;
    void add(const Count& c, int thisYear) {
        count += c.count;
        ageSum += c.count * (thisYear - c.year);
    }
    QString average() const {
        using namespace reports::text;
        if (count <= 0 || ageSum <= 0)
            return QStringLiteral("0.00");
        return valor(Fixed::fromInt(ageSum) / Fixed::fromInt(count), 0);
    }
};

// What the four layouts have alike, made once: the title block over the grid's headings, and the
// detail's cells filled by its hook. Each layout puts its own headings' texts in its copy.
struct Frame {
    rpt::Report report;
    qsizetype headerItems = 0; // the title block's items, first in the title band
    qsizetype over = 0;        // the heading over the ten columns
    std::array<qsizetype, MaxColumns> headings{};
    // The detail's cells the hook fills: EMP, type, the columns, total and average.
    QList<std::pair<qsizetype, qsizetype>> filled;
};

Frame frame(const Params& p) {
    // The page: 190 mm wide; the grid of EMP, type, ten columns, total and average.
    QList<layout::ReportColumn> grid{
        {QStringLiteral("em"), 35, QStringLiteral("EMP"), {}, Qt::AlignCenter},
        {QStringLiteral("ti"),
         125,
         QStringLiteral("TIPO DE FROTA"),
         {},
         Qt::AlignLeft | Qt::AlignVCenter}};
    for (int i = 0; i < MaxColumns; ++i)
        grid.append({CellNames[i], 46, QString(), HeadingNames[i]});
    grid.append({QStringLiteral("tot"), 48, QStringLiteral("TOTAL")});
    grid.append({QStringLiteral("med"), 48, QStringLiteral("MÉDIA")});
    const layout::Grid g({{QString(), QString(), 2},
                          {QStringLiteral("sobre"), QString(), MaxColumns},
                          {QString(), QString(), 1},
                          {QStringLiteral("idade"), QStringLiteral("IDADE"), 1}},
                         grid);

    Frame f;
    rpt::Report& r = f.report;
    r.title = QStringLiteral("Resumo Geral da Frota");
    r.printIfEmpty = true;
    r.titleBand = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::Title, 0);
    const QString name = QStringLiteral("RESUMO GERAL DA FROTA") +
                         (p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : QString());
    const double h = layout::addHeader(r.titleBand, 190, QStringLiteral("nome_relat"), name);
    f.headerItems = r.titleBand.items.size();
    r.titleBand.height = h + g.headings(r.titleBand, h);
    const auto at = [&r](const QString& item) {
        return qsizetype(r.titleBand.find(item) - r.titleBand.items.data());
    };
    f.over = at(QStringLiteral("sobre"));
    for (int i = 0; i < MaxColumns; ++i)
        f.headings[size_t(i)] = at(HeadingNames[i]);
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    g.cells(r.detail, 0, 4);
    // The cells show the texts of their line, kept by the band (showCells): EMP, type, the
    // columns, total and average, in the grid's order.
    for (qsizetype i = 0; i < r.detail.items.size(); ++i) {
        rpt::Item& item = r.detail.items[i];
        if (item.kind != rpt::ItemKind::Field)
            continue;
        f.filled.append({i, f.filled.size()});
        item.kind = rpt::ItemKind::Label;
        item.field.clear();
    }
    return f;
}

LayoutRun build(int kind, const QList<Count>& counts, const QHash<QString, QString>& names,
                bool titleBlock, const Frame& f) {
    using namespace reports::text;
    const int thisYear = Clock::today().year();
    // Columns: years oldest first, or model codes in code order; ten at most. Each count finds
    // its column in the sorted keys.
    const bool byModel = kind == 2 || kind == 3;
    const auto model = [kind](const Count& c) { return kind == 2 ? c.amaKey : c.cmaKey; };
    // Each model put in its place as it comes: a fleet has a few models over many counts.
    QStringList keys;
    std::vector<quint64> modelKeys;
    std::vector<int> years;
    for (const Count& c : counts) {
        if (byModel) {
            const auto at = std::lower_bound(modelKeys.cbegin(), modelKeys.cend(), model(c));
            if (at == modelKeys.cend() || *at != model(c)) {
                keys.insert(at - modelKeys.cbegin(), kind == 2 ? c.ama : c.cma);
                modelKeys.insert(at, model(c));
            }
        } else
            years.push_back(c.year);
    }
    modelKeys.resize(std::min(modelKeys.size(), size_t(MaxColumns)));
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    years.resize(std::min(years.size(), size_t(MaxColumns)));
    for (const int year : years)
        keys.append(QString::number(year));
    keys = keys.mid(0, MaxColumns);
    const auto columnOf = [&](const Count& c) {
        if (byModel) {
            const auto it = std::lower_bound(modelKeys.cbegin(), modelKeys.cend(), model(c));
            return it != modelKeys.cend() && *it == model(c) ? int(it - modelKeys.cbegin()) : -1;
        }
        const auto it = std::lower_bound(years.cbegin(), years.cend(), c.year);
        return it != years.cend() && *it == c.year ? int(it - years.cbegin()) : -1;
    };

    // A line per company and type, a dozen at most: found by a look along them, put in the
    // order of their company and type once all are counted.
    struct Line {
        QString emp;
        int type = 0;
        Ages ages;
        qint64 cells[MaxColumns] = {};
    };
    std::vector<Line> lines;
    Ages all;
    Ages columns[MaxColumns];
    for (const Count& c : counts) {
        const int type = kind == 4 ? c.tfo2 : c.tfo;
        auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const Line& l) { return l.type == type && l.emp == c.emp; });
        if (found == lines.end()) {
            lines.push_back({c.emp, type, {}, {}});
            found = lines.end() - 1;
        }
        Line& l = *found;
        l.ages.add(c, thisYear);
        all.add(c, thisYear);
        const int column = columnOf(c);
        if (column >= 0) {
            l.cells[column] += c.count;
            columns[column].add(c, thisYear);
        }
    }

    LayoutRun run;
    rpt::Report& r = run.report;
    r = f.report;
    rpt::Item* const title = r.titleBand.items.data();
    if (!titleBlock)
        for (qsizetype i = 0; i < f.headerItems; ++i)
            title[i].visible = false;
    title[f.over].text = kind == 2   ? QStringLiteral("CARROCERIA")
                         : kind == 3 ? QStringLiteral("CHASSI")
                                     : QStringLiteral("ANO DE FABRICAÇÃO");
    // The column headings: years, or the model of each code (blank when not in the catalogue).
    for (int i = 0; i < MaxColumns; ++i)
        title[f.headings[size_t(i)]].text =
            i < keys.size() ? (kind == 2 || kind == 3 ? names.value(keys.at(i)) : keys.at(i))
                            : QString();

    // Summary: "TOTAIS" and, for models, "IDADE MÉDIA" per column.
    r.summary = rpt::Band(QStringLiteral("QRBand3"), rpt::BandKind::Summary, 0);
    // Every figure of the summary in one style.
    const rpt::Item figure =
        rpt::Item::label({}, {}, {}).bold().pointSize(7).align(Qt::AlignRight | Qt::AlignVCenter);
    const auto summaryRow =
        [&](const QString& label, const QString& prefix, const ColumnNames& figures, double y,
            const std::function<QString(int)>& cell, const QString& total, const QString& average) {
            double x = rpt::px(35);
            r.summary.add(
                rpt::Item::label(prefix + QStringLiteral("_rot"), {x, y, rpt::px(125), 4}, label)
                    .bold()
                    .pointSize(7));
            x += rpt::px(125);
            for (int i = 0; i < MaxColumns; ++i, x += rpt::px(46))
                r.summary.add(figure.copy(figures[i], {x + 0.5, y, rpt::px(46) - 1, 4}, cell(i)));
            if (!total.isNull()) {
                r.summary.add(
                    figure.copy(QStringLiteral("tg"), {x + 0.5, y, rpt::px(48) - 1, 4}, total));
                r.summary.add(figure.copy(QStringLiteral("mg"),
                                          {x + rpt::px(48) + 0.5, y, rpt::px(48) - 1, 4}, average));
            }
            r.summary.height = y + 5;
        };
    summaryRow(
        QStringLiteral("TOTAIS"), QStringLiteral("t"), TotalNames, 1,
        [&](int i) {
            return columns[i].count > 0 ? milhar(Fixed::fromInt(columns[i].count), 0) : QString();
        },
        milhar(Fixed::fromInt(all.count), 0), all.average());
    if (kind == 2 || kind == 3)
        summaryRow(
            QStringLiteral("IDADE MÉDIA"), QStringLiteral("m"), AverageNames, 5,
            [&](int i) {
                return columns[i].count > 0 && columns[i].ageSum > 0 ? columns[i].average()
                                                                     : QString();
            },
            QString(), QString());

    auto texts = std::make_shared<CellTexts>(f.filled.size());
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.emp != b.emp ? a.emp < b.emp : a.type < b.type;
    });
    for (const Line& l : lines) {
        if (l.ages.count == 0)
            continue;
        texts->add(l.emp);
        texts->add(rowLabel(kind, l.type));
        for (int i = 0; i < MaxColumns; ++i) {
            QString& cell = texts->scratch();
            if (l.cells[i] > 0)
                appendMilhar(cell, Fixed::fromInt(l.cells[i]));
            texts->add(cell);
        }
        QString& count = texts->scratch();
        appendMilhar(count, Fixed::fromInt(l.ages.count));
        texts->add(count);
        texts->add(l.ages.average());
        texts->endRow();
    }
    run.rows = rowPlaces(texts->rows());
    showCells(r.detail, std::move(texts), f.filled);
    return run;
}

} // namespace

Composite layouts(db::Database& db, const Params& p) {
    const int chosen = int(std::count(std::begin(p.list), std::end(p.list), true));
    if (chosen == 0)
        return {};
    const QList<Count> all = counts(db, p);
    const Frame common = frame(p);
    Composite out;
    for (int kind = 1; kind <= 4; ++kind) {
        if (!p.list[kind - 1])
            continue;
        QHash<QString, QString> names;
        if (kind == 2)
            names = models(db, QStringLiteral("SELECT A_CO, A_MO FROM MANCARCE"));
        else if (kind == 3)
            names = models(db, QStringLiteral("SELECT C_CO, C_MO FROM MANCHASS"));
        // Layouts 2 to 4 show their title block only when they print alone.
        out.append(build(kind, all, names, kind == 1 || chosen == 1, common));
    }
    return out;
}

} // namespace reports::registry::fleet_age
