#pragma once

#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/imported_fuelling.h"

#include "db/reused_statements.h"
#include "db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The fuel-card file import apart from its window: every line of a network's export file that
// falls in the period (and, for the layouts that carry one, in the form's tank) is checked and,
// when accepted, posted as a fuelling on the competence date in a transaction of its own; refused
// records are listed and, at the end, stored in MAN_INTEG_ABAST for the inconsistency print.
namespace fuel {

struct OpcoesCartao {
    LayoutCartao layout = LayoutCartao::GtFrota;
    QString empresa;     // the current company
    QString nomeEmpresa; // its name ("MIRVA" switches the plate look-up and the reading window)
    QDate competencia;
    QString tanque;
    QString tanqueReposicao, bombaReposicao; // empty when the top-up group is hidden
    bool integraHodometro = true;
    bool integraAbastecimento = true;
    bool gravar = true;
    // Period keys, "yyyymmdd" + "hh:mm" (see chavePeriodo).
    QString inicio, fim;
};

// One row of the refused list, texts as shown.
struct Recusa {
    QString data, veiculo, hodFinal, hodInicial, km, bomba, litros, mensagem;
    bool operator==(const Recusa&) const = default;
};

inline const QString VeiculoNaoExiste = QStringLiteral("Veiculo nao existe");
inline const QString BombaInexistente = QStringLiteral("Bomba inexistente");
inline const QString ExcessoKm = QStringLiteral("Excesso de Km Percorrido");
inline const QString KmMenorQueZero = QStringLiteral("Km Percorrido menor que 0");
inline const QString ErroGravaRecusa = QStringLiteral("Erro: 7922 - Insert");

class ImportacaoCartao {
public:
    ImportacaoCartao(db::Database& db, OpcoesCartao opcoes);

    enum class Linha { Ignorada, Aceita, Recusada };
    // One line of the file (without its line break). `lido` receives the record of a line that
    // was counted, as the reading labels show it.
    Linha processaLinha(const QString& linha, RegistroCartao* lido = nullptr);

    int lidos() const { return lidos_; }
    // Records written and committed (in a dry run, records accepted); a batch still open, or
    // lost with the connection, is not counted.
    int aceitos() const { return aceitos_; }
    int recusados() const { return int(recusas_.size()); }
    const QList<Recusa>& recusas() const { return recusas_; }

    // Commits the records written since the last commit. Records are written in batches, each
    // record in a savepoint of its own: a database error rolls back that record, commits the
    // ones before it and ends the import (db::Cancelled); a run killed half-way leaves whole
    // records only, and importing the file again posts just the ones missing.
    void terminaLote();

    // Replaces the company's MAN_INTEG_ABAST rows by this run's refusals, in one transaction; a
    // row that cannot be stored is skipped. Returns how many were skipped.
    int gravaRecusas();

private:
    Linha processa(RegistroCartao& r);
    Linha recusa(const RegistroCartao& r, const QString& veiculo, const Fixed& anterior,
                 const QString& mensagem);

    db::Database& db_;
    // The run prepares each statement of the checks and the posting once.
    db::ReusedStatements reused_;
    OpcoesCartao o_;
    PostagemImportada postagem_;
    QHash<QString, bool> bombas_; // pump code -> registered
    std::optional<db::Transaction> lote_;
    int noLote_ = 0;
    QDateTime inicioLote_;
    bool mirva_ = false;
    int lidos_ = 0;
    int aceitos_ = 0;
    QList<Recusa> recusas_;
};

// Reads the file line by line (CR LF or LF) through `importacao`; `aoLer` runs after every line
// (the record when it was counted, else null) so the window can repaint and stay responsive.
// Stores the refusals at the end; returns the rows that could not be stored. A file that cannot
// be opened raises std::runtime_error.
int importaArquivoCartao(const QString& caminho, ImportacaoCartao& importacao,
                         const std::function<void(const RegistroCartao*)>& aoLer = {});

} // namespace fuel
