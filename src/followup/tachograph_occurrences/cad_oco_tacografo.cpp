/*
 * Maintains the tachograph occurrence types: looks a code up and includes, alters or deletes its
 * record. Leaving the code field decides what is possible: codExit enables inclusion for an
 * unknown code, or deletion and alteration for a stored one. The record it finds is kept in type_,
 * which both later operations hand over as the state the user saw, so a type changed elsewhere in
 * the meantime is refused. LimparClick returns the form to its starting state with no record
 * loaded.
 */
#include "followup/tachograph_occurrences/cad_oco_tacografo.h"
#include "followup/tachograph_occurrences/con_oco_tacografo.h"

#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/query.h"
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

namespace {
const QString TachographOccurrenceTable = QStringLiteral("MANOCOTACOG");
}

TT_cad_oco_tacografo::TT_cad_oco_tacografo(db::Database& db, QWidget* parent)
    : EntryForm(FormName, QStringLiteral("Cadastro de Ocorrências de Tacógrafo"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cod_ = intCodeField(QStringLiteral("cod"), 2, this);
    auto* consulta = searchButton(QStringLiteral("consulta"),
                                  QStringLiteral("Consulta Ocorrências de Tacógrafo"), this);
    addRow(g, 0, QStringLiteral("Código:"), {cod_, consulta});
    des_ = textField(QStringLiteral("des"), 30, this);
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), this), 1, 0);
    g->addWidget(des_, 1, 1, 1, 2);
    tip_ = new QComboBox(this);
    tip_->setObjectName(QStringLiteral("tip"));
    // The position of an item is the value stored in OT_TIP, so the order of these two must not
    // change.
    tip_->addItems({tachographKind(0), tachographKind(1)});
    addRow(g, 2, QStringLiteral("Tipo:"), {tip_});
    layout->addLayout(g);
    addBottomRow(layout,
                 {{incluir_, QStringLiteral("&Incluir"), QStringLiteral("incluir"),
                   [this] { IncluirClick(); }},
                  {excluir_, QStringLiteral("&Excluir"), QStringLiteral("excluir"),
                   [this] { ExcluirClick(); }, KeyAction::Deletion},
                  {alterar_, QStringLiteral("&Alterar"), QStringLiteral("alterar"),
                   [this] { AlterarClick(); }, KeyAction::Alteration}},
                 {cod_});
    // The occurrence types are the garage's, whichever company reads them.
    typed().recordsOfNoCompany();
    connect(cod_, &EditControl::exited, this, handled([this] { codExit(); }));
    keyboardrules::setSearchButton(cod_, consulta);
    connect(consulta, &QPushButton::clicked, this, handled([this] { consultaClick(); }));
    // Comes last because it uses the code and description fields and the three buttons, which have
    // to exist by then.
    LimparClick();
}

void TT_cad_oco_tacografo::FormActivate() {
    cod_->setFocus();
}

// The buttons go off before the search, so a code of 0 or less, or a search that does not
// complete, leaves no operation available for the previous code.
void TT_cad_oco_tacografo::codExit() {
    for (QPushButton* b : {incluir_, excluir_, alterar_})
        b->setEnabled(false);
    const auto [t, show] = lookUpKeys([this]() -> std::optional<TachographType> {
        if (cod_->value() <= 0)
            return std::nullopt;
        return findTachographType(database(), cod_->value());
    });
    if (cod_->value() <= 0)
        return;
    // An unknown code leaves the description and the kind as they are, so text already typed can
    // be included under it.
    if (!t) {
        incluir_->setEnabled(true);
        return;
    }
    // The loaded record is replaced even when `show` is false and the fields are left alone;
    // alteration and deletion compare against the latest read, not against the fields.
    type_ = *t;
    if (show) {
        des_->setText(t->OT_DES);
        // Any kind other than 0 selects the second item, matching tachographKind.
        tip_->setCurrentIndex(t->OT_TIP != 0 ? 1 : 0);
    }
    excluir_->setEnabled(true);
    alterar_->setEnabled(true);
}

void TT_cad_oco_tacografo::IncluirClick() {
    write(Written::Included, generic::Inclusao, TachographOccurrenceTable, [this] {
        includeTachographType(database(), {cod_->value(), des_->text(), tip_->currentIndex()});
    });
}

// Passes the loaded record and not the fields, so a description edited on screen does not affect
// which type is deleted.
void TT_cad_oco_tacografo::ExcluirClick() {
    erase(TachographOccurrenceTable, [this] { return deleteTachographType(database(), type_); });
}

void TT_cad_oco_tacografo::AlterarClick() {
    // Written at once, without a question.
    writeOrRefuse(Written::Altered, QString(), TachographOccurrenceTable, [this] {
        // type_ is the state to compare with and the braces hold the new one. The code is taken
        // from the field, so if it no longer equals the loaded code the alteration is refused.
        return alterTachographType(database(), type_,
                                   {cod_->value(), des_->text(), tip_->currentIndex()});
    });
}

// Dropping type_ along with the fields keeps a cleared form from holding on to the previous
// record; the buttons stay off until codExit has looked a code up.
void TT_cad_oco_tacografo::LimparClick() {
    type_ = TachographType{};
    cod_->setValue(0);
    des_->setText(QString());
    for (QPushButton* b : {incluir_, excluir_, alterar_})
        b->setEnabled(false);
    cod_->setFocus();
}

// When the look-up closes without a choice, the focus goes back to the code so that one can be
// typed.
void TT_cad_oco_tacografo::consultaClick() {
    const int result = lookups::openPicker<Tcon_oco_tacografo>(
        this, QStringLiteral("A"), {cod_, lookups::leaving(cod_), des_}, database());
    if (result != QDialog::Accepted)
        cod_->setFocus();
}

} // namespace followup
