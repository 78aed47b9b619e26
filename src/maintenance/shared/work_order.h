#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "core/shown_keys.h"
#include "registry/shared/vehicles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Work orders (and the service requests they grow from): the header, its defects, executed
// services and executors, the numbering, the opening, the closing with its execution on the km
// plan, and the undo of an executed service. No widgets here: the entry form gathers the lines
// and shows what these return.
namespace maintenance {

// Order, defect and service types share one list, stored as the position 0..5.
const QStringList& orderTypes();
// The text of a stored type; empty outside the list.
QString orderTypeText(int type);

struct WorkOrderHeader {
    QString M_EMP;
    qint64 M_OSE = 0;
    QString M_SIT; // "A" open, "P" partially closed, "F" closed, "C" cancelled
    QString M_NAT = QStringLiteral("P");
    QDate M_DAB;
    QString M_HAB;
    int M_TIP = -1; // -1: none chosen
    QString M_REV;
    int M_ME1 = 0, M_ME2 = 0, M_ME3 = 0;
    QString M_CAR;
    Fixed M_CHA;
    QString M_MOT, M_LIN;
    QDate M_DFE;
    QString M_HFE;
    QString M_TAN, M_BOM;
    qint64 M_NRECL = 0;
    QDate M_DRECL;
    bool operator==(const WorkOrderHeader&) const = default;
};

struct WorkOrderDefect {
    qint64 D_SEQ = 0; // 0 while not stored
    QString D_SET, D_GRU, D_DES;
    int D_TIP = -1;
    QString D_NAT = QStringLiteral("P");
    qint64 D_DEF = 0; // the driver's complaint, 0 when none
    bool saved = false;
};

struct WorkOrderService {
    QString E_SER, E_DES;
    int E_TIP = -1;
    QDate E_DIN;
    QString E_HIN;
    QDate E_DFI;
    QString E_HFI;
    bool saved = false;
    bool appliesToPlan = true; // false for a check ("V - Verificação"): the plan is not touched
    QString action;            // "T", "V" or empty
    // What the stored execution recorded for its undo, read with the line; empty until stored.
    struct Recorded {
        Fixed E_HKM, E_COM, E_REP;
        qint64 E_HEX = 0;
        QString E_ZER, E_TOL, E_ZKM;
        bool operator==(const Recorded&) const = default;
    } recorded;
};

struct WorkOrderExecutor {
    QString X_SER; // the service, "000" typed on the executors tab, "Ann" once stored
    QString X_EXE, name;
    QDate X_DIN;
    QString X_HIN;
    QDate X_DFI;
    QString X_HFI;
    bool saved = false;
};

struct WorkOrder {
    WorkOrderHeader header;
    QList<WorkOrderDefect> defects;
    QList<WorkOrderService> services;
    QList<WorkOrderExecutor> executors;
};

// Executors typed on the executors tab are stored as "A" and their row in two digits.
inline constexpr int MaxExecutors = 99;
inline const QString ExecutorWithoutService = QStringLiteral("000");

// ---- reading

std::optional<WorkOrderHeader> readHeader(db::Database& db, qint64 number);
QList<WorkOrderDefect> readDefects(db::Database& db, qint64 number);
// The stored services, then the ones the revision scheduling proposed for the order (not
// stored; a proposal whose code is already there is left out).
QList<WorkOrderService> readServices(db::Database& db, qint64 number);
QList<WorkOrderExecutor> readExecutors(db::Database& db, qint64 number);
std::optional<WorkOrder> readWorkOrder(db::Database& db, qint64 number);

// ---- numbering

// The number proposed for a new order: one more than the highest of every company. Read outside
// any transaction, for the form to show: the insert takes the number again (takeOrderNumber).
qint64 nextOrderNumber(db::Database& db);

// What the order number's exit leads to on the request and work-order forms. `typed`: the number
// in the field (0: none). `automatic` (P_NUMA "S"): the system numbers new orders, so a typed
// number must be stored already; `proposes`: an empty field then gets the next number.
struct OrderNumberExit {
    enum class Kind { Stored, NewTyped, NotFound, Proposed, Nothing };
    Kind kind = Kind::Nothing;
    std::optional<WorkOrderHeader> header; // Stored
    qint64 number = 0;                     // NewTyped and Proposed
};
OrderNumberExit orderNumberExit(db::Database& db, qint64 typed, bool automatic, bool proposes);
inline const QString RequestNotFound = QStringLiteral("Solicitação de Serviço não encontrada");
// The next number, taken inside the caller's transaction under the numbering lock that every
// writer of a new order holds until it ends.
qint64 takeOrderNumber(db::Database& db);
// Inserts a new header under company `company` inside the caller's transaction, holding the
// numbering lock until it ends. With `autoNumber` the number is taken here (the highest plus
// one); otherwise header.M_OSE is written as typed. A clash throws db::DuplicateKey. Returns the
// number written (also left in header.M_OSE).
qint64 insertNewOrder(db::Database& db, const QString& company, WorkOrderHeader& header,
                      bool autoNumber);

// ---- header rules

// The open order rule: another order of the vehicle in status "A" or "P", on `day` when given,
// on any day otherwise. Nothing when there is none.
std::optional<qint64> openOrderOfVehicle(db::Database& db, const QString& vehicle, qint64 number,
                                         const QDate& day = {});
// The open order rule of P_OSS for a new order `header` (its number, vehicle and opening date):
// "N" refuses another open or partially closed order of the vehicle on the same day, "9" on any
// day, "S" nothing. The date's exit shows it (and offers the other order under "N"); the opening
// and the closing of a new order return it, under the numbering lock.
struct OpenOrderRefusal {
    Refusal refusal;
    qint64 other = 0; // the order the vehicle has open
};
std::optional<OpenOrderRefusal> refuseOpenOrder(db::Database& db, const QString& P_OSS,
                                                const WorkOrderHeader& header);
// Open driver complaints of the vehicle in the company.
qint64 openComplaints(db::Database& db, const QString& company, const QString& vehicle);

// An employee as the order's header reads it (FREFUNCI with its function).
struct Employee {
    QString F_EMP, F_NOM;
    int F_GR = 0;
};
std::optional<Employee> readEmployee(db::Database& db, const QString& code);

// A line of the lines' catalogue as the header reads it.
struct BusLine {
    QString company, description, type;
};
std::optional<BusLine> readBusLine(db::Database& db, const QString& code);

// ---- what the exits refuse, made again by the writes

// Each write of a request or an order refuses again, inside its transaction and for what it
// writes, what the fields' exits refuse: whatever path filled the form (a number typed while a
// stored record's fields stayed on screen, an action pressed by its Alt letter while the field
// still had the keyboard, the company switched after a field was checked), the stored data stays
// whole. The refusal names the field with the exit's words.

// The vehicle: registered ("Veículo não encontrado"), active (else `inactive`, the form's own
// words) and of `company` ("Veículo pertence a empresa " and its company).
std::optional<Refusal> refuseOrderVehicle(db::Database& db, const QString& vehicle,
                                          const QString& company, const QString& inactive);
using registry::VehicleNotActive;
inline const QString FutureDate = QStringLiteral("Data informada maior que a data atual !");
inline const QString DefectGroupNotFound = QStringLiteral("Defeito não encontrado");
// The reviser, the driver and the line typed are registered.
std::optional<Refusal> refuseUnknownPeople(db::Database& db, const WorkOrderHeader& header);
// The sector and the group of each defect to be written (not stored yet, from a sector: a
// complaint's line carries none) are registered; `groupNotFound` is the form's own words. The
// refusal names the grid of the lines, or the fields given.
std::optional<Refusal>
refuseUnknownDefectCodes(db::Database& db, const QList<WorkOrderDefect>& defects,
                         const QString& groupNotFound,
                         const QString& sectorField = QStringLiteral("Lanca"),
                         const QString& groupField = QStringLiteral("Lanca"));

// ---- lines

// Why a line cannot enter the grid (it could not be stored).
std::optional<Refusal> defectRefusal(const WorkOrderDefect& d);
std::optional<Refusal> serviceRefusal(const WorkOrderService& s);
// `line` is the row (from 1) the executor would take in the executors grid.
std::optional<Refusal> executorRefusal(int line);

// ---- the order as loaded

// A form acts on a stored order, its lines, its closing, its cancel, only while the order is
// stored as the form loaded it: each write below reads it again in its own transaction, its row
// locked first, and compares its header and the lines it acts on with `loaded` (the header as
// read, the lines marked saved). Another workstation's change, deletion, or deletion and entry
// again under the same number, refuses the write with changedElsewhere on the number ("ose"),
// nothing written. What is undone (km plan, oil counters) is what is stored.

// The refusal of `action` on `loaded` when the stored order is gone or differs from it in its
// header or any of its stored lines. Runs inside the caller's transaction and leaves the order's
// row locked until it ends.
std::optional<Refusal> refuseChangedOrder(db::Database& db, const WorkOrder& loaded,
                                          KeyAction action);

// A defect added to the open order `order` (its company, number and opening date, which the line
// and a complaint taken take): stored at once under the next sequence and given back as stored.
// Nothing when the insert failed (the notice was shown); refused (into `refused`, nothing
// written) when its sector or group is not registered, or the order is no longer the open one
// named (closed, cancelled, partially closed, gone or entered again).
std::optional<WorkOrderDefect> addDefect(db::Database& db, const WorkOrderHeader& order,
                                         const WorkOrderDefect& d,
                                         std::optional<Refusal>* refused = nullptr);
// Complaint lines added to the open order `order`: each line and its complaint marked as taken
// by the order are one unit, stored together or neither. The stored lines get their sequence
// and saved mark; the names of the others are returned. Refused as addDefect (into `refused`,
// every line left unstored).
QStringList addComplaintDefects(db::Database& db, const WorkOrderHeader& order,
                                QList<WorkOrderDefect>& defects, const QString& user,
                                std::optional<Refusal>* refused = nullptr);
// The stored defect of sequence `seq` of the order loaded, deleted.
std::optional<Refusal> deleteDefect(db::Database& db, const WorkOrder& loaded, qint64 seq);
// The judgement `nat` of the stored defect of sequence `seq`.
std::optional<Refusal> judgeDefect(db::Database& db, const WorkOrder& loaded, qint64 seq,
                                   const QString& nat);
// The stored service `service` taken back: its km plan effect undone from what its row
// recorded, its row and (with `withExecutors`) the executors of its code deleted, in one
// transaction.
std::optional<Refusal> deleteExecutedService(db::Database& db, const WorkOrder& loaded,
                                             const QString& service, bool withExecutors);
// The stored executors of code `ser` (every row of the code, as the form loaded them) deleted.
std::optional<Refusal> deleteExecutors(db::Database& db, const WorkOrder& loaded,
                                       const QString& ser);

// ---- km plan execution

// What the execution of a service line leaves in its MANSEXEC row.
struct KmExecution {
    Fixed E_HKM;      // km of the plan counter consumed by the execution
    qint64 E_HEX = 0; // execution count
    QString E_ZER;    // "S" applied to the plan, "N" not
    QString E_TOL;    // "S" oil counters reset, "N" not, "V" a check
    QString E_ZKM;    // "S" counter zeroed, "M" execution counted towards a multiple, "N" neither
};

struct ExecutionLine {
    QString company; // the company whose fuellings count after the service
    QString vehicle;
    QString service;
    QDate end; // the line's end date
    bool appliesToPlan = true;
    bool isCheck = false; // action "V"
};

// Applies one executed service to the vehicle's km plan row (and its oil counters) and returns
// what its MANSEXEC row records. Throws on a database error: the caller runs it together with the
// insert of that row as one unit. `P_ZER` "S" carries the km beyond the ceiling over.
KmExecution Baixar_Km_Servico(db::Database& db, const ExecutionLine& line, bool P_ZER);

// The cancel of a whole closed order gives back only `company`'s km plan row and leaves the date
// of the last execution as it is; a line taken back from its order gives back the vehicle's row
// in every company, with the date of the latest execution left on other orders.
struct OrderCancel {
    QString company;
};

// Undoes the km plan and oil effect of the stored service `service` of order `number`, from what
// its MANSEXEC row recorded; runs inside the caller's transaction, before the row is deleted.
// False when the row is not there (nothing undone).
bool Estornar_Km_Servico(db::Database& db, qint64 number, const QString& service,
                         const std::optional<OrderCancel>& cancel = std::nullopt);

// ---- opening and closing

struct SaveResult {
    bool saved = false;
    Refusal refusal;     // why nothing was written
    qint64 number = 0;   // the number actually written
    QStringList skipped; // lines that could not be stored (the rest was)
};

// "&Abrir": the header with status "A" under the next free number and the defects with their
// grid position; complaints that became defects are marked as taken. One transaction; a failing
// defect is skipped and listed. On success the defects carry their sequence and saved mark.
SaveResult openOrder(db::Database& db, WorkOrder& order, const QString& user, const QString& P_OSS);

struct OrderClosing {
    bool total = true;
    QDate date;
    QString time;
    bool autoNumber = false; // a new order takes the next free number
    bool P_ZER = false;
    QString P_OSS = QStringLiteral("S"); // simultaneous orders of a vehicle, for a new order
    // A stored order: its header as the form loaded it (its stored lines are the order's lines
    // marked saved). The closing writes only while the order is stored so.
    WorkOrderHeader loaded;
};

// Closes the order: header, unstored defects, services (each applied to the km plan as one unit
// with its row) and executors, in one transaction. A failing header writes nothing; a failing
// line is skipped and listed. A stored order changed meanwhile is refused (refuseChangedOrder).
SaveResult closeOrder(db::Database& db, WorkOrder& order, const OrderClosing& f);

// The text that lists what a closing or opening skipped.
QString skippedLinesMessage(const QStringList& skipped);

// ---- maintenance of a closed order

// Cancels the order loaded, closed totally or partially: every executed service gives back what
// its execution did to the km plan row of the order's company (whose date of the last execution
// stays) and to the vehicle's oil counters, the order becomes "C" and loses its executed services
// and executors (header and defects stay). One transaction; a failure undoes all of it. The
// refusal when the order is not closed or no longer as loaded.
std::optional<Refusal> cancelOrder(db::Database& db, const WorkOrder& loaded);
// Puts the closed order loaded back to "P"; nothing else changes. Refused as cancelOrder.
std::optional<Refusal> reopenOrder(db::Database& db, const WorkOrder& loaded);

// Whether the next service typed on the order keeps the dates and times of the one just included
// (MIRVA); elsewhere they start blank.
bool keepsServiceTimes(const QString& companyName);

} // namespace maintenance
