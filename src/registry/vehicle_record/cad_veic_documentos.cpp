/*
 * Builds the page of scanned documents and handles its buttons and list. Storing takes a type and
 * a chosen PDF, while deleting and viewing act on the current row of the list. The three
 * operations identify the vehicle by the trimmed company code and code(), and run inside
 * db::runHandled. After storing or deleting, openList() is called and the buttons are disabled
 * again, so the next action needs a new choice.
 */
#include "registry/vehicle_record/cad_veic.h"

#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/vehicle_record/document_viewer.h"
#include "registry/vehicle_record/documents.h"
#include "ui/write_cycle.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Tab "Documentos (imagens)": the vehicle's scanned documents.
namespace registry {

using parts::named;
using parts::searchButton;

namespace {

// The program's document viewer: the desktop's default action for each copy, removed at exit.
DocumentViewer& desktopDocumentViewer() {
    // Created at the first call and shared by every instance of the form, so the copies it opened
    // outlive the form that asked for them.
    static DocumentViewer viewer([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return viewer;
}

} // namespace

QWidget* TT_cad_veic::documentosTab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    docTip_ = named(new QComboBox(page), QStringLiteral("doc_tip"));
    docsArq_ = named(new QLineEdit(page), QStringLiteral("docs_arq"));
    // The path can't be typed, only picked with the search button, whose handler also updates the
    // save button.
    docsArq_->setReadOnly(true);
    docsBuscar_ =
        searchButton(QStringLiteral("docs_buscar"), QStringLiteral("  Localizar Documento"), page);
    docsSalvar_ = named(new QPushButton(QStringLiteral("     Gravar Documento"), page),
                        QStringLiteral("docs_salvar"));
    docsExcluir_ = named(new QPushButton(QStringLiteral("Excluir Documento"), page),
                         QStringLiteral("docs_excluir"));
    grid5_ = new ui::RowsGrid(QStringLiteral("DBGrid5"),
                              QStringList{QStringLiteral("#"), QStringLiteral("TIPO")}, page,
                              ui::RegistryList);
    g->addWidget(new QLabel(QStringLiteral("Tipo Documento"), page), 0, 0);
    g->addWidget(docTip_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Documento"), page), 1, 0);
    g->addWidget(docsArq_, 1, 1);
    g->addWidget(docsBuscar_, 1, 2);
    g->addWidget(docsSalvar_, 2, 1);
    g->addWidget(docsExcluir_, 2, 2);
    g->addWidget(grid5_, 3, 0, 1, 3);
    connect(docsBuscar_, &QPushButton::clicked, this, &TT_cad_veic::docs_buscarClick);
    connect(docTip_, &QComboBox::currentIndexChanged, this, &TT_cad_veic::doc_tipChange);
    // A document goes with the vehicle loaded, whose list the tab shows.
    typed().actsOnLoaded(docsSalvar_, KeyAction::Storing, [this] { docs_salvarClick(); });
    typed().actsOnLoaded(docsExcluir_, KeyAction::Deletion, [this] { docs_excluirClick(); });
    connect(grid5_, &QTableView::clicked, this, &TT_cad_veic::DBGrid5CellClick);
    connect(grid5_, &ui::RowsGrid::rowActivated, this, &TT_cad_veic::DBGrid5DblClick);
    return page;
}

void TT_cad_veic::docs_buscarClick() {
    const QString path = dialogs::openFileName(QStringLiteral("Localizar Documento"), {},
                                               QStringLiteral("PDF (*.pdf)"));
    docsArq_->setText(path);
    // Changing the path emits nothing that this page listens to, so the save button has to be
    // updated by hand. An empty path disables it.
    doc_tipChange();
}

void TT_cad_veic::doc_tipChange() {
    // Saving needs a selected item, a text that documentTypeOfItem() recognises and a path that
    // isn't blank.
    docsSalvar_->setEnabled(docTip_->currentIndex() >= 0 &&
                            documentTypeOfItem(docTip_->currentText()).has_value() &&
                            !docsArq_->text().trimmed().isEmpty());
}

void TT_cad_veic::docs_salvarClick() {
    // The conditions are tested again because the button's state knows nothing of the vehicle:
    // with an empty code() there is no record to attach the document to.
    const std::optional<int> type = documentTypeOfItem(docTip_->currentText());
    if (!type || docsArq_->text().trimmed().isEmpty() || code().isEmpty())
        return;
    db::runHandled(
        [&] {
            QString refusal;
            // A false result may come without a reason, in which case the general
            // DocumentNotStored text is shown.
            if (!storeDocument(db_, generic::cod_empresa.trimmed(), code(), *type, docsArq_->text(),
                               &refusal))
                dialogs::warning(refusal.isEmpty() ? DocumentNotStored : refusal, this);
            // This runs after a refusal too. The path stays in its field, so picking a file or
            // another type enables saving again through doc_tipChange(). If storeDocument()
            // throws, these lines are skipped and the buttons stay as they were.
            docsSalvar_->setEnabled(false);
            docsExcluir_->setEnabled(false);
            openList();
        },
        this);
}

void TT_cad_veic::DBGrid5CellClick() {
    docsExcluir_->setEnabled(false);
    // A sequence of 0 or less means that no stored document is current, so there is nothing to
    // delete.
    docsExcluir_->setEnabled(currentSequence() > 0);
}

void TT_cad_veic::docs_excluirClick() {
    const int seq = currentSequence();
    if (seq <= 0)
        return;
    // The row's document is copied before the question is asked, so the deletion acts on what the
    // user saw even if documents_ changes afterwards. For a row outside the list, value() gives an
    // empty document instead of failing.
    const StoredDocument listed = documents_.value(grid5_->currentRow());
    if (!generic::confirma_operacao(generic::Exclusao))
        return;
    db::runHandled(
        [&] {
            // An empty result means the document was deleted; otherwise it holds the reason for
            // the refusal.
            const std::optional<Refusal> refused =
                deleteDocument(db_, generic::cod_empresa.trimmed(), code(), listed);
            // The list is renewed before either message, so the user reads the outcome over the
            // current documents. This is done after a refusal as well.
            openList();
            docsExcluir_->setEnabled(false);
            if (refused)
                ui::showRefusal(*refused, this);
            else
                Session::instance().tellDone(Written::Deleted);
        },
        this);
}

void TT_cad_veic::DBGrid5DblClick() {
    const int seq = currentSequence();
    if (seq <= 0)
        return;
    db::runHandled(
        [&] {
            QString refusal;
            // The viewer is given the sequence and not the listed document. It reports a problem
            // through refusal, and nothing is shown when that stays empty.
            desktopDocumentViewer().open(db_, generic::cod_empresa.trimmed(), code(), seq,
                                         &refusal);
            if (!refusal.isEmpty())
                dialogs::warning(refusal, this);
        },
        this);
}

} // namespace registry
