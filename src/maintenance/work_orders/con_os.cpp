/*
 * Shows a look-up of work orders and prints the list it shows. A change of company, status, period
 * or vehicle range asks for the list again; listFor() builds the request from filtro() and keeps a
 * copy in atual_. The listing is built from that copy, so it repeats the conditions and order of
 * the last list, while the period and status printed above it are read from the fields. The
 * buttons follow the model and are enabled only while it has rows.
 */
#include "maintenance/work_orders/con_os.h"

#include "controls/dataedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "maintenance/shared/order_fields.h"
#include "maintenance/shared/period_filter.h"
#include "printing/report_render.h"
#include "ui/company_combo.h"

#include "printing/report_preview.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {} // namespace

TT_con_OS::TT_con_OS(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Ordem de Serviço"),
             {{QStringLiteral("Nº O/S"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("SIT")},
              {QStringLiteral("ABERTURA"), fields::dateColumn},
              {QStringLiteral("FECHAMENTO"), fields::dateColumn},
              {QStringLiteral("REVISADOR")},
              {QStringLiteral("VEÍCULO")},
              {QStringLiteral("MOTORISTA")},
              {QStringLiteral("LINHA")}},
             db, parent) {
    resize(700, 440);
    empresas_ = new CompanyCombo(this);
    empresas_->setObjectName(QStringLiteral("todas_as_empresas"));
    filterArea()->addWidget(empresas_);
    filtro_ = periodFilter(this);
    QGroupBox* box = filtro_.box;
    abertas_ = new QComboBox(box);
    abertas_->setObjectName(QStringLiteral("abertas"));
    // Added in the order of the enum, because filtro() casts the index straight back to
    // LookupStatus: index 1 must be Partial.
    for (LookupStatus s : {LookupStatus::Open, LookupStatus::Partial, LookupStatus::Closed})
        abertas_->addItem(statusCaption(s));
    ordem_ = new QLabel(box);
    ordem_->setObjectName(QStringLiteral("ordem"));
    // Kept off the screen; listFor() writes the order clause of the current list into it.
    ordem_->hide();
    filtro_.grid->addWidget(abertas_, 0, 4);
    filtro_.grid->addWidget(ordem_, 1, 4);
    filterArea()->addWidget(box);

    // The window's close box closes the look-up: there is no "&Retorna".
    if (auto* retorna = findChild<QPushButton*>(QStringLiteral("retorna")))
        retorna->hide();
    visualizar_ = new QPushButton(QStringLiteral("&Visualizar"), this);
    visualizar_->setObjectName(QStringLiteral("visualizar"));
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    bottomStrip()->insertWidget(0, visualizar_);
    bottomStrip()->insertWidget(1, imprimir_);

    // Column 0 is "Nº O/S": a changed filter asks for the list as a click on that title would,
    // whatever column was clicked before. runHandled() confines a database error to this refresh.
    const auto refaz = [this] { db::runHandled([this] { TitleClick(0); }, this); };
    for (EditControl* e : filtro_.fields())
        connect(e, &EditControl::exited, this, refaz);
    connect(abertas_, &QComboBox::activated, this, refaz);
    connect(empresas_, &CompanyCombo::switched, this, refaz);
    connect(visualizar_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { ImprimirClick(true); }, this); });
    connect(imprimir_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { ImprimirClick(false); }, this); });
    // A list that comes back empty resets the model too, so the buttons go off again. The direct
    // call below covers the time before the first list.
    connect(model(), &QAbstractItemModel::modelReset, this, &TT_con_OS::ajustaBotoes);
    ajustaBotoes();
}

void TT_con_OS::ajustaBotoes() {
    const bool rows = model()->rowCount() > 0;
    okButton()->setEnabled(rows);
    visualizar_->setEnabled(rows);
    imprimir_->setEnabled(rows);
}

WorkOrderFilter TT_con_OS::filtro() const {
    WorkOrderFilter f = filtro_.filter();
    // currentIndex() is -1 when nothing is chosen; that counts as Open, the first status.
    f.status = LookupStatus(qMax(0, abertas_->currentIndex()));
    return f;
}

// A column outside the list gives nothing and leaves atual_ and the order label alone, so a print
// still goes by the last valid list.
std::optional<db::ListRequest> TT_con_OS::listFor(int column) {
    std::optional<db::ListRequest> r = workOrderList(filtro(), column);
    if (r) {
        atual_ = *r;
        ordem_->setText(orderClause(*r));
    }
    return r;
}

printing::report::PageModel TT_con_OS::listagem() const {
    return Tqr_os_kova(database(), atual_,
                       filtro_.dat1->text() + QStringLiteral(" a ") + filtro_.dat2->text(),
                       abertas_->currentText());
}

void TT_con_OS::ImprimirClick(bool preview) {
    const printing::report::PageModel model = listagem();
    if (preview) {
        // The pointer deletes the preview as soon as it is closed, so that previews do not gather
        // as children of a look-up that stays open.
        std::unique_ptr<printing::report::ReportPreview> d(
            printing::report::createPreview(model, this));
        dialogs::execModal(d.get());
    } else {
        printing::report::printWithDialog(model, this);
    }
}

} // namespace maintenance
