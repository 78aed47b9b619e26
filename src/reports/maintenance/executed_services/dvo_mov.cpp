/*
 * Offers the filters for the listing of executed services and passes them to its graphic or text
 * output. The constructor places an order group beside a grid of code ranges, gives each code
 * field a look-up button, and adds the service type, summary and action choices below. params()
 * gathers all of this into one structure when an output method asks for it. The period may stay
 * empty, since the dates are read as optional values. Radio ids and the combo index become enums
 * by cast, so the order of the captions must match the enums.
 */
#include "reports/maintenance/executed_services/dvo_mov.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "lookups/con_func.h"
#include "lookups/con_linh.h"
#include "maintenance/catalogues/classification_forms.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports::maintenance {

Tdvo_mov::Tdvo_mov(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Emissão dos Serviços Executados"), db, parent) {
    auto* top = new QHBoxLayout;
    body()->addLayout(top);
    // The call fills `tipo_` with the buttons and returns the box around them. params() casts the
    // checked id to SortOrder, so these captions have to follow that enum.
    QGroupBox* ordem = registry::parts::radioGroup(
        QStringLiteral("tipo"), QStringLiteral(" Ordem "),
        {QStringLiteral("Por Data"), QStringLiteral("Por Veículo"), QStringLiteral("Por Motorista"),
         QStringLiteral("Por Linha"), QStringLiteral("Por O/S")},
        tipo_, this);
    // Selects the starting order by its enum value. That id must exist in the group, because
    // button() returns null for an unknown one.
    tipo_->button(int(executed_services::SortOrder::WorkOrder))->setChecked(true);
    top->addWidget(ordem);

    QGridLayout* g = nullptr;
    QGroupBox* filtro = group(QString(), &g);
    // group() has put the box into body(); it is taken out so that it can stand beside the order
    // box instead of below it.
    body()->removeWidget(filtro);
    top->addWidget(filtro);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Fechamento Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Fechamento Final:"));
    // code() uses the given column for the label and the next for the edit. The final bounds start
    // at column 3, not 2, which leaves column 2 free for the look-up button of the initial bound.
    car1_ = code(g, 2, 0, QStringLiteral("car1"), QStringLiteral("Veículo Inicial:"), 8);
    car2_ = code(g, 2, 3, QStringLiteral("car2"), QStringLiteral("Veículo Final:"), 8);
    mot1_ = code(g, 3, 0, QStringLiteral("mot1"), QStringLiteral("Motorista Inicial:"), 6);
    mot2_ = code(g, 3, 3, QStringLiteral("mot2"), QStringLiteral("Motorista Final:"), 6);
    lin1_ = code(g, 4, 0, QStringLiteral("lin1"), QStringLiteral("Linha Inicial:"), 3);
    lin2_ = code(g, 4, 3, QStringLiteral("lin2"), QStringLiteral("Linha Final:"), 3);
    set1_ = code(g, 5, 0, QStringLiteral("set1"), QStringLiteral("Setor Inicial:"), 2);
    set2_ = code(g, 5, 3, QStringLiteral("set2"), QStringLiteral("Setor Final:"), 2);
    gru1_ = code(g, 6, 0, QStringLiteral("gru1"), QStringLiteral("Grupo Inicial:"), 2);
    gru2_ = code(g, 6, 3, QStringLiteral("gru2"), QStringLiteral("Grupo Final:"), 2);
    ser1_ = code(g, 7, 0, QStringLiteral("ser1"), QStringLiteral("Serviço Inicial:"), 3);
    ser2_ = code(g, 7, 3, QStringLiteral("ser2"), QStringLiteral("Serviço Final:"), 3);

    // The vehicle bounds are trimmed, blank-filled and cut to 8 on exit.
    for (QLineEdit* e : {car1_, car2_})
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(registry::padVehicleCode(e->text())); });

    // Look-ups: the picker writes the code, where the keyboard stays; no exit handler of this
    // form runs.
    const QString veic = QStringLiteral("Consulta Veículos");
    const QString func = QStringLiteral("Consulta Funcionários");
    const QString linh = QStringLiteral("Consulta Linhas");
    const QString serv = QStringLiteral("Consulta Serviços");
    // Builds the click action for pickers that are described by a spec instead of a class. The
    // spec is captured by reference and used only when the button is clicked, so it has to outlive
    // this form. The letter is copied into the action, and database() is asked at the time of the
    // click.
    const auto catalogue = [this](const registry::CataloguePickerSpec& spec, const QString& c) {
        return [this, &spec, c](lookups::Target t) {
            registry::openCataloguePicker(spec, this, c, std::move(t), database());
        };
    };
    // Every pick leaves the keyboard where it was.
    const lookups::Focus& stays = lookups::Unchanged;
    // Pairs each field with its button, so that the loop below can place them all the same way. A
    // new look-up needs just one entry here, provided its field is already in the grid.
    const struct {
        QLineEdit* field;
        QPushButton* button;
    } buttons[] = {
        {car1_, lookupButton<registry::TT_con_veic>(car1_, QStringLiteral("O"), veic, stays)},
        {car2_, lookupButton<registry::TT_con_veic>(car2_, QStringLiteral("P"), veic, stays)},
        {mot1_, lookupButton<lookups::TT_con_func>(mot1_, QStringLiteral("M"), func, stays)},
        {mot2_, lookupButton<lookups::TT_con_func>(mot2_, QStringLiteral("N"), func, stays)},
        {lin1_, lookupButton<lookups::TT_con_linh>(lin1_, QStringLiteral("D"), linh, stays)},
        {lin2_, lookupButton<lookups::TT_con_linh>(lin2_, QStringLiteral("E"), linh, stays)},
        {set1_, lookupButton(set1_, QStringLiteral("Consulta Setores"),
                             catalogue(::maintenance::sectorPicker(), QStringLiteral("H")), stays)},
        {set2_, lookupButton(set2_, QStringLiteral("Consulta Setores"),
                             catalogue(::maintenance::sectorPicker(), QStringLiteral("I")), stays)},
        {gru1_, lookupButton(gru1_, QStringLiteral("Consulta Grupos"),
                             catalogue(::maintenance::groupPicker(), QStringLiteral("H")), stays)},
        {gru2_, lookupButton(gru2_, QStringLiteral("Consulta Grupos"),
                             catalogue(::maintenance::groupPicker(), QStringLiteral("I")), stays)},
        {ser1_, lookupButton<::maintenance::TT_con_serv>(ser1_, QStringLiteral("G"), serv, stays)},
        {ser2_, lookupButton<::maintenance::TT_con_serv>(ser2_, QStringLiteral("H"), serv, stays)},
    };
    for (const auto& b : buttons) {
        int row = 0, column = 0, rs = 0, cs = 0;
        // The position comes from the grid itself, so a button follows its field if the rows are
        // rearranged. For example, car1 has its edit at row 2, column 1 and gets its button in
        // column 2; car2 has its edit in column 4 and its button in column 5.
        g->getItemPosition(g->indexOf(b.field), &row, &column, &rs, &cs);
        g->addWidget(b.button, row, column + 1);
    }

    // The service types and the summaries form two columns side by side in this row.
    auto* checks = new QHBoxLayout;
    body()->addLayout(checks);
    auto* tipos = new QVBoxLayout;
    t1_ = checkBox(QStringLiteral("t1"), QStringLiteral("Serviço Normal"), true);
    t2_ = checkBox(QStringLiteral("t2"), QStringLiteral("Serviço Revisão Periódica"), true);
    t3_ = checkBox(QStringLiteral("t3"), QStringLiteral("Tarefas de Revisão"), true);
    for (QCheckBox* c : {t1_, t2_, t3_})
        tipos->addWidget(c);
    checks->addLayout(tipos);
    auto* resumos = new QVBoxLayout;
    resumo1_ = checkBox(QStringLiteral("resumo1"), QStringLiteral("Resumo por Serviço"), true);
    resumo2_ = checkBox(QStringLiteral("resumo2"), QStringLiteral("Resumo por Grupo"), true);
    resumo3_ = checkBox(QStringLiteral("resumo3"), QStringLiteral("Resumo por Setor"), true);
    resumo4_ = checkBox(QStringLiteral("resumo4"), QStringLiteral("Resumo por Chassi"), true);
    resumo_ = checkBox(QStringLiteral("resumo"), QStringLiteral("Somente Resumo"));
    for (QCheckBox* c : {resumo1_, resumo2_, resumo3_, resumo4_, resumo_})
        resumos->addWidget(c);
    checks->addLayout(resumos);
    auto* acao = new QHBoxLayout;
    acao->addWidget(new QLabel(QStringLiteral("Ação:"), this));
    acao_ = new QComboBox(this);
    acao_->setObjectName(QStringLiteral("acao"));
    // params() casts the index to Action, so 0 must stand for all actions, 1 for T and 2 for V.
    // The combo starts on "< todas >", as the first item added to an empty combo becomes the
    // current one.
    acao_->addItems({QStringLiteral("< todas >"), QStringLiteral("T - Troca"),
                     QStringLiteral("V - Verificação")});
    acao->addWidget(acao_);
    acao->addStretch();
    body()->addLayout(acao);

    // No enabling rule is set on the dates here, in line with params(), which accepts a missing
    // one.
    setFirstField(dat1_);
    finishLayout();
}

// The widget type depends on the name: a name starting with "car" gets a plain edit, any other a
// TTextEdit. A new field named that way would therefore lose the behaviour of the code fields.
// Both are returned as QLineEdit, which is enough for the look-ups and for reading the text.
QLineEdit* Tdvo_mov::code(QGridLayout* grid, int row, int column, const QString& name,
                          const QString& caption, int width) {
    // The vehicle bounds are masked edits; the other codes zero-filled code fields.
    QLineEdit* e =
        name.startsWith(QStringLiteral("car")) ? new QLineEdit(this) : new TTextEdit(this);
    e->setObjectName(name);
    e->setMaxLength(width);
    grid->addWidget(new QLabel(caption, this), row, column);
    grid->addWidget(e, row, column + 1);
    return e;
}

// Each date is passed twice, as an optional value and as the text in the field, so the report can
// use either. The code bounds are taken as they stand, and an empty one stays an empty string.
executed_services::Params Tdvo_mov::params() const {
    executed_services::Params p;
    p.session = session();
    p.tipo = executed_services::SortOrder(tipo_->checkedId());
    p.dat1 = dateOf(dat1_);
    p.dat2 = dateOf(dat2_);
    p.dat1Text = dat1_->text();
    p.dat2Text = dat2_->text();
    p.car1 = car1_->text();
    p.car2 = car2_->text();
    p.mot1 = mot1_->text();
    p.mot2 = mot2_->text();
    p.lin1 = lin1_->text();
    p.lin2 = lin2_->text();
    p.set1 = set1_->text();
    p.set2 = set2_->text();
    p.gru1 = gru1_->text();
    p.gru2 = gru2_->text();
    p.ser1 = ser1_->text();
    p.ser2 = ser2_->text();
    p.t1 = t1_->isChecked();
    p.t2 = t2_->isChecked();
    p.t3 = t3_->isChecked();
    p.resumo1 = resumo1_->isChecked();
    p.resumo2 = resumo2_->isChecked();
    p.resumo3 = resumo3_->isChecked();
    p.resumo4 = resumo4_->isChecked();
    p.resumo = resumo_->isChecked();
    // Relies on the item order set in the constructor: with "V - Verificação" chosen, the index is
    // 2.
    p.acao = executed_services::Action(acao_->currentIndex());
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_mov::runGraphic(Output sender) {
    // The layout is built from the current filters before graphicOutput() receives it, so an error
    // while building it arises before any output starts.
    graphicOutput(sender, {executed_services::layout(database(), params())});
}

void Tdvo_mov::runText(Output sender) {
    // One copy serves both the writer and the print mode argument, so the two cannot disagree.
    const executed_services::Params p = params();
    textOutput(sender, executed_services::Spool, &executed_services::writeText, p, p.condensed);
}

} // namespace reports::maintenance
