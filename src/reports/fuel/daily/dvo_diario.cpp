/*
 * Builds the filter form of the daily report and turns its widgets into the Params that the report
 * code takes. The constructor arranges the report's own groups around what the base form supplies.
 * Graphic and text output both start from params(), so a new choice has to be read there to reach
 * either of them. Service codes are checked against the catalogue when a field is left; params()
 * takes them as they stand.
 */
#include "reports/fuel/daily/dvo_diario.h"

#include "controls/dataedit.h"
#include "controls/named.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "db/error_policy.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace reports::fuel {

Tdvo_diario::Tdvo_diario(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Emissão do Relatório Diário"), db, parent) {
    addFilter(QStringLiteral("dat1"), true, false);

    QGridLayout* r = nullptr;
    group(QStringLiteral(" Resumos "), &r);
    // The position of a caption is its index in Params::resumos, so the order must stay that of
    // the summaries in the report; swapping two captions alone would make a box switch the wrong
    // summary.
    const char* const captions[daily_consumption::Resumos] = {"Por Ano de Fabricação",
                                                              "Por Tipo de Chassi",
                                                              "Por Tipo de Carroceria",
                                                              "Por Tipo de Motor",
                                                              "Por Tipo de Frota",
                                                              "Modelo da Frota",
                                                              "Outras Características  (usuário)"};
    for (int i = 0; i < daily_consumption::Resumos; ++i) {
        res_[i] =
            checkBox(QStringLiteral("res%1").arg(i + 1), QString::fromUtf8(captions[i]), true);
        // Two boxes to a row: i = 4 lands in row 2, column 0, and the seventh, i = 6, stands alone
        // in row 3.
        r->addWidget(res_[i], i / 2, i % 2);
    }

    QGridLayout* s = nullptr;
    group(QStringLiteral(" Serviços a Apresentar Km's "), &s);
    cod1_ = controls::named(new TTextEdit(this), QStringLiteral("cod1"));
    cod2_ = controls::named(new TTextEdit(this), QStringLiteral("cod2"));
    int row = 0;
    for (auto [edit, caption] :
         {std::pair{cod1_, "1º Serviço:"}, std::pair{cod2_, "2º Serviço:"}}) {
        edit->setMaxLength(3);
        s->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        s->addWidget(edit, row++, 1);
        // A plain copy for the lambda, since C++17 does not allow a structured binding to be
        // captured.
        TTextEdit* field = edit;
        connect(edit, &EditControl::exited, this,
                [this, field] { db::runHandled([&] { cod1Exit(field); }, this); });
    }
    hodometro_ = checkBox(QStringLiteral("hodometro"), QStringLiteral("Apresentar Hodômetro"));
    trocas_ =
        checkBox(QStringLiteral("trocas"), QStringLiteral("Apresentar Índices de Troca de Óleo"));
    apoio_ = checkBox(QStringLiteral("apoio"), QStringLiteral("Excluir Veículos de Apoio"));
    // Column 2 of the same grid, beside the two service fields.
    s->addWidget(hodometro_, 0, 2);
    s->addWidget(trocas_, 1, 2);
    s->addWidget(apoio_, 2, 2);

    addCondition(QStringLiteral(" Condição do Veículo "));

    QGridLayout* t = nullptr;
    group(QStringLiteral(" Tipo de Relatório "), &t)->setObjectName(QStringLiteral("tip"));
    detalhado_ = controls::named(new QRadioButton(QStringLiteral("Detalhado por Carro"), this),
                                 QStringLiteral("tip_0"));
    resumo_ = controls::named(new QRadioButton(QStringLiteral("Somente Resumo(s)"), this),
                              QStringLiteral("tip_1"));
    detalhado_->setChecked(true);
    t->addWidget(detalhado_, 0, 0);
    t->addWidget(resumo_, 0, 1);

    finishLayout();
}

// Serves both service fields; the argument tells which one was left. A blank field is valid and
// skips the lookup.
void Tdvo_diario::cod1Exit(TTextEdit* field) {
    const QString code = field->text().trimmed();
    if (code.isEmpty())
        return;
    if (daily_consumption::serviceExists(database(), code))
        return;
    dialogs::warning(ServicoNaoEncontrado, this);
    // Emptied before the focus returns, so the user may leave the field again without a second
    // warning.
    field->setText(QString());
    field->setFocus(Qt::OtherFocusReason);
}

daily_consumption::Params Tdvo_diario::params() const {
    daily_consumption::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.car1 = car1_->text();
    p.car2 = car2_->text();
    p.cod1 = cod1_->text().trimmed();
    p.cod2 = cod2_->text().trimmed();
    p.consolidar = consolidated();
    p.trocas = trocas_->isChecked();
    p.hodometro = hodometro_->isChecked();
    p.apoio = apoio_->isChecked();
    p.impressao = impressao()->isChecked();
    p.condicao = condicao();
    // One flag carries the pair of radio buttons: false stands for the summaries alone.
    p.detalhado = detalhado_->isChecked();
    for (int i = 0; i < daily_consumption::Resumos; ++i)
        p.resumos[i] = res_[i]->isChecked();
    return p;
}

// Blanks only the two dates; this form's other choices keep their state. The enabling is updated
// last so that it sees both dates cleared.
void Tdvo_diario::closing() {
    dat1_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
    updateEnabling();
}

void Tdvo_diario::runGraphic(Output sender) {
    graphicOutput(sender, daily_consumption::graphic(database(), params()));
}

void Tdvo_diario::runText(Output sender) {
    // Read once, so that the report and the impressao argument come from the same state of the
    // form.
    const daily_consumption::Params p = params();
    textOutput(sender, daily_consumption::SpoolNumber, &daily_consumption::writeText, p,
               p.impressao);
}

} // namespace reports::fuel
