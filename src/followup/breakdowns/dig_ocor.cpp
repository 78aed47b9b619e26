/*
 * Lets a user enter, change and delete one breakdown occurrence, found by its number. Leaving the
 * number field runs codExit, which looks the number up, keeps the stored record in occurrence_,
 * fills the controls through load() and decides which buttons are enabled. The other exits check a
 * code and show its description beside it. The write buttons collect the controls with shown() and
 * pass them on to includeOccurrence or alterOccurrence, while deletion works from occurrence_
 * alone. Because alteration and deletion compare occurrence_ with the stored row, it must be set
 * by the look-up before either can run.
 */
#include "followup/breakdowns/dig_ocor.h"

#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "followup/breakdowns/con_ocor.h"
#include "followup/shared/checks.h"
#include "lookups/caller_table.h"
#include "lookups/con_func.h"
#include "maintenance/catalogues/classification_forms.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

namespace {

// What the refusals of a record no longer shown call it.
const QString OccurrenceLookedUp = QStringLiteral("a ocorrência consultada");
const QString BreakdownTable = QStringLiteral("MANOCORR");

} // namespace

// Builds the controls group by group, then the buttons, the exits and the pickers. Object names
// such as "car", "mot", "mti", "mec" and "cod" matter beyond this form: the rules in
// occurrences.cpp name the refused field by them.
TT_dig_ocor::TT_dig_ocor(db::Database& db, QWidget* parent)
    : EntryForm(FormName, QStringLiteral("Digitação de Ocorrências de Pane "), db, parent) {
    auto* layout = new QVBoxLayout(this);

    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident);
    cod_ = digitField(QStringLiteral("cod"), 6, ident);
    // Tab and Enter pass it by: the form puts the focus there.
    cod_->setFocusPolicy(Qt::ClickFocus);
    auto* consultaOcor = searchButton(QStringLiteral("consulta_ocor"),
                                      QStringLiteral("Consulta Ocorrências de Pane"), ident);
    addRow(g, 0, QStringLiteral("Número:"), {cod_, consultaOcor});
    dat_ = dateField(QStringLiteral("dat"), ident);
    addRow(g, 1, QStringLiteral("Data:"), {dat_});
    // Button ids count from 0 while B_TUR counts from 1: id 0 is shift 1 and id 1 is shift 2.
    // load() and shown() convert between them.
    QGroupBox* turnos = radios(QStringLiteral("Turno:"),
                               {{QStringLiteral("t1"), QStringLiteral("&1º Turno")},
                                {QStringLiteral("t2"), QStringLiteral("&2º Turno")}},
                               turno_, true);
    turnos->setParent(ident);
    g->addWidget(turnos, 1, 2, 1, 3);
    car_ = freeCodeField(QStringLiteral("car"), registry::VehicleCodeWidth, ident);
    auto* consultaCar =
        searchButton(QStringLiteral("consulta_car"), QStringLiteral("Consulta Veículos"), ident);
    carDes1_ = descriptionPanel(QStringLiteral("car_des1"), ident, 100);
    addRow(g, 2, QStringLiteral("Veículo:"), {car_, consultaCar, carDes1_});
    hor1_ = timeField(QStringLiteral("hor1"), ident);
    addRow(g, 3, QStringLiteral("Entrada:"), {hor1_});
    mot_ = digitField(QStringLiteral("mot"), 6, ident);
    auto* consultaMot = searchButton(QStringLiteral("consulta_mot"),
                                     QStringLiteral("Consulta Funcionários"), ident);
    desMot_ = descriptionPanel(QStringLiteral("des_mot"), ident);
    addRow(g, 4, QStringLiteral("Motorista:"), {mot_, consultaMot, desMot_});
    loc_ = textField(QStringLiteral("loc"), 20, ident);
    addRow(g, 5, QStringLiteral("Local:"), {loc_});
    gui_ = intCodeField(QStringLiteral("gui"), 9, ident);
    addRow(g, 6, QStringLiteral("Nº Guia:"), {gui_});
    layout->addWidget(ident);

    auto* middle = new QHBoxLayout;
    auto* medidas = new QGroupBox(QStringLiteral(" Medidas "), this);
    auto* m = new QGridLayout(medidas);
    tem_ = intField(QStringLiteral("tem"), 5, medidas);
    pol_ = intField(QStringLiteral("pol"), 5, medidas);
    par_ = intField(QStringLiteral("par"), 5, medidas);
    hod_ = intField(QStringLiteral("hod"), 9, medidas);
    addRow(m, 0, QStringLiteral("Temperatura:"), {tem_, new QLabel(QStringLiteral("ºC"), medidas)});
    addRow(m, 1, QStringLiteral("Pressão Óleo:"),
           {pol_, new QLabel(QStringLiteral("Kg"), medidas)});
    addRow(m, 2, QStringLiteral("Pressão do Ar:"),
           {par_, new QLabel(QStringLiteral("Kg"), medidas)});
    addRow(m, 3, QStringLiteral("Hodômetro:"), {hod_});
    ext_ = new QCheckBox(QStringLiteral("Extintor Carregado"), medidas);
    ext_->setObjectName(QStringLiteral("ext"));
    m->addWidget(ext_, 4, 0, 1, 3);
    middle->addWidget(medidas);
    // The ids 0 to 3 are the B_TIP values themselves, so new choices can only be added at the end
    // without changing the meaning of stored rows.
    QGroupBox* tipos = radios(QStringLiteral(" Tipo "),
                              {{QStringLiteral("b1"), QStringLiteral("Largando")},
                               {QStringLiteral("b2"), QStringLiteral("Retorno")},
                               {QStringLiteral("b3"), QStringLiteral("Socorro")},
                               {QStringLiteral("b4"), QStringLiteral("Revisão")}},
                              tipo_);
    // A new occurrence cannot be given "Revisão"; a loaded one keeps it.
    tipo_->button(3)->setVisible(false);
    middle->addWidget(tipos);
    // The order gives ids 0, 1 and 2, which load() and shown() match with "P", "I" and "S".
    middle->addWidget(radios(QStringLiteral(" Quanto ao Evento... "),
                             {{QStringLiteral("p1"), QStringLiteral("Proce&dente")},
                              {QStringLiteral("p2"), QStringLiteral("I&mprocedente")},
                              {QStringLiteral("p3"), QStringLiteral("Sem Ocorrê&ncia")}},
                             evento_));
    layout->addLayout(middle);

    auto* tipoOcor = new QGroupBox(QStringLiteral(" Tipo de Ocorrência "), this);
    auto* t = new QGridLayout(tipoOcor);
    mti_ = digitField(QStringLiteral("mti"), 3, tipoOcor);
    auto* consultaMti = searchButton(QStringLiteral("consulta_mti"),
                                     QStringLiteral("Consulta Ocorrências de Pane"), tipoOcor);
    desMti_ = descriptionPanel(QStringLiteral("des_mti"), tipoOcor);
    addRow(t, 0, QStringLiteral("Código:"), {mti_, consultaMti, desMti_});
    layout->addWidget(tipoOcor);

    auto* fechamento = new QGroupBox(QStringLiteral(" Fechamento "), this);
    auto* f = new QGridLayout(fechamento);
    mec_ = digitField(QStringLiteral("mec"), 6, fechamento);
    auto* consultaMec = searchButton(QStringLiteral("consulta_mec"),
                                     QStringLiteral("Consulta Funcionários"), fechamento);
    desMec_ = descriptionPanel(QStringLiteral("des_mec"), fechamento);
    addRow(f, 0, QStringLiteral("Mecânico:"), {mec_, consultaMec, desMec_});
    lib_ = timeField(QStringLiteral("lib"), fechamento);
    addRow(f, 1, QStringLiteral("Liberação:"), {lib_});
    des_ = textField(QStringLiteral("des"), 180, fechamento);
    f->addWidget(new QLabel(QStringLiteral("Descrição:"), fechamento), 2, 0);
    f->addWidget(des_, 2, 1, 1, 3);
    layout->addWidget(fechamento);

    // The handlers are attached here, but what is enabled depends on setButtons: inclusion for a
    // free number, deletion and alteration for a stored one.
    addBottomRow(layout, {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"),
                           [this] { IncluirClick(); }},
                          {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"),
                           [this] { ExcluirClick(); }, KeyAction::Deletion},
                          {alterar_, QStringLiteral("&Alterar"), QStringLiteral("alterar"),
                           [this] { AlterarClick(); }, KeyAction::Alteration}});
    typedKeys({cod_});
    typed().setRecordName(OccurrenceLookedUp);

    // Each exit runs inside handled(). Driver and mechanic share motExit, which tells them apart
    // by the field passed.
    connect(cod_, &EditControl::exited, this, handled([this] { codExit(); }));
    connect(car_, &EditControl::exited, this, handled([this] { carExit(); }));
    connect(mti_, &EditControl::exited, this, handled([this] { mtiExit(); }));
    connect(mot_, &EditControl::exited, this, handled([this] { motExit(mot_); }));
    connect(mec_, &EditControl::exited, this, handled([this] { motExit(mec_); }));
    // A changed number waits for its look-up before anything is written.
    connect(cod_, &QLineEdit::textEdited, this, [this] { setButtons(false, false); });

    // Each picker gets the field that takes the chosen code and the field that follows it in the
    // form. The employee picker is opened under two letters, "F" for the driver and "G" for the
    // mechanic.
    lookups::connectPicker<TT_con_ocor>(consultaOcor, this, QStringLiteral("A"), cod_, dat_,
                                        database());
    lookups::connectPicker<registry::TT_con_veic>(consultaCar, this, QStringLiteral("L"), car_,
                                                  hor1_, database());
    lookups::connectPicker<lookups::TT_con_func>(consultaMot, this, QStringLiteral("F"), mot_, loc_,
                                                 database());
    lookups::connectPicker<lookups::TT_con_func>(consultaMec, this, QStringLiteral("G"), mec_, lib_,
                                                 database());
    registry::connectCataloguePicker(maintenance::breakdownPicker(), consultaMti, this,
                                     QStringLiteral("B"), mti_, des_, database());
    // Has to come last: it uses the fields, panels, radio groups and buttons created above, and
    // gives a new window the same blank state as a cleared one.
    LimparClick();
}

// The number field accepts focus by click but not by Tab, so the form has to place the focus there
// itself.
void TT_dig_ocor::FormActivate() {
    cod_->setFocus();
}

// Three states are used: both false while the number is not looked up, only incluir when the
// number is free, only found when a record is loaded. The two are not true together, so a stored
// number cannot be included again from here.
void TT_dig_ocor::setButtons(bool incluir, bool found) {
    incluir_->setEnabled(incluir);
    excluir_->setEnabled(found);
    alterar_->setEnabled(found);
}

// Disables the write buttons first and enables them again only at the end, so a look-up that
// throws or a blank number leaves them disabled.
void TT_dig_ocor::codExit() {
    setButtons(false, false);
    // The field is rewritten in its stored form before the query, since the row is matched by
    // equality: "12" is searched as "000012".
    cod_->setText(occurrenceNumber(cod_->text()));
    const auto [o, show] = lookUpKeys([this]() -> std::optional<Occurrence> {
        if (cod_->text().isEmpty())
            return std::nullopt;
        return findOccurrence(database(), sessionCompany(), cod_->text());
    });
    if (cod_->text().isEmpty())
        return;
    // A free number: the previous record is dropped so that shown() cannot take its vehicle for
    // the new occurrence.
    if (!o) {
        occurrence_ = Occurrence{};
        setButtons(true, false);
        return;
    }
    // Kept even when the fields are not refilled, because alteration and deletion need the stored
    // record to compare with. It is also set before load(), while the buttons wait until load()
    // has finished.
    occurrence_ = *o;
    if (show)
        load(*o);
    setButtons(false, true);
}

// Copies a stored record to the controls. Each code is set first and its exit called right after,
// which fills the description and checks the code as if it had been typed.
void TT_dig_ocor::load(const Occurrence& o) {
    dat_->setDate(o.B_DAT);
    // A shift other than 1 is shown as the second one.
    turno_->button(o.B_TUR == 1 ? 0 : 1)->setChecked(true);
    car_->setText(o.B_VEI);
    carExit();
    mot_->setText(o.B_MOT);
    motExit(mot_);
    loc_->setText(o.B_LOC);
    gui_->setValue(qint32(o.B_GUI));
    // button() gives null for an id outside 0 to 3; the current choice then stays.
    if (QAbstractButton* b = tipo_->button(o.B_TIP))
        b->setChecked(true);
    hor1_->setText(o.B_ENT);
    tem_->setValue(qint32(o.B_TEM));
    pol_->setValue(qint32(o.B_POL));
    par_->setValue(qint32(o.B_PAR));
    hod_->setValue(qint32(o.B_HOD));
    // The stored flag is inverted: 0 means loaded. B_EXT 0 checks the box, and shown() turns the
    // checked box back into 0.
    ext_->setChecked(o.B_EXT == 0);
    mti_->setText(o.B_MT1);
    mtiExit();
    const int event = QStringList{"P", "I", "S"}.indexOf(o.B_EVE);
    if (event >= 0)
        evento_->button(event)->setChecked(true);
    des_->setText(o.B_DES);
    lib_->setText(o.B_LIB);
    mec_->setText(o.B_MEC);
    motExit(mec_);
}

// The description is cleared before anything else, so an old one never stands beside a blank or
// refused code. A blank code is accepted here without a message.
void TT_dig_ocor::carExit() {
    carDes1_->clear();
    if (car_->text().trimmed().isEmpty())
        return;
    // The code is normalised in the field itself, so the judgement below and a later write both
    // use the rewritten form. The rule depends on the company name.
    car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
    // The scope is the one codesRefusal uses at the write, so field and write judge a vehicle
    // alike.
    const VehicleJudgement v =
        judgeVehicle(database(), sessionCompany(), car_->text(), VehicleScope::Company);
    showOrRefuse(v.shown(), car_, carDes1_, this);
}

// The breakdown type is looked up without the company, unlike the vehicle and the employees.
void TT_dig_ocor::mtiExit() {
    desMti_->clear();
    if (mti_->text().trimmed().isEmpty())
        return;
    showOrRefuse(breakdownType(database(), mti_->text()), mti_, desMti_, this);
}

// Serves both employee fields; a field other than mec_ uses the driver's panel.
void TT_dig_ocor::motExit(TTextEdit* field) {
    QLabel* panel = field == mec_ ? desMec_ : desMot_;
    panel->clear();
    if (field->text().trimmed().isEmpty())
        return;
    showOrRefuse(employeeOf(database(), sessionCompany(), field->text()), field, panel, this);
}

// The reverse of load(), without side effects. A date that cannot be read is not reported here, so
// callers that write run dateHolds() first.
Occurrence TT_dig_ocor::shown() const {
    Occurrence o;
    o.B_NUM = cod_->text();
    o.B_DAT = dateOf(dat_);
    o.B_TUR = turno_->checkedId() == 1 ? 2 : 1;
    o.B_GUI = gui_->value();
    // A blank vehicle field stands for the loaded vehicle, because a vehicle no longer accepted is
    // refused while loading. Saving another field of such an occurrence therefore keeps its
    // vehicle. For a new number occurrence_ is empty, and so is the result.
    o.B_VEI = car_->text().trimmed().isEmpty() ? occurrence_.B_VEI : car_->text();
    o.B_ENT = hor1_->text();
    o.B_MOT = mot_->text();
    o.B_LOC = loc_->text();
    // With no button checked checkedId() is -1; qMax makes it 0, "Largando". The event below falls
    // back to "P" in the same way.
    o.B_TIP = qMax(0, tipo_->checkedId());
    o.B_TEM = tem_->value();
    o.B_POL = pol_->value();
    o.B_PAR = par_->value();
    o.B_HOD = hod_->value();
    o.B_EXT = ext_->isChecked() ? 0 : 1;
    o.B_MT1 = mti_->text();
    o.B_DES = des_->text();
    o.B_MEC = mec_->text();
    o.B_LIB = lib_->text();
    o.B_EVE = QStringList{"P", "I", "S"}.value(qMax(0, evento_->checkedId()));
    return o;
}

// Guards inclusion and alteration, which store the date. The message quotes the text as typed, and
// the focus goes back to the field for correction.
bool TT_dig_ocor::dateHolds() {
    if (dateOf(dat_).isValid())
        return true;
    dialogs::error(invalidDate(dat_->text()), this);
    dat_->setFocus();
    return false;
}

void TT_dig_ocor::IncluirClick() {
    if (!dateHolds())
        return;
    writeOrRefuse(Written::Included, generic::Inclusao, BreakdownTable,
                  [this] { return includeOccurrence(database(), sessionCompany(), shown()); });
}

// Passes two records: occurrence_ as it was loaded, to prove that the row has not changed, and
// shown() with the new values.
void TT_dig_ocor::AlterarClick() {
    if (!dateHolds())
        return;
    writeOrRefuse(Written::Altered, generic::Alteracao, BreakdownTable, [this] {
        return alterOccurrence(database(), sessionCompany(), occurrence_, shown());
    });
}

// Needs no date check, as nothing on the form is written; the row is identified by occurrence_,
// not by the fields.
void TT_dig_ocor::ExcluirClick() {
    erase(BreakdownTable,
          [this] { return deleteOccurrence(database(), sessionCompany(), occurrence_); });
}

// Returns the form to the state before a look-up. Forgetting occurrence_ matters as much as
// blanking the fields, since shown() falls back on its vehicle.
void TT_dig_ocor::LimparClick() {
    setButtons(false, false);
    occurrence_ = Occurrence{};
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{cod_, car_, mot_, loc_, mti_, des_, mec_})
        e->setText(QString());
    // Date and time fields are reset to their own Blank text rather than to an empty string.
    dat_->setText(TDataEdit::Blank);
    hor1_->setText(THoraEdit::Blank);
    lib_->setText(THoraEdit::Blank);
    for (QLabel* l : {carDes1_, desMot_, desMti_, desMec_})
        l->clear();
    for (TIntEdit* e : {gui_, tem_, pol_, par_, hod_})
        e->setValue(0);
    // Shift 1 and event "P" are also the defaults of a new Occurrence.
    turno_->button(0)->setChecked(true);
    evento_->button(0)->setChecked(true);
    // The type keeps its choice, but the hidden "Revisão" of a loaded occurrence is not offered
    // to the next one.
    if (tipo_->checkedId() == 3)
        tipo_->button(0)->setChecked(true);
    ext_->setChecked(false);
    cod_->setFocus();
}

} // namespace followup
