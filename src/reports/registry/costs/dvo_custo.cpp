/*
 * Builds three cost forms and turns their fields into the parameters of their reports, which have
 * graphic output only. Two of them share a vehicle filter through a common base: the derived
 * constructor places its fields in a grid of its own, and filter() reads them back. Each form sets
 * a condition that decides when output is possible, and its runGraphic() then reads the fields and
 * passes the finished layout on. The month form differs in taking a month and a year in place of
 * typed dates, and it fills two hidden date fields just before output.
 */
#include "reports/registry/costs/dvo_custo.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/shared/vehicle_code.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace reports::registry {

namespace {

// The impressão option is off for each form here; only the consolidation option varies.
ReportForm::Options costOptions(bool consolidar) {
    ReportForm::Options o;
    o.consolidarEnabled = consolidar;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

// The filter fields are still null after this constructor. A derived constructor must call
// addVehicleFilter() before anything calls filter().
CostForm::CostForm(const QString& formName, const QString& caption, db::Database& db,
                   QWidget* parent, const Options& options)
    : GraphicReportForm(formName, caption, db, parent, options) {}

// Takes three rows from `row` and columns 0 to 5: caption, edit and look-up button for the first
// bound, then the same for the second. Only the chassis row fills the button columns.
void CostForm::addVehicleFilter(QGridLayout* g, int row, const QString& first,
                                const QString& second) {
    // The generic parameter returns the edit with its own type, so one helper serves both the
    // QLineEdit and the TTextEdit members. Captions are read as UTF-8 because of their accents;
    // object names are plain ASCII.
    const auto edit = [&](auto* e, const char* name, const char* caption, int length, int r,
                          int column) {
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, column);
        g->addWidget(e, r, column + 1);
        return e;
    };
    car1_ = edit(new QLineEdit(this), "car1", "Veículo Inicial:", 8, row, 0);
    car2_ = edit(new QLineEdit(this), "car2", "Veículo Final:", 8, row, 3);
    cha1_ = edit(new TTextEdit(this), "cha1", "Chassi Inicial:", 3, row + 1, 0);
    cha2_ = edit(new TTextEdit(this), "cha2", "Chassi Final:", 3, row + 1, 3);
    ano1_ = edit(new TTextEdit(this), "ano1", "Ano Inicial:", 4, row + 2, 0);
    ano2_ = edit(new TTextEdit(this), "ano2", "Ano Final:", 4, row + 2, 3);
    // Brings a typed fleet number to its padded form when the edit is left, before the filter
    // compares it. setText() does not emit editingFinished, so the handler does not call itself.
    for (QLineEdit* e : {car1_, car2_})
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(::registry::padVehicleCode(e->text())); });
    // Makes one handler per caller code. The code is captured by value because the handler runs on
    // a later click, when the arguments of this call are gone.
    const auto picker = [this](const QString& code) {
        return [this, code](lookups::Target t) {
            ::registry::openCataloguePicker(::registry::chassisPicker(), this, code, std::move(t),
                                            database());
        };
    };
    const QString hint = QStringLiteral("Consulta Chassis");
    // Both chassis edits must exist by now, as each button is also given the edit of the other
    // bound.
    QPushButton* b1 = lookupButton(cha1_, hint, picker(first), cha2_);
    b1->setObjectName(QStringLiteral("SpeedButton1"));
    g->addWidget(b1, row + 1, 2);
    QPushButton* b2 = lookupButton(cha2_, hint, picker(second), cha1_);
    b2->setObjectName(QStringLiteral("SpeedButton2"));
    g->addWidget(b2, row + 1, 5);
}

// The values go in by position and are all strings, so a swapped pair would compile: keep the
// order in which VehicleFilter declares them. Blanks are left in, since apply() trims them.
cost::VehicleFilter CostForm::filter() const {
    return {car1_->text(), car2_->text(), cha1_->text(),
            cha2_->text(), ano1_->text(), ano2_->text()};
}

Tdvo_custo2_por_carro::Tdvo_custo2_por_carro(db::Database& db, QWidget* parent)
    : CostForm(FormName, QStringLiteral("Custo Operacional por Veículo"), db, parent,
               costOptions(false)) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    // The filter fills rows 2 to 4, which is why the layout choice below sits in row 5.
    addVehicleFilter(g, 2, QStringLiteral("C"), QStringLiteral("D"));
    lay_ = new QComboBox(this);
    lay_->setObjectName(QStringLiteral("lay"));
    lay_->addItems({QStringLiteral("Modelo 1"), QStringLiteral("Modelo 2")});
    g->addWidget(new QLabel(QStringLiteral("Layout:"), this), 5, 0);
    g->addWidget(lay_, 5, 1);
    QGridLayout* t = nullptr;
    group(QStringLiteral(" Tipo "), &t);
    const char* const tipos[] = {"1 - Peças e Acessórios", "2 - Serviços de Terceiro",
                                 "3 - Lubrificantes", "4 - Pneumáticos", "9 - Outros"};
    // Runs parallel to the captions above. The last slot is type 9, not 5, so index and type
    // number part there; params() maps tipos_[4] to tipo9.
    const char* const names[] = {"tipo1", "tipo2", "tipo3", "tipo4", "tipo9"};
    for (int i = 0; i < 5; ++i) {
        tipos_[i] = checkBox(QString::fromLatin1(names[i]), QString::fromUtf8(tipos[i]), true);
        t->addWidget(tipos_[i], i, 0);
    }
    // Both dates are needed before output.
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    setFirstField(dat1_);
    finishLayout();
}

vehicle_cost::Params Tdvo_custo2_por_carro::params() const {
    vehicle_cost::Params p;
    p.session = session();
    // Reading the dates as required relies on the enabling condition, which holds output back
    // until both are filled in. The text of the fields goes along beside the values.
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.dat1Text = dat1_->text();
    p.dat2Text = dat2_->text();
    p.filter = filter();
    // The index counts from 0, so "Modelo 1" is passed as 0 and "Modelo 2" as 1.
    p.lay = lay_->currentIndex();
    p.tipo1 = tipos_[0]->isChecked();
    p.tipo2 = tipos_[1]->isChecked();
    p.tipo3 = tipos_[2]->isChecked();
    p.tipo4 = tipos_[3]->isChecked();
    p.tipo9 = tipos_[4]->isChecked();
    return p;
}

void Tdvo_custo2_por_carro::runGraphic(Output sender) {
    graphicOutput(sender, {vehicle_cost::layout(database(), params())});
}

// Lays out three optional periods, each a pair of date edits. They are kept in an array so that
// the enabling check and params() can go through them in the same way.
Tdvo_custo_manut_tessa::Tdvo_custo_manut_tessa(db::Database& db, QWidget* parent)
    : CostForm(FormName, QStringLiteral("Custo de Manutenção por períodos"), db, parent,
               costOptions(true)) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Períodos "), &g);
    for (int n = 0; n < 3; ++n) {
        for (int side = 0; side < 2; ++side) {
            auto* e = new TDataEdit(this);
            // Period number from 1, then a for the start and b for the end: the second edit of the
            // first period is "d1b".
            e->setObjectName(QStringLiteral("d%1%2").arg(n + 1).arg(
                side == 0 ? QStringLiteral("a") : QStringLiteral("b")));
            e->setTag(1);
            // Each of the six edits is registered, since a change in any one can complete or break
            // a period.
            watchForEnabling(e);
            periods_[n][side] = e;
            // Column 0 holds the caption, 1 the start, 2 the word between and 3 the end.
            g->addWidget(e, n, side == 0 ? 1 : 3);
        }
        g->addWidget(new QLabel(QStringLiteral("Período %1:").arg(n + 1), this), n, 0);
        g->addWidget(new QLabel(QStringLiteral("a"), this), n, 2);
    }
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("ordem"));
    ordem_->addItems(
        {QStringLiteral("Por Ordem de Empresa"), QStringLiteral("Por Ordem de Veículo")});
    // Starts with the order by vehicle. params() tests for index 0 to mean by company, so the two
    // items must keep their places.
    ordem_->setCurrentIndex(1);
    body()->addWidget(ordem_);
    QGridLayout* f = nullptr;
    group(QStringLiteral(" Filtro "), &f);
    addVehicleFilter(f, 0, QStringLiteral("E"), QStringLiteral("F"));
    QGridLayout* x = nullptr;
    group(QStringLiteral(" Excessões (Divisões de estoque) "), &x);
    exceto_ = new QPlainTextEdit(this);
    exceto_->setObjectName(QStringLiteral("exceto"));
    exceto_->setReadOnly(true);
    exceto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    x->addWidget(exceto_, 0, 0);
    // One complete period enables both buttons.
    setEnabling([this] {
        for (const auto& period : periods_)
            if (bothDates(period[0], period[1]))
                return true;
        return false;
    });
    setFirstField(periods_[0][0]);
    finishLayout();
}

void Tdvo_custo_manut_tessa::activated() {
    // Reads the list once and keeps it for later activations; while it is empty, each activation
    // asks again. The text is only shown: params() does not pass it on.
    if (exceto_->toPlainText().isEmpty())
        exceto_->setPlainText(maintenance_cost::exceptions(database()).join(u'\n'));
}

maintenance_cost::Params Tdvo_custo_manut_tessa::params() const {
    maintenance_cost::Params p;
    p.session = session();
    // A period with one date or none stays unset in its own place and the others do not move up.
    // With the first and third filled in, periods[1] is the unset one. The check comes first
    // because requiredDate() is meant for a filled field.
    for (int n = 0; n < 3; ++n)
        if (bothDates(periods_[n][0], periods_[n][1]))
            p.periods[n] = maintenance_cost::CostPeriod{requiredDate(periods_[n][0]),
                                                        requiredDate(periods_[n][1])};
    p.filter = filter();
    p.consolidar = consolidated();
    p.byCompany = ordem_->currentIndex() == 0;
    return p;
}

void Tdvo_custo_manut_tessa::runGraphic(Output sender) {
    graphicOutput(sender, {maintenance_cost::layout(database(), params())});
}

// Derives from the general graphic form and not from CostForm, as it has no vehicle filter.
Tdvo_custo_frota::Tdvo_custo_frota(db::Database& db, QWidget* parent)
    : GraphicReportForm(FormName, QStringLiteral("Custo Operacional por Tipo/Modelo de Veículo"),
                        db, parent, costOptions(false)) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    mes_ = new QComboBox(this);
    mes_->setObjectName(QStringLiteral("mes"));
    mes_->setMaxVisibleItems(12);
    // The order is the calendar's: the index plus 1 is the month number, and activated() counts on
    // it.
    mes_->addItems({QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                    QStringLiteral("ABRIL"), QStringLiteral("MAIO"), QStringLiteral("JUNHO"),
                    QStringLiteral("JULHO"), QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"),
                    QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),
                    QStringLiteral("DEZEMBRO")});
    // No month chosen is the sign for activated() that the current month and year are still to be
    // filled in.
    mes_->setCurrentIndex(-1);
    ano_ = new TTextEdit(this);
    ano_->setObjectName(QStringLiteral("ano"));
    ano_->setMaxLength(4);
    g->addWidget(new QLabel(QStringLiteral("Competência:"), this), 0, 0);
    g->addWidget(mes_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("/"), this), 0, 2);
    g->addWidget(ano_, 0, 3);
    // The month's days, set by the output and hidden.
    for (auto [edit, name] : {std::pair{&dat1_, "dat1"}, std::pair{&dat2_, "dat2"}}) {
        *edit = new TDataEdit(this);
        (*edit)->setObjectName(QString::fromLatin1(name));
        (*edit)->setTag(1);
        (*edit)->setVisible(false);
    }
    watchForEnabling(ano_);
    // isVisible() is also false while the form itself is not on screen, so the condition then
    // holds even with an empty year.
    setEnabling([this] { return !ano_->text().trimmed().isEmpty() || !ano_->isVisible(); });
    setFirstField(ano_);
    finishLayout();
}

// Offers the current month once: in March 2024 it sets index 2 and "2024". Later activations find
// a month chosen and leave the user's choice alone.
void Tdvo_custo_frota::activated() {
    if (mes_->currentIndex() >= 0)
        return;
    const QDate today = Clock::today();
    mes_->setCurrentIndex(today.month() - 1);
    ano_->setText(QString::number(today.year()).rightJustified(4, u'0'));
}

fleet_cost::Params Tdvo_custo_frota::params() const {
    // Filled by position: month index from 0, year as typed, month name as shown, session.
    return {mes_->currentIndex(), ano_->text(), mes_->currentText(), session()};
}

void Tdvo_custo_frota::runGraphic(Output sender) {
    // Read once, so that the hidden dates and the layout speak of the same month. The dates are
    // set before the output is started, in a fixed day/month/year pattern that does not depend on
    // the locale.
    const fleet_cost::Params p = params();
    const auto [first, last] = fleet_cost::month(p.mes, p.ano);
    dat1_->setText(first.toString(QStringLiteral("dd/MM/yyyy")));
    dat2_->setText(last.toString(QStringLiteral("dd/MM/yyyy")));
    graphicOutput(sender, {fleet_cost::layout(database(), p)});
}

} // namespace reports::registry
