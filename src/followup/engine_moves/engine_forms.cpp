/*
 * Holds the parts shared by the engine entry windows and their look-up lists: field and counter
 * builders, the filter dialog, and the base form that works by key. A derived entry calls
 * addKeyRows and then addButtons while it is built; from then on, leaving the date or document
 * runs its docExit, which reports the result through offer. A picker starts from the entry's date,
 * builds its list from the filter through the derived selection, and hands back a date and
 * document that go through the same docExit as a typed key.
 */
#include "followup/engine_moves/engine_forms.h"
#include "followup/shared/checks.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/fornec2.h"
#include "registry/components/con_moto.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/supplier_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace followup {

namespace {

// What the refusals of a record no longer shown call it.
const QString EngineMoveLookedUp = QStringLiteral("o movimento de motor consultado");

// A read-only km counter with one decimal.
TCurrencyEdit* counterField(const QString& name, QWidget* parent) {
    // The format groups thousands and shows one decimal, so 1234.5 has the pattern 1,234.5 with
    // the separators of the locale in use. Without focus the field is skipped by Tab.
    auto* e = new TCurrencyEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral(",0.0;-,0.0"));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

QString engineCompany() {
    // Read from the global at every call, so a long-lived window follows a change of the current
    // company instead of keeping the one it was opened under.
    return generic::cod_empresa.trimmed();
}

// An engine code field: six characters shown in upper case.
TTextEdit* engineField(const QString& name, QWidget* parent) {
    TTextEdit* e = freeCodeField(name, 6, parent);
    registry::parts::upperCase(e);
    return e;
}

QGroupBox* titledGroup(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

// An engine's counters in a group of `title`; `names`: total, rebuild, ring change.
QGroupBox* counterGroup(const QString& title, const std::array<const char*, 3>& names,
                        EngineCounters& counters, QWidget* parent) {
    auto* box = titledGroup(title, parent);
    auto* g = new QGridLayout(box);
    // The names are taken by position. With {"km", "ro", "kt"} the rebuild counter gets the object
    // name "ro" although the member is kr. The fields are children of the box; the struct only
    // points to them and must not outlive it.
    counters.km = counterField(QString::fromLatin1(names[0]), box);
    counters.kr = counterField(QString::fromLatin1(names[1]), box);
    counters.kt = counterField(QString::fromLatin1(names[2]), box);
    addRow(g, 0, QStringLiteral("Km Total:"), {counters.km});
    addRow(g, 1, QStringLiteral("Km Retífica:"), {counters.kr});
    addRow(g, 2, QStringLiteral("Km Tr de Anéis:"), {counters.kt});
    return box;
}

QString kmCell(const QVariant& v) {
    return decimalCell(v, 1);
}

EngineRecordPicker::EngineRecordPicker(const QString& formName, const QString& caption,
                                       QList<Column> columns, bool withType, db::Database& db,
                                       QWidget* parent)
    : RowPicker(formName, caption, columns, int(columns.size()), db, parent) {
    resize(760, 440);
    auto* top = new QHBoxLayout;
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filtro);
    dat1_ = dateField(QStringLiteral("dat1"), filtro, true);
    dat2_ = dateField(QStringLiteral("dat2"), filtro, true);
    mot1_ = engineField(QStringLiteral("mot1"), filtro);
    mot2_ = engineField(QStringLiteral("mot2"), filtro);
    addRow(g, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(g, 1, QStringLiteral("Data Final:"), {dat2_});
    g->addWidget(new QLabel(QStringLiteral("Motor Inicial:"), filtro), 0, 2);
    g->addWidget(mot1_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Motor Final:"), filtro), 1, 2);
    g->addWidget(mot2_, 1, 3);
    top->addWidget(filtro);
    // The position in the list is the button's id: activate checks button 0, by date, and byEngine
    // tests for id 1.
    QGroupBox* ordem = radioBox(this, QStringLiteral(" Ordem da Consulta "),
                                {{QStringLiteral("ordem1"), QStringLiteral("Por Data")},
                                 {QStringLiteral("ordem2"), QStringLiteral("Por Motor")}},
                                ordem_);
    ordem->setObjectName(QStringLiteral("ordem"));
    top->addWidget(ordem);
    // Without the type group tipo_ keeps its null default, which activate and type() test before
    // using it.
    if (withType) {
        QGroupBox* tipo = radioBox(this, QStringLiteral(" Tipo "),
                                   {{QStringLiteral("tipo1"), QStringLiteral("Retífica")},
                                    {QStringLiteral("tipo2"), QStringLiteral("Troca de Anéis")},
                                    {QStringLiteral("tipo3"), QStringLiteral("Ambos")}},
                                   tipo_);
        tipo->setObjectName(QStringLiteral("tipo"));
        top->addWidget(tipo);
    }
    auto* seleciona = new QPushButton(QStringLiteral("&Selecionar"), this);
    seleciona->setObjectName(QStringLiteral("selecionar"));
    // Keeps Enter pressed in a filter field of a dialog from being taken as a click on this
    // button.
    seleciona->setAutoDefault(false);
    top->addWidget(seleciona);
    filterArea()->addLayout(top);
    connect(seleciona, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { selectClick(); }, this); });
}

void EngineRecordPicker::preset(const QString& date) {
    // The same date goes into both ends, so the first list covers a single day until the user
    // widens the range.
    dat1_->setText(date);
    dat2_->setText(date);
}

void EngineRecordPicker::activate() {
    // The choices are set before the list is read, since selection() takes them from the buttons:
    // by date and, where there is a type group, both types. The dates must already be there
    // through preset.
    ordem_->button(0)->setChecked(true);
    if (tipo_)
        tipo_->button(2)->setChecked(true);
    selectClick();
}

void EngineRecordPicker::selectClick() {
    // The filter is read anew at each click, so edits in the fields have no effect on the list
    // until then.
    showList(selection(), -1);
}

QDate EngineRecordPicker::dat1() const {
    return dateOf(dat1_);
}

QDate EngineRecordPicker::dat2() const {
    return dateOf(dat2_);
}

QString EngineRecordPicker::mot1() const {
    return mot1_->text();
}

QString EngineRecordPicker::mot2() const {
    return mot2_->text();
}

bool EngineRecordPicker::byEngine() const {
    return ordem_->checkedId() == 1;
}

int EngineRecordPicker::type() const {
    // Without a type group the answer is 2, the same as "Ambos", so a caller need not know whether
    // the group exists.
    return tipo_ ? tipo_->checkedId() : 2;
}

void EngineCounters::show(const std::optional<Engine>& e) const {
    // An empty engine sets all three to zero rather than leaving the last figures, which is how
    // the entries clear a group.
    km->setValue(e ? e->km : Fixed());
    kr->setValue(e ? e->kr : Fixed());
    kt->setValue(e ? e->kt : Fixed());
}

void EngineEntryForm::FormActivate() {
    dat_->setFocus();
}

void EngineEntryForm::addKeyRows(QGridLayout* grid, QWidget* ident,
                                 const std::function<TTextEdit*(QWidget*)>& document) {
    // Sets dat_ and doc_, which addButtons, clearKey and pickRecord use without a null test, so
    // this has to be called before them.
    dat_ = dateField(QStringLiteral("dat"), ident);
    addRow(grid, 0, QStringLiteral("Data:"), {dat_});
    doc_ = document(ident);
    addRow(grid, 1, QStringLiteral("Documento:"), {doc_});
}

void EngineEntryForm::addButtons(QBoxLayout* layout, const std::function<void()>& include,
                                 const std::function<void()>& erase) {
    // The row also fills in incluir_ and excluir_, which are null until this call. Marking the
    // second button as a deletion and passing the two key fields ties it to the key the record was
    // found by.
    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"), include},
                  {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"), erase,
                   KeyAction::Deletion}},
                 {dat_, doc_});
    typed().setRecordName(EngineMoveLookedUp);
    // Either field triggers the same look-up, as both make up the key; docExit therefore has to
    // cope with a key that is only half typed.
    connect(dat_, &EditControl::exited, this, handled([this] { docExit(); }));
    connect(doc_, &EditControl::exited, this, handled([this] { docExit(); }));
}

void EngineEntryForm::offer(bool found) {
    // The two buttons are opposites after a look-up, so a key is never open for both inclusion and
    // deletion. Enabling comes before the focus, which a disabled button would not take.
    incluir_->setEnabled(!found);
    excluir_->setEnabled(found);
    if (found)
        excluir_->setFocus();
}

bool EngineEntryForm::required(QLineEdit* field, const QString& message) {
    // Text made only of spaces counts as blank.
    if (!field->text().trimmed().isEmpty())
        return true;
    dialogs::warning(message, this);
    field->setFocus();
    return false;
}

void EngineEntryForm::clearKey() {
    dat_->setText(TDataEdit::Blank);
    doc_->setText(QString());
    // With a blank key neither action makes sense, so both stay disabled until a look-up calls
    // offer.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    dat_->setFocus();
}

void EngineEntryForm::pickRecord(std::unique_ptr<EngineRecordPicker> picker) {
    // The date is set while the picker is still owned here; the next line moves it into pickRow.
    picker->preset(dat_->text());
    // Closing the list without a choice gives no row, and the form then stays exactly as it was.
    if (const auto row = pickRow(std::move(picker), QStringLiteral("A"))) {
        // Columns 0 and 1 must be the date and the document, as the lists of rebuilds and
        // exchanges select them. The date arrives as ISO text, such as 2024-03-05, and is turned
        // into the form the date field shows.
        dat_->setText(dateText(QDate::fromString(row->value(0), Qt::ISODate)));
        doc_->setText(row->value(1));
        // Called directly so that a chosen key is looked up, shown and locked just like a typed
        // one.
        docExit();
    }
}

} // namespace followup
