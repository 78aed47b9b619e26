/*
 * Divides a vehicle's km and litres over lines in proportion to the km recorded on each, and hands
 * out those line records day by day. LineRowsByDay reads ahead in a date-ordered query and groups
 * one day's rows by vehicle; its lists have the form rateia_por_linha takes. The arithmetic runs
 * on the raw integers of Fixed, widened to 128 bits, so rounding is decided here and not by
 * floating point.
 */
#include "reports/fuel/shared/line_split.h"

#include "db/query.h"

#include <algorithm>

namespace reports::fuel {

namespace {

// The product of two raw 64-bit values may not fit in 64 bits.
__extension__ typedef __int128 Wide;

// n / d to the nearest integer, ties to even.
std::int64_t divideEven(Wide n, Wide d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Wide q = n / d;
    Wide r = n % d;
    // C++ division truncates toward zero, so a negative dividend leaves a negative remainder. This
    // moves to the floor: -7 / 2 goes from -3 rest -1 to -4 rest 1, a tie that stays at the even
    // -4.
    if (r < 0) {
        r += d;
        --q;
    }
    const Wide twice = r * 2;
    if (twice > d || (twice == d && (q & 1) != 0))
        ++q;
    return static_cast<std::int64_t>(q);
}

// part x 100 / whole, four decimals.
Fixed percentageOf(Fixed part, Fixed whole) {
    if (whole.isZero())
        return {};
    // The scales of the two raw values cancel out, so one factor Scale makes the quotient raw
    // again: 1 km of 3 gives 33.3333.
    return Fixed::fromRaw(divideEven(Wide(part.raw()) * 100 * Fixed::Scale, whole.raw()));
}

// Trunc(total x percentage) / 100: at most two decimals.
Fixed hundredthsShare(Fixed total, Fixed percentage) {
    if (total <= Fixed())
        return {};
    const Wide product = Wide(total.raw()) * percentage.raw(); // in units of 1e-8
    // Drops both scales and the fraction with them: 100 x 33.3333 = 3333.33 becomes 3333, which
    // the next line turns into 33.33.
    const Wide whole = product / (Wide(Fixed::Scale) * Fixed::Scale);
    return Fixed::fromRaw(static_cast<std::int64_t>(whole * Fixed::Scale / 100));
}

// total x percentage / 100, four decimals.
Fixed exactShare(Fixed total, Fixed percentage) {
    if (total <= Fixed())
        return {};
    return Fixed::fromRaw(
        divideEven(Wide(total.raw()) * percentage.raw(), Wide(Fixed::Scale) * 100));
}

std::int64_t wholePart(Fixed v) {
    return v.raw() / Fixed::Scale;
}

bool sameLine(const LineShare& s, const LineRow& r) {
    return s.emp.trimmed() == r.emp.trimmed() && s.line.trimmed() == r.line.trimmed();
}

QList<LineShare> hundredths(Fixed kmTotal, Fixed litresTotal, const QList<LineRow>& rows) {
    QList<LineShare> list;
    Fixed lineTotal;
    for (const LineRow& r : rows) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const LineShare& s) { return sameLine(s, r); });
        if (it == list.end()) {
            list.append(LineShare{r.emp, r.line, {}, {}, {}, {}});
            // append can move the elements, so the iterator is taken afresh.
            it = list.end() - 1;
        }
        it->lineKm += r.km;
        lineTotal += r.km;
    }
    if (list.isEmpty())
        return list;
    Fixed kmSum, litresSum;
    for (LineShare& s : list) {
        // A line without km keeps its entry, with zero shares.
        if (s.lineKm.isZero())
            continue;
        s.percentage = percentageOf(s.lineKm, lineTotal);
        s.km = hundredthsShare(kmTotal, s.percentage);
        s.litres = hundredthsShare(litresTotal, s.percentage);
        kmSum += s.km;
        litresSum += s.litres;
    }
    // Three equal lines on 100 km get 33.33 each; the sum 99.99 has whole part 99, so the first
    // entry becomes 33.34. On 100.50 km they get 33.49 each, and 100.47 stays uncorrected because
    // both whole parts are 100.
    if (wholePart(kmSum) != wholePart(kmTotal))
        list.first().km += kmTotal - kmSum;
    if (wholePart(litresSum) != wholePart(litresTotal))
        list.first().litres += litresTotal - litresSum;
    return list;
}

QList<LineShare> exact(Fixed kmTotal, Fixed litresTotal, const QList<LineRow>& rows) {
    Fixed lineTotal;
    for (const LineRow& r : rows)
        lineTotal += r.km;
    QList<LineShare> out;
    // Also keeps a zero total from reaching the percentages.
    if (lineTotal <= Fixed())
        return out;
    for (const LineRow& r : rows) {
        if (r.km <= Fixed())
            continue;
        LineShare s{r.emp, r.line, r.km, percentageOf(r.km, lineTotal), {}, {}};
        s.km = exactShare(kmTotal, s.percentage);
        s.litres = exactShare(litresTotal, s.percentage);
        out.append(s);
    }
    return out;
}

} // namespace

QList<LineShare> rateia_por_linha(LineShareMode mode, Fixed km_total, Fixed litros_total,
                                  const QList<LineRow>& rows) {
    return mode == LineShareMode::Exact ? exact(km_total, litros_total, rows)
                                        : hundredths(km_total, litros_total, rows);
}

// Steps to the first row at once, so the query must already be executed; it is held by reference
// and must outlive this object.
LineRowsByDay::LineRowsByDay(db::Query& q, Read read)
    : q_(q)
    , read_(std::move(read))
    , more_(q.next()) {}

// The returned pointer leads into rows_ and is valid only until another day is asked for. Further
// vehicles of the same day are answered from the hash without touching the query.
const QList<LineRow>* LineRowsByDay::of(const QString& car, const QDate& day) {
    if (day != day_) {
        day_ = day;
        rows_.clear();
        // Passes over days nobody asked for. The query only moves forward, so an earlier day can
        // no longer be found.
        while (more_ && q_.date(0) < day)
            more_ = q_.next();
        while (more_ && q_.date(0) == day) {
            rows_[q_.text(1)].append(read_(q_));
            more_ = q_.next();
        }
    }
    const auto it = rows_.constFind(car);
    return it == rows_.cend() ? nullptr : &*it;
}

} // namespace reports::fuel
