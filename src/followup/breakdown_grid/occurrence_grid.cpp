#include "followup/breakdown_grid/occurrence_grid.h"

#include "db/forward_read.h"
#include "db/query.h"
#include "followup/shared/ranges.h"

#include <algorithm>
#include <cstring>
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
// mostly follow each other: the text of the row before is compared first. The others are found
// in a flat table of numbers by a hash of the characters: the texts are short codes, and Qt's
// hash of texts, with its general compare, added almost half again to the read of the rows.
class Numbering {
public:
    int number(const QString& text) {
        if (last_ >= 0 && same(texts_.at(last_), text))
            return last_;
        const size_t hash = hashOf(text);
        size_t at = hash & (slots_.size() - 1);
        for (; slots_[at] >= 0; at = (at + 1) & (slots_.size() - 1)) {
            const int n = slots_[at];
            if (hashes_[size_t(n)] == hash && same(texts_.at(n), text))
                return last_ = n;
        }
        last_ = int(texts_.size());
        texts_.append(text);
        hashes_.push_back(hash);
        slots_[at] = last_;
        // At most half full, so that a search meets an empty slot soon.
        if (2 * texts_.size() > qsizetype(slots_.size()))
            grow();
        return last_;
    }
    int size() const { return int(texts_.size()); }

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
    static bool same(const QString& a, const QString& b) {
        return a.size() == b.size() &&
               std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
    }
    // FNV-1a over the UTF-16 units.
    static size_t hashOf(const QString& text) {
        quint64 h = 14695981039346656037ULL;
        for (const QChar c : text)
            h = (h ^ c.unicode()) * 1099511628211ULL;
        return size_t(h ^ (h >> 32));
    }
    void grow() {
        std::vector<int> wider(slots_.size() * 2, -1);
        for (int n = 0; n < int(texts_.size()); ++n) {
            size_t at = hashes_[size_t(n)] & (wider.size() - 1);
            while (wider[at] >= 0)
                at = (at + 1) & (wider.size() - 1);
            wider[at] = n;
        }
        slots_.swap(wider);
    }

    std::vector<int> slots_ = std::vector<int>(64, -1); // a power of two; -1: empty
    std::vector<size_t> hashes_;                        // by number
    QStringList texts_;
    int last_ = -1;
};

// The text a column's value holds, without a copy when it is one (as the drivers give CHAR
// columns); `other` keeps any other value's text.
const QString& textOf(const QVariant& value, QString& other) {
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    other = value.toString();
    return other;
}

// The counts of (vehicle number, code number) pairs, in one block of memory: a row of codes per
// vehicle, the rows widened when a code past their width is read.
class PairTable {
public:
    void add(int vehicle, int code) {
        if (code >= width_)
            widen(code + 1);
        const qsizetype at = qsizetype(vehicle) * width_ + code;
        if (at >= qsizetype(counts_.size()))
            counts_.resize(size_t(qsizetype(vehicle + 1) * width_), 0);
        ++counts_[size_t(at)];
    }
    qint64 count(int vehicle, int code) const {
        const qsizetype at = qsizetype(vehicle) * width_ + code;
        return code < width_ && at < qsizetype(counts_.size()) ? counts_[size_t(at)] : 0;
    }

private:
    void widen(int codes) {
        const int width = std::max(codes, 2 * width_);
        const qsizetype vehicles = width_ > 0 ? qsizetype(counts_.size()) / width_ : 0;
        std::vector<qint64> wider(size_t(vehicles * width), 0);
        for (qsizetype v = 0; v < vehicles; ++v)
            std::copy_n(counts_.begin() + v * width_, width_, wider.begin() + v * width);
        counts_.swap(wider);
        width_ = width;
    }
    std::vector<qint64> counts_;
    int width_ = 0;
};

// The (vehicle, code) of every record in the period.
db::ListRequest recordsRequest(GridSource source, const GridFilter& f) {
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
    // Streamed on PostgreSQL: the statement and its values go in one message, with no statement
    // prepared on the server first and dropped after (two round trips more than the rows).
    db::Query q(db);
    db::forwardOnly(q);
    const db::ListRequest records = recordsRequest(source, filter);
    q.prepare(records.sql);
    for (const QVariant& v : records.values)
        q.bind(v);
    q.exec();
    // Counted here: a grouped statement over a join is planned badly by some servers, while one
    // pass over the period's records costs the same everywhere. Each distinct vehicle and code
    // text gets a number once, and the pairs are counted by number: a hash of text pairs, grown
    // row by row, cost more than the read itself.
    Numbering vehicles, codes;
    PairTable counts;
    QString other;
    while (q.next()) {
        const int v = vehicles.number(textOf(q.value(0), other));
        const int c = codes.number(textOf(q.value(1), other));
        counts.add(v, c);
    }
    // Codes that differ only in trailing blanks are merged: each number to the number of its
    // text without them.
    const Numbering::Merged vehicleTexts = vehicles.merged();
    const Numbering::Merged codeTexts = codes.merged();
    const qsizetype codeCount = codeTexts.texts.size();
    std::vector<qint64> merged(size_t(vehicleTexts.texts.size() * codeCount), 0);
    for (int v = 0; v < vehicles.size(); ++v)
        for (int c = 0; c < codes.size(); ++c)
            if (const qint64 n = counts.count(v, c))
                merged[size_t(vehicleTexts.of.at(v) * codeCount + codeTexts.of.at(c))] += n;
    QList<PairCount> out;
    for (qsizetype v = 0; v < vehicleTexts.texts.size(); ++v)
        for (qsizetype c = 0; c < codeCount; ++c)
            if (const qint64 n = merged[size_t(v * codeCount + c)])
                out.append({vehicleTexts.texts.at(v), codeTexts.texts.at(c), n});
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
    // Each distinct text numbered once, then the numbers put in text order.
    const auto numbered = [](QHash<QString, int>& numbers, QStringList& texts,
                             const QString& text) {
        const auto it = numbers.constFind(text);
        if (it != numbers.constEnd())
            return *it;
        numbers.insert(text, int(texts.size()));
        texts.append(text);
        return int(texts.size()) - 1;
    };
    QHash<QString, int> vehicleNumbers, codeNumbers;
    std::vector<std::pair<int, int>> at;
    at.reserve(size_t(pairs.size()));
    for (const PairCount& p : std::as_const(pairs))
        at.emplace_back(numbered(vehicleNumbers, m.vehicles, p.vehicle),
                        numbered(codeNumbers, m.codes, p.code));
    // Place of each number once its texts are sorted: 1-based, row 0 and column 0 being headers.
    const auto sortedPlaces = [](QStringList& texts) {
        std::vector<int> order(size_t(texts.size()));
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        std::sort(order.begin(), order.end(),
                  [&texts](int a, int b) { return texts.at(a) < texts.at(b); });
        std::vector<int> place(order.size());
        QStringList sorted;
        sorted.reserve(texts.size());
        for (int i = 0; i < int(order.size()); ++i) {
            place[size_t(order[size_t(i)])] = i + 1;
            sorted.append(texts.at(order[size_t(i)]));
        }
        texts = std::move(sorted);
        return place;
    };
    const std::vector<int> rowOf = sortedPlaces(m.vehicles);
    const std::vector<int> columnOf = sortedPlaces(m.codes);
    // Growing one row or column at a time past the start size.
    m.rows = std::max(GridMatrix::StartRows, int(m.vehicles.size()) + 1);
    m.columns = std::max(GridMatrix::StartColumns, int(m.codes.size()) + 1);
    m.counts = QVector<qint64>(qsizetype(m.rows) * m.columns, 0);
    for (qsizetype i = 0; i < pairs.size(); ++i)
        m.counts[qsizetype(rowOf[size_t(at[size_t(i)].first)]) * m.columns +
                 columnOf[size_t(at[size_t(i)].second)]] = pairs.at(i).count;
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

db::ListRequest drillDown(GridSource source, const GridFilter& filter, const QString& vehicle,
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
