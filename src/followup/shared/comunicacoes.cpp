/*
 * Reads defect communications from COM_DEFEITOS into Comunicacao records and turns them into the
 * texts that screens and work orders show. The two readers by key or vehicle build their SQL on
 * one shared select list and hand the open query to leComunicacoes, which picks the values by
 * position. The text functions take a record together with a DescricoesDefeito, whose carrega must
 * have run first: until then every code counts as unknown and gives an empty description.
 */
#include "followup/shared/comunicacoes.h"

#include "db/database.h"
#include "db/query.h"

#include <array>

namespace followup {

namespace {

// The order is a contract with leComunicacoes, which reads by index: CD_EMP is 0, CD_DE1 to CD_DE4
// are 9 to 12, CD_COMP1 starts at 13, CD_TEXTO1 at 17 and CD_TERMINAL is 24. A column added in the
// middle shifts every index after it.
const QString Colunas = QStringLiteral(
    "CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_DE2, "
    "CD_DE3, CD_DE4, CD_COMP1, CD_COMP2, CD_COMP3, CD_COMP4, CD_TEXTO1, CD_TEXTO2, CD_TEXTO3, "
    "CD_TEXTO4, CD_OS_NUM, CD_OS_DAT, CD_OS_OBS2, CD_TERMINAL");

} // namespace

QString colunasComunicacao() {
    return Colunas;
}

namespace {

// The texts of a column that takes a few values row after row (the company, the letters, the
// defect codes): a row takes the copy kept of an equal text, so that a year's list holds a few
// copies of each rather than one a row.
class Repetidos {
public:
    QString operator()(QString texto) {
        // Unfilled slots are null texts, which compare equal to any empty one; without this exit
        // an empty value would come back as a null one.
        if (texto.isEmpty())
            return texto;
        for (const QString& v : vistos_)
            if (v == texto)
                return v;
        // Slots are overwritten in turn, whatever their use: the ninth different text has proximo_
        // at 8, and 8 % 8 puts it over the first.
        vistos_[proximo_++ % vistos_.size()] = texto;
        return texto;
    }

private:
    std::array<QString, 8> vistos_;
    unsigned proximo_ = 0;
};

} // namespace

QList<Comunicacao> leComunicacoes(db::Query& q, qsizetype previstas) {
    QList<Comunicacao> out;
    // Room made at once: rows of some 500 bytes, grown one at a time, copy themselves again and
    // again and touch fresh memory each time.
    out.reserve(previstas);
    Repetidos empresa, vago, ok, sta, obs, terminal;
    // Each column has its own keeper, so that the values of one do not push out those of another.
    std::array<Repetidos, 4> defeito, complemento;
    while (q.next()) {
        // The reference holds only until the next emplaceBack, which may move the rows when
        // previstas was too low.
        Comunicacao& c = out.emplaceBack();
        c.CD_EMP = empresa(q.text(0));
        c.CD_NUM = q.integer(1);
        c.CD_DAT = q.date(2);
        c.CD_HOR = q.text(3);
        c.CD_MOT = q.text(4);
        c.CD_CAR = q.text(5);
        c.CD_VAGO = vago(q.text(6));
        c.CD_OK = ok(q.text(7));
        c.CD_STA = sta(q.text(8));
        // The three groups are read side by side: for i = 2 the indexes are 11, 15 and 19.
        for (int i = 0; i < 4; ++i) {
            c.CD_DE[i] = defeito[i](q.text(9 + i));
            c.CD_COMP[i] = complemento[i](q.text(13 + i));
            c.CD_TEXTO[i] = q.text(17 + i);
        }
        c.CD_OS_NUM = q.integer(21);
        c.CD_OS_DAT = q.date(22);
        c.CD_OS_OBS2 = obs(q.text(23));
        c.CD_TERMINAL = terminal(q.text(24));
    }
    return out;
}

void DescricoesDefeito::carrega(db::Database& db) {
    porCodigo_.clear();
    db::Query q(db);
    // Sorting by P_EM first decides which company's description wins when several share a code,
    // since later entries are passed over.
    q.exec(QStringLiteral("SELECT P_CO, P_DE FROM MANPANE ORDER BY P_EM, P_CO"));
    while (q.next()) {
        const QString codigo = q.text(0).trimmed();
        if (!porCodigo_.contains(codigo))
            porCodigo_.insert(codigo, q.text(1));
    }
}

QString DescricoesDefeito::descricao(const QString& codigo, int largura) const {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    const auto it = porCodigo_.constFind(c);
    // The cut comes before the trim, so a blank in the last place kept makes the result shorter
    // than largura.
    return it == porCodigo_.cend() ? QString() : it->left(largura).trimmed();
}

std::optional<Comunicacao> leComunicacao(db::Database& db, const QString& empresa, qint64 numero) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + Colunas +
              QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_NUM = ?"))
        .bind(empresa)
        .bind(numero)
        .exec();
    const QList<Comunicacao> c = leComunicacoes(q);
    if (c.isEmpty())
        return std::nullopt;
    return c.first();
}

QList<Comunicacao> reclamacoesDoVeiculo(db::Database& db, const QString& empresa,
                                        const QString& veiculo) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT ") + Colunas +
              QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_CAR = ? AND CD_OK = 'N' "
                             "AND CD_STA IN ('0', 'R') ORDER BY CD_EMP, CD_CAR, CD_DAT, CD_HOR"))
        .bind(empresa)
        .bind(veiculo)
        .exec();
    return leComunicacoes(q);
}

QString nomeMotorista(db::Database& db, const QString& codigo) {
    // MIN picks the lowest name in sort order and gives one row even when no employee matches,
    // then holding NULL.
    return db::toText(db::scalar(
        db, QStringLiteral("SELECT MIN(F_NOM) FROM FREFUNCI WHERE F_COD = ?"), {codigo}));
}

QStringList linhasDefeitos(const Comunicacao& c, const DescricoesDefeito& d) {
    QStringList out;
    // There are always four entries, so an entry's index is its defect slot; an unknown code still
    // shows, followed by a blank.
    for (int i = 0; i < 4; ++i)
        out << (c.CD_DE[i].trimmed().isEmpty() ? QString()
                                               : c.CD_DE[i] + u' ' + d.descricao(c.CD_DE[i]));
    return out;
}

QString textoRtm(const Comunicacao& c, const DescricoesDefeito& d) {
    QStringList linhas;
    for (int i = 0; i < 4; ++i) {
        // Blank slots add nothing here, so a communication without defects gives an empty text.
        if (c.CD_DE[i].trimmed().isEmpty())
            continue;
        linhas << QStringLiteral(" ")
               << c.CD_DE[i] + QStringLiteral("  ") + d.descricao(c.CD_DE[i]);
        if (!c.CD_COMP[i].trimmed().isEmpty())
            linhas << c.CD_COMP[i];
        if (!c.CD_TEXTO[i].trimmed().isEmpty())
            linhas << c.CD_TEXTO[i];
    }
    return linhas.join(u'\n');
}

QString textoReclamacao(const Comunicacao& c, int defeito, const DescricoesDefeito& d) {
    // The limit of 40 covers the description alone; the complement is added after it. The index
    // must be 0 to 3, as the array does not check it.
    QString texto = d.descricao(c.CD_DE[defeito], 40);
    if (texto.isEmpty())
        return {};
    if (!c.CD_COMP[defeito].trimmed().isEmpty())
        texto += QStringLiteral("  [") + c.CD_COMP[defeito].trimmed() + u']';
    return texto;
}

lookups::ListRequest defectCommunicationsList(const QString& company, const QDate& from,
                                              const QDate& to) {
    // BETWEEN takes in both end dates. The values must stay in the order of the three question
    // marks.
    return {QStringLiteral("SELECT CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_DE1, CD_DE2, "
                           "CD_DE3, CD_DE4 FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_DAT BETWEEN "
                           "? AND ? AND CD_OK = 'N' ORDER BY CD_EMP, CD_DAT, CD_NUM"),
            {company, from, to}};
}

} // namespace followup
