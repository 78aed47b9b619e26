/*
 * Runs a lookup dialog that lists fuelling lines with their kilometres per litre in a table.
 * Leaving a date or the vehicle field, toggling consolidation or switching company leads to
 * `dat1Exit`, which gathers the filter, fetches the lines and hands them to the table model.
 * Changing the order takes another path: it empties the table and moves the focus, and the lines
 * return with the next of those events.
 */
#include "reports/fuel/vehicle_average_lookup/con_med.h"

#include "controls/dataedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/shared/vehicle_code.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"
#include "ui/company_combo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports::fuel {

namespace con_med {

// The swap must stay between the two reset calls: they make attached views drop their indexes and
// read the row count again.
void FuellingLinesModel::setLines(QList<FuellingLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int FuellingLinesModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, meaning a cell, has no children.
    return parent.isValid() ? 0 : int(lines_.size());
}

int FuellingLinesModel::columnCount(const QModelIndex& parent) const {
    // The seven columns are repeated in the switch of `data`, in the header titles and in the
    // dialog's widths; change them together.
    return parent.isValid() ? 0 : 7;
}

QVariant FuellingLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    // Answered before the display test below, which returns nothing for other roles. Date and
    // vehicle are centred, numbers go right.
    if (role == Qt::TextAlignmentRole)
        return index.column() < 2 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const FuellingLine& l = lines_.at(index.row());
    switch (index.column()) {
    case 0:
        return dateText(l.dat);
    case 1:
        return l.car.trimmed();
    case 2:
        return text::milhar1(l.km, 0);
    case 3:
        return text::milhar1(l.diesel, 0);
    case 4:
        return text::milhar1(l.rep, 0);
    case 5:
        return text::milhar1(l.water, 0);
    case 6:
        // Blank unless both values are above zero, so there is no division by zero: 450 km on 150
        // litres gives 3.
        return l.km > Fixed() && l.diesel > Fixed() ? text::valor(text::ratio(l.km, l.diesel), 0)
                                                    : QString();
    default:
        return {};
    }
}

QVariant FuellingLinesModel::headerData(int section, Qt::Orientation o, int role) const {
    static const QStringList titles = {"DATA",      "VEÍCULO", "KM",   "DIESEL",
                                       "REPOSIÇÃO", "ÁGUA",    "MÉDIA"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
        return titles.at(section);
    // Row headers and other roles fall back to Qt, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace con_med

namespace {

ReportForm::Options lookupOptions() {
    ReportForm::Options o;
    o.outputs = false;
    return o;
}

} // namespace

TT_con_med::TT_con_med(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Consulta Média de Consumo por Carro"), db, parent,
                 lookupOptions()) {
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Competência:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Competência:"));
    car_ = new QLineEdit(this);
    car_->setObjectName(QStringLiteral("car"));
    car_->setMaxLength(8);
    // Matches the initial choice of order by date; `ord1Click` keeps the two in step afterwards.
    car_->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Veículo Inicial:"), this), 2, 0);
    g->addWidget(car_, 2, 1);
    consolidar_ = checkBox(QStringLiteral("consolidar"), QStringLiteral("Consolidar Empresas"));
    g->addWidget(consolidar_, 3, 0, 1, 2);
    QGridLayout* o = nullptr;
    group(QString(), &o);
    ord1_ = new QRadioButton(QStringLiteral("Por Data"), this);
    ord1_->setObjectName(QStringLiteral("ord1"));
    ord2_ = new QRadioButton(QStringLiteral("Por Veículo"), this);
    ord2_->setObjectName(QStringLiteral("ord2"));
    ord1_->setChecked(true);
    o->addWidget(ord1_, 0, 0);
    o->addWidget(ord2_, 0, 1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The view does not take ownership of the model, which belongs to the form.
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {78, 76, 75, 75, 75, 75, 75};
    for (int i = 0; i < 7; ++i)
        grid_->setColumnWidth(i, widths[i]);
    body()->addWidget(grid_);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // In a QDialog, Enter in a field presses an auto-default button, which here would close the
    // dialog while a filter is being typed.
    ok->setAutoDefault(false);
    body()->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The slots that query the database are wrapped in `db::handled`. `ord1Click` runs no query
    // and is connected directly.
    connect(dat1_, &EditControl::exited, this, db::handled(this, &TT_con_med::dat1Exit));
    connect(dat2_, &EditControl::exited, this, db::handled(this, &TT_con_med::dat1Exit));
    connect(consolidar_, &QCheckBox::clicked, this, db::handled(this, &TT_con_med::dat1Exit));
    connect(car_, &QLineEdit::editingFinished, this, db::handled(this, &TT_con_med::carExit));
    connect(ord1_, &QRadioButton::clicked, this, &TT_con_med::ord1Click);
    connect(ord2_, &QRadioButton::clicked, this, &TT_con_med::ord1Click);
    connect(companies(), &CompanyCombo::switched, this, db::handled(this, &TT_con_med::dat1Exit));
    setFirstField(dat1_);
    finishLayout();
}

void TT_con_med::dat1Exit() {
    // Emptied before the query, so if it throws, the table does not go on showing lines of the
    // previous filter.
    model_.setLines({});
    con_med::Params p;
    p.session = session();
    // An empty date field is passed on as an invalid QDate.
    p.dat1 = dateOf(dat1_).value_or(QDate());
    p.dat2 = dateOf(dat2_).value_or(QDate());
    p.consolidar = consolidar_->isChecked();
    p.byVehicle = ord2_->isChecked();
    p.car = car_->text();
    model_.setLines(con_med::lines(database(), p));
}

void TT_con_med::carExit() {
    // A blank code is left alone and means no vehicle was entered. `setText` does not emit
    // `editingFinished`, so rewriting the code does not call this slot again.
    if (!car_->text().trimmed().isEmpty())
        car_->setText(registry::normaliseVehicleCode(car_->text(), generic::nome_empresa));
    dat1Exit();
}

void TT_con_med::ord1Click() {
    const bool byVehicle = ord2_->isChecked();
    car_->clear();
    // Must come before the focus change, since a disabled widget cannot take the focus. The
    // cleared code also keeps a vehicle from lingering in the filter when ordering by date.
    car_->setEnabled(byVehicle);
    (byVehicle ? static_cast<QWidget*>(car_) : dat1_)->setFocus(Qt::OtherFocusReason);
    // The old lines belong to the previous order and filter, so they are removed without a new
    // query.
    model_.setLines({});
}

} // namespace reports::fuel
