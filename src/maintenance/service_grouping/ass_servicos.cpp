/*
 * Dialog that groups services under a periodic revision, with the services on offer at the left
 * and those already grouped at the right. Leaving the code field has the code checked; only an
 * accepted one is kept in revisao_, and every move between the grids works on that value and not
 * on the text in the field. Activating a row at the left groups it and at the right ungroups it,
 * each written at once and followed by a new read of the grouped grid. There is no pending state
 * to save, so closing the dialog loses nothing.
 */
#include "maintenance/service_grouping/ass_servicos.h"
#include "ui/write_cycle.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_grouping/service_grouping.h"
#include "ui/rows_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// The cells follow the titles COD, DESCRIÇÃO and TIP. The code must stay first, because both
// double click handlers read column 0 as the service to move.
QList<QStringList> linhas(const QList<GroupingRow>& servicos) {
    QList<QStringList> out;
    for (const GroupingRow& s : servicos)
        out.append({s.code, s.description, s.type});
    return out;
}

} // namespace

Tass_servicos::Tass_servicos(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Agrupamento de Serviços para Emissão de O/S"));
    resize(700, 520);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cod_ = new TTextEdit(this);
    cod_->setObjectName(QStringLiteral("cod"));
    cod_->setMaxLength(3);
    auto* consulta = new QPushButton(QStringLiteral("..."), this);
    consulta->setObjectName(QStringLiteral("consulta"));
    consulta->setToolTip(QStringLiteral("Consulta Serviços/Agregados"));
    desCod_ = new QLabel(this);
    desCod_->setObjectName(QStringLiteral("des_cod"));
    desCod_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    top->addWidget(new QLabel(QStringLiteral("Código do Serviço:"), this));
    top->addWidget(cod_);
    top->addWidget(consulta);
    top->addWidget(desCod_, 1);
    layout->addLayout(top);

    const QStringList titulos{QStringLiteral("COD"), QStringLiteral("DESCRIÇÃO"),
                              QStringLiteral("TIP")};
    auto* grids = new QHBoxLayout;
    auto* esq = new QVBoxLayout;
    esq->addWidget(new QLabel(QStringLiteral("SERVIÇOS/AGREGADOS DISPONÍVEIS"), this));
    disponiveis_ = new ui::RowsGrid(QStringLiteral("DBGrid1"), titulos, this, ui::OrderedList);
    esq->addWidget(disponiveis_);
    auto* dir = new QVBoxLayout;
    dir->addWidget(new QLabel(QStringLiteral("SERVIÇOS/AGREGADOS AGRUPADOS"), this));
    agrupados_ = new ui::RowsGrid(QStringLiteral("DBGrid2"), titulos, this, ui::OrderedList);
    dir->addWidget(agrupados_);
    grids->addLayout(esq);
    grids->addLayout(dir);
    layout->addLayout(grids, 1);

    auto* bottom = new QHBoxLayout;
    auto* limpar = new QPushButton(QStringLiteral("&Limpar"), this);
    limpar->setObjectName(QStringLiteral("limpar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("sair"));
    bottom->addStretch();
    bottom->addWidget(limpar);
    bottom->addWidget(sair);
    layout->addLayout(bottom);

    connect(cod_, &EditControl::exited, this, db::handled(this, &Tass_servicos::codExit));
    lookups::connectPicker<TT_con_serv>(consulta, this, QStringLiteral("F"), cod_,
                                        lookups::Unchanged, db_);
    connect(limpar, &QPushButton::clicked, this, &Tass_servicos::LimparClick);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // A title click re-reads the grid; the available one is listed even without a revision.
    connect(disponiveis_, &ui::RowsGrid::titleClicked, this,
            db::handled(this, &Tass_servicos::leDisponiveis));
    connect(agrupados_, &ui::RowsGrid::titleClicked, this,
            db::handled(this, &Tass_servicos::leAgrupados));
    connect(disponiveis_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, &Tass_servicos::disponiveisDblClick));
    connect(agrupados_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, &Tass_servicos::agrupadosDblClick));
    // Enter on a row moves it as a double click does; the code's Enter goes on to the rows.
    disponiveis_->activateOnEnter();
    agrupados_->activateOnEnter();
}

// Everything that belongs to the previous revision is dropped before the check, so a code that is
// refused or gives no result cannot leave the old revision active behind a different text.
void Tass_servicos::codExit() {
    disponiveis_->clearRows();
    agrupados_->clearRows();
    revisao_.clear();
    desCod_->clear();
    const std::optional<RevisionCheck> r = checkRevision(db_, cod_->text());
    if (!r)
        return;
    // The message comes first; then the code is emptied and gets the focus back, with both grids
    // still empty.
    if (!r->accepted()) {
        ui::showRefusal(*r->refusal, this);
        cod_->setText(QString());
        cod_->setFocus();
        return;
    }
    // Set only once the code is accepted, and before the lists are read, since leAgrupados shows
    // nothing while it is empty.
    revisao_ = cod_->text().trimmed();
    desCod_->setText(r->description);
    leDisponiveis();
    leAgrupados();
}

// The column index is cast directly to GroupingOrder, so the enumerators must stay in the order of
// the grid's titles. The revision is not part of this query, so the list does not depend on what
// is already grouped.
void Tass_servicos::leDisponiveis() {
    disponiveis_->setRows(
        linhas(servicesToGroup(db_, static_cast<GroupingOrder>(disponiveis_->orderedColumn()))));
}

void Tass_servicos::leAgrupados() {
    // A title click can arrive before any revision is accepted; the grid then stays empty and no
    // query is made.
    if (revisao_.isEmpty()) {
        agrupados_->clearRows();
        return;
    }
    agrupados_->setRows(linhas(
        groupedServices(db_, revisao_, static_cast<GroupingOrder>(agrupados_->orderedColumn()))));
}

void Tass_servicos::disponiveisDblClick() {
    const QString servico = disponiveis_->currentText(0);
    // Without an accepted revision there is nothing to group under: the double click is ignored.
    if (revisao_.isEmpty() || servico.isEmpty())
        return;
    // Each failure shows its message and returns, so only Grouped reaches the notice and the new
    // read below the switch.
    switch (groupService(db_, revisao_, servico)) {
    case GroupingResult::AlreadyGrouped:
        dialogs::warning(AlreadyGroupedMessage, this);
        return;
    case GroupingResult::NoRevision:
        // No longer a periodic revision: another workstation changed it since its exit.
        dialogs::warning(QStringLiteral("Indique um Serviço de Revisão Periódica"), this);
        return;
    case GroupingResult::NoService:
        dialogs::warning(QStringLiteral("Serviço/Agregado não encontrado !"), this);
        // The service was on the list but is no longer found, so the list is read again to drop
        // it.
        leDisponiveis();
        return;
    case GroupingResult::Grouped:
        break;
    }
    Session::instance().tellDone(Written::Included);
    // Only the grouped side is read again; grouping does not take the service off the available
    // list.
    leAgrupados();
}

void Tass_servicos::agrupadosDblClick() {
    const QString servico = agrupados_->currentText(0);
    if (revisao_.isEmpty() || servico.isEmpty())
        return;
    if (const std::optional<Refusal> refused = ungroupService(db_, revisao_, servico))
        ui::showRefusal(*refused, this);
    else
        Session::instance().tellDone(Written::Deleted);
    // Read again after a refusal too, since the row shown may no longer match what is stored.
    leAgrupados();
}

// Returns the dialog to its state before any code was given. Clearing revisao_ is what disables
// the moves; the available grid can still be listed again by a click on one of its titles.
void Tass_servicos::LimparClick() {
    disponiveis_->clearRows();
    agrupados_->clearRows();
    revisao_.clear();
    cod_->setText(QString());
    desCod_->clear();
    cod_->setFocus();
}

} // namespace maintenance
