/*
 * Lists the defect communications of a period and prints the one the user picks. Showing the
 * dialog loads the defect descriptions and then opens the list for the two dates, and leaving
 * either date field reopens it through the same dat1Exit(). Each grid row carries its defect
 * codes, which a computed column turns into text with the loaded descriptions. Activating a row
 * reads that communication again by its number and hands it, with the driver's name, to the RTM
 * sheet. The descriptions therefore have to be loaded before the list is opened or a sheet is
 * printed.
 */
#include "followup/defect_reports/con_defeitos.h"
#include "followup/shared/checks.h"

#include "controls/dataedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "followup/defect_reports/qr_rtm.h"
#include "followup/shared/entry_form.h"
#include "printing/report_render.h"
#include "ui/rows_grid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

namespace followup {

namespace {

// Columns of the grid's rows: the five shown, then the four defect codes.
constexpr int PrimeiroDefeito = 5;

} // namespace

TT_con_defeitos::TT_con_defeitos(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what it lists.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Comunicação de Defeitos (Motorista)"));
    resize(860, 520);
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(this);
    auto* g = new QGridLayout(filtro);
    dat1_ = dateField(QStringLiteral("dat1"), filtro, true);
    dat2_ = dateField(QStringLiteral("dat2"), filtro, true);
    addRow(g, 0, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(g, 1, QStringLiteral("Data Final:"), {dat2_});
    automatico_ = new QCheckBox(QStringLiteral("Manter Atualizado"), filtro);
    automatico_->setObjectName(QStringLiteral("automatico"));
    g->addWidget(automatico_, 0, 2);
    layout->addWidget(filtro);

    // Builds the text of the defect column from row positions 5 to 8, which are fetched but have
    // no column of their own. The query behind the grid must keep the four codes directly after
    // the five shown values. The lambda reads descriptions_ through this, so it sees what
    // showEvent() loaded later.
    const auto defeitos = [this](const QVariantList& row) {
        Communication c;
        for (int i = 0; i < 4; ++i)
            c.CD_DE[i] = db::toText(row.value(PrimeiroDefeito + i));
        return defectLines(c, descriptions_).join(u'\n');
    };
    grid_ = new ui::RowsGrid(QStringLiteral("DBGrid1"),
                             {{QStringLiteral("NUMERO")},
                              {QStringLiteral("DATA"), dateCell},
                              {QStringLiteral("HORA")},
                              {QStringLiteral("MOTORISTA")},
                              {QStringLiteral("VEÍCULO")},
                              {QString(), {}, Qt::AlignLeft | Qt::AlignTop, {}, -1, defeitos}},
                             this, ui::FetchedRows);
    // Tall rows, because the defect column puts its lines one under the other in a single cell.
    grid_->verticalHeader()->setDefaultSectionSize(58);
    layout->addWidget(grid_);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(30000);

    for (TDataEdit* e : {dat1_, dat2_})
        connect(e, &EditControl::exited, this, db::handled(this, [this] { dat1Exit(); }));
    // QCheckBox::clicked comes from the user's click and not from setChecked() in code.
    connect(automatico_, &QCheckBox::clicked, this, [this] { automaticoClick(); });
    connect(grid_, &ui::RowsGrid::rowActivated, this,
            db::handled(this, [this] { DBGrid1DblClick(); }));
}

void TT_con_defeitos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    db::runHandled(
        [this] {
            // The descriptions go first: the cells of the list opened by dat1Exit() need them for
            // their text.
            descriptions_.load(db_);
            dat1Exit();
        },
        this);
}

void TT_con_defeitos::dat1Exit() {
    // Closing comes before the date check, so a date that is not valid leaves no list instead of
    // the rows of the former period.
    grid_->close();
    const QDate d1 = dateOf(dat1_), d2 = dateOf(dat2_);
    if (!d1.isValid() || !d2.isValid())
        return;
    grid_->open(db_, defectCommunicationsList(QString(generic::cod_empresa), d1, d2));
}

// The list's timer is kept as the setting the user sees; it refreshes nothing.
void TT_con_defeitos::automaticoClick() {
    if (automatico_->isChecked())
        timer_->start();
    else
        timer_->stop();
}

void TT_con_defeitos::DBGrid1DblClick() {
    // Column 0 is NUMERO, the key for the reading below; without an open list or a current row
    // there is nothing to print.
    if (!grid_->isOpen() || !grid_->current(0).isValid())
        return;
    if (!dialogs::okCancel(QStringLiteral("Deseja imprimir Comunicação de Defeito ?"), this))
        return;
    // The grid row holds only what the list shows, so the whole communication is read by its
    // number. If it is not found, the method ends without printing.
    const std::optional<Communication> c =
        readCommunication(db_, generic::cod_empresa, db::toInteger(grid_->current(0)));
    if (!c)
        return;
    printing::report::printDirect(Tqr_rtm(*c, driverName(db_, c->CD_MOT), descriptions_), this);
}

} // namespace followup
