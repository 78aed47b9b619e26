/*
 * Shows how often each code occurs per vehicle as a matrix, with a list beside it for the records
 * behind one cell. ProcurarClick turns the fields into a filter, loads the descriptions and
 * counts, and hands the matrix to GridMatrixModel, which the table view displays. A click on a
 * cell shows its code's description, and a double click opens the list. One form class serves both
 * breakdown occurrences and work orders: workOrders_ decides captions, list columns, data source
 * and which filters apply. Searching stays disabled until both dates are filled.
 */
#include "followup/breakdown_grid/con_grade.h"
#include "followup/shared/checks.h"

#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "followup/shared/entry_form.h"
#include "registry/shared/vehicle_code.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace followup {

namespace {

// Sized in pixels, not points, so the text keeps its proportion to the row height and column
// widths, which the form also sets in pixels.
QFont gridFont(bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

// The list beside the matrix, narrow or wide (the work-order grid widens it under the mouse).
constexpr int NarrowList = 163;
// The list's current width is the only record of its state: eventFilter compares it with these two
// constants, so a third width set elsewhere would stop the switching.
constexpr int WideList = 713;

} // namespace

// The number of rows and columns may both change, so the view is told to forget the old shape and
// not just to repaint cells.
void GridMatrixModel::setMatrix(GridMatrix matrix) {
    beginResetModel();
    matrix_ = std::move(matrix);
    endResetModel();
}

// Row 0 of the matrix is the heading, which the view draws through headerData: a matrix of 5 rows
// shows 4. A valid parent has no children, as this is a flat table.
int GridMatrixModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : matrix_.rows - 1;
}

int GridMatrixModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : matrix_.columns;
}

// View row 0 reads matrix row 1. Column 0 is set in bold like the headings, because it names the
// vehicle of the row.
QVariant GridMatrixModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return matrix_.cell(index.row() + 1, index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        return gridFont(index.column() == 0);
    default:
        return {};
    }
}

// Column headings are the matrix's codes. Vertical headings are left to the base class, and the
// form hides them.
QVariant GridMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return matrix_.code(section);
    case Qt::FontRole:
        return gridFont(true);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

// Builds the widgets, connects them and ends by calling LimparClick, which uses the list, the
// model, the table and the status panel; all of them must exist by then.
OccurrenceGridForm::OccurrenceGridForm(bool workOrders, const QString& formName,
                                       const QString& caption, db::Database& db, QWidget* parent)
    : QDialog(parent)
    , workOrders_(workOrders)
    , db_(db) {
    setObjectName(formName);
    // Its fields choose what it lists.
    formrules::holdsNoValues(this);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(1100, 640);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    eventBox_ = radioBox(this, QStringLiteral(" Evento "),
                         {{QStringLiteral("p1"), QStringLiteral("Proce&dente")},
                          {QStringLiteral("p2"), QStringLiteral("I&mprocedente")},
                          {QStringLiteral("p3"), QStringLiteral("Sem Ocorrê&ncia")},
                          {QStringLiteral("p4"), QStringLiteral("Todos")}},
                         evento_);
    evento_->button(3)->setChecked(true);
    typeBox_ = radioBox(this, QStringLiteral(" Tipo "),
                        {{QStringLiteral("b1"), QStringLiteral("Largando")},
                         {QStringLiteral("b2"), QStringLiteral("Retorno")},
                         {QStringLiteral("b3"), QStringLiteral("Socorro")},
                         {QStringLiteral("b4"), QStringLiteral("Revisão")},
                         {QStringLiteral("b5"), QStringLiteral("Todos")}},
                        tipo_);
    tipo_->button(4)->setChecked(true);
    // The work orders have neither events nor types.
    eventBox_->setEnabled(!workOrders);
    typeBox_->setEnabled(!workOrders);
    top->addWidget(eventBox_);
    top->addWidget(typeBox_);

    filterBox_ = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filterBox_);
    dat1_ = dateField(QStringLiteral("dat1"), filterBox_, true);
    dat2_ = dateField(QStringLiteral("dat2"), filterBox_, true);
    car1_ = freeCodeField(QStringLiteral("car1"), registry::VehicleCodeWidth, filterBox_);
    car2_ = freeCodeField(QStringLiteral("car2"), registry::VehicleCodeWidth, filterBox_);
    oco1_ = digitField(QStringLiteral("oco1"), 3, filterBox_);
    oco2_ = digitField(QStringLiteral("oco2"), 3, filterBox_);
    minima_ = intField(QStringLiteral("minima"), 3, filterBox_);
    // Set only here: neither FormActivate nor LimparClick puts it back, so the user's minimum
    // lasts as long as the form object.
    minima_->setValue(1);
    const QString code = workOrders ? QStringLiteral("Serviço") : QStringLiteral("Ocorrência");
    addRow(g, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(g, 1, QStringLiteral("Data Final:"), {dat2_});
    g->addWidget(new QLabel(QStringLiteral("Veículo Inicial:"), filterBox_), 0, 2);
    g->addWidget(car1_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Veículo Final:"), filterBox_), 1, 2);
    g->addWidget(car2_, 1, 3);
    g->addWidget(new QLabel(code + QStringLiteral(" Inicial:"), filterBox_), 0, 4);
    g->addWidget(oco1_, 0, 5);
    g->addWidget(new QLabel(code + QStringLiteral(" Final:"), filterBox_), 1, 4);
    g->addWidget(oco2_, 1, 5);
    // The minimum on a row of its own: its caption is wider than the date captions' column.
    auto* minimum = new QHBoxLayout;
    minimum->addWidget(new QLabel(workOrders ? QStringLiteral("Quantidade mínima de O/S:")
                                             : QStringLiteral("Quantidade mínima de Ocorrências:"),
                                  filterBox_));
    minimum->addWidget(minima_);
    minimum->addStretch();
    g->addLayout(minimum, 2, 0, 1, 6);
    top->addWidget(filterBox_, 1);
    layout->addLayout(top);
    status_ = descriptionPanel(QStringLiteral("status"), this);
    layout->addWidget(status_);

    auto* centre = new QHBoxLayout;
    lanca_ = new QTableView(this);
    lanca_->setObjectName(QStringLiteral("Lanca"));
    model_ = new GridMatrixModel(this);
    lanca_->setModel(model_);
    lanca_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lanca_->setSelectionMode(QAbstractItemView::SingleSelection);
    lanca_->verticalHeader()->setVisible(false);
    lanca_->verticalHeader()->setDefaultSectionSize(18);
    lanca_->horizontalHeader()->setDefaultSectionSize(30);
    lanca_->horizontalHeader()->setMinimumSectionSize(20);
    centre->addWidget(lanca_, 1);
    QList<ui::RowsGrid::Column> columns;
    // The list's columns depend on the mode just as the source given to drillDown does; the two
    // have to be changed together.
    if (workOrders)
        columns = {{QStringLiteral("O/S")},
                   {QStringLiteral("DATA"), dateCell},
                   {QStringLiteral("DESCRIÇÃO")}};
    else
        columns = {{QStringLiteral("DATA"), dateCell}, {QStringLiteral("EXECUT")}};
    list_ = new ui::RowsGrid(QStringLiteral("DBGrid1"), columns, this, ui::FetchedRows);
    // With a fixed width here, the matrix alone takes up the space gained when the window is
    // enlarged.
    list_->setFixedWidth(NarrowList);
    centre->addWidget(list_);
    layout->addLayout(centre, 1);

    auto* bottom = new QHBoxLayout;
    search_ = new QPushButton(QStringLiteral("&Procurar"), this);
    search_->setObjectName(QStringLiteral("procurar"));
    auto* limpar = new QPushButton(QStringLiteral("&Limpar"), this);
    limpar->setObjectName(QStringLiteral("limpar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("sair"));
    for (QPushButton* b : {search_, limpar, sair}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // field would then click one of them.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    // Both date fields share one handler because the search button depends on the two together.
    connect(dat1_, &EditControl::exited, this, db::handled(this, [this] { dat1Exit(); }));
    connect(dat2_, &EditControl::exited, this, db::handled(this, [this] { dat1Exit(); }));
    connect(car1_, &EditControl::exited, this, db::handled(this, [this] { carExit(car1_); }));
    connect(car2_, &EditControl::exited, this, db::handled(this, [this] { carExit(car2_); }));
    connect(search_, &QPushButton::clicked, this, db::handled(this, [this] { ProcurarClick(); }));
    connect(limpar, &QPushButton::clicked, this, db::handled(this, [this] { LimparClick(); }));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The view counts its rows from 0 below the heading, while the handlers expect matrix rows,
    // hence the + 1.
    connect(lanca_, &QTableView::clicked, this, [this](const QModelIndex& at) {
        db::runHandled([this, at] { LancaClick(at.row() + 1, at.column()); }, this);
    });
    connect(lanca_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        db::runHandled([this, at] { LancaDblClick(at.row() + 1, at.column()); }, this);
    });
    // Only the work-order list changes width. Its neighbours are watched as well, since entering
    // one of them is what narrows it again.
    if (workOrders)
        for (QWidget* w : std::initializer_list<QWidget*>{list_, lanca_, filterBox_, status_})
            w->installEventFilter(this);
    // dat1Exit enables it once both dates are filled.
    search_->setEnabled(false);
    LimparClick();
}

void OccurrenceGridForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps what the user has typed.
    if (!event->spontaneous())
        FormActivate();
}

bool OccurrenceGridForm::eventFilter(QObject* watched, QEvent* event) {
    // The work-order list widens under the mouse and narrows when it moves to the matrix or the
    // filters, while a search can run and the list is open.
    if (event->type() == QEvent::Enter && search_->isEnabled() && list_->isOpen()) {
        // The width is tested first, so entering the list again while it is wide, or a neighbour
        // while it is narrow, changes nothing.
        if (watched == list_ && list_->width() == NarrowList)
            list_->setFixedWidth(WideList);
        else if (watched != list_ && list_->width() == WideList)
            list_->setFixedWidth(NarrowList);
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares the form each time the program shows it: dates, vehicles and codes are emptied and the
// focus goes to the first date. The radio choices, the minimum and the matrix are left as they
// were.
void OccurrenceGridForm::FormActivate() {
    list_->close();
    for (EditControl* e : std::initializer_list<EditControl*>{car1_, car2_, oco1_, oco2_})
        e->setText(QString());
    dat1_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
    // The dates were emptied by code and not by leaving a field, so dat1Exit has not run and the
    // button must be disabled here.
    search_->setEnabled(false);
    dat1_->setFocus();
}

// Looks only at whether both fields are filled; whether they hold real dates is checked by
// ProcurarClick.
void OccurrenceGridForm::dat1Exit() {
    search_->setEnabled(filled(dat1_) && filled(dat2_));
}

void OccurrenceGridForm::carExit(TTextEdit* field) {
    // An empty field has to stay empty, because padding it would turn "no limit given" into a
    // vehicle code.
    if (!field->text().trimmed().isEmpty())
        field->setText(registry::padVehicleCode(field->text()));
}

// For occurrences the source depends on the current company's name, which is read again at each
// call and not stored in the form.
GridSource OccurrenceGridForm::source() const {
    return workOrders_ ? GridSource::WorkOrders : breakdownGridSource(generic::nome_empresa);
}

// Collects the fields as they stand at the moment of the call. For work orders, event and type
// keep the defaults of GridFilter.
GridFilter OccurrenceGridForm::filter() const {
    GridFilter f;
    f.company = generic::cod_empresa.trimmed();
    f.dat1 = dateOf(dat1_);
    f.dat2 = dateOf(dat2_);
    f.car1 = car1_->text();
    f.car2 = car2_->text();
    f.oco1 = oco1_->text();
    f.oco2 = oco2_->text();
    f.minimum = minima_->value();
    if (!workOrders_) {
        f.event = QStringList{"P", "I", "S", ""}.value(qMax(0, evento_->checkedId()));
        const int type = tipo_->checkedId();
        f.type = type >= 0 && type < 4 ? type : -1;
    }
    return f;
}

// Empties the results and leaves the filter fields alone. It is both the handler of the clear
// button and the first step of a search.
void OccurrenceGridForm::LimparClick() {
    descriptions_.clear();
    status_->clear();
    list_->close();
    model_->setMatrix({});
    // The vehicle column needs more than the default 30 pixels, and its width is set again after
    // each reset of the model.
    lanca_->setColumnWidth(0, 61);
}

void OccurrenceGridForm::ProcurarClick() {
    // Clearing comes before the date check, so a refused date leaves an empty grid and not the
    // figures of the previous search.
    LimparClick();
    const GridFilter f = filter();
    for (TDataEdit* d : {dat1_, dat2_})
        if (!dateOf(d).isValid()) {
            dialogs::error(invalidDate(d->text()), this);
            return;
        }
    // Descriptions and counts are asked for with the same source and filter, so that the codes
    // heading the matrix can be looked up here by LancaClick.
    descriptions_ = codeDescriptions(db_, source(), f);
    model_->setMatrix(placeCounts(pairCounts(db_, source(), f), f.minimum));
    lanca_->setColumnWidth(0, 61);
    const QModelIndex current = lanca_->currentIndex();
    // Brings the status panel in line with the current cell. Without one, row 1 and column 0 are
    // passed, and the panel stays empty.
    LancaClick(current.isValid() ? current.row() + 1 : 1, current.isValid() ? current.column() : 0);
}

// The row is ignored, since the description belongs to the column's code. Column 0 holds vehicles
// and leaves the panel as it is. The list is closed in every case, because its rows may belong to
// another cell.
void OccurrenceGridForm::LancaClick(int, int column) {
    if (column != 0) {
        const QString code = matrix().code(column);
        if (!code.isEmpty())
            status_->setText(descriptions_.value(code));
    }
    list_->close();
}

// Qt reports a click before the double click, so LancaClick has already shown the description when
// this runs.
void OccurrenceGridForm::LancaDblClick(int row, int column) {
    list_->close();
    const QString vehicle = matrix().vehicle(row);
    const QString code = matrix().code(column);
    // Records can be listed only for a pair of vehicle and code; the vehicle column and cells
    // lacking either one leave the list closed.
    if (vehicle.isEmpty() || code.isEmpty() || column == 0)
        return;
    list_->open(db_, drillDown(source(), filter(), vehicle, code));
}

// The occurrence variant: event and type can be chosen, and the list has two columns and stays
// narrow.
Tdvo_grade_ocor::Tdvo_grade_ocor(db::Database& db, QWidget* parent)
    : OccurrenceGridForm(false, FormName,
                         QStringLiteral("Grade de Consulta de Ocorrências de Pane"), db, parent) {}

// The work-order variant: event and type are disabled, and the list has three columns and widens
// under the mouse.
Tdvo_grade_os::Tdvo_grade_os(db::Database& db, QWidget* parent)
    : OccurrenceGridForm(
          true, FormName,
          QStringLiteral("Grade de Consulta de Ocorrências de Ordem de Serviço (O/S)"), db,
          parent) {}

} // namespace followup
