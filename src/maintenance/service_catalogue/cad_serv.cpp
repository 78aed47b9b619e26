/*
 * Registers maintenance services: includes, alters and deletes them, and ties other services to
 * them for automatic execution. Leaving the code field runs codExit, which either loads the
 * service into the tabs or prepares the form for a new one, and enables the buttons to match. The
 * writes take their values from shown(), while loaded_ keeps the record as read for alteration and
 * deletion. Associations are written at once by double click, apart from those buttons.
 * LimparClick brings the form back to its starting state and runs after each successful write.
 */
#include "maintenance/service_catalogue/cad_serv.h"

#include "controls/currencyedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/named.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "maintenance/catalogues/catalogues.h"
#include "maintenance/catalogues/classification_forms.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/form_parts.h"
#include "ui/rows_grid.h"
#include "ui/write_cycle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace maintenance {

namespace {

const QString CeilingFormat = QStringLiteral(",0.0;(,0.0)");
const QString NaoDisponivel = QStringLiteral("NÃO DISPONÍVEL DURANTE A INCLUSÃO");

TTextEdit* codeEdit(QWidget* parent, const QString& name, int width) {
    auto* e = controls::named(new TTextEdit(parent), name);
    e->setMaxLength(width);
    return e;
}

// Shared by the default, chassis and floor ceilings: shown with one decimal, negatives not
// accepted, starting at zero.
TCurrencyEdit* ceilingEdit(QWidget* parent, const QString& name) {
    auto* e = controls::named(new TCurrencyEdit(parent), name);
    e->setDisplayFormat(CeilingFormat);
    e->setAcceptsNegative(false);
    e->setValue(Fixed());
    return e;
}

QLabel* widePanel(QWidget* parent, const QString& name) {
    auto* l = controls::named(new QLabel(parent), name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(200);
    return l;
}

// Qt makes radio buttons exclusive among those with the same parent, so `box` also defines the
// group. Two groups under one parent would become a single choice.
QRadioButton* radio(QWidget* box, QLayout* l, const QString& name, const QString& text) {
    auto* r = controls::named(new QRadioButton(text, box), name);
    l->addWidget(r);
    return r;
}

// The column order is relied on elsewhere: the double-click handlers read the code from column 2,
// and associadosDblClick rebuilds a ServiceRow from columns 0 to 3.
QList<QStringList> linhas(const QList<ServiceRow>& servicos) {
    QList<QStringList> out;
    for (const ServiceRow& s : servicos)
        out.append({s.sector, s.group, s.code, s.description});
    return out;
}

} // namespace

// Builds three lines: the violation, the operation that met it and the table. IncluirClick hands
// the text to the write cycle.
QString mensagemChavePrimaria(const QString& oQue, const QString& tabela) {
    return QStringLiteral("Tentativa de violação de Chave Primária !\r\n") + oQue +
           QStringLiteral("\r\nTabela ") + tabela;
}

TT_cad_serv::TT_cad_serv(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Cadastro de Serviços e Agregados"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    // The order of the tabs matters beyond their captions: refuse() opens a tab by its index, and
    // LimparClick returns to index 0.
    indice_ = controls::named(new QTabWidget(this), QStringLiteral("indice"));
    layout->addWidget(indice_);
    indice_->addTab(buildGeneralTab(), QStringLiteral("1 - Informações Gerais"));
    indice_->addTab(buildAutomaticTab(), QStringLiteral("2 - Execução Automática"));
    indice_->addTab(buildChassisTab(), QStringLiteral("3 - Tetos de Km por Chassi"));
    indice_->addTab(buildFloorTab(), QStringLiteral("4 - Tetos de Km por Tipo de Piso"));
    layout->addLayout(buildButtonRow());

    // The guard is set up after the tabs and buttons are built, since it is given their controls.
    // The code is the key; the other fields are values of the service.
    typed().addKeys({cod_});
    // Which services the grid offers is a view, not a value of the service.
    typed().addChoices({s1_, s2_, s3_});
    typed().clearsOnClose([this] { LimparClick(); });
    // The services are the garage's, whichever company reads them.
    typed().recordsOfNoCompany();
    // Last, because it writes to fields of all four tabs and to the buttons, which must exist by
    // then. It also gives the radio groups their first selection.
    LimparClick();
}

// ---- 1 - Informações Gerais
QWidget* TT_cad_serv::buildGeneralTab() {
    auto* geral = new QWidget(indice_);
    auto* lg = new QGridLayout(geral);
    lg->addWidget(buildIdentificationPanel(geral), 0, 0, 1, 2);
    lg->addWidget(buildGroupingPanel(geral), 1, 0, 1, 2);
    auto* tipoBox = new QGroupBox(QStringLiteral(" Tipo "), geral);
    auto* lt = new QVBoxLayout(tipoBox);
    // Stored as N, R and T. tipo() turns the selection into the letter, and fill() does the
    // reverse.
    sn_ = radio(tipoBox, lt, QStringLiteral("sn"), QStringLiteral("Serviço Normal"));
    sr_ = radio(tipoBox, lt, QStringLiteral("sr"), QStringLiteral("Serviço de Revisão Periódica"));
    st_ = radio(tipoBox, lt, QStringLiteral("st"), QStringLiteral("Tarefa de Revisão"));
    lg->addWidget(tipoBox, 2, 0);

    auto* carBox = new QGroupBox(QStringLiteral(" Característica "), geral);
    auto* lc = new QVBoxLayout(carBox);
    mul_ = radio(carBox, lc, QStringLiteral("mul"), QStringLiteral("Múltipla"));
    auto* zerar = new QHBoxLayout;
    zerar->addWidget(new QLabel(QStringLiteral("zerar após"), carBox));
    dia_ = controls::named(new TIntEdit(carBox), QStringLiteral("dia"));
    // One digit and no sign limits the field to 0 to 9, and diaExit turns down 0, which leaves 1
    // to 9 executions.
    dia_->setMaxLength(1);
    dia_->setAcceptsNegative(false);
    zerar->addWidget(dia_);
    zerar->addWidget(new QLabel(QStringLiteral("Execuções"), carBox));
    lc->addLayout(zerar);
    seq_ = radio(carBox, lc, QStringLiteral("seq"), QStringLiteral("Sequencial"));
    uni_ = radio(carBox, lc, QStringLiteral("uni"), QStringLiteral("Execução Única"));
    lg->addWidget(carBox, 2, 1);

    auto* opcoes = new QGroupBox(QStringLiteral(" Opções "), geral);
    auto* lo = new QVBoxLayout(opcoes);
    // Creates an option and adds it to the box's layout. Each one is stored as "S" or "N" by
    // shown().
    const auto check = [&](const QString& name, const QString& text) {
        auto* c = controls::named(new QCheckBox(text, opcoes), name);
        lo->addWidget(c);
        return c;
    };
    et_ = check(QStringLiteral("et"), QStringLiteral("Efetua troca de Oleo quando Executado"));
    zk_ = check(QStringLiteral("zk"), QStringLiteral("Zerar Km do Serviço quando Executado"));
    ose_ = check(QStringLiteral("ose"), QStringLiteral("Emite Ordem de Serviço"));
    omi_ = check(QStringLiteral("omi"), QStringLiteral("Omite Km na Emissão das O/S"));
    lg->addWidget(opcoes, 3, 0);

    auto* nivel = new QGroupBox(QStringLiteral(" Nível de Prioridade "), geral);
    auto* ln = new QVBoxLayout(nivel);
    // The three levels are stored as the texts "1", "2" and "3"; shown() falls back to "2" when
    // neither end is checked.
    nivel1_ = radio(nivel, ln, QStringLiteral("nivel1"), QStringLiteral("Baixa"));
    nivel2_ = radio(nivel, ln, QStringLiteral("nivel2"), QStringLiteral("Normal"));
    nivel3_ = radio(nivel, ln, QStringLiteral("nivel3"), QStringLiteral("Alta"));
    lg->addWidget(nivel, 3, 1);

    auto* acao = new QGroupBox(QStringLiteral(" Ação para O/S "), geral);
    auto* lac = new QGridLayout(acao);
    acao1_ = controls::named(new QLineEdit(acao), QStringLiteral("acao1"));
    acao1_->setMaxLength(15);
    acao2_ = controls::named(new QLineEdit(acao), QStringLiteral("acao2"));
    acao2_->setMaxLength(15);
    lac->addWidget(new QLabel(QStringLiteral("Km Teto atingida:"), acao), 0, 0);
    lac->addWidget(acao1_, 0, 1);
    lac->addWidget(new QLabel(QStringLiteral("Km abaixo do Teto:"), acao), 1, 0);
    lac->addWidget(acao2_, 1, 1);
    lg->addWidget(acao, 4, 0, 1, 2);

    connect(dia_, &EditControl::exited, this, &TT_cad_serv::diaExit);
    // The type decides which kinds of service may be associated, so changing it rebuilds the
    // choices and both grids of the second tab. The `clicked` signal is sent for the clerk's
    // clicks, not for setChecked, so fill() does not set this off.
    for (QRadioButton* r : {sn_, sr_, st_})
        connect(r, &QRadioButton::clicked, this,
                db::handled(this, &TT_cad_serv::refreshAssociations));
    return geral;
}

// " Identificação "
QWidget* TT_cad_serv::buildIdentificationPanel(QWidget* tab) {
    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), tab);
    auto* li = new QGridLayout(ident);
    // Three characters, the size that the chassis codes also have; sector and group codes take
    // two.
    cod_ = codeEdit(ident, QStringLiteral("cod"), 3);
    auto* consulta =
        controls::named(new QPushButton(QStringLiteral("..."), ident), QStringLiteral("consulta"));
    consulta->setToolTip(QStringLiteral("Consulta Serviços e Agregados"));
    des1_ = controls::named(new QLineEdit(ident), QStringLiteral("des1"));
    des1_->setMaxLength(60);
    des2_ = controls::named(new QLineEdit(ident), QStringLiteral("des2"));
    des2_->setMaxLength(10);
    tem_ = controls::named(new THoraEdit(ident), QStringLiteral("tem"));
    li->addWidget(new QLabel(QStringLiteral("Código:"), ident), 0, 0);
    li->addWidget(cod_, 0, 1);
    li->addWidget(consulta, 0, 2);
    li->addWidget(new QLabel(QStringLiteral("Desc Completa:"), ident), 1, 0);
    li->addWidget(des1_, 1, 1, 1, 3);
    li->addWidget(new QLabel(QStringLiteral("Desc Abreviada:"), ident), 2, 0);
    li->addWidget(des2_, 2, 1);
    li->addWidget(new QLabel(QStringLiteral("Tempo Estimado:"), ident), 3, 0);
    li->addWidget(tem_, 3, 1);

    // Leaving the field is what looks the service up. Until then the textEdited handler below
    // keeps the three write buttons off; it answers typing only, so a setText from fill() or
    // LimparClick does not reach it.
    connect(cod_, &EditControl::exited, this, db::handled(this, &TT_cad_serv::codExit));
    // A code typed after a load no longer matches the buttons' state.
    connect(cod_, &QLineEdit::textEdited, this, [this] { enableButtons(false, false); });
    lookups::connectPicker<TT_con_serv>(consulta, this, QStringLiteral("A"), cod_, des1_, db_);
    return ident;
}

// " Agrupamentos "
QWidget* TT_cad_serv::buildGroupingPanel(QWidget* tab) {
    auto* agrup = new QGroupBox(QStringLiteral(" Agrupamentos "), tab);
    auto* la = new QGridLayout(agrup);
    setor_ = codeEdit(agrup, QStringLiteral("setor"), 2);
    grupo_ = codeEdit(agrup, QStringLiteral("grupo"), 2);
    auto* consultaSetor = controls::named(new QPushButton(QStringLiteral("..."), agrup),
                                          QStringLiteral("consulta_setor"));
    consultaSetor->setToolTip(QStringLiteral("Consulta Setores"));
    auto* consultaGrupo = controls::named(new QPushButton(QStringLiteral("..."), agrup),
                                          QStringLiteral("consulta_grupo"));
    consultaGrupo->setToolTip(QStringLiteral("Consulta Grupos"));
    desSetor_ = widePanel(agrup, QStringLiteral("des_setor"));
    desGrupo_ = widePanel(agrup, QStringLiteral("des_grupo"));
    la->addWidget(new QLabel(QStringLiteral("Setor:"), agrup), 0, 0);
    la->addWidget(setor_, 0, 1);
    la->addWidget(consultaSetor, 0, 2);
    la->addWidget(desSetor_, 0, 3);
    la->addWidget(new QLabel(QStringLiteral("Grupo:"), agrup), 1, 0);
    la->addWidget(grupo_, 1, 1);
    la->addWidget(consultaGrupo, 1, 2);
    la->addWidget(desGrupo_, 1, 3);

    // Leaving a code shows its description or refuses it. Both handlers consult the database,
    // hence the db::handled wrapper.
    connect(setor_, &EditControl::exited, this, db::handled(this, &TT_cad_serv::setorExit));
    connect(grupo_, &EditControl::exited, this, db::handled(this, &TT_cad_serv::grupoExit));
    registry::connectCataloguePicker(sectorPicker(), consultaSetor, this, QStringLiteral("B"),
                                     setor_, grupo_, db_);
    connect(consultaGrupo, &QPushButton::clicked, this,
            db::handled(this, &TT_cad_serv::consultaGrupoClick));
    return agrup;
}

// ---- 2 - Execução Automática
QWidget* TT_cad_serv::buildAutomaticTab() {
    auto* auto_ = new QWidget(indice_);
    auto* lx = new QVBoxLayout(auto_);
    const QStringList titulos{QStringLiteral("SETOR"), QStringLiteral("GRUPO"),
                              QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
    // Builds one captioned area and stores its grid and notice in the members passed by reference.
    // StackAll lets the two share the same space without the layout choosing between them;
    // showGrids decides which one is visible.
    const auto gridArea = [&](const QString& caption, ui::RowsGrid*& grid, QLabel*& nao,
                              const QString& name) {
        lx->addWidget(new QLabel(caption, auto_));
        auto* holder = new QWidget(auto_);
        auto* stack = new QStackedLayout(holder);
        stack->setStackingMode(QStackedLayout::StackAll);
        grid = new ui::RowsGrid(name, titulos, holder, ui::OrderedList);
        nao = new QLabel(NaoDisponivel, holder);
        nao->setAlignment(Qt::AlignCenter);
        stack->addWidget(nao);
        stack->addWidget(grid);
        lx->addWidget(holder, 1);
    };
    gridArea(QStringLiteral("SERVIÇOS DISPONÍVEIS"), disponiveis_, naoDisp1_,
             QStringLiteral("DBGrid1"));
    auto* tipos = new QHBoxLayout;
    // These buttons have the tab itself as parent, so they form their own exclusive group. They
    // choose what the upper grid offers, not the type of the service being edited.
    s1_ = radio(auto_, tipos, QStringLiteral("s1"), QStringLiteral("Serviços"));
    s2_ = radio(auto_, tipos, QStringLiteral("s2"), QStringLiteral("Revisões"));
    s3_ = radio(auto_, tipos, QStringLiteral("s3"), QStringLiteral("Tarefas"));
    lx->addLayout(tipos);
    gridArea(QStringLiteral("SERVIÇOS ASSOCIADOS"), associados_, naoDisp2_,
             QStringLiteral("DBGrid2"));

    // refreshAssociations itself calls setChecked on these buttons. Connecting to `clicked` and
    // not to `toggled` keeps that from calling it again.
    for (QRadioButton* r : {s1_, s2_, s3_})
        connect(r, &QRadioButton::clicked, this,
                db::handled(this, &TT_cad_serv::refreshAssociations));
    // A click on a title changes the ordered column, and the lists are read again in that order.
    for (ui::RowsGrid* g : {disponiveis_, associados_})
        connect(g, &ui::RowsGrid::titleClicked, this,
                db::handled(this, &TT_cad_serv::refreshAssociations));
    // A double click moves a service between the grids: from available to associated here, and
    // back again in the connection below.
    connect(disponiveis_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, &TT_cad_serv::disponiveisDblClick));
    connect(associados_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, &TT_cad_serv::associadosDblClick));
    return auto_;
}

// ---- 3 - Tetos de Km por Chassi
QWidget* TT_cad_serv::buildChassisTab() {
    auto* chassi = new QWidget(indice_);
    auto* lch = new QVBoxLayout(chassi);
    auto* padrao = new QGroupBox(QStringLiteral(" Teto Padrão "), chassi);
    auto* lp = new QHBoxLayout(padrao);
    lp->addWidget(new QLabel(
        QStringLiteral("Km limite, caso não seja informado abaixo por Tipo de Chassi:"), padrao));
    tet_ = ceilingEdit(padrao, QStringLiteral("tet"));
    lp->addWidget(tet_);
    lch->addWidget(padrao);
    grupoChassi_ = controls::named(new QGroupBox(QStringLiteral(" Teto por Chassi "), chassi),
                                   QStringLiteral("grupo_chassi"));
    auto* lgc = new QGridLayout(grupoChassi_);
    // k counts from 0 while the names count from 1: the first row gets cha1, dc1 and te1, but its
    // button is chama21. Renumbering changes the object names.
    for (int k = 0; k < Chassis; ++k) {
        const QString n = QString::number(k + 1);
        cha_[k] = codeEdit(grupoChassi_, QStringLiteral("cha") + n, 3);
        auto* chama = controls::named(new QPushButton(QStringLiteral("..."), grupoChassi_),
                                      QStringLiteral("chama%1").arg(k + 21));
        chama->setToolTip(QStringLiteral("Consulta Serviços"));
        dc_[k] = widePanel(grupoChassi_, QStringLiteral("dc") + n);
        te_[k] = ceilingEdit(grupoChassi_, QStringLiteral("te") + n);
        lgc->addWidget(new QLabel(n + QStringLiteral("º Chassi:"), grupoChassi_), k, 0);
        lgc->addWidget(cha_[k], k, 1);
        lgc->addWidget(chama, k, 2);
        lgc->addWidget(dc_[k], k, 3);
        lgc->addWidget(te_[k], k, 4);
        // `k` is captured by value because the handler runs long after the loop has ended. By
        // reference, it would point to a variable that no longer exists.
        connect(cha_[k], &EditControl::exited, this, [this, k] { chaExit(k); });
        // Here too k is copied into the outer lambda. The inner one may take it by reference, as
        // it runs within the same call.
        connect(chama, &QPushButton::clicked, this,
                [this, k] { db::runHandled([&] { chamaClick(k); }, this); });
    }
    lch->addWidget(grupoChassi_);
    return chassi;
}

// ---- 4 - Tetos de Km por Tipo de Piso
QWidget* TT_cad_serv::buildFloorTab() {
    auto* piso = new QWidget(indice_);
    auto* lpi = new QVBoxLayout(piso);
    auto* tempo = new QGroupBox(QStringLiteral(" Teto por Tempo de Utilização "), piso);
    auto* lte = new QGridLayout(tempo);
    dias_ = controls::named(new TIntEdit(tempo), QStringLiteral("dias"));
    // Three digits without sign, so the time ceiling goes from 0 to 999 days. LimparClick sets it
    // to 0.
    dias_->setMaxLength(3);
    dias_->setAcceptsNegative(false);
    lte->addWidget(new QLabel(QStringLiteral("Vencimento em:"), tempo), 0, 0);
    lte->addWidget(dias_, 0, 1);
    lte->addWidget(new QLabel(QStringLiteral("dias"), tempo), 0, 2);
    lte->addWidget(new QLabel(QStringLiteral("(*) A utilização do teto por tempo de utilização, "
                                             "sobrepoe os outros tetos"),
                              tempo),
                   1, 0, 1, 4);
    // The note's width goes to the empty last column, not to the caption's.
    lte->setColumnStretch(3, 1);
    lpi->addWidget(tempo);
    grupoPiso_ = controls::named(new QGroupBox(QStringLiteral(" Teto por Tipo de Piso "), piso),
                                 QStringLiteral("grupo_piso"));
    auto* lgp = new QGridLayout(grupoPiso_);
    // Indexed by the floor number, so it needs at least ServiceLimits::Floors entries; a sixth
    // floor would need a sixth numeral.
    const QString romanos[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                               QStringLiteral("IV"), QStringLiteral("V")};
    for (int k = 0; k < ServiceLimits::Floors; ++k) {
        piso_[k] = ceilingEdit(grupoPiso_, QStringLiteral("piso%1").arg(k + 1));
        lgp->addWidget(
            new QLabel(QStringLiteral("Piso Tipo ") + romanos[k] + QStringLiteral(":"), grupoPiso_),
            k, 0);
        lgp->addWidget(piso_[k], k, 1);
    }
    lpi->addWidget(grupoPiso_);
    lpi->addStretch();
    return piso;
}

// ---- Buttons
QHBoxLayout* TT_cad_serv::buildButtonRow() {
    auto* bottom = new QHBoxLayout;
    incluir_ = controls::named(new QPushButton(QStringLiteral("&Incluir"), this),
                               QStringLiteral("incluir"));
    excluir_ = controls::named(new QPushButton(QStringLiteral("&Excluir"), this),
                               QStringLiteral("excluir"));
    alterar_ = controls::named(new QPushButton(QStringLiteral("&Alterar"), this),
                               QStringLiteral("alterar"));
    auto* limpar =
        controls::named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair =
        controls::named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    for (QPushButton* b : {incluir_, excluir_, alterar_, limpar, sair})
        bottom->addWidget(b);

    // An inclusion works on what is typed and has no record behind it. Deletion and alteration
    // below go through the guard, which ties each of them to the loaded service and its kind of
    // action.
    connect(incluir_, &QPushButton::clicked, this, db::handled(this, &TT_cad_serv::IncluirClick));
    typed().actsOnLoaded(excluir_, KeyAction::Deletion,
                         db::handled(this, &TT_cad_serv::ExcluirClick));
    typed().actsOnLoaded(alterar_, KeyAction::Alteration,
                         db::handled(this, &TT_cad_serv::AlterarClick));
    connect(limpar, &QPushButton::clicked, this, &TT_cad_serv::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    return bottom;
}

void TT_cad_serv::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from the task bar also arrives as a show event. Only a show made by the program
    // activates the form, so the focus and the order of the grids are not reset under the clerk.
    if (event->spontaneous())
        return;
    db::runHandled([this] { FormActivate(); }, this);
}

void TT_cad_serv::FormActivate() {
    // The same reading of P_TETO as the due test, so the form shows the ceilings the rule uses.
    modo_ = loadCeilingMode(db_);
    // Only the visibility changes. fill() and shown() go through the chassis and floor ceilings
    // alike, so an alteration made in one mode keeps the values of the hidden group. The default
    // ceiling stays visible in both modes.
    grupoChassi_->setVisible(modo_ == CeilingMode::PerChassis);
    grupoPiso_->setVisible(modo_ == CeilingMode::PerFloor);
    // Both lists start ordered by the first column, the sector. refreshAssociations reads this
    // mark back to choose the order of its queries.
    disponiveis_->markOrdered(0);
    associados_->markOrdered(0);
    cod_->setFocus();
}

// Used in three states: nothing to write (false, false), new code (true, false) and existing
// service (false, true). Inclusion is never enabled together with the other two.
void TT_cad_serv::enableButtons(bool incluir, bool found) {
    incluir_->setEnabled(incluir);
    excluir_->setEnabled(found);
    alterar_->setEnabled(found);
}

void TT_cad_serv::showGrids(bool show) {
    // The state has a flag of its own because isVisible() is also false when the grids merely sit
    // on a tab that is not in front.
    gridsOpen_ = show;
    disponiveis_->setVisible(show);
    associados_->setVisible(show);
    naoDisp1_->setVisible(!show);
    naoDisp2_->setVisible(!show);
}

QString TT_cad_serv::tipo() const {
    // Normal is the fallback: with neither revision nor task checked the result is "N".
    return sr_->isChecked() ? QStringLiteral("R")
                            : (st_->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
}

void TT_cad_serv::codExit() {
    // An empty code is not looked up and counts as not found.
    const auto read = [this]() -> std::optional<ServiceRecord> {
        const QString code = cod_->text().trimmed();
        return code.isEmpty() ? std::nullopt : readService(db_, code);
    };
    // `s` is the service found, if there is one, and `show` tells whether it should replace what
    // is on the form. When `show` is false the fields and loaded_ stay as they are, though the
    // service exists.
    const auto [s, show] = typed().lookUp(read);
    // Starts from the neutral state, grids shown and buttons off. An empty code stops there; the
    // branches below then set the state for a found or a new service.
    showGrids(true);
    enableButtons(false, false);
    // Without this, a code that finds nothing would leave the previous service behind as the
    // target of an alteration or deletion.
    if (!s)
        loaded_.reset();
    if (cod_->text().trimmed().isEmpty())
        return;
    if (s) {
        if (show) {
            loaded_ = *s;
            // fill() writes only the codes. The exit handlers after it bring the descriptions of
            // chassis, sector and group, and judge the stored codes as if they had just been
            // typed, so they need the fields already filled.
            fill(*s);
            for (int k = 0; k < Chassis; ++k)
                chaExit(k);
            setorExit();
            grupoExit();
        }
        enableButtons(false, true);
    } else {
        // A new service has no row yet to tie others to, so the notice takes the place of the
        // grids until it is included.
        showGrids(false);
        enableButtons(true, false);
    }
    // Also needed for a new code: with the grids closed it empties both lists, which may still
    // hold the rows of the service shown before.
    refreshAssociations();
}

void TT_cad_serv::fill(const ServiceRecord& s) {
    des1_->setText(s.S_DE1);
    des2_->setText(s.S_DE2);
    // An empty time is shown as the field's own blank value, the same one LimparClick uses.
    tem_->setText(s.S_TEM.isEmpty() ? THoraEdit::Blank : s.S_TEM);
    setor_->setText(s.S_SET);
    grupo_->setText(s.S_GRU);
    // Qt ignores setChecked(false) on the checked button of a group, and checking another one
    // unchecks it. Going from a normal service to a revision, the first line has no effect, the
    // second checks sr_ and thereby clears sn_.
    sn_->setChecked(s.S_TIP == u"N");
    sr_->setChecked(s.S_TIP == u"R");
    st_->setChecked(s.S_TIP == u"T");
    mul_->setChecked(s.S_CAR == u"M");
    seq_->setChecked(s.S_CAR == u"S");
    uni_->setChecked(s.S_CAR == u"U");
    dia_->setValue(s.S_DIA);
    et_->setChecked(s.S_TOL == u"S");
    zk_->setChecked(s.S_ZKM == u"S");
    ose_->setChecked(s.S_OSE == u"S");
    omi_->setChecked(s.S_OMI == u"S");
    nivel1_->setChecked(s.S_NIVEL == u"1");
    nivel2_->setChecked(s.S_NIVEL == u"2");
    nivel3_->setChecked(s.S_NIVEL == u"3");
    acao1_->setText(s.S_ACAO1);
    acao2_->setText(s.S_ACAO2);
    tet_->setValue(s.S_TET);
    // Chassis code and ceiling are paired by index: S_TE[k] is the ceiling of S_CH[k].
    for (int k = 0; k < Chassis; ++k) {
        cha_[k]->setText(s.S_CH[k]);
        te_[k]->setValue(s.S_TE[k]);
    }
    for (int k = 0; k < ServiceLimits::Floors; ++k)
        piso_[k]->setValue(s.S_PI[k]);
    dias_->setValue(s.S_DIAS);
}

// The counterpart of fill(): a field added to one must be added to the other, or an alteration
// would write a value that was never loaded. Texts are taken as typed, without trimming.
ServiceRecord TT_cad_serv::shown() const {
    ServiceRecord s;
    s.S_SET = setor_->text();
    s.S_GRU = grupo_->text();
    s.S_COD = cod_->text();
    s.S_DE1 = des1_->text();
    s.S_DE2 = des2_->text();
    s.S_TEM = tem_->text();
    s.S_TIP = tipo();
    const auto flag = [](const QCheckBox* c) {
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    };
    s.S_TOL = flag(et_);
    s.S_ZKM = flag(zk_);
    // Múltipla is the fallback, as the level below falls back to "2". Both match what LimparClick
    // selects.
    s.S_CAR = seq_->isChecked() ? QStringLiteral("S")
                                : (uni_->isChecked() ? QStringLiteral("U") : QStringLiteral("M"));
    s.S_DIA = dia_->value();
    s.S_OSE = flag(ose_);
    s.S_TET = tet_->value();
    for (int k = 0; k < Chassis; ++k) {
        s.S_CH[k] = cha_[k]->text();
        s.S_TE[k] = te_[k]->value();
    }
    for (int k = 0; k < ServiceLimits::Floors; ++k)
        s.S_PI[k] = piso_[k]->value();
    s.S_NIVEL = nivel1_->isChecked()
                    ? QStringLiteral("1")
                    : (nivel3_->isChecked() ? QStringLiteral("3") : QStringLiteral("2"));
    s.S_OMI = flag(omi_);
    s.S_ACAO1 = acao1_->text();
    s.S_ACAO2 = acao2_->text();
    s.S_DIAS = dias_->value();
    return s;
}

void TT_cad_serv::chaExit(int row) {
    // The judgement gets the codes of all rows and not just the one left, since a duplicate can
    // only be seen against the others. `row` tells which of them is being judged.
    std::array<QString, Chassis> chassis;
    for (int k = 0; k < Chassis; ++k)
        chassis[size_t(k)] = cha_[k]->text();
    const CodeJudgement j = judgeChassis(db_, chassis, row);
    codeExit(cha_[row], dc_[row], j);
}

void TT_cad_serv::codeExit(TTextEdit* field, QLabel* description, const CodeJudgement& j) {
    // The description is set before the refusal is looked at, so the panel no longer shows the
    // text of the former code while the message is open.
    description->setText(j.description);
    if (j.refusal)
        ui::refuseTyped(*j.refusal, field, this);
}

void TT_cad_serv::setorExit() {
    codeExit(setor_, desSetor_, judgeSector(db_, setor_->text()));
}

void TT_cad_serv::grupoExit() {
    codeExit(grupo_, desGrupo_, judgeGroup(db_, grupo_->text()));
}

void TT_cad_serv::diaExit() {
    // The field takes no negatives, so this catches 0. The focus goes back to it until a number
    // from 1 up is given.
    if (dia_->value() < 1) {
        dialogs::warning(QStringLiteral("Número de Execuções não pode ser menor que 1"), this);
        dia_->setFocus();
    }
}

void TT_cad_serv::refreshAssociations() {
    // Uses the type selected on the form, saved or not, so the choices follow the clerk's
    // selection at once.
    const QString servico = tipo();
    const QSet<AssociableType> permitidos = allowedTypes(servico);
    AssociableType escolhido = s3_->isChecked() ? AssociableType::Tasks
                                                : (s2_->isChecked() ? AssociableType::Revisions
                                                                    : AssociableType::Services);
    // The current choice may not be allowed for this type; chosenType gives the one to use. The
    // buttons are then enabled and checked from its answer, so selection and query agree.
    escolhido = chosenType(servico, escolhido);
    s1_->setEnabled(permitidos.contains(AssociableType::Services));
    s2_->setEnabled(permitidos.contains(AssociableType::Revisions));
    s3_->setEnabled(permitidos.contains(AssociableType::Tasks));
    s1_->setChecked(escolhido == AssociableType::Services);
    s2_->setChecked(escolhido == AssociableType::Revisions);
    s3_->setChecked(escolhido == AssociableType::Tasks);

    const QString code = cod_->text().trimmed();
    // Without a code or with the grids closed there is nothing to ask the database. The radio
    // buttons above are set all the same.
    if (code.isEmpty() || !gridsOpen_) {
        disponiveis_->clearRows();
        associados_->clearRows();
        return;
    }
    // The column number is used directly as an AssociationOrder, so the enum must follow the
    // grid's columns: sector, group, code, description. This list takes no type, while the
    // available services below are limited to the chosen one.
    associados_->setRows(linhas(associatedServices(
        db_, code, static_cast<AssociationOrder>(associados_->orderedColumn()))));
    disponiveis_->setRows(linhas(availableServices(
        db_, code, escolhido, static_cast<AssociationOrder>(disponiveis_->orderedColumn()))));
}

void TT_cad_serv::disponiveisDblClick() {
    const QString code = cod_->text().trimmed();
    const QString associado = disponiveis_->currentText(2);
    // Covers a double click with no row selected or no service shown.
    if (!gridsOpen_ || code.isEmpty() || associado.isEmpty())
        return;
    // Success is told only when something was written, but the grids are read again either way, so
    // they show what the database now holds.
    if (associateService(db_, code, associado))
        Session::instance().tellDone(Written::Included);
    refreshAssociations();
}

void TT_cad_serv::associadosDblClick() {
    const QString code = cod_->text().trimmed();
    // The whole row goes along, not just its code, in the member order of ServiceRow that linhas()
    // used to fill the grid.
    const ServiceRow associado{associados_->currentText(0), associados_->currentText(1),
                               associados_->currentText(2), associados_->currentText(3)};
    if (!gridsOpen_ || code.isEmpty() || associado.code.isEmpty())
        return;
    // A refusal is shown and the lists are still read again: if the association was changed
    // elsewhere, the clerk then sees the present state.
    if (const std::optional<Refusal> refused = dissociateService(db_, code, associado))
        ui::showRefusal(*refused, this);
    else
        Session::instance().tellDone(Written::Deleted);
    refreshAssociations();
}

void TT_cad_serv::IncluirClick() {
    // One snapshot serves the check, the message and the write, so the three speak of the same
    // values. The lambdas may hold it by reference because the cycle runs within this call.
    const ServiceRecord s = shown();
    const ui::WriteCycle cycle{
        [&] { return validateInsert(s); }, generic::Inclusao, [&] { return insertService(db_, s); },
        mensagemChavePrimaria(QStringLiteral("Inclusão do Serviço/Agregado ") + s.S_COD.trimmed(),
                              QStringLiteral("MANSERVI")),
        Written::Included};
    // The form is cleared only after a completed write. After a refusal or a cancellation what was
    // typed stays, ready to be corrected.
    if (ui::runWriteCycle(
            db_, cycle, [this](const Refusal& r) { refuse(r); }, this) == ui::WriteOutcome::Written)
        LimparClick();
}

void TT_cad_serv::refuse(const Refusal& r) {
    // The tab comes to the front before the message, so the field concerned can be seen. A
    // negative number means the refusal belongs to no tab.
    if (r.tab >= 0)
        indice_->setCurrentIndex(r.tab);
    ui::showRefusal(r, this);
}

void TT_cad_serv::ExcluirClick() {
    // Enabled only with a service loaded.
    if (!loaded_ || !generic::confirma_operacao(generic::Exclusao))
        return;
    // Deletes the record as it was loaded, not the values on the form. A refusal leaves the form
    // and loaded_ as they are.
    if (const std::optional<Refusal> refused = deleteService(db_, *loaded_)) {
        refuse(*refused);
        return;
    }
    // Clears first, so the confirmation appears over a form that no longer shows the deleted
    // service.
    LimparClick();
    registry::parts::sayDeleted(true, this);
}

void TT_cad_serv::AlterarClick() {
    if (!loaded_)
        return;
    const ServiceRecord s = shown();
    // A copy, so the write keeps comparing with the record as read, whatever happens to loaded_
    // while the cycle runs.
    const ServiceRecord loaded = *loaded_;
    // Unlike the inclusion, it passes no separate validation, no operation and no key message.
    // updateService gets both the loaded and the edited record and returns any refusal itself.
    const ui::WriteCycle cycle{
        {}, {}, [&] { return updateService(db_, loaded, s); }, {}, Written::Altered};
    if (ui::runWriteCycle(
            db_, cycle, [this](const Refusal& r) { refuse(r); }, this) == ui::WriteOutcome::Written)
        LimparClick();
}

void TT_cad_serv::LimparClick() {
    // From here ExcluirClick and AlterarClick return without doing anything, until codExit loads
    // another service.
    loaded_.reset();
    showGrids(true);
    disponiveis_->clearRows();
    associados_->clearRows();
    // A braced list in a loop needs a single element type. The casts bring the TTextEdit fields to
    // QLineEdit, like the plain ones beside them.
    for (QLineEdit* e : {static_cast<QLineEdit*>(cod_), des1_, des2_, acao1_, acao2_,
                         static_cast<QLineEdit*>(setor_), static_cast<QLineEdit*>(grupo_)})
        e->setText(QString());
    desSetor_->clear();
    desGrupo_->clear();
    tem_->setText(THoraEdit::Blank);
    sn_->setChecked(true);
    s1_->setChecked(true);
    // refreshAssociations may have disabled some of these for the last type, and it is not called
    // here.
    for (QRadioButton* r : {s1_, s2_, s3_})
        r->setEnabled(true);
    mul_->setChecked(true);
    // The lowest number diaExit accepts, so a new form can be left as it is.
    dia_->setValue(1);
    for (QCheckBox* c : {et_, zk_, ose_, omi_})
        c->setChecked(false);
    nivel2_->setChecked(true);
    tet_->setValue(Fixed());
    for (int k = 0; k < Chassis; ++k) {
        cha_[k]->setText(QString());
        dc_[k]->clear();
        te_[k]->setValue(Fixed());
    }
    for (TCurrencyEdit* p : piso_)
        p->setValue(Fixed());
    dias_->setValue(0);
    // With the code empty there is nothing to include, alter or delete.
    enableButtons(false, false);
    indice_->setCurrentIndex(0);
    // Called after a write as well: what it leaves is nothing typed.
    typed().cleared();
    cod_->setFocus();
}

void TT_cad_serv::consultaGrupoClick() {
    // Hands over the leaving of the group field along with it, where chamaClick passes nothing, so
    // a group picked from the list goes through the same exit as a typed one.
    registry::openCataloguePicker(groupPicker(), this, QStringLiteral("B"),
                                  {grupo_, lookups::leaving(grupo_), grupo_}, db_);
}

void TT_cad_serv::chamaClick(int row) {
    // Rows 1 to 15 are caller codes "1" to "15"; the picker writes the code without the exit, so
    // a duplicate is caught when the field is left.
    registry::openCataloguePicker(registry::chassisPicker(), this, QString::number(row + 1),
                                  {cha_[row], {}, cha_[row]}, db_);
}

} // namespace maintenance
