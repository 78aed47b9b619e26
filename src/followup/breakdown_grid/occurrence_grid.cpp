#include "followup/breakdown_grid/occurrence_grid.h"

#include "db/query.h"
#include "followup/shared/ranges.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace followup {

namespace {

// The conditions of the occurrences: company, period, vehicle and code ranges, event, type.
Conditions occurrenceConditions(const GridFilter& f) {
    Conditions c(QStringLiteral("B_EMP = ?"), {f.company});
    c.add(QStringLiteral("B_DAT >= ? AND B_DAT <= ?"), {f.dat1, f.dat2});
    c.range(QStringLiteral("B_VEI"), f.car1, f.car2);
    c.range(QStringLiteral("B_MT1"), f.oco1, f.oco2);
    if (!f.event.isEmpty())
        c.equal(QStringLiteral("B_EVE"), f.event);
    if (f.type >= 0)
        c.equal(QStringLiteral("B_TIP"), f.type);
    return c;
}

Conditions workOrderConditions(const GridFilter& f) {
    Conditions c(QStringLiteral("M.M_EMP = ?"), {f.company});
    c.add(QStringLiteral("M.M_DFE >= ? AND M.M_DFE <= ?"), {f.dat1, f.dat2});
    c.range(QStringLiteral("M.M_CAR"), f.car1, f.car2);
    c.range(QStringLiteral("E.E_SER"), f.oco1, f.oco2);
    return c;
}

const QString WorkOrderJoin =
    QStringLiteral(" FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE");

// Numbers for the distinct texts of a column, in the order first read. Rows of one vehicle
// mostly follow each other: the text of the row before is compared first.
class Numbering {
public:
    int number(const QString& text) {
        if (last_ >= 0 && texts_.at(last_) == text)
            return last_;
        const auto it = numbers_.constFind(text);
        if (it != numbers_.constEnd())
            return last_ = *it;
        last_ = int(texts_.size());
        numbers_.insert(text, last_);
        texts_.append(text);
        return last_;
    }

    // The texts without trailing blanks, each once, and the one each number goes to.
    struct Merged {
        QStringList texts;
        QList<int> of;
    };
    Merged merged() const {
        Merged m;
        QHash<QString, int> numbers;
        m.of.reserve(texts_.size());
        for (const QString& raw : texts_) {
            const QString text = db::toText(raw);
            const auto it = numbers.constFind(text);
            if (it != numbers.constEnd()) {
                m.of.append(*it);
                continue;
            }
            numbers.insert(text, int(m.texts.size()));
            m.of.append(int(m.texts.size()));
            m.texts.append(text);
        }
        return m;
    }

private:
    QHash<QString, int> numbers_;
    QStringList texts_;
    int last_ = -1;
};

// The (vehicle, code) of every record in the period.
lookups::ListRequest recordsRequest(GridSource source, const GridFilter& f) {
    switch (source) {
    case GridSource::Occurrences: {
        const Conditions c = occurrenceConditions(f);
        return {QStringLiteral("SELECT B_VEI, B_MT1 FROM MANOCORR") + c.where(), c.values()};
    }
    case GridSource::Communications: {
        Conditions c(QStringLiteral("CD_EMP = ?"), {f.company});
        c.add(QStringLiteral("CD_DAT >= ? AND CD_DAT <= ?"), {f.dat1, f.dat2});
        c.range(QStringLiteral("CD_CAR"), f.car1, f.car2);
        // Communications without a defect code stay out.
        c.add(QStringLiteral("CD_DE1 >= ?"),
              {f.oco1.trimmed().isEmpty() ? QStringLiteral("000") : f.oco1.trimmed()});
        c.range(QStringLiteral("CD_DE1"), QString(), f.oco2);
        if (f.type >= 0)
            c.equal(QStringLiteral("CD_VAGO"), QString::number(f.type + 1));
        return {QStringLiteral("SELECT CD_CAR, CD_DE1 FROM COM_DEFEITOS") + c.where(), c.values()};
    }
    case GridSource::WorkOrders: {
        const Conditions c = workOrderConditions(f);
        return {QStringLiteral("SELECT M.M_CAR, E.E_SER") + WorkOrderJoin + c.where(), c.values()};
    }
    }
    return {};
}

} // namespace

GridSource breakdownGridSource(const QString& companyName) {
    return companyName.contains(QStringLiteral("MIRVA")) ? GridSource::Communications
                                                         : GridSource::Occurrences;
}

QList<PairCount> pairCounts(db::Database& db, GridSource source, const GridFilter& filter) {
    const lookups::ListRequest request = recordsRequest(source, filter);
    db::Query q(db);
    // Read once, front to back: no row is kept by the driver.
    q.raw().setForwardOnly(true);
    q.prepare(request.sql);
    for (const QVariant& v : request.values)
        q.bind(v);
    q.exec();
    // Counted here: a grouped statement over a join is planned badly by some servers, while one
    // pass over the period's records costs the same everywhere. Each distinct vehicle and code
    // text gets a number once, and the pairs are counted by number: a hash of text pairs, grown
    // row by row, cost more than the read itself.
    Numbering vehicles, codes;
    std::vector<std::vector<qint64>> counts; // by vehicle number, then code number
    while (q.next()) {
        const int v = vehicles.number(q.value(0).toString());
        const int c = codes.number(q.value(1).toString());
        if (v >= int(counts.size()))
            counts.resize(v + 1);
        std::vector<qint64>& ofVehicle = counts[v];
        if (c >= int(ofVehicle.size()))
            ofVehicle.resize(c + 1, 0);
        ++ofVehicle[c];
    }
    // Codes that differ only in trailing blanks are merged: each number to the number of its
    // text without them.
    const Numbering::Merged vehicleTexts = vehicles.merged();
    const Numbering::Merged codeTexts = codes.merged();
    QHash<quint64, qint64> merged;
    for (int v = 0; v < int(counts.size()); ++v)
        for (int c = 0; c < int(counts[v].size()); ++c)
            if (const qint64 n = counts[v][c])
                merged[(quint64(vehicleTexts.of.at(v)) << 32) | quint32(codeTexts.of.at(c))] += n;
    QList<PairCount> out;
    out.reserve(merged.size());
    for (auto it = merged.constBegin(); it != merged.constEnd(); ++it)
        out.append({vehicleTexts.texts.at(int(it.key() >> 32)),
                    codeTexts.texts.at(int(it.key() & 0xffffffffu)), it.value()});
    return out;
}

QString GridMatrix::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return {};
    if (row == 0)
        return column == 0 ? QStringLiteral("VEÍCULO") : codes.value(column - 1);
    if (column == 0)
        return vehicles.value(row - 1);
    const qint64 n = counts.value(qsizetype(row) * columns + column);
    return n > 0 ? QString::number(n) : QString();
}

GridMatrix placeCounts(QList<PairCount> pairs, int minimum) {
    // A pair without a vehicle or a code has no place: it would take an empty header.
    pairs.removeIf([minimum](const PairCount& p) {
        return p.count < minimum || p.vehicle.isEmpty() || p.code.isEmpty();
    });
    // The vehicle pass gives each vehicle the first free row in vehicle order, and the code pass
    // each code the first free column in code order: rows and columns come out sorted, one per
    // vehicle and code that has a pair at the minimum.
    GridMatrix m;
    QSet<QString> vehicles, codes;
    for (const PairCount& p : std::as_const(pairs)) {
        vehicles.insert(p.vehicle);
        codes.insert(p.code);
    }
    m.vehicles = QStringList(vehicles.cbegin(), vehicles.cend());
    m.codes = QStringList(codes.cbegin(), codes.cend());
    m.vehicles.sort();
    m.codes.sort();
    QHash<QString, int> rowOf, columnOf;
    for (int i = 0; i < m.vehicles.size(); ++i)
        rowOf.insert(m.vehicles.at(i), i + 1);
    for (int i = 0; i < m.codes.size(); ++i)
        columnOf.insert(m.codes.at(i), i + 1);
    // Growing one row or column at a time past the start size.
    m.rows = std::max(GridMatrix::StartRows, int(m.vehicles.size()) + 1);
    m.columns = std::max(GridMatrix::StartColumns, int(m.codes.size()) + 1);
    m.counts = QVector<qint64>(qsizetype(m.rows) * m.columns, 0);
    for (const PairCount& p : std::as_const(pairs))
        m.counts[qsizetype(rowOf.value(p.vehicle)) * m.columns + columnOf.value(p.code)] = p.count;
    return m;
}

QMap<QString, QString> codeDescriptions(db::Database& db, GridSource source,
                                        const GridFilter& filter) {
    db::Query q(db);
    if (source == GridSource::WorkOrders) {
        Conditions c;
        c.range(QStringLiteral("S_COD"), filter.oco1, filter.oco2);
        q.prepare(QStringLiteral("SELECT S_COD, S_DE1 FROM MANSERVI") + c.where() +
                  QStringLiteral(" ORDER BY S_COD"));
        for (const QVariant& v : c.values())
            q.bind(v);
        q.exec();
    } else {
        q.exec(QStringLiteral("SELECT P_CO, P_DE FROM MANPANE ORDER BY P_CO"));
    }
    QMap<QString, QString> out;
    while (q.next())
        out.insert(q.text(0), q.text(1).left(30).trimmed());
    return out;
}

lookups::ListRequest drillDown(GridSource source, const GridFilter& filter, const QString& vehicle,
                               const QString& code) {
    if (source == GridSource::WorkOrders) {
        Conditions c = workOrderConditions(filter);
        c.equal(QStringLiteral("M.M_CAR"), vehicle);
        c.equal(QStringLiteral("E.E_SER"), code);
        return {QStringLiteral("SELECT M.M_OSE, M.M_DFE, E.E_DES") + WorkOrderJoin + c.where() +
                    QStringLiteral(" ORDER BY M.M_EMP, E.E_SER, M.M_CAR, M.M_DFE, M.M_OSE"),
                c.values()};
    }
    // The communications' matrix lists the occurrences behind it too.
    Conditions c = occurrenceConditions(filter);
    c.equal(QStringLiteral("B_VEI"), vehicle);
    c.equal(QStringLiteral("B_MT1"), code);
    return {QStringLiteral("SELECT B_DAT, B_MEC FROM MANOCORR") + c.where() +
                QStringLiteral(" ORDER BY B_EMP, B_VEI, B_DAT, B_NUM"),
            c.values()};
}

} // namespace followup
