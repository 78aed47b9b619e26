/*
 * Builds the groups of controls that the fuel report forms are put together from and reads them
 * back as typed values. A derived form calls the add methods once while it is being constructed;
 * they store the controls in protected members, which the readers later dereference without a null
 * test. A reader may therefore only be called on a form that has added its groups:
 * consumptionFilter needs the period with the vehicle range and the deviation choice, condicao
 * needs the condition buttons. The two period builders fill the same date members and set the
 * form's enabling condition, so a form uses one of them.
 */
#include "reports/fuel/shared/fuel_form.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "registry/shared/vehicle_code.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace reports::fuel {

void FuelForm::addFilter(const QString& first, bool range, bool padRange, const QString& title) {
    QGridLayout* g = nullptr;
    group(title, &g);
    dat1_ = dateField(g, 0, first, QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    setFirstField(dat1_);
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    // Without the range car1_ and car2_ stay null, so such a form cannot use consumptionFilter.
    if (!range)
        return;
    // The dates hold grid rows 0 and 1. The row also tells the two passes apart: 2 is the initial
    // vehicle, 3 the final one.
    int row = 2;
    for (QLineEdit** edit : {&car1_, &car2_}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(row == 2 ? QStringLiteral("car1") : QStringLiteral("car2"));
        e->setMaxLength(8);
        // editingFinished comes on Enter or loss of focus, and setText does not raise it, so
        // rewriting the text here cannot loop.
        if (padRange)
            connect(e, &QLineEdit::editingFinished, this,
                    [e] { e->setText(registry::padVehicleCode(e->text())); });
        g->addWidget(new QLabel(row == 2 ? QStringLiteral("Veículo Inicial:")
                                         : QStringLiteral("Veículo Final:"),
                                this),
                     row, 0);
        // The row may only advance here, after the name and caption above have been chosen from
        // it.
        g->addWidget(e, row++, 1);
        *edit = e;
    }
}

// Writes through both date members, so one of the period builders must have run before.
void FuelForm::clearPeriod() {
    dat1_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
    updateEnabling();
}

TTextEdit* FuelForm::addCodeFilter(const QString& name, const QString& caption) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    auto* code = new TTextEdit(this);
    code->setObjectName(name);
    code->setMaxLength(3);
    g->addWidget(new QLabel(caption, this), 2, 0);
    g->addWidget(code, 2, 1);
    // The condition below depends on the code as well as on the dates, so the code field is
    // registered too.
    watchForEnabling(code);
    setFirstField(code);
    // A code of blanks alone counts as empty. The lambda keeps the bare pointer, which stays valid
    // because the form is the field's parent.
    setEnabling(
        [this, code] { return !code->text().trimmed().isEmpty() && bothDates(dat1_, dat2_); });
    return code;
}

// Static, so that a derived constructor can call it for the base class arguments, before the form
// object exists.
ReportForm::Options FuelForm::codeReportOptions() {
    Options o;
    o.companyCombo = false;
    o.consolidarEnabled = false;
    o.impressaoEnabled = false;
    return o;
}

void FuelForm::addDeviation(const QString& inferior, const QString& superior) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    somente_ = new QRadioButton(inferior, this);
    somente_->setObjectName(QStringLiteral("somente"));
    somente2_ = new QRadioButton(superior, this);
    somente2_->setObjectName(QStringLiteral("somente2"));
    somente_->setChecked(true);
    int row = 0;
    // Each button is paired with the address of the member that is to receive its percentage
    // field.
    for (auto [button, edit, name] :
         {std::tuple{somente_, &desvio_, "desvio"}, std::tuple{somente2_, &desvio2_, "desvio2"}}) {
        auto* e = new TCurrencyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setMaxLength(3);
        e->setValue(Fixed());
        *edit = e;
        g->addWidget(button, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(new QLabel(QStringLiteral("%"), this), row++, 2);
        connect(button, &QRadioButton::clicked, this, &FuelForm::somenteClick);
    }
    // Set by hand to match the button checked above: setChecked does not raise clicked, so
    // somenteClick has not run yet.
    desvio2_->setEnabled(false);
}

// Serves both buttons and goes by the checked state, not by the sender. With 5.0 typed in the
// first field, choosing the second button zeroes both and swaps which one is enabled. Clicking the
// button already chosen also clears its percentage.
void FuelForm::somenteClick() {
    const bool first = somente_->isChecked();
    desvio_->setValue(Fixed());
    desvio2_->setValue(Fixed());
    desvio_->setEnabled(first);
    desvio2_->setEnabled(!first);
}

void FuelForm::addCondition(const QString& title) {
    QGridLayout* g = nullptr;
    group(title, &g);
    int col = 0;
    for (auto [button, caption, name] :
         {std::tuple{&tipoA_, "Ativo", "tipo_a"}, std::tuple{&tipoV_, "Vendido", "tipo_v"},
          std::tuple{&tipoS_, "Sucata", "tipo_s"}, std::tuple{&tipoT_, "Todos", "tipo_t"}}) {
        *button = new QRadioButton(QString::fromLatin1(caption), this);
        (*button)->setObjectName(QString::fromLatin1(name));
        g->addWidget(*button, 0, col++);
    }
    tipoA_->setChecked(true);
}

ConsumptionFilter FuelForm::consumptionFilter() const {
    ConsumptionFilter f;
    f.session = session();
    f.dat = requiredDate(dat1_);
    f.dat2 = requiredDate(dat2_);
    f.car1 = car1_->text();
    f.car2 = car2_->text();
    f.consolidar = consolidated();
    // Both percentages are passed on without asking which button is checked; the one not chosen
    // was set to zero by somenteClick or at construction.
    f.desvio = desvio_->value();
    f.desvio2 = desvio2_->value();
    return f;
}

VehicleCondition FuelForm::condicao() const {
    if (tipoA_->isChecked())
        return VehicleCondition::Active;
    if (tipoV_->isChecked())
        return VehicleCondition::Sold;
    if (tipoS_->isChecked())
        return VehicleCondition::Scrapped;
    return VehicleCondition::All;
}

} // namespace reports::fuel
