#include "fuel/card_import/fuel_card_import.h"

#include "core/clock.h"
#include "db/column_fit.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <utility>

namespace fuel {

namespace {

const Fixed Unknown = Fixed::fromInt(-1);
// Readings that the "MIRVA" garages trust start here.
const QDate MirvaReadingsStart(2015, 6, 1);
// MAN_INTEG_ABAST keeps four-digit row numbers.
constexpr int LastRefusedLine = 9999;

// The vehicle a line names: its company, code and km, and the running counters its posting adds
// to, read with it in one statement.
struct LineVehicle {
    QString company, code;
    Fixed km;
    QVariantList counters;
};

std::optional<LineVehicle> readVehicle(db::Database& db, const QString& column,
                                       const QString& value) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT V.C_EMP, V.C_COD, V.C_KM, %1 FROM MANCARRO V WHERE V.%2 = ? "
                          "ORDER BY V.C_EMP")
               .arg(counterColumns(QStringLiteral("V.C_COD")), column),
           {value});
    if (!q.next())
        return std::nullopt;
    LineVehicle v{q.text(0), q.text(1), q.fixed(2), {}};
    for (int i = 0; i < CounterColumnCount; ++i)
        v.counters << q.value(3 + i);
    return v;
}

Fixed wholePart(const Fixed& f) {
    return Fixed::fromInt(f.raw() / Fixed::Scale);
}

// Whether the fuelling's column takes a whole number of the file (one beyond the fixed-point type
// does not).
bool wholeFits(qint64 value, const QString& column) {
    try {
        return db::fitsColumn(Fixed::fromInt(value), QStringLiteral("MANABAST"), column);
    } catch (const FixedOverflow&) {
        return false;
    }
}

Fixed valueOrZero(const QString& text) {
    Fixed f;
    return Fixed::parse(text, &f) ? f : Fixed();
}

} // namespace

CardImport::CardImport(db::Database& db, CardImportOptions options)
    : db_(db)
    , reused_(db)
    , o_(std::move(options))
    , posting_(db)
    , mirva_(o_.companyName.contains(QStringLiteral("MIRVA"))) {}

CardImport::Line CardImport::processLine(const QString& line, CardFuelling* counted) {
    std::optional<CardFuelling> r = readCardLine(o_.layout, line);
    if (!r)
        return Line::Skipped;
    // Only a real date and time lie in the period or out of it; a line whose date or time is no
    // real one is counted, and refused with its reason, never lost without a word.
    if (strictDate(r->date) && strictTime(r->time)) {
        const QString key = periodKey(r->date, r->time);
        if (key < o_.periodStart || key > o_.periodEnd)
            return Line::Skipped;
    }
    if (layoutHasTank(o_.layout) && r->tank != o_.tank.trimmed())
        return Line::Skipped;
    ++read_;
    const Line l = process(*r);
    if (counted)
        *counted = *r;
    return l;
}

CardImport::Line CardImport::refuseOverlong(int lineNumber, const QString& start,
                                            CardFuelling* counted) {
    ++read_;
    // The start tells the clerk which fuelling it was; a line that holds none is listed with
    // zeros, so that its refusal is stored as the others are.
    CardFuelling r = readCardLine(o_.layout, start)
                         .value_or(CardFuelling{.odometer = QStringLiteral("0"),
                                                .litres = QStringLiteral("0"),
                                                .km = QStringLiteral("0")});
    if (counted)
        *counted = r;
    return refuse(r, r.vehicle, Unknown, overlongCardLine(lineNumber));
}

CardImport::Line CardImport::refuse(const CardFuelling& r, const QString& vehicle,
                                    const Fixed& previousOdometer, const QString& message) {
    // An unknown previous odometer is shown as none, not as its mark.
    refusals_.append({r.date.trimmed(), vehicle.trimmed(), r.odometer.trimmed(),
                      previousOdometer == Unknown ? QString() : previousOdometer.toString(1),
                      r.km.trimmed(), r.pump.trimmed(), r.litres.trimmed(), message});
    return Line::Refused;
}

CardImport::Line CardImport::process(CardFuelling& r) {
    // Where the record's vehicle and previous odometer come from. Every record starts from its
    // own vehicle's km, never from the line before.
    Fixed previousOdometer = Unknown;
    std::optional<LineVehicle> v;
    if (o_.layout == CardLayout::Petrobras) {
        const QString p = r.vehicle.trimmed().left(7);
        v = mirva_ ? readVehicle(db_, QStringLiteral("C_COD"), storedVehicleCode(p))
                   : readVehicle(db_, QStringLiteral("C_PLA"), p.left(3) + u'-' + p.mid(3, 4));
        r.vehicle = v ? v->code : QString();
    } else if (!r.vehicle.trimmed().isEmpty()) {
        v = readVehicle(db_, QStringLiteral("C_COD"), storedVehicleCode(r.vehicle));
    }
    if (v)
        previousOdometer = v->km;
    if (r.previousOdometer)
        previousOdometer = *r.previousOdometer;
    if (layoutComputesKm(o_.layout)) {
        if (v)
            if (const std::optional<Fixed> u = latestOdometerReading(db_, v->code))
                previousOdometer = *u;
        Fixed odometer;
        if (Fixed::parse(u'0' + r.odometer.trimmed(), &odometer))
            r.km =
                decimalText(odometer - (previousOdometer < Fixed() ? Fixed() : previousOdometer));
    }
    const QString vehicle = r.vehicle;

    const std::optional<QDate> readDate = strictDate(r.date);
    if (!readDate || !strictTime(r.time))
        return refuse(r, vehicle, previousOdometer, InconsistentDate);
    const QDate date = *readDate;
    const Fixed fileOdometer = valueOrZero(r.odometer);

    std::optional<qint64> odometer, km;
    if (o_.integrateOdometer) {
        odometer = wholeNumber(r.odometer);
        if (!odometer || !wholeFits(*odometer, QStringLiteral("A_HFI")))
            return refuse(r, vehicle, previousOdometer, InconsistentOdometer);
        km = wholeNumber(r.km);
        if (!km || !wholeFits(*km, QStringLiteral("A_HKM")))
            return refuse(r, vehicle, previousOdometer, InconsistentKm);
    } else {
        r.odometer = QStringLiteral("0");
    }
    Fixed litres;
    if (o_.integrateFuelling) {
        if (!Fixed::parse(r.litres, &litres))
            return refuse(r, vehicle, previousOdometer, InconsistentLitres);
    } else {
        r.litres = QStringLiteral("0");
    }
    if (!v)
        return refuse(r, vehicle, previousOdometer, VehicleMissing);
    const QString company = v->company;
    // Postings do not change the pumps: each is looked up once a run.
    const QString pump = r.pump.trimmed();
    auto known = pumps_.constFind(pump);
    if (known == pumps_.cend())
        known = pumps_.insert(
            pump, db::scalar(db_, QStringLiteral("SELECT 1 FROM MANBOMBA WHERE B_COD = ?"), {pump})
                      .isValid());
    if (!*known)
        return refuse(r, vehicle, previousOdometer, PumpMissing);
    if (o_.integrateOdometer) {
        previousOdometer = Fixed::fromInt(*odometer - *km);
        if (*km > 1000)
            return refuse(r, vehicle, previousOdometer, KmRunTooHigh);
        if (*km < 0)
            return refuse(r, vehicle, previousOdometer, KmRunBelowZero);
    } else if (o_.layout == CardLayout::Shell || o_.layout == CardLayout::GtFrota) {
        // The vehicle's highest final odometer is the posting's only when the file's odometers
        // are not integrated: read it then only, as it walks every fuelling of the vehicle.
        previousOdometer = Unknown;
        const QVariant highest =
            mirva_ ? db::scalar(
                         db_,
                         QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                        "AND A_CAR = ? AND A_DAT >= ? AND A_DAT < ?"),
                         {company, storedVehicleCode(vehicle), MirvaReadingsStart, o_.competence})
                   : db::scalar(db_,
                                QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                               "AND A_CAR = ?"),
                                {company, storedVehicleCode(vehicle)});
        if (highest.isValid() && !highest.isNull())
            previousOdometer = wholePart(Fixed::fromVariant(highest));
    }
    ImportedFuelling l;
    l.litres = litres;
    l.previousOdometer = previousOdometer < Fixed() ? Fixed() : previousOdometer;
    l.key = {vehicle, date, r.time, fileOdometer};
    if (o_.integrateOdometer) {
        l.odometer = Fixed::fromInt(*odometer);
        l.km = Fixed::fromInt(*km);
    } else {
        l.odometer = l.previousOdometer;
    }
    if (const std::optional<Refusal> exceeded = outOfLimits(l))
        return refuse(r, vehicle, previousOdometer, exceeded->message);
    if (!o_.integrateOdometer) {
        r.odometer = decimalText(l.odometer);
        r.km = QStringLiteral("0");
    }
    // A run that writes learns it from the key's insert, which refuses it all the same.
    if (!o_.write && alreadyImported(db_, l.key))
        return refuse(r, vehicle, previousOdometer, AlreadyImported);
    if (!o_.write) {
        ++accepted_;
        return Line::Accepted;
    }
    l.company = company;
    l.vehicle = vehicle;
    l.competence = o_.competence;
    l.tank = o_.tank;
    l.pump = r.pump;
    l.topUpTank = o_.topUpTank;
    l.topUpPump = o_.topUpPump;
    l.time = r.time;
    l.counters = v->counters;
    if (!batch_) {
        batch_.emplace(db_);
        batchStart_ = Clock::now();
    }
    ImportedPosting::Result posted = ImportedPosting::Result::Written;
    QString error;
    if (!db::guarded(
            db_, [&] { posted = posting_.post(l); }, &error)) {
        endBatch();
        throw db::Cancelled(db::ErrorKind::Other, error);
    }
    if (posted == ImportedPosting::Result::AlreadyImported)
        return refuse(r, vehicle, previousOdometer, AlreadyImported);
    if (posted == ImportedPosting::Result::SequencesExhausted)
        return refuse(r, vehicle, previousOdometer, SequencesExhausted());
    if (posted == ImportedPosting::Result::OutOfLimits ||
        posted == ImportedPosting::Result::CodeRefused)
        return refuse(r, vehicle, previousOdometer, posting_.refusal());
    ++inBatch_;
    // Short batches: a tank's lock is held for a moment only. Their age is read from the program's
    // clock, which tests pin: a busy machine does not move where their batches end.
    if (inBatch_ >= RecordsPerBatch || batchStart_.msecsTo(Clock::now()) >= MsecsPerBatch)
        endBatch();
    return Line::Accepted;
}

void CardImport::endBatch() {
    if (!batch_)
        return;
    // Counted once committed: a batch lost with the connection was never written.
    const int inBatch = std::exchange(inBatch_, 0);
    try {
        batch_->commit();
    } catch (...) {
        batch_.reset();
        throw;
    }
    batch_.reset();
    accepted_ += inBatch;
}

int CardImport::storeRefusals() {
    endBatch();
    db::Transaction tx(db_);
    db::deleteForReplacing(db_, QStringLiteral("MAN_INTEG_ABAST"), QStringLiteral("IA_EMP = ?"),
                           {o_.company});
    db::Query insert(db_);
    insert.prepare(QStringLiteral("INSERT INTO MAN_INTEG_ABAST (IA_EMP, IA_DAT, IA_SEQ, IA_CAR, "
                                  "IA_HD1, IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?)"));
    int failures = 0;
    for (int i = 0; i < refusals_.size(); ++i) {
        const RefusedCardLine& r = refusals_.at(i);
        // A line whose date is no date is kept under the competence date, the file's date told
        // in its reason.
        QDate date = strictDate(r.date).value_or(QDate());
        QString message = r.message;
        if (!date.isValid()) {
            date = o_.competence;
            if (!r.date.isEmpty())
                message += QStringLiteral(" (") + r.date + u')';
        }
        Fixed n[4];
        bool ok = date.isValid() && i + 1 <= LastRefusedLine;
        const QString* texts[4] = {&r.finalOdometer, &r.initialOdometer, &r.km, &r.litres};
        const char* columns[4] = {"IA_HD1", "IA_HD2", "IA_KM", "IA_LTS"};
        // An initial odometer not known is stored as none.
        const bool noInitial = r.initialOdometer.isEmpty();
        for (int k = 0; k < 4 && ok; ++k)
            ok = (k == 1 && noInitial) || (Fixed::parse(*texts[k], &n[k]) &&
                                           db::fitsColumn(n[k], QStringLiteral("MAN_INTEG_ABAST"),
                                                          QString::fromLatin1(columns[k])));
        if (ok)
            ok = db::guarded(db_, [&] {
                insert.bindAll({o_.company, date, i + 1, storedVehicleCode(r.vehicle)});
                insert.bind(n[0].rounded(1));
                insert.bind(noInitial ? QVariant(QMetaType::fromType<double>())
                                      : n[1].rounded(1).toVariant());
                insert.bind(n[2].rounded(1));
                insert.bind(r.pump);
                insert.bind(n[3].rounded(1));
                insert.bind(message.left(50));
                insert.exec();
            });
        if (!ok)
            ++failures;
    }
    tx.commit();
    return failures;
}

QString overlongCardLine(int line) {
    return QStringLiteral("Linha %1 com mais de %2 caracteres").arg(line).arg(CardLineLimit);
}

std::optional<QString> cardFileRefusal(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("Arquivo ") + path + QStringLiteral("não encontrado");
    if (file.size() > CardFileLimit)
        return QStringLiteral("Arquivo ") + path +
               QStringLiteral(" maior que %1 MB; não foi lido.").arg(CardFileLimit / (1024 * 1024));
    return std::nullopt;
}

int importCardFile(const QString& path, CardImport& cardImport,
                   const std::function<void(const CardFuelling*)>& onRead) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot open " + path).toStdString());
    if (f.size() > CardFileLimit)
        throw std::runtime_error(("too large: " + path).toStdString());
    for (int number = 1; !f.atEnd(); ++number) {
        // Room for the longest line and its CR LF; a longer one is cut here, its rest skipped.
        QByteArray bytes = f.readLine(CardLineLimit + 3);
        bool overlong = false;
        if (!bytes.endsWith('\n'))
            while (!f.atEnd()) {
                overlong = true;
                if (f.readLine(64 * 1024).endsWith('\n'))
                    break;
            }
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        overlong = overlong || bytes.size() > CardLineLimit;
        CardFuelling r;
        const QString line = QString::fromLatin1(bytes.left(CardLineLimit));
        const bool counted =
            (overlong ? cardImport.refuseOverlong(number, line, &r)
                      : cardImport.processLine(line, &r)) != CardImport::Line::Skipped;
        if (onRead)
            onRead(counted ? &r : nullptr);
    }
    f.close();
    return cardImport.storeRefusals();
}

} // namespace fuel
