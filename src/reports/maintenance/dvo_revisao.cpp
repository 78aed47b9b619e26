/*
 * Drives two text reports from one tabbed form, where the page on top at output time decides which
 * one runs. runText() picks the page, then dueParams() or pendingParams() reads its widgets, and
 * the matching writer goes to textOutput() under the same spool number. The output buttons watch
 * only `dat` on the first page, so the second page has its period checked in runText(). The two
 * margin edits work as a pair: margemClick() keeps one enabled and zeroes both at each change.
 */
#include "reports/maintenance/dvo_revisao.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "maintenance/form_grid.h"
#include "printing/text_report.h"
#include "registry/vehicle_code.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports::maintenance {

namespace {

QRadioButton* radio(const QString& name, const QString& caption, QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

Tdvo_revisao::Tdvo_revisao(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Relatório de O/S de Revisão"), db, parent) {
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    body()->insertWidget(0, paginas_);
    // The group boxes are built by the base into body() and moved onto the pages.
    const auto page = [this](QWidget*& w, const QString& name, const QString& caption) {
        // The reference parameter fills the member itself. The layout has to be set here, because
        // onPage() adds its boxes through w->layout().
        w = new QWidget(paginas_);
        w->setObjectName(name);
        w->setLayout(new QVBoxLayout);
        paginas_->addTab(w, caption);
    };
    const auto onPage = [this](QWidget* w, const QString& title, QGridLayout** g) {
        QGroupBox* box = group(title, g);
        // group() has already placed the box in body(), so it is taken out there before the page's
        // layout receives it.
        body()->removeWidget(box);
        w->layout()->addWidget(box);
        return box;
    };
    page(tela1_, QStringLiteral("Tela1"), QStringLiteral("Gerar O/S"));
    page(tela3_, QStringLiteral("Tela3"), QStringLiteral("Serviços Pendentes"));

    QGridLayout* g = nullptr;
    onPage(tela1_, QStringLiteral(" Competência "), &g);
    dat_ = dateField(g, 0, QStringLiteral("dat"), QStringLiteral("Data:"));
    gerOs_ = checkBox(QStringLiteral("ger_os"), QStringLiteral("Gravar como Pendente"));
    tela1_->layout()->addWidget(gerOs_);

    onPage(tela1_, QStringLiteral(" Margem de Segurança "), &g);
    margem1_ = radio(QStringLiteral("margem1"), QStringLiteral("Km"), this);
    margem2_ = radio(QStringLiteral("margem2"), QStringLiteral("Percentual"), this);
    margem1_->setChecked(true);
    int row = 0;
    // Each entry ties a radio button to the address of the member that receives its edit, so both
    // margins are built by the same steps.
    for (auto [button, edit, name, length] : {std::tuple{margem1_, &margem11_, "margem11", 8},
                                              std::tuple{margem2_, &margem12_, "margem12", 4}}) {
        auto* e = new TCurrencyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setMaxLength(length);
        e->setValue(Fixed());
        *edit = e;
        g->addWidget(button, row, 0);
        // The row advances only after the edit is placed, so a button and its edit share a row: Km
        // in row 0, Percentual in row 1.
        g->addWidget(e, row++, 1);
        connect(button, &QRadioButton::clicked, this, &Tdvo_revisao::margemClick);
    }
    // The setChecked() above does not emit clicked(), so margemClick() has not run yet and the
    // starting state is set by hand.
    margem12_->setEnabled(false);

    onPage(tela1_, QStringLiteral(" Ordem "), &g);
    ordem1_ = radio(QStringLiteral("ordem1"), QStringLiteral("Por Veiculo"), this);
    ordem2_ = radio(QStringLiteral("ordem2"), QStringLiteral("Por Serviço"), this);
    ordem1_->setChecked(true);
    g->addWidget(ordem1_, 0, 0);
    g->addWidget(ordem2_, 1, 0);
    // The group boxes are exclusive per parent; the two pairs share one.
    auto* ordens = new QButtonGroup(this);
    ordens->addButton(ordem1_);
    ordens->addButton(ordem2_);
    auto* margens = new QButtonGroup(this);
    margens->addButton(margem1_);
    margens->addButton(margem2_);

    onPage(tela3_, QStringLiteral(" Competência "), &g);
    p1_ = dateField(g, 0, QStringLiteral("p1"), QStringLiteral("Data Inicial:"));
    p2_ = dateField(g, 1, QStringLiteral("p2"), QStringLiteral("Data Final:"));
    onPage(tela3_, QString(), &g);
    o1_ = new QButtonGroup(this);
    // The loop index serves as button id and as grid row; pendingParams() relies on id 1 being
    // "Por Serviço".
    for (int i : {0, 1}) {
        QRadioButton* r =
            radio(QStringLiteral("o1_%1").arg(i),
                  i == 0 ? QStringLiteral("Por Veículo") : QStringLiteral("Por Serviço"), this);
        r->setChecked(i == 0);
        o1_->addButton(r, i);
        g->addWidget(r, i, 0);
    }
    // Captures `g` by reference, so the fields land in the box opened last, below the two order
    // buttons. The label goes to `column` and the edit beside it: the initial codes use columns 0
    // and 1, the final ones 2 and 3. The edit comes back with its own type, so no cast is needed
    // for the TTextEdit members.
    const auto code = [&](auto* e, const QString& name, const QString& caption, int length, int r,
                          int column) {
        e->setObjectName(name);
        e->setMaxLength(length);
        g->addWidget(new QLabel(caption, this), r, column);
        g->addWidget(e, r, column + 1);
        return e;
    };
    v1_ = code(new QLineEdit(this), QStringLiteral("v1"), QStringLiteral("Veículo Inicial:"), 8, 2,
               0);
    v2_ =
        code(new QLineEdit(this), QStringLiteral("v2"), QStringLiteral("Veículo Final:"), 8, 2, 2);
    s1_ = code(new TTextEdit(this), QStringLiteral("s1"), QStringLiteral("Serviço Inicial:"), 3, 3,
               0);
    s2_ =
        code(new TTextEdit(this), QStringLiteral("s2"), QStringLiteral("Serviço Final:"), 3, 3, 2);
    // setText() does not emit editingFinished(), so the padding cannot trigger itself again.
    for (QLineEdit* e : {v1_, v2_})
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(registry::padVehicleCode(e->text())); });

    // This form writes text only.
    tipoImp()->setEnabled(false);
    // The buttons wait for the first date in `dat`; nothing disables them again.
    setEnabling([this] {
        // Once true, the flag short-circuits the test, so clearing `dat` later changes nothing.
        // The date on the first page also opens the buttons for the second one.
        datTyped_ = datTyped_ || ::maintenance::dataDoCampo(dat_->text()).isValid();
        return datTyped_;
    });
    setFirstField(dat_);
    finishLayout();
}

// Puts the page counter back to its text for zero. The first field `dat` lies on the other page,
// so with "Serviços Pendentes" on top the focus is moved to that page's own first date.
void Tdvo_revisao::activated() {
    pagi()->setText(printing::TextReportWriter::progressText(0));
    if (paginas_->currentWidget() == tela3_)
        p1_->setFocus();
}

// Both values are dropped at each click, even on the button already chosen. With 500 typed for Km,
// a click on "Percentual" sets both edits to zero and leaves only the percentage open for typing.
void Tdvo_revisao::margemClick() {
    const bool km = margem1_->isChecked();
    margem11_->setValue(Fixed());
    margem12_->setValue(Fixed());
    margem11_->setEnabled(km);
    margem12_->setEnabled(!km);
}

// Passes the date both parsed and as typed. Both margins are passed as well, and `margem` tells
// which one applies; the disabled one is zero from the constructor or margemClick().
revisao::DueParams Tdvo_revisao::dueParams() const {
    revisao::DueParams p;
    p.dat = requiredDate(dat_);
    p.datText = dat_->text();
    p.gerOs = gerOs_->isChecked();
    p.margem = margem1_->isChecked() ? revisao::Margem::Km : revisao::Margem::Percentual;
    p.margem11 = margem11_->value();
    p.margem12 = margem12_->value();
    p.porServico = ordem2_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

// Both dates are read as required, so runText() checks them before calling this.
revisao::PendingParams Tdvo_revisao::pendingParams() const {
    revisao::PendingParams p;
    p.p1 = requiredDate(p1_);
    p.p2 = requiredDate(p2_);
    p.p1Text = p1_->text();
    p.p2Text = p2_->text();
    p.porServico = o1_->checkedId() == 1;
    p.v1 = v1_->text();
    p.v2 = v2_->text();
    p.s1 = s1_->text();
    p.s2 = s2_->text();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_revisao::runText(Output sender) {
    if (paginas_->currentWidget() == tela3_) {
        // The buttons may be enabled with this period still empty, since they depend on `dat`
        // alone. The focus returns to the first date even when the second is the missing one.
        if (!dateOf(p1_) || !dateOf(p2_)) {
            dialogs::information(QStringLiteral("Informe o período de Competência"), this);
            p1_->setFocus();
            return;
        }
        const revisao::PendingParams p = pendingParams();
        textOutput(sender, revisao::Spool, &revisao::writePending, p, p.condensed);
        return;
    }
    const revisao::DueParams p = dueParams();
    // The user gets the warning and the exception still reaches the caller. Its text holds as long
    // as writeDue leaves no marks behind when it throws. The parameters are read before the try,
    // so an error there passes on without this message.
    try {
        textOutput(sender, revisao::Spool, &revisao::writeDue, p, p.condensed);
    } catch (...) {
        dialogs::warning(QStringLiteral("A lista de revisões não foi gerada: nenhuma marca de "
                                        "pendência foi gravada."),
                         this);
        throw;
    }
}

} // namespace reports::maintenance
