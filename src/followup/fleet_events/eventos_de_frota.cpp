/*
 * A dialog that works in one of two modes: counting today's fleet events with "+" and "-" buttons,
 * or consulting totals and a chart and printing them. A one-second timer, started when the window
 * is shown, reads the server's time and reloads the figures when the minute or the day changes.
 * The day it stores is the one that clicks are counted on. On the print page, leaving a period
 * field checks it and decides which buttons are enabled; the report then uses that period, while
 * the chart covers the whole current year. Database work started by a signal goes through
 * db::runHandled.
 */
#include "followup/fleet_events/eventos_de_frota.h"

#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/server_time.h"
#include "printing/report_render.h"

#include "printing/print_failure.h"
#include "printing/report_preview.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace followup {

namespace {

// The controls' names of each event, as "retorno", "socorro", ... "tecnica".
const QStringList EventNames = {"retorno", "socorro", "reboque", "pendencia", "tecnica"};

QLabel* named(QLabel* l, const QString& name) {
    l->setObjectName(name);
    return l;
}

QLabel* counter(const QString& name, QWidget* parent, int pointSize) {
    auto* l = named(new QLabel(QStringLiteral("0"), parent), name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// With this mask an empty field still displays its slash and blanks, so tests for emptiness remove
// the slash and trim the displayed text.
QLineEdit* periodField(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("99/9999; "));
    return e;
}

} // namespace

TT_eventos_de_frota::TT_eventos_de_frota(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Each event counted is stored at once; the period fields choose a print.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Eventos de Frota"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(900, 620);
    // The mode is the caller code of the menu item, read once.
    informs_ = generic::origem_consulta.trimmed() != u"B";
    auto* layout = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("paginas"));
    layout->addWidget(paginas_);

    // Inform: the clock and the five counters with "+" and "-".
    auto* pagina1 = new QWidget(paginas_);
    pagina1->setObjectName(QStringLiteral("pagina1"));
    auto* p1 = new QVBoxLayout(pagina1);
    auto* clock = new QHBoxLayout;
    dat_ = counter(QStringLiteral("dat"), pagina1, 16);
    hor_ = counter(QStringLiteral("hor"), pagina1, 16);
    clock->addWidget(dat_);
    clock->addStretch();
    clock->addWidget(hor_);
    p1->addLayout(clock);
    auto* columns = new QGridLayout;
    // counters_ is filled in event order, so its index is the event number. Both buttons capture
    // `e` by value and share one handler, which differs only in the step of 1 or -1.
    for (int e = 0; e < FleetEventCount; ++e) {
        auto* caption = new QLabel(fleetEventCaption(e), pagina1);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFrameShape(QFrame::Panel);
        auto* mais = new QPushButton(QStringLiteral("+"), pagina1);
        mais->setObjectName(EventNames.at(e) + QStringLiteral("_mais"));
        auto* menos = new QPushButton(QStringLiteral("-"), pagina1);
        menos->setObjectName(EventNames.at(e) + QStringLiteral("_menos"));
        for (QPushButton* b : {mais, menos}) {
            // In a dialog, Enter presses an auto-default button, which here would count an event.
            b->setAutoDefault(false);
            b->setMinimumHeight(48);
            QFont f = b->font();
            f.setPointSize(20);
            f.setBold(true);
            b->setFont(f);
        }
        QLabel* value = counter(EventNames.at(e), pagina1, 28);
        value->setMinimumHeight(60);
        counters_.append(value);
        columns->addWidget(caption, 0, e);
        columns->addWidget(mais, 1, e);
        columns->addWidget(value, 2, e);
        columns->addWidget(menos, 3, e);
        connect(mais, &QPushButton::clicked, this,
                [this, e] { db::runHandled([&] { retorno_maisClick(e, 1); }, this); });
        connect(menos, &QPushButton::clicked, this,
                [this, e] { db::runHandled([&] { retorno_maisClick(e, -1); }, this); });
    }
    p1->addLayout(columns);
    p1->addStretch();

    // Consult: the totals and the chart.
    auto* pagina2 = new QWidget(paginas_);
    pagina2->setObjectName(QStringLiteral("pagina2"));
    auto* p2 = new QVBoxLayout(pagina2);
    auto* table = new QGridLayout;
    for (int e = 0; e < FleetEventCount; ++e)
        table->addWidget(new QLabel(fleetEventCaption(e), pagina2), 0, e + 1, Qt::AlignCenter);
    subtit2_ =
        named(new QLabel(QStringLiteral("HOJE (00/00/0000)"), pagina2), QStringLiteral("subtit2"));
    table->addWidget(subtit2_, 1, 0);
    table->addWidget(new QLabel(QStringLiteral("ÚLTIMA SEMANA"), pagina2), 2, 0);
    table->addWidget(new QLabel(QStringLiteral("ÚLTIMO MÊS"), pagina2), 3, 0);
    for (int e = 0; e < FleetEventCount; ++e) {
        // The suffix tells the row: 2 is today, 3 last week and 4 last month, as in "retorno2".
        // Each list is in event order, which showConsultation relies on.
        today_.append(counter(EventNames.at(e) + u'2', pagina2, 10));
        week_.append(counter(EventNames.at(e) + u'3', pagina2, 10));
        month_.append(counter(EventNames.at(e) + u'4', pagina2, 10));
        table->addWidget(today_.last(), 1, e + 1);
        table->addWidget(week_.last(), 2, e + 1);
        table->addWidget(month_.last(), 3, e + 1);
    }
    p2->addLayout(table);
    // chart_ has no data yet; showConsultation replaces the chart in this view on the first tick.
    chart1_ = printing::chart::createView(chart_, pagina2);
    chart1_->setObjectName(QStringLiteral("Chart1"));
    p2->addWidget(chart1_, 1);

    // Print: the period and what is printed.
    auto* pagina3 = new QWidget(paginas_);
    pagina3->setObjectName(QStringLiteral("pagina3"));
    auto* p3 = new QVBoxLayout(pagina3);
    auto* panel = new QGroupBox(QStringLiteral("IMPRESSÃO"), pagina3);
    auto* pp = new QVBoxLayout(panel);
    filterBox_ = new QGroupBox(QStringLiteral(" Filtro "), panel);
    auto* f = new QGridLayout(filterBox_);
    d1_ = periodField(QStringLiteral("d1"), filterBox_);
    d2_ = periodField(QStringLiteral("d2"), filterBox_);
    f->addWidget(new QLabel(QStringLiteral("Período inicial (mes/ano)"), filterBox_), 0, 0);
    f->addWidget(d1_, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Período Final (mes/ano)"), filterBox_), 1, 0);
    f->addWidget(d2_, 1, 1);
    pp->addWidget(filterBox_);
    auto* radios = new QHBoxLayout;
    ordem_ = new QButtonGroup(panel);
    // The id is the number of buttons already in the group, so "Relatório" gets 0 and "Gráfico"
    // gets 1. Tests of checkedId() against 0 depend on this order.
    for (const auto& [name, caption] :
         {std::pair{"ordem1", "Relatório"}, std::pair{"ordem2", "Gráfico"}}) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), panel);
        r->setObjectName(QString::fromLatin1(name));
        ordem_->addButton(r, int(ordem_->buttons().size()));
        radios->addWidget(r);
    }
    ordem_->button(0)->setChecked(true);
    pp->addLayout(radios);
    auto* buttons = new QHBoxLayout;
    visualizar_ = new QPushButton(QStringLiteral("&Visualizar"), panel);
    visualizar_->setObjectName(QStringLiteral("visualizar"));
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), panel);
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    // Both buttons start disabled because the period is still empty and the report is selected.
    for (QPushButton* b : {visualizar_, imprimir_}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    pp->addLayout(buttons);
    p3->addStretch();
    p3->addWidget(panel, 0, Qt::AlignCenter);
    p3->addStretch();

    // Caller code "B" gives the consult and print pages, anything else the entry page. All three
    // pages are built either way, and a page that does not become a tab is still a child of the
    // tab widget, so it is hidden to keep it from appearing over the others.
    if (informs_) {
        paginas_->addTab(pagina1, QStringLiteral("Entrada de Dados  "));
        pagina2->hide();
        pagina3->hide();
    } else {
        paginas_->addTab(pagina2, QStringLiteral("Consulta   "));
        paginas_->addTab(pagina3, QStringLiteral("Impressão"));
        pagina1->hide();
    }

    for (QLineEdit* e : {d1_, d2_})
        connect(e, &QLineEdit::editingFinished, this,
                [this, e] { db::runHandled([&] { d1Exit(e); }, this); });
    // idClicked reports only clicks by the user, so checking the first button above does not run
    // the handler.
    connect(ordem_, &QButtonGroup::idClicked, this,
            [this] { db::runHandled([this] { ordem1Click(); }, this); });
    connect(visualizar_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { visualizarClick(false); }, this); });
    connect(imprimir_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { visualizarClick(true); }, this); });
    // Only prepared here; showEvent starts it, so the first figures appear about a second after
    // the window does.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    // A failed tick is shown; the timer keeps running.
    connect(timer_, &QTimer::timeout, this,
            [this] { db::runHandled([this] { Timer1Timer(); }, this); });
}

// Spontaneous show events come from the window system, for example on restoring a minimised
// window, and must not restart the running interval.
void TT_eventos_de_frota::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        timer_->start();
}

// Accepting, rejecting and closing the dialog all pass through done(), so the timer stops querying
// the database whichever way the form is left.
void TT_eventos_de_frota::done(int result) {
    timer_->stop();
    QDialog::done(result);
}

// The clock labels change on every tick, but the counters are read only when the minute or the day
// differs from the last one loaded. At 10:15:07 the minute is "10:15", and later ticks return
// early until 10:16:00. Counts made on other workstations therefore show up within about a minute.
void TT_eventos_de_frota::Timer1Timer() {
    const QDateTime now = db::serverNow(db_);
    dat_->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    hor_->setText(now.time().toString(QStringLiteral("hh:mm:ss")));
    const QString minute = hor_->text().left(5);
    if (minute == ultimoMinuto_ && now.date() == day_)
        return;
    // The minute and day are stored before the counters are read, so a read that fails is repeated
    // at the next minute, not at the next second.
    ultimoMinuto_ = minute;
    day_ = now.date();
    std::optional<EventCounts> counts = eventDay(db_, day_);
    if (!counts) {
        // The day's row, for the clicks of every workstation.
        ensureEventDay(db_, day_);
        // The new row is not read back; a count made elsewhere in the meantime appears at the next
        // reload.
        counts = EventCounts{};
    }
    if (informs_)
        showDay(*counts);
    else
        showConsultation(day_);
}

void TT_eventos_de_frota::showDay(const EventCounts& counts) {
    for (int e = 0; e < FleetEventCount; ++e)
        counters_.at(e)->setText(QString::number(counts[e]));
}

// Last week and last month are finished periods, so today's events count in neither, except on a
// Sunday, when the week ends today.
void TT_eventos_de_frota::showConsultation(const QDate& today) {
    subtit2_->setText(QStringLiteral("HOJE (") + today.toString(QStringLiteral("dd/MM/yyyy")) +
                      u')');
    const EventCounts t = eventSums(db_, today, today);
    const Period w = lastWeek(today);
    const EventCounts wk = eventSums(db_, w.from, w.to);
    const Period m = lastMonth(today);
    const EventCounts mo = eventSums(db_, m.from, m.to);
    for (int e = 0; e < FleetEventCount; ++e) {
        today_.at(e)->setText(QString::number(t[e]));
        week_.at(e)->setText(QString::number(wk[e]));
        month_.at(e)->setText(QString::number(mo[e]));
    }
    chart_ = eventsChart(db_, today.year());
    // setChart hands the previous chart back to the caller, so it is deleted here, and only after
    // the view has let go of it.
    QChart* previous = chart1_->chart();
    chart1_->setChart(printing::chart::buildChart(chart_));
    delete previous;
}

// Serves the "+" and "-" of all five events. A click before the first tick has no day to count on,
// so a tick is run first. After a change the whole row is read again, which also brings in counts
// from other workstations; at the limit of 0 or 99 nothing changes and the display stays as it is.
void TT_eventos_de_frota::retorno_maisClick(int event, int delta) {
    if (!day_.isValid())
        Timer1Timer();
    if (countEvent(db_, day_, event, delta))
        if (const std::optional<EventCounts> counts = eventDay(db_, day_))
            showDay(*counts);
}

// The report needs both period fields. The chart uses no period, so it can always be printed, but
// it has no preview.
void TT_eventos_de_frota::setButtons() {
    const bool both = !QString(d1_->displayText()).remove(u'/').trimmed().isEmpty() &&
                      !QString(d2_->displayText()).remove(u'/').trimmed().isEmpty();
    const bool report = ordem_->checkedId() == 0;
    visualizar_->setEnabled(both && report);
    imprimir_->setEnabled(report ? both : true);
}

// Runs for both period fields. The buttons are disabled first, so each early return after a
// message leaves them off.
void TT_eventos_de_frota::d1Exit(QLineEdit* field) {
    visualizar_->setEnabled(false);
    imprimir_->setEnabled(false);
    const int year = Clock::today().year();
    const Competence c = checkCompetence(field->displayText(), year);
    if (!c.refusal.isEmpty()) {
        dialogs::information(c.refusal, this);
        field->clear();
        field->setFocus();
        return;
    }
    // Writes the completed text back, so a field with only the month shows the year that was
    // assumed.
    if (!c.text.isEmpty())
        field->setText(c.text);
    // Both fields are read again because a change in either can reverse the range: 202405 to
    // 202403 is refused, and the final month is cleared whichever field was left. A blank field
    // has yyyymm 0 and skips the comparison.
    const Competence first = checkCompetence(d1_->displayText(), year);
    const Competence last = checkCompetence(d2_->displayText(), year);
    if (first.yyyymm > 0 && last.yyyymm > 0 && last.yyyymm < first.yyyymm) {
        dialogs::information(FinalBeforeInitial, this);
        d2_->clear();
        d2_->setFocus();
        return;
    }
    setButtons();
}

// The buttons are set again at the end because d1Exit can return early with both disabled, yet
// printing the chart must remain possible without a valid period.
void TT_eventos_de_frota::ordem1Click() {
    d1Exit(d1_);
    const bool report = ordem_->checkedId() == 0;
    filterBox_->setVisible(report);
    setButtons();
}

// Reads the fields afresh instead of keeping a period from their exit. If either is blank, the
// result is an empty page model.
printing::report::PageModel TT_eventos_de_frota::monthlyPages() const {
    const int year = Clock::today().year();
    const Competence first = checkCompetence(d1_->displayText(), year);
    const Competence last = checkCompetence(d2_->displayText(), year);
    if (first.yyyymm == 0 || last.yyyymm == 0)
        return {};
    return eventsPages(monthlyEvents(db_, competencePeriod(first.yyyymm, last.yyyymm)));
}

// `print` matters only for the report, which is either printed or previewed. With the chart
// selected the code goes on to the print dialog whatever its value.
void TT_eventos_de_frota::visualizarClick(bool print) {
    if (ordem_->checkedId() == 0) {
        const printing::report::PageModel pages = monthlyPages();
        if (print) {
            printing::report::printWithDialog(pages, this);
            return;
        }
        // The preview has this form as its parent, but owning it here deletes it as soon as it
        // closes; otherwise each preview would stay until the form is destroyed.
        std::unique_ptr<QDialog> preview(printing::report::createPreview(pages, this));
        dialogs::execModal(preview.get());
        return;
    }
    // The chart on one landscape page under its two-line title.
    const QDate day = day_.isValid() ? day_ : db::serverNow(db_).date();
    // The chart is built again from the database for the year of the last tick's day, or of the
    // server's date if no tick has run, and not copied from the one on screen.
    const printing::chart::Spec spec = eventsChart(
        db_, day.year(), eventsChartTitle(generic::cod_empresa.trimmed(), generic::nome_empresa));
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Cancelling the printer dialog ends here without a message; only a failed print is reported.
    if (dialogs::execModal(&dialog) != QDialog::Accepted)
        return;
    if (!printing::chart::print(spec, printer, QPageLayout::Landscape))
        printing::tellPrintFailure(printer, this);
}

} // namespace followup
