/*
 * Builds the service request lookup on top of Picker, with ten columns, a company selector and a
 * filter by period and vehicle. Leaving a filter field or switching company reads the list again,
 * and listFor turns the filter into the query through requestList. The OK button follows the
 * number of rows in the model.
 */
#include "maintenance/service_requests/con_mov.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "maintenance/service_requests/service_request.h"
#include "maintenance/shared/order_fields.h"
#include "printing/report_model.h"
#include "registry/shared/vehicle_code.h"
#include "ui/company_combo.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace maintenance {

namespace {

QString kmColuna(const QVariant& v) {
    return printing::report::formatValue(v, QStringLiteral("#,##0.0"));
}

} // namespace

TT_con_mov::TT_con_mov(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Solicitação de Serviços"),
             {{QStringLiteral("Nº"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("SIT")},
              {QStringLiteral("ABERTURA"), fields::dateColumn},
              {QStringLiteral("HORA")},
              {QStringLiteral("REVISADOR")},
              {QStringLiteral("VEÍCULO")},
              {QStringLiteral("CHASSI"), kmColuna, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("MOTORISTA")},
              {QStringLiteral("LINHA")},
              {QStringLiteral("DESCRIÇÃO")}},
             db, parent) {
    resize(820, 440);
    empresas_ = new CompanyCombo(this);
    empresas_->setObjectName(QStringLiteral("todas_as_empresas"));
    filterArea()->addWidget(empresas_);
    filtro_ = periodFilter(this);
    filterArea()->addWidget(filtro_.box);

    // A numeric fleet number of a KOVA company is zero-filled before the list is read again.
    for (TTextEdit* c : {filtro_.car1, filtro_.car2})
        connect(c, &EditControl::exited, this, [c] {
            if (!c->text().trimmed().isEmpty())
                c->setText(
                    registry::normaliseVehicleCode(c->text(), generic::nome_empresa).trimmed());
        });
    // Each of these rereads asks for column 0, whichever title was clicked before.
    const auto refaz = [this] { db::runHandled([this] { TitleClick(0); }, this); };
    // Connected after the zero-filling above: Qt calls slots in the order of connection, so the
    // list is read with the normalised vehicle code.
    for (EditControl* e : filtro_.fields())
        connect(e, &EditControl::exited, this, refaz);
    connect(empresas_, &CompanyCombo::switched, this, refaz);
    // Both signals are needed, since a reread can fill an empty list or empty a full one.
    connect(model(), &QStandardItemModel::rowsInserted, this, &TT_con_mov::ajustaOk);
    connect(model(), &QStandardItemModel::rowsRemoved, this, &TT_con_mov::ajustaOk);
    // No row signal has come yet, so the button's first state is set by hand.
    ajustaOk();
}

void TT_con_mov::ajustaOk() {
    okButton()->setEnabled(model()->rowCount() > 0);
}

std::optional<db::ListRequest> TT_con_mov::listFor(int column) {
    return requestList(filtro_.filter(), column);
}

} // namespace maintenance
