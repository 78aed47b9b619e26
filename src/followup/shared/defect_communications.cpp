#include "followup/shared/defect_communications.h"

#include "db/database.h"
#include "db/query.h"

#include <QSet>

#include <array>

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

// Whether the text read equals a kept one, compared here: the texts are a few characters long,
// which costs less than setting out a library call.
bool sameText(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// A value read as text() reads it, into a text kept for reading: NULL as a null text, an empty
// value as an empty one.
class ReadText {
public:
    // True when there is a value to look up in `text()`; otherwise `empty` holds what it is.
    bool read(const db::Query& q, int column, QString& empty) {
        read_.truncate(0);
        q.appendText(column, read_);
        if (!read_.isEmpty())
            return true;
        empty = q.isNull(column) ? QString() : QStringLiteral("");
        return false;
    }
    const QString& text() const { return read_; }

private:
    QString read_;
};

// The texts of a column that takes a few values row after row (the company, the letters, the
// defect codes): a row takes the copy kept of an equal text, so that a year's list holds a few
// copies of each rather than one a row. The value is read into a text kept for it and compared
// there: a text equal to a kept one is never made.
class RepeatedTexts {
public:
    QString operator()(const db::Query& q, int column) {
        QString empty;
        if (!reader_.read(q, column, empty))
            return empty;
        const QString& read = reader_.text();
        for (const QString& v : seen_)
            if (sameText(v, read))
                return v;
        const QString made(read.constData(), read.size());
        seen_[next_++ % seen_.size()] = made;
        return made;
    }

private:
    ReadText reader_;
    std::array<QString, 8> seen_;
    unsigned next_ = 0;
};

// The texts of a column that takes many values, each again and again over a period (the
// drivers, the vehicles, the times of day): the same, every text made once a list.
class KnownTexts {
public:
    QString operator()(const db::Query& q, int column) {
        QString empty;
        if (!reader_.read(q, column, empty))
            return empty;
        const auto it = known_.constFind(reader_.text());
        if (it != known_.cend())
            return *it;
        const QString made(reader_.text().constData(), reader_.text().size());
        known_.insert(made);
        return made;
    }

private:
    ReadText reader_;
    QSet<QString> known_;
};

} // namespace

QList<Communication> readCommunications(db::Query& q, qsizetype expected) {
    QList<Communication> out;
    // Room made at once: rows of some 500 bytes, grown one at a time, copy themselves again and
    // again and touch fresh memory each time.
    out.reserve(expected);
    RepeatedTexts company, vago, ok, sta, obs, terminal;
    std::array<RepeatedTexts, 4> defect, complement;
    KnownTexts time, driver, vehicle;
    while (q.next()) {
        Communication& c = out.emplaceBack();
        c.CD_EMP = company(q, 0);
        c.CD_NUM = q.integer(1);
        c.CD_DAT = q.date(2);
        c.CD_HOR = time(q, 3);
        c.CD_MOT = driver(q, 4);
        c.CD_CAR = vehicle(q, 5);
        c.CD_VAGO = vago(q, 6);
        c.CD_OK = ok(q, 7);
        c.CD_STA = sta(q, 8);
        for (int i = 0; i < 4; ++i) {
            c.CD_DE[i] = defect[i](q, 9 + i);
            c.CD_COMP[i] = complement[i](q, 13 + i);
            c.CD_TEXTO[i] = q.text(17 + i);
        }
        c.CD_OS_NUM = q.integer(21);
        c.CD_OS_DAT = q.date(22);
        c.CD_OS_OBS2 = obs(q, 23);
        c.CD_TERMINAL = terminal(q, 24);
    }
    return out;
}

void DefectDescriptions::load(db::Database& db) {
    byCode_.clear();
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

QString DefectDescriptions::description(const QString& code, int width) const {
    // Codes are read without their blanks: mostly there is nothing to trim, which its two ends
    // tell.
    const bool padded = !code.isEmpty() && (code.front().isSpace() || code.back().isSpace());
    const QString c = padded ? code.trimmed() : code;
    if (c.isEmpty())
        return {};
    const auto it = byCode_.constFind(c);
    if (it == byCode_.cend())
        return {};
    return width == ListWidth ? it->cut : it->whole.left(width).trimmed();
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
