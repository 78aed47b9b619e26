// Menu: Consultas > Gráficos > Estatística de Consumo por Período. Rules: reports/fuel/period_chart/consumption_chart.h, reports/fuel/shared/references.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/fuel/period_chart/consumption_chart.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QChartView;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace reports::fuel {

class ColorPanel;

// "Estatística de Consumo por Período" as a chart: a point per value of the first reference; a
// click on a point charts it again by the second reference.
class Tgr_medias : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tgr_medias");
    // Said on the status bar when "Visualiza em 3D" comes up for want of OpenGL.
    static inline const QString No3D =
        QStringLiteral("Visualização em 3D indisponível: este computador não oferece OpenGL.");

    explicit Tgr_medias(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    ~Tgr_medias() override;

    consumption_chart::Params params() const;
    // What the two charts show now (the second only while its panel is shown).
    printing::chart::Spec chart1Spec() const;
    printing::chart::Spec chart2Spec() const;
    const QStringList& codigos() const { return codigos_; }

    void montarClick();
    // A click on point i of the first chart.
    void Chart1ClickSeries(int index);
    void SairClick();
    void imprimirClick();

protected:
    void runGraphic(Output) override {}
    void runText(Output) override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    printing::chart::Kind kind() const;
    void Limpar_Grafico();
    void tipo1Click();
    void updateMontar();
    QChartView* view(const QString& name);
    void redraw(QChartView* view, const consumption_chart::Chart& chart, bool first);
    // Shows the spec's 3D graph in place of the flat chart of `area`, or the flat one.
    void show3D(QStackedWidget* area, const printing::chart::Spec& spec, bool first);
    void drop3D(QStackedWidget* area);

    TDataEdit* d1_ = nullptr;
    TDataEdit* d2_ = nullptr;
    QRadioButton *tipoA_ = nullptr, *tipoV_ = nullptr, *tipoS_ = nullptr;
    QCheckBox* consolidar_ = nullptr;
    std::array<QRadioButton*, 3> a_{};
    std::array<QRadioButton*, 6> r_{};
    std::array<QRadioButton*, 6> x_{};
    QButtonGroup* tipos_ = nullptr;
    QToolButton* legenda_ = nullptr;
    QToolButton* v3d_ = nullptr;
    ColorPanel* fre_ = nullptr;
    ColorPanel* fun_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QChartView* chart1_ = nullptr;
    QChartView* chart2_ = nullptr;
    QStackedWidget* area1_ = nullptr; // the flat chart, or its 3D graph
    QStackedWidget* area2_ = nullptr;
    QPushButton* montar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    consumption_chart::Chart data1_, data2_;
    QColor color1_, color2_; // the front colour each chart was built with
    QStringList codigos_;
    bool opened_ = false;
};

} // namespace reports::fuel
