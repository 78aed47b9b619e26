#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"
#include "maintenance/shared/work_order.h"
#include "maintenance/shared/work_order_lookup.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Service requests: the first stage of a work order, a header in status "A" with the defects the
// reviser recorded. The entry form and its look-up gather and show; the rules live here.
namespace maintenance {

// ---- entry

// The chassis km of the vehicle on `day`: the final odometer of its last fuelling on or before
// that day (any company); when that one reads 0, the fuelling before it. 0 without fuellings.
Fixed chassisKmOn(db::Database& db, const QString& vehicle, const QDate& day);

// The rule of simultaneous requests by P_OSS: "N" refuses a second open request of the vehicle on
// the same day, "9" any open or partially closed one; "S" checks nothing. The message that
// refuses, nothing when the request may go on.
std::optional<Refusal> refuseSimultaneousRequest(db::Database& db, const QString& P_OSS,
                                                 qint64 number, const QDate& day,
                                                 const QString& vehicle);

// The driver's complaint a request answers: what to warn about (in order) and, when it may be
// taken, its date.
struct ComplaintCheck {
    QStringList warnings;
    bool accepted = false;
    QDate date;
};
ComplaintCheck checkComplaint(db::Database& db, const QString& company, qint64 number,
                              qint64 request);

// Saves a new request: its header (status "A", nature "P", no closing) and one defect per line in
// line order (sequence from 1, pending), in one transaction. With `automatic` the number is
// taken while writing (the form only proposed one) and the number written is returned;
// otherwise header.M_OSE is written as typed and a number taken meanwhile is refused. Refused
// too, writing nothing, by what the fields' exits refuse: a vehicle not there, not active or of
// another company; a reviser, driver or line not registered; a complaint not found, negative or
// answered by another order (an accepted one gives its date); a defect's sector or group not
// registered; and, by P_OSS, another open request of the vehicle.
SaveResult saveRequest(db::Database& db, WorkOrderHeader& header, QList<WorkOrderDefect>& defects,
                       bool automatic, const QString& P_OSS);

// Deletes the open request loaded with its defects, executed services and executors, in one
// transaction. The message that refuses when the request is not open, or no longer stored as
// loaded (refuseChangedOrder: another workstation moved it on, changed, or deleted it and entered
// another under its number); nothing is deleted then.
std::optional<Refusal> deleteRequest(db::Database& db, const WorkOrder& loaded);

// ---- look-up

// Rows of MANMOVIM with their defects (one row per defect) for the company, period and vehicle
// range. Columns: Nº, SIT, ABERTURA, HORA, REVISADOR, VEÍCULO, CHASSI, MOTORISTA, LINHA,
// DESCRIÇÃO; the last one does not order the list (nothing is returned for it).
std::optional<db::ListRequest> requestList(const WorkOrderFilter& filter, int column);

// ---- prints

// The last periodic revision executed on the vehicle (any company): the order, the service, its
// description, the first executor recorded for it and the order's closing date. Empty when none.
struct LastRevision {
    qint64 order = 0;
    QString service, description, executor;
    QDate date;
};
LastRevision lastRevision(db::Database& db, const QString& vehicle);

// A service typed for the revision sheet: the warning that refuses it, nothing when it is a
// revision service.
std::optional<Refusal> refuseRevisionService(db::Database& db, const QString& code);

} // namespace maintenance
