#pragma once

#include "lookups/list_query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

// Drivers' defect communications (COM_DEFEITOS), written by the drivers' terminal system: what
// the follow-up, the look-up and the work order's complaints picker read of them.
namespace followup {

struct Comunicacao {
    QString CD_EMP;
    qint64 CD_NUM = 0;
    QDate CD_DAT;
    QString CD_HOR, CD_MOT, CD_CAR, CD_VAGO, CD_OK, CD_STA;
    std::array<QString, 4> CD_DE, CD_COMP, CD_TEXTO;
    qint64 CD_OS_NUM = 0;
    QDate CD_OS_DAT;
    QString CD_OS_OBS2, CD_TERMINAL;

    // The first five characters of the time.
    QString hora() const { return CD_HOR.left(5); }
};

} // namespace followup

// Lists of a year's communications grow by moving their bytes.
Q_DECLARE_TYPEINFO(followup::Comunicacao, Q_RELOCATABLE_TYPE);

namespace followup {

// The breakdown and defect types (MANPANE of every company), loaded once per form.
class DescricoesDefeito {
public:
    void carrega(db::Database& db);
    // The description of the first entry of that code, cut to `largura` characters and trimmed;
    // empty for a blank or unknown code.
    QString descricao(const QString& codigo, int largura = 30) const;

private:
    // The description of the first entry of each code: the list looks one up per defect shown.
    QHash<QString, QString> porCodigo_;
};

// The select list that leComunicacoes reads, in its order; room is made for `previstas` rows
// at once, when the caller knows about how many there are.
QString colunasComunicacao();
QList<Comunicacao> leComunicacoes(db::Query& q, qsizetype previstas = 0);
std::optional<Comunicacao> leComunicacao(db::Database& db, const QString& empresa, qint64 numero);
// The open complaints of a vehicle: defects reported, not answered or only scheduled ("0", "R"),
// by date and time.
QList<Comunicacao> reclamacoesDoVeiculo(db::Database& db, const QString& empresa,
                                        const QString& veiculo);

// The name of the first employee of that code; empty when there is none.
QString nomeMotorista(db::Database& db, const QString& codigo);

// The four lines the look-up draws for a communication: code, a blank and its description (a
// blank line for an empty slot).
QStringList linhasDefeitos(const Comunicacao& c, const DescricoesDefeito& d);
// The text of the technical-record sheet: per defect a blank line, the code with its
// description, then its complement and its free text when there are.
QString textoRtm(const Comunicacao& c, const DescricoesDefeito& d);
// A complaint's defect as a work order line takes it: its description, with the complement
// in brackets; empty for a blank or unknown code.
QString textoReclamacao(const Comunicacao& c, int defeito, const DescricoesDefeito& d);

// The look-up of a period: the company's communications that reported defects, whatever their
// status, by date and number. Columns: CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, CD_DE1..CD_DE4.
lookups::ListRequest defectCommunicationsList(const QString& company, const QDate& from,
                                              const QDate& to);

} // namespace followup
