#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "lookups/list_query.h"
#include "maintenance/shared/service_ceiling.h"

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

struct FiltroVencidas {
    QString car1, car2, ser1, ser2; // text ranges, each only when filled
    Fixed margem;                   // km margin; nothing is added unless above 0
};

struct Vencida {
    QString veiculo; // trimmed
    QString servico, descricao;
    Fixed teto, atual;
    bool agendada = false; // the "*" mark of a row booked from this list
    Fixed excesso() const { return atual - teto; }
};

// The revision ("R") rows of the company's km plan on active vehicles that are due: the km plus
// the margin reaches the service's ceiling (multiplied by the executions only for sequential
// services); a single-execution service already executed and a ceiling of 0 never are. By
// service, then vehicle. `progresso` hears (done, total) after each row.
QList<Vencida> processaVencidas(db::Database& db, const QString& empresa,
                                maintenance::CeilingMode modo, const FiltroVencidas& filtro,
                                const std::function<void(int, int)>& progresso = {});

// ---- the book

bool Ja_Agendado(db::Database& db, const QString& empresa, const QDate& dia, const QString& veiculo,
                 const QString& servico);

// A service of the booking panel, with the ceiling and km shown for it.
struct ItemAgendamento {
    QString servico, descricao;
    Fixed teto, atual;
    int linhaVencida = -1; // the due row it came from
};

// The panel of a double-clicked due row: that row first, then the vehicle's other due services
// not yet booked for `hoje`. Empty when the row has no vehicle.
QList<ItemAgendamento> itensDoVeiculo(db::Database& db, const QString& empresa,
                                      const QList<Vencida>& vencidas, int linha, const QDate& hoje);

struct Agendamento {
    QDate dia;
    QString veiculo;
    QString situacao; // "0" a definir, "A" aberta
    Fixed margem;
    QList<ItemAgendamento> itens;
};

// Books the panel's services for the day, passing over those already booked; refused when the
// first one (the due row clicked) is booked for that day already.
std::optional<Refusal> agenda(db::Database& db, const QString& empresa, const Agendamento& a);

// A booking of the book.
struct Reserva {
    QDate dia;
    QString veiculo, servico, situacao;
    bool convertida = false; // a work order was generated: neither redefined nor deleted
};

// Moves every service of the vehicle booked for that day and not converted to `novoDia` and
// `situacao` ("0", "A", "F"); refused when the booking's service is booked on the new day.
std::optional<Refusal> redefine(db::Database& db, const QString& empresa, const Reserva& r,
                                const QDate& novoDia, const QString& situacao);
// Deletes the booking unless converted meanwhile; false when nothing was deleted.
bool exclui(db::Database& db, const QString& empresa, const Reserva& r);

// ---- work orders from the book

// A vehicle of the day's bookings not converted yet, with the sector and group of its first
// booked service.
struct VeiculoAgendado {
    QString car, setor, grupo;
};

// The vehicles whose bookings of the day (only `veiculo` when filled) are not converted yet.
QList<VeiculoAgendado> aConverter(db::Database& db, const QString& empresa, const QDate& dia,
                                  const QString& veiculo);

struct ResultadoGeracao {
    QList<qint64> ordens;  // the numbers generated, one per vehicle
    QStringList jaGeradas; // vehicles another workstation converted first: passed over
};

// Converts the bookings of `veiculos` on the day: per vehicle its bookings not converted yet are
// claimed under the book's lock, then one open order is written under the next number, with its
// defect row and its proposed services. A vehicle with nothing left to claim is passed over and
// named. One transaction: any failure writes nothing.
ResultadoGeracao geraOrdensDaLista(db::Database& db, const QString& empresa, const QDate& dia,
                                   const QList<VeiculoAgendado>& veiculos);
// The same for every vehicle with bookings of the day not converted yet (only `veiculo` when
// filled).
ResultadoGeracao geraOrdens(db::Database& db, const QString& empresa, const QDate& dia,
                            const QString& veiculo);
// What the form says after a generation.
QString mensagemGeracao(const ResultadoGeracao& r);

// Fills this session's scratch copy of the day's bookings (only `veiculo` when filled) with the
// services associated with each booked one; a service already on the vehicle's sheet once.
void Preparar_Impressao(db::Database& db, const QString& empresa, const QDate& dia,
                        const QString& veiculo,
                        const std::function<void(int, int)>& progresso = {});

// The book of a period: the company's bookings (type "0"), with the vehicle's chassis model and
// body make and the service's description, by date, vehicle and service. Columns: A_CAR, C_MO,
// A_MA, A_SER, S_DE1, A_TET, A_ATU, the difference, A_DAT, A_SIT, A_OSE, A_NUM.
lookups::ListRequest bookingsList(const QString& company, const QDate& from, const QDate& to);
// The bookings of one day, by vehicle and service. Columns: A_CAR, A_SER, S_DE1, A_NUM.
lookups::ListRequest dayBookingsList(const QString& company, const QDate& day);

// The rows of the work-order sheet: this session's scratch copy (Preparar_Impressao) of the
// company's bookings of the day, only `vehicle`'s when filled, with the vehicle's plate, chassis
// model and body make and the service's description, sector and level; by vehicle, sector and
// service.
lookups::ListRequest sheetRows(const QString& company, const QDate& day, const QString& vehicle);
// The rows of the booking calendar: the company's bookings of the period, both ends included, with
// the service's description; by day, vehicle and service.
lookups::ListRequest calendarRows(const QString& company, const QDate& from, const QDate& to);

} // namespace followup
