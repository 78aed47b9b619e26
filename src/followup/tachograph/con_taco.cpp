/*
 * Lists tachograph occurrences filtered by ranges of date, vehicle, driver, line and occurrence
 * code, plus a kind. Leaving a filter field or choosing a kind goes through dat1Exit() to the
 * inherited title click. listFor() reads the widgets afresh through filter() for each request, so
 * the fields themselves are the only filter state. The row chosen is returned by the RowPicker
 * base.
 */
#include "followup/tachograph/con_taco.h"
#include "followup/shared/checks.h"

#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "followup/shared/entry_form.h"
#include "lookups/caller_table.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

namespace {

// A type range end: the typed code, or -1 when blank.
int typeCode(const TTextEdit* field) {
    // Blank has to differ from a typed zero: "07" gives 7, "00" gives 0 and an empty field gives
    // -1.
    const QString t = field->text().trimmed();
    return t.isEmpty() ? -1 : t.toInt();
}

} // namespace

// The count of shown columns equals the number of columns listed, so none is hidden here; a column
// added for the caller alone must go after these eight.
TT_con_taco::TT_con_taco(db::Database& db, QWidget* parent)
    : RowPicker(FormName, QStringLiteral("Consulta Ocorrências de Tacógrafo"),
                {{QStringLiteral("DATA"), dateCell},
                 {QStringLiteral("HORA")},
                 {QStringLiteral("VEÍCULO")},
                 {QStringLiteral("OCOR"), {}, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("OCORRÊNCIA")},
                 {QStringLiteral("LINHA")},
                 {QStringLiteral("MOTORISTA")},
                 {QStringLiteral("OBSERVAÇÃO")}},
                8, db, parent) {
    resize(860, 460);
    auto* filtro = new QGroupBox(this);
    auto* g = new QGridLayout(filtro);
    dat1_ = dateField(QStringLiteral("dat1"), filtro, true);
    dat2_ = dateField(QStringLiteral("dat2"), filtro, true);
    car1_ = freeCodeField(QStringLiteral("car1"), registry::VehicleCodeWidth, filtro);
    car2_ = freeCodeField(QStringLiteral("car2"), registry::VehicleCodeWidth, filtro);
    ser1_ = digitField(QStringLiteral("ser1"), 6, filtro);
    ser2_ = digitField(QStringLiteral("ser2"), 6, filtro);
    lin1_ = digitField(QStringLiteral("lin1"), 3, filtro);
    lin2_ = digitField(QStringLiteral("lin2"), 3, filtro);
    oco1_ = digitField(QStringLiteral("oco1"), 2, filtro);
    oco2_ = digitField(QStringLiteral("oco2"), 2, filtro);
    tip_ = new QComboBox(filtro);
    tip_->setObjectName(QStringLiteral("tip"));
    // The order matters, because filter() uses the position as the kind: 0 and 1 are the kinds
    // themselves, and the third entry means no restriction.
    tip_->addItems({tachographKind(0), tachographKind(1), QStringLiteral("<todas>")});
    const QList<QPair<QString, QList<QWidget*>>> rows = {
        {QStringLiteral("Data"), {dat1_, dat2_}},
        {QStringLiteral("Veículo"), {car1_, car2_}},
        {QStringLiteral("Motorista"), {ser1_, ser2_}},
        {QStringLiteral("Linha"), {lin1_, lin2_}},
        {QStringLiteral("Ocorrência"), {oco1_, oco2_}}};
    // Fills three grid rows, then moves four columns to the right: i = 1 (Veículo) lands on row 1
    // from column 0, i = 4 (Ocorrência) on row 1 from column 4.
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(new QLabel(rows.at(i).first + QStringLiteral(" Inicial:"), filtro), i % 3,
                     (i / 3) * 4);
        g->addWidget(rows.at(i).second.at(0), i % 3, (i / 3) * 4 + 1);
        g->addWidget(new QLabel(rows.at(i).first + QStringLiteral(" Final:"), filtro), i % 3,
                     (i / 3) * 4 + 2);
        g->addWidget(rows.at(i).second.at(1), i % 3, (i / 3) * 4 + 3);
    }
    // Takes the cell a sixth range would get (i = 5 gives row 2, column 4), so another entry in
    // `rows` would collide with it.
    g->addWidget(new QLabel(QStringLiteral("Tipo de Ocorrência:"), filtro), 2, 4);
    g->addWidget(tip_, 2, 5, 1, 3);
    filterArea()->addWidget(filtro);

    // Wrapped in the error policy because this runs straight from the event loop, where an
    // exception must not escape a slot.
    const auto again = [this] { db::runHandled([this] { dat1Exit(); }, this); };
    // Finds the fields by their parent, so this has to come after they are all created; an edit
    // control added to the group earlier is connected without further code.
    for (EditControl* e : filtro->findChildren<EditControl*>())
        connect(e, &EditControl::exited, this, again);
    // The activated signal comes from the user's choice only, so setting the index from code does
    // not rerun the list.
    connect(tip_, &QComboBox::activated, this, again);
}

// Puts the same date at both ends, which narrows the range to that single day.
void TT_con_taco::preset(const QString& date) {
    dat1_->setText(date);
    dat2_->setText(date);
}

TachographFilter TT_con_taco::filter() const {
    TachographFilter f;
    // Read from the session's global at each call, so a list run after a change of company uses
    // the new one.
    f.company = generic::cod_empresa.trimmed();
    // A blank date field gives an invalid date, which stands for an open end of the range.
    f.dat1 = dateOf(dat1_);
    f.dat2 = dateOf(dat2_);
    f.car1 = car1_->text();
    f.car2 = car2_->text();
    f.ser1 = ser1_->text();
    f.ser2 = ser2_->text();
    f.lin1 = lin1_->text();
    f.lin2 = lin2_->text();
    f.oco1 = typeCode(oco1_);
    f.oco2 = typeCode(oco2_);
    // Index 2, "<todas>", becomes -1; a combo with nothing selected already reports -1 and passes
    // through unchanged.
    f.kind = tip_->currentIndex() < 2 ? tip_->currentIndex() : -1;
    return f;
}

void TT_con_taco::dat1Exit() {
    // Column 0 is DATA, so a changed filter asks for the list by that column, whichever title was
    // clicked before.
    TitleClick(0);
}

std::optional<db::ListRequest> TT_con_taco::listFor(int column) {
    return tachographList(filter(), column);
}

} // namespace followup
