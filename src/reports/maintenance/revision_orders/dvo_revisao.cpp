/*
 * Serves three outputs from one tabbed form: the revisions due, the work orders and the pending
 * services. runText() picks the output by the tab in front. The parameter methods copy the
 * widgets' state into plain structures for the writers and layouts. For sectorised orders, the
 * service, vehicle and mechanic are checked as their fields are left and gathered in a grid.
 * printOrders() stores those rows before it lays the orders out. The grids are the only place the
 * typed rows are kept, and they are read back by column number.
 */
#include "reports/maintenance/revision_orders/dvo_revisao.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "maintenance/service_requests/service_request.h"
#include "maintenance/shared/work_order.h"
#include "printing/text_report.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports::maintenance {

namespace {

QRadioButton* radio(const QString& name, const QString& caption, QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

// A code field with its caption on the left, at (row, column) of the grid.
template <class E>
E* codeField(QGridLayout* grid, E* e, const QString& name, const QString& caption, int length,
             int row, int column) {
    e->setObjectName(name);
    e->setMaxLength(length);
    // Caption and field take two neighbouring columns, so a second pair on the same row starts two
    // further on: v1 is placed at column 0 and fills 0 and 1, v2 at column 2 fills 2 and 3.
    grid->addWidget(new QLabel(caption, e->parentWidget()), row, column);
    grid->addWidget(e, row, column + 1);
    return e;
}

// The entry grids: a row is in use when its first cell holds text.
QTableWidget* entryGrid(const QString& name, const QStringList& titles, int rows, QWidget* parent) {
    auto* t = new QTableWidget(rows, int(titles.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(titles);
    // With editing off, cells change only through putRow(), takeBack() and the clearing in
    // lancaDblClick(). That keeps the rows in use together at the top, which the test of row 0 for
    // an empty grid relies on.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    // Tall enough for the heading and every initial row without scrolling; the 4 is slack on top
    // of their heights.
    t->setMinimumHeight(t->horizontalHeader()->sizeHint().height() +
                        rows * t->verticalHeader()->defaultSectionSize() + 4);
    return t;
}

// A cell that was never filled has no item in a QTableWidget, so a null item reads as empty text.
QString cell(const QTableWidget* t, int row, int column) {
    const QTableWidgetItem* i = t->item(row, column);
    return i ? i->text() : QString();
}

// Out-of-range rows count as not in use. Callers depend on it: currentRow() gives -1 when no row
// is current, and the scan in putRow() runs up to rowCount().
bool inUse(const QTableWidget* t, int row) {
    return row >= 0 && row < t->rowCount() && !cell(t, row, 0).isEmpty();
}

// Writes the texts into the first row not in use (one more when all are) and selects it.
void putRow(QTableWidget* t, const QStringList& texts) {
    // With rows 0 and 1 of 6 in use the scan stops at 2. With all 6 in use it stops at 6, which
    // equals rowCount(), and a seventh row is inserted there.
    int row = 0;
    while (inUse(t, row))
        ++row;
    if (row >= t->rowCount())
        t->insertRow(row);
    // The table owns the items and deletes one that setItem() replaces, so nothing is freed here.
    for (int c = 0; c < texts.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(texts.at(c)));
    t->selectRow(row);
}

// Puts a row in use back into its fields for correction and takes it out of the grid (the rows
// below move up, an empty row keeps the count); false when the row is not in use.
bool takeBack(QTableWidget* t, int row, const QList<std::pair<TTextEdit*, int>>& fields,
              QWidget* focus) {
    if (!inUse(t, row))
        return false;
    // The fields must be filled before the row is removed, since the removal destroys the texts
    // being read.
    for (const auto& [edit, column] : fields)
        edit->setText(cell(t, row, column).trimmed());
    // Taking back row 1 of three in use, in a grid of 6, moves row 2 up to 1; the empty row added
    // at the end brings the count back to 6 and leaves no gap between used rows.
    t->removeRow(row);
    t->insertRow(t->rowCount());
    focus->setFocus();
    return true;
}

} // namespace

// Builds the pages first, then the fields of the first and third, and leaves the second to
// buildTela2(). The enabling rule and the event filter come after that call because both use
// dat1_, which is created there.
Tdvo_revisao::Tdvo_revisao(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Relatório de O/S de Revisão"), db, parent) {
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    body()->insertWidget(0, paginas_);
    // The group boxes are built by the base into body() and moved onto the pages.
    const auto page = [this](QWidget*& w, const QString& name, const QString& caption) {
        // The reference sets the page member itself, and the vertical layout given here is what
        // onPage() adds its boxes to. Each page must therefore exist before its first onPage()
        // call.
        w = new QWidget(paginas_);
        w->setObjectName(name);
        w->setLayout(new QVBoxLayout);
        paginas_->addTab(w, caption);
    };
    // group() has already put the box into body(), so it is taken out there before the page's
    // layout receives it. The grid comes back through g, and the fields that follow go into it.
    const auto onPage = [this](QWidget* w, const QString& title, QGridLayout** g) {
        QGroupBox* box = group(title, g);
        body()->removeWidget(box);
        w->layout()->addWidget(box);
        return box;
    };
    page(tela1_, QStringLiteral("Tela1"), QStringLiteral("Gerar O/S"));
    page(tela2_, QStringLiteral("Tela2"), QStringLiteral("Formulário de O/S"));
    page(tela3_, QStringLiteral("Tela3"), QStringLiteral("Serviços Pendentes"));

    QGridLayout* g = nullptr;
    onPage(tela1_, QStringLiteral(" Competência "), &g);
    dat_ = dateField(g, 0, QStringLiteral("dat"), QStringLiteral("Data:"));
    gerOs_ = checkBox(QStringLiteral("ger_os"), QStringLiteral("Gravar como Pendente"));
    tela1_->layout()->addWidget(gerOs_);

    onPage(tela1_, QStringLiteral(" Margem de Segurança "), &g);
    margem1_ = radio(QStringLiteral("margem1"), QStringLiteral("Km"), this);
    margem2_ = radio(QStringLiteral("margem2"), QStringLiteral("Percentual"), this);
    margem1_->setChecked(true);
    int row = 0;
    // Each pair is a radio button with the address of the member that receives its field, so one
    // pass creates the km field on row 0 and the percentage field on row 1.
    for (auto [button, edit, name, length] : {std::tuple{margem1_, &margem11_, "margem11", 8},
                                              std::tuple{margem2_, &margem12_, "margem12", 4}}) {
        auto* e = new TCurrencyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setMaxLength(length);
        e->setValue(Fixed());
        *edit = e;
        g->addWidget(button, row, 0);
        g->addWidget(e, row++, 1);
        connect(button, &QRadioButton::clicked, this, &Tdvo_revisao::margemClick);
    }
    // Km starts checked, and setChecked() does not emit clicked, so margemClick() has not run and
    // the percentage field is disabled by hand to match.
    margem12_->setEnabled(false);

    onPage(tela1_, QStringLiteral(" Ordem "), &g);
    ordem1_ = radio(QStringLiteral("ordem1"), QStringLiteral("Por Veiculo"), this);
    ordem2_ = radio(QStringLiteral("ordem2"), QStringLiteral("Por Serviço"), this);
    ordem1_->setChecked(true);
    g->addWidget(ordem1_, 0, 0);
    g->addWidget(ordem2_, 1, 0);
    // The group boxes are exclusive per parent; the two pairs share one.
    auto* ordens = new QButtonGroup(this);
    ordens->addButton(ordem1_);
    ordens->addButton(ordem2_);
    auto* margens = new QButtonGroup(this);
    margens->addButton(margem1_);
    margens->addButton(margem2_);

    onPage(tela3_, QStringLiteral(" Competência "), &g);
    p1_ = dateField(g, 0, QStringLiteral("p1"), QStringLiteral("Data Inicial:"));
    p2_ = dateField(g, 1, QStringLiteral("p2"), QStringLiteral("Data Final:"));
    onPage(tela3_, QString(), &g);
    // The ids 0 and 1 are the meaning of the choice: pendingParams() takes id 1 as the order by
    // service.
    o1_ = new QButtonGroup(this);
    for (int i : {0, 1}) {
        QRadioButton* r =
            radio(QStringLiteral("o1_%1").arg(i),
                  i == 0 ? QStringLiteral("Por Veículo") : QStringLiteral("Por Serviço"), this);
        r->setChecked(i == 0);
        o1_->addButton(r, i);
        g->addWidget(r, i, 0);
    }
    // g is captured by reference, so the fields go into the box opened last. Its rows 0 and 1 hold
    // the radio buttons, hence the vehicles on row 2 and the services on row 3.
    const auto code = [&](auto* e, const QString& name, const QString& caption, int length, int r,
                          int column) { return codeField(g, e, name, caption, length, r, column); };
    v1_ = code(new QLineEdit(this), QStringLiteral("v1"), QStringLiteral("Veículo Inicial:"), 8, 2,
               0);
    v2_ =
        code(new QLineEdit(this), QStringLiteral("v2"), QStringLiteral("Veículo Final:"), 8, 2, 2);
    s1_ = code(new TTextEdit(this), QStringLiteral("s1"), QStringLiteral("Serviço Inicial:"), 3, 3,
               0);
    s2_ =
        code(new TTextEdit(this), QStringLiteral("s2"), QStringLiteral("Serviço Final:"), 3, 3, 2);
    // The edit is captured by value, since the loop variable is gone by the time the signal
    // arrives.
    for (QLineEdit* e : {v1_, v2_})
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(registry::padVehicleCode(e->text())); });

    // Has to run before the rule below is installed, which reads dat1_ as well as dat_.
    buildTela2();

    // The lists are text; the work orders have layouts of their own.
    tipoImp()->setEnabled(false);
    // The buttons wait for the first date in `dat` (or in `dat1`, for the work orders); nothing
    // disables them again.
    setEnabling([this] {
        datTyped_ = datTyped_ || dat_->date().isValid() || dat1_->date().isValid();
        return datTyped_;
    });
    setFirstField(dat_);
    finishLayout();
    // Enter in `dat1` of a sectorised set goes to the service field (after the common Enter).
    dat1_->installEventFilter(this);
}

// Builds the work order page: layout, kind and bounds at the top, then an inner tab widget with
// the sectorised entries and the observations. The closing tipoClick() brings the visible parts in
// line with the kind checked at the start.
void Tdvo_revisao::buildTela2() {
    const auto onPage = [this](const QString& title, QGridLayout** g) {
        QGroupBox* box = group(title, g);
        body()->removeWidget(box);
        tela2_->layout()->addWidget(box);
        return box;
    };
    QGridLayout* g = nullptr;
    onPage(QStringLiteral(" Layout "), &g);
    lay1_ = radio(QStringLiteral("lay1"), QStringLiteral("Layout 1"), this);
    lay2_ = radio(QStringLiteral("lay2"), QStringLiteral("Layout 2 - Agrupamento"), this);
    lay3_ = radio(QStringLiteral("lay3"), QStringLiteral("Layout 3"), this);
    lay1_->setChecked(true);
    g->addWidget(lay1_, 0, 0);
    g->addWidget(lay2_, 0, 1);
    g->addWidget(lay3_, 0, 2);
    onPage(QStringLiteral(" Tipo "), &g);
    tipo1_ = radio(QStringLiteral("tipo1"), QStringLiteral("Revisões Geradas"), this);
    tipo2_ = radio(QStringLiteral("tipo2"), QStringLiteral("Revisões Setorizadas"), this);
    tipo1_->setChecked(true);
    g->addWidget(tipo1_, 0, 0);
    g->addWidget(tipo2_, 0, 1);
    for (QRadioButton* r : {tipo1_, tipo2_})
        connect(r, &QRadioButton::clicked, this, &Tdvo_revisao::tipoClick);

    onPage(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    // The caption of dat2_, fetched from the grid because dateField() returns only the field.
    // tipoClick() hides the two together; otherwise the caption would stay behind alone.
    d2_ = g->itemAtPosition(1, 0)->widget();
    d2_->setObjectName(QStringLiteral("d2"));
    const auto code = [&](auto* e, const QString& name, const QString& caption, int length, int r,
                          int column) { return codeField(g, e, name, caption, length, r, column); };
    ve1_ = code(new QLineEdit(this), QStringLiteral("ve1"), QStringLiteral("Veículo Inicial:"), 8,
                0, 2);
    ve2_ =
        code(new QLineEdit(this), QStringLiteral("ve2"), QStringLiteral("Veículo Final:"), 8, 1, 2);
    se1_ = code(new TTextEdit(this), QStringLiteral("se1"), QStringLiteral("Serviço Inicial:"), 3,
                0, 4);
    se2_ =
        code(new TTextEdit(this), QStringLiteral("se2"), QStringLiteral("Serviço Final:"), 3, 1, 4);
    // These bounds get the same normalisation as the vehicle of an entry, which takes the company
    // name into account; the bounds of the pending services are only padded.
    for (QLineEdit* e : {ve1_, ve2_})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            e->setText(registry::normaliseVehicleCode(e->text(), generic::nome_empresa));
        });

    pg2_ = new QTabWidget(this);
    pg2_->setObjectName(QStringLiteral("pg2"));
    tela2_->layout()->addWidget(pg2_);
    auto* pgA = new QWidget(pg2_);
    pgA->setObjectName(QStringLiteral("pg_a"));
    auto* pgB = new QWidget(pg2_);
    pgB->setObjectName(QStringLiteral("pg_b"));
    pg2_->addTab(pgA, QStringLiteral("Revisões Setorizadas"));
    pg2_->addTab(pgB, QStringLiteral("Observações"));

    auto* a = new QGridLayout(pgA);
    // Creates an entry field on row 0 of the given grid and stores it in the member passed by
    // reference. The caption goes into the given column and the field into the next, so the three
    // of the first grid start at 0, 2 and 4.
    const auto entry = [&](TTextEdit*& e, const QString& name, const QString& caption, int length,
                           int tag, QGridLayout* grid, int column) {
        e = new TTextEdit(this);
        e->setObjectName(name);
        e->setTag(tag);
        e->setMaxLength(length);
        grid->addWidget(new QLabel(caption, this), 0, column);
        grid->addWidget(e, 0, column + 1);
    };
    entry(ser_, QStringLiteral("ser"), QStringLiteral("Serviço:"), 3, 0, a, 0);
    // A fleet number is free text; its normalisation pads it.
    entry(car_, QStringLiteral("car"), QStringLiteral("Veículo:"), 0, 1, a, 2);
    // The qualified call reaches QLineEdit's own limit, after entry() passed 0 as the length.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    entry(exe_, QStringLiteral("exe"), QStringLiteral("Mecânico:"), 6, 0, a, 4);
    // checkBox() leaves the new box in body(), so it is removed there before it joins the entry
    // row.
    graPen_ = checkBox(QStringLiteral("gra_pen"), QStringLiteral("Gravar como Pendente"));
    body()->removeWidget(graPen_);
    a->addWidget(graPen_, 0, 6);
    // The column order is fixed by its readers: lancaDblClick() and entries() take 1, 2 and 3 as
    // service, vehicle and mechanic, and ser2Exit() takes 0 as the company. Moving a column means
    // changing all of them.
    lanca_ = entryGrid(QStringLiteral("Lanca"),
                       {QStringLiteral("EMP"), QStringLiteral("SERVIÇO"), QStringLiteral("VEÍCULO"),
                        QStringLiteral("MECÂNICO")},
                       6, this);
    a->addWidget(lanca_, 1, 0, 1, 7);
    gb0_ = new QGroupBox(QStringLiteral("Complementares "), this);
    gb0_->setObjectName(QStringLiteral("gb0"));
    auto* c = new QGridLayout(gb0_);
    entry(ser2_, QStringLiteral("ser2"), QStringLiteral("Serviço:"), 3, 0, c, 0);
    // The seven columns follow the order in which ser2Exit() writes a ComplementaryService and
    // selection() rebuilds it; only column 1 returns to a field on a double click.
    lanca2_ = entryGrid(QStringLiteral("Lanca2"),
                        {QStringLiteral("EMP"), QStringLiteral("SER"), QStringLiteral("SET"),
                         QStringLiteral("DESCRIÇÃO"), QStringLiteral("TIP"), QStringLiteral("NIV"),
                         QStringLiteral("OMI")},
                        7, this);
    c->addWidget(lanca2_, 1, 0, 1, 3);
    a->addWidget(gb0_, 2, 0, 1, 7);
    // Hidden until the first entry is in the grid, because a complementary service is looked up
    // under the company of an entry's row.
    gb0_->hide();

    auto* b = new QGridLayout(pgB);
    for (int i = 1; i <= 3; ++i) {
        auto* o = new QLineEdit(this);
        o->setObjectName(QStringLiteral("obs%1").arg(i));
        o->setMaxLength(120);
        b->addWidget(o, i - 1, 0);
        obs_ << o;
    }

    // The exit handlers all read the database and can throw, and Qt does not support exceptions
    // leaving a slot, so each one runs inside db::runHandled.
    const auto onExit = [this](EditControl* e, void (Tdvo_revisao::*handler)()) {
        connect(e, &EditControl::exited, this,
                [this, handler] { db::runHandled([&] { (this->*handler)(); }, this); });
    };
    onExit(ser_, &Tdvo_revisao::serExit);
    onExit(car_, &Tdvo_revisao::carExit);
    onExit(exe_, &Tdvo_revisao::exeExit);
    onExit(ser2_, &Tdvo_revisao::ser2Exit);
    connect(lanca_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { lancaDblClick(row); });
    connect(lanca2_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { lanca2DblClick(row); });
    // Needs pg2_, d2_ and dat2_, so it comes last. The initial setChecked() emitted no clicked
    // signal that would have called it.
    tipoClick();
}

// A sectorised set has a single date and shows the entry tabs; generated revisions show the second
// date instead. Only visibility changes: rows and texts already typed stay when the kind is
// switched.
void Tdvo_revisao::tipoClick() {
    const bool sectorised = tipo2_->isChecked();
    pg2_->setCurrentIndex(0);
    pg2_->setVisible(sectorised);
    d2_->setVisible(!sectorised);
    dat2_->setVisible(!sectorised);
}

// Steps in only for Enter in dat1_ while the sectorised kind is checked; everything else goes to
// the base form.
bool Tdvo_revisao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dat1_ && event->type() == QEvent::KeyPress && tipo2_->isChecked()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed here and does not reach the base filter, so the field is left
            // explicitly before the focus moves to the service.
            dat1_->leave();
            ser_->setFocus();
            return true;
        }
    }
    return ReportForm::eventFilter(watched, event);
}

void Tdvo_revisao::serExit() {
    if (ser_->text().trimmed().isEmpty())
        return;
    // A result means refusal and carries the message to show; an empty one accepts the service. A
    // refused code is cleared and the focus returns, so it cannot become part of an entry.
    if (const auto refused = ::maintenance::refuseRevisionService(database(), ser_->text())) {
        dialogs::warning(refused->message, this);
        ser_->setText(QString());
        ser_->setFocus();
    }
}

// Accepts the vehicle if it belongs to the current company, or if the session switches to the
// vehicle's company. The code is normalised before the search, so the field and later the grid
// hold the normalised form.
void Tdvo_revisao::carExit() {
    if (car_->text().trimmed().isEmpty())
        return;
    car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
    const std::optional<registry::Vehicle> v = registry::findVehicle(database(), car_->text());
    if (!v) {
        dialogs::warning(registry::VehicleNotFound, this);
    } else if (v->company() == generic::cod_empresa.trimmed() ||
               Session::instance().switchForRecord(v->company(),
                                                   Session::vehicleQuestion(v->company()))) {
        // The only way out that keeps the typed code. A vehicle not found and a switch that did
        // not take place both go on to the clearing below.
        return;
    }
    car_->setText(QString());
    car_->setFocus();
}

// The mechanic is the last field of an entry, so leaving it is what adds the row. After an unknown
// mechanic the field is empty, and addTypedEntry() then does nothing.
void Tdvo_revisao::exeExit() {
    if (!exe_->text().trimmed().isEmpty() &&
        !::maintenance::readEmployee(database(), exe_->text())) {
        dialogs::warning(QStringLiteral("Mecânico não encontrado"), this);
        exe_->setText(QString());
        exe_->setFocus();
    }
    addTypedEntry();
}

// Adds a row only when service, vehicle and mechanic are all filled. Leaving the mechanic with one
// of them blank is no error; the texts simply wait in their fields.
void Tdvo_revisao::addTypedEntry() {
    if (ser_->text().trimmed().isEmpty() || car_->text().trimmed().isEmpty() ||
        exe_->text().trimmed().isEmpty())
        return;
    gb0_->show();
    // The row records the company current at this moment, and not the one current at printing,
    // since carExit() may switch companies between entries. putRow() also selects the row, which
    // makes it the one ser2Exit() works with.
    putRow(lanca_, {generic::cod_empresa, ser_->text(), car_->text(), exe_->text()});
    // The service stays for the next vehicle.
    car_->setText(QString());
    exe_->setText(QString());
    car_->setFocus();
}

// Row 0 is free only when the grid is empty, as used rows stay together at the top. The
// complementary services then lose the entries they belong to and are cleared and hidden; while
// another entry remains they are kept.
void Tdvo_revisao::lancaDblClick(int row) {
    if (!takeBack(lanca_, row, {{ser_, 1}, {car_, 2}, {exe_, 3}}, car_))
        return;
    if (!inUse(lanca_, 0)) {
        gb0_->hide();
        lanca2_->clearContents();
    }
}

// The service is looked up under the company of the selected entry, so without a selected row in
// use nothing happens. The row added is not tied to that entry: selection() passes the
// complementary services on as one list for the whole set.
void Tdvo_revisao::ser2Exit() {
    const int row = lanca_->currentRow();
    if (!inUse(lanca_, row) || ser2_->text().trimmed().isEmpty())
        return;
    const std::optional<revision_work_orders::ComplementaryService> x =
        revision_work_orders::complementaryService(database(), cell(lanca_, row, 0), ser2_->text());
    if (!x) {
        dialogs::warning(QStringLiteral("Serviço não encontrado"), this);
    } else {
        putRow(lanca2_, {x->emp, x->ser, x->set, x->de1, x->tip, x->nivel, x->omi});
    }
    // Emptied whether or not the service was found, ready for the next code.
    ser2_->setText(QString());
    ser2_->setFocus();
}

void Tdvo_revisao::lanca2DblClick(int row) {
    takeBack(lanca2_, row, {{ser2_, 1}}, ser2_);
}

// Turns the rows in use into entries by position: company, service, vehicle, mechanic. Empty rows
// are skipped, so a grid of 6 with two filled gives two entries.
QList<revision_work_orders::SectorisedEntry> Tdvo_revisao::entries() const {
    QList<revision_work_orders::SectorisedEntry> out;
    for (int row = 0; row < lanca_->rowCount(); ++row)
        if (inUse(lanca_, row))
            out << revision_work_orders::SectorisedEntry{cell(lanca_, row, 0), cell(lanca_, row, 1),
                                                         cell(lanca_, row, 2),
                                                         cell(lanca_, row, 3)};
    return out;
}

// Gathers what the three layouts need apart from the sectorised entries, which reach the database
// through printOrders().
revision_work_orders::WorkOrderSelection Tdvo_revisao::selection() const {
    revision_work_orders::WorkOrderSelection s;
    s.tipo = tipo2_->isChecked() ? revision_work_orders::Kind::Sectorised
                                 : revision_work_orders::Kind::Generated;
    s.se1 = se1_->text();
    s.se2 = se2_->text();
    s.ve1 = ve1_->text();
    s.ve2 = ve2_->text();
    for (const QLineEdit* o : obs_)
        s.obs << o->text();
    // The order comes from the radio buttons of the first page, which therefore also govern the
    // work orders.
    s.byService = ordem2_->isChecked();
    // The complementary rows survive a change of kind, so they are passed on only for a sectorised
    // set and cannot slip into generated orders.
    if (s.tipo == revision_work_orders::Kind::Sectorised) {
        for (int row = 0; row < lanca2_->rowCount(); ++row)
            if (inUse(lanca2_, row))
                s.complementaryServices << revision_work_orders::ComplementaryService{
                    cell(lanca2_, row, 0), cell(lanca2_, row, 1), cell(lanca2_, row, 2),
                    cell(lanca2_, row, 3), cell(lanca2_, row, 4), cell(lanca2_, row, 5),
                    cell(lanca2_, row, 6)};
    }
    s.session = session();
    return s;
}

// For a sectorised set the rows are stored first and the layout is built afterwards; generated
// revisions go straight to the layout.
void Tdvo_revisao::printOrders(Output sender) {
    if (tipo2_->isChecked()) {
        const std::optional<QDate> day = dateOf(dat1_);
        // Nothing to print until the date and the first entry are there.
        if (!day || !inUse(lanca_, 0))
            return;
        // Must precede the layouts: the selection does not carry these entries, so the layouts can
        // find them only in the database.
        revision_work_orders::storeSectorisedEntries(database(), entries(), graPen_->isChecked(),
                                                     *day);
    }
    const revision_work_orders::WorkOrderSelection s = selection();
    // Layout 3 goes to the output as it is returned, while layouts 1 and 2 pass through layOut()
    // first so that their pages can be counted.
    if (lay3_->isChecked()) {
        graphicOutput(sender, revision_work_orders::layout3(database(), s));
        return;
    }
    const printing::report::PageModel model =
        layOut({lay1_->isChecked() ? revision_work_orders::layout1(database(), s)
                                   : revision_work_orders::layout2(database(), s)});
    // A model without pages is dropped silently, with neither output nor message.
    if (model.pageCount() > 0)
        graphicOutput(sender, model);
}

// Resets the progress text and puts the focus on the first date of the page in front. The first
// page needs no case, as dat_ is already the form's first field.
void Tdvo_revisao::activated() {
    pagi()->setText(printing::TextReportWriter::progressText(0));
    if (paginas_->currentWidget() == tela2_)
        dat1_->setFocus();
    else if (paginas_->currentWidget() == tela3_)
        p1_->setFocus();
}

// Both margins go back to zero on a click, so the one not chosen reaches dueParams() as zero:
// after 500 km, a click on the percentage leaves margem11 at 0 and only margem12 open for typing.
void Tdvo_revisao::margemClick() {
    const bool km = margem1_->isChecked();
    margem11_->setValue(Fixed());
    margem12_->setValue(Fixed());
    margem11_->setEnabled(km);
    margem12_->setEnabled(!km);
}

// Both margins are passed along with the kind that tells which one counts. The date goes both as a
// value and as the text in the field.
revision_due::DueParams Tdvo_revisao::dueParams() const {
    revision_due::DueParams p;
    p.session = session();
    p.dat = requiredDate(dat_);
    p.datText = dat_->text();
    p.gerOs = gerOs_->isChecked();
    p.margem = margem1_->isChecked() ? revision_due::Margin::Km : revision_due::Margin::Percentage;
    p.margem11 = margem11_->value();
    p.margem12 = margem12_->value();
    p.byService = ordem2_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

// Expects both dates to be filled, which runText() checks before the call.
revision_due::PendingParams Tdvo_revisao::pendingParams() const {
    revision_due::PendingParams p;
    p.session = session();
    p.p1 = requiredDate(p1_);
    p.p2 = requiredDate(p2_);
    p.p1Text = p1_->text();
    p.p2Text = p2_->text();
    p.byService = o1_->checkedId() == 1;
    p.v1 = v1_->text();
    p.v2 = v2_->text();
    p.s1 = s1_->text();
    p.s2 = s2_->text();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

// Also the entry point for the work orders, although they end in graphicOutput(): the second page
// branches off before any text is written.
void Tdvo_revisao::runText(Output sender) {
    if (paginas_->currentWidget() == tela2_) {
        printOrders(sender);
        return;
    }
    if (paginas_->currentWidget() == tela3_) {
        // Checked here so that a missing date gives a message and the focus on the first date,
        // before requiredDate() is asked for either.
        if (!dateOf(p1_) || !dateOf(p2_)) {
            dialogs::information(QStringLiteral("Informe o período de Competência"), this);
            p1_->setFocus();
            return;
        }
        const revision_due::PendingParams p = pendingParams();
        textOutput(sender, revision_due::Spool, &revision_due::writePending, p, p.condensed);
        return;
    }
    // Collected outside the try, so a failure while reading the fields does not bring up the
    // warning about the list.
    const revision_due::DueParams p = dueParams();
    try {
        textOutput(sender, revision_due::Spool, &revision_due::writeDue, p, p.condensed);
    } catch (...) {
        dialogs::warning(QStringLiteral("A lista de revisões não foi gerada: nenhuma marca de "
                                        "pendência foi gravada."),
                         this);
        // The warning only adds what the failure means for the list; the exception itself still
        // goes on to the caller.
        throw;
    }
}

} // namespace reports::maintenance
