#include "fuel/stock_issue/stock_issue.h"

#include "core/clock.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/stock_documents.h"

#include <QMap>
#include <functional>

namespace fuel {

namespace {

// The mask of an item field ("99-99-9999") holds nothing.
bool semItem(const QString& item) {
    QString s = item;
    return s.remove(u'-').trimmed().isEmpty();
}

// The item counts for the closed-month check when its first two and its fourth and fifth
// characters are filled.
bool itemPreenchido(const QString& item) {
    const auto filled = [&](int i) { return i < item.size() && item.at(i) != u' '; };
    return filled(0) && filled(1) && filled(3) && filled(4);
}

// A step of the generation: a database failure becomes its numbered message.
bool passo(int numero, const QString& tabela, const QString& acao,
           const std::function<void()>& escrita, std::optional<QString>& falha) {
    try {
        escrita();
        return true;
    } catch (const db::DbError& e) {
        falha =
            QStringLiteral("<%1> Erro de %2 em %3\n%4").arg(numero).arg(acao, tabela, e.message());
        return false;
    }
}

// The products whose balance the issue would take below zero, as the messages that refuse it:
// the first of diesel to differential stops the check, water and ARLA are both told.
QList<registry::Refusal> saldosNegativos(const PorProduto& saldo, const PorProduto& totais) {
    QList<registry::Refusal> recusas;
    const auto negativo = [&](int k) {
        const auto i = std::size_t(k);
        if (saldo[i] - totais[i] >= Fixed())
            return false;
        recusas << registry::Refusal{
            {},
            QString::fromUtf8(produtos()[i].saldo) +
                QStringLiteral(" ficaria negativo\nProcesso não realizado.")};
        return true;
    };
    for (int k = 0; k < 6; ++k)
        if (negativo(k))
            return recusas;
    negativo(6);
    negativo(7);
    return recusas;
}

const QString Inclusao = QStringLiteral("inclusão");
const QString Atualizacao = QStringLiteral("atualização");

} // namespace

const std::array<Produto, Produtos>& produtos() {
    static const std::array<Produto, Produtos> p{{
        {"A_ODI", "OLEO DIESEL", "Oleo Diesel:", "ÓLEO DIESEL", "Saldo de Oleo Diesel", "", true},
        {"A_REP", "REPOSIÇÃO", "Reposição:", "ÓLEO DE REPOSIÇÃO", "Saldo de Óleo de Reposição", "",
         false},
        {"A_CAM", "CÂMBIO", "Câmbio:", "ÓLEO DE CÂMBIO", "Saldo de Óleo de Câmbio", "P_ICA", false},
        {"A_HID", "HIDRÁULICO", "Hidráulico:", "ÓLEO HIDRÁULICO", "Saldo de Óleo Hidráulico",
         "P_IHI", false},
        {"A_FRE", "FREIO", "Oleo de Freio:", "ÓLEO DE FREIO", "Saldo de Óleo de Freio", "P_IFR",
         false},
        {"A_DIF", "DIFERENCIAL", "Diferencial:", "ÓLEO DE DIFERENCIAL",
         "Saldo de Óleo de Diferencial", "P_IDI", false},
        {"A_GRA", "AGUA", "Agua:", "AGUA", "Saldo de Agua", "P_IGR", false},
        {"A_ARL", "ARLA", "Arla:", "ARLA", "Saldo de Arla", "P_ARL", true},
    }};
    return p;
}

ParametrosEstoque leParametrosEstoque(db::Database& db) {
    ParametrosEstoque p;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_MAT1, P_MAT2, P_MAT3, P_MAT4, P_MAT5, P_MAT6, P_MAT7, P_MAT8, "
                          "P_CC1, P_CC2, P_CC3, P_CC4, P_CC5, P_CC6, P_CC7, P_CC8, P_ICA, P_IHI, "
                          "P_IFR, P_IDI, P_IGR, P_ARL FROM MANPARAM WHERE P_EMP = '001'"));
    const bool found = q.next();
    for (int k = 0; k < Produtos; ++k) {
        const auto i = std::size_t(k);
        p.itens[i] = found ? q.text(k) : QString();
        p.centros[i] = found ? q.text(Produtos + k) : QString();
        p.mostrado[i] = k < 2 || (found && q.text(2 * Produtos + k - 2) == u"S");
    }
    return p;
}

QHash<QString, QString> tabelaTanques(db::Database& db) {
    QHash<QString, QString> t;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T.T_COD, T.T_ALM, A.A_CO FROM MANTANQU T LEFT JOIN ESTALMOX A "
                          "ON A.A_CO = T.T_ALM"));
    while (q.next())
        t.insert(q.text(0).trimmed(), q.isNull(2) ? AlmoxarifadoInexistente : q.text(1));
    return t;
}

QList<registry::Refusal> itensFechados(db::Database& db, const QString& almox, const QDate& dia,
                                       const TextoPorProduto& itens) {
    QList<registry::Refusal> fechados;
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ESTFECHAMENTO WHERE EF_ALM = ? AND EF_COM = ? "
                             "AND EF_COD = ?"));
    for (int k = 0; k < Produtos; ++k) {
        const QString& item = itens[std::size_t(k)];
        if (!itemPreenchido(item))
            continue;
        q.bindAll({almox.trimmed(), dia.toString(QStringLiteral("yyyyMM")), item}).exec();
        if (q.next() && q.integer(0) > 0)
            fechados << registry::Refusal{QStringLiteral("mat") + QString::number(k + 1),
                                          QStringLiteral("Item: ") + item +
                                              QStringLiteral(" Encontra-se fechado")};
    }
    return fechados;
}

DiaSaida carregaDia(db::Database& db, const QString& empresa, const QDate& dia) {
    const QHash<QString, QString> tanques = tabelaTanques(db);
    QStringList somas;
    for (const Produto& p : produtos())
        somas << QStringLiteral("SUM(COALESCE(%1, 0))").arg(QLatin1String(p.coluna));
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_CAR, A_DTA, A_RTA, ") + somas.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM MANABAST WHERE A_EMP = ? AND A_DAT = ? GROUP BY A_EMP, "
                              "A_DAT, A_CAR, A_DTA, A_RTA ORDER BY A_EMP, A_DAT, A_CAR, A_DTA, "
                              "A_RTA"),
           {empresa, dia});
    const auto almox = [&](const QString& tanque) {
        return tanque.isEmpty() ? QString() : tanques.value(tanque, tanque);
    };
    DiaSaida d;
    while (q.next()) {
        LinhaSaida l;
        bool algo = false;
        for (int k = 0; k < Produtos; ++k) {
            l.quantidade[std::size_t(k)] = q.fixed(3 + k);
            algo = algo || !l.quantidade[std::size_t(k)].isZero();
        }
        if (!algo)
            continue;
        l.veiculo = q.text(0).trimmed();
        l.tanqueDiesel = q.text(1).trimmed();
        l.almDiesel = almox(l.tanqueDiesel);
        l.tanqueLub = q.text(2).trimmed();
        l.almLub = almox(l.tanqueLub);
        for (int k = 0; k < Produtos; ++k)
            d.totais[std::size_t(k)] += l.quantidade[std::size_t(k)];
        d.linhas.append(l);
    }
    return d;
}

Validacao validaSaidas(db::Database& db, const QString& empresa, const QString& almox,
                       const QDate& dia, const TextoPorProduto& itens, const PorProduto& totais) {
    Validacao v;
    if (dia > Clock::today()) {
        v.recusas << registry::Refusal{QStringLiteral("dat"),
                                       QStringLiteral("Data de Saída superior a data atual !")};
        return v;
    }
    db::Query c(db);
    c.exec(QStringLiteral("SELECT E_SFC, E_ALR, E_TOL, E_COM FROM CTBPARA2 WHERE C_COD = ?"),
           {empresa});
    if (c.next()) {
        v.base = c.text(0);
        const QDate competencia = c.date(3);
        if (c.text(1) == u"0" && competencia.isValid() && dia.addDays(c.integer(2)) < competencia) {
            v.recusas << registry::Refusal{
                QStringLiteral("dat"), QStringLiteral("Atenção !  De acordo com parâmetros "
                                                      "estabelecidos no Sistema de Estoque,\nnão "
                                                      "é permitido lançamentos retroativos")};
            return v;
        }
    }
    for (int k = 0; k < Produtos; ++k) {
        const auto i = std::size_t(k);
        if (semItem(itens[i]))
            continue;
        if (const std::optional<SaldoItem> s = leSaldoItem(db, almox, itens[i])) {
            v.custo[i] = custoUnitario(*s, v.base);
            v.saldo[i] = s->IE_SA;
        }
    }
    v.recusas = saldosNegativos(v.saldo, totais);
    return v;
}

QList<registry::Refusal> checaGeracao(db::Database& db, Geracao& g) {
    if (g.requisitante.trimmed().isEmpty())
        return {{QStringLiteral("fun"),
                 QStringLiteral("Indique o Número de Registro do requisitante")}};
    for (int k = 0; k < Produtos; ++k) {
        const auto i = std::size_t(k);
        if (g.movimento.totais[i] > Fixed() && semItem(g.itens[i]))
            return {{QStringLiteral("mat") + QString::number(k + 1),
                     QStringLiteral("Indique Item de Estoque para ") +
                         QString::fromUtf8(produtos()[i].nome)}};
    }
    if (std::all_of(g.movimento.totais.begin(), g.movimento.totais.end(),
                    [](const Fixed& f) { return f.isZero(); }))
        return {{{}, QStringLiteral("Não existe movimentação de Abastecimento nesta data")}};
    const Validacao v = validaSaidas(db, g.empresa, g.almox, g.dia, g.itens, g.movimento.totais);
    if (!v.recusas.isEmpty())
        return v.recusas;
    g.base = v.base;
    if (g.movimento.totais[0] > Fixed()) {
        const QHash<QString, QString> tanques = tabelaTanques(db);
        int semTanque = 0, semAlmox = 0;
        for (const LinhaSaida& l : g.movimento.linhas) {
            if (l.veiculo.isEmpty() || l.quantidade[0] <= Fixed())
                continue;
            if (!tanques.contains(l.tanqueDiesel))
                ++semTanque;
            else if (tanques.value(l.tanqueDiesel) == AlmoxarifadoInexistente)
                ++semAlmox;
        }
        if (semTanque > 0 || semAlmox > 0) {
            QString m = QStringLiteral("Impossibilidade de continuar, porque:\n");
            if (semTanque > 0)
                m += QStringLiteral("\nExistem %1 abastecimentos que não possuem tanque de Diesel")
                         .arg(semTanque);
            if (semAlmox > 0)
                m += QStringLiteral("\nExistem %1 abastecimentos que não possuem Almoxarifado "
                                    "associado ao Tanque de Diesel")
                         .arg(semAlmox);
            return {{{}, m}};
        }
    }
    return {};
}

QString saidaJaGerada(db::Database& db, const Geracao& g) {
    QStringList almoxarifados;
    if (g.centros[0].trimmed().isEmpty()) {
        for (const LinhaSaida& l : g.movimento.linhas)
            if (!l.veiculo.isEmpty() && !almoxarifados.contains(l.almDiesel.trimmed()))
                almoxarifados << l.almDiesel.trimmed();
    } else {
        almoxarifados << g.almox.trimmed();
    }
    if (almoxarifados.isEmpty())
        return {};
    // The movements (type 6) carry no closing document; the closing's do.
    db::Query q(db);
    q.prepare(
        QStringLiteral("SELECT S.S_DOC, S.S_ALM FROM ESTSAIDA S WHERE S.S_EMP = ? AND "
                       "S.S_DAT = ? AND S.S_TIP = '0' AND S.S_ALM IN (%1) AND EXISTS "
                       "(SELECT 1 FROM ESTMOVIM M WHERE M.M_EMP = S.S_EMP AND M.M_DAT = "
                       "S.S_DAT AND M.M_DOC = S.S_DOC AND M.M_TIP = '6' AND "
                       "COALESCE(TRIM(M.M_DOC2), '') = '') ORDER BY S.S_DOC, S.S_ALM")
            .arg(
                QStringList(almoxarifados.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    q.bind(g.empresa).bind(g.dia);
    for (const QString& a : almoxarifados)
        q.bind(a);
    q.exec();
    if (!q.next())
        return {};
    return QStringLiteral("Saída de estoque deste dia já gerada: documento %1 do almoxarifado "
                          "%2.\nGerar novamente baixa o estoque outra vez. Confirma ?")
        .arg(q.text(0).trimmed(), q.text(1).trimmed());
}

std::optional<QString> geraSaidas(db::Database& db, const Geracao& g) {
    db::Transaction t(db);
    std::optional<QString> falha;
    const bool porVeiculo = g.centros[0].trimmed().isEmpty();
    // What each diesel warehouse and each lubricant warehouse issues of diesel and top-up oil.
    QMap<QString, Fixed> litrosDiesel, litrosLub;
    QStringList series{g.almox.trimmed()};
    if (porVeiculo) {
        series.clear();
        for (const LinhaSaida& l : g.movimento.linhas) {
            if (l.veiculo.isEmpty())
                continue;
            litrosDiesel[l.almDiesel] += l.quantidade[0];
            litrosLub[l.almLub] += l.quantidade[1];
            series << l.almDiesel.trimmed();
        }
        series.sort();
        series.removeDuplicates();
    }
    // The document series, then the item rows, each in one order, before anything is read: the
    // balances are those of the moment of writing, and every change below is relative to them.
    for (const QString& almox : series)
        travaSerie(db, g.empresa, almox);
    using Linha = std::pair<QString, QString>; // warehouse, item
    QMap<Linha, std::optional<SaldoItem>> saldos;
    for (int k = 0; k < Produtos; ++k)
        if (!semItem(g.itens[std::size_t(k)]))
            saldos.insert({g.almox.trimmed(), g.itens[std::size_t(k)]}, std::nullopt);
    for (auto it = litrosDiesel.cbegin(); it != litrosDiesel.cend(); ++it)
        saldos.insert({it.key().trimmed(), g.itens[0]}, std::nullopt);
    for (auto it = litrosLub.cbegin(); it != litrosLub.cend(); ++it)
        saldos.insert({it.key().trimmed(), g.itens[1]}, std::nullopt);
    for (auto it = saldos.begin(); it != saldos.end(); ++it)
        it.value() = travaSaldoItem(db, it.key().first, it.key().second);

    PorProduto saldo{}, custo{};
    for (int k = 0; k < Produtos; ++k) {
        const auto i = std::size_t(k);
        if (const std::optional<SaldoItem> s = saldos.value({g.almox.trimmed(), g.itens[i]})) {
            saldo[i] = s->IE_SA;
            custo[i] = custoUnitario(*s, g.base);
        }
    }
    // Another workstation may have issued the items since the validation.
    if (const QList<registry::Refusal> negativos = saldosNegativos(saldo, g.movimento.totais);
        !negativos.isEmpty())
        return negativos.first().message;
    const PorProduto inicial = saldo;
    const auto movimento = [&](const QString& almox, const QString& doc, int k,
                               const Fixed& quantidade, const QString& centro,
                               const QString& veiculo) {
        const auto i = std::size_t(k);
        gravaMovimento(db, g.empresa,
                       {almox, g.dia, g.requisitante, doc, g.itens[i], quantidade, custo[i], centro,
                        veiculo, saldo[i], QString()});
        saldo[i] -= quantidade;
    };
    if (porVeiculo) {
        for (const LinhaSaida& l : g.movimento.linhas) {
            if (l.veiculo.isEmpty())
                continue;
            const QString doc = proximoDocumento(db, g.empresa, l.almDiesel);
            Fixed valor;
            for (int k = 0; k < Produtos; ++k)
                valor +=
                    (l.quantidade[std::size_t(k)] * custo[std::size_t(k)]).rounded(Fixed::Decimals);
            if (!passo(
                    1, QStringLiteral("ESTSAIDA"), Inclusao,
                    [&] {
                        gravaCabecalho(
                            db, g.empresa,
                            {l.almDiesel, g.dia, doc, l.veiculo, {}, valor, g.requisitante});
                    },
                    falha))
                return falha;
            for (int k = 0; k < Produtos; ++k) {
                const Fixed q = l.quantidade[std::size_t(k)];
                if (q <= Fixed())
                    continue;
                const QString almox =
                    produtos()[std::size_t(k)].noTanqueDiesel ? l.almDiesel : l.almLub;
                if (!passo(
                        2, QStringLiteral("ESTMOVIM"), Inclusao,
                        [&] { movimento(almox, doc, k, q, {}, l.veiculo); }, falha))
                    return falha;
            }
        }
        // Each warehouse that issued diesel or top-up oil loses what it issued, once.
        const auto baixa = [&](const QMap<QString, Fixed>& litros, int k) {
            const auto i = std::size_t(k);
            for (auto it = litros.cbegin(); it != litros.cend(); ++it) {
                const std::optional<SaldoItem> s = saldos.value({it.key().trimmed(), g.itens[i]});
                if (!s)
                    continue;
                custo[i] = custoUnitario(*s, g.base);
                if (!passo(
                        3, QStringLiteral("ESTITEM"), Atualizacao,
                        [&] { baixaSaldoItem(db, it.key(), g.itens[i], it.value(), custo[i]); },
                        falha))
                    return false;
            }
            return true;
        };
        if (!baixa(litrosDiesel, 0) || !baixa(litrosLub, 1))
            return falha;
        for (int k = 2; k < Produtos; ++k) {
            const auto i = std::size_t(k);
            if (semItem(g.itens[i]))
                continue;
            if (!passo(
                    3, QStringLiteral("ESTITEM"), Atualizacao,
                    [&] {
                        baixaSaldoItem(db, g.almox, g.itens[i], inicial[i] - saldo[i], custo[i]);
                    },
                    falha))
                return falha;
        }
    } else {
        for (int k = 0; k < Produtos; ++k) {
            const auto i = std::size_t(k);
            const QString centro = g.centros[i].trimmed();
            if (centro.isEmpty())
                continue;
            const Fixed total = g.movimento.totais[i];
            const Fixed valor = (total * custo[i]).rounded(Fixed::Decimals);
            if (valor <= Fixed())
                continue;
            const QString doc = proximoDocumento(db, g.empresa, g.almox);
            if (!passo(
                    4, QStringLiteral("ESTSAIDA"), Inclusao,
                    [&] {
                        gravaCabecalho(db, g.empresa,
                                       {g.almox, g.dia, doc, {}, centro, valor, g.requisitante});
                    },
                    falha) ||
                !passo(
                    5, QStringLiteral("ESTMOVIM"), Inclusao,
                    [&] { movimento(g.almox, doc, k, total, centro, {}); }, falha) ||
                !passo(
                    6, QStringLiteral("ESTITEM"), Atualizacao,
                    [&] { baixaSaldoItem(db, g.almox, g.itens[i], total, custo[i]); }, falha))
                return falha;
        }
    }
    t.commit();
    return std::nullopt;
}

QString completaItem(const QString& item) {
    if (!itemPreenchido(item) || item.size() < 6)
        return item;
    const QString last = item.mid(6).trimmed();
    if (last.isEmpty())
        return item;
    return item.left(6) + last.rightJustified(4, u'0');
}

std::optional<QString> descricaoItem(db::Database& db, const QString& item) {
    const QVariant d =
        db::scalar(db, QStringLiteral("SELECT M_DE FROM ESTMATER WHERE M_CO = ?"), {item});
    if (!d.isValid())
        return std::nullopt;
    return db::toText(d);
}

bool itemEmBranco(const QString& item) {
    return semItem(item);
}

bool centroExiste(db::Database& db, const QString& centro) {
    return db::scalar(db, QStringLiteral("SELECT C_CO FROM ESTCCUST WHERE C_CO = ?"), {centro})
        .isValid();
}

QList<Warehouse> warehouses(db::Database& db, const QString& company) {
    QString sql = QStringLiteral("SELECT A_CO, A_NO FROM ESTALMOX");
    if (!company.isEmpty())
        sql += QStringLiteral(" WHERE A_EMP = '000' OR A_EMP = ?");
    db::Query q(db);
    q.prepare(sql + QStringLiteral(" ORDER BY A_CO"));
    if (!company.isEmpty())
        q.bind(company);
    q.exec();
    QList<Warehouse> found;
    while (q.next())
        found << Warehouse{q.text(0), q.text(1)};
    return found;
}

std::optional<Requisitante> leRequisitante(db::Database& db, const QString& fun,
                                           const QString& empresa) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F.F_NOM, F.F_EMP, F.F_GR FROM FREFUNCI F JOIN FOLCONDI C ON "
                          "C.C_CO = F.F_CON JOIN FOLFUNCA FU ON FU.F_CO = F.F_FUN WHERE F.F_COD = "
                          "? ORDER BY CASE WHEN F.F_EMP = ? THEN 0 ELSE 1 END, F.F_EMP"),
           {fun.trimmed(), empresa});
    if (!q.next())
        return std::nullopt;
    Requisitante r{q.text(0), {}};
    if (q.integer(2) != 4)
        r.pergunta = QStringLiteral("Funcionário não pertence ao Setor de Manutenção. Confirme !");
    else if (q.text(1) != empresa)
        r.pergunta = QStringLiteral("Funcionário pertence a empresa ") + q.text(1) +
                     QStringLiteral(" Confirme !");
    return r;
}

} // namespace fuel
