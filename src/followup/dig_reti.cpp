/*
 * Entry forms for two kinds of engine record, rebuilds or ring changes and engine exchanges, with
 * a filtered look-up for each. In both forms the date and document are the key: once both are
 * filled, docExit() searches for the record. A record found is shown, locked and offered for
 * deletion, while a free key enables inclusion. Leaving an engine field checks that the engine is
 * where the operation needs it, and only then shows its counters. The shared base holds the key
 * fields, the two buttons and the return from a look-up, which feeds the picked key back through
 * docExit().
 */
#include "followup/dig_reti.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "followup/rows_grid.h"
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

// Trimmed in one place, so that every look-up and write in these forms passes the same company
// code.
QString company() {
    return generic::cod_empresa.trimmed();
}

// An engine code field: six characters shown in upper case.
TTextEdit* engineField(const QString& name, QWidget* parent) {
    TTextEdit* e = freeCodeField(name, 6, parent);
    registry::parts::upperCase(e);
    return e;
}

// A read-only km counter with one decimal.
TCurrencyEdit* counterField(const QString& name, QWidget* parent) {
    auto* e = new TCurrencyEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral(",0.0;-,0.0"));
    e->setReadOnly(true);
    // Takes the counter out of the focus order, so moving through the form passes it by.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QGroupBox* group(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

// An engine's counters in a group of `title`; `names`: total, rebuild, ring change.
QGroupBox* counterGroup(const QString& title, const std::array<const char*, 3>& names,
                        EngineCounters& counters, QWidget* parent) {
    // Fills the caller's EngineCounters with pointers to the new fields. The box is their parent
    // and deletes them, so the struct only refers to them. The names array must follow the order
    // total, rebuild, ring change, since each position is tied to its caption.
    auto* box = group(title, parent);
    auto* g = new QGridLayout(box);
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

} // namespace

// ---- look-ups ----

EngineRecordPicker::EngineRecordPicker(const QString& formName, const QString& caption,
                                       QList<Column> columns, bool withType, db::Database& db,
                                       QWidget* parent)
    : RowPicker(formName, caption, columns, int(columns.size()), db, parent) {
    // The base receives the columns; this constructor adds the filter above the list. Nothing is
    // queried yet: the first list comes from activate().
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
    QGroupBox* ordem = radioBox(this, QStringLiteral(" Ordem da Consulta "),
                                {{QStringLiteral("ordem1"), QStringLiteral("Por Data")},
                                 {QStringLiteral("ordem2"), QStringLiteral("Por Motor")}},
                                ordem_);
    ordem->setObjectName(QStringLiteral("ordem"));
    top->addWidget(ordem);
    // Only the rebuild look-up has this group. Without it tipo_ stays null, which activate() and
    // type() test for.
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
    // In a dialog an auto-default button can take Enter as its click, while the filter fields use
    // Enter to move the focus.
    seleciona->setAutoDefault(false);
    top->addWidget(seleciona);
    filterArea()->addLayout(top);
    // The list's type is spelled out because date and engine fields have different pointer types,
    // from which a plain braced list could not deduce one.
    for (EditControl* e : std::initializer_list<EditControl*>{dat1_, dat2_, mot1_, mot2_})
        enterMovesFocus()->watch(e);
    connect(seleciona, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { SelecionaClick(); }, this); });
}

// Makes the filter a period of one day, the date on the entry form. It has to be called before
// activate(), which runs the first selection with these dates.
void EngineRecordPicker::preset(const QString& date) {
    dat1_->setText(date);
    dat2_->setText(date);
}

// Starts by date and with "Ambos", the third type, then lists at once without waiting for the
// button.
void EngineRecordPicker::activate() {
    ordem_->button(0)->setChecked(true);
    if (tipo_)
        tipo_->button(2)->setChecked(true);
    SelecionaClick();
}

void EngineRecordPicker::SelecionaClick() {
    // selection() comes from the derived look-up and reads the filter fields at this moment, so
    // each click uses their current values.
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
    // The second option, "Por Motor", has the id 1.
    return ordem_->checkedId() == 1;
}
int EngineRecordPicker::type() const {
    // Without a type group the answer is 2, the position of "Ambos".
    return tipo_ ? tipo_->checkedId() : 2;
}

// Date and document must remain the first two columns, because EngineEntryForm::pickRecord() takes
// the key from positions 0 and 1 of the picked row.
TT_con_reti::TT_con_reti(db::Database& db, QWidget* parent)
    : EngineRecordPicker(
          FormName, QStringLiteral("Consulta Retíficas em Motores"),
          {{QStringLiteral("DATA"), dateCell},
           {QStringLiteral("DOCUMENTO")},
           {QStringLiteral("MOTOR")},
           {QStringLiteral("TIPO")},
           {QStringLiteral("RETÍFICA")},
           {QStringLiteral("VALOR"), [](const QVariant& v) { return decimalCell(v, 2); },
            Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("KM RETÍFICA"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("TR DE ANÉIS"), kmCell, Qt::AlignRight | Qt::AlignVCenter}},
          true, db, parent) {}

lookups::ListRequest TT_con_reti::selection() const {
    // Turns the option's position into the code stored with a rebuild: 0 gives "R", 1 gives "T"
    // and 2, "Ambos", gives an empty string. An id outside the list, such as the -1 of a group
    // with nothing checked, also gives the empty string.
    return rebuildList({company(), dat1(), dat2(), mot1(), mot2(),
                        QStringList{"R", "T", ""}.value(type()), byEngine()});
}

// As in the rebuild look-up, date and document come first because the entry form reads them by
// position. There is no type group, hence the false.
TT_con_troc::TT_con_troc(db::Database& db, QWidget* parent)
    : EngineRecordPicker(
          FormName, QStringLiteral("Consulta Movimentação de Trocas de Motores"),
          {{QStringLiteral("DATA"), dateCell},
           {QStringLiteral("DOCUMENTO")},
           {QStringLiteral("RETIRADO")},
           {QStringLiteral("VEÍCULO")},
           {QStringLiteral("KM RETÍFICA"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("KM TROCA ANÉIS"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("COLOCADO")}},
          false, db, parent) {}

lookups::ListRequest TT_con_troc::selection() const {
    return exchangeList({company(), dat1(), dat2(), mot1(), mot2(), byEngine()});
}

// ---- what both entries share ----

void EngineCounters::show(const std::optional<Engine>& e) const {
    // Without an engine each field gets a default Fixed, so figures of an engine looked up earlier
    // do not stay on screen.
    km->setValue(e ? e->km : Fixed());
    kr->setValue(e ? e->kr : Fixed());
    kt->setValue(e ? e->kt : Fixed());
}

void EngineEntryForm::FormActivate() {
    dat_->setFocus();
}

// Creates the two key fields and takes rows 0 and 1 of the grid, so the forms add their own from
// row 2. The document field comes from a function because its format differs: ten free characters
// for a rebuild, four digits for an exchange. It must run before addButtons(), which uses both
// fields.
void EngineEntryForm::addKeyRows(QGridLayout* grid, QWidget* ident,
                                 const std::function<TTextEdit*(QWidget*)>& document) {
    dat_ = dateField(QStringLiteral("dat"), ident);
    addRow(grid, 0, QStringLiteral("Data:"), {dat_});
    doc_ = document(ident);
    addRow(grid, 1, QStringLiteral("Documento:"), {doc_});
}

void EngineEntryForm::addButtons(QBoxLayout* layout, const std::function<void()>& include,
                                 const std::function<void()>& erase) {
    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"), include},
                  {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"), erase}},
                 {dat_, doc_});
    // Both fields lead to the same search, so the order in which the user fills them does not
    // matter; docExit() does nothing until both are complete.
    connect(dat_, &EditControl::exited, this, handled([this] { docExit(); }));
    connect(doc_, &EditControl::exited, this, handled([this] { docExit(); }));
}

// Exactly one of the two buttons is enabled afterwards: inclusion for a free key, deletion for an
// existing record. For a record found, the focus also goes straight to the delete button.
void EngineEntryForm::offer(bool found) {
    incluir_->setEnabled(!found);
    excluir_->setEnabled(found);
    if (found)
        excluir_->setFocus();
}

// A field with only spaces counts as empty. On failure the user is warned and returned to the
// field, and the caller must stop.
bool EngineEntryForm::required(QLineEdit* field, const QString& message) {
    if (!field->text().trimmed().isEmpty())
        return true;
    dialogs::warning(message, this);
    field->setFocus();
    return false;
}

void EngineEntryForm::clearKey() {
    dat_->setText(TDataEdit::Blank);
    doc_->setText(QString());
    // With no key there is nothing to include or delete, so both buttons wait for the next
    // complete key.
    incluir_->setEnabled(false);
    excluir_->setEnabled(false);
    dat_->setFocus();
}

// Takes over the picker and passes it on to pickRow(). If no row comes back, the form stays as it
// was.
void EngineEntryForm::pickRecord(std::unique_ptr<EngineRecordPicker> picker) {
    picker->preset(dat_->text());
    if (const auto row = pickRow(std::move(picker), QStringLiteral("A"))) {
        // The row carries the date as ISO text, which is converted to the form in which the date
        // field shows it.
        dat_->setText(dateText(QDate::fromString(row->value(0), Qt::ISODate)));
        doc_->setText(row->value(1));
        // Setting the texts in code is not the user leaving a field, so the search is started here
        // directly.
        docExit();
    }
}

// ---- rebuild entry ----

TT_dig_reti::TT_dig_reti(db::Database& db, QWidget* parent)
    : EngineEntryForm(FormName, QStringLiteral("Digitação de Retífica/Troca de Anéis de Motores"),
                      db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* ident = group(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident);
    addKeyRows(g, ident, [](QWidget* in) { return freeCodeField(QStringLiteral("doc"), 10, in); });
    // The local pointer keeps the edit control's own type, which the connection to
    // EditControl::exited below needs; mot_ holds the same widget as a QLineEdit.
    auto* mot = engineField(QStringLiteral("mot"), ident);
    mot_ = mot;
    auto* consultaReti = searchButton(QStringLiteral("consulta_reti"),
                                      QStringLiteral("Consulta Movimento Motores"), ident);
    auto* consultaMot =
        searchButton(QStringLiteral("consulta_mot"), QStringLiteral("Consulta Motores"), ident);
    addRow(g, 2, QStringLiteral("Motor:"), {mot_, consultaReti, consultaMot});
    layout->addWidget(ident);

    layout->addWidget(counterGroup(QStringLiteral(" Km's "), {"km", "kr", "kt"}, counters_, this));

    auto* middle = new QHBoxLayout;
    QGroupBox* tipo = radios(QStringLiteral(" Tipo de Serviço "),
                             {{QStringLiteral("t1"), QStringLiteral("Retífica")},
                              {QStringLiteral("t2"), QStringLiteral("Troca de Anéis")}},
                             tipo_);
    QGroupBox* destino = radios(QStringLiteral(" Destino "),
                                {{QStringLiteral("des1"), QStringLiteral("Estoque")},
                                 {QStringLiteral("des2"), QStringLiteral("Sucata")}},
                                destino_);
    destino->setObjectName(QStringLiteral("des"));
    middle->addWidget(tipo);
    middle->addWidget(destino);
    layout->addLayout(middle);

    auto* retifica = group(QStringLiteral(" Retífica/Tr Anéis"), this);
    auto* r = new QGridLayout(retifica);
    ret_ = new QLineEdit(retifica);
    ret_->setObjectName(QStringLiteral("ret"));
    ret_->setInputMask(registry::parts::qtSupplierMask(registry::LetterSupplierMask));
    auto* consultaRet = searchButton(QStringLiteral("consulta_ret"),
                                     QStringLiteral("Consulta Retificadores"), retifica);
    desRet_ = descriptionPanel(QStringLiteral("des_ret"), retifica);
    addRow(r, 0, QStringLiteral("Retificador:"), {ret_, consultaRet, desRet_});
    vlr_ = new TCurrencyEdit(retifica);
    vlr_->setObjectName(QStringLiteral("vlr"));
    vlr_->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    addRow(r, 1, QStringLiteral("Valor:"), {vlr_});
    layout->addWidget(retifica);
    // The groups that docExit() locks when it shows an existing record. The buttons are not among
    // them, so deletion stays within reach.
    groups_ = {retifica, ident, tipo, destino};

    addButtons(
        layout, [this] { IncluirClick(); }, [this] { ExcluirClick(); });
    connect(mot, &EditControl::exited, this, handled([this] { motExit(); }));
    connect(ret_, &QLineEdit::editingFinished, this, handled([this] { retExit(); }));
    connect(consultaReti, &QPushButton::clicked, this, handled([this] { consultaRetiClick(); }));
    lookups::connectPicker<registry::TT_con_moto>(consultaMot, this, QStringLiteral("B"), mot, ret_,
                                                  database());
    // The picker is given retExit() as its follow-up, because QLineEdit does not emit
    // editingFinished for text set by code.
    connect(consultaRet, &QPushButton::clicked, this, handled([this] {
                lookups::openPicker<lookups::TT_fornec2>(
                    this, QStringLiteral("D"), {ret_, [this] { retExit(); }, nullptr}, database());
            }));
    // Comes before the filter below: Qt calls the filter installed last first, so this form sees
    // Enter on the value before any filter already placed on that field.
    enterMovesFocus();
    // Enter on the value goes to the write button that is offered.
    vlr_->installEventFilter(this);
    // Gives a new form the same starting state as a cleared one.
    LimparClick();
}

bool TT_dig_reti::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vlr_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Since offer() enables only one button, this leads to inclusion for a new record and
            // to deletion for an existing one.
            if (incluir_->isEnabled())
                incluir_->setFocus();
            else if (excluir_->isEnabled())
                excluir_->setFocus();
            // Enter is consumed even when neither button is enabled; the focus then stays on the
            // value.
            return true;
        }
    }
    return EntryForm::eventFilter(watched, event);
}

// Disabling a group disables the fields inside it, so they need no handling of their own. as_const
// keeps the loop from detaching the shared list.
void TT_dig_reti::lockGroups(bool locked) {
    for (QGroupBox* g : std::as_const(groups_))
        g->setEnabled(!locked);
}

// The document is put into its stored form before the search, so the key looked up here is the
// same text that IncluirClick() and ExcluirClick() later read from the field. With an incomplete
// key nothing is searched and the buttons keep their state.
void TT_dig_reti::docExit() {
    // Trimmed and blank-filled to ten.
    if (!doc_->text().trimmed().isEmpty())
        doc_->setText(rebuildDocument(doc_->text()));
    const QDate date = dateOf(dat_);
    if (!date.isValid() || doc_->text().trimmed().isEmpty())
        return;
    const std::optional<Retifica> r = findRebuild(database(), company(), date, doc_->text());
    if (r) {
        // "R" selects the first option and any other value the second, the reverse of the mapping
        // in IncluirClick().
        tipo_->button(r->R_TIP == u"R" ? 0 : 1)->setChecked(true);
        mot_->setText(r->R_MOT);
        ret_->setText(r->R_RET);
        vlr_->setValue(r->R_VLR);
        // The figures are those kept in the record, not the engine's present ones. The Engine is
        // only a carrier for show(), so its other members are left empty.
        counters_.show(Engine{{}, 0, {}, r->R_KM, r->R_KR, r->R_KT});
        // Fills in the rebuilder's name, which is looked up from the code that was just set.
        retExit();
        lockGroups(true);
    }
    // Comes after the locking, because disabling the group that holds the focus moves it
    // elsewhere; the delete button then gets it last.
    offer(r.has_value());
}

void TT_dig_reti::motExit() {
    // Cleared before anything is checked, so an empty or refused code leaves no figures of the
    // previous engine.
    counters_.show(std::nullopt);
    if (mot_->text().trimmed().isEmpty())
        return;
    mot_->setText(engineCode(mot_->text()));
    // Asks for an engine that is at the rebuilder. If there is none, the answer carries the
    // refusal to show instead of an engine.
    const EngineLookUp e =
        engineIn(database(), company(), mot_->text(), AtRebuilder, EngineNotAtRebuilder);
    if (showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), mot_, nullptr, this))
        counters_.show(e.engine);
}

void TT_dig_reti::retExit() {
    // An empty description means that no rebuilder has been identified, and IncluirClick() relies
    // on this. It is therefore cleared first and filled again only when the supplier is found.
    desRet_->clear();
    // displayText() gives the text as the input mask shows it, and rebuilderCode() works the code
    // out of that. Without a code the method ends with the description still empty.
    const std::optional<QString> code = rebuilderCode(ret_->displayText());
    if (!code)
        return;
    ret_->setText(*code);
    const std::optional<QString> name = registry::supplierName(database(), *code);
    showOrRefuse(name ? Shown::found(*name) : Shown::refused(RebuilderNotFound), ret_, desRet_,
                 this);
}

void TT_dig_reti::IncluirClick() {
    if (!required(mot_, QStringLiteral("Atenção !  Obrigatória a identificação do Motor")))
        return;
    // Tests the name rather than the code, so a code that was typed but not found also stops the
    // inclusion.
    if (desRet_->text().isEmpty()) {
        dialogs::warning(QStringLiteral("Atenção !  Obrigatória a identificação do Retificador"),
                         this);
        ret_->setFocus();
        return;
    }
    // The question is asked here, before the record is filled in, and a refusal clears the form.
    // This is why writeOrRefuse() below gets {} where the other writes pass their question.
    if (!generic::confirma_operacao(generic::Inclusao)) {
        LimparClick();
        return;
    }
    Retifica r;
    r.R_DAT = dateOf(dat_);
    r.R_DOC = doc_->text();
    r.R_MOT = mot_->text();
    // The option with id 1, "Troca de Anéis", becomes "T"; anything else becomes "R".
    r.R_TIP = tipo_->checkedId() == 1 ? QStringLiteral("T") : QStringLiteral("R");
    r.R_RET = ret_->text();
    r.R_VLR = vlr_->value();
    // The second destination, "Sucata". It is passed beside the record and not as one of the
    // fields set above.
    const bool toScrap = destino_->checkedId() == 1;
    writeOrRefuse(Written::Included, {}, QStringLiteral("MANRETIF"),
                  [&] { return includeRebuild(database(), company(), r, toScrap); });
}

void TT_dig_reti::ExcluirClick() {
    writeOrRefuse(Written::Deleted, generic::Exclusao, QStringLiteral("MANRETIF"), [this] {
        // Deletes by company, date and document, the same key that docExit() searched with; the
        // other fields play no part.
        return deleteRebuild(database(), company(), dateOf(dat_), doc_->text());
    });
}

void TT_dig_reti::LimparClick() {
    // Unlocking comes first, because clearKey() ends by focusing the date, and a field in a
    // disabled group cannot take the focus.
    lockGroups(false);
    destino_->button(0)->setChecked(true);
    for (QLineEdit* e : {mot_, ret_})
        e->setText(QString());
    desRet_->clear();
    vlr_->setValue(Fixed());
    counters_.show(std::nullopt);
    clearKey();
}

void TT_dig_reti::consultaRetiClick() {
    pickRecord(std::make_unique<TT_con_reti>(database(), this));
}

// ---- exchange entry ----

TT_dig_troc::TT_dig_troc(db::Database& db, QWidget* parent)
    : EngineEntryForm(FormName, QStringLiteral("Digitação de Trocas de Motores"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    ident_ = group(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident_);
    // The document is a field of four digits here, and docExit() searches with it as typed,
    // without the reshaping that the rebuild form does.
    addKeyRows(g, ident_, [](QWidget* in) { return digitField(QStringLiteral("doc"), 4, in); });
    auto* ret = engineField(QStringLiteral("ret"), ident_);
    ret_ = ret;
    auto* consultaMot =
        searchButton(QStringLiteral("consulta_mot"), QStringLiteral("Consulta Motores"), ident_);
    addRow(g, 2, QStringLiteral("Motor Retirado:"), {ret_, consultaMot});
    car_ = textField(QStringLiteral("car"), 8, ident_);
    // The vehicle is never typed: it comes from the removed engine or from an existing record, so
    // the field is read-only and passed over by the focus.
    car_->setReadOnly(true);
    car_->setFocusPolicy(Qt::NoFocus);
    auto* consultaTroc = searchButton(QStringLiteral("consulta_troc"),
                                      QStringLiteral("Consulta Trocas de Motor"), ident_);
    addRow(g, 3, QStringLiteral("Veículo:"), {car_, consultaTroc});
    layout->addWidget(ident_);

    colocado_ = group(QStringLiteral(" Motor Colocado "), this);
    auto* c = new QGridLayout(colocado_);
    auto* col = engineField(QStringLiteral("col"), colocado_);
    col_ = col;
    auto* consultaCol =
        searchButton(QStringLiteral("consulta_col"), QStringLiteral("Consulta Motores"), colocado_);
    addRow(c, 0, QStringLiteral("Motor:"), {col_, consultaCol});
    layout->addWidget(colocado_);

    auto* kms = new QHBoxLayout;
    // Two sets of counters, one per engine. The object names differ in the second set so that both
    // can be told apart within the same form.
    kms->addWidget(counterGroup(QStringLiteral(" Km's do Motor Retirado "), {"km", "ro", "kt"},
                                removed_, this));
    kms->addWidget(counterGroup(QStringLiteral(" Km's do Motor Colocado "), {"km2", "ro2", "kt2"},
                                fitted_, this));
    layout->addLayout(kms);

    addButtons(
        layout, [this] { IncluirClick(); }, [this] { ExcluirClick(); });
    connect(ret, &EditControl::exited, this, handled([this] { retExit(); }));
    connect(col, &EditControl::exited, this, handled([this] { colExit(); }));
    connect(consultaTroc, &QPushButton::clicked, this, handled([this] { consultaTrocClick(); }));
    lookups::connectPicker<registry::TT_con_moto>(consultaMot, this, QStringLiteral("C"), ret, col_,
                                                  database());
    lookups::connectPicker<registry::TT_con_moto>(consultaCol, this, QStringLiteral("D"), col,
                                                  nullptr, database());
    enterMovesFocus();
    LimparClick();
}

void TT_dig_troc::docExit() {
    const QDate date = dateOf(dat_);
    if (!date.isValid() || doc_->text().trimmed().isEmpty())
        return;
    const std::optional<Troca> t = findExchange(database(), company(), date, doc_->text());
    if (t) {
        ret_->setText(t->T_RET);
        car_->setText(t->T_CAR);
        col_->setText(t->T_COL);
        // Both sets of figures come from the exchange record itself; the engines are not looked up
        // again.
        removed_.show(Engine{{}, 0, {}, t->T_KM, t->T_KR, t->T_KT});
        fitted_.show(Engine{{}, 0, {}, t->T_KM2, t->T_KR2, t->T_KT2});
        // Locks the key and both engine fields, so an existing exchange can only be deleted or
        // left as it is. offer() follows and moves the focus to the delete button.
        colocado_->setEnabled(false);
        ident_->setEnabled(false);
    }
    offer(t.has_value());
}

void TT_dig_troc::retExit() {
    removed_.show(std::nullopt);
    // The vehicle belongs to the engine, so it is cleared along with the counters; a refused code
    // must not keep the vehicle of the one before.
    car_->clear();
    if (ret_->text().trimmed().isEmpty())
        return;
    ret_->setText(engineCode(ret_->text()));
    // The removed engine must be on a vehicle, whereas colExit() requires the fitted one to be in
    // stock.
    const EngineLookUp e =
        engineIn(database(), company(), ret_->text(), OnVehicle, EngineNotOnVehicle);
    if (!showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), ret_, nullptr, this))
        return;
    removed_.show(e.engine);
    // Reached only when an engine was found. This is the value that IncluirClick() later stores as
    // the exchange's vehicle.
    car_->setText(e.engine->vehicle);
}

void TT_dig_troc::colExit() {
    // Works like retExit() but has no vehicle to fill, since the fitted engine comes out of stock.
    fitted_.show(std::nullopt);
    if (col_->text().trimmed().isEmpty())
        return;
    col_->setText(engineCode(col_->text()));
    const EngineLookUp e = engineIn(database(), company(), col_->text(), InStock, EngineNotInStock);
    if (showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), col_, nullptr, this))
        fitted_.show(e.engine);
}

void TT_dig_troc::IncluirClick() {
    // The checks run in order and stop at the first empty field, so the user sees one warning at a
    // time.
    if (!required(ret_,
                  QStringLiteral("Atenção !  Obrigatória a identificação do Motor Retirado")) ||
        !required(col_, QStringLiteral("Atenção !  Obrigatória a identificação do Motor Colocado")))
        return;
    // Takes the key, the two engines and the vehicle from the form. The counters on screen are not
    // copied into the record here.
    Troca t;
    t.T_DAT = dateOf(dat_);
    t.T_DOC = doc_->text();
    t.T_RET = ret_->text();
    t.T_CAR = car_->text();
    t.T_COL = col_->text();
    // Whatever the answer, the form is cleared.
    if (!writeOrRefuse(Written::Included, generic::Inclusao, QStringLiteral("MANTROCA"),
                       [&] { return includeExchange(database(), company(), t); }))
        LimparClick();
}

void TT_dig_troc::ExcluirClick() {
    // Clears the form when writeOrRefuse() returns false, as the inclusion does, so a refused
    // deletion does not leave the record locked on screen.
    if (!writeOrRefuse(Written::Deleted, generic::Exclusao, QStringLiteral("MANTROCA"), [this] {
            return deleteExchange(database(), company(), dateOf(dat_), doc_->text());
        }))
        LimparClick();
}

void TT_dig_troc::LimparClick() {
    // Both groups are enabled before clearKey(), whose last step is to focus the date inside the
    // first of them.
    ident_->setEnabled(true);
    colocado_->setEnabled(true);
    for (QLineEdit* e : {ret_, car_, col_})
        e->setText(QString());
    removed_.show(std::nullopt);
    fitted_.show(std::nullopt);
    clearKey();
}

void TT_dig_troc::consultaTrocClick() {
    // The picked exchange comes back through docExit(), so it is shown and locked just as if its
    // key had been typed.
    pickRecord(std::make_unique<TT_con_troc>(database(), this));
}

} // namespace followup
