/*
 * Builds and runs the form that creates, changes and deletes a vehicle component, with its
 * purchase, location, km and stock data on one tab and the engine measures on another. Leaving the
 * code field looks the component up and hands it to fill(), which spreads it over the controls;
 * shown() does the reverse when a write starts. loaded_ holds the record that changes and
 * deletions refer to, so it has to match the component on screen. FormActivate() must run before
 * the form is used, because it loads the type and warehouse lists. The chosen warehouse is shared
 * with other code through generic::almoxarifado_atual, and the item check depends on that choice.
 */
#include "registry/components/cad_componente.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/con_itens.h"
#include "lookups/lists.h"
#include "lookups/stock_item_edit.h"
#include "registry/components/con_moto.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace registry {

using parts::named;

namespace {

// Kept apart because the tab's caption is switched between this text and an empty one while the
// form is in use.
const QString MedidasCaption = QStringLiteral("Medidas");

} // namespace

// Creates the controls and wires them, but leaves the type and warehouse combos empty;
// FormActivate() fills both from the database.
TT_cad_componente::TT_cad_componente(db::Database& db, QWidget* parent)
    : RegistryForm(db, FormName, QStringLiteral("Cadastro de Componente"),
                   QStringLiteral("MANMOTOR"), parent)
    , db_(db) {
    auto* layout = new QVBoxLayout(this);
    using parts::decimalField;
    using parts::label;
    using parts::textField;
    auto optionalDate = [](const char* name, QWidget* in) {
        auto* e = named(new TDataEdit(in), QString::fromLatin1(name));
        e->setTag(1);
        return e;
    };

    empresas_ = named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);
    paginas_ = named(new QTabWidget(this), QStringLiteral("paginas"));
    layout->addWidget(paginas_, 1);

    // Tab "Identificação".
    auto* page = new QWidget(paginas_);
    auto* pg = new QGridLayout(page);
    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), page);
    auto* g = new QGridLayout(ident);
    codi_ = parts::freeCodeField("codi", ComponentCodeWidth, ident);
    parts::upperCase(codi_);
    auto* btCodi = parts::searchButton(QStringLiteral("bt_codi"),
                                       QStringLiteral("Consulta Componente"), ident);
    marc_ = named(new TTextEdit(ident), QStringLiteral("marc"));
    marc_->setMaxLength(3);
    auto* btMarc = parts::searchButton(QStringLiteral("bt_marc"),
                                       QStringLiteral("Consulta Marcas do Componente"), ident);
    desMar_ = parts::panel(QStringLiteral("des_mar"), ident);
    tipo_ = named(new QComboBox(ident), QStringLiteral("tipo"));
    ano_ = named(new TIntEdit(ident), QStringLiteral("ano"));
    ano_->setMaxLength(4);
    g->addWidget(label("Código:", ident), 0, 0);
    g->addWidget(codi_, 0, 1);
    g->addWidget(btCodi, 0, 2);
    g->addWidget(label("Marca:", ident), 1, 0);
    g->addWidget(marc_, 1, 1);
    g->addWidget(btMarc, 1, 2);
    g->addWidget(desMar_, 1, 3);
    g->addWidget(label("Tipo:", ident), 2, 0);
    g->addWidget(tipo_, 2, 1, 1, 3);
    g->addWidget(label("Ano:", ident), 3, 0);
    g->addWidget(ano_, 3, 1);
    pg->addWidget(ident, 0, 0);
    pg->addWidget(parts::radioGroup(QStringLiteral("condicao"), QStringLiteral(" Condição "),
                                    {QStringLiteral("Estoque"), QStringLiteral("Veículo"),
                                     QStringLiteral("Manutenção"), QStringLiteral("Sucata"),
                                     QStringLiteral("Vendido")},
                                    condicao_, page),
                  0, 1);

    auto* compra = new QGroupBox(QStringLiteral(" Dados de Compra "), page);
    g = new QGridLayout(compra);
    nf_ = textField("nf", 10, compra);
    // The callback reads forn_ when it is called, not when it is created, so it may be passed here
    // although forn_ is assigned just after the constructor returns.
    supplier_ = new parts::SupplierField(db_, QStringLiteral("Consulta Fornecedores"), compra, this,
                                         [this] {
                                             paginas_->setCurrentIndex(Identificacao);
                                             forn_->setFocus();
                                         });
    // forn_ and desFor_ are second pointers to widgets of supplier_, so fill(), shown() and
    // LimparClick() can treat them like the form's other controls.
    forn_ = supplier_->code;
    desFor_ = supplier_->name;
    comp_ = optionalDate("comp", compra);
    vlr_ = decimalField("vlr", "0.00;(0.00)", compra);
    g->addWidget(label("N.F.:", compra), 0, 0);
    g->addWidget(nf_, 0, 1);
    g->addWidget(label("Fornecedor:", compra), 1, 0);
    g->addWidget(forn_, 1, 1);
    g->addWidget(supplier_->search, 1, 2);
    g->addWidget(desFor_, 1, 3);
    g->addWidget(label("Dta Compra:", compra), 2, 0);
    g->addWidget(comp_, 2, 1);
    g->addWidget(label("Valor:", compra), 3, 0);
    g->addWidget(vlr_, 3, 1);
    pg->addWidget(compra, 1, 0);

    auto* local = new QGroupBox(QStringLiteral(" Localização "), page);
    g = new QGridLayout(local);
    car_ = parts::freeCodeField("car", 8, local);
    auto* btCar =
        parts::searchButton(QStringLiteral("bt_car"), QStringLiteral("Consulta Veículos"), local);
    col_ = optionalDate("col", local);
    g->addWidget(label("Veículo:", local), 0, 0);
    g->addWidget(car_, 0, 1);
    g->addWidget(btCar, 0, 2);
    g->addWidget(label("Data Colocação:", local), 1, 0);
    g->addWidget(col_, 1, 1);
    pg->addWidget(local, 1, 1);

    // The group creates the three edits and stores them in km_, kr_ and kt_, so it has to come
    // before the loop that forbids negative values in them.
    pg->addWidget(
        parts::decimalGroup(
            QStringLiteral(" Quilometragens  "), " ,0.0;(,0.0)",
            {{km_, "km", "Km Total:"}, {kr_, "kr", "Km de Troca:"}, {kt_, "kt", "Km Vida Atual:"}},
            page),
        2, 0);
    // The km counters the fuellings add to: never negative.
    for (TCurrencyEdit* e : {km_, kr_, kt_})
        e->setAcceptsNegative(false);

    auto* estoque = new QGroupBox(QStringLiteral(" Associação com Estoque"), page);
    g = new QGridLayout(estoque);
    mat_ = named(new lookups::StockItemEdit(estoque), QStringLiteral("mat"));
    btMat_ =
        parts::searchButton(QStringLiteral("bt_mat"), QStringLiteral("Consulta Material"), estoque);
    desMat_ = parts::panel(QStringLiteral("des_mat"), estoque);
    alm_ = named(new QComboBox(estoque), QStringLiteral("alm"));
    g->addWidget(label("Item:", estoque), 0, 0);
    g->addWidget(mat_, 0, 1);
    g->addWidget(btMat_, 0, 2);
    g->addWidget(desMat_, 0, 3);
    g->addWidget(label("Almoxarifado:", estoque), 1, 0);
    g->addWidget(alm_, 1, 1, 1, 3);
    pg->addWidget(estoque, 2, 1);
    paginas_->addTab(page, QStringLiteral("Identificação"));

    // Tab "Medidas".
    page = new QWidget(paginas_);
    auto* mv = new QVBoxLayout(page);
    // Each field is appended to measures_ as it is created, so the order of the calls below fixes
    // its index: bci is 0, cfi is 4, ccc is 6. The arrays in fill() and shown() list the columns
    // in this same order; a measure added or moved here must be added or moved in both, or values
    // land in the wrong column.
    auto measureGroup = [&](const char* title, QList<std::pair<const char*, const char*>> fields) {
        auto* box = new QGroupBox(QString::fromUtf8(title), page);
        auto* bg = new QGridLayout(box);
        int row = 0;
        for (const auto& [name, caption] : fields) {
            QLineEdit* e = textField(name, 20, box);
            measures_ << e;
            bg->addWidget(label(caption, box), row, 0);
            bg->addWidget(e, row++, 1);
        }
        measureGroups_ << box;
        mv->addWidget(box);
    };
    measureGroup(" Bloco do Motor ", {{"bci", "Cilindro:"}, {"bac", "Aloj Com:"}});
    measureGroup(" Arvore de Manivela ", {{"afi", "Fixo:"}, {"amo", "Móvel:"}});
    measureGroup(" Comando de Válvula ",
                 {{"cfi", "Fixo:"}, {"cmo", "Móvel:"}, {"ccc", "Cil. Compressor:"}});
    mv->addStretch(1);
    // Added without a caption because no type is chosen yet; showMeasures() writes the caption
    // once an engine type is.
    paginas_->addTab(page, QString());

    addButtons(layout);

    connect(codi_, &EditControl::exited, this, &TT_cad_componente::codiExit);
    connect(marc_, &EditControl::exited, this, &TT_cad_componente::marcExit);
    connect(car_, &EditControl::exited, this, &TT_cad_componente::carExit);
    connect(mat_, &EditControl::exited, this, &TT_cad_componente::matExit);
    // activated fires when the user picks an entry, not when code calls setCurrentIndex(). Code
    // that sets either combo must therefore do the follow-up work itself, as fill() does.
    connect(tipo_, &QComboBox::activated, this, &TT_cad_componente::tipoChange);
    connect(alm_, &QComboBox::activated, this, &TT_cad_componente::almChange);
    lookups::connectPicker<TT_con_moto>(btCodi, this, QStringLiteral("A"), codi_, marc_, db_);
    connectCataloguePicker(componentBrandPicker(), btMarc, this, QStringLiteral("E"), marc_, tipo_,
                           db_);
    supplier_->connectPicker(QStringLiteral("F"), comp_);
    lookups::connectPicker<TT_con_veic>(btCar, this, QStringLiteral("M"), car_, col_, db_);
    lookups::connectPicker<lookups::TT_con_itens>(btMat_, this, QStringLiteral("A"), mat_, forn_,
                                                  db_);
    clearsOnSwitch(empresas_);
    showMeasures(false);
    guardTyped(codi_, {empresas_});
}

// Reloads both lists and goes back to the first tab with the focus on the code. It runs under
// runHandled because the lists are read from the database.
void TT_cad_componente::FormActivate() {
    db::runHandled(
        [&] {
            supplier_->refreshMask();
            empresas_->refresh();
            paginas_->setCurrentIndex(Identificacao);
            codi_->setFocus();
            tipo_->clear();
            tipo_->addItems(componentTypeItems(db_));
            // addItems() on an empty combo selects its first entry, so the selection is removed to
            // make the user choose a type.
            tipo_->setCurrentIndex(-1);
            showMeasures(false);
            alm_->clear();
            alm_->addItems(warehouseItems(db_));
            const bool any = alm_->count() > 0;
            // An entry's first three characters are the warehouse code. The shared value is set
            // here because selecting entry 0 below does not fire activated; with no warehouses it
            // becomes empty.
            generic::almoxarifado_atual = any ? alm_->itemText(0).left(3) : QString();
            // An item is looked up within a warehouse, so without one the field and its search
            // button stay off.
            mat_->setEnabled(any);
            btMat_->setEnabled(any);
            if (any)
                alm_->setCurrentIndex(0);
        },
        this);
}

// Hides the group boxes, not the tab, which stays in place with an empty caption. Hidden measures
// keep their text, and shown() still reads them.
void TT_cad_componente::showMeasures(bool on) {
    for (QGroupBox* g : measureGroups_)
        g->setVisible(on);
    paginas_->setTabText(Medidas, on ? MedidasCaption : QString());
}

// An index of -1, meaning no type, hides the measures; fill() relies on this when the stored type
// is not in the list.
void TT_cad_componente::tipoChange(int index) {
    showMeasures(index >= 0 && isEngineTypeItem(tipo_->itemText(index)));
}

// A negative index leaves the shared warehouse as it was.
void TT_cad_componente::almChange(int index) {
    if (index >= 0)
        generic::almoxarifado_atual = alm_->itemText(index).left(3);
}

// The search covers the current company and uses the normalised code, not the raw text. When a
// component is found, fill() receives it.
void TT_cad_componente::codiExit() {
    const QString company = generic::cod_empresa.trimmed();
    const QString key = normaliseComponentCode(codi_->text());
    exitCode(
        key, [&] { return findComponent(db_, company, key); }, loaded_,
        [this](const Component& c) { fill(c); }, codi_);
}

// Copies the record to the controls, then runs the brand, supplier and item exits to show their
// names. Those exits come last because they read the codes just set, and matExit() also needs the
// warehouse selected. A brand or item that fails its check is therefore refused and cleared even
// while loading. The vehicle code is shown as stored, without running carExit().
void TT_cad_componente::fill(const Component& c) {
    // button() returns null for an id outside the group, in which case the current choice stands.
    if (QAbstractButton* r = condicao_->button(c.M_CON))
        r->setChecked(true);
    marc_->setText(c.M_MAR);
    ano_->setValue(c.M_ANO);
    nf_->setText(c.M_NF);
    forn_->setText(c.M_FOR);
    comp_->setDate(c.M_COM);
    vlr_->setValue(c.M_VLR);
    car_->setText(c.M_CAR);
    col_->setDate(c.M_COL);
    km_->setValue(c.M_KM);
    kr_->setValue(c.M_KR);
    kt_->setValue(c.M_KT);
    // Same order as measures_: position 4, for example, is M_CFI and pairs with the field cfi.
    const QString* m[] = {&c.M_BCI, &c.M_BAC, &c.M_AFI, &c.M_AMO, &c.M_CFI, &c.M_CMO, &c.M_CCC};
    for (int i = 0; i < measures_.size(); ++i)
        measures_.at(i)->setText(*m[i]);
    // Stays -1 when no entry has the stored type, which leaves the combo blank and the measures
    // hidden.
    int type = -1;
    for (int i = 0; i < tipo_->count(); ++i)
        if (typeOfItem(tipo_->itemText(i)) == c.M_TIP.trimmed())
            type = i;
    tipo_->setCurrentIndex(type);
    tipoChange(type);
    // Both sides are trimmed so that padding does not matter: an entry starting with "01 " matches
    // a stored "01". Without a match the warehouse already selected remains.
    for (int i = 0; i < alm_->count(); ++i)
        if (alm_->itemText(i).left(3).trimmed() == c.M_ALM.trimmed()) {
            alm_->setCurrentIndex(i);
            // Called by hand because setCurrentIndex() does not fire activated; otherwise the
            // shared warehouse would still be the previous one.
            almChange(i);
        }
    mat_->setText(c.M_MAT);
    marcExit();
    fornExit();
    matExit();
}

// Gathers the controls into a new Component without checking them and without touching loaded_.
Component TT_cad_componente::shown() const {
    Component c;
    c.M_COD = codi_->text();
    // checkedId() is -1 when no radio is ticked; qMax turns that into 0.
    c.M_CON = qMax(0, condicao_->checkedId());
    c.M_MAR = marc_->text();
    c.M_TIP = tipo_->currentIndex() >= 0 ? typeOfItem(tipo_->currentText()) : QString();
    c.M_ANO = ano_->value();
    c.M_NF = nf_->text();
    // With an input mask set, text() drops the blank positions while displayText() keeps them, so
    // the supplier code is taken as it appears on screen.
    c.M_FOR = forn_->displayText();
    c.M_COM = comp_->date();
    c.M_VLR = vlr_->value();
    c.M_CAR = car_->text();
    c.M_COL = col_->date();
    c.M_KM = km_->value();
    c.M_KR = kr_->value();
    c.M_KT = kt_->value();
    // Must list the columns in the order of measures_, exactly as in fill().
    QString* m[] = {&c.M_BCI, &c.M_BAC, &c.M_AFI, &c.M_AMO, &c.M_CFI, &c.M_CMO, &c.M_CCC};
    for (int i = 0; i < measures_.size(); ++i)
        *m[i] = measures_.at(i)->text();
    c.M_ALM = alm_->currentIndex() >= 0 ? alm_->currentText().left(3) : QString();
    c.M_MAT = mat_->text();
    return c;
}

// Warns, empties the field and returns the focus to it. The tab is switched first because a field
// on a hidden page cannot be seen or take the focus; the callers pass fields of the first tab.
void TT_cad_componente::refuseField(QLineEdit* field, const QString& message) {
    paginas_->setCurrentIndex(Identificacao);
    dialogs::warning(message, this);
    if (auto* e = qobject_cast<EditControl*>(field))
        e->setText(QString());
    else
        field->clear();
    field->setFocus();
}

// The name is cleared before the checks, so an empty or refused code never keeps the previous
// brand's name beside it. An empty brand is accepted without a search.
void TT_cad_componente::marcExit() {
    desMar_->clear();
    if (marc_->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            if (auto brand = findInCatalogue(db_, componentBrandCatalogue(), marc_->text())) {
                desMar_->setText(brand->values.value(QStringLiteral("M_DE")).toString());
                return;
            }
            refuseField(marc_, QStringLiteral("Marca de Componente não encontrada"));
        },
        this);
}

void TT_cad_componente::fornExit() {
    supplier_->exit();
}

// An empty vehicle is accepted. Otherwise the text is replaced by the code the check returns,
// which may differ from what was typed.
void TT_cad_componente::carExit() {
    if (car_->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            if (auto code = checkComponentVehicle(db_, car_->text()))
                car_->setText(*code);
            else
                refuseField(car_, VehicleNotFound);
        },
        this);
}

// Completes the item code, finds its description in the selected warehouse, then checks that the
// item is not linked elsewhere. If completion yields no code, it stops with the description empty
// and the text untouched.
void TT_cad_componente::matExit() {
    desMat_->clear();
    const std::optional<QString> item = lookups::completeStockItemCode(mat_->text());
    if (!item)
        return;
    db::runHandled(
        [&] {
            mat_->setText(*item);
            // The warehouse comes from the combo, so the same item can be found under one
            // warehouse and refused under another.
            const std::optional<QString> des =
                warehouseItemDescription(db_, alm_->currentText().left(3), *item);
            if (!des) {
                refuseField(mat_, StockItemNotFound);
                return;
            }
            desMat_->setText(*des);
            if (auto linked = itemLinkedElsewhere(db_, generic::cod_empresa.trimmed(), *item,
                                                  codi_->text())) {
                // The description is already on its panel at this point, so this refusal has to
                // remove it again.
                desMat_->clear();
                refuseField(mat_, linked->message);
            }
        },
        this);
}

// A refusal with a negative tab belongs to no particular tab and goes to the first. The tab is
// changed before the base class handles the refusal, so that its page is already showing.
void TT_cad_componente::refuse(const Refusal& r) {
    paginas_->setCurrentIndex(r.tab >= 0 ? r.tab : int(Identificacao));
    RegistryForm::refuse(r);
}

// The question comes first here; the checks run inside the write.
void TT_cad_componente::IncluirClick() {
    // shown() is called inside the lambda, so the controls are read when write() runs it and not
    // at the click.
    write(Written::Included, {}, generic::Inclusao,
          [&] { return includeComponent(db_, generic::cod_empresa.trimmed(), shown()); });
}

// Passes both the loaded record and the values on screen, so loaded_ must still be the component
// the user started from.
void TT_cad_componente::AlterarClick() {
    write(Written::Altered, {}, {},
          [&] { return alterComponent(db_, generic::cod_empresa.trimmed(), loaded_, shown()); });
}

// Deletes by loaded_, not by the controls, so edits made on screen do not change which component
// is meant.
void TT_cad_componente::ExcluirClick() {
    erase([&] { return deleteComponent(db_, generic::cod_empresa.trimmed(), loaded_); });
}

// Empties the form for another component. loaded_ is reset as well, so a later change or deletion
// cannot refer to the previous one. The company and the warehouse keep their selection.
void TT_cad_componente::LimparClick() {
    loaded_ = Component{};
    paginas_->setCurrentIndex(Identificacao);
    for (EditControl* e :
         std::initializer_list<EditControl*>{codi_, marc_, car_, mat_, comp_, col_})
        e->setText(QString());
    for (QLineEdit* e : measures_)
        e->clear();
    nf_->clear();
    forn_->clear();
    for (QLabel* l : {desMar_, desFor_, desMat_})
        l->clear();
    condicao_->button(0)->setChecked(true);
    tipo_->setCurrentIndex(-1);
    // Needed because setting the combo to -1 in code does not call tipoChange().
    showMeasures(false);
    ano_->setValue(0);
    for (TCurrencyEdit* e : {vlr_, km_, kr_, kt_})
        e->setValue(Fixed());
    // With loaded_ empty there is no record for the write buttons to act on.
    buttons().disableWrites();
    codi_->setFocus();
}

} // namespace registry
