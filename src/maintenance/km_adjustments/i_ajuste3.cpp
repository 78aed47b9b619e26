/*
 * Deletes the executed services of a range of codes in the current company and, when asked, the
 * services from the catalogue too. Leaving a code field runs ser1Exit, which shows the description
 * and enables the button once both codes are filled. IncluirClick then checks the request, asks
 * for confirmation, runs the deletion and lists the lines it reports. Both methods depend on
 * ajustar_, which exists only after addButtons has run in the constructor.
 */
#include "maintenance/km_adjustments/i_ajuste3.h"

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
#include "ui/write_cycle.h"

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

TT_i_ajuste3::TT_i_ajuste3(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Exclusão DEFINITIVA de Serviços Executados"), db,
                 parent) {
    auto* layout = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* g = new QGridLayout(filtro);
    ser1_ = fields::serviceFilterField(filtro, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(filtro, QStringLiteral("ser2"));
    desSer1_ = registry::parts::panel(QStringLiteral("des_ser1"), filtro);
    desSer2_ = registry::parts::panel(QStringLiteral("des_ser2"), filtro);
    const QString dica = QStringLiteral("Consulta Serviços e Agregados");
    int linha = 0;
    // Both rows are built by the same code, each from its field, description panel and search
    // button name.
    for (auto [campo, painel, botao] : {std::tuple{ser1_, desSer1_, QStringLiteral("consulta1")},
                                        std::tuple{ser2_, desSer2_, QStringLiteral("consulta2")}}) {
        QPushButton* consulta = registry::parts::searchButton(botao, dica, filtro);
        g->addWidget(new QLabel(QStringLiteral("Serviço:"), filtro), linha, 0);
        g->addWidget(campo, linha, 1);
        g->addWidget(consulta, linha, 2);
        g->addWidget(painel, linha, 3);
        // A plain copy of the pointer, because a structured binding cannot be captured by a lambda
        // before C++20.
        TTextEdit* c = campo;
        connect(c, &EditControl::exited, this, [this, c] { ser1Exit(c); });
        lookups::connectPicker<TT_con_serv>(consulta, this, QStringLiteral("C"), c, nullptr, db_);
        ++linha;
    }
    g->setColumnStretch(3, 1);
    layout->addWidget(filtro);
    movimento_ = named(new QCheckBox(QStringLiteral("Excluir Movimento O/S"), this),
                       QStringLiteral("movimento"));
    // Shown checked and locked, as a statement of what the procedure does: IncluirClick does not
    // read this box, only cadastro_.
    movimento_->setChecked(true);
    movimento_->setEnabled(false);
    cadastro_ = named(new QCheckBox(QStringLiteral("Excluir Serviços/Agregados"), this),
                      QStringLiteral("cadastro"));
    layout->addWidget(movimento_);
    layout->addWidget(cadastro_);
    status_ = named(new QLabel(this), QStringLiteral("status"));
    layout->addWidget(status_);
    lista_ = addList(layout, QStringLiteral("lista"),
                     {headingLine({{10, QStringLiteral("DATA")},
                                   {21, QStringLiteral("VEÍCULO")},
                                   {30, QStringLiteral("COD")},
                                   {34, QStringLiteral("DESCRIÇÃO")},
                                   {95, QStringLiteral("EXECUÇÃO")},
                                   {104, QStringLiteral("O/S")}})},
                     108);
    // No progress bar here: progresso_ stays null and status_ tells the current step instead.
    addButtons(layout, false);
}

// Serves both code fields, despite its name; the argument tells which description panel belongs to
// the field just left.
void TT_i_ajuste3::ser1Exit(TTextEdit* field) {
    QLabel* painel = field == ser1_ ? desSer1_ : desSer2_;
    // Cleared before the lookup, so an emptied field or an unknown code does not keep the
    // description of the previous one.
    painel->clear();
    const QString codigo = field->text().trimmed();
    if (!codigo.isEmpty()) {
        db::runHandled(
            [&] {
                if (const std::optional<ServiceRecord> s = readService(db_, codigo)) {
                    painel->setText(s->S_DE1);
                    return;
                }
                dialogs::warning(QStringLiteral("Serviço não encontrado."), this);
                // An unknown code is removed, which also makes the test at the end of this method
                // disable the button.
                field->setText(QString());
                field->setFocus();
            },
            this);
    }
    // Both bounds are required, unlike a filter where an empty field would leave the range open.
    // For a single service the same code goes in both fields.
    ajustar_->setEnabled(!ser1_->text().trimmed().isEmpty() && !ser2_->text().trimmed().isEmpty());
}

void TT_i_ajuste3::IncluirClick() {
    ServiceDeletion pedido;
    pedido.company = generic::cod_empresa.trimmed();
    pedido.firstService = ser1_->text().trimmed();
    pedido.lastService = ser2_->text().trimmed();
    pedido.deleteFromCatalogue = cadastro_->isChecked();
    std::optional<Refusal> recusa;
    // Checked before the confirmation, so the user is not asked to confirm a request that would be
    // refused.
    db::runHandled([&] { recusa = checkServiceDeletion(db_, pedido); }, this);
    if (recusa) {
        ui::showRefusal(*recusa, this);
        return;
    }
    if (!dialogs::okCancel(QStringLiteral("Confirme a operação..."), this))
        return;
    // Replaces the whole list, since each call brings a full set of lines; appending would repeat
    // those of the earlier steps.
    const auto mostra = [this](const QList<DeletionLine>& linhas) {
        lista_->clear();
        for (const DeletionLine& l : linhas)
            lista_->addItem(deletionLine(l));
    };
    const ServiceDeletionResult feito = deleteExecutedServices(
        db_, pedido, [&](const QString& etapa, const QList<DeletionLine>& lidas) {
            status_->setText(etapa);
            mostra(lidas);
            // With no bar to move, the value is ignored; the call is there to let the new status
            // and lines be painted between steps.
            advance(0);
        });
    mostra(feito.lines);
    status_->clear();
    // Tested again after the run, because the earlier check was made before the user answered the
    // confirmation. The typed codes are kept on this path, as they are when the user cancels.
    if (feito.refusal) {
        // A service removed meanwhile by another workstation.
        ui::showRefusal(*feito.refusal, this);
        return;
    }
    dialogs::information(feito.deletedNothing()
                             ? nothingDeletedMessage(pedido)
                             : QStringLiteral("Exclusão realizada com sucesso !"),
                         this);
    for (TTextEdit* e : {ser1_, ser2_})
        e->setText(QString());
    desSer1_->clear();
    desSer2_->clear();
    // The codes were emptied by the program, not by leaving a field, so the panels and the button
    // are reset here directly. A new deletion needs both codes typed again.
    ajustar_->setEnabled(false);
    ser1_->setFocus();
}

} // namespace maintenance
