/*
 * Edits one row of the km plan, identified by a service code and a vehicle code. Leaving either
 * code field refreshes its descriptions and calls carrega(), which loads the row once both are
 * filled and keeps a copy in lida_. AlterarClick passes that copy along with the edited values, so
 * the write can be refused if the row moved meanwhile. The alter button is enabled only while the
 * codes shown belong to lida_, and LimparClick brings the form back to its empty state after a
 * write, a company switch or a row not found.
 */
#include "maintenance/km_plan/cad_km.h"
#include "controls/named.h"
#include "ui/write_cycle.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "maintenance/km_plan/km_plan.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/shared/order_fields.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// The minimum width keeps the sunken frame visible while the label has no text.
QLabel* narrowPanel(QWidget* parent, const QString& name) {
    auto* l = controls::named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

// The handlers and the closing LimparClick() use the widgets directly, so they are connected and
// called only after each widget exists.
TT_cad_km::TT_cad_km(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Cadastro de Km de Serviços e Agregados"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    empresas_ = controls::named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);

    auto* g = new QGridLayout;
    cod_ = controls::named(new TTextEdit(this), QStringLiteral("cod"));
    cod_->setMaxLength(3);
    auto* consultaSer = controls::named(new QPushButton(QStringLiteral("..."), this),
                                        QStringLiteral("consulta_ser"));
    consultaSer->setToolTip(QStringLiteral("Consulta Serviços"));
    desSer_ = narrowPanel(this, QStringLiteral("des_ser"));
    g->addWidget(new QLabel(QStringLiteral("Serviço:"), this), 0, 0);
    g->addWidget(cod_, 0, 1);
    g->addWidget(consultaSer, 0, 2);
    g->addWidget(desSer_, 0, 3, 1, 2);

    // A fleet number is free text; the normalisation pads it, so no zero-fill here.
    car_ = controls::named(new TTextEdit(this), QStringLiteral("car"));
    car_->setTag(1);
    // The qualified call sets the limit on the QLineEdit base directly, passing over whatever
    // TTextEdit does under the same name.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    auto* consultaCar = controls::named(new QPushButton(QStringLiteral("..."), this),
                                        QStringLiteral("consulta_car"));
    consultaCar->setToolTip(QStringLiteral("Consulta Veículos"));
    desCar1_ = narrowPanel(this, QStringLiteral("des_car1"));
    desCar2_ = narrowPanel(this, QStringLiteral("des_car2"));
    g->addWidget(new QLabel(QStringLiteral("Veículo:"), this), 1, 0);
    g->addWidget(car_, 1, 1);
    g->addWidget(consultaCar, 1, 2);
    g->addWidget(desCar1_, 1, 3);
    g->addWidget(desCar2_, 1, 4);

    km_ = controls::named(new TCurrencyEdit(this), QStringLiteral("km"));
    km_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    km_->setMaxLength(10);
    km_->setAcceptsNegative(false);
    g->addWidget(new QLabel(QStringLiteral("Km:"), this), 2, 0);
    g->addWidget(km_, 2, 1);
    pen_ = controls::named(new QCheckBox(QStringLiteral("Serviço Pendente"), this),
                           QStringLiteral("pen"));
    g->addWidget(pen_, 2, 3);
    dia_ = controls::named(new TIntEdit(this), QStringLiteral("dia"));
    // One digit and no sign: typing gives 0 to 9.
    dia_->setMaxLength(1);
    dia_->setAcceptsNegative(false);
    g->addWidget(new QLabel(QStringLiteral("Nº Execuções:"), this), 3, 0);
    g->addWidget(dia_, 3, 1);
    // Both dates may be blank (stored as null): a cleared date is not filled with today's.
    dat_ = controls::named(new TDataEdit(this), QStringLiteral("dat"));
    dat_->setTag(1);
    g->addWidget(new QLabel(QStringLiteral("Gerado O/S em:"), this), 4, 0);
    g->addWidget(dat_, 4, 1);
    uex_ = controls::named(new TDataEdit(this), QStringLiteral("uex"));
    uex_->setTag(1);
    g->addWidget(new QLabel(QStringLiteral("Última Execução:"), this), 5, 0);
    g->addWidget(uex_, 5, 1);
    layout->addLayout(g);

    teto_ = controls::named(new QGroupBox(QStringLiteral("Teto por Tempo de Utilização "), this),
                            QStringLiteral("teto"));
    auto* lt = new QVBoxLayout(teto_);
    data1_ = controls::named(new QLabel(teto_), QStringLiteral("data1"));
    data2_ = controls::named(new QLabel(teto_), QStringLiteral("data2"));
    data3_ = controls::named(new QLabel(teto_), QStringLiteral("data3"));
    for (QLabel* l : {data1_, data2_, data3_})
        lt->addWidget(l);
    layout->addWidget(teto_);

    auto* bottom = new QHBoxLayout;
    auto* verifica = controls::named(new QPushButton(QStringLiteral("Cruzar"), this),
                                     QStringLiteral("verifica"));
    verifica->setToolTip(QStringLiteral("Cruzar Veículos x Serviços x Km"));
    alterar_ = controls::named(new QPushButton(QStringLiteral("&Alterar"), this),
                               QStringLiteral("alterar"));
    auto* limpar =
        controls::named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair =
        controls::named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    bottom->addWidget(verifica);
    bottom->addStretch();
    for (QPushButton* b : {alterar_, limpar, sair})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    connect(cod_, &EditControl::exited, this, db::handled(this, &TT_cad_km::codExit));
    connect(car_, &EditControl::exited, this, db::handled(this, &TT_cad_km::carExit));
    // A row is altered only as loaded: changing either code waits for the next load.
    for (TTextEdit* e : {cod_, car_})
        connect(e, &QLineEdit::textEdited, this, [this] { alterar_->setEnabled(false); });
    typed().addKeys({cod_, car_});
    typed().clearsOnClose([this] { LimparClick(); });
    // The check runs before the company changes and can keep it from changing; once switched, the
    // form is emptied, so no row read under the former company stays on screen.
    empresas_->setLeaveCheck([this] { return typed().mayLose(); });
    connect(empresas_, &CompanyCombo::switched, this, &TT_cad_km::LimparClick);
    lookups::connectPicker<TT_con_serv>(consultaSer, this, QStringLiteral("C"), cod_, car_, db_);
    lookups::connectPicker<registry::TT_con_veic>(consultaCar, this, QStringLiteral("E"), car_, km_,
                                                  db_);
    // The row loaded, while the codes shown and the company are those it was read by.
    typed().actsOnLoaded(alterar_, KeyAction::Alteration,
                         db::handled(this, &TT_cad_km::AlterarClick));
    connect(limpar, &QPushButton::clicked, this, &TT_cad_km::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    connect(verifica, &QPushButton::clicked, this, db::handled(this, &TT_cad_km::VerificaClick));
    LimparClick();
}

// A spontaneous event comes from the window system, as when a minimised window is restored. It is
// skipped so that the focus and the company list are left alone in the middle of an edit.
void TT_cad_km::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        empresas_->refresh();
        cod_->setFocus();
    }
}

// Asked by both exits before they touch the form. The argument is true when both codes are filled,
// which is when the exit would go on to load a row over what was typed.
bool TT_cad_km::mayReload() {
    if (typed().mayShow(!cod_->text().trimmed().isEmpty() && !car_->text().trimmed().isEmpty()))
        return true;
    // The row looked up last stays, typed over.
    alterar_->setEnabled(!lida_.K_SER.isEmpty());
    return false;
}

// The reload is agreed before anything is cleared, so a refusal leaves the description and the
// ceiling as they were. diasServico_ must be set before carrega(), which computes the ceiling from
// it. An unknown code leaves the description blank and still goes on to carrega().
void TT_cad_km::codExit() {
    if (!mayReload())
        return;
    desSer_->clear();
    teto_->hide();
    for (QLabel* l : {data1_, data2_, data3_})
        l->clear();
    diasServico_ = 0;
    const QString code = cod_->text().trimmed();
    if (!code.isEmpty())
        if (const std::optional<ServiceRecord> s = readService(db_, code)) {
            desSer_->setText(s->S_DE1);
            diasServico_ = s->S_DIAS;
            // A service with no days set has no time ceiling, so its box stays hidden.
            teto_->setVisible(diasServico_ > 0);
        }
    carrega();
}

// The code is normalised first, so the vehicle lookup and the km plan query both see its padded
// form. This happens even when the reload is then declined.
void TT_cad_km::carExit() {
    if (!car_->text().trimmed().isEmpty())
        car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
    if (!mayReload())
        return;
    desCar1_->clear();
    desCar2_->clear();
    if (!car_->text().trimmed().isEmpty())
        if (const std::optional<registry::Vehicle> v =
                fields::vehicleExit(db_, this, car_, false)) {
            desCar1_->setText(v->C_PLA);
            desCar2_->setText(v->C_CNU);
        }
    carrega();
}

// The button is disabled at the start, so each early return leaves it off; it is enabled again
// only after the fields show the row just read.
void TT_cad_km::carrega() {
    alterar_->setEnabled(false);
    const QString servico = cod_->text().trimmed();
    const QString veiculo = car_->text().trimmed();
    if (servico.isEmpty() || veiculo.isEmpty())
        return;
    // The vehicle code goes as it stands in the field, with the padding of the normalisation; the
    // trimmed copy only tests whether it is filled.
    const std::optional<KmPlanRow> row = readKmPlanRow(db_, car_->text(), servico);
    if (!row) {
        dialogs::warning(NaoEncontrada, this);
        // Empties the codes as well, so nothing shown can be taken for a row.
        LimparClick();
        return;
    }
    lida_ = *row;
    km_->setValue(row->K_KM);
    dat_->setDate(row->K_DAT);
    pen_->setChecked(row->K_PEN == u"S");
    dia_->setValue(int(row->K_EXE));
    uex_->setDate(row->K_UEX);
    // The ceiling combines the days of the service with the last execution in this row, so it can
    // be worked out only here, with both known. With no result the labels are not written.
    if (const std::optional<TimeCeiling> t = timeCeiling(diasServico_, row->K_UEX, Clock::now())) {
        data1_->setText(t->dueDateText());
        data2_->setText(TimeCeiling::lastExecutionText(row->K_UEX));
        data3_->setText(t->daysText());
    }
    // Comes after the fields are filled, so the values just loaded are what later typing is
    // measured against.
    typed().recordShown();
    alterar_->setEnabled(true);
}

void TT_cad_km::AlterarClick() {
    // Starting from a copy of lida_ keeps the key and the fields this form does not show. The
    // original goes along unchanged, since it is what the stored row is compared with.
    KmPlanRow editada = lida_;
    editada.K_KM = km_->value();
    editada.K_PEN = pen_->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    editada.K_EXE = dia_->value();
    editada.K_DAT = dat_->date();
    editada.K_UEX = uex_->date();
    if (const std::optional<Refusal> recusa = updateKmPlanRow(db_, lida_, editada)) {
        // Moved meanwhile by another workstation: the form keeps what was typed.
        ui::showRefusal(*recusa, this);
        return;
    }
    // Cleared before the message, and only on success: the refusal above returns early.
    LimparClick();
    Session::instance().tellDone(Written::Altered);
}

// lida_ is emptied too, or mayReload() could enable the alter button for a row no longer on
// screen. typed().cleared() must follow the resets, so that they do not count as typing.
void TT_cad_km::LimparClick() {
    lida_ = KmPlanRow{};
    teto_->hide();
    diasServico_ = 0;
    for (QLabel* l : {desSer_, desCar1_, desCar2_, data1_, data2_, data3_})
        l->clear();
    cod_->setText(QString());
    car_->setText(QString());
    km_->setValue(Fixed());
    dat_->setText(TDataEdit::Blank);
    uex_->setText(TDataEdit::Blank);
    pen_->setChecked(false);
    dia_->setValue(0);
    alterar_->setEnabled(false);
    // Called after a write and a row not found as well: what it leaves is nothing typed.
    typed().cleared();
    cod_->setFocus();
}

// Asks first because it acts on the plan as a whole, not on the row shown. The callback borrows
// the service field to show progress.
void TT_cad_km::VerificaClick() {
    if (!dialogs::okCancel(QStringLiteral("Confirme a operação..."), this))
        return;
    completeKmPlan(db_, [this](const QString& servico) {
        // The service in progress, so the user sees the verification advance.
        cod_->setText(servico);
        cod_->repaint();
        // Lets the window repaint during the long run while holding back clicks and keys, so the
        // user cannot start another action or close the form before completeKmPlan returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Removes the last service code the progress display left behind, together with the vehicle
    // code.
    cod_->setText(QString());
    car_->setText(QString());
    dialogs::information(Sucesso, this);
}

} // namespace maintenance
