/*
 * Reads, counts, answers and undoes the defect communications of COM_DEFEITOS, with an optional
 * row per defect in COM_DEFEITOS_DETALHE. The counters of a period give the row estimate the list
 * takes. One communication is then opened as a Resposta, checked and written; that struct carries
 * all the state between the calls. The communication's own row is committed first, and the detail
 * rows follow in a second transaction.
 */
#include "followup/defect_follow_up/acompanhamento.h"

#include "core/generic.h"
#include "core/privileged_users.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

namespace followup {

namespace {

// The detail key holds a blank complement as an empty text, never null.
QString complementoDaChave(const QString& c) {
    // A null QString binds as SQL NULL, and DD_COMP = NULL matches no row, so the detail row would
    // be neither found nor updated.
    return c.isNull() ? QStringLiteral("") : c;
}

QVariant dataOuNula(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// The text and the bound values grow together, so the values stay in the order of the
// placeholders. With somente 3 and terminal T1 they are company, start, end, A and T1. Both ends
// of the period are included.
QList<Comunicacao> Montar_Lista(db::Database& db, const QString& empresa,
                                const FiltroAcompanhamento& f, qsizetype previstas) {
    QString sql = QStringLiteral("SELECT ") + colunasComunicacao() +
                  QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_DAT BETWEEN ? AND ?");
    QVariantList valores{empresa, f.inicio, f.fim};
    if (f.comDefeito)
        sql += QStringLiteral(" AND CD_OK = 'N'");
    static const QStringList situacoes{QString(), QStringLiteral("0"), QStringLiteral("P"),
                                       QStringLiteral("A"), QStringLiteral("R")};
    if (f.somente > 0 && f.somente < situacoes.size()) {
        sql += QStringLiteral(" AND CD_STA = ?");
        valores << situacoes.at(f.somente);
    }
    if (!f.terminal.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CD_TERMINAL = ?");
        valores << f.terminal;
    }
    // The order of each column from a fixed list; the two text columns keep the number order.
    static const QStringList ordens{QStringLiteral("CD_EMP"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_HOR, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_HOR, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_MOT"),
                                    QStringLiteral("CD_EMP, CD_DAT, CD_CAR"),
                                    QStringLiteral("CD_EMP"),
                                    QStringLiteral("CD_EMP")};
    // An index outside the list falls back to the first order, and the number received never
    // enters the SQL itself. CD_NUM comes last to settle the order of rows equal in the other
    // columns.
    sql += QStringLiteral(" ORDER BY ") + ordens.value(f.ordem, ordens.first()) +
           QStringLiteral(", CD_NUM");
    db::Query q(db);
    // Read once, in order: no cache of the rows read (it grows in steps, copying itself).
    q.raw().setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.bind(v);
    q.exec();
    return leComunicacoes(q, previstas);
}

Contadores contaComunicacoes(db::Database& db, const QString& empresa, const QDate& inicio,
                             const QDate& fim) {
    Contadores c;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT CD_OK, CD_STA, COUNT(*) FROM COM_DEFEITOS WHERE CD_EMP = ? AND "
                          "CD_DAT BETWEEN ? AND ? GROUP BY CD_OK, CD_STA"),
           {empresa, inicio, fim});
    while (q.next()) {
        const QString ok = q.text(0).trimmed(), sta = q.text(1).trimmed();
        const qint64 n = q.integer(2);
        c.todas += n;
        // A CD_OK other than S or N is already in todas but enters no situation, so total() may be
        // below todas. Under N, whatever is not 0, A or R counts as answered.
        if (ok == u"S")
            c.semDefeito += n;
        else if (ok != u"N")
            continue;
        else if (sta == u"0")
            c.naoAtendido += n;
        else if (sta == u"A" || sta == u"R")
            c.executando += n;
        else
            c.atendido += n;
    }
    return c;
}

// An upper bound, since the status and terminal filters are ignored. With todas 10 and semDefeito
// 4 it gives 6 for defects only and 10 otherwise. The counters must come from the same company and
// period as the list.
qsizetype linhasPrevistas(const Contadores& c, const FiltroAcompanhamento& f) {
    return qsizetype(f.comDefeito ? c.todas - c.semDefeito : c.todas);
}

int acertaStatus(db::Database& db, const QString& empresa, const QDate& inicio, const QDate& fim) {
    db::Transaction t(db);
    db::Query q(db);
    q.exec(QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = 'P' WHERE CD_OS_NUM IN (SELECT M_OSE "
                          "FROM MANMOVIM WHERE M_EMP = ? AND M_SIT = 'F' AND M_DAB BETWEEN ? AND "
                          "?)"),
           {empresa, inicio, fim});
    const int n = q.rowsAffected();
    t.commit();
    return n;
}

// acertaStatus does not ask this itself, so the caller has to ask before running it.
bool podeAcertarStatus(const QString& usuario) {
    return usuarioNaLista(QStringLiteral("Acompanhamento"), QStringLiteral("Usuarios_Status"),
                          QStringLiteral("TORVAL,PELVO"), usuario);
}

bool detalhaDefeitos(db::Database& db, const QString& empresa) {
    return db::toText(db::scalar(db,
                                 QStringLiteral("SELECT MIN(DP_DETALHA) FROM DEF_PARAMETROS "
                                                "WHERE DP_EMP = ?"),
                                 {empresa}))
               .trimmed() == u"S";
}

std::optional<Resposta> abreResposta(db::Database& db, const QString& empresa, qint64 numero,
                                     bool detalha) {
    const std::optional<Comunicacao> c = leComunicacao(db, empresa, numero);
    if (!c || c->CD_OK.trimmed() != u"N")
        return std::nullopt;
    Resposta r;
    r.c = *c;
    // The first page starts with the communication's own date and order, and a detail row found
    // below replaces both. Without details these stay, and the letters remain empty.
    r.paginas[0].data = c->CD_OS_DAT;
    r.paginas[0].numero = c->CD_OS_NUM;
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT DD_STA, DD_OS_DAT, DD_OS_NUM FROM COM_DEFEITOS_DETALHE WHERE "
                             "DD_EMP = ? AND DD_NUM = ? AND DD_DEF = ? AND DD_COMP = ?"));
    for (int i = 0; i < 4; ++i) {
        PaginaResposta& p = r.paginas[i];
        if (c->CD_DE[i].trimmed().isEmpty())
            continue;
        p.codigo = c->CD_DE[i];
        p.complemento = c->CD_COMP[i];
        if (!detalha)
            continue;
        q.bind(c->CD_EMP).bind(c->CD_NUM).bind(p.codigo).bind(complementoDaChave(p.complemento));
        q.exec();
        if (!q.next())
            continue;
        p.data = q.date(1);
        p.numero = q.integer(2);
        const QString sta = q.text(0).trimmed();
        // The status 0 left by desfazResposta is not among these letters, so such a page opens
        // with no choice made.
        if (QStringList{"A", "P", "I", "R"}.contains(sta))
            p.letra = sta;
    }
    return r;
}

// Returns the first refusal found, page by page; no value means the answer may be written. R on
// the first page ends the check at once, and gravaResposta then writes only the status, using no
// date or number.
std::optional<Refusal> verificaResposta(const Resposta& r, bool detalha) {
    const PaginaResposta& p1 = r.paginas[0];
    if (p1.letra == u"R")
        return std::nullopt;
    const QString natureza = QStringLiteral("Indique a natureza da Comunicação");
    const QString data =
        QStringLiteral("Indique a data da Execução da O/S ou Data Programada para Execução.");
    const QString numero = QStringLiteral("Indique o Número da O/S");
    if (!p1.codigo.trimmed().isEmpty()) {
        if (p1.letra.isEmpty())
            return Refusal{{}, natureza, 0};
        if (p1.letra == u"P" && !p1.data.isValid())
            return Refusal{QStringLiteral("data"), data, 0};
        if (p1.letra == u"P" && p1.numero == 0)
            return Refusal{QStringLiteral("numero"), numero, 0};
    }
    if (!detalha)
        return std::nullopt;
    for (int i = 1; i < 4; ++i) {
        const PaginaResposta& p = r.paginas[i];
        if (p.codigo.trimmed().isEmpty())
            continue;
        if (p.letra.isEmpty())
            return Refusal{{}, natureza, i};
        if ((p.letra == u"P" || p.letra == u"R") && !p.data.isValid())
            return Refusal{QStringLiteral("data"), data, i};
        if (p.letra == u"P" && p.numero == 0)
            return Refusal{QStringLiteral("numero"), numero, i};
    }
    return std::nullopt;
}

namespace {

// The communication's own row, as one statement that fails alone.
bool atualizaComunicacao(db::Database& db, const Comunicacao& c, const QString& sql,
                         std::initializer_list<QVariant> valores) {
    db::Transaction t(db);
    QVariantList todos(valores);
    // The key goes after the SET values because the WHERE clause, with its two placeholders, is
    // added after the caller's text.
    todos << c.CD_EMP << c.CD_NUM;
    if (!db::guarded(db, [&] {
            db::Query q(db);
            q.prepare(sql + QStringLiteral(" WHERE CD_EMP = ? AND CD_NUM = ?"));
            for (const QVariant& v : todos)
                q.bind(v);
            q.exec();
        }))
        return false;
    t.commit();
    return true;
}

void atualizaDetalhe(db::Database& db, const Comunicacao& c, const PaginaResposta& p,
                     const QString& letra, qint64 numero, const QDate& data,
                     const QString& usuario) {
    db::execute(db,
                QStringLiteral("UPDATE COM_DEFEITOS_DETALHE SET DD_STA = ?, DD_OS_OBS2 = ?, "
                               "DD_OS_NUM = ?, DD_OS_DAT = ? WHERE DD_EMP = ? AND DD_NUM = ? AND "
                               "DD_DEF = ? AND DD_COMP = ?"),
                {letra, usuario.trimmed(), numero, dataOuNula(data), c.CD_EMP, c.CD_NUM, p.codigo,
                 complementoDaChave(p.complemento)});
}

} // namespace

bool gravaResposta(db::Database& db, const Resposta& r, bool detalha, const QString& usuario) {
    const PaginaResposta& p1 = r.paginas[0];
    if (p1.letra == u"R")
        return atualizaComunicacao(db, r.c, QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = 'R'"),
                                   {});
    // Only P keeps the date and the order; the other letters clear them to null and 0, so an
    // earlier solution does not linger.
    const bool solucionado = p1.letra == u"P";
    if (!atualizaComunicacao(
            db, r.c,
            QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = ?, CD_OS_DAT = ?, CD_OS_NUM = ?, "
                           "CD_OS_OBS2 = ?"),
            {p1.letra, solucionado ? dataOuNula(p1.data) : dataOuNula({}),
             solucionado ? p1.numero : 0, usuario.trimmed()}))
        return false;
    if (detalha) {
        db::Transaction t(db);
        for (const PaginaResposta& p : r.paginas) {
            if (p.codigo.trimmed().isEmpty())
                continue;
            // A detail row keeps its date for P and R but its order only for P: a page with R and
            // order 55 is written with its date and number 0.
            const bool semData = p.letra == u"A" || p.letra == u"I";
            atualizaDetalhe(db, r.c, p, p.letra, p.letra == u"P" ? p.numero : 0,
                            semData ? QDate() : p.data, usuario);
        }
        t.commit();
    }
    return true;
}

bool desfazResposta(db::Database& db, const Resposta& r, int pagina, bool detalha,
                    const QString& usuario) {
    if (!atualizaComunicacao(db, r.c,
                             QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = '0', CD_OS_DAT = "
                                            "NULL, CD_OS_NUM = 0, CD_OS_OBS2 = ?"),
                             {usuario.trimmed()}))
        return false;
    // Only the page shown is reset; the others keep their detail rows. An index outside 0 to 3, or
    // a page without a defect, leaves the details alone.
    if (detalha && pagina >= 0 && pagina < 4 && !r.paginas[pagina].codigo.trimmed().isEmpty()) {
        db::Transaction t(db);
        atualizaDetalhe(db, r.c, r.paginas[pagina], QStringLiteral("0"), 0, {}, usuario);
        t.commit();
    }
    return true;
}

} // namespace followup
