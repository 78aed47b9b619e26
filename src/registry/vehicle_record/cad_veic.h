// Menu: Cadastro > Veiculos. Rules: registry/shared/vehicles.h, registry/vehicle_record/documents.h
#pragma once

#include "db/database.h"
#include "registry/shared/form_binding.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_record/documents.h"
#include "ui/rows_grid.h"

#include <QHash>
#include <QList>
#include <array>

class CompanyCombo;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCurrencyEdit;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace lookups {
class StockItemEdit;
}

namespace registry {

// "Cadastro de Veículos": creates, changes and deletes vehicles (with their km plan rows), and
// keeps the vehicle's scanned documents on its last tab. Every rule lives in vehicles.h and
// documents.h; the form binds its controls to a Vehicle once (binding_) and shows what comes
// back. Each tab is built in a file of its own (cad_veic_<tab>.cpp).
class TT_cad_veic : public parts::RegistryForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_veic");
    // Tabs, in order.
    enum Tab {
        Documentacao,
        Chassi,
        Carroceria,
        Caracteristicas,
        Financiamento,
        Mecanica,
        Motor,
        Integracao,
        Documentos
    };

    explicit TT_cad_veic(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    ~TT_cad_veic() override;

    void FormActivate() override;
    void ecExit();
    void IncluirClick() override;
    void AlterarClick() override;
    void ExcluirClick() override;
    void LimparClick() override;
    // The exits of the catalogue code fields (cha_mar, car_mar, mec_fre, mec_tra, mot_mar,
    // mot_tip), by objectName.
    void catalogueExit(const QString& field);
    void cha_forExit();
    void car_forExit();
    // The exit shared by the eight stock item fields (0..7).
    void mat1Exit(int row);
    void atreladoEnter();
    void atreladoExit();
    void tipoClick(int index);
    void Label39DblClick();
    void bt_placaClick();
    void mec_medExit();
    // The documents tab.
    void docs_buscarClick();
    void doc_tipChange();
    void docs_salvarClick();
    void DBGrid5CellClick();
    void docs_excluirClick();
    void DBGrid5DblClick();

    // The vehicle as the controls show it: over the loaded vehicle for an alteration (what no
    // control shows, or a hidden characteristic, stays as loaded), over an empty one otherwise.
    Vehicle shown(bool alteration = false) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refuse(const Refusal& r) override;
    // A key clash of the fleet number is reported as the number taken.
    QString duplicateKeyMessage() const override { return VehicleCodeTaken; }

private:
    // Builders that create a control through the shared parts and bind it to its column.
    QLineEdit* text(QString Vehicle::*column, const QString& name, int width, QWidget* parent);
    TDataEdit* date(QDate Vehicle::*column, const QString& name, QWidget* parent);
    TIntEdit* integer(qint64 Vehicle::*column, const QString& name, int width, QWidget* parent);
    TIntEdit* integer(Fixed Vehicle::*column, const QString& name, int width, QWidget* parent);
    TCurrencyEdit* decimal(Fixed Vehicle::*column, const QString& name, const QString& format,
                           QWidget* parent);
    // An editable drop-down list of suggestions.
    QComboBox* suggestions(QString Vehicle::*column, const QString& name, const QStringList& items,
                           int width, QWidget* parent);
    // Radio buttons `name`1.. with codes base, base + 1...; `keptOnClear`: "&Limpar" leaves the
    // choice, else it checks the first one.
    QGroupBox* radios(qint64 Vehicle::*column, const QString& name, const QString& title,
                      const QStringList& captions, int base, bool keptOnClear, QWidget* parent);
    // A check box ticked for 0; "&Limpar" ticks it when `clearedTicked`.
    QCheckBox* tickedForZero(qint64 Vehicle::*column, const QString& name, const QString& caption,
                             bool clearedTicked, QWidget* parent);
    TTextEdit* catalogueField(const QString& name, int width, const QString& caption,
                              QGridLayout* grid, int row, QWidget* parent);
    QGroupBox* purchase(QString Vehicle::*nf, QString Vehicle::*supplier, QDate Vehicle::*day,
                        Fixed Vehicle::*value, const QString& prefix, QWidget* parent);

    QWidget* buildHeader();
    QWidget* documentacaoTab();
    QWidget* chassiTab();
    QWidget* carroceriaTab();
    QWidget* caracteristicasTab();
    QWidget* financiamentoTab();
    QWidget* mecanicaTab();
    QWidget* motorTab();
    QWidget* integracaoTab();
    QWidget* documentosTab();

    void fill(const Vehicle& v);
    void supplierExit(QLineEdit* field, QLabel* panel, int tab);
    void setKmEnabled(bool on);
    void setTrailerEnabled(bool on);
    void openList();
    void closeList();
    int currentSequence() const;
    QString code() const;

    db::Database& db_;
    parts::Binding<Vehicle> binding_;
    Vehicle loaded_;
    QString compExt_;
    QString keptTrailer_;

    CompanyCombo* empresas_;
    TTextEdit* ecodi_;
    QLineEdit* placa_;
    QPushButton* btPlaca_;
    QLabel* desCond_;
    QComboBox* tipo_;
    QLabel* tipoLabel_;
    QLabel* atreladoLabel_;
    TTextEdit* atrelado_;
    QTabWidget* paginas_;
    ui::RowsGrid* gradeExt_;
    QWidget* extintores_;
    TCurrencyEdit* km_;
    QLabel* kmLabel_;
    QLineEdit* chaFor_;
    QLineEdit* carFor_;
    QLabel* chaForNome_;
    QLabel* carForNome_;
    std::array<QRadioButton*, 4> outros_{};
    std::array<lookups::StockItemEdit*, 8> mat_{};
    std::array<QLabel*, 8> matDes_{};
    QWidget* integracao_;
    QComboBox* docTip_;
    QLineEdit* docsArq_;
    QPushButton *docsBuscar_, *docsSalvar_, *docsExcluir_;
    ui::RowsGrid* grid5_;
    // The documents the list shows, in its order: what a deletion acts on.
    QList<StoredDocument> documents_;
    // The catalogue code fields and their description panels, by objectName.
    QHash<QString, QList<QLabel*>> cataloguePanels_;
};

} // namespace registry
