/*
 * Shows the drivers' defect communications of a period in a coloured list and answers them one at
 * a time in a panel laid over it. A change of date, terminal or filter runs dat1Exit, which counts
 * the period, reads the list and hands the rows to FollowUpModel; a header click and the idle
 * timer take the same path. Opening a row reads the communication afresh into answer_, the copy
 * against which saving and undoing check the stored data. On saving, panelAnswer turns the
 * controls into an Answer, which must pass checkAnswer before writeAnswer. The filters and the
 * list stay disabled until the panel closes.
 */
#include "followup/defect_follow_up/dig_acompanhamento.h"

#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "followup/shared/checks.h"
#include "followup/shared/entry_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace followup {

namespace {

// Whole seconds without input before the list is read again. The timer ticks once a second, so the
// refresh comes on the first tick at which 30 or more have passed.
constexpr int SegundosOcioso = 30;

} // namespace

// ---- the list

FollowUpModel::FollowUpModel(const DefectDescriptions& descriptions, QObject* parent)
    : QAbstractTableModel(parent)
    , descriptions_(descriptions) {}

// The reset pair tells the view to drop its indexes and ask for the counts again; replacing rows_
// outside it would leave the view with positions that may no longer exist.
void FollowUpModel::setRows(QList<Communication> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Number and date compare by value, the other columns by the text their cells show, without regard
// to case. As text, "10" comes before "9". The sort is stable, so equal rows keep the order they
// had before the call.
void FollowUpModel::sortBy(int column) {
    const auto menor = [this, column](const Communication& a, const Communication& b) {
        switch (column) {
        case 0:
            return a.CD_NUM < b.CD_NUM;
        case 1:
            return a.CD_DAT < b.CD_DAT;
        default:
            return QString::compare(text(a, column), text(b, column), Qt::CaseInsensitive) < 0;
        }
    };
    beginResetModel();
    std::stable_sort(rows_.begin(), rows_.end(), menor);
    endResetModel();
}

QModelIndex FollowUpModel::index(int row, int column, const QModelIndex& parent) const {
    // The grid asks for every cell: its bounds known here, without asking the model's counts.
    if (parent.isValid() || row < 0 || column < 0 || row >= rows_.size() || column >= Columns)
        return {};
    // The index carries row and column only, with no internal pointer, so it stays meaningful only
    // until the next reset of rows_.
    return createIndex(row, column);
}

// A valid parent means a cell, and cells have no children in a flat table, hence 0 there and in
// columnCount.
int FollowUpModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int FollowUpModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QString FollowUpModel::text(const Communication& c, int column) const {
    switch (column) {
    case 0:
        return numberText(c);
    case 1:
        // The rows come by number, many a day: the day's text is made once.
        if (c.CD_DAT != shownDay_) {
            // The day and its text must change together, or the next row of the same day would
            // show another day's text. Both are mutable because text() is const.
            shownDay_ = c.CD_DAT;
            shownDayText_ = generic::texto_data(c.CD_DAT);
        }
        return shownDayText_;
    case 2:
        return c.shortTime();
    case 3:
        return c.CD_MOT;
    case 4:
        return vehicleText(c);
    // The descriptions belong to the dialog and are held by reference, so what it loads after
    // building the model is seen here.
    case 5:
        return defectsText(c, descriptions_);
    case 6:
        return actionsText(c);
    }
    return {};
}

QVariant FollowUpModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(rows_.at(index.row()), index.column());
    case Qt::ForegroundRole: {
        // The colour alone: the texts are made for the display role.
        const Communication& c = rows_.at(index.row());
        switch (index.column()) {
        case 4:
            return vehicleColorValue(c);
        case 5:
            return defectsColorValue(c);
        case 6:
            return actionsColorValue(c);
        }
        return plainColorValue();
    }
    case Qt::TextAlignmentRole:
        // Columns 5 and 6 hold the long defect and action texts and are aligned left; columns 0 to
        // 4 are centred.
        return int(index.column() >= 5 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    return {};
}

QVariant FollowUpModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QStringList titulos{
        QStringLiteral("REM"),         QStringLiteral("DATA"),
        QStringLiteral("HORA"),        QStringLiteral("MOTORISTA"),
        QStringLiteral("CARRO"),       QStringLiteral("DEFEITOS RELATADOS"),
        QStringLiteral("PROVIDÊNCIAS")};
    // value() returns an empty string for a section beyond the seven titles, so no bounds check is
    // needed.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titulos.value(section);
    return {};
}

// ---- the form

TT_dig_acompanhamento::TT_dig_acompanhamento(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    // The widgets are built first, then connected, and only then is the database read. The idle
    // count and the event filter come last, when the members they use exist.
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Acompanhamento dos Defeitos Relatados"));
    resize(1280, 700);
    auto* layout = new QVBoxLayout(this);
    gb1_ = new QGroupBox(this);
    gb1_->setObjectName(QStringLiteral("gb1"));
    auto* top = new QHBoxLayout(gb1_);
    auto* fields = new QGridLayout;
    dat1_ = dateField(QStringLiteral("dat1"), gb1_, true);
    dat2_ = dateField(QStringLiteral("dat2"), gb1_, true);
    terminal_ = textField(QStringLiteral("terminal"), 3, gb1_);
    addRow(fields, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(fields, 1, QStringLiteral("Data Final:"), {dat2_});
    addRow(fields, 2, QStringLiteral("Terminal/Garagem:"), {terminal_});
    sem_ = new QCheckBox(QStringLiteral("Mostrar Comunicações COM Defeitos Relatados"), gb1_);
    sem_->setObjectName(QStringLiteral("sem"));
    // Agrees with the default of FollowUpFilter::withDefects.
    sem_->setChecked(true);
    fields->addWidget(sem_, 3, 0, 1, 3);
    somente_ = new QComboBox(gb1_);
    somente_->setObjectName(QStringLiteral("somente"));
    // The position of an item is the value of FollowUpFilter::only, which dat1Exit copies from the
    // current index: the third item has index 2, the answered ones. Reordering the items would
    // change what each one selects.
    somente_->addItems(
        {QStringLiteral("<todas as comunicações>"), QStringLiteral("Comunicações NÃO Atendidas"),
         QStringLiteral("Comunicações Atendidas"), QStringLiteral("Comunicações Em Andamento"),
         QStringLiteral("Comunicações Programadas")});
    fields->addWidget(somente_, 4, 0, 1, 3, Qt::AlignLeft);
    // The width of the check box and the list goes to an empty last column, not to the captions.
    fields->setColumnStretch(2, 1);
    top->addLayout(fields);
    acerto_ = new QPushButton(QStringLiteral("Atualizar Status"), gb1_);
    acerto_->setObjectName(QStringLiteral("bt_acerto"));
    // Hiding the button is only for show: bt_acertoClick asks mayRepairStatus again.
    acerto_->setVisible(mayRepairStatus(generic::cod_usuario));
    top->addWidget(acerto_);
    auto* painel = new QGroupBox(gb1_);
    painel->setObjectName(QStringLiteral("contadores"));
    auto* pc = new QGridLayout(painel);
    const QStringList titulos{QStringLiteral("SEM DEFEITO"), QStringLiteral("EXECUTANDO..."),
                              QStringLiteral("ATENDIDO"), QStringLiteral("NÃO ATENDIDO"),
                              QStringLiteral("TOTAL")};
    const QList<QColor> colors{Qt::blue, QColor(0, 128, 0), Qt::blue, Qt::red, Qt::black};
    // Spans columns 1 to 3, the counters in progress, answered and not answered, and leaves out
    // the one without defects and the total.
    pc->addWidget(new QLabel(QStringLiteral("COM DEFEITO"), painel), 0, 1, 1, 3, Qt::AlignCenter);
    // Titles, colours and labels share one order, which the values written by dat1Exit must
    // follow.
    for (int i = 0; i < 5; ++i) {
        pc->addWidget(new QLabel(titulos.at(i), painel), 1, i, Qt::AlignCenter);
        contadores_[i] = new QLabel(QStringLiteral("0"), painel);
        contadores_[i]->setObjectName(QStringLiteral("def%1").arg(i + 1));
        // name() gives the colour in the form a style sheet takes: QColor(0, 128, 0) becomes
        // "#008000".
        contadores_[i]->setStyleSheet(
            QStringLiteral("font-weight: bold; color: %1").arg(colors.at(i).name()));
        pc->addWidget(contadores_[i], 2, i, Qt::AlignCenter);
    }
    top->addWidget(painel);
    layout->addWidget(gb1_);

    model_ = new FollowUpModel(descriptions_, this);
    consulta2_ = new QTableView(this);
    consulta2_->setObjectName(QStringLiteral("consulta2"));
    consulta2_->setModel(model_);
    consulta2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    consulta2_->setSelectionBehavior(QAbstractItemView::SelectRows);
    consulta2_->setWordWrap(true);
    // One fixed height for every row, with room for several wrapped lines; a longer text does not
    // make its row grow.
    consulta2_->verticalHeader()->setDefaultSectionSize(75);
    consulta2_->verticalHeader()->hide();
    // One width per model column, in the same order. They add up to 1243 of the dialog's initial
    // 1280 pixels.
    const int larguras[] = {82, 81, 62, 79, 103, 448, 388};
    for (int i = 0; i < 7; ++i)
        consulta2_->setColumnWidth(i, larguras[i]);
    layout->addWidget(consulta2_);
    auto* barra = new QStatusBar(this);
    status_ = new QLabel(barra);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    barra->addWidget(status_);
    layout->addWidget(barra);

    // Only configured here. dat1Exit starts it once both dates are valid and stops it otherwise.
    tempo_ociosidade_ = new QTimer(this);
    tempo_ociosidade_->setObjectName(QStringLiteral("tempo_ociosidade"));
    tempo_ociosidade_->setInterval(1000);

    // ---- the panel "PROVIDÊNCIAS"
    dig_ = new QGroupBox(QStringLiteral("PROVIDÊNCIAS"), this);
    dig_->setObjectName(QStringLiteral("dig"));
    // The panel is a child of the dialog but is in no layout, so it floats over the list. It has
    // to paint its own background, or the widgets beneath would show through.
    dig_->setAutoFillBackground(true);
    auto* pd = new QVBoxLayout(dig_);
    num2_ = new QLabel(dig_);
    num2_->setObjectName(QStringLiteral("num2"));
    num2_->hide();
    auto* fechaX = new QPushButton(QStringLiteral("X"), dig_);
    fechaX->setObjectName(QStringLiteral("Label6"));
    fechaX->setFlat(true);
    pd->addWidget(fechaX, 0, Qt::AlignRight);
    telas_ = new QTabWidget(dig_);
    telas_->setObjectName(QStringLiteral("telas"));
    const QStringList letras{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d")};
    const QStringList states{QStringLiteral("Em Andamento"), QStringLiteral("Solucionado"),
                             QStringLiteral("Improcedente"), QStringLiteral("Programado")};
    for (int n = 0; n < 4; ++n) {
        auto* pag = new QWidget;
        pag->setObjectName(QStringLiteral("pag%1").arg(n + 1));
        auto* pl = new QGridLayout(pag);
        PageControls& p = paginas_[n];
        // The first page's fields have no suffix and the others count from 2: "os_dat", "os_dat2",
        // "os_dat3", "os_dat4".
        const QString sufixo = n == 0 ? QString() : QString::number(n + 1);
        // One parent for the situation and order boxes, so that a single setVisible hides both
        // when the defects are not detailed.
        auto* groups = new QWidget(pag);
        auto* gl = new QHBoxLayout(groups);
        auto* situacao = new QGroupBox(
            n == 0 ? QStringLiteral(" Situação ") : QStringLiteral(" Natureza "), groups);
        auto* sl = new QVBoxLayout(situacao);
        auto* buttons = new QButtonGroup(pag);
        // k is also the position of the state's letter in "A", "P", "I", "R", used both to fill
        // the panel and to read it back. Button 3, "Programado", stands for "R".
        for (int k = 0; k < 4; ++k) {
            p.sta[k] = new QRadioButton(states.at(k), situacao);
            p.sta[k]->setObjectName(QStringLiteral("st") + letras.at(n) + QString::number(k));
            p.sta[k]->setEnabled(k == 3); // only "Programado" is the user's choice
            buttons->addButton(p.sta[k], k);
            sl->addWidget(p.sta[k]);
        }
        gl->addWidget(situacao);
        auto* os = new QGroupBox(groups);
        auto* ol = new QGridLayout(os);
        p.date = dateField(QStringLiteral("os_dat") + sufixo, os, true);
        p.number = intCodeField(QStringLiteral("os_num") + (n == 0 ? QString() : sufixo), 7, os);
        addRow(ol, 0, QStringLiteral("Data:"), {p.date});
        addRow(ol, 1, QStringLiteral("O/S Nº"), {p.number});
        gl->addWidget(os);
        p.groups = groups;
        pl->addWidget(groups, 0, 0, 1, 2);
        auto* defeito = new QGroupBox(pag);
        auto* dl = new QGridLayout(defeito);
        const auto rotulo = [defeito](const QString& name) {
            auto* l = new QLabel(defeito);
            l->setObjectName(name);
            return l;
        };
        p.def = rotulo(QStringLiteral("ndef%1").arg(n + 1));
        p.des = rotulo(QStringLiteral("ndes%1").arg(n + 1));
        p.com = rotulo(QStringLiteral("ncom%1").arg(n + 1));
        p.liv = rotulo(QStringLiteral("nliv%1").arg(n + 1));
        addRow(dl, 0, QStringLiteral("Defeito:"), {p.def, p.des});
        addRow(dl, 1, QStringLiteral("Complemento:"), {p.com});
        addRow(dl, 2, QStringLiteral("Livre"), {p.liv});
        pl->addWidget(defeito, 1, 0, 1, 2);
        // The title stays empty until a communication is opened, when it becomes the defect's
        // code.
        telas_->addTab(pag, QString());
    }
    pd->addWidget(telas_);
    auto* bl = new QHBoxLayout;
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), dig_);
    gravar->setObjectName(QStringLiteral("Fechar"));
    auto* reimprimir = new QPushButton(QStringLiteral("Re-Imprimir"), dig_);
    reimprimir->setObjectName(QStringLiteral("Impressao"));
    auto* desfazer = new QPushButton(QStringLiteral("Desfazer"), dig_);
    desfazer->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton* b : {gravar, reimprimir, desfazer}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the panel
        // could press one of these.
        b->setAutoDefault(false);
        bl->addWidget(b);
    }
    pd->addLayout(bl);
    // With no layout to size the panel, this is the size centrePanel works with.
    dig_->resize(620, 420);
    dig_->hide();

    // These connections come after the widgets have their starting values. Filling an empty combo
    // box moves its index from -1 to 0 and emits currentIndexChanged, which would already run
    // dat1Exit.
    for (TDataEdit* e : {dat1_, dat2_})
        connect(e, &EditControl::exited, this, db::handled(this, [this] { dat1Exit(); }));
    connect(terminal_, &QLineEdit::editingFinished, this,
            db::handled(this, [this] { dat1Exit(); }));
    connect(sem_, &QCheckBox::clicked, this, db::handled(this, [this] { dat1Exit(); }));
    connect(somente_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            db::handled(this, [this] { dat1Exit(); }));
    connect(consulta2_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { db::runHandled([this, c] { consulta2ClickCell(c); }, this); });
    keyboardrules::setAnswersEnter(consulta2_);
    connect(consulta2_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        db::runHandled([this, i] { consulta2DblClickCell(i.row()); }, this);
    });
    connect(tempo_ociosidade_, &QTimer::timeout, this,
            db::handled(this, [this] { tempo_ociosidadeTimer(); }));
    connect(acerto_, &QPushButton::clicked, this, db::handled(this, [this] { bt_acertoClick(); }));
    // The panel's answer is the record loaded: the communication opened from the list.
    typed().keysShownBy([this] { return QStringList{QString::number(answer_.c.CD_NUM)}; });
    typed().setRecordName(QStringLiteral("a comunicação consultada"));
    typed().actsOnLoaded(gravar, KeyAction::Alteration,
                         db::handled(this, [this] { FecharClick(); }));
    typed().actsOnLoaded(desfazer, KeyAction::Alteration,
                         db::handled(this, [this] { BitBtn1Click(); }));
    connect(fechaX, &QPushButton::clicked, this, [this] { Label6Click(); });
    keyboardrules::setPanelClose(dig_, fechaX);
    // The period and filters only choose the list.
    typed().addChoices({gb1_});

    db::runHandled(
        [this] {
            descriptions_.load(db_);
            // Read once for the life of the dialog. Opening, checking, writing and undoing an
            // answer all receive this same value, so they agree on whether the detail rows count.
            detailed_ = detailsDefects(db_, generic::cod_empresa);
            // Starts at 1 because the first page keeps its situation, date and order number in
            // either case. Without details, the other three show only their defect.
            for (int n = 1; n < 4; ++n)
                paginas_[n].groups->setVisible(detailed_);
        },
        this);
    // A null QDateTime makes secsTo return 0, so without this start the idle time would never
    // reach the limit until the first key or mouse event.
    lastInput_ = Clock::now();
    // Installed on the application because input in any of its windows counts as activity, not
    // just input in this dialog.
    qApp->installEventFilter(this);
}

// Undoes the constructor's installEventFilter before the members are destroyed, so no later event
// reaches a form being torn down.
TT_dig_acompanhamento::~TT_dig_acompanhamento() {
    qApp->removeEventFilter(this);
}

// Any key or mouse input on the workstation restarts the idle count. Enter on a row of the list
// opens its answer, as a double click does.
bool TT_dig_acompanhamento::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        lastInput_ = Clock::now();
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad arrives with KeypadModifier, which is masked out so that it counts
        // as plain Enter. Ctrl+Enter or Shift+Enter does not open the answer.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (watched == consulta2_ && enter && consulta2_->currentIndex().isValid()) {
            const int row = consulta2_->currentIndex().row();
            db::runHandled([this, row] { consulta2DblClickCell(row); }, this);
            // The key press ends here; passed on, it could also act on the table or on a default
            // button of the dialog.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        lastInput_ = Clock::now();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Empties the list before anything else, so it shows no rows while either date is missing, nor old
// rows if a query throws. With both dates valid, the filter is filled again from the controls;
// only its order is kept from the last header click.
void TT_dig_acompanhamento::dat1Exit() {
    model_->setRows({});
    const QDate d1 = dateOf(dat1_), d2 = dateOf(dat2_);
    const bool periodo = d1.isValid() && d2.isValid();
    if (periodo) {
        filter_.from = d1;
        filter_.to = d2;
        filter_.terminal = terminal_->text();
        filter_.withDefects = sem_->isChecked();
        filter_.only = somente_->currentIndex();
        // The counters first: they tell how many rows the list may hold.
        const Counters c = countCommunications(db_, generic::cod_empresa, d1, d2);
        model_->setRows(Montar_Lista(db_, generic::cod_empresa, filter_, expectedRows(c, filter_)));
        // In the order of the labels built in the constructor. With 10 without defect, 2 in
        // progress, 5 answered and 3 not answered, the last label shows 20; Counters::all is not
        // used here.
        const qint64 values[] = {c.noDefect, c.inProgress, c.answered, c.notAnswered, c.total()};
        for (int i = 0; i < 5; ++i)
            contadores_[i]->setText(QString::number(values[i]));
    }
    // Without a whole period there is nothing to refresh, so the idle check stops too. Starting a
    // timer that already runs merely begins its second anew.
    if (periodo)
        tempo_ociosidade_->start();
    else
        tempo_ociosidade_->stop();
}

void TT_dig_acompanhamento::consulta2ClickCell(int column) {
    if (column < 0 || column > 6)
        return;
    // The order goes into the filter first because dat1Exit passes it to Montar_Lista, and it
    // stays there for later refreshes. The model then sorts the rows just read by what the column
    // shows.
    filter_.order = column;
    dat1Exit();
    model_->sortBy(column);
}

// Runs every second but reads the list only after enough idle time. Setting lastInput_ afterwards
// makes the next refresh wait another 30 seconds instead of coming on the next tick. It also runs
// while the panel is open, which does not disturb the answer: the panel works on answer_, not on
// the model's rows.
void TT_dig_acompanhamento::tempo_ociosidadeTimer() {
    if (lastInput_.secsTo(Clock::now()) < SegundosOcioso)
        return;
    dat1Exit();
    lastInput_ = Clock::now();
    status_->setText(QStringLiteral("Ult atulização: ") +
                     Clock::now().time().toString(QStringLiteral("hh:mm:ss")));
}

void TT_dig_acompanhamento::bt_acertoClick() {
    if (!mayRepairStatus(generic::cod_usuario))
        return;
    // The period comes from the date fields as they are now, not from filter_. The other filters
    // do not narrow the repair.
    const QDate d1 = dateOf(dat1_), d2 = dateOf(dat2_);
    if (!d1.isValid() || !d2.isValid())
        return;
    repairStatus(db_, generic::cod_empresa, d1, d2);
    dialogs::information(QStringLiteral("Fim da Atualização de Status"), this);
}

// ---- the panel

void TT_dig_acompanhamento::consulta2DblClickCell(int row) {
    // The number is taken from the model's present rows, so a row outside them opens nothing.
    if (row < 0 || row >= model_->rows().size())
        return;
    telas_->setCurrentIndex(0);
    const std::optional<Answer> r =
        openAnswer(db_, generic::cod_empresa, model_->rows().at(row).CD_NUM, detailed_);
    // Nothing to answer: the communication is gone or reported no defect. The panel stays closed
    // and answer_ is left as it was.
    if (!r)
        return;
    // The state as loaded, which writeAnswer and undoAnswer compare with the database. It must not
    // take on what is typed; panelAnswer works on a copy for that reason.
    answer_ = *r;
    num2_->setText(QString::number(r->c.CD_NUM));
    for (int n = 0; n < 4; ++n) {
        const AnswerPage& p = r->pages[n];
        PageControls& w = paginas_[n];
        for (QRadioButton* b : w.sta) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        // The letter's position is the button's index: "I" gives 2, "Improcedente". An empty
        // letter gives -1, and the next step is passed over.
        const int checked = QStringList{"A", "P", "I", "R"}.indexOf(p.letter);
        if (checked >= 0)
            w.sta[checked]->setChecked(true);
        w.date->setText(p.date.isValid() ? dateText(p.date) : QString());
        w.number->setValue(int(p.number));
        telas_->setTabText(n, p.code);
        w.def->setText(p.code);
        w.des->setText(descriptions_.description(p.code));
        w.com->setText(p.complement);
        w.liv->setText(r->c.CD_TEXTO[n]);
        // A page without a defect code cannot be selected: with two defects reported, the third
        // and fourth tabs are disabled.
        telas_->setTabEnabled(n, !p.code.trimmed().isEmpty());
    }
    centrePanel();
    dig_->show();
    dig_->raise();
    // Keeps the user from changing the filters or opening another row under an open panel;
    // closePanel enables both again.
    gb1_->setEnabled(false);
    consulta2_->setEnabled(false);
    // "Programado" is the only one of the four states the user can choose, so the focus starts
    // there.
    paginas_[0].sta[3]->setFocus();
    // Called last, when the controls already hold the record.
    typed().recordShown();
}

void TT_dig_acompanhamento::centrePanel() {
    // Centres the panel with 20 pixels taken off each dimension first. At 1280 x 700, a panel of
    // 620 x 420 goes to (1280 - 620 - 20) / 2 = 320 and (700 - 420 - 20) / 2 = 130. Dividing by
    // 2.0 leaves the halves for qRound to round.
    dig_->move(qRound((width() - dig_->width() - 20) / 2.0),
               qRound((height() - dig_->height() - 20) / 2.0));
}

// No layout moves the panel, so it has to be centred again at each change of size.
void TT_dig_acompanhamento::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    centrePanel();
}

Answer TT_dig_acompanhamento::panelAnswer() const {
    // Starting from the loaded answer keeps the communication, codes and complements unchanged.
    // Only letter, date and number are taken from the controls of each page.
    Answer r = answer_;
    static const QStringList letras{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("I"),
                                    QStringLiteral("R")};
    for (int n = 0; n < 4; ++n) {
        AnswerPage& p = r.pages[n];
        const PageControls& w = paginas_[n];
        // Cleared first, so a page with no button checked gives an empty letter and not the loaded
        // one.
        p.letter.clear();
        for (int k = 0; k < 4; ++k)
            if (w.sta[k]->isChecked())
                p.letter = letras.at(k);
        p.date = dateOf(w.date);
        p.number = w.number->value();
    }
    return r;
}

void TT_dig_acompanhamento::FecharClick() {
    const Answer r = panelAnswer();
    if (const std::optional<Refusal> recusa = checkAnswer(r, detailed_)) {
        // The page is brought to the front first, since a field on a hidden page cannot take the
        // focus. The panel stays open with everything typed, and a refusal without a field just
        // shows its page.
        telas_->setCurrentIndex(recusa->tab);
        dialogs::warning(recusa->message, this);
        const PageControls& w = paginas_[recusa->tab];
        if (recusa->field == u"data")
            w.date->setFocus();
        else if (recusa->field == u"numero")
            w.number->setFocus();
        return;
    }
    // Takes both the answer as loaded and the answer as typed: the first tells whether the record
    // changed meanwhile, the second is what gets stored. A refusal is shown, and the panel closes
    // in either case; opening the row again reads the stored state.
    if (const std::optional<Refusal> refused =
            writeAnswer(db_, answer_, r, detailed_, generic::cod_usuario))
        dialogs::warning(refused->message, this);
    closePanel();
}

// Works from the loaded answer and the tab in front, whose detail row is undone along with the
// communication. What was typed in the controls is not read, and checkAnswer is not involved.
void TT_dig_acompanhamento::BitBtn1Click() {
    if (const std::optional<Refusal> refused =
            undoAnswer(db_, answer_, telas_->currentIndex(), detailed_, generic::cod_usuario))
        dialogs::warning(refused->message, this);
    closePanel();
}

void TT_dig_acompanhamento::Label6Click() {
    // The guard is asked before the panel closes; when it answers no, the panel stays as it is.
    if (typed().mayLose())
        closePanel();
}

// Common end of saving, undoing and closing with the X. The list is not read again here, so its
// rows stay as they were until the next dat1Exit.
void TT_dig_acompanhamento::closePanel() {
    dig_->hide();
    gb1_->setEnabled(true);
    consulta2_->setEnabled(true);
    typed().cleared();
}

} // namespace followup
