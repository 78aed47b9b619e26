/*
 * Runs the vehicle registration form: it loads a vehicle by its fleet number, shows it over nine
 * pages and writes it back. The field builders create each control and register it in binding_,
 * which then moves values between the controls and a Vehicle record for loading, saving and
 * clearing. ecExit() is the entry point: it resets the state, looks the code up and, when the
 * vehicle exists, keeps it in loaded_ and calls fill(). Alteration and deletion both work from
 * loaded_, so it must always belong to the vehicle on screen. Controls outside the binding, such
 * as descriptions, grids and document buttons, are reset by hand.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/system_parameters.h"
#include "lookups/caller_table.h"
#include "lookups/fornec2.h"
#include "lookups/lists.h"
#include "lookups/picker.h"
#include "lookups/stock_item_edit.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/shared/supplier_code.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "registry/vehicle_record/documents.h"
#include "ui/company_combo.h"
#include "ui/write_cycle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace registry {

namespace {

// The light yellow of a field that cannot be typed into.
const QColor Locked(255, 255, 210);

using parts::named;
using parts::panel;
using parts::qtSupplierMask;
using parts::searchButton;

// Changes only the Base role, the background an edit field draws behind its text, and leaves the
// widget's other colours alone.
void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Read from the application's default palette and not from a field, whose own Base may have been
// replaced by paint().
QColor windowColour() {
    return QPalette().color(QPalette::Base);
}

QColor buttonFace() {
    return QPalette().color(QPalette::Button);
}

// The vehicle's numbers are counts, sizes, years and km: never negative.
TIntEdit* countField(const QString& name, int width, QWidget* parent) {
    auto* e = named(new TIntEdit(parent), name);
    e->setMaxLength(width);
    e->setAcceptsNegative(false);
    return e;
}

} // namespace

TT_cad_veic::TT_cad_veic(db::Database& db, QWidget* parent)
    : RegistryForm(db, FormName, QStringLiteral("Cadastro de Veículos"), QStringLiteral("MANCARRO"),
                   parent)
    , db_(db) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    paginas_ = named(new QTabWidget(this), QStringLiteral("paginas"));
    layout->addWidget(paginas_, 1);
    // Pages are addressed by position through constants such as Documentacao, Chassi and Motor,
    // and refusals carry a page number too, so the order of these calls must agree with those
    // constants.
    paginas_->addTab(documentacaoTab(), QStringLiteral("Documentação/Vencimentos"));
    paginas_->addTab(chassiTab(), QStringLiteral("Chassi"));
    paginas_->addTab(carroceriaTab(), QStringLiteral("Carroceria"));
    paginas_->addTab(caracteristicasTab(), QStringLiteral("Características"));
    paginas_->addTab(financiamentoTab(), QStringLiteral("Financiamento/Seguro"));
    paginas_->addTab(mecanicaTab(), QStringLiteral("Mecânica"));
    paginas_->addTab(motorTab(), QStringLiteral("Motor"));
    paginas_->addTab(integracaoTab(), QStringLiteral("Integração"));
    paginas_->addTab(documentosTab(), QStringLiteral("Documentos (imagens)"));
    addButtons(layout);
    // The document buttons stay off until a stored vehicle is loaded.
    for (QPushButton* b : {docsBuscar_, docsSalvar_, docsExcluir_})
        b->setEnabled(false);
    clearsOnSwitch(empresas_);
    // The document file to store is no column of the vehicle.
    guardTyped(ecodi_, {empresas_, docsArq_});
    // Shown by fill() only for a vehicle that has a plate.
    btPlaca_->setVisible(false);
    paginas_->setCurrentIndex(Documentacao);
    // A look-up closed without a choice: the activation's focus, the fleet number (a pick goes
    // where its caller says).
    lookups::whenNothingPicked(this, [this] { ecodi_->setFocus(); });
}

TT_cad_veic::~TT_cad_veic() = default;

// Creates a text field and ties it to one member of Vehicle, so that binding_ loads, saves and
// clears it with the others. A field made without such a builder has to be handled separately in
// fill(), shown() and LimparClick().
QLineEdit* TT_cad_veic::text(QString Vehicle::*column, const QString& name, int width,
                             QWidget* parent) {
    auto* e = parts::textField(name.toLatin1().constData(), width, parent);
    binding_.bind(static_cast<QLineEdit*>(e), column);
    return e;
}

TDataEdit* TT_cad_veic::date(QDate Vehicle::*column, const QString& name, QWidget* parent) {
    auto* e = named(new TDataEdit(parent), name);
    e->setTag(1);
    binding_.bind(e, column);
    return e;
}

TIntEdit* TT_cad_veic::integer(qint64 Vehicle::*column, const QString& name, int width,
                               QWidget* parent) {
    auto* e = countField(name, width, parent);
    binding_.bind(e, column);
    return e;
}

TIntEdit* TT_cad_veic::integer(Fixed Vehicle::*column, const QString& name, int width,
                               QWidget* parent) {
    auto* e = countField(name, width, parent);
    binding_.bind(e, column);
    return e;
}

TCurrencyEdit* TT_cad_veic::decimal(Fixed Vehicle::*column, const QString& name,
                                    const QString& format, QWidget* parent) {
    auto* e =
        parts::decimalField(name.toLatin1().constData(), format.toLatin1().constData(), parent);
    e->setAcceptsNegative(false);
    binding_.bind(e, column);
    return e;
}

// The list only offers suggestions: the combo is editable, so a text outside it can be typed up to
// the given width.
QComboBox* TT_cad_veic::suggestions(QString Vehicle::*column, const QString& name,
                                    const QStringList& items, int width, QWidget* parent) {
    auto* e = named(new QComboBox(parent), name);
    e->setEditable(true);
    e->addItems(items);
    e->lineEdit()->setMaxLength(width);
    // Adding items to an empty combo selects the first one; this takes the selection back so a new
    // form starts with no value.
    e->setCurrentIndex(-1);
    binding_.bind({[e, column](const Vehicle& v) { parts::fields::show(e, v.*column); },
                   [e, column](Vehicle& v) { parts::fields::take(e, v.*column); },
                   [e] {
                       e->setCurrentIndex(-1);
                       e->setEditText(QString());
                   }});
    return e;
}

// The stored value is the button id, base plus the caption's position: with base 1 the third
// caption is stored as 3. Object names count from 1 whatever the base is. With keptOnClear the
// binding gets an empty clear function in place of the one that returns to the first choice.
QGroupBox* TT_cad_veic::radios(qint64 Vehicle::*column, const QString& name, const QString& title,
                               const QStringList& captions, int base, bool keptOnClear,
                               QWidget* parent) {
    auto* box = named(new QGroupBox(title, parent), name);
    auto* v = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = named(new QRadioButton(captions.at(i), box), name + QString::number(i + 1));
        v->addWidget(r);
        group->addButton(r, base + i);
    }
    group->buttons().first()->setChecked(true);
    binding_.bind({[group, column](const Vehicle& r) { parts::fields::show(group, r.*column); },
                   [group, column](Vehicle& r) {
                       // A hidden choice is not written over what is stored.
                       QAbstractButton* b = group->checkedButton();
                       // isHidden() is true for a button that was itself hidden, not for one that
                       // is merely on a page not in front, so choices on the other pages are still
                       // saved. A stored 0 is not protected and takes the checked id.
                       if (b && b->isHidden() && r.*column != 0)
                           return;
                       parts::fields::take(group, r.*column);
                   },
                   keptOnClear ? std::function<void()>()
                               : [group] { group->buttons().first()->setChecked(true); }});
    return box;
}

// The meaning is inverted: 0 in the column shows a tick, and any other value shows none. Saving
// writes just 0 or 1, so a stored 2 would come back as 1. clearedTicked sets the state after a
// clear.
QCheckBox* TT_cad_veic::tickedForZero(qint64 Vehicle::*column, const QString& name,
                                      const QString& caption, bool clearedTicked, QWidget* parent) {
    auto* c = named(new QCheckBox(caption, parent), name);
    binding_.bind({[c, column](const Vehicle& v) { c->setChecked(v.*column == 0); },
                   [c, column](Vehicle& v) { v.*column = c->isChecked() ? 0 : 1; },
                   [c, clearedTicked] { c->setChecked(clearedTicked); }});
    return c;
}

// Builds a catalogue code field with its search button and description panels, and binds it. The
// name must be one that vehicleCatalogueField() knows, since its entry supplies the column, the
// number of panels and the text for an unknown code. The same name is the key by which
// catalogueExit() finds the field and its panels again.
TTextEdit* TT_cad_veic::catalogueField(const QString& name, int width, const QString& caption,
                                       QGridLayout* g, int row, QWidget* parent) {
    const VehicleCatalogueField* f = vehicleCatalogueField(name);
    auto* e = named(new TTextEdit(parent), name);
    e->setMaxLength(width);
    g->addWidget(new QLabel(caption, parent), row, 0);
    auto* button = searchButton(QStringLiteral("bt_") + name, QString(), parent);
    // The button stays beside its field, however wide the fields below it in the column are.
    auto* cell = new QHBoxLayout;
    cell->addWidget(e);
    cell->addWidget(button);
    cell->addStretch();
    g->addLayout(cell, row, 1);
    keyboardrules::setSearchButton(e, button);
    QList<QLabel*> panels;
    for (int i = 0; i < f->shown.size(); ++i) {
        // The first panel ends in "_des", the next in "_des2", and so on; they fill the grid from
        // column 2.
        auto* p =
            panel(name + QStringLiteral("_des") + (i ? QString::number(i + 1) : QString()), parent);
        g->addWidget(p, row, 2 + i);
        panels << p;
    }
    // Registered before any load, because catalogueExit() takes the panels from this map.
    cataloguePanels_.insert(name, panels);
    // Loading shows the code, then its descriptions (the exit); clearing empties both.
    QString Vehicle::*column = f->member;
    binding_.bind({[this, e, column, name](const Vehicle& v) {
                       e->setText(v.*column);
                       catalogueExit(name);
                   },
                   [e, column](Vehicle& v) { v.*column = e->text(); },
                   [e, panels] {
                       e->setText(QString());
                       for (QLabel* p : panels)
                           p->clear();
                   }});
    connect(e, &EditControl::exited, this, [this, name] { catalogueExit(name); });
    // Which picker each field opens, its caller code and the field the keyboard goes to after a
    // pick (made later on the page: found when the picker opens).
    static const struct {
        const char *field, *code, *next;
        const CataloguePickerSpec& (*spec)();
    } pickers[] = {
        {"cha_mar", "B", "cha_num", chassisPicker},
        {"car_mar", "B", "car_num", bodyPicker},
        {"mec_fre", "B", "mec_tra", brakePicker},
        {"mec_tra", "B", "mec_car", transmissionPicker},
        {"mot_mar", "C", "mot_tip", componentBrandPicker},
        {"mot_tip", "C", "mot_pot", componentTypePicker},
    };
    // The result points into a static table, so the click handler below can keep the pointer after
    // this method returns.
    const auto* picker = std::find_if(std::begin(pickers), std::end(pickers), [&](const auto& k) {
        return name == QLatin1String(k.field);
    });
    // A field without an entry in the table is still bound and checked on exit, but its button is
    // given no picker here.
    if (picker == std::end(pickers))
        return e;
    connect(button, &QPushButton::clicked, this, [this, picker, e] {
        openCataloguePicker(
            picker->spec(), this, QString::fromLatin1(picker->code),
            {e, lookups::leaving(e), findChild<QWidget*>(QLatin1String(picker->next))}, db_);
    });
    return e;
}

// Builds the purchase box for either the chassis or the body: the prefix "cha" selects the
// chassis, anything else the body. That one choice decides the object names, which members receive
// the supplier controls and which caller code the picker gets.
QGroupBox* TT_cad_veic::purchase(QString Vehicle::*nf, QString Vehicle::*supplier,
                                 QDate Vehicle::*day, Fixed Vehicle::*value, const QString& prefix,
                                 QWidget* parent) {
    const bool chassis = prefix == u"cha";
    auto* box = new QGroupBox(QStringLiteral(" Dados de Compra "), parent);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("N.F.:"), box), 0, 0);
    g->addWidget(text(nf, chassis ? QStringLiteral("c_cnf") : QStringLiteral("c_anf"), 10, box), 0,
                 1);
    const QString name = prefix + QStringLiteral("_for");
    // 32767 is QLineEdit's own default limit; what can be typed is governed by the input mask that
    // FormActivate() sets.
    QLineEdit* e = text(supplier, name, 32767, box);
    // A reference to the member pointer, so the assignment below sets chaForNome_ or carForNome_
    // itself.
    QLabel*& nome = chassis ? chaForNome_ : carForNome_;
    (chassis ? chaFor_ : carFor_) = e;
    nome = panel(name + QStringLiteral("_nome"), box);
    auto* button = searchButton(QStringLiteral("bt_") + name, QString(), box);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), box), 1, 0);
    g->addWidget(e, 1, 1);
    g->addWidget(button, 1, 2);
    g->addWidget(nome, 1, 3, 1, 2);
    // This field is handled as a plain QLineEdit, so its exit is caught as a FocusOut in
    // eventFilter() and not through the exited signal the catalogue fields use.
    e->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Data Compra:"), box), 2, 0);
    QWidget* dat = date(day, prefix + QStringLiteral("_dat"), box);
    g->addWidget(dat, 2, 1);
    // The picker is given the field, the exit routine that completes the code and shows the name,
    // and the purchase date as the next field.
    connect(button, &QPushButton::clicked, this, [this, e, chassis, dat] {
        lookups::openPicker<lookups::TT_fornec2>(
            this, chassis ? QStringLiteral("A") : QStringLiteral("B"),
            {e, [this, chassis] { chassis ? cha_forExit() : car_forExit(); }, dat}, db_);
    });
    g->addWidget(new QLabel(QStringLiteral("Valor:"), box), 3, 0);
    g->addWidget(decimal(value, chassis ? QStringLiteral("c_cvd") : QStringLiteral("c_ava"),
                         QStringLiteral(",0.00;(,0.00)"), box),
                 3, 1);
    return box;
}

QString TT_cad_veic::code() const {
    return ecodi_->text().trimmed();
}

void TT_cad_veic::closeEvent(QCloseEvent* event) {
    // The vehicle stays on the form; only its document list is closed.
    closeList();
    QDialog::closeEvent(event);
}

// Brings the form in line with the current settings each time it is activated: supplier mask,
// companies, optional captions, pages and the trailer controls. It does not touch the loaded
// vehicle, apart from the type and trailer fields when those are not in use.
void TT_cad_veic::FormActivate() {
    db::runHandled(
        [&] {
            const QString mask = qtSupplierMask(generic::mascara_fornecedor.str());
            // The mask is set only when it differs, so a repeated activation does not reapply it
            // to fields that may already hold a code.
            for (QLineEdit* e : {chaFor_, carFor_})
                if (e->inputMask() != mask)
                    e->setInputMask(mask);
            empresas_->refresh();
            // Without a parameter row the defaults apply, and the optional parts are decided from
            // those.
            const db::SystemParameters p = db::loadParameters(db_).value_or(db::SystemParameters{});
            compExt_ = p.P_COMP_EXT.left(1);
            // Each of the four configurable captions labels its own control; a blank caption hides
            // that control.
            for (int i = 0; i < 4; ++i) {
                const QString caption = p.P_OUTROS[size_t(i)].trimmed();
                outros_[size_t(i)]->setText(caption);
                outros_[size_t(i)]->setVisible(!caption.isEmpty());
            }
            // The page is hidden and not removed, so the positions of the pages after it do not
            // change.
            paginas_->setTabVisible(Integracao, p.P_ASSOC_ABA_EST == u"S");
            extintores_->setVisible(compExt_ == u"S");
            // Filled only while empty, so a later activation keeps the type chosen by the user.
            if (docTip_->count() == 0) {
                docTip_->addItems(documentTypeItems(db_));
                docTip_->setCurrentIndex(-1);
            }
            const bool comboio = generic::usa_comboio.str() == u"S";
            for (QWidget* w :
                 {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(tipoLabel_),
                  static_cast<QWidget*>(atreladoLabel_), static_cast<QWidget*>(atrelado_)})
                w->setVisible(comboio);
            // With the controls hidden, their values are set to type 0 and no trailer, so nothing
            // unseen is left in them. When they are in use, the trailer is open for type 0 only.
            if (!comboio) {
                tipo_->setCurrentIndex(0);
                atrelado_->setText(QString());
            } else {
                setTrailerEnabled(tipo_->currentIndex() == 0);
            }
            ecodi_->setFocus();
        },
        this);
}

// Enables the field and colours it together, so a locked km also looks locked.
void TT_cad_veic::setKmEnabled(bool on) {
    km_->setEnabled(on);
    paint(km_, on ? windowColour() : buttonFace());
}

void TT_cad_veic::setTrailerEnabled(bool on) {
    atrelado_->setEnabled(on);
    paint(atrelado_, on ? windowColour() : Locked);
}

// documents_ and the grid are emptied together; openList() fills them in the same order, so that a
// grid row and a list entry with the same index are the same document.
void TT_cad_veic::closeList() {
    documents_.clear();
    grid5_->clearRows();
}

void TT_cad_veic::openList() {
    documents_ = listDocuments(db_, generic::cod_empresa.trimmed(), code());
    db::Rows rows;
    for (const StoredDocument& d : std::as_const(documents_))
        rows.append({d.seq, d.type});
    // The sequence number goes in column 0, where currentSequence() reads it.
    grid5_->setRows(rows);
}

// Gives 0 when no row is current.
int TT_cad_veic::currentSequence() const {
    const QVariant seq = grid5_->current(0);
    return seq.isValid() ? seq.toInt() : 0;
}

// Loads the vehicle whose code was typed. keepTyped() first decides, from the normalised code and
// whether it is stored, if what is on the form stays; if so, nothing below runs. Otherwise the
// state of the previous vehicle is dropped before the look-up.
void TT_cad_veic::ecExit() {
    const QString key = normaliseVehicleCode(ecodi_->text(), generic::nome_empresa);
    if (keepTyped(key, [&] { return findVehicle(db_, key).has_value(); }))
        return;
    db::runHandled(
        [&] {
            // Done before any query: if the look-up is refused or fails, the write buttons are
            // already off and loaded_ no longer holds the previous vehicle.
            gradeExt_->clearRows();
            closeList();
            buttons().disableWrites();
            for (QPushButton* b : {docsBuscar_, docsSalvar_, docsExcluir_})
                b->setEnabled(false);
            loaded_ = Vehicle{};
            docsArq_->clear();
            if (ecodi_->text().trimmed().isEmpty())
                return;
            const VehicleLookUp r = lookUpVehicle(db_, ecodi_->text(), generic::cod_empresa,
                                                  generic::nome_empresa, Session::instance());
            // The field takes the code in the form the look-up returned, which code() later uses
            // for writing.
            ecodi_->setText(r.code);
            switch (r.status) {
            case VehicleLookUp::Status::Blank:
            case VehicleLookUp::Status::Refused:
                // A vehicle of a company the user may not enter is not shown.
                return;
            // An unknown code starts a new vehicle: the caption is that of condition "A", the km
            // can be typed, and the bound fields keep what they hold.
            case VehicleLookUp::Status::NotFound:
                desCond_->setText(conditionCaption(QStringLiteral("A")));
                setKmEnabled(true);
                buttons().found(false);
                return;
            case VehicleLookUp::Status::Found:
                break;
            }
            empresas_->refresh();
            // loaded_ is set before the fields are filled from it, and recordShown() follows
            // fill() so that the loaded values count as the starting point and not as typing. The
            // buttons come last: if an earlier step fails, they stay disabled.
            loaded_ = *r.vehicle;
            fill(loaded_);
            typed().recordShown();
            openList();
            buttons().found(true);
            docsBuscar_->setEnabled(true);
        },
        this);
}

// Shows a stored vehicle. The binding fills its fields, and the catalogue fields look up their
// descriptions as they load; the supplier names need the two explicit exit calls that follow.
void TT_cad_veic::fill(const Vehicle& v) {
    binding_.load(v);
    desCond_->setText(conditionCaption(v.C_CON));
    btPlaca_->setVisible(!v.C_PLA.trimmed().isEmpty());
    // The stock item descriptions belong to items typed before, and loading does not look up new
    // ones.
    for (QLabel* des : matDes_)
        des->clear();
    cha_forExit();
    car_forExit();
    // The km of a stored vehicle is locked; Label39DblClick() can open it.
    setKmEnabled(false);

    db::Rows ext;
    for (const Extinguisher& e : vehicleExtinguishers(db_, v.code()))
        ext.append({e.code, e.serial, e.expiry});
    gradeExt_->setRows(ext);
    // Type 0 is the one that can have a trailer.
    setTrailerEnabled(v.C_TIPO == 0);
}

// Collects the form into a record. An alteration starts from loaded_, so columns without a
// control, and choices that radios() declines to save, keep their stored values; an inclusion
// starts from an empty Vehicle. The code is set separately because ecodi_ is the key and is taken
// trimmed.
Vehicle TT_cad_veic::shown(bool alteration) const {
    Vehicle v = binding_.save(alteration ? loaded_ : Vehicle{});
    v.C_COD = code();
    return v;
}

void TT_cad_veic::refuse(const Refusal& r) {
    // The page holding the refused field is brought to the front before the base class handles the
    // refusal; a negative number means no page change.
    if (r.tab >= 0)
        paginas_->setCurrentIndex(r.tab);
    RegistryForm::refuse(r);
}

void TT_cad_veic::IncluirClick() {
    // Read once, so the record that is checked is the same one that is included.
    const Vehicle v = shown();
    write(
        Written::Included, [&] { return checkVehicle(db_, v); }, generic::Inclusao,
        [&] { return includeVehicle(db_, v, generic::cod_empresa.trimmed()); }, true);
}

// Passes both the vehicle as loaded and the vehicle as now shown, which lets alterVehicle()
// compare the two. The form is read when write() runs the function, not before.
void TT_cad_veic::AlterarClick() {
    write(Written::Altered, {}, {},
          [&] { return alterVehicle(db_, loaded_, shown(true), generic::cod_usuario); });
}

// The check comes before the question, so the user is not asked to confirm a deletion that would
// be refused. deleteVehicle() can still refuse afterwards, and the form then stays as it is. Only
// after success is the form cleared and the deletion announced to the session.
void TT_cad_veic::ExcluirClick() {
    db::runHandled(
        [&] {
            const QString company = generic::cod_empresa.trimmed();
            if (auto refused = checkVehicleDeletion(db_, company, code())) {
                ui::showRefusal(*refused, this);
                return;
            }
            if (!generic::confirma_operacao(generic::Exclusao))
                return;
            if (auto refused = deleteVehicle(db_, company, loaded_)) {
                ui::showRefusal(*refused, this);
                return;
            }
            LimparClick();
            typed().cleared();
            Session::instance().tellDone(Written::Deleted);
        },
        this);
}

// Returns the form to its empty state. The binding empties its own fields; everything after it is
// outside the binding.
void TT_cad_veic::LimparClick() {
    binding_.clear();
    // Without this a later action could still start from the vehicle that was shown.
    loaded_ = Vehicle{};
    ecodi_->setText(QString());
    desCond_->clear();
    chaForNome_->clear();
    carForNome_->clear();
    for (QLabel* des : matDes_)
        des->clear();
    gradeExt_->clearRows();
    btPlaca_->setVisible(false);
    setKmEnabled(true);
    if (atrelado_->isVisibleTo(this))
        setTrailerEnabled(true);
    docsArq_->clear();
    closeList();
    buttons().disableWrites();
    for (QPushButton* b : {docsBuscar_, docsSalvar_, docsExcluir_})
        b->setEnabled(false);
    ecodi_->setFocus();
}

// Completes a catalogue code and shows its descriptions. It runs when the user leaves the field
// and also while fill() loads a vehicle, so it must cope with its page not being in front.
void TT_cad_veic::catalogueExit(const QString& field) {
    const VehicleCatalogueField* f = vehicleCatalogueField(field);
    auto* e = findChild<TTextEdit*>(field);
    if (!f || !e)
        return;
    const QList<QLabel*> panels = cataloguePanels_.value(field);
    // Cleared before anything else, so a blank, unknown or failed look-up leaves no old
    // description beside the code.
    for (QLabel* p : panels)
        p->clear();
    if (e->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            const QString typed = catalogueCode(*f->catalogue, e->text());
            e->setText(typed);
            const std::optional<QStringList> shown = vehicleCatalogueDescription(db_, *f, typed);
            if (shown) {
                // Stops at the shorter of the two lists, so a difference in their lengths leaves
                // panels empty and is not read past the end.
                for (int i = 0; i < panels.size() && i < shown->size(); ++i)
                    panels.at(i)->setText(shown->at(i));
                return;
            }
            dialogs::warning(f->notFound, this);
            e->setText(QString());
            // The engine fields always come back; the others only on their own tab, so the
            // load does not jump tabs.
            if (f->tab == Motor) {
                paginas_->setCurrentIndex(Motor);
                e->setFocus();
            } else if (paginas_->currentIndex() == f->tab) {
                e->setFocus();
            }
        },
        this);
}

// Completes a supplier code and shows the name, for both purchase boxes. With nothing to complete,
// the name is simply left blank. An unknown code is reported and removed, but the focus returns
// only if the field's page is in front, so that loading a vehicle does not move the user.
void TT_cad_veic::supplierExit(QLineEdit* field, QLabel* nome, int tab) {
    nome->clear();
    // displayText() gives the content as seen through the input mask, with its fixed characters,
    // and the mask is passed along for the completion.
    const std::optional<QString> completed =
        completeSupplierCode(field->displayText(), generic::mascara_fornecedor.str());
    if (!completed)
        return;
    db::runHandled(
        [&] {
            field->setText(*completed);
            if (auto name = supplierName(db_, *completed)) {
                nome->setText(*name);
                return;
            }
            dialogs::warning(SupplierNotFound, this);
            field->clear();
            if (paginas_->currentIndex() == tab)
                field->setFocus();
        },
        this);
}

void TT_cad_veic::cha_forExit() {
    supplierExit(chaFor_, chaForNome_, Chassi);
}

void TT_cad_veic::car_forExit() {
    supplierExit(carFor_, carForNome_, Carroceria);
}

// Handles the eight stock item fields by row, 0 to 7; any other row is ignored before the arrays
// are indexed. An unknown item is reported, emptied and given the focus again.
void TT_cad_veic::mat1Exit(int row) {
    if (row < 0 || row >= 8)
        return;
    lookups::StockItemEdit* e = mat_[size_t(row)];
    matDes_[size_t(row)]->clear();
    const std::optional<QString> item = lookups::completeStockItemCode(e->text());
    if (!item)
        return;
    db::runHandled(
        [&] {
            e->setText(*item);
            if (auto des = lookups::stockItemDescription(db_, *item)) {
                matDes_[size_t(row)]->setText(*des);
                return;
            }
            dialogs::warning(QStringLiteral("Atenção !  Item de Estoque não encontrado"), this);
            e->setText(QString());
            e->setFocus();
        },
        this);
}

// Remembers the trailer on entry, so atreladoExit() can tell whether it changed and what to pass
// on if the new one is refused.
void TT_cad_veic::atreladoEnter() {
    keptTrailer_ = atrelado_->text();
}

void TT_cad_veic::atreladoExit() {
    // An unchanged trailer is not checked again: entering with "0012" and leaving with "0012" runs
    // no query.
    if (!atrelado_->isVisibleTo(this) || atrelado_->text() == keptTrailer_)
        return;
    db::runHandled(
        [&] {
            if (auto refused = checkTrailer(db_, code(), atrelado_->text())) {
                ui::refuseTyped(*refused, atrelado_, this, keptTrailer_);
                return;
            }
            // The accepted trailer becomes the value the next exit compares with.
            keptTrailer_ = atrelado_->text();
        },
        this);
}

// Choice 1 locks the trailer field. Any other choice opens it and empties both the field and the
// remembered value, so that leaving it blank is not taken for a change.
void TT_cad_veic::tipoClick(int index) {
    if (index == 1) {
        setTrailerEnabled(false);
    } else {
        setTrailerEnabled(true);
        atrelado_->setText(QString());
        keptTrailer_.clear();
    }
}

// Opens the km that fill() locked, but only for a user whom mayCorrectKm() accepts; for others the
// double click does nothing.
void TT_cad_veic::Label39DblClick() {
    if (mayCorrectKm(generic::cod_usuario))
        km_->setEnabled(true);
}

// Turns the typed plate into a fleet number and continues through ecExit(), so a search by plate
// loads the vehicle by the same path as a typed code. If the plate is unknown, the form is left
// unchanged.
void TT_cad_veic::bt_placaClick() {
    db::runHandled(
        [&] {
            const std::optional<QString> found = vehicleCodeByPlate(db_, placa_->text());
            if (!found) {
                dialogs::warning(VehicleNotFound, this);
                return;
            }
            // The plate typed to search by is no change of the vehicle shown.
            typed().keepShown({placa_});
            ecodi_->setText(*found);
            ecExit();
        },
        this);
}

// Leads the keyboard from the mechanics fields back to the first page. The page is turned first,
// because a field on a page not in front cannot take the focus.
void TT_cad_veic::mec_medExit() {
    paginas_->setCurrentIndex(Documentacao);
    if (auto* nce = findChild<QLineEdit*>(QStringLiteral("c_nce")))
        nce->setFocus();
}

// Catches events of widgets that are not connected through an exited signal. The double click on
// the km label is consumed; focus events are acted on and then passed to the base, so the fields
// still process them.
bool TT_cad_veic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == kmLabel_ && event->type() == QEvent::MouseButtonDblClick) {
        Label39DblClick();
        return true;
    }
    if (watched == atrelado_ && event->type() == QEvent::FocusIn)
        atreladoEnter();
    if (event->type() == QEvent::FocusOut) {
        if (watched == chaFor_)
            cha_forExit();
        else if (watched == carFor_)
            car_forExit();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace registry
