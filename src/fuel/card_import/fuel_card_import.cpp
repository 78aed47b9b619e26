#include "fuel/card_import/fuel_card_import.h"

#include "core/clock.h"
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

ImportacaoCartao::ImportacaoCartao(db::Database& db, OpcoesCartao opcoes)
    : db_(db)
    , reused_(db)
    , o_(std::move(opcoes))
    , postagem_(db)
    , mirva_(o_.nomeEmpresa.contains(QStringLiteral("MIRVA"))) {}

ImportacaoCartao::Linha ImportacaoCartao::processaLinha(const QString& linha,
                                                        RegistroCartao* lido) {
    std::optional<RegistroCartao> r = leLinhaCartao(o_.layout, linha);
    if (!r)
        return Linha::Ignorada;
    const QString chave = chavePeriodo(r->data, r->hora);
    if (chave < o_.inicio || chave > o_.fim)
        return Linha::Ignorada;
    if (layoutTemTanque(o_.layout) && r->tanque != o_.tanque.trimmed())
        return Linha::Ignorada;
    ++lidos_;
    const Linha l = processa(*r);
    if (lido)
        *lido = *r;
    return l;
}

ImportacaoCartao::Linha ImportacaoCartao::recusa(const RegistroCartao& r, const QString& veiculo,
                                                 const Fixed& anterior, const QString& mensagem) {
    recusas_.append({r.data.trimmed(), veiculo.trimmed(), r.odometro.trimmed(),
                     anterior.toString(1), r.km.trimmed(), r.bomba.trimmed(), r.litros.trimmed(),
                     mensagem});
    return Linha::Recusada;
}

ImportacaoCartao::Linha ImportacaoCartao::processa(RegistroCartao& r) {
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
            if (const std::optional<Fixed> u = ultimaLeituraHodometro(db_, v->codigo))
                anterior = *u;
        Fixed odometro;
        if (Fixed::parse(u'0' + r.odometro.trimmed(), &odometro))
            r.km = textoDecimal(odometro - (anterior < Fixed() ? Fixed() : anterior));
    }
    const QString veiculo = r.veiculo;

    const std::optional<QDate> dataLida = dataEstrita(r.data);
    if (!dataLida || !horaEstrita(r.hora))
        return recusa(r, veiculo, anterior, DataIncoerente);
    const QDate data = *dataLida;
    const Fixed odometroDoArquivo = valorOuZero(r.odometro);

    std::optional<qint64> odometro, km;
    if (o_.integraHodometro) {
        odometro = numeroInteiro(r.odometro);
        if (!odometro)
            return recusa(r, veiculo, anterior, HodometroIncoerente);
        km = numeroInteiro(r.km);
        if (!km)
            return recusa(r, veiculo, anterior, KmIncoerente);
    } else {
        r.odometro = QStringLiteral("0");
    }
    Fixed litros;
    if (o_.integraAbastecimento) {
        if (!Fixed::parse(r.litros, &litros))
            return recusa(r, veiculo, anterior, LitrosIncoerente);
    } else {
        r.litros = QStringLiteral("0");
    }
    if (!v)
        return recusa(r, veiculo, anterior, VeiculoNaoExiste);
    const QString empresa = v->empresa;
    // Postings do not change the pumps: each is looked up once a run.
    const QString bomba = r.bomba.trimmed();
    auto existe = bombas_.constFind(bomba);
    if (existe == bombas_.cend())
        existe = bombas_.insert(
            bomba,
            db::scalar(db_, QStringLiteral("SELECT 1 FROM MANBOMBA WHERE B_COD = ?"), {bomba})
                .isValid());
    if (!*existe)
        return recusa(r, veiculo, anterior, BombaInexistente);
    if (o_.integraHodometro) {
        anterior = Fixed::fromInt(*odometro - *km);
        if (*km > 1000)
            return recusa(r, veiculo, anterior, ExcessoKm);
        if (*km < 0)
            return recusa(r, veiculo, anterior, KmMenorQueZero);
    } else if (o_.layout == LayoutCartao::Shell || o_.layout == LayoutCartao::GtFrota) {
        // The vehicle's highest final odometer is the posting's only when the file's odometers
        // are not integrated: read it then only, as it walks every fuelling of the vehicle.
        anterior = Desconhecido;
        const QVariant maior =
            mirva_
                ? db::scalar(db_,
                             QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                            "AND A_CAR = ? AND A_DAT >= ? AND A_DAT < ?"),
                             {empresa, codigoVeiculo(veiculo), InicioLeiturasMirva, o_.competencia})
                : db::scalar(db_,
                             QStringLiteral("SELECT MAX(A_HFI) FROM MANABAST WHERE A_EMP = ? "
                                            "AND A_CAR = ?"),
                             {empresa, codigoVeiculo(veiculo)});
        if (maior.isValid() && !maior.isNull())
            anterior = parteInteira(Fixed::fromVariant(maior));
    }
    LancamentoImportado l;
    l.litros = litros;
    l.anterior = anterior < Fixed() ? Fixed() : anterior;
    l.chave = {veiculo, data, r.hora, odometroDoArquivo};
    if (o_.integraHodometro) {
        l.odometro = Fixed::fromInt(*odometro);
        l.km = Fixed::fromInt(*km);
    } else {
        l.odometro = l.anterior;
    }
    if (const std::optional<QString> excede = foraDosLimites(l))
        return recusa(r, veiculo, anterior, *excede);
    if (!o_.integraHodometro) {
        r.odometro = textoDecimal(l.odometro);
        r.km = QStringLiteral("0");
    }
    // A run that writes learns it from the key's insert, which refuses it all the same.
    if (!o_.gravar && jaImportado(db_, l.chave))
        return recusa(r, veiculo, anterior, JaImportado);
    if (!o_.gravar) {
        ++aceitos_;
        return Linha::Aceita;
    }
    l.empresa = empresa;
    l.veiculo = veiculo;
    l.competencia = o_.competencia;
    l.tanque = o_.tanque;
    l.bomba = r.bomba;
    l.tanqueReposicao = o_.tanqueReposicao;
    l.bombaReposicao = o_.bombaReposicao;
    l.hora = r.hora;
    l.contadores = v->contadores;
    if (!lote_) {
        lote_.emplace(db_);
        inicioLote_ = Clock::now();
    }
    PostagemImportada::Resultado gravado = PostagemImportada::Resultado::Gravado;
    QString erro;
    if (!db::guarded(
            db_, [&] { gravado = postagem_.grava(l); }, &erro)) {
        terminaLote();
        throw db::Cancelled(db::ErrorKind::Other, erro);
    }
    if (gravado == PostagemImportada::Resultado::JaImportado)
        return recusa(r, veiculo, anterior, JaImportado);
    if (gravado == PostagemImportada::Resultado::SequenciasEsgotadas)
        return recusa(r, veiculo, anterior, SequenciasEsgotadas());
    if (gravado == PostagemImportada::Resultado::ForaDosLimites)
        return recusa(r, veiculo, anterior, postagem_.recusa());
    ++noLote_;
    // Short batches: a tank's lock is held for a moment only. Their age is read from the program's
    // clock, which tests pin: a busy machine does not move where their batches end.
    if (noLote_ >= RegistrosPorLote || inicioLote_.msecsTo(Clock::now()) >= MsPorLote)
        terminaLote();
    return Linha::Aceita;
}

void ImportacaoCartao::terminaLote() {
    if (!lote_)
        return;
    // Counted once committed: a batch lost with the connection was never written.
    const int noLote = std::exchange(noLote_, 0);
    try {
        lote_->commit();
    } catch (...) {
        lote_.reset();
        throw;
    }
    lote_.reset();
    aceitos_ += noLote;
}

int ImportacaoCartao::gravaRecusas() {
    terminaLote();
    db::Transaction tx(db_);
    db::execute(db_, QStringLiteral("DELETE FROM MAN_INTEG_ABAST WHERE IA_EMP = ?"), {o_.empresa});
    db::Query insert(db_);
    insert.prepare(QStringLiteral("INSERT INTO MAN_INTEG_ABAST (IA_EMP, IA_DAT, IA_SEQ, IA_CAR, "
                                  "IA_HD1, IA_HD2, IA_KM, IA_BOM, IA_LTS, IA_STA) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?)"));
    int falhas = 0;
    for (int i = 0; i < recusas_.size(); ++i) {
        const Recusa& r = recusas_.at(i);
        if (r.data.isEmpty())
            continue;
        const QDate data = QDate::fromString(r.data, QStringLiteral("dd/MM/yyyy"));
        Fixed n[4];
        bool ok = data.isValid() && i + 1 <= UltimaLinhaRecusa;
        const QString* textos[4] = {&r.hodFinal, &r.hodInicial, &r.km, &r.litros};
        const char* colunas[4] = {"IA_HD1", "IA_HD2", "IA_KM", "IA_LTS"};
        for (int k = 0; k < 4 && ok; ++k)
            ok = Fixed::parse(*textos[k], &n[k]) &&
                 db::fitsColumn(n[k], QStringLiteral("MAN_INTEG_ABAST"),
                                QString::fromLatin1(colunas[k]));
        if (ok)
            ok = db::guarded(db_, [&] {
                insert.bindAll({o_.empresa, data, i + 1, codigoVeiculo(r.veiculo)});
                for (int k = 0; k < 3; ++k)
                    insert.bind(n[k].rounded(1));
                insert.bind(r.bomba);
                insert.bind(n[3].rounded(1));
                insert.bind(r.mensagem.left(50));
                insert.exec();
            });
        if (!ok)
            ++falhas;
    }
    tx.commit();
    return falhas;
}

int importaArquivoCartao(const QString& caminho, ImportacaoCartao& importacao,
                         const std::function<void(const RegistroCartao*)>& aoLer) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot open " + caminho).toStdString());
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        RegistroCartao r;
        const bool contado = importacao.processaLinha(QString::fromLatin1(bytes), &r) !=
                             ImportacaoCartao::Linha::Ignorada;
        if (aoLer)
            aoLer(contado ? &r : nullptr);
    }
    f.close();
    return importacao.gravaRecusas();
}

} // namespace fuel
