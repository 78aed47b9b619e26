/*
 * Lets the user choose, from a vehicle's complaints, the defects that go to a work order. Showing
 * the dialog builds one row per complaint in the model. A click on a tick box does not change the
 * model directly: setData() emits ticked(), and the dialog updates the row and calls rowChanged()
 * to repaint it. A complaint with more than one defect opens a small panel inside the dialog where
 * the defects are picked singly. On acceptance, chosenComplaints() flattens the ticked rows into
 * one entry per chosen defect, and complaintPicker() wraps the whole exchange as a function.
 */
#include "followup/defect_reports/con_reclamacoes.h"

#include "core/dialogs.h"
#include "core/generic.h"
#include "db/database.h"
#include "db/error_policy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace followup {

namespace {

// The order here is the order on screen and must match the titles in headerData().
// ComplaintColumns stays last, since its value, 5, serves as the column count.
enum ComplaintColumn {
    MarkColumn,
    NumberColumn,
    DateColumn,
    TimeColumn,
    ProblemColumn,
    ComplaintColumns
};

} // namespace

void ComplaintsModel::setRows(QList<ComplaintRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Code that edits a row through rows() must call this afterwards, because the view learns of the
// change only from this signal. It covers the whole row, from column 0 to 4.
void ComplaintsModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, ComplaintColumns - 1));
}

int ComplaintsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means the view asks for children of a cell; a flat table has none.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ComplaintsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ComplaintColumns;
}

QVariant ComplaintsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ComplaintRow& l = rows_.at(index.row());
    // The tick column answers for its check state alone, so it gets no text, colour or alignment
    // from the roles below.
    if (index.column() == MarkColumn)
        return role == Qt::CheckStateRole ? QVariant(l.ticked ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn:
            return QString::number(l.c.CD_NUM);
        case DateColumn:
            return l.c.CD_DAT.toString(generic::formato_data);
        case TimeColumn:
            return l.c.CD_HOR;
        case ProblemColumn:
            // Only the first defect is shown in the list; the others appear in the selection
            // panel.
            return l.texts[0];
        }
        return {};
    case Qt::ForegroundRole:
        return QColor(l.c.CD_STA == u"R" ? Qt::red : Qt::black);
    case Qt::TextAlignmentRole:
        return int(index.column() == ProblemColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                   : Qt::AlignCenter);
    }
    return {};
}

bool ComplaintsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != MarkColumn || role != Qt::CheckStateRole)
        return false;
    // Nothing is stored here. The listener sets ComplaintRow::ticked and calls rowChanged(), so
    // without a connected listener a click would leave the box as it was.
    emit ticked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ComplaintsModel::flags(const QModelIndex& index) const {
    if (index.column() == MarkColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled;
}

QVariant ComplaintsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titulos{QString(), QStringLiteral("Nº"), QStringLiteral("DATA"),
                                     QStringLiteral("HORA"), QStringLiteral("PROBLEMA RELATADO")};
    // value() returns an empty string for a section outside the list.
    return titulos.value(section);
}

TT_con_reclamacoes::TT_con_reclamacoes(db::Database& db, const QString& vehicle, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , vehicle_(vehicle) {
    setObjectName(FormName);
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    topRow_ = new QWidget(this);
    auto* top = new QHBoxLayout(topRow_);
    all_ = new QCheckBox(QStringLiteral("Marcar Todas"), topRow_);
    all_->setObjectName(QStringLiteral("todas"));
    top->addWidget(all_);
    top->addStretch();
    layout->addWidget(topRow_);

    model_ = new ComplaintsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("reclamacoes"));
    grid_->setModel(model_);
    grid_->verticalHeader()->setDefaultSectionSize(30);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(MarkColumn, 24);
    layout->addWidget(grid_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* sair = new QPushButton(QStringLiteral("Confirmar"), this);
    sair->setObjectName(QStringLiteral("Sair"));
    buttons->addWidget(sair);
    layout->addLayout(buttons);

    // The panel belongs to no layout, so it floats over the grid at the position given when it
    // opens. It needs its own filled background, or the widgets beneath would show through.
    telaSel_ = new QWidget(this);
    telaSel_->setObjectName(QStringLiteral("tela_sel"));
    telaSel_->setAutoFillBackground(true);
    auto* sel = new QVBoxLayout(telaSel_);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("SELECIONE OS ITENS RECLAMADOS"), telaSel_));
    auto* fechar = new QPushButton(QStringLiteral("x"), telaSel_);
    fechar->setObjectName(QStringLiteral("ed_fechar"));
    titulo->addWidget(fechar);
    sel->addLayout(titulo);
    // Only the boxes are made here; their texts and visibility are set for each complaint when the
    // panel opens.
    for (int i = 0; i < 4; ++i) {
        items_[i] = new QCheckBox(telaSel_);
        items_[i]->setObjectName(QStringLiteral("item%1").arg(i + 1));
        sel->addWidget(items_[i]);
    }
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), telaSel_);
    confirmar->setObjectName(QStringLiteral("BitBtn6"));
    sel->addWidget(confirmar);
    telaSel_->resize(420, 200);
    telaSel_->hide();

    connect(model_, &ComplaintsModel::ticked, this,
            [this](int row, bool on) { reclamacoesCheckBoxClick(row, on); });
    connect(all_, &QCheckBox::clicked, this, db::handled(this, &TT_con_reclamacoes::todasClick));
    connect(sair, &QPushButton::clicked, this, db::handled(this, &TT_con_reclamacoes::SairClick));
    connect(confirmar, &QPushButton::clicked, this,
            db::handled(this, &TT_con_reclamacoes::BitBtn6Click));
    connect(fechar, &QPushButton::clicked, this,
            db::handled(this, &TT_con_reclamacoes::ed_fecharClick));
}

void TT_con_reclamacoes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    db::runHandled([this] { FormActivate(); }, this);
}

// Runs at each show and builds the rows anew, unticked and with nothing chosen, so ticks from an
// earlier showing are lost. The descriptions must be loaded before complaintText() uses them.
void TT_con_reclamacoes::FormActivate() {
    descriptions_.load(db_);
    QList<ComplaintRow> rows;
    for (const Communication& c : vehicleComplaints(db_, generic::cod_empresa, vehicle_)) {
        ComplaintRow l;
        l.c = c;
        for (int i = 0; i < 4; ++i)
            l.texts[i] = complaintText(c, i, descriptions_);
        rows.append(l);
    }
    model_->setRows(rows);
}

void TT_con_reclamacoes::reclamacoesCheckBoxClick(int row, bool on) {
    if (row < 0 || row >= model_->rows().size())
        return;
    ComplaintRow& l = model_->rows()[row];
    l.ticked = on;
    // The panel starts with the first defect checked and the rest unchecked. The reset also covers
    // boxes that will be hidden, because BitBtn6Click() reads all four and would otherwise pick up
    // a check left by another complaint.
    items_[0]->setChecked(true);
    for (int i = 1; i < 4; ++i)
        items_[i]->setChecked(false);
    if (on) {
        // Ticking chooses the first defect until the panel says otherwise. Unticking leaves chosen
        // as it is, which does no harm because chosenComplaints() skips unticked rows and a new
        // tick sets it again.
        l.chosen = {true, false, false, false};
        // A second defect is what calls for the panel. With the texts "A", "B", "", "" it opens
        // with two boxes visible and the first one checked; with "A" alone the tick is enough.
        if (!l.texts[1].trimmed().isEmpty()) {
            selectedRow_ = row;
            for (int i = 0; i < 4; ++i) {
                items_[i]->setText(l.texts[i]);
                items_[i]->setVisible(i == 0 || !l.texts[i].trimmed().isEmpty());
            }
            // Slightly left of and above the centre: in a dialog of 760 by 420 the panel of 420 by
            // 200 goes to (160, 100).
            telaSel_->move((width() - telaSel_->width() - 20) / 2,
                           (height() - telaSel_->height() - 20) / 2);
            telaSel_->show();
            telaSel_->raise();
            // With the list and "Marcar Todas" disabled, no other row can be ticked while
            // selectedRow_ awaits its answer. closeSelection() enables them again.
            topRow_->setEnabled(false);
            grid_->setEnabled(false);
        }
    }
    if (on)
        grid_->selectRow(row);
    else
        grid_->clearSelection();
    model_->rowChanged(row);
}

void TT_con_reclamacoes::BitBtn6Click() {
    // selectedRow_ is -1 when no panel is open, and then nothing is copied. If every box was
    // unchecked, the row stays ticked but adds nothing to the result.
    if (selectedRow_ >= 0 && selectedRow_ < model_->rows().size()) {
        ComplaintRow& l = model_->rows()[selectedRow_];
        for (int i = 0; i < 4; ++i)
            l.chosen[i] = items_[i]->isChecked();
    }
    closeSelection();
}

void TT_con_reclamacoes::ed_fecharClick() {
    // Closing with "x" copies no boxes, so the row keeps the choice made when it was ticked, its
    // first defect.
    closeSelection();
}

void TT_con_reclamacoes::closeSelection() {
    selectedRow_ = -1;
    telaSel_->hide();
    topRow_->setEnabled(true);
    grid_->setEnabled(true);
}

// Every complaint with every defect it reports.
void TT_con_reclamacoes::todasClick() {
    const bool on = all_->isChecked();
    QList<ComplaintRow>& rows = model_->rows();
    for (int row = 0; row < rows.size(); ++row) {
        ComplaintRow& l = rows[row];
        l.ticked = on;
        // Here the codes decide, not the texts, and no panel opens. With codes in the first and
        // third places only, ticking all gives {true, false, true, false}; unticking all gives
        // four times false.
        for (int i = 0; i < 4; ++i)
            l.chosen[i] = on && !l.c.CD_DE[i].trimmed().isEmpty();
        model_->rowChanged(row);
    }
}

void TT_con_reclamacoes::SairClick() {
    accept();
}

// Keeps the order of the list and, within a complaint, that of its defects. Complaint 15 ticked
// with chosen {true, false, true, false} gives two entries, both numbered 15, with the first and
// the third text.
QList<maintenance::ChosenComplaint> TT_con_reclamacoes::chosenComplaints() const {
    QList<maintenance::ChosenComplaint> out;
    for (const ComplaintRow& l : model_->rows()) {
        if (!l.ticked)
            continue;
        for (int i = 0; i < 4; ++i)
            if (l.chosen[i])
                out.append({l.c.CD_NUM, l.texts[i]});
    }
    return out;
}

maintenance::ComplaintPicker complaintPicker(db::Database& db) {
    // The returned function holds a reference to db, so the database object must outlive it. Each
    // call builds a fresh dialog for its vehicle.
    return [&db](QWidget* owner, const QString& caption, const QString& vehicle) {
        TT_con_reclamacoes picker(db, vehicle, owner);
        picker.setWindowTitle(caption);
        // Leaving without "Confirmar" gives an empty list, the same result as confirming with
        // nothing ticked.
        if (dialogs::execModal(&picker) != QDialog::Accepted)
            return QList<maintenance::ChosenComplaint>();
        return picker.chosenComplaints();
    };
}

} // namespace followup
