// Menu: Relatórios > Cadastro > Veiculos. Rules: reports/registry/vehicles/vehicle_listing.h, reports/registry/vehicles/listing_designer.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/vehicles/listing_designer.h"
#include "reports/registry/vehicles/vehicle_listing.h"

#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

namespace reports::registry {

// "Emissão do Cadastro de Veículos": the user composes the vehicle listing column by column from
// the attribute catalogue, keeps layouts by number and prints the text listing, the column
// layout or the full sheet of the selected vehicles.
class Tdvo_veic : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_veic");
    explicit Tdvo_veic(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    vehicle_listing::Params params() const;
    listing_designer::Settings settings() const;
    QStringList layoutRows() const;

protected:
    bool graphicChosen() const override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    // The three builders run once, from the constructor, and create the widgets the members below
    // point to. Qt's parent chain owns those widgets, so nothing here deletes them.
    void buildMainPage(QWidget* page);
    void buildStructurePage(QWidget* page);
    void buildPanel();
    void carregarAtributos();
    void carregarRelatorios();
    void carregarRelatorio(int number);
    void rebuildOrdem();
    void campos_totalClickCheck(QListWidgetItem* item);
    void campos_selecionadosDblClick();
    void SpeedButton1Click();
    void voltarClick(int step);
    void m1Click();
    // These two return the preconditions of a save and show the user a message themselves when one
    // fails, so callers simply stop.
    bool designed();
    std::optional<int> chosenLayout();
    void save(const QString& confirmation, const std::function<void()>& write);
    void incluir();
    void alterar();
    void excluir();
    void ordemClick();
    bool ready();
    void editing(bool on);

    // Entry i stands behind item i of camposTotal_. Both are filled together, so neither may be
    // sorted or filtered alone.
    QList<listing_designer::Attribute> catalogue_;
    // Row of camposSelecionados_ last opened in the panel, or -1 before the first one.
    int edited_ = -1;
    QTabWidget* paginas_ = nullptr;
    // Button ids: 0 for the order number, 1 for the plate. They are compared in settings() and set
    // in carregarRelatorio().
    QButtonGroup* ord_ = nullptr;
    QCheckBox *im_ = nullptr, *mu_ = nullptr, *ap_ = nullptr;
    QComboBox *cond_ = nullptr, *relatorio0_ = nullptr, *garagem_ = nullptr, *ordem_ = nullptr,
              *orientacao_ = nullptr;
    QLineEdit *car1_ = nullptr, *car2_ = nullptr, *cabec_ = nullptr, *final_ = nullptr;
    QLabel* final0_ = nullptr;
    QListWidget* m1_ = nullptr;
    QListWidget* camposTotal_ = nullptr;
    // The item texts are the only store of the composed columns, in print order; there is no
    // parallel list of column objects.
    QListWidget* camposSelecionados_ = nullptr;
    // Its visibility doubles as the flag that a column is being edited, and blocks printing
    // meanwhile.
    QFrame* tela2_ = nullptr;
    QLineEdit *t1_ = nullptr, *t2_ = nullptr, *t3_ = nullptr, *t4_ = nullptr, *t5_ = nullptr;
    QComboBox* t6_ = nullptr;
    QWidget* buttons_ = nullptr;
};

} // namespace reports::registry
