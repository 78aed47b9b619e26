/*
 * Turns a period, a vehicle condition and an ordered choice of references into the Params that
 * period_consumption::graphic() lays out. A row's caption is the only record of which reference it
 * holds: the constructor fills the captions in list order, move() swaps them, and params() reads
 * them from top to bottom and maps each ticked one back to its index. runGraphic() builds the
 * Params afresh for each output, after checking that a reference is ticked.
 */
#include "reports/fuel/period_statistics/dvo_medias.h"

#include "core/dialogs.h"
#include "reports/fuel/shared/color_panel.h"
#include "reports/fuel/shared/references.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace reports::fuel {

Tdvo_medias::Tdvo_medias(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Estatística de Consumo por Período"), db, parent) {
    addFilter(QStringLiteral("dat1"), false, false, QStringLiteral(" Período "));
    QGridLayout* g = nullptr;
    group(QStringLiteral("REFERÊNCIA"), &g);
    g->addWidget(new QLabel(QStringLiteral("FO"), this), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("FU"), this), 0, 2, Qt::AlignCenter);
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        // A staircase: each row one step further in.
        auto* step = new QHBoxLayout;
        step->addSpacing(18 * i);
        if (i > 0)
            step->addWidget(new QLabel(QStringLiteral("└"), this));
        ref_[i] = checkBox(QStringLiteral("ref") + n, references::all().at(i).caption);
        step->addWidget(ref_[i], 1);
        g->addLayout(step, i + 1, 0);
        fon_[i] = new ColorPanel(QStringLiteral("fon") + n, QStringLiteral("Cor da Fonte"),
                                 Qt::black, this);
        fun_[i] = new ColorPanel(QStringLiteral("fun") + n, QStringLiteral("Cor de Fundo"),
                                 Qt::white, this);
        g->addWidget(fon_[i], i + 1, 1);
        g->addWidget(fun_[i], i + 1, 2);
    }
    auto* arrows = new QVBoxLayout;
    for (auto [name, arrow, step] :
         {std::tuple{"voltar", Qt::UpArrow, -1}, std::tuple{"avancar", Qt::DownArrow, 1}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        // move() finds the row through focusWidget(); a button that took the focus when clicked
        // would leave no row focused and the arrow would do nothing.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, step] { move(step); });
        arrows->addWidget(b);
    }
    g->addLayout(arrows, 1, 3, 6, 1);
    addCondition(QStringLiteral(" Condição do Veículo "));
    // Closed with the window's close box; Esc runs "&Visualizar".
    findChild<QPushButton*>(QStringLiteral("BitBtn2"))->hide();
    finishLayout();
}

void Tdvo_medias::move(int step) {
    // With the focus outside the six boxes std::find returns end(), so row is 6 and the test below
    // leaves. The same test stops row 0 going up and row 5 going down.
    const int row = int(std::find(ref_.begin(), ref_.end(), focusWidget()) - ref_.begin());
    const int other = row + step;
    if (row >= 6 || other < 0 || other >= 6)
        return;
    // Caption and tick travel together, so a ticked reference stays ticked in its new place; the
    // boxes themselves do not move.
    const QString caption = ref_[row]->text();
    const bool ticked = ref_[row]->isChecked();
    ref_[row]->setText(ref_[other]->text());
    ref_[row]->setChecked(ref_[other]->isChecked());
    ref_[other]->setText(caption);
    ref_[other]->setChecked(ticked);
    ref_[other]->setFocus();
}

period_consumption::Params Tdvo_medias::params() const {
    period_consumption::Params p;
    p.session = session();
    p.dat = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.condicao = condicao();
    p.consolidar = consolidated();
    // Unticked rows leave no gap in the levels: ticks on rows 1, 3 and 4 give three levels, in
    // that order.
    for (int i = 0; i < 6; ++i) {
        if (ref_[i]->isChecked())
            p.levels.append(references::indexOf(ref_[i]->text()));
        p.font[i] = fon_[i]->color();
        p.background[i] = fun_[i]->color();
    }
    return p;
}

void Tdvo_medias::runGraphic(Output sender) {
    // Without a level the report would have no group bands, and its detail band is disabled, so no
    // figures would print.
    if (std::none_of(ref_.begin(), ref_.end(), [](QCheckBox* b) { return b->isChecked(); })) {
        dialogs::information(QStringLiteral("Selecione pelo menos uma referência"), this);
        return;
    }
    graphicOutput(sender, {period_consumption::graphic(database(), params())});
}

void Tdvo_medias::keyPressEvent(QKeyEvent* event) {
    // Esc stops here even while the button is disabled; it is not passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        if (visualizar()->isEnabled())
            visualizar()->click();
        return;
    }
    FuelForm::keyPressEvent(event);
}

} // namespace reports::fuel
