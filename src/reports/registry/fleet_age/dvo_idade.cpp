/*
 * Builds the form for the fleet age summary and turns its state into fleet_age::Params for the
 * graphic output. The constructor creates four check boxes and two sets of radio buttons, and
 * params() reads them back by position, so the order of creation is part of the meaning. The
 * output buttons depend on the form being visible, which is checked again on activation.
 */
#include "reports/registry/fleet_age/dvo_idade.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace reports::registry {

namespace {

// A free function because its result is an argument of the base class constructor, which runs
// before any member of the form may be used.
ReportForm::Options options() {
    ReportForm::Options o;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_idade::Tdvo_idade(db::Database& db, QWidget* parent)
    : GraphicReportForm(FormName, QStringLiteral("Resumo da Frota (Idade Média)"), db, parent,
                        options()) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Relatórios "), &g);
    const char* const lists[] = {"Por ano de Fabricação", "Por Modelo de Carroceria",
                                 "Por Tipo de Chassi", "Por Modelo de Frota"};
    // Index i is the row, the list1 to list4 name and later the place in Params::list, so
    // reordering the captions changes which list is asked for.
    for (int i = 0; i < 4; ++i) {
        list_[i] = checkBox(QStringLiteral("list%1").arg(i + 1), QString::fromUtf8(lists[i]), true);
        g->addWidget(list_[i], i, 0);
    }
    // Makes one titled set of radio buttons and returns them in the order given. Each call has its
    // own QButtonGroup, so choosing a year does not clear the chosen condition. The first item
    // starts checked, which requires at least one item.
    const auto radios = [this](const QString& title,
                               const QList<std::pair<const char*, const char*>>& items) {
        QGridLayout* grid = nullptr;
        group(title, &grid);
        auto* exclusive = new QButtonGroup(this);
        QList<QRadioButton*> out;
        for (const auto& [name, caption] : items) {
            auto* r = new QRadioButton(QString::fromUtf8(caption), this);
            r->setObjectName(QString::fromLatin1(name));
            exclusive->addButton(r);
            grid->addWidget(r, int(out.size()), 0);
            out.append(r);
        }
        out.first()->setChecked(true);
        return out;
    };
    const QList<QRadioButton*> anos =
        radios(QStringLiteral(" Ano "), {{"ano1", "Ano de Fabricação"}, {"ano2", "Ano Modelo"}});
    ano1_ = anos.at(0);
    ano2_ = anos.at(1);
    condicao_ = radios(
        QStringLiteral(" Condição do Veículo "),
        {{"tipo_a", "Ativo"}, {"tipo_v", "Vendido"}, {"tipo_s", "Sucata"}, {"tipo_t", "Todos"}});
    setFirstField(findChild<QPushButton*>(QStringLiteral("BitBtn2")));
    // The buttons wait for the first activation.
    setEnabling([this] { return isVisible(); });
    finishLayout();
}

void Tdvo_idade::activated() {
    updateEnabling();
}

fleet_age::Params Tdvo_idade::params() const {
    fleet_age::Params p;
    p.session = session();
    for (int i = 0; i < 4; ++i)
        p.list[i] = list_[i]->isChecked();
    p.modelYear = ano2_->isChecked();
    // One letter per condition button, in the order the constructor creates them: with the third
    // button, Sucata, checked, i is 2 and the letter is S. The buttons exclude one another, so a
    // single letter is set.
    const QString codes = QStringLiteral("AVST");
    for (int i = 0; i < condicao_.size(); ++i)
        if (condicao_.at(i)->isChecked())
            p.condicao = codes.at(i);
    p.consolidar = consolidated();
    return p;
}

void Tdvo_idade::runGraphic(Output sender) {
    // The parameters are read from the form at this moment, so each run uses the choices then on
    // screen.
    graphicOutput(sender, fleet_age::layouts(database(), params()));
}

} // namespace reports::registry
