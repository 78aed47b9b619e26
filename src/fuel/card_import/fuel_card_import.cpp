#include "fuel/card_import/fuel_card_import.h"

#include "db/column_fit.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"

#include <QFile>
#include <stdexcept>
#include <utility>

namespace fuel {

namespace {

const Fixed Desconhecido = Fixed::fromInt(-1);
// Readings that the "MIRVA" garages trust start here.
const QDate InicioLeiturasMirva(2015, 6, 1);
// MAN_INTEG_ABAST keeps four-digit row numbers.
constexpr int UltimaLinhaRecusa = 9999;
constexpr int RegistrosPorLote = 500;
constexpr qint64 MsPorLote = 250;

// The vehicle a line names: its company, code and km, and the running counters its posting adds
// to, read with it in one statement.
struct VeiculoDaLinha {
    QString empresa, codigo;
    Fixed km;
    QVariantList contadores;
};

std::optional<VeiculoDaLinha> leVeiculo(db::Database& db, const QString& coluna,
                                        const QString& valor) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT V.C_EMP, V.C_COD, V.C_KM, %1 FROM MANCARRO V WHERE V.%2 = ? "
                          "ORDER BY V.C_EMP")
               .arg(colunasContadores(QStringLiteral("V.C_COD")), coluna),
           {valor});
    if (!q.next())
        return std::nullopt;
    VeiculoDaLinha v{q.text(0), q.text(1), q.fixed(2), {}};
    for (int i = 0; i < ColunasContadores; ++i)
        v.contadores << q.value(3 + i);
    return v;
}

Fixed parteInteira(const Fixed& f) {
    return Fixed::fromInt(f.raw() / Fixed::Scale);
}

Fixed valorOuZero(const QString& text) {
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

CardImport::Line CardImport::processLine(const QString& line, RegistroCartao* counted) {
    std::optional<RegistroCartao> r = leLinhaCartao(o_.layout, line);
    if (!r)
        return Line::Skipped;
    const QString chave = chavePeriodo(r->data, r->hora);
    if (chave < o_.periodStart || chave > o_.periodEnd)
        return Line::Skipped;
    if (layoutTemTanque(o_.layout) && r->tanque != o_.tank.trimmed())
        return Line::Skipped;
    ++read_;
    const Line l = process(*r);
    if (counted)
        *counted = *r;
    return l;
}

CardImport::Line CardImport::refuse(const RegistroCartao& r, const QString& veiculo,
                                    const Fixed& anterior, const QString& message) {
    refusals_.append({r.data.trimmed(), veiculo.trimmed(), r.odometro.trimmed(),
                      anterior.toString(1), r.km.trimmed(), r.bomba.trimmed(), r.litros.trimmed(),
                      message});
    return Line::Refused;
}

CardImport::Line CardImport::process(RegistroCartao& r) {
    // Where the record's vehicle and previous odometer come from. Every record starts from its
    // own vehicle's km, never from the line before.
    Fixed anterior = Desconhecido;
    std::optional<VeiculoDaLinha> v;
    if (o_.layout == LayoutCartao::Petrobras) {
        const QString p = r.veiculo.trimmed().left(7);
        v = mirva_ ? leVeiculo(db_, QStringLiteral("C_COD"), codigoVeiculo(p))
                   : leVeiculo(db_, QStringLiteral("C_PLA"), p.left(3) + u'-' + p.mid(3, 4));
        r.veiculo = v ? v->codigo : QString();
    } else if (!r.veiculo.trimmed().isEmpty()) {
        v = leVeiculo(db_, QStringLiteral("C_COD"), codigoVeiculo(r.veiculo));
    }
    if (v)
        anterior = v->km;
    if (r.anterior)
        anterior = *r.anterior;
    if (layoutCalculaKm(o_.layout)) {
        if (v)
            if (const std::optional<Fixed> u = latestOdometerReading(db_, v->codigo))
                anterior = *u;
        Fixed odometro;
        if (Fixed::parse(u'0' + r.odometro.trimmed(), &odometro))
            r.km = textoDecimal(odometro - (anterior < Fixed() ? Fixed() : anterior));
    }
    const QString veiculo = r.veiculo;

    const std::optional<QDate> dataLida = dataEstrita(r.data);
    if (!dataLida || !horaEstrita(r.hora))
        return refuse(r, veiculo, anterior, InconsistentDate);
    const QDate data = *dataLida;
    const Fixed odometroDoArquivo = valorOuZero(r.odometro);

    std::optional<qint64> odometro, km;
    if (o_.integrateOdometer) {
        odometro = numeroInteiro(r.odometro);
        if (!odometro)
            return refuse(r, veiculo, anterior, InconsistentOdometer);
        km = numeroInteiro(r.km);
        if (!km)
            return refuse(r, veiculo, anterior, InconsistentKm);
    } else {
        r.odometro = QStringLiteral("0");
    }
    Fixed litros;
    if (o_.integrateFuelling) {
        if (!Fixed::parse(r.litros, &litros))
            return refuse(r, veiculo, anterior, InconsistentLitres);
    } else {
        r.litros = QStringLiteral("0");
    }
    if (!v)
        return refuse(r, veiculo, anterior, VehicleMissing);
    const QString empresa = v->empresa;
    // Postings do not change the pumps: each is looked up once a run.
    const QString bomba = r.bomba.trimmed();
    auto existe = pumps_.constFind(bomba);
    if (existe == pumps_.cend())
        existe = pumps_.insert(
            bomba,
            db::scalar(db_, QStringLiteral("SELECT 1 FROM MANBOMBA WHERE B_COD = ?"), {bomba})
                .isValid());
    if (!*existe)
        return refuse(r, veiculo, anterior, PumpMissing);
    if (o_.integrateOdometer) {
        anterior = Fixed::fromInt(*odometro - *km);
        if (*km > 1000)
            return refuse(r, veiculo, anterior, KmRunTooHigh);
        if (*km < 0)
            return refuse(r, veiculo, anterior, KmRunBelowZero);
    } else if (o_.layout == LayoutCartao::Shell || o_.layout == LayoutCartao::GtFrota) {
        // The vehicle's highest final odometer is the posting's only when the file's odometers
        // are not integrated: read it then only, as it walks every fuelling of the vehicle.
        anterior = Desconhecido;
        const QVariant maior =
            mirva_
                ? db::scalar(db_,
                             QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                            "AND A_CAR = ? AND A_DAT >= ? AND A_DAT < ?"),
                             {empresa, codigoVeiculo(veiculo), InicioLeiturasMirva, o_.competence})
                : db::scalar(db_,
                             QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                            "AND A_CAR = ?"),
                             {empresa, codigoVeiculo(veiculo)});
        if (maior.isValid() && !maior.isNull())
            anterior = parteInteira(Fixed::fromVariant(maior));
    }
    ImportedFuelling l;
    l.litres = litros;
    l.previousOdometer = anterior < Fixed() ? Fixed() : anterior;
    l.key = {veiculo, data, r.hora, odometroDoArquivo};
    if (o_.integrateOdometer) {
        l.odometer = Fixed::fromInt(*odometro);
        l.km = Fixed::fromInt(*km);
    } else {
        l.odometer = l.previousOdometer;
    }
    if (const std::optional<QString> excede = outOfLimits(l))
        return refuse(r, veiculo, anterior, *excede);
    if (!o_.integrateOdometer) {
        r.odometro = textoDecimal(l.odometer);
        r.km = QStringLiteral("0");
    }
    // A run that writes learns it from the key's insert, which refuses it all the same.
    if (!o_.write && alreadyImported(db_, l.key))
        return refuse(r, veiculo, anterior, AlreadyImported);
    if (!o_.write) {
        ++accepted_;
        return Line::Accepted;
    }
    l.company = empresa;
    l.vehicle = veiculo;
    l.competence = o_.competence;
    l.tank = o_.tank;
    l.pump = r.bomba;
    l.topUpTank = o_.topUpTank;
    l.topUpPump = o_.topUpPump;
    l.time = r.hora;
    l.counters = v->contadores;
    if (!batch_) {
        batch_.emplace(db_);
        batchStart_.start();
    }
    ImportedPosting::Result gravado = ImportedPosting::Result::Written;
    QString erro;
    if (!db::guarded(
            db_, [&] { gravado = posting_.post(l); }, &erro)) {
        endBatch();
        throw db::Cancelled(db::ErrorKind::Other, erro);
    }
    if (gravado == ImportedPosting::Result::AlreadyImported)
        return refuse(r, veiculo, anterior, AlreadyImported);
    if (gravado == ImportedPosting::Result::NoSequenceLeft)
        return refuse(r, veiculo, anterior, SequenciasEsgotadas());
    if (gravado == ImportedPosting::Result::OutOfLimits)
        return refuse(r, veiculo, anterior, posting_.refusal());
    ++inBatch_;
    // Short batches: a tank's lock is held for a moment only.
    if (inBatch_ >= RegistrosPorLote || batchStart_.elapsed() >= MsPorLote)
        endBatch();
    return Line::Accepted;
}

void CardImport::endBatch() {
    if (!batch_)
        return;
    // Counted once committed: a batch lost with the connection was never written.
    const int noLote = std::exchange(inBatch_, 0);
    try {
        batch_->commit();
    } catch (...) {
        batch_.reset();
        throw;
    }
    batch_.reset();
    accepted_ += noLote;
}

int CardImport::storeRefusals() {
    endBatch();
    db::Transaction tx(db_);
    db::execute(db_, QStringLiteral("DELETE FROM MAN_INTEG_ABAST WHERE IA_EMP = ?"), {o_.company});
    db::Query insert(db_);
    insert.prepare(QStringLiteral("INSERT INTO MAN_INTEG_ABAST (IA_EMP, IA_DAT, IA_SEQ, IA_CAR, "
                                  "IA_HD1, IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?)"));
    int falhas = 0;
    for (int i = 0; i < refusals_.size(); ++i) {
        const CardRefusal& r = refusals_.at(i);
        if (r.data.isEmpty())
            continue;
        const QDate data = QDate::fromString(r.data, QStringLiteral("dd/MM/yyyy"));
        Fixed n[4];
        bool ok = data.isValid() && i + 1 <= UltimaLinhaRecusa;
        const QString* textos[4] = {&r.finalOdometer, &r.initialOdometer, &r.km, &r.litros};
        const char* colunas[4] = {"IA_HD1", "IA_HD2", "IA_KM", "IA_LTS"};
        for (int k = 0; k < 4 && ok; ++k)
            ok = Fixed::parse(*textos[k], &n[k]) &&
                 db::fitsColumn(n[k], QStringLiteral("MAN_INTEG_ABAST"),
                                QString::fromLatin1(colunas[k]));
        if (ok)
            ok = db::guarded(db_, [&] {
                insert.bindAll({o_.company, data, i + 1, codigoVeiculo(r.veiculo)});
                for (int k = 0; k < 3; ++k)
                    insert.bind(n[k].rounded(1));
                insert.bind(r.bomba);
                insert.bind(n[3].rounded(1));
                insert.bind(r.message.left(50));
                insert.exec();
            });
        if (!ok)
            ++falhas;
    }
    tx.commit();
    return falhas;
}

int importCardFile(const QString& path, CardImport& cardImport,
                   const std::function<void(const RegistroCartao*)>& onRead) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot open " + path).toStdString());
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        RegistroCartao r;
        const bool contado =
            cardImport.processLine(QString::fromLatin1(bytes), &r) != CardImport::Line::Skipped;
        if (onRead)
            onRead(contado ? &r : nullptr);
    }
    f.close();
    return cardImport.storeRefusals();
}

} // namespace fuel
