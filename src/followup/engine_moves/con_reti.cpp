/*
 * Lists the engine rebuilds and ring changes of the current company: the constructor hands the
 * shared picker its title and columns, and selection() turns the filter fields, as they stand at
 * that moment, into the request built by rebuildList().
 */
#include "followup/engine_moves/con_reti.h"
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

// The true before db asks the base for the choice of type, which selection() needs for its call to
// type().
TT_con_reti::TT_con_reti(db::Database& db, QWidget* parent)
    : EngineRecordPicker(
          FormName, QStringLiteral("Consulta Retíficas em Motores"),
          {{QStringLiteral("DATA"), dateCell},
           {QStringLiteral("DOCUMENTO")},
           {QStringLiteral("MOTOR")},
           {QStringLiteral("TIPO")},
           {QStringLiteral("RETÍFICA")},
           {QStringLiteral("VALOR"), [](const QVariant& v) { return decimalCell(v, 2); },
            Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("KM RETÍFICA"), kmCell, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("TR DE ANÉIS"), kmCell, Qt::AlignRight | Qt::AlignVCenter}},
          true, db, parent) {}

db::ListRequest TT_con_reti::selection() const {
    // type() is an index here: 0 gives "R", 1 gives "T" and 2 the empty text that stands for both.
    // value() also gives an empty text for an index outside the list, where at() would not allow
    // one.
    return rebuildList({engineCompany(), dat1(), dat2(), mot1(), mot2(),
                        QStringList{"R", "T", ""}.value(type()), byEngine()});
}

} // namespace followup
