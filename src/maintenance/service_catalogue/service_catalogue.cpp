#include "maintenance/service_catalogue/service_catalogue.h"

#include "db/query.h"
#include "db/transaction.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace maintenance {

namespace {

// MANSERVI columns in table order, each with the value of a service.
QStringList colunasServico() {
    QStringList c{"S_SET", "S_GRU", "S_COD", "S_DE1", "S_DE2", "S_TEM", "S_TIP",
                  "S_TOL", "S_ZKM", "S_CAR", "S_DIA", "S_OSE", "S_TET"};
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    for (int k = 1; k <= 5; ++k)
        c << QStringLiteral("S_PI%1").arg(k);
    c << "S_NIVEL"
      << "S_OMI"
      << "S_ACAO1"
      << "S_ACAO2";
    for (int k = 6; k <= 10; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 6; k <= 10; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    c << "S_DIAS";
    for (int k = 11; k <= 15; ++k)
        c << QStringLiteral("S_CH%1").arg(k);
    for (int k = 11; k <= 15; ++k)
        c << QStringLiteral("S_TE%1").arg(k);
    return c;
}

QVariantList valoresServico(const ServiceRecord& s) {
    QVariantList v{s.S_SET,
                   s.S_GRU,
                   s.S_COD,
                   s.S_DE1,
                   s.S_DE2,
                   s.S_TEM,
                   s.S_TIP,
                   s.S_TOL,
                   s.S_ZKM,
                   s.S_CAR,
                   s.S_DIA,
                   s.S_OSE,
                   s.S_TET.toVariant()};
    const auto chassis = [&](int de, int ate) {
        for (int k = de; k <= ate; ++k)
            v << s.S_CH[k - 1];
    };
    const auto tetos = [&](int de, int ate) {
        for (int k = de; k <= ate; ++k)
            v << s.S_TE[k - 1].toVariant();
    };
    chassis(1, 5);
    tetos(1, 5);
    for (const Fixed& pi : s.S_PI)
        v << pi.toVariant();
    v << s.S_NIVEL << s.S_OMI << s.S_ACAO1 << s.S_ACAO2;
    chassis(6, 10);
    tetos(6, 10);
    v << s.S_DIAS;
    chassis(11, 15);
    tetos(11, 15);
    return v;
}

void bindTodos(db::Query& q, const QVariantList& valores) {
    for (const QVariant& v : valores)
        q.bind(v);
}

QString sqlOrdem(AssociationOrder ordem, bool associados) {
    // Fixed identifier lists only: the sort column comes from a grid title.
    if (associados) {
        switch (ordem) {
        case AssociationOrder::Sector:
            return QStringLiteral("A.A_SETA, A.A_GRUA, A.A_CODA");
        case AssociationOrder::Group:
            return QStringLiteral("A.A_GRUA, A.A_SETA, A.A_CODA");
        case AssociationOrder::Code:
            return QStringLiteral("A.A_CODA, A.A_GRUA, A.A_SETA");
        case AssociationOrder::Description:
            return QStringLiteral("S.S_DE1, A.A_GRUA, A.A_CODA");
        }
    }
    switch (ordem) {
    case AssociationOrder::Sector:
        return QStringLiteral("S_SET");
    case AssociationOrder::Group:
        return QStringLiteral("S_GRU");
    case AssociationOrder::Code:
        return QStringLiteral("S_COD");
    case AssociationOrder::Description:
        return QStringLiteral("S_DE1");
    }
    return QStringLiteral("S_COD");
}

QList<ServiceRow> lerLinhas(db::Query& q) {
    QList<ServiceRow> linhas;
    while (q.next())
        linhas.append({q.text(0), q.text(1), q.text(2), q.text(3)});
    return linhas;
}

} // namespace

std::optional<ServiceRecord> readService(db::Database& db, const QString& codigo) {
    const QStringList colunas = colunasServico();
    db::Query q(db);
    q.exec(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM MANSERVI WHERE S_COD = ?"),
           {codigo.trimmed()});
    if (!q.next())
        return std::nullopt;
    ServiceRecord s;
    int i = 0;
    const auto texto = [&]() { return q.text(i++); };
    s.S_SET = texto();
    s.S_GRU = texto();
    s.S_COD = texto();
    s.S_DE1 = texto();
    s.S_DE2 = texto();
    s.S_TEM = q.value(i++).toString(); // kept as typed, blanks included
    s.S_TIP = texto();
    s.S_TOL = texto();
    s.S_ZKM = texto();
    s.S_CAR = texto();
    s.S_DIA = int(q.integer(i++));
    s.S_OSE = texto();
    s.S_TET = q.fixed(i++);
    const auto chassis = [&](int de, int ate) {
        for (int k = de; k <= ate; ++k)
            s.S_CH[k - 1] = texto();
    };
    const auto tetos = [&](int de, int ate) {
        for (int k = de; k <= ate; ++k)
            s.S_TE[k - 1] = q.fixed(i++);
    };
    chassis(1, 5);
    tetos(1, 5);
    for (Fixed& pi : s.S_PI)
        pi = q.fixed(i++);
    s.S_NIVEL = texto();
    s.S_OMI = texto();
    s.S_ACAO1 = texto();
    s.S_ACAO2 = texto();
    chassis(6, 10);
    tetos(6, 10);
    s.S_DIAS = int(q.integer(i++));
    chassis(11, 15);
    tetos(11, 15);
    return s;
}

std::optional<Refusal> validateInsert(const ServiceRecord& servico) {
    if (servico.S_SET.trimmed().isEmpty())
        return Refusal{QStringLiteral("setor"), QStringLiteral("Setor não informado !")};
    if (servico.S_GRU.trimmed().isEmpty())
        return Refusal{QStringLiteral("grupo"), QStringLiteral("Grupo de Serviço não informado !")};
    return std::nullopt;
}

std::optional<Refusal> insertService(db::Database& db, const ServiceRecord& servico) {
    if (auto recusa = validateInsert(servico))
        return recusa;
    const QStringList colunas = colunasServico();
    db::Transaction tx(db);
    db::Query servi(db);
    servi.prepare(QStringLiteral("INSERT INTO MANSERVI (") + colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") +
                  QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                  QStringLiteral(")"));
    bindTodos(servi, valoresServico(servico));
    servi.exec();
    // One statement for the whole fleet, each row under its vehicle's own company.
    db::Query plano(db);
    plano.exec(QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, "
                              "K_STA, K_DAT, K_UEX) SELECT C_EMP, C_COD, CAST(? AS CHAR(3)), "
                              "CAST(? AS NUMERIC(15,4)), CAST(? AS CHAR(1)), CAST(? AS INTEGER), "
                              "CAST(? AS CHAR(1)), NULL, NULL FROM MANCARRO"),
               {servico.S_COD.trimmed(), 0, QStringLiteral("N"), 0, QStringLiteral("A")});
    tx.commit();
    return std::nullopt;
}

void updateService(db::Database& db, const ServiceRecord& servico) {
    QStringList colunas = colunasServico();
    QVariantList valores = valoresServico(servico);
    const qsizetype codigo = colunas.indexOf(QStringLiteral("S_COD"));
    colunas.removeAt(codigo);
    valores.removeAt(codigo);
    db::Transaction tx(db);
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANSERVI SET ") + colunas.join(QStringLiteral(" = ?, ")) +
              QStringLiteral(" = ? WHERE S_COD = ?"));
    bindTodos(q, valores);
    q.bind(servico.S_COD.trimmed());
    q.exec();
    db::execute(db, QStringLiteral("UPDATE MANASSOC SET A_SETA = ?, A_GRUA = ? WHERE A_CODA = ?"),
                {servico.S_SET, servico.S_GRU, servico.S_COD.trimmed()});
    tx.commit();
}

void deleteService(db::Database& db, const QString& codigo) {
    const QString c = codigo.trimmed();
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM MANKMSER WHERE K_SER = ?"), {c});
    db::execute(db, QStringLiteral("DELETE FROM MANASSOC WHERE A_COD = ?"), {c});
    db::execute(db, QStringLiteral("DELETE FROM MANSERVI WHERE S_COD = ?"), {c});
    tx.commit();
}

QString associableTypeCode(AssociableType tipo) {
    switch (tipo) {
    case AssociableType::Services:
        return QStringLiteral("N");
    case AssociableType::Revisions:
        return QStringLiteral("R");
    case AssociableType::Tasks:
        return QStringLiteral("T");
    }
    return QStringLiteral("N");
}

QSet<AssociableType> allowedTypes(const QString& S_TIP) {
    const QString tipo = S_TIP.trimmed();
    if (tipo == u"R")
        return {AssociableType::Services, AssociableType::Revisions, AssociableType::Tasks};
    if (tipo == u"T")
        return {AssociableType::Tasks};
    return {AssociableType::Services, AssociableType::Tasks};
}

AssociableType chosenType(const QString& S_TIP, AssociableType escolhido) {
    if (S_TIP.trimmed() == u"T")
        return AssociableType::Tasks;
    if (!allowedTypes(S_TIP).contains(escolhido))
        return AssociableType::Services;
    return escolhido;
}

QList<ServiceRow> associatedServices(db::Database& db, const QString& codigo,
                                     AssociationOrder ordem) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A.A_SETA, A.A_GRUA, A.A_CODA, S.S_DE1 FROM MANASSOC A "
                          "JOIN MANSERVI S ON S.S_COD = A.A_CODA WHERE A.A_COD = ? ORDER BY ") +
               sqlOrdem(ordem, true),
           {codigo.trimmed()});
    return lerLinhas(q);
}

QList<ServiceRow> availableServices(db::Database& db, const QString& codigo, AssociableType tipo,
                                    AssociationOrder ordem) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_SET, S_GRU, S_COD, S_DE1 FROM MANSERVI WHERE S_TIP = ? "
                          "AND S_COD <> ? AND NOT EXISTS (SELECT 1 FROM MANASSOC "
                          "WHERE A_COD = ? AND A_CODA = S_COD) ORDER BY ") +
               sqlOrdem(ordem, false),
           {associableTypeCode(tipo), codigo.trimmed(), codigo.trimmed()});
    return lerLinhas(q);
}

bool associateService(db::Database& db, const QString& codigo, const QString& associado) {
    const QString cod = codigo.trimmed();
    const QString coda = associado.trimmed();
    if (cod.isEmpty() || coda.isEmpty() || cod == coda)
        return false;
    db::Transaction tx(db);
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_TIP FROM MANSERVI WHERE S_COD = ?"), {cod});
    if (!q.next())
        return false;
    const QString tipo = q.text(0);
    q.exec(QStringLiteral("SELECT S_SET, S_GRU, S_TIP FROM MANSERVI WHERE S_COD = ?"), {coda});
    if (!q.next())
        return false;
    const QString setor = q.text(0), grupo = q.text(1), tipoAssociado = q.text(2);
    bool permitido = false;
    for (AssociableType t : allowedTypes(tipo))
        permitido = permitido || associableTypeCode(t) == tipoAssociado;
    if (!permitido)
        return false;
    if (db::scalar(db, QStringLiteral("SELECT 1 FROM MANASSOC WHERE A_COD = ? AND A_CODA = ?"),
                   {cod, coda})
            .isValid())
        return false;
    db::execute(db,
                QStringLiteral("INSERT INTO MANASSOC (A_COD, A_SETA, A_GRUA, A_CODA) "
                               "VALUES (?, ?, ?, ?)"),
                {cod, setor, grupo, coda});
    tx.commit();
    return true;
}

void dissociateService(db::Database& db, const QString& codigo, const QString& associado) {
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM MANASSOC WHERE A_COD = ? AND A_CODA = ?"),
                {codigo.trimmed(), associado.trimmed()});
    tx.commit();
}

lookups::ListRequest serviceLookupRequest(const ServiceFilter& filtro) {
    QStringList condicoes;
    QVariantList valores;
    const auto condicao = [&](const QString& sql, const QVariant& valor) {
        condicoes << sql;
        valores << valor;
    };
    switch (filtro.type) {
    case ServiceLookupType::Normal:
        condicao(QStringLiteral("S_TIP = ?"), QStringLiteral("N"));
        break;
    case ServiceLookupType::Revision:
        condicao(QStringLiteral("S_TIP = ?"), QStringLiteral("R"));
        break;
    case ServiceLookupType::Task:
        condicao(QStringLiteral("S_TIP = ?"), QStringLiteral("T"));
        break;
    case ServiceLookupType::All:
        break;
    }
    const QString descricao = filtro.description.trimmed();
    if (!descricao.isEmpty())
        condicao(db::likeCaseInsensitive(QStringLiteral("S_DE1")),
                 db::likePattern(descricao, false, true));
    if (!filtro.firstSector.trimmed().isEmpty())
        condicao(QStringLiteral("S_SET >= ?"), filtro.firstSector.trimmed());
    if (!filtro.lastSector.trimmed().isEmpty())
        condicao(QStringLiteral("S_SET <= ?"), filtro.lastSector.trimmed());
    if (!filtro.firstGroup.trimmed().isEmpty())
        condicao(QStringLiteral("S_GRU >= ?"), filtro.firstGroup.trimmed());
    if (!filtro.lastGroup.trimmed().isEmpty())
        condicao(QStringLiteral("S_GRU <= ?"), filtro.lastGroup.trimmed());
    QString ordem;
    switch (filtro.order) {
    case ServiceLookupOrder::Sector:
        ordem = QStringLiteral("S_SET, S_GRU, S_COD");
        break;
    case ServiceLookupOrder::Group:
        ordem = QStringLiteral("S_GRU, S_COD");
        break;
    case ServiceLookupOrder::Code:
        ordem = QStringLiteral("S_COD");
        break;
    case ServiceLookupOrder::Description:
        ordem = QStringLiteral("S_DE1, S_COD");
        break;
    }
    return {QStringLiteral("SELECT S_SET, S_GRU, S_COD, S_DE1 FROM MANSERVI") +
                (condicoes.isEmpty()
                     ? QString()
                     : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))) +
                QStringLiteral(" ORDER BY ") + ordem,
            valores};
}

QList<ServiceRow> serviceLookup(db::Database& db, const ServiceFilter& filtro) {
    const lookups::ListRequest pedido = serviceLookupRequest(filtro);
    db::Query q(db);
    q.prepare(pedido.sql);
    bindTodos(q, pedido.values);
    q.exec();
    return lerLinhas(q);
}

} // namespace maintenance
