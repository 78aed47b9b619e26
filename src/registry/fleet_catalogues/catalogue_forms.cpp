/*
 * Describes six catalogues (chassis, bodies, brakes, transmissions, component types and component
 * brands) as data: for each, a picker spec with its columns and a form spec with its fields, the
 * form pointing to its picker. The specs are built on first call and live until the program ends.
 * The body form adds a panel that keeps the picture's bytes between lookup and write: lookingUp
 * empties it, lookedUp fills it from the record found, and gather puts the bytes into the record
 * to be written.
 */
#include "registry/fleet_catalogues/catalogue_forms.h"

#include "core/dialogs.h"
#include "db/error_policy.h"
#include "registry/fleet_catalogues/body_picture.h"
#include "registry/shared/vehicles.h"

#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace registry {

namespace {

using Kind = CatalogueFormField::Control;

// The picker specs copy these titles on their first call, which must therefore come after this
// file's constants are initialised.
const QString Codigo = QStringLiteral("CÓDIGO");
const QString Descricao = QStringLiteral("DESCRIÇÃO");

// Column and control names are plain ASCII, while labels such as "Descrição:" carry accents and
// have to be read as UTF-8.
CatalogueFormField text(const char* column, const char* name, const char* label, int width) {
    return {QString::fromLatin1(column), QString::fromLatin1(name), QString::fromUtf8(label),
            Kind::Text, width};
}

// Keeps the address of the catalogue, so the catalogue must outlive the spec.
CataloguePickerSpec codeAndDescription(const char* name, const char* caption,
                                       const Catalogue& catalogue) {
    return {QString::fromLatin1(name),
            QString::fromUtf8(caption),
            &catalogue,
            {textColumn(Codigo), textColumn(Descricao)}};
}

// Catalogue and picker are stored as pointers. Pass objects that live as long as the program, as
// the picker functions below return, and never a temporary. What is not set here keeps the default
// of CatalogueFormSpec, and some forms below change it afterwards.
CatalogueFormSpec form(const char* name, const char* caption, const Catalogue& catalogue,
                       QList<CatalogueFormField> fields, const char* hint,
                       const CataloguePickerSpec& picker) {
    CatalogueFormSpec s;
    s.formName = QString::fromLatin1(name);
    s.caption = QString::fromUtf8(caption);
    s.catalogue = &catalogue;
    s.fields = std::move(fields);
    s.searchHint = QString::fromUtf8(hint);
    s.picker = &picker;
    return s;
}

} // namespace

// Returns the same object on each call. The form spec keeps its address, so it has to stay a
// static and not become a value built per call.
const CataloguePickerSpec& chassisPicker() {
    static const CataloguePickerSpec s{QStringLiteral("TT_con_chas"),
                                       QStringLiteral("Consulta de Chassis"),
                                       &chassisCatalogue(),
                                       {textColumn(Codigo), textColumn(QStringLiteral("MARCA")),
                                        textColumn(QStringLiteral("MODELO")),
                                        numberColumn(QStringLiteral("Nº PNEUS"))},
                                       520};
    return s;
}

const CataloguePickerSpec& bodyPicker() {
    static const CataloguePickerSpec s{QStringLiteral("TT_con_carr"),
                                       QStringLiteral("Consulta de Carrocerias"),
                                       &bodyCatalogue(),
                                       {textColumn(Codigo), textColumn(QStringLiteral("MARCA")),
                                        textColumn(QStringLiteral("MODELO")),
                                        numberColumn(QStringLiteral("LOTAÇÃO")),
                                        numberColumn(QStringLiteral("ÁREA ÚTIL (m2)"), 1)},
                                       620};
    return s;
}

const CataloguePickerSpec& brakePicker() {
    static const CataloguePickerSpec s =
        codeAndDescription("TT_con_frei", "Consulta de Freios", brakeCatalogue());
    return s;
}

const CataloguePickerSpec& transmissionPicker() {
    static const CataloguePickerSpec s =
        codeAndDescription("TT_con_tran", "Consulta de Transmissões", transmissionCatalogue());
    return s;
}

const CataloguePickerSpec& componentTypePicker() {
    static const CataloguePickerSpec s = codeAndDescription(
        "TT_con_mott", "Consulta de Tipo de Componente", componentTypeCatalogue());
    return s;
}

const CataloguePickerSpec& componentBrandPicker() {
    static const CataloguePickerSpec s = codeAndDescription(
        "TT_con_motm", "Consulta de Marca de Componente", componentBrandCatalogue());
    return s;
}

// The number of tyres is written out in full because text() makes text controls only.
const CatalogueFormSpec& chassisForm() {
    static const CatalogueFormSpec s = form("TT_cad_cha", "Cadastro de Chassis", chassisCatalogue(),
                                            {text("C_MA", "Edesc", "Marca:", 20),
                                             text("C_MO", "modelo", "Modelo:", 20),
                                             {QStringLiteral("C_NP"), QStringLiteral("np"),
                                              QStringLiteral("Número Pneus:"), Kind::Integer, 2}},
                                            "Consulta Chassis", chassisPicker());
    return s;
}

const CatalogueFormSpec& bodyForm() {
    // The lambda runs once, on the first call, and lets the spec be adjusted before it becomes
    // const.
    static const CatalogueFormSpec s = [] {
        CatalogueFormSpec k = form("TT_cad_carr", "Cadastro de Carroceria", bodyCatalogue(),
                                   {text("A_MA", "Edesc", "Marca:", 20),
                                    text("A_MO", "modelo", "Modelo:", 20),
                                    {QStringLiteral("A_LOT"), QStringLiteral("lot"),
                                     QStringLiteral("Lotação:"), Kind::Integer, 2},
                                    {QStringLiteral("A_ARE"),
                                     QStringLiteral("are"),
                                     QStringLiteral("Área útil:"),
                                     Kind::Decimal,
                                     4,
                                     QStringLiteral(",0.0;(,0.0)"),
                                     {},
                                     QStringLiteral("m2")}},
                                   "Consulta Carroceria", bodyPicker());
        k.withSair = false;
        k.clearsOnCancel = false;
        // A factory rather than a panel, because the spec is shared while each form needs a panel
        // bound to itself.
        k.panel = [](CatalogueForm& f) { return new BodyPicturePanel(f); };
        return k;
    }();
    return s;
}

const CatalogueFormSpec& brakeForm() {
    static const CatalogueFormSpec s =
        form("TT_cad_frei", "Cadastro de Freio", brakeCatalogue(),
             {text("F_DE", "Edesc", "Descrição:", 20)}, "Consulta Freios", brakePicker());
    return s;
}

const CatalogueFormSpec& transmissionForm() {
    static const CatalogueFormSpec s =
        form("TT_cad_tran", "Cadastro de Transmissão", transmissionCatalogue(),
             {text("T_DE", "Edesc", "Marca:", 20)}, "Consulta Transmissões", transmissionPicker());
    return s;
}

// T_MO is the column componentTypes() reads to tell an engine type, so this flag bears on the
// "(motor)" mark in the component form's type list.
const CatalogueFormSpec& componentTypeForm() {
    static const CatalogueFormSpec s = [] {
        CatalogueFormSpec k = form(
            "TT_tip_componente", "Cadastro de Tipo de Componente", componentTypeCatalogue(),
            {text("T_DE", "Edesc", "Marca:", 30),
             {QStringLiteral("T_MO"), QStringLiteral("sim"), QStringLiteral("Motor:"), Kind::Flag}},
            "Consulta Tipos de Componente", componentTypePicker());
        k.pickerCode = QStringLiteral("D");
        return k;
    }();
    return s;
}

const CatalogueFormSpec& componentBrandForm() {
    static const CatalogueFormSpec s = [] {
        CatalogueFormSpec k = form("TT_mar_componente", "Cadastro de Marca de Componente",
                                   componentBrandCatalogue(), {text("M_DE", "Edesc", "Marca:", 30)},
                                   "Consulta Marcas de Componente", componentBrandPicker());
        k.pickerCode = QStringLiteral("D");
        return k;
    }();
    return s;
}

// Calling this builds the six form specs and, through them, their pickers. The order is that of
// fleetCataloguePickers, so equal positions in the two lists belong to the same catalogue; keep
// them in step when adding one.
QList<const CatalogueFormSpec*> fleetCatalogueForms() {
    return {&chassisForm(),      &bodyForm(),          &brakeForm(),
            &transmissionForm(), &componentTypeForm(), &componentBrandForm()};
}

QList<const CataloguePickerSpec*> fleetCataloguePickers() {
    return {&chassisPicker(),      &bodyPicker(),          &brakePicker(),
            &transmissionPicker(), &componentTypePicker(), &componentBrandPicker()};
}

// Builds the controls from top to bottom and ends with lookingUp, which touches them all and so
// has to come last. The panel thus starts as it stands before a lookup: no picture, no vehicles,
// both buttons disabled.
BodyPicturePanel::BodyPicturePanel(CatalogueForm& form)
    : CatalogueFormPanel(&form)
    , form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    foto_ = new QLabel(this);
    foto_->setObjectName(QStringLiteral("foto"));
    foto_->setFixedSize(200, 120);
    foto_->setFrameShape(QFrame::Box);
    // The picture is stretched to the label's 200 by 120 whatever its proportions, so a square one
    // looks widened.
    foto_->setScaledContents(true);
    layout->addWidget(foto_);
    carregar_ = new QPushButton(QStringLiteral("Carregar Imagem..."), this);
    carregar_->setObjectName(QStringLiteral("carregar"));
    connect(carregar_, &QPushButton::clicked, this, &BodyPicturePanel::CarregarClick);
    layout->addWidget(carregar_);
    carros_ = new QPushButton(QStringLiteral("Carros"), this);
    carros_->setObjectName(QStringLiteral("carros"));
    connect(carros_, &QPushButton::clicked, this, &BodyPicturePanel::CarrosClick);
    layout->addWidget(carros_);
    todos_ = new QListView(this);
    // The view does not take ownership of a model set on it, so the model is made its child to be
    // deleted with it.
    todos_->setModel(new QStringListModel(todos_));
    todos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    todos_->setObjectName(QStringLiteral("todos_os_carros"));
    // With no focus, selection or editing, the list is for reading only and the Tab key passes it
    // by.
    todos_->setFocusPolicy(Qt::NoFocus);
    todos_->setSelectionMode(QAbstractItemView::NoSelection);
    todos_->setFixedWidth(200);
    layout->addWidget(todos_, 1);
    lookingUp();
}

// Sets the bytes to be written and the image on screen together, so the two cannot differ. The
// bytes are kept as they came, not encoded again from the decoded image.
void BodyPicturePanel::setPicture(const QByteArray& bytes) {
    // A stored picture that does not decode is not shown and not written back.
    const QImage image = decodeBodyPicture(bytes);
    picture_ = image.isNull() ? QByteArray() : bytes;
    if (image.isNull())
        foto_->clear();
    else
        foto_->setPixmap(QPixmap::fromImage(image));
}

// Drops what belonged to the previous code, so that its picture cannot be gathered into the record
// of the next one. The load button stays disabled until lookedUp runs.
void BodyPicturePanel::lookingUp() {
    setPicture({});
    carregar_->setEnabled(false);
    carros_->setEnabled(false);
    carros_->setText(QStringLiteral("Carros"));
    cars()->setStringList({});
}

// Relies on lookingUp having run before: when no record is found it sets no picture, and an
// earlier one would remain. A code without a record can still be given a picture, but "Carros"
// stays disabled, as there is no stored body to list vehicles for.
void BodyPicturePanel::lookedUp(const QString&, const CatalogueRecord* found) {
    if (found) {
        setPicture(found->values.value(QStringLiteral("A_IMA")).toByteArray());
        carros_->setEnabled(true);
    }
    carregar_->setEnabled(true);
}

// Uses the key that lookedUp reads, so a picture the user did not touch goes back with the bytes
// it came with.
void BodyPicturePanel::gather(CatalogueRecord& record) const {
    record.values.insert(QStringLiteral("A_IMA"), picture_);
}

void BodyPicturePanel::CarregarClick() {
    // Without a code there is no body to give the picture to.
    if (form_.code().isEmpty())
        return;
    const QString path = dialogs::openFileName(
        QStringLiteral("Carregar Imagem"), {},
        QStringLiteral("Formato JPG (*.jpg);;BitMap (*.bmp);;Png (*.png)"), this);
    // Cancelling keeps the picture the body has.
    if (path.isEmpty())
        return;
    // The dialog's filters go by extension alone; the content is judged here. A file that fails
    // leaves the picture shown and its bytes as they were.
    const std::optional<QByteArray> bytes = loadBodyPicture(path);
    if (!bytes) {
        dialogs::information(PictureNotLoaded, this);
        return;
    }
    // Changes the panel only; the database is not touched until the form writes the record filled
    // by gather.
    setPicture(*bytes);
}

QStringListModel* BodyPicturePanel::cars() const {
    // The cast holds because the constructor gives the list this type of model and nothing here
    // replaces it.
    return static_cast<QStringListModel*>(todos_->model());
}

void BodyPicturePanel::CarrosClick() {
    db::runHandled(
        [&] {
            // Emptied before the query, so that if it fails the list does not go on showing
            // vehicles from an earlier press.
            cars()->setStringList({});
            const QStringList codes = vehiclesWithBody(form_.database(), form_.code());
            cars()->setStringList(codes);
            // Three vehicles give "Carros (3)" and none gives "Carros (0)"; lookingUp puts the
            // plain caption back.
            carros_->setText(vehiclesCaption(int(codes.size())));
        },
        this);
}

} // namespace registry
