/*
 * Lets the user open, fill, close and print a work order on one form. Leaving the number field
 * settles what the form holds: oseExit() loads a stored order, accepts a typed number or proposes
 * one. The lines live in order_ and are redrawn by showLines(), while header values stay in their
 * fields until headerOfForm() gathers them for an opening or a closing. The hidden label situacao_
 * holds the stored status; empty, it means a new order, and the handlers test it before they
 * write. LimparClick() returns the form to its empty state after an opening, a closing or a print.
 */
#include "maintenance/work_orders/dig_serv2a.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/system_parameters.h"
#include "lookups/caller_table.h"
#include "lookups/con_func.h"
#include "lookups/con_linh.h"
#include "lookups/con_tanque.h"
#include "lookups/tanks_pumps.h"
#include "maintenance/catalogues/catalogues.h"
#include "maintenance/catalogues/classification_forms.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/shared/order_fields.h"
#include "maintenance/shared/work_order_print.h"
#include "maintenance/work_orders/con_os.h"
#include "printing/report_render.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

#include "printing/report_preview.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// One picker for all forms, created empty on first use, so setComplaintPicker() can be called at
// any point of the start-up. While it is empty carExit() keeps the button of the complaints off
// and bt_associarClick() returns at once.
ComplaintPicker& picker() {
    static ComplaintPicker s;
    return s;
}

using fields::code;
using registry::parts::named;

QLabel* panel(QWidget* parent, const QString& name) {
    return registry::parts::panel(name, parent);
}

// With a hint the result is a look-up button and `caption` is not used; without one it is a plain
// button with that caption.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QString& hint = {}) {
    if (!hint.isEmpty())
        return registry::parts::searchButton(name, hint, parent);
    return named(new QPushButton(caption, parent), name);
}

using fields::blank;
using fields::dateAndTime;
using fields::firstMissing;
using fields::fitWidth;
using fields::orderTypeCombo;

const QString SavedMark = QStringLiteral("   .");
const QString AlreadyEntered = QStringLiteral("Código já lançado nesta Ordem de Serviço");

// The text is for a column of the grids only. Decisions about a line go by its `saved` flag, never
// by this mark.
QString savedMark(bool saved) {
    return saved ? SavedMark : QStringLiteral(" ");
}

// The height that shows the titles and `rows` rows of a grid.
int gridHeight(ui::RowsGrid* grid, int rows) {
    // The title row is measured by its size hint, since the grid need not be laid out yet, and the
    // frame counts at top and bottom. With titles of 24, rows of 20 and a frame of 1, five rows
    // need 24 + 100 + 2 = 126.
    return grid->horizontalHeader()->sizeHint().height() +
           rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth();
}

// A row of a panel: its caption, a code field, the button that looks it up and the description
// (over `span` columns).
void codeRow(QGridLayout* grid, int row, const QString& caption, QWidget* code, QWidget* find,
             QWidget* description, int span = 1) {
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    grid->addWidget(code, row, 1);
    grid->addWidget(find, row, 2);
    grid->addWidget(description, row, 3, 1, span);
}

// The fields of `rows` rows of a panel right of its first ones ("Data Final:"), under the
// description of its first row: a grid of their own, so that each caption stands beside its field
// whatever room the description takes.
QGridLayout* rightOf(QGridLayout* grid, int row, int rows) {
    // The inner grid covers columns 3 to 5 of the outer one. Its own column 3 holds nothing and
    // takes all spare width, which keeps caption, date and hour together at the left.
    auto* right = new QGridLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setColumnStretch(3, 1);
    grid->addLayout(right, row, 3, rows, 3);
    return right;
}

// A tab of lines: a panel of fields over the grid of lines.
struct LinesTab {
    QWidget* page;
    QVBoxLayout* layout;
    QGroupBox* box;
    QGridLayout* fields;
};

// First half of building a tab: the caller fills t.fields and then calls addLinesTab(), which puts
// the grid under the box and only then adds the page to the tabs.
LinesTab linesTab(QTabWidget* tabs, const QString& boxName) {
    LinesTab t;
    t.page = new QWidget(tabs);
    t.layout = new QVBoxLayout(t.page);
    t.box = named(new QGroupBox(t.page), boxName);
    t.fields = new QGridLayout(t.box);
    t.layout->addWidget(t.box);
    return t;
}

// The stretch of 1 gives the grid the height the box of fields does not need. The page gets its
// tab number here, so the order of these calls is the order of the tabs.
void addLinesTab(QTabWidget* tabs, const LinesTab& t, ui::RowsGrid* lines, const QString& title) {
    t.layout->addWidget(lines, 1);
    tabs->addTab(t.page, title);
}

QString orderCaption(qint64 number) {
    return QStringLiteral("Ordem de Serviço ") + QString::number(number);
}

// The lines not stored yet, as text: what a close or another order would lose.
QString unsavedLines(const WorkOrder& o) {
    // Only lines without the `saved` flag count, since the others are in the database already: an
    // order whose lines are all stored gives an empty text. Adding or removing a waiting line
    // changes the text.
    QStringList rows;
    for (const WorkOrderDefect& d : o.defects)
        if (!d.saved)
            rows << d.D_SET + d.D_GRU + d.D_DES + d.D_NAT + QString::number(d.D_DEF);
    for (const WorkOrderService& s : o.services)
        if (!s.saved)
            rows << s.E_SER + dateAndTime(s.E_DIN, s.E_HIN) + dateAndTime(s.E_DFI, s.E_HFI);
    for (const WorkOrderExecutor& x : o.executors)
        if (!x.saved)
            rows << x.X_SER + x.X_EXE + dateAndTime(x.X_DIN, x.X_HIN) +
                        dateAndTime(x.X_DFI, x.X_HFI);
    return rows.join(u'\n');
}

// An hour left blank takes the hour of now.
void hourNowOnExit(QWidget* form, THoraEdit* h) {
    QObject::connect(h, &EditControl::exited, form, db::handled(form, [h] {
                         if (blank(h->text()))
                             h->setText(fields::hourMinuteNow());
                     }));
}

} // namespace

// Replaces the picker for every form of this class. A form that already shows a vehicle turns its
// button on only at the next carExit().
void setComplaintPicker(ComplaintPicker s) {
    picker() = std::move(s);
}

// The order of the steps matters. The panels are built first and joined afterwards, since some
// handlers reach from one panel to another; the parameters are read before they are applied;
// LimparClick() needs every field and button to exist; and reservePanelRoom() comes last because
// it measures the finished layout.
TT_dig_serv2a::TT_dig_serv2a(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Ordem de Serviço"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    companies_ = named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(companies_);

    body_ = named(new QWidget(this), QStringLiteral("corpo"));
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* topRow = new QHBoxLayout;
    bodyLayout->addLayout(topRow);
    topRow->addWidget(buildIdentificationPanel());
    topRow->addWidget(buildReferencePanel(), 1);
    topRow->addWidget(buildRefillPanel());

    // The three tabs of lines.
    paginas_ = named(new QTabWidget(body_), QStringLiteral("Paginas"));
    bodyLayout->addWidget(paginas_, 1);
    // These calls number the tabs: 0 defects, 1 services, 2 executors. adjustAddButton(),
    // applyParameters(), IncluirClick() and removeLine() all go by these numbers, so a tab put in
    // between would shift them.
    buildDefectsTab();
    buildServicesTab();
    buildExecutorsTab();
    // Each grid of lines keeps room for several rows, whatever panel opens below.
    for (ui::RowsGrid* g : {lanca_, lanca2_, lanca3_})
        g->setMinimumHeight(gridHeight(g, 5));
    layout->addWidget(body_, 1);

    layout->addWidget(buildAssociatedPanel());
    layout->addWidget(buildClosingPanel());
    layout->addWidget(buildPrintPanel());
    layout->addLayout(buildButtonRow());

    for (const auto& [field, width] : std::initializer_list<std::pair<QLineEdit*, int>>{
             {ose_, 7},    {car_, 8},    {daa_, 10},  {hoa_, 5},    {rev_, 6},   {lin_, 3},
             {mot_, 6},    {cha_, 10},   {rtan_, 3},  {rbom_, 3},   {setor_, 2}, {grupo_, 2},
             {cod_, 3},    {d1_, 10},    {h1_, 5},    {d2_, 10},    {h2_, 5},    {exe_, 6},
             {exeCod_, 6}, {exeD1_, 10}, {exeH1_, 5}, {exeD2_, 10}, {exeH2_, 5}, {daf_, 10},
             {hof_, 5},    {vias_, 1}})
        fitWidth(field, width);

    // The wiring between panels.
    connect(tip_, &QComboBox::activated, this, [this](int index) {
        // `activated` fires only on a choice by the user, so the setCurrentIndex() calls of
        // loadOrder() and LimparClick() do not reach the types of the lines. The type of the order
        // is merely proposed to them: each line can still get its own.
        tip2_->setCurrentIndex(index);
        tip3_->setCurrentIndex(index);
    });
    connect(paginas_, &QTabWidget::currentChanged, this, [this] { adjustAddButton(); });
    connect(companies_, &CompanyCombo::switched, this, &TT_dig_serv2a::LimparClick);
    lookups::connectPicker<lookups::TT_con_func>(exeSearch_, this, QStringLiteral("K"), exe_,
                                                 incluir_, db_);
    connect(bAssoc_, &QPushButton::clicked, this, [this] { associatedPanel_->show(); });
    const QList<ui::RowsGrid*> grids{lanca_, lanca2_, lanca3_};
    // The handlers copy `tab` and `grids`, because both locals are gone when a row is activated.
    // The tab number tells removeLine() which list of order_ the row belongs to.
    for (int tab = 0; tab < grids.size(); ++tab)
        connect(grids[tab], &ui::RowsGrid::rowActivated, this,
                db::handled(this, [this, tab, grids] {
                    removeLine(tab, grids[tab]->currentIndex().row());
                }));

    // The copies of the print panel are no value of the order; the lines not stored are.
    typed().addKeys({ose_});
    typed().addChoices({telaImp_});
    typed().alsoKeep([this] { return unsavedLines(order_); });
    typed().clearsOnClose([this] { LimparClick(); });
    typed().setRecordName(QStringLiteral("a Ordem de Serviço consultada"));
    // A switch of company clears the form, so the chooser first asks whether what is typed may be
    // lost.
    companies_->setLeaveCheck([this] { return typed().mayLose(); });

    // If the parameters cannot be read the error is shown and the form goes on with the defaults
    // of p_.
    db::runHandled([this] { loadParameters(); }, this);
    applyParameters();
    // Enter after the last field of a line goes on to the button that adds it, else back to the
    // line's first field: never round to the company chooser. A defect's description ends its
    // line (the type keeps its choice); without an executor per service the type ends the
    // service line (the action is optional).
    for (QWidget* last : std::initializer_list<QWidget*>{desc_, tip2_})
        keyboardrules::setEnterGoesOn(last, {incluir_}, setor_);
    if (p_.INFE == u"S")
        keyboardrules::setEnterGoesOn(exe_, {incluir_}, cod_);
    else
        for (QWidget* last : std::initializer_list<QWidget*>{tip3_, acao_})
            keyboardrules::setEnterGoesOn(last, {incluir_}, cod_);
    keyboardrules::setEnterGoesOn(exeH2_, {incluir_}, exeCod_);
    // Sets the starting state with the same code that clears the form later: the panels at the
    // bottom are hidden and the buttons that need an order are turned off.
    LimparClick();
    reservePanelRoom();
}

// " Identificação "
QWidget* TT_dig_serv2a::buildIdentificationPanel() {
    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), body_);
    auto* gi = new QGridLayout(ident);
    ose_ = named(new TIntEdit(ident), QStringLiteral("ose"));
    ose_->setCodeDigits(7);
    auto* orderSearch = button(ident, QStringLiteral("BitBtn2"), QStringLiteral("..."),
                               QStringLiteral("Consulta Ordem de Serviço"));
    // Not meant for the eye: it carries M_SIT of the stored order. An empty text stands for an
    // order that is not stored, and on that depend the open-order rule, the company taken by
    // headerOfForm() and whether a line is written at once.
    situacao_ = named(new QLabel(ident), QStringLiteral("situacao"));
    situacao_->hide();
    tip_ = orderTypeCombo(ident, QStringLiteral("tip"));
    car_ = named(new TTextEdit(ident), QStringLiteral("car"));
    car_->setTag(1);
    // The qualified name calls the setMaxLength() of QLineEdit itself, whatever TTextEdit declares
    // under that name.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    btAssociar_ =
        button(ident, QStringLiteral("bt_associar"), QStringLiteral("Associar Reclamações"));
    daa_ = named(new TDataEdit(ident), QStringLiteral("daa"));
    hoa_ = named(new THoraEdit(ident), QStringLiteral("hoa"));
    rev_ = code(ident, QStringLiteral("rev"), 6);
    auto* botRev = button(ident, QStringLiteral("bot_rev"), QStringLiteral("..."),
                          QStringLiteral("Consulta Funcionários"));
    desRev_ = panel(ident, QStringLiteral("des_rev"));
    gi->addWidget(new QLabel(QStringLiteral("Nº Serviço:"), ident), 0, 0);
    gi->addWidget(ose_, 0, 1);
    gi->addWidget(orderSearch, 0, 2);
    gi->addWidget(situacao_, 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Tipo:"), ident), 1, 0);
    gi->addWidget(tip_, 1, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Veículo:"), ident), 2, 0);
    gi->addWidget(car_, 2, 1);
    gi->addWidget(btAssociar_, 2, 2, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Abertura:"), ident), 3, 0);
    gi->addWidget(daa_, 3, 1);
    gi->addWidget(hoa_, 3, 2);
    codeRow(gi, 4, QStringLiteral("Revisador:"), rev_, botRev, desRev_);
    gi->setColumnStretch(3, 1);

    // Handlers run the way the event loop runs them: a database error is shown and cancels only
    // that handler.
    connect(ose_, &EditControl::exited, this, db::handled(this, [this] { oseExit(); }));
    connect(car_, &EditControl::exited, this, db::handled(this, [this] { carExit(); }));
    connect(daa_, &EditControl::exited, this, db::handled(this, [this] { daaExit(daa_); }));
    connect(rev_, &EditControl::exited, this, db::handled(this, [this] { revExit(); }));
    lookups::connectPicker<TT_con_OS>(orderSearch, this, QStringLiteral("B"), ose_,
                                      lookups::Unchanged, db_);
    lookups::connectPicker<lookups::TT_con_func>(botRev, this, QStringLiteral("J"), rev_, tip_,
                                                 db_);
    connect(btAssociar_, &QPushButton::clicked, this,
            db::handled(this, [this] { bt_associarClick(); }));
    return ident;
}

// " Referencia "
QWidget* TT_dig_serv2a::buildReferencePanel() {
    auto* ref = new QGroupBox(QStringLiteral(" Referencia "), body_);
    auto* gr = new QGridLayout(ref);
    lin_ = code(ref, QStringLiteral("lin"), 3);
    auto* botLin = button(ref, QStringLiteral("bot_lin"), QStringLiteral("..."),
                          QStringLiteral("Consulta Linhas"));
    desLin_ = panel(ref, QStringLiteral("des_lin"));
    mot_ = code(ref, QStringLiteral("mot"), 6);
    cha_ = named(new TCurrencyEdit(ref), QStringLiteral("cha"));
    cha_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    // Not typed by the user: carExit() takes the reading from the vehicle, or loadOrder() from the
    // stored order.
    cha_->setEnabled(false);
    // Radio buttons with the same parent exclude each other in Qt, so checking one is enough to
    // clear the other. headerOfForm() reads only nat1_: checked gives P, otherwise I.
    nat1_ = named(new QRadioButton(QStringLiteral("Procedente"), ref), QStringLiteral("nat1"));
    nat2_ = named(new QRadioButton(QStringLiteral("Improcedente"), ref), QStringLiteral("nat2"));
    codeRow(gr, 0, QStringLiteral("Linha:"), lin_, botLin, desLin_);
    gr->addWidget(new QLabel(QStringLiteral("Motorista:"), ref), 1, 0);
    gr->addWidget(mot_, 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("Km Chassi:"), ref), 2, 0);
    gr->addWidget(cha_, 2, 1);
    gr->addWidget(nat1_, 3, 1);
    gr->addWidget(nat2_, 3, 3);
    gr->setColumnStretch(3, 1);

    connect(mot_, &EditControl::exited, this, db::handled(this, [this] { motExit(); }));
    connect(lin_, &EditControl::exited, this, db::handled(this, [this] { linExit(); }));
    lookups::connectPicker<lookups::TT_con_linh>(botLin, this, QStringLiteral("C"), lin_,
                                                 lookups::Unchanged, db_);
    return ref;
}

// " Reposição "
QWidget* TT_dig_serv2a::buildRefillPanel() {
    reposicao_ =
        named(new QGroupBox(QStringLiteral(" Reposição "), body_), QStringLiteral("reposicao"));
    auto* gp = new QGridLayout(reposicao_);
    rtan_ = code(reposicao_, QStringLiteral("rtan"), 3);
    rbom_ = code(reposicao_, QStringLiteral("rbom"), 3);
    tankButton_ = button(reposicao_, QStringLiteral("SpeedButton1"), QStringLiteral("..."),
                         QStringLiteral("Consulta Tanques"));
    pumpButton_ = button(reposicao_, QStringLiteral("SpeedButton4"), QStringLiteral("..."),
                         QStringLiteral("Consulta Bombas"));
    gp->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), reposicao_), 0, 0);
    gp->addWidget(rtan_, 0, 1);
    gp->addWidget(tankButton_, 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("Nº Bomba:"), reposicao_), 1, 0);
    gp->addWidget(rbom_, 1, 1);
    gp->addWidget(pumpButton_, 1, 2);

    connect(rtan_, &EditControl::exited, this, db::handled(this, [this] { rtanExit(); }));
    connect(rbom_, &EditControl::exited, this, db::handled(this, [this] { rbomExit(); }));
    lookups::connectPicker<lookups::TT_con_tanque>(tankButton_, this, QStringLiteral("I"), rtan_,
                                                   rbom_, db_);
    lookups::connectPicker<lookups::TT_con_bomb>(pumpButton_, this, QStringLiteral("G"), rbom_,
                                                 rbom_, db_);
    return reposicao_;
}

// "Defeitos Relatados"
void TT_dig_serv2a::buildDefectsTab() {
    const LinesTab tabDef = linesTab(paginas_, QStringLiteral("box_def"));
    boxDef_ = tabDef.box;
    auto* gd = tabDef.fields;
    setor_ = code(boxDef_, QStringLiteral("setor"), 2);
    grupo_ = code(boxDef_, QStringLiteral("grupo"), 2);
    desSetor_ = panel(boxDef_, QStringLiteral("des_setor"));
    desGrupo_ = panel(boxDef_, QStringLiteral("des_grupo"));
    auto* botSetor = button(boxDef_, QStringLiteral("bot_setor"), QStringLiteral("..."),
                            QStringLiteral("Consulta Setores"));
    auto* botGrupo = button(boxDef_, QStringLiteral("bot_grupo"), QStringLiteral("..."),
                            QStringLiteral("Consulta Defeitos"));
    desc_ = named(new QLineEdit(boxDef_), QStringLiteral("desc"));
    desc_->setMaxLength(60);
    tip2_ = orderTypeCombo(boxDef_, QStringLiteral("tip2"));
    codeRow(gd, 0, QStringLiteral("Setor:"), setor_, botSetor, desSetor_);
    codeRow(gd, 1, QStringLiteral("Defeito:"), grupo_, botGrupo, desGrupo_);
    gd->addWidget(new QLabel(QStringLiteral("Descrição:"), boxDef_), 2, 0);
    gd->addWidget(desc_, 2, 1, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Tipo:"), boxDef_), 3, 0);
    gd->addWidget(tip2_, 3, 1, 1, 3);
    gd->setColumnStretch(3, 1);
    lanca_ =
        new ui::RowsGrid(QStringLiteral("Lanca"),
                         {QStringLiteral("Nº"), QStringLiteral("SETOR"), QStringLiteral("GRUPO"),
                          QStringLiteral("DESCRIÇÃO"), QStringLiteral("TIPO"),
                          QStringLiteral("NAT"), QString(), QStringLiteral("CDR")},
                         tabDef.page, ui::OrderedList);
    // Column 6 holds the saved mark. It is hidden rather than left out, because showLines() fills
    // eight values by position and the complaint number must stay at 7.
    lanca_->setColumnHidden(6, true);
    lanca_->setContextMenuPolicy(Qt::CustomContextMenu);
    addLinesTab(paginas_, tabDef, lanca_, QStringLiteral("Defeitos Relatados"));

    connect(setor_, &EditControl::exited, this, db::handled(this, [this] { setorExit(); }));
    connect(grupo_, &EditControl::exited, this, db::handled(this, [this] { grupoExit(); }));
    registry::connectCataloguePicker(sectorPicker(), botSetor, this, QStringLiteral("G"), setor_,
                                     grupo_, db_);
    registry::connectCataloguePicker(groupPicker(), botGrupo, this, QStringLiteral("G"), grupo_,
                                     tip2_, db_);
    connect(lanca_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row comes from the place clicked, not from the current row, so the menu judges the
        // line under the pointer. Below the last line indexAt() gives row -1 and no menu opens.
        const int row = lanca_->indexAt(at).row();
        if (row < 0)
            return;
        QMenu menu(this);
        // Each caption goes with the letter kept in D_NAT; note that "Pendente" is F, a letter
        // that as an order status means totally closed.
        const QList<std::pair<QString, QString>> escolhas{{QStringLiteral("Procedente"), "P"},
                                                          {QStringLiteral("Improcedente"), "I"},
                                                          {QStringLiteral("Pendente"), "F"}};
        for (const auto& [texto, nat] : escolhas)
            menu.addAction(texto, this, [this, row, nat] {
                // The outer lambda copies row and nat because it is called after this turn of the
                // loop has ended. The inner one can capture by reference, as runHandled() uses it
                // within the same call.
                db::runHandled([&] { judgeDefect(row, nat); }, this);
            });
        menu.exec(lanca_->viewport()->mapToGlobal(at));
    });
}

// "Serviços Executados"
void TT_dig_serv2a::buildServicesTab() {
    const LinesTab tabSer = linesTab(paginas_, QStringLiteral("GroupBox4"));
    boxSer_ = tabSer.box;
    auto* gs = tabSer.fields;
    cod_ = code(boxSer_, QStringLiteral("cod"), 3);
    auto* botCod = button(boxSer_, QStringLiteral("bot_cod"), QStringLiteral("..."),
                          QStringLiteral("Consulta Serviços"));
    desCod_ = named(new QLineEdit(boxSer_), QStringLiteral("des_cod"));
    desCod_->setMaxLength(60);
    bAssoc_ = button(boxSer_, QStringLiteral("b_assoc"), QStringLiteral("..."),
                     QStringLiteral("Consulta Serviços Associados"));
    d1_ = named(new TDataEdit(boxSer_), QStringLiteral("d1"));
    h1_ = named(new THoraEdit(boxSer_), QStringLiteral("h1"));
    d2_ = named(new TDataEdit(boxSer_), QStringLiteral("d2"));
    h2_ = named(new THoraEdit(boxSer_), QStringLiteral("h2"));
    tip3_ = orderTypeCombo(boxSer_, QStringLiteral("tip3"));
    acao_ = named(new QComboBox(boxSer_), QStringLiteral("acao"));
    acao_->addItems({QStringLiteral("T - Troca"), QStringLiteral("V - Verificação")});
    // Starts without a choice, since the action is optional. addServiceClick() turns index -1 into
    // an empty action and treats it like "Troca" for the maintenance plan.
    acao_->setCurrentIndex(-1);
    exeLabel_ = new QLabel(QStringLiteral("Executante:"), boxSer_);
    exe_ = code(boxSer_, QStringLiteral("exe"), 6);
    // Its pick goes on to "&Incluir" of the buttons below: wired once they are built.
    exeSearch_ = button(boxSer_, QStringLiteral("bot_exe"), QStringLiteral("..."),
                        QStringLiteral("Consulta Funcionários"));
    desExe1_ = panel(boxSer_, QStringLiteral("des_exe1"));
    codeRow(gs, 0, QStringLiteral("Serviço:"), cod_, botCod, desCod_, 3);
    gs->addWidget(bAssoc_, 0, 6);
    gs->addWidget(new QLabel(QStringLiteral("Data Inicial:"), boxSer_), 1, 0);
    gs->addWidget(d1_, 1, 1);
    gs->addWidget(h1_, 1, 2);
    gs->addWidget(new QLabel(QStringLiteral("Tipo:"), boxSer_), 2, 0);
    gs->addWidget(tip3_, 2, 1, 1, 2);
    QGridLayout* gsRight = rightOf(gs, 1, 2);
    gsRight->addWidget(new QLabel(QStringLiteral("Data Final:"), boxSer_), 0, 0);
    gsRight->addWidget(d2_, 0, 1);
    gsRight->addWidget(h2_, 0, 2);
    gsRight->addWidget(new QLabel(QStringLiteral("Ação:"), boxSer_), 1, 0);
    gsRight->addWidget(acao_, 1, 1, 1, 2);
    gs->addWidget(exeLabel_, 3, 0);
    gs->addWidget(exe_, 3, 1);
    gs->addWidget(exeSearch_, 3, 2);
    gs->addWidget(desExe1_, 3, 3, 1, 3);
    gs->setColumnStretch(5, 1);
    lanca2_ =
        new ui::RowsGrid(QStringLiteral("Lanca2"),
                         {QStringLiteral("SERVIÇO"), QStringLiteral("DESCRIÇÃO"),
                          QStringLiteral("DATA/HORA INICIAL"), QStringLiteral("DATA/HORA FINAL"),
                          QStringLiteral("TIPO"), QString(), QString(), QStringLiteral("ACAO")},
                         tabSer.page, ui::OrderedList);
    // Columns 5 and 6 take the saved mark and the S or N of appliesToPlan. Both stay in the rows
    // so that the action keeps its place at 7.
    lanca2_->setColumnHidden(5, true);
    lanca2_->setColumnHidden(6, true);
    addLinesTab(paginas_, tabSer, lanca2_, QStringLiteral("Serviços Executados"));

    connect(d1_, &EditControl::exited, this, db::handled(this, [this] { daaExit(d1_); }));
    connect(d2_, &EditControl::exited, this, db::handled(this, [this] { daaExit(d2_); }));
    connect(cod_, &EditControl::exited, this, db::handled(this, [this] { codExit(); }));
    connect(exe_, &EditControl::exited, this, db::handled(this, [this] { exeExit(); }));
    hourNowOnExit(this, h1_);
    hourNowOnExit(this, h2_);
    lookups::connectPicker<TT_con_serv>(botCod, this, QStringLiteral("E"), cod_, lookups::Unchanged,
                                        db_);
}

// "Executantes"
void TT_dig_serv2a::buildExecutorsTab() {
    const LinesTab tabExe = linesTab(paginas_, QStringLiteral("box_exe"));
    boxExe_ = tabExe.box;
    auto* gx = tabExe.fields;
    exeCod_ = code(boxExe_, QStringLiteral("exe_cod"), 6);
    auto* botExeCod = button(boxExe_, QStringLiteral("bot_exe_cod"), QStringLiteral("..."),
                             QStringLiteral("Consulta Funcionários"));
    exeDe1_ = panel(boxExe_, QStringLiteral("exe_de1"));
    exeD1_ = named(new TDataEdit(boxExe_), QStringLiteral("exe_d1"));
    exeH1_ = named(new THoraEdit(boxExe_), QStringLiteral("exe_h1"));
    exeD2_ = named(new TDataEdit(boxExe_), QStringLiteral("exe_d2"));
    exeH2_ = named(new THoraEdit(boxExe_), QStringLiteral("exe_h2"));
    codeRow(gx, 0, QStringLiteral("Executante:"), exeCod_, botExeCod, exeDe1_, 3);
    gx->addWidget(new QLabel(QStringLiteral("Data Inicial:"), boxExe_), 1, 0);
    gx->addWidget(exeD1_, 1, 1);
    gx->addWidget(exeH1_, 1, 2);
    QGridLayout* gxRight = rightOf(gx, 1, 1);
    gxRight->addWidget(new QLabel(QStringLiteral("Data Final:"), boxExe_), 0, 0);
    gxRight->addWidget(exeD2_, 0, 1);
    gxRight->addWidget(exeH2_, 0, 2);
    gx->setColumnStretch(5, 1);
    lanca3_ = new ui::RowsGrid(QStringLiteral("Lanca3"),
                               {QStringLiteral("SER"), QStringLiteral("EXECUT"),
                                QStringLiteral("NOME"), QStringLiteral("DATA/HORA INICIAL"),
                                QStringLiteral("DATA/HORA FINAL"), QString()},
                               tabExe.page, ui::OrderedList);
    addLinesTab(paginas_, tabExe, lanca3_, QStringLiteral("Executantes"));

    connect(exeCod_, &EditControl::exited, this, db::handled(this, [this] { exe_codExit(); }));
    hourNowOnExit(this, exeH1_);
    hourNowOnExit(this, exeH2_);
    lookups::connectPicker<lookups::TT_con_func>(botExeCod, this, QStringLiteral("L"), exeCod_,
                                                 exeD1_, db_);
}

// "SERVIÇOS ASSOCIADOS"
QWidget* TT_dig_serv2a::buildAssociatedPanel() {
    // A child of the form and not of the services tab, so it opens below the lines. codExit()
    // shows it when the service has associated ones, and the button b_assoc brings it back after
    // it was closed.
    associatedPanel_ = named(new QGroupBox(QStringLiteral("SERVIÇOS ASSOCIADOS"), this),
                             QStringLiteral("painel_assoc"));
    auto* la = new QVBoxLayout(associatedPanel_);
    lanca4_ = new ui::RowsGrid(
        QStringLiteral("Lanca4"),
        {QStringLiteral("SERVIÇO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("EXEC")},
        associatedPanel_, ui::OrderedList);
    la->addWidget(lanca4_);
    // The associated services show a few rows and leave the rest to the lines above.
    lanca4_->setMinimumHeight(gridHeight(lanca4_, 3));
    lanca4_->setMaximumHeight(gridHeight(lanca4_, 5));
    auto* lab = new QHBoxLayout;
    auto* allButton = button(associatedPanel_, QStringLiteral("todos"), QStringLiteral("&Todos"));
    auto* noneButton =
        button(associatedPanel_, QStringLiteral("nenhum"), QStringLiteral("&Nenhum"));
    auto* closeAssociated =
        button(associatedPanel_, QStringLiteral("fecha_assoc"), QStringLiteral("x"));
    lab->addWidget(allButton);
    lab->addWidget(noneButton);
    lab->addStretch();
    lab->addWidget(closeAssociated);
    la->addLayout(lab);

    // Closing the panel only hides it. The marks stay in associated_, and the marked services
    // still go in with the next service added.
    connect(closeAssociated, &QPushButton::clicked, this, [this] {
        associatedPanel_->hide();
        desCod_->setFocus();
    });
    // Esc in the panel closes the panel, not the work order.
    keyboardrules::setPanelClose(associatedPanel_, closeAssociated);
    connect(allButton, &QPushButton::clicked, this, [this] { markAllAssociated(true); });
    connect(noneButton, &QPushButton::clicked, this, [this] { markAllAssociated(false); });
    connect(lanca4_, &ui::RowsGrid::rowActivated, this,
            [this] { toggleAssociated(lanca4_->currentIndex().row()); });
    return associatedPanel_;
}

// "FECHAMENTO DE ORDEM DE SERVIÇO"
QWidget* TT_dig_serv2a::buildClosingPanel() {
    fechamento_ = named(new QGroupBox(QStringLiteral("FECHAMENTO DE ORDEM DE SERVIÇO"), this),
                        QStringLiteral("fechamento"));
    auto* lf = new QHBoxLayout(fechamento_);
    fecha1_ = named(new QRadioButton(QStringLiteral("Fechamento TOTAL"), fechamento_),
                    QStringLiteral("fecha1"));
    fecha2_ = named(new QRadioButton(QStringLiteral("Fechamento PARCIAL"), fechamento_),
                    QStringLiteral("fecha2"));
    fecha1_->setChecked(true);
    daf_ = named(new TDataEdit(fechamento_), QStringLiteral("daf"));
    hof_ = named(new THoraEdit(fechamento_), QStringLiteral("hof"));
    auto* bitBtn6 = button(fechamento_, QStringLiteral("BitBtn6"), QStringLiteral("F&echamento"));
    auto* closeClosing = button(fechamento_, QStringLiteral("fecha_x"), QStringLiteral("x"));
    lf->addWidget(fecha1_);
    lf->addWidget(fecha2_);
    lf->addWidget(new QLabel(QStringLiteral("Fechamento:"), fechamento_));
    lf->addWidget(daf_);
    lf->addWidget(hof_);
    lf->addWidget(bitBtn6);
    lf->addWidget(closeClosing);

    // The closing of a stored order writes the order loaded, while the number shown and the
    // company are those it was read by; a new order's closing stores it.
    typed().actsOnLoaded(bitBtn6, KeyAction::Alteration,
                         db::handled(this, [this] { BitBtn6Click(); }),
                         [this] { return !situacao_->text().isEmpty(); });
    // FecharClick() disabled the body when it showed this panel. Leaving without a closing must
    // enable it again, or the order could no longer be edited.
    connect(closeClosing, &QPushButton::clicked, this, [this] {
        fechamento_->hide();
        setBodyEnabled(true);
    });
    // Esc in the panel closes the panel, not the work order.
    keyboardrules::setPanelClose(fechamento_, closeClosing);
    return fechamento_;
}

// "IMPRESSÃO DE ORDEM DE SERVIÇO"
QWidget* TT_dig_serv2a::buildPrintPanel() {
    telaImp_ = named(new QGroupBox(QStringLiteral("IMPRESSÃO DE ORDEM DE SERVIÇO"), this),
                     QStringLiteral("tela_imp"));
    auto* li = new QHBoxLayout(telaImp_);
    vias_ = named(new TIntEdit(telaImp_), QStringLiteral("vias"));
    vias_->setMaxLength(1);
    auto* imprimir = button(telaImp_, QStringLiteral("imprimir"), QStringLiteral("Im&primir"));
    auto* visualizar =
        button(telaImp_, QStringLiteral("visualizar"), QStringLiteral("&Visualizar"));
    auto* closePrint = button(telaImp_, QStringLiteral("imp_x"), QStringLiteral("x"));
    li->addWidget(new QLabel(QStringLiteral("Quantidade de Vias:"), telaImp_));
    li->addWidget(vias_);
    li->addWidget(imprimir);
    li->addWidget(visualizar);
    li->addWidget(closePrint);

    connect(imprimir, &QPushButton::clicked, this,
            db::handled(this, [this] { ImprimirClick(false); }));
    connect(visualizar, &QPushButton::clicked, this,
            db::handled(this, [this] { ImprimirClick(true); }));
    // AbrirClick() shows this panel over a disabled body once the order is stored, so leaving it
    // means being done with that order: LimparClick() empties the form and enables the body.
    connect(closePrint, &QPushButton::clicked, this, &TT_dig_serv2a::LimparClick);
    return telaImp_;
}

// The buttons at the foot of the form.
QHBoxLayout* TT_dig_serv2a::buildButtonRow() {
    auto* bottom = new QHBoxLayout;
    incluir_ = button(this, QStringLiteral("incluir"), QStringLiteral("&Incluir"));
    fechar_ = button(this, QStringLiteral("fechar"), QStringLiteral("&Fechar O/S..."));
    limpar_ = button(this, QStringLiteral("limpar"), QStringLiteral("&Limpar"));
    abrir_ = button(this, QStringLiteral("abrir"), QStringLiteral("&Abrir"));
    auto* sair = button(this, QStringLiteral("sair"), QStringLiteral("&Sair"));
    reimprimir_ = button(this, QStringLiteral("reimprimir"), QStringLiteral("&Reimprimir"));
    for (QPushButton* b : {incluir_, fechar_, limpar_, abrir_, sair, reimprimir_})
        bottom->addWidget(b);

    connect(abrir_, &QPushButton::clicked, this, db::handled(this, [this] { AbrirClick(); }));
    connect(incluir_, &QPushButton::clicked, this, db::handled(this, [this] { IncluirClick(); }));
    connect(fechar_, &QPushButton::clicked, this, db::handled(this, [this] { FecharClick(); }));
    connect(reimprimir_, &QPushButton::clicked, this,
            db::handled(this, [this] { ImprimirClick(false); }));
    connect(limpar_, &QPushButton::clicked, this, &TT_dig_serv2a::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    return bottom;
}

void TT_dig_serv2a::reservePanelRoom() {
    // A panel that opens below the lines takes its room from them, never grows the window: the
    // window is as tall from the start as with the tallest of them open.
    int tallest = 0;
    // Each panel is shown, measured and put back as it was. invalidate() makes the layout forget
    // its cached sizes, which would still leave the panel out. If the three give 600, 560 and 555,
    // the window gets a minimum height of 600.
    for (QWidget* panel : {associatedPanel_, fechamento_, telaImp_}) {
        // isHidden() tells whether the panel itself was hidden. isVisible() would not do in the
        // constructor: it is false for every child while the form is not yet on screen.
        const bool shown = !panel->isHidden();
        panel->setVisible(true);
        layout()->invalidate();
        tallest = std::max(tallest, layout()->minimumSize().height());
        panel->setVisible(shown);
    }
    layout()->invalidate();
    setMinimumHeight(tallest);
}

// Parameters from the database replace the defaults of p_ one by one. Without a parameter record
// all defaults stay, and an empty column keeps the default of its own flag.
void TT_dig_serv2a::loadParameters() {
    const std::optional<db::SystemParameters> p = db::loadParameters(db_);
    if (!p)
        return;
    const auto flag = [](const QString& v, QString& into) {
        if (!v.isEmpty())
            into = v;
    };
    flag(p->P_DIGS, p_.DIGS);
    flag(p->P_NUMA, p_.NUMA);
    flag(p->P_DIGD, p_.DIGD);
    flag(p->P_INFE, p_.INFE);
    flag(p->P_TAN, p_.TAN);
    flag(p->P_OSS, p_.OSS);
    flag(p->P_IMPS, p_.IMPS);
    flag(p->P_ZER, p_.ZER);
    // The ceiling gets its default here and not from p_: an empty P_TETO is read as "C". This line
    // is reached only when there is a parameter record.
    p_.ceiling = ceilingMode(p->P_TETO.isEmpty() ? QStringLiteral("C") : p->P_TETO);
}

void TT_dig_serv2a::applyParameters() {
    // Requests come from the request form: the header fields they fill are not typed here.
    const bool manualEntry = p_.DIGS != u"S";
    for (QWidget* w : std::initializer_list<QWidget*>{daa_, hoa_, rev_, tip_, car_, mot_, lin_})
        w->setEnabled(manualEntry);
    // These two buttons are locals of the build methods, so they are found by object name. The
    // names must match those given there, as a name not found yields a null pointer.
    for (const char* b : {"bot_rev", "bot_lin"})
        findChild<QPushButton*>(QLatin1String(b))->setEnabled(manualEntry);
    reposicao_->setVisible(p_.TAN == u"S");
    boxDef_->setVisible(p_.DIGD == u"S");
    // Executors are entered in one of two places, never in both. With INFE "S" each service names
    // its own and the box of the executors tab is hidden; otherwise that box takes them without
    // tying them to a service.
    const bool perService = p_.INFE == u"S";
    exeLabel_->setVisible(perService);
    exe_->setVisible(perService);
    findChild<QPushButton*>(QStringLiteral("bot_exe"))->setVisible(perService);
    desExe1_->setVisible(perService);
    boxExe_->setVisible(!perService);
    // Starts on the services when defects are not entered here. currentChanged is not emitted if
    // the tab is already the current one, so the caption of the add button is set by the call
    // below.
    paginas_->setCurrentIndex(p_.DIGD == u"S" ? 0 : 1);
    adjustAddButton();
}

void TT_dig_serv2a::adjustAddButton() {
    static const QString captions[] = {QStringLiteral("&Incluir Defeito"),
                                       QStringLiteral("&Incluir Serviço"),
                                       QStringLiteral("&Incluir Executante")};
    const int tab = paginas_->currentIndex();
    // QTabWidget gives -1 while it has no page; the test keeps that from being used as an index
    // into the captions.
    if (tab >= 0 && tab < 3)
        incluir_->setText(captions[tab]);
}

void TT_dig_serv2a::setBodyEnabled(bool on) {
    body_->setEnabled(on);
}

// Drops what carExit() kept of the vehicle, so that the ceiling check in codExit() never goes by
// the vehicle typed before.
void TT_dig_serv2a::clearVehicle() {
    vehicle_ = {QStringLiteral("aaa"), 0};
}

// The fields and order_ have to be emptied together. showLines() draws from order_, and lines left
// in it would still count as waiting to be stored through unsavedLines(). The number is reset
// first to 0, which the add handlers take as no order.
void TT_dig_serv2a::LimparClick() {
    reimprimir_->hide();
    telaImp_->hide();
    associatedPanel_->hide();
    fechamento_->hide();
    setBodyEnabled(true);
    // Each button comes back with what it needs: incluir_, fechar_ and abrir_ once oseExit() has
    // settled a number, btAssociar_ with a valid vehicle in carExit(), and bAssoc_ with a known
    // service in codExit().
    for (QPushButton* b : {btAssociar_, incluir_, fechar_, abrir_, bAssoc_})
        b->setEnabled(false);
    situacao_->clear();
    clearVehicle();
    numberProposed_ = false;
    ose_->resetTo(0);
    for (TTextEdit* e : {car_, rev_, lin_, mot_, rtan_, rbom_, setor_, grupo_, cod_, exe_, exeCod_})
        e->setText(QString());
    for (TDataEdit* e : {daa_, d1_, d2_, exeD1_, exeD2_, daf_})
        e->setText(TDataEdit::Blank);
    for (THoraEdit* e : {hoa_, h1_, h2_, exeH1_, exeH2_, hof_})
        e->setText(THoraEdit::Blank);
    for (QLabel* l : {desRev_, desLin_, desSetor_, desGrupo_, desExe1_, exeDe1_})
        l->clear();
    desc_->clear();
    desCod_->clear();
    mot_->setToolTip(QString());
    cha_->setValue(Fixed());
    nat1_->setChecked(true);
    for (QComboBox* c : {tip_, tip2_, tip3_, acao_})
        c->setCurrentIndex(-1);
    fecha1_->setChecked(true);
    order_ = {};
    associated_.clear();
    showLines();
    showAssociated();
    // Called after a write, a print and a company refused as well: what it leaves is nothing
    // typed.
    typed().cleared();
    ose_->setFocus();
}

// ---- header

void TT_dig_serv2a::oseExit() {
    // The number typed, the database and two parameters decide the kind of exit. Nothing on the
    // form changes before mayShow() has agreed. storedShown is taken now because situacao_ is
    // cleared further down, yet the case of a new number still has to know.
    const OrderNumberExit n = orderNumberExit(db_, ose_->value(), p_.NUMA == u"S", p_.DIGS == u"N");
    const bool storedShown = !situacao_->text().isEmpty();
    // A stored order, or a new one in place of the stored one shown, over typed values: the
    // order shown stays, as typed, unless let go.
    if (!typed().mayShow(n.kind == OrderNumberExit::Kind::Stored ||
                         (n.kind == OrderNumberExit::Kind::NewTyped && storedShown)))
        return;
    // All is turned off before the kind is looked at. NotFound and Nothing leave it so, and each
    // other case turns on only what it allows.
    reimprimir_->hide();
    for (QPushButton* b : {abrir_, fechar_, incluir_})
        b->setEnabled(false);
    situacao_->clear();
    numberProposed_ = false;
    switch (n.kind) {
    case OrderNumberExit::Kind::Stored:
        // An order of another company can be shown only after the session has moved to that
        // company. If the move is refused the form is emptied, so that no order stands under a
        // company it does not belong to.
        if (n.header->M_EMP != generic::cod_empresa.trimmed() &&
            !Session::instance().switchForRecord(n.header->M_EMP)) {
            LimparClick();
            return;
        }
        companies_->refresh();
        loadOrder(*n.header);
        // Called once every field is filled, so that the values just loaded count as the stored
        // record and not as something typed.
        typed().recordShown();
        return;
    case OrderNumberExit::Kind::NewTyped:
        // The lines typed for a new order stay with its number; a stored order's go with it.
        if (storedShown) {
            order_ = {};
            showLines();
        }
        // A typed new number turns on the adding of lines and the closing but not "&Abrir", which
        // only a proposed number gets. Such an order is stored by its closing.
        order_.header.M_OSE = n.number;
        incluir_->setEnabled(true);
        fechar_->setEnabled(true);
        return;
    case OrderNumberExit::Kind::NotFound:
        dialogs::warning(RequestNotFound, this);
        ose_->setValue(0);
        ose_->setFocus();
        return;
    case OrderNumberExit::Kind::Proposed: {
        // BitBtn6Click() hands this to closeOrder() as autoNumber. AbrirClick() resets it once the
        // order is stored under its number.
        numberProposed_ = true;
        // The number, day and time offered are not typed.
        typed().propose({ose_, daa_, hoa_}, [&] {
            ose_->setValue(int(n.number));
            // Only blanks are filled, so a day or hour typed before the number was settled stays
            // as it is.
            if (blank(daa_->text()))
                daa_->setText(generic::texto_data(Clock::today()));
            if (blank(hoa_->text()))
                hoa_->setText(fields::hourMinuteNow());
        });
        for (QPushButton* b : {abrir_, incluir_, fechar_})
            b->setEnabled(true);
        return;
    }
    case OrderNumberExit::Kind::Nothing:
        return;
    }
}

void TT_dig_serv2a::loadOrder(const WorkOrderHeader& c) {
    reimprimir_->show();
    // Set before the exit handlers run below. With a status in place carExit() does not announce
    // open complaints, and openOrderRule() returns at once instead of refusing the very order
    // being loaded.
    situacao_->setText(c.M_SIT);
    daa_->setText(c.M_DAB.isValid() ? generic::texto_data(c.M_DAB) : TDataEdit::Blank);
    hoa_->setText(c.M_HAB.isEmpty() ? THoraEdit::Blank : c.M_HAB);
    rev_->setText(c.M_REV);
    tip_->setCurrentIndex(c.M_TIP);
    car_->setText(c.M_CAR);
    mot_->setText(c.M_MOT);
    lin_->setText(c.M_LIN);
    daf_->setText(c.M_DFE.isValid() ? generic::texto_data(c.M_DFE) : TDataEdit::Blank);
    hof_->setText(c.M_HFE.isEmpty() ? THoraEdit::Blank : c.M_HFE);
    // Also set before carExit(), which puts in the reading of the vehicle only when it finds zero
    // here: the reading stored with the order wins.
    cha_->setValue(c.M_CHA);
    rtan_->setText(c.M_TAN);
    rbom_->setText(c.M_BOM);
    (c.M_NAT == u"P" ? nat1_ : nat2_)->setChecked(true);
    // The header holds codes only. Running the exits as if the user had left the fields brings the
    // names and the vehicle's data.
    revExit();
    carExit();
    linExit();
    motExit();
    // The header is kept as read. headerOfForm() starts from it, so members without a field
    // survive, and the closing passes it along as the state that was loaded.
    order_.header = c;
    order_.defects = readDefects(db_, c.M_OSE);
    order_.services = readServices(db_, c.M_OSE);
    order_.executors = readExecutors(db_, c.M_OSE);
    // The closing proposes the end of the last service loaded.
    for (const WorkOrderService& s : std::as_const(order_.services)) {
        // Each turn overwrites the one before, so the last service wins, also over the closing
        // date and hour of the header set above. An order without services keeps those of the
        // header.
        daf_->setText(generic::texto_data(s.E_DFI));
        hof_->setText(s.E_HFI);
    }
    showLines();
    tip2_->setCurrentIndex(-1);
    tip3_->setCurrentIndex(-1);
    // For F and C the buttons stay off, as oseExit() left them, and the order can only be looked
    // at or printed again. Any other status, P included, can take lines and be closed.
    if (c.M_SIT == u"F") {
        dialogs::information(QStringLiteral("Ordem de Serviço TOTALMENTE encerrada "), this);
    } else if (c.M_SIT == u"C") {
        dialogs::information(QStringLiteral("Ordem de Serviço encontra-se CANCELADA "), this);
    } else {
        incluir_->setEnabled(true);
        fechar_->setEnabled(true);
    }
}

// Leaving the vehicle brings its chassis reading, the data for the ceiling check of codExit() and
// the count of open complaints. The button and the kept vehicle data are reset first, so a blank
// or refused code leaves none of them behind.
void TT_dig_serv2a::carExit() {
    btAssociar_->setEnabled(false);
    clearVehicle();
    if (!car_->text().trimmed().isEmpty()) {
        car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
        // The work order takes active vehicles only.
        if (const std::optional<registry::Vehicle> v = fields::vehicleExit(db_, this, car_, true)) {
            companies_->refresh();
            // Zero stands for no reading yet. A reading that came with a stored order is not
            // replaced by the vehicle's present one.
            if (cha_->value().isZero())
                cha_->setValue(v->C_KM);
            vehicle_.C_CMA = v->C_CMA;
            vehicle_.C_PISO = int(v->C_PISO);
            btAssociar_->setEnabled(bool(picker()));
            // Told for a new order only, where the complaints can still be taken in from the
            // start; loading a stored order stays quiet.
            if (situacao_->text().isEmpty())
                if (const qint64 n = openComplaints(db_, generic::cod_empresa, car_->text()))
                    dialogs::information(
                        QStringLiteral("Existe(m) %1 Reclamação(ões) em aberto.").arg(n), this);
        }
    }
    // Runs for a blank vehicle as well. The open-order rule needs both vehicle and opening date,
    // and this covers the case in which the date was filled first.
    daaExit(daa_);
}

// Serves the opening date and both dates of a service. Today is accepted and tomorrow is refused,
// cleared and focused. A blank date passes here and is asked for only when something is added,
// opened or closed.
void TT_dig_serv2a::daaExit(TDataEdit* field) {
    const QDate d = field->date();
    if (d.isValid() && d > Clock::today()) {
        dialogs::warning(QStringLiteral("Data informada maior que a data atual !"), this);
        field->setText(TDataEdit::Blank);
        field->setFocus();
        return;
    }
    // The rule concerns the opening date alone, and only where it is typed on this form: with DIGS
    // "S" the field is disabled. With OSS "S" it is not applied at all.
    if (field == daa_ && daa_->isEnabled() && p_.OSS != u"S")
        openOrderRule();
}

// Looks for another open order that stands in the way of a new one. With OSS "N" the user may go
// on to that order; with another value the message is shown and the form is emptied. A stored
// order is never put to this test.
void TT_dig_serv2a::openOrderRule() {
    if (!situacao_->text().isEmpty())
        return;
    // Only number, vehicle and opening date are filled: the rule runs while the rest of the header
    // may still be untyped.
    WorkOrderHeader header;
    header.M_OSE = ose_->value();
    header.M_CAR = car_->text();
    header.M_DAB = daa_->date();
    const std::optional<OpenOrderRefusal> open = refuseOpenOrder(db_, p_.OSS, header);
    if (!open)
        return;
    if (p_.OSS != u"N") {
        ui::showRefusal({{}, open->refusal.message}, this);
        LimparClick();
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const bool proceed =
        dialogs::okCancel(open->refusal.message + crlf + crlf +
                              QStringLiteral("Deseja seguir para esta O/S e complementa-la ?"),
                          this);
    // The form is emptied whatever the answer. On a yes the other number is put in and oseExit()
    // loads it as if typed. That comes back through carExit() and daaExit() to this method, which
    // then ends at its first test because the status is set, so there is no loop.
    LimparClick();
    if (proceed) {
        ose_->setValue(int(open->other));
        oseExit();
    }
}

void TT_dig_serv2a::revExit() {
    fields::employeeExit(db_, this, rev_, QStringLiteral("Revisador"),
                         QStringLiteral("Revisador não encontrado"), false,
                         [this](const QString& n) { desRev_->setText(n); });
}

void TT_dig_serv2a::motExit() {
    // The reference panel has no label for the driver, so the name goes into the tooltip of the
    // field, which LimparClick() has to empty separately from the labels.
    fields::employeeExit(db_, this, mot_, QStringLiteral("Motorista"),
                         QStringLiteral("Motorista não encontrado"), true,
                         [this](const QString& n) { mot_->setToolTip(n); });
}

void TT_dig_serv2a::exeExit() {
    // The focus goes on to the add button only when the executor was accepted and the button is
    // enabled, since a disabled button cannot take the focus.
    if (fields::employeeExit(db_, this, exe_, QStringLiteral("Executante"),
                             QStringLiteral("Executante não encontrado"), false,
                             [this](const QString& n) { desExe1_->setText(n); }) &&
        incluir_->isEnabled())
        incluir_->setFocus();
}

void TT_dig_serv2a::exe_codExit() {
    fields::employeeExit(db_, this, exeCod_, QStringLiteral("Executante"),
                         QStringLiteral("Executante não encontrado"), false,
                         [this](const QString& n) { exeDe1_->setText(n); });
}

void TT_dig_serv2a::linExit() {
    fields::busLineExit(db_, this, lin_, desLin_);
}

// The tank and pump of the top-up oil must hold lubricant.
void TT_dig_serv2a::topUpExit(TTextEdit* field, const std::optional<Refusal>& refusal) {
    if (refusal)
        ui::refuseTyped(*refusal, field, this);
}

void TT_dig_serv2a::rtanExit() {
    topUpExit(rtan_, lookups::checkTank(db_, rtan_->text(), lookups::Lubricant));
}

void TT_dig_serv2a::rbomExit() {
    topUpExit(rbom_, lookups::checkPump(db_, rbom_->text(), lookups::Lubricant));
}

// Messages and fields are matched by position: `m` must hold five texts, for date, hour, reviser,
// type and vehicle. Only the first gap is reported and focused: with hour and type both missing
// the user is asked for the hour. The callers differ in wording alone.
bool TT_dig_serv2a::checkHeader(const QStringList& m) {
    const QList<std::pair<bool, QWidget*>> faltas{
        {blank(daa_->text()), daa_},
        {blank(hoa_->text()), hoa_},
        {rev_->text().trimmed().isEmpty(), rev_},
        {tip_->currentIndex() < 0, tip_},
        {car_->text().trimmed().isEmpty(), car_},
    };
    for (int i = 0; i < faltas.size(); ++i)
        if (faltas[i].first) {
            dialogs::warning(m.at(i), this);
            faltas[i].second->setFocus();
            return false;
        }
    return true;
}

// Gathers the header from the fields without changing order_, so a refused closing leaves the
// loaded state as it was. The closing date and hour are not taken here; they travel in
// OrderClosing.
WorkOrderHeader TT_dig_serv2a::headerOfForm() const {
    WorkOrderHeader c = order_.header;
    // A stored order keeps the company it was read with. A new one takes the current company, even
    // if the header still carries another from before.
    if (c.M_EMP.isEmpty() || situacao_->text().isEmpty())
        c.M_EMP = generic::cod_empresa;
    c.M_OSE = ose_->value();
    c.M_SIT = situacao_->text();
    c.M_NAT = nat1_->isChecked() ? QStringLiteral("P") : QStringLiteral("I");
    c.M_DAB = daa_->date();
    c.M_HAB = hoa_->text();
    c.M_TIP = tip_->currentIndex();
    c.M_REV = rev_->text();
    c.M_CAR = car_->text();
    c.M_CHA = cha_->value();
    c.M_MOT = mot_->text();
    c.M_LIN = lin_->text();
    c.M_TAN = rtan_->text();
    c.M_BOM = rbom_->text();
    return c;
}

void TT_dig_serv2a::AbrirClick() {
    if (!checkHeader({QStringLiteral("Informe data de Abertura"),
                      QStringLiteral("Informe a hora de Abertura"),
                      QStringLiteral("Informe o Revisador"),
                      QStringLiteral("Informado o Tipo de O/S"),
                      QStringLiteral("Informe o Número do Veículo")}))
        return;
    if (!dialogs::okCancel(QStringLiteral("Confirme a ABERTURA desta Ordem de Serviço..."), this))
        return;
    order_.header = headerOfForm();
    // order_ goes in whole, so lines entered before the opening are stored with it. Its header is
    // read back afterwards for the status.
    const SaveResult r = openOrder(db_, order_, generic::cod_usuario, p_.OSS);
    if (!r.saved) {
        ui::showRefusal(r.refusal, this);
        return;
    }
    // The number is taken from the result and not from the field. Filling situacao_ next makes the
    // form count as showing a stored order, which is what lets later lines be written at once.
    ose_->setValue(int(r.number));
    situacao_->setText(order_.header.M_SIT);
    abrir_->setEnabled(false);
    numberProposed_ = false;
    showLines();
    typed().written();
    Session::instance().tellDone(orderCaption(r.number) + QStringLiteral(" aberta."));
    if (!r.skipped.isEmpty())
        dialogs::warning(skippedLinesMessage(r.skipped), this);
    // With IMPS "S" the order stays on the form, locked, until it is printed or the print panel is
    // closed; both end in LimparClick(). Otherwise the form is emptied right away.
    if (p_.IMPS == u"S") {
        setBodyEnabled(false);
        telaImp_->show();
        vias_->setValue(1);
        vias_->setFocus();
    } else {
        LimparClick();
    }
}

// The header is printed as the fields show it, while Tqr_ss() reads the defects by number: a
// defect not stored yet is not on the sheet. The members used for requests alone keep their
// defaults, as caller "B" does not print them.
void TT_dig_serv2a::ImprimirClick(bool preview) {
    WorkOrderSheet f;
    f.caller = QStringLiteral("B");
    f.company = generic::cod_empresa;
    f.companyName = generic::nome_empresa;
    f.openingDate = daa_->text();
    f.openingTime = hoa_->text();
    f.number = ose_->value();
    f.type = tip_->currentIndex();
    f.vehicle = car_->text();
    f.chassisKm = cha_->value();
    f.driver = mot_->text();
    f.reviser = rev_->text();
    f.reviserName = desRev_->text();
    const printing::report::PageModel model = Tqr_ss(db_, f);
    if (preview) {
        std::unique_ptr<printing::report::ReportPreview> d(
            printing::report::createPreview(model, this));
        dialogs::execModal(d.get());
    } else {
        printing::report::printWithDialog(model, this);
    }
    // Runs after a preview, a print and a cancelled print dialog alike: printing is the last step
    // with an order.
    LimparClick();
}

void TT_dig_serv2a::bt_associarClick() {
    if (!picker())
        return;
    const QList<ChosenComplaint> escolhidas =
        picker()(this, QStringLiteral("Consulta Reclamações [") + car_->text().trimmed() + u']',
                 car_->text());
    QList<WorkOrderDefect> defects;
    // Each complaint becomes a defect line whose D_DEF is the number of the complaint. A value
    // above zero marks such a line: it gets a number in the grid and can be judged before it is
    // stored.
    for (const ChosenComplaint& r : escolhidas) {
        WorkOrderDefect d;
        // A complaint brings no sector or group, so both are "00". The type is the first of the
        // list, 0, which the grid shows as 1.
        d.D_SET = d.D_GRU = QStringLiteral("00");
        d.D_TIP = 0;
        d.D_DES = r.description;
        d.D_DEF = r.number;
        defects.append(d);
    }
    // An open order stores the lines at once, each with its complaint taken; one that failed
    // stays out of the grid and is listed. Otherwise the opening stores them.
    QStringList skipped;
    if (situacao_->text() == u"A" && !defects.isEmpty()) {
        // `refused` turns down the whole batch, and the method ends with the grid unchanged.
        // `skipped` names single lines that failed while others went in.
        std::optional<Refusal> refused;
        skipped = addComplaintDefects(db_, order_.header, defects, generic::cod_usuario, &refused);
        if (refused) {
            ui::showRefusal(*refused, this);
            return;
        }
        // True if at least one line was stored: 3 chosen and 1 skipped gives the message, 3 chosen
        // and 3 skipped does not.
        if (skipped.size() < defects.size())
            Session::instance().tellDone(Written::Included);
    }
    // For an open order the `saved` flag of each defect tells which ones went in. For any other
    // status nothing was written, so all are added and wait unsaved in order_.
    for (const WorkOrderDefect& d : std::as_const(defects))
        if (d.saved || situacao_->text() != u"A")
            order_.defects.append(d);
    showLines();
    if (!skipped.isEmpty())
        dialogs::warning(skippedLinesMessage(skipped), this);
}

// ---- lines

void TT_dig_serv2a::showLines() {
    // Row i of each grid must be element i of its list in order_, since removeLine() and
    // judgeDefect() use the row as an index. For that reason no line is left out or sorted here,
    // and every change of order_ has to be followed by this call.
    QList<QStringList> defeitos, servicos, executantes;
    for (int i = 0; i < order_.defects.size(); ++i) {
        const WorkOrderDefect& d = order_.defects.at(i);
        // A stored line shows its sequence number, a waiting one from a complaint its place in the
        // list, and a waiting typed one nothing. The third line, not stored and from complaint
        // 812, shows 3.
        const QString n = d.saved       ? QString::number(d.D_SEQ)
                          : d.D_DEF > 0 ? QString::number(i + 1)
                                        : QString();
        // Types are kept as combo indexes from 0 and shown from 1: index 2 appears as 3. The
        // services below do the same.
        defeitos.append({n, d.D_SET, d.D_GRU, d.D_DES, QString::number(d.D_TIP + 1), d.D_NAT,
                         savedMark(d.saved), d.D_DEF > 0 ? QString::number(d.D_DEF) : QString()});
    }
    for (const WorkOrderService& s : std::as_const(order_.services))
        servicos.append({s.E_SER, s.E_DES, dateAndTime(s.E_DIN, s.E_HIN),
                         dateAndTime(s.E_DFI, s.E_HFI), QString::number(s.E_TIP + 1),
                         savedMark(s.saved),
                         s.appliesToPlan ? QStringLiteral("S") : QStringLiteral("N"), s.action});
    for (const WorkOrderExecutor& x : std::as_const(order_.executors))
        executantes.append({x.X_SER, x.X_EXE, x.name, dateAndTime(x.X_DIN, x.X_HIN),
                            dateAndTime(x.X_DFI, x.X_HFI), savedMark(x.saved)});
    lanca_->setRows(defeitos);
    lanca2_->setRows(servicos);
    lanca3_->setRows(executantes);
}

void TT_dig_serv2a::showAssociated() {
    QList<QStringList> rows;
    for (const Associated& a : std::as_const(associated_))
        rows.append({a.code, a.description, a.marked ? QStringLiteral(".") : QString()});
    lanca4_->setRows(rows);
}

// Both sides are trimmed, so a code read back with padding still matches the one typed. Stored and
// waiting services count alike.
bool TT_dig_serv2a::codeInServices(const QString& code) const {
    for (const WorkOrderService& s : order_.services)
        if (s.E_SER.trimmed() == code.trimmed())
            return true;
    return false;
}

void TT_dig_serv2a::setorExit() {
    fields::sectorExit(db_, this, setor_, desSetor_);
}

void TT_dig_serv2a::grupoExit() {
    fields::defectGroupExit(db_, this, grupo_, desGrupo_, desc_,
                            QStringLiteral("Defeito não encontrado"));
}

void TT_dig_serv2a::codExit() {
    bAssoc_->setEnabled(false);
    desCod_->clear();
    const QString code = cod_->text().trimmed();
    if (code.isEmpty())
        return;
    // A service stands only once in an order. The code is emptied and keeps the focus, so another
    // can be typed at once.
    if (codeInServices(code)) {
        dialogs::warning(AlreadyEntered, this);
        cod_->setText(QString());
        cod_->setFocus();
        return;
    }
    const std::optional<ServiceRecord> s = readService(db_, code);
    // A code without a record is left in its field. The description stays empty, and as that field
    // can be typed in, addServiceClick() accepts the line once the user has described it.
    if (!s)
        return;
    desCod_->setText(s->S_DE1.trimmed());
    bAssoc_->setEnabled(true);
    // Only services of type "R" are measured against the revision ceiling. planKm() may find
    // nothing, and that is passed on as it is. The result is a warning: OK keeps the service,
    // Cancel takes back the code and its description and turns the button off.
    if (s->S_TIP == u"R") {
        const std::optional<Fixed> km = planKm(db_, car_->text().trimmed(), code);
        if (const std::optional<RevisionCeiling> t =
                revisionCeilingNotReached(*s, vehicle_, p_.ceiling, km))
            if (!dialogs::okCancel(ceilingNotReachedMessage(*t), this, dialogs::Icon::Warning)) {
                cod_->setText(QString());
                desCod_->clear();
                bAssoc_->setEnabled(false);
                cod_->setFocus();
                return;
            }
    }
    associated_.clear();
    // Every associated service starts marked except those the order already holds, so by default
    // the whole set goes in with the main one.
    for (const ServiceRow& a : associatedServices(db_, code, AssociationOrder::Sector))
        associated_.append({a.code, a.description, !codeInServices(a.code)});
    showAssociated();
    associatedPanel_->setVisible(!associated_.isEmpty());
}

// A mark can be cleared at any time, but set only while the order does not hold the service. The
// range test also covers row -1, which the grid gives when no row is current.
void TT_dig_serv2a::toggleAssociated(int row) {
    if (row < 0 || row >= associated_.size())
        return;
    Associated& a = associated_[row];
    if (a.marked) {
        a.marked = false;
    } else if (codeInServices(a.code)) {
        dialogs::warning(AlreadyEntered, this);
    } else {
        a.marked = true;
    }
    showAssociated();
}

// Services the order already holds stay unmarked without a message, whereas toggleAssociated()
// warns: here the user did not pick them one by one.
void TT_dig_serv2a::markAllAssociated(bool on) {
    for (Associated& a : associated_)
        a.marked = on && !codeInServices(a.code);
    showAssociated();
}

// No line is taken before the header is complete, whatever the tab, because a line of an open
// order may be written at once and a new order needs its header to be stored.
void TT_dig_serv2a::IncluirClick() {
    if (!checkHeader({QStringLiteral("Informe a data de Abertura"),
                      QStringLiteral("Informe a hora de Abertura"),
                      QStringLiteral("Informe o Número de Registro do Revisador"),
                      QStringLiteral("Informe o Tipo de O/S"),
                      QStringLiteral("Informe o Número do Veículo")}))
        return;
    // One button serves three tabs; the current one decides. The default branch is tab 2, the
    // executors.
    switch (paginas_->currentIndex()) {
    case 0:
        addDefectClick();
        break;
    case 1:
        addServiceClick();
        break;
    default:
        addExecutorClick();
        break;
    }
}

void TT_dig_serv2a::addDefectClick() {
    // The box is hidden when the parameters keep defects off this form, and then nothing is added.
    // isVisibleTo(this) looks at the box within the form, so it also holds while the form itself
    // is not on screen.
    if (!boxDef_->isVisible() && !boxDef_->isVisibleTo(this))
        return;
    if (ose_->value() == 0)
        return;
    if (firstMissing({{setor_->text().trimmed().isEmpty(),
                       QStringLiteral("Informe o código do Setor"), setor_},
                      {grupo_->text().trimmed().isEmpty(),
                       QStringLiteral("Informe o código do Grupo"), grupo_},
                      {desc_->text().trimmed().isEmpty(),
                       QStringLiteral("Faça uma breve descrição do defeito relatado..."), desc_}},
                     this))
        return;
    WorkOrderDefect d;
    d.D_SET = setor_->text();
    d.D_GRU = grupo_->text();
    d.D_DES = desc_->text();
    d.D_TIP = tip2_->currentIndex();
    // The type is not among the fields asked for above. With none chosen D_TIP is -1, and it is
    // left to defectRefusal() to judge the line, which is why the focus goes to the type.
    if (const std::optional<Refusal> recusa = defectRefusal(d)) {
        ui::showRefusal(*recusa, this);
        tip2_->setFocus();
        return;
    }
    const QString status = situacao_->text();
    // A partly closed order takes no further defects. What was typed stays in the fields.
    if (status == u"P") {
        setor_->setFocus();
        return;
    }
    if (status == u"A") {
        // An open order stores the defect at once, and the copy that comes back replaces d, so the
        // line in the grid is the stored one. A refusal keeps the typed values for another try.
        // For a new order d simply waits in order_.
        std::optional<Refusal> recusa;
        if (const std::optional<WorkOrderDefect> stored =
                addDefect(db_, order_.header, d, &recusa)) {
            d = *stored;
            Session::instance().tellDone(Written::Included);
        } else if (recusa) {
            ui::showRefusal(*recusa, this);
            return;
        }
    }
    order_.defects.append(d);
    showLines();
    for (TTextEdit* e : {setor_, grupo_})
        e->setText(QString());
    desc_->clear();
    desSetor_->clear();
    desGrupo_->clear();
    // Takes the emptied box as its resting state, so that it does not count as typed. The line
    // just added is watched on its own, through unsavedLines(), if it was not stored.
    typed().keepShown(formrules::valueFields(boxDef_));
    setor_->setFocus();
}

void TT_dig_serv2a::addServiceClick() {
    // Unlike a defect, a service is not written here even for an open order. It waits in order_
    // until the order is opened or closed, and until then it can be taken out again without
    // touching the database.
    const bool perService = p_.INFE == u"S";
    if (firstMissing(
            {{cod_->text().trimmed().isEmpty(), QStringLiteral("Informe o código do Serviço"),
              cod_},
             {desCod_->text().trimmed().isEmpty(), QStringLiteral("Informe a Descrição do Serviço"),
              desCod_},
             {blank(d1_->text()), QStringLiteral("Informe a Data Início do Serviço"), d1_},
             {blank(d2_->text()), QStringLiteral("Informe a Data Final do Serviço"), d2_},
             {blank(h1_->text()), QStringLiteral("Informe a Hora Início do Serviço"), h1_},
             {blank(h2_->text()), QStringLiteral("Informe a Hora Final do Serviço"), h2_},
             {tip3_->currentIndex() < 0, QStringLiteral("Informe o Tipo do Serviço"), tip3_},
             {perService && exe_->text().trimmed().isEmpty(),
              QStringLiteral("Informe o Executante do Serviço"), exe_}},
            this))
        return;
    WorkOrderService s;
    s.E_SER = cod_->text().trimmed();
    s.E_DES = desCod_->text();
    s.E_DIN = d1_->date();
    s.E_HIN = h1_->text();
    s.E_DFI = d2_->date();
    s.E_HFI = h2_->text();
    s.E_TIP = tip3_->currentIndex();
    // Only "Verificação", index 1, keeps the service away from the maintenance plan; "Troca" and
    // no choice at all both apply to it. The stored action is the first letter of the caption: "T
    // - Troca" gives T.
    s.appliesToPlan = acao_->currentIndex() != 1;
    s.action = acao_->currentIndex() < 0 ? QString() : acao_->currentText().left(1);
    // Tested before anything is appended, so a refusal cannot leave a service in the list without
    // its executor. The count passed is the one after adding: with 3 executors it is 4.
    if (perService)
        if (const std::optional<Refusal> recusa =
                executorRefusal(int(order_.executors.size()) + 1)) {
            ui::showRefusal(*recusa, this);
            return;
        }
    order_.services.append(s);
    // The closing proposes the end of the service added last, as loadOrder() does with the
    // services it reads.
    daf_->setText(d2_->text());
    hof_->setText(h2_->text());
    // The executor is tied to the service by code alone: X_SER repeats E_SER, and removeLine()
    // finds it again that way. It takes over the dates and hours of the service.
    if (perService)
        order_.executors.append(
            {s.E_SER, exe_->text(), desExe1_->text(), s.E_DIN, s.E_HIN, s.E_DFI, s.E_HFI, false});
    // Each marked service goes in as a copy of s, with its dates, hours, type and action, under
    // its own code and description. The code is tested again because the service just added, or a
    // code listed twice, would otherwise stand in the order twice.
    for (const Associated& a : std::as_const(associated_))
        if (a.marked && !codeInServices(a.code)) {
            WorkOrderService extra = s;
            extra.E_SER = a.code;
            extra.E_DES = a.description;
            order_.services.append(extra);
        }
    associated_.clear();
    showAssociated();
    associatedPanel_->hide();
    showLines();
    cod_->setText(QString());
    desCod_->clear();
    exe_->setText(QString());
    desExe1_->clear();
    bAssoc_->setEnabled(false);
    // Where keepsServiceTimes() holds for the company, dates and hours stay for the next service.
    // Type and action stay in either case.
    if (!keepsServiceTimes(generic::nome_empresa)) {
        d1_->setText(TDataEdit::Blank);
        d2_->setText(TDataEdit::Blank);
        h1_->setText(THoraEdit::Blank);
        h2_->setText(THoraEdit::Blank);
    }
    typed().keepShown(formrules::valueFields(boxSer_));
    cod_->setFocus();
}

void TT_dig_serv2a::addExecutorClick() {
    if (!boxExe_->isVisibleTo(this) || ose_->value() == 0)
        return;
    if (firstMissing({{exeCod_->text().trimmed().isEmpty(),
                       QStringLiteral("Informe a Código do Executante"), exeCod_},
                      {blank(exeD1_->text()), QStringLiteral("Informe a Data Inicial"), exeD1_},
                      {blank(exeD2_->text()), QStringLiteral("Informe a Data Final"), exeD2_},
                      {blank(exeH1_->text()), QStringLiteral("Informe a Hora Inicial"), exeH1_},
                      {blank(exeH2_->text()), QStringLiteral("Informe a Hora Final"), exeH2_}},
                     this))
        return;
    if (const std::optional<Refusal> recusa = executorRefusal(int(order_.executors.size()) + 1)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    // Executors entered here belong to no single service, so all of them carry the same constant
    // as service code. Deleting by that code therefore reaches all the stored ones together.
    order_.executors.append({ExecutorWithoutService, exeCod_->text(), exeDe1_->text(),
                             exeD1_->date(), exeH1_->text(), exeD2_->date(), exeH2_->text(),
                             false});
    showLines();
    exeCod_->setText(QString());
    exeDe1_->clear();
    for (TDataEdit* e : {exeD1_, exeD2_})
        e->setText(TDataEdit::Blank);
    for (THoraEdit* e : {exeH1_, exeH2_})
        e->setText(THoraEdit::Blank);
    typed().keepShown(formrules::valueFields(boxExe_));
    exeCod_->setFocus();
}

// Takes a line out and puts its values back into the fields, so it can be corrected and added
// again. For a stored line the check of the loaded order, the question and the deletion in the
// database come first, and a no at any of them returns before the line leaves the list. A line
// still waiting goes without a question.
void TT_dig_serv2a::removeLine(int tab, int row) {
    const QString status = situacao_->text();
    if (status == u"F" || status == u"C" || row < 0)
        return;
    const QString crlf = QStringLiteral("\r\n");
    const QString confirmQuestion = crlf + QStringLiteral("Você confirma a Exclusão ?");
    // A stored line goes only as the order loaded holds it: otherwise the refusal says why and
    // the line stays.
    const auto deleted = [this](const std::optional<Refusal>& refused) {
        if (refused) {
            ui::showRefusal(*refused, this);
            return false;
        }
        registry::parts::sayDeleted(true, this);
        return true;
    };
    // The stored executors of a code went with it.
    const auto dropExecutors = [this](const QString& code) {
        // Only stored executors are dropped. One still waiting under the same code was not in the
        // database, so it stays in the list to be stored later.
        order_.executors.removeIf([&](const WorkOrderExecutor& x) {
            return x.saved && x.X_SER.trimmed() == code.trimmed();
        });
    };
    if (tab == 0) {
        if (row >= order_.defects.size() || !boxDef_->isVisibleTo(this))
            return;
        const WorkOrderDefect d = order_.defects.at(row);
        if (d.saved) {
            if (!typed().showsLoaded(KeyAction::Deletion))
                return;
            if (!dialogs::okCancel(
                    QStringLiteral(
                        "Você está prestes a Excluir este Registro de Defeito Relatado") +
                        confirmQuestion,
                    this))
                return;
            if (!deleted(deleteDefect(db_, order_, d.D_SEQ)))
                return;
        }
        setor_->setText(d.D_SET);
        grupo_->setText(d.D_GRU);
        desc_->setText(d.D_DES);
        tip2_->setCurrentIndex(d.D_TIP);
        order_.defects.removeAt(row);
    } else if (tab == 1) {
        if (row >= order_.services.size())
            return;
        // A copy and not a reference, because s is read again after removeAt() has taken the row
        // out of the list.
        const WorkOrderService s = order_.services.at(row);
        const bool perService = p_.INFE == u"S";
        qsizetype executor = -1; // the service's first executor row
        // The loop stops at the first executor with the code of the service. With executors
        // entered apart from the services it does not run, and -1 leaves the executor fields and
        // list alone.
        for (qsizetype i = 0; perService && executor < 0 && i < order_.executors.size(); ++i)
            if (order_.executors.at(i).X_SER.trimmed() == s.E_SER.trimmed())
                executor = i;
        if (s.saved) {
            if (!typed().showsLoaded(KeyAction::Deletion))
                return;
            if (!dialogs::okCancel(
                    QStringLiteral(
                        "Você está prestes a Excluir este Registro de Serviço Executado") +
                        confirmQuestion,
                    this))
                return;
            if (!deleted(deleteExecutedService(db_, order_, s.E_SER, perService)))
                return;
        }
        cod_->setText(s.E_SER);
        desCod_->setText(s.E_DES);
        d1_->setText(generic::texto_data(s.E_DIN));
        h1_->setText(s.E_HIN);
        d2_->setText(generic::texto_data(s.E_DFI));
        h2_->setText(s.E_HFI);
        tip3_->setCurrentIndex(s.E_TIP);
        acao_->setCurrentIndex(s.action == u"V" ? 1 : 0);
        order_.services.removeAt(row);
        // The person is put into the fields before any row goes, as the index does not hold
        // afterwards. A stored service takes all its stored executors along; one still waiting
        // takes just the row found.
        if (executor >= 0) {
            exe_->setText(order_.executors.at(executor).X_EXE);
            desExe1_->setText(order_.executors.at(executor).name);
            if (s.saved)
                dropExecutors(s.E_SER);
            else
                order_.executors.removeAt(executor);
        }
        cod_->setFocus();
    } else {
        if (row >= order_.executors.size() || !boxExe_->isVisibleTo(this))
            return;
        const WorkOrderExecutor x = order_.executors.at(row);
        if (x.saved) {
            if (!typed().showsLoaded(KeyAction::Deletion))
                return;
            if (!dialogs::okCancel(
                    QStringLiteral("Você está prestes a Excluir este Registro de Executante") +
                        confirmQuestion,
                    this))
                return;
            // The deletion goes by service code, not by person: every stored executor with that
            // code leaves the database and the list, though only the chosen one returns to the
            // fields.
            if (!deleted(deleteExecutors(db_, order_, x.X_SER)))
                return;
            dropExecutors(x.X_SER);
        } else {
            order_.executors.removeAt(row);
        }
        exeCod_->setText(x.X_EXE);
        exeDe1_->setText(x.name);
        exeD1_->setText(generic::texto_data(x.X_DIN));
        exeH1_->setText(x.X_HIN);
        exeD2_->setText(generic::texto_data(x.X_DFI));
        exeH2_->setText(x.X_HFI);
        exeCod_->setFocus();
    }
    showLines();
}

void TT_dig_serv2a::judgeDefect(int row, const QString& nat) {
    if (row < 0 || row >= order_.defects.size())
        return;
    WorkOrderDefect& d = order_.defects[row];
    // Such a line was typed and not stored, so it has neither a sequence number nor a complaint
    // behind it.
    if (!d.saved && d.D_DEF == 0)
        return; // "Nº" is empty
    if (d.saved) {
        if (!typed().showsLoaded(KeyAction::Alteration))
            return;
        // The qualified name is needed: inside the class a bare judgeDefect would find this method
        // and hide the function that writes to the database.
        if (const std::optional<Refusal> refused =
                maintenance::judgeDefect(db_, order_, d.D_SEQ, nat)) {
            ui::showRefusal(*refused, this);
            return;
        }
        Session::instance().tellDone(Written::Altered);
    }
    // Reached only when the database took the change, or when the line is not stored yet and the
    // judgement waits with it in order_. d refers to the element itself, so the list changes with
    // it.
    d.D_NAT = nat;
    showLines();
}

// ---- closing

void TT_dig_serv2a::FecharClick() {
    if (!checkHeader({QStringLiteral("Só posso Fechar a O/S se informado data de Abertura"),
                      QStringLiteral("Só posso Fechar a O/S se informado hora de Abertura"),
                      QStringLiteral("Só posso Fechar a O/S se informado o Revisador"),
                      QStringLiteral("Só posso Fechar a O/S se informado Tipo de O/S"),
                      QStringLiteral("Só posso Fechar a O/S se informado Número do Veículo")}))
        return;
    // Nothing is closed yet, BitBtn6Click() does that. The body is locked meanwhile, so that the
    // order cannot change while its closing data are typed.
    fechamento_->show();
    setBodyEnabled(false);
    // The date is often filled already, from the last service or the stored closing; then the
    // focus is left where it is.
    if (blank(daf_->text()))
        daf_->setFocus();
}

// Closes the order with the lines of order_ and the header as typed, in total or in part. Without
// a date it returns with the body still locked, since the panel remains in use.
void TT_dig_serv2a::BitBtn6Click() {
    if (blank(daf_->text())) {
        dialogs::warning(QStringLiteral("Informe a data de fechamento "), this);
        daf_->setFocus();
        return;
    }
    // Unlocked before the closing is tried, so that after a refusal the user can correct the
    // order; the panel stays open for another try.
    setBodyEnabled(true);
    // The order as typed, closed only while the stored one is as it was loaded.
    WorkOrder closing = order_;
    closing.header = headerOfForm();
    OrderClosing f;
    f.total = fecha1_->isChecked();
    f.date = daf_->date();
    f.time = hof_->text();
    f.autoNumber = numberProposed_;
    f.P_ZER = p_.ZER == u"S";
    f.P_OSS = p_.OSS;
    f.loaded = order_.header;
    const SaveResult r = closeOrder(db_, closing, f);
    if (!r.saved) {
        ui::showRefusal(r.refusal, this);
        return;
    }
    fechamento_->hide();
    Session::instance().tellDone(
        orderCaption(r.number) +
        (f.total ? QStringLiteral(" fechada.") : QStringLiteral(" fechada parcialmente.")));
    if (r.skipped.isEmpty()) {
        LimparClick();
        return;
    }
    // What was stored now carries its mark: a new closing writes only what is left.
    dialogs::warning(skippedLinesMessage(r.skipped), this);
    const qint64 number = r.number;
    // The form is emptied and the order read again by its number, so that the status and the lines
    // shown are those the database holds now.
    LimparClick();
    ose_->setValue(int(number));
    oseExit();
}

} // namespace maintenance
