/*
 * Gives the km procedure dialogs their common window, lists, buttons and closing messages. A
 * derived constructor creates its layout, calls addList for each list and then addButtons, which
 * places the buttons at the bottom and sets ajustar_. A click on that button goes through
 * db::runHandled to the derived IncluirClick, which fills the lists and reports its steps through
 * advance. The lists registered in lists_ and the optional progress bar are the state these
 * methods share.
 */
#include "maintenance/km_adjustments/adjustment_form.h"

#include "controls/textedit.h"
#include "controls/typed_guard.h"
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

AjusteForm::AjusteForm(const QString& formName, const QString& caption, db::Database& db,
                       QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
}

QListWidget* AjusteForm::addList(QBoxLayout* layout, const QString& name,
                                 const QStringList& heading, int characters) {
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* titulo = new QLabel(heading.join(u'\n'), this);
    titulo->setFont(fixa);
    auto* lista = named(new QListWidget(this), name);
    lista->setFont(fixa);
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    // The two extra characters leave a margin beyond the longest line: 52 asks for the width of 54
    // zeros. A zero can stand for the other characters because the font is fixed-width.
    lista->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QString(characters + 2, u'0')));
    layout->addWidget(titulo);
    layout->addWidget(lista, 1);
    lists_ << lista;
    return lista;
}

void AjusteForm::addButtons(QBoxLayout* layout, bool progress) {
    if (progress) {
        progresso_ = named(new QProgressBar(this), QStringLiteral("progresso"));
        // Qt shows a busy animation for a range of 0 to 0; 0 to 1 gives an empty bar until the
        // form sets its own maximum.
        progresso_->setRange(0, 1);
        progresso_->setValue(0);
        layout->addWidget(progresso_);
    }
    auto* row = new QHBoxLayout;
    ajustar_ = named(new QPushButton(QStringLiteral("&Ajustar"), this), QStringLiteral("incluir"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    row->addStretch();
    row->addWidget(ajustar_);
    row->addWidget(sair);
    layout->addLayout(row);
    connect(ajustar_, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { IncluirClick(); }, this); });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
}

void AjusteForm::advance(int value) {
    // There is no bar when addButtons was given false; the call then only handles the pending
    // events.
    if (progresso_)
        progresso_->setValue(value);
    // Clicks and keys stay queued while the procedure runs, so the button cannot start it again
    // from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AjusteForm::clearLists() {
    for (QListWidget* l : std::as_const(lists_))
        l->clear();
    if (progresso_)
        progresso_->setValue(0);
}

void AjusteForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // lines already listed are kept then.
    if (!event->spontaneous())
        clearLists();
}

QString AjusteForm::headingLine(const QList<std::pair<int, QString>>& columns) {
    QString line;
    // Pads up to the column before each title, so the positions must ascend: "VEÍCULO" at 1 has 7
    // characters, is padded to 17, and "ATUAL" at 18 follows. A line that is already longer is not
    // cut; its next title just starts further right.
    for (const auto& [position, title] : columns)
        line = line.leftJustified(position - 1, u' ') + title;
    return line;
}

void AjusteForm::tellWritten(const QStringList& notCorrected) {
    // The range typed served its run: nothing typed is lost when the form closes.
    formrules::guardOf(this).written();
    if (notCorrected.isEmpty()) {
        dialogs::information(QStringLiteral("Ajustes realizados com sucesso !"), this);
        return;
    }
    dialogs::warning(QStringLiteral("Ajustes realizados, exceto os valores alterados em outra "
                                    "estação durante o ajuste (não corrigidos):\n") +
                         notCorrected.join(u'\n'),
                     this);
}

void AjusteForm::tellNothingCorrected() {
    formrules::guardOf(this).written();
    dialogs::information(
        QStringLiteral("Leitura de Inconsistências realizada (não houve correção) !"), this);
}

QGroupBox* AjusteForm::range(const QString& title, const QString& first, TTextEdit* from,
                             const QString& last, TTextEdit* to, QWidget* parent) {
    auto* g = new QGroupBox(title, parent);
    from->setParent(g);
    to->setParent(g);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(first, g), 0, 0);
    l->addWidget(from, 0, 1);
    l->addWidget(new QLabel(last, g), 1, 0);
    l->addWidget(to, 1, 1);
    l->setColumnStretch(2, 1);
    return g;
}
} // namespace maintenance
