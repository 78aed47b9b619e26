/*
 * Shows a year field and twelve month boxes and reads them back. Leaving the year passes its text
 * and today's date to months::proposal, whose answer is written to the boxes. A derived form must
 * call addYearAndMonths before anything else here, as the other methods dereference the controls
 * it creates.
 */
#include "reports/fuel/shared/months_form.h"

#include "controls/textedit.h"
#include "core/clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace reports::fuel {

MonthsForm::MonthsForm(const QString& formName, const QString& caption, db::Database& db,
                       QWidget* parent, const Options& options, bool resetOthers)
    : ReportForm(formName, caption, db, parent, options)
    , resetOthers_(resetOthers) {}

void MonthsForm::addYearAndMonths() {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Exercício "), &g);
    ano_ = new TTextEdit(this);
    ano_->setObjectName(QStringLiteral("ano"));
    ano_->setMaxLength(4);
    g->addWidget(new QLabel(QStringLiteral("Ano:"), this), 0, 0);
    g->addWidget(ano_, 0, 1);
    connect(ano_, &EditControl::exited, this, &MonthsForm::anoExit);
    setFirstField(ano_);
    QGridLayout* m = nullptr;
    group(QString(), &m);
    for (int i = 0; i < 12; ++i) {
        mes_[i] = checkBox(QStringLiteral("mes%1").arg(i + 1), months::name(i + 1), true);
        // Two columns of six: August, index 7, lands in row 1 of the second column.
        m->addWidget(mes_[i], i % 6, i / 6);
    }
    // Only the year counts; the output does not wait for a checked month.
    setEnabling([this] { return !ano_->text().trimmed().isEmpty(); });
}

void MonthsForm::anoExit() {
    if (const auto b = months::proposal(ano_->text(), Clock::today(), resetOthers_))
        for (int i = 0; i < 12; ++i)
            mes_[i]->setChecked((*b)[i]);
    // Runs without a proposal as well, since an emptied year gives none but must still disable the
    // output.
    updateEnabling();
}

months::Boxes MonthsForm::boxes() const {
    months::Boxes b{};
    for (int i = 0; i < 12; ++i)
        b[i] = mes_[i]->isChecked();
    return b;
}

// Throws when the year is empty, zero or no number.
int MonthsForm::year() const {
    return months::yearOf(ano_->text());
}

} // namespace reports::fuel
