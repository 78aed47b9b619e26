#pragma once

#include "core/refusal.h"
#include "followup/shared/defect_communications.h"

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

struct FollowUpFilter {
    QDate from, to;
    QString terminal;        // only when filled
    bool withDefects = true; // only communications that reported defects
    int only = 0;            // 0 all, 1 not answered, 2 answered, 3 in progress, 4 scheduled
    int order = 0;           // the column clicked last (0..6)
};

// The list of the period by the filter, in the order of the column clicked last; room for
// `expected` rows is made at once (expectedRows).
QList<Communication> Montar_Lista(db::Database& db, const QString& company, const FollowUpFilter& f,
                                  qsizetype expected = 0);

// The period's communications counted by situation, whatever the other filters.
struct Counters {
    qint64 noDefect = 0, inProgress = 0, answered = 0, notAnswered = 0;
    // Every communication of the period, whatever it reported.
    qint64 all = 0;
    qint64 total() const { return noDefect + inProgress + answered + notAnswered; }
};
Counters countCommunications(db::Database& db, const QString& company, const QDate& from,
                             const QDate& to);
// At most how many rows the filter's list holds over the period counted.
qsizetype expectedRows(const Counters& c, const FollowUpFilter& f);

// "Atualizar Status": every communication of an order of the company closed in the period is
// marked solved. Returns the orders whose communications were marked.
int repairStatus(db::Database& db, const QString& company, const QDate& from, const QDate& to);
// Who may run it: the users of a setting, "TORVAL,PELVO" when absent.
bool mayRepairStatus(const QString& user);

// "S" in DEF_PARAMETROS: each defect of a communication is answered on its own.
bool detailsDefects(db::Database& db, const QString& company);

// ---- the answer panel

// One defect page of the panel.
struct AnswerPage {
    QString code, complement;
    QString letter; // "A", "P", "I", "R" or empty
    QDate date;
    qint64 number = 0;
    bool operator==(const AnswerPage&) const = default;
};

struct Answer {
    Communication c;
    std::array<AnswerPage, 4> pages;
    bool operator==(const Answer&) const = default;
};

// The panel of a communication: page n takes defect n, with its detail row when the company
// details the defects. Nothing when there is no such communication or it reported no defect.
std::optional<Answer> openAnswer(db::Database& db, const QString& company, qint64 number,
                                 bool detailed);

// Why "Gravar" stops: the message, the field to focus ("data", "numero" or empty) and, as the
// tab, the page (0..3).
std::optional<Refusal> checkAnswer(const Answer& r, bool detailed);

// "Gravar": the communication's status (with date, order and user by its letter), then the
// detail rows, in one transaction. "Desfazer": the communication back to not answered, and the
// detail row of the page shown. Both act only on the communication still stored as the panel
// opened it (`loaded`: its row and the detail rows of its pages), read again under its lock:
// otherwise, or when the communication's update fails, they write nothing and refuse
// (changedElsewhere, WriteFailed).
inline const QString WriteFailed = QStringLiteral("FALHA DE GRAVAÇÃO. Por favor, tente novamente.");
std::optional<Refusal> writeAnswer(db::Database& db, const Answer& loaded, const Answer& r,
                                   bool detailed, const QString& user);
std::optional<Refusal> undoAnswer(db::Database& db, const Answer& loaded, int page, bool detailed,
                                  const QString& user);

} // namespace followup
