#include "followup/shared/defect_communications.h"

#include "db/database.h"
#include "db/query.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace followup {

namespace {

const QString Columns = QStringLiteral(
    "CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_DE2, "
    "CD_DE3, CD_DE4, CD_COMP1, CD_COMP2, CD_COMP3, CD_COMP4, CD_TEXTO1, CD_TEXTO2, CD_TEXTO3, "
    "CD_TEXTO4, CD_OS_NUM, CD_OS_DAT, CD_OS_OBS2, CD_TERMINAL");

} // namespace

QString communicationColumns() {
    return Columns;
}

namespace {

// A value as read: where the rows stream and it is ASCII, the server's bytes in place, which
// are its characters; otherwise its text in the row's buffer.
struct ReadValue {
    QByteArrayView ascii;
    QStringView text;
    bool isAscii = false;
    qsizetype size() const { return isAscii ? ascii.size() : text.size(); }
    char16_t at(qsizetype i) const {
        return isAscii ? char16_t(uchar(ascii[i])) : text[i].unicode();
    }
    QString made() const { return isAscii ? QString::fromLatin1(ascii) : text.toString(); }
};

// Whether a value read equals a kept text, compared here: the texts are a few characters long,
// which costs less than setting out a library call.
bool sameText(const QString& kept, const ReadValue& read) {
    const qsizetype n = kept.size();
    if (n != read.size())
        return false;
    const QChar* x = kept.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (x[i].unicode() != read.at(i))
            return false;
    return true;
}

// The texts of a row read one after another: compared where the server's bytes are, or read
// into one text kept for reading, emptied once a row. A value is made only when no equal text
// is kept.
class RowTexts {
public:
    void startRow() {
        if (!read_.isEmpty())
            read_.truncate(0);
    }
    // The column's value in place; when it is empty, false with `empty` as text() reads it: NULL
    // as a null text, an empty value as an empty one.
    bool read(const db::Query& q, int column, ReadValue& value, QString& empty) {
        if (const std::optional<QByteArrayView> bytes = q.textBytes(column)) {
            if (bytes->isEmpty()) {
                empty = bytes->isNull() ? QString() : QStringLiteral("");
                return false;
            }
            value.isAscii =
                std::all_of(bytes->begin(), bytes->end(), [](char b) { return uchar(b) < 0x80; });
            if (value.isAscii) {
                value.ascii = *bytes;
                return true;
            }
            const qsizetype at = read_.size();
            read_ += QString::fromUtf8(*bytes);
            value.text = QStringView(read_).sliced(at);
            return true;
        }
        const qsizetype at = read_.size();
        q.appendText(column, read_);
        if (read_.size() > at) {
            value.isAscii = false;
            value.text = QStringView(read_).sliced(at);
            return true;
        }
        empty = q.isNull(column) ? QString() : QStringLiteral("");
        return false;
    }

private:
    QString read_;
};

// A column's text of the row as `keep` keeps it; NULL and an empty text as they are.
template <typename Keep>
QString keptText(RowTexts& row, const db::Query& q, int column, const Keep& keep) {
    ReadValue read;
    QString empty;
    if (!row.read(q, column, read, empty))
        return empty;
    return keep(read);
}

// The texts of a column that takes a few values row after row (the company, the letters, the
// complements): a row takes the copy kept of an equal text, so that a year's list holds a few
// copies of each rather than one a row.
class RepeatedTexts {
public:
    QString operator()(RowTexts& row, const db::Query& q, int column) {
        return keptText(row, q, column, [this](const ReadValue& read) { return kept(read); });
    }

private:
    QString kept(const ReadValue& read) {
        for (const QString& v : seen_)
            if (sameText(v, read))
                return v;
        const QString made = read.made();
        seen_[next_++ % seen_.size()] = made;
        return made;
    }

    std::array<QString, 8> seen_;
    unsigned next_ = 0;
};

// The texts of a column that takes many values, each again and again over a period (the
// times of day, the drivers, the vehicles, the defect codes): the same, every text made once a
// list. Kept in a table
// of their own hash, open from slot to slot: looked up by the text read, without making it.
class KnownTexts {
public:
    QString operator()(RowTexts& row, const db::Query& q, int column) {
        return keptText(row, q, column, [this](const ReadValue& read) { return kept(read); });
    }

private:
    QString kept(const ReadValue& read) {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(read) & mask;; i = (i + 1) & mask) {
            QString& slot = slots_[i];
            if (slot.isNull()) {
                slot = read.made();
                ++count_;
                return slot;
            }
            if (sameText(slot, read))
                return slot;
        }
    }

    // The same of a text and of its ASCII bytes.
    template <typename Text> static size_t hashOf(const Text& text) {
        size_t h = 14695981039346656037ULL;
        for (qsizetype i = 0, n = text.size(); i < n; ++i)
            h = (h ^ unitOf(text, i)) * 1099511628211ULL;
        return h;
    }
    static char16_t unitOf(const ReadValue& v, qsizetype i) { return v.at(i); }
    static char16_t unitOf(const QString& s, qsizetype i) { return s.at(i).unicode(); }
    void grow() {
        std::vector<QString> old =
            std::exchange(slots_, std::vector<QString>(std::max<size_t>(64, 2 * slots_.size())));
        const size_t mask = slots_.size() - 1;
        for (QString& text : old) {
            if (text.isNull())
                continue;
            size_t i = hashOf(text) & mask;
            while (!slots_[i].isNull())
                i = (i + 1) & mask;
            slots_[i] = std::move(text);
        }
    }

    std::vector<QString> slots_; // a power of two, at most half full; a null slot is free
    size_t count_ = 0;
};

} // namespace

QList<Communication> readCommunications(db::Query& q, qsizetype expected) {
    QList<Communication> out;
    // Room made at once: rows of some 500 bytes, grown one at a time, copy themselves again and
    // again and touch fresh memory each time.
    out.reserve(expected);
    RepeatedTexts company, vago, ok, sta, obs, terminal;
    std::array<RepeatedTexts, 4> complement;
    // A code is the same text in whichever of the four columns it comes.
    KnownTexts time, driver, vehicle, defect;
    RowTexts row;
    while (q.next()) {
        row.startRow();
        Communication& c = out.emplaceBack();
        c.CD_EMP = company(row, q, 0);
        c.CD_NUM = q.integer(1);
        c.CD_DAT = q.date(2);
        c.CD_HOR = time(row, q, 3);
        c.CD_MOT = driver(row, q, 4);
        c.CD_CAR = vehicle(row, q, 5);
        c.CD_VAGO = vago(row, q, 6);
        c.CD_OK = ok(row, q, 7);
        c.CD_STA = sta(row, q, 8);
        for (int i = 0; i < 4; ++i) {
            c.CD_DE[i] = defect(row, q, 9 + i);
            c.CD_COMP[i] = complement[i](row, q, 13 + i);
            c.CD_TEXTO[i] = q.text(17 + i);
        }
        c.CD_OS_NUM = q.integer(21);
        c.CD_OS_DAT = q.date(22);
        c.CD_OS_OBS2 = obs(row, q, 23);
        c.CD_TERMINAL = terminal(row, q, 24);
    }
    return out;
}

void DefectDescriptions::load(db::Database& db) {
    byCode_.clear();
    recent_ = {};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_CO, P_DE FROM MANPANE ORDER BY P_EM, P_CO"));
    while (q.next()) {
        const QString code = q.text(0).trimmed();
        if (!byCode_.contains(code)) {
            const QString whole = q.text(1);
            byCode_.insert(code, {whole, whole.left(ListWidth).trimmed()});
        }
    }
}

const DefectDescriptions::Entry* DefectDescriptions::find(const QString& code) const {
    // The place's bits mixed, so that texts of alike places spread over the slots.
    const quint64 place = quintptr(code.constData()) >> 4;
    Recent& recent = recent_[(place * 0x9E3779B97F4A7C15ULL) >> 58];
    // Only a text of its own memory, which the kept copy holds: another's characters may be
    // written over, and their place taken by another text.
    const bool held = code.data_ptr().isMutable();
    if (held && recent.code.constData() == code.constData() && recent.code.size() == code.size())
        return recent.entry;
    // Codes are read without their blanks: mostly there is nothing to trim, which its two ends
    // tell.
    const bool padded = code.front().isSpace() || code.back().isSpace();
    const QString key = padded ? code.trimmed() : code;
    const Entry* entry = nullptr;
    if (!key.isEmpty())
        if (const auto it = byCode_.constFind(key); it != byCode_.cend())
            entry = &*it;
    if (held)
        recent = {code, entry};
    return entry;
}

QString DefectDescriptions::description(const QString& code, int width) const {
    if (code.isEmpty())
        return {};
    const Entry* entry = find(code);
    if (!entry)
        return {};
    return width == ListWidth ? entry->cut : entry->whole.left(width).trimmed();
}

std::optional<Communication> readCommunication(db::Database& db, const QString& company,
                                               qint64 number) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + Columns +
              QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_NUM = ?"))
        .bind(company)
        .bind(number)
        .exec();
    const QList<Communication> c = readCommunications(q);
    if (c.isEmpty())
        return std::nullopt;
    return c.first();
}

QList<Communication> vehicleComplaints(db::Database& db, const QString& company,
                                       const QString& vehicle) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + Columns +
              QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_CAR = ? AND CD_OK = 'N' "
                             "AND CD_STA IN ('0', 'R') ORDER BY CD_EMP, CD_CAR, CD_DAT, CD_HOR"))
        .bind(company)
        .bind(vehicle)
        .exec();
    return readCommunications(q);
}

QString driverName(db::Database& db, const QString& code) {
    return db::toText(
        db::scalar(db, QStringLiteral("SELECT MIN(F_NOM) FROM FREFUNCI WHERE F_COD = ?"), {code}));
}

QStringList defectLines(const Communication& c, const DefectDescriptions& d) {
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << (c.CD_DE[i].trimmed().isEmpty() ? QString()
                                               : c.CD_DE[i] + u' ' + d.description(c.CD_DE[i]));
    return out;
}

QString recordSheetText(const Communication& c, const DefectDescriptions& d) {
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        if (c.CD_DE[i].trimmed().isEmpty())
            continue;
        lines << QStringLiteral(" ")
              << c.CD_DE[i] + QStringLiteral("  ") + d.description(c.CD_DE[i]);
        if (!c.CD_COMP[i].trimmed().isEmpty())
            lines << c.CD_COMP[i];
        if (!c.CD_TEXTO[i].trimmed().isEmpty())
            lines << c.CD_TEXTO[i];
    }
    return lines.join(u'\n');
}

QString complaintText(const Communication& c, int defect, const DefectDescriptions& d) {
    QString text = d.description(c.CD_DE[defect], 40);
    if (text.isEmpty())
        return {};
    if (!c.CD_COMP[defect].trimmed().isEmpty())
        text += QStringLiteral("  [") + c.CD_COMP[defect].trimmed() + u']';
    return text;
}

db::ListRequest defectCommunicationsList(const QString& company, const QDate& from,
                                         const QDate& to) {
    return {QStringLiteral("SELECT CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_DE1, CD_DE2, "
                           "CD_DE3, CD_DE4 FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_DAT BETWEEN "
                           "? AND ? AND CD_OK = 'N' ORDER BY CD_EMP, CD_DAT, CD_NUM"),
            {company, from, to}};
}

} // namespace followup
