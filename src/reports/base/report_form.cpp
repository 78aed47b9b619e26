/*
 * Builds the parameter form the reports share and carries a button press through to its output. A
 * click reaches ButtonClick, which calls the report's graphic or text method under the common
 * error handling; that method comes back through graphicOutput or textOutput, which keep the
 * result and then show or print it. Leaving a watched field evaluates the enabling rule again, and
 * the activation events decide whether the keyboard goes to the first field.
 */
#include "reports/base/report_form.h"

#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "printing/report_layout.h"
#include "printing/report_render.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "printing/visualizar.h"
#include "reports/base/report_query.h"
#include "ui/company_combo.h"

#include "printing/report_preview.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace reports {

ReportForm::ReportForm(const QString& formName, const QString& caption, db::Database& db,
                       QWidget* parent)
    : ReportForm(formName, caption, db, parent, Options{}) {}

ReportForm::ReportForm(const QString& formName, const QString& caption, db::Database& db,
                       QWidget* parent, const Options& options)
    : QDialog(parent)
    , db_(db) {
    setObjectName(formName);
    setWindowTitle(caption);
    // Its fields choose what is printed.
    formrules::holdsNoValues(this);
    // A fixed-size window above the others, with only the system menu and minimise box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    build(options);
}

GraphicReportForm::GraphicReportForm(const QString& formName, const QString& caption,
                                     db::Database& db, QWidget* parent, const Options& options)
    : ReportForm(formName, caption, db, parent, options) {
    // Needs Options::outputs left on, since build creates the output choice only then.
    tipoImp()->setEnabled(false);
}

void ReportForm::build(const Options& options) {
    auto* layout = new QVBoxLayout(this);
    if (options.companyCombo) {
        companies_ = new CompanyCombo(this);
        companies_->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        layout->addWidget(companies_);
    }
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    // A look-up form ends here with the output pointers still null, which is why consolidated,
    // graphicChosen, updateEnabling and the progress callback test them.
    if (!options.outputs)
        return;

    auto* out = new QGridLayout;
    consolidar_ = checkBox(QStringLiteral("consolidar"), QStringLiteral("Consolidar Empresas"));
    consolidar_->setEnabled(options.consolidarEnabled);
    impressao_ = checkBox(QStringLiteral("impressao"), QStringLiteral("Impressão Condensada"),
                          options.impressaoChecked);
    impressao_->setEnabled(options.impressaoEnabled);
    tipoImp_ = new QComboBox(this);
    tipoImp_->setObjectName(QStringLiteral("tipo_imp"));
    tipoImp_->addItems({QStringLiteral("Impressão Gráfica"), QStringLiteral("Impressão Texto")});
    tipoImp_->setCurrentIndex(0);
    pagi_ = new QLabel(printing::TextReportWriter::progressText(0), this);
    pagi_->setObjectName(QStringLiteral("pagi"));
    out->addWidget(consolidar_, 0, 0);
    out->addWidget(impressao_, 1, 0);
    out->addWidget(tipoImp_, 0, 1);
    out->addWidget(pagi_, 1, 1);
    layout->addLayout(out);

    auto* buttons = new QHBoxLayout;
    visualizar_ = new QPushButton(QStringLiteral("&Visualizar"), this);
    visualizar_->setObjectName(QStringLiteral("visualizar"));
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("Imprimir"));
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {visualizar_, imprimir_, cancelar_}) {
        // Push buttons in a dialog are auto-default, so Enter in a field could otherwise start a
        // print.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(visualizar_, &QPushButton::clicked, this, [this] { ButtonClick(Output::Preview); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { ButtonClick(Output::Print); });
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ReportForm::consolidated() const {
    return consolidar_ && consolidar_->isChecked();
}

ReportSession ReportForm::session() {
    return {generic::cod_empresa.trimmed(), generic::nome_empresa.str(),
            generic::cod_usuario.trimmed()};
}

// Hands the box's grid back through `grid`, which must not be null. Box and grid belong to Qt's
// parent tree, so the caller deletes neither.
QGroupBox* ReportForm::group(const QString& title, QGridLayout** grid) {
    auto* box = new QGroupBox(title, this);
    *grid = new QGridLayout(box);
    body_->addWidget(box);
    return box;
}

TDataEdit* ReportForm::dateField(QGridLayout* grid, int row, const QString& name,
                                 const QString& caption) {
    auto* edit = new TDataEdit(this);
    edit->setObjectName(name);
    // An empty date stays empty: the period is typed by the user.
    edit->setTag(1);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(edit, row, 1);
    // Leaving the date evaluates the enabling rule again, which a rule built on bothDates relies
    // on.
    watchForEnabling(edit);
    return edit;
}

QCheckBox* ReportForm::checkBox(const QString& name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QPushButton* ReportForm::makeLookupButton(QLineEdit* field, const QString& hint) {
    auto* b = new QPushButton(QStringLiteral("..."), this);
    // The field must already have its object name: a field named `cod` gives `consulta_cod`.
    b->setObjectName(QStringLiteral("consulta_") + field->objectName());
    b->setToolTip(hint);
    // A click on the button leaves the keyboard in the field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // F4 in the field opens it.
    keyboardrules::setSearchButton(field, b);
    return b;
}

bool ReportForm::isEmptyDate(const QString& text) {
    return reports::isEmptyDate(text);
}

// Throws for a filled text that is no date instead of returning nothing, so that a mistyped limit
// is not taken for an open one. Inside runGraphic or runText the exception ends in ButtonClick's
// error handling.
std::optional<QDate> ReportForm::dateOf(const TDataEdit* field) {
    const QString text = field->text();
    if (isEmptyDate(text))
        return std::nullopt;
    const QDate d = field->date();
    if (!d.isValid())
        throw std::runtime_error(
            (u'\'' + text.trimmed() + QStringLiteral("' não é uma data válida")).toStdString());
    return d;
}

// For dates the report cannot do without: here an empty field stops the run too, with its text
// quoted untrimmed in the message.
QDate ReportForm::requiredDate(const TDataEdit* field) {
    const std::optional<QDate> d = dateOf(field);
    if (!d)
        throw std::runtime_error(
            (u'\'' + field->text() + QStringLiteral("' não é uma data válida")).toStdString());
    return *d;
}

bool ReportForm::bothDates(const TDataEdit* a, const TDataEdit* b) {
    return !isEmptyDate(a->text()) && !isEmptyDate(b->text());
}

// The rule runs at once, so the controls it reads must exist before this call.
void ReportForm::setEnabling(std::function<bool()> rule) {
    enabling_ = std::move(rule);
    updateEnabling();
}

void ReportForm::setEnablingReason(std::function<QString()> whyOff) {
    // Stored before setEnabling, which evaluates the wrapped rule immediately and so calls
    // whyOff_.
    whyOff_ = std::move(whyOff);
    setEnabling([this] { return whyOff_().isEmpty(); });
}

void ReportForm::watchForEnabling(EditControl* field) {
    connect(field, &EditControl::exited, this, &ReportForm::updateEnabling);
}

void ReportForm::updateEnabling() {
    if (!visualizar_)
        return;
    const bool on = !enabling_ || enabling_();
    // The reason is asked for only while the buttons are off; otherwise the empty text clears a
    // tooltip left from before.
    const QString why = on || !whyOff_ ? QString() : whyOff_();
    for (QPushButton* b : {visualizar_, imprimir_}) {
        b->setEnabled(on);
        b->setToolTip(why);
    }
}

void ReportForm::finishLayout() {
    updateEnabling();
}

bool ReportForm::graphicChosen() const {
    return tipoImp_ && tipoImp_->currentIndex() == 0;
}

// The output choice is read at the click, inside the handled call, so an exception from the choice
// or from either path is dealt with by runHandled.
void ReportForm::ButtonClick(Output sender) {
    db::runHandled(
        [&] {
            if (graphicChosen())
                runGraphic(sender);
            else
                runText(sender);
        },
        this);
}

void ReportForm::graphicOutput(Output sender, const Composite& runs, bool offerTextExport) {
    // Returning here also leaves the model of the previous run in lastModel_.
    if (runs.isEmpty())
        return;
    // A composite holds all its layouts need: its pages are laid out as they are shown.
    graphicOutput(sender, layOutLazily(runs), offerTextExport);
}

void ReportForm::graphicOutput(Output sender, const printing::report::PageModel& model,
                               bool offerTextExport) {
    // Kept in the form first: preview and printer both work on the stored model, and lastPageModel
    // still gives it afterwards.
    lastModel_ = model;
    if (sender == Output::Preview) {
        // Owned here so that each preview is deleted when its modal run ends, rather than staying
        // until the form goes.
        std::unique_ptr<printing::report::ReportPreview> preview(
            printing::report::createPreview(lastModel_, this, offerTextExport));
        preview->setObjectName(QStringLiteral("preview"));
        dialogs::execModal(preview.get());
    } else {
        printing::report::printWithDialog(lastModel_, this);
    }
}

QString ReportForm::writeSpool(int number, const SpoolWriter& write) {
    const QString path = printing::spoolPath(number, generic::cod_usuario);
    // Set before writing, so the path is known even if the writer throws.
    lastSpool_ = path;
    write(path, [this](int page) {
        if (!pagi_)
            return;
        pagi_->setText(printing::TextReportWriter::progressText(page));
        // The writer keeps the event loop waiting, so setText alone would show nothing until it
        // had finished; repaint draws the page number at once.
        pagi_->repaint();
    });
    return path;
}

void ReportForm::textOutput(Output sender, int number, const SpoolWriter& write, bool condensed) {
    const QString path = writeSpool(number, write);
    // Set after the file is written and before it is shown or printed: a writer that throws leaves
    // the global as it was.
    generic::impressao_condensada = condensed;
    if (sender == Output::Preview) {
        printing::TT_Visualizar viewer(this);
        viewer.mostra(path, windowTitle());
        dialogs::execModal(&viewer);
    } else {
        printing::imprime_arquivo_texto(path, windowTitle(), this);
    }
}

// The children themselves are deleted later, by the QWidget destructor, when enabling_ and whyOff_
// are already gone.
ReportForm::~ReportForm() {
    // The fields go after this form's own parts: one that loses the keyboard as it goes must not
    // reach them (the enabling rule, the form's own handlers).
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Settles where the keyboard goes at each activation. After a message box over the form, the
// deactivation has set backFromModal_, so the focus stays put; after a switch to another program
// with no modal window open, the flag is false and the first field gets the focus. The base class
// handles the event first, so the focus set here comes after its own work.
bool ReportForm::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowDeactivate) {
        // A box or look-up of this form's own: when it closes, the keyboard goes back where the
        // form or the look-up put it (the field a refusal names), not to the first field; the
        // window system may first hand the keyboard to no window at all.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this)
            backFromModal_ = true;
    }
    if (e->type() == QEvent::WindowActivate) {
        if (firstField_ && firstField_->isEnabled() && !backFromModal_)
            firstField_->setFocus(Qt::OtherFocusReason);
        // The mark serves one activation only; the next one goes to the first field again unless a
        // box or look-up sets it anew.
        backFromModal_ = false;
        activated();
    }
    return handled;
}

// Accepting, cancelling and closing the visible window all end here, so closing() runs on each of
// these ways out, before the dialog is hidden.
void ReportForm::done(int result) {
    closing();
    QDialog::done(result);
}

} // namespace reports
