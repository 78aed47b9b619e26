/*
 * Loads one work order by number, shows it in disabled fields and three tabbed grids, and cancels
 * or reopens it. Leaving the number field runs the load, which keeps the order read in order_;
 * both actions later work from that copy, not from the screen text. LimparClick is the common way
 * back to the empty state: it runs at the end of construction, after a finished action, on a
 * company change and on closing. The typed() guard is told each time an order is shown or cleared,
 * so those calls have to stay in step with order_ and the fields.
 */
#include "maintenance/closed_work_orders/dig_serv3.h"

#include "controls/intedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/system_parameters.h"
#include "maintenance/shared/order_fields.h"
#include "maintenance/shared/work_order.h"
#include "printing/report_model.h"
#include "registry/shared/form_parts.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace maintenance {

namespace {

using registry::parts::named;

// Builds a field that only displays: it is disabled, so its text changes only through oseExit and
// LimparClick. The width argument goes to fields::fitWidth.
QLineEdit* mostra(QWidget* parent, const QString& name, int width) {
    auto* e = named(new QLineEdit(parent), name);
    e->setEnabled(false);
    fields::fitWidth(e, width);
    return e;
}

} // namespace

TT_dig_serv3::TT_dig_serv3(db::Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Manutenção de Ordem de Serviço"));
    auto* layout = new QVBoxLayout(this);
    empresas_ = named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);
    auto* topo = new QHBoxLayout;
    layout->addLayout(topo);

    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* gi = new QGridLayout(ident);
    // The one entry field among the order's data. It is also the guard's key, so what it holds
    // decides whether an order counts as loaded.
    ose_ = named(new TIntEdit(ident), QStringLiteral("ose"));
    ose_->setCodeDigits(7);
    fields::fitWidth(ose_, 7);
    rev_ = mostra(ident, QStringLiteral("rev"), 6);
    daa_ = mostra(ident, QStringLiteral("daa"), 10);
    hoa_ = mostra(ident, QStringLiteral("hoa"), 5);
    tip_ = fields::orderTypeCombo(ident, QStringLiteral("tip"));
    tip_->setEnabled(false);
    // Both buttons share the parent ident, which makes Qt treat them as one exclusive pair:
    // checking one unchecks the other, even while they are disabled.
    nat1_ = named(new QRadioButton(QStringLiteral("Procedente"), ident), QStringLiteral("nat1"));
    nat2_ = named(new QRadioButton(QStringLiteral("Improcedente"), ident), QStringLiteral("nat2"));
    for (QRadioButton* r : {nat1_, nat2_})
        r->setEnabled(false);
    gi->addWidget(new QLabel(QStringLiteral("Nº Serviço:"), ident), 0, 0);
    gi->addWidget(ose_, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Revisador:"), ident), 1, 0);
    gi->addWidget(rev_, 1, 1);
    gi->addWidget(new QLabel(QStringLiteral("Data de Abertura:"), ident), 2, 0);
    gi->addWidget(daa_, 2, 1);
    gi->addWidget(hoa_, 2, 2);
    gi->addWidget(new QLabel(QStringLiteral("Tipo:"), ident), 3, 0);
    gi->addWidget(tip_, 3, 1, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Natureza:"), ident), 4, 0);
    gi->addWidget(nat1_, 4, 1);
    gi->addWidget(nat2_, 4, 2);
    topo->addWidget(ident);

    auto* ref = new QGroupBox(QStringLiteral(" Referencia "), this);
    auto* gr = new QGridLayout(ref);
    car_ = mostra(ref, QStringLiteral("car"), 8);
    lin_ = mostra(ref, QStringLiteral("lin"), 3);
    mot_ = mostra(ref, QStringLiteral("mot"), 6);
    cha_ = mostra(ref, QStringLiteral("cha"), 10);
    daf_ = mostra(ref, QStringLiteral("daf"), 10);
    hof_ = mostra(ref, QStringLiteral("hof"), 5);
    gr->addWidget(new QLabel(QStringLiteral("Veículo:"), ref), 0, 0);
    gr->addWidget(car_, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Linha:"), ref), 1, 0);
    gr->addWidget(lin_, 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("Motorista:"), ref), 1, 2);
    gr->addWidget(mot_, 1, 3);
    gr->addWidget(new QLabel(QStringLiteral("Km Chassi:"), ref), 2, 0);
    gr->addWidget(cha_, 2, 1);
    gr->addWidget(new QLabel(QStringLiteral("Fechamento:"), ref), 3, 0);
    gr->addWidget(daf_, 3, 1);
    gr->addWidget(hof_, 3, 2);
    gr->setColumnStretch(4, 1);
    topo->addWidget(ref, 1);

    // Kept as a member, unlike the other two group boxes, because showEvent shows or hides it as a
    // whole.
    reposicao_ =
        named(new QGroupBox(QStringLiteral(" Reposição "), this), QStringLiteral("reposicao"));
    auto* gp = new QGridLayout(reposicao_);
    rtan_ = mostra(reposicao_, QStringLiteral("rtan"), 3);
    rbom_ = mostra(reposicao_, QStringLiteral("rbom"), 3);
    gp->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), reposicao_), 0, 0);
    gp->addWidget(rtan_, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Nº Bomba:"), reposicao_), 1, 0);
    gp->addWidget(rbom_, 1, 1);
    topo->addWidget(reposicao_);

    auto* paginas = named(new QTabWidget(this), QStringLiteral("Paginas"));
    // The title order here is the contract with Montar_Lanca, Montar_Lanca2 and Montar_Lanca3:
    // each appends its values by position, so a column moved here must be moved there too.
    lanca_ =
        new ui::RowsGrid(QStringLiteral("Lanca"),
                         {QStringLiteral("Nº"), QStringLiteral("SETOR"), QStringLiteral("GRUPO"),
                          QStringLiteral("DESCRIÇÃO"), QStringLiteral("TIPO")},
                         paginas, ui::OrderedList);
    lanca2_ = new ui::RowsGrid(QStringLiteral("Lanca2"),
                               {QStringLiteral("SERVIÇO"), QStringLiteral("DESCRIÇÃO"),
                                QStringLiteral("DATA/HORA INICIAL"),
                                QStringLiteral("DATA/HORA FINAL"), QStringLiteral("TIPO")},
                               paginas, ui::OrderedList);
    lanca3_ =
        new ui::RowsGrid(QStringLiteral("Lanca3"),
                         {QStringLiteral("SER"), QStringLiteral("EXECUT"), QStringLiteral("NOME"),
                          QStringLiteral("DATA/HORA INICIAL"), QStringLiteral("DATA/HORA FINAL")},
                         paginas, ui::OrderedList);
    paginas->addTab(lanca_, QStringLiteral("Defeitos Relatados"));
    paginas->addTab(lanca2_, QStringLiteral("Serviços Executados"));
    paginas->addTab(lanca3_, QStringLiteral("Executantes"));
    layout->addWidget(paginas, 1);

    auto* bottom = new QHBoxLayout;
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    reabertura_ =
        named(new QPushButton(QStringLiteral("&Reabertura"), this), QStringLiteral("reabertura"));
    cancelamento_ = named(new QPushButton(QStringLiteral("&Cancelamento O/S"), this),
                          QStringLiteral("cancelamento"));
    for (QPushButton* b : {sair, limpar, reabertura_, cancelamento_})
        bottom->addWidget(b);
    bottom->addStretch();
    layout->addLayout(bottom);

    // The load runs when the field is left, not on each digit, so a half-typed number is not
    // looked up.
    connect(ose_, &EditControl::exited, this, db::handled(this, &TT_dig_serv3::oseExit));
    // The two actions are connected through the guard instead of a plain clicked signal, so a
    // click is tied to the order that is loaded.
    typed().actsOnLoaded(cancelamento_, KeyAction::Alteration,
                         db::handled(this, &TT_dig_serv3::cancelamentoClick));
    typed().actsOnLoaded(reabertura_, KeyAction::Alteration,
                         db::handled(this, &TT_dig_serv3::reaberturaClick));
    connect(limpar, &QPushButton::clicked, this, &TT_dig_serv3::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    // An order belongs to one company, so a change of company empties the form.
    connect(empresas_, &CompanyCombo::switched, this, &TT_dig_serv3::LimparClick);
    typed().addKeys({ose_});
    typed().setRecordName(QStringLiteral("a Ordem de Serviço consultada"));
    typed().clearsOnClose([this] { LimparClick(); });
    // Runs last because it touches the widgets created above and calls the guard set up just
    // before. It also gives the initial state: both action buttons off and no type chosen.
    LimparClick();
}

// Refreshes what may have changed while the form was hidden: the company shown and whether the
// replenishment box applies.
void TT_dig_serv3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Returning here keeps the focus where the user left it.
    if (event->spontaneous())
        return;
    empresas_->refresh();
    db::runHandled(
        [this] {
            // The box shows only when parameters were found and P_TAN is "S"; with no parameters
            // it is hidden.
            const std::optional<db::SystemParameters> p = db::loadParameters(db_);
            reposicao_->setVisible(p && p->P_TAN == u"S");
        },
        this);
    ose_->setFocus();
}

// Empties order_ together with the fields, so no action can be left holding an order that is no
// longer on screen.
void TT_dig_serv3::LimparClick() {
    order_ = {};
    reabertura_->setEnabled(false);
    cancelamento_->setEnabled(false);
    ose_->resetTo(0);
    for (QLineEdit* e : {rev_, daa_, hoa_, car_, lin_, mot_, cha_, daf_, hof_, rtan_, rbom_})
        e->clear();
    // An exclusive pair cannot be unchecked completely, so clearing falls back to the first option
    // instead of to none.
    nat1_->setChecked(true);
    // Index -1 leaves the combo with no type selected, which differs from index 0, the first type.
    tip_->setCurrentIndex(-1);
    for (ui::RowsGrid* g : {lanca_, lanca2_, lanca3_})
        g->clearRows();
    // Called after a cancel, a reopening and a company refused as well: what it leaves is
    // nothing typed.
    typed().cleared();
    ose_->setFocus();
}

// Reads the typed order, moves to its company if needed, fills the form and then decides whether
// the actions are allowed. Each early return leaves both action buttons disabled.
void TT_dig_serv3::oseExit() {
    // Disabled before the read, so a failed or refused load cannot leave them enabled from the
    // order shown before.
    reabertura_->setEnabled(false);
    cancelamento_->setEnabled(false);
    const qint64 numero = ose_->value();
    // Zero is the value LimparClick sets, so leaving the empty field reads nothing and gives no
    // warning.
    if (numero <= 0)
        return;
    const std::optional<WorkOrder> o = readWorkOrder(db_, numero);
    const std::optional<WorkOrderHeader> c = o ? std::optional(o->header) : std::nullopt;
    if (!c) {
        dialogs::warning(QStringLiteral("Solicitação de Serviço não encontrada"), this);
        ose_->setValue(0);
        ose_->setFocus();
        return;
    }
    // The switch is attempted only when the order's company differs from the current one. If it
    // does not take place, the form is cleared, so no data of the other company is shown.
    if (c->M_EMP != generic::cod_empresa.trimmed() &&
        !Session::instance().switchForRecord(c->M_EMP)) {
        LimparClick();
        return;
    }
    // The current company may just have changed, so the combo is brought into line with it.
    empresas_->refresh();
    reabertura_->setEnabled(true);
    cancelamento_->setEnabled(true);
    rev_->setText(c->M_REV);
    daa_->setText(generic::texto_data(c->M_DAB));
    hoa_->setText(c->M_HAB);
    // M_TIP is used directly as the combo index, so it counts from 0. For the nature below, "P"
    // checks the first button and any other value, an empty one included, checks the second.
    tip_->setCurrentIndex(c->M_TIP);
    (c->M_NAT == u"P" ? nat1_ : nat2_)->setChecked(true);
    car_->setText(c->M_CAR);
    lin_->setText(c->M_LIN);
    mot_->setText(c->M_MOT);
    cha_->setText(printing::report::formatValue(c->M_CHA.toVariant(), QStringLiteral("#,##0.0")));
    daf_->setText(generic::texto_data(c->M_DFE));
    hof_->setText(c->M_HFE);
    rtan_->setText(c->M_TAN);
    rbom_->setText(c->M_BOM);
    // Stored only after the order was found and its company accepted. The whole record is kept,
    // not just the header, because cancelOrder and reopenOrder receive it.
    order_ = *o;
    Montar_Lanca(o->defects);
    Montar_Lanca2(o->services);
    Montar_Lanca3(o->executors);
    // Called once the fields and grids are filled, so the guard takes the number now in the field
    // as the loaded one.
    typed().recordShown();
    // An order already cancelled ("C") or with nothing carried out ("A") is still displayed, but
    // both actions are switched off again and the reason is told. Any other status leaves them
    // enabled.
    QString aviso;
    if (c->M_SIT == u"C")
        aviso = QStringLiteral("Ordem de Serviço já encontra-se CANCELADA");
    else if (c->M_SIT == u"A")
        aviso = QStringLiteral("Nenhum serviço efetivado para esta Ordem de Serviço");
    if (!aviso.isEmpty()) {
        reabertura_->setEnabled(false);
        cancelamento_->setEnabled(false);
        dialogs::information(aviso, this);
    }
}

void TT_dig_serv3::Montar_Lanca(const QList<WorkOrderDefect>& defects) {
    QList<QStringList> rows;
    // D_TIP is stored from 0 and shown from 1, so a stored 0 appears as 1.
    for (const WorkOrderDefect& d : defects)
        rows.append(
            {QString::number(d.D_SEQ), d.D_SET, d.D_GRU, d.D_DES, QString::number(d.D_TIP + 1)});
    lanca_->setRows(rows);
}

void TT_dig_serv3::Montar_Lanca2(const QList<WorkOrderService>& services) {
    QList<QStringList> rows;
    // Entries not marked as saved are skipped, so the grid can have fewer rows than the list.
    // E_TIP is shown one higher than stored, as for the defects.
    for (const WorkOrderService& s : services)
        if (s.saved)
            rows.append({s.E_SER, s.E_DES, fields::dateAndTime(s.E_DIN, s.E_HIN),
                         fields::dateAndTime(s.E_DFI, s.E_HFI), QString::number(s.E_TIP + 1)});
    lanca2_->setRows(rows);
}

void TT_dig_serv3::Montar_Lanca3(const QList<WorkOrderExecutor>& executors) {
    QList<QStringList> rows;
    // An executor's row carries its service code in the first column, which is what links it to a
    // row of the services tab.
    for (const WorkOrderExecutor& x : executors)
        rows.append({x.X_SER, x.X_EXE, x.name, fields::dateAndTime(x.X_DIN, x.X_HIN),
                     fields::dateAndTime(x.X_DFI, x.X_HFI)});
    lanca3_->setRows(rows);
}

// Asks for confirmation, then passes the order as it was loaded to cancelOrder. A refusal is shown
// and the form stays filled, so the user still sees the order it concerns.
void TT_dig_serv3::cancelamentoClick() {
    if (!dialogs::okCancel(QStringLiteral("Confirme o CANCELAMENTO desta Ordem de Serviço"), this,
                           dialogs::Icon::Warning))
        return;
    if (const std::optional<Refusal> recusa = cancelOrder(db_, order_)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    // The message takes the number from order_, so it has to be built before LimparClick resets
    // that record.
    Session::instance().tellDone(QStringLiteral("Ordem de Serviço ") +
                                 QString::number(order_.header.M_OSE) +
                                 QStringLiteral(" cancelada."));
    LimparClick();
}

// Follows the same steps as cancelamentoClick, with reopenOrder doing the change: confirm, act,
// then either show the refusal and keep the order or report and clear.
void TT_dig_serv3::reaberturaClick() {
    if (!dialogs::okCancel(QStringLiteral("Confirme a REABERTURA desta Ordem de Serviço"), this,
                           dialogs::Icon::Warning))
        return;
    if (const std::optional<Refusal> recusa = reopenOrder(db_, order_)) {
        ui::showRefusal(*recusa, this);
        return;
    }
    Session::instance().tellDone(QStringLiteral("Ordem de Serviço ") +
                                 QString::number(order_.header.M_OSE) +
                                 QStringLiteral(" reaberta."));
    LimparClick();
}

} // namespace maintenance
