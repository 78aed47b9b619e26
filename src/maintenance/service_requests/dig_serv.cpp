/*
 * Runs the window in which a service request is typed, looked up, saved, deleted and printed.
 * Leaving the number field decides the state: a stored request is loaded into the fields, while a
 * new number opens the form for typing and saving. Defects gather in defects_ and are stored
 * together with the header when the request is saved. LimparClick is the common way back to an
 * empty form, after a write, a print or a refusal. The system parameters read in activate decide
 * which fields show, whether a print follows and of which kind.
 */
#include "maintenance/service_requests/dig_serv.h"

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
#include "lookups/picker.h"
#include "maintenance/catalogues/classification_forms.h"
#include "maintenance/service_requests/con_mov.h"
#include "maintenance/service_requests/revisao3.h"
#include "maintenance/service_requests/revision_sheet.h"
#include "maintenance/shared/order_fields.h"
#include "printing/report_layout.h"
#include "printing/report_render.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

#include "printing/report_preview.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace maintenance {

namespace {

using fields::blank;
using fields::code;
using fields::fitWidth;
using registry::parts::named;

TIntEdit* inteiro(QWidget* parent, const QString& name, int digits) {
    auto* e = named(new TIntEdit(parent), name);
    e->setMaxLength(digits);
    return e;
}

QPushButton* busca(QWidget* parent, const QString& name, const QString& hint) {
    return registry::parts::searchButton(name, hint, parent);
}

// The defect type digit shown in the grid: the stored type plus one.
QString digitoTipo(int tipo) {
    // No choice is held as -1 and shows as an empty cell, while stored type 0 shows as "1".
    return tipo >= 0 ? QString::number(tipo + 1) : QString();
}

} // namespace

// The order matters: the panels create the fields, the wiring that crosses panels comes next, and
// LimparClick runs last because it touches widgets of the panels, the print box and the button
// row. A field added to the form has to exist before that call if it is to be reset there.
TT_dig_serv::TT_dig_serv(db::Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Solicitação de Serviços"));
    auto* layout = new QVBoxLayout(this);
    empresas_ = named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);

    // Holds the request's own fields and nothing else, so that disabling this one widget locks
    // them while the print panel and the buttons outside it stay usable.
    body_ = named(new QWidget(this), QStringLiteral("corpo"));
    auto* corpo = new QVBoxLayout(body_);
    corpo->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    corpo->addLayout(topo);
    topo->addWidget(buildIdentificationPanel(), 1);
    topo->addWidget(buildReferencePanel(), 1);
    corpo->addWidget(buildDefectsPanel(), 1);
    corpo->addWidget(buildMeasuresPanel());
    layout->addWidget(body_, 1);

    // The last revision the prints show.
    rrS2_ = named(new QLabel(this), QStringLiteral("rr_s2"));
    rrR_ = named(new QLabel(this), QStringLiteral("rr_r"));
    rrD_ = named(new QLabel(this), QStringLiteral("rr_d"));
    // Carriers of text, not display: ImprimirClick fills these labels and printout() reads them
    // back into the sheet.
    for (QLabel* l : {rrS2_, rrR_, rrD_})
        l->hide();

    layout->addWidget(buildPrintPanel());
    layout->addLayout(buildButtonRow());

    for (const auto& [field, width] :
         std::initializer_list<std::pair<QLineEdit*, int>>{{ose_, 7},
                                                           {daa_, 10},
                                                           {hoa_, 5},
                                                           {rev_, 6},
                                                           {reclama1_, 7},
                                                           {reclama2_, 10},
                                                           {car_, 8},
                                                           {lin_, 3},
                                                           {mot_, 6},
                                                           {cha_, 10},
                                                           {setor_, 2},
                                                           {grupo_, 2},
                                                           {tem_, 3},
                                                           {pol_, 3},
                                                           {par_, 3},
                                                           {vias_, 1},
                                                           {ser_, 3}})
        fitWidth(field, width);

    // The wiring between panels.
    connect(tip_, &QComboBox::activated, this, [this](int index) {
        // The request's type is only a first suggestion for the defect, so a defect type already
        // chosen is kept. The activated signal comes from a choice by the user, not from
        // setCurrentIndex, so loading a request does not pass here.
        if (tip2_->currentIndex() < 0)
            tip2_->setCurrentIndex(index);
    });
    connect(empresas_, &CompanyCombo::switched, this, &TT_dig_serv::LimparClick);
    lookups::connectPicker<lookups::TT_con_linh>(linSearch_, this, QStringLiteral("A"), lin_, tem_,
                                                 db_);
    // The defect's description given (the type keeps its choice), Enter goes on to include it.
    keyboardrules::setEnterGoesOn(desc_, {incluir_});
    keyboardrules::setEnterGoesOn(tip2_, {incluir_});
    // The print panel's options are no values of the request; the defects typed are.
    typed().addKeys({ose_});
    typed().addChoices({telaImp_});
    typed().setRecordName(QStringLiteral("a Solicitação de Serviço consultada"));
    typed().clearsOnClose([this] { LimparClick(); });
    // The defects live in a list and not in a field, so they are joined into one text that changes
    // when a line is added or taken out. Sector "01", group "02", description "Freio" and type 0
    // give the line "0102Freio0".
    typed().alsoKeep([this] {
        QStringList rows;
        for (const WorkOrderDefect& d : std::as_const(defects_))
            rows << d.D_SET + d.D_GRU + d.D_DES + QString::number(d.D_TIP);
        return rows.join(u'\n');
    });
    // Switching company ends in LimparClick, which would wipe what was typed, so the selector is
    // given this question to ask.
    empresas_->setLeaveCheck([this] { return typed().mayLose(); });
    LimparClick();
}

// " Identificação "
QWidget* TT_dig_serv::buildIdentificationPanel() {
    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), body_);
    auto* gi = new QGridLayout(ident);
    ose_ = inteiro(ident, QStringLiteral("ose"), 7);
    ose_->setCodeDigits(7);
    auto* botOse =
        busca(ident, QStringLiteral("bot_ose"), QStringLiteral("Consulta Solicitação de Serviços"));
    daa_ = named(new TDataEdit(ident), QStringLiteral("daa"));
    hoa_ = named(new THoraEdit(ident), QStringLiteral("hoa"));
    rev_ = code(ident, QStringLiteral("rev"), 6);
    auto* botRev = busca(ident, QStringLiteral("bot_rev"), QStringLiteral("Consulta Funcionários"));
    desRev_ = registry::parts::panel(QStringLiteral("des_rev"), ident);
    tip_ = fields::orderTypeCombo(ident, QStringLiteral("tip"));
    reclama1_ = inteiro(ident, QStringLiteral("reclama1"), 7);
    reclama1_->setCodeDigits(7);
    reclama2_ = named(new TDataEdit(ident), QStringLiteral("reclama2"));
    // Filled only by reclamaExit and showRequest, hence read-only and out of the focus order.
    reclama2_->setReadOnly(true);
    reclama2_->setFocusPolicy(Qt::NoFocus);
    auto* lReclama1 = new QLabel(QStringLiteral("Reclamação:"), ident);
    auto* lReclama2 = new QLabel(QStringLiteral("Data da Reclamação:"), ident);
    // The labels are listed with their fields so that activate can show or hide the four together.
    complaintFields_ = {reclama1_, reclama2_, lReclama1, lReclama2};
    gi->addWidget(new QLabel(QStringLiteral("Nº Serviço:"), ident), 0, 0);
    gi->addWidget(ose_, 0, 1);
    gi->addWidget(botOse, 0, 2);
    gi->addWidget(new QLabel(QStringLiteral("Data:"), ident), 1, 0);
    gi->addWidget(daa_, 1, 1);
    gi->addWidget(hoa_, 1, 2, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("Revisador:"), ident), 2, 0);
    gi->addWidget(rev_, 2, 1);
    gi->addWidget(botRev, 2, 2);
    gi->addWidget(desRev_, 2, 3);
    gi->addWidget(new QLabel(QStringLiteral("Tipo:"), ident), 3, 0);
    gi->addWidget(tip_, 3, 1, 1, 3);
    gi->addWidget(lReclama1, 4, 0);
    gi->addWidget(reclama1_, 4, 1);
    gi->addWidget(lReclama2, 4, 2);
    gi->addWidget(reclama2_, 4, 3);
    gi->setColumnStretch(3, 1);

    // Handlers run the way the event loop runs them: a database error is shown and cancels only
    // that handler.
    connect(ose_, &EditControl::exited, this, db::handled(this, [this] { oseExit(); }));
    connect(daa_, &EditControl::exited, this, db::handled(this, [this] { daaExit(); }));
    connect(rev_, &EditControl::exited, this, db::handled(this, [this] { revExit(); }));
    connect(reclama1_, &EditControl::exited, this, db::handled(this, [this] { reclamaExit(); }));
    lookups::connectPicker<TT_con_mov>(botOse, this, QStringLiteral("A"), ose_, nullptr, db_);
    lookups::connectPicker<lookups::TT_con_func>(botRev, this, QStringLiteral("A"), rev_, tip_,
                                                 db_);
    return ident;
}

// " Referencia "
QWidget* TT_dig_serv::buildReferencePanel() {
    auto* ref = new QGroupBox(QStringLiteral(" Referencia "), body_);
    auto* gr = new QGridLayout(ref);
    car_ = named(new TTextEdit(ref), QStringLiteral("car"));
    car_->setTag(1);
    // The qualified name calls QLineEdit's own setMaxLength, whatever TTextEdit declares under
    // that name.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    auto* botCar = busca(ref, QStringLiteral("bot_car"), QStringLiteral("Consulta Veículos"));
    desCar1_ = registry::parts::panel(QStringLiteral("des_car1"), ref);
    lin_ = code(ref, QStringLiteral("lin"), 3);
    // Its pick goes on to the measures: wired once they are built.
    linSearch_ = busca(ref, QStringLiteral("bot_lin"), QStringLiteral("Consulta Linhas"));
    desLin_ = registry::parts::panel(QStringLiteral("des_lin"), ref);
    mot_ = code(ref, QStringLiteral("mot"), 6);
    auto* botMot = busca(ref, QStringLiteral("bot_mot"), QStringLiteral("Consulta Funcionários"));
    desMot_ = registry::parts::panel(QStringLiteral("des_mot"), ref);
    cha_ = named(new TCurrencyEdit(ref), QStringLiteral("cha"));
    cha_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    // Not for typing: carExit works the value out from the vehicle and the request's date.
    cha_->setEnabled(false);
    const QList<std::tuple<QString, QWidget*, QWidget*, QWidget*>> referencia{
        {QStringLiteral("Veículo:"), car_, botCar, desCar1_},
        {QStringLiteral("Linha:"), lin_, linSearch_, desLin_},
        {QStringLiteral("Motorista:"), mot_, botMot, desMot_},
        {QStringLiteral("Km Chassi:"), cha_, nullptr, nullptr},
    };
    // A row with no search button or name panel, such as "Km Chassi:", leaves those grid cells
    // empty.
    for (int row = 0; row < referencia.size(); ++row) {
        const auto& [rotulo, campo, botao, painel] = referencia.at(row);
        gr->addWidget(new QLabel(rotulo, ref), row, 0);
        gr->addWidget(campo, row, 1);
        if (botao)
            gr->addWidget(botao, row, 2);
        if (painel)
            gr->addWidget(painel, row, 3);
    }
    gr->setColumnStretch(3, 1);

    connect(car_, &EditControl::exited, this, db::handled(this, [this] { carExit(); }));
    connect(mot_, &EditControl::exited, this, db::handled(this, [this] { motExit(); }));
    connect(lin_, &EditControl::exited, this, db::handled(this, [this] { linExit(); }));
    lookups::connectPicker<registry::TT_con_veic>(botCar, this, QStringLiteral("D"), car_, mot_,
                                                  db_);
    lookups::connectPicker<lookups::TT_con_func>(botMot, this, QStringLiteral("B"), mot_, lin_,
                                                 db_);
    return ref;
}

// " Defeitos Relatados "
QWidget* TT_dig_serv::buildDefectsPanel() {
    auto* boxDef = new QGroupBox(QStringLiteral(" Defeitos Relatados "), body_);
    auto* gd = new QGridLayout(boxDef);
    setor_ = code(boxDef, QStringLiteral("setor"), 2);
    auto* botSetor = busca(boxDef, QStringLiteral("bot_setor"), QStringLiteral("Consulta Setores"));
    desSetor_ = registry::parts::panel(QStringLiteral("des_setor"), boxDef);
    grupo_ = code(boxDef, QStringLiteral("grupo"), 2);
    auto* botGrupo = busca(boxDef, QStringLiteral("bot_grupo"), QStringLiteral("Consulta Grupos"));
    desGrupo_ = registry::parts::panel(QStringLiteral("des_grupo"), boxDef);
    desc_ = named(new QLineEdit(boxDef), QStringLiteral("desc"));
    desc_->setMaxLength(60);
    tip2_ = fields::orderTypeCombo(boxDef, QStringLiteral("tip2"));
    gd->addWidget(new QLabel(QStringLiteral("Setor:"), boxDef), 0, 0);
    gd->addWidget(setor_, 0, 1);
    gd->addWidget(botSetor, 0, 2);
    gd->addWidget(desSetor_, 0, 3);
    gd->addWidget(new QLabel(QStringLiteral("Grupo:"), boxDef), 1, 0);
    gd->addWidget(grupo_, 1, 1);
    gd->addWidget(botGrupo, 1, 2);
    gd->addWidget(desGrupo_, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Descrição:"), boxDef), 2, 0);
    gd->addWidget(desc_, 2, 1, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Tipo:"), boxDef), 3, 0);
    gd->addWidget(tip2_, 3, 1, 1, 3);
    lanca_ = new ui::RowsGrid(QStringLiteral("Lanca"),
                              {QStringLiteral("SETOR"), QStringLiteral("GRUPO"),
                               QStringLiteral("DEFEITO RELATADO"), QStringLiteral("TIPO")},
                              boxDef, ui::OrderedList);
    gd->addWidget(lanca_, 4, 0, 1, 4);
    gd->setColumnStretch(3, 1);

    connect(setor_, &EditControl::exited, this, db::handled(this, [this] { setorExit(); }));
    connect(grupo_, &EditControl::exited, this, db::handled(this, [this] { grupoExit(); }));
    // The grid's row number serves directly as the index into defects_. That holds because
    // showDefects lists the lines in the order of defects_ and is called after each change.
    connect(lanca_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, [this] { removeDefect(lanca_->currentIndex().row()); }));
    registry::connectCataloguePicker(sectorPicker(), botSetor, this, QStringLiteral("D"), setor_,
                                     grupo_, db_);
    registry::connectCataloguePicker(groupPicker(), botGrupo, this, QStringLiteral("D"), grupo_,
                                     tip2_, db_);
    return boxDef;
}

// " Medidas "
QWidget* TT_dig_serv::buildMeasuresPanel() {
    auto* medidas = new QGroupBox(QStringLiteral(" Medidas "), body_);
    auto* gm = new QHBoxLayout(medidas);
    tem_ = inteiro(medidas, QStringLiteral("tem"), 3);
    pol_ = inteiro(medidas, QStringLiteral("pol"), 3);
    par_ = inteiro(medidas, QStringLiteral("par"), 3);
    // The table uses plain char literals, so the texts must pass through fromUtf8 for the accents
    // and the degree sign to come out right.
    for (const auto& [rotulo, campo, unidade] :
         std::initializer_list<std::tuple<const char*, TIntEdit*, const char*>>{
             {"Temperatura:", tem_, "ºC"},
             {"Pressão Óleo:", pol_, "Kg"},
             {"Pressão do Ar:", par_, "Kg"}}) {
        gm->addWidget(new QLabel(QString::fromUtf8(rotulo), medidas));
        gm->addWidget(campo);
        gm->addWidget(new QLabel(QString::fromUtf8(unidade), medidas));
    }
    gm->addStretch();
    return medidas;
}

// "IMPRESSÃO DA SOLICITAÇÃO DE SERVIÇOS"
QWidget* TT_dig_serv::buildPrintPanel() {
    // Its parent is the window and not body_, otherwise openPrintPanel would disable this panel
    // along with the fields.
    telaImp_ = named(new QGroupBox(QStringLiteral("IMPRESSÃO DA SOLICITAÇÃO DE SERVIÇOS"), this),
                     QStringLiteral("tela_imp"));
    auto* li = new QHBoxLayout(telaImp_);
    vias_ = inteiro(telaImp_, QStringLiteral("vias"), 1);
    serLabel_ = new QLabel(QStringLiteral("Serviço/Agregado:"), telaImp_);
    ser_ = code(telaImp_, QStringLiteral("ser"), 3);
    auto* imprimir =
        named(new QPushButton(QStringLiteral("Im&primir"), telaImp_), QStringLiteral("imprimir"));
    auto* cancelar =
        named(new QPushButton(QStringLiteral("&Cancelar"), telaImp_), QStringLiteral("cancelar"));
    li->addWidget(new QLabel(QStringLiteral("Quantidade de Vias:"), telaImp_));
    li->addWidget(vias_);
    li->addWidget(serLabel_);
    li->addWidget(ser_);
    li->addStretch();
    li->addWidget(imprimir);
    li->addWidget(cancelar);

    connect(ser_, &EditControl::exited, this, db::handled(this, [this] { serExit(); }));
    connect(imprimir, &QPushButton::clicked, this, db::handled(this, [this] { ImprimirClick(); }));
    // Giving up the print also takes the request off the screen. What was stored stays stored.
    connect(cancelar, &QPushButton::clicked, this, &TT_dig_serv::LimparClick);
    return telaImp_;
}

// The buttons at the foot of the form.
QHBoxLayout* TT_dig_serv::buildButtonRow() {
    auto* bottom = new QHBoxLayout;
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    excluir_ = named(new QPushButton(QStringLiteral("&Excluir"), this), QStringLiteral("excluir"));
    incluir_ =
        named(new QPushButton(QStringLiteral("&Incluir Defeito"), this), QStringLiteral("incluir"));
    fechar_ = named(new QPushButton(QStringLiteral("&Fechar"), this), QStringLiteral("fechar"));
    for (QPushButton* b : {sair, limpar, excluir_, incluir_, fechar_})
        bottom->addWidget(b);

    connect(incluir_, &QPushButton::clicked, this,
            db::handled(this, [this] { IncluirDefeitoClick(); }));
    connect(fechar_, &QPushButton::clicked, this, db::handled(this, [this] { FecharClick(); }));
    // The request loaded, while the number field shows it and the company is the one it was
    // read in.
    typed().actsOnLoaded(excluir_, KeyAction::Deletion,
                         db::handled(this, [this] { ExcluirClick(); }));
    connect(limpar, &QPushButton::clicked, this, &TT_dig_serv::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    return bottom;
}

void TT_dig_serv::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running activate then would close an open print panel and move the focus away from
    // the field in use.
    if (event->spontaneous())
        return;
    db::runHandled([this] { activate(); }, this);
}

// Each time the form is shown: the parameters as they are now decide what it offers.
void TT_dig_serv::activate() {
    empresas_->refresh();
    // When no parameters are returned, p_ keeps the values it had before.
    if (const std::optional<db::SystemParameters> p = db::loadParameters(db_)) {
        p_.NUMA = p->P_NUMA;
        p_.OSS = p->P_OSS;
        p_.IMPS = p->P_IMPS;
        p_.DIG_RECLAMACAO = p->P_DIG_RECLAMACAO;
        p_.IMPS2 = p->P_IMPS2;
    }
    for (QWidget* w : std::as_const(complaintFields_))
        w->setVisible(p_.DIG_RECLAMACAO == u"S");
    // With IMPS2 at 0 the request is printed as text, which takes no service code.
    serLabel_->setVisible(p_.IMPS2 != 0);
    ser_->setVisible(p_.IMPS2 != 0);
    // Only the print state is undone here; the values in the fields stay. A window hidden while
    // its print panel was open therefore comes back with its fields enabled.
    body_->setEnabled(true);
    telaImp_->hide();
    ose_->setFocus();
}

// Brings the form back to a request without a number: buttons and state, fields, defects and the
// hidden last-revision labels. The company and the parameters are left as they are. It is also
// called from inside carExit through checkDate, so code that runs a field exit must expect the
// form to be empty afterwards.
void TT_dig_serv::LimparClick() {
    body_->setEnabled(true);
    telaImp_->hide();
    incluir_->setEnabled(true);
    fechar_->setEnabled(false);
    excluir_->setEnabled(false);
    situacao_.clear();
    loaded_ = 0;
    numberProposed_ = false;
    // The copies field is not in this list because openPrintPanel sets it to 1 each time.
    for (TIntEdit* e : {ose_, reclama1_, tem_, pol_, par_})
        e->resetTo(0);
    for (TTextEdit* e : {rev_, car_, lin_, mot_, setor_, grupo_, ser_})
        e->setText(QString());
    for (TDataEdit* e : {daa_, reclama2_})
        e->setText(TDataEdit::Blank);
    hoa_->setText(THoraEdit::Blank);
    for (QLabel* l : {desRev_, desCar1_, desLin_, desMot_, desSetor_, desGrupo_, rrS2_, rrR_, rrD_})
        l->clear();
    desc_->clear();
    cha_->setValue(Fixed());
    tip_->setCurrentIndex(-1);
    tip2_->setCurrentIndex(-1);
    defects_.clear();
    showDefects();
    // Called after a write, a print and a company refused as well: what it leaves is nothing
    // typed.
    typed().cleared();
    ose_->setFocus();
}

// ---- identification

void TT_dig_serv::oseExit() {
    // The number is looked up before anything on screen changes, because the guard below must know
    // whether a stored request is about to replace the one shown.
    const OrderNumberExit n = orderNumberExit(db_, ose_->value(), p_.NUMA == u"S", true);
    // A stored request over typed values: the request shown stays, as typed, unless let go.
    if (!typed().mayShow(n.kind == OrderNumberExit::Kind::Stored))
        return;
    // The state of the previous number ends here, and each case then switches on only what it
    // allows: newRequest the saving, showRequest the deletion. The cases Nothing and NotFound
    // leave both off.
    incluir_->setEnabled(true);
    fechar_->setEnabled(false);
    excluir_->setEnabled(false);
    numberProposed_ = false;
    loaded_ = 0;
    switch (n.kind) {
    case OrderNumberExit::Kind::Stored:
        // The request can belong to another company, and then the session has to move there before
        // the fields are filled, as the exits that follow compare with the current company. If the
        // switch does not take place, the form is cleared and nothing of the request is shown.
        if (n.header->M_EMP != generic::cod_empresa.trimmed() &&
            !Session::instance().switchForRecord(n.header->M_EMP)) {
            LimparClick();
            return;
        }
        empresas_->refresh();
        showRequest(*n.header);
        // Comes after showRequest so that the values it takes as the record are the complete ones.
        typed().recordShown();
        return;
    case OrderNumberExit::Kind::NewTyped:
        situacao_.clear();
        newRequest();
        return;
    case OrderNumberExit::Kind::NotFound:
        situacao_.clear();
        dialogs::warning(RequestNotFound, this);
        // The unknown number is taken out of the field, and 0 is what FecharClick treats as no
        // number given.
        ose_->setValue(0);
        ose_->setFocus();
        return;
    case OrderNumberExit::Kind::Proposed:
        situacao_.clear();
        typed().propose({ose_}, [&] { ose_->setValue(int(n.number)); });
        // Tells saveRequest that the number was offered and not typed. The request may then be
        // stored under a different number, which FecharClick reports.
        numberProposed_ = true;
        newRequest();
        daa_->setFocus();
        return;
    case OrderNumberExit::Kind::Nothing:
        return;
    }
}

// Starts a request under a typed or a proposed number. Only a blank date or hour is filled with
// the present one, so values entered before the number are kept. This is the one place that
// enables saving.
void TT_dig_serv::newRequest() {
    typed().propose({daa_, hoa_}, [this] {
        if (blank(daa_->text()))
            daa_->setText(generic::texto_data(Clock::today()));
        if (blank(hoa_->text()))
            hoa_->setText(fields::hourMinuteNow());
    });
    fechar_->setEnabled(true);
}

// Puts a stored request on screen and then runs the field exits, so that names are looked up and
// the rules checked as they are for typed values. The fields must be filled before the exits read
// them, and situacao_ must be set before carExit, since an emptied situacao_ is the sign that the
// form was cleared.
void TT_dig_serv::showRequest(const WorkOrderHeader& c) {
    situacao_ = c.M_SIT;
    loaded_ = c.M_OSE;
    excluir_->setEnabled(true);
    daa_->setText(c.M_DAB.isValid() ? generic::texto_data(c.M_DAB) : TDataEdit::Blank);
    hoa_->setText(c.M_HAB.isEmpty() ? THoraEdit::Blank : c.M_HAB);
    rev_->setText(c.M_REV);
    // The stored type is the combo's index itself: 0 selects the first entry and -1 selects none.
    tip_->setCurrentIndex(c.M_TIP);
    reclama1_->setValue(int(c.M_NRECL));
    reclama2_->setText(c.M_DRECL.isValid() ? generic::texto_data(c.M_DRECL) : TDataEdit::Blank);
    car_->setText(c.M_CAR);
    cha_->setValue(c.M_CHA);
    mot_->setText(c.M_MOT);
    lin_->setText(c.M_LIN);
    // The measures are stored as temperature, air and oil, while the panel shows oil before air.
    // FecharClick and printout() follow the same pairing, so a change here has to be made there
    // too.
    tem_->setValue(c.M_ME1);
    par_->setValue(c.M_ME2);
    pol_->setValue(c.M_ME3);
    tip2_->setCurrentIndex(c.M_TIP);
    // Two copies are kept on purpose: request_ stays as it was read, while defects_ is the one the
    // user edits in the grid.
    request_ = {c, readDefects(db_, c.M_OSE), readServices(db_, c.M_OSE),
                readExecutors(db_, c.M_OSE)};
    defects_ = request_.defects;
    showDefects();
    static const QHash<QString, QString> encerrada{
        {QStringLiteral("P"), QStringLiteral("Solicitação de Serviços PARCIALMENTE encerrada")},
        {QStringLiteral("F"), QStringLiteral("Solicitação de Serviços TOTALMENTE encerrada ")},
        {QStringLiteral("C"), QStringLiteral("Solicitação de Serviços encontra-se CANCELADA ")},
    };
    // A request in one of these situations can still be read and printed, but the three actions
    // are switched off, including the deletion enabled at the top of this method.
    if (encerrada.contains(c.M_SIT)) {
        for (QPushButton* b : {incluir_, fechar_, excluir_})
            b->setEnabled(false);
        dialogs::information(encerrada.value(c.M_SIT), this);
    }
    revExit();
    carExit();
    // LimparClick empties situacao_, so this shows that carExit ended in a cleared form. Going on
    // would run the other exits on empty fields and could open the print panel for a request that
    // is no longer shown.
    if (situacao_.isEmpty())
        return; // another open request of the vehicle cleared the form
    motExit();
    linExit();
    // With IMPS at "S", looking up a stored request leads straight to printing it again.
    if (p_.IMPS == u"S")
        openPrintPanel();
}

void TT_dig_serv::daaExit() {
    checkDate();
}

// The rule of simultaneous requests, for a request typed or loaded.
void TT_dig_serv::checkDate() {
    // The request's own number goes along with the date and vehicle. A refusal clears the whole
    // form, so a caller must not count on the fields after this returns.
    const std::optional<Refusal> recusa =
        refuseSimultaneousRequest(db_, p_.OSS, ose_->value(), daa_->date(), car_->text().trimmed());
    if (!recusa)
        return;
    ui::showRefusal(*recusa, this);
    LimparClick();
}

// Accepts a vehicle only if it is found, has the situation "A" and belongs to the current company
// or one the session can switch to. The lambda refuse empties car_, and the later steps look at
// the field again for that reason. The date rule comes last because it needs the accepted vehicle,
// and it may clear the form.
void TT_dig_serv::carExit() {
    // The plate and the kilometres of the previous vehicle go first, so that a refusal cannot
    // leave them beside an empty code.
    desCar1_->clear();
    cha_->setValue(Fixed());
    if (!car_->text().trimmed().isEmpty()) {
        // The field is rewritten before the lookup, so that findVehicle, the kilometres, the date
        // rule and the saved header work with the same spelling of the code.
        car_->setText(
            registry::normaliseVehicleCode(car_->text(), generic::nome_empresa).trimmed());
        const std::optional<registry::Vehicle> v = registry::findVehicle(db_, car_->text());
        // An empty message clears the field without a warning. It is used when the switch of
        // company did not take place, where the user needs no further message.
        const auto refuse = [this](const QString& message) {
            if (!message.isEmpty())
                dialogs::warning(message, this);
            car_->setText(QString());
            car_->setFocus();
        };
        if (!v) {
            refuse(registry::VehicleNotFound);
        } else if (v->C_CON != u"A") {
            refuse(QStringLiteral("Veículo não encontra-se Ativo"));
            return;
        } else if (v->company() != generic::cod_empresa.trimmed() &&
                   !Session::instance().switchForRecord(v->company(),
                                                        Session::vehicleQuestion(v->company()))) {
            refuse(QString());
        } else {
            empresas_->refresh();
            desCar1_->setText(v->C_PLA);
        }
    }
    // A code still present here has been accepted. The kilometres are those on the request's date
    // and not today's, so the date should be in place before the vehicle is left.
    if (!car_->text().trimmed().isEmpty())
        cha_->setValue(chassisKmOn(db_, car_->text(), daa_->date()));
    checkDate();
}

// The name comes back through the callback, which lets the reviser and the driver share
// employeeExit while each fills its own panel.
void TT_dig_serv::revExit() {
    fields::employeeExit(db_, this, rev_, QStringLiteral("Revisador"),
                         QStringLiteral("Revisador não encontrado"), false,
                         [this](const QString& n) { desRev_->setText(n); });
}

void TT_dig_serv::motExit() {
    fields::employeeExit(db_, this, mot_, QStringLiteral("Motorista"),
                         QStringLiteral("Motorista não encontrado"), true,
                         [this](const QString& n) { desMot_->setText(n); });
}

void TT_dig_serv::linExit() {
    fields::busLineExit(db_, this, lin_, desLin_);
}

void TT_dig_serv::reclamaExit() {
    // Blanked first, so the date stays empty unless the number is accepted further down.
    reclama2_->setText(TDataEdit::Blank);
    const ComplaintCheck c =
        checkComplaint(db_, generic::cod_empresa, reclama1_->value(), ose_->value());
    for (const QString& aviso : c.warnings)
        dialogs::warning(aviso, this);
    // A warning outweighs acceptance and takes the number out again. With neither a warning nor
    // acceptance the number stays and its date remains blank.
    if (!c.warnings.isEmpty()) {
        reclama1_->setValue(0);
        reclama1_->setFocus();
    } else if (c.accepted) {
        reclama2_->setText(c.date.isValid() ? generic::texto_data(c.date) : TDataEdit::Blank);
    }
}

// ---- defects

void TT_dig_serv::setorExit() {
    if (setor_->text().trimmed().isEmpty()) {
        desSetor_->clear();
        // Leaving the sector empty is taken as the end of the defects, so the focus goes on to the
        // save button. While saving is disabled, as with a loaded request, the focus is left
        // alone.
        if (fechar_->isEnabled())
            fechar_->setFocus();
        return;
    }
    fields::sectorExit(db_, this, setor_, desSetor_);
}

void TT_dig_serv::grupoExit() {
    fields::defectGroupExit(db_, this, grupo_, desGrupo_, desc_,
                            QStringLiteral("Grupo não encontrado"));
}

// Rebuilds the grid from defects_, line by line in the same order, and selects the last one so
// that the newest defect is the current row. It has to follow each change of the list, or a row
// activated in the grid would point at another defect.
void TT_dig_serv::showDefects() {
    QList<QStringList> rows;
    for (const WorkOrderDefect& d : std::as_const(defects_))
        rows.append({d.D_SET, d.D_GRU, d.D_DES, digitoTipo(d.D_TIP)});
    lanca_->setRows(rows);
    if (!rows.isEmpty())
        lanca_->selectRow(int(rows.size()) - 1);
}

// Moves the entry fields into defects_; the database is not touched until FecharClick. The defect
// type keeps its choice afterwards, so a run of defects of one type needs it chosen only once.
void TT_dig_serv::IncluirDefeitoClick() {
    if (fields::firstMissing(
            {{setor_->text().trimmed().isEmpty(), QStringLiteral("Informe o código do Setor"),
              setor_},
             {grupo_->text().trimmed().isEmpty(), QStringLiteral("Informe o código do Grupo"),
              grupo_},
             {desc_->text().trimmed().isEmpty(),
              QStringLiteral("Faça uma breve descrição do Problema Relatado"), desc_}},
            this))
        return;
    WorkOrderDefect d;
    d.D_SET = setor_->text().trimmed();
    d.D_GRU = grupo_->text().trimmed();
    // Trimming serves only the check for an empty description; the text itself is kept as typed.
    d.D_DES = desc_->text();
    // No choice gives -1, which the refusal below has to catch.
    d.D_TIP = tip2_->currentIndex();
    d.D_NAT = QStringLiteral("F");
    // A line without a type could not be stored: it never enters the grid.
    if (const std::optional<Refusal> recusa = defectRefusal(d)) {
        ui::showRefusal(*recusa, this);
        tip2_->setFocus();
        return;
    }
    defects_.append(d);
    showDefects();
    for (TTextEdit* e : {setor_, grupo_})
        e->setText(QString());
    desSetor_->clear();
    desGrupo_->clear();
    desc_->clear();
    setor_->setFocus();
}

// Takes a defect out of the list and puts it back into the entry fields, so it serves for
// correcting as well as for removing. Including it again appends it: of three defects, the first
// one taken out and included again ends up third.
void TT_dig_serv::removeDefect(int row) {
    // A grid without a current index gives row -1.
    if (row < 0 || row >= defects_.size())
        return;
    const WorkOrderDefect d = defects_.takeAt(row);
    setor_->setText(d.D_SET.trimmed());
    grupo_->setText(d.D_GRU.trimmed());
    desc_->setText(d.D_DES);
    tip2_->setCurrentIndex(d.D_TIP);
    showDefects();
    // The exits bring back the sector and group descriptions. They can move the focus, so the
    // sector field is given it after they have run.
    setorExit();
    grupoExit();
    setor_->setFocus();
}

// ---- saving and deleting

void TT_dig_serv::FecharClick() {
    // These six values are compulsory. Driver, line, measures and complaint may stay empty.
    if (fields::firstMissing(
            {{ose_->value() == 0, QStringLiteral("Número da Solicitação não Informado"), ose_},
             {blank(daa_->text()), QStringLiteral("Informe a data da Solicitação"), daa_},
             {blank(hoa_->text()), QStringLiteral("Informe a hora da Solicitação"), hoa_},
             {rev_->text().trimmed().isEmpty(),
              QStringLiteral("Informe o Número de Registro do Revisador"), rev_},
             {tip_->currentIndex() < 0, QStringLiteral("Informe o Tipo de Solicitação de Serviço"),
              tip_},
             {car_->text().trimmed().isEmpty(),
              QStringLiteral("Informe o Número de Ordem do Veículo"), car_}},
            this))
        return;
    // The check above sees only a blank field. A date can be filled in and still not exist, such
    // as 31/02, and it must not reach the header.
    if (!daa_->date().isValid()) {
        dialogs::warning(QStringLiteral("Informe a data da Solicitação"), this);
        daa_->setFocus();
        return;
    }
    WorkOrderHeader c;
    c.M_EMP = generic::cod_empresa;
    c.M_OSE = ose_->value();
    c.M_DAB = daa_->date();
    c.M_HAB = hoa_->text();
    c.M_TIP = tip_->currentIndex();
    c.M_REV = rev_->text();
    c.M_ME1 = tem_->value();
    c.M_ME2 = par_->value();
    c.M_ME3 = pol_->value();
    c.M_CAR = car_->text();
    c.M_CHA = cha_->value();
    c.M_MOT = mot_->text();
    c.M_LIN = lin_->text();
    c.M_NRECL = reclama1_->value();
    c.M_DRECL = reclama2_->date();
    // Kept for comparison after the write, when the number field already shows the number stored.
    const qint64 proposto = c.M_OSE;
    SaveResult r;
    ui::WriteCycle cycle;
    cycle.confirmation = generic::Inclusao;
    // The number written is said below, with the number another workstation took meanwhile.
    cycle.done = std::nullopt;
    // The write cycle takes only a refusal or none, so the full result is left in r, from which
    // the stored number is read afterwards.
    cycle.write = [&]() -> std::optional<Refusal> {
        r = saveRequest(db_, c, defects_, numberProposed_, p_.OSS);
        if (!r.saved)
            return r.refusal;
        return std::nullopt;
    };
    // Any outcome other than Written leaves the fields, the defects and the save button as they
    // were, so the user can correct the request and save again.
    if (ui::runWriteCycle(
            db_, cycle, [this](const Refusal& x) { ui::showRefusal(x, this); }, this) !=
        ui::WriteOutcome::Written)
        return;
    // The print reads its number from this field through printout(), so the stored number has to
    // be in place before the panel opens.
    ose_->setValue(int(r.number));
    situacao_ = c.M_SIT;
    numberProposed_ = false;
    // Switched off at once, because the form stays filled while the print panel is open and the
    // same request must not be stored twice.
    fechar_->setEnabled(false);
    showDefects();
    Session::instance().tellDone(
        QStringLiteral("Solicitação de Serviço %1 incluída.").arg(r.number));
    // If 120 was proposed and the request was stored as 121, both numbers are named, as the user
    // may have noted the first one already.
    if (r.number != proposto)
        dialogs::information(QStringLiteral("Atenção !  O número %1 foi tomado por outra estação: "
                                            "esta Solicitação de Serviço foi gravada com o número "
                                            "%2.")
                                 .arg(proposto)
                                 .arg(r.number),
                             this);
    // A print needs the fields still filled, so in that case clearing is left to ImprimirClick or
    // to the cancel button.
    if (p_.IMPS == u"S")
        openPrintPanel();
    else
        LimparClick();
}

void TT_dig_serv::ExcluirClick() {
    // A situation that is missing from the table in showRequest leaves the delete button enabled,
    // so this test is what keeps deletion to situation "A".
    if (situacao_ != u"A")
        return;
    // The request loaded (value() follows the number field only once left).
    const qint64 numero = loaded_;
    ui::WriteCycle cycle;
    cycle.confirmation = generic::Exclusao;
    // request_ holds the header, defects, services and executors as read on loading, so lines
    // added to or taken from the grid since then do not alter what deleteRequest receives.
    cycle.write = [&] { return deleteRequest(db_, request_); };
    cycle.done = std::nullopt;
    if (ui::runWriteCycle(
            db_, cycle, [this](const Refusal& r) { ui::showRefusal(r, this); }, this) !=
        ui::WriteOutcome::Written)
        return;
    // Sets loaded_ back to 0, which is why the number for the message was copied beforehand.
    LimparClick();
    Session::instance().tellDone(QStringLiteral("Solicitação de Serviço %1 excluída.").arg(numero));
}

// ---- printing

void TT_dig_serv::openPrintPanel() {
    // Locks the request as it was saved or loaded, so that what is printed cannot be changed
    // meanwhile. LimparClick and activate unlock it.
    body_->setEnabled(false);
    telaImp_->show();
    vias_->setValue(1);
    ser_->setText(QString());
    vias_->setFocus();
}

void TT_dig_serv::serExit() {
    // An empty code may be left behind here; ImprimirClick asks for it only when IMPS2 is 1.
    if (ser_->text().trimmed().isEmpty())
        return;
    if (const std::optional<Refusal> recusa = refuseRevisionService(db_, ser_->text())) {
        ui::showRefusal(*recusa, this);
        ser_->setText(QString());
        ser_->setFocus();
    }
}

// Collects the sheet from the widgets and not from the database. It must therefore run while the
// form is still filled, and after ImprimirClick has set the three last-revision labels.
RequestPrintout TT_dig_serv::printout() const {
    RequestPrintout s;
    WorkOrderSheet& f = s.sheet;
    f.caller = QStringLiteral("A");
    f.company = generic::cod_empresa;
    f.companyName = generic::nome_empresa;
    f.openingDate = daa_->text();
    f.openingTime = hoa_->text();
    f.number = ose_->value();
    f.type = tip_->currentIndex();
    f.vehicle = car_->text();
    f.vehicleDescription = desCar1_->text();
    f.chassisKm = cha_->value();
    f.driver = mot_->text();
    f.driverName = desMot_->text();
    f.reviser = rev_->text();
    f.reviserName = desRev_->text();
    f.temperature = tem_->value();
    f.airPressure = par_->value();
    f.oilPressure = pol_->value();
    f.lastRevision = rrS2_->text();
    f.lastExecutor = rrR_->text();
    f.lastRevisionDate = rrD_->text();
    s.line = lin_->text();
    s.lineName = desLin_->text();
    s.defects = defects_;
    return s;
}

void TT_dig_serv::ImprimirClick() {
    // Looked up before the kind of print is chosen, since both the text and the report take these
    // labels through printout().
    const LastRevision u = lastRevision(db_, car_->text());
    rrS2_->setText(u.description);
    rrR_->setText(u.executor);
    rrD_->setText(generic::texto_data(u.date));
    const int vias = vias_->value();
    // IMPS2 chooses the print: 0 the text, 1 the revision sheet of one service, 2 the report page
    // sent through a print dialog. With another value nothing is printed and the form is just
    // cleared.
    switch (p_.IMPS2) {
    case 0:
        printText(vias);
        break;
    case 1:
        // Returns instead of breaking out of the switch, which would go on to LimparClick. The
        // panel and the request stay, and the code can be typed and printed again.
        if (ser_->text().trimmed().isEmpty()) {
            dialogs::warning(QStringLiteral("Indique o serviço/agregado"), this);
            ser_->setFocus();
            return;
        }
        // The same check as in serExit, repeated so that printing does not depend on that exit
        // having run.
        if (const std::optional<Refusal> recusa = refuseRevisionService(db_, ser_->text())) {
            ui::showRefusal(*recusa, this);
            ser_->setText(QString());
            ser_->setFocus();
            return;
        }
        printRevisionSheet(vias);
        break;
    case 2: {
        generic::origem_consulta = QStringLiteral("A");
        const printing::report::PageModel model = Tqr_ss(db_, printout().sheet);
        printing::report::printWithDialog(model, this);
        break;
    }
    default:
        break;
    }
    // The form is cleared once the print routine returns, whatever came of it. A stored request
    // can be printed again by typing its number when IMPS is "S".
    LimparClick();
}

void TT_dig_serv::printText(int vias) {
    // Zero copies prints nothing, and no file is written either.
    if (vias <= 0)
        return;
    const QString path = printing::spoolPath(RequestReportNumber, generic::cod_usuario);
    // Building the text and writing the file share this try, so a runtime_error from either is
    // shown and nothing is sent to the printer.
    try {
        writeRequestText(path, requestText(printout()));
    } catch (const std::runtime_error& e) {
        dialogs::error(QString::fromStdString(e.what()), this);
        return;
    }
    generic::impressao_condensada = false;
    // The file is written once and sent once per copy: with 3 copies the same path is printed
    // three times. A copy that fails ends the loop and the remaining ones are not tried.
    for (int i = 0; i < vias; ++i)
        if (!printing::imprime_arquivo_texto(path, QStringLiteral("Solicitação de Serviço"), this))
            return;
}

void TT_dig_serv::printRevisionSheet(int vias) {
    // The list of vehicles and services holds a single entry here: this request's vehicle with the
    // service typed in the print panel.
    const QList<printing::report::Row> rows =
        revisionSheetRows(db_, {{generic::cod_empresa, car_->text(), ser_->text().trimmed()}});
    const printing::report::PageModel model = Tqr_revisao3(
        {generic::nome_empresa, QString::number(ose_->value())}, printing::report::rowsOf(rows));
    // Ownership by unique_ptr ends the preview when this method returns, instead of keeping it
    // until the request window is destroyed.
    std::unique_ptr<printing::report::ReportPreview> d(
        printing::report::createPreview(model, this));
    d->setObjectName(QStringLiteral("Tqr_revisao3"));
    // With zero copies the preview keeps the copy count it was created with.
    if (vias > 0)
        d->setCopyCount(vias);
    dialogs::execModal(d.get());
}

} // namespace maintenance
