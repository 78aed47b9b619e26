/*
 * Builds the vehicle form and moves a Vehicle between its controls and the registry functions. The
 * builders record controls in lists keyed by column name, and fill, shown and LimparClick walk
 * those lists, so a field registered there takes part in load, save and clear. Leaving the order
 * number runs ecExit, which decides from the look-up whether the form may include, or alter and
 * delete. A successful write ends in LimparClick, back at the empty state. Exit handlers complete
 * typed codes and show their descriptions. Documents have their own list and buttons and are
 * stored apart from the vehicle.
 */
#include "registry/cad_veic.h"
#include "registry/form_parts.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/parametros.h"
#include "lookups/caller_table.h"
#include "lookups/con_itens.h"
#include "lookups/fornec2.h"
#include "lookups/lists.h"
#include "lookups/picker.h"
#include "lookups/stock_item_edit.h"
#include "registry/catalogue_forms.h"
#include "registry/con_veic.h"
#include "registry/documents.h"
#include "registry/supplier_code.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace registry {

namespace {

// fill writes dates with this pattern and shown() parses them with the same one; a change on one
// side alone would turn loaded dates into invalid ones at the next save.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// The light yellow of a field that cannot be typed into.
const QColor Locked(255, 255, 210);

using parts::named;
using parts::panel;
using parts::qtSupplierMask;
using parts::searchButton;

void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

QColor windowColour() {
    return QPalette().color(QPalette::Base);
}

QColor buttonFace() {
    return QPalette().color(QPalette::Button);
}

} // namespace

// build() has to come first: the lines after it use controls it creates. The plate search stays
// hidden until fill loads a vehicle that has a plate.
TT_cad_veic::TT_cad_veic(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Cadastro de Veículos"));
    // setWindowFlags replaces the whole set, so Qt::Dialog is named again along with the hints;
    // leaving it out would drop the dialog type the base class gave the window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    build();
    btPlaca_->setVisible(false);
    paginas_->setCurrentIndex(Documentacao);
}

TT_cad_veic::~TT_cad_veic() = default;

// Builds the fields above the tabs. The lambdas text, integer and date create a control, name it
// and register it under its column; controls made without them, such as the garage, the type and
// the attached code, have their own lines in fill, shown and LimparClick.
QWidget* TT_cad_veic::buildHeader() {
    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    auto text = [&](const QString& name, const QString& column, int width, bool upper = false) {
        auto* e = named(new QLineEdit(header), name);
        e->setMaxLength(width);
        if (upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // setText moves the cursor to the end, so its position is kept and put back;
                // otherwise typing in the middle of a plate would jump. setText does not emit
                // textEdited, so the handler does not call itself.
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            });
        if (!column.isEmpty())
            texts_.append({column, e});
        return e;
    };
    auto integer = [&](const QString& name, const QString& column, int width) {
        auto* e = named(new TIntEdit(header), name);
        e->setMaxLength(width);
        e->setAcceptsNegative(false);
        integers_.append({column, e});
        return e;
    };
    auto date = [&](const QString& name, const QString& column) {
        auto* e = named(new TDataEdit(header), name);
        e->setTag(1);
        dates_.append({column, e});
        return e;
    };

    empresas_ = named(new CompanyCombo(header), QStringLiteral("todas_as_empresas"));
    g->addWidget(new QLabel(QStringLiteral("Empresa:"), header), 0, 0);
    g->addWidget(empresas_, 0, 1, 1, 3);

    // The key of the form, kept out of texts_: fill leaves it as ecExit set it, shown() reads it
    // through code(), and LimparClick empties it on a line of its own.
    ecodi_ = named(new TTextEdit(header), QStringLiteral("Ecodi"));
    ecodi_->setTag(1);
    static_cast<QLineEdit*>(ecodi_)->setMaxLength(8);
    auto* btEcodi =
        searchButton(QStringLiteral("bt_ecodi"), QStringLiteral("Consulta Veículos"), header);
    g->addWidget(new QLabel(QStringLiteral("Nº de Ordem:"), header), 1, 0);
    g->addWidget(ecodi_, 1, 1);
    g->addWidget(btEcodi, 1, 2);
    placa_ = text(QStringLiteral("placa"), QStringLiteral("C_PLA"), 8, true);
    btPlaca_ =
        searchButton(QStringLiteral("bt_placa"), QStringLiteral("Procurar pela Placa"), header);
    g->addWidget(new QLabel(QStringLiteral("Placa:"), header), 1, 3);
    g->addWidget(placa_, 1, 4);
    g->addWidget(btPlaca_, 1, 5);
    desCond_ = panel(QStringLiteral("des_cond"), header);
    g->addWidget(desCond_, 1, 6);
    // Filled from C_ANTERIOR and read-only; shown() does not put that column in the Vehicle.
    ecodi2_ = named(new QLineEdit(header), QStringLiteral("Ecodi2"));
    ecodi2_->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Nº Ordem anterior:"), header), 1, 7);
    g->addWidget(ecodi2_, 1, 8);

    g->addWidget(new QLabel(QStringLiteral("ID Bilhetagem:"), header), 2, 0);
    g->addWidget(integer(QStringLiteral("bil"), QStringLiteral("C_BIL"), 5), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("ID GPS:"), header), 2, 3);
    g->addWidget(integer(QStringLiteral("gps"), QStringLiteral("C_GPS"), 5), 2, 4);
    g->addWidget(new QLabel(QStringLiteral("ID Bilhetagem (2ª roleta):"), header), 2, 5);
    g->addWidget(integer(QStringLiteral("bil2"), QStringLiteral("C_BIL2"), 5), 2, 6);
    g->addWidget(new QLabel(QStringLiteral("Lotação:"), header), 2, 7);
    g->addWidget(integer(QStringLiteral("lotacao"), QStringLiteral("C_LOT"), 2), 2, 8);

    garagem_ = named(new QComboBox(header), QStringLiteral("garagem"));
    garagem_->addItems({QStringLiteral("G1"), QStringLiteral("G2")});
    g->addWidget(new QLabel(QStringLiteral("Garagem:"), header), 3, 0);
    g->addWidget(garagem_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Início Operação:"), header), 3, 3);
    g->addWidget(date(QStringLiteral("dat_inicio"), QStringLiteral("C_DAT_INICIO")), 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Saída de Operação:"), header), 3, 5);
    g->addWidget(date(QStringLiteral("sop"), QStringLiteral("C_SOP")), 3, 6);
    g->addWidget(new QLabel(QStringLiteral("Cor:"), header), 3, 7);
    g->addWidget(text(QStringLiteral("cor"), QStringLiteral("C_COR"), 20, true), 3, 8);

    tipoLabel_ = new QLabel(QStringLiteral("Tipo:"), header);
    tipo_ = named(new QComboBox(header), QStringLiteral("tipo"));
    tipo_->addItems({QStringLiteral("1 - Veículo"), QStringLiteral("2 - Carreta")});
    atreladoLabel_ = new QLabel(QStringLiteral("Atrelado a...:"), header);
    atrelado_ = named(new TTextEdit(header), QStringLiteral("atrelado"));
    atrelado_->setTag(1);
    static_cast<QLineEdit*>(atrelado_)->setMaxLength(8);
    g->addWidget(tipoLabel_, 4, 0);
    g->addWidget(tipo_, 4, 1);
    g->addWidget(atreladoLabel_, 4, 3);
    g->addWidget(atrelado_, 4, 4);

    connect(ecodi_, &EditControl::exited, this, &TT_cad_veic::ecExit);
    connect(btEcodi, &QPushButton::clicked, this, [this] {
        lookups::openPicker<TT_con_veic>(this, QStringLiteral("A"),
                                         {ecodi_, [this] { ecExit(); }, placa_}, db_);
    });
    connect(btPlaca_, &QPushButton::clicked, this, &TT_cad_veic::bt_placaClick);
    // activated fires on the user's choice, so the setCurrentIndex calls in fill, FormActivate and
    // LimparClick do not run tipoClick.
    connect(tipo_, &QComboBox::activated, this, &TT_cad_veic::tipoClick);
    connect(atrelado_, &EditControl::exited, this, &TT_cad_veic::atreladoExit);
    // eventFilter catches FocusIn on this field to keep the text that atreladoExit later compares
    // with and falls back to.
    atrelado_->installEventFilter(this);
    return header;
}

// The pages must be added in this order: constants such as Documentacao, Chassi, Motor and
// Integracao are used as tab indexes for setCurrentIndex and setTabVisible, and a page inserted in
// the middle would shift them.
void TT_cad_veic::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    paginas_ = named(new QTabWidget(this), QStringLiteral("paginas"));
    layout->addWidget(paginas_, 1);

    // Builders of one tab's controls; each registers the control under its column.
    QWidget* page = nullptr;
    // The object name is the column in lower case, "C_NCE" becoming "c_nce". refuse and
    // mec_medExit find controls by object name, so renaming a column here has effects there.
    auto text = [&](const QString& column, int width, QWidget* parent) {
        auto* e = named(new QLineEdit(parent), column.toLower());
        e->setMaxLength(width);
        texts_.append({column, e});
        return e;
    };
    auto date = [&](const QString& column, QWidget* parent) {
        auto* e = named(new TDataEdit(parent), column.toLower());
        e->setTag(1);
        dates_.append({column, e});
        return e;
    };
    auto integer = [&](const QString& column, int width, QWidget* parent) {
        // The vehicle's numbers are counts, sizes, years and km: never negative.
        auto* e = named(new TIntEdit(parent), column.toLower());
        e->setMaxLength(width);
        e->setAcceptsNegative(false);
        integers_.append({column, e});
        return e;
    };
    // Takes the object name separately, as it can differ from the column: "cha_km" stands for C_KM
    // and "mec_med" for C_MME.
    auto decimal = [&](const QString& name, const QString& column, const QString& format,
                       QWidget* parent) {
        auto* e = named(new TCurrencyEdit(parent), name);
        e->setDisplayFormat(format);
        e->setAcceptsNegative(false);
        decimals_.append({column, e});
        return e;
    };
    // The stored value is `base` plus the position of the button. With base 1, "Piso III" at
    // position 2 is stored as 3; with base 0, "Apoio" at position 2 is stored as 2. Captions must
    // therefore keep their order. The buttons share the box as parent, which is what makes them
    // exclude one another.
    auto radioGroup = [&](const QString& title, const QString& column, const QStringList& captions,
                          int base, QWidget* parent) {
        auto* box = named(new QGroupBox(title, parent), column.toLower());
        auto* v = new QVBoxLayout(box);
        RadioGroup group{column, {}, base};
        for (int i = 0; i < captions.size(); ++i) {
            auto* r = named(new QRadioButton(captions.at(i), box),
                            column.toLower() + QString::number(i + 1));
            v->addWidget(r);
            group.radios << r;
        }
        // A choice from the start means shown() finds a checked button to store for the group.
        group.radios.first()->setChecked(true);
        radios_.append(group);
        return box;
    };
    // Builds a catalogue code with its search button and description labels. `name` links the
    // parts: it is the object name, the key of cataloguePanels_ and the argument of catalogueExit.
    // vehicleCatalogueField must know it, as the entry is used at once for the column and the
    // number of labels.
    auto catalogueField = [&](const QString& name, int width, QWidget* parent, QGridLayout* g,
                              int row, const QString& caption) {
        const VehicleCatalogueField* f = vehicleCatalogueField(name);
        auto* e = named(new TTextEdit(parent), name);
        e->setMaxLength(width);
        catalogueFields_.append({f->column, e});
        g->addWidget(new QLabel(caption, parent), row, 0);
        g->addWidget(e, row, 1);
        auto* button = searchButton(QStringLiteral("bt_") + name, QString(), parent);
        g->addWidget(button, row, 2);
        QList<QLabel*> panels;
        for (int i = 0; i < f->shown.size(); ++i) {
            auto* p = panel(
                name + QStringLiteral("_des") + (i ? QString::number(i + 1) : QString()), parent);
            g->addWidget(p, row, 3 + i);
            panels << p;
        }
        cataloguePanels_.insert(name, panels);
        connect(e, &EditControl::exited, this, [this, name] { catalogueExit(name); });
        // Which picker each field opens, and its caller code.
        decltype(&chassisPicker()) spec = nullptr;
        // The caller code is "B" for chassis, body, brake and transmission, "C" for the two engine
        // fields. The comma in those last branches sets picker and code in one statement, as the
        // branches have no braces.
        QString code = QStringLiteral("B");
        if (name == u"cha_mar")
            spec = &chassisPicker();
        else if (name == u"car_mar")
            spec = &bodyPicker();
        else if (name == u"mec_fre")
            spec = &brakePicker();
        else if (name == u"mec_tra")
            spec = &transmissionPicker();
        else if (name == u"mot_mar")
            spec = &componentBrandPicker(), code = QStringLiteral("C");
        else
            spec = &componentTypePicker(), code = QStringLiteral("C");
        // `spec` is a pointer used at click time, after build() has returned, so what it points to
        // has to live as long as the form.
        connect(button, &QPushButton::clicked, this, [this, spec, code, e] {
            openCataloguePicker(*spec, this, code, {e, lookups::leaving(e), {}}, db_);
        });
        return e;
    };
    // `nome` is a reference to a member pointer, so the assignment below sets chaForNome_ or
    // carForNome_. The exit of this plain QLineEdit is noticed by eventFilter, and no mask is set
    // here: FormActivate does it from the configuration.
    auto supplier = [&](const QString& name, const QString& column, QLabel*& nome, QWidget* parent,
                        QGridLayout* g, int row) {
        auto* e = named(new QLineEdit(parent), name);
        texts_.append({column, e});
        nome = panel(name + QStringLiteral("_nome"), parent);
        auto* button = searchButton(QStringLiteral("bt_") + name, QString(), parent);
        g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), parent), row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(button, row, 2);
        g->addWidget(nome, row, 3, 1, 2);
        e->installEventFilter(this);
        const QString code = name == u"cha_for" ? QStringLiteral("A") : QStringLiteral("B");
        connect(button, &QPushButton::clicked, this, [this, e, code, name] {
            lookups::openPicker<lookups::TT_fornec2>(this, code,
                                                     {e,
                                                      [this, name] {
                                                          if (name == u"cha_for")
                                                              cha_forExit();
                                                          else
                                                              car_forExit();
                                                      },
                                                      {}},
                                                     db_);
        });
        return e;
    };
    // Shared by the chassis and body tabs. Returns the group box for the page's layout and the
    // supplier field, which the caller keeps in chaFor_ or carFor_ for FormActivate, shown and
    // eventFilter to recognise.
    auto purchase = [&](const QString& nf, const QString& forn, const QString& forCol,
                        QLabel*& nome, const QString& dat, const QString& val, QWidget* parent) {
        auto* box = new QGroupBox(QStringLiteral(" Dados de Compra "), parent);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("N.F.:"), box), 0, 0);
        g->addWidget(text(nf, 10, box), 0, 1);
        QLineEdit* e = supplier(forn, forCol, nome, box, g, 1);
        g->addWidget(new QLabel(QStringLiteral("Data Compra:"), box), 2, 0);
        g->addWidget(date(dat, box), 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Valor:"), box), 3, 0);
        g->addWidget(decimal(val.toLower(), val, QStringLiteral(",0.00;(,0.00)"), box), 3, 1);
        return std::pair{box, e};
    };

    // 0 "Documentação/Vencimentos"
    page = new QWidget(paginas_);
    {
        auto* g = new QGridLayout(page);
        const struct {
            const char* caption;
            const char* number;
            const char* date;
        } rows[] = {{"Vistoria (Detro):", "C_NCE", "C_DAT_VIST"},
                    {"Registro (Dut-Recibo):", "C_NUM_REGI", "C_DAT_REGI"},
                    {"Licenciamento (CRLV):", "C_NUM_LICE", "C_DAT_LICE"},
                    {"Renavan:", "C_NRE", "C_DRE"},
                    {"C.A.T.:", "C_NCA", "C_DCA"},
                    {"Extintor:", "C_NEX", "C_DEX"},
                    {"Tacógrafo:", "C_NUM_TAC", "C_VEN_TAC"}};
        // The row counter runs through the whole page: the seven table rows take 0 to 6, the toll
        // 7 and the IPVA date 8. It is then 9, so the extinguisher box spans the nine rows at the
        // side and the validator goes below them.
        int r = 0;
        for (const auto& row : rows) {
            g->addWidget(new QLabel(QString::fromUtf8(row.caption), page), r, 0);
            g->addWidget(text(QString::fromLatin1(row.number), 15, page), r, 1);
            g->addWidget(date(QString::fromLatin1(row.date), page), r, 2);
            ++r;
        }
        g->addWidget(new QLabel(QStringLiteral("Pedágio:"), page), r, 0);
        g->addWidget(text(QStringLiteral("C_TIP_PED"), 15, page), r, 1);
        g->addWidget(new QLabel(QStringLiteral("Nº"), page), r, 2);
        g->addWidget(text(QStringLiteral("C_NUM_PED"), 15, page), r, 3);
        ++r;
        g->addWidget(new QLabel(QStringLiteral("IPVA Pagamento:"), page), r, 0);
        g->addWidget(date(QStringLiteral("C_DCE"), page), r, 1);
        ++r;
        auto* ext = new QGroupBox(QStringLiteral(" Extintores "), page);
        extintores_ = ext;
        auto* ve = new QVBoxLayout(ext);
        gradeExt_ = named(new QTableWidget(0, 3, ext), QStringLiteral("grade_ext"));
        gradeExt_->setHorizontalHeaderLabels(
            {QStringLiteral("CODIGO"), QStringLiteral("Nº SÉRIE"), QStringLiteral("VENCIMENTO")});
        gradeExt_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ve->addWidget(gradeExt_);
        g->addWidget(ext, 0, 4, r, 1);
        auto* val = new QGroupBox(QStringLiteral(" Validador "), page);
        auto* gv = new QGridLayout(val);
        gv->addWidget(new QLabel(QStringLiteral("Nº de Série:"), val), 0, 0);
        gv->addWidget(text(QStringLiteral("C_SER_VAL"), 21, val), 0, 1);
        gv->addWidget(new QLabel(QStringLiteral("Modelo:"), val), 1, 0);
        auto* mod = named(new QComboBox(val), QStringLiteral("c_mod_val"));
        // setEditable comes first, as a combo has no lineEdit() before it. Adding items to an
        // empty combo selects the first one, so the index is set back to -1 to start blank.
        mod->setEditable(true);
        mod->addItems({QStringLiteral("3680"), QStringLiteral("3681"), QStringLiteral("3695")});
        mod->lineEdit()->setMaxLength(15);
        mod->setCurrentIndex(-1);
        editableCombos_.append({QStringLiteral("C_MOD_VAL"), mod});
        gv->addWidget(mod, 1, 1);
        g->addWidget(val, r, 0, 1, 4);
    }
    paginas_->addTab(page, QStringLiteral("Documentação/Vencimentos"));

    // 1 "Chassi"
    page = new QWidget(paginas_);
    {
        auto* v = new QVBoxLayout(page);
        auto* id = new QGroupBox(QStringLiteral(" Identificação "), page);
        auto* g = new QGridLayout(id);
        catalogueField(QStringLiteral("cha_mar"), 3, id, g, 0, QStringLiteral("Marca:"));
        g->addWidget(new QLabel(QStringLiteral("Número:"), id), 1, 0);
        g->addWidget(text(QStringLiteral("C_CNU"), 20, id), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Fabricação:"), id), 2, 0);
        g->addWidget(integer(QStringLiteral("C_CFA"), 4, id), 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Ano Modelo:"), id), 3, 0);
        g->addWidget(integer(QStringLiteral("C_CMO"), 4, id), 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Cap do Tanque:"), id), 4, 0);
        g->addWidget(integer(QStringLiteral("C_TAN"), 3, id), 4, 1);
        // A QLabel has no double-click signal, so the form filters its events; the double click is
        // how the km of a loaded vehicle is unlocked.
        kmLabel_ =
            named(new QLabel(QStringLiteral("Km Atual Chassi:"), id), QStringLiteral("Label39"));
        kmLabel_->installEventFilter(this);
        km_ = decimal(QStringLiteral("cha_km"), QStringLiteral("C_KM"),
                      QStringLiteral(",0.0;(,0.0)"), id);
        g->addWidget(kmLabel_, 5, 0);
        g->addWidget(km_, 5, 1);
        v->addWidget(id);
        auto [box, forn] =
            purchase(QStringLiteral("C_CNF"), QStringLiteral("cha_for"), QStringLiteral("C_CFO"),
                     chaForNome_, QStringLiteral("C_CDA"), QStringLiteral("C_CVD"), page);
        chaFor_ = forn;
        v->addWidget(box);
    }
    paginas_->addTab(page, QStringLiteral("Chassi"));

    // 2 "Carroceria"
    page = new QWidget(paginas_);
    {
        auto* v = new QVBoxLayout(page);
        auto* id = new QWidget(page);
        auto* g = new QGridLayout(id);
        catalogueField(QStringLiteral("car_mar"), 3, id, g, 0, QStringLiteral("Marca:"));
        g->addWidget(new QLabel(QStringLiteral("Número:"), id), 1, 0);
        g->addWidget(text(QStringLiteral("C_ANU"), 20, id), 1, 1);
        v->addWidget(id);
        auto [box, forn] =
            purchase(QStringLiteral("C_ANF"), QStringLiteral("car_for"), QStringLiteral("C_AFO"),
                     carForNome_, QStringLiteral("C_ADA"), QStringLiteral("C_AVA"), page);
        carFor_ = forn;
        v->addWidget(box);
    }
    paginas_->addTab(page, QStringLiteral("Carroceria"));

    // 3 "Características"
    page = new QWidget(paginas_);
    {
        auto* g = new QGridLayout(page);
        g->addWidget(radioGroup(QStringLiteral(" Tipo "), QStringLiteral("C_TFO"),
                                {QStringLiteral("Intermunicipal"), QStringLiteral("Municipal"),
                                 QStringLiteral("Apoio")},
                                0, page),
                     0, 0);
        g->addWidget(radioGroup(QStringLiteral(" Tipo de Piso "), QStringLiteral("C_PISO"),
                                {QStringLiteral("Piso I"), QStringLiteral("Piso II"),
                                 QStringLiteral("Piso III"), QStringLiteral("Piso IV"),
                                 QStringLiteral("Piso V")},
                                1, page),
                     0, 1);
        g->addWidget(
            radioGroup(QStringLiteral(" Modelo "), QStringLiteral("C_TFO2"),
                       {QStringLiteral("Convencional "), QStringLiteral("Convencional com ar"),
                        QStringLiteral("Micro Onibus "), QStringLiteral("Micro Onibus com ar"),
                        QStringLiteral("Rodoviário")},
                       0, page),
            0, 2);
        auto* flags = new QGroupBox(QStringLiteral(" Outras Características "), page);
        auto* vf = new QVBoxLayout(flags);
        // These columns are stored inverted: 0 is checked and 1 unchecked, in fill and in shown()
        // alike. A column where 1 means yes must not join this list.
        const struct {
            const char* column;
            const char* caption;
        } boxes[] = {{"C_ROL", "Possui Roleta"},
                     {"C_RAD", "Rádio Instalado"},
                     {"C_REL", "Apresentação em Relatórios"},
                     {"C_BUSDOOR", "Possui BusDoor pago"},
                     {"C_ARCOND", "Ar Condicionado"}};
        for (const auto& b : boxes) {
            const QString column = QString::fromLatin1(b.column);
            auto* c = named(new QCheckBox(QString::fromUtf8(b.caption), flags), column.toLower());
            vf->addWidget(c);
            invertedFlags_.append({column, c});
        }
        g->addWidget(flags, 1, 0);
        // Created with empty captions, which FormActivate fills from the system parameters.
        // radios_.last() is this group because radioGroup has just appended it, so no other group
        // may be registered between the two statements. Base 1 stores the four choices as 1 to 4.
        auto* outros =
            radioGroup(QStringLiteral(" Outras Características "), QStringLiteral("C_OUTROS"),
                       {QString(), QString(), QString(), QString()}, 1, page);
        for (int i = 0; i < 4; ++i) {
            outros_[size_t(i)] = radios_.last().radios.at(i);
            outros_[size_t(i)]->setObjectName(QStringLiteral("outros") + QString::number(i + 1));
        }
        g->addWidget(outros, 1, 1);
    }
    paginas_->addTab(page, QStringLiteral("Características"));

    // 4 "Financiamento/Seguro"
    page = new QWidget(paginas_);
    {
        auto* g = new QGridLayout(page);
        g->addWidget(radioGroup(QStringLiteral(" Situação "), QStringLiteral("C_SIT"),
                                {QStringLiteral("Sem Restrição"), QStringLiteral("Alienado"),
                                 QStringLiteral("Arrendado"), QStringLiteral("Penhorado")},
                                0, page),
                     0, 0, 2, 1);
        auto* fin = new QGroupBox(QStringLiteral(" Financiamento "), page);
        auto* gf = new QGridLayout(fin);
        gf->addWidget(new QLabel(QStringLiteral("Banco:"), fin), 0, 0);
        gf->addWidget(text(QStringLiteral("C_FBA"), 20, fin), 0, 1);
        gf->addWidget(new QLabel(QStringLiteral("Modalidade:"), fin), 1, 0);
        auto* fmo = named(new QComboBox(fin), QStringLiteral("c_fmo"));
        fmo->setEditable(true);
        fmo->addItems(
            {QStringLiteral("LEASING"), QStringLiteral("FINAME"), QStringLiteral("OUTROS")});
        fmo->lineEdit()->setMaxLength(10);
        fmo->setCurrentIndex(-1);
        editableCombos_.append({QStringLiteral("C_FMO"), fmo});
        gf->addWidget(fmo, 1, 1);
        gf->addWidget(new QLabel(QStringLiteral("Vencimento:"), fin), 2, 0);
        gf->addWidget(date(QStringLiteral("C_FVE"), fin), 2, 1);
        g->addWidget(fin, 0, 1);
        auto* seg = new QGroupBox(QStringLiteral(" Seguro "), page);
        auto* gs = new QGridLayout(seg);
        gs->addWidget(new QLabel(QStringLiteral("Nº Apólice:"), seg), 0, 0);
        gs->addWidget(text(QStringLiteral("C_NAP"), 15, seg), 0, 1);
        gs->addWidget(new QLabel(QStringLiteral("Seguradora:"), seg), 1, 0);
        gs->addWidget(text(QStringLiteral("C_SEG"), 30, seg), 1, 1);
        gs->addWidget(new QLabel(QStringLiteral("Vencimento:"), seg), 2, 0);
        gs->addWidget(date(QStringLiteral("C_VSE"), seg), 2, 1);
        g->addWidget(seg, 1, 1);
    }
    paginas_->addTab(page, QStringLiteral("Financiamento/Seguro"));

    // 5 "Mecânica"
    page = new QWidget(paginas_);
    {
        auto* v = new QVBoxLayout(page);
        auto* top = new QWidget(page);
        auto* g = new QGridLayout(top);
        catalogueField(QStringLiteral("mec_fre"), 3, top, g, 0, QStringLiteral("Freio:"));
        catalogueField(QStringLiteral("mec_tra"), 3, top, g, 1, QStringLiteral("Transmissão:"));
        v->addWidget(top);
        auto* oleo =
            new QGroupBox(QStringLiteral(" Acumalado desde a última troca de óleo "), page);
        auto* go = new QGridLayout(oleo);
        go->addWidget(new QLabel(QStringLiteral("Combustível:"), oleo), 0, 0);
        go->addWidget(integer(QStringLiteral("C_MCA"), 6, oleo), 0, 1);
        go->addWidget(new QLabel(QStringLiteral("Lts."), oleo), 0, 2);
        go->addWidget(new QLabel(QStringLiteral("Reposição:"), oleo), 1, 0);
        mecMed_ = decimal(QStringLiteral("mec_med"), QStringLiteral("C_MME"),
                          QStringLiteral(",0.0;,0.0"), oleo);
        go->addWidget(mecMed_, 1, 1);
        connect(mecMed_, &EditControl::exited, this, &TT_cad_veic::mec_medExit);
        v->addWidget(oleo);
    }
    paginas_->addTab(page, QStringLiteral("Mecânica"));

    // 6 "Motor"
    page = new QWidget(paginas_);
    {
        auto* g = new QGridLayout(page);
        catalogueField(QStringLiteral("mot_mar"), 3, page, g, 0, QStringLiteral("Marca:"));
        catalogueField(QStringLiteral("mot_tip"), 2, page, g, 1, QStringLiteral("Tipo:"));
        g->addWidget(new QLabel(QStringLiteral("Potência:"), page), 2, 0);
        g->addWidget(integer(QStringLiteral("C_POT"), 8, page), 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Cap do Cárter:"), page), 3, 0);
        g->addWidget(integer(QStringLiteral("C_MTA"), 3, page), 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Comprimento:"), page), 4, 0);
        g->addWidget(decimal(QStringLiteral("c_com"), QStringLiteral("C_COM"),
                             QStringLiteral(",0.0;(,0.0)"), page),
                     4, 1);
        g->addWidget(new QLabel(QStringLiteral("Nº Motor:"), page), 5, 0);
        g->addWidget(text(QStringLiteral("C_NMOTOR"), 30, page), 5, 1);
        g->addWidget(new QLabel(QStringLiteral("Média de Km/Lt:"), page), 6, 0);
        g->addWidget(decimal(QStringLiteral("c_med"), QStringLiteral("C_MED"),
                             QStringLiteral(",0.00;(,0.00)"), page),
                     6, 1);
        g->addWidget(new QLabel(QStringLiteral("Dist entre Eixos:"), page), 7, 0);
        g->addWidget(decimal(QStringLiteral("c_dis"), QStringLiteral("C_DIS"),
                             QStringLiteral(",0.0;(,0.0)"), page),
                     7, 1);
        g->addWidget(
            radioGroup(QStringLiteral(" Tipo de Combustível "), QStringLiteral("C_TDC"),
                       {QStringLiteral("Diesel"), QStringLiteral("Gasolina"),
                        QStringLiteral("Alcool"), QStringLiteral("Gás"), QStringLiteral("Outros")},
                       0, page),
            8, 0, 1, 2);
        g->addWidget(radioGroup(QStringLiteral(" Posição"), QStringLiteral("C_POS"),
                                {QStringLiteral("Dianteiro"), QStringLiteral("Traseiro"),
                                 QStringLiteral("Central")},
                                0, page),
                     8, 2, 1, 2);
    }
    paginas_->addTab(page, QStringLiteral("Motor"));

    // 7 "Integração"
    integracao_ = new QWidget(paginas_);
    {
        auto* v = new QVBoxLayout(integracao_);
        auto* box = new QGroupBox(QStringLiteral(" Item de Estoque "), integracao_);
        auto* g = new QGridLayout(box);
        const char* const captions[8] = {"Oleo Diesel:",   "Reposição:",   "Câmbio:", "Hidráulico:",
                                         "Oleo de Freio:", "Diferencial:", "Agua:",   "Arla:"};
        // Row i, counted from 0, serves item i + 1: row 2 is mat3, des_mat3, bot3, picker code "3"
        // and column P_MAT3. The lambdas capture i and n by value, since the loop variables are
        // gone when the signals arrive.
        for (int i = 0; i < 8; ++i) {
            const QString n = QString::number(i + 1);
            auto* e = named(new lookups::StockItemEdit(box), QStringLiteral("mat") + n);
            mat_[size_t(i)] = e;
            matDes_[size_t(i)] = panel(QStringLiteral("des_mat") + n, box);
            auto* button = searchButton(QStringLiteral("bot") + n, QString(), box);
            g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i, 0);
            g->addWidget(e, i, 1);
            g->addWidget(button, i, 2);
            g->addWidget(matDes_[size_t(i)], i, 3);
            connect(e, &EditControl::exited, this, [this, i] { mat1Exit(i); });
            connect(button, &QPushButton::clicked, this, [this, e, n] {
                lookups::openPicker<lookups::TT_con_itens>(this, n, {e, lookups::leaving(e), e},
                                                           db_);
            });
        }
        v->addWidget(box);
    }
    paginas_->addTab(integracao_, QStringLiteral("Integração"));

    // 8 "Documentos (imagens)"
    page = new QWidget(paginas_);
    {
        auto* g = new QGridLayout(page);
        docTip_ = named(new QComboBox(page), QStringLiteral("doc_tip"));
        docsArq_ = named(new QLineEdit(page), QStringLiteral("docs_arq"));
        docsArq_->setReadOnly(true);
        docsBuscar_ = searchButton(QStringLiteral("docs_buscar"),
                                   QStringLiteral("  Localizar Documento"), page);
        docsSalvar_ = named(new QPushButton(QStringLiteral("     Gravar Documento"), page),
                            QStringLiteral("docs_salvar"));
        docsExcluir_ = named(new QPushButton(QStringLiteral("Excluir Documento"), page),
                             QStringLiteral("docs_excluir"));
        grid5_ = named(new QTableWidget(0, 2, page), QStringLiteral("DBGrid5"));
        grid5_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("TIPO")});
        grid5_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid5_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid5_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid5_->horizontalHeader()->setStretchLastSection(true);
        g->addWidget(new QLabel(QStringLiteral("Tipo Documento"), page), 0, 0);
        g->addWidget(docTip_, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Documento"), page), 1, 0);
        g->addWidget(docsArq_, 1, 1);
        g->addWidget(docsBuscar_, 1, 2);
        g->addWidget(docsSalvar_, 2, 1);
        g->addWidget(docsExcluir_, 2, 2);
        g->addWidget(grid5_, 3, 0, 1, 3);
        connect(docsBuscar_, &QPushButton::clicked, this, &TT_cad_veic::docs_buscarClick);
        connect(docTip_, &QComboBox::currentIndexChanged, this, &TT_cad_veic::doc_tipChange);
        connect(docsSalvar_, &QPushButton::clicked, this, &TT_cad_veic::docs_salvarClick);
        connect(docsExcluir_, &QPushButton::clicked, this, &TT_cad_veic::docs_excluirClick);
        connect(grid5_, &QTableWidget::cellClicked, this, &TT_cad_veic::DBGrid5CellClick);
        connect(grid5_, &QTableWidget::cellDoubleClicked, this, &TT_cad_veic::DBGrid5DblClick);
    }
    paginas_->addTab(page, QStringLiteral("Documentos (imagens)"));

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = named(new QPushButton(caption, this), name);
        buttons->addWidget(b);
        return b;
    };
    incluir_ = button(QStringLiteral("&Incluir"), QStringLiteral("incluir"));
    excluir_ = button(QStringLiteral("&Excluir"), QStringLiteral("excluir"));
    alterar_ = button(QStringLiteral("&Alterar"), QStringLiteral("alterar"));
    auto* limpar = button(QStringLiteral("&Limpar"), QStringLiteral("limpar"));
    auto* sair = button(QStringLiteral("&Sair"), QStringLiteral("sair"));
    layout->addLayout(buttons);
    // No vehicle is loaded yet, so the actions that depend on a look-up are off; ecExit and
    // LimparClick return to this same set before anything else is enabled.
    for (QPushButton* b : {incluir_, excluir_, alterar_, docsBuscar_, docsSalvar_, docsExcluir_})
        b->setEnabled(false);
    connect(incluir_, &QPushButton::clicked, this, &TT_cad_veic::IncluirClick);
    connect(excluir_, &QPushButton::clicked, this, &TT_cad_veic::ExcluirClick);
    connect(alterar_, &QPushButton::clicked, this, &TT_cad_veic::AlterarClick);
    connect(limpar, &QPushButton::clicked, this, &TT_cad_veic::LimparClick);
    connect(sair, &QPushButton::clicked, this, &TT_cad_veic::SairClick);
    connect(empresas_, &CompanyCombo::switched, this, &TT_cad_veic::LimparClick);

    // Enter moves to the next field, on every field.
    auto* enter = new lookups::EnterMovesFocus(this);
    // Has to come after the controls are built: findChildren sees those that exist at this moment,
    // and one created later would not be watched.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))
            enter->watch(w);
}

QString TT_cad_veic::code() const {
    return ecodi_->text().trimmed();
}

// Spontaneous show events come from the window system, as when a minimised window returns;
// skipping them keeps FormActivate from moving the focus away from the field in use.
void TT_cad_veic::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TT_cad_veic::closeEvent(QCloseEvent* event) {
    closeList();
    QDialog::closeEvent(event);
}

// Brings the form in line with the configuration when the program shows it: supplier mask,
// company, captions from the parameters, hidden parts. The vehicle's fields keep their contents,
// apart from the type and the attached code when usa_comboio is not "S".
void TT_cad_veic::FormActivate() {
    db::runHandled(
        [&] {
            const QString mask = qtSupplierMask(generic::mascara_fornecedor.str());
            for (QLineEdit* e : {chaFor_, carFor_})
                if (e->inputMask() != mask)
                    e->setInputMask(mask);
            empresas_->refresh();
            const db::ParametrosSistema p =
                db::carregaParametros(db_).value_or(db::ParametrosSistema{});
            compExt_ = p.P_COMP_EXT.left(1);
            // A characteristic with a blank caption is hidden but keeps its place in the group, so
            // the stored numbers of the others do not move: with the second one blank, the third
            // is still 3.
            for (int i = 0; i < 4; ++i) {
                const QString caption = p.P_OUTROS[size_t(i)].trimmed();
                outros_[size_t(i)]->setText(caption);
                outros_[size_t(i)]->setVisible(!caption.isEmpty());
            }
            // Hiding a tab keeps its index, so the tab constants stay valid. The item codes on the
            // hidden tab are still loaded by fill and returned by shown().
            paginas_->setTabVisible(Integracao, p.P_ASSOC_ABA_EST == u"S");
            extintores_->setVisible(compExt_ == u"S");
            // Filled once; a later activation keeps the list and the user's choice. The index goes
            // to -1 so that a type has to be picked before doc_tipChange enables saving.
            if (docTip_->count() == 0) {
                docTip_->addItems(documentTypeItems(db_));
                docTip_->setCurrentIndex(-1);
            }
            const bool comboio = generic::usa_comboio.str() == u"S";
            for (QWidget* w :
                 {static_cast<QWidget*>(tipo_), static_cast<QWidget*>(tipoLabel_),
                  static_cast<QWidget*>(atreladoLabel_), static_cast<QWidget*>(atrelado_)})
                w->setVisible(comboio);
            // A type or attached code left in the hidden controls would still be read by shown(),
            // so both are reset.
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

// On while the form is empty or the vehicle is new, off once fill has loaded one. The background
// follows the state, so a locked field takes the colour of a button.
void TT_cad_veic::setKmEnabled(bool on) {
    km_->setEnabled(on);
    paint(km_, on ? windowColour() : buttonFace());
}

void TT_cad_veic::setTrailerEnabled(bool on) {
    atrelado_->setEnabled(on);
    paint(atrelado_, on ? windowColour() : Locked);
}

void TT_cad_veic::closeList() {
    grid5_->setRowCount(0);
}

// Column 0 carries the document's sequence number as text, and currentSequence parses it back;
// opening and deleting depend on it. The list is read for the code now in the order number field,
// so that field must be complete before the call. Row 0 becomes current without enabling the
// delete button, which waits for a click.
void TT_cad_veic::openList() {
    const QList<StoredDocument> docs = listDocuments(db_, generic::cod_empresa.trimmed(), code());
    grid5_->setRowCount(int(docs.size()));
    for (int r = 0; r < docs.size(); ++r) {
        grid5_->setItem(r, 0, new QTableWidgetItem(QString::number(docs.at(r).seq)));
        grid5_->setItem(r, 1, new QTableWidgetItem(docs.at(r).type));
    }
    if (!docs.isEmpty())
        grid5_->setCurrentCell(0, 0);
}

// Returns 0 when there is no current row or its cell is missing, and toInt also gives 0 for text
// that is not a number; the callers take 0 as nothing chosen.
int TT_cad_veic::currentSequence() const {
    const int row = grid5_->currentRow();
    if (row < 0 || row >= grid5_->rowCount() || !grid5_->item(row, 0))
        return 0;
    return grid5_->item(row, 0)->text().toInt();
}

// Drops the lists, the document path and the enabled buttons of the previous code before looking
// up the new one. A blank or refused code therefore returns with the write buttons off, an unknown
// one opens the inclusion alone, and a found one the alteration and deletion but not the
// inclusion.
void TT_cad_veic::ecExit() {
    db::runHandled(
        [&] {
            gradeExt_->setRowCount(0);
            closeList();
            for (QPushButton* b :
                 {incluir_, excluir_, alterar_, docsBuscar_, docsSalvar_, docsExcluir_})
                b->setEnabled(false);
            docsArq_->clear();
            if (ecodi_->text().trimmed().isEmpty())
                return;
            const VehicleLookUp r = lookUpVehicle(db_, ecodi_->text());
            // The field takes the code as the look-up returned it, before the cases part; code(),
            // and with it openList and the writes, reads it from there.
            ecodi_->setText(r.code);
            switch (r.status) {
            case VehicleLookUp::Status::Blank:
            case VehicleLookUp::Status::Refused:
                // A vehicle of a company the user may not enter is not shown.
                return;
            // An unknown code is a new vehicle: it can be included and its starting km typed. The
            // label shows the caption of condition "A", and the other fields are left as they are.
            case VehicleLookUp::Status::NotFound:
                desCond_->setText(conditionCaption(QStringLiteral("A")));
                setKmEnabled(true);
                incluir_->setEnabled(true);
                return;
            case VehicleLookUp::Status::Found:
                break;
            }
            empresas_->refresh();
            fill(*r.vehicle);
            openList();
            // The buttons come on after fill and openList, so an exception that leaves either of
            // them skips these lines, and alteration and deletion stay off.
            excluir_->setEnabled(true);
            alterar_->setEnabled(true);
            docsBuscar_->setEnabled(true);
        },
        this);
}

// Copies the record into the controls by column name, then runs the catalogue and supplier exits
// to show the descriptions. Such an exit reports a code it cannot find and empties the field, so
// the form may then show less than the record holds.
void TT_cad_veic::fill(const Vehicle& v) {
    for (const auto& [column, w] : texts_)
        w->setText(v.text(column));
    for (const auto& [column, w] : editableCombos_)
        w->setEditText(v.text(column));
    for (const auto& [column, w] : dates_) {
        // An invalid date is shown blank, and shown() parses the blank into an invalid date again.
        const QDate d = v.date(column);
        w->setText(d.isValid() ? d.toString(DateFormat) : QString());
    }
    for (const auto& [column, w] : integers_)
        w->setValue(qint32(v.integer(column)));
    for (const auto& [column, w] : decimals_)
        w->setValue(v.decimal(column));
    for (const auto& [column, w] : invertedFlags_)
        w->setChecked(v.integer(column) == 0);
    for (const RadioGroup& g : radios_) {
        // Turns the stored value back into a position: C_PISO 3 with base 1 gives 2, the third
        // button. A value outside the group, such as 0 with base 1, gives -1 and leaves the button
        // that was checked before.
        const qint64 i = v.integer(g.column) - g.base;
        if (i >= 0 && i < g.radios.size())
            g.radios.at(int(i))->setChecked(true);
    }
    garagem_->setCurrentIndex(v.integer(QStringLiteral("C_GARAGEM")) == 1 ? 1 : 0);
    desCond_->setText(conditionCaption(v.text(QStringLiteral("C_CON"))));
    ecodi2_->setText(v.text(QStringLiteral("C_ANTERIOR")));
    btPlaca_->setVisible(!v.text(QStringLiteral("C_PLA")).trimmed().isEmpty());
    for (int i = 0; i < 8; ++i) {
        // The item's description is emptied and not looked up on load; mat1Exit fills it when the
        // field is left.
        mat_[size_t(i)]->setText(v.text(QStringLiteral("P_MAT") + QString::number(i + 1)));
        matDes_[size_t(i)]->clear();
    }
    for (const auto& [column, w] : catalogueFields_) {
        w->setText(v.text(column));
        catalogueExit(w->objectName());
    }
    cha_forExit();
    car_forExit();
    setKmEnabled(false);

    const QList<Extinguisher> ext = vehicleExtinguishers(db_, v.code());
    gradeExt_->setRowCount(int(ext.size()));
    for (int r = 0; r < ext.size(); ++r) {
        gradeExt_->setItem(r, 0, new QTableWidgetItem(ext.at(r).code));
        gradeExt_->setItem(r, 1, new QTableWidgetItem(ext.at(r).serial));
        gradeExt_->setItem(r, 2, new QTableWidgetItem(ext.at(r).expiry.toString(DateFormat)));
    }

    // The link is read from the towing vehicle's side, in C_CARRETA, so for a trailer
    // towingVehicle has to find who tows it. There the field is information and gets disabled; for
    // a vehicle it holds the attached code and can be edited.
    const bool trailer = v.integer(QStringLiteral("C_TIPO")) != 0;
    tipo_->setCurrentIndex(trailer ? 1 : 0);
    atrelado_->setText(trailer ? towingVehicle(db_, v.code())
                               : v.text(QStringLiteral("C_CARRETA")));
    setTrailerEnabled(!trailer);
}

// Collects the controls into a new Vehicle, walking the same lists as fill. `alteration` makes one
// difference: C_OUTROS is left unset when its checked button is hidden. A blank or unreadable date
// goes in as an invalid QDate.
Vehicle TT_cad_veic::shown(bool alteration) const {
    Vehicle v;
    v.set(QStringLiteral("C_COD"), code());
    // Under an input mask text() drops the blank positions while displayText() keeps them, so the
    // two supplier codes go out with the full width of the mask.
    for (const auto& [column, w] : texts_)
        v.set(column, w == chaFor_ || w == carFor_ ? w->displayText() : w->text());
    for (const auto& [column, w] : editableCombos_)
        v.set(column, w->currentText());
    for (const auto& [column, w] : dates_)
        v.set(column, QDate::fromString(w->text(), DateFormat));
    for (const auto& [column, w] : integers_)
        v.set(column, w->value());
    for (const auto& [column, w] : decimals_)
        v.set(column, w->value().toDouble());
    for (const auto& [column, w] : invertedFlags_)
        v.set(column, w->isChecked() ? 0 : 1);
    // isHidden() is true for a button hidden by its own setVisible(false), not for one whose tab
    // is in the background; testing isVisible() would drop the value whenever another tab is open.
    for (const RadioGroup& g : radios_)
        for (int i = 0; i < g.radios.size(); ++i)
            if (g.radios.at(i)->isChecked()) {
                // A hidden characteristic is not written over what is stored.
                if (alteration && g.column == u"C_OUTROS" && g.radios.at(i)->isHidden())
                    break;
                v.set(g.column, g.base + i);
            }
    for (const auto& [column, w] : catalogueFields_)
        v.set(column, w->text());
    v.set(QStringLiteral("C_GARAGEM"), garagem_->currentIndex() == 1 ? 1 : 0);
    const bool trailer = tipo_->currentIndex() == 1;
    v.set(QStringLiteral("C_TIPO"), trailer ? 1 : 0);
    // A trailer is saved with an empty C_CARRETA: its field shows the vehicle that tows it, which
    // must not be stored as something attached to it.
    v.set(QStringLiteral("C_CARRETA"), trailer ? QString() : atrelado_->text().trimmed());
    for (int i = 0; i < 8; ++i)
        v.set(QStringLiteral("P_MAT") + QString::number(i + 1), mat_[size_t(i)]->text());
    return v;
}

// The tab changes before the focus, since a control on a page that is not showing cannot take it
// at once. A negative tab leaves the current page open. The field is found by object name, and a
// name that matches no control gives the message alone.
void TT_cad_veic::refuse(const Refusal& r) {
    dialogs::warning(r.message, this);
    if (r.tab >= 0)
        paginas_->setCurrentIndex(r.tab);
    if (auto* w = findChild<QWidget*>(r.field))
        w->setFocus();
}

// Checks before asking, so the user does not confirm something that checkVehicle would refuse;
// includeVehicle can still refuse, and the form then keeps the typed data. A declined confirmation
// goes on to LimparClick.
void TT_cad_veic::IncluirClick() {
    db::runHandled(
        [&] {
            const Vehicle v = shown();
            if (auto r = checkVehicle(db_, v)) {
                refuse(*r);
                return;
            }
            if (generic::confirma_operacao(generic::Inclusao)) {
                if (auto r = includeVehicle(db_, v, generic::cod_empresa.trimmed())) {
                    refuse(*r);
                    return;
                }
            }
            LimparClick();
        },
        this);
}

// Runs without a confirmation. A refusal keeps the form as typed; success clears it, so the next
// alteration starts from a new look-up.
void TT_cad_veic::AlterarClick() {
    db::runHandled(
        [&] {
            if (auto r = alterVehicle(db_, shown(true))) {
                refuse(*r);
                return;
            }
            LimparClick();
        },
        this);
}

// The deletion check comes before the question, and deleteVehicle may still refuse after it. These
// refusals are plain messages without a field or tab, so they go to dialogs::warning and not to
// refuse(). Declining keeps the vehicle on screen.
void TT_cad_veic::ExcluirClick() {
    db::runHandled(
        [&] {
            const QString company = generic::cod_empresa.trimmed();
            if (auto refused = checkVehicleDeletion(db_, company, code())) {
                dialogs::warning(*refused, this);
                return;
            }
            if (!generic::confirma_operacao(generic::Exclusao))
                return;
            if (auto refused = deleteVehicle(db_, company, code())) {
                dialogs::warning(*refused, this);
                return;
            }
            LimparClick();
        },
        this);
}

// Returns the form to its state before a look-up; also runs after a write and when the company is
// switched. Controls outside the column lists are cleared one by one, so a new control of that
// kind needs its own line here.
void TT_cad_veic::LimparClick() {
    for (const auto& [column, w] : texts_)
        w->clear();
    for (const auto& [column, w] : editableCombos_) {
        w->setCurrentIndex(-1);
        w->setEditText(QString());
    }
    for (const auto& [column, w] : dates_)
        w->setText(QString());
    for (const auto& [column, w] : integers_)
        w->setValue(0);
    for (const auto& [column, w] : decimals_)
        w->setValue(Fixed());
    for (const auto& [column, w] : catalogueFields_)
        w->setText(QString());
    for (QList<QLabel*>& panels : cataloguePanels_)
        for (QLabel* p : panels)
            p->clear();
    for (int i = 0; i < 8; ++i) {
        mat_[size_t(i)]->setText(QString());
        matDes_[size_t(i)]->clear();
    }
    ecodi_->setText(QString());
    ecodi2_->clear();
    desCond_->clear();
    chaForNome_->clear();
    carForNome_->clear();
    gradeExt_->setRowCount(0);
    btPlaca_->setVisible(false);
    setKmEnabled(true);
    // The groups " Modelo ", " Tipo de Piso " and the characteristics keep their radio.
    for (const RadioGroup& g : radios_)
        if (g.column == u"C_TFO" || g.column == u"C_SIT" || g.column == u"C_TDC" ||
            g.column == u"C_POS")
            g.radios.first()->setChecked(true);
    // C_REL is the one box that starts checked. As these columns are inverted, a new vehicle saves
    // 0 for it and 1 for the other four unless the user changes them.
    for (const auto& [column, w] : invertedFlags_)
        w->setChecked(column == u"C_REL");
    garagem_->setCurrentIndex(0);
    tipo_->setCurrentIndex(0);
    atrelado_->setText(QString());
    // isVisibleTo asks whether the field would show if the form were open, so the answer does not
    // depend on the form being on screen. Where FormActivate has hidden the field, its state is
    // left alone.
    if (atrelado_->isVisibleTo(this))
        setTrailerEnabled(true);
    docsArq_->clear();
    closeList();
    for (QPushButton* b : {incluir_, excluir_, alterar_, docsBuscar_, docsSalvar_, docsExcluir_})
        b->setEnabled(false);
    ecodi_->setFocus();
}

void TT_cad_veic::SairClick() {
    close();
}

// Clears the labels first, so a blank or unknown code does not keep the old description. The code
// is written back as catalogueCode returns it, and searched in that form. Runs when the user
// leaves the field and also from fill, which is why the focus depends on the tab.
void TT_cad_veic::catalogueExit(const QString& field) {
    const VehicleCatalogueField* f = vehicleCatalogueField(field);
    auto* e = findChild<TTextEdit*>(field);
    if (!f || !e)
        return;
    const QList<QLabel*> panels = cataloguePanels_.value(field);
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

// Shared by the two supplier fields; `tab` is the page the field is on. When completeSupplierCode
// returns nothing, the name stays empty and no warning appears. An unknown supplier is reported
// and cleared, but takes the focus back only if its page is open, as fill runs this for both
// fields whichever page is showing.
void TT_cad_veic::supplierExit(QLineEdit* field, QLabel* nome, int tab) {
    nome->clear();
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

// Takes the same course as the supplier exit, for one of eight rows; the guard keeps the index
// inside the arrays. The focus goes back without a test of the tab, since fill does not call this.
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

void TT_cad_veic::atreladoEnter() {
    keptTrailer_ = atrelado_->text();
}

// An unchanged code is not checked again, so passing through the field costs no query. A refused
// one is replaced by the text kept at entry; an accepted one becomes the new text to fall back to.
void TT_cad_veic::atreladoExit() {
    if (!atrelado_->isVisibleTo(this) || atrelado_->text() == keptTrailer_)
        return;
    db::runHandled(
        [&] {
            if (auto refused = checkTrailer(db_, code(), atrelado_->text())) {
                dialogs::warning(*refused, this);
                atrelado_->setText(keptTrailer_);
                atrelado_->setFocus();
                return;
            }
            keptTrailer_ = atrelado_->text();
        },
        this);
}

// Choosing trailer keeps the text in the disabled field, and shown() ignores it. Going back to
// vehicle empties both the field and the kept text, so the vehicle starts with nothing attached.
void TT_cad_veic::tipoClick(int index) {
    if (index == 1) {
        setTrailerEnabled(false);
    } else {
        setTrailerEnabled(true);
        atrelado_->setText(QString());
        keptTrailer_.clear();
    }
}

void TT_cad_veic::Label39DblClick() {
    if (mayCorrectKm())
        km_->setEnabled(true);
}

// Puts the code found for the plate in the order number and runs ecExit, so the vehicle is loaded
// along the same path, with the same refusals, as a typed code.
void TT_cad_veic::bt_placaClick() {
    db::runHandled(
        [&] {
            const std::optional<QString> found = vehicleCodeByPlate(db_, placa_->text());
            if (!found) {
                dialogs::warning(VehicleNotFound, this);
                return;
            }
            ecodi_->setText(*found);
            ecExit();
        },
        this);
}

// The page is opened first so that the field can take the focus. No member points to that field,
// so it is found by the lower-case column name the builder gave it.
void TT_cad_veic::mec_medExit() {
    paginas_->setCurrentIndex(Documentacao);
    if (auto* nce = findChild<QLineEdit*>(QStringLiteral("c_nce")))
        nce->setFocus();
}

void TT_cad_veic::docs_buscarClick() {
    const QString path = dialogs::openFileName(QStringLiteral("Localizar Documento"), {},
                                               QStringLiteral("PDF (*.pdf)"));
    docsArq_->setText(path);
    // No signal watches the path field, so this call is what brings the save button up to date.
    doc_tipChange();
}

// Saving needs a chosen type, a caption that documentTypeOfItem can turn into a number, and a
// path. ecExit and LimparClick clear the path without coming here, so they turn the button off
// themselves.
void TT_cad_veic::doc_tipChange() {
    docsSalvar_->setEnabled(docTip_->currentIndex() >= 0 &&
                            documentTypeOfItem(docTip_->currentText()).has_value() &&
                            !docsArq_->text().trimmed().isEmpty());
}

void TT_cad_veic::docs_salvarClick() {
    const std::optional<int> type = documentTypeOfItem(docTip_->currentText());
    if (!type || docsArq_->text().trimmed().isEmpty() || code().isEmpty())
        return;
    db::runHandled(
        [&] {
            if (!storeDocument(db_, generic::cod_empresa.trimmed(), code(), *type,
                               docsArq_->text()))
                dialogs::warning(DocumentNotStored, this);
            // Off after the attempt, stored or not: a new choice of type or file enables saving
            // again. openList makes the first row current without a click, so deletion is turned
            // off until the user picks a row.
            docsSalvar_->setEnabled(false);
            docsExcluir_->setEnabled(false);
            openList();
        },
        this);
}

void TT_cad_veic::DBGrid5CellClick() {
    docsExcluir_->setEnabled(false);
    docsExcluir_->setEnabled(currentSequence() > 0);
}

// A sequence of 0 stops before the question. The number is read before the confirmation, so the
// deletion acts on the row that was current at the click.
void TT_cad_veic::docs_excluirClick() {
    const int seq = currentSequence();
    if (seq <= 0 || !generic::confirma_operacao(generic::Exclusao))
        return;
    db::runHandled(
        [&] {
            deleteDocument(db_, generic::cod_empresa.trimmed(), code(), seq);
            openList();
            docsExcluir_->setEnabled(false);
        },
        this);
}

void TT_cad_veic::DBGrid5DblClick() {
    const int seq = currentSequence();
    if (seq <= 0)
        return;
    db::runHandled(
        [&] { DocumentViewer::instance().open(db_, generic::cod_empresa.trimmed(), code(), seq); },
        this);
}

// Handles the double click on the km label, the entry to the attached code and the exit of the
// supplier fields. The double click is consumed by returning true; the focus events go on to the
// base class, as the line edits still need them for the cursor and the end of editing.
bool TT_cad_veic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == kmLabel_ && event->type() == QEvent::MouseButtonDblClick) {
        Label39DblClick();
        return true;
    }
    if (watched == atrelado_ && event->type() == QEvent::FocusIn)
        atreladoEnter();
    // FocusOut also arrives when another window takes over, so a supplier may be looked up again
    // without the user having moved to another field.
    if (event->type() == QEvent::FocusOut) {
        if (watched == chaFor_)
            cha_forExit();
        else if (watched == carFor_)
            car_forExit();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace registry
