/*
 * Runs the form on which a user composes a vehicle listing, stores it under a number and prints
 * it. The constructor builds two tab pages and a floating column panel, then loads the attribute
 * catalogue and after it the stored layouts, which are resolved against that catalogue. The
 * composed columns live only as fixed-width text rows in camposSelecionados_, and both saving and
 * printing read them back through layoutRows(). Filters are gathered by settings(), which params()
 * extends for the listing code. Each change in the set of columns passes through rebuildOrdem(),
 * so the offered orders follow the columns.
 */
#include "reports/registry/vehicles/dvo_veic.h"

#include "controls/layout_rules.h"
#include "controls/named.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "ui/company_combo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports::registry {

namespace {

// The name given here becomes the object name. A current of -1 leaves the combo without a choice.
QComboBox* combo(QWidget* parent, const QString& name, const QStringList& items, int current) {
    auto* c = controls::named(new QComboBox(parent), name);
    c->addItems(items);
    c->setCurrentIndex(current);
    return c;
}

QLineEdit* edit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = controls::named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

// The names and the codes below pair by position: a column of type N finds index 3 in TypeCodes
// and so shows the fourth name. Both lists must change together.
const QStringList TypeNames = {QStringLiteral("Texto"), QStringLiteral("Data"),
                               QStringLiteral("Inteiro"), QStringLiteral("Númerico")};
const QString TypeCodes = QStringLiteral("CDIN");
const QStringList Alignments = {QStringLiteral("Esquerda"), QStringLiteral("Centro"),
                                QStringLiteral("Direita")};
// Same order as Alignments, because the panel turns a code into a combo index and back: D is index
// 2, Direita.
const QString AlignCodes = QStringLiteral("ECD");

} // namespace

// The building order matters: the enabling reason reads m1_ and tela2_, and the loaders fill
// widgets of both pages, so everything is built before any of it runs.
Tdvo_veic::Tdvo_veic(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Emissão do Cadastro de Veículos"), db, parent) {
    paginas_ = controls::named(new QTabWidget(this), QStringLiteral("paginas"));
    body()->addWidget(paginas_);
    auto* mainPage = new QWidget(paginas_);
    auto* structurePage = new QWidget(paginas_);
    paginas_->addTab(mainPage, QStringLiteral("Principal / Filtro"));
    paginas_->addTab(structurePage, QStringLiteral("Estrutura"));
    buildMainPage(mainPage);
    buildStructurePage(structurePage);
    buildPanel();
    consolidar()->setChecked(false);
    // The first obstacle found is the text shown, and an empty string means there is none. Both
    // conditions change in carregarRelatorios() and editing(), which call updateEnabling() for
    // that reason.
    setEnablingReason([this] {
        if (m1_->count() == 0)
            return QStringLiteral("Inclua um layout em \"Estrutura\" para visualizar ou imprimir.");
        if (tela2_->isVisible())
            return QStringLiteral("Conclua a alteração da coluna para visualizar ou imprimir.");
        return QString();
    });
    setFirstField(ord_->button(0));
    // The catalogue and the stored layouts load once, with the form: returning from a message
    // or the viewer keeps what the user composed.
    tela2_->move(208, 130);
    // The catalogue must come first, since loading a layout looks up its fields there and ticks
    // the matching items.
    carregarAtributos();
    carregarRelatorios();
    finishLayout();
    // The fields inside the tab pages take their widths now, so the window opens at its final
    // size and centred.
    layoutrules::fitFields(this);
}

// Builds the filters and the list of stored layouts. The combos are saved and printed by index, so
// moving or inserting an item changes what already stored layouts mean.
void Tdvo_veic::buildMainPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* ordem = controls::named(new QGroupBox(QStringLiteral(" Ordem de Emissão "), page),
                                  QStringLiteral("ordem_emissao"));
    auto* ov = new QVBoxLayout(ordem);
    ord_ = new QButtonGroup(ordem);
    const QStringList captions = {QStringLiteral("Nº de Ordem"),
                                  QStringLiteral("Placa. Somente Final:")};
    for (int i = 0; i < 2; ++i) {
        auto* r = controls::named(new QRadioButton(captions.at(i), ordem),
                                  QStringLiteral("ord%1").arg(i + 1));
        ov->addWidget(r);
        // The ids are 0 and 1 while the object names end in 1 and 2; settings() tests for id 1,
        // the plate.
        ord_->addButton(r, i);
    }
    ord_->button(0)->setChecked(true);
    grid->addWidget(ordem, 0, 0);

    auto* frota = controls::named(new QGroupBox(QStringLiteral(" Tipo de Frota "), page),
                                  QStringLiteral("tipo_frota"));
    auto* fv = new QVBoxLayout(frota);
    im_ = controls::named(new QCheckBox(QStringLiteral("InterMunicipal"), frota),
                          QStringLiteral("im"));
    mu_ = controls::named(new QCheckBox(QStringLiteral("Municipal"), frota), QStringLiteral("mu"));
    ap_ = controls::named(new QCheckBox(QStringLiteral("Apoio"), frota), QStringLiteral("ap"));
    for (QCheckBox* c : {im_, mu_, ap_}) {
        c->setChecked(true);
        fv->addWidget(c);
    }
    grid->addWidget(frota, 0, 1);

    auto* filtros = new QGridLayout;
    grid->addLayout(filtros, 1, 0, 1, 2);
    int row = 0;
    // Adds a captioned row and moves the shared row counter on, so the order of the calls is the
    // order on the page.
    auto field = [&](const QString& caption, QWidget* w) {
        filtros->addWidget(new QLabel(caption, page), row, 0);
        filtros->addWidget(w, row++, 1);
    };
    cond_ =
        combo(page, QStringLiteral("cond"),
              {QStringLiteral("Ativo"), QStringLiteral("Vendido"), QStringLiteral("Sucata")}, 0);
    field(QStringLiteral("Condição:"), cond_);
    relatorio0_ = combo(page, QStringLiteral("relatorio0"),
                        {QStringLiteral("Simples"), QStringLiteral("Completo")}, 0);
    field(QStringLiteral("Nivel de Detalhe:"), relatorio0_);
    car1_ = edit(page, QStringLiteral("car1"), 8);
    field(QStringLiteral("Veículo Inicial:"), car1_);
    car2_ = edit(page, QStringLiteral("car2"), 8);
    field(QStringLiteral("Veículo Final:"), car2_);
    // Starts at index 2, all garages.
    garagem_ = combo(page, QStringLiteral("garagem"),
                     {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("<todas>")}, 2);
    field(QStringLiteral("Garagem:"), garagem_);
    cabec_ = edit(page, QStringLiteral("cabec"), 60);
    field(QStringLiteral("Cabeçalho:"), cabec_);
    ordem_ = controls::named(new QComboBox(page), QStringLiteral("ordem"));
    field(QStringLiteral("Ordem Emissão:"), ordem_);
    // Added without the helper, because the caption has to be kept in a member to be hidden and
    // shown along with its box.
    final0_ = controls::named(new QLabel(QStringLiteral("Somente Final:"), page),
                              QStringLiteral("final0"));
    final_ = edit(page, QStringLiteral("final"), 1);
    // The mask takes a single digit and marks the blank with a space, which settings() trims away,
    // so an untouched box counts as empty.
    final_->setInputMask(QStringLiteral("9; "));
    filtros->addWidget(final0_, row, 0);
    filtros->addWidget(final_, row++, 1);
    final0_->hide();
    final_->hide();
    // The activated signal comes only from the user's choice, not from changes made in code, so
    // rebuildOrdem() calls ordemClick() itself.
    connect(ordem_, &QComboBox::activated, this, &Tdvo_veic::ordemClick);

    auto* modelos = controls::named(new QGroupBox(QStringLiteral(" Modelos de Relatório "), page),
                                    QStringLiteral("modelos"));
    auto* mv = new QVBoxLayout(modelos);
    m1_ = controls::named(new QListWidget(modelos), QStringLiteral("m1"));
    mv->addWidget(m1_);
    grid->addWidget(modelos, 0, 2, 2, 1);
    // With this policy the actions added to the list are its context menu.
    m1_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, const char*> actions[] = {
        {"IncluircomoNovoRelatorio1", "INCLUIR como Novo Relatorio"},
        {"AlterarparaRelatrioAtual1", "ALTERAR para Relatório Atual"},
        {"EXCLUIResseRelatrio1", "EXCLUIR esse Relatório "}};
    for (const auto& [name, caption] : actions) {
        auto* a = controls::named(new QAction(QString::fromUtf8(caption), m1_),
                                  QString::fromLatin1(name));
        m1_->addAction(a);
    }
    // The slots are tied by position, so the order of the actions array above must match these
    // three lines.
    connect(m1_->actions().at(0), &QAction::triggered, this, &Tdvo_veic::incluir);
    connect(m1_->actions().at(1), &QAction::triggered, this, &Tdvo_veic::alterar);
    connect(m1_->actions().at(2), &QAction::triggered, this, &Tdvo_veic::excluir);
    // A click on a layout loads it at once and replaces the columns being composed.
    connect(m1_, &QListWidget::itemClicked, this, &Tdvo_veic::m1Click);
}

// Builds the page where columns are chosen and ordered. The left list offers the catalogue with
// check boxes, the right one holds the chosen columns in print order.
void Tdvo_veic::buildStructurePage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* total = controls::named(new QGroupBox(QStringLiteral(" Atributos disponíveis "), page),
                                  QStringLiteral("atributos_disponiveis"));
    auto* tv = new QVBoxLayout(total);
    camposTotal_ = controls::named(new QListWidget(total), QStringLiteral("campos_total"));
    tv->addWidget(camposTotal_);
    grid->addWidget(total, 0, 0, 3, 1);
    // This signal also fires when code changes an item, so the loaders block it while they tick
    // items themselves.
    connect(camposTotal_, &QListWidget::itemChanged, this, &Tdvo_veic::campos_totalClickCheck);

    // The rows are text padded to fixed positions: caption at 0, field at 21, type at 33. Only a
    // fixed-pitch font keeps them aligned under the heading.
    const QFont fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings =
        new QLabel(QStringLiteral("DESCRIÇÃO            ATRIBUTO    TI  TAMANHO  ALIN"), page);
    headings->setFont(fixedPitch);
    grid->addWidget(headings, 0, 1);
    camposSelecionados_ =
        controls::named(new QListWidget(page), QStringLiteral("campos_selecionados"));
    camposSelecionados_->setFont(fixedPitch);
    grid->addWidget(camposSelecionados_, 1, 1);
    connect(camposSelecionados_, &QListWidget::itemDoubleClicked, this,
            &Tdvo_veic::campos_selecionadosDblClick);

    auto* arrows = new QHBoxLayout;
    auto* voltar =
        controls::named(new QPushButton(QStringLiteral("▲"), page), QStringLiteral("voltar"));
    auto* avancar =
        controls::named(new QPushButton(QStringLiteral("▼"), page), QStringLiteral("avancar"));
    arrows->addWidget(voltar);
    arrows->addWidget(avancar);
    connect(voltar, &QPushButton::clicked, this, [this] { voltarClick(-1); });
    connect(avancar, &QPushButton::clicked, this, [this] { voltarClick(1); });
    orientacao_ = combo(page, QStringLiteral("orientacao"),
                        {QStringLiteral("Retrato"), QStringLiteral("Paisagem")}, 0);
    arrows->addStretch();
    arrows->addWidget(new QLabel(QStringLiteral("Orientação:"), page));
    arrows->addWidget(orientacao_);
    grid->addLayout(arrows, 2, 1);
}

// The panel is a child of the form and not of the tab widget, so editing() can disable the pages
// while the panel stays usable. No layout places it, which is why the constructor moves it by
// hand.
void Tdvo_veic::buildPanel() {
    tela2_ = controls::named(new QFrame(this), QStringLiteral("tela2"));
    tela2_->setFrameShape(QFrame::Panel);
    tela2_->setAutoFillBackground(true);
    auto* g = new QGridLayout(tela2_);
    g->addWidget(new QLabel(QStringLiteral("ATRIBUTOS DE IMPRESSÃO"), tela2_), 0, 0, 1, 2);
    t1_ = edit(tela2_, QStringLiteral("t_1"), 20);
    t2_ = edit(tela2_, QStringLiteral("t_2"), 10);
    t3_ = edit(tela2_, QStringLiteral("t_3"), 10);
    t4_ = edit(tela2_, QStringLiteral("t_4"), 3);
    t5_ = edit(tela2_, QStringLiteral("t_5"), 1);
    // Only the caption and the alignment of a column are edited here.
    for (QLineEdit* e : {t2_, t3_, t4_, t5_})
        e->setReadOnly(true);
    t6_ = combo(tela2_, QStringLiteral("t_6"), Alignments, -1);
    int row = 1;
    for (const auto& [caption, w] :
         {std::pair<QString, QWidget*>{QStringLiteral("Cabeçalho:"), t1_},
          {QStringLiteral("Atributo:"), t2_},
          {QStringLiteral("Tipo:"), t3_},
          {QStringLiteral("Tamanho:"), t4_},
          {QStringLiteral("Decimal:"), t5_},
          {QStringLiteral("Alinhamento:"), t6_}}) {
        g->addWidget(new QLabel(caption, tela2_), row, 0);
        g->addWidget(w, row++, 1);
    }
    auto* ok = controls::named(new QPushButton(QStringLiteral("Ok"), tela2_),
                               QStringLiteral("SpeedButton1"));
    g->addWidget(ok, row, 1);
    connect(ok, &QPushButton::clicked, this, &Tdvo_veic::SpeedButton1Click);
    tela2_->hide();
}

// Fills the left list from the catalogue, in the same order, so that an item's row is also its
// index in catalogue_. The chosen columns and the orders are emptied, as they refer to the old
// entries.
void Tdvo_veic::carregarAtributos() {
    // Setting flags, check state and data would otherwise run campos_totalClickCheck() for items
    // still being made.
    const QSignalBlocker block(camposTotal_);
    camposSelecionados_->clear();
    ordem_->clear();
    camposTotal_->clear();
    // params() applies the same test, so the designer and the listing work with the same set of
    // attributes.
    catalogue_ = listing_designer::catalogue(generic::usa_comboio.str() == QStringLiteral("S"));
    for (const listing_designer::Attribute& a : catalogue_) {
        auto* item = new QListWidgetItem(a.caption, camposTotal_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, a.spec());
    }
}

// Refills the list of layouts and loads the first, which has the lowest number. It also runs after
// each successful save, so the selection returns to the first layout, whichever was written. With
// no layouts left, the composed columns stay on screen and printing is disabled.
void Tdvo_veic::carregarRelatorios() {
    cabec_->clear();
    m1_->clear();
    for (const listing_designer::Saved& s : listing_designer::savedLayouts(database()))
        m1_->addItem(s.item());
    updateEnabling();
    if (m1_->count() == 0)
        return;
    m1_->setCurrentRow(0);
    // Six characters are skipped for the number and its separator: "007 - FROTA" gives "FROTA".
    cabec_->setText(m1_->item(0)->text().mid(6).left(80));
    carregarRelatorio(listing_designer::numberOf(m1_->item(0)->text()));
}

// Replaces the whole design with the stored layout: ticks, filters and rows. The rows are added in
// stored order, while the ticks only show which catalogue entries are in use.
void Tdvo_veic::carregarRelatorio(int number) {
    {
        // Without this each tick set below would add or remove a row through
        // campos_totalClickCheck(), on top of the rows added here.
        const QSignalBlocker block(camposTotal_);
        for (int i = 0; i < camposTotal_->count(); ++i)
            camposTotal_->item(i)->setCheckState(Qt::Unchecked);
        camposSelecionados_->clear();
        const listing_designer::Loaded l = listing_designer::load(database(), number, catalogue_);
        const listing_designer::Settings& s = l.settings;
        // When the number yields neither columns nor a name, the filters on screen are left alone
        // and only the columns are emptied.
        if (!l.columns.isEmpty() || !s.name.isEmpty()) {
            cabec_->setText(s.name);
            ord_->button(s.byPlate ? 1 : 0)->setChecked(true);
            final_->setText(s.final);
            im_->setChecked(s.im);
            mu_->setChecked(s.mu);
            ap_->setChecked(s.ap);
            cond_->setCurrentIndex(s.condicao);
            relatorio0_->setCurrentIndex(s.detailLevel);
            car1_->setText(s.car1);
            car2_->setText(s.car2);
            garagem_->setCurrentIndex(s.garagem);
            orientacao_->setCurrentIndex(s.orientacao);
        }
        for (const listing_designer::ListingColumn& c : l.columns) {
            // The index found in the catalogue is used directly on the list, which holds only
            // while both have the same order.
            for (int i = 0; i < catalogue_.size(); ++i)
                if (catalogue_.at(i).field == c.field) {
                    camposTotal_->item(i)->setCheckState(Qt::Checked);
                    break;
                }
            camposSelecionados_->addItem(c.row());
        }
    }
    rebuildOrdem();
}

// Returns the rows as shown, top to bottom. That order is the column order for saving and
// printing, and each text must keep the positions ListingColumn::fromRow() expects.
QStringList Tdvo_veic::layoutRows() const {
    QStringList rows;
    for (int i = 0; i < camposSelecionados_->count(); ++i)
        rows << camposSelecionados_->item(i)->text();
    return rows;
}

// Derives the offered orders from the current columns. The former choice is dropped, so the user
// has to pick an order again after a column is added or removed or a layout is loaded.
void Tdvo_veic::rebuildOrdem() {
    ordem_->clear();
    ordem_->addItems(vehicle_listing::orderItems(layoutRows()));
    // Adding items to an empty combo selects the first one; this takes the selection back.
    ordem_->setCurrentIndex(-1);
    ordemClick();
}

// Ticking an attribute appends its column at the end; unticking removes the first row with the
// same field. A caption or alignment edited in the panel goes with the row, and a new tick starts
// again from the catalogue's values.
void Tdvo_veic::campos_totalClickCheck(QListWidgetItem* item) {
    const int i = camposTotal_->row(item);
    if (i < 0 || i >= catalogue_.size())
        return;
    const listing_designer::Attribute& a = catalogue_.at(i);
    if (item->checkState() == Qt::Unchecked) {
        for (int r = 0; r < camposSelecionados_->count(); ++r)
            if (listing_designer::ListingColumn::fromRow(camposSelecionados_->item(r)->text())
                    .field == a.field) {
                // takeItem() hands the item over to the caller, so it must be deleted here.
                delete camposSelecionados_->takeItem(r);
                break;
            }
    } else {
        camposSelecionados_->addItem(listing_designer::ListingColumn::of(a).row());
    }
    rebuildOrdem();
}

// Switches between composing and editing one column. While the panel is open, the tabs and the
// company choice are disabled, so the row being edited cannot move or vanish.
void Tdvo_veic::editing(bool on) {
    tela2_->setVisible(on);
    if (on) {
        tela2_->adjustSize();
        tela2_->raise();
    }
    // A form may have no company combo, hence the test.
    if (companies())
        companies()->setEnabled(!on);
    paginas_->setEnabled(!on);
    // The button is looked up by object name and used directly, so a child named BitBtn2 must
    // exist.
    findChild<QPushButton*>(QStringLiteral("BitBtn2"))->setEnabled(!on);
    // Comes after setVisible(), because the enabling reason looks at whether the panel is visible.
    updateEnabling();
}

// Opens the panel on the current row. The row number is kept in edited_ for SpeedButton1Click(),
// which writes the result back to it.
void Tdvo_veic::campos_selecionadosDblClick() {
    const int r = camposSelecionados_->currentRow();
    if (r < 0)
        return;
    edited_ = r;
    const QString row = camposSelecionados_->item(r)->text();
    const listing_designer::ListingColumn c = listing_designer::ListingColumn::fromRow(row);
    t1_->setText(row.left(20));
    t2_->setText(row.mid(21, 10));
    const qsizetype type = TypeCodes.indexOf(c.type);
    // An unknown type code shows as an empty box instead of indexing the names with -1.
    t3_->setText(type < 0 ? QString() : TypeNames.at(type));
    t4_->setText(QString::number(c.width));
    t5_->setText(QString::number(c.decimals));
    t6_->setCurrentIndex(int(AlignCodes.indexOf(c.align)));
    editing(true);
}

// Writes the caption and the alignment back into the edited row and closes the panel. Without a
// chosen alignment the row stays as it was.
void Tdvo_veic::SpeedButton1Click() {
    const int a = t6_->currentIndex();
    if (a >= 0 && edited_ >= 0 && edited_ < camposSelecionados_->count()) {
        QListWidgetItem* item = camposSelecionados_->item(edited_);
        // The new text is the caption in 20 characters, the old positions 20 to 44 with field,
        // type and sizes, and the alignment letter at 45. The caption must fill exactly 20, or
        // fromRow() would read the other values from the wrong places.
        item->setText(generic::ajusta_texto(t1_->text(), 20) +
                      item->text().leftJustified(46).mid(20, 25) + AlignCodes.at(a));
    }
    editing(false);
}

// Moves the current row by step, -1 up or 1 down, and does nothing at either end or without a
// selection. Of rows A, B, C, moving A down takes it out, leaving B, C, and inserts it at 1: B, A,
// C.
void Tdvo_veic::voltarClick(int step) {
    const int r = camposSelecionados_->currentRow();
    const int to = r + step;
    if (r < 0 || to < 0 || to >= camposSelecionados_->count())
        return;
    QListWidgetItem* item = camposSelecionados_->takeItem(r);
    camposSelecionados_->insertItem(to, item);
    // The moved row stays current, so repeated clicks carry the same column further.
    camposSelecionados_->setCurrentRow(to);
}

void Tdvo_veic::m1Click() {
    if (QListWidgetItem* item = m1_->currentItem())
        carregarRelatorio(listing_designer::numberOf(item->text()));
}

// Tells whether there is at least one column to store, and informs the user when there is none.
// The settings are written on the column rows, so a layout without columns would leave nothing in
// the table.
bool Tdvo_veic::designed() {
    if (listing_designer::hasColumns(layoutRows()))
        return true;
    dialogs::information(listing_designer::NenhumAtributo, this);
    return false;
}

// Returns the number of the selected layout, read back from the item's text, or nothing after
// telling the user that none is selected.
std::optional<int> Tdvo_veic::chosenLayout() {
    QListWidgetItem* item = m1_->currentItem();
    if (!item) {
        dialogs::information(QStringLiteral("Nenhum relatório selecionado !"), this);
        return std::nullopt;
    }
    return listing_designer::numberOf(item->text());
}

// Common path of the three menu actions: confirm, write, reload. The write function reads the
// widgets only when it runs, after the confirmation, and must do so before carregarRelatorios()
// replaces their contents.
void Tdvo_veic::save(const QString& confirmation, const std::function<void()>& write) {
    if (!dialogs::okCancel(confirmation, this))
        return;
    // A failed save keeps the designer as it is.
    if (db::runHandled(write, this))
        carregarRelatorios();
}

// Stores the design under a new number; the layout selected in the list is neither needed nor
// changed.
void Tdvo_veic::incluir() {
    if (designed())
        save(QStringLiteral("Confirme a inclusão do novo relatório"),
             [this] { listing_designer::include(database(), settings(), layoutRows()); });
}

void Tdvo_veic::alterar() {
    // An empty designer would delete the layout under the name of a change.
    const std::optional<int> n = chosenLayout();
    // The number is captured by value, so the write goes to the layout named in the confirmation.
    if (n && designed())
        save(QStringLiteral("Confirme a alteração do Relatório ") +
                 listing_designer::numberText(*n),
             [this, n] { listing_designer::alter(database(), *n, settings(), layoutRows()); });
}

// Needs only a selected layout; what is composed on screen plays no part.
void Tdvo_veic::excluir() {
    if (const std::optional<int> n = chosenLayout())
        save(QStringLiteral("Confirme a exclusão do Relatório ") + listing_designer::numberText(*n),
             [this, n] { listing_designer::remove(database(), *n); });
}

// The box for the final digit belongs to the first order only. It is hidden for the others and
// when no order is chosen, where the index is -1.
void Tdvo_veic::ordemClick() {
    const bool byFinal = ordem_->currentIndex() == 0;
    final0_->setVisible(byFinal);
    final_->setVisible(byFinal);
}

// Reads the filters as they are on screen, for storing and for printing alike. The choice in
// ordem_ is not part of it, so it is not saved with a layout.
listing_designer::Settings Tdvo_veic::settings() const {
    listing_designer::Settings s;
    s.name = cabec_->text();
    s.byPlate = ord_->checkedId() == 1;
    s.final = final_->text().trimmed();
    s.im = im_->isChecked();
    s.mu = mu_->isChecked();
    s.ap = ap_->isChecked();
    s.condicao = cond_->currentIndex();
    s.detailLevel = relatorio0_->currentIndex();
    s.car1 = car1_->text();
    s.car2 = car2_->text();
    s.garagem = garagem_->currentIndex();
    s.orientacao = orientacao_->currentIndex();
    return s;
}

// Gathers all that a run needs into one value: the stored settings, plus the session, the columns
// and the choices that are not saved. Without a chosen order, orderIndex is -1 and orderItem is
// empty.
vehicle_listing::Params Tdvo_veic::params() const {
    const listing_designer::Settings s = settings();
    vehicle_listing::Params p;
    p.session = session();
    p.rows = layoutRows();
    p.comboio = generic::usa_comboio.str() == QStringLiteral("S");
    p.condicao = s.condicao;
    p.consolidated = consolidated();
    p.car1 = s.car1;
    p.car2 = s.car2;
    p.im = s.im;
    p.mu = s.mu;
    p.ap = s.ap;
    p.byPlate = s.byPlate;
    p.orderIndex = ordem_->currentIndex();
    p.orderItem = ordem_->currentText();
    p.final = s.final;
    p.garagem = s.garagem;
    p.orientacao = s.orientacao;
    p.cabec = s.name;
    p.condensed = impressao()->isChecked();
    return p;
}

// Asks the listing rules whether they refuse the current choices and shows their message. It then
// leads the user to the order combo, whose page must be in front before it can take the focus.
bool Tdvo_veic::ready() {
    if (const std::optional<QString> r = vehicle_listing::refusal(params())) {
        dialogs::information(*r, this);
        paginas_->setCurrentIndex(0);
        ordem_->setFocus();
        return false;
    }
    return true;
}

bool Tdvo_veic::graphicChosen() const {
    return tipoImp()->currentIndex() == 0;
}

// Prints the full sheet for detail level 1 and the column layout otherwise. The level is read from
// the combo because params() does not carry it.
void Tdvo_veic::runGraphic(Output sender) {
    if (!ready())
        return;
    const vehicle_listing::Params p = params();
    graphicOutput(sender,
                  {relatorio0_->currentIndex() == 1 ? vehicle_listing::sheet(database(), p)
                                                    : vehicle_listing::layout(database(), p)});
}

// Writes the text listing from the same parameters as the graphic one. The detail level has no
// influence here.
void Tdvo_veic::runText(Output) {
    if (!ready())
        return;
    const vehicle_listing::Params p = params();
    // Both buttons show the listing in the viewer.
    textOutput(Output::Preview, vehicle_listing::Spool, &vehicle_listing::writeText, p,
               p.condensed);
}

} // namespace reports::registry
