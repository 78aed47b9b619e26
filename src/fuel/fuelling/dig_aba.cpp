/*
 * Runs the form on which a clerk enters, loads and deletes the fuellings of a company's vehicles.
 * A fuelling is found by company, day, vehicle and sequence, and leaving a tank, pump, date or
 * vehicle field ends in seqExit, which looks the row up again and decides whether it can be
 * included or deleted. The other exit handlers check one quantity or the driver, or refresh the
 * derived km, average and ARLA share. FormActivate lays the panels out from the system parameters
 * each time the form is shown, and the limits it reads are handed on to the save. Rules and SQL
 * sit in free functions that take db_, so the methods here mostly move values between the fields
 * and those functions. LimparClick is the common way back to an empty form after a save, a
 * deletion or a long run.
 */
#include "fuel/fuelling/dig_aba.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/system_parameters.h"
#include "fuel/fuelling_query/con_abas.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"
#include "lookups/caller_table.h"
#include "lookups/con_func.h"
#include "lookups/con_tanque.h"
#include "lookups/picker.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/catalogue_form.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"
#include "ui/write_cycle.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <tuple>

namespace fuel {

namespace {

using registry::parts::named;

QLabel* panel(QWidget* parent, const QString& name, int width = 110) {
    QLabel* l = registry::parts::panel(name, parent);
    l->setMinimumWidth(width);
    return l;
}

QPushButton* searchButton(QWidget* parent, const QString& name, const QString& hint) {
    return registry::parts::searchButton(name, hint, parent);
}

TTextEdit* codeField(QWidget* parent, const QString& name, int width) {
    auto* e = named(new TTextEdit(parent), name);
    e->setMaxLength(width);
    return e;
}

// Litres, odometer readings and km: what the ledgers and counters post is never negative.
TCurrencyEdit* quantity(QWidget* parent, const QString& name, const char* format) {
    auto* e = named(new TCurrencyEdit(parent), name);
    e->setDisplayFormat(QString::fromLatin1(format));
    e->setMaxLength(12);
    e->setAcceptsNegative(false);
    return e;
}

// For figures the form works out itself: without a focus policy the Tab order passes over them, so
// no exit handler is expected from them.
void readOnly(TCurrencyEdit* e) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
}

// Changes the look only. Callers pair it with setEnabled, and an empty style sheet gives the
// widget back its normal background.
void setGrey(QWidget* w, bool grey) {
    w->setStyleSheet(grey ? QStringLiteral("background-color: #d4d0c8;") : QString());
}

// Lets the window system draw and take pending events between rows of a long run.
void breathe() {
    // User input is held back because this runs inside loops that are still writing: a click or
    // key handled here could start another command, or clear the fields, halfway through the run.
    // Painting and other events still go through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// QLabel has no double-click signal of its own, so this adds one. The base handler runs first, and
// the signal comes last, when the label has finished with the event.
void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// The build order matters. Each build method creates the fields it wires, but the picker behind
// SpeedButton4 joins rbom_ to car_, which belongs to a later panel, so it is connected only after
// all the panels exist. LimparClick comes last because it touches widgets from nearly all of them,
// as well as the record of what was typed.
TT_dig_aba::TT_dig_aba(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);

    empresas_ = new CompanyCombo(this);
    empresas_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(empresas_);
    layout->addWidget(buildPeriodPanel());
    layout->addLayout(buildPointsRow());
    layout->addWidget(buildVehiclePanel());
    auto* medidas = new QHBoxLayout;
    medidas->addWidget(buildFluidsPanel());
    medidas->addWidget(buildOdometerPanel());
    layout->addLayout(medidas);
    // This panel is not added to the layout: it floats over the other widgets and is placed and
    // sized by FormActivate and procurarClick.
    buildNotFuelledPanel();

    Memo1_ = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1_->setReadOnly(true);
    Memo1_->hide();
    layout->addWidget(Memo1_);

    layout->addLayout(buildButtonRow());
    for (QPushButton* b : {incluir_, excluir_, procurar_, Exclusao_All_})
        b->setEnabled(false);

    // The wiring between panels.
    lookups::connectPicker<lookups::TT_con_bomb>(
        findChild<QPushButton*>(QStringLiteral("SpeedButton4")), this, QStringLiteral("C"), rbom_,
        car_, db_);
    connect(empresas_, &CompanyCombo::switched, this, &TT_dig_aba::LimparClick);
    // The check runs before the company changes, so values the clerk typed are not lost without a
    // question. Once the switch has happened, LimparClick empties what belonged to the former
    // company's vehicle.
    empresas_->setLeaveCheck([this] { return typed().mayLose(); });
    // These are the three parts of the key that the clerk can type. The fourth, the company, comes
    // from generic::cod_empresa in each query.
    typed().addKeys({dat_, car_, seq_});
    typed().setRecordName(QStringLiteral("o abastecimento consultado"));
    // The fuelling typed stays on the form when it closes, for the clerk to come back to.
    typed().keepsOnClose();

    LimparClick();
}

// Competência
QWidget* TT_dig_aba::buildPeriodPanel() {
    auto* competencia =
        named(new QGroupBox(QStringLiteral(" Competência "), this), QStringLiteral("competencia"));
    auto* gc = new QGridLayout(competencia);
    Label3_ =
        named(new DoubleClickLabel(QStringLiteral("Data:"), competencia), QStringLiteral("Label3"));
    dat_ = named(new TDataEdit(competencia), QStringLiteral("dat"));
    BitBtn2_ = searchButton(competencia, QStringLiteral("BitBtn2"),
                            QStringLiteral("Consulta Abastecimentos"));
    Label18_ = named(new DoubleClickLabel(QStringLiteral("Tipo:"), competencia),
                     QStringLiteral("Label18"));
    tipo_ = panel(competencia, QStringLiteral("tipo"), 160);
    Exclusao_All_ = named(new QPushButton(QStringLiteral("Excluir Todos"), competencia),
                          QStringLiteral("Exclusao_All"));
    Exclusao_All_->setToolTip(QStringLiteral("Exclui todos os lançamentos da data"));
    // Ties the day's deletion to the date field. It starts as not ready, and seqExit makes it
    // ready once the date is valid and the user may delete a whole day; LimparClick takes that
    // back.
    exclusaoDoDia_ = new GivenValueActions({dat_}, {Exclusao_All_}, this);
    exclusaoDoDia_->setReady(false);
    gc->addWidget(Label3_, 0, 0);
    gc->addWidget(dat_, 0, 1);
    gc->addWidget(BitBtn2_, 0, 2);
    gc->addWidget(Label18_, 0, 3);
    gc->addWidget(tipo_, 0, 4);
    gc->addWidget(Exclusao_All_, 0, 5);

    connect(dat_, &EditControl::exited, this, db::handled(this, [this] { datExit(); }));
    connect(BitBtn2_, &QPushButton::clicked, this, db::handled(this, [this] { openLookUp(); }));
    connect(Exclusao_All_, &QPushButton::clicked, this,
            db::handled(this, [this] { Exclusao_AllClick(); }));
    connect(Label3_, &DoubleClickLabel::doubleClicked, this,
            db::handled(this, [this] { Label3DblClick(); }));
    connect(Label18_, &DoubleClickLabel::doubleClicked, this, &TT_dig_aba::Label18DblClick);
    return competencia;
}

// Tanks and pumps
QHBoxLayout* TT_dig_aba::buildPointsRow() {
    auto* tanques = new QHBoxLayout;
    // Builds one tank and pump group. The fields come back through the reference parameters, so
    // ctan_, cbom_, rtan_ and rbom_ are set only after the two calls below, and the connections
    // have to follow them. The button names are not decoration: the pickers find their buttons by
    // these names through findChild, so a name changed in one place must be changed in the other.
    const auto pointGroup = [&](const QString& name, const QString& title, TTextEdit*& tank,
                                TTextEdit*& pump, const QString& tankButton,
                                const QString& pumpButton, const QString& tankName,
                                const QString& pumpName) {
        auto* g = named(new QGroupBox(title, this), name);
        auto* l = new QGridLayout(g);
        tank = codeField(g, tankName, 3);
        pump = codeField(g, pumpName, 3);
        l->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), g), 0, 0);
        l->addWidget(tank, 0, 1);
        l->addWidget(searchButton(g, tankButton, QStringLiteral("Consulta Tanques")), 0, 2);
        l->addWidget(new QLabel(QStringLiteral("Nº Bomba:"), g), 1, 0);
        l->addWidget(pump, 1, 1);
        l->addWidget(searchButton(g, pumpButton, QStringLiteral("Consulta Bombas")), 1, 2);
        tanques->addWidget(g);
        return g;
    };
    diesel_ = pointGroup(QStringLiteral("diesel"), QStringLiteral(" Combustível "), ctan_, cbom_,
                         QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton2"),
                         QStringLiteral("ctan"), QStringLiteral("cbom"));
    reposicao_ = pointGroup(QStringLiteral("reposicao"), QStringLiteral(" Reposição "), rtan_,
                            rbom_, QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton4"),
                            QStringLiteral("rtan"), QStringLiteral("rbom"));
    tanques->addStretch();

    connect(ctan_, &EditControl::exited, this, db::handled(this, [this] { ctanExit(); }));
    connect(cbom_, &EditControl::exited, this, db::handled(this, [this] { cbomExit(); }));
    connect(rtan_, &EditControl::exited, this, db::handled(this, [this] { rtanExit(); }));
    connect(rbom_, &EditControl::exited, this, db::handled(this, [this] { rbomExit(); }));
    lookups::connectPicker<lookups::TT_con_tanque>(
        findChild<QPushButton*>(QStringLiteral("SpeedButton1")), this, QStringLiteral("B"), ctan_,
        cbom_, db_);
    lookups::connectPicker<lookups::TT_con_bomb>(
        findChild<QPushButton*>(QStringLiteral("SpeedButton2")), this, QStringLiteral("B"), cbom_,
        lookups::Unchanged, db_);
    lookups::connectPicker<lookups::TT_con_tanque>(
        findChild<QPushButton*>(QStringLiteral("SpeedButton3")), this, QStringLiteral("C"), rtan_,
        rbom_, db_);
    return tanques;
}

// The vehicle
QWidget* TT_dig_aba::buildVehiclePanel() {
    auto* veiculo =
        named(new QGroupBox(QStringLiteral(" Abastecimento "), this), QStringLiteral("veiculo"));
    auto* gv = new QGridLayout(veiculo);
    car_ = codeField(veiculo, QStringLiteral("car"), 0);
    car_->setTag(1);
    // codeField was given a width of 0, and the real limit is set here on QLineEdit itself through
    // the qualified call, so that the field takes a whole vehicle code.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    auto* BitBtn3 =
        searchButton(veiculo, QStringLiteral("BitBtn3"), QStringLiteral("Consulta Veículos"));
    car_des1_ = panel(veiculo, QStringLiteral("car_des1"));
    car_des2_ = panel(veiculo, QStringLiteral("car_des2"));
    car_des3_ = panel(veiculo, QStringLiteral("car_des3"), 60);
    // This label stays hidden and serves as storage: loadVehicle puts the vehicle's C_CARRETA in
    // it, trailer() reads it back for the save and the deletion, and forgetVehicle empties it.
    carreta_ = named(new QLabel(veiculo), QStringLiteral("carreta"));
    carreta_->hide();
    seq_ = named(new TIntEdit(veiculo), QStringLiteral("seq"));
    seq_->setCodeDigits(2);
    h1_ = named(new QLabel(QStringLiteral("Hora:"), veiculo), QStringLiteral("h1"));
    hor_ = named(new THoraEdit(veiculo), QStringLiteral("hor"));
    mot_ = codeField(veiculo, QStringLiteral("mot"), 6);
    b_mot_ =
        searchButton(veiculo, QStringLiteral("b_mot"), QStringLiteral("Consulta Funcionários"));
    des_mot_ = panel(veiculo, QStringLiteral("des_mot"), 200);
    gv->addWidget(new QLabel(QStringLiteral("Veículo:"), veiculo), 0, 0);
    gv->addWidget(car_, 0, 1);
    gv->addWidget(BitBtn3, 0, 2);
    gv->addWidget(car_des1_, 0, 3);
    gv->addWidget(car_des2_, 0, 4);
    gv->addWidget(car_des3_, 0, 5);
    gv->addWidget(new QLabel(QStringLiteral("Sequêncial:"), veiculo), 1, 0);
    gv->addWidget(seq_, 1, 1);
    gv->addWidget(h1_, 1, 3);
    gv->addWidget(hor_, 1, 4);
    gv->addWidget(new QLabel(QStringLiteral("Motorista:"), veiculo), 2, 0);
    gv->addWidget(mot_, 2, 1);
    gv->addWidget(b_mot_, 2, 2);
    gv->addWidget(des_mot_, 2, 3, 1, 3);

    connect(car_, &EditControl::exited, this, db::handled(this, [this] { carExit(); }));
    connect(seq_, &EditControl::exited, this, db::handled(this, [this] { seqExit(); }));
    connect(mot_, &EditControl::exited, this, db::handled(this, [this] { motExit(); }));
    lookups::connectPicker<registry::TT_con_veic>(BitBtn3, this, QStringLiteral("C"), car_, car_,
                                                  db_);
    lookups::connectPicker<lookups::TT_con_func>(b_mot_, this, QStringLiteral("H"), mot_,
                                                 lookups::Unchanged, db_);
    return veiculo;
}

// Quantities
QWidget* TT_dig_aba::buildFluidsPanel() {
    abastecimento_ = named(new QGroupBox(QStringLiteral(" Abastecimento "), this),
                           QStringLiteral("abastecimento"));
    auto* ga = new QGridLayout(abastecimento_);
    int row = 0;
    // Adds one label and field per call and moves row on by one, so the order of the calls is the
    // order on the screen. repExit keeps its own list of these fields in the same order; a fluid
    // added or moved here has to be added or moved there too.
    const auto fluid = [&](const QString& name, const QString& labelName, const char* caption,
                           QLabel*& lbl) {
        lbl = named(new QLabel(QString::fromUtf8(caption), abastecimento_), labelName);
        auto* e = quantity(abastecimento_, name, ",0.00;(,0.00)");
        ga->addWidget(lbl, row, 0);
        ga->addWidget(e, row++, 1);
        return e;
    };
    odi_ = fluid(QStringLiteral("odi"), QStringLiteral("lodi"), "Oleo Diesel:", lodi_);
    rep_ = fluid(QStringLiteral("rep"), QStringLiteral("lrep"), "Reposição:", lrep_);
    ica_ = fluid(QStringLiteral("ica"), QStringLiteral("lica"), "Câmbio:", lica_);
    ihi_ = fluid(QStringLiteral("ihi"), QStringLiteral("lihi"), "Hidráulico:", lihi_);
    ifr_ = fluid(QStringLiteral("ifr"), QStringLiteral("lifr"), "Oleo de Freio:", lifr_);
    idi_ = fluid(QStringLiteral("idi"), QStringLiteral("lidi"), "Diferencial:", lidi_);
    igr_ = fluid(QStringLiteral("igr"), QStringLiteral("ligr"), "Agua:", ligr_);
    arl_ = fluid(QStringLiteral("arl"), QStringLiteral("larl"), "ARLA:", larl_);
    parla1_ = quantity(abastecimento_, QStringLiteral("parla1"), ",0.00;(,0.00)");
    readOnly(parla1_);
    parla2_ = named(new QLabel(QStringLiteral("%"), abastecimento_), QStringLiteral("parla2"));
    // After the eight calls above row is 8, so row - 1 is 7, the ARLA line: the share and its
    // percent sign stand to the right of that field.
    ga->addWidget(parla1_, row - 1, 2);
    ga->addWidget(parla2_, row - 1, 3);

    // Diesel and ARLA share one handler because both change the ARLA share; the flag tells which
    // of them was left. The other fluids go to repExit, which also decides whether the entry is
    // finished.
    connect(odi_, &EditControl::exited, this, db::handled(this, [this] { odiExit(false); }));
    connect(arl_, &EditControl::exited, this, db::handled(this, [this] { odiExit(true); }));
    for (TCurrencyEdit* e : {rep_, ica_, ihi_, ifr_, idi_, igr_})
        connect(e, &EditControl::exited, this, db::handled(this, [this, e] { repExit(e); }));
    return abastecimento_;
}

// Odometer
QWidget* TT_dig_aba::buildOdometerPanel() {
    hodometro_ =
        named(new QGroupBox(QStringLiteral(" Hodômetro "), this), QStringLiteral("hodometro"));
    auto* gh = new QGridLayout(hodometro_);
    lhin_ = named(new QLabel(QStringLiteral("Inicial:"), hodometro_), QStringLiteral("lhin"));
    lhfi_ = named(new QLabel(QStringLiteral("Final:"), hodometro_), QStringLiteral("lhfi"));
    lhqu_ = named(new QLabel(QStringLiteral("Km:"), hodometro_), QStringLiteral("lhqu"));
    hin_ = quantity(hodometro_, QStringLiteral("hin"), ",0.0;(,0.0)");
    hfi_ = quantity(hodometro_, QStringLiteral("hfi"), ",0.0;(,0.0)");
    hqu_ = quantity(hodometro_, QStringLiteral("hqu"), ",0.0;(,0.0)");
    med_ = quantity(hodometro_, QStringLiteral("med"), ",0.00;(,0.00)");
    perdida_ = quantity(hodometro_, QStringLiteral("perdida"), ",0.00;(,0.00)");
    readOnly(med_);
    readOnly(perdida_);
    gh->addWidget(lhin_, 0, 0);
    gh->addWidget(hin_, 0, 1);
    gh->addWidget(lhfi_, 1, 0);
    gh->addWidget(hfi_, 1, 1);
    gh->addWidget(lhqu_, 2, 0);
    gh->addWidget(hqu_, 2, 1);
    gh->addWidget(new QLabel(QStringLiteral("Média Apurada:"), hodometro_), 3, 0);
    gh->addWidget(med_, 3, 1);
    gh->addWidget(new QLabel(QStringLiteral("Km Perdida:"), hodometro_), 4, 0);
    gh->addWidget(perdida_, 4, 1);
    gh->setRowStretch(5, 1);

    connect(hqu_, &EditControl::exited, this, db::handled(this, [this] { repExit(hqu_); }));
    connect(hin_, &EditControl::exited, this, db::handled(this, [this] { hinExit(false); }));
    connect(hfi_, &EditControl::exited, this, db::handled(this, [this] { hinExit(true); }));
    return hodometro_;
}

// The list of vehicles not fuelled, over the form while it is open.
void TT_dig_aba::buildNotFuelledPanel() {
    tela_fora_ = named(new QFrame(this), QStringLiteral("tela_fora"));
    static_cast<QFrame*>(tela_fora_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* gt = new QVBoxLayout(tela_fora_);
    titulo_ = named(new QLabel(tela_fora_), QStringLiteral("titulo"));
    carros_ = named(new QListWidget(tela_fora_), QStringLiteral("carros"));
    carros_->setFont(QFont(QStringLiteral("Courier New"), 9));
    fim_ = named(new QPushButton(QStringLiteral("Ok"), tela_fora_), QStringLiteral("fim"));
    gt->addWidget(titulo_);
    gt->addWidget(new QLabel(QStringLiteral(" EMP    VEÍCULO           EMP    VEÍCULO           "
                                            "EMP    VEÍCULO"),
                             tela_fora_));
    gt->addWidget(carros_, 1);
    gt->addWidget(fim_, 0, Qt::AlignRight);
    tela_fora_->hide();

    connect(fim_, &QPushButton::clicked, this, &TT_dig_aba::fimClick);
}

// The buttons at the foot of the form.
QHBoxLayout* TT_dig_aba::buildButtonRow() {
    auto* botoes = new QHBoxLayout;
    const auto button = [&](const char* caption, const char* name) {
        auto* b =
            named(new QPushButton(QString::fromUtf8(caption), this), QString::fromLatin1(name));
        botoes->addWidget(b);
        return b;
    };
    procurar_ = button("&Procurar", "procurar");
    procurar_->setToolTip(QStringLiteral("Procura por veículos não abastecidos"));
    botoes->addStretch();
    incluir_ = button("&Incluir", "incluir");
    excluir_ = button("&Excluir", "excluir");
    auto* limpar = button("&Limpar", "limpar");
    auto* sair = button("&Sair", "sair");

    connect(incluir_, &QPushButton::clicked, this, db::handled(this, [this] { IncluirClick(); }));
    // The fuelling of the keys shown, once they are those of the fuelling loaded (a date the
    // control refused, or a key typed and not left, names another row or none).
    typed().actsOnLoaded(excluir_, KeyAction::Deletion,
                         db::handled(this, [this] { ExcluirClick(); }));
    connect(procurar_, &QPushButton::clicked, this, db::handled(this, [this] { procurarClick(); }));
    connect(limpar, &QPushButton::clicked, this, &TT_dig_aba::LimparClick);
    connect(sair, &QPushButton::clicked, this, &TT_dig_aba::SairClick);
    return botoes;
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Running FormActivate then would reset the panels and limits in the middle of an entry,
// so only a show made by the program counts.
void TT_dig_aba::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown from the menu; a picker closing over it is not a new activation.
    if (!event->spontaneous())
        db::runHandled([this] { FormActivate(); }, this);
}

QDate TT_dig_aba::data() const {
    return dat_->date();
}

QString TT_dig_aba::veiculo() const {
    return car_->text().trimmed();
}

// Asks isHidden rather than isVisible: a widget inside a window that is not on screen is not
// visible either, while isHidden answers whether the widget itself was hidden, which is how
// applyMode switches the panel off.
bool TT_dig_aba::odometerShown() const {
    return !hodometro_->isHidden();
}

bool TT_dig_aba::hitching() {
    return generic::usa_comboio.str() == u"S";
}

HitchedTrailer TT_dig_aba::trailer() const {
    return {carreta_->text(), hitching()};
}

// The message appears while the refused value is still in the field; only afterwards is the field
// emptied and given the focus. Emptying it matters to callers that go on to seqExit, which then
// finds an incomplete key and leaves both write buttons disabled. A widget that is not an
// EditControl keeps its content.
void TT_dig_aba::refuse(const QString& message, QWidget* field) {
    dialogs::warning(message, this);
    if (auto* e = qobject_cast<EditControl*>(field))
        e->setText(QString());
    field->setFocus();
}

// First puts each panel back to its full default state, then lets the parameters take things away.
// Without that reset, a panel hidden under an earlier mode would stay hidden after the parameters
// changed. With no parameters row the defaults stand: mode N, zero limits, driver and km disabled.
// Typed values are not cleared, since the form keeps them when it closes.
void TT_dig_aba::FormActivate() {
    empresas_->refresh();
    // The vehicle's figures may have changed meanwhile: they are read again when the vehicle
    // field is left, which the entry order passes before the quantities.
    capacidadeTanque_ = capacidadeCarter_ = kmVeiculo_ = Fixed();
    critica1_ = critica2_ = critica3_ = Fixed();
    modo_ = u'N';
    tela_fora_->hide();
    tela_fora_->move(6, 8);

    for (QWidget* w :
         {static_cast<QWidget*>(lhin_), static_cast<QWidget*>(hin_), static_cast<QWidget*>(lhfi_),
          static_cast<QWidget*>(hfi_), static_cast<QWidget*>(hodometro_)})
        w->show();
    hin_->setEnabled(true);
    setGrey(hin_, false);
    h1_->hide();
    hor_->hide();
    mot_->setEnabled(false);
    setGrey(mot_, true);
    b_mot_->setEnabled(false);
    hqu_->setEnabled(false);
    setGrey(hqu_, true);
    abastecimento_->show();

    const std::optional<db::SystemParameters> p = db::loadParameters(db_);
    if (p) {
        const bool externo = p->P_ABA.value_or(0) != 0;
        tipo_->setText(externo ? Externo : Interno);
        // An external fuelling uses no tank or pump of the company, so both groups go. An internal
        // one shows the diesel group, and the top-up group only when P_TAN is on as well.
        diesel_->setVisible(!externo);
        reposicao_->setVisible(!externo && db::SystemParameters::isOn(p->P_TAN));
        assoc_ = p->P_ASSOC_ABA_EST;
        const auto flag = [](const QString& f) { return db::SystemParameters::isOn(f); };
        // Diesel and top-up are not in this list, so these flags never hide them; only
        // showProducts or the hiding of the whole panel can.
        for (auto [shown, label, field] :
             {std::tuple{flag(p->P_ICA), lica_, ica_}, std::tuple{flag(p->P_IHI), lihi_, ihi_},
              std::tuple{flag(p->P_IFR), lifr_, ifr_}, std::tuple{flag(p->P_IDI), lidi_, idi_},
              std::tuple{flag(p->P_IGR), ligr_, igr_}, std::tuple{flag(p->P_ARL), larl_, arl_}}) {
            label->setVisible(shown);
            field->setVisible(shown);
        }
        parla1_->setVisible(flag(p->P_ARL));
        parla2_->setVisible(flag(p->P_ARL));
        h1_->setVisible(flag(p->P_HOR));
        hor_->setVisible(flag(p->P_HOR));
        if (flag(p->P_MOT)) {
            mot_->setEnabled(true);
            setGrey(mot_, false);
            b_mot_->setEnabled(true);
        }
        const int mode = p->P_TDI.value_or(0);
        // Anything outside 0 to 3, or null, counts as 0: a stored 2 gives '2', while 7 gives '0'.
        // Both '0' and the initial 'N' fall to the default branch of applyMode and leave all
        // panels as they are.
        modo_ = QChar(u'0' + (mode >= 0 && mode <= 3 ? mode : 0));
        critica1_ = p->P_CRITICA1;
        critica2_ = p->P_CRITICA2;
        critica3_ = p->P_CRITICA3;
        if (p->P_HOD_INI == u"N") {
            hin_->setEnabled(false);
            setGrey(hin_, true);
        }
    }
    // The mode has to be applied after the parameters are read, as it may hide whole panels they
    // have just filled. showProducts follows, so that the stock items of a vehicle still loaded
    // prevail over the general product flags.
    applyMode();
    showProducts();
    dat_->setFocus();
}

void TT_dig_aba::applyMode() {
    switch (modo_.unicode()) {
    case u'1':
        hodometro_->hide();
        break;
    case u'2':
        abastecimento_->hide();
        break;
    // Here the clerk types the km directly. The initial and final readings are hidden, so hinExit
    // cannot overwrite the figure, and hqu_, disabled in the other modes, becomes the field to
    // fill in.
    case u'3':
        abastecimento_->hide();
        diesel_->hide();
        for (QWidget* w : {static_cast<QWidget*>(lhin_), static_cast<QWidget*>(hin_),
                           static_cast<QWidget*>(lhfi_), static_cast<QWidget*>(hfi_)})
            w->hide();
        hqu_->setEnabled(true);
        setGrey(hqu_, false);
        break;
    default:
        break;
    }
}

void TT_dig_aba::showProducts() {
    // Mostrar_Itens_Estoque: with fuellings tied to stock, each product follows the vehicle's own
    // stock item.
    if (assoc_ != u"S" || !itensDoVeiculo_)
        return;
    // The position in this array is the item number that loadVehicle passes to hasItem, from 0 for
    // diesel to 7 for ARLA. Reordering it would show or hide the wrong products.
    const std::array<std::pair<QLabel*, TCurrencyEdit*>, 8> products = {{{lodi_, odi_},
                                                                         {lrep_, rep_},
                                                                         {lica_, ica_},
                                                                         {lihi_, ihi_},
                                                                         {lifr_, ifr_},
                                                                         {lidi_, idi_},
                                                                         {ligr_, igr_},
                                                                         {larl_, arl_}}};
    for (std::size_t i = 0; i < products.size(); ++i) {
        products[i].first->setVisible(itens_[i]);
        products[i].second->setVisible(itens_[i]);
    }
}

// The search for vehicles not fuelled is switched off first and comes back only for a valid day
// that was not refused, so it can't run on a stale date. Each path ends in seqExit because the day
// is part of the key: the row loaded for the former day no longer applies.
void TT_dig_aba::datExit() {
    procurar_->setEnabled(false);
    const QDate d = data();
    if (d.isValid()) {
        // The save judges the day again in its transaction, whatever path filled the form.
        if (const std::optional<Refusal> refused =
                checaDiaMovimento(db_, generic::cod_empresa.trimmed(), d)) {
            refuse(refused->message, dat_);
            seqExit();
            return;
        }
        procurar_->setEnabled(true);
    }
    seqExit();
}

// An empty code is allowed and not checked. A refused one is emptied by refuse, and the method
// still goes on to datExit, so leaving a tank or pump field also judges the day again and looks
// the fuelling up.
void TT_dig_aba::checkPoint(TTextEdit* field, bool tank, const QString& product) {
    if (!field->text().trimmed().isEmpty()) {
        const std::optional<Refusal> refused =
            tank ? lookups::checkTank(db_, field->text(), product)
                 : lookups::checkPump(db_, field->text(), product);
        if (refused)
            refuse(refused->message, field);
    }
    datExit();
}

void TT_dig_aba::ctanExit() {
    checkPoint(ctan_, true, lookups::Diesel);
}

void TT_dig_aba::cbomExit() {
    checkPoint(cbom_, false, lookups::Diesel);
}

void TT_dig_aba::rtanExit() {
    checkPoint(rtan_, true, lookups::Lubricant);
}

void TT_dig_aba::rbomExit() {
    checkPoint(rbom_, false, lookups::Lubricant);
}

// Clearing car_des3_ has an effect beyond the display: medExit reads its emptiness as "no vehicle
// loaded" and then uses a standard of zero. Dropping itensDoVeiculo_ makes showProducts leave the
// product fields as they stand until another vehicle is loaded.
void TT_dig_aba::forgetVehicle() {
    for (QLabel* l : {car_des1_, car_des2_, car_des3_, carreta_})
        l->clear();
    capacidadeTanque_ = capacidadeCarter_ = padrao_ = kmVeiculo_ = Fixed();
    itensDoVeiculo_ = false;
}

void TT_dig_aba::loadVehicle(const FuellingVehicle& v) {
    car_des1_->setText(v.C_PLA);
    car_des2_->setText(v.C_MO);
    // Only the displayed figure goes through shownStandard. padrao_ keeps the raw C_MED, which
    // medExit converts in the same way and IncluirClick hands to the save unconverted.
    car_des3_->setText(generic::formatFloat(shownStandard(v.C_MED).toDouble(), 2, false));
    capacidadeTanque_ = v.C_TAN;
    capacidadeCarter_ = v.C_MTA;
    padrao_ = v.C_MED;
    kmVeiculo_ = v.C_KM;
    carreta_->setText(v.C_CARRETA);
    for (int i = 0; i < 8; ++i)
        itens_[std::size_t(i)] = v.hasItem(i);
    // The flag has to be set, and itens_ filled, before showProducts is called, because it returns
    // at once while no vehicle's items are held.
    itensDoVeiculo_ = true;
    showProducts();
}

// The former vehicle is forgotten first, so a refusal or a declined switch leaves no capacity,
// standard or trailer of another vehicle behind. The code is normalised before the lookup, and
// veiculo() then reads the normalised text. Every way out passes through seqExit, which settles
// the buttons for the key now shown.
void TT_dig_aba::carExit() {
    forgetVehicle();
    if (!veiculo().isEmpty()) {
        car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
        // v is dereferenced further down with no other test, so vehicleRefusal has to return a
        // refusal when no vehicle was found.
        const std::optional<FuellingVehicle> v = readFuellingVehicle(db_, veiculo());
        // Of another company, it is offered to switch to it; the save refuses it.
        if (const std::optional<Refusal> refused = vehicleRefusal(v)) {
            refuse(refused->message, car_);
            seqExit();
            return;
        }
        // The question is asked only when the vehicle belongs to a company other than the current
        // one. If the switch does not take place, the code is dropped, so the form never goes on
        // with a vehicle of a company it is not working in.
        if (v->C_EMP != generic::cod_empresa.trimmed() &&
            !Session::instance().switchForRecord(v->C_EMP, Session::vehicleQuestion(v->C_EMP))) {
            car_->setText(QString());
            car_->setFocus();
            seqExit();
            return;
        }
        loadVehicle(*v);
    }
    if (!veiculo().isEmpty() && !data().isValid()) {
        // The proposals are of a day: without one there is nothing to propose.
        dialogs::warning(InformeAData, this);
        dat_->setFocus();
        seqExit();
        return;
    }
    if (!veiculo().isEmpty() || data().isValid())
        typed().propose({seq_}, [this] {
            // The proposed number is remembered so that IncluirClick can tell it from one the
            // clerk chose. If 3 was proposed and the field still holds 3, the save is told that
            // the sequence was proposed; if the clerk typed 5, it is told that it was not.
            sequenciaProposta_ =
                nextSequence(db_, generic::cod_empresa.trimmed(), veiculo(), data());
            seq_->setValue(sequenciaProposta_);
        });
    seqExit();
}

// Fills in everything except the keys, which are what the row was found by. The pairs of field and
// column are the reverse of those in shownRow, for example ica_ with A_CAM and igr_ with A_GRA; a
// change to one of the two methods needs the same change in the other, or a row would be stored
// differently from how it is shown.
void TT_dig_aba::showFuelling(const Fuelling& a) {
    ctan_->setText(a.A_DTA);
    cbom_->setText(a.A_DBO);
    rtan_->setText(a.A_RTA);
    rbom_->setText(a.A_RBO);
    mot_->setText(a.A_MOT);
    hor_->setText(a.A_HOR);
    const std::array<std::pair<TCurrencyEdit*, Fixed>, 11> values = {{{odi_, a.A_ODI},
                                                                      {rep_, a.A_REP},
                                                                      {ica_, a.A_CAM},
                                                                      {ihi_, a.A_HID},
                                                                      {ifr_, a.A_FRE},
                                                                      {idi_, a.A_DIF},
                                                                      {igr_, a.A_GRA},
                                                                      {arl_, a.A_ARL},
                                                                      {hin_, a.A_HIN},
                                                                      {hfi_, a.A_HFI},
                                                                      {hqu_, a.A_HKM}}};
    for (const auto& [field, value] : values)
        field->setValue(value);
}

// Decides what the form may do with the key shown. It starts from nothing loaded and both buttons
// disabled, then takes one of three ways: an incomplete key stops there, a stored row enables the
// deletion, and a free key enables the inclusion. It is safe to repeat, and several handlers run
// it after each change of a key field, so carregado_ cannot outlive the key it was read by.
void TT_dig_aba::seqExit() {
    carregado_.reset();
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    // The sequence is read from what is shown: its number follows the text only once left.
    const auto sequence = [this] { return TIntEdit::parse(seq_->text()).value_or(0); };
    const auto keyed = [&] { return data().isValid() && !veiculo().isEmpty() && sequence() > 0; };
    const auto read = [&]() -> std::optional<Fuelling> {
        if (!keyed())
            return std::nullopt;
        return readFuelling(db_, generic::cod_empresa.trimmed(), data(), veiculo(), sequence());
    };
    // Over typed values a stored fuelling is shown only when the clerk lets them go.
    const auto [a, show] = typed().lookUp(read);
    const QDate d = data();
    // Set before the test of the full key, because deleting a whole day needs only the date and
    // the user's right, not a vehicle or a sequence.
    exclusaoDoDia_->setReady(d.isValid() && mayDeleteDay(generic::cod_usuario));
    if (!keyed())
        return;
    if (a) {
        if (show)
            showFuelling(*a);
        // The row is kept even when the clerk chose not to have it shown, since ExcluirClick works
        // from this copy and not from the fields.
        carregado_ = a;
        excluir_->setEnabled(true);
        return;
    }
    incluir_->setEnabled(true);
    typed().propose({hin_}, [&] {
        // Zero goes in first, so that with the odometer panel hidden the proposal is zero and not
        // the reading of an earlier vehicle.
        hin_->setValue(Fixed());
        if (odometerShown())
            hin_->setValue(proposedInitialOdometer(db_, generic::cod_empresa.trimmed(), veiculo(),
                                                   d, kmVeiculo_));
    });
}

// An empty code is accepted and just leaves the name blank. For a known employee up to two
// questions follow: one when F_GR is not 2, and one when the company differs. Declining either
// empties the code and returns the focus, so the name appears only for a driver the clerk has
// accepted.
void TT_dig_aba::motExit() {
    des_mot_->clear();
    if (mot_->text().trimmed().isEmpty())
        return;
    const std::optional<FuellingDriver> m = readFuellingDriver(db_, mot_->text());
    if (!m) {
        refuse(UnknownDriver, mot_);
        return;
    }
    const auto cancel = [this] {
        mot_->setText(QString());
        des_mot_->clear();
        mot_->setFocus();
    };
    if (m->F_GR != 2 && !dialogs::okCancel(ConfirmNotADriver, this, dialogs::Icon::Warning)) {
        cancel();
        return;
    }
    if (m->F_EMP != generic::cod_empresa.trimmed() &&
        !dialogs::okCancel(driverOfAnotherCompany(m->F_EMP), this, dialogs::Icon::Warning)) {
        cancel();
        return;
    }
    des_mot_->setText(m->F_NOM);
}

// On leaving ARLA, the base for the share also takes in the diesel that dieselOfTheDay finds for
// this vehicle and day. With 50 litres on the form and 150 from that sum, the ARLA is measured
// against 200; on leaving the diesel field it is measured against the 50 alone.
void TT_dig_aba::odiExit(bool leavingArla) {
    Fixed base = odi_->value();
    if (leavingArla && data().isValid() && !veiculo().isEmpty())
        base += dieselOfTheDay(db_, generic::cod_empresa.trimmed(), veiculo(), data());
    parla1_->setValue(arlaShare(arl_->value(), base));
    // The empty second argument leaves the top-up out of this check; repExit does the opposite, so
    // each field is refused for its own quantity. A refused quantity is set to zero before
    // medExit, which therefore does not average over litres that were turned down.
    if (const std::optional<Refusal> refused =
            capacityRefusal(odi_->value(), {}, capacidadeTanque_, capacidadeCarter_)) {
        dialogs::warning(refused->message, this);
        odi_->setValue(Fixed());
        odi_->setFocus();
    }
    medExit();
}

// seqExit enables at most one of the two buttons, so the focus lands on the one that fits the row:
// deletion for a stored fuelling, inclusion for a new one. With neither enabled the focus stays
// where it is.
void TT_dig_aba::focusWriteButton() {
    if (excluir_->isEnabled())
        excluir_->setFocus();
    if (incluir_->isEnabled())
        incluir_->setFocus();
}

void TT_dig_aba::repExit(QWidget* field) {
    if (field == rep_)
        if (const std::optional<Refusal> refused =
                capacityRefusal({}, rep_->value(), capacidadeTanque_, capacidadeCarter_)) {
            dialogs::warning(refused->message, this);
            rep_->setValue(Fixed());
            rep_->setFocus();
            return;
        }
    const QList<QWidget*> order = {rep_, ica_, ihi_, ifr_, idi_, igr_, arl_};
    // In mode 1 the odometer is hidden, so the last visible fluid ends the entry and the focus
    // jumps to the write button. If water and ARLA are hidden, leaving Diferencial jumps; if ARLA
    // is shown, it does not, because a later field remains. ARLA is in the list only to be found
    // as such a later field, since its own exit goes to odiExit.
    if (modo_ == u'1' && order.contains(field)) {
        bool later = false;
        for (qsizetype i = order.indexOf(field) + 1; i < order.size(); ++i)
            later = later || !order.at(i)->isHidden();
        if (!later)
            focusWriteButton();
    }
    if (modo_ == u'3' && field == hqu_)
        focusWriteButton();
    medExit();
}

// The km are always recomputed from the two readings, replacing what hqu_ held. The final reading
// is the last field of the entry, so leaving it also moves the focus to the write button.
void TT_dig_aba::hinExit(bool leavingFinal) {
    hqu_->setValue(kmRun(hin_->value(), hfi_->value()));
    if (leavingFinal)
        focusWriteButton();
    medExit();
}

// Takes its input from the fields, so callers have to correct or zero a refused value before they
// call it. The standard counts as zero while no vehicle's description is on the form.
void TT_dig_aba::medExit() {
    const Averages m =
        computeAverages(hqu_->value(), odi_->value(),
                        car_des3_->text().isEmpty() ? Fixed() : shownStandard(padrao_));
    med_->setValue(m.average);
    perdida_->setValue(m.lostKm);
}

void TT_dig_aba::procurarClick() {
    if (!data().isValid()) {
        dialogs::warning(InformeAData, this);
        dat_->setFocus();
        return;
    }
    fim_->setEnabled(false);
    titulo_->setText(QStringLiteral("Consulta de Veículos não abastecidos em ") + dat_->text());
    carros_->clear();
    // Together with the position (6, 8) set by FormActivate, this leaves a margin of 6 at each
    // side and 8 above and below: a form of 800 by 600 gives a panel of 788 by 584. raise() is
    // needed because the buttons at the foot were created later and would otherwise be drawn over
    // it.
    tela_fora_->resize(width() - 12, height() - 16);
    tela_fora_->show();
    tela_fora_->raise();
    carros_->addItems(unfuelledVehicles(db_, data()));
    fim_->setEnabled(true);
}

void TT_dig_aba::fimClick() {
    tela_fora_->hide();
}

Fuelling TT_dig_aba::shownRow() const {
    Fuelling a;
    a.A_EMP = generic::cod_empresa.trimmed();
    a.A_DAT = data();
    // The type is the single character at index 14 of the caption shown, so the wording of Interno
    // and Externo is part of what gets stored. Changing either text can change A_TAB without any
    // error; a text of 14 characters or fewer would give an empty one.
    a.A_TAB = tipo_->text().mid(14, 1);
    a.A_DTA = ctan_->text().trimmed();
    a.A_DBO = cbom_->text().trimmed();
    a.A_RTA = rtan_->text().trimmed();
    a.A_RBO = rbom_->text().trimmed();
    a.A_CAR = car_->text();
    a.A_SEQ = seq_->value();
    a.A_ODI = odi_->value();
    a.A_REP = rep_->value();
    a.A_CAM = ica_->value();
    a.A_HID = ihi_->value();
    a.A_FRE = ifr_->value();
    a.A_DIF = idi_->value();
    a.A_GRA = igr_->value();
    a.A_HIN = hin_->value();
    a.A_HFI = hfi_->value();
    a.A_HKM = hqu_->value();
    a.A_ORI = FormOrigin;
    // An empty hour is stored as the control's own blank value and not as an empty string.
    a.A_HOR = hor_->text().isEmpty() ? THoraEdit::Blank : hor_->text();
    a.A_MOT = mot_->text().trimmed();
    a.A_ARL = arl_->value();
    return a;
}

// The row and its conditions are gathered once, before the cycle, and the lambdas share them by
// reference: what the check completes is what the write stores. Any outcome other than Written
// returns before LimparClick, so the clerk's values stay on the form to be corrected.
void TT_dig_aba::IncluirClick() {
    if (!incluir_->isEnabled())
        return;
    FuellingToSave i;
    i.row = shownRow();
    i.trailer = trailer();
    i.internal = tipo_->text() == Interno;
    i.dieselGroupShown = !diesel_->isHidden();
    i.topUpGroupShown = !reposicao_->isHidden();
    i.quantitiesGroupShown = !abastecimento_->isHidden();
    i.odometerGroupShown = odometerShown();
    // This is not the same as the flag above. Mode 1 hides the group but not hfi_ itself, while
    // mode 3 keeps the group and hides hfi_, so the save needs both to know which readings count.
    i.finalOdometerInUse = !hfi_->isHidden();
    i.standard = padrao_;
    i.maxKm = critica1_;
    i.maxDeviationAbove = critica2_;
    i.maxDeviationBelow = critica3_;
    i.companyName = generic::nome_empresa;
    WorkList lista;
    ui::WriteCycle cycle;
    cycle.check = [&]() -> std::optional<Refusal> {
        if (std::optional<Refusal> refused = checkSave(db_, i))
            return refused;
        // Runs only after the checks have passed. The completed final reading and km are copied
        // back to the fields, so the clerk sees the figures about to be stored before being asked
        // to confirm.
        completeOdometer(i);
        hfi_->setValue(i.row.A_HFI);
        hqu_->setValue(i.row.A_HKM);
        return std::nullopt;
    };
    cycle.confirmation = generic::Inclusao;
    cycle.write = [&] {
        return saveFuelling(db_, i.row, i.trailer, i.row.A_SEQ == sequenciaProposta_, &lista);
    };
    cycle.duplicateKey = registry::primaryKeyGuardMessage(Caption, QStringLiteral("MANABAST"));
    cycle.done = std::nullopt;
    if (ui::runWriteCycle(
            db_, cycle, [this](const Refusal& r) { ui::showRefusal(r, this); }, this) !=
        ui::WriteOutcome::Written)
        return;
    Memo1_->setPlainText(lista.join(u'\n'));
    Session::instance().tellDone(QStringLiteral("Abastecimento incluído."));
    // Taken before LimparClick, which empties car_. As a vehicle was on the form, that call keeps
    // the day, tanks and pumps, ready for the next one. The code of the next vehicle is only put
    // in the field; its data load when the field is left.
    const QString saved = car_->text().left(8);
    LimparClick();
    if (goesToNextVehicle(generic::nome_empresa))
        car_->setText(nextActiveVehicle(db_, saved));
}

void TT_dig_aba::ExcluirClick() {
    if (!carregado_)
        return;
    // A reference into carregado_, so it dies when LimparClick resets that. The deletion acts on
    // the row as it was loaded, whatever has been typed over the quantities since.
    const Fuelling& l = *carregado_;
    // Another workstation may have deleted it, or entered another under its key, since it was
    // loaded: said before the question, and by the deletion when it came meanwhile.
    if (const std::optional<Refusal> refused = fuellingChanged(db_, l)) {
        ui::showRefusal(*refused, this);
        return;
    }
    if (!generic::confirma_operacao(generic::Exclusao))
        return;
    WorkList lista;
    const Deletion d = deleteFuelling(db_, l, trailer(), &lista);
    if (d.refusal) {
        ui::showRefusal(*d.refusal, this);
        return;
    }
    Memo1_->setPlainText(lista.join(u'\n'));
    Session::instance().tellDone(QStringLiteral("Abastecimento excluído."));
    LimparClick();
}

// The button state, the date and the user's right are tested again here, so the run does not
// depend on the button alone. The day is copied into d before it starts and does not follow the
// field afterwards.
void TT_dig_aba::Exclusao_AllClick() {
    const QDate d = data();
    if (!Exclusao_All_->isEnabled() || !d.isValid() || !mayDeleteDay(generic::cod_usuario))
        return;
    if (!dialogs::okCancel(DayDeletionQuestion, this))
        return;
    DayDeletion deleted;
    try {
        // The callback shows the vehicle and sequence of each row as the run advances, which
        // overwrites those key fields. That is why each way out of the run ends in LimparClick.
        deleted = deleteFuellingsOfDay(db_, generic::cod_empresa.trimmed(), d, generic::cod_usuario,
                                       hitching(), [this](const Fuelling& a) {
                                           car_->setText(a.A_CAR);
                                           seq_->setValue(a.A_SEQ);
                                           breathe();
                                       });
    } catch (...) {
        // The rows before the failing one stay deleted; the form shows what it holds now.
        LimparClick();
        // Thrown on after the form is cleared, so that the db::handled wrapper around the click
        // still gets the error.
        throw;
    }
    if (deleted.refusal) {
        // Nothing was deleted: the row shown while it ran is not the form's.
        LimparClick();
        ui::showRefusal(*deleted.refusal, this);
        return;
    }
    Session::instance().tellDone(QStringLiteral("Abastecimentos de %1 excluídos: %2.")
                                     .arg(d.toString(QStringLiteral("dd/MM/yyyy")))
                                     .arg(deleted.deleted));
    dialogs::information(FimDoProcessamento, this);
    LimparClick();
}

// Clears in two steps. With a vehicle on the form, the first call empties the vehicle and its
// figures but keeps the day, tanks and pumps, so the next vehicle of the same day can be entered
// at once. A second call finds no vehicle and empties those as well, returning to the date. The
// sequence, driver, hour and quantities go in both cases.
void TT_dig_aba::LimparClick() {
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    exclusaoDoDia_->setReady(false);
    tela_fora_->hide();
    capacidadeTanque_ = capacidadeCarter_ = padrao_ = Fixed();
    carregado_.reset();
    seq_->setValue(0);
    mot_->setText(QString());
    des_mot_->clear();
    hor_->setText(QString());
    for (TCurrencyEdit* e : {odi_, rep_, ica_, ihi_, ifr_, idi_, igr_, arl_, parla1_, hin_, hfi_,
                             hqu_, med_, perdida_})
        e->setValue(Fixed());
    if (!veiculo().isEmpty()) {
        car_->setText(QString());
        forgetVehicle();
        car_->setFocus();
    } else {
        procurar_->setEnabled(false);
        dat_->setText(QString());
        for (TTextEdit* e : {ctan_, cbom_, rtan_, rbom_})
            e->setText(QString());
        dat_->setFocus();
    }
    // Called after a deletion or a day's processing as well: what it leaves is nothing typed.
    typed().cleared();
}

void TT_dig_aba::Label3DblClick() {
    // From the day the clerk typed on, never from one the field proposed.
    if (!data().isValid() || !dat_->holdsGivenValue())
        return;
    const QString empresa = generic::cod_empresa.trimmed();
    // The sums are read once, from the day first shown, before the loop changes dat_; moving the
    // date along therefore does not alter which days are processed. The fields only show the
    // progress, except dat_, whose date also supplies the year and month for updateKmDiesel.
    for (const DailyKmDiesel& d : sumsPerDay(db_, empresa, data())) {
        dat_->setDate(d.day);
        hqu_->setValue(d.km);
        odi_->setValue(d.diesel);
        rep_->setValue(d.topUp);
        // The year and month of the date in the field.
        updateKmDiesel(db_, empresa, generic::nome_empresa, d,
                       dat_->date().toString(QStringLiteral("yyyyMM")));
        breathe();
    }
    dialogs::information(FimDoProcessamento, this);
    LimparClick();
}

// The memo holds the work list of the last fuelling saved or deleted. It starts hidden, and a
// double click on the "Tipo:" label shows or hides it.
void TT_dig_aba::Label18DblClick() {
    Memo1_->setVisible(Memo1_->isHidden());
}

void TT_dig_aba::openLookUp() {
    seq_->setFocus();
    generic::origem_consulta = QStringLiteral("A");
    auto p = std::make_unique<TT_con_abas>(db_, this);
    p->setCallerDate(data());
    // The callback has to be set before runPicker, since std::move leaves p empty. The choice
    // comes back through escolhido, which fills the form.
    p->onChoose = [this](const EscolhaAbastecimento& e) { escolhido(e); };
    lookups::runPicker(std::move(p));
}

// The order of the steps matters. The date goes in first because carExit turns away a vehicle
// without a day. The sequence goes in after carExit, which proposes a number of its own and would
// replace the chosen one; seqExit then reads the chosen row. If the clerk declines to lose what
// was typed, nothing on the form changes.
void TT_dig_aba::escolhido(const EscolhaAbastecimento& e) {
    if (!typed().mayLose())
        return;
    dat_->setDate(e.A_DAT);
    ctan_->setText(e.A_DTA);
    cbom_->setText(e.A_DBO);
    rtan_->setText(e.A_RTA);
    rbom_->setText(e.A_RBO);
    car_->setText(e.A_CAR);
    // What the form showed was let go: the chosen row loads without a second question.
    carExit();
    seq_->setValue(e.A_SEQ);
    seqExit();
}

} // namespace fuel
