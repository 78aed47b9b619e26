/*
 * Builds a search window over breakdown occurrences: two rows of range fields and two radio groups
 * feed a filter, and the base Picker shows the matching rows. Leaving a field or clicking a radio
 * button goes through dat1Exit to TitleClick(0). When a column is to be listed, listFor reads the
 * controls afresh through filter() and hands the result to occurrenceList, which writes the SQL.
 * No filter state is kept besides the controls themselves, so the list follows what they hold at
 * that moment.
 */
#include "followup/breakdowns/con_ocor.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "followup/shared/checks.h"
#include "followup/shared/entry_form.h"
#include "registry/shared/vehicle_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace followup {

// The headings stand in the order of occurrenceList's SELECT, from B_NUM to B_DES; a column moved
// in one must move in the other. The date has a formatter because it arrives as a raw QVariant.
TT_con_ocor::TT_con_ocor(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Ocorrências de Pane"),
             {{QStringLiteral("Nº")},
              {QStringLiteral("DATA"), [](const QVariant& v) { return dateText(db::toDate(v)); }},
              {QStringLiteral("T")},
              {QStringLiteral("EVENTO")},
              {QStringLiteral("VEÍCULO")},
              {QStringLiteral("HORA")},
              {QStringLiteral("MOTORISTA")},
              {QStringLiteral("LOCAL")},
              {QStringLiteral("EXECUTANTE")},
              {QStringLiteral("TIPO")},
              {QStringLiteral("DESCRIÇÃO")}},
             db, parent) {
    resize(900, 480);
    grid()->setObjectName(QStringLiteral("DBGrid1"));
    auto* top = new QHBoxLayout;
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filtro);
    dat1_ = dateField(QStringLiteral("dat1"), filtro, true);
    dat2_ = dateField(QStringLiteral("dat2"), filtro, true);
    car1_ = freeCodeField(QStringLiteral("car1"), registry::VehicleCodeWidth, filtro);
    car2_ = freeCodeField(QStringLiteral("car2"), registry::VehicleCodeWidth, filtro);
    mot1_ = digitField(QStringLiteral("mot1"), 6, filtro);
    mot2_ = digitField(QStringLiteral("mot2"), 6, filtro);
    oco1_ = digitField(QStringLiteral("oco1"), 3, filtro);
    oco2_ = digitField(QStringLiteral("oco2"), 3, filtro);
    addRow(g, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(g, 1, QStringLiteral("Data Final:"), {dat2_});
    g->addWidget(new QLabel(QStringLiteral("Veículo Inicial:"), filtro), 0, 2);
    g->addWidget(car1_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Veículo Final:"), filtro), 1, 2);
    g->addWidget(car2_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Motorista Inicial:"), filtro), 0, 4);
    g->addWidget(mot1_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Motorista Final:"), filtro), 1, 4);
    g->addWidget(mot2_, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Ocorrência Inicial:"), filtro), 0, 6);
    g->addWidget(oco1_, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("Ocorrência Final:"), filtro), 1, 6);
    g->addWidget(oco2_, 1, 7);
    top->addWidget(filtro);
    // A button's place in this list is its id, and filter() turns ids 0, 1 and 2 into "P", "I" and
    // "S", so the order must stay.
    top->addWidget(radioBox(this, QStringLiteral(" Evento "),
                            {{QStringLiteral("p1"), QStringLiteral("Proce&dente")},
                             {QStringLiteral("p2"), QStringLiteral("I&mprocedente")},
                             {QStringLiteral("p3"), QStringLiteral("Sem Ocorrê&ncia")}},
                            evento_));
    top->addWidget(radioBox(this, QStringLiteral(" Tipo "),
                            {{QStringLiteral("b1"), QStringLiteral("Largando")},
                             {QStringLiteral("b2"), QStringLiteral("Retorno")},
                             {QStringLiteral("b3"), QStringLiteral("Socorro")},
                             {QStringLiteral("b4"), QStringLiteral("Revisão")},
                             {QStringLiteral("b5"), QStringLiteral("Todos")}},
                            tipo_));
    tipo_->button(4)->setChecked(true);
    filterArea()->addLayout(top);

    // One handler serves the eight fields and both groups. The groups signal idClicked, which
    // setChecked does not emit, so presetting a button in code starts no query.
    const auto again = [this] { db::runHandled([this] { dat1Exit(); }, this); };
    for (EditControl* e : std::initializer_list<EditControl*>{dat1_, dat2_, car1_, car2_, mot1_,
                                                              mot2_, oco1_, oco2_})
        connect(e, &EditControl::exited, this, again);
    connect(evento_, &QButtonGroup::idClicked, this, again);
    connect(tipo_, &QButtonGroup::idClicked, this, again);
}

OccurrenceFilter TT_con_ocor::filter() const {
    OccurrenceFilter f;
    f.company = generic::cod_empresa.trimmed();
    f.dat1 = dateOf(dat1_);
    f.dat2 = dateOf(dat2_);
    f.car1 = car1_->text();
    f.car2 = car2_->text();
    f.mot1 = mot1_->text();
    f.mot2 = mot2_->text();
    f.oco1 = oco1_->text();
    f.oco2 = oco2_->text();
    // checkedId() is -1 when no button is checked; qMax turns that into 0, hence "P".
    f.event = QStringList{"P", "I", "S"}.value(qMax(0, evento_->checkedId()));
    const int type = tipo_->checkedId();
    f.type = type >= 0 && type < 4 ? type : -1;
    return f;
}

// Today is filled in only when both dates are blank; a single date left by the user stays as an
// open range.
void TT_con_ocor::activate() {
    if (!filled(dat1_) && !filled(dat2_)) {
        dat1_->setDate(Clock::today());
        dat2_->setDate(Clock::today());
    }
    TitleClick(0);
}

void TT_con_ocor::dat1Exit() {
    TitleClick(0);
}

// Gives nullopt for columns 7 to 10, which have no ordering.
std::optional<db::ListRequest> TT_con_ocor::listFor(int column) {
    return occurrenceList(filter(), column);
}

} // namespace followup
