#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace garage {

// splitmix64: small, fast and the same on every platform, so a seed always gives the same garage.
class Random {
public:
    explicit Random(quint64 seed)
        : state_(seed) {}
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T> const T& pick(const QList<T>& list) {
        return list.at(between(0, int(list.size()) - 1));
    }
    QString digits(int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }
    QString letters(int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'A' + between(0, 25));
        return s;
    }

private:
    quint64 state_;
};

} // namespace garage
