/*
 * Lists the executions of a range of services with their recorded and computed km, and writes the
 * corrections only when asked. IncluirClick reads every service first, collecting the inconsistent
 * executions on the way, and hands them to saveExecutions in a single call after the loop. The
 * check boxes act at different points: somente_ filters what is listed, gravar_ decides whether
 * anything is written.
 */
#include "maintenance/km_adjustments/i_ajuste2.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "maintenance/km_adjustments/km_adjustment.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/shared/order_fields.h"
#include "registry/shared/form_parts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace maintenance {

using registry::parts::named;

TT_i_ajuste2::TT_i_ajuste2(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Ajuste de Km (Serviços Executados)"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    ser1_ = fields::serviceFilterField(this, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(this, QStringLiteral("ser2"));
    topo->addWidget(range(QStringLiteral(" Filtro "), QStringLiteral("Serviço Inicial:"), ser1_,
                          QStringLiteral("Serviço Final:"), ser2_, this));
    auto* opcoes = new QVBoxLayout;
    gravar_ =
        named(new QCheckBox(QStringLiteral("Gravar Ajustes"), this), QStringLiteral("gravar"));
    // Takes the focus by mouse only, so moving through the form with Tab passes over the box that
    // turns on writing. It starts unchecked, which makes a plain run a reading.
    gravar_->setFocusPolicy(Qt::ClickFocus);
    somente_ = named(new QCheckBox(QStringLiteral("Mostrar somente Inconsistências"), this),
                     QStringLiteral("somente"));
    opcoes->addWidget(gravar_);
    opcoes->addWidget(somente_);
    topo->addLayout(opcoes);
    topo->addStretch();
    layout->addLayout(topo);
    // The first heading line only puts "KM" above the titles at 75 and 96, so those two columns
    // read as "KM EXECUÇÃO" and "KM APURAÇÃO".
    lista_ = addList(layout, QStringLiteral("lista"),
                     {headingLine({{75, QStringLiteral("KM")}, {96, QStringLiteral("KM")}}),
                      headingLine({{1, QStringLiteral("O/S")},
                                   {10, QStringLiteral("DATA")},
                                   {21, QStringLiteral("VEÍCULO")},
                                   {30, QStringLiteral("COD")},
                                   {34, QStringLiteral("DESCRIÇÃO")},
                                   {75, QStringLiteral("EXECUÇÃO")},
                                   {85, QStringLiteral("ULT DATA")},
                                   {96, QStringLiteral("APURAÇÃO")},
                                   {108, QStringLiteral("DIFERENÇA")}})},
                     118);
    addButtons(layout, true);
}

void TT_i_ajuste2::IncluirClick() {
    clearLists();
    const QList<AdjustableService> servicos = servicesToAdjust(db_, ser1_->text(), ser2_->text());
    progresso_->setMaximum(qMax(1, int(servicos.size())));
    // One calculation object, bound to the current company, serves all the services of the run.
    ExecutionKmCalculation apuracao(db_, generic::cod_empresa.trimmed());
    QList<ExecutionAdjustment> inconsistentes;
    for (int i = 0; i < servicos.size(); ++i) {
        // Services that do not zero the counter are skipped, but still advance the bar below, so
        // it reaches its maximum.
        if (servicos.at(i).zeroesKm)
            for (const ExecutionAdjustment& e : apuracao.executions(servicos.at(i).S_COD)) {
                // Collecting does not depend on the display filter: of 10 executions with 2
                // inconsistent, the list shows 2 or 10 lines according to somente_, and the same 2
                // are kept for writing.
                if (e.inconsistent)
                    inconsistentes << e;
                if (e.inconsistent || !somente_->isChecked())
                    lista_->addItem(executionAdjustmentLine(e));
            }
        advance(i + 1);
    }
    if (!gravar_->isChecked()) {
        tellNothingCorrected();
        return;
    }
    tellWritten(saveExecutions(db_, inconsistentes).changed);
}

} // namespace maintenance
