/*
 * Lists the engine exchanges of the current company: the constructor hands the shared picker its
 * title and columns, and selection() turns the filter fields into the request built by
 * exchangeList().
 */
#include "followup/engine_moves/con_troc.h"
#include "followup/shared/checks.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/fornec2.h"
#include "registry/components/con_moto.h"
#include "registry/shared/supplier_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace followup {

// The false before db leaves out the choice of type: exchanges are not divided into rebuilds and
// ring changes, so type() must not be relied on in this class.
TT_con_troc::TT_con_troc(db::Database& db, QWidget* parent)
    : EngineRecordPicker(
          FormName, QStringLiteral("Consulta Movimentação de Trocas de Motores"),
          {{QStringLiteral("DATA"), dateCell},
           {QStringLiteral("DOCUMENTO")},
           {QStringLiteral("RETIRADO")},
           {QStringLiteral("VEÍCULO")},
           {QStringLiteral("KM RETÍFICA"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("KM TROCA ANÉIS"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("COLOCADO")}},
          false, db, parent) {}

// The fields are read anew at each call, so the request follows the ranges and the order shown at
// that moment.
db::ListRequest TT_con_troc::selection() const {
    return exchangeList({engineCompany(), dat1(), dat2(), mot1(), mot2(), byEngine()});
}

} // namespace followup
