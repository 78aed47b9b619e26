#pragma once

#include "core/refusal.h"
#include "followup/shared/comunicacoes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The follow-up of the drivers' defect communications: the list of a period with its counters,
// the answer recorded per communication (and per defect when the company details them), its
// undo and the status repair. No widgets here.
namespace followup {

struct FiltroAcompanhamento {
    QDate inicio, fim;
    QString terminal;       // only when filled
    bool comDefeito = true; // only communications that reported defects
    int somente = 0;        // 0 all, 1 not answered, 2 answered, 3 in progress, 4 scheduled
    int ordem = 0;          // the column clicked last (0..6)
};

// The list of the period by the filter, in the order of the column clicked last; room for
// `previstas` rows is made at once (linhasPrevistas).
QList<Comunicacao> Montar_Lista(db::Database& db, const QString& empresa,
                                const FiltroAcompanhamento& f, qsizetype previstas = 0);

// The period's communications counted by situation, whatever the other filters.
struct Contadores {
    qint64 semDefeito = 0, executando = 0, atendido = 0, naoAtendido = 0;
    // Every communication of the period, whatever it reported.
    qint64 todas = 0;
    qint64 total() const { return semDefeito + executando + atendido + naoAtendido; }
};
Contadores contaComunicacoes(db::Database& db, const QString& empresa, const QDate& inicio,
                             const QDate& fim);
// At most how many rows the filter's list holds over the period counted.
qsizetype linhasPrevistas(const Contadores& c, const FiltroAcompanhamento& f);

// "Atualizar Status": every communication of an order of the company closed in the period is
// marked solved. Returns the orders whose communications were marked.
int acertaStatus(db::Database& db, const QString& empresa, const QDate& inicio, const QDate& fim);
// Who may run it: the users of a setting, "TORVAL,PELVO" when absent.
bool podeAcertarStatus(const QString& usuario);

// "S" in DEF_PARAMETROS: each defect of a communication is answered on its own.
bool detalhaDefeitos(db::Database& db, const QString& empresa);

// ---- the answer panel

// One defect page of the panel.
struct PaginaResposta {
    QString codigo, complemento;
    QString letra; // "A", "P", "I", "R" or empty
    QDate data;
    qint64 numero = 0;
};

struct Resposta {
    Comunicacao c;
    std::array<PaginaResposta, 4> paginas;
};

// The panel of a communication: page n takes defect n, with its detail row when the company
// details the defects. Nothing when there is no such communication or it reported no defect.
std::optional<Resposta> abreResposta(db::Database& db, const QString& empresa, qint64 numero,
                                     bool detalha);

// Why "Gravar" stops: the message, the field to focus ("data", "numero" or empty) and, as the
// tab, the page (0..3).
std::optional<Refusal> verificaResposta(const Resposta& r, bool detalha);

// "Gravar": the communication's status (with date, order and user by its letter), then the
// detail rows. False when the communication's update failed (nothing written).
bool gravaResposta(db::Database& db, const Resposta& r, bool detalha, const QString& usuario);
// "Desfazer": the communication back to not answered, and the detail row of the page shown.
bool desfazResposta(db::Database& db, const Resposta& r, int pagina, bool detalha,
                    const QString& usuario);
inline const QString FalhaGravacao =
    QStringLiteral("FALHA DE GRAVAÇÃO. Por favor, tente novamente.");

} // namespace followup
