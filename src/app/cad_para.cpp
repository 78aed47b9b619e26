/*
 * Edits the row of system parameters in a dialog of four tabs. Showing the window loads the row,
 * fills the controls, then completes and judges the stock item and cost centre codes. The alter
 * button reads the controls back over a copy of the loaded row and hands the old and new rows to
 * alterParameters, which may refuse them; otherwise the dialog closes. loaded_ ties these steps
 * together, so the load must come before any reading back. The product captions, code fields and
 * descriptions share one row index from 0 to 7 and must keep the same order.
 */
#include "app/cad_para.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/named.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/con_centro.h"
#include "lookups/con_itens.h"
#include "lookups/lists.h"
#include "lookups/picker.h"
#include "lookups/stock_item_edit.h"
#include "ui/write_cycle.h"

#include <QCheckBox>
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

namespace app {

namespace {

// The index is also the position in P_MAT and P_CC: 0 is the diesel row and 7 the Arla row. Moving
// a caption alone would put it beside another product's codes. The texts are UTF-8 and need
// fromUtf8 to keep their accents.
const char* const ProductRows[8] = {"Oleo Diesel:",   "Reposição:",   "Câmbio:", "Hidráulico:",
                                    "Oleo de Freio:", "Diferencial:", "Agua:",   "Arla:"};
// The two letters a check box is read back as; usa_comboio takes the same ones.
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");
// P_OSS by item of `oss`.
const QStringList OssCodes{QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("9")};

// Adds the box to the layout at once, so the order of the calls is the order on the screen. The
// parent passed in owns it.
QCheckBox* check(const char* name, const QString& caption, QWidget* parent, QLayout* layout) {
    auto* c = controls::named(new QCheckBox(caption, parent), name);
    layout->addWidget(c);
    return c;
}

// Gives S or N and nothing else, so a stored text that was neither is replaced by one of them when
// the form is read back.
QString flag(const QCheckBox* c) {
    return c->isChecked() ? Sim : Nao;
}

// Makes the sunken label that shows the description of a typed code. The minimum width keeps its
// column from collapsing while the label is empty.
QLabel* panel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(220);
    return l;
}

// A maxLength of 0 leaves the control's own limit as it is, which the averages and tolerances use.
TCurrencyEdit* number(const char* name, QWidget* parent, const QString& format, int maxLength) {
    auto* e = controls::named(new TCurrencyEdit(parent), name);
    e->setDisplayFormat(format);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

// Builds and connects the controls but loads no values; those come when the window is shown. The
// positions of radio buttons and list items set here are what fill and shown exchange with the
// row, so reordering them changes the meaning of stored values.
TT_cad_para::TT_cad_para(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Cadastro de Parâmetros"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    paginas_ = controls::named(new QTabWidget(this), "paginas");
    layout->addWidget(paginas_);

    // "Abastecimento"
    auto* pAba = new QWidget(paginas_);
    auto* lAba = new QGridLayout(pAba);
    auto* gAba = new QGroupBox(QStringLiteral(" Os veículos abastecem... "), pAba);
    auto* vAba = new QVBoxLayout(gAba);
    // The position of the button is the stored number: with the second one checked, P_ABA is 1.
    aba_[0] =
        controls::named(new QRadioButton(QStringLiteral("internamente na Garagem"), gAba), "aba1");
    aba_[1] =
        controls::named(new QRadioButton(QStringLiteral("externamente em Postos"), gAba), "aba2");
    for (auto* r : aba_)
        vAba->addWidget(r);
    lAba->addWidget(gAba, 0, 0);

    auto* gTdi = new QGroupBox(QStringLiteral(" Tipo de Digitação "), pAba);
    auto* vTdi = new QVBoxLayout(gTdi);
    // Positions 0 to 3 are the values of P_TDI, so the third button, for the odometer alone, is
    // stored as 2. Names and captions must stay in the same order.
    const char* const tdiNames[4] = {"tdi1", "tdi2", "tdi3", "tdi4"};
    const QString tdiCaptions[4] = {QStringLiteral("Abastecimento e Hodômetro"),
                                    QStringLiteral("Abastecimento"), QStringLiteral("Hodômetro"),
                                    QStringLiteral("Somente Km")};
    for (int i = 0; i < 4; ++i) {
        tdi_[size_t(i)] = controls::named(new QRadioButton(tdiCaptions[i], gTdi), tdiNames[i]);
        vTdi->addWidget(tdi_[size_t(i)]);
    }
    // These boxes share a group with the radio buttons but stay independent of them: only the
    // radio buttons under one parent exclude each other.
    mot_ = check("mot", QStringLiteral("Digita Registro do Motorista"), gTdi, vTdi);
    hor_ = check("hor", QStringLiteral("Digita Hora do Abastecimento"), gTdi, vTdi);
    hodIni_ = check("hod_ini", QStringLiteral("Digita Hodômetro Inicial"), gTdi, vTdi);
    lAba->addWidget(gTdi, 1, 0);

    auto* gOleo =
        new QGroupBox(QStringLiteral(" Além do Óleo de Reposição, será digitado: "), pAba);
    auto* vOleo = new QVBoxLayout(gOleo);
    ica_ = check("ica", QStringLiteral("Óleo de Câmbio"), gOleo, vOleo);
    ihi_ = check("ihi", QStringLiteral("Óleo Hidráulico"), gOleo, vOleo);
    ifr_ = check("ifr", QStringLiteral("Óleo de Freio"), gOleo, vOleo);
    idi_ = check("idi", QStringLiteral("Óleo de Diferencial"), gOleo, vOleo);
    igr_ = check("igr", QStringLiteral("Agua"), gOleo, vOleo);
    arl_ = check("arl", QStringLiteral("Arla"), gOleo, vOleo);
    tan_ = check("tan", QStringLiteral("Possui Tanques para Óleo de Reposição"), gOleo, vOleo);
    // Spans two rows, so that this tall group stands beside both groups on the left.
    lAba->addWidget(gOleo, 0, 1, 2, 1);

    auto* gCrit = new QGroupBox(QStringLiteral(" Críticas "), pAba);
    auto* lCrit = new QGridLayout(gCrit);
    critica1_ = number("critica1", gCrit, QStringLiteral(",0.0;(,0.0)"), 8);
    critica2_ = number("critica2", gCrit, QStringLiteral(",0.00;(,0.00)"), 6);
    critica3_ = number("critica3", gCrit, QStringLiteral(",0.00;(,0.00)"), 6);
    lCrit->addWidget(new QLabel(QStringLiteral("Máximo de Km permitido no dia:"), gCrit), 0, 0);
    lCrit->addWidget(critica1_, 0, 1);
    lCrit->addWidget(new QLabel(QStringLiteral("Para Km/Lt: Permitir até"), gCrit), 1, 0);
    lCrit->addWidget(critica2_, 1, 1);
    lCrit->addWidget(new QLabel(QStringLiteral("% Acima da Média"), gCrit), 1, 2);
    lCrit->addWidget(new QLabel(QStringLiteral("Para Km/Lt: Permitir até"), gCrit), 2, 0);
    lCrit->addWidget(critica3_, 2, 1);
    lCrit->addWidget(new QLabel(QStringLiteral("% Abaixo da Média"), gCrit), 2, 2);
    lAba->addWidget(gCrit, 2, 0);

    auto* gKm = new QGroupBox(QStringLiteral(" Última atualização de Km"), pAba);
    auto* lKm = new QHBoxLayout(gKm);
    dataKm_ = controls::named(new TDataEdit(gKm), "data_km");
    dataKm_->setTag(1); // optional: left empty it stays empty
    lKm->addWidget(new QLabel(QStringLiteral("Data:"), gKm));
    lKm->addWidget(dataKm_);
    lKm->addStretch();
    lAba->addWidget(gKm, 2, 1);
    paginas_->addTab(pAba, QStringLiteral("Abastecimento"));

    // "Serviços"
    auto* pServ = new QWidget(paginas_);
    auto* lServ = new QVBoxLayout(pServ);
    auto* gServ = new QGroupBox(QStringLiteral(" Serviços "), pServ);
    auto* vServ = new QVBoxLayout(gServ);
    digs_ = check("digs", QStringLiteral("Digita Solicitação de Serviços"), gServ, vServ);
    numa_ = check("numa", QStringLiteral("Número da O/S Automático"), gServ, vServ);
    imps_ = check("imps", QStringLiteral("Imprimir quando Abrindo a Solicitação"), gServ, vServ);
    auto* hImps = new QHBoxLayout;
    hImps->addWidget(new QLabel(QStringLiteral("Layout:"), gServ));
    imps2_ = controls::named(new QComboBox(gServ), "imps2");
    // P_IMPS2 holds the position from 0, not the number in the caption: "Layout 1" is stored as 0
    // and "Layout 3" as 2.
    imps2_->addItems({QStringLiteral("Layout 1 - padrão texto"),
                      QStringLiteral("Layout 2 - padrão gráfico"),
                      QStringLiteral("Layout 3 - padrão gráfico")});
    hImps->addWidget(imps2_);
    hImps->addStretch();
    vServ->addLayout(hImps);
    digd_ = check("digd", QStringLiteral("Em Serviços Executados,digita defeitos"), gServ, vServ);
    infe_ = check("infe", QStringLiteral("Informa Executante por Serviço"), gServ, vServ);
    zer_ = check(
        "zer",
        QStringLiteral("Km atual do Serviço/Agregado será zerado até o limite de sua Km Teto"),
        gServ, vServ);
    reclama_ =
        check("reclama",
              QStringLiteral("Na Solicitação de Serviço, será digitado o Nº e data da Reclamação"),
              gServ, vServ);
    auto* hOss = new QHBoxLayout;
    hOss->addWidget(
        new QLabel(QStringLiteral("Ordem de Serviço simultâneas para o mesmo Veículo:"), gServ));
    oss_ = controls::named(new QComboBox(gServ), "oss");
    // In the order of OssCodes: the first item is stored as S, the second as N and the third as 9.
    // A new item needs its code at the same position there, or reading the choice back would go
    // past the end of that list.
    oss_->addItems({QStringLiteral("Permite"), QStringLiteral("Não permite no mesmo dia"),
                    QStringLiteral("Nunca Permite")});
    hOss->addWidget(oss_);
    hOss->addStretch();
    vServ->addLayout(hOss);
    lServ->addWidget(gServ);
    auto* gTeto = new QGroupBox(QStringLiteral(" Teto de Km "), pServ);
    auto* vTeto = new QVBoxLayout(gTeto);
    teto1_ = controls::named(new QRadioButton(QStringLiteral("Teto por Chassi"), gTeto), "teto1");
    teto2_ =
        controls::named(new QRadioButton(QStringLiteral("Teto por Tipo de Piso"), gTeto), "teto2");
    vTeto->addWidget(teto1_);
    vTeto->addWidget(teto2_);
    lServ->addWidget(gTeto);
    paginas_->addTab(pServ, QStringLiteral("Serviços"));

    // "Integração Estoque"
    auto* pEst = new QWidget(paginas_);
    auto* lEst = new QGridLayout(pEst);
    auto* gMat = new QGroupBox(QStringLiteral(" Item de Estoque "), pEst);
    auto* lMat = new QGridLayout(gMat);
    auto* gCc = new QGroupBox(QStringLiteral(" Centro de Custo "), pEst);
    auto* lCc = new QGridLayout(gCc);
    // Each pass builds row i of both groups. The object names count from 1 while the arrays count
    // from 0, so i = 0 makes mat1, bot1 and des_mat1, then cc1, bcc1 and des_cc1.
    for (int i = 0; i < 8; ++i) {
        const size_t n = size_t(i);
        const QString k = QString::number(i + 1);
        lMat->addWidget(new QLabel(QString::fromUtf8(ProductRows[i]), gMat), i, 0);
        mat_[n] = new lookups::StockItemEdit(gMat);
        mat_[n]->setObjectName(QStringLiteral("mat") + k);
        lMat->addWidget(mat_[n], i, 1);
        auto* bot = new QPushButton(QStringLiteral("..."), gMat);
        bot->setObjectName(QStringLiteral("bot") + k);
        // The button takes the focus neither by click nor by Tab, so pressing it does not move the
        // focus out of the field being typed in, and Tab goes from code to code.
        bot->setFocusPolicy(Qt::NoFocus);
        lMat->addWidget(bot, i, 2);
        desMat_[n] = panel(QStringLiteral("des_mat") + k, gMat);
        lMat->addWidget(desMat_[n], i, 3);
        // The row is captured by value because the handlers run after the loop has ended, when a
        // reference to i would no longer be valid.
        connect(mat_[n], &EditControl::exited, this, [this, i] { matExit(i); });
        connect(bot, &QPushButton::clicked, this, [this, i] { botClick(i); });

        lCc->addWidget(new QLabel(QString::fromUtf8(ProductRows[i]), gCc), i, 0);
        cc_[n] = new TTextEdit(gCc);
        cc_[n]->setObjectName(QStringLiteral("cc") + k);
        // The same width that ccExit passes to preenche_zeros; the two must agree.
        cc_[n]->setMaxLength(4);
        lCc->addWidget(cc_[n], i, 1);
        auto* bcc = new QPushButton(QStringLiteral("..."), gCc);
        bcc->setObjectName(QStringLiteral("bcc") + k);
        bcc->setFocusPolicy(Qt::NoFocus);
        lCc->addWidget(bcc, i, 2);
        desCc_[n] = panel(QStringLiteral("des_cc") + k, gCc);
        lCc->addWidget(desCc_[n], i, 3);
        connect(cc_[n], &EditControl::exited, this, [this, i] { ccExit(i); });
        connect(bcc, &QPushButton::clicked, this, [this, i] { bccClick(i); });
    }
    lEst->addWidget(gMat, 0, 0);
    lEst->addWidget(gCc, 0, 1);
    // Ticking this changes no other control here: the codes can still be edited, are still judged
    // when left and are still read by shown.
    assocAbaEst_ =
        controls::named(new QCheckBox(QStringLiteral("Desconsiderar associações abaixo e utilizar "
                                                     "associações no Cadastro de Veículo"),
                                      pEst),
                        "assoc_aba_est");
    lEst->addWidget(assocAbaEst_, 1, 0, 1, 2);
    auto* gMedia = new QGroupBox(QStringLiteral(" Média de Consumo por Veículo "), pEst);
    auto* lMedia = new QHBoxLayout(gMedia);
    // One decimal, as their columns keep; the text is not cut to the typing width.
    media1_ = number("media1", gMedia, QStringLiteral(",0.0;(,0.0)"), 0);
    toler1_ = number("toler1", gMedia, QStringLiteral(",0.0;(,0.0)"), 0);
    lMedia->addWidget(new QLabel(QStringLiteral("Média Padrão:"), gMedia));
    lMedia->addWidget(media1_);
    lMedia->addWidget(new QLabel(QStringLiteral("Tolerância (%):"), gMedia));
    lMedia->addWidget(toler1_);
    lEst->addWidget(gMedia, 2, 0);
    auto* gBomba = new QGroupBox(QStringLiteral(" Bomba X Consumo Veículos  "), pEst);
    auto* lBomba = new QHBoxLayout(gBomba);
    toler2_ = number("toler2", gBomba, QStringLiteral(",0.0;(,0.0)"), 0);
    lBomba->addWidget(new QLabel(QStringLiteral("Tolerância (%):"), gBomba));
    lBomba->addWidget(toler2_);
    lEst->addWidget(gBomba, 2, 1);
    paginas_->addTab(pEst, QStringLiteral("Integração Estoque"));

    // "Geral"
    auto* pGeral = new QWidget(paginas_);
    auto* lGeral = new QVBoxLayout(pGeral);
    auto* gVeic = new QGroupBox(QStringLiteral(" Cadastro de Veículos "), pGeral);
    auto* vVeic = new QVBoxLayout(gVeic);
    comboio_ = check("comboio", QStringLiteral("Utiliza Atrelamento de Carreta"), gVeic, vVeic);
    compExt_ = check("comp_ext", QStringLiteral("Associar Cadastro de Componentes/Extintores"),
                     gVeic, vVeic);
    lGeral->addWidget(gVeic);
    auto* gOutros = new QGroupBox(QStringLiteral(" Outras Características "), pGeral);
    auto* lOutros = new QGridLayout(gOutros);
    for (int i = 0; i < 4; ++i) {
        lOutros->addWidget(new QLabel(QStringLiteral("%1ª").arg(i + 1), gOutros), i, 0);
        outros_[size_t(i)] = new QLineEdit(gOutros);
        outros_[size_t(i)]->setObjectName(QStringLiteral("outros%1").arg(i + 1));
        // The limit applies to typing and to text set by the program, so a longer stored text
        // would be cut when fill sets it.
        outros_[size_t(i)]->setMaxLength(30);
        lOutros->addWidget(outros_[size_t(i)], i, 1);
    }
    lGeral->addWidget(gOutros);
    lGeral->addStretch();
    paginas_->addTab(pGeral, QStringLiteral("Geral"));

    auto* bottom = new QHBoxLayout;
    alterar_ = controls::named(new QPushButton(QStringLiteral("&Alterar"), this), "alterar");
    auto* sair = controls::named(new QPushButton(QStringLiteral("&Sair"), this), "sair");
    bottom->addStretch();
    bottom->addWidget(alterar_);
    bottom->addWidget(sair);
    layout->addLayout(bottom);
    // The parameter row is the garage's, whichever company reads it.
    typed().recordsOfNoCompany();
    typed().setRecordName(QStringLiteral("os parâmetros consultados"));
    typed().actsOnLoaded(alterar_, KeyAction::Alteration,
                         [this] { db::runHandled([this] { AlterarClick(); }, this); });
    connect(sair, &QPushButton::clicked, this, &TT_cad_para::SairClick);
}

void TT_cad_para::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Loading again then would replace what the user has typed, so only a show made
    // by the program loads the row.
    if (!event->spontaneous())
        FormActivate();
}

// Ends the form when there is no row to edit. The flag and the button are changed before the
// message, so the button is already off while the message shows.
void TT_cad_para::refuse() {
    hasRow_ = false;
    alterar_->setEnabled(false);
    dialogs::error(NoRow, this);
    // Closed once the modal run has started: a dialog closed while it is being shown would
    // leave its run waiting.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Loads the row and brings the form to its starting state. Returns false when there is no row,
// after refuse has queued the closing. The order counts: loaded_ and the controls are set first,
// because the exits work on the texts that fill has put in the fields.
bool TT_cad_para::FormActivate() {
    const std::optional<db::SystemParameters> p = db::loadParameters(db_);
    if (!p) {
        refuse();
        return false;
    }
    hasRow_ = true;
    alterar_->setEnabled(true);
    loaded_ = *p;
    fill(*p);
    // Handles each code as if its field had just been left, which gives the descriptions that fill
    // does not set. A stored code that is no longer accepted is therefore refused already on
    // opening.
    for (int i = 0; i < 8; ++i)
        matExit(i);
    for (int i = 0; i < 8; ++i)
        ccExit(i);
    // Comes last because the exits may rewrite the code fields; the record counts as shown with
    // its completed codes.
    typed().recordShown();
    return true;
}

// Puts a row into the controls; shown does the reverse. A number or code outside the known ones
// chooses nothing, and that group or list stays as it was.
void TT_cad_para::fill(const db::SystemParameters& p) {
    using P = db::SystemParameters;
    // The range test also keeps the array index valid. A stored 1 checks the second button; an
    // empty value or a 2 checks neither, and with neither checked shown passes the stored value on
    // unchanged.
    if (p.P_ABA && *p.P_ABA >= 0 && *p.P_ABA < 2)
        aba_[size_t(*p.P_ABA)]->setChecked(true);
    if (p.P_TDI && *p.P_TDI >= 0 && *p.P_TDI < 4)
        tdi_[size_t(*p.P_TDI)]->setChecked(true);
    // Pairs each box with its column so that one loop can set them all. A new box needs an entry
    // here and a line in shown; without the first its stored state never appears, without the
    // second its tick is not saved.
    const std::pair<QCheckBox*, QString> flags[] = {{mot_, p.P_MOT},
                                                    {hor_, p.P_HOR},
                                                    {hodIni_, p.P_HOD_INI},
                                                    {ica_, p.P_ICA},
                                                    {ihi_, p.P_IHI},
                                                    {ifr_, p.P_IFR},
                                                    {idi_, p.P_IDI},
                                                    {igr_, p.P_IGR},
                                                    {arl_, p.P_ARL},
                                                    {tan_, p.P_TAN},
                                                    {digs_, p.P_DIGS},
                                                    {numa_, p.P_NUMA},
                                                    {imps_, p.P_IMPS},
                                                    {digd_, p.P_DIGD},
                                                    {infe_, p.P_INFE},
                                                    {zer_, p.P_ZER},
                                                    {reclama_, p.P_DIG_RECLAMACAO},
                                                    {assocAbaEst_, p.P_ASSOC_ABA_EST},
                                                    {comboio_, p.P_COMBOIO},
                                                    {compExt_, p.P_COMP_EXT}};
    for (const auto& [box, value] : flags)
        box->setChecked(P::isOn(value));
    critica1_->setValue(p.P_CRITICA1);
    critica2_->setValue(p.P_CRITICA2);
    critica3_->setValue(p.P_CRITICA3);
    dataKm_->setDate(p.P_DATA_KM);
    if (p.P_IMPS2 >= 0 && p.P_IMPS2 < imps2_->count())
        imps2_->setCurrentIndex(p.P_IMPS2);
    // indexOf gives -1 for a code that is not in the list, which must not reach setCurrentIndex
    // because -1 would clear the choice. N gives 1, the second item.
    const qsizetype oss = OssCodes.indexOf(p.P_OSS);
    if (oss >= 0)
        oss_->setCurrentIndex(int(oss));
    (p.ceilingByChassis() ? teto1_ : teto2_)->setChecked(true);
    // The codes go in as stored. Completing them and finding their descriptions is left to the
    // exits that FormActivate runs afterwards.
    for (size_t i = 0; i < 8; ++i) {
        mat_[i]->setText(p.P_MAT[i]);
        cc_[i]->setText(p.P_CC[i]);
    }
    media1_->setValue(p.P_MEDIA1);
    toler1_->setValue(p.P_TOLER1);
    toler2_->setValue(p.P_TOLER2);
    for (size_t i = 0; i < 4; ++i)
        outros_[i]->setText(p.P_OUTROS[i]);
}

// Reads the form into a whole row without changing the form or loaded_. Starting from a copy of
// the loaded row also carries over any column that has no control here, so that saving does not
// blank it.
db::SystemParameters TT_cad_para::shown() const {
    // What no control says (a radio group or list with nothing chosen) keeps the stored value.
    db::SystemParameters p = loaded_;
    for (int i = 0; i < 2; ++i)
        if (aba_[size_t(i)]->isChecked())
            p.P_ABA = i;
    // The buttons exclude each other, so at most one pass assigns: with the fourth checked, only i
    // = 3 does, and P_TDI becomes 3.
    for (int i = 0; i < 4; ++i)
        if (tdi_[size_t(i)]->isChecked())
            p.P_TDI = i;
    p.P_MOT = flag(mot_);
    p.P_HOR = flag(hor_);
    p.P_HOD_INI = flag(hodIni_);
    p.P_ICA = flag(ica_);
    p.P_IHI = flag(ihi_);
    p.P_IFR = flag(ifr_);
    p.P_IDI = flag(idi_);
    p.P_IGR = flag(igr_);
    p.P_ARL = flag(arl_);
    p.P_TAN = flag(tan_);
    p.P_CRITICA1 = critica1_->value();
    p.P_CRITICA2 = critica2_->value();
    p.P_CRITICA3 = critica3_->value();
    p.P_DATA_KM = dataKm_->date();
    p.P_DIGS = flag(digs_);
    p.P_NUMA = flag(numa_);
    p.P_IMPS = flag(imps_);
    if (imps2_->currentIndex() >= 0)
        p.P_IMPS2 = imps2_->currentIndex();
    p.P_DIGD = flag(digd_);
    p.P_INFE = flag(infe_);
    p.P_ZER = flag(zer_);
    p.P_DIG_RECLAMACAO = flag(reclama_);
    // The test also guards the lookup: with nothing chosen the index is -1, which OssCodes.at does
    // not accept.
    if (oss_->currentIndex() >= 0)
        p.P_OSS = OssCodes.at(oss_->currentIndex());
    // Unlike the groups above, this one has no third outcome: whenever the first button is not
    // checked, P is written. fill checks one of the two for every row.
    p.P_TETO = teto1_->isChecked() ? QStringLiteral("C") : QStringLiteral("P");
    // Takes the texts as they stand in the fields; completing a code is the work of the exits, not
    // of this method.
    for (size_t i = 0; i < 8; ++i) {
        p.P_MAT[i] = mat_[i]->text();
        p.P_CC[i] = cc_[i]->text();
    }
    p.P_ASSOC_ABA_EST = flag(assocAbaEst_);
    p.P_MEDIA1 = media1_->value();
    p.P_TOLER1 = toler1_->value();
    p.P_TOLER2 = toler2_->value();
    p.P_COMBOIO = flag(comboio_);
    p.P_COMP_EXT = flag(compExt_);
    for (size_t i = 0; i < 4; ++i)
        p.P_OUTROS[i] = outros_[i]->text();
    return p;
}

// Runs when a stock item field is left, and for each row on loading. The old description is
// cleared first, so that it cannot stay beside a different code. When completeStockItemCode gives
// nothing the method ends there, without a refusal; otherwise the completed code is written back
// and judged for its product row.
void TT_cad_para::matExit(int row) {
    lookups::StockItemEdit* field = mat_[size_t(row)];
    desMat_[size_t(row)]->clear();
    const std::optional<QString> code = lookups::completeStockItemCode(field->text());
    if (!code)
        return;
    field->setText(*code);
    codeExit(field, desMat_[size_t(row)], judgeStockItem(db_, *code, row));
}

// Does for cost centres what matExit does for stock items. Text that is empty or only spaces
// leaves the description blank and is not refused here. The code is completed before it is judged,
// so the field shows the same text that was looked up.
void TT_cad_para::ccExit(int row) {
    TTextEdit* field = cc_[size_t(row)];
    desCc_[size_t(row)]->clear();
    if (field->text().trimmed().isEmpty())
        return;
    const QString code = generic::preenche_zeros(field->text(), 4);
    field->setText(code);
    codeExit(field, desCc_[size_t(row)], judgeCostCentre(db_, code, row));
}

// The common end of both exits. The description is set whether or not the code is refused, and the
// refusal comes last, tied to the field it concerns.
void TT_cad_para::codeExit(QLineEdit* field, QLabel* description, const StockCode& judged) {
    description->setText(judged.description);
    if (judged.refusal)
        ui::refuseTyped(*judged.refusal, field, this);
}

void TT_cad_para::botClick(int row) {
    lookups::StockItemEdit* field = mat_[size_t(row)];
    // The lambda captures locals by reference, which relies on runHandled calling it before
    // returning.
    db::runHandled(
        [&] {
            lookups::openPicker<lookups::TT_con_itens>(
                this, QString(QChar(u'B' + row)), {field, lookups::leaving(field), field}, db_);
        },
        this);
}

// Works like botClick, but the letters start one earlier: A for row 0 up to H for row 7. The same
// letter therefore means different rows in the two pickers: B is row 0 for stock items and row 1
// for cost centres.
void TT_cad_para::bccClick(int row) {
    TTextEdit* field = cc_[size_t(row)];
    db::runHandled(
        [&] {
            lookups::openPicker<lookups::TT_con_centro>(
                this, QString(QChar(u'A' + row)), {field, lookups::leaving(field), field}, db_);
        },
        this);
}

// Tries to store what the form shows. A refusal leaves the window open, with the typed values and
// loaded_ untouched, so the user can correct them and try again; only a successful change reaches
// accept.
void TT_cad_para::AlterarClick() {
    const db::SystemParameters novos = shown();
    if (const std::optional<Refusal> recusa = alterParameters(db_, loaded_, novos)) {
        // A missing row belongs to no field or tab, so the message alone is shown.
        if (recusa->message == NoRow) {
            dialogs::error(NoRow, this);
            return;
        }
        // Turns to the tab before the refusal is shown, so that its page is already in view. A
        // negative number means that there is no tab to turn to.
        if (recusa->tab >= 0)
            paginas_->setCurrentIndex(recusa->tab);
        ui::showRefusal(*recusa, this);
        return;
    }
    // Replaced only once the change has been accepted; until then loaded_ must stay the old row
    // that alterParameters is given.
    loaded_ = novos;
    // Keeps the program-wide setting in step with the row. Set before the refusal test, it would
    // take on a choice that was never stored.
    generic::usa_comboio = comboio_->isChecked() ? Sim : Nao;
    // What shows is what is stored now: nothing typed is lost as the window closes.
    typed().written();
    accept();
}

// Stores nothing and ends through reject, while a successful change ends through accept, so the
// dialog's result tells the two apart.
void TT_cad_para::SairClick() {
    reject();
}

} // namespace app
