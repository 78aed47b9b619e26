/*
 * Drives the booking of vehicles for revision: it finds the due services, books them for a day,
 * changes or deletes bookings, and generates and prints the work orders. The due rows live in
 * due_, the services about to be booked in items_ and the booking opened from the book in entry_;
 * the grids only show them. Activating a due row or a booking fills the matching member and opens
 * a panel over the disabled pages. After a successful write the panel closes and dat1Exit reads
 * the book again. Processing waits for two valid dates, generating and printing orders for a valid
 * report date.
 */
#include "followup/service_scheduling/dvo_agendamento.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "followup/service_scheduling/qr_agendamento.h"
#include "followup/shared/checks.h"
#include "followup/shared/entry_form.h"
#include "printing/report_render.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

#include "printing/report_preview.h"
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace followup {

namespace {

// Read from the session at each use rather than kept, so a call made after a change of company
// works on the new one. The book's rows are the exception: bookCompany_ remembers theirs.
QString company() {
    return generic::cod_empresa;
}

QString km(const QVariant& v) {
    return decimalCell(v, 1);
}

QString kmWithoutThousands(const Fixed& f) {
    return generic::formatFloat(f.toDouble(), 1, false);
}

// An unknown code gives an empty cell instead of the raw code.
QString status(const QString& s) {
    if (s == u"0")
        return QStringLiteral("A DEFINIR");
    if (s == u"A")
        return QStringLiteral("ABERTA");
    if (s == u"F")
        return QStringLiteral("FECHADA");
    return {};
}

// A whole km, with no thousands separator.
QString kmPlain(const QVariant& v) {
    return kmWithoutThousands(Fixed::fromVariant(v));
}

// What the refusals of a record no longer shown call it.
const QString BookingLookedUp = QStringLiteral("o agendamento consultado");
const Qt::Alignment RightAligned = Qt::AlignRight | Qt::AlignVCenter;

// A button of a page or a panel, never the dialog's default.
QPushButton* actionButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, and Enter in a field could then press one;
    // here Enter has to move on through the fields.
    b->setAutoDefault(false);
    return b;
}

// The book grid's columns, in the order of its query.
enum Book { BCar, BChassi, BCarroc, BSer, BDes, BTet, BAtu, BExc, BDat, BSit, BOse, BNum };

void preview(const printing::report::PageModel& model, QWidget* parent) {
    // The pointer destroys the preview as soon as its modal run ends. Left to its parent alone,
    // each preview would stay in memory as long as the dialog does.
    std::unique_ptr<printing::report::ReportPreview> d(
        printing::report::createPreview(model, parent));
    dialogs::execModal(d.get());
}

} // namespace

// The builders run before the guard and the Enter rules are set up, because those take pointers
// that only the builders fill in. A new page or panel has to be built before it is named there.
TT_dvo_agendamento::TT_dvo_agendamento(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Agendamento de Veículos para Revisão"));
    // This replaces the whole set of window flags, so the title bar has a close button but none to
    // minimise or maximise, and the window stays above the others.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    resize(980, 620);
    auto* layout = new QVBoxLayout(this);
    companies_ = new CompanyCombo(this);
    layout->addWidget(companies_);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(paginas_);
    paginas_->addTab(buildProcessingPage(), QStringLiteral("Processamento"));
    paginas_->addTab(buildResultPage(), QStringLiteral("Resultado"));
    paginas_->addTab(buildReportsPage(), QStringLiteral("Relatórios"));

    // ---- panels over the pages
    buildBookingPanel();
    buildBookedPanel();
    buildCalendarPanel();
    // The pages choose what is processed, listed and printed: the bookings are the values.
    formrules::guardOf(this).addChoices({paginas_, telaCalendario_});

    // Enter goes through each page's and panel's fields on to its action.
    keyboardrules::setEnterGoesOn(margem11_, {process_});
    keyboardrules::setEnterGoesOn(car9_, {generate_});
    // Either status leads on to the booking button, since only one of the two radios is checked
    // when the clerk presses Enter.
    for (QRadioButton* tp : {tp1_, tp2_})
        keyboardrules::setEnterGoesOn(tp, {bookButton_});
    keyboardrules::setEnterGoesOn(dag_, {reset_});
    keyboardrules::setEnterGoesOn(calDat2_, {calendarPreview_});
}

// ---- "Processamento"
QWidget* TT_dvo_agendamento::buildProcessingPage() {
    // Made without a parent: addTab in the constructor gives the page to the tab widget, which
    // then owns it.
    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    auto* bookingBox = new QGroupBox(QStringLiteral(" Agendamento"), p1);
    auto* ga = new QGridLayout(bookingBox);
    dat1_ = dateField(QStringLiteral("dat1"), bookingBox, true);
    dat2_ = dateField(QStringLiteral("dat2"), bookingBox, true);
    addRow(ga, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(ga, 1, QStringLiteral("Data Final:"), {dat2_});
    v1->addWidget(bookingBox);
    auto* proc = new QGroupBox(QStringLiteral(" Processamento "), p1);
    auto* vp = new QHBoxLayout(proc);
    auto* filter = new QGroupBox(QStringLiteral(" Filtro "), proc);
    auto* gf = new QGridLayout(filter);
    car1_ = freeCodeField(QStringLiteral("car1"), 8, filter);
    car2_ = freeCodeField(QStringLiteral("car2"), 8, filter);
    ser1_ = textField(QStringLiteral("ser1"), 3, filter);
    ser2_ = textField(QStringLiteral("ser2"), 3, filter);
    addRow(gf, 0, QStringLiteral("Veículo Inicial:"), {car1_});
    addRow(gf, 1, QStringLiteral("Veículo Final:"), {car2_});
    addRow(gf, 2, QStringLiteral("Serviço Inicial:"), {ser1_});
    addRow(gf, 3, QStringLiteral("Serviço Final:"), {ser2_});
    vp->addWidget(filter);
    QButtonGroup* tipo = nullptr;
    QGroupBox* tipos = radioBox(proc, QStringLiteral(" Tipo "),
                                {{QStringLiteral("s1"), QStringLiteral("Serviço Normal")},
                                 {QStringLiteral("s2"), QStringLiteral("Revisão")},
                                 {QStringLiteral("s3"), QStringLiteral("Tarefa de Revisão")},
                                 {QStringLiteral("s4"), QStringLiteral("Todos")}},
                                tipo);
    // Button 1 is checked and 0, 2 and 3 are disabled, so the type is fixed. The group pointer is
    // local and processarClick does not read the choice.
    tipo->button(1)->setChecked(true);
    for (int i : {0, 2, 3})
        tipo->button(i)->setEnabled(false);
    vp->addWidget(tipos);
    auto* margin = new QGroupBox(QStringLiteral(" Margem "), proc);
    auto* gm = new QGridLayout(margin);
    margem1_ = new QRadioButton(QStringLiteral("Km"), margin);
    margem1_->setObjectName(QStringLiteral("margem1"));
    // With the percentage radio disabled below, a click cannot take the choice away from km, and
    // the margin used is the one in margem11_.
    margem1_->setChecked(true);
    margem2_ = new QRadioButton(QStringLiteral("Percentual"), margin);
    margem2_->setObjectName(QStringLiteral("margem2"));
    margem2_->setEnabled(false);
    margem11_ = new TCurrencyEdit(margin);
    margem11_->setObjectName(QStringLiteral("margem11"));
    margem11_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    margem11_->setMaxLength(8);
    margem12_ = new TCurrencyEdit(margin);
    margem12_->setObjectName(QStringLiteral("margem12"));
    margem12_->setEnabled(false);
    gm->addWidget(margem1_, 0, 0);
    gm->addWidget(margem11_, 0, 1);
    gm->addWidget(margem2_, 1, 0);
    gm->addWidget(margem12_, 1, 1);
    vp->addWidget(margin);
    v1->addWidget(proc);
    status_ = new QProgressBar(p1);
    status_->setObjectName(QStringLiteral("status"));
    v1->addWidget(status_);
    process_ = new QPushButton(QStringLiteral("&Processar"), p1);
    process_->setObjectName(QStringLiteral("processar"));
    // Enabled by dat1Exit once both dates are valid, and disabled again by it as soon as one is
    // not.
    process_->setEnabled(false);
    v1->addWidget(process_);
    v1->addStretch();

    // Both dates share one handler, which reads the two fields itself, so it does not matter which
    // one was left.
    for (TDataEdit* e : {dat1_, dat2_})
        connect(e, &EditControl::exited, this, db::handled(this, [this] { dat1Exit(); }));
    connect(margem1_, &QRadioButton::clicked, this, [this] { margemClick(); });
    connect(margem2_, &QRadioButton::clicked, this, [this] { margemClick(); });
    connect(process_, &QPushButton::clicked, this, db::handled(this, [this] { processarClick(); }));
    return p1;
}

// ---- "Resultado"
QWidget* TT_dvo_agendamento::buildResultPage() {
    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    auto* split = new QSplitter(Qt::Vertical, p2);
    auto* gv = new QGroupBox(QStringLiteral(" Vencidas "), split);
    auto* lv = new QVBoxLayout(gv);
    // These nine columns must keep the order in which showDue fills a row. Chassis and body make
    // are passed empty there, and the last column, without a heading, carries the "*" of a booked
    // row.
    vencidasGrid_ = new ui::RowsGrid(QStringLiteral("vencidas"),
                                     {{QStringLiteral("VEÍCULO")},
                                      {QStringLiteral("CHASSI")},
                                      {QStringLiteral("CARROCERIA")},
                                      {QStringLiteral("COD")},
                                      {QStringLiteral("SERVIÇO")},
                                      {QStringLiteral("TETO"), kmPlain, RightAligned},
                                      {QStringLiteral("ATUAL"), kmPlain, RightAligned},
                                      {QStringLiteral("EXCESSO"), kmPlain, RightAligned},
                                      {QString()}},
                                     gv, ui::FetchedRows);
    lv->addWidget(vencidasGrid_);
    auto* gb = new QGroupBox(QStringLiteral(" Agendadas "), split);
    auto* lb = new QVBoxLayout(gb);
    periodo_ = new QComboBox(gb);
    periodo_->setObjectName(QStringLiteral("periodo"));
    periodo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lb->addWidget(periodo_);
    // Headings are given for the first ten columns of the query only. The last two, BOse and BNum,
    // are still read from the current row by DBGrid1DblClick, so the query must keep them.
    book_ = new ui::RowsGrid(
        QStringLiteral("DBGrid1"),
        {{QStringLiteral("VEÍCULO")},
         {QStringLiteral("CHASSI")},
         {QStringLiteral("CARROC")},
         {QStringLiteral("COD")},
         {QStringLiteral("SERVIÇO")},
         {QStringLiteral("TETO"), km, RightAligned},
         {QStringLiteral("ATUAL"), km, RightAligned},
         {QStringLiteral("EXCESSO"), km, RightAligned},
         {QStringLiteral("DATA"), dateCell},
         {QStringLiteral("SITUAÇÃO"), [](const QVariant& v) { return status(db::toText(v)); }}},
        gb, ui::FetchedRows);
    lb->addWidget(book_);
    v2->addWidget(split);

    // Enter on a due row books it, as a double click does.
    vencidasGrid_->activateOnEnter();
    // activated fires only on the clerk's own choice. A signal for each index change would also
    // fire while dat1Exit refills this combo, and call it again from inside itself.
    connect(periodo_, QOverload<int>::of(&QComboBox::activated), this,
            db::handled(this, [this] { dat1Exit(true); }));
    connect(vencidasGrid_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, [this] { vencidasDblClick(vencidasGrid_->currentIndex().row()); }));
    connect(book_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, [this] { DBGrid1DblClick(); }));
    return p2;
}

// ---- "Relatórios"
QWidget* TT_dvo_agendamento::buildReportsPage() {
    auto* p3 = new QWidget;
    auto* v3 = new QVBoxLayout(p3);
    auto* gr = new QGroupBox(QStringLiteral(" Agendamento"), p3);
    auto* grl = new QGridLayout(gr);
    datRel_ = dateField(QStringLiteral("dat_rel"), gr, true);
    car9_ = freeCodeField(QStringLiteral("car9"), 8, gr);
    addRow(grl, 0, QStringLiteral("Data:"), {datRel_});
    addRow(grl, 1, QStringLiteral("Veículo:"), {car9_});
    generate_ = actionButton(QStringLiteral("&Gerar O/S"), QStringLiteral("gerar"), gr);
    print_ = actionButton(QStringLiteral("&Imprimir O/S"), QStringLiteral("Imprimir"), gr);
    auto* verso = actionButton(QStringLiteral("V&erso da O/S"), QStringLiteral("BitBtn1"), gr);
    auto* calendario =
        actionButton(QStringLiteral("Calendário de Agendamento"), QStringLiteral("BitBtn2"), gr);
    // Both wait for dat_relExit to find a valid date. The back of the sheet and the calendar do
    // not use that date, so their buttons stay enabled.
    generate_->setEnabled(false);
    print_->setEnabled(false);
    grl->addWidget(generate_, 0, 2);
    grl->addWidget(print_, 1, 2);
    grl->addWidget(verso, 0, 3);
    grl->addWidget(calendario, 1, 3);
    v3->addWidget(gr);
    dia_ = new ui::RowsGrid(QStringLiteral("DBGrid2"),
                            QStringList{QStringLiteral("CARRO"), QStringLiteral("COD"),
                                        QStringLiteral("SERVIÇO"), QStringLiteral("O/S")},
                            p3, ui::FetchedRows);
    v3->addWidget(dia_);

    // Leaving the date lists that day's bookings. The vehicle field has no such handler: it
    // narrows generating and printing, not the grid.
    connect(datRel_, &EditControl::exited, this, db::handled(this, [this] { dat_relExit(); }));
    connect(generate_, &QPushButton::clicked, this, db::handled(this, [this] { gerarClick(); }));
    connect(print_, &QPushButton::clicked, this, db::handled(this, [this] { ImprimirClick(); }));
    connect(verso, &QPushButton::clicked, this, db::handled(this, [this] { BitBtn1Click(); }));
    connect(calendario, &QPushButton::clicked, this, db::handled(this, [this] { BitBtn2Click(); }));
    return p3;
}

// "AGENDAMENTO DE VEÍCULO"
void TT_dvo_agendamento::buildBookingPanel() {
    agendar_ = panel(QStringLiteral("agendar"), QStringLiteral("AGENDAMENTO DE VEÍCULO"));
    // The cast relies on panel() having installed a QGridLayout. Row 0 there holds the title and
    // the X, so the contents start at row 1.
    auto* la = static_cast<QGridLayout*>(agendar_->layout());
    ag1_ = new QLabel(agendar_);
    ag1_->setObjectName(QStringLiteral("ag1"));
    la->addWidget(ag1_, 1, 0, 1, 2);
    dat0_ = dateField(QStringLiteral("dat0"), agendar_, true);
    la->addWidget(dat0_, 2, 0);
    tp1_ = new QRadioButton(QStringLiteral("A definir"), agendar_);
    tp1_->setObjectName(QStringLiteral("tp1"));
    tp2_ = new QRadioButton(QStringLiteral("Aberta"), agendar_);
    tp2_->setObjectName(QStringLiteral("tp2"));
    // "Aberta" is only the initial choice: vencidasDblClick sets the date again when it opens the
    // panel but not these radios.
    tp2_->setChecked(true);
    auto* tps = new QHBoxLayout;
    tps->addWidget(tp1_);
    tps->addWidget(tp2_);
    la->addLayout(tps, 2, 1);
    agregados_ = new ui::RowsGrid(QStringLiteral("agregados"),
                                  {{QStringLiteral("SER")},
                                   {QStringLiteral("DESCRIÇÃO")},
                                   {QStringLiteral("KM"), kmPlain, RightAligned},
                                   {QStringLiteral("COD"), kmPlain, RightAligned}},
                                  agendar_, ui::FetchedRows);
    la->addWidget(agregados_, 3, 0, 1, 2);
    bookButton_ = actionButton(QStringLiteral("Agendar"), QStringLiteral("b_agendar"), agendar_);
    la->addWidget(bookButton_, 4, 1);

    // Activating a service takes it off the list to be booked, after a confirmation; it does not
    // book it.
    connect(agregados_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, [this] { agregadosDblClick(agregados_->currentIndex().row()); }));
    connect(bookButton_, &QPushButton::clicked, this,
            db::handled(this, [this] { b_agendarClick(); }));
}

// "VEÍCULO AGENDADO"
void TT_dvo_agendamento::buildBookedPanel() {
    agendados_ = panel(QStringLiteral("agendados"), QStringLiteral("VEÍCULO AGENDADO"));
    auto* ld = static_cast<QGridLayout*>(agendados_->layout());
    ag2_ = new QLabel(agendados_);
    ag2_->setObjectName(QStringLiteral("ag2"));
    ld->addWidget(ag2_, 1, 0, 1, 2);
    t1_ = new QRadioButton(QStringLiteral("A definir"), agendados_);
    t1_->setObjectName(QStringLiteral("t1"));
    t2_ = new QRadioButton(QStringLiteral("Aberta"), agendados_);
    t2_->setObjectName(QStringLiteral("t2"));
    // "Fechada" is offered only for an existing booking; the panel for new ones has just the first
    // two.
    t3_ = new QRadioButton(QStringLiteral("Fechada"), agendados_);
    t3_->setObjectName(QStringLiteral("t3"));
    auto* ts = new QHBoxLayout;
    for (QRadioButton* t : {t1_, t2_, t3_})
        ts->addWidget(t);
    ld->addLayout(ts, 2, 0, 1, 2);
    dag_ = dateField(QStringLiteral("dag"), agendados_, true);
    ld->addWidget(new QLabel(QStringLiteral("Novo Agendamento:"), agendados_), 3, 0);
    ld->addWidget(dag_, 3, 1);
    remove_ = actionButton(QStringLiteral("&Excluir"), QStringLiteral("Excluir"), agendados_);
    reset_ = actionButton(QStringLiteral("Redefinir"), QStringLiteral("b_redefinir"), agendados_);
    ld->addWidget(remove_, 4, 0);
    ld->addWidget(reset_, 4, 1);

    // The booking opened from the book is the record loaded: its keys are no fields.
    formrules::TypedGuard& typed = formrules::guardOf(this);
    // A function rather than a fixed list, because entry_ is filled anew each time a booking is
    // opened and the guard has to get the keys of the current one.
    typed.keysShownBy([this] {
        return QStringList{dateKey(entry_.day), entry_.vehicle.trimmed(), entry_.service.trimmed()};
    });
    typed.setRecordName(BookingLookedUp);
    // The guard is given the handlers of both buttons, so neither has a clicked connection of its
    // own here. Adding one would run the action outside the guard.
    typed.actsOnLoaded(reset_, KeyAction::Alteration,
                       db::handled(this, [this] { b_redefinirClick(); }));
    typed.actsOnLoaded(remove_, KeyAction::Deletion, db::handled(this, [this] { ExcluirClick(); }));
}

// "IMPRESSÃO DO CALENDÁRIO DE AGENDAMENTO"
void TT_dvo_agendamento::buildCalendarPanel() {
    telaCalendario_ = panel(QStringLiteral("tela_calendario"),
                            QStringLiteral("IMPRESSÃO DO CALENDÁRIO DE AGENDAMENTO"));
    auto* lc = static_cast<QGridLayout*>(telaCalendario_->layout());
    // The calendar has its own period, independent of the dates on the processing page.
    calDat1_ = dateField(QStringLiteral("cal_dat1"), telaCalendario_, true);
    calDat2_ = dateField(QStringLiteral("cal_dat2"), telaCalendario_, true);
    addRow(lc, 1, QStringLiteral("Data:"), {calDat1_});
    addRow(lc, 2, QStringLiteral("Data:"), {calDat2_});
    calendarPreview_ =
        actionButton(QStringLiteral("&Visualizar"), QStringLiteral("bot_vis"), telaCalendario_);
    auto* botImp =
        actionButton(QStringLiteral("&Imprimir"), QStringLiteral("bot_imp"), telaCalendario_);
    lc->addWidget(calendarPreview_, 3, 0);
    lc->addWidget(botImp, 3, 1);

    connect(calendarPreview_, &QPushButton::clicked, this,
            db::handled(this, [this] { bot_visClick(true); }));
    connect(botImp, &QPushButton::clicked, this,
            db::handled(this, [this] { bot_visClick(false); }));
}

QWidget* TT_dvo_agendamento::panel(const QString& name, const QString& title) {
    // A child of the dialog and not of a page, so that it stays usable while showPanel has the
    // pages disabled.
    auto* p = new QGroupBox(this);
    p->setObjectName(name);
    // The panel lies over the pages, which would show through between its fields if it did not
    // paint its own background.
    p->setAutoFillBackground(true);
    auto* g = new QGridLayout(p);
    auto* t = new QLabel(title, p);
    t->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(t, 0, 0);
    auto* x = new QPushButton(QStringLiteral("X"), p);
    // The name comes from the panel's, so "agendar" gets "agendar_X" and the three close buttons
    // can be told apart.
    x->setObjectName(name + QStringLiteral("_X"));
    x->setFlat(true);
    g->addWidget(x, 0, 1, Qt::AlignRight);
    // A booking typed and not made goes only when the clerk lets it go.
    connect(x, &QPushButton::clicked, this, [this, p] {
        // Only this panel's own fields are asked about; when the clerk decides to keep them, the
        // panel stays open as it is.
        if (formrules::guardOf(this).mayLose(formrules::valueFields(p)))
            closePanel();
    });
    keyboardrules::setPanelClose(p, x);
    p->resize(520, 360);
    p->hide();
    return p;
}

// The combo and the pages are disabled first, so that the company, the due rows and the book
// cannot be changed by the clerk under an open panel that refers to them.
void TT_dvo_agendamento::showPanel(QWidget* p) {
    companies_->setEnabled(false);
    paginas_->setEnabled(false);
    // Centred from the dialog's size at this moment: at the initial 980 by 620, a panel of 520 by
    // 360 goes to (230, 130). Resizing the dialog later does not move it.
    p->move((width() - p->width()) / 2, (height() - p->height()) / 2);
    p->show();
    p->raise();
}

// Hides all three without asking which one is open, so every way out can use it, and gives back
// what showPanel disabled.
void TT_dvo_agendamento::closePanel() {
    for (QWidget* p : {agendar_, agendados_, telaCalendario_})
        p->hide();
    companies_->setEnabled(true);
    paginas_->setEnabled(true);
}

// Runs at each show and not just at construction, so a dialog that is closed and shown again picks
// up the current ceiling mode before anything is processed.
void TT_dvo_agendamento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    db::runHandled([this] { FormActivate(); }, this);
}

// processarClick depends on this value: it passes ceilingMode_ on without loading it.
void TT_dvo_agendamento::FormActivate() {
    ceilingMode_ = maintenance::loadCeilingMode(db_);
}

// ---- period and book

void TT_dvo_agendamento::dat1Exit(bool fromPeriod) {
    // The old rows go and processing is disabled before the dates are looked at, so a missing or
    // invalid date leaves no book from an earlier period on show.
    book_->close();
    process_->setEnabled(false);
    const QDate d1 = dateOf(dat1_), d2 = dateOf(dat2_);
    if (!d1.isValid() || !d2.isValid())
        return;
    // The list of days is rebuilt only when the dates may have changed. Rebuilding it after a
    // choice in the combo itself would throw that choice back to the first entry.
    if (!fromPeriod) {
        periodo_->clear();
        periodo_->addItem(QStringLiteral("<todo o período>"));
        // Each day travels as the item's data, so it need not be parsed back from its text. From
        // the 1st to the 3rd the combo has four entries; with the end before the start it has only
        // the first.
        for (QDate d = d1; d <= d2; d = d.addDays(1))
            periodo_->addItem(d.toString(generic::formato_data), d);
        periodo_->setCurrentIndex(0);
    }
    process_->setEnabled(true);
    QDate de = d1, ate = d2;
    // Entry 0 stands for the whole period and carries no date. Any later one narrows both ends to
    // its day: choosing the 2nd lists from the 2nd to the 2nd.
    if (periodo_->currentIndex() > 0)
        de = ate = periodo_->currentData().toDate();
    // Kept beside the rows it was used for, since DBGrid1DblClick must tell the guard which
    // company the opened booking was read under.
    bookCompany_ = company();
    book_->open(db_, bookingsList(bookCompany_, de, ate));
}

// Both amounts go back to zero when the kind of margin is clicked, so a figure typed as km is
// never carried over as a percentage.
void TT_dvo_agendamento::margemClick() {
    margem11_->setValue(Fixed());
    margem12_->setValue(Fixed());
    margem11_->setEnabled(margem1_->isChecked());
    margem12_->setEnabled(margem2_->isChecked());
}

// ---- due processing and booking

void TT_dvo_agendamento::processarClick() {
    // The grid is emptied before the search, so the rows of the previous run are not on show while
    // the new ones are being found.
    due_.clear();
    showDue();
    // The text filters are passed as typed. The margin counts only while km is the chosen kind;
    // otherwise it is zero.
    DueFilter f{car1_->text(), car2_->text(), ser1_->text(), ser2_->text(),
                margem1_->isChecked() ? margem11_->value() : Fixed()};
    due_ = findDueRevisions(db_, company(), ceilingMode_, f, [this](int done, int total) {
        status_->setMaximum(total);
        status_->setValue(done);
        // Lets the progress bar repaint during the search. User input is held back, because a
        // click on "&Processar" here would start a second run inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    showDue();
    // The page is switched before the focus is set, since a grid on a hidden tab cannot take the
    // keyboard yet.
    paginas_->setCurrentIndex(1);
    // The keyboard on the due rows, where Enter books the current one.
    if (!due_.isEmpty())
        vencidasGrid_->setCurrentRow(0);
    vencidasGrid_->setFocus();
}

// Rows are appended in the order of due_, so a grid row number is also an index into it;
// vencidasDblClick depends on that. Sorting or filtering the rows here would open the wrong
// vehicle.
void TT_dvo_agendamento::showDue() {
    db::Rows rows;
    for (const DueRevision& v : std::as_const(due_))
        rows.append({v.vehicle, QString(), QString(), v.service, v.description,
                     v.ceiling.toVariant(), v.current.toVariant(), v.excess().toVariant(),
                     v.booked ? QStringLiteral("*") : QString()});
    vencidasGrid_->rowsModel()->setRows(rows);
}

// The same correspondence holds between this grid and items_, and agregadosDblClick removes by it.
void TT_dvo_agendamento::showItems() {
    db::Rows rows;
    for (const BookingItem& i : std::as_const(items_))
        rows.append({i.service, i.description, i.current.toVariant(), i.ceiling.toVariant()});
    agregados_->rowsModel()->setRows(rows);
}

void TT_dvo_agendamento::vencidasDblClick(int row) {
    // The whole due list goes along with the row, because the vehicle's other due services are
    // offered together with the one clicked.
    items_ = dueItemsOfVehicle(db_, company(), due_, row, Clock::today());
    // Shown even when the list came back empty, so the services of an earlier vehicle do not
    // linger in the panel's grid.
    showItems();
    if (items_.isEmpty())
        return;
    // b_agendarClick takes the vehicle from this row of due_, so it must be set before the panel
    // opens. The list cannot be processed anew meanwhile, as its page is disabled.
    currentRow_ = row;
    ag1_->setText(QStringLiteral("Veículo: ") + due_.at(row).vehicle);
    // Today is just a starting value; the day booked is whatever the field holds when the button
    // is pressed.
    formrules::guardOf(this).propose({dat0_}, [this] { dat0_->setText(dateText(Clock::today())); });
    showPanel(agendar_);
    dat0_->setFocus();
}

void TT_dvo_agendamento::agregadosDblClick(int row) {
    // The row is -1 when the grid has no current one, hence the lower bound.
    if (row < 0 || row >= items_.size() || items_.at(row).service.trimmed().isEmpty())
        return;
    if (!dialogs::okCancel(QStringLiteral("Confirme a retirada desse Item..."), this))
        return;
    // Only the panel's list gets shorter: the due row remains in due_, unmarked, and can be booked
    // later.
    items_.removeAt(row);
    showItems();
}

void TT_dvo_agendamento::b_agendarClick() {
    // The clerk may have taken every service off the list; then there is nothing to book and the
    // panel stays open.
    if (items_.isEmpty())
        return;
    const QDate day = dateOf(dat0_);
    if (!day.isValid()) {
        dialogs::error(invalidDate(dat0_->text()), this);
        return;
    }
    // The margin recorded is the one in the field now, not a copy kept from the processing run.
    Booking a{day, due_.at(currentRow_).vehicle,
              tp1_->isChecked() ? QStringLiteral("0") : QStringLiteral("A"), margem11_->value(),
              items_};
    // On a refusal the panel stays open with its date and services, so the clerk can choose
    // another day and try again.
    if (const std::optional<Refusal> recusa = book(db_, company(), a)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    // dueRow leads from a service back to its due row: services with 4 and 7 mark due_[4] and
    // due_[7]. The bounds pass over a service that came from no due row. Services taken off the
    // panel are no longer in items_ and get no mark.
    for (const BookingItem& i : std::as_const(items_))
        if (i.dueRow >= 0 && i.dueRow < due_.size())
            due_[i.dueRow].booked = true;
    formrules::guardOf(this).written();
    showDue();
    closePanel();
    // The new booking appears only through this new reading of the book; nothing is added to the
    // grid by hand.
    dat1Exit();
}

void TT_dvo_agendamento::DBGrid1DblClick() {
    // A closed book or one without a current row has nothing to open, and entry_ then keeps its
    // earlier contents.
    if (!book_->isOpen() || !book_->current(BCar).isValid())
        return;
    entry_.day = db::toDate(book_->current(BDat));
    entry_.vehicle = db::toText(book_->current(BCar));
    entry_.service = db::toText(book_->current(BSer));
    entry_.status = db::toText(book_->current(BSit));
    // Any value other than "N" counts as converted, an empty one included, so a doubtful booking
    // is shown but can be neither redefined nor deleted.
    entry_.converted = db::toText(book_->current(BOse)) != u"N";
    // Zero means no order number yet, and the label then leaves the place after "O/S:" blank.
    const qint64 numero = db::toInteger(book_->current(BNum));
    ag2_->setText(QStringLiteral("Agendado para: ") + dateText(entry_.day) +
                  QStringLiteral("\r\nVeículo: ") + entry_.vehicle +
                  QStringLiteral("\r\nServiço: ") + entry_.service + QStringLiteral("\r\nO/S: ") +
                  (numero != 0 ? QString::number(numero) : QString()));
    t1_->setChecked(entry_.status == u"0");
    t2_->setChecked(entry_.status == u"A");
    t3_->setChecked(entry_.status == u"F");
    // Starts from the day already booked, so the clerk types a date only to move the booking.
    dag_->setText(dateText(entry_.day));
    remove_->setEnabled(!entry_.converted);
    reset_->setEnabled(!entry_.converted);
    // Must come after entry_ is filled, because the keys the guard asks for are read from it.
    formrules::guardOf(this).recordShown(bookCompany_);
    showPanel(agendados_);
}

void TT_dvo_agendamento::b_redefinirClick() {
    const QDate newDate = dateOf(dag_);
    // Checked before anything is written; the panel stays open with the text as typed, so it can
    // be corrected.
    if (!newDate.isValid()) {
        dialogs::error(invalidDate(dag_->text()), this);
        return;
    }
    // With none of the three checked the booking keeps the status it was opened with.
    const QString sit = t1_->isChecked()   ? QStringLiteral("0")
                        : t2_->isChecked() ? QStringLiteral("A")
                        : t3_->isChecked() ? QStringLiteral("F")
                                           : entry_.status;
    // entry_ identifies the booking as it was opened, while the new date and status go separately,
    // so the old day can still be found.
    if (const std::optional<Refusal> recusa = reschedule(db_, company(), entry_, newDate, sit)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    formrules::guardOf(this).written();
    closePanel();
    dat1Exit();
}

void TT_dvo_agendamento::ExcluirClick() {
    if (const std::optional<Refusal> recusa = deleteBooking(db_, company(), entry_)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    formrules::guardOf(this).written();
    // The "*" goes as well, so the due row no longer looks booked. The book's codes are trimmed
    // for the comparison because a stored code may be padded and would then match no due row.
    // Several due rows may match, so the loop does not stop at the first.
    for (DueRevision& v : due_)
        if (v.vehicle == entry_.vehicle.trimmed() && v.service == entry_.service.trimmed())
            v.booked = false;
    showDue();
    closePanel();
    dat1Exit();
}

// ---- "Relatórios"

void TT_dvo_agendamento::dat_relExit() {
    const QDate day = dateOf(datRel_);
    // Set in both directions: clearing the date after a valid one disables the two buttons again.
    generate_->setEnabled(day.isValid());
    print_->setEnabled(day.isValid());
    // Closed before the date is judged, so an invalid one leaves no bookings of another day on
    // show.
    dia_->close();
    if (!day.isValid())
        return;
    dia_->open(db_, dayBookingsList(company(), day));
}

void TT_dvo_agendamento::gerarClick() {
    if (!generic::confirma_operacao(generic::Processamento))
        return;
    // Looks at the day's rows as listed, without the vehicle filter; car9_ narrows only the
    // generation itself.
    if (dia_->rowCount() == 0)
        return;
    // The generation runs while the argument is being built, so the message appears once it has
    // finished and tells its result.
    dialogs::information(
        generationMessage(generateOrders(db_, company(), dateOf(datRel_), car9_->text())), this);
    // The O/S column gets the new numbers only by running the same list again.
    dia_->reopen(db_);
}

void TT_dvo_agendamento::ImprimirClick() {
    const QDate day = dateOf(datRel_);
    // The sheet prints from the session's scratch copy, so this has to fill it before the report
    // is built; in the other order the report would show the rows of an earlier preparation. The
    // progress goes to the bar on the processing page.
    Preparar_Impressao(db_, company(), day, car9_->text(), [this](int done, int total) {
        status_->setMaximum(total);
        status_->setValue(done);
    });
    // Day and vehicle must be the ones just prepared, as the report selects by them from the
    // scratch copy.
    preview(Tqr_agendamento(db_, company(), day, car9_->text()), this);
}

void TT_dvo_agendamento::BitBtn1Click() {
    // The back of the sheet takes neither day, vehicle nor database, so it can be printed at any
    // time, with no preview first.
    printing::report::printDirect(Tqr_agendamento2(), this);
}

void TT_dvo_agendamento::BitBtn2Click() {
    // Both dates are blanked at each opening, so a calendar is not printed by mistake for the
    // period asked for last time.
    calDat1_->setText(QString());
    calDat2_->setText(QString());
    showPanel(telaCalendario_);
    calDat1_->setFocus();
}

void TT_dvo_agendamento::bot_visClick(bool visualizar) {
    const QDate d1 = dateOf(calDat1_), d2 = dateOf(calDat2_);
    // Without two valid dates nothing happens and the panel stays open for them to be completed.
    if (!d1.isValid() || !d2.isValid())
        return;
    // One model serves both buttons, so what is printed is built just as what is previewed. The
    // panel is not closed afterwards, and the clerk can preview and then print the same period.
    const auto model = Tqr_calendario(db_, company(), d1, d2);
    if (visualizar)
        preview(model, this);
    else
        printing::report::printWithDialog(model, this);
}

} // namespace followup
