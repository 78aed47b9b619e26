#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"
#include "maintenance/shared/service_ceiling.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// Revision scheduling: the revisions the active vehicles have reached (or will within a km
// margin), the book of bookings (MANAGENDAMENTO), the work orders generated from a day's
// bookings and the scratch copy the work-order sheet prints from. No widgets here.
namespace followup {

// ---- due processing

struct DueFilter {
    QString car1, car2, ser1, ser2; // text ranges, each only when filled
    Fixed margin;                   // km margin; nothing is added unless above 0
};

struct DueRevision {
    QString vehicle; // trimmed
    QString service, description;
    Fixed ceiling, current;
    bool booked = false; // the "*" mark of a row booked from this list
    Fixed excess() const { return current - ceiling; }
};

// The revision ("R") rows of the company's km plan on active vehicles that are due: the km plus
// the margin reaches the service's ceiling (multiplied by the executions only for sequential
// services); a single-execution service already executed and a ceiling of 0 never are. By
// service, then vehicle. `progress` hears (done, total) after each row.
QList<DueRevision> findDueRevisions(db::Database& db, const QString& company,
                                    maintenance::CeilingMode mode, const DueFilter& filter,
                                    const std::function<void(int, int)>& progress = {});

// ---- the book

bool Ja_Agendado(db::Database& db, const QString& company, const QDate& day, const QString& vehicle,
                 const QString& service);

// A service of the booking panel, with the ceiling and km shown for it.
struct BookingItem {
    QString service, description;
    Fixed ceiling, current;
    int dueRow = -1; // the due row it came from
};

// The panel of a double-clicked due row: that row first, then the vehicle's other due services
// not yet booked for `today`. Empty when the row has no vehicle.
QList<BookingItem> dueItemsOfVehicle(db::Database& db, const QString& company,
                                     const QList<DueRevision>& due, int row, const QDate& today);

struct Booking {
    QDate day;
    QString vehicle;
    QString status; // "0" a definir, "A" aberta
    Fixed margin;
    QList<BookingItem> items;
};

// Books the panel's services for the day, passing over those already booked; refused when the
// first one (the due row clicked) is booked for that day already, or when the vehicle is not an
// active vehicle of the company (the due rows of a processing made before the company switched).
std::optional<Refusal> book(db::Database& db, const QString& company, const Booking& a);

// A booking of the book.
struct BookEntry {
    QDate day;
    QString vehicle, service, status;
    bool converted = false; // a work order was generated: neither redefined nor deleted
    bool operator==(const BookEntry&) const = default;
};

// The booking of the vehicle's service on that day, as the book lists it.
std::optional<BookEntry> findBooking(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, const QString& service,
                                     registry::RowRead how = registry::RowRead::Plain);

// Moves every service of the vehicle booked for that day and not converted to `newDay` and
// `status` ("0", "A", "F"); refused when the booking's service is booked on the new day. Both
// this and the deletion act only while the booking chosen is still stored as the book listed it
// (`r`: its status, not converted): otherwise they refuse with changedElsewhere, writing
// nothing.
std::optional<Refusal> reschedule(db::Database& db, const QString& company, const BookEntry& r,
                                  const QDate& newDay, const QString& status);
std::optional<Refusal> deleteBooking(db::Database& db, const QString& company, const BookEntry& r);

// ---- work orders from the book

// A vehicle of the day's bookings not converted yet, with the sector and group of its first
// booked service.
struct BookedVehicle {
    QString car, sector, group;
};

// The vehicles whose bookings of the day (only `vehicle` when filled) are not converted yet.
QList<BookedVehicle> vehiclesToConvert(db::Database& db, const QString& company, const QDate& day,
                                       const QString& vehicle);

struct GenerationResult {
    QList<qint64> orders;         // the numbers generated, one per vehicle
    QStringList alreadyGenerated; // vehicles another workstation converted first: passed over
};

// Converts the bookings of `vehicles` on the day: per vehicle its bookings not converted yet are
// claimed under the book's lock, then one open order is written under the next number, with its
// defect row and its proposed services. A vehicle with nothing left to claim is passed over and
// named. One transaction: any failure writes nothing.
GenerationResult generateOrdersFor(db::Database& db, const QString& company, const QDate& day,
                                   const QList<BookedVehicle>& vehicles);
// The same for every vehicle with bookings of the day not converted yet (only `vehicle` when
// filled).
GenerationResult generateOrders(db::Database& db, const QString& company, const QDate& day,
                                const QString& vehicle);
// What the form says after a generation.
QString generationMessage(const GenerationResult& r);

// Fills this session's scratch copy of the day's bookings (only `vehicle` when filled) with the
// services associated with each booked one; a service already on the vehicle's sheet once.
void Preparar_Impressao(db::Database& db, const QString& company, const QDate& day,
                        const QString& vehicle, const std::function<void(int, int)>& progress = {});

// The book of a period: the company's bookings (type "0"), with the vehicle's chassis model and
// body make and the service's description, by date, vehicle and service. Columns: A_CAR, C_MO,
// A_MA, A_SER, S_DE1, A_TET, A_ATU, the difference, A_DAT, A_SIT, A_OSE, A_NUM.
db::ListRequest bookingsList(const QString& company, const QDate& from, const QDate& to);
// The bookings of one day, by vehicle and service. Columns: A_CAR, A_SER, S_DE1, A_NUM.
db::ListRequest dayBookingsList(const QString& company, const QDate& day);

// The rows of the work-order sheet: this session's scratch copy (Preparar_Impressao) of the
// company's bookings of the day, only `vehicle`'s when filled, with the vehicle's plate, chassis
// model and body make and the service's description, sector and level; by vehicle, sector and
// service.
db::ListRequest sheetRows(const QString& company, const QDate& day, const QString& vehicle);
// The rows of the booking calendar: the company's bookings of the period, both ends included, with
// the service's description; by day, vehicle and service.
db::ListRequest calendarRows(const QString& company, const QDate& from, const QDate& to);

} // namespace followup
