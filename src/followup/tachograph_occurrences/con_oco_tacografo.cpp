/*
 * Sets up a three-column look-up of the tachograph types: the constructor gives the base Picker
 * its titles and cell formats, and listFor hands it the query for a given column.
 */
#include "followup/tachograph_occurrences/con_oco_tacografo.h"

#include "controls/intedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/query.h"
#include "followup/shared/entry_form.h"
#include "followup/tachograph/tachograph.h"
#include "lookups/caller_table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace followup {

// The third column arrives as a number and becomes its caption only for display. The titles follow
// the order of the query's columns, so the two must change together.
Tcon_oco_tacografo::Tcon_oco_tacografo(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta Ocorrências de Tacógrafo"),
             {{QStringLiteral("CÓDIGO"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("DESCRIÇÃO")},
              {QStringLiteral("TIPO"),
               [](const QVariant& v) { return tachographKind(int(db::toInteger(v))); }}},
             db, parent) {
    resize(460, 380);
    grid()->setObjectName(QStringLiteral("DBGrid1"));
}

std::optional<db::ListRequest> Tcon_oco_tacografo::listFor(int column) {
    return tachographTypeList(column);
}

} // namespace followup
