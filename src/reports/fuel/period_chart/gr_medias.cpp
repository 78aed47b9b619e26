/*
 * Shows consumption over a period as a chart and, when a point is clicked, breaks that point down
 * by a second reference on another page. montarClick() reads the controls, fills data1_ and
 * codigos_ and redraws; Chart1ClickSeries() fills data2_ from the clicked point, and SairClick()
 * goes back. The style buttons only redraw from the data already held, without a new query. Each
 * chart has a flat view that is kept and, when 3D is on and possible, a graph page that is rebuilt
 * at each redraw and dropped when the form hides.
 */
#include "reports/fuel/period_chart/gr_medias.h"

#include "controls/dataedit.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "printing/chart.h"
#include "printing/print_failure.h"
#include "reports/fuel/shared/color_panel.h"
#include "reports/fuel/shared/references.h"
#include "ui/company_combo.h"

#include <Q3DBars>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports::fuel {

namespace {

// The base form's outputs are switched off, since this form draws on screen and prints through its
// own button.
ReportForm::Options chartOptions() {
    ReportForm::Options o;
    o.outputs = false;
    return o;
}

QRadioButton* radio(QWidget* owner, QGridLayout* g, const QString& name, const QString& caption,
                    int row, int column) {
    auto* b = new QRadioButton(caption, owner);
    b->setObjectName(name);
    g->addWidget(b, row, column);
    return b;
}

QToolButton* tool(QWidget* owner, const QString& name, const QString& hint, const QString& text) {
    auto* b = new QToolButton(owner);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(text);
    b->setCheckable(true);
    // Without focus a click on a style button leaves the cursor in the field being filled.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

Tgr_medias::Tgr_medias(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Estatística de Consumo por Período"), db, parent,
                 chartOptions()) {
    // Unlike the report forms it is not kept above the other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* top = new QHBoxLayout;
    body()->addLayout(top);
    QGridLayout* g = nullptr;
    QGroupBox* periodo = group(QStringLiteral(" Período "), &g);
    top->addWidget(periodo);
    d1_ = dateField(g, 0, QStringLiteral("d1"), QStringLiteral("Data Inicial:"));
    d2_ = dateField(g, 1, QStringLiteral("d2"), QStringLiteral("Data Final:"));
    // The build button is reconsidered when a date field is left, not at each key.
    for (TDataEdit* d : {d1_, d2_})
        connect(d, &EditControl::exited, this, &Tgr_medias::updateMontar);
    setFirstField(d1_);

    QGroupBox* condicao = group(QStringLiteral(" Condição do Veículo "), &g);
    top->addWidget(condicao);
    tipoA_ = radio(this, g, QStringLiteral("tipo_a"), QStringLiteral("Ativo"), 0, 0);
    tipoV_ = radio(this, g, QStringLiteral("tipo_v"), QStringLiteral("Vendido"), 1, 0);
    tipoS_ = radio(this, g, QStringLiteral("tipo_s"), QStringLiteral("Sucata"), 2, 0);
    radio(this, g, QStringLiteral("tipo_t"), QStringLiteral("Todos"), 3, 0);
    tipoA_->setChecked(true);
    consolidar_ = checkBox(QStringLiteral("consolidar"), QStringLiteral("Consolidar Empresas"));
    g->addWidget(consolidar_, 4, 0);

    QGroupBox* apresentar = group(QStringLiteral(" Apresentar "), &g);
    top->addWidget(apresentar);
    const QStringList shown = {QStringLiteral("Km Rodado"), QStringLiteral("Combustível"),
                               QStringLiteral("Km / Litro")};
    // The button index is the consumption_chart::Figure value that params() passes on, so the
    // captions must keep that order.
    for (int i = 0; i < 3; ++i)
        a_[i] = radio(this, g, QStringLiteral("a") + QString::number(i + 1), shown.at(i), i, 0);
    a_[consumption_chart::KmPerLitre]->setChecked(true);

    // Builds the two reference boxes alike, with the first and second reference chosen at the
    // start. The six options fill three rows and two columns downwards: index 4 goes to row 1,
    // column 1.
    for (auto [buttons, title, prefix, chosen] :
         {std::tuple{&r_, " 1ª Referência ", "r", 0}, std::tuple{&x_, " 2ª Referência ", "x", 1}}) {
        QGroupBox* box = group(QString::fromUtf8(title), &g);
        top->addWidget(box);
        for (int i = 0; i < 6; ++i)
            (*buttons)[i] = radio(box, g, QString::fromLatin1(prefix) + QString::number(i + 1),
                                  references::all().at(i).caption, i % 3, i / 3);
        (*buttons)[chosen]->setChecked(true);
    }

    auto* bar = new QHBoxLayout;
    body()->addLayout(bar);
    tipos_ = new QButtonGroup(this);
    const QStringList hints = {
        QStringLiteral("Gráfico de Linha"), QStringLiteral("Gráfico de Barra"),
        QStringLiteral("Grafico de Barra Horiz"), QStringLiteral("Gráfico de Área"),
        QStringLiteral("Gráfico de Pizza")};
    const QStringList marks = {QStringLiteral("Linha"), QStringLiteral("Barra"),
                               QStringLiteral("Horiz"), QStringLiteral("Área"),
                               QStringLiteral("Pizza")};
    for (int i = 0; i < 5; ++i) {
        QToolButton* b =
            tool(this, QStringLiteral("tipo") + QString::number(i + 1), hints.at(i), marks.at(i));
        // The id is cast straight to a chart kind by kind(), so the order of these buttons is tied
        // to that enum.
        tipos_->addButton(b, i);
        bar->addWidget(b);
    }
    tipos_->button(1)->setChecked(true);
    legenda_ =
        tool(this, QStringLiteral("legenda"), QStringLiteral("Legenda"), QStringLiteral("Legenda"));
    v3d_ =
        tool(this, QStringLiteral("v3d"), QStringLiteral("Visualiza em 3D"), QStringLiteral("3D"));
    v3d_->setChecked(true);
    fre_ = new ColorPanel(QStringLiteral("fre"), QStringLiteral("Cor de Frente"), Qt::blue, this);
    fun_ = new ColorPanel(QStringLiteral("fun"), QStringLiteral("Cor de Fundo"), Qt::blue, this);
    for (QWidget* w : std::initializer_list<QWidget*>{legenda_, v3d_, fre_, fun_})
        bar->addWidget(w);
    bar->addStretch();
    connect(tipos_, &QButtonGroup::idClicked, this, &Tgr_medias::tipo1Click);
    // Connected to clicked, which a setChecked() call does not emit: redraw() can uncheck the 3D
    // button without starting another redraw.
    for (QToolButton* b : {legenda_, v3d_})
        connect(b, &QToolButton::clicked, this, &Tgr_medias::tipo1Click);
    // The background follows at once; points take the front colour at the next build.
    for (ColorPanel* p : {fre_, fun_})
        connect(p, &ColorPanel::picked, this, &Tgr_medias::tipo1Click);

    // Page 0 holds the first chart and page 1 the second; show3D() and Chart1ClickSeries() test
    // these numbers.
    stack_ = new QStackedWidget(this);
    chart1_ = view(QStringLiteral("Chart1"));
    chart1_->setCursor(Qt::PointingHandCursor);
    // Within each area page 0 is the flat view, and a 3D graph, when there is one, is page 1.
    area1_ = new QStackedWidget(this);
    area1_->setObjectName(QStringLiteral("painel1"));
    area1_->addWidget(chart1_);
    stack_->addWidget(area1_);
    auto* tela2 = new QWidget(this);
    tela2->setObjectName(QStringLiteral("tela2"));
    auto* t2 = new QVBoxLayout(tela2);
    auto* caption =
        new QLabel(QStringLiteral("Estatística de Consumo por Período (2ª referência)"), tela2);
    caption->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: palette(highlight);"));
    t2->addWidget(caption);
    chart2_ = view(QStringLiteral("Chart2"));
    area2_ = new QStackedWidget(tela2);
    area2_->setObjectName(QStringLiteral("painel2"));
    area2_->addWidget(chart2_);
    t2->addWidget(area2_, 1);
    auto* sair = new QPushButton(QStringLiteral("&Fechar"), tela2);
    sair->setObjectName(QStringLiteral("Sair"));
    sair->setAutoDefault(false);
    connect(sair, &QPushButton::clicked, this, &Tgr_medias::SairClick);
    t2->addWidget(sair);
    stack_->addWidget(tela2);
    stack_->setMinimumSize(640, 360);
    body()->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    montar_ = new QPushButton(QStringLiteral("&Montar Gráfico"), this);
    montar_->setObjectName(QStringLiteral("montar"));
    imprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    imprimir_->setToolTip(QStringLiteral("Imprimir Gráfico"));
    for (QPushButton* b : {montar_, imprimir_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b, 1);
    }
    body()->addLayout(buttons);
    montar_->setEnabled(false);
    connect(montar_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { montarClick(); }, this); });
    connect(imprimir_, &QPushButton::clicked, this, &Tgr_medias::imprimirClick);
    // A form without a company combo has nothing to connect. After a switch the chart on screen
    // would belong to the previous company, so it is cleared.
    if (companies())
        connect(companies(), &CompanyCombo::switched, this, [this] {
            Limpar_Grafico();
            d1_->setFocus();
        });
    finishLayout();
}

// The charts are deleted here, while the views still exist; the views themselves go later as
// children of the form.
Tgr_medias::~Tgr_medias() {
    // The views do not own their charts.
    for (QChartView* v : {chart1_, chart2_})
        delete v->chart();
}

// The view starts with an empty chart, so redraw() has an old chart to replace from the first call
// on.
QChartView* Tgr_medias::view(const QString& name) {
    auto* v = new QChartView(new QChart, this);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

// Comes at each showing of the form, but only the first one clears the fields; later ones keep
// dates and data and redraw them.
void Tgr_medias::showEvent(QShowEvent* event) {
    ReportForm::showEvent(event);
    if (opened_) {
        // The 3D graphs went when the form was hidden.
        tipo1Click();
        return;
    }
    // At opening: an empty period and chart.
    opened_ = true;
    d1_->setText(TDataEdit::Blank);
    d2_->setText(TDataEdit::Blank);
    Limpar_Grafico();
    updateMontar();
}

void Tgr_medias::updateMontar() {
    // Checks only that both dates are filled in. Whether they are real dates is settled by
    // requiredDate() when a chart is built.
    montar_->setEnabled(!isEmptyDate(d1_->text()) && !isEmptyDate(d2_->text()));
}

// Leaves d1 and d2 null: a caller that queries must set them through requiredDate(), as both chart
// builders do.
consumption_chart::Params Tgr_medias::params() const {
    consumption_chart::Params p;
    p.session = session();
    p.d1Text = d1_->text();
    p.d2Text = d2_->text();
    p.company = companies() ? companies()->currentText() : QString();
    p.condicao = tipoA_->isChecked()   ? VehicleCondition::Active
                 : tipoV_->isChecked() ? VehicleCondition::Sold
                 : tipoS_->isChecked() ? VehicleCondition::Scrapped
                                       : VehicleCondition::All;
    p.consolidar = consolidar_->isChecked();
    for (int i = 0; i < 3; ++i)
        if (a_[i]->isChecked())
            p.apresentar = i;
    for (int i = 0; i < 6; ++i) {
        if (r_[i]->isChecked())
            p.first = i;
        if (x_[i]->isChecked())
            p.second = i;
    }
    return p;
}

printing::chart::Kind Tgr_medias::kind() const {
    // checkedId() is -1 when no button is checked, which becomes kind 0.
    return printing::chart::Kind(std::max(0, tipos_->checkedId()));
}

printing::chart::Spec Tgr_medias::chart1Spec() const {
    // The front colour is the one stored at the last build, while the background is read from its
    // panel at each redraw.
    printing::chart::Spec s =
        consumption_chart::spec(data1_, kind(), legenda_->isChecked(), color1_, fun_->color());
    s.threeD = v3d_->isChecked();
    return s;
}

printing::chart::Spec Tgr_medias::chart2Spec() const {
    // color2_ is stored at the click that opened the second chart, so the two charts can differ in
    // front colour.
    printing::chart::Spec s =
        consumption_chart::spec(data2_, kind(), legenda_->isChecked(), color2_, fun_->color());
    s.threeD = v3d_->isChecked();
    return s;
}

void Tgr_medias::redraw(QChartView* v, const consumption_chart::Chart& chart, bool first) {
    if (v3d_->isChecked() && !printing::chart::canDraw3D()) {
        // The flat chart stands in, and the clerk is told why the button came up.
        v3d_->setChecked(false);
        Session::instance().tellDone(No3D);
    }
    // Taken only after the 3D button may have been unchecked above, because both specs read that
    // button.
    const printing::chart::Spec spec = first ? chart1Spec() : chart2Spec();
    // The old chart is deleted only after the view has received the new one, so the view does not
    // hold a deleted chart in between.
    QChart* old = v->chart();
    QChart* c = printing::chart::buildChart(spec);
    v->setChart(c);
    delete old;
    // Each redraw makes a new chart object, so the click has to be connected again. Only the first
    // chart opens a breakdown.
    if (first)
        printing::chart::onPointClicked(c, this, [this](int i) { Chart1ClickSeries(i); });
    show3D(first ? area1_ : area2_, spec, first);
    Q_UNUSED(chart);
}

// removeWidget() only takes the page out of the stack, hence the explicit delete. An area without
// a graph is left as it is.
void Tgr_medias::drop3D(QStackedWidget* area) {
    // The graph goes with its page (and its memory with it); the flat chart stays page 0.
    while (area->count() > 1) {
        QWidget* page = area->widget(1);
        area->removeWidget(page);
        delete page;
    }
}

// The graphs are released while the form is out of sight; showEvent() redraws them from the data
// still held.
void Tgr_medias::hideEvent(QHideEvent* event) {
    drop3D(area1_);
    drop3D(area2_);
    ReportForm::hideEvent(event);
}

// Starts by dropping any earlier graph, so an area holds at most one. The flat chart built by
// redraw() remains underneath and is what shows when a graph is not wanted or cannot be made.
void Tgr_medias::show3D(QStackedWidget* area, const printing::chart::Spec& spec, bool first) {
    drop3D(area);
    // Each graph holds an OpenGL scene of its own: the second is made only while it is shown.
    const bool shown = first || stack_->currentIndex() == 1;
    if (!shown || !printing::chart::drawsIn3D(spec) || !printing::chart::canDraw3D()) {
        area->setCurrentIndex(0);
        return;
    }
    auto* page = new QWidget(area);
    // Named after the flat view of the same area: "Chart1" gives "Chart1_3D".
    page->setObjectName(area->widget(0)->objectName() + QStringLiteral("_3D"));
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(spec.title.join(u'\n'), page);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    box->addWidget(title);
    Q3DBars* graph = printing::chart::buildBars3D(spec);
    box->addWidget(QWidget::createWindowContainer(graph, page), 1); // the container owns it
    if (first)
        printing::chart::onBarSelected(graph, this, [this](int i) { Chart1ClickSeries(i); });
    area->addWidget(page);
    area->setCurrentWidget(page);
}

// Empties the first chart and, through SairClick(), closes and empties the second, before drawing
// the empty first chart. Its callers rely on ending up on page 0.
void Tgr_medias::Limpar_Grafico() {
    data1_ = {};
    codigos_.clear();
    SairClick();
    redraw(chart1_, data1_, true);
}

// Redraws both charts whichever page is shown, so the hidden one also takes the new style;
// show3D() keeps the second flat while its page is not current.
void Tgr_medias::tipo1Click() {
    redraw(chart1_, data1_, true);
    redraw(chart2_, data2_, false);
}

void Tgr_medias::montarClick() {
    // Cleared before the dates are checked, so a build that stops at a bad date leaves an empty
    // chart rather than the old one under new settings.
    Limpar_Grafico();
    consumption_chart::Params p = params();
    // The dates are converted when the query is built: a filled text that is no date stops here.
    p.d1 = requiredDate(d1_);
    p.d2 = requiredDate(d2_);
    // Fixes the front colour for this build; picking another one later changes nothing until the
    // next build.
    color1_ = fre_->color();
    data1_ = consumption_chart::first(database(), p);
    codigos_ = data1_.codes;
    tipo1Click();
}

void Tgr_medias::Chart1ClickSeries(int index) {
    // Ignores an index outside the points, and any selection arriving while the second chart is
    // already open.
    if (index < 0 || index >= data1_.points.size() || stack_->currentIndex() != 0)
        return;
    // Emptied before the query, so a breakdown that fails shows no points from the previous one.
    data2_ = {};
    // The page is switched before the redraw at the end, because show3D() makes the second graph
    // only when page 1 is current.
    stack_->setCurrentIndex(1);
    // Building and printing concern the first chart and stay disabled until SairClick() returns to
    // it.
    montar_->setEnabled(false);
    imprimir_->setEnabled(false);
    db::runHandled(
        [&] {
            consumption_chart::Params p = params();
            p.d1 = requiredDate(d1_);
            p.d2 = requiredDate(d2_);
            color2_ = fre_->color();
            data2_ = consumption_chart::second(database(), p, data1_.points.at(index).label,
                                               codigos_.at(index));
            // The new codes go behind those of the first chart, so the first chart's indexes still
            // find their own codes. The next build replaces the whole list.
            codigos_ += data2_.codes;
        },
        this);
    redraw(chart2_, data2_, false);
}

// Also runs as part of each clearing, so it must work when the second page was never opened.
void Tgr_medias::SairClick() {
    stack_->setCurrentIndex(0);
    drop3D(area2_);
    data2_ = {};
    // The build button is not simply enabled: it depends on whether both dates are filled in.
    updateMontar();
    imprimir_->setEnabled(true);
}

void Tgr_medias::imprimirClick() {
    QPrinter printer;
    // Prints the first chart from a fresh spec, with the style buttons as they stand now.
    if (!printing::chart::print(chart1Spec(), printer, QPageLayout::Landscape))
        printing::tellPrintFailure(printer, this);
}

} // namespace reports::fuel
