/*
 * Adds a run of follow-up records to a garage that generate() has already filled.
 * FollowUpGenerator reads no vehicles or employees back: its constructor works out their codes
 * again from Size by the garage's own numbering, so both need the same size. run() then writes
 * breakdown types, occurrences, closed orders and communications in that order, the first step
 * filling the code list that later ones draw from. The steps share one random stream, so the order
 * of the draws decides the rows. generateFollowUp() checks the rates and is the way in.
 */
#include "garage/followup.h"

#include "db/query.h"
#include "db/transaction.h"
#include "garage/batch_insert.h"
#include "garage/random.h"

#include <QElapsedTimer>
#include <QVector>

namespace garage {

namespace {

// Pads with zeros on the left and cuts nothing: digits(7, 3) is "007", digits(1234, 3) stays
// "1234".
QString digits(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Breakdown types: three headings ("x00") and the codes under them.
struct BreakdownType {
    const char* code;
    const char* description;
};
// breakdownTypes() writes every row but keeps as drawable codes just the thirteen that do not end
// in 00. The codes start at 100, clear of the 001 to 006 that the garage itself puts into MANPANE.
const QList<BreakdownType> BreakdownTypes = {{"100", "MOTOR"},
                                             {"101", "SUPERAQUECIMENTO"},
                                             {"102", "PERDA DE POTÊNCIA"},
                                             {"103", "VAZAMENTO DE ÓLEO"},
                                             {"104", "NÃO DÁ PARTIDA"},
                                             {"200", "FREIOS E SUSPENSÃO"},
                                             {"201", "FREIO SEM PRESSÃO"},
                                             {"202", "MOLA QUEBRADA"},
                                             {"203", "PNEU FURADO"},
                                             {"300", "ELÉTRICA"},
                                             {"301", "BATERIA DESCARREGADA"},
                                             {"302", "ALTERNADOR"},
                                             {"303", "LÂMPADAS"},
                                             {"400", "CARROCERIA"},
                                             {"401", "PORTA NÃO FECHA"},
                                             {"402", "VIDRO QUEBRADO"},
                                             {"403", "CATRACA TRAVADA"}};

const QStringList OccurrenceColumns = {"B_EMP", "B_NUM", "B_DAT", "B_TUR", "B_GUI", "B_SIT",
                                       "B_VEI", "B_ENT", "B_MOT", "B_LOC", "B_TIP", "B_TEM",
                                       "B_POL", "B_PAR", "B_HOD", "B_EXT", "B_MT1", "B_MT2",
                                       "B_MT3", "B_MT4", "B_DES", "B_MEC", "B_LIB", "B_EVE"};
const QStringList OrderColumns = {"M_EMP", "M_OSE", "M_SIT", "M_NAT", "M_DAB",   "M_HAB",
                                  "M_TIP", "M_REV", "M_ME1", "M_ME2", "M_ME3",   "M_ME4",
                                  "M_ME5", "M_CAR", "M_CHA", "M_MOT", "M_LIN",   "M_DFE",
                                  "M_HFE", "M_ME6", "M_TAN", "M_BOM", "M_NRECL", "M_DRECL"};
// communications() fills these in groups, four codes, four complements, then four texts, so the
// numbered columns have to stay together by kind.
const QStringList CommunicationColumns = {
    "CD_EMP",    "CD_NUM",    "CD_DAT",     "CD_HOR",     "CD_MOT",    "CD_CAR",    "CD_VAGO",
    "CD_OK",     "CD_STA",    "CD_DE1",     "CD_DE2",     "CD_DE3",    "CD_DE4",    "CD_COMP1",
    "CD_COMP2",  "CD_COMP3",  "CD_COMP4",   "CD_TEXTO1",  "CD_TEXTO2", "CD_TEXTO3", "CD_TEXTO4",
    "CD_OS_NUM", "CD_OS_DAT", "CD_OS_OBS2", "CD_TERMINAL"};
// The two blank entries let a defect be drawn without a complement.
const QStringList Complements = {"", "", "LADO ESQUERDO", "LADO DIREITO", "DIANTEIRO", "TRASEIRO"};
const QStringList ExecutedColumns = {"E_OSE", "E_SER", "E_DES", "E_TIP", "E_DIN",
                                     "E_HIN", "E_DFI", "E_HFI", "E_HKM", "E_HEX",
                                     "E_ZER", "E_TOL", "E_COM", "E_REP", "E_ZKM"};

class FollowUpGenerator {
public:
    // Rebuilds the staff lists by position, as Generator::employees() numbers them: employee i has
    // registration i + 1 in six digits and belongs to company i % companies. A size other than the
    // one the garage was made with would give codes that are not in the database.
    FollowUpGenerator(db::Database& db, const Size& size, const FollowUpSize& f,
                      const StepReport& report)
        : db_(db)
        , size_(size)
        , f_(f)
        , report_(report)
        // Another stream than the garage's own, so adding these rows changes none of those.
        , rnd_(size.seed * 31 + 7) {
        drivers_.resize(size.companies);
        mechanics_.resize(size.companies);
        for (int i = 0; i < size.employees; ++i) {
            // Slots 0 to 5 of every ten are drivers, the others go to mechanics_. A company can
            // end up without one kind: with ten companies the seventh gets nothing but slot 6,
            // hence no drivers.
            const int slot = i % 10;
            (slot < 6 ? drivers_ : mechanics_)[i % size.companies].append(digits(i + 1, 6));
        }
        for (int i = 0; i < size.vehicles; ++i)
            vehicles_.append(vehicleCode(i));
        // Both ends count: 365 days start 364 before the last day, and a single day is the last
        // day itself.
        first_ = size.lastDay.addDays(1 - f.days);
    }

    // Breakdown types have to come first, because occurrences() and communications() draw from
    // codes_, which is empty until then.
    FollowUpTotals run() {
        step(QStringLiteral("tipos de pane"), [this] { return breakdownTypes(); });
        step(QStringLiteral("ocorrências de pane"), [this] { return occurrences(); });
        step(QStringLiteral("ordens de serviço fechadas"), [this] { return orders(); });
        // Last, so the rows before stay those of a garage without communications.
        step(QStringLiteral("comunicações de defeitos"), [this] { return communications(); });
        return totals_;
    }

private:
    // Times the body and passes name, rows and milliseconds on; the report may be empty and the
    // body still runs.
    template <typename F> void step(const QString& name, F&& body) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = body();
        if (report_)
            report_({name, rows, timer.elapsed()});
    }

    // How many records a day gets for a rate per hundred vehicles.
    int perDay(int ratePer100) { return std::max(1, size_.vehicles * ratePer100 / 100); }

    // An empty list gives an empty string and leaves the random stream where it was.
    QString pick(const QStringList& list) { return list.isEmpty() ? QString() : rnd_.pick(list); }

    qint64 breakdownTypes() {
        db::Transaction tx(db_);
        BatchInsert types(db_, "MANPANE", {"P_EM", "P_CO", "P_DE", "P_AG"});
        for (const BreakdownType& t : BreakdownTypes)
            types.add({"001", t.code, QString::fromUtf8(t.description), 0});
        types.flush();
        tx.commit();
        // mid(1) drops the first digit, so "200" leaves "00" and is passed over, while "203"
        // leaves "03" and is kept.
        for (const BreakdownType& t : BreakdownTypes)
            if (QByteArray(t.code).mid(1) != "00")
                codes_.append(QString::fromLatin1(t.code));
        return types.rows();
    }

    qint64 occurrences() {
        if (vehicles_.isEmpty())
            return 0;
        BatchInsert rows(db_, "MANOCORR", OccurrenceColumns);
        QVector<int> numbers(size_.companies, 0);
        CommitEvery batches(db_, CommitRows, {&rows});
        for (int d = 0; d < f_.days; ++d) {
            const QDate day = first_.addDays(d);
            // perDay() never goes under one, so even a small garage gets a row every day: at 5 per
            // hundred, 250 vehicles give 12 and 10 vehicles give 1.
            for (int n = perDay(f_.occurrencesPer100); n > 0; --n) {
                const int v = rnd_.between(0, int(vehicles_.size()) - 1);
                // The same remainder the garage used to deal its vehicles out, so the row's
                // company is the vehicle's own.
                const int company = v % size_.companies;
                // Minutes since midnight; 14:00, or 840, parts shift 1 from shift 2.
                const int at = rnd_.between(5 * 60, 23 * 60);
                const int event = rnd_.between(1, 10);
                // A braced list is evaluated left to right, so the draws happen in column order,
                // and a draw added in the middle changes the rows after it.
                rows.add({companyCode(company),
                          digits(++numbers[company], 6),
                          day,
                          at < 14 * 60 ? 1 : 2,
                          rnd_.between(0, 99999),
                          "A",
                          vehicles_.at(v),
                          hhmm(at),
                          pick(drivers_.at(company)),
                          QStringLiteral("LINHA %1").arg(digits(rnd_.between(1, 40), 3)),
                          rnd_.between(0, 2),
                          rnd_.between(70, 110),
                          rnd_.between(2, 6),
                          rnd_.between(6, 9),
                          rnd_.between(10000, 900000),
                          rnd_.chance(90) ? 0 : 1,
                          rnd_.pick(codes_),
                          "",
                          "",
                          "",
                          "ATENDIMENTO NO LOCAL",
                          pick(mechanics_.at(company)),
                          hhmm(at + rnd_.between(20, 180)),
                          event <= 7   ? "P"
                          : event <= 9 ? "I"
                                       : "S"});
                batches.wrote();
            }
        }
        batches.finish();
        totals_.occurrences = rows.rows();
        return rows.rows();
    }

    qint64 orders() {
        // A rate of 0 has to be caught here, since perDay() would turn it into one order a day.
        if (vehicles_.isEmpty() || size_.services < 1 || f_.ordersPer100 == 0)
            return 0;
        // After the orders that are there already.
        qint64 number =
            db::toInteger(db::scalar(db_, QStringLiteral("SELECT MAX(M_OSE) FROM MANMOVIM")));
        BatchInsert headers(db_, "MANMOVIM", OrderColumns);
        BatchInsert executed(db_, "MANSEXEC", ExecutedColumns);
        CommitEvery batches(db_, CommitRows, {&headers, &executed});
        for (int d = 0; d < f_.days; ++d) {
            const QDate closed = first_.addDays(d);
            for (int n = perDay(f_.ordersPer100); n > 0; --n) {
                const int v = rnd_.between(0, int(vehicles_.size()) - 1);
                const int company = v % size_.companies;
                const QDate opened = closed.addDays(-rnd_.between(0, 3));
                const int type = rnd_.between(0, 5);
                headers.add({companyCode(company),
                             ++number,
                             "F",
                             "C",
                             opened,
                             hhmm(rnd_.between(6 * 60, 12 * 60)),
                             type,
                             pick(mechanics_.at(company)),
                             0,
                             0,
                             0,
                             0,
                             0,
                             vehicles_.at(v),
                             double(rnd_.between(10000, 900000)),
                             pick(drivers_.at(company)),
                             "",
                             closed,
                             hhmm(rnd_.between(13 * 60, 22 * 60)),
                             0,
                             "",
                             "",
                             0,
                             QVariant(QMetaType::fromType<QDate>())});
                // One to four different services.
                const int services = std::min(size_.services, rnd_.between(1, 4));
                // The services are neighbours in the code sequence, wrapping at the end: of 15,
                // starting at 14, four give 014, 015, 001 and 002. The cap at size_.services above
                // keeps a code from coming twice in one order.
                const int firstService = rnd_.between(1, size_.services);
                for (int s = 0; s < services; ++s) {
                    const QString code = digits((firstService + s - 1) % size_.services + 1, 3);
                    executed.add({number, code, QStringLiteral("SERVIÇO EXECUTADO ") + code, type,
                                  opened, "08:00", closed, "17:00", double(rnd_.between(0, 40000)),
                                  0, "N", "N", 0.0, 0.0, "N"});
                }
                batches.wrote(1 + services);
            }
        }
        batches.finish();
        totals_.orders = headers.rows();
        totals_.executedServices = executed.rows();
        return headers.rows() + executed.rows();
    }

    // Most reports list no defect; the older a communication, the likelier it was answered.
    qint64 communications() {
        if (vehicles_.isEmpty() || f_.communicationsPer100 == 0)
            return 0;
        BatchInsert rows(db_, "COM_DEFEITOS", CommunicationColumns);
        QVector<int> numbers(size_.companies, 0);
        CommitEvery batches(db_, CommitRows, {&rows});
        const QVariant noDate(QMetaType::fromType<QDate>());
        for (int d = 0; d < f_.days; ++d) {
            const QDate day = first_.addDays(d);
            const bool recent = d >= f_.days - 2;
            for (int n = perDay(f_.communicationsPer100); n > 0; --n) {
                const int v = rnd_.between(0, int(vehicles_.size()) - 1);
                const int company = v % size_.companies;
                const bool defects = rnd_.chance(40);
                QVector<QVariant> row{companyCode(company),
                                      ++numbers[company],
                                      day,
                                      hhmm(rnd_.between(4 * 60, 23 * 60)) + QStringLiteral(":00"),
                                      pick(drivers_.at(company)),
                                      vehicles_.at(v),
                                      QString::number(rnd_.between(1, 5)),
                                      defects ? "N" : "S"};
                const int answer = rnd_.between(1, 100);
                const char* status = !defects || (recent && answer <= 70) || answer <= 15 ? "0"
                                     : answer <= 25                                       ? "A"
                                     : answer <= 35                                       ? "R"
                                     : answer <= 45                                       ? "I"
                                                                                          : "P";
                row << status;
                const int count = defects ? rnd_.between(1, 4) : 0;
                // Codes are taken in sequence from here and wrap, so the codes of one report, four
                // at most, differ. The draw is made even when count is 0.
                const int first = rnd_.between(0, int(codes_.size()) - 1);
                // This loop and the next two each append four values, blank past count, which
                // keeps the row as long as the column list.
                for (int i = 0; i < 4; ++i)
                    row << (i < count ? codes_.at((first + i) % codes_.size()) : QString());
                for (int i = 0; i < 4; ++i)
                    row << (i < count ? rnd_.pick(Complements) : QString());
                for (int i = 0; i < 4; ++i)
                    row << (i < count && rnd_.chance(20) ? QStringLiteral("RELATO DO MOTORISTA")
                                                         : QString());
                const bool solved = QByteArray(status) == "P";
                // Order number and date go with status P alone; the user is set for every status
                // but "0".
                row << (solved ? rnd_.between(1, 99999999) : 0)
                    << (solved ? QVariant(day.addDays(rnd_.between(0, 3))) : noDate)
                    << (QByteArray(status) == "0" ? QString() : QStringLiteral("ADMIN"))
                    << digits(rnd_.between(1, 2), 3);
                rows.add(row);
                batches.wrote();
            }
        }
        batches.finish();
        totals_.communications = rows.rows();
        return rows.rows();
    }

    db::Database& db_;
    Size size_;
    FollowUpSize f_;
    StepReport report_;
    Random rnd_;
    QDate first_;
    // Index i is the garage's vehicle i, from which the company follows.
    QStringList vehicles_;
    QStringList codes_;
    // Registrations by company index, one list per company, possibly empty.
    QVector<QStringList> drivers_, mechanics_;
    FollowUpTotals totals_;
};

} // namespace

FollowUpTotals generateFollowUp(db::Database& db, const Size& size, const FollowUpSize& followUp,
                                const StepReport& report) {
    // Checked before anything is written. Zero days pass: the breakdown types are still made, the
    // other steps add no rows.
    if (followUp.days < 0 || followUp.occurrencesPer100 < 0 || followUp.ordersPer100 < 0 ||
        followUp.communicationsPer100 < 0)
        throw std::runtime_error("garage: follow-up size out of range");
    return FollowUpGenerator(db, size, followUp, report).run();
}

} // namespace garage
